// The standard invoice: the pre-printed form of a registered client's order
// whose branch has no layout of its own. Only the variable data prints, each
// value at a fixed offset from the form's origin kept with the counter row.
#include "core/format.h"
#include "core/helpers.h"
#include "core/workcontext.h"
#include "platform/format/format.h"
#include "platform/printing/printer.h"
#include "sales/invoicing/orderprint.h"

namespace tv::invoicing {

using core::ctx;

namespace {
QString paymentText(const OrderOnScreen &o)
{
    switch (o.pago) {
    case OrderOnScreen::Payment::Cash: return QStringLiteral("PAGO EN EFECTIVO");
    case OrderOnScreen::Payment::Cheque: return QStringLiteral("PAGO CON CHEQUE");
    case OrderOnScreen::Payment::Credit: break;
    }
    return QStringLiteral("CREDITO ") + fmt::FormatNumber(core::ParseAmount(o.dias), QStringLiteral("###"))
           + QStringLiteral(" DIAS");
}
}  // namespace

int PrintPostInvoice(const OrderOnScreen &o)
{
    return PrintPostInvoiceWith(o, InvoiceOf(o), StandardInvoiceRules, [&](const InvoiceNumber &n, const auto &lines) {
        const double x = n.x, y = n.y;
        StartInvoicePage(n.numero, x + 13.8, y + 2.6, false, true);
        PrintInvoiceDate(o.fecha, x + 11.5, x + 13.5, x + 16.5, y + 4.2);
        PrintAt(x + 0.2, y + 5.2, o.cliente);
        PrintAt(x + 2.0, y + 5.2, o.nombre);
        PrintAt(x + 14.5, y + 5.2, o.nit);
        PrintAt(x + 0.2, y + 6.1, o.direccion);
        PrintAt(x + 0.2, y + 7.0, o.entrega);
        PrintAt(x + 0.2, y + 7.9, OrderReference(o));
        PrintAt(x + 4.2, y + 7.9, paymentText(o));
        PrintAt(x + 16.0, y + 7.9, o.vendedor);

        print::Printer().setFontSize(8);
        PrintInvoiceLines(lines, x, y + 8.9, 0.85, StandardLineColumns, [](Money m) { return core::FormatAmount(m); });
        PrintAt(x + 1.25, y + 18.3, core::AmountInWords(core::ParseAmount(o.total)));
        PrintAt(x + 15.0, y + 18.3, Right12(o.total));
    });
}

}  // namespace tv::invoicing
