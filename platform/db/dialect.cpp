#include "platform/db/dialect.h"

namespace tv::db {

QString ddl(Engine engine, const QString &statement)
{
    QString s = statement;
    const bool lite = engine == Engine::SQLite;
    s.replace(QStringLiteral("%MONEY%"), QStringLiteral("NUMERIC(19,4)"));
    s.replace(QStringLiteral("%DATETIME%"), lite ? QStringLiteral("TEXT") : QStringLiteral("TIMESTAMP"));
    s.replace(QStringLiteral("%ID%"),
              lite ? QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT") : QStringLiteral("BIGSERIAL PRIMARY KEY"));
    s.replace(QStringLiteral("%BLOB%"), lite ? QStringLiteral("BLOB") : QStringLiteral("BYTEA"));
    s.replace(QStringLiteral("%FLOAT%"), lite ? QStringLiteral("REAL") : QStringLiteral("DOUBLE PRECISION"));
    return s;
}

void run(const Database &db, const EngineForms &forms)
{
    switch (db.engine()) {
    case Engine::SQLite: forms.sqlite(); return;
    case Engine::PostgreSQL: forms.postgres(); return;
    }
}

bool searchesThroughTrigramTable(const Database &db) { return db.engine() == Engine::SQLite; }

void limitTransactionStatements(const Database &db, int milliseconds)
{
    if (db.engine() == Engine::PostgreSQL)
        db.exec(QStringLiteral("SET LOCAL statement_timeout = ") + QString::number(milliseconds));
}

void runInOneProcess(const Database &db, const std::function<void()> &work)
{
    if (db.engine() != Engine::PostgreSQL) return work();
    if (db.inTransaction()) {
        db.exec(QStringLiteral("SET LOCAL max_parallel_workers_per_gather = 0"));
        return work();
    }
    db.exec(QStringLiteral("SET max_parallel_workers_per_gather = 0"));
    // Put back even when `work` fails, unless the connection went with it.
    try {
        work();
    } catch (...) {
        try {
            db.exec(QStringLiteral("RESET max_parallel_workers_per_gather"));
        } catch (const DbError &) {
        }
        throw;
    }
    db.exec(QStringLiteral("RESET max_parallel_workers_per_gather"));
}

void execDdl(const Database &db, const QString &statement) { db.exec(ddl(db.engine(), statement)); }

void createIndex(const Database &db, const QString &index, const QString &table, const QString &columns, bool unique)
{
    db.exec(QStringLiteral("CREATE ") + (unique ? QStringLiteral("UNIQUE ") : QString())
            + QStringLiteral("INDEX IF NOT EXISTS ") + checkedIdentifier(index) + QStringLiteral(" ON ")
            + checkedIdentifier(table) + QStringLiteral(" (") + columns + QStringLiteral(")"));
}

namespace {
// The checked names of a comma-separated column list.
QStringList columnList(const QString &columns)
{
    QStringList out;
    for (const QString &c : columns.split(u',')) out << checkedIdentifier(c);
    return out;
}

// A statement trigger `trigger` after `event` on `table` (its transition
// tables named by `referencing`), and the plpgsql function `trigger`_FN it
// calls, which runs `statement`.
void statementTrigger(const Database &db, const QString &trigger, const QString &event, const QString &table,
                      const QString &referencing, const QString &statement)
{
    db.exec(QStringLiteral("CREATE OR REPLACE FUNCTION ") + trigger
            + QStringLiteral("_FN() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN ") + statement
            + QStringLiteral("; RETURN NULL; END $$"));
    db.exec(QStringLiteral("CREATE OR REPLACE TRIGGER ") + trigger + QStringLiteral(" AFTER ") + event
            + QStringLiteral(" ON ") + table + referencing + QStringLiteral(" FOR EACH STATEMENT EXECUTE FUNCTION ")
            + trigger + QStringLiteral("_FN()"));
}
}  // namespace

void createChangeTrigger(const Database &db, const QString &name, const QString &table, const QString &columns,
                         const QString &statement, const QString &onTruncate, const QString &wholesale,
                         const QString &waitFor)
{
    const QString n = checkedIdentifier(name), t = checkedIdentifier(table);
    const QStringList cols = columnList(columns);
    const QString list = cols.join(QStringLiteral(", "));
    const QString changed = QStringLiteral("%CHANGED%");
    const bool lite = db.isSQLite();
    // An update runs it for each row whose key moved, on either engine: a row
    // trigger on the key's columns costs nothing to the updates that leave
    // them alone (a trigger with transition tables would fire on every
    // update of the table, whatever its columns), and a renumbering is rare.
    QStringList oldRow, moved;
    for (const QString &c : cols) {
        oldRow << QStringLiteral("OLD.") + c + QStringLiteral(" AS ") + c;
        moved << QStringLiteral("OLD.") + c
                     + (lite ? QStringLiteral(" IS NOT NEW.") : QStringLiteral(" IS DISTINCT FROM NEW.")) + c;
    }
    const QString forRow =
        QString(statement).replace(changed, QStringLiteral("(SELECT ") + oldRow.join(QStringLiteral(", "))
                                                + QStringLiteral(")"));
    const QString keyMoved = QStringLiteral(" AFTER UPDATE OF ") + list + QStringLiteral(" ON ") + t
                             + (lite ? QStringLiteral(" FOR EACH ROW WHEN ") : QStringLiteral(" FOR EACH ROW WHEN ("))
                             + moved.join(QStringLiteral(" OR ")) + (lite ? QString() : QStringLiteral(")"));
    if (lite) {
        // No statement triggers here: the old row stands for the changed rows.
        const QString body = QStringLiteral(" BEGIN ") + forRow + QStringLiteral("; END");
        dropChangeTrigger(db, n, t);
        db.exec(QStringLiteral("CREATE TRIGGER ") + n + QStringLiteral("_AD AFTER DELETE ON ") + t + body);
        db.exec(QStringLiteral("CREATE TRIGGER ") + n + QStringLiteral("_AU") + keyMoved + body);
        return;
    }
    const QString first = waitFor.isEmpty() ? QString() : waitFor + QStringLiteral("; ");
    // The row trigger of earlier versions ran the statement once per row.
    db.exec(QStringLiteral("DROP TRIGGER IF EXISTS ") + n + QStringLiteral(" ON ") + t);
    db.exec(QStringLiteral("DROP FUNCTION IF EXISTS ") + n + QStringLiteral("_FN()"));
    db.exec(QStringLiteral("DROP TRIGGER IF EXISTS ") + n + QStringLiteral("_AU ON ") + t);
    if (wholesale.isEmpty())
        statementTrigger(db, n + QStringLiteral("_AD"), QStringLiteral("DELETE"), t,
                         QStringLiteral(" REFERENCING OLD TABLE AS changed_old"),
                         QString(first + statement)
                             .replace(changed,
                                      QStringLiteral("(SELECT ") + list + QStringLiteral(" FROM changed_old)")));
    else statementTrigger(db, n + QStringLiteral("_AD"), QStringLiteral("DELETE"), t, {}, first + wholesale);
    db.exec(
        QStringLiteral("CREATE OR REPLACE FUNCTION ") + n
        + QStringLiteral("_AU_FN() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN ")
        + QString(first + statement)
              .replace(changed, QStringLiteral("(SELECT ") + oldRow.join(QStringLiteral(", ")) + QStringLiteral(")"))
        + QStringLiteral("; RETURN NULL; END $$"));
    db.exec(QStringLiteral("CREATE TRIGGER ") + n + QStringLiteral("_AU") + keyMoved
            + QStringLiteral(" EXECUTE FUNCTION ") + n + QStringLiteral("_AU_FN()"));
    statementTrigger(db, n + QStringLiteral("_AT"), QStringLiteral("TRUNCATE"), t, {}, onTruncate);
}

void dropChangeTrigger(const Database &db, const QString &name, const QString &table)
{
    const QString n = checkedIdentifier(name), t = checkedIdentifier(table);
    if (db.isSQLite()) {
        for (const char *suffix : {"_AD", "_AU"})
            db.exec(QStringLiteral("DROP TRIGGER IF EXISTS ") + n + QLatin1String(suffix));
        return;
    }
    for (const char *suffix : {"", "_AD", "_AU", "_AT"}) {
        db.exec(QStringLiteral("DROP TRIGGER IF EXISTS ") + n + QLatin1String(suffix) + QStringLiteral(" ON ") + t);
        db.exec(QStringLiteral("DROP FUNCTION IF EXISTS ") + n + QLatin1String(suffix) + QStringLiteral("_FN()"));
    }
}

bool tableExists(const Database &db, const QString &name, bool sibling)
{
    if (db.isSQLite()) {
        Query q(db, sibling ? QStringLiteral("SELECT 1 FROM VoduroravOru.sqlite_master WHERE type IN ('table','view') "
                                             "AND lower(name) = lower(:n)")
                            : QStringLiteral("SELECT 1 FROM sqlite_master WHERE type IN ('table','view') "
                                             "AND lower(name) = lower(:n)"));
        q.bind(QStringLiteral(":n"), name.trimmed()).exec();
        return q.next();
    }
    Query q(db, sibling
                    ? QStringLiteral("SELECT 1 FROM information_schema.tables WHERE table_schema = 'voduroravoru' "
                                     "AND table_name = lower(:n)")
                    : QStringLiteral("SELECT 1 FROM information_schema.tables WHERE table_schema = current_schema() "
                                     "AND table_name = lower(:n)"));
    q.bind(QStringLiteral(":n"), name.trimmed()).exec();
    return q.next();
}

QStringList tableNames(const Database &db)
{
    const QString sql =
        db.isSQLite()
            ? QStringLiteral("SELECT name AS N FROM sqlite_master WHERE type IN ('table','view') "
                             "AND name NOT LIKE 'sqlite_%' UNION ALL "
                             "SELECT 'VoduroravOru.' || name FROM VoduroravOru.sqlite_master "
                             "WHERE type IN ('table','view') AND name NOT LIKE 'sqlite_%'")
            : QStringLiteral("SELECT CASE WHEN table_schema = 'voduroravoru' THEN 'VoduroravOru.' ELSE '' END "
                             "|| table_name AS N FROM information_schema.tables "
                             "WHERE table_schema IN (current_schema(), 'voduroravoru')");
    Query q(db, sql);
    q.exec();
    QStringList names;
    while (q.next()) names << q.text(QStringLiteral("N"));
    return names;
}

void ensureSiblingSchema(const Database &db)
{
    if (!db.isSQLite()) db.exec(QStringLiteral("CREATE SCHEMA IF NOT EXISTS voduroravoru"));
}

QString scannedTable(const Database &db, const QString &table)
{
    return db.isSQLite() ? table + QStringLiteral(" NOT INDEXED") : table;
}

void lockForNumbering(const Database &db, const QString &table)
{
    const QString t = checkedIdentifier(table);
    if (!db.inTransaction())
        throw DbError(QStringLiteral("ERROR EN LA BASE DE DATOS"),
                      QStringLiteral("numeracion fuera de una transaccion: ") + t);
    if (db.isSQLite()) return;
    db.exec(QStringLiteral("LOCK TABLE ") + t + QStringLiteral(" IN SHARE ROW EXCLUSIVE MODE"));
}

namespace {
// The two keys of an advisory lock: its scope's and its key's (folded).
QString advisoryKeys(const QString &scope, const QString &key)
{
    return QStringLiteral("hashtext('") + checkedIdentifier(scope) + QStringLiteral("'), hashtext(UPPER(") + key
           + QStringLiteral("))");
}
}  // namespace

bool tryKeyLock(const Database &db, const QString &scope, const QString &key)
{
    if (!db.inTransaction())
        throw DbError(QStringLiteral("ERROR EN LA BASE DE DATOS"),
                      QStringLiteral("bloqueo fuera de una transaccion: ") + scope);
    if (db.isSQLite()) return true;
    Query q(db, QStringLiteral("SELECT pg_try_advisory_xact_lock(") + advisoryKeys(scope, QStringLiteral(":k"))
                    + QStringLiteral(")"));
    q.bind(QStringLiteral(":k"), key).exec();
    return q.next() && q.value(0).toBool();
}

QString sharedKeyLocks(const Database &db, const QString &scope, const QString &key, const QString &rows)
{
    if (db.isSQLite()) return {};
    return QStringLiteral("PERFORM pg_advisory_xact_lock_shared(") + advisoryKeys(scope, key)
           + QStringLiteral(") FROM ") + rows;
}

QString sharedRowHold(const Database &db) { return db.isSQLite() ? QString() : QStringLiteral(" FOR SHARE"); }

QString addDaysExpr(Engine engine, const QString &dateExpr, const QString &daysExpr)
{
    if (engine == Engine::SQLite)
        return QStringLiteral("datetime(") + dateExpr + QStringLiteral(", (") + daysExpr
               + QStringLiteral(") || ' days')");
    return QStringLiteral("((") + dateExpr + QStringLiteral(") + (") + daysExpr
           + QStringLiteral(") * INTERVAL '1 day')");
}

QString daysBetweenExpr(Engine engine, const QString &a, const QString &b)
{
    if (engine == Engine::SQLite)
        return QStringLiteral("CAST(julianday(date(") + b + QStringLiteral(")) - julianday(date(") + a
               + QStringLiteral(")) AS INTEGER)");
    return QStringLiteral("(CAST(") + b + QStringLiteral(" AS DATE) - CAST(") + a + QStringLiteral(" AS DATE))");
}

QString dateOnlyExpr(Engine engine, const QString &expr)
{
    if (engine == Engine::SQLite) return QStringLiteral("date(") + expr + QStringLiteral(")");
    return QStringLiteral("CAST(") + expr + QStringLiteral(" AS DATE)");
}

QString todayExpr(Engine engine)
{
    return engine == Engine::SQLite ? QStringLiteral("date('now', 'localtime')") : QStringLiteral("CURRENT_DATE");
}

}  // namespace tv::db
