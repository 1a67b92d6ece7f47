/*
 * Lays out documents on continuous forms, each call producing one print job whose success is what
 * EndJob returns. Formats 5 and 6 add the origin read for the transaction type to most of their
 * positions and take the rows from the document they are given, while the order copy uses fixed
 * positions and queries its rows itself. A layout sets the paper length, opens the page with
 * StartPage, places its fields and closes with EndJob, in that order. The printer object is
 * shared, so a selected device, paper length or font stays in force for whatever prints next.
 */
#include "inventory/printing/dotmatrix.h"

#include "core/helpers.h"
#include "core/workcontext.h"
#include "platform/format/format.h"
#include "platform/printing/printer.h"

namespace tv::inventory {

using print::Printer;

namespace {
const QString kDraft20 = QStringLiteral("Draft 20cpi");
const QString kDraft17 = QStringLiteral("Draft 17cpi");
const QString kMark = QStringLiteral("XXX");
const QString kCompany = QStringLiteral("VELMORCA, S.A.");
const QString kRule = QString(116, u'-');

// The pattern groups thousands, so the year 2004 prints as 2,004; DateSentence uses another
// pattern and writes it unbroken.
QString Year(const QDate &date) { return fmt::FormatNumber(double(date.year()), QStringLiteral("#,###")); }

/// The day, month and year of the document date on row y, from x `day`;
/// month and year 2 and 5 cm to its right.
void printDate(const QDate &date, double day, double y)
{
    PrintAt(day, y, double(date.day()));
    PrintAt(day + 2, y, core::MonthNameText(date.month(), true));
    PrintAt(day + 5, y, Year(date));
}
/// A line of formats 5 and 6 on row y: quantity, code, description, then
/// the unit price and the amount in their 12-character columns.
void printFormLine(double X, double y, const MovementLine &l, const QString &unit, Money amount)
{
    PrintAt(X + 0.1, y, Amount(l.cantidad));
    PrintAt(X + 3.7, y, l.codigo);
    PrintAt(X + 6, y, l.articulo);
    PrintAt(X + 13, y, unit);
    PrintAt(X + 15, y, Column12(amount));
}
}  // namespace

// The blanks go in front: 1,234.50 has 8 characters and gets 4 of them. The column lines up only
// in a font of fixed pitch.
QString Column12(Money m) { return core::PadText(Amount(m), 12, false); }

// Call it after StartPage, since it neither opens the page nor sets a font. The document number is
// printed twice, at the top right and beside the client code.
void PrintDotMatrixInvoiceHeader(const PrintedDocument &d, PrintOrigin o)
{
    const double X = o.x, Y = o.y;
    PrintAt(X + 15.5, Y + 1.3, d.numero);
    printDate(d.fecha, X + 11.5, Y + 4.2);
    PrintAt(X + 0.5, Y + 5.2, d.nombre);
    PrintAt(X + 14.5, Y + 5.2, d.nit);
    PrintAt(X + 0.5, Y + 6.1, d.direccion);
    PrintAt(X + 14.5, Y + 6.1, d.telefono);
    PrintAt(X + 0.5, Y + 7, d.cliente);
    PrintAt(X + 2.6, Y + 7, d.numero);
    PrintAt(X + 14.5, Y + 7, d.vendedor);
}

bool PrintDotMatrixFormat5(const PrintedDocument &d, const QString &copy, qlonglong invoiceNumber)
{
    const PrintOrigin o = PrintOriginOf(d.transaccion);
    if (!d.lines) return true;
    const bool order = copy == QLatin1String(OrderCopyLetter);
    // Set before StartPage opens the page; the order copy and the invoice copy can use forms of
    // different length.
    print::SetPrinterPaperLength(order ? core::ctx().OrderPaperLength : core::ctx().InvoicePaperLength);
    StartPage(kDraft20, 10, false);
    const double X = o.x, Y = o.y;
    if (order) PrintAt(X + 15.5, Y + 1.3, d.numero);
    else PrintAt(X + 15.5, Y + 1.3, double(invoiceNumber));
    printDate(d.fecha, X + 10.5, Y + 2.8);
    PrintAt(X + 0.5, Y + 4.3, d.nombre);
    PrintAt(X + 14.5, Y + 4.3, d.nit);
    PrintAt(X + 15.4, Y + 4.45, d.orden);
    PrintAt(X + 0.5, Y + 4.7, d.direccion);
    PrintAt(X + 14.5, Y + 4.7, d.telefono);
    PrintAt(X + 0.5, Y + 5.1, d.cliente);
    PrintAt(X + 14.5, Y + 5.1, d.vendedor);

    Printer().setFontSize(8);
    int i = 0;
    // Row i sits at 6.7 + 0.38 * i below the origin, so the twelfth row falls at 10.88, the last
    // place above the sub-total row at 11. The discount is added back to each value, which makes
    // the amount column one before discount, like the sub-total under it.
    for (const MovementLine &l : *d.lines) {
        printFormLine(X, Y + 6.7 + 0.38 * i++, l, Column12(l.precio), l.valor + l.descuento);
    }
    // The words are made from the formatted text, so they and the figure beside them share the
    // same two decimals.
    PrintAt(X + 1.25, Y + 11, core::AmountInWords(Amount(d.subTotal)));
    PrintAt(X + 15, Y + 11, Column12(d.subTotal));
    return EndJob(JobTitle(d));
}

bool PrintInvoiceFormat6(const PrintedDocument &d, const QString &special, int taxMode)
{
    // The device is selected before the lines are tested, so the early return also leaves the
    // invoice printer as the current one.
    Printer().SelectPrinterByDeviceName(core::ctx().InvoicePrinterName);
    const PrintOrigin o = PrintOriginOf(d.transaccion);
    if (!d.lines) return true;
    print::SetPrinterPaperLength(core::ctx().InvoicePaperLength);
    StartPage(kDraft20, 10, false);
    const double X = o.x, Y = o.y;
    PrintDotMatrixInvoiceHeader(d, o);
    // The payment marks sit at fixed places of the form, whatever its origin.
    if (d.contado) {
        PrintAt(11.5, Y + 7, kMark);
    } else {
        PrintAt(7, Y + 7, kMark);
        PrintAt(8, Y + 7, d.dias + QStringLiteral(" DIAS"));
    }

    Printer().setFontSize(8);
    int i = 0;
    // The unit price is derived from the line's value after discount, not taken from the stored
    // price. Four units at 25.00 with 10.00 off have a value of 90.00 and print 22.50 each, so
    // that quantity times unit price agrees with the amount column.
    for (const MovementLine &l : *d.lines) {
        // A line of quantity 0 has no unit price.
        printFormLine(X, Y + 8.2 + 0.85 * i++, l, l.cantidad.isZero() ? QString() : Column12(l.valor / l.cantidad),
                      l.valor);
    }

    const Money V = d.total;
    // The three branches place their block differently: other codes use row 18.3 alone, modes 1
    // and 3 split words and figure between 18 and 19.52, and mode 2 stacks value, tax and sum. An
    // H type with mode 0 matches none of them and prints no total block.
    if (special != QStringLiteral("H")) {
        PrintAt(X + 1, Y + 18.3, core::AmountInWords(Amount(V)));
        PrintAt(X + 15, Y + 18.3, Column12(V));
    } else if (taxMode == 1 || taxMode == 3) {
        PrintAt(X + 1.25, Y + 18, core::AmountInWords(Amount(V)));
        PrintAt(X + 15, Y + 19.52, Column12(V));
    } else if (taxMode == 2) {
        const double v = V.toDouble();
        // The factor multiplies the total up to its taxed amount, so the tax is the difference.
        // With a factor of 1.10 and a total of 200.00, t is 20.00 and the sum printed last is
        // 220.00.
        const double t = v * core::ctx().AgencyTaxFactor.toDouble() - v;
        // Counterpart of Column12 for the double values of this block, with the same width and
        // decimals, so its three figures line up.
        const auto column = [](double a) {
            return core::PadText(fmt::FormatNumber(a, QStringLiteral("##,##0.00")), 12, false);
        };
        PrintAt(X + 1.25, Y + 18, core::AmountInWords(fmt::FormatNumber(v + t, QStringLiteral("##,##0.00"))));
        PrintAt(X + 15, Y + 18, Column12(V));
        PrintAt(X + 15, Y + 18.76, column(t));
        PrintAt(X + 15, Y + 19.52, column(v + t));
    }
    return EndJob(JobTitle(d));
}

bool PrintOrderCopy(const PrintedDocument &d)
{
    print::PrinterObject &p = Printer();
    p.SelectPrinterByDeviceName(core::ctx().OrderPrinterName);
    // Passing false leaves the query without an ORDER BY, so the rows come in whatever order the
    // database returns them.
    const QList<ArticleLine> lines = LinesWithArticle(d.transaccion.trimmed(), d.numero, false);
    print::SetPrinterPaperLength(core::ctx().OrderPaperLength);
    // The company line is printed ahead of StartPage, so the font has to be set here as well.
    p.setFont(kDraft17, 10);
    // A fixed text of the form, not the company of the work context.
    PrintAt(1, 0.5, kCompany);
    StartPage(kDraft17, 10, false);
    PrintAt(1, 1.3, QStringLiteral("PEDIDO NUMERO: ") + d.transaccion.trimmed() + u'-' + d.numero);
    PrintAt(1, 1.8, QStringLiteral("FECHA        : ") + fmt::ShortDateText(d.fecha));
    PrintAt(1, 2.3, QStringLiteral("CLIENTE      : [") + d.cliente + QStringLiteral("] [") + d.nombre + u']');
    PrintAt(1, 2.8, QStringLiteral("DIRECCION    : ") + d.direccion);
    PrintAt(1, 3.3, QStringLiteral("NIT          : ") + d.nit);
    PrintAt(1, 4, QStringLiteral("CANTIDAD"));
    PrintAt(2.5, 4, QStringLiteral("MEDIDA"));
    PrintAt(4.3, 4, QStringLiteral("CODIGO"));
    PrintAt(7, 4, QStringLiteral("DESCRIPCION"));
    PrintAt(14, 4, QStringLiteral("PRECIO/U"));
    PrintAt(16, 4, QStringLiteral("VALOR"));
    PrintAt(1, 4.2, kRule);

    p.setFontSize(8);
    int n = 0;
    // rvalor already has the line's discount added back; the discount shows only in the block
    // under the rows.
    for (const ArticleLine &l : lines) {
        const double y = 4.7 + 0.38 * n++;
        PrintAt(1, y, Amount(l.cantidad));
        PrintAt(2.5, y, l.medida);
        PrintAt(4.3, y, l.codigo);
        PrintAt(7, y, l.articulo);
        PrintAt(14, y, Column12(l.precio));
        PrintAt(16, y, Column12(l.rvalor));
    }
    // After the loop n is the number of rows and e the place of the row after the last. Three rows
    // give e = 5.84, with the rule at 6.04 and the sub-total at 6.84. Without rows e is 4.7 and
    // the block follows the titles directly.
    const double e = 4.7 + 0.38 * n;
    PrintAt(1, e + 0.2, kRule);
    PrintAt(1, e + 1, QStringLiteral("TOTAL LINEAS: ") + QString::number(n));
    PrintAt(14, e + 1, QStringLiteral("SUB TOTAL: "));
    PrintAt(14, e + 1.3, QStringLiteral("DESCUENTO: "));
    PrintAt(14, e + 1.6, QStringLiteral("TOTAL: "));
    PrintAt(16, e + 1, Column12(d.subTotal));
    PrintAt(16, e + 1.3, Column12(d.discount));
    PrintAt(16, e + 1.6, Column12(d.total));
    PrintAt(1, e + 2, QStringLiteral("LE ATENDIO: [") + d.vendedor + QStringLiteral("] [") + d.nombreVendedor + u']');
    return EndJob(QStringLiteral("PEDIDO ") + JobTitle(d));
}

}  // namespace tv::inventory
