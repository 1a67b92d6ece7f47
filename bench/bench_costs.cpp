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
// the driver in one statement without any hold handling: the ratio is what
// working in slices, reading the live holds of each under their lock and
// passing over the held documents costs. And a clerk's hold of a document
// during such a run beside the same hold with no run.
#include "bench/benchhome.h"
#include "bench/largedata.h"
#include "catalogs/articles/articles.h"
#include "closing/maintenance/costrepairs.h"
#include "closing/period/period.h"
#include "core/documentholds.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"

#include "platform/db/sessions.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <functional>
#include <thread>
#include <vector>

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
// held by another live workstation (taken before the runs, let go after
// them). The repairs commit a slice at a time, so the documents are stored
// for the runs and deleted after them (and before, where a run killed
// left them).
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

class BenchDocuments {
public:
    BenchDocuments(const db::Database &db, int lines) : db_(db)
    {
        remove();
        const core::WorkContext &c = core::ctx();
        const QString l = db::checkedIdentifier(c.AgencyMovLineTable),
                      h = db::checkedIdentifier(c.AgencyMovHeaderTable);
        const QString month = closing::ReadOpenPeriod(db, c.AgencyNumber).mesCon;
        db::Transaction t(db);
        db::Query(db,
                  QStringLiteral("INSERT INTO TRANSACCIONES (CODIGO, NOMBRE, TIPO, PRECIO) VALUES (:t, 'BENCH', 1, 0)"))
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
                                     "DISTINCT TRANSACCION, NUMERO, MOVID, MESCON, 0, 0, 0 FROM %2 WHERE TRANSACCION = "
                                     ":t")
                          .arg(h, l))
            .bind(QStringLiteral(":t"), kType)
            .exec();
        t.commit();
        // The planner's figures take the new rows in, as a live server's
        // own analysis would.
        if (!db.isSQLite()) {
            db.exec(QStringLiteral("ANALYZE ") + l);
            db.exec(QStringLiteral("ANALYZE ") + h);
        }
    }
    ~BenchDocuments() { remove(); }
    BenchDocuments(const BenchDocuments &) = delete;
    BenchDocuments &operator=(const BenchDocuments &) = delete;

    /// Finds the benchmark's headers without amount again.
    static void zeroHeaders(const db::Database &db)
    {
        db::Query(db, QStringLiteral("UPDATE ") + db::checkedIdentifier(core::ctx().AgencyMovHeaderTable)
                          + QStringLiteral(" SET VALOR = 0 WHERE TRANSACCION = :t"))
            .bind(QStringLiteral(":t"), kType)
            .exec();
    }

private:
    void remove() const
    {
        const core::WorkContext &c = core::ctx();
        db::Transaction t(db_);
        for (const QString &table : {c.AgencyMovLineTable, c.AgencyMovHeaderTable})
            db::Query(db_, QStringLiteral("DELETE FROM ") + db::checkedIdentifier(table)
                               + QStringLiteral(" WHERE TRANSACCION = :t"))
                .bind(QStringLiteral(":t"), kType)
                .exec();
        db::Query(db_, QStringLiteral("DELETE FROM TRANSACCIONES WHERE CODIGO = :t"))
            .bind(QStringLiteral(":t"), kType)
            .exec();
        t.commit();
    }
    db::Database db_;
};

// The three repairs, each as a run on `db` of agency `c`.
using Repair = std::function<void(const db::Database &db, const core::WorkContext &c)>;
const Repair kRepairs[] = {
    [](const db::Database &db, const core::WorkContext &c) { closing::CostGoodsOutLines(db, c); },
    [](const db::Database &db, const core::WorkContext &c) { closing::RepriceLinesIssuedAtCost(db, c); },
    [](const db::Database &db, const core::WorkContext &c) {
        BenchDocuments::zeroHeaders(db);
        closing::RecomputeHeaderAmounts(db, c.AgencyMovHeaderTable, c.AgencyMovLineTable);
    },
};

