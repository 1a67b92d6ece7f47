#include "platform/db/migrations.h"

#include "platform/db/clock.h"
#include "platform/db/dialect.h"

#include <algorithm>

namespace tv::db {

namespace {
void ensureLedger(const Database &db)
{
    execDdl(db, QStringLiteral("CREATE TABLE IF NOT EXISTS SCHEMA_MIGRATIONS ("
                               "VERSION INTEGER PRIMARY KEY, NOMBRE VARCHAR(120) NOT NULL, APLICADA %DATETIME%)"));
}
}  // namespace

int schemaVersion(const Database &db)
{
    ensureLedger(db);
    return int(db.scalar(QStringLiteral("SELECT COALESCE(MAX(VERSION), 0) FROM SCHEMA_MIGRATIONS")).toLongLong());
}

int migrate(const Database &db, const std::vector<Migration> &migrations)
{
    ensureLedger(db);
    std::vector<const Migration *> order;
    for (const auto &m : migrations) order.push_back(&m);
    std::sort(order.begin(), order.end(), [](auto a, auto b) { return a->version < b->version; });
    int ran = 0;
    for (const Migration *m : order) {
        Query seen(db, QStringLiteral("SELECT 1 FROM SCHEMA_MIGRATIONS WHERE VERSION = :v"));
        seen.bind(QStringLiteral(":v"), m->version).exec();
        if (seen.next()) continue;
        Transaction tx(db);
        m->apply(db);
        Query rec(db, QStringLiteral("INSERT INTO SCHEMA_MIGRATIONS (VERSION, NOMBRE, APLICADA) VALUES (:v, :n, :t)"));
        rec.bind(QStringLiteral(":v"), m->version)
            .bind(QStringLiteral(":n"), m->name)
            .bind(QStringLiteral(":t"), Clock::now())
            .exec();
        tx.commit();
        ++ran;
    }
    return ran;
}

}  // namespace tv::db
