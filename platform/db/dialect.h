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

/// Drops every trigger of the main schema whose name holds `part` (letters,
/// digits and '_', compared without regard to case), on any table, and on
/// PostgreSQL every function of the main schema whose name holds it and ends
/// in "_FN" (a trigger's function, taking no argument).
void dropTriggersNamed(const Database &db, const QString &part);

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
/// table (SHARE ROW EXCLUSIVE); SQLite's write transaction already serialises.
void lockForNumbering(const Database &db, const QString &table);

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

/// Between two short transactions of a long run on `db`, outside both: lets
/// a writer of another connection that waits for them begin first. SQLite,
/// whose one writer is whoever tries at the right moment, pauses a little
/// longer than a waiting statement takes to try again; PostgreSQL serves the
/// waiting transactions in turn by itself: nothing is done.
void letWritersIn(const Database &db);

/// The clause a row read ends with when the transaction holds the rows it
/// read, shared, until it ends: others that hold them the same way go on,
/// while a writer of those rows waits, and the read waits for a writer's
/// transaction already under way and then reads what it committed.
/// PostgreSQL: " FOR SHARE". SQLite: nothing, since a transaction there
/// begins as the one writer (BEGIN IMMEDIATE) and no other transaction
/// writes until it ends.
QString sharedRowHold(const Database &db);

/// SQL expression for "date expression plus n days" (n an integer expression).
QString addDaysExpr(Engine engine, const QString &dateExpr, const QString &daysExpr);
/// SQL expression for the whole days from date a to date b (b - a).
QString daysBetweenExpr(Engine engine, const QString &a, const QString &b);
/// SQL expression giving the date part (no time) of a date-time expression.
QString dateOnlyExpr(Engine engine, const QString &expr);
/// SQL expression for the server's date today (its local calendar day).
QString todayExpr(Engine engine);

}  // namespace tv::db
