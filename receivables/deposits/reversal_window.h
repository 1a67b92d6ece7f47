#pragma once
// "Reversion de Depositos": shows a deposit slip by its internal number and
// reverses it after the user confirms.
#include "platform/ui/forms.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace tv::deposits {

class frmCXC_DepositosRev : public ui::Form {
    Q_OBJECT
public:
    frmCXC_DepositosRev();

    QLineEdit *Numero;
    QLabel *lBanco, *lCuenta, *lBoleta, *lFecha, *lFecha_Op, *lUsuario, *lEstado;
    QPushButton *btAnular;
    QPushButton *btRegresar;

    /// Enter in the number: shows the slip.
    void Lookup();
    /// "Anular".
    void Anular();

protected:
    void onShow() override;

private:
    void clearLabels();
};

}  // namespace tv::deposits
