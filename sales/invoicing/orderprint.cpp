#include "sales/invoicing/orderprint.h"

#include "core/helpers.h"
#include "core/workcontext.h"
#include "inventory/printing/printedpage.h"
#include "platform/printing/printer.h"
#include "platform/settings/inifile.h"
#include "platform/ui/datepicker.h"
#include "sales/orders/pe2_window.h"
#include "sales/orders/pe_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace tv::invoicing {

using core::ctx;

namespace {
OrderOnScreen shownBy(const orders::OrderEntryWindow &w)
{
    OrderOnScreen o;
    o.transaccion = w.OrderTransactionCode;
    o.serie = w.lSerie->text();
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
    o.creditFlag = w.OrderCreditFlag;
    o.vencimiento = w.OrderDueDate;
    return o;
}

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
    inv.dias = int(core::ParseAmount(o.dias).integerPart());
    inv.banco = o.banco;
    inv.valor = core::ParseAmount(o.total);
    inv.descuento = core::ParseAmount(o.descuento);
    inv.iva = o.taxAmount;
    inv.creditFlag = o.creditFlag;
    inv.vencimiento = o.vencimiento;
    return inv;
}

QList<OrderPrintLine> OrderPrintLines(const db::Database &db, const QString &serie, const QString &numero)
{
    // A quantity that rounds to 0 gives no unit price rather than a division by zero.
    db::Query q(db,
                QStringLiteral("SELECT A.CODIGO, A.ARTICULO, A.VALOR, A.PRECIO, A.CANTIDAD, "
                               "A.DESCUENTO + A.VALOR AS RVALOR, "
                               "ROUND(A.VALOR, 2) / NULLIF(ROUND(A.CANTIDAD, 2), 0) AS RPRECIO, B.MEDIDA FROM ")
                    + db::checkedIdentifier(ctx().AgencyOrderLineTable)
                    + QStringLiteral(" A, ARTICULOS B WHERE A.SERIE = :s AND A.NUMERO = :n AND A.CODIGO = B.CODIGO"));
    q.bindCode(QStringLiteral(":s"), serie).bind(QStringLiteral(":n"), numero.trimmed().toInt()).exec();
    QList<OrderPrintLine> out;
    // Read by position, in the order selected: a row is read per line printed.
    enum { Codigo, Articulo, Valor, Precio, Cantidad, RValor, RPrecio, Medida };
    while (q.next()) {
        OrderPrintLine l;
        l.codigo = q.value(Codigo).toString();
        l.articulo = q.value(Articulo).toString();
        l.medida = q.value(Medida).toString();
        l.cantidad = Money::fromVariant(q.value(Cantidad));
        l.precio = Money::fromVariant(q.value(Precio));
        l.valor = Money::fromVariant(q.value(Valor));
        l.rvalor = Money::fromVariant(q.value(RValor));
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

void PrintAt(double x, double y, int number)
{
    PrintAt(x, y, number < 0 ? QString::number(number) : u' ' + QString::number(number));
}

QString TicketTitle(const OrderOnScreen &o) { return o.serie.trimmed() + u'-' + o.numero.trimmed(); }

QString InvoiceTitle(const OrderOnScreen &o, int numero) { return InvoiceId(InvoiceOf(o), numero); }

}  // namespace tv::invoicing
