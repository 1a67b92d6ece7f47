#pragma once
// "Reversion de Movimientos": reverses one receivable document, chosen by its
// type and number, through kavSetCxC after the user confirms; the answer of
// the procedure is shown as it comes.
#include "platform/ui/forms.h"

class QLineEdit;
class QPushButton;

namespace tv::core {
class CodeCombo;
}

namespace tv::receivables {

class frmCXC_Reversiones : public ui::Form {
    Q_OBJECT
public:
    frmCXC_Reversiones();

    core::CodeCombo *CCTran;  // Tag: the chosen type's code
    QLineEdit *tNumero;
    QPushButton *btAnular;
    QPushButton *btRegresar;

    /// "Anular", or Enter in the number.
    void ReverseDocument();

protected:
    void onShow() override;
};

}  // namespace tv::receivables
