#pragma once
// The deposit report windows: "Reporte de Depositos" (the slips of a date
// range in five kinds, on the three slip layouts) and "Documentos Pendientes
// de Depositar" (the payments of a date range not yet on a slip).
#include "platform/ui/forms.h"
#include "receivables/deposits/depositreports.h"
#include "receivables/deposits/procedures.h"

#include <QPointer>

class QComboBox;
class QPushButton;

namespace tv::ui {
class DatePicker;
}

namespace tv::deposits {

class frmCXC_DepositosRe : public ui::Form {
    Q_OBJECT
public:
    frmCXC_DepositosRe();

    ui::DatePicker *mDel;
    ui::DatePicker *mAl;
    QComboBox *tMoneda;
    QComboBox *tTipo;
    QPushButton *btImprimir;
    QPushButton *btRegresar;

    /// "Imprimir": runs the kind chosen in tTipo on its layout and shows it;
    /// the window stays disabled until the layout has finished.
    void Imprimir();
    /// The layout of the last run (null once its preview closed).
    DepositSlipReport *report() const { return report_; }
    /// What the last run asked kavGetDepositos.
    const DepositosCall &call() const { return call_; }

protected:
    void onShow() override;

private:
    // One instance of each layout, set anew by every run of its kinds.
    QPointer<drCXC_DepositosRes> res_;
    QPointer<drCXC_DepositosDet> det_;
    QPointer<drCXC_DepositosCor> cor_;
    QPointer<DepositSlipReport> report_;
    DepositosCall call_;
};

class frmCXC_PendienteDeposito : public ui::Form {
    Q_OBJECT
public:
    frmCXC_PendienteDeposito();

    ui::DatePicker *fInicial;
    ui::DatePicker *fFinal;
    QComboBox *tMoneda;
    QPushButton *btImprimir;
    QPushButton *btRegresar;

    /// "Imprimir": runs and shows the report; the window stays enabled.
    void Imprimir();
    /// The layout (null once its preview closed).
    arCXC_PendienteDeposito *report() const { return report_; }
    const DepositosCall &call() const { return call_; }

protected:
    void onShow() override;

private:
    QPointer<arCXC_PendienteDeposito> report_;
    DepositosCall call_;
};

}  // namespace tv::deposits
