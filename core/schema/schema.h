#pragma once
// The program's schema: every table, view and seed row, as numbered migrations
// applied at start-up.
#include "platform/db/migrations.h"

namespace tv::core {

/// Every migration of the program, in order.
const std::vector<db::Migration> &allMigrations();

/// Applies the pending migrations (creating the accounting sibling's tables too).
void applySchema(const db::Database &db);

} // namespace tv::core
