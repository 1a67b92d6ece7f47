#pragma once
// "Cobros Anuales" (frmCXC_CobrosAnuales): per client of a range, in one
// currency, what was collected in each month of a year and in the whole year;
// its landscape layout drCXC_CobrosAnuales.
#include "platform/ui/forms.h"
#include "reports/receivables/frame.h"

#include <QPointer>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tv::receivables_reports {

/// The annual layout (landscape, 15,123 twips wide, thirteen sums at the end).
reports::Layout CobrosAnualesLayout();

class drCXC_CobrosAnuales : public ReceivableReport {
    Q_OBJECT
public:
    explicit drCXC_CobrosAnuales(QWidget *opener);
};

class frmCXC_CobrosAnuales : public ui::Form {
    Q_OBJECT
public:
    frmCXC_CobrosAnuales();

    QLineEdit *cInicial, *cFinal, *tAno;
    QComboBox *tMoneda;
    QPushButton *btImprimir, *btRegresar;

    /// The year the procedure gets: the leading number of tAno (0 when none).
    int year() const;
    /// "Imprimir": runs kavCobrosAnuales and shows drCXC_CobrosAnuales.
    void Imprimir();
    drCXC_CobrosAnuales *report() const { return report_; }

protected:
    void onShow() override;

private:
    QPointer<drCXC_CobrosAnuales> report_;
};

}  // namespace tv::receivables_reports
