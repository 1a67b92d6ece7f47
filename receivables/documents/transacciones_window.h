#pragma once
// "Catalgo de Transacciones Cuenta por Cobrar": every receivable type, re-read
// whenever the window becomes active; and its editor "Transacciones Cuenta por
// Cobrar", which adds a type or changes one (with the users allowed to operate
// it). A type that any document carries cannot be deleted.
#include "receivables/documents/cataloguelist.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace tv::db {
class Database;
}

namespace tv::receivables {

class frmCXC_TransaccionesData;

class frmCXC_Transacciones : public CatalogueList {
    Q_OBJECT
public:
    frmCXC_Transacciones();

    /// The editor while it is open (tests).
    frmCXC_TransaccionesData *editor() const;

protected:
    QList<QStringList> rows() override;
    ui::Form *makeDialog() override;
    void select(ui::Form *dialog, const QTreeWidgetItem *item) override;
    bool deleteAsked(const QString &code) override;
};

class frmCXC_TransaccionesData : public CatalogueDialog {
    Q_OBJECT
public:
    frmCXC_TransaccionesData();

    QTabWidget *tbDatos;  // "Generales", "Permisos", "Contable"
    QLineEdit *tCodigo;
    QLineEdit *tDescripcion;
    QComboBox *tTipo;
    QComboBox *tTipoCorrelativo;
    QLineEdit *tCorrelativo;
    QComboBox *tFormato;
    QComboBox *tDescuenta;
    QComboBox *tMoneda;
    QTreeWidget *lvUsuarios;
    QTreeWidget *lvPermisos;
    QPushButton *cAgregarUno;
    QPushButton *cAgregarTodos;
    QPushButton *cEliminarUno;
    QPushButton *cEliminarTodos;
    QLineEdit *Cuenta;
    QLineEdit *DescripcionCuenta;
    QLineEdit *Iva;
    QLineEdit *DescripcionIva;
    QPushButton *cAceptar;
    QPushButton *btEliminar;
    QPushButton *btRegresar;

    /// The code of the list's selected row, the type edited when the dialog
    /// opens with NewRecordFlag false.
    void setSelected(const QString &code) { selectedCode_ = code; }
    /// Selects the first currency entry whose code (its first five
    /// characters, trimmed) is `code` trimmed; the first entry when none is
    /// or the code is empty.
    void SelectTypeCurrency(const QString &code);
    /// Lists `allowed` in lvPermisos and every other user in lvUsuarios.
    void LoadTypeUsers(const db::Database &db, const QStringList &allowed);

protected:
    void onShow() override;
    /// "Aceptar": true when the type was written.
    bool accept() override;
    bool deleteAsked() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool load();
    void searchAccount(int kind);
    static void moveUser(QTreeWidget *from, QTreeWidget *to);
    QString selectedCode_;
    bool isNew_ = true;
};

/// Deletes a type as both "Eliminar" buttons do: refused with a message when
/// a document carries it, else asked first. True when it was deleted.
bool DeleteTypeAsked(QWidget *parent, const QString &code);

}  // namespace tv::receivables
