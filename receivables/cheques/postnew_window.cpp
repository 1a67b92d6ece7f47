/*
 * Takes one cheque from an empty form to a stored row. Showing the window refills the lists and
 * clears the fields; leaving a field runs its check, and Grabar runs the client and date checks
 * again before it stores anything. Those checks answer in two ways: by their return value to
 * LeaveChecks and through valid_ to Grabar. After a save, NewRecordFlag in the shared work context
 * tells onClose to leave the list hidden, because the provisions window opens next, so the flag
 * has to be set before close().
 */
#include "receivables/cheques/postnew_window.h"

#include "core/dberrorbox.h"
#include "core/format.h"
#include "core/helpers.h"
#include "core/windowregistry.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/db/rows.h"
#include "platform/ui/entryfields.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "receivables/cheques/lists.h"
#include "receivables/cheques/postdet_window.h"
#include "receivables/cheques/procedures.h"
#include "receivables/documents/entrylayout.h"
#include "search/frmbusquedas.h"

#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tv::cheques {

using core::ctx;
using core::mainDb;
using ui::named;

namespace {
// F1 and a double click on the client field both pass this number, so the two open the same
// search.
constexpr int kClientSearch = 38;

}  // namespace

frmCXC_ChequesPostNew::frmCXC_ChequesPostNew() : ui::Form(u"frmCXC_ChequesPostNew"_s)
{
    setWindowTitle(u"Ingreso de Cheques Postfechados"_s);
    fCabecera = named(new QFrame(this), "fCabecera");
    tNumero = named(new QLineEdit(fCabecera), "tNumero");
    tNumero->setEnabled(false);
    tCliente = named(new QLineEdit(fCabecera), "tCliente");
    ui::LimitTyping(tCliente, 5);
    tCliente->setStyleSheet(u"background-color: #FFFFC0"_s);
    tNomClie = named(new QLineEdit(fCabecera), "tNomClie");
    tNomClie->setEnabled(false);
    tBanco = named(new QComboBox(fCabecera), "tBanco");
    tMoneda = named(new QComboBox(fCabecera), "tMoneda");
    tMoneda->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    tNumChe = named(new QLineEdit(fCabecera), "tNumChe");
    ui::LimitTyping(tNumChe, 20);
    tRecepcion = named(new ui::DateBox(fCabecera), "tRecepcion");
    tFecha = named(new ui::DateBox(fCabecera), "tFecha");
    tValor = named(new QLineEdit(fCabecera), "tValor");
    tValor->setAlignment(Qt::AlignRight);
    ui::LimitTyping(tValor, 12);
    core::InstallAmountKeys(tValor);

    auto *g = new QGridLayout(fCabecera);
    const std::pair<const char *, QWidget *> fields[] = {{"NUMERO CORRELATIVO:", tNumero},
                                                         {"CLIENTE:", tCliente},
                                                         {"BANCO:", tBanco},
                                                         {"MONEDA:", tMoneda},
                                                         {"NUMERO DE CHEQUE:", tNumChe},
                                                         {"FECHA DE RECEPCION:", tRecepcion},
                                                         {"FECHA A DEPOSITAR:", tFecha},
                                                         {"MONTO:", tValor}};
    int r = 0;
    for (const auto &[caption, w] : fields) {
        g->addWidget(new QLabel(QString::fromLatin1(caption), fCabecera), r, 0);
        g->addWidget(w, r, 1);
        // The client's name shares the row of its code: tCliente is the second entry, so r is 1
        // and the two fields sit in columns 1 and 2 of that row.
        if (w == tCliente) g->addWidget(tNomClie, r, 2);
        ++r;
    }
    btActualizar = named(new QPushButton(u"Grabar"_s, this), "btActualizar");
    btRegresar = named(new QPushButton(u"Salida"_s, this), "btRegresar");
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(fCabecera);
    lay->addLayout(receivables::EntryButtons({btActualizar, btRegresar}));
    // The chain links the fields that take input; tNumero and tNomClie are disabled and stay out
    // of it.
    setTabOrder(tCliente, tBanco);
    setTabOrder(tBanco, tMoneda);
    setTabOrder(tMoneda, tNumChe);
    setTabOrder(tNumChe, tRecepcion);
    setTabOrder(tRecepcion, tFecha);
    setTabOrder(tFecha, tValor);
    resize(560, 360);

    checks_ = new ui::LeaveChecks(this);
    checks_->add(tCliente, [this] { return clientCheck(); });
    checks_->add(tRecepcion, [this] { return dateCheck(tRecepcion); });
    checks_->add(tFecha, [this] { return dateCheck(tFecha); });
    // This check only rewrites the text as a formatted amount and returns true even for zero,
    // which Grabar refuses later. An empty field stays empty instead of turning into a formatted
    // zero.
    checks_->add(tValor, [this] {
        if (!tValor->text().isEmpty()) tValor->setText(core::FormatAmount(core::ParseAmount(tValor->text())));
        return true;
    });
    ui::OnKey(tCliente, Qt::Key_F1, [this] { search::RequestSearch(this, kClientSearch); });
    // QLineEdit has no double-click signal, so eventFilter has to catch the event itself.
    tCliente->installEventFilter(this);
    connect(btActualizar, &QPushButton::clicked, this, &frmCXC_ChequesPostNew::Grabar);
    ui::CloseOnClick(btRegresar, this);
}

