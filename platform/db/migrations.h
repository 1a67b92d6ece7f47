#pragma once
// Numbered schema migrations, applied in order at start-up. Each runs in its
// own transaction and is recorded in SCHEMA_MIGRATIONS, so a second run changes
// nothing.
#include "platform/db/database.h"

#include <functional>
#include <vector>

namespace tv::db {

struct Migration {
    int version;
    QString name;
    std::function<void(const Database &)> apply;
};

/// Applies every migration whose version is not yet recorded; returns how many ran.
/// Throws DbError when one fails (that one is rolled back, earlier ones stay):
/// its message names the step (version and name), its detail is the engine's
/// own first error in that step.
int migrate(const Database &db, const std::vector<Migration> &migrations);

/// Highest applied version (0 on an empty database).
int schemaVersion(const Database &db);

}  // namespace tv::db
