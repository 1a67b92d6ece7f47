#pragma once
// frmHojaInv ("Impresion de Hojas de Inventario"): count sheets by article
// code range or by department, shown in drHojaInv.
#include "closing/count/hojainv.h"
#include "platform/ui/forms.h"

#include <QPointer>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tv::closing {

class frmHojaInv : public ui::Form {
    Q_OBJECT
public:
    frmHojaInv();

    QRadioButton *oCodigo;
    QLineEdit *mDel;
    QLineEdit *mAl;
    QRadioButton *oDepto;
    QLineEdit *mDepto;
    QLineEdit *tDepto;
    QPushButton *btBuscar;
    QPushButton *btImprimir;
    QPushButton *btRegresar;

    /// "Imprimir": the sheets of the selection, or a message.
    void Print();
    /// The department pick list.
    void PickDepartment();
    drHojaInv *report() const { return report_; }

protected:
    void onShow() override;

private:
    void selectionChanged();
    QPointer<drHojaInv> report_;
};

}  // namespace tv::closing
