// The invoice of branch Z: the client's line of business, the amounts without
// tax with the tax apart and, for a withholding client, what the client keeps
// and what is left to pay. Posted as credit with its balance whatever the
// payment, and always with a charge "006".
#include "catalogs/partners/clientes.h"
#include "core/format.h"
#include "core/helpers.h"
#include "core/workcontext.h"
#include "platform/format/format.h"
#include "platform/printing/printer.h"
#include "sales/invoicing/orderprint.h"
#include "sales/orders/orders.h"

#include <cstdlib>

namespace tv::invoicing {

using core::ctx;

Money WithheldAmount(Money tax)
{
    // Straight from the four places of the tax to cents: rounding to four
    // places first could turn a value just off the half into a half.
    constexpr std::int64_t perCent = 13 * 100;
    std::int64_t cents = tax.raw() / perCent;
    const std::int64_t twice = 2 * std::llabs(tax.raw() % perCent);
    if (twice > perCent || (twice == perCent && cents % 2 != 0)) cents += tax.raw() < 0 ? -1 : 1;
    return Money::fromRaw(cents * 100);
}

int PrintPostInvoiceBranchZ(const OrderOnScreen &o)
{
    // A client without a row withholds nothing and has no line of business.
    const std::optional<partners::ClientRecord> client = partners::FindClient(core::mainDb(), o.cliente);
    const bool withholds = client && client->retenedor;
    const QString giro = client ? client->giro : QString();

    const Money total = core::ParseAmount(o.total);
    const Money tax = orders::TaxPart(total, ctx().AgencyTaxFactor);
    const Money withheld = withholds ? WithheldAmount(tax) : Money();
    const Money toPay = total - withheld;
    const auto amount = [](Money m) { return core::FormatAmount(m); };

    InvoiceLayoutRules rules;
    rules.contCred = 2;
    rules.balanceAlways = true;
    rules.chargeType = "006";
    rules.chargeAlways = true;

    return PrintPostInvoiceWith(o, InvoiceOf(o), rules, [&](const InvoiceNumber &n, const auto &lines) {
        const double X = n.x, Y = n.y;
        StartInvoicePage(n.numero, X + 0.5, Y + 3.5, true, false);
        PrintInvoiceDate(o.fecha, X + 13, X + 15.8, X + 18.7, Y + 4.1);
        PrintAt(X + 0.5, Y + 5.2, o.cliente);
        PrintAt(X + 3.5, Y + 5.2, o.nombre);
        PrintAt(X + 11.2, Y + 5.2, giro);
        PrintAt(X + 16.4, Y + 5.2, o.fax);
        PrintAt(X + 0.5, Y + 5.9, o.direccion);
        PrintAt(X + 16.4, Y + 5.9, o.nit);
        PrintAt(X + 3.5, Y + 7.4, o.entrega);
        switch (o.pago) {
        case OrderOnScreen::Payment::Cash: PrintAt(X + 6, Y + 7.4, QStringLiteral("EFECTIVO")); break;
        case OrderOnScreen::Payment::Cheque: PrintAt(X + 6, Y + 7.4, QStringLiteral("CHEQUE")); break;
        case OrderOnScreen::Payment::Credit:
            PrintAt(X + 6, Y + 7.4,
                    fmt::FormatNumber(core::ParseAmount(o.dias), QStringLiteral("###"))
                        + QStringLiteral(" DIAS DE CREDITO"));
            break;
        }
        PrintAt(X + 17.5, Y + 7.4, o.vendedor);

        print::Printer().setFontSize(8);
        PrintInvoiceLines(lines, X, Y + 8.7, 0.5, {0.3, 1.8, 3.9, 6, 13, 17.52},
                          [](Money m) { return core::FormatAmount(WithoutTax(m)); });
        PrintAt(X + 1.25, Y + 19.5, core::AmountInWords(amount(toPay)));
        PrintAt(X + 17.53, Y + 19.5, Right12(amount(total - tax)));
        PrintAt(X + 17.53, Y + 20, Right12(amount(tax)));
        PrintAt(X + 17.53, Y + 20.5, Right12(o.total));
        PrintAt(X + 17.53, Y + 21, Right12(amount(withheld)));
        PrintAt(X + 17.53, Y + 22, Right12(amount(toPay)));
    });
}

}  // namespace tv::invoicing
