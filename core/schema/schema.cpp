#include "core/schema/schema.h"

#include "core/schema/parts.h"

namespace tv::core {

const std::vector<db::Migration> &allMigrations()
{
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

} // namespace tv::core
