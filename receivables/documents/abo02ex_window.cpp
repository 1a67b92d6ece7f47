/*
 * Builds the dialog that gathers a payment's means and turns each entry into a list line with its
 * value, rate and converted total. The text on screen is the only store: totals and stored lines
 * are parsed out of it again, so column order and number format are part of the data. An entry
 * passes its field checks, gets a rate (typed for cash and cheques, read from the database for
 * deposits), is converted and then appended. After Esc the lines stay in the lists for Lines()
 * until EmptyLists or Unload drops them.
 */
#include "receivables/documents/abo02ex_window.h"

#include "core/dberrorbox.h"
#include "core/format.h"
#include "core/helpers.h"
#include "core/workcontext.h"
#include "platform/ui/entryfields.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "receivables/documents/entrylayout.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tv::receivables {

using core::ctx;
using ui::named;

namespace {
const QString kError = QStringLiteral("ERROR");

// columnAmount and addToTotal read this text back, so the pattern has to remain one that
// core::ParseAmount understands.
QString shown(Money m) { return core::FormatAmount(m, QStringLiteral("##,##0.00")); }

QTreeWidget *meansList(QWidget *parent, const char *name, const QStringList &headers)
{
    auto *l = named(new QTreeWidget(parent), name);
    l->setRootIsDecorated(false);
    l->setHeaderLabels(headers);
    return l;
}

QLabel *totalLabel(QWidget *parent, const char *name)
{
    auto *l = named(new QLabel(parent), name);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(100);
    return l;
}

QPushButton *plus(QWidget *parent, const char *name)
{
    auto *b = named(new QPushButton(QStringLiteral("+"), parent), name);
    // A click leaves the focus where it is: "+" checks the fields itself.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

/// The page's fields over its list and total.
QWidget *page(std::initializer_list<std::pair<const char *, QWidget *>> fields, QPushButton *add, QTreeWidget *list,
              QLabel *total)
{
    auto *w = new QWidget;
    QGridLayout *g = FieldGrid(w, fields);
    // rowCount() - 1 is the grid's last row, which puts "+" level with the last field of the page.
    g->addWidget(add, g->rowCount() - 1, 2);
    auto *lay = new QVBoxLayout(w);
    lay->addLayout(g);
    lay->addWidget(list, 1);
    auto *foot = new QHBoxLayout;
    foot->addStretch(1);
    foot->addWidget(new QLabel(QStringLiteral("TOTAL:"), w));
    foot->addWidget(total);
    lay->addLayout(foot);
    return w;
}

// The list cells hold text, not numbers. The same figure sits in different columns: TOTAL is
// column 3 for cash and 5 for cheques and deposits.
Money columnAmount(const QTreeWidgetItem *line, int column) { return core::ParseAmount(line->text(column)); }
}  // namespace

frmCXC_Abo02Ex::frmCXC_Abo02Ex() : ui::Form(QStringLiteral("frmCXC_Abo02Ex"))
{
    setWindowTitle(QStringLiteral("Ingreso de Abonos"));
    // No close box: Esc is the way back.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    TBPagos = named(new QTabWidget(this), "TBPagos");
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);

    // The page controls are made without a parent; the layouts in page() make them children of the
    // page's widget, which then owns them.
    tMonedaEF = named(new QComboBox, "tMonedaEF");
    tTasaEF = TypedBox(nullptr, "tTasaEF", 12);
    tValorEF = TypedBox(nullptr, "tValorEF", 15);
    cAddEF = plus(nullptr, "cAddEF");
    lvDataEF = meansList(nullptr, "lvDataEF", {u"MONEDA"_s, u"VALOR"_s, u"TASA"_s, u"TOTAL"_s});
    tTotalEF = totalLabel(nullptr, "tTotalEF");
    TBPagos->addTab(page({{"Moneda:", tMonedaEF}, {"Tasa:", tTasaEF}, {"Valor:", tValorEF}}, cAddEF, lvDataEF,
                         tTotalEF),
                    QStringLiteral("Efectivo"));

