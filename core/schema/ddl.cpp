/*
 * Brings tables, views, indexes and fixed rows to a wanted state by first looking at what is
 * there, or by dropping and building anew, so that a schema setup can be repeated. Tables only
 * grow: missing columns are added, and existing ones are not altered or removed. Object names are
 * joined into the SQL and so go through checkedIdentifier, while column definitions, constraints
 * and view queries are used as the caller wrote them.
 */
#include "core/schema/ddl.h"

#include "platform/db/dialect.h"

namespace tv::core::schema {

namespace {
// "VoduroravOru.X" names a table of the accounting sibling; anything else the main schema.
struct Name {
    bool sibling = false;
    QString table;
    QString full;
};

// The prefix is accepted in any case but always written back in one spelling. Another prefix
// throws, and a dot in first position is not taken as a separator.
Name split(const QString &name)
{
    Name n;
    const int dot = name.indexOf(u'.');
    if (dot > 0) {
        if (name.left(dot).compare(QStringLiteral("VoduroravOru"), Qt::CaseInsensitive) != 0)
            throw db::DbError(QStringLiteral("NOMBRE DE TABLA INVALIDO: ") + name);
        n.sibling = true;
        n.table = db::checkedIdentifier(name.mid(dot + 1));
        n.full = QStringLiteral("VoduroravOru.") + n.table;
    } else {
        n.table = db::checkedIdentifier(name);
        n.full = n.table;
    }
    return n;
}

// " Saldo INTEGER NOT NULL" gives SALDO. The name must be followed by a space, and upper case
// makes it comparable with columnsOf.
QString columnName(const QString &definition) { return definition.trimmed().section(u' ', 0, 0).toUpper(); }

// A column added to a table that already has rows cannot be its key or an
// auto-numbered id, and on SQLite cannot be NOT NULL without a default.
QString addableColumn(const QString &definition)
{
    // "CODIGO INTEGER NOT NULL PRIMARY KEY" becomes "CODIGO INTEGER", while "X INTEGER NOT NULL
    // DEFAULT 0" stays whole. The matches are case-sensitive, so definitions must use capitals for
    // these words.
    QString d = definition;
    d.replace(QStringLiteral("%ID%"), QStringLiteral("INTEGER"));
    d.remove(QStringLiteral(" PRIMARY KEY"));
    if (!d.contains(QStringLiteral(" DEFAULT "))) d.remove(QStringLiteral(" NOT NULL"));
    return d;
}
}  // namespace

QStringList columnsOf(const db::Database &db, const QString &table)
{
    const Name n = split(table);
    // The condition is never true, so no rows are read and only the column names come back.
    db::Query q(db, QStringLiteral("SELECT * FROM ") + n.full + QStringLiteral(" WHERE 1 = 0"));
    q.exec();
    QStringList out;
    for (int i = 0; i < q.columnCount(); ++i) out << q.columnName(i).toUpper();
    return out;
}

void ensureTable(const db::Database &db, const QString &table, const QStringList &columns,
                 const QStringList &constraints)
{
    const Name n = split(table);
    if (!db::tableExists(db, n.table, n.sibling)) {
        // Constraints take effect only here; for a table that already exists they are ignored.
        db::execDdl(db, QStringLiteral("CREATE TABLE ") + n.full + QStringLiteral(" (")
                            + (columns + constraints).join(QStringLiteral(", ")) + QStringLiteral(")"));
        return;
    }
    const QStringList have = columnsOf(db, n.full);
    for (const QString &c : columns) {
        if (have.contains(columnName(c))) continue;
        db::execDdl(db, QStringLiteral("ALTER TABLE ") + n.full + QStringLiteral(" ADD COLUMN ") + addableColumn(c));
    }
}

void replaceView(const db::Database &db, const QString &view, const QString &select)
{
    const QString v = db::checkedIdentifier(view);
    db.exec(QStringLiteral("DROP VIEW IF EXISTS ") + v);
    db.exec(QStringLiteral("CREATE VIEW ") + v + QStringLiteral(" AS ") + select);
}

void replaceIndex(const db::Database &db, const QString &index, const QString &table, const QString &columns)
{
    // Dropped first so that a changed column list takes effect under the same index name.
    db.exec(QStringLiteral("DROP INDEX IF EXISTS ") + db::checkedIdentifier(index));
    db::createIndex(db, index, table, columns);
}

// Returns true if it inserted the row; a row with the same key is left as it is, even if other
// values differ. At least one key column is needed, each spelled exactly as in `values`: a key not
// found there is compared as null, matches nothing, and leads to an insert.
bool insertIfMissing(const db::Database &db, const QString &table, const QStringList &keyColumns,
                     const QVariantMap &values)
{
    const Name n = split(table);
    QStringList where;
    for (const QString &k : keyColumns) where << db::checkedIdentifier(k) + QStringLiteral(" = :k_") + k;
    db::Query seen(db, QStringLiteral("SELECT 1 FROM ") + n.full + QStringLiteral(" WHERE ")
                           + where.join(QStringLiteral(" AND ")));
    for (const QString &k : keyColumns) seen.bind(QStringLiteral(":k_") + k, values.value(k));
    seen.exec();
    if (seen.next()) return false;
    QStringList cols, marks;
    // Both lists come from one pass over the map, so each column lines up with its placeholder.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        cols << db::checkedIdentifier(it.key());
        marks << QStringLiteral(":v_") + it.key();
    }
    db::Query ins(db, QStringLiteral("INSERT INTO ") + n.full + QStringLiteral(" (") + cols.join(QStringLiteral(", "))
                          + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QStringLiteral(")"));
    for (auto it = values.cbegin(); it != values.cend(); ++it) ins.bind(QStringLiteral(":v_") + it.key(), it.value());
    ins.exec();
    return true;
}

}  // namespace tv::core::schema
