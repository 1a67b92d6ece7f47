// The cost recomputation of the maintenance options over the large data set's
// million movement lines: every agency's entry lines of the costable codes
// summed per article, and every article's cost written, in one transaction.
// Beside it the floor of the same reading straight on the driver: the first
// cost update and each agency's grouped read of its costable lines. The runs
// share one transaction, rolled back at the end: every run writes every cost
// again, so they meet the same work.
//
// The costing of the open month's goods-out lines, each document claimed
// first so that none a workstation has open is written, beside the same lines
// read and written straight on the driver without a claim.
#include "bench/benchhome.h"
#include "bench/largedata.h"
#include "catalogs/articles/articles.h"
#include "closing/maintenance/costrepairs.h"
#include "core/workcontext.h"

#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <tuple>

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

void BM_CostGoodsOutLines(benchmark::State &state)
{
    const bench::AsFound asFound;
    if (!bench::LargeDataSet()) {
        state.SkipWithError("large data set not available");
        return;
    }
    const db::Database &db = mainDb();
    const core::WorkContext &c = core::ctx();
    const QString month = db.scalar(QStringLiteral("SELECT MESCON FROM Agencias WHERE NUMERO = '01'")).toString();
    const QString lines = db::checkedIdentifier(c.AgencyMovLineTable);
    const QString read = QStringLiteral("SELECT L.MOVID, L.CODIGO, COALESCE(A.PRECOSTO, 0) FROM ") + lines
                         + QStringLiteral(" L JOIN ARTICULOS A ON A.CODIGO = L.CODIGO WHERE L.TIPOTRAN = 'A' AND "
                                          "L.MESCON = '")
                         + month + QStringLiteral("' ORDER BY L.CODIGO");
    state.counters["lines"] =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM (") + read + QStringLiteral(") x")).toDouble();
    // Every run writes every cost again; all of it is rolled back.
    db::Transaction undo(db);
    bench::Compare(
        state, [&] { closing::CostGoodsOutLines(db, c); },
        [&] {
            QSqlDatabase h = db.handle();
            QSqlQuery q(h);
            q.setForwardOnly(true);
            q.exec(read);
            QList<std::tuple<QString, QString, QVariant>> rows;
            while (q.next()) rows.append({q.value(0).toString(), q.value(1).toString(), q.value(2)});
            QSqlQuery u(h);
            u.prepare(QStringLiteral("UPDATE ") + lines
                      + QStringLiteral(" SET COSTO = ROUND(CANTIDAD * ?, 4) WHERE MOVID = ? AND CODIGO = ?"));
            for (const auto &[movid, codigo, cost] : rows) {
                u.addBindValue(cost);
                u.addBindValue(movid);
                u.addBindValue(codigo);
                u.exec();
            }
        });
}
BENCHMARK(BM_CostGoodsOutLines)->Unit(benchmark::kMillisecond)->Iterations(tv::bench::Times(5));

}  // namespace
