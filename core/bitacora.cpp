/*
 * Prints the audit log for a range of days and one kind of operation. Each Imprimir builds a new
 * drBitacora, gives it a source that calls kavGetLogs, fills its captions and runs it. After a
 * successful run the window is disabled while the report is shown, and the report's ReportEnd
 * enables it again through the pointer it holds. One function, bitacoraLayout, supplies the design
 * both to the reports and to the layout registry.
 */
#include "core/bitacora.h"

#include "core/dberrorbox.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/format/format.h"
#include "platform/reports/layoutregistry.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace tv::core {

using namespace reports;
using ui::named;

RowSet kavGetLogs(const db::Database &db, const QDate &fechaInicial, const QDate &fechaFinal, const QString &ref1)
{
    // Whole days: from the first day's midnight to the midnight after the last.
    db::Query q = db.prepare(QStringLiteral("SELECT FECHA, REF2, USUARIO, ISQL FROM SQL_LOGS "
                                            "WHERE REF1 = :ref AND FECHA >= :desde AND FECHA < :hasta ORDER BY FECHA"));
    q.bindCode(QStringLiteral(":ref"), ref1);
    q.bind(QStringLiteral(":desde"), QDateTime(fechaInicial, QTime(0, 0)));
    // The limit itself is excluded, so the last day counts in full to any fraction of a second:
    // for 1 to 31 March the rows run up to, but not including, 1 April 00:00. A last day before
    // the first selects nothing.
    q.bind(QStringLiteral(":hasta"), QDateTime(fechaFinal.addDays(1), QTime(0, 0)));
    q.exec();
    // The names here and the values in addRow below are matched by position, so a new column has
    // to go into both at the same place.
    RowSet rows({QStringLiteral("FECHA"), QStringLiteral("REF2"), QStringLiteral("USUARIO"), QStringLiteral("ISQL"),
                 QStringLiteral("REPORTDATE")});
    // Taken once, so every row carries the same REPORTDATE and the footer shows one time on all
    // pages. When no log row matches, the set is empty and holds no REPORTDATE.
    const QDateTime now = Clock::now();
    while (q.next())
        rows.addRow({q.dateTime(QStringLiteral("FECHA")), q.value(QStringLiteral("REF2")),
                     q.value(QStringLiteral("USUARIO")), q.value(QStringLiteral("ISQL")), now});
    return rows;
}

