/*
 * Lets a supervisor look up a waiting credit order, see the client's aged balance and authorise or
 * deny the order. The number is typed in frmAutorizaciones or arrives from frmPedPend through its
 * picked signal, and LookUp then finds the client and builds the aging run. From there the user
 * can open the aging report or frmVerPedido, which writes the decision and emits decided so that
 * the main window clears itself. shownNumber_ holds the order looked up, 0 for none, and run_
 * holds the aging whose work rows must be deleted by its stamp.
 */
#include "sales/orders/autorizaciones_window.h"

#include "catalogs/partners/clientes.h"
#include "core/dberrorbox.h"
#include "core/format.h"
#include "core/helpers.h"
#include "core/windowregistry.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/format/format.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "sales/orders/authorisation.h"
#include "sales/orders/drantik.h"
#include "sales/orders/orders.h"
#include "sales/orders/windowparts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tv::orders {

using core::ctx;
using core::mainDb;

namespace {
// Stands in the value labels until a lookup fills them, and again after a decision.
const QString kNothingShown = u"..."_s;

// The size is set through setPointSizeF because the windows use fractions such as 9.75 and 8.25,
// which QFont's constructor, taking whole points, would lose.
QFont tahoma(double size, bool bold)
{
    QFont f(u"Tahoma"_s);
    f.setPointSizeF(size);
    f.setBold(bold);
    return f;
}

// Returns the label it was given, with its own type, so a member can be created, named and styled
// in one assignment.
template <class W>
W *valueLabel(W *label)
{
    label->setFont(tahoma(9, true));
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
    label->setPalette(p);
    return label;
}

// The names are those selected by WaitingOrderLines, TOTAL_LINEA being computed there. Rename a
// column in both places.
const QList<RowGridColumn> kOrderColumns = {
    {u"CANTIDAD"_s, 1500, u"##,##0.00"_s, true},
    {u"CODIGO"_s, 1500},
    {u"ARTICULO"_s, 3500},
    {u"PRECIO"_s, 1500, u"##,##0.00"_s, true},
    {u"TOTAL_LINEA"_s, 1500, u"##,##0.00"_s, true},
};
// NUMERO must stay first: frmPedPend takes the picked number from column 0. The names are those
// selected by PendingOrders.
const QList<RowGridColumn> kPendingColumns = {
    {u"NUMERO"_s, 1200},   {u"FECHA"_s, 1200, u"dd-MMM-yyyy"_s}, {u"CODIGO"_s, 1200}, {u"NOMBRE"_s, 3500},
    {u"VENDEDOR"_s, 2500},
};
}  // namespace

// ---------------------------------------------------------------- frmAutorizaciones

