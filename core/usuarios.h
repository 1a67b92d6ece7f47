#pragma once
// The users window: users, their passwords (only ever set, never shown) and
// the menu entries granted to each.
#include "platform/ui/forms.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tv::core {

class frmUsuarios : public ui::Form {
    Q_OBJECT
public:
    frmUsuarios();

    QLabel *Label1;
    QLabel *Label2;
    QLineEdit *mCodigo;
    QPushButton *btBuscar;
    QLabel *Label3;
    QLineEdit *mNombre;
    QLabel *Label4;
    QLineEdit *mPass;
    QLabel *lblPassActual;  // beside mPass while the code is a stored user's
    QTreeWidget *lvMenu;    // one checkable row per grantable entry: ID, description
    QPushButton *btActualizar;
    QPushButton *btRegresar;

    /// Fills lvMenu with the grantable entries, all unticked.
    void loadEntries();
    /// Enter in mCodigo: shows the user's name and ticks the user's entries.
    void lookup();
    /// "Actualizar": saves the user and rewrites the user's entries.
    void save();
    /// F1 in mCodigo or btBuscar: the search dialog for users.
    void search();

protected:
    void onShow() override;

private:
    void tickAncestors(QTreeWidgetItem *row);
    void setAllTicks(bool ticked);
    bool ticking_ = false;
};

}  // namespace tv::core
