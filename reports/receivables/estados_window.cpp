/*
 * Drives one criteria window whose print button produces a different report according to
 * ctx().CurrentAccountReportMode, which is read again at each step and not kept in the window.
 * BuscarCliente turns the typed code into a name and switches the print button on or off. Imprimir
 * then routes by mode to a print function that reads its rows through FetchRows, answers an empty
 * result with a message, and otherwise gives the rows and captions to a new layout. That layout
 * has this window as its opener, so the window stays disabled until the layout closes.
 */
#include "reports/receivables/estados_window.h"

#include "core/dberrorbox.h"
#include "core/helpers.h"
#include "core/reportwindow.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/format/format.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/entryfields.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "search/frmbusquedas.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tv::receivables_reports {

using core::ctx;
using core::mainDb;
using ui::named;

namespace {
constexpr int kClientSearch = 22;
}

frmEstados::frmEstados() : ui::Form(u"frmEstados"_s)
{
    setWindowTitle(u"Estados de Cta. de Clientes"_s);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    mCodigo = named(new QLineEdit(this), "mCodigo");
    ui::LimitTyping(mCodigo, 5);
    btBuscar = named(new QPushButton(this), "btBuscar");
    btBuscar->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    // Without focus of its own, a click here leaves the focus in mCodigo, so the click does not
    // count as leaving the box and the leave check stays quiet before the search.
    btBuscar->setFocusPolicy(Qt::NoFocus);
    mNombre = named(new QLineEdit(this), "mNombre");
    mNombre->setEnabled(false);
    mNombre->setStyleSheet(u"QLineEdit { background: #FFFFE0; color: black; }"_s);
    mNombre->setMinimumWidth(300);
    mDel = named(new ui::DatePicker(this), "mDel");
    mAl = named(new ui::DatePicker(this), "mAl");
    opNumero = named(new QRadioButton(u"Numero"_s, this), "opNumero");
    opFecha = named(new QRadioButton(u"Fecha"_s, this), "opFecha");
    cMes = named(new QLabel(u"** Lista todos los clientes"_s, this), "cMes");

    auto *fields = new QGridLayout;
    fields->addWidget(new QLabel(u"Codigo de Cliente:"_s, this), 0, 0);
    fields->addWidget(mCodigo, 0, 1);
    fields->addWidget(btBuscar, 0, 2);
    fields->addWidget(cMes, 0, 3);
    fields->addWidget(new QLabel(u"Cliente:"_s, this), 1, 0);
    fields->addWidget(mNombre, 1, 1, 1, 3);
    fields->addWidget(new QLabel(u"Del:"_s, this), 2, 0);
    fields->addWidget(mDel, 2, 1);
    fields->addWidget(new QLabel(u"Al:"_s, this), 3, 0);
    fields->addWidget(mAl, 3, 1);
    fields->addWidget(new QLabel(u"Ordenar por:"_s, this), 4, 0);
    fields->addWidget(opNumero, 4, 1);
    fields->addWidget(opFecha, 4, 2);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(fields);
    // PrintButtons supplies btImprimir and btRegresar, so this has to come before the tab order
    // and the connect below, which use btImprimir.
    lay->addLayout(core::PrintButtons(this, btImprimir, btRegresar));
    // The window follows the layout's size hint and cannot be resized by the user.
    lay->setSizeConstraint(QLayout::SetFixedSize);
    setTabOrder(mCodigo, mDel);
    setTabOrder(mDel, mAl);
    setTabOrder(mAl, btImprimir);

    const auto search = [this] { search::RequestSearch(this, kClientSearch); };
    ui::OnKey(mCodigo, Qt::Key_F1, search);
    connect(btBuscar, &QPushButton::clicked, this, search);
    connect(btImprimir, &QPushButton::clicked, this, &frmEstados::Imprimir);
    // Leaving the code typed, or Enter in it, looks the client up: a code of
    // no client keeps the clerk in the box. An empty one may be left (for
    // the dates first), but Enter there keeps the clerk too.
    (new ui::LeaveChecks(this))
        ->addLookUp(
            mCodigo, [this] { return BuscarCliente(); }, mDel, true);
    // Lets eventFilter below see the FocusIn of the code box.
    mCodigo->installEventFilter(this);
}

void frmEstados::onShow()
{
    // The hint about "**" shows only in mode 3, the one mode in which BuscarCliente accepts that
    // code.
    cMes->setVisible(ctx().CurrentAccountReportMode == 3);
    const QDate today = Clock::today();
    mDel->setDate(today);
    mAl->setDate(today);
    mCodigo->clear();
    mNombre->clear();
    btImprimir->setEnabled(true);
}

bool frmEstados::eventFilter(QObject *watched, QEvent *event)
{
    // The focus coming back to the code box is the moment to pick up a search result. The flag is
    // cleared before the lookup because an error box there can return the focus here a second
    // time; that FocusIn then finds the flag down and does not look up again. The event still goes
    // on to the base class.
    if (watched == mCodigo && event->type() == QEvent::FocusIn) {
        const bool returned = ctx().SearchReturnedFlag;
        ctx().SearchReturnedFlag = false;
        if (returned) BuscarCliente();
    }
    return ui::Form::eventFilter(watched, event);
}

