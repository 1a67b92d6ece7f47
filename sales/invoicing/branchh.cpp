// The invoice of branch H: dollar series print "$" amounts and are posted
// under transaction "008" (numbered by the series' own counter); the tax type
// decides the totals printed and the tax posted; a credit order opens its
// charge in accounts receivable.
#include "core/format.h"
#include "core/helpers.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/format/format.h"
#include "platform/printing/printer.h"
#include "sales/invoicing/orderprint.h"
#include "sales/orders/orders.h"

namespace tv::invoicing {

using core::ctx;

int PrintPostInvoiceBranchH(const OrderOnScreen &o)
{
    const bool dollars = o.currency == u"USD";
    const QString format = dollars ? QStringLiteral("$#,##0.00") : QStringLiteral("##,##0.00");
    const auto amount = [&](Money m) { return core::FormatAmount(m, format); };
    const QChar tipo = o.tipo.isEmpty() ? QChar() : o.tipo.at(0);
    // I and E show the total alone; D (and any other letter) the tax apart.
    const bool taxApart = tipo != u'I' && tipo != u'E';
    const Money shownTax = core::ParseAmount(o.iva);

    SalesInvoice inv = InvoiceOf(o);
    const Money total = inv.valor;
    if (tipo == u'I') inv.iva = orders::TaxPart(total, ctx().AgencyTaxFactor);
    else if (tipo == u'E') inv.iva = Money();
    else inv.iva = shownTax;
    if (dollars) inv.transaccion = QStringLiteral("008");
    InvoiceLayoutRules rules;
    rules.contCred = std::nullopt;
    rules.chargeType = dollars ? "002" : "003";

    return PrintPostInvoiceWith(o, inv, rules, [&](const InvoiceNumber &n, const auto &lines) {
        const double x = n.x, y = n.y;
        StartInvoicePage(n.numero, x + 14.7, y + 1.5, true, true);
        PrintAt(x + 11.0, y + 3.0, QStringLiteral("Hora Impreso: ") + Clock::now().time().toString(u"HH:mm:ss"));
        PrintInvoiceDate(o.fecha, x + 11.5, x + 13.5, x + 16.5, y + 4.2);
        PrintAt(x + 0.5, y + 5.2, o.nombre);
        PrintAt(x + 14.5, y + 5.2, o.nit);
        PrintAt(x + 0.5, y + 6.1, o.direccion);
        PrintAt(x + 0.5, y + 7.0, o.cliente);
        PrintAt(x + 2.6, y + 7.0, OrderReference(o));
        switch (o.pago) {
        case OrderOnScreen::Payment::Cash: PrintAt(x + 11.5, y + 7.0, QStringLiteral("EFECTIVO")); break;
        case OrderOnScreen::Payment::Cheque: PrintAt(x + 11.5, y + 7.0, QStringLiteral("CHEQUE")); break;
        case OrderOnScreen::Payment::Credit:
            PrintAt(x + 7.0, y + 7.0,
                    fmt::FormatNumber(core::ParseAmount(o.dias), QStringLiteral("###")) + QStringLiteral(" DIAS"));
            break;
        }
        PrintAt(x + 14.5, y + 7.0, o.vendedor);

        print::Printer().setFontSize(8);
        PrintInvoiceLines(lines, x, y + 8.2, 0.85, StandardLineColumns, amount);
        PrintAt(x + 1.25, y + 18.5, core::AmountInWords(total));
        if (taxApart) {
            PrintAt(x + 15.0, y + 18.5, Right12(amount(total - shownTax)));
            PrintAt(x + 15.0, y + 19.26, Right12(amount(shownTax)));
        }
        PrintAt(x + 15.0, y + 20.02, Right12(amount(total)));
    });
}

}  // namespace tv::invoicing
