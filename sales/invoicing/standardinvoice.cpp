// The standard invoice: the pre-printed form of a registered client's order
// whose branch has no layout of its own. Only the variable data prints, each
// value at a fixed offset from the form's origin kept with the counter row.
#include "core/format.h"
#include "core/helpers.h"
#include "core/workcontext.h"
#include "inventory/printing/printedpage.h"
#include "platform/format/format.h"
#include "platform/printing/printer.h"
#include "sales/invoicing/orderprint.h"

#include <QRegularExpression>

namespace tv::invoicing {

using core::ctx;
using print::Printer;

namespace {
QString right12(const QString &text) { return core::PadText(text, 12, false); }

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
    print::PrinterObject &p = Printer();
    const db::Database &db = core::mainDb();
    const SalesInvoice inv = InvoiceOf(o);

    p.SelectPrinter(ctx().InvoicePrinterName);
    const QList<OrderPrintLine> lines = OrderPrintLines(db, o.serie, o.numero);
    const InvoiceNumber n = TakeInvoiceNumber(o.transaccion);
    // A number already posted (a transaction without a counter row gives 0
    // every time) would print an invoice that cannot be booked.
    if (InvoiceExists(db, o.transaccion, n.numero))
        throw db::DbError(QStringLiteral("YA EXISTE LA FACTURA ") + InvoiceId(inv, n.numero)
                          + QStringLiteral(", NO SE IMPRIMIO"));
    const double x = n.x, y = n.y;

    print::SetPrinterPaperLength(ctx().InvoicePaperLength);
    p.setFont(QStringLiteral("Draft 6cpi"), 10, false, false);
    p.Print();
    PrintAt(x + 13.8, y + 2.6, n.numero);

    p.setFont(QStringLiteral("Draft 20cpi"), 10, false, false);
    PrintAt(x + 11.5, y + 4.2, o.fecha.day());
    PrintAt(x + 13.5, y + 4.2, core::MonthNameText(o.fecha.month(), true));
    PrintAt(x + 16.5, y + 4.2, fmt::FormatNumber(double(o.fecha.year()), QStringLiteral("#,###")));
    PrintAt(x + 0.2, y + 5.2, o.cliente);
    PrintAt(x + 2.0, y + 5.2, o.nombre);
    PrintAt(x + 14.5, y + 5.2, o.nit);
    PrintAt(x + 0.2, y + 6.1, o.direccion);
    PrintAt(x + 0.2, y + 7.0, o.entrega);
    PrintAt(x + 0.2, y + 7.9, QString(o.serie + u'-' + o.numero).remove(QRegularExpression(QStringLiteral("^ +"))));
    PrintAt(x + 4.2, y + 7.9, paymentText(o));
    PrintAt(x + 16.0, y + 7.9, o.vendedor);

    p.setFontSize(8);
    double ly = y + 8.9;
    for (const OrderPrintLine &l : lines) {
        PrintAt(x + 0.1, ly, core::FormatAmount(l.cantidad));
        PrintAt(x + 1.8, ly, l.medida);
        PrintAt(x + 3.7, ly, l.codigo);
        PrintAt(x + 6.0, ly, l.articulo);
        PrintAt(x + 13.0, ly, l.rprecio ? right12(core::FormatAmount(*l.rprecio)) : QString());
        PrintAt(x + 15.0, ly, right12(core::FormatAmount(l.valor)));
        ly += 0.85;
    }
    PrintAt(x + 1.25, y + 18.3, core::AmountInWords(core::ParseAmount(o.total)));
    PrintAt(x + 15.0, y + 18.3, right12(o.total));
    if (!inventory::EndJob(InvoiceTitle(o, n.numero)))
        throw db::DbError(QStringLiteral("NO SE PUDO ENVIAR LA FACTURA ") + InvoiceId(inv, n.numero)
                          + QStringLiteral(" A LA IMPRESORA"));

    // Printed: header and lines are booked together or not at all.
    try {
        PostInvoice(db, inv, n.numero, StandardInvoiceRules);
    } catch (const db::DbError &e) {
        throw db::DbError(QStringLiteral("LA FACTURA ") + InvoiceId(inv, n.numero)
                              + QStringLiteral(" SE IMPRIMIO PERO NO SE PUDO REGISTRAR"),
                          e.message() + u'\n' + e.detail());
    }
    return n.numero;
}

}  // namespace tv::invoicing
