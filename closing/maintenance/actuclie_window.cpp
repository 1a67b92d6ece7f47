/*
 * Puts the receivable balance rebuild behind a single button and shows how far it has come on a
 * bar. The work runs inside the click itself: the balance functions call back into showProgress,
 * which redraws the bar, and core::RunShowingDbError reports a database failure and tells the
 * handler whether to announce success. The header repair takes the same path but also reports
 * documents passed over. Registration of the maintenance windows is here too.
 */
#include "closing/maintenance/actuclie_window.h"

#include "closing/maintenance/actuclie.h"
#include "closing/maintenance/text_window.h"
#include "closing/maintenance/tobesco_window.h"
#include "core/dberrorbox.h"
#include "core/windowregistry.h"
#include "core/workcontext.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tv::closing {

using core::ctx;
using ui::named;

frmActuClie::frmActuClie() : ui::Form(u"frmActuClie"_s)
{
    setWindowTitle(u"Actualizacion de Saldos de Clientes"_s);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setFont(QFont(u"Arial"_s, 9));
    cActuFact = named(new QPushButton(u"Actualizar Saldos de Cliente"_s, this), "cActuFact");
    Label1 = named(new QLabel(u"Progreso de Actualizacion"_s, this), "Label1");
    pbActua = named(new QProgressBar(this), "pbActua");
    pbActua->setTextVisible(false);
    pbActua->setRange(0, 100);
    pbActua->setValue(0);
    pbActua->setMinimumWidth(360);

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(cActuFact, 0, Qt::AlignHCenter);
    lay->addSpacing(12);
    lay->addWidget(Label1);
    lay->addWidget(pbActua);
    // Ties the window to the size its layout asks for, so it cannot be resized by hand.
    lay->setSizeConstraint(QLayout::SetFixedSize);

    connect(cActuFact, &QPushButton::clicked, this, &frmActuClie::ActualizarSaldos);
}

void frmActuClie::showProgress(int value, int maximum)
{
    // The maximum changes within one run: the rebuild counts to 100 and then, when there are
    // applications, to 3. The range is therefore set before each value.
    pbActua->setRange(0, maximum);
    pbActua->setValue(value);
    // Paints at once, because no event loop runs until the handler returns and a queued update
    // would wait until then.
    pbActua->repaint();
}

void frmActuClie::ActualizarSaldos()
{
    cActuFact->setEnabled(false);
    pbActua->setRange(0, 100);
    pbActua->setValue(0);
    const bool ok = core::RunShowingDbError(this, u"NO SE PUDO ACTUALIZAR LOS SALDOS"_s, [&] {
        RebuildReceivableBalances(core::mainDb(), ctx().AgencyMovHeaderTable,
                                  [this](int value, int maximum) { showProgress(value, maximum); });
    });
    if (ok) ui::Inform(this, u"Actualizacion finalizada"_s, u"Actualizacion"_s);
    // Reached after a failure as well, so the bar is emptied and the button usable again either
    // way.
    pbActua->setValue(0);
    cActuFact->setEnabled(true);
}

void frmActuClie::RecomputeHeaderAmounts()
{
    RepairOutcome done{-1, {}};
    const bool ok = core::RunShowingDbError(this, u"NO SE PUDO ACTUALIZAR LOS DOCUMENTOS"_s, [&] {
        // Qualified because the member of the same name hides the namespace function here.
        done = closing::RecomputeHeaderAmounts(core::mainDb(), ctx().AgencyMovHeaderTable, ctx().AgencyMovLineTable,
                                               [this](int value, int maximum) { showProgress(value, maximum); });
    });
    if (ok && done.count == 0) {
        ui::Inform(this, u"No hay registros para actualizar"_s, u"Informacion"_s);
        return;
    }
    // Finished only when no header was passed over.
    if (ok)
        ui::Inform(this, done.left.isEmpty() ? u"Actualizacion finalizada"_s : core::PassedOverText(done.left),
                   u"Actualizacion"_s);
    pbActua->setValue(0);
}

void RegisterMaintenanceWindows()
{
    core::RegisterWindow(u"frmActuClie"_s, [] { return new frmActuClie; });
    core::RegisterWindow(u"frmTobesco"_s, [] { return new frmTobesco; });
    core::RegisterWindow(u"frmText"_s, [] { return new frmText; });
}

}  // namespace tv::closing
