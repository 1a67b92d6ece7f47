// The application core's tables: company data, agencies, users and their menu
// rights, the audit log, and the accounting sibling's tables the program reads.
#include "core/schema/agency.h"
#include "core/schema/ddl.h"
#include "core/schema/parts.h"
#include "platform/db/dialect.h"

namespace tv::core::schema {

namespace {
// The accounting sibling: its own schema on PostgreSQL, an attached file on SQLite.
void siblingTables(const db::Database &db)
{
    if (!db.isSQLite()) db.exec(QStringLiteral("CREATE SCHEMA IF NOT EXISTS voduroravoru"));
    ensureTable(db, QStringLiteral("VoduroravOru.ContaPeriodosDet"),
                {"Periodo INTEGER NOT NULL", "Desde %DATETIME% NOT NULL", "Hasta %DATETIME% NOT NULL",
                 "Estado VARCHAR(1) NOT NULL DEFAULT 'A'"});
    ensureTable(db, QStringLiteral("VoduroravOru.sysdata"), {"IdCliente INTEGER NOT NULL DEFAULT 0"});
    ensureTable(db, QStringLiteral("VoduroravOru.VENDEDORES"),
                {"IDVENDEDOR VARCHAR(5) NOT NULL PRIMARY KEY", "NOMBRE VARCHAR(60) NOT NULL DEFAULT ''"});
}

void systemTables(const db::Database &db)
{
    // One row: the version the database expects, the company, the cost
    // currency and the transaction codes of the automatic postings.
    ensureTable(db, QStringLiteral("SYSDATA"),
                {"VERSION VARCHAR(20) NOT NULL", "FECHA %DATETIME%", "NOMCORP VARCHAR(100) NOT NULL DEFAULT ''",
                 "MONEDA_COSTO VARCHAR(10) NOT NULL DEFAULT ''", "COMPRAS_LOCALES VARCHAR(5)",
                 "COMPRAS_EXTERIOR VARCHAR(5)", "TRASLADOS_SALIDA VARCHAR(5)", "TRASLADOS_ENTRADA VARCHAR(5)"});

    // One row per agency: its tables, rates, tax factor and open period.
    ensureTable(db, QStringLiteral("Agencias"),
                {"NUMERO VARCHAR(2) NOT NULL PRIMARY KEY", "Nombre VARCHAR(50) NOT NULL DEFAULT ''",
                 "tMov01a VARCHAR(63)", "tMov01b VARCHAR(63)", "tEArt01 VARCHAR(63)", "tSal01 VARCHAR(63)",
                 "tSalFec01 VARCHAR(63)", "tCorre01 VARCHAR(63)", "tCierre01 VARCHAR(63)", "tFis01 VARCHAR(63)",
                 "tRec01a VARCHAR(63)", "tRec01b VARCHAR(63)", "tPed01a VARCHAR(63)", "tPed01b VARCHAR(63)",
                 "tqrAnt01a VARCHAR(63)", "tqrAnt01b VARCHAR(63)", "tqrMov01a VARCHAR(63)",
                 "Tasa1 %MONEY% DEFAULT 1", "Tasa2 %MONEY% DEFAULT 1", "TasaCambio %MONEY% DEFAULT 1",
                 "Impuesto %MONEY% DEFAULT 1", "MesCon VARCHAR(6)", "Mes INTEGER", "Ano INTEGER",
                 "sAjuste VARCHAR(5)", "eAjuste VARCHAR(5)", "Listar INTEGER DEFAULT 1"});

    // Users: PASSWORD holds a salted argon2id hash, never the password itself.
    ensureTable(db, QStringLiteral("USUARIOS"),
                {"CODIGO VARCHAR(20) NOT NULL PRIMARY KEY", "NOMBRE VARCHAR(50) NOT NULL DEFAULT ''",
                 "PASSWORD VARCHAR(255) NOT NULL DEFAULT ''", "SUPER INTEGER NOT NULL DEFAULT 0"});

    // Menu entries subject to rights, the grantable tree, and the grants.
    ensureTable(db, QStringLiteral("sysMENU"),
                {"ID INTEGER NOT NULL PRIMARY KEY", "Menu VARCHAR(30) NOT NULL", "Indice INTEGER NOT NULL"});
    db::createIndex(db, QStringLiteral("sysMENU_ENTRY"), QStringLiteral("sysMENU"), QStringLiteral("Menu, Indice"),
                    true);
    ensureTable(db, QStringLiteral("MENU"),
                {"ID VARCHAR(30) NOT NULL PRIMARY KEY", "DESCRIPCION VARCHAR(100) NOT NULL DEFAULT ''",
                 "Menu VARCHAR(30)", "Indice INTEGER"});
    ensureTable(db, QStringLiteral("PERMISOS"), {"ID VARCHAR(30) NOT NULL", "USUARIO VARCHAR(20) NOT NULL"},
                {"PRIMARY KEY (USUARIO, ID)"});

    // Audit log: who ran which statement on what.
    ensureTable(db, QStringLiteral("SQL_LOGS"),
                {"ID %ID%", "REF1 VARCHAR(20) NOT NULL", "REF2 VARCHAR(50)", "USUARIO VARCHAR(20)", "FECHA %DATETIME%",
                 "ISQL TEXT"});
    db::createIndex(db, QStringLiteral("SQL_LOGS_REF"), QStringLiteral("SQL_LOGS"), QStringLiteral("REF1, FECHA"));
}
} // namespace

void addCoreMigrations(Migrations &out)
{
    out.push_back({101, QStringLiteral("tablas de contabilidad hermana"), siblingTables});
    out.push_back({102, QStringLiteral("sistema, agencias, usuarios, menu y bitacora"), systemTables});
}

} // namespace tv::core::schema
