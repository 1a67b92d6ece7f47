#pragma once
// frmPreAutorizaciones, "Preautorizacion de Creditos": records the credit
// amount a supervisor pre-authorises for a client, with who recorded it and
// when. No menu item opens it; it is known to the window registry by name.
#include "platform/ui/forms.h"

class QLineEdit;
class QPushButton;

namespace tv::orders {

class frmPreAutorizaciones : public ui::Form {
    Q_OBJECT
public:
    frmPreAutorizaciones();

    QLineEdit *tCliente;
    QLineEdit *tNombre;
    QLineEdit *tMonto;
    QPushButton *cAceptar;
    QPushButton *btRegresar;

    /// Leaving tCliente: shows the client's name (empty when no client).
    void LookUpName();
    /// "Aceptar": records the pre-authorisation.
    void Accept();

protected:
    bool onClose() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

}  // namespace tv::orders
