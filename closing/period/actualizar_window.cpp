/*
 * Runs the recalculation of movements behind one button and shows its two phases on two labelled
 * bars. A click calls Actualizar, which passes UpdateMovements a progress callback; the callback
 * forwards each report to ShowPhase with this window's labels and bars. The bars go back to 0 when
 * the window is shown and after every run.
 */
#include "closing/period/actualizar_window.h"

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

frmActualizar::frmActualizar() : ui::Form(u"frmActualizar"_s)
{
    setWindowTitle(u"Actualizacion de Movimientos"_s);
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    Label1 = BoldLabel(this, u"Inicializando Registros"_s, "Label1", true);
    pbInic = named(new QProgressBar(this), "pbInic");
    Label2 = BoldLabel(this, u"Actualizando Movimientos"_s, "Label2", true);
    pbActua = named(new QProgressBar(this), "pbActua");
    btActua = named(new QPushButton(u"Actualizar"_s, this), "btActua");
    btSalir = named(new QPushButton(u"Regresar"_s, this), "btSalir");

    auto *lay = new QVBoxLayout(this);
    for (QWidget *w : std::initializer_list<QWidget *>{Label1, pbInic, Label2, pbActua}) lay->addWidget(w);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btActua);
    buttons->addWidget(btSalir);
    lay->addLayout(buttons);
    setFixedSize(420, 200);

    connect(btActua, &QPushButton::clicked, this, [this] { Actualizar(); });
    ui::CloseOnClick(btSalir, this);
}

// Clears both bars on showing, so that they start from 0 before any run has reported.
void frmActualizar::onShow()
{
    pbInic->setValue(0);
    pbActua->setValue(0);
}

bool frmActualizar::Actualizar()
{
    // The callback holds `this` and is used only during the UpdateMovements call below, while the
    // window exists.
    const auto progress = [this](Phase phase, int done, int total) {
        ShowPhase(Label1, Label2, pbInic, pbActua, phase, done, total);
    };
    const bool ok = core::RunShowingDbError(this, u"NO SE PUDIERON ACTUALIZAR LOS MOVIMIENTOS"_s,
                                            [&] { UpdateMovements(core::mainDb(), core::ctx(), progress); });
    // Shown before the bars are reset. After a DbError `ok` is false and only the error's own
    // message appears.
    if (ok) ui::MsgBox(this, u"ACTUALIZACION FINALIZADA"_s, ui::Buttons::Ok, ui::Icon::Information);
    pbInic->setValue(0);
    pbActua->setValue(0);
    return ok;
}

}  // namespace tv::closing
