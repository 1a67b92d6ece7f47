#pragma once
// "Ingreso de Operaciones Anuladas": records a voided number of a receivable
// type the user may operate; "Grabar" writes it and offers another one.
#include "platform/ui/forms.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tv::ui {
class DateBox;
}

namespace tv::receivables {

class frmCXC_Anulados : public ui::Form {
    Q_OBJECT
public:
    frmCXC_Anulados();

    QComboBox *tTransac;
    QLineEdit *tNumero;
    ui::DateBox *tFecha;
    QLineEdit *tMotivo;
    QPushButton *btActualizar;
    QPushButton *btRegresar;

    /// Refills the types and empties the fields; false (after telling the
    /// user) when the user may operate no type.
    bool ResetForm();
    /// "Grabar".
    void Save();

protected:
    void onShow() override;

private:
    bool checkDate();
};

}  // namespace tv::receivables
