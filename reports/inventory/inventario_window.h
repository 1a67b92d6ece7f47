#pragma once
// frmInv, "Reporte de Inventarios": the agency's stock valued at cost, per
// article (drInv) or per department ("RESUMIDO", drInvRes). The window stays
// usable while a report is open; a print into a layout whose preview is
// still open shows its new rows in that same preview.
#include "platform/ui/forms.h"
#include "reports/inventory/inventario.h"

#include <QPointer>

class QCheckBox;
class QPushButton;

namespace tv::inventory_reports {

class frmInv : public ui::Form {
    Q_OBJECT
public:
    frmInv();

    QCheckBox *chkCeros, *cResumido;
    QPushButton *btImprimir, *btRegresar;

    /// The valuation the boxes ask for ("RESUMIDO" first).
    ValuationForm form() const;
    /// "Imprimir": the valuation in its layout, portrait.
    void Imprimir();
    /// The report of the last print.
    receivables_reports::ReceivableReport *report() const { return report_; }

protected:
    void onShow() override;

private:
    QPointer<drInv> inv_;
    QPointer<drInvRes> invRes_;
    QPointer<receivables_reports::ReceivableReport> report_;
};

}  // namespace tv::inventory_reports
