#pragma once
// frmActuClie, "Actualizacion de Saldos de Clientes": one click rebuilds the
// paid amount and open balance of the agency's movement documents and of the
// receivable documents from the recorded applications.
#include "platform/ui/forms.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace tv::closing {

class frmActuClie : public ui::Form {
    Q_OBJECT
public:
    frmActuClie();

    QPushButton *cActuFact;  // "Actualizar Saldos de Cliente"
    QLabel *Label1;
    QProgressBar *pbActua;

    /// The rebuild (cActuFact).
    void ActualizarSaldos();
    /// Gives movement headers without amount the totals of their lines; no
    /// control of the window starts it.
    void RecomputeHeaderAmounts();

private:
    void showProgress(int value, int maximum);
};

/// Registers frmActuClie, frmTobesco and frmText with the core's window registry.
void RegisterMaintenanceWindows();

}  // namespace tv::closing