// The tool beside its baseline: its statement straight on the driver, the
// same writes in one statement without the holds, their lock or their
// condition, and without slices. `reset`, untimed, puts back what each side
// starts from. On a server each side also starts from the lines and headers
// vacuumed, as autovacuum leaves them between two runs of a tool: every
// side rewrites up to 100,000 lines, and the dead row versions each
// repetition left would otherwise pile up under the ones after it (and
// under every later benchmark on the home) until autovacuum passes, at a
// time of its own.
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
    const BenchDocuments documents(db, lines);
    const HeldDocuments held(db);
    const closing::OpenPeriod period = closing::ReadOpenPeriod(db, c.AgencyNumber);
    const QString lineTable = db::checkedIdentifier(c.AgencyMovLineTable),
                  headerTable = db::checkedIdentifier(c.AgencyMovHeaderTable);
    const QString sql = QString(baseline)
                            .replace(QStringLiteral("%MONTH_L%"), closing::MonthLine(headerTable))
                            .replace(QStringLiteral("%MONTH_S%"),
                                     closing::MonthLine(headerTable, QStringLiteral("S"), QStringLiteral("s")))
                            .replace(QStringLiteral("%1"), lineTable)
                            .replace(QStringLiteral("%2"), headerTable);
    const auto fresh = [&] {
        if (reset) reset();
        if (!db.isSQLite())
            for (const QString &table : {lineTable, headerTable}) db.exec(QStringLiteral("VACUUM ") + table);
    };
    bool failed = false;
    bench::Compare(
        state, tool,
        [&] {
            db::Query q(db, sql);
            if (monthRule) {
                closing::BindMonthRule(q, period);
                closing::BindMonthRule(q, period, QStringLiteral("s"));
            }
            failed |= q.exec().rowsAffected() <= 0;
        },
        fresh, fresh);
    if (failed) state.SkipWithError("a baseline statement wrote nothing");
    state.counters["lines"] = lines;
}

// The lines a cost repair writes: those `selected` names among the open
// month's, and the open month's others of their document and article.
QString costedLines(const QString &selectedL, const QString &selectedS)
{
    return QStringLiteral("A.CODIGO = L.CODIGO AND %MONTH_L% AND (") + selectedL
           + QStringLiteral(" OR EXISTS (SELECT 1 FROM %1 S WHERE S.MOVID = L.MOVID AND S.CODIGO = L.CODIGO AND ")
           + selectedS + QStringLiteral(" AND %MONTH_S%))");
}

void BM_CostGoodsOutLines(benchmark::State &state)
{
    compareRepair(
        state, [] { closing::CostGoodsOutLines(mainDb(), core::ctx()); },
        QStringLiteral("UPDATE %1 AS L SET COSTO = ROUND(L.CANTIDAD * COALESCE(A.PRECOSTO, 0), 4) FROM ARTICULOS A "
                       "WHERE ")
            + costedLines(QStringLiteral("L.TIPOTRAN = 'A'"), QStringLiteral("S.TIPOTRAN = 'A'")),
        true);
}
BENCHMARK(BM_CostGoodsOutLines)->Unit(benchmark::kMillisecond)->Iterations(tv::bench::Times(5))->Arg(10000)->Arg(100000);

void BM_RepriceLinesIssuedAtCost(benchmark::State &state)
{
    const QString atCost = QStringLiteral(".TRANSACCION IN (SELECT CODIGO FROM TRANSACCIONES WHERE TIPO = 1 AND "
                                          "PRECIO = 0)");
    compareRepair(
        state, [] { closing::RepriceLinesIssuedAtCost(mainDb(), core::ctx()); },
        QStringLiteral("UPDATE %1 AS L SET COSTO = ROUND(L.CANTIDAD * COALESCE(A.PRECOSTO, 0), 4), VALOR = "
                       "ROUND(L.CANTIDAD * COALESCE(A.PRECOSTO, 0), 4), TOTAL = ROUND(L.CANTIDAD * "
                       "COALESCE(A.PRECOSTO, 0), 4), IVA = 0, PRECIO = ROUND(COALESCE(A.PRECOSTO, 0), 4) FROM "
                       "ARTICULOS A WHERE ")
            + costedLines(u'L' + atCost, u'S' + atCost),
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
        false, [] { BenchDocuments::zeroHeaders(mainDb()); });
}
BENCHMARK(BM_RecomputeHeaderAmounts)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(tv::bench::Times(5))
    ->Arg(10000)
    ->Arg(100000);

