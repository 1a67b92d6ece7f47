/*
 * Compares sales with collections per client for up to three months the clerk picks, and prints
 * the result in landscape. Agregar puts the chosen month and year into lvData, pairs() turns its
 * rows into numbers for kavRelacionCV, and Imprimir sets the same rows as headings over the
 * figures. The row order in lvData therefore decides which month fills which group of columns. The
 * layout and the query result meet through column names put together from kKinds and kSuffixes.
 */
#include "reports/receivables/relacioncv_window.h"

#include "core/helpers.h"
#include "core/reportwindow.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace tv::receivables_reports {

using namespace reports;
using core::ctx;

namespace {
constexpr int kWidth = 15135;
constexpr int kLine = 180;
const Font kText{u"Arial Narrow"_s, 6};
const Font kBold{u"Arial Narrow"_s, 6, true};
const QString kAmount = u"#,##0.00"_s;
// The groups start 2736 apart and each is 2 * 864 + 720 = 2448 wide. The last one ends at 12672 +
// 2448 = 15120, just inside kWidth.
constexpr int kGroups[] = {4464, 7200, 9936, 12672};
constexpr int kStep = 864, kColumn = 720;
// Suffixes 1 to 3 stand for the rows of lvData and T for the total. Kind, "MES" and suffix make a
// column name, such as VMES1 or RMEST, which must match what kavRelacionCV returns. kHeadings
// follows the order of kKinds.
const QString kSuffixes[] = {u"1"_s, u"2"_s, u"3"_s, u"T"_s};
const QString kKinds[] = {u"V"_s, u"C"_s, u"R"_s};
const QString kHeadings[] = {u"VENTA"_s, u"COBRO"_s, u"VARIACION"_s};

}  // namespace

Layout RelacionCVLayout()
{
    Layout l;
    l.name = u"drCXC_RelacionCV"_s;
    l.title = u"Reporte de Relacion Cobro Vrs Venta"_s;
    l.orientation = QPageLayout::Landscape;
    l.margins = {150, 200, 150, 200};

    Section &rh = l.add(reportHeader(u"CABECERA"_s, 1100));
    rh.add(label(u"lNomCom"_s, {0, 0, 15120, 330}, u"lNomCom"_s)).withFont(kBold).size(12).center();
    rh.add(label(u"Label1"_s, {0, 360, 15120, 250}, u"Reporte Comparativo de Compra vrs Cobro"_s))
        .withFont(kBold)
        .size(9)
        .center();
    rh.add(label(u"tInicial"_s, {0, 640, 7200, 220}, u"tInicial"_s)).withFont(kText).size(9);
    rh.add(label(u"tFinal"_s, {0, 860, 7200, 220}, u"tFinal"_s)).withFont(kText).size(9);

    Section &ph = l.add(pageHeader(u"PAGEHEADER"_s, 480));
    for (int g = 0; g < 4; ++g) {
        // The three month labels stay empty until Imprimir writes month and year into them; the
        // total's heading is fixed.
        const QString name = g < 3 ? u"lMes"_s + kSuffixes[g] : u"lMesT"_s;
        ph.add(label(name, {kGroups[g], 20, 2 * kStep + kColumn, kLine}, g < 3 ? QString() : u"TOTAL COMPARATIVO"_s))
            .withFont(kText)
            .center();
        for (int k = 0; k < 3; ++k)
            ph.add(
                  label(u"h"_s + kKinds[k] + kSuffixes[g], {kGroups[g] + k * kStep, 230, kColumn, kLine}, kHeadings[k]))
                .withFont(kText)
                .right();
    }
    ph.add(label(u"hCliente"_s, {0, 230, 3000, kLine}, u"CLIENTE"_s)).withFont(kText);
    ph.add(label(u"hVendedor"_s, {3888, 230, 432, kLine}, u"VEND."_s)).withFont(kText).center();
    ph.add(line(u"lnCabecera"_s, 0, 440, kWidth, 440));

    Section &d = l.add(detail(u"DETALLE"_s, kLine));
    d.add(field(u"cCodigo"_s, {0, 0, 576, kLine}, u"CLIENTE"_s)).withFont(kText);
    d.add(field(u"cCliente"_s, {576, 0, 3165, kLine}, u"NOMBRE"_s)).withFont(kText);
    d.add(field(u"VENDEDOR"_s, {3888, 0, 432, kLine}, u"VENDEDOR"_s)).withFont(kText);
    for (int g = 0; g < 4; ++g)
        for (int k = 0; k < 3; ++k) {
            // For g = 3 and k = 1 this gives CMEST, placed at 12672 + 864 = 13536.
            const QString column = kKinds[k] + u"MES"_s + kSuffixes[g];
            d.add(field(column, {kGroups[g] + k * kStep, 0, kColumn, kLine}, column, kAmount)).withFont(kText).right();
        }

    AddCommonPageFooter(l, u"PIEPAGINA"_s, kWidth);

    Section &rf = l.add(reportFooter(u"TOTALES"_s, 300));
    rf.add(line(u"lnTotales"_s, 0, 30, kWidth, 30));
    for (int g = 0; g < 4; ++g)
        for (int k = 0; k < 3; ++k) {
            const QString column = kKinds[k] + u"MES"_s + kSuffixes[g];
            // The F in front keeps the name of the total apart from the detail field of the same
            // column, since controls are looked up by name.
            rf.add(field(u"F"_s + column, {kGroups[g] + k * kStep, 80, kColumn, kLine}, column, kAmount))
                .withFont(kText)
                .right()
                .sum(SumScope::Report);
        }
    return l;
}

