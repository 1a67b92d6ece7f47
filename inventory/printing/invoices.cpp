/*
 * Fills in pre-printed invoice forms and the cash receipt, one print job per call. Formats 1 and 4
 * and the goods-in form share a single routine driven by a table of positions, while formats 2 and
 * 3 and the receipt place their fields themselves. The vertical origin of the transaction type is
 * added to every y, except for goods-in, which counts from the top of the page. Format 1
 * recomputes its amounts from the lines; the other layouts print stored line values and the totals
 * carried by the document.
 */
#include "inventory/printing/invoices.h"

#include "core/helpers.h"
#include "platform/format/format.h"
#include "platform/printing/printer.h"
#include "platform/ui/messages.h"

namespace tv::inventory {

using print::Printer;

namespace {
const QString kArial = QStringLiteral("Arial");
const QString kMark = QStringLiteral("XXX");

/// Where formats 1 and 4 put their boxes (x in cm; y are the same in both).
struct BoxForm {
    // Plain x positions of the header fields; no horizontal origin is added to them.
    double number, client, day, month, year, cashMark, creditMark, days, nit, scale;
    // Row i is printed at firstLine + linePitch * i below the vertical origin: the third row of
    // format 1 is at 6.6, that of format 4 at 7.5.
    double firstLine, linePitch;
    // The three names ending in Start are left edges of right-aligned fields and go through
    // printRight; the others are the x where the text begins.
    double code, qtyStart, description, priceStart, amountStart, discountLabel, seller;
    bool ownSums;  ///< format 1: rounded line values of its own; format 4: the window's
};

// The values are matched to the fields by position, so a field added to or moved in BoxForm needs
// the same change in both tables.
constexpr BoxForm kFormat1{17.15, 1.85, 14,  15.05, 17.9, 15.05, 17.15, 18.5, 9.65, 16,
                           6,     0.3,  1.7, 3.65,  5.2,  14,    16.5,  14,   16.5, true};
// Every x is 0.6 less than in format 1 except the document number, which moves by only 0.1.
constexpr BoxForm kFormat4{17.05, 1.25, 13.4, 14.45, 17.3, 14.45, 16.55, 17.9, 9.05, 15.4,
                           6.2,   0.65, 1.1,  3.05,  4.6,  13.4,  15.9,  13.4, 15.9, false};

/// `text` right-aligned by RightAlignedX(start, width, text, charWidth) at y.
void printRight(double start, int width, double charWidth, double y, const QString &text)
{
    PrintAt(RightAlignedX(start, width, text, charWidth), y, text);
}

/// `goodsIn`: format 1 of the goods-in window, at absolute positions, with
/// the stored line values and the window's totals.
bool printBoxInvoice(const PrintedDocument &d, const BoxForm &f, bool goodsIn = false)
{
    const double y0 = goodsIn ? 0 : VerticalOrigin(d.transaccion);
    // Goods-in borrows the table of format 1, whose ownSums is true. The flag is overridden here,
    // otherwise the form would show recomputed amounts in place of the stored ones.
    const bool ownSums = f.ownSums && !goodsIn;
    if (!d.lines) return true;
    StartPage(kArial, 10, false);
    PrintAt(f.number, y0 + 1.8, d.numero);
    PrintAt(f.client, y0 + 3.0, d.nombre);
    PrintAt(f.day, y0 + 3.4, double(d.fecha.day()));
    PrintAt(f.month, y0 + 3.4, core::MonthNameText(d.fecha.month(), true));
    PrintAt(f.year, y0 + 3.4, fmt::FormatNumber(double(d.fecha.year()), QStringLiteral("#,###")));
    PrintAt(f.client, y0 + 3.6, d.direccion);
    PrintAt(f.client, y0 + 4.2, QStringLiteral("Tel.: ") + d.telefono);
    if (d.contado) {
        PrintAt(f.cashMark, y0 + 4.15, kMark);
    } else {
        PrintAt(f.creditMark, y0 + 4.15, kMark);
        PrintAt(f.days, y0 + 4.15, d.dias);
    }
    PrintAt(f.nit, y0 + 4.45, d.nit);
    PrintAt(f.scale, y0 + 4.45, d.orden);

    Printer().setFontSize(8);
    Money s, disc;
    int i = 0;
    for (const MovementLine &l : *d.lines) {
        const double y = y0 + f.firstLine + f.linePitch * i++;
        PrintAt(f.code, y, l.codigo);
        printRight(f.qtyStart, 10, 0.15, y, Amount(l.cantidad));
        PrintAt(f.description, y, l.articulo);
        if (ownSums) {
            const Money price = l.precio.roundedEven(2);
            // Rounding happens in steps: a quantity of 2.505 becomes 2.50, times a price of 1.13
            // makes 2.825, and 2.83 is both printed and summed. Because each row is rounded before
            // it is added, the printed amounts add up exactly to the printed sub-total.
            const Money v = (l.cantidad.roundedEven(2) * price).rounded(2);
            printRight(f.priceStart, 13, 0.15, y, Amount(price));
            printRight(f.amountStart, 13, 0.15, y, Amount(v));
            s += v;
            disc += l.descuento.roundedEven(2);
        } else {
            printRight(f.priceStart, 13, 0.15, y, Amount(l.precio));
            // Adds the discount back, so the column is before discount; goods-in starts from the
            // line's total, format 4 from its value.
            printRight(f.amountStart, 13, 0.15, y, Amount((goodsIn ? l.total : l.valor) + l.descuento));
        }
    }
    Money total;
    if (ownSums) {
        total = s - disc;
    } else {
        s = d.subTotal;
        disc = d.discount;
        total = d.total;
    }
    // Goods in words the total as formatted.
    PrintAt(f.client, y0 + 14,
            core::AmountInWords(ownSums   ? total
                                : goodsIn ? total.rounded(2)
                                          : total.roundedEven(2)));
    printRight(f.amountStart, 13, 0.15, y0 + 13.4, Amount(s));
    // A zero discount leaves row 13.8 blank; the sub-total and the total keep their places.
    if (disc > Money()) {
        PrintAt(f.discountLabel, y0 + 13.8, QStringLiteral("DESCUENTO:"));
        printRight(f.amountStart, 13, 0.15, y0 + 13.8, Amount(disc));
    }
    printRight(f.amountStart, 13, 0.15, y0 + 14.7, Amount(total));
    PrintAt(f.seller, y0 + 16.5, d.vendedor);
    return EndJob(JobTitle(d));
}
}  // namespace

bool PrintInvoiceFormat1(const PrintedDocument &d) { return printBoxInvoice(d, kFormat1); }

bool PrintInvoiceFormat4(const PrintedDocument &d) { return printBoxInvoice(d, kFormat4); }

bool PrintGoodsInFormat1(const PrintedDocument &d) { return printBoxInvoice(d, kFormat1, true); }

QString DateSentence(const QDate &date)
{
    // The day has no leading zero and the year no thousands separator. The month is trimmed so
    // that blanks around its name do not widen the gaps in the sentence.
    return QString::number(date.day()) + QStringLiteral(" de ") + core::MonthNameText(date.month(), true).trimmed()
           + QStringLiteral(" de ") + fmt::FormatNumber(double(date.year()), QStringLiteral("####"));
}

bool PrintInvoiceFormat2(const PrintedDocument &d)
{
    const double y0 = VerticalOrigin(d.transaccion);
    if (!d.lines) return true;
    StartPage(kArial, 10, false);
    PrintAt(15.5, y0 + 0.65, d.numero);
    PrintAt(14, y0 + 2.0, DateSentence(d.fecha));
    PrintAt(3.5, y0 + 4.1, d.nombre);
    PrintAt(16, y0 + 4.2, d.nit);
    PrintAt(3.5, y0 + 5.8, d.direccion);
    PrintAt(16, y0 + 5.8, d.vendedor);
    int i = 0;
    for (const MovementLine &l : *d.lines) {
        const double y = y0 + 9 + 0.4 * i++;
        printRight(0.3, 10, 0.2, y, Amount(l.cantidad));
        PrintAt(2.6, y, l.codigo + u' ' + l.articulo);
        // This layout adds no discount back: the percentage explains why quantity times price can
        // exceed the amount. Two units at 100.00 with 10 percent off show 180.00.
        if (l.pordesc > Money()) {
            // Placed by the number alone; the " %" follows it.
            const QString pct = Amount(l.pordesc);
            PrintAt(RightAlignedX(11.6, 4, pct, 0.2), y, pct + QStringLiteral(" %"));
        }
        printRight(12.5, 13, 0.2, y, Amount(l.precio));
        printRight(15.8, 13, 0.21, y, Amount(l.valor));
    }
    // Start, width and character width repeat those of the amount column, which keeps the total
    // aligned under it; change them together.
    printRight(15.8, 13, 0.21, y0 + 17.8, Amount(d.total));
    return EndJob(JobTitle(d));
}

bool PrintInvoiceFormat3(const PrintedDocument &d)
{
    const double y0 = VerticalOrigin(d.transaccion);
    if (!d.lines) return true;
    StartPage(kArial, 8, false);
    PrintAt(17, y0 + 1.0, d.numero);
    PrintAt(8.5, y0 + 1.6, DateSentence(d.fecha));
    PrintAt(8.5, y0 + 2.4, d.nombre);
    PrintAt(13.5, y0 + 3.3, d.nit);
    PrintAt(7.5, y0 + 3.7, d.direccion);
    int i = 0;
    // Rows are 0.4 apart from 5.7, so the seventeenth falls at 12.1, the last place above the
    // seller and total row at 12.5.
    for (const MovementLine &l : *d.lines) {
        const double y = y0 + 5.7 + 0.4 * i++;
        PrintAt(1.5, y, l.codigo);
        printRight(3.3, 10, 0.2, y, Amount(l.cantidad));
        PrintAt(5.6, y, l.articulo);
        printRight(14.4, 13, 0.2, y, Amount(l.precio));
        printRight(16.7, 13, 0.2, y, Amount(l.valor));
    }
    PrintAt(1.5, y0 + 12.5, d.nombreVendedor);
    printRight(16.7, 13, 0.2, y0 + 12.5, Amount(d.total));
    return EndJob(JobTitle(d));
}

bool PrintCashReceipt(QWidget *parent, const PrintedDocument &d)
{
    const double y0 = VerticalOrigin(d.transaccion);
    const ui::Answer answer = ui::MsgBox(parent, QStringLiteral("Imprime Recibo de Caja"), ui::Buttons::YesNo,
                                         ui::Icon::None, QStringLiteral("RECIBO"));
    // The question has been asked by now even for a credit document, whose answer has no effect.
    // Returning true here means that no job was started, not that one was printed.
    if (answer != ui::Answer::Yes || !d.contado) return true;
    StartPage(kArial, 8, false);
    PrintAt(10.2, y0 + 1.0, double(d.fecha.day()));
    PrintAt(11.2, y0 + 1.0, double(d.fecha.month()));
    PrintAt(12.2, y0 + 1.0, double(d.fecha.year()));
    PrintAt(9.3, y0 + 1.7, d.nombre);
    PrintAt(9, y0 + 2.5, core::AmountInWords(d.total));
    PrintAt(16.6, y0 + 4.4, QStringLiteral("XXXX"));
    PrintAt(1, y0 + 5.0, QStringLiteral("FACTURA NO. ") + d.numero);
    PrintAt(6, y0 + 10.5, Amount(d.total));
    // Type 1 is payment in cash; any other type prints the payment's number and issuer in its
    // place.
    if (d.paymentType == 1) {
        PrintAt(9.7, y0 + 10.9, QStringLiteral("EFECTIVO"));
    } else {
        PrintAt(9.7, y0 + 10.9, d.paymentNumber);
        PrintAt(14.3, y0 + 10.9, d.paymentIssuer);
    }
    PrintAt(6, y0 + 11.4, Amount(d.total));
    PrintAt(6, y0 + 12.3, QStringLiteral("   0.00"));
    // The prefix tells the receipt's job apart from the invoice of the same document, which
    // carries the same type and number.
    return EndJob(QStringLiteral("RECIBO ") + JobTitle(d));
}

}  // namespace tv::inventory
