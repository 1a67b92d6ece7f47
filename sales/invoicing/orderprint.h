#pragma once
// The printed documents of a saved express order: the values they read from
// the order window, the order's lines as they print, the printer settings of
// the order's invoice transaction, the order ticket and the invoice of each
// layout (standard, branches H, S and Z, counter).
// Every value is placed on the printer object in centimetres (origin at the
// printable area's top-left corner) with the printer-resident fonts.
#include "platform/db/database.h"
#include "platform/db/money.h"
#include "sales/invoicing/posting.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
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
    QString currency;    ///< OrderCurrency (frmPE2)
    QString tipo;        ///< cbTipo, the tax type chosen ("D - Iva Detallado"; frmPE2)
    QString fax;         ///< OrderClientFax (frmPE2)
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
    Money costo;                   ///< the line's value at cost, as the invoice posts it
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

/// What an invoice layout places on its page, given the number taken with
/// the form's origin and the order's lines that print.
using InvoicePage = std::function<void(const InvoiceNumber &n, const QList<OrderPrintLine> &lines)>;

/// The run every invoice layout shares: the invoice printer chosen, the lines
/// read; then, in one transaction that holds the agency's open month (the
/// caller's, when one is open), the number taken from the counter row of the
/// order's transaction, passing over the numbers in use (TakeInvoiceNumber),
/// and, printed and stored together (print::PrintAndStore), `inv` posted
/// under `rules` and the page printed and sent, committed once the printer
/// took the page. A date that is no date or a month closed meanwhile is
/// refused before the number is taken. An invoice or charge key still taken
/// (no counter row to pass over it), or a failed posting, is refused before
/// anything prints, and a refused page stores nothing: a refused invoice
/// leaves nothing, its number included. Returns the number taken; throws
/// db::DbError on failure.
int PrintPostInvoiceWith(const OrderOnScreen &o, const SalesInvoice &inv, const InvoiceLayoutRules &rules,
                         const InvoicePage &page);

/// The standard invoice: takes its number, prints the pre-printed form at
/// the counter row's origin and posts it (CONTCRED 2, no charge).
int PrintPostInvoice(const OrderOnScreen &o);
/// Branch H: dollar series print "$" amounts and post under "008"; totals and
/// tax by tax type; a credit order opens a charge ("002" dollars, else "003").
int PrintPostInvoiceBranchH(const OrderOnScreen &o);
/// Branch S: no paper length; tax type "F" prints the amounts without tax;
/// a credit order opens a charge "002".
int PrintPostInvoiceBranchS(const OrderOnScreen &o);
/// Branch Z: amounts without tax, the client's withholding and line of
/// business; posted as credit with its balance, and always a charge "006".
int PrintPostInvoiceBranchZ(const OrderOnScreen &o);
/// What a withholding client keeps of `tax`: tax ÷ 13 to two places, an
/// exact half to the even cent.
Money WithheldAmount(Money tax);
/// The counter invoice: posted for the occasional client "**" with the lines'
/// cost, taking each printed line out of the agency's stock.
int PrintPostCounterInvoice(const OrderOnScreen &o);

/// Starts an invoice form: portrait when `portrait`, the invoice paper length
/// when `paperLength`, the number at (x, y) in "Draft 6cpi" 10 after one
/// empty line, then "Draft 20cpi" 10 for the heading.
void StartInvoicePage(int numero, double x, double y, bool portrait, bool paperLength);
/// An amount without the agency's tax: amount ÷ the tax factor (unchanged
/// when the agency has none).
Money WithoutTax(Money amount);
/// An amount text right-aligned in the 12 characters of an amount column.
QString Right12(const QString &text);
/// Prints the order date as the invoice forms show it: the day as a number at
/// `xDay`, the Spanish month name padded to 10 at `xMonth`, the year as
/// "#,###" at `xYear`, all at `y`.
void PrintInvoiceDate(const QDate &date, double xDay, double xMonth, double xYear, double y);
/// Where an invoice form puts the columns of a line (cm from the origin's x).
struct LineColumns {
    double cantidad, medida, codigo, articulo, precio, valor;
};
/// The columns of the standard, branch H and counter forms.
inline constexpr LineColumns StandardLineColumns{0.1, 1.8, 3.7, 6.0, 13.0, 15.0};
/// Prints the lines at x + the columns, the first at `y0`, each next one
/// `step` lower: the quantity "##,##0.00", unit, code, description, and the
/// unit price and value as `amount` shows them right-aligned in 12 (a line
/// without a unit price leaves its place empty).
void PrintInvoiceLines(const QList<OrderPrintLine> &lines, double x, double y0, double step, const LineColumns &at,
                       const std::function<QString(Money)> &amount);
/// Series, "-" and order number with the leading blanks removed.
QString OrderReference(const OrderOnScreen &o);

/// The spooler's title of the ticket ("PC-41"); an invoice's job is titled
/// with its document id ("002-57").
QString TicketTitle(const OrderOnScreen &o);

}  // namespace tv::invoicing
