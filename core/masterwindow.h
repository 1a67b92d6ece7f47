#pragma once
// The master window shared by the small catalogue windows that keep one row
// per code: suppliers (frmProveedores), sellers (frmVendedores), inventory
// transaction types (frmTransacciones) and departments (frmDepa).
//
// What the base does, the same in every such window:
//  - Opening: the window starts as freshly loaded (code box and fields empty),
//    NewRecordFlag becomes true, "Eliminar" is disabled and the confirmation
//    panel hidden; windows that ask for it also clear SearchReturnedFlag.
//  - Code box `mCodigo`: Enter runs the lookup and keeps the focus there;
//    leaving the box for another control of the window runs the lookup; F1
//    and a double click (like the search button `btBuscar`) open the search
//    dialog. Whenever the box gets the focus and SearchReturnedFlag is set,
//    the lookup runs; the flag is then cleared.
//  - Search: asks the search dialog (core::RequestSearch, which the search
//    subsystem registers at start-up) for the window's
//    kind; the window is disabled while the dialog is open. The dialog writes
//    the picked code into `mCodigo` and lands it there as typed with Enter, so
//    the record loads as on Enter; closed without a pick, the window is
//    enabled again and the code box gets the focus, so the lookup of the code
//    it holds runs.
//  - Lookup: `loadRecord(code)`. Found: NewRecordFlag false and "Eliminar"
//    enabled (unless the window never deletes). Not found: NewRecordFlag true,
//    "Eliminar" disabled, `resetFields()`, then `afterNotFound(code)`.
//  - "Actualizar": a code that is empty once blanks are trimmed writes nothing
//    and puts the focus in the code box. Otherwise `storeRecord(code, isNew)`
//    (isNew = NewRecordFlag); when it returns true the window is reset,
//    SearchReturnedFlag cleared and the focus put in the code box. The code and
//    NewRecordFlag keep their values until the next lookup.
//  - "Eliminar" shows the confirmation panel ("ELIMINAR  REGISTRO?" SI/NO).
//    "SI" calls `deleteRecord(code)`, hides the panel and resets; "NO" hides
//    the panel and resets. Neither changes NewRecordFlag nor "Eliminar".
//  - "Continuar" disables "Eliminar", resets and puts the focus in the code box.
//  - "Salida" puts the mouse pointer back to normal and closes the window
//    (closing shows the main menu again when the menu opened it).
//  - A database error ends the operation that ran into it and is shown to the
//    user as a message, and so is a new code that is already stored; nothing
//    else in these windows shows a message.
//
// A window built on it:
//  1. derives from MasterWindow and passes a MasterSetup (window name, caption,
//     title label, search kind, ...) to the constructor;
//  2. creates its own data fields (`addTextField`, or widgets of its own put
//     in `fieldsLayout()`, a grid with labels in column 0 and fields in
//     column 1); a window with tabs puts `codePage()` in its first tab;
//  3. implements the four hooks below with the SQL kept in plain functions
//     of its own module (callable without the window); platform/db/rows.h
//     reads, saves and deletes a catalogue row from a list of its columns.
#include "platform/ui/forms.h"

#include <QString>

class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace tv::core {

/// What tells one master window from another.
struct MasterSetup {
    QString name;                                          ///< window name and objectName ("frmProveedores")
    QString caption;                                       ///< window caption ("ABC de Proveedores")
    QString title;                                         ///< text of the big title label ("Proveedores")
    QString titleLabelName = QStringLiteral("lblTitulo");  ///< objectName of the title label
    QString codeCaption = QStringLiteral("Codigo :");      ///< label before the code box
    QString codeLabelName = QStringLiteral("lblCodigo");   ///< objectName of that label
    int searchKind = 0;                                    ///< the search dialog's kind for this catalogue
    int codeLength = 5;                                    ///< characters the code box takes
    bool canDelete = true;                                 ///< false: "Eliminar" never becomes enabled
    bool clearSearchFlagOnOpen = false;                    ///< opening also clears SearchReturnedFlag
};

class MasterWindow : public ui::Form {
    Q_OBJECT
public:
    // Controls every master window has (objectName = member name).
    QLabel *lblTitulo;  ///< title label (objectName from MasterSetup)
    QLabel *lblCodigo;  ///< label of the code box (objectName from MasterSetup)
    QLineEdit *mCodigo;
    QPushButton *btBuscar;
    QPushButton *btActualizar;
    QPushButton *btEliminar;
    QPushButton *btContinuar;
    QPushButton *btRegresar;
    QFrame *ShapeSeguro;  ///< the confirmation panel, hidden until "Eliminar"
    QLabel *LabelSeguro;
    QPushButton *SiSeguro;
    QPushButton *NoSeguro;

    /// The lookup of the code in `mCodigo` (Enter, leaving the box, return
    /// from the search). Returns true when the code is stored.
    bool lookup();
    /// "Actualizar". Returns true when something was written.
    bool save();
    /// F1 in the code box or the search button.
    void search();
    /// "Eliminar": shows the confirmation panel.
    void askDelete();
    /// "SI" on the confirmation panel.
    void confirmDelete();
    /// "NO" on the confirmation panel.
    void cancelDelete();
    /// "Continuar".
    void continuar();
    /// Empties the data fields (never the code box), as after a save.
    void reset();

    const MasterSetup &setup() const { return setup_; }

protected:
    explicit MasterWindow(const MasterSetup &setup);

    /// Grid below the code row: labels in column 0, fields in 1.
    QGridLayout *fieldsLayout() const { return fields_; }
    /// The widget that holds the code row and the fields grid, placed between
    /// the title and the buttons. A window with tabs replaces it in
    /// bodyLayout() by its tab control and makes it the first tab.
    QWidget *codePage() const { return page_; }
    /// The window's vertical layout: title, code page, buttons, confirmation panel.
    QVBoxLayout *bodyLayout() const { return body_; }
    /// A text box named `name` that takes at most `maxLength` characters,
    /// added with its label (named "lbl" + name) as the next row of fieldsLayout().
    QLineEdit *addTextField(const QString &name, const QString &label, int maxLength);

    // ---- Hooks (an error thrown by any of them ends the operation and is shown
    //      in the error box: RunShowingDbError).

    /// Reads the stored row of `code` into the fields; false when there is none.
    virtual bool loadRecord(const QString &code) = 0;
    /// Writes the fields under `code` (insert when `isNew`). Returns false
    /// when a field refuses the save, after putting the focus in that field.
    virtual bool storeRecord(const QString &code, bool isNew) = 0;
    /// "SI": deletes the row of `code` where the window allows it.
    virtual void deleteRecord(const QString &code) = 0;
    /// Empties the window's own data fields (the reset).
    virtual void resetFields() = 0;
    /// After the reset of a lookup that found nothing.
    virtual void afterNotFound(const QString &code) { Q_UNUSED(code); }
    /// The fields as a freshly loaded window has them (at every opening).
    /// By default the reset.
    virtual void designState() { resetFields(); }

    void onShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void hidePanel();

    MasterSetup setup_;
    QVBoxLayout *body_;
    QWidget *page_;
    QGridLayout *fields_;
    int fieldRows_ = 0;
};

}  // namespace tv::core
