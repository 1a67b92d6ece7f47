/*
 * Collects the criteria of the receivable reports and opens each report over its data. A window's
 * constructor builds its boxes and connects the print button; onShow resets the criteria, and
 * Imprimir reads them, gets the rows and hands them to a new report. The three client windows go
 * through FillWorkTables, which supplies a run id to a procedure that writes work rows and to a
 * shape that reads them back. The movement summary writes nothing and reads its balances and rows
 * directly. In every case a failed step returns before a report is created.
 */
#include "reports/receivables/statement_windows.h"

#include "core/dberrorbox.h"
#include "core/reportwindow.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/format/format.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "reports/receivables/statements.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace tv::receivables_reports {

using core::ctx;

namespace {
// These must match the names of the shapes built in statements.cpp, EDOCTA_ENC and EDOCTARES_ENC,
// as the report receives its rows under them.
const QString kStatementCommand = u"EDOCTA_ENC"_s;
const QString kSummaryCommand = u"EDOCTARES_ENC"_s;
const QString kOperation = u"NO SE PUDO GENERAR EL REPORTE"_s;

// The labelled rows of a criteria window, then its two buttons.
QGridLayout *criteriaGrid(QWidget *window, std::initializer_list<std::pair<QString, QWidget *>> rows,
                          QPushButton *&btImprimir, QPushButton *&btRegresar)
{
    // The two button pointers are references that this call fills in, so a constructor must call
    // it before connecting btImprimir.
    auto *grid = new QGridLayout(window);
    int row = 0;
    for (const auto &[text, widget] : rows) {
        grid->addWidget(new QLabel(text, window), row, 0);
        grid->addWidget(widget, row++, 1);
    }
    // After the loop `row` equals the number of criteria, so the buttons take the next row and
    // span both columns.
    grid->addLayout(core::PrintButtons(window, btImprimir, btRegresar), row, 0, 1, 2);
    return grid;
}

// The captions every client report sets.
void clientCaptions(ReceivableReport *r, const QString &company, const QString &first, const QString &last,
                    const QString &dates, const QComboBox *tMoneda)
{
    // Each name must exist in the layout. The report title is left to the callers, because only
    // the overdue and pending layouts have an lReporte label.
    r->Controls(u"lNomCom"_s).caption = company;
    r->Controls(u"lClientes"_s).caption = ClientsCaption(first, last);
    r->Controls(u"lFechas"_s).caption = dates;
    r->Controls(u"lMoneda"_s).caption = CurrencyCaption(tMoneda);
    r->Controls(u"lUsuario"_s).caption = ctx().SessionUserCode;
}

QString dayText(const QDate &d) { return fmt::FormatDate(d, u"dd-MMM-yyyy"_s); }
}  // namespace

// ---- Overdue portfolio.

frmCXC_Morosos::frmCXC_Morosos() : ui::Form(u"frmCXC_Morosos"_s)
{
    setWindowTitle(u"Reporte de Cartera Morosa"_s);
    const ClientRange range = ClientRangeBoxes(this);
    cInicial = range.cInicial;
    cFinal = range.cFinal;
    fFinal = ReportDatePicker(this, "fFinal");
    tMoneda = CurrencyList(this);
    criteriaGrid(this,
                 {{u"CLIENTE INICIAL:"_s, cInicial},
                  {u"CLIENTE FINAL:"_s, cFinal},
                  {u"FECHA CORTE:"_s, fFinal},
                  {u"MONEDA:"_s, tMoneda}},
                 btImprimir, btRegresar);
    // The connection must follow criteriaGrid, which is what creates the button.
    connect(btImprimir, &QPushButton::clicked, this, &frmCXC_Morosos::Imprimir);
}

void frmCXC_Morosos::onShow()
{
    const ClientRange range{cInicial, cFinal};
    // Runs whenever the window's onShow is called, so the criteria are reloaded and the cutoff
    // returns to today instead of keeping the last choice.
    LoadCriteria(this, tMoneda, &range);
    fFinal->setDate(Clock::today());
}

void frmCXC_Morosos::Imprimir()
{
    // The criteria are read once into locals, so the procedure and the captions describe the same
    // run.
    const QString first = cInicial->text(), last = cFinal->text(), currency = ChosenCurrency(tMoneda);
    const QDate cutoff = fFinal->date();
    // The first function writes the run's rows under the given id and the second describes how to
    // read them back. OverdueShape needs nothing but the id, so it is passed as it is.
    const WorkTableRun run = FillWorkTables(
        this, kOperation, kStatementCommand, StatementWorkTables(),
        [&](const QString &runId) { kavGetMorosos(core::mainDb(), first, last, cutoff, runId, currency); },
        OverdueShape);
    // Nothing has been opened yet at this point, so a failed run leaves the previous report_ as it
    // was.
    if (!run) return;
    auto *r = new drCXC_Morosos(this);
    // Tells the report which run and which work tables it stands on; the list must name the tables
    // that this run's procedure fills.
    r->setRun(run.runId, StatementWorkTables());
    r->setCommandRows(kStatementCommand, run.rows);
    clientCaptions(r, ctx().CorporateName, first, last, u"AL: "_s + dayText(cutoff), tMoneda);
    r->Controls(u"lReporte"_s).caption = u"REPORTE CARTERA MOROSA"_s;
    // report_ is a QPointer: it turns null by itself when the report is destroyed, so report()
    // never returns a dangling pointer.
    report_ = r;
    ShowReport(this, r);
}

