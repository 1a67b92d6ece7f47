// The cost recomputation of the maintenance options over the large data set's
// million movement lines: every agency's entry lines of the costable codes
// summed per article, and every article's cost written, in one transaction.
// Beside it the floor of the same reading straight on the driver: the first
// cost update and each agency's grouped read of its costable lines. The runs
// share one transaction, rolled back at the end: every run writes every cost
// again, so they meet the same work.
//
// The repairs that pass over the documents workstations have open - the
// costing of the open month's goods-out lines, the repricing of the lines
// issued at cost and the amounts of headers without one - over 10,000 and
// 100,000 lines of the benchmark's own (five to a document, five documents
// held by another live workstation), each beside the same writes straight on
// the driver without any hold handling: the ratio is what reading the live
// holds under their lock and passing over the held documents costs.
#include "bench/benchhome.h"
#include "bench/largedata.h"
#include "catalogs/articles/articles.h"
#include "closing/maintenance/costrepairs.h"
#include "closing/period/period.h"
#include "core/documentholds.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"

#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <functional>

namespace {

using namespace tv;
using core::mainDb;

void BM_RecomputeArticleCosts(benchmark::State &state)
{
    const bench::AsFound asFound;
    if (!bench::LargeDataSet()) {
        state.SkipWithError("large data set not available");
        return;
    }
    const db::Database &db = mainDb();
    const QStringList tables = articles::AgencyTables(db, QStringLiteral("tMov01b"));
    QStringList raw = {QStringLiteral("UPDATE ARTICULOS SET PRECOSTO = ROUND(PRECOSDOL * 7.5, 4)")};
    for (const QString &t : tables)
        raw << QStringLiteral("SELECT CODIGO, SUM(CANTIDAD), SUM(CANTIDAD * PRECIO) FROM %1 WHERE TRANSACCION IN "
                              "(SELECT TRANSACCION FROM COSTEABLES) AND FECHA >= '2004-12-25' GROUP BY CODIGO "
                              "ORDER BY CODIGO")
                   .arg(t);
    state.counters["lines"] = db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + tables.value(0)).toDouble();
    // The entry codes count as costable for the runs; the runs' changes,
    // these included, are rolled back.
    db::Transaction undo(db);
    db.exec(QStringLiteral("INSERT INTO COSTEABLES (TRANSACCION) SELECT DISTINCT L.TRANSACCION FROM ") + tables.value(0)
            + QStringLiteral(" L WHERE L.TIPOTRAN = 'C' AND NOT EXISTS (SELECT 1 FROM COSTEABLES C "
                             "WHERE C.TRANSACCION = L.TRANSACCION)"));
    bench::Compare(
        state, [&] { closing::RecomputeArticleCosts(db, Money::fromRaw(75000), QStringLiteral("bench")); },
        [&] {
            QSqlDatabase h = db.handle();
            for (const QString &sql : raw) {
                QSqlQuery q(h);
                q.setForwardOnly(true);
                q.exec(sql);
                while (q.next()) benchmark::DoNotOptimize(q.value(0));
            }
        });
}
BENCHMARK(BM_RecomputeArticleCosts)->Unit(benchmark::kMillisecond)->Iterations(tv::bench::Times(3));

// The benchmark's own documents in agency 01's tables, of a type of its own
// issued at cost: `lines` goods-out lines of the open month, five to a
// document, each document with a header without amount, and kHeld of them
// held by another live workstation (taken before the runs' transaction, let
// go after it). Made in the caller's transaction, rolled back with it.
constexpr int kLinesPerDocument = 5;
constexpr int kHeld = 5;
constexpr qlonglong kFirstNumber = 900000000;
const QString kType = QStringLiteral("BQ");

class HeldDocuments {
public:
    explicit HeldDocuments(const db::Database &db)
        : other_(db::Database::open(db.settings())), head_(db::checkedIdentifier(core::ctx().AgencyMovHeaderTable))
    {
        for (int k = 0; k < kHeld; ++k) core::HoldDocument(other_, head_, kType, kFirstNumber + 7 * k);
    }
    ~HeldDocuments()
    {
        for (int k = 0; k < kHeld; ++k) core::ReleaseDocument(other_, head_, kType, kFirstNumber + 7 * k);
        other_.close();
    }

private:
    db::Database other_;
    QString head_;
};

