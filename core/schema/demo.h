#pragma once
// Demo data: a company, two agencies with their tables and an open period,
// an administrator and a clerk, and catalogues enough to try every window.
#include "platform/db/database.h"

#include <QString>

namespace tv::core {

/// The SYSDATA row a new installation needs (only when the table is empty).
void SeedSystemRow(const db::Database &db, const QString &company);

/// Fills an empty database (schema already applied) with the demo data.
/// Runs in one transaction; dates follow the program's clock.
void FillDemoData(const db::Database &db);

/// Creates the embedded demo database in the program's folder: DATA.INI
/// pointing at it, the schema and the demo data. Returns an error text, empty
/// on success; an existing database is never overwritten.
QString CreateDemoDatabase();

}  // namespace tv::core
