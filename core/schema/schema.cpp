#include "core/schema/schema.h"

#include "platform/db/dialect.h"

namespace tv::core {

namespace {
using db::Database;

// The accounting sibling: its own schema on PostgreSQL, an attached file on SQLite.
void siblingTables(const Database &db)
{
    if (!db.isSQLite()) db.exec(QStringLiteral("CREATE SCHEMA IF NOT EXISTS voduroravoru"));
    db::execDdl(db, QStringLiteral("CREATE TABLE IF NOT EXISTS VoduroravOru.ContaPeriodosDet ("
                                   "Periodo INTEGER NOT NULL, Desde %DATETIME% NOT NULL, Hasta %DATETIME% NOT NULL, "
                                   "Estado VARCHAR(1) NOT NULL DEFAULT 'A')"));
    db::execDdl(db, QStringLiteral("CREATE TABLE IF NOT EXISTS VoduroravOru.sysdata (IdCliente INTEGER NOT NULL DEFAULT 0)"));
    db::execDdl(db, QStringLiteral("CREATE TABLE IF NOT EXISTS VoduroravOru.VENDEDORES ("
                                   "CODIGO VARCHAR(10) NOT NULL PRIMARY KEY, NOMBRE VARCHAR(60) NOT NULL DEFAULT '')"));
}

void coreTables(const Database &db)
{
    db::execDdl(db, QStringLiteral("CREATE TABLE SYSDATA ("
                                   "VERSION VARCHAR(20) NOT NULL, FECHA %DATETIME%, NOMCORP VARCHAR(100) NOT NULL DEFAULT '', "
                                   "MONEDA_COSTO VARCHAR(10) NOT NULL DEFAULT '')"));
}
} // namespace

const std::vector<db::Migration> &allMigrations()
{
    static const std::vector<db::Migration> list = {
        {1, QStringLiteral("sibling accounting tables"), siblingTables},
        {2, QStringLiteral("system data"), coreTables},
    };
    return list;
}

void applySchema(const db::Database &db) { db::migrate(db, allMigrations()); }

} // namespace tv::core
