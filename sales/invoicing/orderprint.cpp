/*
 * Carries an order from its entry window to the printed invoice form. OrderShown copies the
 * widgets into a plain OrderOnScreen, InvoiceOf turns those texts into the typed SalesInvoice used
 * for posting, and OrderPrintLines reads the order's lines from the database. The other functions
 * place such values on the shared printer object, where StartInvoicePage sets the font the heading
 * is printed in. Table name, tax factor and paper lengths come from the shared work context;
 * ReadOrderPrinterSettings stores there the length StartInvoicePage reads.
 */
#include "sales/invoicing/orderprint.h"

#include "core/format.h"
#include "core/helpers.h"
#include "core/workcontext.h"
#include "inventory/printing/printedpage.h"
#include "platform/format/format.h"
#include "platform/printing/printer.h"
#include "platform/settings/inifile.h"
#include "platform/ui/datepicker.h"
#include "sales/orders/pe2_window.h"
#include "sales/orders/pe_window.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>

namespace tv::invoicing {

using core::ctx;

namespace {
// Fills what both windows have in common. Fields not set here keep their struct defaults, notably
// creditFlag 1 and empty dias, unless the caller sets them.
OrderOnScreen shownBy(const orders::OrderEntryWindow &w)
{
    OrderOnScreen o;
    o.transaccion = w.OrderTransactionCode;
    o.serie = w.series();
    o.numero = w.lNumero->text();
    o.fecha = w.tFecha->date();
    o.cliente = w.tCliente->text();
    o.nombre = w.tNombreCliente->text();
    o.direccion = w.tDireccion->text();
    o.nit = w.tNit->text();
    o.vendedor = w.tVendedor->text();
    o.nombreVendedor = w.lNombreVendedor->text();
    o.productos = w.lProductos->text();
    o.subTotal = w.lSubTotal->text();
    o.descuento = w.lDescuento->text();
    o.total = w.lTotal->text();
    // Credit is the fallback: it is chosen whenever neither the cash nor the cheque option is
    // checked.
    o.pago = w.opEFE->isChecked()    ? OrderOnScreen::Payment::Cash
             : w.opeChe->isChecked() ? OrderOnScreen::Payment::Cheque
                                     : OrderOnScreen::Payment::Credit;
    o.banco = w.tBanco->text();
    o.taxAmount = w.OrderTax;
    o.vencimiento = w.orderDate();
    return o;
}
}  // namespace

OrderOnScreen OrderShown(const orders::frmPE2 &w)
{
    OrderOnScreen o = shownBy(w);
    o.iva = w.lIva->text();
    o.dias = w.cDias->text();
    o.entrega = w.cDirEntrega->text();
    o.branch = ctx().OrderBranchCode;
    o.currency = ctx().OrderCurrency;
    o.tipo = w.cbTipo->currentText();
    o.fax = w.OrderClientFax;
    o.creditFlag = w.OrderCreditFlag;
    // Must follow shownBy, which has already put the order date here as the due date.
    o.vencimiento = w.OrderDueDate;
    return o;
}

// With creditFlag left at 1, InvoiceBalance gives 0 for such an order unless the layout's rules
// set balanceAlways.
OrderOnScreen OrderShown(const orders::frmPE &w) { return shownBy(w); }

SalesInvoice InvoiceOf(const OrderOnScreen &o)
{
    SalesInvoice inv;
    inv.transaccion = o.transaccion;
    inv.serie = o.serie;
    inv.numeroPedido = o.numero;
    inv.fecha = o.fecha;
    inv.cliente = o.cliente;
    inv.nombre = o.nombre;
    inv.direccion = o.direccion;
    inv.nit = o.nit;
    inv.entrega = o.entrega;
    inv.vendedor = o.vendedor;
    // Only the whole part of the typed days is kept, as DIAS is stored as an int.
    inv.dias = int(core::ParseAmount(o.dias).integerPart());
    inv.banco = o.banco;
    inv.valor = core::ParseAmount(o.total);
    inv.descuento = core::ParseAmount(o.descuento);
    // Taken from the numeric tax, not from the caption in o.iva, because the header stores valor
    // minus this figure as TOTAL.
    inv.iva = o.taxAmount;
    inv.creditFlag = o.creditFlag;
    // The window's payment choice in o.pago is not consulted: a cheque order with flag 1 gets 1
    // here.
    inv.pago = o.creditFlag;
    inv.vencimiento = o.vencimiento;
    return inv;
}

// The join drops lines whose article is missing, while OrderLineCount counts them too, so this
// list's size cannot stand in for the lineCount PostInvoice compares. There is no ORDER BY, so no
// line order is promised.
QList<OrderPrintLine> OrderPrintLines(const db::Database &db, const QString &serie, const QString &numero)
{
    // A quantity that rounds to 0 gives no unit price rather than a division
    // by zero. The cost is the one the invoice's line is posted with.
    db::Query q(db,
                QStringLiteral("SELECT A.CODIGO, A.ARTICULO, A.VALOR, A.PRECIO, A.CANTIDAD, "
                               "A.DESCUENTO + A.VALOR AS RVALOR, "
                               "ROUND(A.VALOR, 2) / NULLIF(ROUND(A.CANTIDAD, 2), 0) AS RPRECIO, B.MEDIDA, ")
                    + OrderLineCostSql(QStringLiteral("A"), QStringLiteral("B.PRECOSTO"))
                    + QStringLiteral(" AS COSTO FROM ") + db::checkedIdentifier(ctx().AgencyOrderLineTable)
                    + QStringLiteral(" A, ARTICULOS B WHERE A.SERIE = :s AND A.NUMERO = :n AND A.CODIGO = B.CODIGO"));
    // Text that is not a whole number converts to 0, so the query then looks for order number 0.
    q.bindCode(QStringLiteral(":s"), serie).bind(QStringLiteral(":n"), numero.trimmed().toInt()).exec();
    QList<OrderPrintLine> out;
    // Read by position, in the order selected: a row is read per line printed.
    enum { Codigo, Articulo, Valor, Precio, Cantidad, RValor, RPrecio, Medida, Costo };
    while (q.next()) {
        OrderPrintLine l;
        l.codigo = q.value(Codigo).toString();
        l.articulo = q.value(Articulo).toString();
        l.medida = q.value(Medida).toString();
        l.cantidad = Money::fromVariant(q.value(Cantidad));
        l.precio = Money::fromVariant(q.value(Precio));
        l.valor = Money::fromVariant(q.value(Valor));
        l.rvalor = Money::fromVariant(q.value(RValor));
        l.costo = Money::fromVariant(q.value(Costo));
        // A quantity of 0.004 rounds to 0.00 and yields NULL; leaving rprecio unset keeps that
        // distinct from a real price of zero.
        if (const QVariant p = q.value(RPrecio); !p.isNull()) l.rprecio = Money::fromVariant(p);
        out << l;
    }
    return out;
}

void ReadOrderPrinterSettings(const QString &code)
{
    const QString file = PrinterIniPath();
    ctx().InvoicePrinterName = ReadIni(file, code, QStringLiteral("FACTURAS"), {});
    ctx().OrderPrinterName = ReadIni(file, code, QStringLiteral("PEDIDOS"), {});
    ctx().OrderPaperLength = core::ParseAmount(ReadIni(file, code, QStringLiteral("PEDSIZE"), {})).toDouble();
    ctx().InvoicePaperLength = core::ParseAmount(ReadIni(file, code, QStringLiteral("FACSIZE"), {})).toDouble();
}

void PrintAt(double x, double y, const QString &text) { inventory::PrintAt(x, y, text); }

// The minus sign takes the blank's place, so 5 gives " 5" and -5 gives "-5", with the digits in
// the same column.
void PrintAt(double x, double y, int number)
{
    PrintAt(x, y, number < 0 ? QString::number(number) : u' ' + QString::number(number));
}

void StartInvoicePage(int numero, double x, double y, bool portrait, bool paperLength)
{
    print::PrinterObject &p = print::Printer();
    // When false, the orientation already set on the shared printer object stays in force.
    if (portrait) p.Orientation = QPageLayout::Portrait;
    p.setFont(QStringLiteral("Draft 6cpi"), 10, false, false);
    if (paperLength) print::SetPrinterPaperLength(ctx().InvoicePaperLength);
    p.Print();
    PrintAt(x, y, numero);
    p.setFont(QStringLiteral("Draft 20cpi"), 10, false, false);
}

// Subtracting the tax part, rather than dividing here, makes the net amount and that tax add up
// exactly to the original.
Money WithoutTax(Money amount) { return amount - orders::TaxPart(amount, ctx().AgencyTaxFactor); }

QString Right12(const QString &text) { return core::PadText(text, 12, false); }

void PrintInvoiceDate(const QDate &date, double xDay, double xMonth, double xYear, double y)
{
    PrintAt(xDay, y, date.day());
    PrintAt(xMonth, y, core::MonthNameText(date.month(), true));
    // The pattern groups thousands, so 2024 prints as 2,024.
    PrintAt(xYear, y, fmt::FormatNumber(double(date.year()), QStringLiteral("#,###")));
}

// The layout's amount function decides how money looks, for example with a currency sign or
// without tax; it must be callable once there is a line. With y0 8.0 and step 0.5, the third line
// lands at 9.0.
void PrintInvoiceLines(const QList<OrderPrintLine> &lines, double x, double y0, double step, const LineColumns &at,
                       const std::function<QString(Money)> &amount)
{
    double y = y0;
    for (const OrderPrintLine &l : lines) {
        PrintAt(x + at.cantidad, y, core::FormatAmount(l.cantidad));
        PrintAt(x + at.medida, y, l.medida);
        PrintAt(x + at.codigo, y, l.codigo);
        PrintAt(x + at.articulo, y, l.articulo);
        PrintAt(x + at.precio, y, l.rprecio ? Right12(amount(*l.rprecio)) : QString());
        PrintAt(x + at.valor, y, Right12(amount(l.valor)));
        y += step;
    }
}

QString OrderReference(const OrderOnScreen &o)
{
    // The pattern is anchored, so only blanks before the series go: "  PC" and " 41" give "PC-
    // 41".
    return QString(o.serie + u'-' + o.numero).remove(QRegularExpression(QStringLiteral("^ +")));
}

// Trims both parts, unlike OrderReference, and so matches the PEDIDO text PostInvoiceHeader
// stores.
QString TicketTitle(const OrderOnScreen &o) { return o.serie.trimmed() + u'-' + o.numero.trimmed(); }

}  // namespace tv::invoicing
