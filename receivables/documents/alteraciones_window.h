#pragma once
// "Alteracione de Correlativos": gives one document of a transaction offered
// for renumbering a new number, after the user confirms.
#include "platform/ui/forms.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tv::receivables {

class frmAlteraciones : public ui::Form {
    Q_OBJECT
public:
    frmAlteraciones();

    QRadioButton *opTransaccion;
    QComboBox *cbTransacciones;
    QRadioButton *opCxC;  // hidden: its list is never filled
    QComboBox *cbCxc_Transacciones;
    QLineEdit *tActual;
    QLineEdit *tNuevo;
    QPushButton *cAceptar;
    QPushButton *cSalida;
    QLabel *lNota1, *lNota2, *lNota3;

    /// "Proceder".
    void Proceder();

protected:
    void onShow() override;
};

}  // namespace tv::receivables
