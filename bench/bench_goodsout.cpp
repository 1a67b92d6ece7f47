// Saving a 50-line goods-out document into the large data set: the 50 lines
// as the line dialog writes them, then "Actualizar" (client and seller looked
// up, the lines summed, the header inserted and the counter raised in one
// transaction). Beside it the same statements run directly, prepared once:
// the goal is at most 3 times that raw cost, on both engines.
#include "bench/largedata.h"
#include "catalogs/partners/clientes.h"
#include "core/workcontext.h"
#include "inventory/entry/abo.h"
#include "inventory/entry/lines.h"
#include "platform/db/clock.h"

#include <QSqlQuery>
#include <benchmark/benchmark.h>

namespace {

using namespace tv;
using core::mainDb;

constexpr int kLines = 50;

struct Document {
    QString type;
    QString client;
    QString seller;
    QStringList articles;
    qlonglong nextNumber = 0;
};

// The data set, opened once per run, and what a document is made of.
const Document *dataSet()
{
    struct Set {
        Document doc;
        bool ok = false;
        Set()
        {
            if (!bench::LargeDataSet()) return;
            const db::Database &db = mainDb();
            // A goods-out type with a counter row, so the save raises it.
            doc.type = db.scalar(QStringLiteral("SELECT MIN(T.CODIGO) FROM TRANSACCIONES T JOIN ")
                                 + core::ctx().AgencyCorrelativeTable
                                 + QStringLiteral(" C ON C.CODIGO = T.CODIGO WHERE T.TIPO <> 0 AND T.CODIGO <> '003'"))
                           .toString()
                           .trimmed();
            doc.client = db.scalar(QStringLiteral("SELECT MIN(CODIGO) FROM CLIENTES")).toString().trimmed();
            doc.seller = db.scalar(QStringLiteral("SELECT MIN(CODIGO) FROM VENDEDORES")).toString().trimmed();
            db::Query a(db, QStringLiteral("SELECT CODIGO FROM ARTICULOS ORDER BY CODIGO LIMIT 50"));
            a.exec();
            while (a.next()) doc.articles << a.trimmed(QStringLiteral("CODIGO"));
            db::Query n(db, QStringLiteral("SELECT COALESCE(MAX(NUMERO), 0) FROM ") + core::ctx().AgencyMovHeaderTable
                                + QStringLiteral(" WHERE TRANSACCION = :t"));
            n.bind(QStringLiteral(":t"), doc.type).exec();
            doc.nextNumber = (n.next() ? n.value(0).toLongLong() : 0) + 1000000;
            ok = !doc.type.isEmpty() && doc.articles.size() == kLines;
        }
    };
    static Set s;
    return s.ok ? &s.doc : nullptr;
}

// Through the entry's own routines, as the window runs them.
void BM_SaveGoodsOut(benchmark::State &state)
{
    const Document *d = dataSet();
    if (!d) {
        state.SkipWithError("large data set not available");
        return;
    }
    const db::Database &db = mainDb();
    qlonglong number = d->nextNumber;
    for (auto _ : state) {
        ++number;
        for (int i = 0; i < kLines; ++i) {
            inventory::MovementLine l;
            l.transaccion = d->type;
            l.numero = number;
            l.movid = inventory::DocumentId(d->type, number);
            l.cliente = d->client;
            l.codigo = d->articles[i];
            l.articulo = QStringLiteral("ARTICULO");
            l.cantidad = Money(2);
            l.precio = Money(100);
            const inventory::LineAmounts a =
                inventory::ComputeLine(Money(2), Money(100), Money(10), true, core::ctx().AgencyTaxFactor, false,
                                       Money(40), false, core::ctx().AgencyCashRate);
            l.descuento = a.descuento;
            l.valor = a.valor;
            l.iva = a.iva;
            l.total = a.total;
            l.pordesc = Money(10);
            l.tipotran = QStringLiteral("A");
            l.costo = a.costo;
            inventory::InsertMovementLine(db, l);
        }
        benchmark::DoNotOptimize(inventory::FindDocumentClient(db, d->client));
        benchmark::DoNotOptimize(partners::SellerName(db, d->seller));
        inventory::MovementHeader h;
        h.transaccion = d->type;
        h.numero = number;
        h.fecha = Clock::today();
        h.cliente = d->client;
        h.mescon = inventory::PeriodKey(h.fecha);
        h.tipotran = QStringLiteral("A");
        h.vendedor = d->seller;
        h.contcred = 2;
        h.pedido = QString::number(number);
        h.movid = inventory::DocumentId(d->type, number);
        inventory::ApplyLineSums(h, inventory::SumDocumentLines(db, d->type, number), core::ctx().AgencyTaxFactor);
        inventory::SaveGoodsOutHeader(db, h, true);
    }
    const_cast<Document *>(d)->nextNumber = number;
}
BENCHMARK(BM_SaveGoodsOut)->Unit(benchmark::kMillisecond);

// The same statements straight on the driver, each prepared once.
void BM_SaveGoodsOutRaw(benchmark::State &state)
{
    const Document *d = dataSet();
    if (!d) {
        state.SkipWithError("large data set not available");
        return;
    }
    QSqlDatabase h = mainDb().handle();
    const bool lite = mainDb().isSQLite();
    const QString head = core::ctx().AgencyMovHeaderTable, lines = core::ctx().AgencyMovLineTable;
    auto money = [lite](const char *v) {
        return lite ? QVariant(QString::fromLatin1(v).toDouble()) : QVariant(QString::fromLatin1(v));
    };
    auto stamp = [lite](const QDateTime &t) { return lite ? QVariant(t.toString(Qt::ISODate)) : QVariant(t); };
    QSqlQuery line(h), client(h), seller(h), sum(h), exists(h), insert(h), counter(h);
    line.prepare(
        QStringLiteral("INSERT INTO ") + lines
        + QStringLiteral(" (CODIGO, ARTICULO, CANTIDAD, PRECIO, DESCUENTO, PORDESC, VALOR, IVA, TOTAL, NUMERO, "
                         "FECHA, TRANSACCION, CLIENTE, MOVID, TIPOTRAN, COSTO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                         "?, ?, ?, ?, ?, ?, ?)"));
    client.prepare(
        QStringLiteral("SELECT NOMBRE, NIT, TELEFONO, DIRECCION, Export, VENDEDOR, AUTORIZA, DIAS FROM CLIENTES "
                       "WHERE CODIGO = ?"));
    seller.prepare(QStringLiteral("SELECT NOMBRE FROM VENDEDORES WHERE CODIGO = ?"));
    sum.prepare(
        QStringLiteral("SELECT COALESCE(SUM(VALOR), 0), COALESCE(SUM(DESCUENTO), 0), COALESCE(SUM(COSTO), 0) FROM ")
        + lines + QStringLiteral(" WHERE TRANSACCION = ? AND NUMERO = ?"));
    exists.prepare(QStringLiteral("SELECT * FROM ") + head + QStringLiteral(" WHERE TRANSACCION = ? AND NUMERO = ?"));
    insert.prepare(
        QStringLiteral("INSERT INTO ") + head
        + QStringLiteral(" (TRANSACCION, NUMERO, FECHA, CLIENTE, DESCUENTO, MESCON, TIPOTRAN, VALOR, IVA, TOTAL, "
                         "COSTO, DIAS, FVENCIMIENTO, VENDEDOR, CONTCRED, PEDIDO, SALDO, ABONO, TCLIENTE, TTEL, "
                         "TDIR, TNIT, PAGO, EMISOR, AUTORIZACION, NUMPAGO, MOVID, ENVIO) VALUES (?, ?, ?, ?, ?, "
                         "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    counter.prepare(
        QStringLiteral("UPDATE ") + core::ctx().AgencyCorrelativeTable
        + QStringLiteral(" SET CORRELATIVO = COALESCE(CORRELATIVO, 0) + 1 WHERE CODIGO = ? RETURNING CORRELATIVO"));
    qlonglong number = d->nextNumber;
    for (auto _ : state) {
        ++number;
        const QString movid = d->type + QStringLiteral("-") + QString::number(number);
        for (int i = 0; i < kLines; ++i) {
            const QVariant values[] = {d->articles[i],      QStringLiteral("ARTICULO"),
                                       money("2"),          money("100"),
                                       money("20"),         money("10"),
                                       money("180"),        money("19.2857"),
                                       money("160.7143"),   number,
                                       stamp(Clock::now()), d->type,
                                       d->client,           movid,
                                       QStringLiteral("A"), money("80")};
            for (int k = 0; k < 16; ++k) line.bindValue(k, values[k]);
            line.exec();
        }
        client.bindValue(0, d->client);
        client.exec();
        while (client.next()) {
        }
        seller.bindValue(0, d->seller);
        seller.exec();
        while (seller.next()) {
        }
        sum.bindValue(0, d->type);
        sum.bindValue(1, number);
        sum.exec();
        sum.next();
        const QVariant valor = sum.value(0);
        h.transaction();
        exists.bindValue(0, d->type);
        exists.bindValue(1, number);
        exists.exec();
        exists.next();
        const QDate today = Clock::today();
        const QVariant date = lite ? QVariant(today.toString(Qt::ISODate)) : QVariant(QDateTime(today, QTime(0, 0)));
        const QVariant values[] = {d->type,
                                   number,
                                   date,
                                   d->client,
                                   sum.value(1),
                                   inventory::PeriodKey(today),
                                   QStringLiteral("A"),
                                   valor,
                                   money("964.2857"),
                                   money("8035.7143"),
                                   sum.value(2),
                                   0,
                                   date,
                                   d->seller,
                                   2,
                                   QString::number(number),
                                   valor,
                                   money("0"),
                                   QString(),
                                   QString(),
                                   QString(),
                                   QString(),
                                   1,
                                   QString(),
                                   QString(),
                                   QString(),
                                   movid,
                                   0};
        for (int k = 0; k < 28; ++k) insert.bindValue(k, values[k]);
        insert.exec();
        counter.bindValue(0, d->type);
        counter.exec();
        while (counter.next()) {
        }
        h.commit();
    }
    const_cast<Document *>(d)->nextNumber = number;
}
BENCHMARK(BM_SaveGoodsOutRaw)->Unit(benchmark::kMillisecond);

}  // namespace
