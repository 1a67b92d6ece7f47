#pragma once
// frmConsultas, the older pick list: the asking window hands over its rows
// (code and name, ctx().PickSourceRows), the target box
// (ctx().PickTargetTextBox) and itself (ctx().PickCallerForm); the user lists
// the rows by code or by name and double-clicks one, and the code goes into
// the target box.
#include "core/workcontext.h"
#include "platform/ui/forms.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;

namespace tv::search {

/// A simple combo box: an edit line over an always-open, sorted list. A click
/// on an entry puts it in the edit line; a double-click on either emits
/// doubleClicked().
class SimpleCombo : public QWidget {
    Q_OBJECT
public:
    explicit SimpleCombo(QWidget *parent = nullptr);
    QLineEdit *edit;
    QListWidget *list;
    /// The edit line's text: the chosen entry or what the user typed.
    QString text() const;
    void clear();
    /// Replaces the entries, sorted by their text without regard to letter case.
    void setEntries(QStringList entries);

Q_SIGNALS:
    void doubleClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

class frmConsultas : public ui::Form {
    Q_OBJECT
public:
    /// The one pick list of the program, made at its first use.
    static frmConsultas *instance();

    enum class ListMode { ByCode, ByName };
    /// The list mode, kept for the rest of the run: by name until a button is
    /// first pressed, then the mode of the last button pressed.
    static ListMode mode();

    QLabel *mTitulo;
    QPushButton *Command1;  // "Por Codigo"
    QPushButton *Command2;  // "Por Nombre"
    SimpleCombo *Combo1;
    QTimer *Timer1;

    void listByCode();
    void listByName();
    /// Double-click: writes the code of the chosen entry (or the typed text)
    /// into the target box, then closes.
    void pick();

protected:
    void onShow() override;
    bool onClose() override;

private:
    frmConsultas();
};

/// The pick request: disables `caller`, hands over `target`, the caller and
/// `rows`, sets the header `title` and shows the pick list.
frmConsultas *OpenPickList(QWidget *caller, QLineEdit *target, QList<core::PickRow> rows, const QString &title);

}  // namespace tv::search
