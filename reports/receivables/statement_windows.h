#pragma once
// The client statement report windows: "Reporte de Cartera Morosa"
// (frmCXC_Morosos), "Estados de Cuenta de Clientes" (frmCXC_EstadoCuenta),
// the credits pending application (frmCXC_PorAplicar) and "Resumen de
// Movimientos CXC" (frmCXC_ResumenMovimientos).
#include "platform/ui/forms.h"
#include "reports/receivables/statement_layouts.h"

#include <QPointer>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace tv::receivables_reports {

class frmCXC_Morosos : public ui::Form {
    Q_OBJECT
public:
    frmCXC_Morosos();
    QLineEdit *cInicial, *cFinal;
    QDateEdit *fFinal;
    QComboBox *tMoneda;
    QPushButton *btImprimir, *btRegresar;
    /// "Imprimir": writes the run's overdue lines and shows drCXC_Morosos.
    void Imprimir();
    drCXC_Morosos *report() const { return report_; }

protected:
    void onShow() override;

private:
    QPointer<drCXC_Morosos> report_;
};

class frmCXC_EstadoCuenta : public ui::Form {
    Q_OBJECT
public:
    frmCXC_EstadoCuenta();
    QLineEdit *cInicial, *cFinal;
    QDateEdit *fInicial, *fFinal;
    QComboBox *tMoneda;
    QPushButton *btImprimir, *btRegresar;
    /// "Imprimir": writes the run's statements and shows drCXC_EstadoCuentaDet.
    void Imprimir();
    drCXC_EstadoCuentaDet *report() const { return report_; }

protected:
    void onShow() override;

private:
    QPointer<drCXC_EstadoCuentaDet> report_;
};

class frmCXC_PorAplicar : public ui::Form {
    Q_OBJECT
public:
    frmCXC_PorAplicar();
    QLineEdit *cInicial, *cFinal;
    QComboBox *tMoneda;
    QCheckBox *chkRecibos, *chkNC;
    QPushButton *btImprimir, *btRegresar;
    /// The document kind of the boxes: 1 receipts, 2 credit notes, 3 both, 0 none.
    int kind() const;
    /// True when a kind is ticked; else says what is missing.
    bool kindChosen();
    /// "Imprimir": refuses a run without a kind; writes the run's pending
    /// credits and shows drCXC_PorAplicar.
    void Imprimir();
    drCXC_PorAplicar *report() const { return report_; }

protected:
    void onShow() override;

private:
    QPointer<drCXC_PorAplicar> report_;
};

class frmCXC_ResumenMovimientos : public ui::Form {
    Q_OBJECT
public:
    frmCXC_ResumenMovimientos();
    QDateEdit *fInicial, *fFinal;
    QComboBox *tMoneda;
    QPushButton *btImprimir, *btRegresar;
    /// "Imprimir": reads both balances and the period's movement, shows
    /// drCXC_ResumenMovimiento.
    void Imprimir();
    drCXC_ResumenMovimiento *report() const { return report_; }

protected:
    void onShow() override;

private:
    QPointer<drCXC_ResumenMovimiento> report_;
};

}  // namespace tv::receivables_reports