    // Cheques and deposits share this column order, and addBankLine and Lines() rely on it by
    // index; a new column has to be added in all three places.
    const QStringList bankHeaders = {u"BANCO"_s, u"MONEDA"_s, u"NUMERO"_s, u"VALOR"_s, u"TASA"_s, u"TOTAL"_s};
    tBancoCH = named(new QComboBox, "tBancoCH");
    tMonedaCH = named(new QComboBox, "tMonedaCH");
    tTasaCH = TypedBox(nullptr, "tTasaCH", 12);
    tNumeroCH = TypedBox(nullptr, "tNumeroCH", 30);
    tValorCH = TypedBox(nullptr, "tValorCH", 15);
    cAddCH = plus(nullptr, "cAddCH");
    lvDataCh = meansList(nullptr, "lvDataCh", bankHeaders);
    tTotalCH = totalLabel(nullptr, "tTotalCH");
    TBPagos->addTab(page({{"BANCO:", tBancoCH},
                          {"MONEDA:", tMonedaCH},
                          {"TASA:", tTasaCH},
                          {"NUMERO:", tNumeroCH},
                          {"VALOR:", tValorCH}},
                         cAddCH, lvDataCh, tTotalCH),
                    QStringLiteral("Cheque"));
    // An empty page holds index 2, so deposits stay at index 3. ShowPage picks pages by index, and
    // removing this one would shift them.
    TBPagos->addTab(new QWidget, QStringLiteral("Tarjeta de Credito"));

    tBancoDP = named(new QComboBox, "tBancoDP");
    tMonedaDP = named(new QComboBox, "tMonedaDP");
    tNumeroDP = TypedBox(nullptr, "tNumeroDP", 30);
    tValorDP = TypedBox(nullptr, "tValorDP", 15);
    cAddDP = plus(nullptr, "cAddDP");
    lvDataDP = meansList(nullptr, "lvDataDP", bankHeaders);
    tTotalDP = totalLabel(nullptr, "tTotalDP");
    TBPagos->addTab(page({{"BANCO:", tBancoDP}, {"MONEDA:", tMonedaDP}, {"NUMERO:", tNumeroDP}, {"VALOR:", tValorDP}},
                         cAddDP, lvDataDP, tTotalDP),
                    QStringLiteral("Deposito Bancario"));
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(TBPagos);
    resize(560, 420);

    // The currency codes line up.
    for (QComboBox *c : {tMonedaEF, tMonedaCH, tMonedaDP}) c->setFont(fixed);
    for (QLineEdit *e : {tTasaEF, tValorEF, tTasaCH, tValorCH, tValorDP}) e->setAlignment(Qt::AlignRight);
    for (QLineEdit *e : {tValorEF, tValorCH, tValorDP, tTasaEF}) core::InstallAmountKeys(e);
    for (QLineEdit *e : {tNumeroCH, tValorCH, tValorEF, tNumeroDP, tValorDP}) ui::SelectAllOnFocus(e);
    for (QWidget *w :
         std::initializer_list<QWidget *>{tMonedaEF, tValorEF, tBancoCH, tMonedaCH, tNumeroCH, tValorCH, lvDataCh,
                                          tBancoDP, tMonedaDP, tNumeroDP, tValorDP, lvDataDP, lvDataEF})
        ui::OnKey(w, Qt::Key_Escape, [this] { ReturnPaymentMeans(); });
    // The list is captured by value because the loop variable is gone by the time the key is
    // pressed.
    for (QTreeWidget *l : {lvDataEF, lvDataCh, lvDataDP}) ui::OnKey(l, Qt::Key_Delete, [this, l] { RemoveLine(l); });

