#pragma once
// Homes as an earlier release of the program left them, kept under
// tests/homes as the SQL that makes them (compressed with zstd), so that an
// upgrade is tried on what that release really made.
#include "platform/db/database.h"

namespace tv::test {

/// Fills the empty database of `settings` with the stored home `name`: on
/// SQLite the main file from tests/homes/`name`-sqlite.sql.zst and the
/// accounting sibling's from `name`-sqlite-sibling.sql.zst; on PostgreSQL
/// the database from `name`-postgres.sql.zst (pg_dump's plain SQL, its rows
/// as INSERTs). Throws DbError when a file is missing or a statement fails.
void LoadStoredHome(const db::ConnectionSettings &settings, const QString &name);

}  // namespace tv::test
