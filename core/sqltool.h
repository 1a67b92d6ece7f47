#pragma once
// The SQL tool: the built-in maker login types a query, whose rows fill a
// grid, or a statement, which is executed. Values that are secrets (password
// columns, password hashes) are shown masked.
#include "platform/ui/forms.h"

class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace tv::core {

/// True only while the built-in maker login is logged in.
bool CanUseSqlTool();

class frmQuerys : public ui::Form {
    Q_OBJECT
public:
    frmQuerys();

    QLineEdit *tSql;        // query text (Enter runs it)
    QTableView *dgDetalle;  // the rows of the last query
    QLineEdit *mSql;        // statement text
    QPushButton *cEjecutar; // "Execute"

    /// Enter in tSql: runs the query and shows its rows.
    void runQuery();
    /// "Execute": runs the statement; nothing is shown on success.
    void runStatement();

    /// The text shown for a value of `column` (masked when it is a secret).
    static QString displayText(const QString &column, const QVariant &value);

private:
    bool allowed();
    QStandardItemModel *rows_;
};

} // namespace tv::core