// ---- Account statements.

frmCXC_EstadoCuenta::frmCXC_EstadoCuenta() : ui::Form(u"frmCXC_EstadoCuenta"_s)
{
    setWindowTitle(u"Estados de Cuenta de Clientes"_s);
    const ClientRange range = ClientRangeBoxes(this);
    cInicial = range.cInicial;
    cFinal = range.cFinal;
    fInicial = ReportDatePicker(this, "fInicial");
    fFinal = ReportDatePicker(this, "fFinal");
    tMoneda = CurrencyList(this);
    criteriaGrid(this,
                 {{u"CLIENTE INICIAL:"_s, cInicial},
                  {u"CLIENTE FINAL:"_s, cFinal},
                  {u"FECHA INICIAL:"_s, fInicial},
                  {u"FECHA FINAL:"_s, fFinal},
                  {u"MONEDA:"_s, tMoneda}},
                 btImprimir, btRegresar);
    SearchField(this, cInicial, 78, true);
    SearchField(this, cFinal, 79, true);
    connect(btImprimir, &QPushButton::clicked, this, &frmCXC_EstadoCuenta::Imprimir);
}

void frmCXC_EstadoCuenta::onShow()
{
    // Wraps the existing boxes for LoadCriteria; no new widgets are made here.
    const ClientRange range{cInicial, cFinal};
    LoadCriteria(this, tMoneda, &range);
    fInicial->setDate(Clock::today());
    fFinal->setDate(Clock::today());
}

void frmCXC_EstadoCuenta::Imprimir()
{
    const QString first = cInicial->text(), last = cFinal->text(), currency = ChosenCurrency(tMoneda);
    const QDate from = fInicial->date(), to = fFinal->date();
    // Its close empties only the statement lines.
    const QStringList tables{u"WRKEDOCTA"_s};
    // StatementShape also needs the client range, because its parent rows come from CLIENTES and
    // not from a work table. The lambda adds the range to the run id.
    const WorkTableRun run = FillWorkTables(
        this, kOperation, kStatementCommand, tables,
        [&](const QString &runId) { kavEstadoCuenta(core::mainDb(), from, to, first, last, runId, currency); },
        [&](const QString &runId) { return StatementShape(first, last, runId); });
    if (!run) return;
    auto *r = new drCXC_EstadoCuentaDet(this);
    r->setRun(run.runId, tables);
    r->setCommandRows(kStatementCommand, run.rows);
    // The heading carries the agency's name, as in the pending credits report; the overdue and
    // movement reports print the corporate name.
    clientCaptions(r, ctx().AgencyName, first, last,
                   u"DEL: "_s + fmt::ShortDateText(from) + u"  AL: "_s + fmt::ShortDateText(to), tMoneda);
    report_ = r;
    ShowReport(this, r);
}

// ---- Credits pending application.

frmCXC_PorAplicar::frmCXC_PorAplicar() : ui::Form(u"frmCXC_PorAplicar"_s)
{
    setWindowTitle(u"Por Aplicar"_s);
    const ClientRange range = ClientRangeBoxes(this);
    cInicial = range.cInicial;
    cFinal = range.cFinal;
    tMoneda = CurrencyList(this);
    chkRecibos = ui::named(new QCheckBox(this), "chkRecibos");
    chkNC = ui::named(new QCheckBox(this), "chkNC");
    criteriaGrid(this,
                 {{u"CLIENTE INICIAL:"_s, cInicial},
                  {u"CLIENTE FINAL:"_s, cFinal},
                  {u"MONEDA:"_s, tMoneda},
                  {u"RECIBOS DE CAJA:"_s, chkRecibos},
                  {u"N.C."_s, chkNC}},
                 btImprimir, btRegresar);
    connect(btImprimir, &QPushButton::clicked, this, &frmCXC_PorAplicar::Imprimir);
    // Enter past the document kinds with none ticked says what is missing and
    // keeps the clerk in them.
    ui::OnKey(chkNC, Qt::Key_Return, [this] {
        // Focus moves on only when a kind is ticked; otherwise kindChosen has already shown its
        // message and the focus is left in place.
        if (kindChosen()) ui::FocusNextField(chkNC);
    });
}

void frmCXC_PorAplicar::onShow()
{
    const ClientRange range{cInicial, cFinal};
    LoadCriteria(this, tMoneda, &range);
    // Both ticks are cleared on each showing, so the clerk must choose a kind again before
    // printing.
    chkRecibos->setChecked(false);
    chkNC->setChecked(false);
}

// The ticks add up as two bits, so each combination has its own number: both boxes give 1 + 2 = 3.
// kavPorAplicarRep filters by this number and Imprimir uses it as an index, so the values must
// stay in step.
int frmCXC_PorAplicar::kind() const { return (chkRecibos->isChecked() ? 1 : 0) + (chkNC->isChecked() ? 2 : 0); }

