/*
 * Closes the accounting month from a window with one action button. A click calls Cerrar, which
 * runs CloseMonth with a callback that passes each phase report to ShowPhase, then tells the user
 * which period the work context now holds. Errors from the database are shown by the wrapper and
 * make Cerrar return false.
 */
#include "closing/period/cierre_window.h"

#include "closing/period/period.h"
#include "closing/period/progresswindow.h"
#include "core/dberrorbox.h"
#include "core/workcontext.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tv::closing {

using ui::named;

frmCierre::frmCierre() : ui::Form(u"frmCierre"_s)
{
    setWindowTitle(u"Cierre Mensual de Operaciones"_s);
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    Label1 = BoldLabel(this, u"Inicializando Registros"_s, "Label1", true);
    pbInic = named(new QProgressBar(this), "pbInic");
    Label2 = BoldLabel(this, u"Actualizando Movimientos"_s, "Label2", true);
    pbActua = named(new QProgressBar(this), "pbActua");
    Label3 = BoldLabel(this, u"Cerrando Mes"_s, "Label3", false);
    pbCierre = named(new QProgressBar(this), "pbCierre");
    btActua = named(new QPushButton(u"Cerrar"_s, this), "btActua");
    btSalir = named(new QPushButton(u"Regresar"_s, this), "btSalir");
    // A new QProgressBar stands below its minimum, with no value set; this gives all three a
    // defined start at 0.
    for (QProgressBar *b : {pbInic, pbActua, pbCierre}) b->setValue(0);
    for (QPushButton *b : {btActua, btSalir}) b->setAutoDefault(false);  // neither is the default

    auto *lay = new QVBoxLayout(this);
    for (QWidget *w : std::initializer_list<QWidget *>{Label1, pbInic, Label2, pbActua, Label3, pbCierre})
        lay->addWidget(w);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btActua);
    buttons->addWidget(btSalir);
    lay->addLayout(buttons);
    setFixedSize(420, 260);

    connect(btActua, &QPushButton::clicked, this, [this] { Cerrar(); });
    ui::CloseOnClick(btSalir, this);
}

void frmCierre::onShow()
{
    // One Enter on opening must not close a month: the window opens on
    // "Regresar".
    btSalir->setFocus();
}

// Asks for no confirmation itself: calling it starts the close. The result tells a direct caller
// whether the close ended without a DbError; the button's handler ignores it.
bool frmCierre::Cerrar()
{
    const auto progress = [this](Phase phase, int done, int total) {
        ShowPhase(Label1, Label2, pbInic, pbActua, phase, done, total);
    };
    const bool ok = core::RunShowingDbError(this, u"NO SE PUDO CERRAR EL MES"_s,
                                            [&] { CloseMonth(core::mainDb(), core::ctx(), progress); });
    // Both bars are cleared after success and failure alike, here before the closing message is
    // raised.
    pbInic->setValue(0);
    pbActua->setValue(0);
    // OpenPeriodText is read only after CloseMonth has returned, so the message gives the period
    // as the context holds it then, not one remembered from before the close.
    if (ok)
        ui::MsgBox(this, u"Proceso finalizado, Mes Contable ["_s + core::ctx().OpenPeriodText + u"]"_s, ui::Buttons::Ok,
                   ui::Icon::None);
    return ok;
}

}  // namespace tv::closing
