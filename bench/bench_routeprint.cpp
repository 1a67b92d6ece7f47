// Printing a dispatch route of 200 invoices and 200 products in the large
// data set to the page model, as the print dialog does it (the route's
// invoices and its packing rows read, the route sheet and the packing-list
// pages laid out on the printer object, the job ended into the capture),
// beside the raw cost of the same two statements run straight on the driver
// and read to their end. The goal is at most 3 times that raw cost.
#include "bench/benchhome.h"
#include "bench/largedata.h"
#include "core/workcontext.h"
#include "dispatch/routes/routeprint.h"
#include "platform/printing/spooler.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>

namespace {

using namespace tv;
using core::mainDb;

constexpr int kCount = 200;
constexpr int kRoute = 990002;

// Invoices "BP-1" … in agency 01 on route 990002, and articles "BP-1" … with
// one packing row each; made afresh for each run.
void prepareRoute()
{
    const db::Database &db = mainDb();
    db::Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM MOV01A WHERE TRANSACCION = 'BP'"));
    db.exec(QStringLiteral("DELETE FROM ARTICULOS WHERE CODIGO LIKE 'BP-%'"));
    for (const char *t : {"DESPACHOS_DET", "DESPACHOS_PRO", "DESPACHOS_ENC"})
        db.exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t) + QStringLiteral(" WHERE NUMERO = 990002"));
    routes::CreateRoute(db, kRoute, QDate::currentDate(), QStringLiteral("BENCH"));
    db::Query h(db, QStringLiteral("INSERT INTO MOV01A(TRANSACCION, NUMERO, MOVID, FECHA, TCLIENTE, ENTREGA, "
                                   "DESPACHO) VALUES('BP', ?, ?, ?, 'CLIENTE DE PRUEBA', 'ZONA 10, CIUDAD', 'D')"));
    db::Query d(db, QStringLiteral("INSERT INTO DESPACHOS_DET(NUMERO, FACTURA, BULTOS) VALUES(990002, ?, 12)"));
    db::Query a(db, QStringLiteral("INSERT INTO ARTICULOS(CODIGO, DESCRIPCION, MEDIDA) VALUES(?, 'ARTICULO', 'CAJA')"));
    db::Query p(db, QStringLiteral("INSERT INTO DESPACHOS_PRO(NUMERO, FACTURA, CODIGO, CANTIDAD) "
                                   "VALUES(990002, ?, ?, 3)"));
    for (int n = 1; n <= kCount; ++n) {
        const QString id = QStringLiteral("BP-") + QString::number(n);
        h.add(n).add(id).add(QDate::currentDate()).exec();
        d.add(id).exec();
        a.add(id).exec();
        p.add(id).add(id).exec();
    }
    tx.commit();
}

void BM_PrintRoute(benchmark::State &state)
{
    if (!bench::LargeDataSet()) {
        state.SkipWithError("large data set not available");
        return;
    }
    prepareRoute();
    core::ctx().AgencyName = QStringLiteral("AGENCIA CENTRAL");
    print::Spooler::startCapture();
    QSqlDatabase h = mainDb().handle();
    QSqlQuery invoices(h), products(h);
    invoices.prepare(QStringLiteral("SELECT DD.FACTURA, MO.FECHA, MO.TCLIENTE, DD.BULTOS, MO.ENTREGA "
                                    "FROM DESPACHOS_DET DD JOIN MOV01A MO ON DD.FACTURA = MO.MOVID "
                                    "WHERE DD.NUMERO = ? ORDER BY DD.ID"));
    products.prepare(QStringLiteral("SELECT DP.CODIGO, AR.MEDIDA, AR.DESCRIPCION, SUM(DP.CANTIDAD) AS CANTIDAD "
                                    "FROM DESPACHOS_PRO DP JOIN ARTICULOS AR ON DP.CODIGO = AR.CODIGO "
                                    "WHERE DP.NUMERO = ? GROUP BY DP.CODIGO, AR.MEDIDA, AR.DESCRIPCION "
                                    "ORDER BY DP.CODIGO"));
    const routes::RouteDocHeader header{QString::number(kRoute),
                                        QStringLiteral("16-Mar-2026"),
                                        QStringLiteral("BENCH"),
                                        QStringLiteral("P1    - PILOTO"),
                                        QStringLiteral("V1         - MARCA"),
                                        {}};
    bench::Compare(
        state,
        [&] {
            const auto rows = routes::RouteInvoices(mainDb(), QStringLiteral("MOV01A"), kRoute);
            const auto packing = routes::PackingRows(mainDb(), kRoute);
            if (rows.size() != kCount || packing.size() != kCount
                || !routes::PrintRouteDocuments(header, rows, packing))
                state.SkipWithError("route not printed");
            print::Spooler::clear();
        },
        [&] {
            for (QSqlQuery *q : {&invoices, &products}) {
                q->addBindValue(kRoute);
                q->exec();
                while (q->next())
                    for (int c = 0; c < q->record().count(); ++c) benchmark::DoNotOptimize(q->value(c));
            }
        });
    print::Spooler::stopCapture();
}
BENCHMARK(BM_PrintRoute)->Unit(benchmark::kMillisecond)->Iterations(15);

}  // namespace
