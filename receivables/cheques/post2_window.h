#pragma once
// "Aplicacion de Cheques Post Fechados": the pending cheques of a currency due
// by a day, ticked and given a receipt number, slip number and date, applied
// as receipts into the chosen deposit account ("Grabar"). Also the dialog
// frmCXC_ChequesPost3 ("Ingrese Correlativo"), which no window opens.
#include "platform/ui/forms.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace tv::ui {
class DatePicker;
}

namespace tv::cheques {

class frmCXC_ChequesPost2 : public ui::Form {
    Q_OBJECT
public:
    frmCXC_ChequesPost2();

    ui::DatePicker *tFecha;
    QPushButton *cBuscar;
    QComboBox *tMoneda;
    QLineEdit *Cuenta;  // the account number; its "Tag" property holds the account's IDTABLA
    QLineEdit *TasaC;
    QLabel *lTotal;
    QTableWidget *vsData;
    QPushButton *btImprimir;
    QPushButton *btActualizar;
    QPushButton *btRegresar;
    QLabel *lTran;
    QLabel *lCorre;
    QLabel *lFecha;
    QLabel *tGo;

    /// The grid's columns, as numbered on screen (0 is the empty first one).
    enum Col { Operar = 1, Numero, Codigo, Cliente, Banco, Cheque, Fecha, Valor, Moneda, Recibo, Boleta, FechaRec };

    void Buscar();
    /// "Grabar": applies the ticked cheques, each as one receipt.
    void ApplyPostDatedCheques();
    QString currency() const;

protected:
    void onShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void currencyChosen();
    void readTransaction();
    void cellEdited(QTableWidgetItem *item);
    void paintRow(int row, bool ticked);
    void searchAccount();
    bool editing_ = false;  // the program is writing the grid
};

class frmCXC_ChequesPost3 : public ui::Form {
    Q_OBJECT
public:
    frmCXC_ChequesPost3();

    QLabel *tTran;
    ui::DatePicker *tFecha;
    QLineEdit *tCorre;
    QPushButton *cAceptar;

    void Aceptar();

protected:
    void onShow() override;
    bool onClose() override;
};

}  // namespace tv::cheques
