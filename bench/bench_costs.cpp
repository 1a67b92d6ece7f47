// The cost recomputation of the maintenance options over the large data set's
// million movement lines: every agency's entry lines of the costable codes
// summed per article, and every article's cost written, in one transaction.
// Beside it the floor of the same reading straight on the driver: the first
// cost update and each agency's grouped read of its costable lines. The runs
// share one transaction, rolled back at the end: every run writes every cost
// again, so they meet the same work.
#include "bench/benchhome.h"
#include "bench/largedata.h"
#include "catalogs/articles/articles.h"
#include "closing/maintenance/costrepairs.h"
#include "core/workcontext.h"

#include <QSqlQuery>
#include <benchmark/benchmark.h>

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

}  // namespace
