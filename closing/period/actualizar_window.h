#pragma once
// frmActualizar, "Actualizacion de Movimientos": "Actualizar" recomputes the
// stock table's quantities from the latest dated balances and the movement
// lines after them (UpdateMovements); "Regresar" closes.
#include "platform/ui/forms.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace tv::closing {

class frmActualizar : public ui::Form {
    Q_OBJECT
public:
    frmActualizar();

    QLabel *Label1, *Label2;
    QProgressBar *pbInic, *pbActua;
    QPushButton *btActua, *btSalir;

    /// "Actualizar": the update with its phases shown; its end or its error
    /// in a message. True when it was done.
    bool Actualizar();

protected:
    void onShow() override;
};

}  // namespace tv::closing