void frmCXC_ChequesPostNew::reset()
{
    // The result is not used: a failed read is reported and the rest of the form is still reset.
    // The combos are cleared first because this runs at every show and would otherwise append the
    // same entries again.
    core::RunShowingDbError(this, u"NO SE PUDIERON LEER LAS MONEDAS Y LOS BANCOS"_s, [&] {
        tMoneda->clear();
        tMoneda->addItems(CurrencyEntries(mainDb(), u" - "_s));
        tBanco->clear();
        tBanco->addItems(SystemBanks(mainDb()));
    });
    tRecepcion->setDate(Clock::today());
    tFecha->setDate(Clock::today());
    for (QLineEdit *e : {tNumero, tCliente, tNomClie, tValor, tNumChe}) e->clear();
    fCabecera->setEnabled(true);
}

void frmCXC_ChequesPostNew::onShow()
{
    reset();
    checks_->moveFocus(tCliente);
}

// A list window that is not registered is skipped, and the close goes ahead either way.
bool frmCXC_ChequesPostNew::onClose()
{
    // After a save the provisions window is the open one; it shows the list when it closes.
    if (!ctx().NewRecordFlag)
        if (ui::Form *list = core::RegisteredWindow(u"frmCXC_ChequesPostCon"_s)) list->show();
    return true;
}

// Returning true consumes the double click, so the line edit does not also select the word under
// the pointer. Other events go on to the base class.
bool frmCXC_ChequesPostNew::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tCliente && event->type() == QEvent::MouseButtonDblClick) {
        search::RequestSearch(this, kClientSearch);
        return true;
    }
    return ui::Form::eventFilter(watched, event);
}

// LookUpClient answers twice: its return value says whether to go on, and name stays empty when
// there is no such client. Only a client that was found fills tNomClie.
bool frmCXC_ChequesPostNew::clientCheck()
{
    std::optional<QString> name;
    if (!LookUpClient(this, tCliente->text(), name)) return false;
    if (!name) {
        Refuse(this, u"INGRESE UN CLIENTE VALIDO"_s);
        valid_ = false;
        return false;
    }
    tNomClie->setText(*name);
    return true;
}

// Serves both date boxes. The return value is for the leave check; valid_ carries the same refusal
// to Grabar, which ignores the return value.
bool frmCXC_ChequesPostNew::dateCheck(ui::DateBox *box)
{
    if (box->date().isValid()) return true;
    ui::MsgBox(this, u"INGRESE UNA FECHA VALIDA"_s);
    valid_ = false;
    return false;
}

void frmCXC_ChequesPostNew::Grabar()
{
    // Starts from true because a leave check may have cleared the flag earlier, and that old
    // refusal would otherwise block a form since corrected. The checks below do not return early,
    // so an entry with a zero amount and no cheque number shows both messages in one attempt.
    valid_ = true;
    clientCheck();
    dateCheck(tRecepcion);
    dateCheck(tFecha);
    const Money amount = core::ParseAmount(tValor->text());
    if (amount.isZero()) {
        Refuse(this, u"INGRESE UN VALOR VALIDO"_s);
        valid_ = false;
    }
    if (tNumChe->text().trimmed().isEmpty()) {
        Refuse(this, u"INGRESE UN NUMERO DE CHEQUE VALIDO"_s);
        valid_ = false;
    }
    if (!valid_) return;

    PostDatedCheque c;
    c.cliente = tCliente->text();
    c.banco = tBanco->currentText();
    c.numeroCh = tNumChe->text();
    c.fecha = tFecha->date();
    c.valor = amount;
    c.moneda = CurrencyOfEntry(tMoneda->currentText());
    c.usuario = ctx().SessionUserCode;
    c.fechaRecepcion = tRecepcion->date();
    // Two failures are told apart here. A database error is shown by RunShowingDbError and ends
    // the save; a result of 0 means the series gave no number and nothing was inserted, which gets
    // its own message.
    qlonglong numero = 0;
    if (!core::RunShowingDbError(this, u"NO SE PUDO GRABAR EL CHEQUE"_s,
                                 [&] { numero = RegisterPostDatedCheque(mainDb(), c); }))
        return;
    if (numero <= 0) {
        Refuse(this, u"NO EXISTE CORRELATIVO PARA CHEQUES POST FECHADOS"_s);
        return;
    }
    tNumero->setText(QString::number(numero));
    tValor->setText(core::FormatAmount(amount));
    // Must come before close(), since onClose reads the flag to decide whether the list reappears.
    ctx().NewRecordFlag = true;
    // Copied while the window is still open, so the handover below does not depend on the state of
    // its fields after close().
    const QString numeroText = tNumero->text();
    close();  // with NewRecordFlag set the list stays hidden
    auto *det = core::Window<frmCXC_ChequesPostDet>(u"frmCXC_ChequesPostDet"_s);
    // The provisions window reads its cheque when it shows, so the number has to be set before
    // show().
    det->setCheque(numeroText);
    det->show();
}

}  // namespace tv::cheques
