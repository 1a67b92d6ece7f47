// The run every invoice layout shares: number, posting, page. The number is
// taken under the agency's open month, passing over the numbers in use; a
// refused date or closed month takes none. Then the invoice is printed and
// stored together: the booking (header, lines, stock, charge) is written, the
// page is sent, and all of it commits with the number once the printer took
// it. A failed booking prints nothing; a refused page books nothing; either
// gives the number back.
#include "core/openmonth.h"
#include "core/workcontext.h"
#include "inventory/entry/abo.h"
#include "inventory/printing/printedpage.h"
#include "platform/printing/printandstore.h"
#include "platform/printing/printer.h"
#include "platform/printing/spooler.h"
#include "sales/invoicing/orderprint.h"

namespace tv::invoicing {

using core::ctx;

int PrintPostInvoiceWith(const OrderOnScreen &o, const SalesInvoice &inv, const InvoiceLayoutRules &rules,
                         const InvoicePage &page)
{
    const db::Database &db = core::mainDb();
    print::Printer().SelectPrinterByDeviceName(ctx().InvoicePrinterName);
    const QList<OrderPrintLine> lines = OrderPrintLines(db, o.serie, o.numero);
    // An order without lines would print and book an empty invoice.
    const int lineCount = OrderLineCount(db, o.serie, o.numero);
    if (lineCount == 0)
        throw db::DbError(QStringLiteral("EL PEDIDO ") + OrderReference(o)
                          + QStringLiteral(" NO TIENE LINEAS, NO SE IMPRIMIO LA FACTURA"));
    QList<StockOut> stock;
    if (rules.counterSale)
        for (const OrderPrintLine &l : lines) stock << StockOut{l.codigo, l.cantidad, l.costo};

    // One transaction from the number to the booking, holding the agency's
    // open month all along: a date that is no date, or a month closed since
    // this workstation read it, is refused before the number is taken, and
    // no close commits between the number and the booking.
    CheckInvoiceDates(inv, rules);
    db::Transaction numbered(db);
    core::HoldOpenMonth(db, ctx().AgencyNumber, inv.fecha);
    // The number comes from the order's own transaction, whatever the
    // transaction the invoice is posted under; it passes over the numbers in
    // use under that one, and those of the layout's charge.
    const QString chargeType = ChargeTypeOf(rules, inv);
    const InvoiceNumber n = TakeInvoiceNumber(db, o.transaccion, inv.transaccion, chargeType);
    const QString id = InvoiceId(inv, n.numero);
    // A number from the counter is free. A transaction without a counter row
    // gives number 0 every time: in use, it would print an invoice that
    // cannot be booked.
    if (n.numero == 0) {
        if (InvoiceExists(db, inv.transaccion, n.numero))
            throw db::DbError(QStringLiteral("YA EXISTE LA FACTURA ") + id + QStringLiteral(", NO SE IMPRIMIO"));
        if (!chargeType.isEmpty() && inventory::ReceivableExists(db, chargeType, n.numero))
            throw db::DbError(QStringLiteral("YA EXISTE EL CARGO ") + chargeType + u'-' + QString::number(n.numero)
                              + QStringLiteral(" EN CUENTAS POR COBRAR, NO SE IMPRIMIO LA FACTURA ") + id);
    }

    const auto book = [&] {
        try {
            PostInvoice(db, inv, n.numero, lineCount, rules, stock);
        } catch (const db::DbError &e) {
            throw db::DbError(QStringLiteral("NO SE PUDO REGISTRAR LA FACTURA ") + id
                                  + QStringLiteral(", NO SE IMPRIMIO"),
                              e.message() + u'\n' + e.detail());
        }
    };
    const auto printPage = [&] {
        page(n, lines);
        return inventory::EndJob(id);
    };
    // Nothing but the commit comes between the spooler taking the page and
    // the booking being stored.
    if (!print::PrintAndStore(db, book, printPage))
        throw db::DbError(QStringLiteral("NO SE PUDO ENVIAR LA FACTURA ") + id
                              + QStringLiteral(" A LA IMPRESORA, NO SE REGISTRO"),
                          print::Spooler::lastRefusal());
    numbered.commit();
    return n.numero;
}

}  // namespace tv::invoicing
