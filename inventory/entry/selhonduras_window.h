#pragma once
// "Nuevo Registro" (frmSelHonduras): the tax mode of a new goods-out document
// of an "H" type, asked by frmAbo.
#include "platform/ui/forms.h"

class QLabel;
class QPushButton;

namespace tv::inventory {

/// "Nuevo Registro": the tax mode of a new document of an "H" type. Opening
/// sets TaxMode to 1; a button sets it to 1, 2 or 3 and closes. TaxMode keeps
/// its value for the rest of the run.
class frmSelHonduras : public ui::Form {
    Q_OBJECT
public:
    frmSelHonduras();
    QLabel *Label1;
    QPushButton *cForma[3];

protected:
    void onShow() override;
};

}  // namespace tv::inventory
