#pragma once
// frmDes_Consultas: where a client's invoices went. For a client and a range
// of days it lists the client's invoices; a click on one shows its delivery
// address and notes, the route that carried it with the route's driver, and
// its products. It writes nothing.
#include "platform/ui/forms.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tv::ui {
class DatePicker;
}

namespace tv::routes {

class frmDes_Consultas : public ui::Form {
    Q_OBJECT
public:
    frmDes_Consultas();

    QLineEdit *tCliente;
    QLineEdit *tNombre;
    ui::DatePicker *fInicial;
    ui::DatePicker *fFinal;
    QPushButton *btBuscar;
    QTreeWidget *lvData;
    QLabel *lDir;
    QLabel *lEntrega;
    QLabel *lDespacho;
    QLabel *lPiloto;
    QTreeWidget *lvProductos;
    QPushButton *btRegresar;

    /// Lists the client's invoices of the range.
    void Buscar();
    /// Shows the delivery data and the products of a listed invoice.
    void ShowInvoice(QTreeWidgetItem *item);

protected:
    void onShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

}  // namespace tv::routes
