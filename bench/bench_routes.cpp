// Putting an invoice of 200 lines on a dispatch route in the large data set,
// as the route's add window does it (sum of its quantities, route still open,
// invoice taken only while pending, route line and packing rows, in one
// transaction), beside the same statements run straight on the driver, each
// prepared once. The goal is at most 3 times that raw cost, on both engines.
#include "bench/benchhome.h"
#include "bench/largedata.h"
#include "dispatch/routes/routes.h"

#include <QSqlQuery>
#include <benchmark/benchmark.h>

namespace {

using namespace tv;
using core::mainDb;

constexpr int kLines = 200;
constexpr int kIterations = 15;
constexpr int kRoute = 990001;

// Invoices "BR-1" … of 200 lines each in agency 01, pending delivery, and an
// open route for them; made afresh for each run.
void prepareInvoices(int count)
{
    const db::Database &db = mainDb();
    db::Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM MOV01B WHERE TRANSACCION = 'BR'"));
    db.exec(QStringLiteral("DELETE FROM MOV01A WHERE TRANSACCION = 'BR'"));
    db.exec(QStringLiteral("DELETE FROM DESPACHOS_DET WHERE NUMERO = 990001"));
    db.exec(QStringLiteral("DELETE FROM DESPACHOS_PRO WHERE NUMERO = 990001"));
    db.exec(QStringLiteral("DELETE FROM DESPACHOS_ENC WHERE NUMERO = 990001"));
    routes::CreateRoute(db, kRoute, QDate::currentDate(), QStringLiteral("BENCH"));
    db::Query h(db, QStringLiteral("INSERT INTO MOV01A(TRANSACCION, NUMERO, MOVID, TCLIENTE, DESPACHO) "
                                   "VALUES('BR', ?, ?, 'CLIENTE', 'P')"));
    db::Query l(db, QStringLiteral("INSERT INTO MOV01B(MOVID, TRANSACCION, NUMERO, CODIGO, CANTIDAD) "
                                   "VALUES(?, 'BR', ?, ?, 2)"));
    for (int n = 1; n <= count; ++n) {
        const QString movid = QStringLiteral("BR-") + QString::number(n);
        h.add(n).add(movid).exec();
        for (int i = 0; i < kLines; ++i)
            l.add(movid).add(n).add(QString(QStringLiteral("ART") + QString::number(i))).exec();
    }
    tx.commit();
}

void BM_AddInvoiceToRoute(benchmark::State &state)
{
    const bench::AsFound asFound;
    if (!bench::LargeDataSet()) {
        state.SkipWithError("large data set not available");
        return;
    }
    prepareInvoices(2 * kIterations);
    QSqlDatabase h = mainDb().handle();
    QSqlQuery sum(h), open(h), mark(h), line(h), packing(h);
    sum.prepare(QStringLiteral("SELECT SUM(CANTIDAD) FROM MOV01B WHERE MOVID = ?"));
    open.prepare(QStringLiteral("SELECT ESTADO FROM DESPACHOS_ENC WHERE NUMERO = ?"));
    mark.prepare(QStringLiteral("UPDATE MOV01A SET DESPACHO = 'D' WHERE MOVID = ? AND DESPACHO = 'P'"));
    line.prepare(QStringLiteral("INSERT INTO DESPACHOS_DET(NUMERO,FACTURA,BULTOS) VALUES(?,?,?)"));
    packing.prepare(QStringLiteral("INSERT INTO DESPACHOS_PRO(NUMERO,FACTURA,CODIGO,CANTIDAD) "
                                   "SELECT ?, MOVID, CODIGO, CANTIDAD FROM MOV01B WHERE MOVID = ?"));
    int next = 0;
    bench::Compare(
        state,
        [&] {
            const QString movid = QStringLiteral("BR-") + QString::number(++next);
            if (routes::AddInvoice(mainDb(), QStringLiteral("MOV01A"), QStringLiteral("MOV01B"), kRoute, movid)
                != routes::AddResult::Added)
                state.SkipWithError("invoice not added");
        },
        [&] {
            const QString movid = QStringLiteral("BR-") + QString::number(++next);
            h.transaction();
            sum.addBindValue(movid);
            sum.exec();
            sum.next();
            const QVariant packages = sum.value(0);
            open.addBindValue(kRoute);
            open.exec();
            open.next();
            mark.addBindValue(movid);
            mark.exec();
            line.addBindValue(kRoute);
            line.addBindValue(movid);
            line.addBindValue(packages);
            line.exec();
            packing.addBindValue(kRoute);
            packing.addBindValue(movid);
            packing.exec();
            h.commit();
        });
}
BENCHMARK(BM_AddInvoiceToRoute)->Unit(benchmark::kMillisecond)->Iterations(tv::bench::Times(kIterations));

}  // namespace
