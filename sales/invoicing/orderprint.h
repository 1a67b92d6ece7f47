#pragma once
// The printed documents of a saved express order: the values they read from
// the order window, the order's lines as they print, the printer settings of
// the order's invoice transaction, the order ticket and the standard invoice.
// Every value is placed on the printer object in centimetres (origin at the
// printable area's top-left corner) with the printer-resident fonts.
#include "platform/db/database.h"
#include "platform/db/money.h"
#include "sales/invoicing/posting.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace tv::orders {
class OrderEntryWindow;
class frmPE2;
class frmPE;
}  // namespace tv::orders

namespace tv::invoicing {

/// The order as its window shows it at the moment of printing.
struct OrderOnScreen {
    enum class Payment { Cash, Cheque, Credit };
    QString transaccion;                      ///< InvoiceTransactionCode as held
    QString serie;                            ///< lSerie
    QString numero;                           ///< lNumero
    QDate fecha;                              ///< tFecha
    QString cliente, nombre, direccion, nit;  ///< tCliente, tNombreCliente, tDireccion, tNit
    QString vendedor;                         ///< tVendedor
    QString nombreVendedor;                   ///< lNombreVendedor
    QString productos;                        ///< lProductos
    QString subTotal, descuento, iva, total;  ///< the totals' captions (iva: frmPE2 only)
    Payment pago = Payment::Cash;
    QString dias;        ///< cDias (frmPE2)
    QString entrega;     ///< cDirEntrega (frmPE2)
    QString banco;       ///< tBanco
    QString branch;      ///< OrderBranchCode as stored (frmPE2)
    int creditFlag = 1;  ///< OrderCreditFlag
    QDate vencimiento;   ///< OrderDueDate
    Money taxAmount;     ///< OrderTaxAmount
};

/// What frmPE2 and frmPE show.
OrderOnScreen OrderShown(const orders::frmPE2 &w);
OrderOnScreen OrderShown(const orders::frmPE &w);

/// The invoice header's values from the order shown.
SalesInvoice InvoiceOf(const OrderOnScreen &o);

/// An order line as the ticket and the invoices print it: joined to its
/// article (a line without an article row is not printed).
struct OrderPrintLine {
    QString codigo, articulo, medida;
    Money cantidad, precio, valor;
    Money rvalor;                  ///< the value before the line's discount
    std::optional<Money> rprecio;  ///< value ÷ quantity, both to two places; none when the quantity rounds to 0
};
/// The lines of order (`serie`, `numero`) that print, as the database returns them.
QList<OrderPrintLine> OrderPrintLines(const db::Database &db, const QString &serie, const QString &numero);

/// Reads the printer settings of transaction `code` (the section as held)
/// from the printer file: FACTURAS, PEDIDOS, PEDSIZE and FACSIZE into the
/// work context's invoice and order printer names and paper lengths.
void ReadOrderPrinterSettings(const QString &code);

/// Places `text` at (x, y), as the printer object prints a text.
void PrintAt(double x, double y, const QString &text);
/// Places a whole number at (x, y) as the printer object prints a number
/// here: its digits after one blank for the sign (" 5").
void PrintAt(double x, double y, int number);

/// Which ticket: the registered clients' (priced, or branch "H" without
/// prices and totals), the counter's, or the one without prices.
enum class TicketKind { Registered, Counter, NoPrices };

/// Prints the order ticket on the order printer. Throws db::DbError when the
/// lines cannot be read or the job cannot be sent.
void PrintOrderTicket(const OrderOnScreen &o, TicketKind kind);
/// The ticket without prices, values and money totals, whatever the branch.
inline void PrintOrderTicketNoPrices(const OrderOnScreen &o) { PrintOrderTicket(o, TicketKind::NoPrices); }

/// The standard invoice: takes its number, prints the pre-printed form at
/// the counter row's origin and posts it (header and lines in one
/// transaction). An invoice whose number is already posted is refused before
/// anything prints. Returns the number taken; throws db::DbError on failure.
int PrintPostInvoice(const OrderOnScreen &o);

/// The spooler's title of the ticket ("PC-41") and of invoice `numero` ("002-57").
QString TicketTitle(const OrderOnScreen &o);
QString InvoiceTitle(const OrderOnScreen &o, int numero);

}  // namespace tv::invoicing
