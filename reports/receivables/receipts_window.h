#pragma once
// "Reporte de Recibos" (frmCXC_RecibosRe): the receipts of a currency in a
// range of days, summed up per receipt (kavGetRecibos into drCXC_RecibosRes)
// or each with the documents it paid (drCxc_MovTipDet).
#include "reports/receivables/currencytype_window.h"
#include "reports/receivables/frame.h"
#include "reports/receivables/receipts.h"

namespace tv::receivables_reports {

/// The summary layout, fed kavGetRecibos' rows.
class drCXC_RecibosRes : public ReceivableReport {
    Q_OBJECT
public:
    explicit drCXC_RecibosRes(QWidget *opener) : ReceivableReport(RecibosResLayout(), opener) {}
};

class frmCXC_RecibosRe : public CurrencyTypeWindow {
    Q_OBJECT
public:
    frmCXC_RecibosRe();

    /// "Imprimir": the detailed type when tTipo starts with "D", else the summary.
    void Imprimir() override;
};

}  // namespace tv::receivables_reports
