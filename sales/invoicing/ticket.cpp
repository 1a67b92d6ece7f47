// The order ticket: number, date, client, lines and (priced tickets) the
// order's totals as the window shows them, on the order printer at origin 0,0.
#include "core/format.h"
#include "core/helpers.h"
#include "core/workcontext.h"
#include "inventory/printing/printedpage.h"
#include "platform/db/clock.h"
#include "platform/printing/printer.h"
#include "sales/invoicing/orderprint.h"

#include <QLocale>

namespace tv::invoicing {

using core::ctx;
using print::Printer;

namespace {
// These are printer font names handed to setFont as they stand. The company heading prints in the
// first, everything below it in the second.
const QString k6cpi = QStringLiteral("Draft 6cpi");
const QString k20cpi = QStringLiteral("Draft 20cpi");
}  // namespace

// The kind settles the layout in three places: the page set-up, the price columns and the foot
// below the lines. Registered and Counter tickets carry prices and totals, NoPrices leaves out
// both along with their column titles. Throws db::DbError when the print job cannot be ended.
void PrintOrderTicket(const OrderOnScreen &o, TicketKind kind)
{
    print::PrinterObject &p = Printer();
    const bool counter = kind == TicketKind::Counter;
    // Branch "H" keeps the column titles but prints no prices or totals.
    const bool pricedLines = kind == TicketKind::Counter || (kind == TicketKind::Registered && o.branch != u"H");
    const QString separator(counter ? 116 : 133, u'-');

    p.SelectPrinterByDeviceName(ctx().OrderPrinterName);
    // The lines are read before the first PrintAt, so a failed read throws while the ticket has no
    // text yet.
    const QList<OrderPrintLine> lines = OrderPrintLines(core::mainDb(), o.serie, o.numero);
    if (counter) print::SetPrinterPaperLength(ctx().OrderPaperLength);
    else p.Orientation = QPageLayout::Portrait;
    p.setFont(k6cpi, 10);
    if (!counter) print::SetPrinterPaperLength(ctx().OrderPaperLength);
    PrintAt(1, 0.5, QStringLiteral("VELMORCA, S.A."));
    p.setFont(k20cpi, 10, false, false);
    p.Print();

    PrintAt(1, 1.3, QStringLiteral("PEDIDO NUMERO: ") + o.serie.trimmed() + u'-' + o.numero);
    PrintAt(1, 1.8, QStringLiteral("FECHA        : ") + QLocale().toString(o.fecha, QLocale::ShortFormat));
    PrintAt(1, 2.3, QStringLiteral("CLIENTE      : [") + o.cliente + QStringLiteral("] [") + o.nombre + u']');
    PrintAt(1, 2.8, QStringLiteral("DIRECCION    : ") + o.direccion);
    PrintAt(1, 3.3, QStringLiteral("NIT          : ") + o.nit);
    PrintAt(1, 4, QStringLiteral("CANTIDAD"));
    PrintAt(2.5, 4, QStringLiteral("MEDIDA"));
    PrintAt(4.3, 4, QStringLiteral("CODIGO"));
    PrintAt(7, 4, QStringLiteral("DESCRIPCION"));
    if (kind != TicketKind::NoPrices) {
        PrintAt(14, 4, QStringLiteral("PRECIO/U"));
        PrintAt(16, 4, QStringLiteral("VALOR"));
    }
    PrintAt(1, 4.2, separator);

    // Size 8 holds from here to the end of the ticket, so the totals and the seller print in it as
    // well as the lines.
    p.setFontSize(8);
    // y is the position of the next line, and the foot hangs from where it stops. With 10 lines it
    // ends at 4.7 + 10 × 0.38 = 8.5, which puts TOTAL LINEAS at 9.5.
    double y = 4.7;
    for (const OrderPrintLine &l : lines) {
        PrintAt(1, y, core::FormatAmount(l.cantidad));
        PrintAt(2.5, y, l.medida);
        PrintAt(4.3, y, l.codigo);
        PrintAt(7, y, l.articulo);
        if (pricedLines) {
            PrintAt(14, y, Right12(core::FormatAmount(l.precio)));
            PrintAt(16, y, Right12(core::FormatAmount(l.rvalor)));
        }
        y += 0.38;
    }

    const QString attended =
        QStringLiteral("LE ATENDIO: [") + o.vendedor + QStringLiteral("] [") + o.nombreVendedor + u']';
    // Captures y by reference and is called only after the loop, so both texts follow the last
    // line printed.
    const auto sellerAndTime = [&] {
        PrintAt(1, y + 2.3, attended);
        PrintAt(1, y + 2.7, QStringLiteral("HORA: ") + Clock::now().time().toString(QStringLiteral("HH:mm:ss")));
    };
    // Of the registered tickets only those of branch "H" come here. They end with seller and time,
    // without separator, line count or totals.
    if (kind == TicketKind::Registered && !pricedLines) {
        sellerAndTime();
    } else {
        PrintAt(1, y + 0.2, separator);
        PrintAt(1, y + 1, QStringLiteral("TOTAL LINEAS: ") + o.productos);
        // The amounts are texts taken from the order, not sums of the lines printed above.
        if (kind == TicketKind::Registered) {
            PrintAt(14, y + 1, QStringLiteral("SUB TOTAL: "));
            PrintAt(14, y + 1.3, QStringLiteral("(-) DESCUENTO: "));
            PrintAt(14, y + 1.6, QStringLiteral("(+) IMPUESTOS: "));
            PrintAt(14, y + 1.9, QStringLiteral("TOTAL: "));
            PrintAt(16, y + 1, Right12(o.subTotal));
            PrintAt(16, y + 1.3, Right12(o.descuento));
            PrintAt(16, y + 1.6, Right12(o.iva));
            PrintAt(16, y + 1.9, Right12(o.total));
            sellerAndTime();
        } else if (kind == TicketKind::Counter) {
            // A counter ticket has no tax row, so TOTAL moves up to y + 1.6 and the seller to y +
            // 2. The time is not printed.
            PrintAt(14, y + 1, QStringLiteral("SUB TOTAL: "));
            PrintAt(14, y + 1.3, QStringLiteral("DESCUENTO: "));
            PrintAt(14, y + 1.6, QStringLiteral("TOTAL: "));
            PrintAt(16, y + 1, Right12(o.subTotal));
            PrintAt(16, y + 1.3, Right12(o.descuento));
            PrintAt(16, y + 1.6, Right12(o.total));
            PrintAt(1, y + 2, attended);
        } else {
            PrintAt(1, y + 2.3, attended);
        }
    }
    // A false result becomes an exception, so the caller cannot go on past an unsent ticket
    // without catching it.
    if (!inventory::EndJob(TicketTitle(o)))
        throw db::DbError(QStringLiteral("NO SE PUDO ENVIAR EL PEDIDO A LA IMPRESORA"));
}

}  // namespace tv::invoicing
