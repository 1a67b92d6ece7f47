/*
 * Keeps an order in the database: its number is taken from its series, its lines are stored,
 * listed and totalled one by one, and its header is saved last, together with the client where
 * that is a counter client. Series and number tie the lines and the header together; the date is
 * stored with both but does not take part in finding them. The functions share no state: they get
 * the connection and, for lines and headers, the table to work on. Saves that take several steps
 * run in a transaction committed at the very end, and expected refusals come back as an empty
 * optional or an OrderSaveResult.
 */
#include "sales/orders/orders.h"

#include "catalogs/partners/clientes.h"
#include "core/helpers.h"
#include "platform/db/textguard.h"
#include "search/like.h"

namespace tv::orders {

namespace {
const QString kSerie = QStringLiteral(":serie");
const QString kNumero = QStringLiteral(":numero");

// Leading blanks stay, so " PA  " becomes " PA"; a string of blanks becomes empty.
QString trimmedRight(const QString &s)
{
    QString out = s;
    while (!out.isEmpty() && out.back().isSpace()) out.chop(1);
    return out;
}

// Reads the row the query stands on, so next() must have returned true before. Codes are trimmed
// while descriptive texts keep their stored blanks.
OrderSeries seriesFrom(const db::Query &q)
{
    OrderSeries s;
    s.codigo = q.trimmed(QStringLiteral("SERIE_PEDIDO"));
    s.descripcion = q.text(QStringLiteral("Descripcion"));
    s.tipoPedido = q.trimmed(QStringLiteral("TIPO_PEDIDO"));
    s.correlativo = int(q.integer(QStringLiteral("CORRELATIVO")));
    s.transaccion = q.text(QStringLiteral("TRANSACCION"));
    s.lineasPedido = int(q.integer(QStringLiteral("LINEAS_PEDIDO")));
    s.sucursal = q.text(QStringLiteral("Sucursal"));
    s.moneda = q.trimmed(QStringLiteral("Moneda"));
    return s;
}

// The statement's series and number placeholders.
db::Query &bindOrder(db::Query &q, const QString &serie, int numero)
{
    // Returns the same query so that callers can go on chaining their own bind() calls.
    return q.bindCode(kSerie, serie).bind(kNumero, numero);
}

// The placeholder names must match kSerie and kNumero, which bindOrder fills. The leading blank
// separates the clause from the table name put before it, and DeleteOrderLines adds a further
// condition behind it.
const QString kOrderFilter = QStringLiteral(" WHERE SERIE = :serie AND NUMERO = :numero");
}  // namespace

// Kind 1 lists the series of type "C"; every other value lists those of type "E".
QList<OrderSeries> ListOrderSeries(const db::Database &db, int seriesKind)
{
    db::Query q(db, QStringLiteral("SELECT * FROM SERIES_PEDIDOS WHERE TIPO_PEDIDO = :t ORDER BY SERIE_PEDIDO"));
    q.bind(QStringLiteral(":t"), seriesKind == 1 ? QStringLiteral("C") : QStringLiteral("E")).exec();
    QList<OrderSeries> out;
    while (q.next()) {
        OrderSeries s = seriesFrom(q);
        // SeriesListItem pads the code to 5 characters, so a longer one would not fit that column
        // and is left out of the list.
        if (s.codigo.size() <= 5) out.append(s);
    }
    return out;
}

QString SeriesListItem(const OrderSeries &series)
{
    return core::PadText(series.codigo, 5, true) + QStringLiteral(" - ") + series.descripcion;
}

// Taking the number and reading the series are one transaction: when the series row cannot be
// read, the function leaves without a commit and the number is not used up.
std::optional<OrderSeries> TakeOrderNumber(const db::Database &db, const QString &code)
{
    db::Transaction tx(db);
    const qlonglong taken = db::takeCounter(db, QStringLiteral("SERIES_PEDIDOS"), QStringLiteral("SERIE_PEDIDO"),
                                            trimmedRight(code), QStringLiteral("CORRELATIVO"));
    if (taken < 0) return std::nullopt;
    db::Query q(db, QStringLiteral("SELECT * FROM SERIES_PEDIDOS WHERE SERIE_PEDIDO = :c"));
    q.bindCode(QStringLiteral(":c"), code).exec();
    if (!q.next()) return std::nullopt;
    OrderSeries s = seriesFrom(q);
    // The order's number is the one takeCounter handed out, so it replaces the CORRELATIVO value
    // just read from the row.
    s.correlativo = int(taken);
    tx.commit();
    return s;
}

// Returns 0 when no number could be taken, so 0 must not be used as a client code from here.
qlonglong TakeCounterClientCode(const db::Database &db)
{
    const qlonglong taken = db::takeCounter(db, QStringLiteral("CORRELATIVOS"), QStringLiteral("TIPO"),
                                            QStringLiteral("CL"), QStringLiteral("CORRELATIVO"));
    return taken < 0 ? 0 : taken;
}

Money TaxPart(Money value, Money factor)
{
    if (factor.isZero()) return Money();
    return value - value / factor;
}

// The order of the three steps matters, as each uses the one before. Quantity 2 at 60.00 less a
// discount of 8.00 gives valor 112.00; with factor 1.12, iva is 12.00 and total 100.00. So total
// is the net amount, and valor the one with tax.
void ComputeLineAmounts(OrderLine &line, Money taxFactor)
{
    line.valor = line.cantidad * line.precio - line.descuento;
    line.iva = TaxPart(line.valor, taxFactor);
    line.total = line.valor - line.iva;
}

// Stores the amounts as they stand in the line and computes nothing, so ComputeLineAmounts has to
// run first. The table name cannot be a bound value, which is why it passes through
// checkedIdentifier.
void InsertOrderLine(const db::Database &db, const QString &lineTable, const OrderLine &line)
{
    db::Query q(db, QStringLiteral("INSERT INTO ") + db::checkedIdentifier(lineTable)
                        + QStringLiteral("(SERIE, NUMERO, FECHA, CODIGO, ARTICULO, CANTIDAD, PRECIO, DESCUENTO, "
                                         "VALOR, IVA, TOTAL, PORDESC, COSTO) VALUES(:serie, :numero, :fecha, "
                                         ":codigo, :articulo, :cantidad, :precio, :descuento, :valor, :iva, "
                                         ":total, :pordesc, :costo)"));
    bindOrder(q, line.serie, line.numero)
        .bind(QStringLiteral(":fecha"), db::checkedDate(line.fecha))
        .bindCode(QStringLiteral(":codigo"), line.codigo)
        .bind(QStringLiteral(":articulo"), line.articulo)
        .bind(QStringLiteral(":cantidad"), line.cantidad)
        .bind(QStringLiteral(":precio"), line.precio)
        .bind(QStringLiteral(":descuento"), line.descuento)
        .bind(QStringLiteral(":valor"), line.valor)
        .bind(QStringLiteral(":iva"), line.iva)
        .bind(QStringLiteral(":total"), line.total)
        .bind(QStringLiteral(":pordesc"), line.pordesc)
        .bind(QStringLiteral(":costo"), line.costo)
        .exec();
}

// A blank `replacing` just adds the line. Otherwise the lines with that article code are deleted
// from the same order first, in the same transaction, so a failing insert does not lose the old
// line.
void StoreOrderLine(const db::Database &db, const QString &lineTable, const OrderLine &line, const QString &replacing)
{
    db::Transaction tx(db);
    if (!replacing.trimmed().isEmpty()) DeleteOrderLines(db, lineTable, line.serie, line.numero, replacing);
    InsertOrderLine(db, lineTable, line);
    tx.commit();
}

// Fills only what the query selects: fecha, valor, iva and total keep their defaults. The query
// has no ORDER BY, so callers must not rely on the order of the lines.
QList<OrderLine> OrderLines(const db::Database &db, const QString &lineTable, const QString &serie, int numero)
{
    db::Query q(db, QStringLiteral("SELECT CODIGO, ARTICULO, CANTIDAD, PRECIO, DESCUENTO, PORDESC, COSTO FROM ")
                        + db::checkedIdentifier(lineTable) + kOrderFilter);
    bindOrder(q, serie, numero).exec();
    QList<OrderLine> out;
    while (q.next()) {
        OrderLine l;
        l.serie = trimmedRight(serie);
        l.numero = numero;
        l.codigo = q.text(QStringLiteral("CODIGO"));
        l.articulo = q.text(QStringLiteral("ARTICULO"));
        l.cantidad = q.money(QStringLiteral("CANTIDAD"));
        l.precio = q.money(QStringLiteral("PRECIO"));
        l.descuento = q.money(QStringLiteral("DESCUENTO"));
        l.pordesc = q.money(QStringLiteral("PORDESC"));
        l.costo = q.money(QStringLiteral("COSTO"));
        out.append(l);
    }
    return out;
}

OrderLineTotals CountOrderLines(const db::Database &db, const QString &lineTable, const QString &serie, int numero)
{
    db::Query q(db, QStringLiteral("SELECT COUNT(1) AS TOTALES, SUM(CANTIDAD * PRECIO) AS SUB_TOTAL, "
                                   "SUM(DESCUENTO) AS DESCUENTO FROM ")
                        + db::checkedIdentifier(lineTable) + kOrderFilter);
    bindOrder(q, serie, numero).exec();
    OrderLineTotals t;
    if (q.next()) {
        t.count = int(q.integer(QStringLiteral("TOTALES")));
        t.subTotal = q.money(QStringLiteral("SUB_TOTAL"));
        t.descuento = q.money(QStringLiteral("DESCUENTO"));
    }
    return t;
}

// Removes every line of the order that carries the code, not just one, and returns how many went;
// 0 means there was none.
int DeleteOrderLines(const db::Database &db, const QString &lineTable, const QString &serie, int numero,
                     const QString &codigo)
{
    db::Query q(db, QStringLiteral("DELETE FROM ") + db::checkedIdentifier(lineTable) + kOrderFilter
                        + QStringLiteral(" AND CODIGO = :codigo"));
    bindOrder(q, serie, numero).bindCode(QStringLiteral(":codigo"), codigo).exec();
    return q.rowsAffected();
}

// Only the presence of a row counts; the ESTADO selected is not looked at.
bool OrderHeaderExists(const db::Database &db, const QString &headerTable, const QString &serie, int numero)
{
    db::Query q(db, QStringLiteral("SELECT ESTADO FROM ") + db::checkedIdentifier(headerTable) + kOrderFilter);
    bindOrder(q, serie, numero).exec();
    return q.next();
}

namespace {
// The header insert of both order windows, in state 'I'.
void insertHeader(const db::Database &db, const QString &table, const OrderHeader &h, const QString &client)
{
    // The table name is used as given, so callers pass it through checkedIdentifier first. The
    // client comes as its own argument because the code stored is the cleaned one, not h.cliente
    // as typed.
    db::Query q(db, QStringLiteral("INSERT INTO ") + table
                        + QStringLiteral("(SERIE, NUMERO, FECHA, CLIENTE, VALOR, IVA, TOTAL, DESCUENTO, VENDEDOR, "
                                         "PAGO, EMISOR, NUMPAGO, ESTADO) VALUES(:serie, :numero, :fecha, :cliente, "
                                         ":valor, :iva, :total, :descuento, :vendedor, :pago, :emisor, :numpago, "
                                         ":estado)"));
    bindOrder(q, h.serie, h.numero)
        .bind(QStringLiteral(":fecha"), h.fecha)
        .bind(QStringLiteral(":cliente"), client)
        .bind(QStringLiteral(":valor"), h.valor)
        .bind(QStringLiteral(":iva"), h.iva)
        .bind(QStringLiteral(":total"), h.total)
        .bind(QStringLiteral(":descuento"), h.descuento)
        .bindCode(QStringLiteral(":vendedor"), h.vendedor)
        .bind(QStringLiteral(":pago"), h.pago)
        .bind(QStringLiteral(":emisor"), h.emisor)
        .bind(QStringLiteral(":numpago"), h.numpago)
        .bind(QStringLiteral(":estado"), state::Printed)
        .exec();
}

// A counter client's code as stored: a whole number; nothing otherwise.
std::optional<qlonglong> counterCode(const QString &code)
{
    // " 0012 " gives 12, while an empty code or "12A" gives nothing.
    bool ok = false;
    const qlonglong n = code.trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    return n;
}

// The values fill QueryClient by position, so their order must follow its declaration.
QueryClient clientFrom(const db::Query &q)
{
    return {q.trimmed(QStringLiteral("CODIGO")), q.text(QStringLiteral("NIT")), q.text(QStringLiteral("NOMBRE")),
            q.text(QStringLiteral("DIRECCION"))};
}
}  // namespace

// The checks run in a fixed order, client, seller, then existing header, and the first that fails
// decides the result. Each refusal returns before anything is written.
OrderSaveResult SaveRegisteredClientOrder(const db::Database &db, const QString &headerTable, const OrderHeader &h)
{
    const QString table = db::checkedIdentifier(headerTable);
    // Called for its check alone, before the transaction opens; the result is not needed.
    db::checkedDate(h.fecha);
    db::Transaction tx(db);
    const QString client = h.cliente.trimmed();
    if (client.isEmpty() || !partners::FindClient(db, client)) return OrderSaveResult::UnknownClient;
    if (!partners::SellerName(db, h.vendedor)) return OrderSaveResult::UnknownSeller;
    if (OrderHeaderExists(db, table, h.serie, h.numero)) return OrderSaveResult::AlreadySaved;
    insertHeader(db, table, h, client);
    tx.commit();
    return OrderSaveResult::Saved;
}

// A code that is not a whole number is answered as not found without asking the database.
std::optional<QueryClient> FindCounterClient(const db::Database &db, const QString &code)
{
    const std::optional<qlonglong> n = counterCode(code);
    if (!n) return std::nullopt;
    db::Query q(db, QStringLiteral("SELECT CODIGO, NIT, NOMBRE, DIRECCION FROM CLIENTES_MOSTRADOR WHERE CODIGO = :c"));
    q.bind(QStringLiteral(":c"), *n).exec();
    if (!q.next()) return std::nullopt;
    return clientFrom(q);
}

OrderSaveResult SaveCounterClientOrder(const db::Database &db, const QString &headerTable, const OrderHeader &h,
                                       const QueryClient &client, bool isNewClient)
{
    const QString table = db::checkedIdentifier(headerTable);
    db::checkedDate(h.fecha);
    db::Transaction tx(db);
    const std::optional<qlonglong> code = counterCode(client.codigo);
    // The client's presence must fit the flag: a new client whose code already exists is refused,
    // and so is a known client whose code is not found.
    if (!code || FindCounterClient(db, client.codigo).has_value() == isNewClient) return OrderSaveResult::UnknownClient;
    if (!partners::SellerName(db, h.vendedor)) return OrderSaveResult::UnknownSeller;
    if (OrderHeaderExists(db, table, h.serie, h.numero)) return OrderSaveResult::AlreadySaved;
    // Both statements use the same four placeholders, so one chain of binds serves either. A known
    // client's name, NIT and address are overwritten with those given.
    db::Query q(db, isNewClient ? QStringLiteral("INSERT INTO CLIENTES_MOSTRADOR(CODIGO, NOMBRE, NIT, DIRECCION) "
                                                 "VALUES(:c, :nombre, :nit, :direccion)")
                                : QStringLiteral("UPDATE CLIENTES_MOSTRADOR SET NIT = :nit, NOMBRE = :nombre, "
                                                 "DIRECCION = :direccion WHERE CODIGO = :c"));
    q.bind(QStringLiteral(":c"), *code)
        .bind(QStringLiteral(":nombre"), client.nombre)
        .bind(QStringLiteral(":nit"), client.nit)
        .bind(QStringLiteral(":direccion"), client.direccion)
        .exec();
    // The header stores the code as the number it was read as, so "0012" is saved as "12" and
    // matches the client's row.
    insertHeader(db, table, h, QString::number(*code));
    tx.commit();
    return OrderSaveResult::Saved;
}

// Both tables have the same four columns, so only the table name changes with `counter`.
QList<QueryClient> ClientsNamed(const db::Database &db, const QString &text, bool counter)
{
    db::Query q(db, QStringLiteral("SELECT CODIGO, NIT, NOMBRE, DIRECCION FROM ")
                        + (counter ? QStringLiteral("CLIENTES_MOSTRADOR") : QStringLiteral("CLIENTES"))
                        + QStringLiteral(" WHERE ")
                        + search::likeCondition(db.engine(), QStringLiteral("NOMBRE"), QStringLiteral(":p")));
    q.bind(QStringLiteral(":p"), search::containsPattern(text)).exec();
    QList<QueryClient> out;
    while (q.next()) out.append(clientFrom(q));
    return out;
}

// The rate multiplies the base price, and a non-zero factor then takes the tax out: 112.00 at rate
// 1.5 is 168.00, or 150.00 with factor 1.12. The arithmetic is in double and becomes Money once,
// at the end.
Money OfferPrice(Money prevendol, double rate, double taxFactor)
{
    const double price = prevendol.toDouble() * rate;
    return Money::fromDouble(taxFactor != 0 ? price / taxFactor : price);
}

QList<ArticleOffer> SellableArticles(const db::Database &db, const QString &text, double rate, double taxFactor)
{
    db::Query q(db, QStringLiteral("SELECT CODIGO, DESCRIPCION, MEDIDA, PREVENDOL, PRECOSTO FROM ARTICULOS WHERE ")
                        + search::likeCondition(db.engine(), QStringLiteral("DESCRIPCION"), QStringLiteral(":p"))
                        + QStringLiteral(" AND VENDIBLE = 1"));
    q.bind(QStringLiteral(":p"), search::containsPattern(text)).exec();
    QList<ArticleOffer> out;
    while (q.next()) {
        ArticleOffer a;
        a.codigo = q.text(QStringLiteral("CODIGO"));
        a.descripcion = q.text(QStringLiteral("DESCRIPCION"));
        a.medida = q.text(QStringLiteral("MEDIDA"));
        a.precio = OfferPrice(q.money(QStringLiteral("PREVENDOL")), rate, taxFactor);
        // A NULL cost leaves the field at its default, so it is not read as an amount.
        if (!q.isNull(QStringLiteral("PRECOSTO"))) a.precosto = q.money(QStringLiteral("PRECOSTO"));
        out.append(a);
    }
    return out;
}

}  // namespace tv::orders
