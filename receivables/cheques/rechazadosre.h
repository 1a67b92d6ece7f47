#pragma once
// "Reporte de Cheques Rechazados": the rejected cheques of a currency for a
// range of sellers, with or without the clients in legal collection, printed
// by the data-bound layout drCXC_RechazadosRe. The banded layout
// arCxC_Rechazados is part of the system but shown by nothing.
#include "platform/ui/forms.h"
#include "receivables/cheques/chequereport.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tv::cheques {

reports::Layout RejectedChequeLayout();

class drCXC_RechazadosRe : public ChequeReport {
    Q_OBJECT
public:
    explicit drCXC_RechazadosRe(QWidget *opener);
};

/// Its start sets the four page margins to 720 twips; nothing more.
class arCxC_Rechazados : public reports::BandedReport {
    Q_OBJECT
public:
    arCxC_Rechazados();

protected:
    void ReportStart() override;
};

class frmCXC_RechazadosRe : public ui::Form {
    Q_OBJECT
public:
    frmCXC_RechazadosRe();

    QLineEdit *tVendedorInicial;
    QLineEdit *tVendedorInicialN;
    QLineEdit *tVendedorFinal;
    QLineEdit *tVendedorFinalN;
    QComboBox *tMoneda;
    QRadioButton *Tipo[3];
    QComboBox *Reporte;
    QPushButton *btImprimir;
    QPushButton *btRegresar;

    /// The report shown; nullptr when the kind prints nothing.
    drCXC_RechazadosRe *Imprimir();

protected:
    void onShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void sellerName(QLineEdit *code, QLineEdit *name);
    QString tipoTag_;
    QString tipoCaption_;
};

}  // namespace tv::cheques
