// The standard invoice of a 50-line express order on the large data set: the
// number taken, the page laid out (on the page model, not a device) and the
// invoice posted, as the save of an order runs it. Beside it the same
// statements run directly, prepared once, and the same page composed straight
// on the page model: the goal is at most 3 times that raw cost, on both
// engines.
#include "bench/invoicepage.h"
#include "bench/largedata.h"
#include "platform/db/clock.h"
#include "platform/printing/spooler.h"
#include "sales/invoicing/orderprint.h"
#include "sales/orders/orders.h"

#include <QSqlQuery>
#include <benchmark/benchmark.h>

namespace {

using namespace tv;
using core::mainDb;

// order() gives up unless its article query returns exactly this many codes. The LIMIT 50 in that
// query and the fixed amounts of the order, such as 9,000.00, go with it and have to change
// together.
constexpr int kLines = 50;
// The set-up statements spell 'BN1' out in their SQL, so another value here needs the same change
// there, or the counter row would belong to a different type than the invoices.
const QString kType = QStringLiteral("BN1");  // an invoice transaction of the benchmark's own
// Also written out as 'PB' in the DELETE of the old order lines and as PB-1 in the header values
// of the raw run.
const QString kSerie = QStringLiteral("PB");

// The data set with a 50-line order and a counter row for its invoices.
const invoicing::OrderOnScreen *order()
{
    // Held in a function static, so the constructor runs on the first call and both benchmarks
    // share its order. Each early return leaves ok false, and the callers then get a null pointer
    // and skip.
    struct Set {
        invoicing::OrderOnScreen o;
        bool ok = false;
        Set()
        {
            if (!bench::LargeDataSet()) return;
            const db::Database &db = mainDb();
            const core::WorkContext &c = core::ctx();
            o.transaccion = kType;
            o.serie = kSerie;
            // The order's number is text here and the integer 1 in the lines below; both have to
            // name the same order, as the lines are found by series and number.
            o.numero = QStringLiteral("1");
            o.fecha = Clock::today();
            o.cliente = db.scalar(QStringLiteral("SELECT MIN(CODIGO) FROM CLIENTES")).toString().trimmed();
            o.nombre = QStringLiteral("CLIENTE DE PRUEBA");
            o.direccion = QStringLiteral("CIUDAD");
            o.nit = QStringLiteral("123-4");
            o.vendedor = db.scalar(QStringLiteral("SELECT MIN(CODIGO) FROM VENDEDORES")).toString().trimmed();
            // Agrees with the lines built below: 50 lines of 2 at 100 make 10,000 gross, 50
            // discounts of 20 make 1,000, and 9,000 remains.
            o.total = QStringLiteral("9,000.00");
            o.descuento = QStringLiteral("1,000.00");
            o.taxAmount = orders::TaxPart(Money(9000), c.AgencyTaxFactor);
            o.vencimiento = o.fecha;
            // Lines left by an earlier run would otherwise be read and copied together with the
            // new ones. The table name comes from the work context and can't be bound as a value,
            // so it goes through checkedIdentifier before it is joined into the SQL.
            db.exec(QStringLiteral("DELETE FROM ") + db::checkedIdentifier(c.AgencyOrderLineTable)
                    + QStringLiteral(" WHERE SERIE = 'PB'"));
            // The ORDER BY makes LIMIT pick the same articles on each run over the same data.
            db::Query a(db, QStringLiteral("SELECT CODIGO FROM ARTICULOS ORDER BY CODIGO LIMIT 50"));
            a.exec();
            QStringList codes;
            while (a.next()) codes << a.trimmed(QStringLiteral("CODIGO"));
            // With too few articles no line is inserted, and ok stays false.
            if (codes.size() != kLines) return;
            for (const QString &code : codes) {
                orders::OrderLine l;
                l.serie = kSerie;
                l.numero = 1;
                l.fecha = o.fecha;
                l.codigo = code;
                l.articulo = QStringLiteral("ARTICULO");
                l.cantidad = Money(2);
                l.precio = Money(100);
                l.descuento = Money(20);
                // Runs once quantity, price and discount are set and before the insert, so that
                // the stored line carries the computed amounts.
                orders::ComputeLineAmounts(l, c.AgencyTaxFactor);
                orders::InsertOrderLine(db, c.AgencyOrderLineTable, l);
            }
            // Numbers above every invoice of the type already posted.
            const QString counters = db::checkedIdentifier(c.AgencyCorrelativeTable);
            // MAX over no rows is NULL, which COALESCE turns into 0, so the first number is 1;
            // with 40 as the highest posted number it is 41.
            const qlonglong next = db.scalar(QStringLiteral("SELECT COALESCE(MAX(NUMERO), 0) + 1 FROM ")
                                             + db::checkedIdentifier(c.AgencyMovHeaderTable)
                                             + QStringLiteral(" WHERE TRANSACCION = 'BN1'"))
                                       .toLongLong();
            // Removed and inserted anew, so exactly one counter row exists for the type and it
            // starts at the number just worked out.
            db.exec(QStringLiteral("DELETE FROM ") + counters + QStringLiteral(" WHERE CODIGO = 'BN1'"));
            db::Query r(db, QStringLiteral("INSERT INTO ") + counters
                                + QStringLiteral("(CODIGO, CORRELATIVO, XINICIAL, YINICIAL) VALUES('BN1', ?, 0.5, 1)"));
            r.add(next).exec();
            // Has to be on before the first page is composed. It is started once here, and the
            // benchmarks then clear the spooler after each invoice.
            print::Spooler::startCapture();
            ok = true;
        }
    };
    // Construction of a function static happens once, so a failed set-up is not tried again by the
    // second benchmark.
    static Set s;
    return s.ok ? &s.o : nullptr;
}

// Through the layout's own routine, as the order's save runs it.
void BM_PrintPostOrderInvoice(benchmark::State &state)
{
    const invoicing::OrderOnScreen *o = order();
    if (!o) {
        state.SkipWithError("large data set not available");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(invoicing::PrintPostInvoice(*o));
        // Done inside the timed loop, here and in the raw run alike, so neither side gains from it
        // and pages don't pile up from one iteration to the next.
        print::Spooler::clear();
    }
}
BENCHMARK(BM_PrintPostOrderInvoice)->Unit(benchmark::kMillisecond);

// The same statements straight on the driver, each prepared once.
void BM_PrintPostOrderInvoiceRaw(benchmark::State &state)
{
    const invoicing::OrderOnScreen *o = order();
    if (!o) {
        state.SkipWithError("large data set not available");
        return;
    }
    const core::WorkContext &c = core::ctx();
    // A copy of a QSqlDatabase refers to the same connection, so the raw statements run on the
    // connection the program itself uses.
    QSqlDatabase h = mainDb().handle();
    const bool lite = mainDb().isSQLite();
    // SQLite is given a double; the other engine gets the digits as text, which it converts to the
    // column's type without passing through a binary fraction.
    auto money = [lite](const char *v) {
        return lite ? QVariant(QString::fromLatin1(v).toDouble()) : QVariant(QString::fromLatin1(v));
    };
    // SQLite has no date type of its own, so the date goes in as ISO text, such as 2025-03-07.
    auto date = [lite](const QDate &d) { return lite ? QVariant(d.toString(Qt::ISODate)) : QVariant(d); };
    QSqlQuery lines(h), origin(h), counter(h), exists(h), header(h), copy(h);
    // NULLIF turns a quantity of 0 into NULL, which makes RPRECIO NULL instead of dividing by
    // zero. A line with VALOR 180, DESCUENTO 20 and CANTIDAD 2 gives RVALOR 200 and RPRECIO 90.
    // The join drops a line whose code has no article.
    lines.prepare(
        QStringLiteral("SELECT A.CODIGO, A.ARTICULO, A.VALOR, A.PRECIO, A.CANTIDAD, A.DESCUENTO + A.VALOR AS "
                       "RVALOR, ROUND(A.VALOR, 2) / NULLIF(ROUND(A.CANTIDAD, 2), 0) AS RPRECIO, B.MEDIDA FROM ")
        + c.AgencyOrderLineTable
        + QStringLiteral(" A, ARTICULOS B WHERE A.SERIE = ? AND A.NUMERO = ? AND A.CODIGO = B.CODIGO"));
    origin.prepare(QStringLiteral("SELECT YINICIAL, XINICIAL FROM ") + c.AgencyCorrelativeTable
                   + QStringLiteral(" WHERE CODIGO = ?"));
    // Raises the counter and reads it back in one statement, so no other session can take the same
    // number in between. RETURNING gives the value after the change.
    counter.prepare(
        QStringLiteral("UPDATE ") + c.AgencyCorrelativeTable
        + QStringLiteral(" SET CORRELATIVO = COALESCE(CORRELATIVO, 0) + 1 WHERE CODIGO = ? RETURNING CORRELATIVO"));
    exists.prepare(QStringLiteral("SELECT * FROM ") + c.AgencyMovHeaderTable
                   + QStringLiteral(" WHERE TRANSACCION = ? AND NUMERO = ?"));
    // The 26 placeholders are filled by position from the values array in the loop; a column added
    // or moved here needs the same change there.
    header.prepare(
        QStringLiteral("INSERT INTO ") + c.AgencyMovHeaderTable
        + QStringLiteral("(MOVID,TRANSACCION,NUMERO,FECHA,CLIENTE,VALOR,IVA,TOTAL,DESCUENTO,VENDEDOR,CONTCRED,"
                         "TIPOTRAN,MESCON,TCLIENTE,TDIR,TTEL,TNIT,PAGO,EMISOR,NUMPAGO,PEDIDO,MONITOR,ENTREGA,"
                         "SALDO,FVENCIMIENTO,DIAS) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    // Copies all order lines in one INSERT with SELECT, without a round trip per line. A bare
    // placeholder in a select list doesn't tell the server its type, hence the casts. The first
    // five placeholders belong to the select list, the last two to the WHERE.
    copy.prepare(
        QStringLiteral("INSERT INTO ") + c.AgencyMovLineTable
        + QStringLiteral("(MOVID,TRANSACCION,NUMERO,FECHA,CLIENTE,CODIGO,ARTICULO,CANTIDAD,PRECIO,DESCUENTO,VALOR,"
                         "IVA,TOTAL,PORDESC,MESCON,TIPOTRAN) SELECT CAST(? AS VARCHAR(30)),CAST(? AS VARCHAR(5)),"
                         "CAST(? AS INTEGER),FECHA,CAST(? AS VARCHAR(10)),CODIGO,ARTICULO,CANTIDAD,PRECIO,"
                         "DESCUENTO,VALOR,IVA,TOTAL,PORDESC,CAST(? AS VARCHAR(6)),'A' FROM ")
        + c.AgencyOrderLineTable + QStringLiteral(" WHERE SERIE = ? AND NUMERO = ?"));
    // The month has no leading zero, so March 2025 gives 32025.
    const QString mescon = QString::number(o->fecha.month()) + QString::number(o->fecha.year());
    for (auto _ : state) {
        lines.bindValue(0, kSerie);
        lines.bindValue(1, 1);
        lines.exec();
        // Read in full before the other statements start; the rows are needed again when the page
        // is composed, just before the commit.
        const QList<QVariantList> rows = bench::ReadRows(lines);
        // Each statement is read to its end, so the counter's change is committed at once.
        origin.bindValue(0, kType);
        origin.exec();
        while (origin.next()) {
        }
        counter.bindValue(0, kType);
        counter.exec();
        counter.next();
        // The counter holds the next number to give, and RETURNING shows it already raised: a
        // stored 41 comes back as 42, and this invoice is 41.
        const int number = counter.value(0).toInt() - 1;
        while (counter.next()) {
        }
        exists.bindValue(0, kType);
        exists.bindValue(1, number);
        // Looks for an invoice that already has this number. The result is read and dropped,
        // because only the cost of the check matters here.
        exists.exec();
        while (exists.next()) {
        }
        const QString movid = kType + QStringLiteral("-") + QString::number(number);
        // Covers header and lines together, and the page is composed before the commit. The
        // counter was changed before this point, so its number stays used even if the posting
        // doesn't complete.
        h.transaction();
        // In the order of the header's column list. The three amounts belong together: 9000 / 1.12
        // = 8035.7143 goes to TOTAL, the remaining 964.2857 to IVA, and the full 9000 to VALOR.
        const QVariant values[] = {movid,
                                   kType,
                                   number,
                                   date(o->fecha),
                                   o->cliente,
                                   money("9000"),
                                   money("964.2857"),
                                   money("8035.7143"),
                                   money("1000"),
                                   o->vendedor,
                                   2,
                                   QStringLiteral("A"),
                                   mescon,
                                   o->nombre,
                                   o->direccion,
                                   QStringLiteral("."),
                                   o->nit,
                                   1,
                                   QString(),
                                   QString(),
                                   QStringLiteral("PB-1"),
                                   QStringLiteral("1"),
                                   QString(),
                                   money("0"),
                                   date(o->fecha),
                                   0};
        for (int k = 0; k < 26; ++k) header.bindValue(k, values[k]);
        header.exec();
        // Five values for the select list, then series and number for the WHERE, which pick the
        // order to copy.
        const QVariant lineValues[] = {movid, kType, number, o->cliente, mescon, kSerie, 1};
        for (int k = 0; k < 7; ++k) copy.bindValue(k, lineValues[k]);
        copy.exec();
        bench::SendInvoicePageDirectly(movid, number, {o->cliente, o->nombre, o->nit, o->direccion, o->entrega},
                                       {Money(9000)}, rows);
        h.commit();
        print::Spooler::clear();
    }
}
BENCHMARK(BM_PrintPostOrderInvoiceRaw)->Unit(benchmark::kMillisecond);

}  // namespace
