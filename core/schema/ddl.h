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

/// Drops the index when it exists and creates it again over `columns`.
void replaceIndex(const db::Database &db, const QString &index, const QString &table, const QString &columns);

/// Upper-case names of the columns a table or view has now.
QStringList columnsOf(const db::Database &db, const QString &table);

/// Inserts a row unless a row with the same key values exists. `values` holds
/// every column to write; `keyColumns` names those that identify the row.
/// Every value is bound. Returns true when a row was inserted.
bool insertIfMissing(const db::Database &db, const QString &table, const QStringList &keyColumns,
                     const QVariantMap &values);

}  // namespace tv::core::schema
