#pragma once
// Rejected cheques: "Operacion de Cheques Rechazados" (frmCXC_Rechazados2)
// lists a client's cheque payments, and "Ingreso de Cheque Rechazado"
// (frmCxC_RechazadosDet) records the rejection of one through the database
// (kavGetRechazados 'B'); the older entry frmCXC_Rechazados, opened by no
// menu item, records it itself.
#include "platform/ui/forms.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace tv::ui {
class DatePicker;
}

namespace tv::cheques {

class frmCXC_Rechazados2 : public ui::Form {
    Q_OBJECT
public:
    frmCXC_Rechazados2();

    QLineEdit *Cliente;
    QLabel *Nombre;
    QTreeWidget *lvData;
    QPushButton *btRegresar;

    /// Enter in the client box (and activation once the detail was opened).
    void LoadList();
    /// Enter in the list: the detail window of the selected cheque.
    void OpenDetail();

protected:
    void onShow() override;
    bool onClose() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString section() const;
    bool fresh_ = true;  // no detail opened since the window was loaded
};

class frmCxC_RechazadosDet : public ui::Form {
    Q_OBJECT
public:
    frmCxC_RechazadosDet();

    QLabel *Banco;
    QLabel *Numero_Ex;
    QLabel *Moneda;
    QLabel *Valor;
    QLabel *Banco_Dep;
    QLabel *Cuenta;
    QLabel *Boleta;
    QLabel *Fecha_Deposito;
    ui::DatePicker *Fecha;
    QComboBox *Motivo;
    QPushButton *btActualizar;
    QPushButton *btRegresar;

    /// The cheque line's id (the list's IDTABLA), its "Tag".
    void setCheque(const QString &idtabla);
    void DepositLookup();
    void Grabar();

protected:
    void onShow() override;
    bool onClose() override;

private:
    QString idc_;
    bool loaded_ = false;
};

class frmCXC_Rechazados : public ui::Form {
    Q_OBJECT
public:
    frmCXC_Rechazados();

    QLineEdit *tCliente;
    QLineEdit *tNomClie;
    QComboBox *tBanco;
    QLineEdit *tNumero_Ch;
    QLabel *tBoleta;
    QLabel *tBancoDep;
    QLabel *tCuenta;
    QLabel *tFecha;
    QLabel *tMoneda;
    QLabel *tValor;
    QLabel *tTransaccion;
    QLabel *tNumero;
    QLabel *tFechaRec;
    QLabel *Cxc_Transaccion;
    QLabel *Numero;
    QPushButton *btActualizar;
    QPushButton *btRegresar;

    bool ClientLookup();
    bool ChequeLookup();
    void Grabar();

protected:
    void onShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void clear();
    bool go_ = true;
};

}  // namespace tv::cheques