// A clerk's hold of a document (opening it) while a repair runs over
// 100,000 lines of the agency, against the same hold with no run: of a
// document of the repair's own agency (which waits for the slice under way)
// or of another agency's (which on PostgreSQL waits for nothing). Arguments:
// the repair (0 the goods-out costs, 1 the lines issued at cost, 2 the
// header amounts) and the agency (0 the repair's, 1 another). The repair
// runs again and again on a connection and thread of its own while the
// clerk takes and lets go a hold every few milliseconds; each iteration
// takes kSamples holds with no run and then as many as fall in the run
// under way and the next whole one (kSamples at least). Reported:
// the median and highest hold of each, and the ratio of the medians.
void BM_HoldDuringRepair(benchmark::State &state)
{
    constexpr int kSamples = 25;
    const bench::AsFound asFound;
    if (!bench::LargeDataSet()) {
        state.SkipWithError("large data set not available");
        return;
    }
    const db::Database &db = mainDb();
    const core::WorkContext c = core::ctx();
    const Repair &repair = kRepairs[state.range(0)];
    QString table = c.AgencyMovHeaderTable;
    if (state.range(1) == 1) {
        db::Query q(db, QStringLiteral("SELECT tMov01a FROM Agencias WHERE NUMERO <> :n ORDER BY NUMERO"));
        q.bind(QStringLiteral(":n"), c.AgencyNumber).exec();
        if (q.next()) table = q.trimmed(QStringLiteral("tMov01a"));
        q.raw().finish();
        if (table == c.AgencyMovHeaderTable) {
            state.SkipWithError("the home has one agency");
            return;
        }
    }
    const BenchDocuments documents(db, bench::Size(100000));
    const db::ConnectionSettings settings = db.settings();
    db::Database clerk = db::Database::open(db.settings());
    db::SessionMark(clerk);
    QRandomGenerator random(20261216);
    qlonglong numero = 0;
    // One hold taken, timed, and let go; then a pause of up to 10 ms, so the
    // holds fall anywhere in the runs' slices.
    const auto sample = [&](std::vector<double> &into) {
        QElapsedTimer t;
        t.start();
        const qlonglong toma = core::HoldDocument(clerk, table, QStringLiteral("BC"), ++numero);
        into.push_back(double(t.nsecsElapsed()) / 1e6);
        core::ReleaseDocument(clerk, table, QStringLiteral("BC"), numero, toma);
        QThread::usleep(random.bounded(10000));
    };
    std::vector<double> alone, during;
    std::atomic<int> runs = 0;
    QString failure;
    for (auto _ : state) {
        for (int i = 0; i < kSamples; ++i) sample(alone);
        std::atomic<bool> stop = false, running = false;
        std::thread runner([&] {
            try {
                db::Database conn = db::Database::open(settings);
                while (!stop) {
                    running = true;
                    repair(conn, c);
                    ++runs;
                }
                conn.close();
            } catch (const db::DbError &e) {
                failure = e.message() + u' ' + e.detail();
                running = true;
            }
        });
        while (!running) QThread::usleep(100);
        // Over one whole run at least, its first read and every slice.
        const int before = runs;
        for (int i = 0; (i < kSamples || runs <= before + 1) && failure.isEmpty(); ++i) sample(during);
        stop = true;
        runner.join();
    }
    clerk.close();
    if (!failure.isEmpty()) {
        state.SkipWithError(failure.toStdString().c_str());
        return;
    }
    const auto at = [](std::vector<double> v, double q) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[std::min(v.size() - 1, size_t(q * double(v.size())))];
    };
    state.counters["alone_ms"] = at(alone, 0.5);
    state.counters["during_ms"] = at(during, 0.5);
    state.counters["ratio"] = at(alone, 0.5) > 0 ? at(during, 0.5) / at(alone, 0.5) : 0;
    state.counters["alone_max_ms"] = at(alone, 1);
    state.counters["during_p90_ms"] = at(during, 0.9);
    state.counters["during_max_ms"] = at(during, 1);
    state.counters["runs"] = runs.load();
    state.counters["samples"] = double(during.size());
}
BENCHMARK(BM_HoldDuringRepair)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(tv::bench::Times(4))
    ->ArgsProduct({{0, 1, 2}, {0, 1}});

}  // namespace
