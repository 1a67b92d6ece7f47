/*
 * Ties layouts of the goods-out window to the functions that print them. Each callable registered
 * here reads the window only when it runs: GoodsOutDocument takes the header, lines and totals as
 * they stand then, and the print function's bool goes back to the caller. The dollar invoice with
 * its charge is the exception and gets the window itself.
 */
#include "inventory/printing/register.h"

#include "core/workcontext.h"
#include "inventory/entry/abo_print.h"
#include "inventory/entry/abo_window.h"
#include "inventory/printing/dollar.h"
#include "inventory/printing/dotmatrix.h"
#include "inventory/printing/invoices.h"
#include "inventory/printing/listings.h"

namespace tv::inventory {

void RegisterGoodsOutLayouts()
{
    using L = AboLayout;
    // Wraps a layout that needs nothing but the document. The function pointer is captured by
    // value, so the callable stays valid after this function returns; the copy text is dropped.
    const auto of = [](bool (*layout)(const PrintedDocument &)) {
        return [layout](frmAbo &w, const QString &) { return layout(GoodsOutDocument(w)); };
    };
    RegisterAboLayout(L::DefaultListing, of(PrintDefaultListing));
    RegisterAboLayout(L::Ticket, of(PrintTicketLayout));
    RegisterAboLayout(L::InvoiceFormat1, of(PrintInvoiceFormat1));
    RegisterAboLayout(L::InvoiceFormat2, of(PrintInvoiceFormat2));
    RegisterAboLayout(L::InvoiceFormat3, of(PrintInvoiceFormat3));
    RegisterAboLayout(L::InvoiceFormat4, of(PrintInvoiceFormat4));
    RegisterAboLayout(L::GoodsInFormat1, of(PrintGoodsInFormat1));
    RegisterAboLayout(L::CashReceipt,
                      [](frmAbo &w, const QString &) { return PrintCashReceipt(&w, GoodsOutDocument(w)); });
    RegisterAboLayout(L::DotMatrixFormat5, [](frmAbo &w, const QString &copy) {
        return PrintDotMatrixFormat5(GoodsOutDocument(w), copy, w.documentNumber());
    });
    // The tax mode is read from the work context at each printing, not fixed at registration.
    RegisterAboLayout(L::InvoiceFormat6, [](frmAbo &w, const QString &) {
        return PrintInvoiceFormat6(GoodsOutDocument(w), w.specialCode(), core::ctx().TaxMode);
    });
    RegisterAboLayout(L::OrderCopy, of(PrintOrderCopy));
    RegisterAboLayout(L::DollarCostList, of(PrintDollarCostList));
    RegisterAboLayout(L::DollarInvoiceAndCharge,
                      [](frmAbo &w, const QString &) { return PrintDollarInvoiceAndCharge(w); });
}

}  // namespace tv::inventory
