#pragma once
// The few places where SQLite and PostgreSQL differ, decided in one spot.
#include "platform/db/database.h"

#include <functional>

namespace tv::db {

/// Rewrites the type tokens of a portable DDL statement for the engine:
///   %MONEY%    exact amount or quantity (NUMERIC(19,4))
///   %DATETIME% date and time (ISO text on SQLite, timestamp on PostgreSQL)
///   %ID%       auto-numbered integer primary key
///   %BLOB%     binary data
///   %FLOAT%    floating point number
QString ddl(Engine engine, const QString &statement);

/// A step written once for each engine, where no portable statement says it
/// (a migration that changes a column's type, adds a key to a table that
/// exists, builds an engine's own index). `run` calls the form of the
/// connection's engine; an engine added later is added here.
struct EngineForms {
    std::function<void()> sqlite;
    std::function<void()> postgres;
};
void run(const Database &db, const EngineForms &forms);

/// True when a search for text anywhere in a column reads a trigram table of
/// its own that names the rows first (SQLite's FTS5 table); false where the
/// engine's planner finds the rows itself through trigram indexes on the
/// folded columns (PostgreSQL's pg_trgm).
bool searchesThroughTrigramTable(const Database &db);

/// Limits every later statement of the open transaction to `milliseconds`
/// where the engine has such a limit (PostgreSQL); the limit ends with the
/// transaction. SQLite has none: nothing is done there.
void limitTransactionStatements(const Database &db, int milliseconds);

/// Runs `work`, a few short reads, with every statement of it in the
/// connection's own server process, its plans not compiled and, for a
/// statement kept prepared, made once: where the engine could hand a read
/// to helper processes (PostgreSQL's parallel workers), compile a plan it
/// costs high (PostgreSQL's JIT) or plan a long statement again for each
/// run's values, each of those costs more than a read over a few thousand
/// index entries takes.
/// Inside a transaction the settings end with it; outside one they are put
/// back once `work` ends. SQLite has no such thing: `work` just runs.
void runShortReads(const Database &db, const std::function<void()> &work);

/// Runs one portable DDL statement.
void execDdl(const Database &db, const QString &statement);

/// `CREATE INDEX IF NOT EXISTS` works on both engines; kept here so callers need
/// not know. Table, index and column names are identifiers.
void createIndex(const Database &db, const QString &index, const QString &table, const QString &columns,
                 bool unique = false);

/// Drops the trigger `name` of `table` when that table has one of exactly that
/// name, as an unquoted name reaches it (SQLite regardless of case,
/// PostgreSQL in lower case); a trigger of that name on another table, and
/// every other one, stays.
void dropTrigger(const Database &db, const QString &name, const QString &table);

/// Drops `table` when it exists, never what depends on it: where an object
/// of the home's own reads it (a view), the drop fails with the engine's own
/// error. PostgreSQL refuses such a drop itself; SQLite would leave the view
/// unreadable, so each view that could be read before is read again after
/// the drop, in the same transaction, and the first that no longer can
/// fails it.
void dropTable(const Database &db, const QString &table);

/// True when a table or view of that name exists (in the main schema or the
/// accounting sibling when `sibling` is true).
bool tableExists(const Database &db, const QString &name, bool sibling = false);
/// Every table and view of the main schema, then every one of the accounting
/// sibling as "VoduroravOru.name"; the engine's own tables are left out.
QStringList tableNames(const Database &db);
/// Makes the place where the accounting sibling's tables live: the schema
/// `voduroravoru` on PostgreSQL; on SQLite the sibling file attached when the
/// connection opened.
void ensureSiblingSchema(const Database &db);

/// The table of a query that reads every row of it: on SQLite "table NOT
/// INDEXED". Such a query (a contains-search) can use no index to find rows,
/// and SQLite would walk an index for the ordering instead, one table lookup
/// per row, several times slower than a scan and a sort (slowest when few
/// rows match). PostgreSQL's planner needs no such hint.
QString scannedTable(const Database &db, const QString &table);

/// Inside a transaction, before a number is drawn as the highest stored number
/// plus one: keeps every other writer of `table` out until the transaction
/// ends, so two workstations never draw the same number. PostgreSQL locks the
/// table (SHARE ROW EXCLUSIVE), a wait for it past half a second told as
/// every wait is (waits.h); SQLite's write transaction already serialises.
void lockForNumbering(const Database &db, const QString &table);

/// True inside a transaction beside which no other connection writes until
/// it ends: what it read stays as it read it, but for its own writes. SQLite
/// (its transactions begin holding the write lock); never on a server.
bool writesAlone(const Database &db);

/// How a transaction holds a named lock: beside every other that holds it
/// shared, or alone.
enum class LockMode { Shared, Alone };

/// Inside a transaction: holds the lock named `name` until the transaction
/// ends. Shared, it goes on beside every other shared holder and waits only
/// while one holds it alone; alone, it waits for every holder, and every
/// later taker waits for it. A name stands for whatever its takers agree on
/// (a part of a table's rows), so a writer of one part never waits for a
/// writer of another. PostgreSQL: a transaction-level advisory lock keyed on
/// the name; SQLite's write transaction already keeps every other writer
/// out: nothing is done.
void lockNamed(const Database &db, const QString &name, LockMode mode);

/// On a server, an SQL expression that tries lockNamed's lock at once, true
/// when it was taken (and held until the transaction ends), false when a
/// holder keeps it; its placeholders :nlc and :nlk are bound by
/// bindNamedLock. A statement tries the lock in its own round trip this way,
/// and calls lockNamed only when it was refused. Empty on SQLite, whose
/// lockNamed does nothing.
QString namedLockTried(const Database &db, LockMode mode);
void bindNamedLock(Query &q, const QString &name);

/// Between two short transactions of a long run on `db`, outside both: lets
/// a writer of another connection that waits for them begin first. SQLite,
/// whose one writer is whoever tries at the right moment, pauses a little
/// longer than a waiting statement takes to try again; PostgreSQL serves the
/// waiting transactions in turn by itself: nothing is done.
void letWritersIn(const Database &db);

/// While it lives, the commits of `db`'s transactions do not wait for the
/// disk (SQLite: the write-ahead log is synced at its next checkpoint;
/// PostgreSQL: the server writes its log a moment later). A crash or a power
/// cut may undo the last of them, each whole, never half of one. For a long
/// run of short transactions that a new run does again, and only outside a
/// transaction; what the connection had is put back at the end.
class CommitsWithoutWaitingForDisk {
public:
    explicit CommitsWithoutWaitingForDisk(const Database &db);
    ~CommitsWithoutWaitingForDisk();
    CommitsWithoutWaitingForDisk(const CommitsWithoutWaitingForDisk &) = delete;
    CommitsWithoutWaitingForDisk &operator=(const CommitsWithoutWaitingForDisk &) = delete;

private:
    const Database &db_;
    QString was_;
};

/// The clause a row read ends with when the transaction holds the rows it
/// read, shared, until it ends: others that hold them the same way go on,
/// while a writer of those rows waits, and the read waits for a writer's
/// transaction already under way and then reads what it committed.
/// PostgreSQL: " FOR SHARE". SQLite: nothing, since a transaction there
/// begins as the one writer (BEGIN IMMEDIATE) and no other transaction
/// writes until it ends.
QString sharedRowHold(const Database &db);

/// A read that holds the rows it finds, shared, until the transaction ends
/// (sharedRowHold), and finds one unless something is amiss (a document's
/// hold, an agency's month). `sql` is the read without the hold's clause,
/// `bind` binds its values; the query that ran stands on its first row when
/// `found`. On PostgreSQL a row another transaction holds is skipped first,
/// so that a read that finds its row goes on at once, and a wait for one is
/// told to the user (waits.h).
struct HeldRead {
    Query query;
    bool found = false;
};
HeldRead readHoldingRows(const Database &db, const QString &sql, const std::function<void(Query &)> &bind);

/// Text is ordered, ranged and case-folded the Spanish way by the program's
/// own collations, the same on both engines whatever the server's default:
/// letters alphabetically with their accents and case after the letter
/// (alvarez, Alvarez, ALVAREZ, ÁLVAREZ), Ñ a letter of its own after N, and
/// names that compare equal in the order of their characters' codes.
/// SQLite: collations registered on every connection (Qt's collator);
/// PostgreSQL: ICU collations of the same names made by a migration
/// (createSpanishCollations). The names fold to lower case on the server, and
/// SQLite reads collation names without regard to case.
inline const QString kSpanishCollation = QStringLiteral("espanol");
/// Initials compared as the letter they file under (Á with A; Ñ after N).
inline const QString kInitialCollation = QStringLiteral("espanol_inicial");

/// `expr` in the Spanish order: for ORDER BY keys and ranges over names and
/// descriptions. A SELECT DISTINCT selects the collated column under its own
/// name and orders by that name (the server orders a DISTINCT only by what it
/// selects).
QString spanish(const QString &expr);
/// The condition "the initial of `nameExpr` files under a letter from `first`
/// to `last`" (placeholders): Á, á and a under A; Ñ its own letter after N.
QString initialBetween(const QString &nameExpr, const QString &first, const QString &last);
/// The condition "`nameExpr` runs from `first` to `last`" (placeholders),
/// whole names compared with letter case and accents ignored: "OSCAR" to
/// "OSCAR" takes Óscar and oscar, not OSCARITO.
QString namesBetween(const QString &nameExpr, const QString &first, const QString &last);
/// `expr` folded to capitals for a comparison that ignores letter case
/// (LIKE, =): every letter, accented ones and Ñ too, on both engines.
QString folded(Engine engine, const QString &expr);
/// An ascending ORDER BY key over a date that can be empty, the empty ones
/// first on both engines (SQLite's own order; PostgreSQL puts them last
/// unless told). Both understand the clause (SQLite since 3.30).
QString emptyFirst(const QString &dateExpr);
/// A descending key over such a date: the latest first and the empty ones
/// last, as the lowest (SQLite's own order again).
QString latestFirst(const QString &dateExpr);
/// Makes the server's Spanish collations (nothing on SQLite, whose
/// connections register their own).
void createSpanishCollations(const Database &db);

/// SQL expression for "date expression plus n days" (n an integer expression).
QString addDaysExpr(Engine engine, const QString &dateExpr, const QString &daysExpr);
/// SQL expression for the whole days from date a to date b (b - a).
QString daysBetweenExpr(Engine engine, const QString &a, const QString &b);
/// SQL expression giving the date part (no time) of a date-time expression.
QString dateOnlyExpr(Engine engine, const QString &expr);
/// SQL expression for the server's date today (its local calendar day).
QString todayExpr(Engine engine);

}  // namespace tv::db
