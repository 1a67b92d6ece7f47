#pragma once
// "Reporte de Movimientos x Tipo" (frCxc_MovTip): the receivable documents of
// one transaction type in a range of days, as a plain list (drCxc_MovTip) or
// with the applications each document made (drCxc_MovTipDet).
#include "platform/ui/forms.h"
#include "reports/receivables/frame.h"

#include <QPointer>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tv::core {
class CodeCombo;
}

namespace tv::receivables_reports {

class frCxc_MovTip : public ui::Form {
    Q_OBJECT
public:
    frCxc_MovTip();

    /// The types of CONDICION 'M' ("005-ABC"); the picked code is kept in its Tag.
    core::CodeCombo *Cxc_Transaccion;
    QGroupBox *f1, *fxTipo, *F2;
    QDateEdit *mDel, *mAl;
    QCheckBox *chkSaldo, *cDetallado;
    QRadioButton *oFecha, *oCorre;
    /// Offered beside "POR RANGO CORRELATIVO"; printing always uses the dates.
    QLineEdit *cInicial, *cFinal;
    QPushButton *btImprimir, *btRegresar;

    /// "Imprimir": the detailed list when cDetallado is ticked, else the plain one.
    void Imprimir();
    ReceivableReport *report() const { return report_; }

protected:
    void onShow() override;

private:
    void printPlain();
    void printDetailed();

    QPointer<ReceivableReport> report_;
};

}  // namespace tv::receivables_reports
