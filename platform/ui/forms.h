#pragma once
// What every window of the system shares: its name, the activation event,
// the keyboard flow (keyboard.h), where it opens (placement.h), key filters,
// opening from the menu and dialogs that disable their opener while they are
// open.
#include "platform/ui/keyboard.h"
#include "platform/ui/placement.h"

#include <QWidget>
#include <functional>

class QLineEdit;

namespace tv::ui {

/// A top-level window of the system. Its objectName is the window's name
/// (frmClientes); closing it emits `closed` (windows are hidden, not deleted,
/// so values they keep survive a reopening within one run). It has the
/// keyboard flow of keyboard.h, keeps its search buttons out of the Tab chain,
/// lets Tab leave its grids and is placed by PlaceWindow at every opening.
class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(const QString &name, QWidget *parent = nullptr);

    void setVisible(bool visible) override;

Q_SIGNALS:
    /// The window regained activation from another of our windows.
    void activated();
    void closed();

protected:
    /// Called at every show, like the old load/activate handlers.
    virtual void onShow() {}
    /// Return false to refuse closing.
    virtual bool onClose() { return true; }
    void changeEvent(QEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
};

/// Enter moves to the next field and Esc to the previous one along the listed
/// controls (in that order) rather than the window's Tab order.
void EnterMovesNext(const QList<QWidget *> &fields, bool escMovesBack = true);

/// A key filter in the old style: gets the character code and may set it to 0
/// to cancel the key (see the helpers module for the standard ones).
using KeyFilter = std::function<void(int &key)>;
/// Applies `filter` to every character typed into `edit`.
void InstallKeyFilter(QWidget *edit, KeyFilter filter);
/// Calls `handler` when `key` (Qt::Key_Return, which the keypad's Enter also
/// gives, Qt::Key_Escape, Qt::Key_F1...) is pressed in `w`; the key is consumed,
/// so the keyboard flow leaves the focus where `handler` puts it.
void OnKey(QWidget *w, Qt::Key key, std::function<void()> handler);
/// The box selects its whole text whenever it gets the focus.
void SelectAllOnFocus(QLineEdit *edit);
/// Every one-line box of `window` selects its whole text whenever it gets the
/// focus, so that what the clerk types replaces it (a criteria window's codes,
/// numbers and years). A Form applies it at each showing to the boxes it then
/// holds.
void SelectTextOnFocus(QWidget *window);

/// Hides `menu`, shows `window`, and shows `menu` again when `window` closes.
/// The window starts as at its first opening, on every opening: in the field
/// its own opening focuses, else in its first field (a criteria window's
/// first criterion, its text selected), never where it was left.
void OpenFromMenu(QWidget *menu, Form *window);
/// Disables `opener`, shows `dialog`; re-enables `opener` when `dialog` closes.
void OpenDialog(QWidget *opener, Form *dialog);

/// Runs `work` with a busy cursor; long loops call ProgressStep to keep painting.
void ProcessEvents();

}  // namespace tv::ui
