/*
 * Takes a new deposit slip from the choice of a bank account to its detail window. The chooser
 * reads the accounts each time it is shown and hands the selected one to the entry window, whose
 * Start must run before the clerk types. Save checks the entries, stores the slip and gets back
 * its internal number. The two windows share NewRecordFlag: Save sets it before closing them,
 * because the chooser's onClose reads it to decide whether the deposit list comes back.
 */
#include "receivables/deposits/depositosnew_window.h"

#include "core/counters.h"
#include "core/dberrorbox.h"
#include "core/format.h"
#include "core/helpers.h"
#include "core/windowregistry.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/format/format.h"
#include "platform/ui/entryfields.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "receivables/deposits/depositosdet_window.h"
#include "receivables/documents/entrylayout.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tv::deposits {

using core::ctx;
using ui::named;

namespace {
void inform(QWidget *parent, const QString &text)
{
    ui::MsgBox(parent, text, ui::Buttons::Ok, ui::Icon::Information, u"ERROR"_s);
}
}  // namespace

// ---- frmCXC_DepositosNew

frmCXC_DepositosNew::frmCXC_DepositosNew() : ui::Form(u"frmCXC_DepositosNew"_s)
{
    setWindowTitle(u"Nuevo Ingreso"_s);
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *band = new QLabel(u"SELECCIONE LA CUENTA EN LA QUE VA DEPOSITAR"_s, this);
    band->setAlignment(Qt::AlignCenter);
    band->setStyleSheet(u"background: yellow; font-weight: bold; padding: 6px"_s);
    lvData = named(new QTreeWidget(this), "lvData");
    lvData->setRootIsDecorated(false);
    lvData->setHeaderLabels({u"CUENTA"_s, u"MONEDA"_s, u"BANCO"_s, u"NOMBRE"_s});
    lvData->setColumnWidth(0, 140);
    lvData->setColumnWidth(3, 220);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(band);
    lay->addWidget(lvData, 1);
    resize(560, 320);
    connect(lvData, &QTreeWidget::itemDoubleClicked, this, [this] { Choose(); });
    ui::OnKey(lvData, Qt::Key_Return, [this] { Choose(); });
}

// Both the tree and accounts_ are emptied before the query, so a failed read leaves the two
// equally empty instead of showing accounts from an earlier visit.
void frmCXC_DepositosNew::onShow()
{
    lvData->clear();
    accounts_.clear();
    core::RunShowingDbError(this, u"NO SE PUDO CARGAR LAS CUENTAS"_s,
                            [&] { accounts_ = BankAccounts(core::mainDb()); });
    // Rows go in the order of accounts_, which makes a row's index the index of its account.
    // chosenAccount() relies on that, so sorting the tree alone would pick the wrong account.
    for (const BankAccount &a : accounts_)
        lvData->addTopLevelItem(new QTreeWidgetItem(QStringList{a.cuenta, a.moneda, a.codigo, a.banco}));
    if (lvData->topLevelItemCount()) lvData->setCurrentItem(lvData->topLevelItem(0));
    lvData->setFocus();
}

std::optional<BankAccount> frmCXC_DepositosNew::chosenAccount() const
{
    // No current item becomes -1, which the range test turns into an empty result, as it does for
    // a row beyond the list.
    const int row = lvData->currentItem() ? lvData->indexOfTopLevelItem(lvData->currentItem()) : -1;
    if (row < 0 || row >= accounts_.size()) return std::nullopt;
    return accounts_[row];
}

void frmCXC_DepositosNew::Choose()
{
    // Without an account there is nothing to deposit into.
    const std::optional<BankAccount> account = chosenAccount();
    if (!account) return;
    auto *enc = core::Window<frmCXC_DepositosEnc>(u"frmCXC_DepositosEnc"_s);
    // The account is set and the boxes are cleared before the dialog opens, so nothing from an
    // earlier slip can be saved under this account.
    enc->Start(*account);
    ui::OpenDialog(this, enc);
}

bool frmCXC_DepositosNew::onClose()
{
    // After a save the detail window of the new slip is open; the list comes
    // back when that window closes.
    if (!ctx().NewRecordFlag) {
        if (ui::Form *list = core::RegisteredWindow(u"frmCXC_DepositosCon"_s)) list->show();
    }
    return true;
}

// ---- frmCXC_DepositosEnc

