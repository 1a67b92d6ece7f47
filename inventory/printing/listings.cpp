/*
 * Prints a document's lines as plain text listings at absolute positions, without reading a print
 * origin. Both layouts share the heading, the column titles and the first three columns of each
 * row; the default listing adds prices, page breaks and totals. The heading leaves the small
 * regular font that the rows rely on, so it has to come before them on each page.
 */
#include "inventory/printing/listings.h"

#include "core/helpers.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/format/format.h"
#include "platform/printing/printer.h"

namespace tv::inventory {

using print::Printer;

namespace {
const QString kCourier = QStringLiteral("Courier New");
// With the first row at 5.2 and a pitch of 0.3, the 55th row is at 21.4. The totals after a full
// page then end at 22.6, which is the room they need below the rows, so a change to one of these
// three constants moves that limit.
constexpr int kLinesPerPage = 55;
constexpr double kFirstLineY = 5.2;
constexpr double kLinePitch = 0.3;

// The padding goes in front of the text, so in this fixed-pitch font the digits line up on the
// right.
QString padRight(const QString &text, int width) { return core::PadText(text, width, false); }

/// Agency, type name and the document lines NUMERO to IMPRESION.
void printHead(const PrintedDocument &d)
{
    StartPage(kCourier, 12, true);
    PrintAt(0.5, 1.0, core::ctx().AgencyName);
    PrintAt(0.5, 1.5, d.tipoNombre);
    // Drops from the bold 12 point of the two title lines to the size of the rest of the page.
    Printer().setFont(kCourier, 8, false, false);
    PrintAt(0.5, 2.5, DotLabel(QStringLiteral("NUMERO")) + d.numero);
    PrintAt(0.5, 2.8, DotLabel(QStringLiteral("FECHA")) + fmt::ShortDateText(d.fecha));
    PrintAt(0.5, 3.1, DotLabel(QStringLiteral("CLIENTE")) + d.nombre);
    PrintAt(0.5, 3.4, DotLabel(QStringLiteral("NIT")) + d.nit);
    PrintAt(0.5, 3.7, DotLabel(QStringLiteral("DIRECCION")) + d.direccion);
    PrintAt(0.5, 4.0,
            DotLabel(QStringLiteral("IMPRESION")) + QStringLiteral("USUARIO[") + core::ctx().SessionUserCode
                + QStringLiteral("] ") + fmt::FormatDateTime(Clock::now(), QStringLiteral("dd-MMM-yyyy  HH:MM")));
}

void printColumnTitles()
{
    Printer().setFontBold(true);
    PrintAt(0.5, 4.8, QStringLiteral("Codigo"));
    PrintAt(3, 4.8, QStringLiteral("Cantidad"));
    PrintAt(5.5, 4.8, QStringLiteral("Articulo"));
    PrintAt(14, 4.8, QStringLiteral("Precio/U"));
    PrintAt(17, 4.8, QStringLiteral("Total"));
    Printer().setFontBold(false);
}

/// Code, quantity and description of a line at `y`.
void printLineStart(const MovementLine &l, double y)
{
    PrintAt(0.5, y, l.codigo);
    PrintAt(3, y, padRight(Amount(l.cantidad), 12));
    PrintAt(5.5, y, l.articulo);
}
}  // namespace

void PrintListingPageHeader(const PrintedDocument &d, int page)
{
    printHead(d);
    PrintAt(0.5, 4.3,
            QStringLiteral("PAGINA [") + fmt::FormatNumber(double(page), QStringLiteral("###0")) + QStringLiteral("]"));
    printColumnTitles();
}

bool PrintDefaultListing(const PrintedDocument &d)
{
    if (!d.lines) return true;
    int page = 1;
    PrintListingPageHeader(d, page);
    int count = 0;
    double y = kFirstLineY;
    for (const MovementLine &l : *d.lines) {
        // Tested before a row is printed, so a document of exactly 55 lines stays on one page and
        // the 56th line opens the second.
        if (count == kLinesPerPage) {
            Printer().NewPage();
            PrintListingPageHeader(d, ++page);
            count = 0;
            y = kFirstLineY;
        }
        printLineStart(l, y);
        // Amounts wider than their column print whole.
        PrintAt(14, y, padRight(Amount(l.precio), 12));
        // Computed from quantity and price rather than read from the line's value, so it is before
        // discount.
        PrintAt(17, y, padRight(Amount(l.cantidad * l.precio), 15));
        ++count;
        y += kLinePitch;
    }
    Printer().setFontBold(true);
    // y already points at the row after the last: three lines leave it at 6.1 and the sub-total
    // goes to 6.4.
    PrintAt(14, y + 0.3, DotLabel(QStringLiteral("SUB-TOTAL")));
    PrintAt(17, y + 0.3, padRight(Amount(d.subTotal), 15));
    PrintAt(14, y + 0.6, DotLabel(QStringLiteral("DESCUENTO"), false));
    PrintAt(17, y + 0.6, padRight(Amount(d.discount), 15));
    PrintAt(14, y + 0.9, DotLabel(QStringLiteral("TOTAL"), false));
    PrintAt(17, y + 0.9, padRight(Amount(d.total), 15));
    return EndJob(JobTitle(d));
}

bool PrintTicketLayout(const PrintedDocument &d)
{
    if (!d.lines) return true;
    printHead(d);
    printColumnTitles();
    double y = kFirstLineY;
    for (const MovementLine &l : *d.lines) {
        printLineStart(l, y);
        y += kLinePitch;
    }
    Printer().setFontBold(true);
    return EndJob(JobTitle(d));
}

}  // namespace tv::inventory