bool frmCXC_PorAplicar::kindChosen()
{
    if (kind() != 0) return true;
    ui::MsgBox(this, u"DEBE SELECCIONAR AL MENOS UN TIPO DE DOCUMENTO"_s, ui::Buttons::Ok, ui::Icon::Information,
               u"ERROR"_s);
    return false;
}

void frmCXC_PorAplicar::Imprimir()
{
    // Refused before a run id is taken: nothing is reserved or written.
    if (!kindChosen()) return;
    const int k = kind();
    // Indexed by kind(). Entry 0 only keeps the positions aligned, since kindChosen has already
    // refused a run without a kind.
    static const QString kinds[] = {QString(), u"RECIBOS"_s, u"NOTAS DE CREDITO"_s, u"RECIBOS Y NOTAS DE CREDITO"_s};
    const QString first = cInicial->text(), last = cFinal->text(), currency = ChosenCurrency(tMoneda);
    const WorkTableRun run = FillWorkTables(
        this, kOperation, kStatementCommand, StatementWorkTables(),
        [&](const QString &runId) { kavPorAplicarRep(core::mainDb(), first, last, runId, currency, k); },
        PendingCreditsShape);
    if (!run) return;
    auto *r = new drCXC_PorAplicar(this);
    r->setRun(run.runId, StatementWorkTables());
    r->setCommandRows(kStatementCommand, run.rows);
    // The query has no date limit, so the report shows what is pending now and is captioned with
    // today's date.
    clientCaptions(r, ctx().AgencyName, first, last, u"AL: "_s + dayText(Clock::today()), tMoneda);
    r->Controls(u"lReporte"_s).caption = u"REPORTE DE "_s + kinds[k] + u" PENDIENTES DE APLICAR"_s;
    report_ = r;
    ShowReport(this, r);
}

// ---- Movement summary.

frmCXC_ResumenMovimientos::frmCXC_ResumenMovimientos() : ui::Form(u"frmCXC_ResumenMovimientos"_s)
{
    setWindowTitle(u"Resumen de Movimientos CXC"_s);
    fInicial = ReportDatePicker(this, "fInicial");
    fFinal = ReportDatePicker(this, "fFinal");
    tMoneda = CurrencyList(this);
    criteriaGrid(this, {{u"FECHA INICIAL:"_s, fInicial}, {u"FECHA FINAL:"_s, fFinal}, {u"MONEDA:"_s, tMoneda}},
                 btImprimir, btRegresar);
    connect(btImprimir, &QPushButton::clicked, this, &frmCXC_ResumenMovimientos::Imprimir);
}

void frmCXC_ResumenMovimientos::onShow()
{
    // No client boxes in this window, hence no range to load.
    LoadCriteria(this, tMoneda, nullptr);
    fInicial->setDate(Clock::today());
    fFinal->setDate(Clock::today());
}

void frmCXC_ResumenMovimientos::Imprimir()
{
    const QString currency = ChosenCurrency(tMoneda);
    const QDate from = fInicial->date(), to = fFinal->date();
    Money opening, closing;
    // Both balances are read in one guarded step. The opening one excludes its moment and the
    // closing one includes it, so the two enclose exactly the days from `from` to `to`. A database
    // error ends the print here.
    if (!core::RunShowingDbError(this, kOperation, [&] {
            opening = ReceivableBalance(core::mainDb(), currency, DayStart(from), false);
            closing = ReceivableBalance(core::mainDb(), currency, DayEnd(to), true);
        }))
        return;
    // The movement is grouped straight from the documents, without a run id or work rows to fill,
    // so there is no setRun call below.
    const auto rows = RunCommand(this, kOperation, kSummaryCommand, MovementSummaryShape(from, to, currency));
    if (!rows) return;
    auto *r = new drCXC_ResumenMovimiento(this);
    r->setCommandRows(kSummaryCommand, rows);
    r->Controls(u"lNomCom"_s).caption = ctx().CorporateName;
    r->Controls(u"lFechas"_s).caption = u"DEL: "_s + fmt::ShortDateText(from) + u"  AL: "_s + fmt::ShortDateText(to);
    r->Controls(u"lMoneda"_s).caption = CurrencyCaption(tMoneda);
    // The opening balance leaves out everything from the start of `from`, so it is labelled with
    // the day before: a period from 1 March 2024 shows the balance at 29 February 2024.
    r->Controls(u"lInicial"_s).caption = u"SALDO AL "_s + fmt::ShortDateText(from.addDays(-1));
    r->Controls(u"tInicial"_s).caption = fmt::FormatNumber(opening, u"##,##0.00"_s);
    r->Controls(u"lFinal"_s).caption = u"SALDO AL "_s + fmt::ShortDateText(to);
    r->Controls(u"tFinal"_s).caption = fmt::FormatNumber(closing, u"##,##0.00"_s);
    r->Controls(u"lUsuario"_s).caption = ctx().SessionUserCode;
    report_ = r;
    ShowReport(this, r);
}

}  // namespace tv::receivables_reports
