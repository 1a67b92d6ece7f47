// The counter invoice: the pre-printed form of a walk-in client's order,
// posted for the occasional client "**" with each line's cost, and the only
// invoice that takes its lines out of the agency's stock (when it is booked,
// with the invoice, never while the page prints).
#include "core/format.h"
#include "core/helpers.h"
#include "core/workcontext.h"
#include "platform/printing/printer.h"
#include "sales/invoicing/orderprint.h"

namespace tv::invoicing {

using core::ctx;
using print::Printer;

int PrintPostCounterInvoice(const OrderOnScreen &o)
{
    SalesInvoice inv = InvoiceOf(o);
    inv.cliente = QStringLiteral("**");
    inv.pago = o.pago == OrderOnScreen::Payment::Cash ? 1 : 2;
    InvoiceLayoutRules rules;
    rules.contCred = 1;
    rules.counterSale = true;

    return PrintPostInvoiceWith(o, inv, rules, [&](const InvoiceNumber &n, const auto &lines) {
        print::PrinterObject &p = Printer();
        const double x0 = n.x, y0 = n.y;
        print::SetPrinterPaperLength(ctx().InvoicePaperLength);
        p.setFont(QStringLiteral("Draft 20cpi"), 10, false, false);
        p.Print();
        PrintAt(x0 + 15.5, y0 + 1.3, n.numero);
        PrintInvoiceDate(o.fecha, x0 + 10.5, x0 + 12.5, x0 + 15.5, y0 + 2.8);
        PrintAt(x0 + 0.5, y0 + 4.3, o.nombre);
        PrintAt(x0 + 14.5, y0 + 4.3, o.nit);
        PrintAt(x0 + 0.5, y0 + 4.7, o.direccion);
        PrintAt(x0 + 0.5, y0 + 5.1, o.cliente);
        PrintAt(x0 + 3.4, y0 + 5.1, QString(o.serie + u'-' + o.numero).trimmed());
        PrintAt(x0 + 12, y0 + 5.1, QStringLiteral("***"));
        PrintAt(x0 + 14.5, y0 + 5.1, o.vendedor);
        PrintAt(x0 + 13, y0 + 5.4, o.nombreVendedor);

        p.setFontSize(8);
        PrintInvoiceLines(lines, x0, y0 + 6.7, 0.38, StandardLineColumns,
                          [](Money m) { return core::FormatAmount(m); });
        PrintAt(x0 + 1.25, y0 + 11, core::AmountInWords(core::ParseAmount(o.total)));
        PrintAt(x0 + 15, y0 + 11, Right12(o.total));
    });
}

}  // namespace tv::invoicing
