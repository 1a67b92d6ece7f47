#include "platform/db/dialect.h"

#include "platform/db/sessions.h"
#include "platform/db/waits.h"

#include <QElapsedTimer>
#include <QHash>
#include <chrono>
#include <thread>

namespace tv::db {

namespace {
// The first key of every named lock (the letters "TVNL"): another program's
// advisory locks of two keys would have to pick the same to meet ours.
constexpr int kNamedLockClass = 0x54564E4C;

// What another transaction holds, found so by `tryIt` (which takes it
// without waiting and says whether it did, or that nothing is left to wait
// for): tried again now and then for kWaitToldAfterMs, then waited for by
// `waitForIt`, with the wait told to the user (waits.h) until it ends.
template <class Try, class Wait>
void waitTelling(Try tryIt, Wait waitForIt)
{
    QElapsedTimer since;
    since.start();
    do {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (tryIt()) return;
    } while (since.elapsed() < kWaitToldAfterMs);
    const KnownWait told;
    waitForIt();
}
}  // namespace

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

void runShortReads(const Database &db, const std::function<void()> &work)
{
    // A transaction on kept plans set the same at its BEGIN.
    if (db.engine() != Engine::PostgreSQL || db.keepsPlans()) return work();
    // The settings, each set in one statement: a round trip each way.
    static const char *const names[] = {"max_parallel_workers_per_gather", "jit", "plan_cache_mode"};
    const auto set = [&](bool local) {
        QStringList calls;
        for (int i = 0; i < 3; ++i)
            calls << QStringLiteral("set_config('%1', :v%2, %3)")
                         .arg(QLatin1String(names[i]))
                         .arg(i)
                         .arg(local ? QStringLiteral("true") : QStringLiteral("false"));
        return calls;
    };
    const QStringList shortReads = {QStringLiteral("0"), QStringLiteral("off"), QStringLiteral("force_generic_plan")};
    if (db.inTransaction()) {
        Query q(db, QStringLiteral("SELECT ") + set(true).join(QStringLiteral(", ")));
        for (int i = 0; i < 3; ++i) q.bind(QStringLiteral(":v%1").arg(i), shortReads[i]);
        q.exec();
        return work();
    }
    // Read as the connection had them (the CTE's row is made before the
    // settings change), to be put back as they were.
    Query q(db, QStringLiteral("WITH o AS MATERIALIZED (SELECT current_setting('%1') AS a, current_setting('%2') AS "
                               "b, current_setting('%3') AS c) SELECT o.a, o.b, o.c, ")
                        .arg(QLatin1String(names[0]), QLatin1String(names[1]), QLatin1String(names[2]))
                    + set(false).join(QStringLiteral(", ")) + QStringLiteral(" FROM o"));
    for (int i = 0; i < 3; ++i) q.bind(QStringLiteral(":v%1").arg(i), shortReads[i]);
    q.exec();
    QStringList was;
    if (q.next())
        for (int i = 0; i < 3; ++i) was << q.value(i).toString();
    q.raw().finish();
    const auto putBack = [&] {
        if (was.size() != 3) return;
        Query r(db, QStringLiteral("SELECT ") + set(false).join(QStringLiteral(", ")));
        for (int i = 0; i < 3; ++i) r.bind(QStringLiteral(":v%1").arg(i), was[i]);
        r.exec();
    };
    // Put back even when `work` fails, unless the connection went with it.
    try {
        work();
    } catch (...) {
        try {
            putBack();
        } catch (const DbError &) {
        }
        throw;
    }
    putBack();
}

void execDdl(const Database &db, const QString &statement) { db.exec(ddl(db.engine(), statement)); }

void createIndex(const Database &db, const QString &index, const QString &table, const QString &columns, bool unique)
{
    db.exec(QStringLiteral("CREATE ") + (unique ? QStringLiteral("UNIQUE ") : QString())
            + QStringLiteral("INDEX IF NOT EXISTS ") + checkedIdentifier(index) + QStringLiteral(" ON ")
            + checkedIdentifier(table) + QStringLiteral(" (") + columns + QStringLiteral(")"));
}

void dropTrigger(const Database &db, const QString &name, const QString &table)
{
    const QString n = checkedIdentifier(name), t = checkedIdentifier(table);
    const bool lite = db.isSQLite();
    Query q(db, lite ? QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'trigger' AND upper(name) = upper(:n) "
                                      "AND upper(tbl_name) = upper(:t)")
                     : QStringLiteral("SELECT 1 FROM pg_trigger g JOIN pg_class c ON c.oid = g.tgrelid JOIN "
                                      "pg_namespace s ON s.oid = c.relnamespace WHERE NOT g.tgisinternal AND "
                                      "s.nspname = current_schema() AND g.tgname = lower(:n) AND c.relname = "
                                      "lower(:t)"));
    q.bind(QStringLiteral(":n"), n).bind(QStringLiteral(":t"), t).exec();
    const bool there = q.next();
    q.raw().finish();
    if (there) db.exec(QStringLiteral("DROP TRIGGER ") + n + (lite ? QString() : QStringLiteral(" ON ") + t));
}

