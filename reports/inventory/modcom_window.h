#pragma once
// "Modificacion de Comisiones" (frmModCom): looks up an invoice of the agency
// by its number, shows its amounts and replaces the commission recorded on it.
#include "platform/ui/forms.h"

#include <QVariant>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tv::inventory_reports {

class frmModCom : public ui::Form {
    Q_OBJECT
public:
    frmModCom();

    QLineEdit *mFac;
    QLabel *lValor, *lIva, *lDesc, *lTotal;
    QLineEdit *mComision;
    QPushButton *cSalir;

    /// Enter in mFac: shows the invoice of that number, or says it was not found.
    void Buscar();
    /// Enter in mComision: writes the commission of the invoice shown and
    /// clears the amounts; nothing when no invoice is shown. A commission
    /// changed meanwhile at another workstation is kept and the user told.
    void Grabar();
    /// True while an invoice is shown.
    bool loaded() const { return loaded_; }

protected:
    bool onClose() override;

private:
    void clearAmounts();
    bool loaded_ = false;
    qlonglong numero_ = 0;
    QVariant read_;  // the commission the look-up read
};

}  // namespace tv::inventory_reports
