/*
 * Prints the rows of kavGetContra's second form, one per document, with grand totals of the money
 * columns. One column table drives the headings, the detail fields and the totals, so the three
 * stay aligned. The form resets its criteria each time it is shown; Imprimir copies them into a
 * ContraWithout, gives the frame a source that queries with that copy, writes the captions and
 * starts the run last. The frame is made at the first print and reused while it lives.
 */
#include "reports/receivables/contra2.h"
#include "platform/db/dialect.h"

#include "core/dberrorbox.h"
#include "core/helpers.h"
#include "core/reportwindow.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/format/format.h"
#include "platform/reports/layoutregistry.h"
#include "platform/ui/widgets.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace tv::receivables_reports {

using namespace reports;
using core::ctx;

namespace {
// Printable width: a page 12240 wide less two margins of 720 leaves 10800, which is also where the
// last column ends (9500 + 1300).
constexpr int kWidth = 12240 - 2 * 720;
constexpr int kLine = 240;
const Font kText{u"Arial"_s, 8};
const Font kBold{u"Arial"_s, 8, true};

// `column` names the row set's column and also ends the control names (hVALOR, fVALOR, tVALOR), so
// listing a column twice would give two controls one name. A null heading prints no title.
struct Column {
    const char16_t *heading, *column, *format;
    int left, width;
    Align align;
};
// clang-format off
const Column kColumns[] = {
    {u"NUMERO", u"NUMERO", u"", 0, 900, Align::Right},
    {u"FECHA", u"FECHA", u"dd-MMM-yyyy", 1000, 1150, Align::Center},
    {u"VENCE", u"VENCE", u"dd-MMM-yyyy", 2200, 1150, Align::Center},
    {u"CLIENTE", u"CLIENTE", u"", 3400, 700, Align::Left},
    {nullptr, u"NOMBRE", u"", 4150, 2800, Align::Left},
    {u"VALOR", u"VALOR", u"#,##0.00", 7000, 1200, Align::Right},
    {u"SALDO", u"SALDO", u"#,##0.00", 8250, 1200, Align::Right},
    {u"PROVISION", u"POSTFECHADOS", u"#,##0.00", 9500, 1300, Align::Right},
};
// clang-format on
constexpr int kAmountsLeft = 7000;
QString s(const char16_t *t) { return QString::fromUtf16(t); }

Layout contra2Layout()
{
    Layout l;
    l.name = u"drCxC_Contra2"_s;
    l.title = u"Reporte de Documentos sin Contraseña"_s;
    // Imprimir looks these labels up by name to write the title, the transaction and the range, so
    // a rename has to be made in both places.
    core::AddReportHeaderBlock(l, kWidth, u"lTitulo"_s, {u"lTran"_s, u"lFechas"_s}, false);

    Section &ph = l.add(pageHeader(u"PageHeader"_s, 320));
    for (const Column &c : kColumns) {
        if (!c.heading) continue;
        // CLIENTE stands over the code and the name.
        const int width = s(c.column) == u"CLIENTE"_s ? 3550 : c.width;
        // The widened CLIENTE heading runs from 3400 to 6950, exactly the right edge of NOMBRE
        // (4150 + 2800).
        ph.add(label(u"h"_s + s(c.column), {c.left, 20, width, kLine}, s(c.heading))).withFont(kBold).align = c.align;
    }
    ph.add(line(u"lnTitulos"_s, 0, 290, kWidth, 290));

    Section &d = l.add(detail(u"Detail"_s, kLine));
    for (const Column &c : kColumns)
        d.add(field(u"f"_s + s(c.column), {c.left, 0, c.width, kLine}, s(c.column), s(c.format))).withFont(kText).align =
            c.align;

    core::AddPageFooterBlock(l, kWidth);

    // The position decides what is totalled: each column starting at 7000 or further right gets a
    // sum over the whole report, today VALOR, SALDO and POSTFECHADOS. A column that cannot be
    // added up must stay left of that.
    Section &rf = l.add(reportFooter(u"ReportFooter"_s, 420));
    rf.add(line(u"lnTotal1"_s, kAmountsLeft, 30, kWidth, 30));
    rf.add(line(u"lnTotal2"_s, kAmountsLeft, 60, kWidth, 60));
    for (const Column &c : kColumns)
        if (c.left >= kAmountsLeft)
            rf.add(field(u"t"_s + s(c.column), {c.left, 120, c.width, kLine}, s(c.column), s(c.format)))
                .withFont(kBold)
                .right()
                .sum(SumScope::Report);
    return l;
}

core::BandedSetup contra2Setup()
{
    core::BandedSetup s;
    s.disablesOpener = true;
    return s;
}
}  // namespace

