#pragma once
// "Ingreso de Cheques Postfechados": registers a client's post-dated cheque
// (numbered from the series 'CPOS', stored pending) and hands it to the
// provisions window.
#include "platform/ui/forms.h"

class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;

namespace tv::ui {
class DateBox;
class LeaveChecks;
}  // namespace tv::ui

namespace tv::cheques {

class frmCXC_ChequesPostNew : public ui::Form {
    Q_OBJECT
public:
    frmCXC_ChequesPostNew();

    QFrame *fCabecera;
    QLineEdit *tNumero;
    QLineEdit *tCliente;
    QLineEdit *tNomClie;
    QComboBox *tBanco;
    QComboBox *tMoneda;
    QLineEdit *tNumChe;
    ui::DateBox *tRecepcion;
    ui::DateBox *tFecha;
    QLineEdit *tValor;
    QPushButton *btActualizar;
    QPushButton *btRegresar;

    void Grabar();

protected:
    void onShow() override;
    bool onClose() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reset();
    bool clientCheck();
    bool dateCheck(ui::DateBox *box);
    ui::LeaveChecks *checks_;
    bool valid_ = true;  // the entry-valid flag
};

}  // namespace tv::cheques
