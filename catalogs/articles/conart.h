#pragma once
// frmConArt, "Consulta de Articulos": the way into the article master. The
// user types part of a code or description, lists the matching active
// articles by description (Enter) or by code (F10), and opens the article
// master on the chosen row, or empty for a new article ("Agregar").
//
// A window that wants an article code for one of its boxes opens its own
// browser with OpenArticleBrowserForPick: there the chosen row's code goes
// into that box instead of opening the master, and the window is enabled
// again when the browser closes.
#include "catalogs/articles/conart_grid.h"
#include "platform/db/database.h"
#include "platform/ui/forms.h"

#include <QLineEdit>
#include <QPointer>

class QLabel;
class QPushButton;
class QTableView;

namespace tv::articles {

class fMaeInvArticulos;

enum class BrowseOrder { ByDescription, ByCode };

/// The active articles (ACTIVO Null counts as active) whose code or
/// description holds `text` anywhere, without regard to letter case; a typed
/// "%" or "_" keeps its wildcard meaning. The text is taken as typed, blanks
/// included; an empty text lists every active article. One row per article,
/// as the browser's grid holds it: code, description, unit, and the dollar
/// cost and sale price as Money (a stored Null as 0).
GridRows BrowseArticles(const db::Database &db, const QString &text, BrowseOrder order);

class frmConArt : public ui::Form {
    Q_OBJECT
public:
    frmConArt();

    QLabel *mTitulo;
    QLabel *Label1;
    QLabel *Label2;
    QLineEdit *cConsulta;
    QPushButton *cmdConsulta[1];  // "Agregar"
    QTableView *dgConsulta;

    /// Enter (by description) or F10 (by code) in the search box.
    void query(BrowseOrder order);
    /// Enter or a double-click in the grid.
    void openRow();
    /// "Agregar".
    void addArticle(int index);

    bool hasQueried() const { return queried_; }
    const GridModel &result() const { return *model_; }
    /// The article master this browser opened, while it is open.
    fMaeInvArticulos *master() const;

    /// Pick mode: the chosen row's code is written into `target` (and the
    /// browser closes) instead of opening the master.
    void setPickTarget(QLineEdit *target)
    {
        pickTarget_ = target;
        pickMode_ = true;
    }

protected:
    void onShow() override;
    bool onClose() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    GridModel *model_;
    bool queried_ = false;
    bool pickMode_ = false;
    QPointer<QLineEdit> pickTarget_;
    QPointer<ui::Form> master_;
};

/// Disables `caller` and opens a browser of its own whose chosen code goes
/// into `target`; `caller` is enabled again when that browser closes.
frmConArt *OpenArticleBrowserForPick(QWidget *caller, QLineEdit *target);

}  // namespace tv::articles
