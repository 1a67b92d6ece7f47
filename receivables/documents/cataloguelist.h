#pragma once
// The list window the receivable catalogues share (concepts, transaction
// types): a dark button panel ("Agregar", "Modificar", "Imprimir", "Filtros",
// "Eliminar", "Salida") over the list `lvData`, re-read whenever the window
// becomes active. "Agregar" and "Modificar" (also a double-click or Enter in
// the list) set NewRecordFlag and open the catalogue's dialog, which disables
// the list until it closes; "Imprimir" and "Filtros" have no action.
#include "platform/ui/forms.h"

#include <QPointer>
#include <functional>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tv::receivables {

class CatalogueList : public ui::Form {
    Q_OBJECT
public:
    ~CatalogueList() override;

    QTreeWidget *lvData;
    QPushButton *cNuevo;
    QPushButton *cModificar;
    QPushButton *cImprimir;
    QPushButton *cFiltros;
    QPushButton *cEliminar;
    QPushButton *cSalida;

    /// Re-reads the list (every activation).
    void Reload();
    /// "Agregar".
    void Add();
    /// "Modificar", a double-click or Enter in the list: nothing on an empty list.
    void Modify();
    /// "Eliminar": nothing on an empty list.
    void Delete();

protected:
    CatalogueList(const QString &name, const QString &caption, const QStringList &headers);

    /// The rows of the list, one text per column.
    virtual QList<QStringList> rows() = 0;
    /// A new dialog of the catalogue (made once, kept while the list lives).
    virtual ui::Form *makeDialog() = 0;
    /// Hands the selected row (nullptr when none) to the dialog before it shows.
    virtual void select(ui::Form *dialog, const QTreeWidgetItem *item) = 0;
    /// Deletes the code of a row, asking first; true when it was deleted.
    virtual bool deleteAsked(const QString &code) = 0;

    ui::Form *dialog() const { return dialog_; }
    void onShow() override;

private:
    void openDialog(bool isNew);
    QPointer<ui::Form> dialog_;
};

/// The dialog of a catalogue: "Aceptar" and "Eliminar" close it once they
/// are done; closing it otherwise asks "Desea Guardar los Cambios
/// realizados?" (Yes saves as "Aceptar" would and closes whatever that
/// decided, No closes, Cancel keeps it open).
class CatalogueDialog : public ui::Form {
    Q_OBJECT
public:
    QLabel *lblTitulo;     // the big title
    QLabel *lblSubtitulo;  // "Altas, Bajas y Modificaciones"

    /// "Aceptar".
    void Accept();
    /// "Eliminar".
    void Delete();

protected:
    /// The titles are made here; the dialog places them.
    CatalogueDialog(const QString &name, const QString &caption, const QString &title);
    /// The save: true when the dialog is done and closes.
    virtual bool accept() = 0;
    /// The delete, asked first: true when the row was deleted.
    virtual bool deleteAsked() = 0;
    bool onClose() override;
    bool done_ = false;  // nothing left to ask when closing
};

/// The delete both "Eliminar" buttons of a catalogue run: refused with
/// `inUseText` (title "ELIMINAR") when `inUse`, else asked "DESEA ELIMINAR EL
/// REGISTRO?"; `remove` tests again and deletes in one transaction (false when
/// the row was taken meanwhile). True when the row was deleted.
bool DeleteAsked(QWidget *parent, const QString &inUseText, const std::function<bool()> &inUse,
                 const std::function<bool()> &remove);

}  // namespace tv::receivables
