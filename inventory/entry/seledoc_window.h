#pragma once
// "Seleccion de Transacciones" (frmSeleDoc): the visible transaction types in
// four linked lists; a pick hands the type to the goods-in window (a charge
// type) or the goods-out window (any other) and hides the chooser. Closing it
// shows the main menu (the menu opened it).
#include "inventory/entry/seledoc.h"
#include "platform/ui/forms.h"

class QListWidget;

namespace tv::inventory {

class frmSeleDoc : public ui::Form {
    Q_OBJECT
public:
    frmSeleDoc();

    QListWidget *lCodigo;
    QListWidget *lDocum;
    QListWidget *lTipo;
    QListWidget *lPrecio;  // hidden: the price kind

    /// Opens the type of the selected row (double-click or Enter in lCodigo).
    void OpenSelected();

protected:
    void onShow() override;
    bool onClose() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fill();
    void selectRow(int row);
    bool loaded_ = false;
    QList<OfferedType> types_;
};

}  // namespace tv::inventory