frmCXC_DepositosEnc::frmCXC_DepositosEnc() : ui::Form(u"frmCXC_DepositosEnc"_s)
{
    setWindowTitle(u"Ingreso de Depositos"_s);
    tBoleta = named(new QLineEdit(this), "tBoleta");
    tFecha = named(new ui::DateBox(this), "tFecha");
    tCheques = named(new QLineEdit(this), "tCheques");
    tEfectivo = named(new QLineEdit(this), "tEfectivo");
    tTotal = named(new QLineEdit(this), "tTotal");
    for (QLineEdit *e : {tBoleta, tCheques, tEfectivo}) ui::LimitTyping(e, 20);
    for (QLineEdit *e : {tCheques, tEfectivo, tTotal}) e->setAlignment(Qt::AlignRight);
    // The total is derived from the two amounts, so it can be neither typed into nor reached with
    // the keyboard.
    tTotal->setReadOnly(true);
    tTotal->setFocusPolicy(Qt::NoFocus);
    btActualizar = named(new QPushButton(u"Grabar"_s, this), "btActualizar");
    btRegresar = named(new QPushButton(u"Salida"_s, this), "btRegresar");
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(receivables::FieldGrid(this, {{"NUMERO DE BOLETA:", tBoleta},
                                                 {"FECHA:", tFecha},
                                                 {"VALOR EN CHEQUES:", tCheques},
                                                 {"VALOR EN EFECTIVO:", tEfectivo},
                                                 {"TOTAL:", tTotal}}));
    lay->addLayout(receivables::EntryButtons({btActualizar, btRegresar}));
    resize(420, 260);

    for (QLineEdit *e : {tCheques, tEfectivo}) {
        core::InstallAmountKeys(e);
        // textEdited fires for the user's typing but not for setText, so code that rewrites an
        // amount has to call recomputeTotal() itself.
        connect(e, &QLineEdit::textEdited, this, [this] { recomputeTotal(); });
    }
    checks_ = new ui::LeaveChecks(this);
    checks_->add(tFecha, [this] { return checkDate(); });
    // Leaving an amount rewrites it in the standard format and is not refused: the check returns
    // true whatever was typed.
    for (QLineEdit *e : {tCheques, tEfectivo})
        checks_->add(e, [this, e] {
            e->setText(core::FormatAmount(core::ParseAmount(e->text())));
            recomputeTotal();
            return true;
        });
    connect(btActualizar, &QPushButton::clicked, this, [this] { Save(); });
    ui::CloseOnClick(btRegresar, this);
}

void frmCXC_DepositosEnc::Start(const BankAccount &account)
{
    // Kept until Save(), which takes the bank code, account and currency of the slip from it.
    account_ = account;
    tBoleta->clear();
    tCheques->clear();
    tEfectivo->clear();
    tTotal->clear();
    tFecha->setDate(Clock::today());
    checks_->moveFocus(tBoleta);
}

// Works from the text of the boxes, not from stored amounts: 100.50 in cheques and 20 in cash give
// 120.50.
void frmCXC_DepositosEnc::recomputeTotal()
{
    tTotal->setText(core::FormatAmount(core::ParseAmount(tEfectivo->text()) + core::ParseAmount(tCheques->text())));
}

// An invalid date is replaced by today's but still answers false, so the clerk sees the new date
// before going on. Only a valid date reaches the accounting period check.
bool frmCXC_DepositosEnc::checkDate()
{
    const QDate d = tFecha->date();
    if (!d.isValid()) {
        inform(this, u"INGRESE UNA FECHA VALIDA"_s);
        tFecha->setDate(Clock::today());
        return false;
    }
    return core::CheckAccountingPeriod(d, this);
}

void frmCXC_DepositosEnc::Save()
{
    // The box being left is checked first, as leaving it would.
    QWidget *focused = focusWidget();
    if (focused == tFecha && !checkDate()) return;
    if (focused == tCheques || focused == tEfectivo) {
        // The cast holds because the focused widget has just been compared with these two line
        // edits.
        auto *box = static_cast<QLineEdit *>(focused);
        box->setText(core::FormatAmount(core::ParseAmount(box->text())));
    }
    // Brings the total up to date with the box just reformatted, since the zero test below reads
    // it.
    recomputeTotal();
    // One kind of value is enough: no cheques and 75 in cash total 75 and pass.
    if (core::ParseAmount(tTotal->text()).isZero()) {
        inform(this, u"DEBE INGRESAR AL MENOS UN VALOR EN CHEQUES O EFECTIVO"_s);
        return;
    }
    // A number made only of spaces counts as empty.
    if (tBoleta->text().trimmed().isEmpty()) {
        inform(this, u"DEBE INGRESAR UN NUMERO DE BOLETA VALIDO"_s);
        return;
    }
    // A date never checked (the focus never left the box) is today's.
    const QDate fecha = tFecha->date().isValid() ? tFecha->date() : Clock::today();
    // The values are matched to the fields by position. Cash comes before cheques, and as both
    // have the same type, swapping them would still compile.
    const NewDepositSlip slip{account_.codigo,
                              account_.cuenta,
                              account_.moneda,
                              tBoleta->text(),
                              fecha,
                              ctx().SessionUserCode,
                              core::ParseAmount(tEfectivo->text()),
                              core::ParseAmount(tCheques->text())};
    // There are two ways to fail: a database error makes RunShowingDbError return false, while a
    // slip number already in use leaves numero empty. Either way the window stays open with what
    // was typed.
    std::optional<int> numero;
    if (!core::RunShowingDbError(this, u"NO SE PUDO GUARDAR LA BOLETA"_s,
                                 [&] { numero = SaveDepositSlip(core::mainDb(), slip); }))
        return;
    if (!numero) {
        inform(this, u"ESE NUMERO DE BOLETA YA EXISTE, INGRESE OTRO NUMERO"_s);
        return;
    }
    // Both windows close while the flag says a slip was saved, so the list
    // stays hidden behind the new slip's detail.
    ctx().NewRecordFlag = true;
    if (ui::Form *chooser = core::RegisteredWindow(u"frmCXC_DepositosNew"_s)) chooser->close();
    close();
    auto *det = core::Window<frmCXC_DepositosDet>(u"frmCXC_DepositosDet"_s);
    // The detail window expects its opener to write the slip number, so the label is filled before
    // show().
    det->tNumero->setText(QString::number(*numero));
    det->show();
    det->activateWindow();
}

}  // namespace tv::deposits
