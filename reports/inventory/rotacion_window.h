#pragma once
// frmRotacion, "Rotacion de Inventarios": a closed month (its number and
// year as typed); "Imprimir" shows the month's rotation drRotacion.
#include "platform/ui/forms.h"
#include "reports/inventory/rotacion.h"

#include <QPointer>

class QLineEdit;
class QPushButton;

namespace tv::inventory_reports {

class frmRotacion : public ui::Form {
    Q_OBJECT
public:
    frmRotacion();

    QLineEdit *mMes, *mAno;
    QPushButton *btImprimir, *btRegresar;

    /// "Imprimir": the archive rows of the month mMes followed by mAno.
    void Imprimir();
    drRotacion *report() const { return report_; }

protected:
    void onShow() override;

private:
    QPointer<drRotacion> report_;
};

}  // namespace tv::inventory_reports