    auto *checks = new ui::LeaveChecks(this);
    checks->add(tNumeroCH, [this] { return checkNumber(tNumeroCH); });
    checks->add(tNumeroDP, [this] { return checkNumber(tNumeroDP); });
    checks->add(tValorCH, [this] { return checkValue(tValorCH); });
    checks->add(tValorDP, [this] { return checkValue(tValorDP); });
    checks->add(tValorEF, [this] { return checkCashValue(); });
    connect(cAddEF, &QPushButton::clicked, this, &frmCXC_Abo02Ex::AddCash);
    connect(cAddCH, &QPushButton::clicked, this, &frmCXC_Abo02Ex::AddCheque);
    connect(cAddDP, &QPushButton::clicked, this, &frmCXC_Abo02Ex::AddDeposit);
}

void frmCXC_Abo02Ex::load()
{
    // The guard does more than save a query: the body ends in EmptyLists, so running it at every
    // ShowPage would drop the lines already entered when the user comes back to add more.
    if (loaded_) return;
    loaded_ = true;
    QStringList banks, currencies;
    core::RunShowingDbError(this, u"NO SE PUDIERON LEER LOS BANCOS Y MONEDAS"_s, [&] {
        banks = SystemBanks(core::mainDb());
        currencies = CurrencyEntriesByName(core::mainDb());
    });
    for (QComboBox *c : {tBancoCH, tBancoDP}) {
        c->clear();
        c->addItems(banks);
    }
    for (QComboBox *c : {tMonedaEF, tMonedaCH, tMonedaDP}) {
        c->clear();
        c->addItems(currencies);
    }
    EmptyLists();
}

void frmCXC_Abo02Ex::ShowPage(int page)
{
    load();
    for (int p = 0; p < TBPagos->count(); ++p) TBPagos->setTabVisible(p, p == page);
    // Set after the loop, since hiding the current tab makes the tab widget move to another one.
    TBPagos->setCurrentIndex(page);
    show();
    activateWindow();
    (page == 0 ? static_cast<QWidget *>(tMonedaEF) : tBancoCH)->setFocus();
}

bool frmCXC_Abo02Ex::checkNumber(QLineEdit *box)
{
    // The number is kept as text, so letters are accepted; only an empty box is refused.
    if (!box->text().isEmpty()) return true;
    ui::MsgBox(this, QStringLiteral("INGRESE UN NUMERO VALIDO"), ui::Buttons::Ok, ui::Icon::Critical, kError);
    return false;
}

bool frmCXC_Abo02Ex::checkValue(QLineEdit *box)
{
    const Money value = core::ParseAmount(box->text());
    // The box is rewritten before it is judged because addBankLine copies its text straight into
    // the VALOR column: a typed 1234.5 becomes 1,234.50 there.
    box->setText(shown(value));
    if (value != Money()) return true;
    ui::MsgBox(this, QStringLiteral("INGRESE UN VALOR VALIDO"), ui::Buttons::Ok, ui::Icon::Critical, kError);
    return false;
}

// Cash must be above zero, while checkValue refuses only zero. This is the check on leaving the
// field; AddCash tests the value itself and gives no message.
bool frmCXC_Abo02Ex::checkCashValue()
{
    const Money value = core::ParseAmount(tValorEF->text());
    tValorEF->setText(shown(value));
    if (value > Money()) return true;
    ui::MsgBox(this, QStringLiteral("DEBE INGRESAR UN VALOR VALIDO"), ui::Buttons::Ok, ui::Icon::Information, kError);
    return false;
}

std::optional<Money> frmCXC_Abo02Ex::typedRate(QLineEdit *rateBox, Conversion c)
{
    // In the payment type's own currency the rate is fixed at 1, and whatever was typed in the box
    // is overwritten.
    if (c == Conversion::Same) {
        rateBox->setText(QStringLiteral("1.0000"));
        return Money(1);
    }
    const Money rate = core::ParseAmount(rateBox->text());
    // Refusing zero here also keeps it from becoming the divisor of a Conversion::Divide line.
    if (rate != Money()) return rate;
    ui::MsgBox(this, QStringLiteral("DEBE INGRESAR UNA TASA DE CAMBIO"), ui::Buttons::Ok, ui::Icon::Information,
               kError);
    return std::nullopt;
}

