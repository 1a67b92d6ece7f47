#pragma once
// "Balance de Saldos" (frmCXC_BalanceSaldos): per client of a range, in one
// currency, the balance before a date range, the charges and payments in it
// and the balance at its end; its layout drCXC_BalanceSaldos.
#include "platform/ui/forms.h"
#include "reports/receivables/frame.h"

#include <QPointer>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace tv::receivables_reports {

/// The balance layout (portrait, 11,535 twips wide, four sums at the end).
reports::Layout BalanceLayout();

class drCXC_BalanceSaldos : public ReceivableReport {
    Q_OBJECT
public:
    explicit drCXC_BalanceSaldos(QWidget *opener);
};

class frmCXC_BalanceSaldos : public ui::Form {
    Q_OBJECT
public:
    frmCXC_BalanceSaldos();

    QLineEdit *cInicial, *cFinal;
    QDateEdit *fInicial, *fFinal;
    QComboBox *tMoneda;
    QPushButton *btImprimir, *btRegresar;

    /// "Imprimir": runs kavBalanceSaldos and shows drCXC_BalanceSaldos.
    void Imprimir();
    drCXC_BalanceSaldos *report() const { return report_; }

protected:
    void onShow() override;

private:
    QPointer<drCXC_BalanceSaldos> report_;
};

}  // namespace tv::receivables_reports
