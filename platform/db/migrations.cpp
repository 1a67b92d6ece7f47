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
        // The step's own first error is the one said: the step stops at it,
        // and what leaves the step carries it through the rollback, so no
        // later statement's error (on PostgreSQL "current transaction is
        // aborted") stands in its place.
        try {
            Transaction tx(db);
            m->apply(db);
            Query rec(db,
                      QStringLiteral("INSERT INTO SCHEMA_MIGRATIONS (VERSION, NOMBRE, APLICADA) VALUES (:v, :n, :t)"));
            rec.bind(QStringLiteral(":v"), m->version)
                .bind(QStringLiteral(":n"), m->name)
                .bind(QStringLiteral(":t"), Clock::now())
                .exec();
            tx.commit();
        } catch (const DbError &e) {
            throw DbError(QStringLiteral("NO SE PUDO APLICAR EL PASO %1 (%2) DE LA ACTUALIZACION; LA BASE DE DATOS "
                                         "QUEDO COMO ESTABA ANTES DE ESE PASO")
                              .arg(m->version)
                              .arg(m->name.toUpper()),
                          e.detail().isEmpty() ? e.message() : e.detail());
        }
        ++ran;
    }
    return ran;
}

}  // namespace tv::db
