#pragma once
// frmSaldos, "Saldos": an article's entries, exits and balance in the current
// agency, and its balance in every agency marked for listing. The per-agency
// rows are written to the work table WArt03 under a run stamp reserved for
// this dialog alone and deleted when it closes.
#include "catalogs/articles/conart_grid.h"
#include "platform/db/database.h"
#include "platform/ui/forms.h"

#include <QPointer>

class QLabel;
class QPushButton;
class QTableView;

namespace tv::articles {

/// The article's row of an agency's balance table (zeros when it has none;
/// of several rows the first counts).
struct BalanceFigures {
    Money entradas;
    Money salidas;
    Money saldo;
};
/// Reads the balance table `table` (a name from an Agencias row, checked).
BalanceFigures ArticleBalance(const db::Database &db, const QString &table, const QString &code);

/// One agency's line of the grid.
struct AgencyBalance {
    QString nombre;
    Money saldo;
};

/// Reserves a run stamp ("yyMMddhhmmss", see core/runids.h) and writes one
/// WArt03 row under it for every agency whose Listar is 1, in agency order:
/// its name and the article's balance there (0 when its balance table has no
/// row). One transaction. Returns the stamp.
QString WriteAgencyBalances(const db::Database &db, const QString &code, const QString &user);
/// The WArt03 rows of a run, in the order they were written.
QList<AgencyBalance> ReadAgencyBalances(const db::Database &db, const QString &stamp);
/// Deletes the WArt03 rows of a run.
void DeleteAgencyBalances(const db::Database &db, const QString &stamp);

class frmSaldos : public ui::Form {
    Q_OBJECT
public:
    /// The dialog for article `code` (as its opener shows it) with its
    /// description; the figures are read at once.
    frmSaldos(const QString &code, const QString &description);

    QLabel *lArt;
    QLabel *lSalAnt;
    QLabel *lEntradas;
    QLabel *lSalidas;
    QLabel *lSaldo;
    QTableView *dgSaldos;
    QPushButton *btRegresar;

    /// The run stamp of the WArt03 rows (empty until they are written).
    QString WorkRowStamp() const { return stamp_; }
    const GridModel &grid() const { return *model_; }

protected:
    bool onClose() override;

private:
    void load(const QString &code, const QString &description);

    GridModel *model_;
    QString stamp_;
};

/// Opens the balance dialog for `opener`'s article: `opener` is disabled and
/// enabled again when the dialog closes. The dialog deletes itself on close.
frmSaldos *OpenBalanceDialog(QWidget *opener, const QString &code, const QString &description);

}  // namespace tv::articles
