/*
 * Builds the aging layout and drives the two ways of filling it. The criteria window turns its
 * boxes into an AgingCriteria, has kavAntiguedad write the matching documents to the work tables
 * under a run id, and hands the rows read back to a drAntik2. The general report writes no work
 * rows: it reads the agency's views through GeneralAgingShape and hands the result to the same
 * layout under the same command name. Both paths set the heading captions by control name, so
 * those names must stay as AgingLayout gives them, and a failed read ends either path before a
 * layout is created.
 */
#include "reports/receivables/aging_window.h"

#include "core/dberrorbox.h"
#include "core/helpers.h"
#include "core/reportenv.h"
#include "core/reportwindow.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/format/format.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <string_view>

using namespace Qt::StringLiterals;

namespace tv::receivables_reports {

using namespace reports;
using core::ctx;

namespace {
// Both print paths hand their rows to the layout under this command name, so it has to be the same
// in each.
const QString kCommand = u"Ant01a"_s;
// Landscape letter is 15840 twips across, and 15840 - 2 * 500 = 14840. The last column ends
// exactly there (13630 + 1210), so widening one column means narrowing or moving others.
constexpr int kWidth = 14840;  // landscape letter, margins of 500 twips
constexpr int kLine = 230;
const Font kText{u"Arial"_s, 7};
const Font kBold{u"Arial"_s, 7, true};
const QString kAmount = u"#,##0.00"_s;
const QString kDate = u"dd-mmm-yy"_s;

// One printed column. The same table places the page headings, the detail fields and the footer
// sums, which keeps the three aligned; a change to a left or width moves all of them together.
struct Column {
    const char16_t *heading;  // over the column (null: none)
    // The detail control's name, which starts with "t", and the row column it reads.
    const char16_t *name, *column;
    int left, width;
    // Decides alignment and format, and whether the footers sum the column: only Amount columns
    // are summed.
    enum Kind { Text, Number, Date, Amount } kind;
};
// clang-format off
const Column kColumns[] = {
    {u"Transaccion", u"tTransaccion", u"Transaccion", 0, 500, Column::Text},
    {nullptr, u"tDescripcion", u"DESCRIPCION", 520, 2200, Column::Text},
    {nullptr, u"tNumero", u"Numero", 2740, 800, Column::Number},
    {u"Fecha", u"tFecha", u"Fecha", 3560, 900, Column::Date},
    {u"Vence", u"tVence", u"FVencimiento", 4480, 900, Column::Date},
    {u"DD", u"tDias", u"DIAS", 5400, 450, Column::Number},
    {u"DE", u"tDiasEmitida", u"DIAS_EMITIDA", 5870, 500, Column::Number},
    {u"DV", u"tDiasVencida", u"DIAS_VENCIDA", 6390, 500, Column::Number},
    {u"Postfechados", u"tPostfe", u"POSTFE", 6910, 1100, Column::Amount},
    {u"Saldo Actual", u"tSaldo", u"Saldo", 8030, 1100, Column::Amount},
    {u"Saldo Vigente", u"tCorriente", u"TCORRIENTE", 9150, 1100, Column::Amount},
    {u"a 30 Dias", u"t30", u"T30", 10270, 1100, Column::Amount},
    {u"a 60 Dias", u"t60", u"T60", 11390, 1100, Column::Amount},
    {u"a 90 Dias", u"t90", u"T90", 12510, 1100, Column::Amount},
    {u"a 120 Dias o Mas", u"t120", u"T120", 13630, 1210, Column::Amount},
};
// clang-format on

QString s(const char16_t *t) { return QString::fromUtf16(t); }

// Numbers and amounts go right and dates go to the centre; text keeps the control's own alignment.
// Headings and detail fields both pass through here, so a heading sits over its values.
Control &aligned(Control &c, Column::Kind kind)
{
    if (kind == Column::Amount || kind == Column::Number) c.right();
    if (kind == Column::Date) c.center();
    return c;
}

// The sums of the seven amount columns, in `section`, named with `prefix`.
void sums(Section &section, const QString &prefix, int top, SumScope scope)
{
    // The prefix keeps the two footers' controls apart: the balance sum is gSaldo in the client
    // footer and rSaldo in the report footer. Each sum takes its column's left and width, so it
    // prints right under the figures it adds.
    for (const Column &c : kColumns) {
        if (c.kind != Column::Amount) continue;
        section.add(field(prefix + s(c.column), {c.left, top, c.width, kLine}, s(c.column), kAmount))
            .withFont(kBold)
            .right()
            .sum(scope);
    }
}
}  // namespace

// Sections are added from the top of the report to its end. Labels created with an empty caption
// are placeholders that the print paths fill by name once the layout exists.
Layout AgingLayout()
{
    Layout l;
    l.name = u"drAntik2"_s;
    l.title = u"Reporte de Saldos por Antiguedad"_s;
    l.orientation = QPageLayout::Landscape;
    // These margins are already taken off in kWidth; changing one without the other makes the
    // lines and the last column miss the printable width.
    l.margins = Margins::all(500);

    Section &rh = l.add(reportHeader(u"ReportHeader"_s, 1000));
    rh.add(label(u"lFechaImp"_s, {0, 0, 1200, kLine}, u"%d"_s)).withFont(kText);
    rh.add(label(u"lHoraImp"_s, {0, kLine, 1200, kLine}, u"%t"_s)).withFont(kText);
    rh.add(label(u"lNomCom"_s, {1500, 0, kWidth - 3000, 330}, QString())).withFont(kBold).size(12).center();
    rh.add(label(u"lTitulo"_s, {1500, 400, kWidth - 3000, 280}, QString())).withFont(kBold).size(9).center();
    // Holds the ticked buckets, which only the criteria window fills in; the general report leaves
    // it blank.
    rh.add(label(u"lAnt"_s, {kWidth - 1500, 0, 1500, kLine}, QString())).withFont(kText).right();

    Section &ph = l.add(pageHeader(u"PageHeader"_s, 320));
    for (const Column &c : kColumns) {
        if (!c.heading) continue;
        // This heading also spans the description column, which has none of its own: 520 + 2200 =
        // 2720. The string_view makes the comparison one of text; comparing the bare pointers
        // would not be reliable.
        const int width = c.column == std::u16string_view(u"Transaccion") ? 2720 : c.width;
        // Dropping the leading "t" turns tFecha into hFecha, so the heading and the detail field
        // have different names.
        aligned(ph.add(label(u"h"_s + s(c.name).mid(1), {c.left, 20, width, kLine}, s(c.heading))).withFont(kBold),
                c.kind);
    }
    ph.add(line(u"lnCabecera"_s, 0, 290, kWidth, 290));

    // Printed from the client's row, where DIAS is the credit days; the detail's DIAS column comes
    // from the document's row instead.
    Section &gh = l.add(groupHeader(u"Ant01a_Header"_s, 520));
    gh.add(field(u"tCliente"_s, {0, 40, 800, kLine}, u"CLIENTE"_s)).withFont(kBold);
    gh.add(field(u"tNombre"_s, {850, 40, 4400, kLine}, u"NOMBRE"_s)).withFont(kBold);
    gh.add(label(u"lDiasCredito"_s, {5400, 40, 1300, kLine}, u"DIAS CREDITO:"_s)).withFont(kBold);
    gh.add(field(u"tDiasCredito"_s, {6700, 40, 500, kLine}, u"DIAS"_s)).withFont(kText).right();
    gh.add(label(u"lLimite"_s, {7500, 40, 1700, kLine}, u"LIMITE DE CREDITO:"_s)).withFont(kBold);
    gh.add(field(u"tLimite"_s, {9200, 40, 1300, kLine}, u"LIMITE"_s, kAmount)).withFont(kText).right();
    gh.add(field(u"tJuridico"_s, {10800, 40, 1800, kLine}, u"JURIDICO"_s)).withFont(kBold);
    gh.add(line(u"lnCliente"_s, 0, 330, kWidth, 330));

    Section &d = l.add(detail(u"Ant01b_Detail"_s, kLine));
    for (const Column &c : kColumns) {
        // Text and plain numbers get an empty format; only amounts and dates carry one.
        const QString format = c.kind == Column::Amount ? kAmount : c.kind == Column::Date ? kDate : QString();
        aligned(d.add(field(s(c.name), {c.left, 0, c.width, kLine}, s(c.column), format)).withFont(kText), c.kind);
    }

    Section &gf = l.add(groupFooter(u"Ant01a_Footer"_s, 400));
    // Index 8 is Postfechados, the first amount column (left 6910), so the line starts where the
    // sums do. Inserting a column before it in kColumns shifts this index, here and in the two
    // lines that close the report.
    gf.add(line(u"lnTotalCliente"_s, kColumns[8].left, 30, kWidth, 30));
    gf.add(label(u"lTotalCliente"_s, {4480, 80, 2300, kLine}, u"TOTAL CLIENTE..."_s)).withFont(kBold);
    sums(gf, u"g"_s, 80, SumScope::Auto);

    Section &pf = l.add(pageFooter(u"PageFooter"_s, 400));
    pf.add(line(u"lnPie"_s, 0, 40, kWidth, 40));
    pf.add(label(u"lPagina"_s, {kWidth - 2600, 100, 2600, kLine}, u"PAGINA %p DE %P"_s)).withFont(kText).right();

    Section &rf = l.add(reportFooter(u"TOTALES"_s, 520));
    rf.add(line(u"lnTotales1"_s, 0, 30, kWidth, 30));
    rf.add(label(u"xTotal"_s, {0, 110, 6800, kLine}, u"TOTAL GENERAL..."_s)).withFont(kBold);
    // The same seven sums as in the client footer, but with the report's scope, so they run over
    // all clients.
    sums(rf, u"r"_s, 110, SumScope::Report);
    rf.add(line(u"lnTotales2"_s, kColumns[8].left, 400, kWidth, 400));
    rf.add(line(u"lnTotales3"_s, kColumns[8].left, 440, kWidth, 440));
    return l;
}

drAntik2::drAntik2(QWidget *opener) : ReceivableReport(AgingLayout(), opener) {}

// Creates the boxes and wires them, but leaves the starting values to onShow. The two options
// share a button group, so choosing one clears the other.
frmCXC_Antiguedad::frmCXC_Antiguedad() : ui::Form(u"frmCXC_Antiguedad"_s)
{
    setWindowTitle(u"Reporte de Saldos por Antiguedad"_s);
    opCodigo = ui::named(new QRadioButton(u"Por Codigo"_s, this), "opCodigo");
    opAlfa = ui::named(new QRadioButton(u"Alfabetico"_s, this), "opAlfa");
    auto *options = new QButtonGroup(this);
    options->addButton(opCodigo);
    options->addButton(opAlfa);
    const ClientRange range = ClientRangeBoxes(this);
    cInicial = range.cInicial;
    cFinal = range.cFinal;
    nInicial = ui::named(new QLineEdit(this), "nInicial");
    nFinal = ui::named(new QLineEdit(this), "nFinal");
    // One character is enough here: by name, the range runs over initials and not whole names.
    ui::LimitTyping(nInicial, 1);
    ui::LimitTyping(nFinal, 1);
    tFecha = ReportDatePicker(this, "tFecha");
    tMoneda = CurrencyList(this);
    auto box = [this](const QString &caption, const char *name) {
        return ui::named(new QCheckBox(caption, this), name);
    };
    d0 = box(u"Vigente"_s, "d0");
    d30 = box(u"De 1 a 30 Dias"_s, "d30");
    d60 = box(u"De 31 a 60 Dias"_s, "d60");
    d90 = box(u"De 61 a 90 Dias"_s, "d90");
    d120 = box(u"De 91 en adelante"_s, "d120");
    chkSal = box(u"SALDOS VIGENTES:"_s, "chkSal");
    chkApli = box(u"SALDOS A FAVOR:"_s, "chkApli");
    chkJuridico = box(u"SOLO CTA. JURIDICO:"_s, "chkJuridico");
    // The reversed direction puts the caption to the left of its box, in line with the captions
    // ending in a colon.
    for (QCheckBox *c : {chkSal, chkApli, chkJuridico}) c->setLayoutDirection(Qt::RightToLeft);

    auto *grid = new QGridLayout;
    grid->addWidget(opCodigo, 0, 1);
    grid->addWidget(opAlfa, 0, 2);
    grid->addWidget(new QLabel(u"CLIENTE INICIAL:"_s, this), 1, 0);
    grid->addWidget(cInicial, 1, 1);
    grid->addWidget(nInicial, 1, 2);
    grid->addWidget(new QLabel(u"CLIENTE FINAL:"_s, this), 2, 0);
    grid->addWidget(cFinal, 2, 1);
    grid->addWidget(nFinal, 2, 2);
    grid->addWidget(new QLabel(u"FECHA INICIAL:"_s, this), 3, 0);
    grid->addWidget(tFecha, 3, 1, 1, 2);
    grid->addWidget(new QLabel(u"MONEDA:"_s, this), 4, 0);
    grid->addWidget(tMoneda, 4, 1, 1, 2);

    auto *buckets = new QGroupBox(u"MARQUE LA ANTIGUEDAD QUE DESEA VER"_s, this);
    auto *bl = new QVBoxLayout(buckets);
    for (QCheckBox *c : {d0, d30, d60, d90, d120}) bl->addWidget(c);

    auto *kinds = new QVBoxLayout;
    for (QCheckBox *c : {chkSal, chkApli, chkJuridico}) kinds->addWidget(c);

    auto *main = new QVBoxLayout(this);
    main->addLayout(grid);
    main->addWidget(buckets);
    main->addLayout(kinds);
    main->addLayout(core::PrintButtons(this, btImprimir, btRegresar));
    SearchField(this, cInicial, 69);
    SearchField(this, cFinal, 70);
    connect(btImprimir, &QPushButton::clicked, this, &frmCXC_Antiguedad::Imprimir);
    // Only the chosen option's range takes typing, so Enter walks the codes
    // under "Por Codigo" and the initials under "Alfabetico", never the other pair.
    ui::BoxesOfOption(opCodigo, {cInicial, cFinal});
    // Both pairs of boxes exist all the time; the option decides which can be typed in, and
    // criteria() reads the pair of that same option.
    ui::BoxesOfOption(opAlfa, {nInicial, nFinal});
}

// Puts the whole form back to its starting state: code range, today's date, every bucket and both
// balance kinds ticked, legal collection off. Choices left from an earlier showing are therefore
// not kept.
void frmCXC_Antiguedad::onShow()
{
    opCodigo->setChecked(true);
    const ClientRange range{cInicial, cFinal};
    LoadCriteria(this, tMoneda, &range);
    tFecha->setDate(Clock::today());
    for (QCheckBox *c : {d0, d30, d60, d90, d120, chkSal, chkApli}) c->setChecked(true);
    chkJuridico->setChecked(false);
}

// Reads the boxes as they stand, without checking them. Text left in the range of the option not
// chosen is ignored.
AgingCriteria frmCXC_Antiguedad::criteria() const
{
    AgingCriteria c;
    c.fecha = tFecha->date();
    const bool byCode = opCodigo->isChecked();
    c.clienteInicial = byCode ? cInicial->text() : nInicial->text();
    c.clienteFinal = byCode ? cFinal->text() : nFinal->text();
    c.opSelect = byCode ? u"C"_s : u"N"_s;
    c.moneda = ChosenCurrency(tMoneda);
    // The two boxes add up as bits: charges alone give 1, credits alone 2, both 3. With neither
    // ticked the result is 0, which Imprimir turns away.
    c.reporte = (chkSal->isChecked() ? 1 : 0) + (chkApli->isChecked() ? 2 : 0);
    c.juridico = chkJuridico->isChecked();
    c.d0 = d0->isChecked();
    c.d30 = d30->isChecked();
    c.d60 = d60->isChecked();
    c.d90 = d90->isChecked();
    c.d120 = d120->isChecked();
    return c;
}

QString frmCXC_Antiguedad::bucketsText() const
{
    const std::pair<QCheckBox *, const char *> boxes[] = {{d0, "0"},
                                                          {d30, "30"},
                                                          {d60, "60"},
                                                          {d90, "90"},
                                                          {d120, "120+"}};
    QStringList parts;
    // An unticked box adds an empty text and not nothing, so its separator stays: without 30 and
    // 90 the result is "0  60  120+", with two blanks at each gap.
    for (const auto &[box, text] : boxes) parts << (box->isChecked() ? QString::fromLatin1(text) : QString());
    return parts.join(u' ');
}

void frmCXC_Antiguedad::Imprimir()
{
    // Taken once, so the rows and the dates in the captions come from the same reading of the
    // form.
    const AgingCriteria c = criteria();
    // Only the balance kinds are checked. Unticking all five buckets passes, and the run then has
    // no documents to write.
    if (c.reporte == 0) {
        ui::MsgBox(this, u"DEBE SELECIONAR AL MENOS UN TIPO DE REPORTE"_s, ui::Buttons::OkCancel, ui::Icon::Information,
                   u"IMPRESION"_s);
        return;
    }
    // The writer fills the tables under the run id it is given, and AgingShape describes how to
    // read that run back. The lambda holds the criteria by reference, so it must not be kept
    // beyond this call.
    const WorkTableRun run = FillWorkTables(
        this, u"NO SE PUDO GENERAR EL REPORTE"_s, kCommand, AgingWorkTables(),
        [&](const QString &runId) { kavAntiguedad(core::mainDb(), c, runId); }, AgingShape);
    if (!run) return;
    auto *r = new drAntik2(this);
    // The layout needs the run id and the tables because the work rows are emptied at its close.
    r->setRun(run.runId, AgingWorkTables());
    r->setCommandRows(kCommand, run.rows);
    r->setOrientation(QPageLayout::Landscape);
    // Captions are set before ShowReport so that they are in place when the layout is first shown.
    r->Controls(u"lAnt"_s).caption = bucketsText();
    r->Controls(u"lNomCom"_s).caption = ctx().CorporateName;
    r->Controls(u"lTitulo"_s).caption = u"REPORTE GENERAL DE SALDOS POR ANTIGUEDAD AL : "_s
                                        + core::LongDateText(c.fecha).toUpper() + u"    MONEDA: "_s
                                        + tMoneda->currentText();
    r->Controls(u"xTotal"_s).caption = u"TOTAL GENERAL AL "_s + fmt::ShortDateText(c.fecha).toUpper() + u"..:"_s;
    // A QPointer, so report() gives null once the layout has been destroyed.
    report_ = r;
    ShowReport(this, r);
}

// Works in two guarded steps: build the shape from the views' names, then read the rows. If the
// first fails the second is not tried, and rows stays null. The layout is returned unshown, so the
// caller can still connect to it or change it.
drAntik2 *GeneralAgingReport(QWidget *window, QWidget *opener, const QString &client, const QString &title)
{
    const QString operation = u"NO SE PUDO GENERAR EL REPORTE"_s;
    Shape shape;
    std::shared_ptr<const DataSet> rows;
    // The views' names come from the agency's row: checked before they are used.
    if (core::RunShowingDbError(window, operation, [&] {
            shape = GeneralAgingShape(ctx().AgencyAgingHeaderTable, ctx().AgencyAgingDetailTable, client);
        }))
        rows = RunCommand(window, operation, kCommand, shape);
    if (!rows) return nullptr;
    auto *r = new drAntik2(opener);
    // No setRun here: the rows come from views, so there is no run to empty at the close.
    r->setCommandRows(kCommand, rows);
    r->Controls(u"lNomCom"_s).caption = ctx().AgencyName;
    r->Controls(u"lTitulo"_s).caption = title;
    r->setOrientation(QPageLayout::Landscape);
    return r;
}

drAntik2 *ReporteGeneralCxC(ui::Form *menu)
{
    const QString client =
        ui::InputBox(nullptr, u"INGRESE CODIGO DE CLIENTE O DEJE EN BLANCO PARA TODOS"_s, u"CLIENTE"_s);
    // Shared by the failed read and the report's close, so the menu comes back either way. The
    // menu may be null, in which case there is nothing to restore.
    auto backToMenu = [menu] {
        if (!menu) return;
        menu->setEnabled(true);
        menu->show();
    };
    drAntik2 *r = GeneralAgingReport(nullptr, menu, client, kGeneralAgingTitle);
    if (!r) {
        backToMenu();
        return nullptr;
    }
    // Connected before the report is shown, so that its close cannot be missed. With the report as
    // context, the connection ends when the report is destroyed.
    QObject::connect(r, &ReceivableReport::closedReport, r, backToMenu);
    ShowReport(nullptr, r);
    return r;
}

}  // namespace tv::receivables_reports
