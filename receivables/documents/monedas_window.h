#pragma once
// "Catalgo de Monedas": the currencies of MONEDAS, for reading; the list is
// read again whenever the window becomes active.
#include "platform/ui/forms.h"

class QPushButton;
class QTreeWidget;

namespace tv::receivables {

class frmBancos_Monedas : public ui::Form {
    Q_OBJECT
public:
    frmBancos_Monedas();

    QTreeWidget *lvData;  // CODIGO, DESCRIPCION, SIGNO
    QPushButton *cSalida;

    /// Re-reads the list.
    void Reload();

protected:
    void onShow() override;
};

}  // namespace tv::receivables
