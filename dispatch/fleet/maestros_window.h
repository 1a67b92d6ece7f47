#pragma once
// The fleet catalogues: the list window frmMaestros, which keeps drivers or
// vehicles as the main menu's FleetCatalogKind says (7 drivers, 8 vehicles),
// and its dialogs frmPilotos and frmVehiculos, which add a record or change
// the selected one. Nothing is ever deleted.
#include "core/menucommands.h"
#include "dispatch/fleet/fleet.h"
#include "platform/ui/forms.h"

#include <QPointer>
#include <functional>
#include <initializer_list>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace tv::ui {
class DatePicker;
}

namespace tv::fleet {

class FleetDialog;

class frmMaestros : public ui::Form, public core::TitledWindow {
    Q_OBJECT
public:
    frmMaestros();
    /// The menu's caption (the catalogue it opens) in mTitulo.
    void showTitle(const QString &title) override;

    QLabel *mTitulo;
    QLineEdit *cConsulta;
    QPushButton *cmdConsulta[3];  // "Agregar", "Modificar", "Eliminar"
    QTreeWidget *lData;

    /// Enter in the search box: lists what matches.
    void Search();
    /// The buttons' shared action by index.
    void cmdConsulta_Click(int index);
    /// The dialog open now, if any.
    FleetDialog *dialog() const { return dialog_; }

protected:
    void onShow() override;

private:
    FleetKind kind() const;
    void openDialog(bool isNew);
    QPointer<FleetDialog> dialog_;
};

/// What the two dialogs share: the mode read from NewRecordFlag when they
/// open, the refusals of a new code, the question after an insert and the
/// hand-back of a changed row to the list.
class FleetDialog : public ui::Form {
    Q_OBJECT
public:
    QLineEdit *tCodigo;
    QPushButton *cAceptar;
    QPushButton *cCancelar;

    /// "Aceptar".
    void Accept();
    /// In edit mode: the code of the list's selected row, and where the
    /// changed columns go back to after the update.
    void editRow(const QString &code, std::function<void(const QStringList &)> writeBack);

protected:
    FleetDialog(const QString &name, const QString &caption, const QString &title);
    QWidget *page() const { return page_; }

    virtual void clearForm() = 0;
    /// The fields' own refusals before anything is written (shown here);
    /// false keeps the dialog open and stores nothing.
    virtual bool fieldsValid() { return true; }
    /// Tab order in reading order: the code, `fields` from top to bottom,
    /// then "Aceptar" and "Cancelar".
    void chainTabs(std::initializer_list<QWidget *> fields);
    virtual bool load(const QString &code) = 0;
    /// Inserts the record; false when its code is stored already.
    virtual bool insert() = 0;
    /// Updates the record and returns the columns the list shows after its code.
    virtual QStringList update() = 0;
    virtual QString anotherQuestion() const = 0;

private:
    QWidget *page_;
    bool isNew_ = true;
    std::function<void(const QStringList &)> writeBack_;
};

class frmPilotos : public FleetDialog {
    Q_OBJECT
public:
    frmPilotos();
    QLineEdit *tNombre;
    QLineEdit *tDireccion;
    QLineEdit *tTelefonos;
    QLineEdit *tLicencia;
    ui::DatePicker *tVence;

    /// Empties name, address, telephones and licence and sets the expiry to
    /// today; the code stays.
    void ClearDriverForm();

protected:
    void clearForm() override { ClearDriverForm(); }
    bool fieldsValid() override;
    bool load(const QString &code) override;
    bool insert() override;
    QStringList update() override;
    QString anotherQuestion() const override;

private:
    Driver fields() const;
};

class frmVehiculos : public FleetDialog {
    Q_OBJECT
public:
    frmVehiculos();
    QLineEdit *tMarca;
    QLineEdit *tModelo;
    QLineEdit *tPlaca;
    QLineEdit *tMotor;
    QLineEdit *tChasis;

    /// Empties all six fields, the code included.
    void ClearVehicleForm();

protected:
    void clearForm() override { ClearVehicleForm(); }
    bool load(const QString &code) override;
    bool insert() override;
    QStringList update() override;
    QString anotherQuestion() const override;

private:
    Vehicle fields() const;
};

}  // namespace tv::fleet