drCXC_RelacionCV::drCXC_RelacionCV(QWidget *opener) : ReceivableReport(RelacionCVLayout(), opener) {}

frmCXC_RelacionCV::frmCXC_RelacionCV() : ui::Form(u"frmCXC_RelacionCV"_s)
{
    setWindowTitle(u"Relacion Cobro Vrs. Venta"_s);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    const ClientRange range = ClientRangeBoxes(this);
    cInicial = range.cInicial;
    cFinal = range.cFinal;
    ui::SelectAllOnFocus(cInicial);
    ui::SelectAllOnFocus(cFinal);
    tMoneda = CurrencyList(this);
    cbMes = ui::named(new QComboBox(this), "cbMes");
    // The form "07 " plus the name matters later: pairs() reads the month from the first two
    // characters, and Imprimir takes the name from the fourth on.
    for (int m = 1; m <= 12; ++m)
        cbMes->addItem(QString::number(m).rightJustified(2, u'0') + u' ' + core::MonthNameText(m, true).trimmed());
    tAno = ui::named(new QLineEdit(this), "tAno");
    ui::LimitTyping(tAno, 5);
    cMenos = ui::named(new QPushButton(u"-"_s, this), "cMenos");
    cMenos->setToolTip(u"Click aqui para disminuir un año."_s);
    cMas = ui::named(new QPushButton(u"+"_s, this), "cMas");
    cMas->setToolTip(u"Click aqui para aumentar un año"_s);
    // The year steps by the mouse: Enter and Tab go from the year on to
    // "Imprimir" and never press a step by the way.
    for (QPushButton *step : {cMenos, cMas}) step->setFocusPolicy(Qt::NoFocus);
    cAdd = ui::named(new QPushButton(u"+"_s, this), "cAdd");
    cAdd->setToolTip(u"Click aqui para agregar al comparativo"_s);
    lvData = ui::named(new QTreeWidget(this), "lvData");
    lvData->setHeaderLabels({u"Mes"_s, u"Año"_s});
    lvData->setRootIsDecorated(false);
    lvData->setMinimumHeight(90);

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(u"CLIENTE INICIAL:"_s, this), 0, 0);
    grid->addWidget(cInicial, 0, 1);
    grid->addWidget(new QLabel(u"CLIENTE FINAL:"_s, this), 1, 0);
    grid->addWidget(cFinal, 1, 1);
    grid->addWidget(new QLabel(u"MONEDA:"_s, this), 2, 0);
    grid->addWidget(tMoneda, 2, 1, 1, 3);
    grid->addWidget(new QLabel(u"MES:"_s, this), 3, 0);
    grid->addWidget(cbMes, 3, 1);
    auto *year = new QHBoxLayout;
    year->addWidget(new QLabel(u"AÑO:"_s, this));
    year->addWidget(cMenos);
    year->addWidget(tAno);
    year->addWidget(cMas);
    year->addWidget(cAdd);
    grid->addLayout(year, 3, 2, 1, 2);
    grid->addWidget(lvData, 4, 0, 1, 4);
    grid->addWidget(new QLabel(u"Agregue un maximo de 3 meses a comparar."_s, this), 5, 0, 1, 4);
    grid->addLayout(core::PrintButtons(this, btImprimir, btRegresar), 6, 0, 1, 4);
    // Holds the window at the size its layout asks for, so the user cannot resize it.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    // Enter adds the month and year, then goes on to "Imprimir"; a refused
    // pair keeps the clerk in the year.
    ui::OnKey(tAno, Qt::Key_Return, [this] {
        if (Agregar()) btImprimir->setFocus(Qt::TabFocusReason);
    });
    ui::InstallKeyFilter(tAno, [](int &key) { core::FilterDigitKey(key); });
    ui::OnKey(lvData, Qt::Key_Delete, [this] {
        // Deleting the item also takes it out of the tree. The rows below move up, so their months
        // print one group further to the left.
        if (QTreeWidgetItem *item = lvData->currentItem(); item && item->isSelected()) delete item;
    });
    connect(cMenos, &QPushButton::clicked, this, [this] { CambiarAno(-1); });
    connect(cMas, &QPushButton::clicked, this, [this] { CambiarAno(1); });
    // The button ignores Agregar's result and leaves the focus alone, unlike Enter in the year
    // box.
    connect(cAdd, &QPushButton::clicked, this, &frmCXC_RelacionCV::Agregar);
    connect(btImprimir, &QPushButton::clicked, this, &frmCXC_RelacionCV::Imprimir);
}

