#pragma once
// The container voucher windows: frmDes_Vales issues a voucher (client typed,
// picked or taken from an invoice, container lines, save and print at once)
// and frmDes_ReImpVales prints any voucher again.
#include "platform/db/money.h"
#include "platform/ui/forms.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace tv::ui {
class LeaveChecks;
}

namespace tv::containers {

/// Search kinds of these windows.
enum VoucherSearch { VoucherNumberSearch = 32, VoucherArticleSearch = 36, VoucherClientSearch = 53 };

/// Fills a printer list with the installed printers' device names and selects the first.
void FillPrinterList(QComboBox *list);

class frmDes_Vales : public ui::Form {
    Q_OBJECT
public:
    frmDes_Vales();

    QLineEdit *tNumero;
    QLineEdit *tFecha;
    QComboBox *tTran;
    QLineEdit *tFactura;
    QLineEdit *tCliente;
    QLineEdit *tNomclie;
    QLineEdit *tCodigo;
    QLineEdit *tDescripcion;
    QLineEdit *tCantidad;
    QPushButton *cAdd;
    QTreeWidget *lvData;
    QComboBox *cPrinter;
    QPushButton *btImprimir;
    QPushButton *btRegresar;

    void AddLine();
    void SaveContainerVoucher();
    /// The unit value of the container last looked up.
    Money unitValue() const { return unitValue_; }

protected:
    void onShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void newVoucher(bool firstLoad);
    void checkClient();
    void lookUpInvoice();
    bool checkContainer();
    bool lookUpContainer();
    bool checkQuantity();
    bool buttonTakesFocus() const;

    ui::LeaveChecks *checks_;
    Money unitValue_;
    bool pass_ = true;
};

class frmDes_ReImpVales : public ui::Form {
    Q_OBJECT
public:
    frmDes_ReImpVales();

    QLabel *Label1;
    QLineEdit *tNumero;
    QComboBox *cPrinter;
    QPushButton *btImprimir;
    QPushButton *btRegresar;

    void Imprimir();

protected:
    void onShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

}  // namespace tv::containers