drCxC_Contra2::drCxC_Contra2(QWidget *window) : BandedFrame(contra2Layout(), contra2Setup(), window) {}

void RegisterContra2Layouts() { reports::RegisterLayouts({contra2Layout}); }

frmCXC_ContraR2::frmCXC_ContraR2() : ui::Form(u"frmCXC_ContraR2"_s)
{
    setWindowTitle(u"Reporte de Documentos sin Contraseña"_s);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    fInicial = ReportDatePicker(this, "fInicial");
    fFinal = ReportDatePicker(this, "fFinal");
    cbTran = ui::named(new QComboBox(this), "cbTran");
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(u"FECHA INICIAL:"_s, this), 0, 0);
    grid->addWidget(fInicial, 0, 1);
    grid->addWidget(new QLabel(u"FECHA FINAL:"_s, this), 1, 0);
    grid->addWidget(fFinal, 1, 1);
    grid->addWidget(new QLabel(u"TRANSACCION:"_s, this), 2, 0);
    grid->addWidget(cbTran, 2, 1);
    grid->addLayout(core::PrintButtons(this, btImprimir, btRegresar), 3, 0, 1, 2);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    connect(btImprimir, &QPushButton::clicked, this, &frmCXC_ContraR2::Imprimir);
}

// The dates are set before the database is read, so they are in place even if the list cannot be
// loaded. On 17 March the range starts as 1 March to 17 March.
void frmCXC_ContraR2::onShow()
{
    const QDate today = Clock::today();
    fInicial->setDate(QDate(today.year(), today.month(), 1));
    fFinal->setDate(today);
    cbTran->clear();
    core::RunShowingDbError(this, u"NO SE PUDO LEER LOS DATOS DEL REPORTE"_s, [&] {
        // Each entry starts with the code padded to five characters, because Imprimir cuts it back
        // out with left(5) and trims the blanks. CODIGO settles the order of equal descriptions.
        db::Query q =
            core::mainDb().prepare(u"SELECT CODIGO, DESCRIPCION FROM CXC_TRANSACCIONES WHERE TIPO2 = 'F' ORDER BY "_s
                                   + db::spanish(u"DESCRIPCION"_s) + u", CODIGO"_s);
        q.exec();
        while (q.next()) cbTran->addItem(core::PadText(q.text(0), 5, true) + u" - "_s + q.text(1));
    });
    if (cbTran->count()) cbTran->setCurrentIndex(0);
}

void frmCXC_ContraR2::Imprimir()
{
    // One copy of the criteria serves the query, the date caption and lastCall(), so changing the
    // boxes later does not alter this run.
    const ContraWithout call{fInicial->date(), fFinal->date(), cbTran->currentText().left(5).trimmed()};
    call_ = call;
    // The QPointer turns null once the frame is destroyed, and a new one is made then. A living
    // frame is reused, which is why the source and every caption below are written again at each
    // print.
    if (!report_) report_ = new drCxC_Contra2(this);
    drCxC_Contra2 *r = report_;
    const db::Database db = core::mainDb();
    // Captured by value, so the source does not depend on this method's locals after it returns.
    r->dcRepo.setSource([db, call] { return kavGetContra(db, call); });
    r->Controls(u"NomCorp"_s).caption = ctx().CorporateName;
    r->Controls(u"lTitulo"_s).caption = u"Documentos sin Contraseña"_s;
    r->Controls(u"lUsuario"_s).caption = ctx().SessionUserCode;
    r->Controls(u"lFechas"_s).caption = u"DEL: "_s + fmt::FormatDate(call.fechaInicial, u"dd-MMM-yyyy"_s) + u"  AL: "_s
                                        + fmt::FormatDate(call.fechaFinal, u"dd-MMM-yyyy"_s);
    r->Controls(u"lTran"_s).caption = u"TRANSACCION: "_s + cbTran->currentText();
    r->Start(u"NO SE PUDO GENERAR EL REPORTE"_s);
}

}  // namespace tv::receivables_reports