void frmCXC_RelacionCV::onShow()
{
    const ClientRange range{cInicial, cFinal};
    LoadCriteria(this, tMoneda, &range);
    // The month starts at the first entry, 01, whatever today's month is; only the year follows
    // the clock.
    cbMes->setCurrentIndex(0);
    tAno->setText(QString::number(Clock::today().year()));
}

void frmCXC_RelacionCV::CambiarAno(int delta)
{
    // The conversion to a whole number drops decimals before the step is added: "2024" with -1
    // becomes "2023".
    tAno->setText(QString::number(qlonglong(core::ParseAmount(tAno->text()).toDouble()) + delta));
}

// Returns true only when a row was added, which the Enter key relies on to move the focus. A month
// already in the list is accepted again and takes up another of the three places.
bool frmCXC_RelacionCV::Agregar()
{
    if (tAno->text().size() < 4) {
        ui::MsgBox(this, u"Debe de ingresar el año en formato de cuatro digitos."_s, ui::Buttons::Ok,
                   ui::Icon::Information, u"Error"_s);
        return false;
    }
    if (lvData->topLevelItemCount() >= 3) {
        ui::MsgBox(this, u"El maximo de meses a comparar es tres."_s, ui::Buttons::Ok, ui::Icon::Information,
                   u"Error"_s);
        return false;
    }
    // The constructor appends the item to lvData, which then owns it, so the pointer need not be
    // kept.
    new QTreeWidgetItem(lvData, {cbMes->currentText(), tAno->text()});
    return true;
}

std::array<MonthYear, 3> frmCXC_RelacionCV::pairs() const
{
    // Places without a row keep their value-initialised pair, so kavRelacionCV gets three pairs
    // even when one month was chosen.
    std::array<MonthYear, 3> out{};
    for (int n = 0; n < 3 && n < lvData->topLevelItemCount(); ++n) {
        const QTreeWidgetItem *row = lvData->topLevelItem(n);
        // The year reaches the procedure as its leading number only.
        out[size_t(n)] = {row->text(0).left(2).toInt(), LeadingYear(row->text(1))};
    }
    return out;
}

void frmCXC_RelacionCV::Imprimir()
{
    if (lvData->topLevelItemCount() == 0) {
        ui::MsgBox(this, u"DEBE SELECCIONAR AL MENOS UN MES PARA COMPARAR"_s, ui::Buttons::Ok, ui::Icon::Information,
                   u"ERROR"_s);
        return;
    }
    // Read once and used for both the query and the captions, so the printed client range is the
    // one that was asked for.
    const QString first = cInicial->text(), last = cFinal->text();
    const QString currency = ChosenCurrency(tMoneda, CurrencyForm::Padded);
    const std::array<MonthYear, 3> p = pairs();
    const auto rows = FetchRows(this, u"NO SE PUDO GENERAR EL REPORTE"_s,
                                [&] { return kavRelacionCV(core::mainDb(), first, last, currency, p[0], p[1], p[2]); });
    if (!rows) return;
    auto *r = new drCXC_RelacionCV(this);
    r->setOrientation(QPageLayout::Landscape);
    r->setRows(rows);
    r->Controls(u"lNomCom"_s).caption = ctx().CorporateName;
    r->Controls(u"tInicial"_s).caption = u"DEL CLIENTE: "_s + first;
    r->Controls(u"tFinal"_s).caption = u"AL CLIENTE: "_s + last;
    for (int n = 0; n < 3; ++n) {
        // topLevelItem gives null past the last row, and the heading of an unused group then stays
        // blank. Rows are taken in the same order as in pairs(), so heading n stands over the
        // figures of p[n].
        const QTreeWidgetItem *row = lvData->topLevelItem(n);
        r->Controls(u"lMes"_s + kSuffixes[n]).caption =
            row ? row->text(0).mid(3, 25).toUpper() + u"  "_s + row->text(1) : QString();
    }
    r->Controls(u"lUsuario"_s).caption = ctx().SessionUserCode;
    report_ = r;
    ShowReport(this, r);
}

}  // namespace tv::receivables_reports
