/*
 * Prints, per client of a range, the amounts collected in each month of a year plus the year's
 * total. Imprimir reads the criteria, has kavCobrosAnuales compute the rows and hands them to a
 * new drCXC_CobrosAnuales, whose layout is already bound to the column names. The list from
 * amountColumns drives headings, detail fields and sums alike, so the three bands stay aligned.
 * onShow supplies the starting criteria, and year() turns the typed text into the number the query
 * needs.
 */
#include "reports/receivables/cobrosanuales_window.h"

#include "core/helpers.h"
#include "core/reportwindow.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/ui/widgets.h"
#include "reports/receivables/balances.h"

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
constexpr int kWidth = 15123;
constexpr int kLine = 220;
const Font kText{u"Arial"_s, 7};
const Font kBold{u"Arial"_s, 7, true};
const QString kAmount = u"#,##0.00"_s;
// Widening either of these narrows the amounts, since they share what is left of kWidth.
constexpr int kCode = 600, kName = 2100;                // code and name columns: room for the months
constexpr int kAmounts = kCode + kName;                 // where the thirteen amounts begin
// Integer division: (15123 - 2700) / 13 gives 955, so the thirteen columns end at 2700 + 13 * 955
// = 15115, just inside the width.
constexpr int kAmountWidth = (kWidth - kAmounts) / 13;  // thirteen equal columns

// "Enero" for "ENERO": the names of the detail and sum fields.
QString titled(const QString &column) { return column.left(1) + column.mid(1).toLower(); }
// TOTAL goes last, after the months. These strings serve as headings and as data column names, so
// they must match the columns of the rows. The divisor 13 above counts on twelve months.
QStringList amountColumns() { return MonthColumns() + QStringList{u"TOTAL"_s}; }
// The index counts from 0: the first month starts at 2700 and TOTAL, index 12, at 2700 + 12 * 955
// = 14160.
Rect amountAt(int i, int top) { return {kAmounts + i * kAmountWidth, top, kAmountWidth, kLine}; }
}  // namespace

Layout CobrosAnualesLayout()
{
    Layout l;
    l.name = u"drCXC_CobrosAnuales"_s;
    l.title = u"Reporte de Cobro Anual por Cliente"_s;
    l.orientation = QPageLayout::Landscape;
    l.margins = Margins::all(200);

    Section &rh = l.add(reportHeader(u"CABECERA"_s, 1400));
    // The texts of lNomCom, tInicial, tFinal and tAno are placeholders equal to their names;
    // Imprimir replaces them, and one it missed would print its own name.
    rh.add(label(u"lNomCom"_s, {0, 0, kWidth, 330}, u"lNomCom"_s)).withFont(kBold).size(12).center();
    rh.add(label(u"lTituloFijo"_s, {0, 360, kWidth, 280}, u"Reporte de Cobros Anuales por Cliente"_s))
        .withFont(kBold)
        .size(10)
        .center();
    rh.add(label(u"tInicial"_s, {0, 700, 6000, kLine}, u"tInicial"_s)).withFont(kText).size(8);
    rh.add(label(u"tFinal"_s, {0, 930, 6000, kLine}, u"tFinal"_s)).withFont(kText).size(8);
    rh.add(label(u"tAno"_s, {0, 1160, 6000, kLine}, u"tAno"_s)).withFont(kText).size(8);

    // One list for the three loops below: ENERO gives the heading hEnero, the detail field cEnero
    // and the sum fEnero, all at the same left edge.
    const QStringList columns = amountColumns();
    Section &ph = l.add(pageHeader(u"PAGEHEADER"_s, 300));
    ph.add(label(u"hCliente"_s, {0, 20, kAmounts, kLine}, u"CLIENTE"_s)).withFont(kBold);
    for (int i = 0; i < columns.size(); ++i)
        ph.add(label(u"h"_s + titled(columns[i]), amountAt(i, 20), columns[i])).withFont(kBold).right();
    ph.add(line(u"lnCabecera"_s, 0, 270, kWidth, 270));

    Section &d = l.add(detail(u"DETALLE"_s, kLine));
    d.add(field(u"cCodigo"_s, {0, 0, kCode, kLine}, u"CLIENTE"_s)).withFont(kText);
    d.add(field(u"cCliente"_s, {kCode, 0, kName, kLine}, u"NOMBRE"_s)).withFont(kText);
    for (int i = 0; i < columns.size(); ++i)
        d.add(field(u"c"_s + titled(columns[i]), amountAt(i, 0), columns[i], kAmount)).withFont(kText).right();

    AddCommonPageFooter(l, u"PIEPAGINA"_s, kWidth);

    Section &rf = l.add(reportFooter(u"TOTALES"_s, 320));
    rf.add(line(u"lnTotales"_s, 0, 30, kWidth, 30));
    // Each sum is bound to the same column as the detail field above it and runs over the whole
    // report, as there are no client groups.
    for (int i = 0; i < columns.size(); ++i)
        rf.add(field(u"f"_s + titled(columns[i]), amountAt(i, 80), columns[i], kAmount))
            .withFont(kBold)
            .right()
            .sum(SumScope::Report);
    return l;
}