frmAutorizaciones::frmAutorizaciones() : ui::Form(u"frmAutorizaciones"_s)
{
    setWindowTitle(u"Autorizacion de Pedidos"_s);
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    Label1 = ui::named(new QLabel(u"Numero: PC-"_s, this), "Label1");
    Label1->setFont(tahoma(12, true));
    cNumero = ui::named(new QLineEdit(this), "cNumero");
    cNumero->setFont(tahoma(12, true));
    ui::LimitTyping(cNumero, 10);
    btBuscar = ui::named(new QPushButton(this), "btBuscar");
    btBuscar->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    btBuscar->setFocusPolicy(Qt::NoFocus);
    lCodigo = valueLabel(ui::named(new QLabel(kNothingShown, this), "lCodigo"));
    lNombre = valueLabel(ui::named(new QLabel(kNothingShown, this), "lNombre"));
    lSaldo = valueLabel(ui::named(new QLabel(kNothingShown, this), "lSaldo"));
    cAntik = ui::named(new QPushButton(u"SALDO POR ANTIGÜEDAD DEL CLIENTE"_s, this), "cAntik");
    cAutoriza = ui::named(new QPushButton(u"CONSULTAR Y AUTORIZAR PEDIDO"_s, this), "cAutoriza");
    for (QPushButton *b : {cAntik, cAutoriza}) b->setFont(tahoma(9.75, true));
    Timer1 = ui::named(new QTimer(this), "Timer1");
    // The wait between opening the aging report and deleting its work rows, in milliseconds.
    Timer1->setInterval(2000);

    auto *top = new QHBoxLayout;
    top->addWidget(Label1);
    top->addWidget(cNumero, 1);
    top->addWidget(btBuscar);
    auto *panel = new QGridLayout;
    const QList<QPair<const char *, QPair<QString, QLabel *>>> rows = {{"Label2", {u"CODIGO:"_s, lCodigo}},
                                                                       {"Label3", {u"CLIENTE:"_s, lNombre}},
                                                                       {"Label4", {u"SALDO:"_s, lSaldo}}};
    for (int i = 0; i < rows.size(); ++i) {
        panel->addWidget(ui::named(new QLabel(rows[i].second.first, this), rows[i].first), i, 0);
        panel->addWidget(rows[i].second.second, i, 1);
    }
    panel->setColumnStretch(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(panel);
    layout->addWidget(cAntik);
    layout->addWidget(cAutoriza);
    // Whole-number division, giving 446 by 262 pixels.
    setFixedSize(6690 / 15, 3930 / 15);

    ui::SelectAllOnFocus(cNumero);
    ui::InstallKeyFilter(cNumero, [](int &key) { core::FilterDigitKey(key); });
    ui::OnKey(cNumero, Qt::Key_Return, [this] { LookUp(); });
    ui::OnKey(cNumero, Qt::Key_F1, [this] { openPendingList(); });
    // A decision acts only on the order looked at: changing the number puts
    // the buttons out of reach until the next lookup.
    connect(cNumero, &QLineEdit::textChanged, this, [this](const QString &text) {
        // With order 125 shown, typing 1250 disables both buttons, and going back to 125 does not
        // enable them again: only LookUp does. While shownNumber_ is 0 there is nothing to take
        // back.
        if (shownNumber_ != 0 && text != QString::number(shownNumber_)) {
            cAntik->setEnabled(false);
            cAutoriza->setEnabled(false);
        }
    });
    connect(btBuscar, &QPushButton::clicked, this, &frmAutorizaciones::openPendingList);
    connect(cAntik, &QPushButton::clicked, this, &frmAutorizaciones::ShowAging);
    connect(cAutoriza, &QPushButton::clicked, this, &frmAutorizaciones::openOrder);
    // QTimer repeats by default, so the handler stops it first and the deletion runs once for each
    // start.
    connect(Timer1, &QTimer::timeout, this, [this] {
        Timer1->stop();
        deleteRunRows();
    });
}

void frmAutorizaciones::onShow()
{
    cAntik->setEnabled(false);
    cAutoriza->setEnabled(false);
    cNumero->setFocus();
}

// Runs when frmVerPedido reports a decision, as the order is then no longer waiting. The typed
// number stays, and so does run_, whose stamp is still needed to delete its rows.
void frmAutorizaciones::ClearShown()
{
    cAntik->setEnabled(false);
    cAutoriza->setEnabled(false);
    for (QLabel *l : {lCodigo, lNombre, lSaldo}) l->setText(kNothingShown);
    shownNumber_ = 0;
}

// Works in two guarded steps, first the order's client, then the client's name and aging. A
// database error in either is shown and ends the lookup there.
void frmAutorizaciones::LookUp()
{
    if (cNumero->text().isEmpty()) return;
    bool ok = false;
    const int numero = cNumero->text().toInt(&ok);
    std::optional<QString> client;
    if (!core::RunShowingDbError(this, u"NO SE PUDO LEER EL PEDIDO"_s, [&] {
            // Ten digits can exceed an int: 9999999999 makes toInt fail. The query is then
            // skipped, client stays empty and the number is reported as invalid, like one with no
            // waiting order.
            if (ok) client = WaitingOrderClient(mainDb(), numero);
        }))
        return;
    if (!client) {
        ui::MsgBox(this, u"NUMERO INVALIDO"_s);
        cAntik->setEnabled(false);
        cAutoriza->setEnabled(false);
        shownNumber_ = 0;
        return;
    }
    const bool aged = core::RunShowingDbError(this, u"NO SE PUDO CALCULAR EL SALDO DEL CLIENTE"_s, [&] {
        const std::optional<partners::ClientRecord> c = partners::FindClient(mainDb(), *client);
        // The code must be in its label before BuildClientAging runs, because that method reads
        // the client from lCodigo.
        lCodigo->setText(*client);
        // A client without a catalogue record gets an empty name, and the aging still goes ahead.
        lNombre->setText(c ? c->nombre : QString());
        BuildClientAging();
    });
    if (!aged) return;
    // Reached only when the run was built, so the buttons never come on for an order whose balance
    // could not be worked out.
    lSaldo->setText(core::FormatAmount(run_.balance()));
    shownNumber_ = numero;
    cAntik->setEnabled(true);
    cAutoriza->setEnabled(true);
}

// Stopping the timer matters when a report was opened just before: its handler deletes by whatever
// stamp run_ holds, which would by then be the new run's.
void frmAutorizaciones::BuildClientAging()
{
    // The run before this one is done with: its rows go with the new run's start.
    Timer1->stop();
    // The orders:: prefix is needed, since the plain name would find this method instead.
    // run_.stamp is empty on the first lookup, so nothing is deleted then. If the call throws,
    // run_ keeps the earlier run and its stamp.
    run_ = orders::BuildClientAging(mainDb(), lCodigo->text(), ctx().SessionUserCode, run_.stamp);
}

// Fills the report from run_ and the labels without reading the database again. The timer started
// at the end removes only the work rows. run_ keeps its rows and totals, so the report can be
// opened again for the same order.
void frmAutorizaciones::ShowAging()
{
    auto *r = new drAntik;
    r->setRows(run_.rows);
    r->bindAgingFields();
    r->Controls(u"lNomCom"_s).caption = u"SALDO POR ANTIGÜEDAD, CONSOLIDADO ZONAS 1 Y 11"_s;
    r->Controls(u"lClie"_s).caption = lNombre->text();
    r->Controls(u"lFecha"_s).caption = u"DE FECHA: "_s + fmt::ShortDateText(Clock::today());
    r->setTotals(run_.d30, run_.d60, run_.d90, run_.dMas);
    r->Show();
    report_ = r;
    Timer1->start();
}

// May run twice for one run, from the timer and again on closing. The stamp stays in run_ after
// the first time, and the second DELETE simply matches no rows.
void frmAutorizaciones::deleteRunRows()
{
    if (run_.stamp.isEmpty()) return;
    core::RunShowingDbError(this, u"NO SE PUDIERON BORRAR LOS SALDOS DEL CLIENTE"_s,
                            [&] { DeleteAgingRows(mainDb(), run_.stamp); });
}

// The timer is stopped first so that it cannot fire after the window has closed. A failed deletion
// is shown, but the result is true all the same.
bool frmAutorizaciones::onClose()
{
    Timer1->stop();
    deleteRunRows();
    return true;
}

void frmAutorizaciones::openPendingList()
{
    auto *list = core::Window<frmPedPend>(u"frmPedPend"_s);
    if (!list) return;
    // This runs at each opening, and the list may be the same window as before. Without
    // UniqueConnection a second opening would make one pick arrive twice. Qt can only recognise
    // the duplicate when the slot is a member function, so a lambda would not do here.
    connect(list, &frmPedPend::picked, this, &frmAutorizaciones::pick, Qt::UniqueConnection);
    list->show();
    list->raise();
    list->activateWindow();
}

// Setting the text fires textChanged, so picking another number disables the buttons of the order
// shown. The user still has to press Return to look the new one up.
void frmAutorizaciones::pick(const QString &numero) { cNumero->setText(numero); }

// Does nothing unless an order is shown. The dialog is loaded before it opens, and its decided
// signal leads back to ClearShown. The connection is unique for the same reason as in
// openPendingList.
void frmAutorizaciones::openOrder()
{
    auto *dialog = core::Window<frmVerPedido>(u"frmVerPedido"_s);
    if (!dialog || shownNumber_ == 0) return;
    connect(dialog, &frmVerPedido::decided, this, &frmAutorizaciones::ClearShown, Qt::UniqueConnection);
    dialog->load(shownNumber_);
    ui::OpenDialog(this, dialog);
}

// ---------------------------------------------------------------- frmVerPedido

frmVerPedido::frmVerPedido() : ui::Form(u"frmVerPedido"_s)
{
    setWindowTitle(u"Consulta y Autorizacion de Pedidos"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dgData = ui::named(new QTableWidget(this), "dgData");
    SetUpRowGrid(dgData, kOrderColumns);
    auto *totals = new QGridLayout;
    const QList<QPair<const char *, const char *>> headings = {{"La1", "SUB TOTAL"},
                                                               {"La2", "DESCUENTO"},
                                                               {"La3", "TOTAL"}};
    // Addresses of the members, so the loop can create each label and store it in its field. This
    // array, valueNames and headings are matched by position and must keep the same order.
    QLabel **values[] = {&lSubTotal, &lDescuento, &lTotal};
    const char *valueNames[] = {"lSubTotal", "lDescuento", "lTotal"};
    for (int i = 0; i < 3; ++i) {
        auto *h = ui::named(new QLabel(QString::fromLatin1(headings[i].second), this), headings[i].first);
        h->setAlignment(Qt::AlignCenter);
        h->setAutoFillBackground(true);
        QPalette p = h->palette();
        p.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xC0));
        h->setPalette(p);
        QLabel *v = ui::named(new QLabel(this), valueNames[i]);
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        v->setFont(tahoma(9.75, true));
        v->setAutoFillBackground(true);
        QPalette w = v->palette();
        w.setColor(QPalette::Window, Qt::white);
        v->setPalette(w);
        *values[i] = v;
        totals->addWidget(h, 0, i);
        totals->addWidget(v, 1, i);
    }
    cOk = ui::named(new QPushButton(u"AUTORIZAR PEDIDO"_s, this), "cOk");
    cCancel = ui::named(new QPushButton(u"CANCELAR PEDIDO"_s, this), "cCancel");
    for (QPushButton *b : {cOk, cCancel}) b->setFont(tahoma(8.25, true));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cOk);
    buttons->addWidget(cCancel);
    buttons->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(dgData, 1);
    layout->addLayout(totals);
    layout->addLayout(buttons);
    // Gives 687 by 374 pixels.
    setFixedSize(10305 / 15, 5610 / 15);
    connect(cOk, &QPushButton::clicked, this, &frmVerPedido::Authorise);
    connect(cCancel, &QPushButton::clicked, this, &frmVerPedido::Deny);
}

