#pragma once
// Express sales orders without windows: the order series and their counters,
// the agency's order header and line rows, the counter-client code counter,
// and the order states.
//
// Series codes are stored and compared right-trimmed: the windows keep the
// code padded to five characters ("PC   ") and every statement binds it
// trimmed, so lines and headers of one order always match.
#include "platform/db/database.h"
#include "platform/db/money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace tv::orders {

/// Order states (`ESTADO` of the header).
namespace state {
inline const QString Printed = QStringLiteral("I");  ///< saved by an order window
inline const QString Waiting = QStringLiteral("U");  ///< waiting for credit authorisation
inline const QString Pending = QStringLiteral("P");  ///< authorised, or back in the print queue
inline const QString Denied = QStringLiteral("D");   ///< credit denied
}  // namespace state

/// One `SERIES_PEDIDOS` row.
struct OrderSeries {
    QString codigo;  ///< SERIE_PEDIDO, trimmed
    QString descripcion;
    QString tipoPedido;    ///< 'E' express, 'C'
    int correlativo = 0;   ///< the next order number
    QString transaccion;   ///< inventory transaction type of the order's invoice (kept as stored)
    int lineasPedido = 0;  ///< the most lines one order may have
    QString sucursal;      ///< branch code: "H", "S", "Z" or other
    QString moneda;        ///< currency code, trimmed ("USD": a dollar order)
};

/// The series the series choice lists: 'C' series when `seriesKind` is 1,
/// 'E' series otherwise, by code. Codes longer than five characters cannot be
/// shown in the list and are left out.
QList<OrderSeries> ListOrderSeries(const db::Database &db, int seriesKind);

/// The list item of a series: the code padded to five characters, " - " and
/// the description ("PC    - CLIENTES").
QString SeriesListItem(const OrderSeries &series);

/// Takes the next order number of series `code` and raises the series counter
/// in one atomic statement, so two workstations never share a number. The
/// result is the series row with `correlativo` holding the number taken;
/// nothing when the series does not exist.
std::optional<OrderSeries> TakeOrderNumber(const db::Database &db, const QString &code);

/// Takes the next counter-client code (`CORRELATIVOS` 'CL') and raises the
/// counter in one atomic statement. A code taken and not used is not given back.
/// 0 when the counter row is missing.
qlonglong TakeCounterClientCode(const db::Database &db);

/// The tax part of a tax-included amount: value − value / factor (0 when the
/// agency has no tax factor).
Money TaxPart(Money value, Money factor);

/// One row of the agency's order line table.
struct OrderLine {
    QString serie;
    int numero = 0;
    QDate fecha;
    QString codigo;
    QString articulo;
    Money cantidad;
    Money precio;
    Money descuento;  ///< discount amount of the line
    Money valor;      ///< cantidad × precio − descuento
    Money iva;        ///< valor − valor / tax factor
    Money total;      ///< valor − iva
    Money pordesc;    ///< discount percent as typed
    Money costo;      ///< cantidad × the article's unit cost
};

/// Fills `valor`, `iva` and `total` from quantity, price and discount.
void ComputeLineAmounts(OrderLine &line, Money taxFactor);

/// Inserts one line into `lineTable` (a checked table name).
void InsertOrderLine(const db::Database &db, const QString &lineTable, const OrderLine &line);

/// Stores a line the line dialog accepted. A changed line replaces the lines
/// of article `replacing` in the same order, in one transaction, so leaving
/// the dialog or a failing insert never loses the old line.
void StoreOrderLine(const db::Database &db, const QString &lineTable, const OrderLine &line,
                    const QString &replacing = {});

/// The order's lines as the order windows list them (CODIGO, ARTICULO,
/// CANTIDAD, PRECIO, DESCUENTO, PORDESC and COSTO are filled), in stored order.
QList<OrderLine> OrderLines(const db::Database &db, const QString &lineTable, const QString &serie, int numero);

/// Line count, gross amount (Σ CANTIDAD × PRECIO) and discounts of an order.
struct OrderLineTotals {
    int count = 0;
    Money subTotal;
    Money descuento;
};
OrderLineTotals CountOrderLines(const db::Database &db, const QString &lineTable, const QString &serie, int numero);

/// Deletes every line of article `codigo` in the order (a line is known by its
/// article alone). Returns the lines deleted.
int DeleteOrderLines(const db::Database &db, const QString &lineTable, const QString &serie, int numero,
                     const QString &codigo);

/// The thirteen columns an order window writes when it saves an order.
struct OrderHeader {
    QString serie;
    int numero = 0;
    QDate fecha;
    QString cliente;  ///< stored trimmed, as typed
    Money valor;      ///< total, tax included
    Money iva;
    Money total;  ///< valor − iva
    Money descuento;
    QString vendedor;
    int pago = 1;     ///< 1 cash, 2 cheque or credit
    QString emisor;   ///< the cheque number
    QString numpago;  ///< the bank
};

/// True when the order already has a header.
bool OrderHeaderExists(const db::Database &db, const QString &headerTable, const QString &serie, int numero);

/// Why an order was not saved.
enum class OrderSaveResult { Saved, AlreadySaved, UnknownClient, UnknownSeller };

/// Saves a registered client's order header in state 'I', in one transaction
/// (the caller's, when one is open): the client (`CLIENTES`) and the seller
/// (`VENDEDORES`) are checked again, an order that already has a header is
/// left alone, then the header is inserted. Nothing is written unless the
/// result is Saved.
OrderSaveResult SaveRegisteredClientOrder(const db::Database &db, const QString &headerTable,
                                          const OrderHeader &header);

/// A counter client (`CLIENTES_MOSTRADOR`), or a registered client as the
/// client query lists it.
struct QueryClient {
    QString codigo;
    QString nit;
    QString nombre;
    QString direccion;
};

/// The counter client of `code`; nothing when the code is not a number or has
/// no row.
std::optional<QueryClient> FindCounterClient(const db::Database &db, const QString &code);

/// Saves a counter order in one transaction (the caller's, when one is open):
/// the seller is checked again; a new client (`isNewClient`, its code just
/// taken) must not exist yet and is inserted, a known one must exist and gets
/// the NIT, name and address typed; then the header is inserted with the
/// client's code. An order that already has a header is left alone with its
/// client row. Nothing is written unless the result is Saved.
OrderSaveResult SaveCounterClientOrder(const db::Database &db, const QString &headerTable, const OrderHeader &header,
                                       const QueryClient &client, bool isNewClient);

/// Clients whose name contains `text` (any text, blanks included, matched
/// without regard to letter case): counter clients when `counter`, else
/// registered clients (`CLIENTES`).
QList<QueryClient> ClientsNamed(const db::Database &db, const QString &text, bool counter);

/// A sellable article as the article query lists it, priced for the order.
struct ArticleOffer {
    QString codigo;
    QString descripcion;
    QString medida;
    Money precio;                   ///< PREVENDOL × rate, divided by the tax factor when asked
    std::optional<Money> precosto;  ///< unit cost; nothing when not recorded
};

/// The price of an article for an order: its dollar sale price times `rate`,
/// divided by `taxFactor` unless that is 0.
Money OfferPrice(Money prevendol, double rate, double taxFactor);

/// Sellable articles (`VENDIBLE` 1) whose description contains `text`, priced
/// with OfferPrice.
QList<ArticleOffer> SellableArticles(const db::Database &db, const QString &text, double rate, double taxFactor);

}  // namespace tv::orders