void putDocuments(const db::Database &db, int lines)
{
    const core::WorkContext &c = core::ctx();
    const QString l = db::checkedIdentifier(c.AgencyMovLineTable), h = db::checkedIdentifier(c.AgencyMovHeaderTable);
    const QString month = closing::ReadOpenPeriod(db, c.AgencyNumber).mesCon;
    db::Query(db, QStringLiteral("INSERT INTO TRANSACCIONES (CODIGO, NOMBRE, TIPO, PRECIO) VALUES (:t, 'BENCH', 1, 0)"))
        .bind(QStringLiteral(":t"), kType)
        .exec();
    db::Query q(db, QStringLiteral(
                        "WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i < CAST(:last AS "
                        "INTEGER)) INSERT INTO %1 (MOVID, TRANSACCION, NUMERO, FECHA, CODIGO, ARTICULO, CANTIDAD, "
                        "PRECIO, VALOR, IVA, TOTAL, COSTO, TIPOTRAN, MESCON) SELECT :t1 || '-' || CAST(CAST(:b1 AS "
                        "INTEGER) + k.i / %2 AS VARCHAR(12)), :t2, CAST(:b2 AS INTEGER) + k.i / %2, :f, A.CODIGO, "
                        "'ARTICULO', 3, 2.5, 8.4, 0.9, 7.5, 1, 'A', :m FROM k JOIN (SELECT CODIGO, ROW_NUMBER() "
                        "OVER (ORDER BY CODIGO) - 1 AS R FROM ARTICULOS) A ON A.R = k.i % 97")
                        .arg(l)
                        .arg(kLinesPerDocument));
    q.bind(QStringLiteral(":last"), lines - 1)
        .bind(QStringLiteral(":t1"), kType)
        .bind(QStringLiteral(":t2"), kType)
        .bind(QStringLiteral(":b1"), kFirstNumber)
        .bind(QStringLiteral(":b2"), kFirstNumber)
        .bind(QStringLiteral(":f"), Clock::now())
        .bind(QStringLiteral(":m"), month)
        .exec();
    db::Query(db, QStringLiteral("INSERT INTO %1 (TRANSACCION, NUMERO, MOVID, MESCON, VALOR, IVA, TOTAL) SELECT "
                                 "DISTINCT TRANSACCION, NUMERO, MOVID, MESCON, 0, 0, 0 FROM %2 WHERE TRANSACCION = :t")
                      .arg(h, l))
        .bind(QStringLiteral(":t"), kType)
        .exec();
}

// The tool beside its baseline: its statements straight on the driver, the
// same writes without the holds' lock, their read or their condition.
// `reset`, untimed, puts back what each side starts from.
void compareRepair(benchmark::State &state, const std::function<void()> &tool, const QString &baseline, bool monthRule,
                   const std::function<void()> &reset = {})
{
    const bench::AsFound asFound;
    if (!bench::LargeDataSet()) {
        state.SkipWithError("large data set not available");
        return;
    }
    const db::Database &db = mainDb();
    const core::WorkContext &c = core::ctx();
    const int lines = bench::Size(int(state.range(0)));
    const HeldDocuments held(db);
    // Every run writes the same rows again; all of it is rolled back.
    db::Transaction undo(db);
    putDocuments(db, lines);
    const closing::OpenPeriod period = closing::ReadOpenPeriod(db, c.AgencyNumber);
    const QString lineTable = db::checkedIdentifier(c.AgencyMovLineTable),
                  headerTable = db::checkedIdentifier(c.AgencyMovHeaderTable);
    const QString sql = QString(baseline)
                            .replace(QStringLiteral("%MONTH%"), closing::UnkeyedMonthLine(headerTable))
                            .replace(QStringLiteral("%1"), lineTable)
                            .replace(QStringLiteral("%2"), headerTable);
    bool failed = false;
    bench::Compare(
        state, tool,
        [&] {
            db::Query q(db, sql);
            if (monthRule) closing::BindMonthRule(q, period);
            failed |= q.exec().rowsAffected() <= 0;
        },
        reset, reset);
    if (failed) state.SkipWithError("a baseline statement wrote nothing");
    state.counters["lines"] = lines;
}

