// The invoice of branch S: no ticket before it and no paper length of its
// own; tax type "F" prints every amount without tax while the posting keeps
// the order's amounts; a credit order opens a charge "002".
#include "core/format.h"
#include "core/helpers.h"
#include "platform/printing/printer.h"
#include "sales/invoicing/orderprint.h"

namespace tv::invoicing {

int PrintPostInvoiceBranchS(const OrderOnScreen &o)
{
    const bool withoutTax = o.tipo.startsWith(u'F');
    const auto shown = [&](Money m) { return core::FormatAmount(withoutTax ? WithoutTax(m) : m); };
    InvoiceLayoutRules rules;
    rules.contCred = std::nullopt;
    rules.chargeType = "002";

    return PrintPostInvoiceWith(o, InvoiceOf(o), rules, [&](const InvoiceNumber &n, const auto &lines) {
        const double X = n.x, Y = n.y;
        StartInvoicePage(n.numero, X + 15.5, Y + 1, true, false);
        // The date alone stands at a fixed place of the page, whatever the origin.
        PrintAt(15.5, 3.3, o.fecha.toString(u"dd-MM-yyyy"));
        PrintAt(X + 2, Y + 3.3, o.nombre);
        PrintAt(X + 15.5, Y + 3.8, o.nit);
        PrintAt(X + 2, Y + 3.8, o.direccion);
        PrintAt(X + 2.8, Y + 4.7, o.nombreVendedor);

        print::Printer().setFontSize(8);
        PrintInvoiceLines(lines, X, Y + 5.9, 0.5, {1, 2.5, 4.2, 6.2, 12.5, 17}, shown);
        const QString total = shown(core::ParseAmount(o.total));
        PrintAt(X + 17, Y + 10.5, Right12(total));
        PrintAt(X + 2, Y + 10.6, core::AmountInWords(total));
        PrintAt(X + 17, Y + 12.4, Right12(total));
    });
}

}  // namespace tv::invoicing
