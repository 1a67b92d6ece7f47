/*
 * Gathers what the layouts print and gives them their common tools. GoodsOutDocument copies the
 * window's fields and the payment figures of the work context into one PrintedDocument; a layout
 * then looks up its origin, calls StartPage, places text with PrintAt and finishes with EndJob.
 * The totals are taken from the context as they stand, so they must be set there before the
 * document is gathered.
 */
#include "inventory/printing/printedpage.h"

#include "core/counters.h"
#include "core/format.h"
#include "core/workcontext.h"
#include "inventory/entry/abo_window.h"
#include "platform/printing/printer.h"
#include "platform/printing/spooler.h"
#include "platform/ui/datepicker.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace tv::inventory {

using print::Printer;

PrintedDocument GoodsOutDocument(const frmAbo &w)
{
    const core::WorkContext &c = core::ctx();
    PrintedDocument d;
    d.transaccion = w.mTransac->text();
    d.tipoNombre = w.mTNombre->text();
    d.numero = w.mNumero->text();
    d.fecha = w.mFecha->date();
    d.cliente = w.mCliente->text();
    d.nombre = w.tNombre->text();
    d.nit = w.tNit->text();
    d.direccion = w.tDir->text();
    d.telefono = w.tTel->text();
    d.contado = w.oContado->isChecked();
    d.dias = w.mDias->text();
    d.orden = w.mOrden->text();
    d.vendedor = w.mVendedor->text();
    d.nombreVendedor = w.tNomVen->text();
    // Left unset when no document is open; the layouts test for this and return before starting a
    // page.
    if (w.documentOpen()) d.lines = w.lines();
    d.subTotal = c.PaymentSubTotal;
    d.discount = c.PaymentDiscount;
    d.total = c.PaymentTotal;
    d.paymentType = c.PaymentType;
    d.paymentNumber = c.PaymentNumber;
    d.paymentIssuer = c.PaymentIssuer.toString();
    return d;
}

void PrintAt(double x, double y, const QString &text) { print::PrintAt(x, y, text); }

void PrintAt(double x, double y, double number) { print::PrintAt(x, y, number); }

double RightAlignedX(double start, int width, const QString &text, double charWidth)
{
    // Blanks around the text do not count. Text of more than 6 characters is reckoned 0.015 wider
    // per character. With start 14, width 13 and charWidth 0.15, 125.00 begins at 14 + 7 * 0.15 =
    // 15.05 and 1,250.00 at 14 + 5 * 0.165 = 14.825. Text longer than the width begins to the left
    // of start.
    const auto n = text.trimmed().size();
    const double cw = n > 6 ? charWidth + 0.015 : charWidth;
    return start + cw * double(width - n);
}

void StartPage(const QString &font, double size, bool bold)
{
    print::PrinterObject &p = Printer();
    p.setFont(font, size, bold, false);
    // The position is set after this call, so the page begins at 0.5, 1.0 wherever Print leaves
    // the cursor.
    p.Print();
    p.CurrentX = 0.5;
    p.CurrentY = 1.0;
}

QString DotLabel(const QString &word, bool closingBlank)
{
    // FECHA becomes five letters, five dots and the colon. A word longer than 10 characters is not
    // cut and gets no dots.
    return word.leftJustified(10, u'.') + (closingBlank ? QStringLiteral(": ") : QStringLiteral(":"));
}

QString Amount(Money m) { return core::FormatAmount(m, QStringLiteral("##,##0.00")); }

double VerticalOrigin(const QString &transaccion) { return core::TransTypePrintSetting(3, transaccion); }

PrintOrigin PrintOriginOf(const QString &transaccion)
{
    // A table name cannot be bound as a parameter, so it passes through checkedIdentifier before
    // it is joined to the statement.
    const QString table = db::checkedIdentifier(core::ctx().AgencyCorrelativeTable);
    db::Query q(core::mainDb(),
                QStringLiteral("SELECT XINICIAL, YINICIAL FROM ") + table + QStringLiteral(" WHERE CODIGO = :c"));
    q.bindCode(QStringLiteral(":c"), transaccion).exec();
    // A type without a row gets a default PrintOrigin instead of an error.
    if (!q.next()) return {};
    return {q.number(QStringLiteral("XINICIAL")), q.number(QStringLiteral("YINICIAL"))};
}

// The join keeps only lines whose code exists in ARTICULOS; a line without its article is missing
// from the result.
QList<ArticleLine> LinesWithArticle(const QString &transaccion, const QString &numero, bool byDate)
{
    const QString table = db::checkedIdentifier(core::ctx().AgencyMovLineTable);
    db::Query q(core::mainDb(),
                QStringLiteral("SELECT A.CODIGO, A.ARTICULO, A.PRECIO, A.CANTIDAD, A.DESCUENTO, A.VALOR, "
                               "B.MEDIDA, B.PRECOSDOL FROM ")
                    + table
                    + QStringLiteral(" A, ARTICULOS B WHERE A.TRANSACCION = :t AND A.NUMERO = :n "
                                     "AND A.CODIGO = B.CODIGO")
                    + (byDate ? QStringLiteral(" ORDER BY A.FECHA") : QString()));
    // The number is compared as an integer, so leading zeros in the typed text make no difference;
    // text that is not a whole number becomes 0.
    q.bindCode(QStringLiteral(":t"), transaccion).bind(QStringLiteral(":n"), numero.trimmed().toLongLong()).exec();
    QList<ArticleLine> lines;
    while (q.next()) {
        ArticleLine l;
        l.codigo = q.text(QStringLiteral("CODIGO"));
        l.articulo = q.text(QStringLiteral("ARTICULO"));
        l.medida = q.text(QStringLiteral("MEDIDA"));
        l.precio = q.money(QStringLiteral("PRECIO"));
        l.cantidad = q.money(QStringLiteral("CANTIDAD"));
        // Value before discount: a line stored with 90.00 and a discount of 10.00 gives 100.00.
        l.rvalor = q.money(QStringLiteral("DESCUENTO")) + q.money(QStringLiteral("VALOR"));
        l.precosdol = q.money(QStringLiteral("PRECOSDOL"));
        lines << l;
    }
    return lines;
}

QString JobTitle(const PrintedDocument &d) { return d.transaccion.trimmed() + u'-' + d.numero.trimmed(); }

bool EndJob(const QString &title)
{
    print::PrinterObject &p = Printer();
    // The title is lent to this job only: EndDoc has to run between setting and restoring it, or
    // the job would go out under the previous title.
    const QString before = p.DocumentTitle;
    p.DocumentTitle = title;
    const QString where = p.EndDoc();
    p.DocumentTitle = before;
    // A job goes to a printer or, failing that, to a PDF file; nowhere means
    // it was lost. Captured jobs (tests) are kept whatever printer they name.
    return !where.isEmpty() || print::Spooler::capturing();
}

}  // namespace tv::inventory
