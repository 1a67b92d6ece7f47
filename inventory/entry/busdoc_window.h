#pragma once
// "Consulta de Movimientos" (frmBusDoc): the documents of one transaction type
// of the agency, sortable by five columns; Aceptar hands the chosen number back
// to the asking window (the `picked` signal) and sets SearchReturnedFlag,
// Cancelar hands nothing. The asking window opens it with ui::OpenDialog after setting
// DocumentPickerRequest, and is enabled again when it closes.
#include "inventory/entry/busdoc.h"
#include "platform/ui/forms.h"

class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QTableView;

namespace tv::inventory {

class frmBusDoc : public ui::Form {
    Q_OBJECT
public:
    frmBusDoc();

    QRadioButton *opNumero;
    QRadioButton *opCliente;
    QRadioButton *opFecha;
    QRadioButton *opVendedor;
    QRadioButton *opNit;
    QTableView *dgDatos;
    QPushButton *btAceptar;
    QPushButton *btCancelar;

    /// Lists the documents of the request in DocumentPickerRequest.
    void Load();
    /// Sorts the listed rows, ascending, by the grid column `column`.
    void SortBy(int column);
    /// Aceptar: the current row's number to the caller, then close.
    void Accept();

Q_SIGNALS:
    /// Aceptar on a listed document: its number, for the asking window's
    /// number box (SearchReturnedFlag is set before).
    void picked(const QString &number);

protected:
    void onShow() override;

private:
    QStandardItemModel *model_;
    PickerRequest request_;
};

}  // namespace tv::inventory
