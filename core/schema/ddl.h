#pragma once
// Small building blocks the schema files share: a table is created when it is
// missing and given the columns it lacks when it exists, so every migration and
// every agency table set can run again without changing anything.
#include "platform/db/database.h"

#include <QStringList>

namespace tv::core::schema {

/// Creates `table` with `columns` (portable DDL pieces such as
/// "CODIGO VARCHAR(5) NOT NULL", type tokens allowed) and the optional table
/// constraints; when the table exists, adds each column it lacks. A name of the
/// form "VoduroravOru.X" lives in the accounting sibling.
void ensureTable(const db::Database &db, const QString &table, const QStringList &columns,
                 const QStringList &constraints = {});

/// Drops the view when it exists and creates it again from `select`.
void replaceView(const db::Database &db, const QString &view, const QString &select);

/// Gives `table` (its rows keyed by TRANSACCION and NUMERO) triggers that
/// forget every remembered run of numbers in use (TRAMOS_EN_USO) holding a
/// number whose row is deleted or renumbered, so a run never passes over a
/// number let go; a bulk change forgets them once per statement where the
/// engine can. Emptied by TRUNCATE, the table forgets the runs of the header
/// table `runsOf` (an agency's movement headers), or every run when
/// `runsOf` is empty.
///
/// A table of `Lines` holds the lines of the documents whose headers are in
/// `runsOf`: a number whose header is stored stays in use without them, so
/// a run remembered with a header under every number (CABECERAS) outlives
/// any change of its lines. Any other run of `runsOf` is forgotten by any
/// delete of lines on PostgreSQL, once per statement and without looking at
/// the rows deleted, which a bulk delete would pay for more than for the
/// delete itself; SQLite forgets it for each line deleted under one of its
/// numbers. On PostgreSQL each change first waits for a proposal writing a
/// run of `runsOf` (of the holds' tables, when empty) to commit, and then
/// reads that run. Runs again without changing anything.
enum class NumberedRows { Own, Lines };
void forgetRunsOnChange(const db::Database &db, const QString &table, const QString &runsOf,
                        NumberedRows rows = NumberedRows::Own);

/// Upper-case names of the columns a table or view has now.
QStringList columnsOf(const db::Database &db, const QString &table);

/// Inserts a row unless a row with the same key values exists. `values` holds
/// every column to write; `keyColumns` names those that identify the row.
/// Every value is bound. Returns true when a row was inserted.
bool insertIfMissing(const db::Database &db, const QString &table, const QStringList &keyColumns,
                     const QVariantMap &values);

}  // namespace tv::core::schema