void BM_CostGoodsOutLines(benchmark::State &state)
{
    compareRepair(
        state, [] { closing::CostGoodsOutLines(mainDb(), core::ctx()); },
        QStringLiteral("UPDATE %1 AS L SET COSTO = ROUND(L.CANTIDAD * COALESCE(A.PRECOSTO, 0), 4) FROM ARTICULOS A "
                       "WHERE A.CODIGO = L.CODIGO AND L.TIPOTRAN = 'A' AND (L.MESCON = :k1 OR (%MONTH%))"),
        true);
}
BENCHMARK(BM_CostGoodsOutLines)->Unit(benchmark::kMillisecond)->Iterations(tv::bench::Times(5))->Arg(10000)->Arg(100000);

void BM_RepriceLinesIssuedAtCost(benchmark::State &state)
{
    compareRepair(
        state, [] { closing::RepriceLinesIssuedAtCost(mainDb(), core::ctx()); },
        QStringLiteral("UPDATE %1 AS L SET COSTO = ROUND(L.CANTIDAD * COALESCE(A.PRECOSTO, 0), 4), VALOR = "
                       "ROUND(L.CANTIDAD * COALESCE(A.PRECOSTO, 0), 4), TOTAL = ROUND(L.CANTIDAD * "
                       "COALESCE(A.PRECOSTO, 0), 4), IVA = 0, PRECIO = ROUND(COALESCE(A.PRECOSTO, 0), 4) FROM "
                       "ARTICULOS A WHERE A.CODIGO = L.CODIGO AND L.TRANSACCION IN (SELECT CODIGO FROM "
                       "TRANSACCIONES WHERE TIPO = 1 AND PRECIO = 0) AND (L.MESCON = :k1 OR (%MONTH%))"),
        true);
}
BENCHMARK(BM_RepriceLinesIssuedAtCost)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(tv::bench::Times(5))
    ->Arg(10000)
    ->Arg(100000);

void BM_RecomputeHeaderAmounts(benchmark::State &state)
{
    // Each side finds the benchmark's headers without amount again.
    const auto reset = [] {
        db::Query(mainDb(), QStringLiteral("UPDATE ") + db::checkedIdentifier(core::ctx().AgencyMovHeaderTable)
                                + QStringLiteral(" SET VALOR = 0 WHERE TRANSACCION = :t"))
            .bind(QStringLiteral(":t"), kType)
            .exec();
    };
    compareRepair(
        state,
        [] {
            const core::WorkContext &c = core::ctx();
            closing::RecomputeHeaderAmounts(mainDb(), c.AgencyMovHeaderTable, c.AgencyMovLineTable);
        },
        QStringLiteral("UPDATE %2 SET IVA = S.IVA, TOTAL = S.TOTAL, VALOR = S.VALOR FROM (SELECT F.TRANSACCION AS "
                       "T, F.NUMERO AS N, ROUND(COALESCE(SUM(X.IVA), 0), 4) AS IVA, ROUND(COALESCE(SUM(X.TOTAL), 0), "
                       "4) AS TOTAL, ROUND(COALESCE(SUM(X.VALOR), 0), 4) AS VALOR FROM %2 F LEFT JOIN %1 X ON "
                       "X.TRANSACCION = F.TRANSACCION AND X.NUMERO = F.NUMERO WHERE F.VALOR = 0 OR F.VALOR IS NULL "
                       "GROUP BY F.TRANSACCION, F.NUMERO) S WHERE %2.TRANSACCION = S.T AND %2.NUMERO = S.N"),
        false, reset);
}
BENCHMARK(BM_RecomputeHeaderAmounts)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(tv::bench::Times(5))
    ->Arg(10000)
    ->Arg(100000);

}  // namespace
