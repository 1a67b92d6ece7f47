/*
 * Prints a checklist of documents with a balance, grouped by client, for a range of clients and
 * one currency. DocumentsLayout lays out the page, the form collects the criteria, and Imprimir
 * joins the two: it has the work rows written under a run id, hands that id and the rows to a new
 * report, fills the captions and shows it. Captions are set by control name, so a label renamed in
 * the layout must be renamed in Imprimir too.
 */
#include "reports/receivables/documentos_window.h"

#include "core/reportwindow.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/format/format.h"
#include "platform/ui/widgets.h"
#include "reports/receivables/aging.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace tv::receivables_reports {

using namespace reports;
using core::ctx;

namespace {
// Names the command both when the work rows are fetched and when they are handed to the report, so
// the two uses cannot drift apart.
const QString kCommand = u"CC_ENC"_s;
// In twips (1440 to the inch) a letter page is 12240 wide; less 720 on each side that leaves
// 10800.
constexpr int kWidth = 10800;  // portrait letter, margins of 720 twips
constexpr int kLine = 250;
const Font kText{u"Arial"_s, 8};
const Font kBold{u"Arial"_s, 8, true};

// One entry places both the heading in the group header and the field in the detail, so a column
// moved or resized here stays aligned in both. An empty format leaves the value without one.
struct Column {
    const char16_t *heading, *name, *column, *format;
    int left, width;
    Align align;
};
// clang-format off
const Column kColumns[] = {
    {u"TRANSACCION", u"tTransaccion", u"TRANSACCION", u"", 0, 4000, Align::Left},
    {u"NUMERO", u"tNumero", u"NUMERO", u"", 4100, 1000, Align::Right},
    {u"F/EMISION", u"tFecha", u"FECHA", u"dd-mmm-yy", 5250, 1100, Align::Center},
    {u"F/VENCE", u"tVence", u"FVENCIMIENTO", u"dd-mmm-yy", 6450, 1100, Align::Center},
    {u"SALDO", u"tSaldo", u"SALDO", u"#,##0.00", 7650, 1500, Align::Right},
};
// clang-format on
constexpr int kSi = 9400, kNo = 10150, kBox = 550;

QString s(const char16_t *t) { return QString::fromUtf16(t); }
}  // namespace

Layout DocumentsLayout()
{
    Layout l;
    l.name = u"drCXC_Documentos"_s;
    l.title = u"Inventario de Documentos Con Saldo"_s;
    l.margins = Margins::all(720);
    l.add(reportHeader(u"ReportHeader"_s, 0));

    Section &ph = l.add(pageHeader(u"CABECERA"_s, 1500));
    ph.add(label(u"lNomCom"_s, {0, 0, kWidth, 330}, QString())).withFont(kBold).size(12).center();
    ph.add(label(u"lReporte"_s, {0, 360, kWidth, 280}, QString())).withFont(kBold).size(10).center();
    ph.add(label(u"lClientes"_s, {0, 680, kWidth, kLine}, QString())).withFont(kText);
    ph.add(label(u"lFechas"_s, {0, 940, kWidth, kLine}, QString())).withFont(kText);
    ph.add(label(u"lMoneda"_s, {0, 1200, kWidth, kLine}, QString())).withFont(kText);

    Section &gh = l.add(groupHeader(u"CC_ENC_Header"_s, 680));
    gh.add(field(u"tCliente"_s, {0, 60, 1000, kLine}, u"CLIENTE"_s)).withFont(kBold);
    gh.add(field(u"tNombre"_s, {1100, 60, 7000, kLine}, u"NOMBRE"_s)).withFont(kBold);
    for (const Column &c : kColumns) {
        // Heading names come from the field names by swapping the first letter: tNumero gives
        // hNumero. A name in kColumns therefore needs its one-letter prefix.
        Control &h = gh.add(label(u"h"_s + s(c.name).mid(1), {c.left, 360, c.width, kLine}, s(c.heading)));
        h.withFont(kBold).align = c.align;
    }
    gh.add(label(u"hSi"_s, {kSi, 360, kBox, kLine}, u"SI"_s)).withFont(kBold).center();
    gh.add(label(u"hNo"_s, {kNo, 360, kBox, kLine}, u"NO"_s)).withFont(kBold).center();
    gh.add(line(u"lnCliente"_s, 0, 640, kWidth, 640));

    Section &d = l.add(detail(u"CC_DET_Detail"_s, 300));
    for (const Column &c : kColumns)
        d.add(field(s(c.name), {c.left, 25, c.width, kLine}, s(c.column), s(c.format))).withFont(kText).align = c.align;
    // The boxes are bound to no column, so they print the same on every row. SI runs from 9400 to
    // 9950 and NO from 10150 to 10700, clear of SALDO, which ends at 9150, and inside the 10800
    // width.
    d.add(shape(u"bSi"_s, {kSi, 25, kBox, kLine}, QColor(), Qt::black));
    d.add(shape(u"bNo"_s, {kNo, 25, kBox, kLine}, QColor(), Qt::black));

    Section &gf = l.add(groupFooter(u"CC_ENC_Footer"_s, 120));
    gf.add(line(u"lnFinCliente"_s, 0, 60, kWidth, 60));

    AddCommonPageFooter(l, u"PIEPAGINA"_s, kWidth);
    l.add(reportFooter(u"ReportFooter"_s, 0));
    return l;
}

