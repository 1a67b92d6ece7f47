// The invoice of an express order of 10, 100 and 1000 lines in each layout
// (standard, branches H, S and Z, and the counter invoice) on the large data
// set, as the order's save runs it: the lines read, then in one transaction
// under the agency's open month held the number taken (looked up among the
// numbers in use: stored, held by a workstation, a charge of the layout's
// type), the invoice posted (header, the order's lines copied, the charge the
// layout opens) and its page laid out and ended into the capture, committed
// together. Beside it the same work done directly: the same statements
// straight on the driver, each prepared once, in the same transaction, and
// the same page composed straight on the page model. H and S are
// credit orders, so they open their charge; Z always does. The counter
// invoice posts for the occasional client without delivery, balance or due
// date, and takes each line out of the agency's stock.
#include "bench/invoicepage.h"
#include "bench/largedata.h"
#include "inventory/entry/movements.h"
#include "platform/db/clock.h"
#include "platform/db/sessions.h"
#include "platform/printing/spooler.h"
#include "sales/invoicing/orderprint.h"
#include "sales/orders/orders.h"

#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <map>

namespace {

using namespace tv;
using core::mainDb;

// The layout also steers the hand-written side of BM_OrderInvoice: it picks the charge type,
// whether a charge is written, whether the sale is a counter sale, and whether the client row is
// read.
enum class Layout { Standard, H, S, Z, Counter };

const QString kType = QStringLiteral("BN2");  // an invoice transaction of the benchmark's own
// Series under which the benchmark's order lines are stored. Both this value and kType also stand
// as literals ('PI', 'BN2') in some of the SQL below, so a change here has to be made there too.
const QString kSerie = QStringLiteral("PI");

// The order of `lines` lines (its number is the count), and once a counter
// row for the benchmark's invoices numbered above every invoice and charge
// already stored.
std::optional<invoicing::OrderOnScreen> order(int lines)
{
    // Orders already stored, by line count. An empty map also marks the first call, which has to
    // set up the counter row and clear old lines.
    static std::map<int, invoicing::OrderOnScreen> made;
    if (!bench::LargeDataSet()) return std::nullopt;
    // A known order is handed back without touching the tables; inserting its lines again would
    // double the rows under the same series and number.
    if (auto i = made.find(lines); i != made.end()) return i->second;
    const db::Database &db = mainDb();
    const core::WorkContext &c = core::ctx();
    if (made.empty()) {
        const QString counters = db::checkedIdentifier(c.AgencyCorrelativeTable);
        // An invoice and the charge it opens share one number, so the start must be free in both
        // tables. With 40 as the highest BN2 invoice and 5200 as the highest charge of whatever
        // type, it is 5201.
        const qlonglong next =
            std::max(db.scalar(QStringLiteral("SELECT COALESCE(MAX(NUMERO), 0) FROM ")
                               + db::checkedIdentifier(c.AgencyMovHeaderTable)
                               + QStringLiteral(" WHERE TRANSACCION = 'BN2'"))
                         .toLongLong(),
                     db.scalar(QStringLiteral("SELECT COALESCE(MAX(NUMERO), 0) FROM CXC_ENC")).toLongLong())
            + 1;
        // Deleted first so that a row left by an earlier run neither clashes with the insert nor
        // keeps its old count.
        db.exec(QStringLiteral("DELETE FROM ") + counters + QStringLiteral(" WHERE CODIGO = 'BN2'"));
        db::Query r(db, QStringLiteral("INSERT INTO ") + counters
                            + QStringLiteral("(CODIGO, CORRELATIVO, XINICIAL, YINICIAL) VALUES('BN2', ?, 0.5, 1)"));
        // CORRELATIVO holds the next number to give out, not the last one given, so `next` itself
        // becomes the first invoice's number.
        r.add(next).exec();
        // Lines left under the series by an earlier run would be read along with the new ones and
        // make the order longer than its count.
        db.exec(QStringLiteral("DELETE FROM ") + db::checkedIdentifier(c.AgencyOrderLineTable)
                + QStringLiteral(" WHERE SERIE = 'PI'"));
    }
    invoicing::OrderOnScreen o;
    o.transaccion = kType;
    o.serie = kSerie;
    // The count doubles as the order number, which keeps the orders of different sizes apart
    // within the one series.
    o.numero = QString::number(lines);
    o.fecha = Clock::today();
    o.cliente = db.scalar(QStringLiteral("SELECT MIN(CODIGO) FROM CLIENTES")).toString().trimmed();
    o.nombre = QStringLiteral("CLIENTE DE PRUEBA");
    o.direccion = QStringLiteral("CIUDAD");
    o.nit = QStringLiteral("123-4");
    o.vendedor = db.scalar(QStringLiteral("SELECT MIN(CODIGO) FROM VENDEDORES")).toString().trimmed();
    o.nombreVendedor = QStringLiteral("VENDEDOR");
    o.pago = invoicing::OrderOnScreen::Payment::Credit;
    o.creditFlag = 2;
    // Tied to the due date set below, 30 days after the order's date, and to the "30 DIAS" text in
    // the directly composed page header.
    o.dias = QStringLiteral("30");
    o.currency = QStringLiteral("GTQ");
    o.tipo = QStringLiteral("D - Iva Detallado");
    o.vencimiento = o.fecha.addDays(30);
    QStringList codes;
    // One article per line, in code order, so that each run over the same data works with the same
    // articles.
    db::Query a(db, QStringLiteral("SELECT CODIGO FROM ARTICULOS ORDER BY CODIGO LIMIT ") + QString::number(lines));
    a.exec();
    while (a.next()) codes << a.trimmed(QStringLiteral("CODIGO"));
    Money total, descuento;
    // One transaction around all the inserts, so that building the order does not pay for a commit
    // per line.
    db::Transaction t(db);
    for (const QString &code : codes) {
        orders::OrderLine l;
        l.serie = kSerie;
        l.numero = lines;
        l.fecha = o.fecha;
        l.codigo = code;
        l.articulo = QStringLiteral("ARTICULO");
        l.cantidad = Money(2);
        l.precio = Money(100);
        l.descuento = Money(20);
        // Fills in the line's computed amounts, among them `valor`, which is not set above. It has
        // to come before both the insert and the running totals.
        orders::ComputeLineAmounts(l, c.AgencyTaxFactor);
        orders::InsertOrderLine(db, c.AgencyOrderLineTable, l);
        total += l.valor;
        descuento += l.descuento;
    }
    t.commit();
    // With fewer articles than lines asked for, no order is returned and none is cached, so a size
    // is not timed with a shorter order than its name says.
    if (codes.size() != lines) return std::nullopt;
    o.total = core::FormatAmount(total);
    o.descuento = core::FormatAmount(descuento);
    // Worked out once from the order's total instead of being added up over the lines, and kept
    // both as Money and as formatted text.
    o.taxAmount = orders::TaxPart(total, c.AgencyTaxFactor);
    o.iva = core::FormatAmount(o.taxAmount);
    made[lines] = o;
    return o;
}

// Posts and prints the order through the layout's own function and passes on its result, which the
// caller reads as "nothing posted" when it is 0. Z leaves the switch for the final return, so each
// path returns a value without a default label that would hide a forgotten layout.
int printPost(Layout layout, const invoicing::OrderOnScreen &o)
{
    switch (layout) {
    case Layout::Standard: return invoicing::PrintPostInvoice(o);
    case Layout::H: return invoicing::PrintPostInvoiceBranchH(o);
    case Layout::S: return invoicing::PrintPostInvoiceBranchS(o);
    case Layout::Counter: return invoicing::PrintPostCounterInvoice(o);
    case Layout::Z: break;
    }
    return invoicing::PrintPostInvoiceBranchZ(o);
}

// Times one layout's posting against the same work written out by hand. The order, the prepared
// statements and the values that stay the same are made before bench::Compare, so neither side's
// body contains them. The first body calls the layout's function, the second repeats its steps in
// order on the driver; both work from the same stored order.
void BM_OrderInvoice(benchmark::State &state, Layout layout)
{
    const bench::AsFound asFound;
    const int count = int(state.range(0));
    const std::optional<invoicing::OrderOnScreen> o = order(count);
    if (!o) {
        state.SkipWithError("large data set not available");
        return;
    }
    // Started only after the early return above, so each start is matched by the stop at the end.
    // Both bodies clear the capture after their page, which keeps it from growing over the
    // iterations.
    print::Spooler::startCapture();
    const core::WorkContext &c = core::ctx();
    QSqlDatabase h = mainDb().handle();
    const bench::DriverValues v;
    // Standard and Counter fall through to "006" as well. They write no charge, so for them the
    // value serves only in the row filter below.
    const char *chargeType = layout == Layout::H ? "003" : layout == Layout::S ? "002" : "006";
    const bool charges = layout != Layout::Standard && layout != Layout::Counter;
    const bool counterSale = layout == Layout::Counter;
    // Covers the tables a posting adds rows to. Charges need an entry of their own because they
    // are stored under the charge type, not under BN2.
    const bench::PostedRows postedRows(mainDb(), bench::PostedRows::documents(QStringLiteral("TRANSACCION = 'BN2'"))
                                                     << bench::PostedRows::Rows{QStringLiteral("CXC_ENC"),
                                                                                QStringLiteral("NUMERO"),
                                                                                QStringLiteral("CXC_TRANSACCION = ?"),
                                                                                {QString::fromLatin1(chargeType)}});
    // Built with placeholders in place of the line alias and the cost column, so that one cost
    // expression serves two statements: the line query fills in A and B.PRECOSTO, the copy fills
    // in L and a subquery.
    const QString costSql = invoicing::OrderLineCostSql(QStringLiteral("%1"), QStringLiteral("%2"));
    QSqlQuery client(h), lines(h), lineCount(h), origin(h), counter(h), stored(h), held(h), chargeExists(h), claim(h),
        unclaim(h), header(h), copy(h), charge(h), stock(h);
    client.prepare(QStringLiteral("SELECT * FROM CLIENTES WHERE CODIGO = ?"));
    // The stock update further down takes its values from this result by position: 0 is CODIGO, 4
    // CANTIDAD and 8 COSTO, so the column order must stay. NULLIF makes RPRECIO null for a zero
    // quantity instead of dividing by zero. The join drops a line whose article is not in
    // ARTICULOS.
    lines.prepare(QStringLiteral("SELECT A.CODIGO, A.ARTICULO, A.VALOR, A.PRECIO, A.CANTIDAD, A.DESCUENTO + A.VALOR AS "
                                 "RVALOR, ROUND(A.VALOR, 2) / NULLIF(ROUND(A.CANTIDAD, 2), 0) AS RPRECIO, B.MEDIDA, ")
                  + costSql.arg(QStringLiteral("A"), QStringLiteral("B.PRECOSTO")) + QStringLiteral(" AS COSTO FROM ")
                  + c.AgencyOrderLineTable
                  + QStringLiteral(" A, ARTICULOS B WHERE A.SERIE = ? AND A.NUMERO = ? AND A.CODIGO = B.CODIGO"));
    lineCount.prepare(QStringLiteral("SELECT COUNT(*) FROM ") + c.AgencyOrderLineTable
                      + QStringLiteral(" WHERE SERIE = ? AND NUMERO = ?"));
    origin.prepare(QStringLiteral("SELECT YINICIAL, XINICIAL FROM ") + c.AgencyCorrelativeTable
                   + QStringLiteral(" WHERE CODIGO = ?"));
    // RETURNING gives the value after the raise, one above the number being taken. A null counter
    // counts as 0.
    counter.prepare(
        QStringLiteral("UPDATE ") + c.AgencyCorrelativeTable
        + QStringLiteral(" SET CORRELATIVO = COALESCE(CORRELATIVO, 0) + 1 WHERE CODIGO = ? RETURNING CORRELATIVO"));
    // A number counts as stored if it has a header or only lines, hence the type and number bound
    // twice. LIMIT 1 is enough since only existence matters.
    stored.prepare(QStringLiteral("SELECT 1 FROM ") + c.AgencyMovHeaderTable
                   + QStringLiteral(" WHERE TRANSACCION = ? AND NUMERO = ? UNION ALL SELECT 1 FROM ")
                   + c.AgencyMovLineTable + QStringLiteral(" WHERE TRANSACCION = ? AND NUMERO = ? LIMIT 1"));
    held.prepare(
        QStringLiteral("SELECT SESION FROM DOCUMENTOS_EN_USO WHERE TABLA = ? AND TRANSACCION = ? AND NUMERO = ?"));
    chargeExists.prepare(QStringLiteral("SELECT 1 FROM CXC_ENC WHERE CXC_TRANSACCION = ? AND NUMERO = ?"));
    // The number claimed and let go in the posting's transaction.
    claim.prepare(QStringLiteral("INSERT INTO DOCUMENTOS_EN_USO (TABLA, TRANSACCION, NUMERO, SESION, FECHA) VALUES (?, "
                                 "?, ?, ?, ?) ON CONFLICT (TABLA, TRANSACCION, NUMERO) DO NOTHING"));
    // The session is part of the condition, so only a claim of this session can be removed.
    unclaim.prepare(QStringLiteral(
        "DELETE FROM DOCUMENTOS_EN_USO WHERE TABLA = ? AND TRANSACCION = ? AND NUMERO = ? AND SESION = ?"));
    const QString session = db::SessionMark(mainDb());
    // A counter sale writes the first 22 columns: no delivery, balance, due date or days.
    header.prepare(
        QStringLiteral("INSERT INTO ") + c.AgencyMovHeaderTable
        + QStringLiteral("(MOVID,TRANSACCION,NUMERO,FECHA,CLIENTE,VALOR,IVA,TOTAL,DESCUENTO,VENDEDOR,"
                         "CONTCRED,TIPOTRAN,MESCON,TCLIENTE,TDIR,TTEL,TNIT,PAGO,EMISOR,NUMPAGO,PEDIDO,MONITOR")
        + (counterSale ? QStringLiteral(") VALUES(") + QStringList(22, QStringLiteral("?")).join(u',')
                       : QStringLiteral(",ENTREGA,SALDO,FVENCIMIENTO,DIAS) VALUES(")
                             + QStringList(26, QStringLiteral("?")).join(u','))
        + u')');
    // Copies the order's lines in a single statement whatever their count. The casts give the
    // bound values a type, which their place in a select list does not supply.
    copy.prepare(QStringLiteral("INSERT INTO ") + c.AgencyMovLineTable
                 + QStringLiteral("(MOVID,TRANSACCION,NUMERO,FECHA,CLIENTE,CODIGO,ARTICULO,CANTIDAD,PRECIO,"
                                  "DESCUENTO,VALOR,IVA,TOTAL,PORDESC,MESCON,TIPOTRAN,COSTO) SELECT "
                                  "CAST(? AS VARCHAR(30)),CAST(? AS VARCHAR(5)),CAST(? AS INTEGER),L.FECHA,"
                                  "CAST(? AS VARCHAR(10)),L.CODIGO,L.ARTICULO,L.CANTIDAD,L.PRECIO,L.DESCUENTO,"
                                  "L.VALOR,L.IVA,L.TOTAL,L.PORDESC,CAST(? AS VARCHAR(6)),'A',")
                 + costSql.arg(QStringLiteral("L"),
                               QStringLiteral("(SELECT A.PRECOSTO FROM ARTICULOS A WHERE A.CODIGO = L.CODIGO)"))
                 + QStringLiteral(" FROM ") + c.AgencyOrderLineTable
                 + QStringLiteral(" L WHERE L.SERIE = ? AND L.NUMERO = ?"));
    // The amounts are bound twice each, once added to the outgoing column and once taken off the
    // balance, so the two stay in step.
    stock.prepare(QStringLiteral("UPDATE ") + c.AgencyStockTable
                  + QStringLiteral(" SET SALIDAS = SALIDAS + ?, SALIDASQ = SALIDASQ + ?, SALDO = SALDO - ?, "
                                   "SALDOQ = SALDOQ - ? WHERE CODIGO = ?"));
    // Reads the invoice header back instead of binding its amounts, so the header must already be
    // inserted; without it this would add no row and report no error. The id joins the charge type
    // and the number, as in 003-5201.
    charge.prepare(QStringLiteral("INSERT INTO CXC_ENC(MOV_ID,CXC_TRANSACCION,NUMERO,CLIENTE,FECHA,VENCE,TIPO,"
                                  "DESCRIPCION,VALOR,ABONO,SALDO,ORIGENTRAN,NUMEROTRAN,USUARIO,FECHA_INGRESO) "
                                  "SELECT CAST(? AS VARCHAR(5)) || '-' || CAST(NUMERO AS VARCHAR(12)),"
                                  "CAST(? AS VARCHAR(5)),NUMERO,CLIENTE,FECHA,FVENCIMIENTO,'C',"
                                  "'GENERACION AUTOMATICA',VALOR,ABONO,SALDO,TRANSACCION,NUMERO,VENDEDOR,FECHA FROM ")
                   + c.AgencyMovHeaderTable + QStringLiteral(" WHERE TRANSACCION = ? AND NUMERO = ?"));
    invoicing::SalesInvoice inv = invoicing::InvoiceOf(*o);
    // Changes only the client the invoice is booked to. The page header below still shows the
    // order's own client.
    if (counterSale) inv.cliente = QStringLiteral("**");
    const QString mescon = inventory::PeriodKey(o->fecha);
    const QStringList shownHeader = {o->cliente,
                                     o->nombre,
                                     o->nit,
                                     o->direccion,
                                     o->entrega,
                                     invoicing::OrderReference(*o),
                                     QStringLiteral("30 DIAS"),
                                     o->vendedor};
    bench::OpenMonthHold hold;
    // SkipWithError records the failure but does not leave the function, so the statements after a
    // failed one still run in that iteration.
    const auto exec = [&](QSqlQuery &q, const QVariantList &values) {
        if (!bench::RunBound(q, values)) state.SkipWithError(q.lastError().text().toUtf8().constData());
    };
    // Keeps the last result of the layout's function, and stays 0 if no call ever returned one.
    int posted = 0;
    bench::Compare(
        state,
        [&] {
            // A database error ends this benchmark with its message instead of escaping through
            // Compare and stopping the whole program.
            try {
                posted = printPost(layout, *o);
            } catch (const db::DbError &e) {
                state.SkipWithError((e.message() + u' ' + e.detail()).toUtf8().constData());
            }
            print::Spooler::clear();
        },
        [&] {
            if (layout == Layout::Z) {
                exec(client, {o->cliente});
                bench::ReadRows(client);
            }
            // Read before the transaction opens and kept, since both the stock update and the page
            // use these rows.
            exec(lines, {kSerie, count});
            const QList<QVariantList> rows = bench::ReadRows(lines);
            exec(lineCount, {kSerie, count});
            lineCount.next();
            // One transaction from the number to the booking, under the open
            // month held.
            bench::BeginDirectly();
            if (!hold()) state.SkipWithError("the open month was not read");
            exec(origin, {kType});
            bench::ReadRows(origin);
            exec(counter, {kType});
            counter.next();
            // Undoes the raise to get the number taken: a counter at 5201 returns 5202, and the
            // invoice gets 5201.
            const int number = counter.value(0).toInt() - 1;
            // Steps past the last row so that the updating statement is finished before the
            // transaction goes on.
            while (counter.next()) {
            }
            // The answers of these lookups are fetched but not acted on; they are here for their
            // cost. The counter was started above the numbers already stored.
            exec(stored, {kType, number, kType, number});
            bench::ReadRows(stored);
            exec(held, {c.AgencyMovHeaderTable, kType, number});
            bench::ReadRows(held);
            if (charges) {
                exec(chargeExists, {QString::fromLatin1(chargeType), number});
                bench::ReadRows(chargeExists);
            }
            // Claimed and released within the same transaction, so no row of this claim is left
            // after the commit.
            exec(claim, {c.AgencyMovHeaderTable, kType, number, session, v.stamp(Clock::now())});
            exec(unclaim, {c.AgencyMovHeaderTable, kType, number, session});
            const QString movid = kType + QStringLiteral("-") + QString::number(number);
            if (!hold()) state.SkipWithError("the open month was not read");
            // A counter sale is booked with CONTCRED 1.
            QVariantList values = {movid,
                                   kType,
                                   number,
                                   v.date(inv.fecha),
                                   inv.cliente,
                                   v.money(inv.valor),
                                   v.money(inv.iva),
                                   v.money(inv.valor - inv.iva),
                                   v.money(inv.descuento),
                                   inv.vendedor,
                                   counterSale ? 1 : 2,
                                   QStringLiteral("A"),
                                   mescon,
                                   inv.nombre,
                                   inv.direccion,
                                   QStringLiteral("."),
                                   inv.nit,
                                   inv.pago,
                                   inv.banco,
                                   QString(),
                                   QString(kSerie + u'-' + o->numero),
                                   QStringLiteral("1")};
            // Brings the 22 values to the 26 the longer statement expects, in its order: ENTREGA,
            // SALDO, FVENCIMIENTO, DIAS. The balance starts at the full invoice value.
            if (!counterSale) values << inv.entrega << v.money(inv.valor) << v.date(inv.vencimiento) << inv.dias;
            exec(header, values);
            exec(copy, {movid, kType, number, inv.cliente, mescon, kSerie, count});
            // One update per line: quantity (4) and cost (8) go out, then come off the balances,
            // for the article (0).
            if (counterSale)
                for (const QVariantList &row : rows) exec(stock, {row[4], row[8], row[4], row[8], row[0]});
            // The charge type is bound twice, as the prefix of the id and as the charge's own
            // type; the last two values find the header inserted above.
            if (charges)
                exec(charge, {QString::fromLatin1(chargeType), QString::fromLatin1(chargeType), kType, number});
            // Composed before the commit, so the page falls inside the transaction. The three
            // totals are the value without tax, the tax, and the value with tax.
            bench::SendInvoicePageDirectly(movid, number, shownHeader, {inv.valor - inv.iva, inv.iva, inv.valor}, rows);
            bench::CommitDirectly();
            print::Spooler::clear();
        });
    print::Spooler::stopCapture();
    // Catches a layout that returned 0 without raising an error, which would otherwise be reported
    // as a very fast posting.
    if (posted == 0) state.SkipWithError("invoice not posted");
    state.counters["lines"] = count;
}
// Each capture fixes the layout, while the line count arrives through state.range(0). The five
// share the orders cached by order(), so each size is stored only once per run.
BENCHMARK_CAPTURE(BM_OrderInvoice, standard, Layout::Standard)->Apply(bench::PostingSizes);
BENCHMARK_CAPTURE(BM_OrderInvoice, branch_h, Layout::H)->Apply(bench::PostingSizes);
BENCHMARK_CAPTURE(BM_OrderInvoice, branch_s, Layout::S)->Apply(bench::PostingSizes);
BENCHMARK_CAPTURE(BM_OrderInvoice, branch_z, Layout::Z)->Apply(bench::PostingSizes);
BENCHMARK_CAPTURE(BM_OrderInvoice, counter, Layout::Counter)->Apply(bench::PostingSizes);

}  // namespace
