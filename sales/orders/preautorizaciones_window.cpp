/*
 * Takes a client code and an amount and records them as a credit pre-authorisation under the
 * session's user. Leaving the client box looks up the name, and the name box then serves as the
 * sign that the client exists: Accept refuses while it is empty. After a successful record the
 * form is emptied for the next entry, and closing it brings back the main menu.
 */
#include "sales/orders/preautorizaciones_window.h"

#include "catalogs/partners/clientes.h"
#include "core/dberrorbox.h"
#include "core/format.h"
#include "core/helpers.h"
#include "core/mainmenu.h"
#include "core/windowregistry.h"
#include "core/workcontext.h"
#include "platform/ui/entryfields.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "sales/orders/authorisation.h"
#include "sales/orders/windowparts.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tv::orders {

using core::ctx;
using core::mainDb;

frmPreAutorizaciones::frmPreAutorizaciones() : ui::Form(u"frmPreAutorizaciones"_s)
{
    setWindowTitle(u"Preautorizacion de Creditos"_s);
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QFont tahoma(u"Tahoma"_s);
    tahoma.setPointSizeF(9.75);
    QFont bold = tahoma;
    bold.setBold(true);
    tCliente = ui::named(new QLineEdit(this), "tCliente");
    ui::LimitTyping(tCliente, 5);
    QPalette yellow = tCliente->palette();
    yellow.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xC0));
    tCliente->setPalette(yellow);
    tNombre = ui::named(new QLineEdit(this), "tNombre");
    ui::LimitTyping(tNombre, 50);
    // Disabled, so the name comes from LookUpName and not from typing; Accept relies on that.
    tNombre->setEnabled(false);
    tMonto = ui::named(new QLineEdit(this), "tMonto");
    ui::LimitTyping(tMonto, 12);
    tMonto->setAlignment(Qt::AlignRight);
    cAceptar = ui::named(new QPushButton(u"Aceptar"_s, this), "cAceptar");
    btRegresar = ui::named(new QPushButton(u"Salida"_s, this), "btRegresar");

    for (QLineEdit *box : {tCliente, tNombre, tMonto}) box->setFont(tahoma);
    FinishWithButtons(LabelledFields(this, {{u"Cliente:"_s, tCliente}, {u"Nombre:"_s, tNombre}, {u"Monto:"_s, tMonto}},
                                     &bold),
                      {cAceptar, btRegresar});
    // The divisions give 402 by 204 pixels.
    setFixedSize(6030 / 15, 3060 / 15);

    ui::OnKey(tCliente, Qt::Key_F1, [this] { core::RequestSearch(this, 67); });
    tCliente->installEventFilter(this);
    ui::SelectAllOnFocus(tMonto);
    core::InstallAmountKeys(tMonto);
    auto *checks = new ui::LeaveChecks(this);
    // Both checks return true whatever was typed; an unknown client is refused later, in Accept.
    checks->add(tCliente, [this] {
        LookUpName();
        return true;
    });
    checks->add(tMonto, [this] {
        // Shows the amount as it was parsed, so the user sees the figure that Accept will read
        // from the same text.
        tMonto->setText(core::FormatAmount(core::ParseAmount(tMonto->text())));
        return true;
    });
    connect(cAceptar, &QPushButton::clicked, this, &frmPreAutorizaciones::Accept);
    ui::CloseOnClick(btRegresar, this);
}

bool frmPreAutorizaciones::eventFilter(QObject *watched, QEvent *event)
{
    // Offers the same search as F1. Returning true keeps the line edit from selecting the word
    // under the mouse.
    if (watched == tCliente && event->type() == QEvent::MouseButtonDblClick) {
        core::RequestSearch(this, 67);
        return true;
    }
    return ui::Form::eventFilter(watched, event);
}

void frmPreAutorizaciones::LookUpName()
{
    core::RunShowingDbError(this, u"NO SE PUDO LEER EL CLIENTE"_s, [&] {
        const std::optional<partners::ClientRecord> c = partners::FindClient(mainDb(), tCliente->text());
        // No matching client empties the name, which is what makes Accept refuse.
        tNombre->setText(c ? c->nombre : QString());
    });
}

void frmPreAutorizaciones::Accept()
{
    const auto refuse = [this] { ui::Inform(this, u"SELECCIONE UN CLIENTE VALIDO"_s, u"ERROR"_s); };
    if (tNombre->text().isEmpty()) {
        refuse();
        return;
    }
    // Tells two failures apart: a database error has been shown by the time the call returns
    // false, while a call that succeeds but leaves this false means nothing was recorded, and the
    // client is refused.
    bool recorded = false;
    if (!core::RunShowingDbError(this, u"NO SE PUDO GUARDAR LA PREAUTORIZACION"_s, [&] {
            recorded = RecordPreAuthorisation(mainDb(), tCliente->text(), core::ParseAmount(tMonto->text()),
                                              ctx().SessionUserCode);
        }))
        return;
    if (!recorded) {
        refuse();
        return;
    }
    ui::Inform(this, u"PREAUTORIZACION INGRESADA EXITOSAMENTE"_s, u"OK"_s);
    // Emptying the name as well makes a second click on the button a refusal instead of a second
    // record.
    for (QLineEdit *box : {tCliente, tNombre, tMonto}) box->clear();
    tCliente->setFocus();
}

bool frmPreAutorizaciones::onClose()
{
    core::MainMenuWindow().show();
    return true;
}

}  // namespace tv::orders
