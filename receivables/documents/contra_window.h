#pragma once
// "Ingreso de Contraseñas de Pago": a client's collection password for some of
// its open charges. The clerk types the password's number and dates, chooses
// the client, ticks the charges it covers and saves; each ticked charge is
// stamped with the password.
#include "platform/ui/forms.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace tv::ui {
class DateBox;
class LeaveChecks;
}  // namespace tv::ui

namespace tv::receivables {

using ui::DateBox;
using ui::LeaveChecks;

class frmCXC_Contra : public ui::Form {
    Q_OBJECT
public:
    frmCXC_Contra();

    QLabel *lTitulo;
    QLineEdit *tNumero;
    DateBox *tFecha;
    DateBox *tCobro;
    QLineEdit *tCliente;
    QLineEdit *tNomclie;
    QTreeWidget *lvData;  // ID, TRAN., NUMERO, FECHA, VALOR, SALDO; with check boxes
    QLineEdit *tTotal;
    QPushButton *btActualizar;
    QPushButton *btImprimir;
    QPushButton *btRegresar;

    /// Empties the window for another password.
    void Clear();
    /// "Grabar".
    void Save();
    /// F1 or a double-click in the client box.
    void SearchClient();

protected:
    void onShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool checkNumber();
    bool checkEmission();
    bool checkCollection();
    /// Lists the client's charges that can receive a password.
    bool checkClient();
    void total();

    LeaveChecks *checks_;
    QString listClient_;       // the client the list belongs to
    bool valid_ = true;        // InputValid
    bool listLoaded_ = false;  // ListLoaded
};

}  // namespace tv::receivables