namespace {
// The code is the first five characters of the combo entry without padding: an entry that starts
// with "USD  " gives "USD". An empty combo gives an empty code.
QString codeOf(const QComboBox *currency) { return currency->currentText().left(5).trimmed(); }

// Worked out when "+" is pressed, from the currencies in the context at that moment. Lines already
// in a list keep the conversion they were added with; nothing recalculates them.
Conversion conversionOf(const QComboBox *currency)
{
    return ConversionFor(codeOf(currency), ctx().ReceivableTxCurrency, ctx().CostCurrency);
}

// The label itself is the accumulator: with 100.00 showing, a line of 50.00 makes it 150.00.
void addToTotal(QLabel *total, Money converted) { total->setText(shown(core::ParseAmount(total->text()) + converted)); }
}  // namespace

void frmCXC_Abo02Ex::AddCash()
{
    const Money value = core::ParseAmount(tValorEF->text());
    // Nothing is added for zero or less; the focus just goes back to the value.
    if (value <= Money()) {
        tValorEF->setFocus();
        return;
    }
    const Conversion c = conversionOf(tMonedaEF);
    const auto rate = typedRate(tTasaEF, c);
    // Leaving before the line is made keeps the typed fields, so the user only has to supply the
    // rate.
    if (!rate) return;
    const Money converted = Converted(value, *rate, c);
    // The item belongs to the list given as its parent. Cash keeps the whole currency entry in
    // column 0, and Lines() cuts the code out of it later.
    new QTreeWidgetItem(lvDataEF, {tMonedaEF->currentText(), shown(value), shown(*rate), shown(converted)});
    addToTotal(tTotalEF, converted);
    tMonedaEF->setCurrentIndex(0);
    tValorEF->clear();
    tMonedaEF->setFocus();
}

// The common end of AddCheque and AddDeposit. It checks nothing: the callers must have validated
// number and value and found the rate, and the value box must already hold the formatted text.
void frmCXC_Abo02Ex::addBankLine(QTreeWidget *list, QLabel *total, QComboBox *bank, QComboBox *currency,
                                 QLineEdit *number, QLineEdit *value, Money rate, Conversion c)
{
    const Money amount = core::ParseAmount(value->text());
    const Money converted = Converted(amount, rate, c);
    new QTreeWidgetItem(list, {bank->currentText().trimmed(), currency->currentText().left(5), number->text(),
                               value->text(), shown(rate), shown(converted)});
    addToTotal(total, converted);
    bank->setCurrentIndex(0);
    currency->setCurrentIndex(0);
    number->clear();
    value->clear();
    bank->setFocus();
}

void frmCXC_Abo02Ex::AddCheque()
{
    // The number's result is kept aside and checkValue stands first in the condition, so both
    // checks run and an entry lacking both gets both messages.
    const bool number = checkNumber(tNumeroCH);
    if (!(checkValue(tValorCH) && number)) return;
    const Conversion c = conversionOf(tMonedaCH);
    const auto rate = typedRate(tTasaCH, c);
    if (!rate) return;
    addBankLine(lvDataCh, tTotalCH, tBancoCH, tMonedaCH, tNumeroCH, tValorCH, *rate, c);
}

void frmCXC_Abo02Ex::AddDeposit()
{
    const bool number = checkNumber(tNumeroDP);
    if (!(checkValue(tValorDP) && number)) return;
    const Conversion c = conversionOf(tMonedaDP);
    std::optional<Money> rate;
    // A failed read has shown its own message and ends here; a rate that simply isn't stored comes
    // back empty and is handled below.
    if (!core::RunShowingDbError(this, u"NO SE PUDO LEER LA TASA"_s, [&] {
            rate = StoredDepositRate(core::mainDb(), c, codeOf(tMonedaDP), ctx().ReceivableTxCurrency);
        }))
        return;
    if (!rate) {
        ui::MsgBox(this,
                   c == Conversion::Divide
                       ? QStringLiteral("NO HAY TASA DE VENTA PARA ESTA MONEDA, CONSULTAR A CONTABILIDAD")
                       : QStringLiteral("NO HAY TASA DE COMPRA PARA ESTA MONEDA, CONSULTAR A CONTABILIDAD"),
                   ui::Buttons::Ok, ui::Icon::Information, kError);
        return;
    }
    addBankLine(lvDataDP, tTotalDP, tBancoDP, tMonedaDP, tNumeroDP, tValorDP, *rate, c);
}

