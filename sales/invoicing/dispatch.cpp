// The print-and-post run that ends an express order's save, inside the save's
// transaction: the printer settings of the order's invoice transaction, then
// by series and branch the order ticket and the invoice. A failure ends the
// run there and is handed back to the window, which undoes the save and
// shows it: the order stays on screen, to be saved again.
#include "core/dberrorbox.h"
#include "platform/printing/printer.h"
#include "sales/invoicing/orderprint.h"
#include "sales/invoicing/register.h"
#include "sales/orders/pe2_window.h"
#include "sales/orders/pe_window.h"

using namespace Qt::StringLiterals;

namespace tv::invoicing {

namespace {
using orders::OrderDocuments;

/// Runs one document of the run; a failure is kept in `run` and a job cut
/// short is dropped.
bool printed(OrderDocuments &run, const QString &operation, const std::function<void()> &document)
{
    if (core::RunReportingErrors(document, [&](const core::ErrorReport &e) {
            run = {OrderDocuments::Outcome::Refused, operation, e};
        }))
        return true;
    print::Printer().KillDoc();
    return false;
}
}  // namespace

OrderDocuments PrintOrderDocuments(orders::frmPE2 &w)
{
    ReadOrderPrinterSettings(w.OrderTransactionCode);
    const QString serie = w.series();
    if (serie != u"PC" && serie != u"PF" && serie != u"PD" && serie != u"PR")
        return {OrderDocuments::Outcome::NotServed, {}, {}};
    const OrderOnScreen o = OrderShown(w);
    // The branch code as stored: "H " or "h" take the standard path. Branches
    // S and Z print no ticket; H, S and Z have invoice layouts of their own.
    const bool standard = o.branch != u"H" && o.branch != u"S" && o.branch != u"Z";
    OrderDocuments run;
    if (standard || o.branch == u"H")
        if (!printed(run, u"NO SE PUDO IMPRIMIR EL PEDIDO"_s, [&] { PrintOrderTicket(o, TicketKind::Registered); }))
            return run;
    const std::function<int(const OrderOnScreen &)> invoice = o.branch == u"H"   ? PrintPostInvoiceBranchH
                                                              : o.branch == u"S" ? PrintPostInvoiceBranchS
                                                              : o.branch == u"Z" ? PrintPostInvoiceBranchZ
                                                                                 : PrintPostInvoice;
    printed(run, u"NO SE PUDO IMPRIMIR LA FACTURA"_s, [&] { invoice(o); });
    return run;
}

OrderDocuments PrintOrderDocuments(orders::frmPE &w)
{
    ReadOrderPrinterSettings(w.OrderTransactionCode);
    if (w.series() != u"PA") return {OrderDocuments::Outcome::NotServed, {}, {}};
    const OrderOnScreen o = OrderShown(w);
    OrderDocuments run;
    if (printed(run, u"NO SE PUDO IMPRIMIR EL PEDIDO"_s, [&] { PrintOrderTicket(o, TicketKind::Counter); }))
        printed(run, u"NO SE PUDO IMPRIMIR LA FACTURA"_s, [&] { PrintPostCounterInvoice(o); });
    return run;
}

void RegisterOrderDocuments()
{
    orders::SetOrderDocumentsPrinter([](orders::frmPE2 &w) { return PrintOrderDocuments(w); });
    orders::SetCounterOrderDocumentsPrinter([](orders::frmPE &w) { return PrintOrderDocuments(w); });
}

}  // namespace tv::invoicing
