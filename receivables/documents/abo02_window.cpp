/*
 * Extends the payment entry window with the means of payment and a bank deposit. The amount is not
 * typed: a second window collects the means, and its total comes back by signal. The entry class
 * hooks into the base steps: it checks slip and account before a number is taken, writes deposit
 * and means together with the payment, and afterwards remembers the account and slip for the next
 * one. The deposit part applies only where depositBlock says so.
 */
#include "receivables/documents/abo02_window.h"

#include "core/dberrorbox.h"
#include "core/format.h"
#include "core/helpers.h"
#include "core/workcontext.h"
#include "platform/settings/inifile.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "receivables/documents/abo02ex_window.h"
#include "receivables/documents/accounting.h"
#include "receivables/documents/entrylayout.h"
#include "receivables/documents/procedures.h"
#include "search/frmbusquedas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace tv::receivables {

using core::ctx;
using core::mainDb;
using ui::named;

namespace {
constexpr int kDocumentSearch = 63;
constexpr int kAccountSearch = 81;
const QString kDepositSection = QStringLiteral("CC");

void refuseDeposit(QWidget *parent, const QString &text)
{
    ui::MsgBox(parent, text, ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Error"));
}

// The account box carries two values: its text is the account number shown, and this property is
// the account's id, which the deposit calls use. Both have to be set and cleared together.
QVariant tagOf(const QWidget *w) { return w->property("Tag"); }
}  // namespace

// ---------------------------------------------------------------- entry

DetailedPaymentEntry::DetailedPaymentEntry(frmCXC_Abo02 &window) : PaymentEntry(window), w_(window) {}

std::optional<Money> DetailedPaymentEntry::payableBalance(const QString &type, qlonglong numero, const QString &client)
{
    return DocumentBalance(mainDb(), type, numero, client, true);
}

void DetailedPaymentEntry::fillOrigin(PaymentApplication &a)
{
    // The invoice the charge was generated from, if any; paid on too, in the
    // current agency's movement headers.
    const auto [tran, numero] = ChargeOrigin(mainDb(), a.paidType, a.paidNumber);
    a.origenTransaccion = tran;
    a.origenNumero = numero;
    a.invoiceTable = ctx().AgencyMovHeaderTable;
}

// One condition governs showing the deposit boxes, checking them, registering the deposit and
// remembering it, so these steps cannot disagree.
bool frmCXC_Abo02::depositBlock() { return ctx().SiblingClientId == 1; }

void DetailedPaymentEntry::currencyRead(const QString &currency)
{
    // Kept in the shared context because writeWithPayment reads it from there when it stores the
    // means.
    ctx().ReceivableTxCurrency = currency;
    const bool block = frmCXC_Abo02::depositBlock();
    for (QWidget *w :
         std::initializer_list<QWidget *>{w_.TasaC, w_.Cuenta, w_.Boleta, w_.lCuenta, w_.lBoleta, w_.Label22})
        w->setVisible(block);
    // The base step is run only where the rate box is visible.
    if (block) PaymentEntry::currencyRead(currency);
}

void DetailedPaymentEntry::newPaymentStarted()
{
    // The deposit account and slip of the last stored payment are offered again.
    const QString ini = ctx().DataIniPath;
    w_.Cuenta->setProperty("Tag", ReadIni(ini, kDepositSection, QStringLiteral("Tag"), QString()));
    w_.Cuenta->setText(ReadIni(ini, kDepositSection, QStringLiteral("Text"), QString()));
    w_.Boleta->setText(ReadIni(ini, kDepositSection, QStringLiteral("Num"), QString()));
    // The lists are what writeWithPayment stores, so lines left from the previous payment would be
    // saved again with the new one.
    w_.means()->EmptyLists();
    w_.lTotalAbo->setText(QStringLiteral("0.00"));
}

// Leaves the parsed slip and account in `slip_` and `account_`, which writeWithPayment uses
// without reading the boxes again. It must therefore have passed before the payment is written.
// Without the deposit block there is nothing to check and both stay untouched.
bool DetailedPaymentEntry::checkBeforeNumber()
{
    if (!frmCXC_Abo02::depositBlock()) return true;
    // The slip goes to the bank's registration as a number: a positive whole one.
    bool whole = false;
    // `whole` turns false for an empty box, for text such as "12A" or "12.5", and for a number too
    // large for 64 bits. "0" and "-3" do parse, so the sign is tested separately.
    slip_ = w_.Boleta->text().trimmed().toLongLong(&whole);
    if (!whole || slip_ <= 0) {
        refuseDeposit(&w_, QStringLiteral("Debe ingresar un numero de boleta"));
        return false;
    }
    // An id of 0 stands for no account chosen.
    account_ = core::ParseAmount(tagOf(w_.Cuenta)).integerPart();
    if (account_ == 0) {
        refuseDeposit(&w_, QStringLiteral("Debe seleccionar una cuenta para el deposito"));
        return false;
    }
    ErrorAnswer answer;
    // A failed query also refuses the payment: without an answer the slip counts as unchecked.
    if (!core::RunShowingDbError(&w_, u"NO SE PUDO REVISAR LA BOLETA"_s, [&] {
            answer = kavGetBancosDepositos(mainDb(), QStringLiteral("01"), account_, slip_);
        }))
        return false;
    // An empty Error is the acceptance; any other text is shown to the user as the reason for the
    // refusal.
    if (answer.Error.isEmpty()) return true;
    refuseDeposit(&w_, answer.Error);
    return false;
}

// Everything goes through the `db` passed in, not mainDb(), so these writes use the same
// connection object as the caller's. The deposit call takes the values checkBeforeNumber kept,
// plus the payment's own type, number and user.
void DetailedPaymentEntry::writeWithPayment(const db::Database &db, const ReceivableDocument &doc)
{
    if (frmCXC_Abo02::depositBlock())
        kavGetBancosDepositos(db, QStringLiteral("02"), account_, slip_, doc.transaccion, doc.numero, doc.usuario);
    SavePaymentMeans(db, doc.movId, doc.transaccion, doc.numero, w_.means()->Lines(), ctx().ReceivableTxCurrency,
                      w_.means()->PaymentDepositNumber);
}

void DetailedPaymentEntry::paymentStored(const ReceivableDocument &)
{
    // Written only once the payment is stored, so a refused or failed one does not change what
    // newPaymentStarted offers next.
    if (frmCXC_Abo02::depositBlock()) {
        const QString ini = ctx().DataIniPath;
        WriteIniValue(ini, kDepositSection, QStringLiteral("TAG"), tagOf(w_.Cuenta).toString());
        WriteIniValue(ini, kDepositSection, QStringLiteral("Text"), w_.Cuenta->text());
        WriteIniValue(ini, kDepositSection, QStringLiteral("Num"), w_.Boleta->text());
    }
    w_.means()->Unload();
}

// ---------------------------------------------------------------- window

frmCXC_Abo02::frmCXC_Abo02() : frmCXC_Abo01(Variant{"frmCXC_Abo02", 37, false}), means_(new frmCXC_Abo02Ex)
{
    // The base constructor has already built both tabs; the parent of one of its boxes gives the
    // tab page on which the new widgets belong.
    QWidget *header = tValor->parentWidget();
    Cuenta = TypedBox(header, "Cuenta", 30);
    Boleta = TypedBox(header, "Boleta", 20);
    Check1 = named(new QCheckBox(QStringLiteral("Ingresar deposito a Modulo de Bancos"), header), "Check1");
    lCuenta = named(new QLabel(QStringLiteral("CUENTA DEPOSITO:"), header), "lCuenta");
    lBoleta = named(new QLabel(QStringLiteral("BOLETA DEPOSITO:"), header), "lBoleta");
    Label22 = named(new QLabel(QStringLiteral("FECHA DEPOSITO:"), header), "Label22");
    // The hint sits beside the amount; the rate box keeps its row without a label.
    Label14->setText(QStringLiteral("[F7] - Efectivo         [F8] - Cheque"));
    // Taken out of its old cell first, so the layout does not hold the label twice. Row 5 is the
    // row of VALOR, and column 2 is free there.
    headerGrid_->removeWidget(Label14);
    headerGrid_->addWidget(Label14, 5, 2);
    // Read once, before the additions below make the count grow; the later rows are offsets from
    // it.
    const int row = headerGrid_->rowCount();
    headerGrid_->addWidget(lCuenta, row, 0);
    headerGrid_->addWidget(Cuenta, row, 1);
    headerGrid_->addWidget(lBoleta, row + 1, 0);
    headerGrid_->addWidget(Boleta, row + 1, 1);
    headerGrid_->addWidget(Label22, row + 2, 0);
    headerGrid_->addWidget(Check1, row + 3, 1);
    QWidget::setTabOrder(TasaC, Cuenta);
    QWidget::setTabOrder(Cuenta, Boleta);
    QWidget::setTabOrder(Boleta, Check1);

    QWidget *applications = tNumeroAbono->parentWidget();
    lTotalAbo = named(new QLabel(QStringLiteral("0.00"), applications), "lTotalAbo");
    const int foot = applicationsGrid_->rowCount();
    applicationsGrid_->addWidget(new QLabel(QStringLiteral("TOTAL ABONADO:"), applications), foot, 0);
    applicationsGrid_->addWidget(lTotalAbo, foot, 1);

    // The amount is the total of the means: typing does nothing.
    tValor->setReadOnly(true);
    ui::OnKey(tValor, Qt::Key_F7, [this] { OpenMeans(0); });
    ui::OnKey(tValor, Qt::Key_F8, [this] { OpenMeans(1); });
    core::InstallAmountKeys(TasaC);
    ui::OnKey(Cuenta, Qt::Key_F1, [this] { ChooseAccount(); });
    ui::OnKey(tNumeroAbono, Qt::Key_F1, [this] { SearchDocument(); });
    // `tTransaccion` is not listed because the base constructor already installed this object on
    // it, and the virtual eventFilter leads to the override below.
    for (QWidget *w : std::initializer_list<QWidget *>{Cuenta, tNumeroAbono, tAbono}) w->installEventFilter(this);
    connect(means_, &frmCXC_Abo02Ex::returned, this, [this](Money total) {
        tValor->setText(core::FormatAmount(total, QStringLiteral("##,##0.00")));
        // Undoes the disabling done in OpenMeans. It has to come before the focus is moved, since
        // a disabled box cannot take it.
        setEnabled(true);
        activateWindow();
        checks_->moveFocus(tValor);
    });
    setEntry(std::make_unique<DetailedPaymentEntry>(*this));
}

// The means window is created without a parent, so Qt does not delete it along with this one.
frmCXC_Abo02::~frmCXC_Abo02() { delete means_.data(); }

frmCXC_Abo02Ex *frmCXC_Abo02::means() const { return means_; }

void frmCXC_Abo02::OpenMeans(int page)
{
    // The means decide the deposit's currency: the account is chosen again.
    Cuenta->setProperty("Tag", QString());
    Cuenta->clear();
    // Stays disabled until the means window emits `returned`, so the payment cannot be saved while
    // its means are being changed.
    setEnabled(false);
    means_->ShowPage(page);
}

// Totals the means as they are now and keeps the result in `totals_`, which ChooseAccount and
// Depositar read. The answer is false when the means are not all in one currency.
bool frmCXC_Abo02::Contabilizar()
{
    totals_ = TotalMeans(means_->Lines(), [this] {
        ui::MsgBox(this, QStringLiteral("No se puede contabilizar pagos de monedas mixtas"), ui::Buttons::Ok,
                   ui::Icon::Information, QStringLiteral("Error"));
    });
    return totals_.oneCurrency;
}

void frmCXC_Abo02::ChooseAccount()
{
    if (!Contabilizar()) return;
    // The currency of the means goes along with the search, which is why the totals must be worked
    // out first.
    search::RequestSearch(this, kAccountSearch, totals_.MeansCurrency);
}

// Uses `totals_` as the last Contabilizar left it, so that must have run since the means last
// changed.
bool frmCXC_Abo02::Depositar()
{
    PaymentDeposit d;
    d.accountId = core::ParseAmount(tagOf(Cuenta)).integerPart();
    d.accountNumber = Cuenta->text();
    d.slip = Boleta->text();
    d.date = tFecha->date();
    d.notes = tNotas->text();
    d.paymentNumber = tNumero->text();
    d.typeCode = entry().typeCode();
    d.totals = totals_;
    d.user = ctx().SessionUserCode;
    std::optional<int> numero;
    core::RunShowingDbError(this, u"NO SE PUDO REGISTRAR EL DEPOSITO"_s,
                            [&] { numero = RegisterPaymentDeposit(mainDb(), d, this); });
    // Still empty if the database call failed, so no number is recorded and the caller hears
    // false.
    if (!numero) return false;
    // Kept with the means because writeWithPayment passes it on when it saves their lines.
    means_->PaymentDepositNumber = *numero;
    return true;
}

void frmCXC_Abo02::SearchDocument() { search::RequestSearch(this, kDocumentSearch); }

void frmCXC_Abo02::showTotalApplied(Money applied)
{
    lTotalAbo->setText(core::FormatAmount(applied, QStringLiteral("##,##0.00")));
}

// Returning false keeps the window open. If the check itself fails, the answer stays empty and the
// window closes without the question. The means are unloaded only once closing is certain.
bool frmCXC_Abo02::onClose()
{
    ErrorAnswer answer;
    core::RunShowingDbError(this, u"NO SE PUDO REVISAR EL ABONO"_s, [&] {
        answer = kavSetCXCDet(mainDb(), QStringLiteral("A"), entry().typeCode(),
                              core::ParseAmount(tNumero->text()).integerPart());
    });
    if (!answer.Error.isEmpty()
        && ui::MsgBox(this, answer.Error, ui::Buttons::YesNo, ui::Icon::Question, QStringLiteral("Salir"))
               != ui::Answer::Yes)
        return false;
    means_->Unload();
    return true;
}

bool frmCXC_Abo02::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type t = event->type();
    if (t == QEvent::MouseButtonDblClick && (watched == Cuenta || watched == tNumeroAbono)) {
        if (watched == Cuenta) ChooseAccount();
        else SearchDocument();
        return true;
    }
    if (watched == tAbono && t == QEvent::FocusIn) {
        // The proposal comes before the selection, because putting new text in the box would drop
        // it. The event then goes on, so the box gets its focus normally.
        entry().ProposeAmount();
        tAbono->selectAll();
    }
    if (watched == tTransaccion && t == QEvent::KeyPress) {
        // The list is chosen from, not typed in: a key only empties the document.
        const int key = static_cast<QKeyEvent *>(event)->key();
        const bool flow = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape || key == Qt::Key_Tab
                          || key == Qt::Key_Backtab;
        // Swallowing the key keeps the list from acting on it, so even an arrow key such as Down
        // does not move the choice. The keys in `flow` continue to the base filter, which also
        // runs TypeChosen for them.
        if (!flow) {
            entry().TypeChosen();
            return true;
        }
    }
    return frmCXC_Abo01::eventFilter(watched, event);
}

}  // namespace tv::receivables