// Must run before the dialog is used, because decide acts on the number kept here. A database
// error is shown and leaves unfilled whatever came after the failing read.
void frmVerPedido::load(int numero)
{
    numero_ = numero;
    core::RunShowingDbError(this, u"NO SE PUDO LEER EL PEDIDO"_s, [&] {
        ShowRows(dgData, kOrderColumns, WaitingOrderLines(mainDb(), numero));
        const WaitingOrderTotals t = WaitingOrderSums(mainDb(), numero);
        lSubTotal->setText(core::FormatAmount(t.subTotal));
        lDescuento->setText(core::FormatAmount(t.descuento));
        // The total works on the figures shown, rounded as they are.
        lTotal->setText(
            core::FormatAmount(core::ParseAmount(lSubTotal->text()) - core::ParseAmount(lDescuento->text())));
    });
}

void frmVerPedido::Authorise()
{
    // An authorised order goes on to state::Pending, the state that follows waiting when credit is
    // granted.
    decide(u"SE AUTORIZARA PEDIDO Y SE GUARDARA FECHA, HORA Y USUARIO QUE AUTORIZA"_s, state::Pending);
}

void frmVerPedido::Deny()
{
    decide(u"EL PEDIDO SERA ANULADO, SE GUARDARA FECHA, HORA Y USUARIO QUE DENIEGA"_s, state::Denied);
}

