#pragma once
// "Cargos a Clientes": enters one charge at a time for the type chosen in the
// transaction selection. Leaving the date, client, amount and due-date boxes
// checks them; "Grabar" checks all four again, numbers the charge and writes
// it, then offers another one.
#include "platform/ui/forms.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tv::ui {
class DateBox;
}

namespace tv::receivables {

using ui::DateBox;

class frmCXC_Car01 : public ui::Form {
    Q_OBJECT
public:
    frmCXC_Car01();

    QLabel *lTran;
    QLineEdit *tNumero;
    DateBox *tFecha;
    QLineEdit *tCliente;
    QLineEdit *tNomClie;
    QComboBox *tConcepto;
    QLineEdit *tValor;
    DateBox *tVence;
    QLineEdit *tNotas;
    QLineEdit *TasaC;
    QLineEdit *tOperacion;
    QLineEdit *tUsuario;
    QPushButton *btActualizar;
    QPushButton *btImprimir;
    QPushButton *btRegresar;

    /// Empties the window for another charge of the same type.
    void ClearChargeForm();
    /// "Grabar".
    void Save();
    /// F1 or a double-click in the client box: the client search.
    void SearchClient();
    /// The voucher number a posting of the charge on screen takes now (its
    /// date's month); empty after a failure was shown.
    QString NextAccountingVoucherNumber();
    /// Posts the saved charge on screen to the external accounting tables and
    /// keeps the voucher number in its POLIZA. No control runs it.
    void PostChargeToAccounting();

    /// The type code the window works on (read from the selection when it opens).
    QString typeCode() const { return code_; }

protected:
    void onShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool checkDate();
    bool checkClient();
    bool checkAmount();
    bool checkDueDate();

    QString code_;
    QString description_;
    bool valid_ = true;  // ChargeEntryValid
};

}  // namespace tv::receivables