bool frmEstados::BuscarCliente()
{
    const QString code = mCodigo->text();
    // In modes 1 and 2 "**" gets no special treatment and is looked up like an ordinary code.
    if (ctx().CurrentAccountReportMode == 3 && code == u"**"_s) {
        mNombre->setText(u"LISTAR TODOS LOS CLIENTES"_s);
        btImprimir->setEnabled(true);
        return true;
    }
    QString name;
    // Set outside the guarded read, so a database error leaves it false and ends like an unknown
    // client: the error text in mNombre, printing disabled, false returned.
    bool found = false;
    core::RunShowingDbError(this, u"NO SE PUDO LEER EL CLIENTE"_s, [&] {
        db::Query q = mainDb().prepare(u"SELECT NOMBRE FROM CLIENTES WHERE CODIGO = :c"_s);
        q.bindCode(u":c"_s, code).exec();
        // An empty code counts as not found whatever the query returns.
        found = !code.isEmpty() && q.next();
        if (found) name = q.text(0);
    });
    mNombre->setText(found ? name : u"ERROR, CLIENTE NO ENCONTRADO"_s);
    btImprimir->setEnabled(found);
    return found;
}

void frmEstados::Imprimir()
{
    // "**" is tested before the plain mode 3 case, which would otherwise take it as a client code.
    // A mode outside 1 to 3 prints nothing.
    const int mode = ctx().CurrentAccountReportMode;
    if (mode == 1 || mode == 2) printMovements(mode);
    else if (mode == 3 && mCodigo->text() == u"**"_s) printAllReceipts();
    else if (mode == 3) printClientReceipts();
}

void frmEstados::printClientReceipts()
{
    const QDate from = mDel->date(), to = mAl->date();
    // A copy of the rows kept beside the data set: null `rows` means the read failed and its error
    // box has been shown, while an empty `found` means the read worked but there is nothing to
    // print.
    reports::RowSet found;
    const auto rows = FetchRows(this, u"NO SE PUDO GENERAR EL REPORTE"_s, [&] {
        found = ClientReceiptLines(mainDb(), ctx().AgencyReceiptLineTable, mCodigo->text(), from, to);
        return found;
    });
    if (!rows) return;
    if (found.isEmpty()) {
        ui::MsgBox(this, u"Cliente Sin Movimientos al Credito"_s, ui::Buttons::Ok);
        return;
    }
    auto *r = new drRecx(this);
    r->setRows(rows);
    r->Controls(u"lReporte"_s).caption = u"ESTADO DE CUENTA DEL CLIENTE"_s;
    r->Controls(u"lNomCom"_s).caption = ctx().AgencyName;
    r->Controls(u"lCliente"_s).caption = mNombre->text();
    r->Controls(u"lDel"_s).caption = core::LongDateText(from);
    r->Controls(u"lAl"_s).caption = core::LongDateText(to);
    // report_ is a QPointer, so report() gives null once the layout has been destroyed.
    report_ = r;
    ShowReport(this, r);
}

void frmEstados::printAllReceipts()
{
    const QDate from = mDel->date(), to = mAl->date();
    reports::RowSet found;
    const auto rows = FetchRows(this, u"NO SE PUDO GENERAR EL REPORTE"_s, [&] {
        // With opNumero unchecked, which includes the case where neither button has been chosen,
        // the receipts come by date.
        found = AllReceiptLines(mainDb(), ctx().AgencyReceiptHeaderTable, ctx().AgencyReceiptLineTable, from, to,
                                opNumero->isChecked());
        return found;
    });
    if (!rows) return;
    if (found.isEmpty()) {
        ui::MsgBox(this, u"No hay movimientos en este dia"_s, ui::Buttons::Ok, ui::Icon::Information,
                   u"Cobros por dia"_s);
        return;
    }
    auto *r = new drRecibosGen(this);
    r->setRows(rows);
    r->Controls(u"lNomCom"_s).caption = ctx().AgencyName;
    r->Controls(u"lFecha"_s).caption = u"RANGO: "_s + fmt::ShortDateText(from) + u"  AL: "_s + fmt::ShortDateText(to);
    report_ = r;
    ShowReport(this, r);
}

void frmEstados::printMovements(int mode)
{
    const QString client = mCodigo->text();
    const QDate from = mDel->date(), to = mAl->date();
    reports::RowSet found;
    const auto rows = FetchRows(this, u"NO SE PUDO GENERAR EL REPORTE"_s, [&] {
        // Mode 2 passes owingOnly as true: a document with VALOR 500 and SALDO 0 is listed in mode
        // 1 but left out in mode 2.
        found = ClientMovementRows(mainDb(), ctx().AgencyMovHeaderTable, client, from, to, mode == 2);
        return found;
    });
    if (!rows) return;
    if (found.isEmpty()) {
        ui::MsgBox(this, mode == 2 ? u"Cliente Sin Movimientos al Credito"_s : u"Cliente Sin Movimientos"_s,
                   ui::Buttons::Ok);
        return;
    }
    auto *r = new drHistorial(this);
    r->setRows(rows);
    r->Controls(u"lNomCom"_s).caption = ctx().AgencyName;
    // Mode 1 keeps the heading that the layout brings with it.
    if (mode == 2) r->Controls(u"lReporte"_s).caption = u"ESTADO DE CUENTA DEL CLIENTE"_s;
    r->Controls(u"lCliente"_s).caption = mNombre->text();
    r->Controls(u"lDel"_s).caption = core::LongDateText(from);
    r->Controls(u"lAl"_s).caption = core::LongDateText(to);
    report_ = r;
    ShowReport(this, r);
}

}  // namespace tv::receivables_reports