namespace {
Layout bitacoraLayout()
{
    const Font small{QStringLiteral("Arial"), 8};
    Layout l;
    l.name = QStringLiteral("drBitacora");
    l.title = QStringLiteral("Bitacora de Transacciones");

    Section &rh = l.add(reportHeader(QStringLiteral("ReportHeader"), 1300));
    rh.add(label(QStringLiteral("NomCorp"), {0, 0, 10800, 340}, QStringLiteral("NOMBRE DE LA EMPRESA")))
        .size(14)
        .bold()
        .center();
    rh.add(label(QStringLiteral("lTitulo"), {0, 380, 10800, 300}, QStringLiteral("Bitacora de Transacciones")))
        .size(12)
        .bold()
        .center();
    // Left blank here and filled by Imprimir, which finds lTran, lFechas, NomCorp and lUsuario by
    // name; renaming one of them means changing it there too.
    rh.add(label(QStringLiteral("lTran"), {0, 740, 10800, 240}, QString())).size(9);
    rh.add(label(QStringLiteral("lFechas"), {0, 1000, 10800, 240}, QString())).size(9);

    // The titles and the detail fields share the left edges 0, 3000, 4600 and 6000, so a column
    // has to be moved in both sections.
    Section &ph = l.add(pageHeader(QStringLiteral("PageHeader"), 420));
    ph.add(label(QStringLiteral("Label1"), {0, 80, 2900, 240}, QStringLiteral("FECHA"))).size(9).bold();
    ph.add(label(QStringLiteral("Label2"), {3000, 80, 1500, 240}, QStringLiteral("REFERENCIA"))).size(9).bold();
    ph.add(label(QStringLiteral("Label3"), {4600, 80, 1300, 240}, QStringLiteral("USUARIO"))).size(9).bold();
    ph.add(label(QStringLiteral("Label4"), {6000, 80, 4800, 240}, QStringLiteral("BITACORA"))).size(9).bold();
    ph.add(line(QStringLiteral("Line1"), 0, 360, 10800, 360));

    Section &d = l.add(detail(QStringLiteral("Detail"), 270));
    d.add(field(QStringLiteral("Field1"), {0, 20, 2900, 230}, QStringLiteral("FECHA"),
                QStringLiteral("dd-MMM-yyyy  HH:MM:SS  AMPM")))
        .withFont(small);
    d.add(field(QStringLiteral("Field2"), {3000, 20, 1500, 230}, QStringLiteral("REF2"))).withFont(small);
    d.add(field(QStringLiteral("Field3"), {4600, 20, 1300, 230}, QStringLiteral("USUARIO"))).withFont(small);
    // The logged text can be longer than one line, and grow lets the field exceed the 230 given
    // here; the other columns keep their height.
    d.add(field(QStringLiteral("Field4"), {6000, 20, 4800, 230}, QStringLiteral("ISQL"))).withFont(small).grow();

    Section &pf = l.add(pageFooter(QStringLiteral("PageFooter"), 720));
    pf.add(line(QStringLiteral("Line4"), 0, 40, 10800, 40));
    pf.add(image(QStringLiteral("Image1"), {0, 100, 560, 560}, QImage()));
    pf.add(field(QStringLiteral("Field13"), {700, 120, 3200, 230}, QStringLiteral("REPORTDATE"),
                 QStringLiteral("dd-MMM-yyyy   HH:MM:SS")))
        .withFont(small);
    pf.add(label(QStringLiteral("lUsuario"), {700, 380, 3200, 230}, QString())).withFont(small);
    pf.add(label(QStringLiteral("Label15"), {7600, 120, 900, 230}, QStringLiteral("PAGINA:"))).withFont(small).bold();
    pf.add(pageNumber(QStringLiteral("Field11"), {8500, 120, 600, 230})).withFont(small).right();
    pf.add(label(QStringLiteral("Label16"), {9200, 120, 500, 230}, QStringLiteral("DE:"))).withFont(small).bold();
    pf.add(pageCount(QStringLiteral("Field12"), {9700, 120, 600, 230})).withFont(small).right();
    return l;
}
}  // namespace

// Inside this class the name frmBitacora means the member that points to the opener, and it hides
// the window class of the same name.
drBitacora::drBitacora(QWidget *opener) : BandedReport(bitacoraLayout()), frmBitacora(opener) {}

// On a page 12240 twips wide, two side margins of 720 leave 10800, the width to which the header
// labels and the rules are drawn.
void drBitacora::ReportStart() { layout().margins = Margins::all(720); }

void drBitacora::ReportEnd()
{
    // The window deletes itself on close, so it may be gone before the report ends; the QPointer
    // is null in that case.
    if (frmBitacora) frmBitacora->setEnabled(true);
}

