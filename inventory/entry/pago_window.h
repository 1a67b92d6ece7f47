#pragma once
// The payment dialogs of the document windows' lines grid: frmPago ("Forma de
// Pago") takes a cheque's or card's issuer, number and authorisation and can
// only be left with Enter in the authorisation; frmCal ("PAGO-CAMBIO") shows
// the change for the amount the client pays (shown only, never stored).
#include "platform/ui/forms.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace tv::inventory {

class frmPago : public ui::Form {
    Q_OBJECT
public:
    frmPago();
    QLabel *lTipox;
    QLabel *lTipoz;
    QLineEdit *tEmisor;
    QLineEdit *tNumero;
    QLineEdit *tAutorizacion;
    QLabel *lSTotal;
    QLabel *lDescuento;
    QLabel *lTotal;

    /// Enter in tAutorizacion: the three texts become the document's payment
    /// data and the dialog closes.
    void Confirm();

protected:
    void onShow() override;
    bool onClose() override;

private:
    bool confirmed_ = false;
};

class frmCal : public ui::Form {
    Q_OBJECT
public:
    frmCal();
    QLabel *lSTotal;
    QLabel *lDescuento;
    QLabel *lTotal;
    QLabel *lCambio;
    QLineEdit *mPago;
    QPushButton *btAC;

    /// The change for the amount in mPago; the focus goes to ACEPTAR.
    void ShowChange();

Q_SIGNALS:
    /// ACEPTAR was pressed (the opener moves its lines to the first one).
    void accepted();

protected:
    void onShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool showing_ = false;
};

}  // namespace tv::inventory