drCXC_Documentos::drCXC_Documentos(QWidget *opener) : ReceivableReport(DocumentsLayout(), opener) {}

frmCXC_Documentos::frmCXC_Documentos() : ui::Form(u"frmCXC_Documentos"_s)
{
    setWindowTitle(u"Inventario de Documentos Con Saldo"_s);
    const ClientRange range = ClientRangeBoxes(this);
    cInicial = range.cInicial;
    cFinal = range.cFinal;
    tMoneda = CurrencyList(this);
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(u"CLIENTE INICIAL:"_s, this), 0, 0);
    grid->addWidget(cInicial, 0, 1);
    grid->addWidget(new QLabel(u"CLIENTE FINAL:"_s, this), 1, 0);
    grid->addWidget(cFinal, 1, 1);
    grid->addWidget(new QLabel(u"MONEDA:"_s, this), 2, 0);
    grid->addWidget(tMoneda, 2, 1);
    // btImprimir has no value until this call, so the connect below has to come after it.
    grid->addLayout(core::PrintButtons(this, btImprimir, btRegresar), 3, 0, 1, 2);
    connect(btImprimir, &QPushButton::clicked, this, &frmCXC_Documentos::Imprimir);
}

void frmCXC_Documentos::onShow()
{
    // The range built in the constructor was local to it, so it is put together again from the two
    // boxes the form kept.
    const ClientRange range{cInicial, cFinal};
    LoadCriteria(this, tMoneda, &range);
}

void frmCXC_Documentos::Imprimir()
{
    const QString first = cInicial->text(), last = cFinal->text(), currency = ChosenCurrency(tMoneda);
    // The callback captures the criteria by reference and receives the run id under which to
    // write. When the run comes back false the method ends here: no report is created and report_
    // keeps its earlier value.
    const WorkTableRun run = FillWorkTables(
        this, u"NO SE PUDO GENERAR EL REPORTE"_s, kCommand, AgingWorkTables(),
        [&](const QString &runId) { kavCCDocumentos(core::mainDb(), currency, first, last, runId); }, DocumentsShape);
    if (!run) return;
    auto *r = new drCXC_Documentos(this);
    r->setRun(run.runId, AgingWorkTables());
    r->setCommandRows(kCommand, run.rows);
    r->Controls(u"lNomCom"_s).caption = ctx().AgencyName;
    r->Controls(u"lReporte"_s).caption = u"REPORTE DE INVENTARIO DE DOCUMENTOS CON SALDO"_s;
    r->Controls(u"lClientes"_s).caption = ClientsCaption(first, last);
    // No date is passed to kavCCDocumentos above; this caption simply states the day of printing.
    r->Controls(u"lFechas"_s).caption = u"AL: "_s + fmt::FormatDate(Clock::today(), u"dd-MMM-yyyy"_s);
    r->Controls(u"lMoneda"_s).caption = CurrencyCaption(tMoneda);
    r->Controls(u"lUsuario"_s).caption = ctx().SessionUserCode;
    // report_ is a QPointer, so it turns null by itself once the report is destroyed, and report()
    // then returns null.
    report_ = r;
    ShowReport(this, r);
}

}  // namespace tv::receivables_reports
