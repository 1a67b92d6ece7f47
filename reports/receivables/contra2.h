#pragma once
// "Reporte de Documentos sin Contraseña" (frmCXC_ContraR2): the open charges
// of one invoice-type transaction dated in a range for which the client has
// not issued a payment password yet (kavGetContra's second form), printed one
// row per document with grand totals (banded layout drCxC_Contra2).
#include "core/bandedframe.h"
#include "platform/ui/forms.h"
#include "reports/receivables/contra.h"

#include <QPointer>
#include <optional>

class QComboBox;
class QDateEdit;
class QPushButton;

namespace tv::receivables_reports {

/// Portrait, margins of 720 twips, no bands, no export; the window is enabled
/// again at the end of each run.
class drCxC_Contra2 : public core::BandedFrame {
    Q_OBJECT
public:
    explicit drCxC_Contra2(QWidget *window);
};

class frmCXC_ContraR2 : public ui::Form {
    Q_OBJECT
public:
    frmCXC_ContraR2();

    QDateEdit *fInicial, *fFinal;
    QComboBox *cbTran;
    QPushButton *btImprimir, *btRegresar;

    /// "Imprimir": runs drCxC_Contra2 over the range and the chosen type.
    void Imprimir();
    drCxC_Contra2 *report() const { return report_; }
    /// The parameters of the last call (none before the first).
    const std::optional<ContraWithout> &lastCall() const { return call_; }

protected:
    void onShow() override;

private:
    QPointer<drCxC_Contra2> report_;
    std::optional<ContraWithout> call_;
};

/// Makes this report's layout known to the layout registry.
void RegisterContra2Layouts();

}  // namespace tv::receivables_reports
