#pragma once
// The migrations of each subsystem, numbered in its own range (100s for the
// application core, 300s for the partner catalogues, ...), gathered by schema.cpp.
#include "platform/db/migrations.h"

#include <vector>

namespace tv::core::schema {

using Migrations = std::vector<db::Migration>;

void addCoreMigrations(Migrations &out);     // 100s: system, users, menu, agencies, sibling
void addPartnerMigrations(Migrations &out);  // 300s: clients, suppliers, sellers, transaction types

} // namespace tv::core::schema