namespace {
// The views of the main schema that can be read now.
QStringList readableViews(const Database &db)
{
    QStringList views, readable;
    Query q(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'view'"));
    q.exec();
    while (q.next()) views << q.value(0).toString();
    q.raw().finish();
    for (const QString &v : std::as_const(views)) {
        QString quoted = v;
        quoted.replace(u'"', QStringLiteral("\"\""));
        try {
            db.exec(QStringLiteral("SELECT * FROM \"") + quoted + QStringLiteral("\" LIMIT 0"));
            readable << quoted;
        } catch (const DbError &) {
        }
    }
    return readable;
}
}  // namespace

void dropTable(const Database &db, const QString &table)
{
    const QString t = checkedIdentifier(table);
    if (!db.isSQLite()) return db.exec(QStringLiteral("DROP TABLE IF EXISTS ") + t);
    const QStringList views = readableViews(db);
    db.exec(QStringLiteral("DROP TABLE IF EXISTS ") + t);
    for (const QString &v : views) db.exec(QStringLiteral("SELECT * FROM \"") + v + QStringLiteral("\" LIMIT 0"));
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

namespace {
// A lock another transaction holds, waited for by `waitForIt` in the
// server's queue, which hands it over in turn: a batch tool's next slice,
// asked for a moment after this one ends, comes after this transaction.
// (Tried again every few milliseconds instead, the lock was nearly always
// found taken again by the next slice.) The queue is left after
// kWaitToldAfterMs, undone to the savepoint with the limit set for it, and
// the wait goes on told (waits.h). A transaction that set a shorter limit of
// its own keeps it, and fails past it.
void waitInTurn(const Database &db, const std::function<void()> &waitForIt)
{
    const QString most = QString::number(kWaitToldAfterMs);
    {
        Savepoint queued(db);
        Query limit = db.prepareCached(
            QStringLiteral("SELECT w.was, w.ms = 0 OR w.ms >= %1, set_config('lock_timeout', CASE WHEN w.ms = 0 OR "
                           "w.ms >= %1 THEN '%1' ELSE w.was END, true) FROM (SELECT current_setting('lock_timeout') "
                           "AS was, EXTRACT(EPOCH FROM CAST(current_setting('lock_timeout') AS INTERVAL)) * 1000 AS "
                           "ms OFFSET 0) w")
                .arg(most));
        limit.exec();
        const bool found = limit.next();
        const QString was = found ? limit.value(0).toString() : QStringLiteral("0");
        const bool ours = !found || limit.value(1).toBool();
        limit.raw().finish();
        bool taken = false;
        try {
            waitForIt();
            taken = true;
        } catch (const DbError &) {
            // Past the limit, or another fault, which the wait below meets again.
            if (!ours) throw;
        }
        if (taken) {
            Query back = db.prepareCached(QStringLiteral("SELECT set_config('lock_timeout', :was, true)"));
            back.bind(QStringLiteral(":was"), was).exec();
            back.raw().finish();
            queued.release();
            return;
        }
    }
    const KnownWait told;
    waitForIt();
}
}  // namespace

void lockForNumbering(const Database &db, const QString &table)
{
    const QString t = checkedIdentifier(table);
    if (!db.inTransaction())
        throw DbError(QStringLiteral("ERROR EN LA BASE DE DATOS"),
                      QStringLiteral("numeracion fuera de una transaccion: ") + t);
    if (db.isSQLite()) return;
    const QString lock = QStringLiteral("LOCK TABLE ") + t + QStringLiteral(" IN SHARE ROW EXCLUSIVE MODE");
    // Tried first without waiting, in a savepoint that a refusal is undone
    // to, so that a clerk whose save waits for a close or a repair holding
    // the table waits in turn and is told so. A free table costs one round
    // trip more than a plain lock. The lock leads its statement: the driver
    // reports a failure of a string's first statement only.
    const auto take = [&] {
        db.exec(QStringLiteral("SAVEPOINT tv_numeracion"));
        try {
            db.exec(lock + QStringLiteral(" NOWAIT; RELEASE SAVEPOINT tv_numeracion"));
            return true;
        } catch (const DbError &e) {
            if (e.state() != QLatin1String("55P03")) throw;  // anything but the lock found taken
        }
        db.exec(QStringLiteral("ROLLBACK TO SAVEPOINT tv_numeracion; RELEASE SAVEPOINT tv_numeracion"));
        return false;
    };
    if (!take()) waitInTurn(db, [&] { db.exec(lock); });
}

qlonglong takeCounter(const Database &db, const QString &table, const QString &keyColumn, const QVariant &key,
                      const QString &column)
{
    const QString t = checkedIdentifier(table), k = checkedIdentifier(keyColumn), c = checkedIdentifier(column);
    const QString raise = QStringLiteral("UPDATE ") + t + QStringLiteral(" SET ") + c + QStringLiteral(" = COALESCE(")
                          + c + QStringLiteral(", 0) + 1 WHERE ") + k + QStringLiteral(" = :k");
    // Documents are numbered in loops: the statements are prepared once per connection.
    const auto run = [&](const QString &sql, bool skips) {
        Query q = db.prepareCached(sql);
        q.bind(QStringLiteral(":k"), key);
        if (skips) q.bind(QStringLiteral(":k2"), key);
        q.exec();
        qlonglong raised = 0;
        const bool found = q.next();
        if (found) raised = q.integer(0);
        while (q.next()) {
        }
        q.raw().finish();
        return found ? raised - 1 : -1;
    };
    const QString returning = QStringLiteral(" RETURNING ") + c;
    if (db.isSQLite() && db.inTransaction()) {
        // The transaction already holds the only write lock: the counter
        // raised and then read is one step to every other connection. SQLite
        // gives a RETURNING its own temporary table, which costs more than
        // the read by the key.
        Query up = db.prepareCached(raise);
        up.bind(QStringLiteral(":k"), key);
        if (up.exec().rowsAffected() <= 0) return -1;
        return run(QStringLiteral("SELECT ") + c + QStringLiteral(" FROM ") + t + QStringLiteral(" WHERE ") + k
                       + QStringLiteral(" = :k"),
                   false);
    }
    if (db.isSQLite() || !db.inTransaction()) return run(raise + returning, false);
    // On a server the counter is raised only if no other transaction holds
    // it (another save that drew from it and has not ended): in one
    // statement, no round trip more. Found held, or missing, it is waited
    // for in turn, and a long wait told to the clerk (waits.h).
    static thread_local QHash<QString, QString> skipping;
    QString &skips = skipping[raise];
    if (skips.isEmpty())
        skips = QStringLiteral("WITH free AS (SELECT 1 FROM ") + t + QStringLiteral(" WHERE ") + k
                + QStringLiteral(" = :k2 FOR UPDATE SKIP LOCKED) ") + raise
                + QStringLiteral(" AND EXISTS (SELECT 1 FROM free)") + returning;
    const qlonglong taken = run(skips, true);
    if (taken >= 0) return taken;
    qlonglong waited = -1;
    waitInTurn(db, [&] { waited = run(raise + returning, false); });
    return waited;
}

bool writesAlone(const Database &db) { return db.isSQLite() && db.inTransaction(); }

namespace {
// A name's key: FNV-1a over its upper-case letters, the same in every
// program. Two names that share a key only wait for each other. The class
// (:nlc) sets this program's locks apart from any other's.
qint32 namedLockKey(const QString &name)
{
    quint32 key = 2166136261u;
    for (const QChar c : name.toUpper()) {
        key ^= c.unicode();
        key *= 16777619u;
    }
    return qint32(key);
}
const QString &namedLockCall(LockMode mode, bool tryOnly)
{
    static const QString forms[2][2] =
        {{QStringLiteral("pg_advisory_xact_lock(CAST(:nlc AS INTEGER), CAST(:nlk AS INTEGER))"),
          QStringLiteral("pg_try_advisory_xact_lock(CAST(:nlc AS INTEGER), CAST(:nlk AS INTEGER))")},
         {QStringLiteral("pg_advisory_xact_lock_shared(CAST(:nlc AS INTEGER), CAST(:nlk AS INTEGER))"),
          QStringLiteral("pg_try_advisory_xact_lock_shared(CAST(:nlc AS INTEGER), CAST(:nlk AS INTEGER))")}};
    return forms[mode == LockMode::Shared][tryOnly];
}
}  // namespace

QString namedLockTried(const Database &db, LockMode mode)
{
    return db.isSQLite() ? QString() : namedLockCall(mode, true);
}

void bindNamedLock(Query &q, const QString &name)
{
    q.bind(QStringLiteral(":nlc"), kNamedLockClass).bind(QStringLiteral(":nlk"), namedLockKey(name));
}

void lockNamed(const Database &db, const QString &name, LockMode mode)
{
    if (!db.inTransaction())
        throw DbError(QStringLiteral("ERROR EN LA BASE DE DATOS"),
                      QStringLiteral("bloqueo fuera de una transaccion: ") + name.left(64));
    if (db.isSQLite()) return;
    // Tried first: the lock is free but while a batch tool's slice holds it
    // alone.
    const auto take = [&](bool tryOnly) {
        Query q = db.prepareCached(QStringLiteral("SELECT ") + namedLockCall(mode, tryOnly));
        bindNamedLock(q, name);
        q.exec();
        const bool taken = !tryOnly || (q.next() && q.value(0).toBool());
        q.raw().finish();
        return taken;
    };
    if (take(true)) return;
    waitInTurn(db, [&] { take(false); });
}

void letWritersIn(const Database &db)
{
    if (db.isSQLite()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

CommitsWithoutWaitingForDisk::CommitsWithoutWaitingForDisk(const Database &db) : db_(db)
{
    if (db.inTransaction())
        throw DbError(QStringLiteral("ERROR EN LA BASE DE DATOS"),
                      QStringLiteral("escritura sin esperar al disco dentro de una transaccion"));
    was_ = db.scalar(db.isSQLite() ? QStringLiteral("PRAGMA synchronous")
                                   : QStringLiteral("SELECT current_setting('synchronous_commit')"))
               .toString();
    // NORMAL: in write-ahead-log mode a commit no longer syncs the log.
    db.exec(db.isSQLite() ? QStringLiteral("PRAGMA synchronous = NORMAL")
                          : QStringLiteral("SET synchronous_commit = off"));
}

CommitsWithoutWaitingForDisk::~CommitsWithoutWaitingForDisk()
{
    try {
        if (db_.isSQLite()) {
            bool number = false;
            const int level = was_.toInt(&number);
            if (number) db_.exec(QStringLiteral("PRAGMA synchronous = ") + QString::number(level));
        } else {
            Query q(db_, QStringLiteral("SELECT set_config('synchronous_commit', :v, false)"));
            q.bind(QStringLiteral(":v"), was_).exec();
            q.raw().finish();
        }
    } catch (const DbError &) {
        // A connection lost meanwhile: the next one opened has its settings anew.
    }
}

QString sharedRowHold(const Database &db) { return db.isSQLite() ? QString() : QStringLiteral(" FOR SHARE"); }

HeldRead readHoldingRows(const Database &db, const QString &sql, const std::function<void(Query &)> &bind)
{
    const auto run = [&](const QString &text) {
        HeldRead r{db.prepareCached(text)};
        bind(r.query);
        r.query.exec();
        r.found = r.query.next();
        if (!r.found) r.query.raw().finish();
        return r;
    };
    if (db.isSQLite()) return run(sql);
    const QString waits = sql + sharedRowHold(db);
    // The rows another transaction holds are skipped: what it finds is held.
    const QString skips = waits + QStringLiteral(" SKIP LOCKED");
    HeldRead r = run(skips);
    if (r.found) return r;
    // Found nothing: whether a row is there that another transaction holds,
    // the read without the hold says.
    const auto there = [&] {
        HeldRead seen = run(sql);
        seen.query.raw().finish();
        return seen.found;
    };
    const auto settled = [&] {
        r = run(skips);
        return r.found || !there();
    };
    if (!there()) return run(waits);
    bool waited = false;
    waitTelling(settled, [&] {
        r = run(waits);
        waited = true;
    });
    // Let go meanwhile, or gone: read as the read always is.
    return r.found || waited ? r : run(waits);
}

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

QString spanish(const QString &expr) { return expr + QStringLiteral(" COLLATE ") + kSpanishCollation; }

QString initialBetween(const QString &nameExpr, const QString &first, const QString &last)
{
    return QStringLiteral("SUBSTR(%1, 1, 1) COLLATE %2 BETWEEN %3 AND %4").arg(nameExpr, kInitialCollation, first, last);
}

QString namesBetween(const QString &nameExpr, const QString &first, const QString &last)
{
    // The base-letter collation holds "Ana", "ANA" and "Aná" equal.
    return QStringLiteral("%1 COLLATE %2 BETWEEN %3 AND %4").arg(nameExpr, kInitialCollation, first, last);
}

QString folded(Engine engine, const QString &expr)
{
    // SQLite's UPPER is the program's own (every letter); the server's folds
    // only A to Z under a C collation, and every letter under an ICU one.
    // ICU's case mapping makes a scan that folds every row about three times
    // slower, and a text of ASCII characters alone folds the same under the C
    // collation: only the others go through ICU (a search no index serves
    // folds every code and description).
    if (engine == Engine::PostgreSQL)
        return QStringLiteral("CASE WHEN %1 COLLATE \"C\" ~ '^[\\x01-\\x7f]*$' THEN UPPER(%1 COLLATE \"C\") "
                              "COLLATE %2 ELSE UPPER(%1 COLLATE %2) END")
            .arg(expr, kSpanishCollation);
    return QStringLiteral("UPPER(%1)").arg(expr);
}

QString emptyFirst(const QString &dateExpr) { return dateExpr + QStringLiteral(" NULLS FIRST"); }

QString latestFirst(const QString &dateExpr) { return dateExpr + QStringLiteral(" DESC NULLS LAST"); }

void createSpanishCollations(const Database &db)
{
    if (db.engine() != Engine::PostgreSQL) return;
    // ICU's Spanish: deterministic, so names the collator holds equal are
    // ordered by their bytes (as Qt's collator and the byte tie-break on
    // SQLite); the initials' one compares base letters only.
    db.exec(QStringLiteral("CREATE COLLATION IF NOT EXISTS %1 (provider = icu, locale = 'es')").arg(kSpanishCollation));
    db.exec(QStringLiteral("CREATE COLLATION IF NOT EXISTS %1 (provider = icu, locale = 'es-u-ks-level1', "
                           "deterministic = false)")
                .arg(kInitialCollation));
}

}  // namespace tv::db
