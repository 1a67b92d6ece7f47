#pragma once
// frmCierre, "Cierre Mensual de Operaciones": "Cerrar" closes the agency's
// open month (CloseMonth) and shows the month now open; "Regresar" closes.
#include "platform/ui/forms.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace tv::closing {

class frmCierre : public ui::Form {
    Q_OBJECT
public:
    frmCierre();

    QLabel *Label1, *Label2, *Label3;
    QProgressBar *pbInic, *pbActua, *pbCierre;
    QPushButton *btActua, *btSalir;

    /// "Cerrar": the close, with its phases on the labels and bars; its end
    /// or its error in a message. True when the month was closed.
    bool Cerrar();

protected:
    void onShow() override;
};

}  // namespace tv::closing
