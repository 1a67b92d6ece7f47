/*
 * Joins the migrations of all schema parts into one list and applies it, either directly or
 * through a start-up check that leaves the database of a newer program untouched.
 */
#include "core/schema/schema.h"

#include "core/schema/parts.h"
#include "platform/db/dialect.h"

#include <QSet>

namespace tv::core {

const std::vector<db::Migration> &allMigrations()
{
    // Built on the first call and kept, so the returned reference stays valid for later callers.
    static const std::vector<db::Migration> list = [] {
        schema::Migrations m;
        schema::addCoreMigrations(m);
        schema::addPartnerMigrations(m);
        schema::addArticleMigrations(m);
        schema::addOrderMigrations(m);
        schema::addReceivableMigrations(m);
        schema::addPurchaseMigrations(m);
        schema::addDispatchMigrations(m);
        schema::addClosingMigrations(m);
        schema::addReportMigrations(m);
        schema::addAgencySetMigrations(m);
        return m;
    }();
    return list;
}

void applySchema(const db::Database &db) { db::migrate(db, allMigrations()); }

bool IsSystemDatabase(const db::Database &db) { return db::tableExists(db, QStringLiteral("SYSDATA")); }

int UpgradeSchema(const db::Database &db)
{
    // Without this table no version is recorded, so there is nothing to compare.
    if (db::tableExists(db, QStringLiteral("SCHEMA_MIGRATIONS"))) {
        QSet<int> known;
        for (const db::Migration &m : allMigrations()) known.insert(m.version);
        db::Query q(db, QStringLiteral("SELECT VERSION FROM SCHEMA_MIGRATIONS"));
        q.exec();
        // One unknown version is enough: with 901 and 9999 recorded and no 9999 in the list, it
        // returns 0 before changing anything.
        while (q.next())
            if (!known.contains(int(q.integer(QStringLiteral("VERSION"))))) return 0;
    }
    return db::migrate(db, allMigrations());
}

}  // namespace tv::core