// Both buttons end here, differing only in question and new state. Answering no writes nothing,
// yet the dialog closes either way, so to decide after all the user opens the order again.
void frmVerPedido::decide(const QString &question, const QString &newState)
{
    if (ui::MsgBox(this, question, ui::Buttons::YesNo, ui::Icon::Question, u"AUTORIZAR"_s) == ui::Answer::Yes) {
        const bool ran = core::RunShowingDbError(this, u"NO SE PUDO GUARDAR LA AUTORIZACION"_s, [&] {
            DecideOrder(mainDb(), numero_, newState, ctx().SessionUserCode);
        });
        // Emitted whenever the update ran without a database error, even if it changed no row
        // because someone else had already decided the order. In both cases the order has left the
        // waiting state, so the main window should drop it.
        if (ran) Q_EMIT decided();
    }
    close();
}

bool frmVerPedido::onClose()
{
    // Empties the grid, so the next order loaded does not start from this one's lines.
    ShowRows(dgData, kOrderColumns, {});
    return true;
}

// ---------------------------------------------------------------- frmPedPend

frmPedPend::frmPedPend() : ui::Form(u"frmPedPend"_s)
{
    setWindowTitle(u"Pedidos pendientes de Autorizar"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dgData = ui::named(new QTableWidget(this), "dgData");
    SetUpRowGrid(dgData, kPendingColumns);
    tExit = ui::named(new QTimer(this), "tExit");
    // Leaves half a second between the key press and the closing of the list. The handler below
    // stops the timer first, so the window closes once.
    tExit->setInterval(500);
    (new QVBoxLayout(this))->addWidget(dgData);
    // Gives 704 by 396 pixels.
    setFixedSize(10560 / 15, 5940 / 15);
    ui::OnKey(dgData, Qt::Key_Return, [this] {
        // An empty list has no number to give.
        const int row = dgData->currentRow();
        if (row < 0 || !dgData->item(row, 0)) return;
        // The number is sent as the grid's text while the list is still open, and the timer then
        // closes it. Escape starts the same timer without sending a number.
        Q_EMIT picked(dgData->item(row, 0)->text());
        tExit->start();
    });
    ui::OnKey(dgData, Qt::Key_Escape, [this] { tExit->start(); });
    connect(tExit, &QTimer::timeout, this, [this] {
        tExit->stop();
        close();
    });
}

// The list is read afresh at each showing, so orders decided in the meantime are gone from it. The
// grid takes the focus even after a failed read, so that Escape still works.
void frmPedPend::onShow()
{
    core::RunShowingDbError(this, u"NO SE PUDIERON LEER LOS PEDIDOS PENDIENTES"_s,
                            [&] { ShowRows(dgData, kPendingColumns, PendingOrders(mainDb())); });
    dgData->setFocus();
}

bool frmPedPend::onClose()
{
    ShowRows(dgData, kPendingColumns, {});
    return true;
}

}  // namespace tv::orders
