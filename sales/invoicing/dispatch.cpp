// The print-and-post run that ends an express order's save: the printer
// settings of the order's invoice transaction, then by series and branch the
// order ticket and the invoice, then the next order. A failure is shown and
// ends the run there: the order stays on screen.
#include "core/dberrorbox.h"
#include "platform/printing/printer.h"
#include "sales/invoicing/orderprint.h"
#include "sales/invoicing/register.h"
#include "sales/orders/pe2_window.h"
#include "sales/orders/pe_window.h"

#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace tv::invoicing {

namespace {
/// Runs one document of the run; a failure is shown and a job cut short is dropped.
bool printed(QWidget *w, const QString &operation, const std::function<void()> &document)
{
    if (core::RunShowingDbError(w, operation, document)) return true;
    print::Printer().KillDoc();
    return false;
}

void nextOrder(orders::OrderEntryWindow &w)
{
    w.StartNewOrder();
    w.tVendedor->setFocus();
}
}  // namespace

void PrintOrderDocuments(orders::frmPE2 &w)
{
    ReadOrderPrinterSettings(w.OrderTransactionCode);
    const QString serie = w.series();
    if (serie != u"PC" && serie != u"PF" && serie != u"PD" && serie != u"PR") return;
    const OrderOnScreen o = OrderShown(w);
    // The branch code as stored: "H " or "h" take the standard path. Branches
    // S and Z print no ticket; H, S and Z have invoice layouts of their own.
    const bool standard = o.branch != u"H" && o.branch != u"S" && o.branch != u"Z";
    if (standard || o.branch == u"H")
        if (!printed(&w, u"NO SE PUDO IMPRIMIR EL PEDIDO"_s, [&] { PrintOrderTicket(o, TicketKind::Registered); }))
            return;
    const std::function<int(const OrderOnScreen &)> invoice = o.branch == u"H"   ? PrintPostInvoiceBranchH
                                                              : o.branch == u"S" ? PrintPostInvoiceBranchS
                                                              : o.branch == u"Z" ? PrintPostInvoiceBranchZ
                                                                                 : PrintPostInvoice;
    if (!printed(&w, u"NO SE PUDO IMPRIMIR LA FACTURA"_s, [&] { invoice(o); })) return;
    nextOrder(w);
}

void PrintOrderDocuments(orders::frmPE &w)
{
    ReadOrderPrinterSettings(w.OrderTransactionCode);
    if (w.series() != u"PA") return;
    const OrderOnScreen o = OrderShown(w);
    if (!printed(&w, u"NO SE PUDO IMPRIMIR EL PEDIDO"_s, [&] { PrintOrderTicket(o, TicketKind::Counter); })) return;
    if (!printed(&w, u"NO SE PUDO IMPRIMIR LA FACTURA"_s, [&] { PrintPostCounterInvoice(o); })) return;
    nextOrder(w);
}

void RegisterOrderDocuments()
{
    orders::SetOrderDocumentsPrinter([](orders::frmPE2 &w) { PrintOrderDocuments(w); });
    orders::SetCounterOrderDocumentsPrinter([](orders::frmPE &w) { PrintOrderDocuments(w); });
}

}  // namespace tv::invoicing