frmBitacora::frmBitacora(QWidget *parent) : ui::Form(QStringLiteral("frmBitacora"), parent)
{
    setAttribute(Qt::WA_DeleteOnClose, true);  // created by the menu, unloaded on close
    setWindowTitle(QStringLiteral("Bitacora de Transacciones"));
    auto *grid = new QGridLayout(this);
    Label1 = named(new QLabel(QStringLiteral("FECHA INICIAL:"), this), "Label1");
    fInicial = named(new ui::DatePicker(this), "fInicial");
    Label2 = named(new QLabel(QStringLiteral("FECHA FINAL:"), this), "Label2");
    fFinal = named(new ui::DatePicker(this), "fFinal");
    Label3 = named(new QLabel(QStringLiteral("TRANSACCION:"), this), "Label3");
    cbTran = named(new QComboBox(this), "cbTran");
    btImprimir = named(new QPushButton(QStringLiteral("Imprimir"), this), "btImprimir");
    btRegresar = named(new QPushButton(QStringLiteral("Salida"), this), "btRegresar");
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(fInicial, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(fFinal, 1, 1);
    grid->addWidget(Label3, 2, 0);
    grid->addWidget(cbTran, 2, 1);
    auto *buttons = new QHBoxLayout();
    buttons->addWidget(btImprimir);
    buttons->addWidget(btRegresar);
    grid->addLayout(buttons, 3, 0, 1, 2);

    // Loading: the first of this month to today, the first kind.
    const QDate today = Clock::today();
    // Both dates come from a single reading of the clock, so they belong to the same month even if
    // midnight passes meanwhile.
    fInicial->setDate(QDate(today.year(), today.month(), 1));
    fFinal->setDate(today);
    // The leading digit is significant: Imprimir picks the kind by the first character of the
    // text, so renumbering these items changes what is printed.
    cbTran->addItems({QStringLiteral("1.- CHEQUES POSTFECHADOS"), QStringLiteral("2.- DEPOSITOS")});
    cbTran->setCurrentIndex(0);

    connect(btImprimir, &QPushButton::clicked, this, &frmBitacora::Imprimir);
    connect(btRegresar, &QPushButton::clicked, this, &QWidget::close);
}

void frmBitacora::Imprimir()
{
    const QString text = cbTran->currentText();
    // The result is compared with REF1 in SQL_LOGS, so these codes must match what is stored
    // there, not the wording of the combo box.
    const QString kind = text.startsWith(u'1')   ? QStringLiteral("CHEPOS")
                         : text.startsWith(u'2') ? QStringLiteral("DEPOSITOS")
                                                 : QString();
    const QDate from = fInicial->date();
    const QDate to = fFinal->date();

    auto *r = new drBitacora(this);
    const db::Database db = mainDb();
    // Everything is captured by value, because the report keeps the source after the local
    // variables of this call are gone.
    r->dcRepo.setSource([db, from, to, kind] { return kavGetLogs(db, from, to, kind); });
    // The captions are set before Run, since the run is what generates the pages that show them.
    r->Controls(QStringLiteral("NomCorp")).caption = ctx().CorporateName;
    r->Controls(QStringLiteral("lUsuario")).caption = ctx().SessionUserCode;
    r->Controls(QStringLiteral("lFechas")).caption =
        QStringLiteral("DEL: ") + fmt::FormatDate(from) + QStringLiteral("  AL: ") + fmt::FormatDate(to);
    r->Controls(QStringLiteral("lTran")).caption = QStringLiteral("TRANSACCION: ") + text;
    if (!RunShowingDbError(this, QStringLiteral("NO SE PUDO GENERAR EL REPORTE"), [r] { r->Run(); })) {
        // The report was never shown and report_ does not point to it yet, so it can be deleted
        // directly. The window has not been disabled at this point and needs no restoring.
        delete r;
        return;
    }
    // Disabled only after the run has succeeded, and before Show, so that a second Imprimir cannot
    // start until ReportEnd enables the window again.
    setEnabled(false);
    report_ = r;
    r->Show();
}

// The window has no parent and deletes itself on close, so the returned pointer is good only until
// then.
frmBitacora *OpenBitacora(QWidget *menu)
{
    auto *w = new frmBitacora();
    ui::OpenFromMenu(menu, w);
    return w;
}

// Passes the function itself and not a finished layout, so a change in bitacoraLayout reaches both
// the registry and the printed report.
void RegisterBitacoraLayouts() { reports::RegisterLayouts({bitacoraLayout}); }

}  // namespace tv::core
