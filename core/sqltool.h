#pragma once
// The SQL tool: the built-in maker login types a query, whose rows fill a
// grid, or a statement, which is executed. Every text it runs is first written
// to the audit log SQL_LOGS. The users table and its password hashes stay out
// of its reach whatever the text looks like (see SqlToolRefusal); a value that
// still looks like a hash is shown masked.
#include "platform/db/database.h"
#include "platform/ui/forms.h"

class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace tv::core {

/// True only while the built-in maker login is logged in.
bool CanUseSqlTool();

/// Why the SQL tool does not run `sql`, or an empty text when it may. It does
/// not run a text that names the users table (USUARIOS) or its password column,
/// in any letter case or quoting, string literals included; nor the ways a
/// text reaches data without naming it: SQL built at run time (EXECUTE, DO,
/// the query_to_xml family, ts_stat, ts_rewrite), whole-schema dumps (the
/// *_to_xml functions), column statistics (pg_stats), Unicode-escaped names
/// (U&), and functions, procedures, triggers, rules and extensions, whose
/// bodies run later outside the tool.
QString SqlToolRefusal(const QString &sql);

/// Writes the audit row of a text the tool is about to run: REF1 "QUERYS",
/// REF2 `kind` ("CONSULTA" or "SENTENCIA"), the user, the time and the text.
void LogSqlToolText(const db::Database &db, const QString &kind, const QString &sql);

class frmQuerys : public ui::Form {
    Q_OBJECT
public:
    frmQuerys();

    QLineEdit *tSql;         // query text (Enter runs it)
    QTableView *dgDetalle;   // the rows of the last query
    QLineEdit *mSql;         // statement text
    QPushButton *cEjecutar;  // "Execute"

    /// Enter in tSql: runs the query and shows its rows.
    void runQuery();
    /// "Execute": runs the statement; nothing is shown on success.
    void runStatement();

    /// The text shown for a value of `column` (masked when it is a secret).
    static QString displayText(const QString &column, const QVariant &value);

private:
    bool allowed();
    /// Refuses or logs `sql`; true when it may run.
    bool admit(const QString &kind, const QString &sql);
    QStandardItemModel *rows_;
};

}  // namespace tv::core
