#pragma once
// The last guard on text bound to a statement, the same on both engines: no
// control characters below the blank other than tab, CR and LF, no half of a
// surrogate pair on its own, and no text longer than the column it is written
// to. Used by Query; callers see only
// the DbError it throws. The saves check the dates they write here too.
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <memory>

namespace tv::db {

class Database;

/// A text column a placeholder writes, with its length in characters.
struct TextTarget {
    QString column;
    int length = 0;
};

/// The text columns an INSERT's or UPDATE's placeholders write: named ones by
/// placeholder (":nombre"), `?` ones by position.
struct BindTargets {
    QHash<QString, TextTarget> named;
    QList<TextTarget> positional;  // an empty column: the place writes no known text column
};

/// Which placeholder of a statement writes which column of which table, read
/// from the statement's text: `INSERT INTO t (a, b) VALUES (:a, ?)` (or
/// `SELECT :a, ?` in place of VALUES) and `UPDATE t SET a = :a, b = ?`. Only
/// a value that is a placeholder on its own is tied to its column.
struct StatementTargets {
    QString table;
    QHash<QString, QString> named;
    QStringList positional;
};
StatementTargets statementTargets(const QString &sql);

/// The lengths of the text columns of the tables one connection writes,
/// read from the database's catalogue once per table, and the targets of each
/// statement text built from them. Forgotten when the schema changes.
class TextGuard {
public:
    /// The targets of `sql` with a length, or null when it writes no column of known length.
    std::shared_ptr<const BindTargets> targetsOf(const Database &db, const QString &sql);
    /// Drops what was read; called after a statement that changes the schema.
    void forget();
    /// The length of a text column (upper-case names), 0 when it has none.
    int lengthOf(const Database &db, const QString &table, const QString &column)
    {
        return lengthsOf(db, table).value(column);
    }

private:
    const QHash<QString, int> &lengthsOf(const Database &db, const QString &table);
    QHash<QString, std::shared_ptr<const BindTargets>> statements_;
    QHash<QString, QHash<QString, int>> tables_;
};

/// Checks `value` before it is bound for `target` (null when no column is
/// known): throws DbError for a control character or a text longer than the
/// column; blanks beyond the length are cut, as PostgreSQL does.
void checkBoundText(QString &value, const TextTarget *target);

/// True for a statement that changes the schema (CREATE, ALTER, DROP).
bool changesSchema(const QString &sql);

/// A date a save is about to write: an invalid one (an impossible day such as
/// 31-02 arrives so) throws DbError "LA FECHA NO ES VALIDA" before anything
/// is written. Returns the date.
const QDate &checkedDate(const QDate &date);

}  // namespace tv::db