drCXC_CobrosAnuales::drCXC_CobrosAnuales(QWidget *opener) : ReceivableReport(CobrosAnualesLayout(), opener) {}

frmCXC_CobrosAnuales::frmCXC_CobrosAnuales() : ui::Form(u"frmCXC_CobrosAnuales"_s)
{
    setWindowTitle(u"Cobros Anuales"_s);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    // The helper creates both boxes; the members keep the pointers because onShow and Imprimir
    // need them later.
    const ClientRange range = ClientRangeBoxes(this);
    cInicial = range.cInicial;
    cFinal = range.cFinal;
    ui::SelectAllOnFocus(cInicial);
    ui::SelectAllOnFocus(cFinal);
    tAno = ui::named(new QLineEdit(this), "tAno");
    ui::LimitTyping(tAno, 5);
    tMoneda = CurrencyList(this);
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(u"CLIENTE INICIAL:"_s, this), 0, 0);
    grid->addWidget(cInicial, 0, 1);
    grid->addWidget(new QLabel(u"CLIENTE FINAL:"_s, this), 1, 0);
    grid->addWidget(cFinal, 1, 1);
    grid->addWidget(new QLabel(u"AÑO:"_s, this), 2, 0);
    grid->addWidget(tAno, 2, 1);
    grid->addWidget(new QLabel(u"MONEDA:"_s, this), 3, 0);
    grid->addWidget(tMoneda, 3, 1);
    // The two button pointers are set by this call, so the connect must follow it.
    grid->addLayout(core::PrintButtons(this, btImprimir, btRegresar), 4, 0, 1, 2);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    connect(btImprimir, &QPushButton::clicked, this, &frmCXC_CobrosAnuales::Imprimir);
}

void frmCXC_CobrosAnuales::onShow()
{
    // The range is rebuilt from the members so that LoadCriteria can reach the two client boxes
    // along with the currency list.
    const ClientRange range{cInicial, cFinal};
    LoadCriteria(this, tMoneda, &range);
    tAno->setText(QString::number(Clock::today().year()));
}

// The box holds free text, so the query gets its leading number, and 0 if there is none.
int frmCXC_CobrosAnuales::year() const { return LeadingYear(tAno->text()); }

void frmCXC_CobrosAnuales::Imprimir()
{
    // The range is read once, so the query and the captions below use the same two codes.
    const QString first = cInicial->text(), last = cFinal->text();
    // The query is given the currency in its padded form here.
    const QString currency = ChosenCurrency(tMoneda, CurrencyForm::Padded);
    const int y = year();
    const auto rows = FetchRows(this, u"NO SE PUDO GENERAR EL REPORTE"_s,
                                [&] { return kavCobrosAnuales(core::mainDb(), y, first, last, currency); });
    // A failed fetch ends here, before a report is created, and report_ is left as it was.
    if (!rows) return;
    auto *r = new drCXC_CobrosAnuales(this);
    r->setOrientation(QPageLayout::Landscape);
    r->setRows(rows);
    r->Controls(u"lNomCom"_s).caption = ctx().CorporateName;
    r->Controls(u"tInicial"_s).caption = u"DEL CLIENTE: "_s + first;
    r->Controls(u"tFinal"_s).caption = u"AL CLIENTE: "_s + last;
    // The caption repeats the text as typed, while the query received the number that year() took
    // from it.
    r->Controls(u"tAno"_s).caption = u"AÑO: "_s + tAno->text();
    r->Controls(u"lUsuario"_s).caption = ctx().SessionUserCode;
    // Set before the report is shown, so report() already returns the new one during ShowReport.
    report_ = r;
    ShowReport(this, r);
}

}  // namespace tv::receivables_reports
