#pragma once
// frmBusquedas, the one search-and-pick dialog. A window asks for a search
// kind (search/searchkinds.h); the dialog lists the rows of the kind's query,
// writes the picked row into the asking window's controls, gives control back
// to that window as the kind says, and sets the work context's
// SearchReturnedFlag on every close. A pick written into a box lands as if
// typed there and Enter pressed (ui::EnterPicked): the window's own Enter
// action on that box runs (a code box looks its code up), else the focus
// moves on.
//
// The asking window is found by its objectName (the window's name in the
// table of kinds) and its controls by theirs, so a window takes part simply
// by carrying the names the table lists: text boxes, labels and combo boxes
// receive text, the dynamic property "Tag" receives tags, list boxes
// (QListWidget) and list views (QTreeWidget) receive new rows. A window's
// tests can check its names with MissingTargets().
//
// Two ways to ask: RequestSearch() below, or set ctx().SearchKind and show
// the dialog (the core opens it by name, as "frmBusquedas", through its
// window registry).
#include "platform/ui/forms.h"
#include "search/searchqueries.h"

#include <QPointer>
#include <QVariant>

class QLabel;
class QLineEdit;
class QTableView;
class QTimer;

namespace tv::search {

class ResultModel;

class frmBusquedas : public ui::Form {
    Q_OBJECT
public:
    /// The one dialog of the program, made at its first use.
    static frmBusquedas *instance();

    QLabel *mTitulo;
    QLabel *lCriterio;
    QLineEdit *cConsulta;
    QTableView *dgConsulta;
    QTimer *cTiempo;

    /// The window that asked (RequestSearch sets it). It is preferred when the
    /// kind's window is looked up by name; when the kind is outside the table
    /// and the request disabled it, closing enables it again.
    void setRequester(QWidget *window, bool disabledByRequest = false);

    /// Enter in the criterion box or the timer: runs the kind's search.
    void search();
    /// Enter or a double-click in the grid: acts on the current row, then closes.
    void pick();

    bool hasSearched() const { return searched_; }
    const ResultSet &result() const;

protected:
    void onShow() override;
    bool onClose() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    frmBusquedas();
    void load();
    void giveBack();
    void act(const SearchKind &kind, int row);
    QWidget *tiedWindow(const SearchKind &kind) const;

    ResultModel *model_;
    bool searched_ = false;
    QString ledgerFolder_;
    QPointer<QWidget> requester_;
    bool requesterDisabled_ = false;
    QPointer<QWidget> landing_;  // the box a pick was written into
};

/// The search request: sets ctx().SearchKind (and ctx().SearchTag when `tag`
/// is valid), lets `caller` disable or hide itself as the kind says (windows
/// of kinds 4, 6, 23, 62 and 84 stay enabled), and shows the dialog modeless;
/// when the dialog is already open it is brought to the front with the new
/// kind, without loading it again.
frmBusquedas *RequestSearch(QWidget *caller, int kind, const QVariant &tag = {});

/// Our top-level window named `name` (a hidden one too); `preferred` wins when
/// it carries that name. nullptr when there is none.
QWidget *FindWindow(const QString &name, QWidget *preferred = nullptr);
/// The window a pick shows (the provision window of kind 14, the formula line
/// dialog of kind 26): an existing one, else the one the core's window
/// registry makes; nullptr when neither.
QWidget *WindowToShow(const QString &name);
/// The control of `window` named `name` (letter case ignored); nullptr when none.
QWidget *FindControl(QWidget *window, const QString &name);
/// The text a control shows: text box, label, combo box or button.
QString ControlText(QWidget *control);
/// Writes a text into a control: text box, label, combo box (its edit text, or
/// the entry of that text, added when missing), button.
void SetControlText(QWidget *control, const QString &text);

/// Makes "frmBusquedas" and "frmConsultas" known to the core's window registry
/// (the main menu and the core's windows open them by name), and RequestSearch
/// to the core's master window.
void RegisterSearchWindows();

/// The control names that the kinds tied to `window` write into or read from
/// and that `window` lacks; empty when the window has them all.
QStringList MissingTargets(QWidget *window);

}  // namespace tv::search
