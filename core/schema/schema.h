#pragma once
// The program's schema: every table, view and seed row, as numbered migrations
// applied at start-up.
#include "platform/db/migrations.h"

namespace tv::core {

/// Every migration of the program, in order.
const std::vector<db::Migration> &allMigrations();

/// Applies the pending migrations (creating the accounting sibling's tables too).
void applySchema(const db::Database &db);

/// True when the database is one of this system's: it has the table SYSDATA.
/// Reads only.
bool IsSystemDatabase(const db::Database &db);

/// The start-up's upgrade of a database of this system: applies the pending
/// migrations, unless the database records a migration this program does not
/// know (a newer program's schema), which is left as it is. Returns how many ran.
int UpgradeSchema(const db::Database &db);

}  // namespace tv::core
