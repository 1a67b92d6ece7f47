/*
 * Lays out the client balance report and runs the window that asks for its clients, dates and
 * currency. One column table drives the page headings, the detail fields and the final sums, so
 * the three bands stay aligned when a column is moved. Showing the window loads the criteria and
 * sets both dates to today. Printing reads the boxes, fetches the rows through kavBalanceSaldos,
 * then creates the report and fills its captions by control name before showing it.
 */
#include "reports/receivables/balance_window.h"

#include "core/helpers.h"
#include "core/reportwindow.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "reports/receivables/balances.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace tv::receivables_reports {

using namespace reports;
using core::ctx;

namespace {
// Equals the right edge of the last column, 9985 + 1550 = 11535; a column moved or widened past it
// would overrun the rules and centred titles.
constexpr int kWidth = 11535;
constexpr int kLine = 250;
const Font kText{u"Arial"_s, 8};
const Font kBold{u"Arial"_s, 8, true};
const QString kAmount = u"#,##0.00"_s;

// A null `sum` marks a text column: it is left without right alignment and amount format, and gets
// no field in the totals band. For amount columns `sum` is the name of that total field.
struct Column {
    const char16_t *heading, *field, *sum, *column;
    int left, width;
};
// clang-format off
const Column kColumns[] = {
    {u"CODIGO", u"tCliente", nullptr, u"CLIENTE", 0, 900},
    {u"CLIENTE", u"tNombre", nullptr, u"NOMBRE", 950, 4000},
    {u"INICIAL", u"tInicial", u"fInicial", u"INICIAL", 5050, 1550},
    {u"CARGOS", u"tCompras", u"fCompras", u"COMPRAS", 6700, 1550},
    {u"ABONOS", u"tPagos", u"fPagos", u"PAGOS", 8350, 1550},
    {u"FINAL", u"tFinal", u"fFinal", u"FINAL", 9985, 1550},
};
// clang-format on
QString s(const char16_t *t) { return QString::fromUtf16(t); }
}  // namespace

// Imprimir finds lNomCorp, lTitulo and lTitulo2 by name and replaces their captions, so the names
// here and there must change together.
Layout BalanceLayout()
{
    Layout l;
    l.name = u"drCXC_BalanceSaldos"_s;
    l.title = u"Balance de Saldos"_s;
    l.margins = Margins::all(350);

    Section &rh = l.add(reportHeader(u"Cabecera"_s, 1250));
    rh.add(label(u"lNomCorp"_s, {0, 0, kWidth, 330}, u"lNomCorp"_s)).withFont(kBold).size(12).center();
    rh.add(label(u"lTituloFijo"_s, {0, 360, kWidth, 280}, u"BALANCE DE SALDOS DE CUENTAS POR COBRAR"_s))
        .withFont(kBold)
        .size(10)
        .center();
    rh.add(label(u"lTitulo"_s, {0, 680, kWidth, kLine}, u"lTitulo"_s)).withFont(kText).center();
    rh.add(label(u"lTitulo2"_s, {0, 950, kWidth, kLine}, u"lTitulo2"_s)).withFont(kText).center();

    Section &ph = l.add(pageHeader(u"Cabecerax"_s, 330));
    for (const Column &c : kColumns) {
        // The heading's name is the field's name with its first letter replaced: tCliente gives
        // hCliente, tInicial gives hInicial.
        Control &h = ph.add(label(u"h"_s + s(c.field).mid(1), {c.left, 20, c.width, kLine}, s(c.heading)));
        h.withFont(kBold);
        if (c.sum) h.right();
    }
    ph.add(line(u"lnCabecera"_s, 0, 300, kWidth, 300));

    Section &d = l.add(detail(u"Detalle"_s, kLine));
    for (const Column &c : kColumns) {
        // `column` is the name of the row set column to bind, so it has to match one of the
        // columns kavBalanceSaldos declares.
        Control &f = d.add(field(s(c.field), {c.left, 0, c.width, kLine}, s(c.column), c.sum ? kAmount : QString()));
        f.withFont(kText);
        if (c.sum) f.right();
    }

    AddCommonPageFooter(l, u"PiePagina"_s, kWidth);

    Section &rf = l.add(reportFooter(u"Totales"_s, 420));
    rf.add(line(u"lnTotales"_s, 0, 30, kWidth, 30));
    // Each total binds the same row set column as the detail field above it and sums it over the
    // whole report, at the same left edge and width.
    for (const Column &c : kColumns) {
        if (!c.sum) continue;
        rf.add(field(s(c.sum), {c.left, 80, c.width, kLine}, s(c.column), kAmount))
            .withFont(kBold)
            .right()
            .sum(SumScope::Report);
    }
    // The two rules 40 twips apart form a double underline that starts at INICIAL, the first
    // summed column (index 2, left edge 5050).
    rf.add(line(u"lnTotales2"_s, kColumns[2].left, 350, kWidth, 350));
    rf.add(line(u"lnTotales3"_s, kColumns[2].left, 390, kWidth, 390));
    return l;
}

