// The receivable balance rebuild over the large data set: every receivable
// document (about 200,000 charges and payments) and agency 01's movement
// headers, from all their applications, as frmActuClie runs it. Beside it
// the same statements run straight through the driver in one transaction:
// the goal is at most 3 times that raw cost, on both engines.
// TRALVIO_BENCH_HOME may name a generated home (a small one will do);
// without it one is made with the default number of receivable documents.
#include "bench/benchhome.h"
#include "bench/largedata.h"
#include "closing/maintenance/actuclie.h"
#include "core/workcontext.h"

#include <QSqlQuery>
#include <benchmark/benchmark.h>

namespace {

using namespace tv;
using core::ctx;
using core::mainDb;

bool dataSet()
{
    struct Set {
        const bench::Home *home = nullptr;
        bool ok = false;
        Set()
        {
            core::DatagenSizes sizes;
            sizes.articles = 2000;
            sizes.movementLines = 100000;
            home = bench::OpenBenchHome(sizes);
            ok = home != nullptr;
        }
    };
    static Set s;
    return s.ok && s.home->use();
}

// The rebuild's statements as text, for the baseline.
QStringList rawStatements(const QString &t)
{
    const auto add = [](const QString &table, const QString &tr, const QString &nu, const QString &keys) {
        return QStringLiteral("UPDATE %1 SET ABONO = ABONO + D.V FROM (SELECT %2 AS T, %3 AS N, "
                              "COALESCE(SUM(VALOR), 0) AS V FROM CXC_DET WHERE %2 IS NOT NULL AND %3 IS NOT NULL "
                              "GROUP BY %2, %3) D WHERE %4")
            .arg(table, tr, nu, keys);
    };
    const QString enc = QStringLiteral("CXC_ENC.CXC_TRANSACCION = D.T AND CXC_ENC.NUMERO = D.N");
    return {QStringLiteral("UPDATE %1 SET ABONO = 0").arg(t),
            QStringLiteral("UPDATE %1 SET SALDO = 0 WHERE CONTCRED < 2").arg(t),
            QStringLiteral("UPDATE %1 SET ABONO = VALOR WHERE CONTCRED < 2").arg(t),
            QStringLiteral("UPDATE CXC_ENC SET ABONO = 0"),
            QStringLiteral("UPDATE %1 SET SALDO = VALOR WHERE CONTCRED = 2").arg(t),
            QStringLiteral("SELECT 1 FROM CXC_DET LIMIT 1"),
            add(QStringLiteral("CXC_ENC"), QStringLiteral("CXC_TRANSACCION_ABO"), QStringLiteral("NUMERO_ABO"), enc),
            add(QStringLiteral("CXC_ENC"), QStringLiteral("CXC_TRANSACCION"), QStringLiteral("NUMERO"), enc),
            add(t, QStringLiteral("ORIGEN_TRANSACCION"), QStringLiteral("ORIGEN_NUMERO"),
                QStringLiteral("%1.TRANSACCION = D.T AND %1.NUMERO = D.N AND (%1.CONTCRED IS NULL OR %1.CONTCRED >= 2)")
                    .arg(t)),
            QStringLiteral("UPDATE %1 SET SALDO = VALOR - ABONO WHERE CONTCRED = 2").arg(t),
            QStringLiteral("UPDATE %1 SET SALDO = 0 WHERE SALDO < 0").arg(t),
            QStringLiteral("UPDATE CXC_ENC SET SALDO = VALOR - ABONO")};
}

void BM_RebuildReceivableBalances(benchmark::State &state)
{
    const bench::AsFound asFound;
    if (!dataSet()) {
        state.SkipWithError("large data set not available");
        return;
    }
    const db::Database &db = mainDb();
    const QString table = ctx().AgencyMovHeaderTable;
    const QStringList raw = rawStatements(table);
    state.counters["documents"] = db.scalar(QStringLiteral("SELECT COUNT(*) FROM CXC_ENC")).toDouble();
    state.counters["applications"] = db.scalar(QStringLiteral("SELECT COUNT(*) FROM CXC_DET")).toDouble();
    state.counters["headers"] = db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toDouble();
    bench::Compare(
        state, [&] { closing::RebuildReceivableBalances(db, table, [](int, int) {}); },
        [&] {
            QSqlDatabase h = db.handle();
            h.transaction();
            for (const QString &sql : raw) {
                QSqlQuery q(h);
                q.exec(sql);
                while (q.next()) benchmark::DoNotOptimize(q.value(0));
            }
            h.commit();
        });
}
BENCHMARK(BM_RebuildReceivableBalances)->Unit(benchmark::kMillisecond)->Iterations(tv::bench::Times(3));

}  // namespace
