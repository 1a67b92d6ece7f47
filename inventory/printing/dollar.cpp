/*
 * Prints goods-out documents in dollars onto a form, prints a matching list of costs, and creates
 * the client's charge for an invoice. PrintDollarInvoiceAndCharge joins these steps: it takes the
 * document from the window, inserts the charge from within the window's save, where the final
 * number is known, and then prints from the same PrintedDocument, so that paper and charge carry
 * one number.
 */
#include "inventory/printing/dollar.h"

#include "core/helpers.h"
#include "core/workcontext.h"
#include "inventory/entry/abo.h"
#include "inventory/entry/abo_window.h"
#include "inventory/printing/dotmatrix.h"
#include "platform/db/clock.h"
#include "platform/db/database.h"
#include "platform/db/textguard.h"
#include "platform/printing/printer.h"

namespace tv::inventory {

using print::Printer;

namespace {
// Fixes the type for the cost list alone; the invoice uses the document's own transaction code.
const QString kDollarType = QStringLiteral("014");

QString Dollars(Money m) { return QStringLiteral("$ ") + Column12(m); }
}  // namespace

InvoiceCharge ChargeOf(const PrintedDocument &d, const QString &user)
{
    InvoiceCharge c;
    c.movId = QString::fromLatin1(InvoiceChargeType) + u'-' + d.numero.trimmed();
    c.numero = d.numero.trimmed().toLongLong();
    c.cliente = d.cliente;
    c.fecha = d.fecha;
    // The days arrive as text and only their integer part counts: 10 March 2026 with "30" falls
    // due on 9 April 2026.
    c.vence = d.fecha.addDays(core::ParseAmount(d.dias).integerPart());
    // The total goes through Amount() and back, so the charge holds the same figure that the
    // invoice spells out in words.
    c.valor = core::ParseAmount(Amount(d.total));
    c.origen = d.transaccion;
    c.usuario = user;
    return c;
}

void InsertInvoiceCharge(const db::Database &db, const InvoiceCharge &c)
{
    db::Query q(db, QStringLiteral("INSERT INTO CXC_ENC(MOV_ID, CXC_TRANSACCION, NUMERO, CLIENTE, FECHA, VENCE, TIPO, "
                                   "DESCRIPCION, VALOR, ABONO, SALDO, ORIGENTRAN, NUMEROTRAN, USUARIO, FECHA_INGRESO) "
                                   "VALUES(:id, :t, :n, :c, :f, :v, 'C', 'GENERACION AUTOMATICA', :val, 0, :sal, :o, "
                                   ":nt, :u, :ing)"));
    // A new charge is wholly unpaid, so VALOR and SALDO get the same amount and ABONO is 0: an
    // invoice of 250.00 starts with a balance of 250.00. The document number fills both NUMERO and
    // NUMEROTRAN. Nothing here looks for an existing charge; the caller does that first.
    q.bind(QStringLiteral(":id"), c.movId)
        .bindCode(QStringLiteral(":t"), QString::fromLatin1(InvoiceChargeType))
        .bind(QStringLiteral(":n"), c.numero)
        .bindCode(QStringLiteral(":c"), c.cliente)
        .bind(QStringLiteral(":f"), db::checkedDate(c.fecha))
        .bind(QStringLiteral(":v"), db::checkedDate(c.vence))
        .bind(QStringLiteral(":val"), c.valor)
        .bind(QStringLiteral(":sal"), c.valor)
        .bindCode(QStringLiteral(":o"), c.origen)
        .bind(QStringLiteral(":nt"), c.numero)
        .bind(QStringLiteral(":u"), c.usuario)
        .bind(QStringLiteral(":ing"), Clock::now())
        .exec();
}

bool PrintDollarInvoice(const PrintedDocument &d)
{
    Printer().SelectPrinterByDeviceName(core::ctx().InvoicePrinterName);
    const PrintOrigin o = PrintOriginOf(d.transaccion);
    // Having no lines is not a failure: nothing is printed and the result is still true.
    if (!d.lines) return true;
    const QList<ArticleLine> lines = LinesWithArticle(d.transaccion.trimmed(), d.numero, true);
    print::SetPrinterPaperLength(core::ctx().InvoicePaperLength);
    StartPage(QStringLiteral("Draft 20cpi"), 10, false);
    const double X = o.x, Y = o.y;
    PrintDotMatrixInvoiceHeader(d, o);
    // Fixed places of the form, whatever its origin; credit has no mark.
    if (d.contado) PrintAt(13, Y + 7, QStringLiteral("XXX"));
    else PrintAt(8.3, Y + 7, d.dias + QStringLiteral(" DIAS"));

    Printer().setFontSize(8);
    int i = 0;
    for (const ArticleLine &l : lines) {
        // Rows are 0.7 apart, so the first is at Y + 8.2, the third at Y + 9.6 and the fifteenth
        // at Y + 18.0, just above the total at Y + 18.3.
        const double y = Y + 8.2 + 0.7 * i++;
        PrintAt(X + 0.1, y, Amount(l.cantidad));
        PrintAt(X + 1.6, y, l.medida);
        PrintAt(X + 3.7, y, l.codigo);
        PrintAt(X + 6, y, l.articulo);
        PrintAt(X + 13.1, y, Dollars(l.precio));
        // The row amount is worked out here from quantity and price, whereas the total below is
        // the document's own.
        PrintAt(X + 15.4, y, Dollars(l.cantidad * l.precio));
    }
    PrintAt(X + 15.4, Y + 18.3, Dollars(d.total));
    PrintAt(X + 1, Y + 18.3, core::AmountInWords(Amount(d.total)) + QStringLiteral(" DOLARES"));
    return EndJob(JobTitle(d));
}

bool PrintDollarCostList(const PrintedDocument &d)
{
    // The lines are looked up under kDollarType whatever type the document has; only its number is
    // used.
    const QList<ArticleLine> lines = LinesWithArticle(kDollarType, d.numero, true);
    print::SetPrinterPaperLength(core::ctx().InvoicePaperLength);
    StartPage(QStringLiteral("Arial Narrow"), 8, false);
    int i = 0;
    for (const ArticleLine &l : lines) {
        const double y = 2 + 0.7 * i++;
        PrintAt(3.7, y, l.codigo);
        PrintAt(6, y, l.articulo);
        PrintAt(13.1, y, Dollars(l.precio));
        PrintAt(15.4, y, Dollars(l.precosdol));
    }
    return EndJob(QStringLiteral("COSTOS ") + kDollarType + u'-' + d.numero.trimmed());
}

bool PrintDollarInvoiceAndCharge(frmAbo &w)
{
    // Both callbacks below hold this document by reference, so a number corrected during the save
    // is the one printed afterwards.
    PrintedDocument d = GoodsOutDocument(w);
    if (!d.lines) return true;
    // The charge and the invoice carry the number the save gives the
    // document, which the box may not show yet.
    return w.SaveInvoiced(
        [&](const db::Database &db, qlonglong numero) {
            // Compared as numbers, so a typed "0015" keeps its form when the save gives 15, and is
            // replaced only when the save gives another number.
            if (numero != d.numero.trimmed().toLongLong()) d.numero = QString::number(numero);
            // The check comes before the insert and throws, so a number that already has a charge
            // does not get a second one.
            if (InvoiceChargeExists(db, numero)) throw db::DbError(QString::fromLatin1(InvoicedMessage));
            InsertInvoiceCharge(db, ChargeOf(d, core::ctx().SessionUserCode));
        },
        [&] { return PrintDollarInvoice(d); });
}

}  // namespace tv::inventory
