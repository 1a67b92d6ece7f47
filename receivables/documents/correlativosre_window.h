#pragma once
// "Reporte de Correlativos": the numbers of receivable documents per type in a
// date range (missing, existing or all), printed on drCXC_CorrelativosRe.
#include "platform/ui/forms.h"
#include "receivables/documents/correlativosre.h"

#include <QPointer>

class QComboBox;
class QPushButton;

namespace tv::ui {
class DatePicker;
}

namespace tv::receivables {

class frmCXC_CorrelativosRe : public ui::Form {
    Q_OBJECT
public:
    frmCXC_CorrelativosRe();

    ui::DatePicker *fInicial, *fFinal;
    QComboBox *cbTran, *cbMoneda, *cbTipo;
    QPushButton *btImprimir, *btRegresar;

    /// "Imprimir".
    void Imprimir();
    /// The report of the last "Imprimir" (null once its preview closed).
    drCXC_CorrelativosRe *report() const { return report_; }

protected:
    void onShow() override;

private:
    QPointer<drCXC_CorrelativosRe> report_;
};

}  // namespace tv::receivables