void frmCXC_Abo02Ex::RemoveLine(QTreeWidget *list)
{
    QTreeWidgetItem *line = list->currentItem();
    if (!line) return;
    // The converted total is the last column in every list, which lets one method serve lists of
    // four and six columns.
    const int converted = list->columnCount() - 1;
    QLabel *total = list == lvDataEF ? tTotalEF : list == lvDataCh ? tTotalCH : tTotalDP;
    // Subtracted before the delete, because the amount is read from the line itself. Deleting the
    // item also takes it out of its list.
    total->setText(shown(core::ParseAmount(total->text()) - columnAmount(line, converted)));
    delete line;
    if (list == lvDataCh) tBancoCH->setFocus();
    else if (list == lvDataDP) tBancoDP->setFocus();
}

void frmCXC_Abo02Ex::ReturnPaymentMeans()
{
    Money total;
    // Sums the lines of all three lists, including those of hidden pages, so cash of 300.00
    // entered with F7 still counts when F8 closes with cheques of 200.00: 500.00 goes back.
    for (QTreeWidget *list : {lvDataEF, lvDataCh, lvDataDP})
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            total += columnAmount(list->topLevelItem(i), list->columnCount() - 1);
    for (QComboBox *c : {tBancoCH, tBancoDP, tMonedaEF, tMonedaCH, tMonedaDP}) c->setCurrentIndex(c->count() ? 0 : -1);
    for (QLineEdit *e : {tValorCH, tNumeroCH, tValorEF}) e->clear();
    // Closed before the signal, so the dialog is already out of the way when the connected slots
    // run.
    close();
    Q_EMIT returned(total);
}

QList<PaymentMeansLine> frmCXC_Abo02Ex::Lines() const
{
    QList<PaymentMeansLine> out;
    for (int i = 0; i < lvDataEF->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *l = lvDataEF->topLevelItem(i);
        // The stored order differs from the one on screen: rate (column 2) goes before value
        // (column 1), then the converted total. Cash has no bank or number, hence the two empty
        // fields.
        out.append({QStringLiteral("EF"),
                    l->text(0).left(5).trimmed(),
                    columnAmount(l, 2),
                    columnAmount(l, 1),
                    columnAmount(l, 3),
                    {},
                    {}});
    }
    // Here the bank takes column 0 and moves the currency to column 1, but bank and number are
    // still stored last.
    for (const auto &[list, kind] : {std::pair{lvDataCh, "CH"}, {lvDataDP, "DP"}})
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *l = list->topLevelItem(i);
            out.append({QString::fromLatin1(kind), l->text(1).trimmed(), columnAmount(l, 4), columnAmount(l, 3),
                        columnAmount(l, 5), l->text(0).trimmed(), l->text(2).trimmed()});
        }
    return out;
}

void frmCXC_Abo02Ex::EmptyLists()
{
    for (QTreeWidget *list : {lvDataEF, lvDataCh, lvDataDP}) list->clear();
    // The totals start again with the lists.
    for (QLabel *total : {tTotalEF, tTotalCH, tTotalDP}) total->clear();
}

void frmCXC_Abo02Ex::Unload()
{
    EmptyLists();
    // Hidden directly and not through ReturnPaymentMeans, so no total is sent to the payment
    // window.
    hide();
    loaded_ = false;
}

}  // namespace tv::receivables