drCXC_BalanceSaldos::drCXC_BalanceSaldos(QWidget *opener) : ReceivableReport(BalanceLayout(), opener) {}

frmCXC_BalanceSaldos::frmCXC_BalanceSaldos() : ui::Form(u"frmCXC_BalanceSaldos"_s)
{
    setWindowTitle(u"Balance de Saldos"_s);
    // The helper creates both code boxes; they are kept as members because onShow and Imprimir
    // need them later.
    const ClientRange range = ClientRangeBoxes(this);
    cInicial = range.cInicial;
    cFinal = range.cFinal;
    ui::SelectAllOnFocus(cInicial);
    ui::SelectAllOnFocus(cFinal);
    fInicial = ReportDatePicker(this, "fInicial");
    fFinal = ReportDatePicker(this, "fFinal");
    tMoneda = CurrencyList(this);
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(u"CLIENTE INICIAL:"_s, this), 0, 0);
    grid->addWidget(cInicial, 0, 1);
    grid->addWidget(new QLabel(u"CLIENTE FINAL:"_s, this), 1, 0);
    grid->addWidget(cFinal, 1, 1);
    grid->addWidget(new QLabel(u"FECHA INICIAL:"_s, this), 2, 0);
    grid->addWidget(fInicial, 2, 1);
    grid->addWidget(new QLabel(u"FECHA FINAL:"_s, this), 3, 0);
    grid->addWidget(fFinal, 3, 1);
    grid->addWidget(new QLabel(u"MONEDA:"_s, this), 4, 0);
    grid->addWidget(tMoneda, 4, 1);
    grid->addLayout(core::PrintButtons(this, btImprimir, btRegresar), 5, 0, 1, 2);
    connect(btImprimir, &QPushButton::clicked, this, &frmCXC_BalanceSaldos::Imprimir);
}

void frmCXC_BalanceSaldos::onShow()
{
    // The range is rebuilt from the members so that LoadCriteria can reach both client boxes as
    // well as the currency list.
    const ClientRange range{cInicial, cFinal};
    LoadCriteria(this, tMoneda, &range);
    const QDate today = Clock::today();
    // With both dates on today, the opening balance covers everything before today and the charges
    // and payments cover today alone.
    fInicial->setDate(today);
    fFinal->setDate(today);
}

void frmCXC_BalanceSaldos::Imprimir()
{
    // The criteria are read once into locals, so the query and the captions below describe the
    // same range.
    const QString first = cInicial->text(), last = cFinal->text();
    // The padding does not affect the query: sumByClient trims the currency code before binding
    // it.
    const QString currency = ChosenCurrency(tMoneda, CurrencyForm::Padded);
    const QDate from = fInicial->date(), to = fFinal->date();
    const auto rows = FetchRows(this, u"NO SE PUDO GENERAR EL REPORTE"_s,
                                [&] { return kavBalanceSaldos(core::mainDb(), currency, first, last, from, to); });
    // Without a result no report is created, and report_ keeps whatever it pointed to before.
    if (!rows) return;
    auto *r = new drCXC_BalanceSaldos(this);
    r->setRows(rows);
    r->Controls(u"lNomCorp"_s).caption = ctx().CorporateName;
    r->Controls(u"lTitulo"_s).caption = u"RANGO DE FECHAS - DE: "_s + core::LongDateText(from).toUpper() + u"  A: "_s
                                        + core::LongDateText(to).toUpper();
    r->Controls(u"lTitulo2"_s).caption = u"RANGO DE CLIENTES - DE: "_s + first + u"  A: "_s + last;
    r->Controls(u"lUsuario"_s).caption = ctx().SessionUserCode;
    report_ = r;
    ShowReport(this, r);
}

}  // namespace tv::receivables_reports
