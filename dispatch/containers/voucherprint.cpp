/*
 * Turns a stored voucher, or a return note handed over in memory, into one job on the shared
 * Printer() object. Both functions pick the device, set the paper length, place the texts from the
 * top down and finish through EndJob. Below the fixed heading a running y follows the rows, and
 * the totals, conditions and signature lines hang from its last value. Fonts stay set on the
 * shared object until changed, so the order of font and print calls matters.
 */
#include "dispatch/containers/voucherprint.h"

#include "core/format.h"
#include "core/helpers.h"
#include "platform/db/clock.h"
#include "platform/format/format.h"
#include "platform/printing/printer.h"
#include "platform/printing/spooler.h"

using namespace Qt::StringLiterals;

namespace tv::containers {

using print::Printer;

namespace {
const QString kDraft6 = u"Draft 6cpi"_s;
const QString kDraft20 = u"Draft 20cpi"_s;
const QString kRule = QString(134, u'-');
// Eighteen note rows starting at 4 cm leave y at 4 + 18 × 0.38 = 10.84, and the note's last text,
// at y + 2.8, falls at 13.64 cm, short of the 13.97 cm that 5.5 inches make. Changing the step or
// kReturnRowsPerPage means working this sum again.
constexpr double kLineStep = 0.38;
constexpr double kPaperInches = 5.5;

void PrintAt(double x, double y, const QString &text)
{
    // Positions reach the printer in single precision.
    Printer().CurrentX = double(float(x));
    Printer().CurrentY = double(float(y));
    Printer().Print(text);
}

QString Amount(Money m) { return core::FormatAmount(m); }
/// An amount right-aligned in 12 characters (a wider one prints whole).
QString Column12(Money m) { return core::PadText(Amount(m), 12, false); }
QString Day(const QDateTime &d) { return fmt::FormatDate(d.date()); }
/// "LABEL" padded so that its colon is the 22nd character.
QString Label(const QString &label) { return label.leftJustified(21) + u": "_s; }

/// The receiver's name, signature, post and stamp lines from y.
void SignatureLines(double y, double gap)
{
    PrintAt(1, y,
            u"NOMBRE DE PERSONA QUE RECIBE:"_s + QString(51, u'_') + QString(20, u' ') + u"FIRMA:"_s
                + QString(54, u'_'));
    // The 22 spaces and the 7 characters of "PUESTO:" make 29, the length of the label on the line
    // above, so the blanks of both lines start after the same number of characters.
    PrintAt(1, y + gap,
            QString(22, u' ') + u"PUESTO:"_s + QString(51, u'_') + QString(20, u' ') + u"SELLO:"_s + QString(54, u'_'));
}

// Sends the job; one the printer did not take is an error, so the posting
// that prints it stores nothing.
void EndJob(const char *title)
{
    print::PrinterObject &p = Printer();
    // The printer object is shared, so the job's title replaces the former one just for EndDoc,
    // and the former is back before the refusal below can throw.
    const QString before = p.DocumentTitle;
    p.DocumentTitle = QString::fromLatin1(title);
    const QString where = p.EndDoc();
    p.DocumentTitle = before;
    // An empty result from EndDoc counts as a refusal, except while the spooler is capturing.
    if (where.isEmpty() && !print::Spooler::capturing())
        throw db::DbError(u"LA IMPRESORA NO ACEPTO EL DOCUMENTO "_s + QString::fromLatin1(title)
                              + u", NO SE GRABO NADA"_s,
                          print::Spooler::lastRefusal());
}

/// A quantity as a plain number ("7", "2.5").
QString Plain(Money m) { return QString::number(m.toDouble(), 'g', 15); }
}  // namespace

bool PrintContainerVoucher(const db::Database &db, const QString &numero, const QString &printer)
{
    bool ok = false;
    // The whole trimmed text must be a number: " 15 " gives 15, while an empty box, "15a" or a
    // value beyond the int range clears ok.
    const int number = numero.trimmed().toInt(&ok);
    if (!ok) return false;
    const std::optional<VoucherHeader> h = ReadVoucherHeader(db, number);
    if (!h) return false;
    // Header and lines are both read before the printer is touched, so an unknown number or a
    // failed query leaves no half-built job.
    const QList<VoucherPrintLine> lines = ReadVoucherLines(db, number);

    print::PrinterObject &p = Printer();
    p.SelectPrinterByDeviceName(printer);
    print::SetPrinterPaperLength(kPaperInches);
    p.setFontName(kDraft6);
    p.setFontSize(10);
    PrintAt(1, 0.6, VoucherCompanyLine());
    PrintAt(1, 0.9, u"      VALE DE ENVASES A CONSIGNACION"_s);
    PrintAt(1, 1.4, u"     NUMERO: "_s + QString::number(number) + u" DE FECHA: "_s + fmt::FormatDate(Clock::today()));

    p.setFont(kDraft20, 10, false, false);
    PrintAt(1, 2.3, Label(u"FECHA ENTREGA"_s) + Day(h->entrega));
    PrintAt(12, 2.3, Label(u"VENDEDOR"_s) + u'[' + h->vendedor + u"] ["_s + h->nombreVendedor + u']');
    PrintAt(1, 2.7, Label(u"FECHA DEVOLUCION"_s) + Day(h->devolucion));
    PrintAt(1, 3.1, Label(u"CLIENTE"_s) + u'[' + h->cliente + u"] ["_s + h->nombreCliente + u']');
    PrintAt(1, 3.5, Label(u"DIRECCION"_s) + h->direccion);

    PrintAt(1, 4.5, u"CANTIDAD"_s);
    PrintAt(4.3, 4.5, u"CODIGO"_s);
    PrintAt(7, 4.5, u"DESCRIPCION"_s);
    PrintAt(14, 4.5, u"PRECIO/U"_s);
    PrintAt(16, 4.5, u"VALOR"_s);
    PrintAt(1, 4.7, kRule);
    p.setFontSize(8);

    // With three lines y ends at 5 + 3 × 0.38 = 6.14, which puts the total at 6.54 and the first
    // condition at 7.34.
    double y = 5;
    Money total;
    for (const VoucherPrintLine &l : lines) {
        PrintAt(1, y, Amount(l.cantidad));
        PrintAt(4.3, y, l.codigo);
        PrintAt(7, y, l.descripcion);
        PrintAt(14, y, Column12(l.precio));
        PrintAt(16, y, Column12(l.total));
        total += l.total;
        y += kLineStep;
    }
    PrintAt(1, y, kRule);
    PrintAt(14, y + 0.4, u"TOTAL: "_s);
    PrintAt(16, y + 0.4, Column12(total));
    PrintAt(1, y + 1.2, u"1.- LOS ENVASES SE ENTREGAN EN CALIDAD DE PRESTAMO Y EN PERFECTAS CONDICIONES."_s);
    PrintAt(1, y + 1.6,
            u"2.- NO SE RECIBIRAN ENVASES DISTINTOS A LOS DESPACHADOS NI DE OTROS PRODCUTOS QUE NO SEAN LOS "
            "DESPACHADOS."_s);
    PrintAt(1, y + 2, u"3.- NO SE RECIBIRAN ENVASES EN MAL ESTADO Y SE PROCEDERA A FACTURARLOS."_s);
    // Qt counts Monday as 1 and Sunday as 7, while the weekday name is asked for with Sunday as 1:
    // Sunday gives 7 % 7 + 1 = 1, Monday 2 and Saturday 7.
    const QDate back = h->devolucion.date();
    PrintAt(1, y + 2.4,
            u"4.- DE NO DEVOLVERLOS A MAS TARDAR EL DIA "_s
                + core::WeekdayNameText(back.dayOfWeek() % 7 + 1).trimmed().toUpper() + u", "_s
                + core::LongDateText(back).toUpper() + u" SE PROCEDERA A LA FACTURACION DE LOS MISMOS."_s);
    SignatureLines(y + 3.3, 0.9);
    EndJob(VoucherJobTitle);
    return true;
}

namespace {
/// The note's title, header and column titles, then the fonts of its rows.
void ReturnNoteHeading(const ReturnNote &note)
{
    print::PrinterObject &p = Printer();
    p.setFontName(kDraft6);
    p.setFontSize(10);
    PrintAt(1, 0.5, ReturnNoteCompanyLine());
    PrintAt(1, 0.9, u"     NOTA DE RECEPCION DE ENVASES"_s);
    PrintAt(1, 1.4, u"             NUMERO: "_s + QString::number(note.numero));
    p.setFont(kDraft20, 10, false, false);
    PrintAt(1, 2, u"FECHA    : "_s + Day(note.fecha));
    PrintAt(1, 2.4, u"CLIENTE  : ["_s + note.cliente + u"] ["_s + note.nombre + u']');
    PrintAt(1, 3, u"LOS ENVASES DEVUELTOS FUERON APLICADOS A LAS SIGUIENTES TRANSACCIONES:"_s);
    PrintAt(1, 3.5, u"VALE"_s);
    PrintAt(3, 3.5, u"FACTURA"_s);
    PrintAt(5, 3.5, u"CODIGO"_s);
    PrintAt(8, 3.5, u"DECRIPCION"_s);
    PrintAt(13, 3.5, u"CANTIDAD"_s);
    PrintAt(1, 3.7, kRule);
    // The row size comes last because the caller prints rows straight after the heading, on the
    // first page and after a page break alike.
    p.setFontSize(8);
}
}  // namespace

void PrintContainerReturnNote(const ReturnNote &note, const QString &printer)
{
    print::PrinterObject &p = Printer();
    p.SelectPrinterByDeviceName(printer);
    print::SetPrinterPaperLength(kPaperInches);
    ReturnNoteHeading(note);
    double y = 4;
    Money total;
    int onPage = 0;
    for (const ReturnedLine &l : note.lines) {
        // Tested before a row is printed, not after: a note of exactly 18 rows stays on one page,
        // and the 19th opens the second at y = 4. The total keeps adding across pages and is
        // printed once, under the last row.
        if (onPage == kReturnRowsPerPage) {
            p.NewPage();
            ReturnNoteHeading(note);
            y = 4;
            onPage = 0;
        }
        PrintAt(1, y, QString::number(l.vale));
        PrintAt(3, y, l.factura);
        PrintAt(5, y, l.codigo);
        PrintAt(8, y, l.descripcion);
        PrintAt(13, y, Plain(l.cantidad));
        total += l.cantidad;
        y += kLineStep;
        ++onPage;
    }
    PrintAt(1, y, kRule);
    PrintAt(11, y + 0.4, u"TOTAL ENVASES: "_s);
    PrintAt(13, y + 0.4, Plain(total));
    SignatureLines(y + 1.3, 0.9);
    PrintAt(1, y + 2.8, note.usuario);
    EndJob(ReturnNoteJobTitle);
}

}  // namespace tv::containers
