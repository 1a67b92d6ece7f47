// The application core's tables: company data, agencies, users and their menu
// rights, the audit log, and the accounting sibling's tables the program reads.
#include "core/schema/agency.h"
#include "core/schema/ddl.h"
#include "core/schema/menutree.h"
#include "core/schema/parts.h"
#include "platform/db/dialect.h"
#include "platform/db/lease.h"

namespace tv::core::schema {

namespace {
// The accounting sibling: its own schema on PostgreSQL, an attached file on SQLite.
void siblingTables(const db::Database &db)
{
    db::ensureSiblingSchema(db);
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
                {"NUMERO VARCHAR(2) NOT NULL PRIMARY KEY",
                 "Nombre VARCHAR(50) NOT NULL DEFAULT ''",
                 "tMov01a VARCHAR(63)",
                 "tMov01b VARCHAR(63)",
                 "tEArt01 VARCHAR(63)",
                 "tSal01 VARCHAR(63)",
                 "tSalFec01 VARCHAR(63)",
                 "tCorre01 VARCHAR(63)",
                 "tCierre01 VARCHAR(63)",
                 "tFis01 VARCHAR(63)",
                 "tRec01a VARCHAR(63)",
                 "tRec01b VARCHAR(63)",
                 "tPed01a VARCHAR(63)",
                 "tPed01b VARCHAR(63)",
                 "tqrAnt01a VARCHAR(63)",
                 "tqrAnt01b VARCHAR(63)",
                 "tqrMov01a VARCHAR(63)",
                 "Tasa1 %MONEY% DEFAULT 1",
                 "Tasa2 %MONEY% DEFAULT 1",
                 "TasaCambio %MONEY% DEFAULT 1",
                 "Impuesto %MONEY% DEFAULT 1",
                 "MesCon VARCHAR(6)",
                 "Mes INTEGER",
                 "Ano INTEGER",
                 "sAjuste VARCHAR(5)",
                 "eAjuste VARCHAR(5)",
                 "Listar INTEGER DEFAULT 1"});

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

// The grantable menu tree (MENU, hierarchical ids of three characters per
// level) and the entries subject to rights (sysMENU), from the menu's own tree.
void menuRows(const db::Database &db)
{
    QString ids[3];
    int counters[3] = {0, 0, 0};
    int sysId = 0;
    const MenuEntry *top = nullptr;
    for (const MenuEntry &e : MenuTree()) {
        if (e.level == 0) top = &e;
        ++counters[e.level];
        for (int l = e.level + 1; l < 3; ++l) counters[l] = 0;
        const QString parent = e.level == 0 ? QString() : ids[e.level - 1];
        ids[e.level] = parent + QStringLiteral("%1").arg(counters[e.level], 3, 10, QLatin1Char('0'));
        if (!top || !IsGrantable(e, *top)) continue;
        const QString array = QString::fromLatin1(e.array);
        insertIfMissing(db, QStringLiteral("MENU"), {QStringLiteral("ID")},
                        {{QStringLiteral("ID"), ids[e.level]},
                         {QStringLiteral("DESCRIPCION"), QString::fromUtf8(e.caption)},
                         {QStringLiteral("Menu"), array},
                         {QStringLiteral("Indice"), e.index}});
        ++sysId;
        db::Query seen(db, QStringLiteral("SELECT 1 FROM sysMENU WHERE Menu = :m AND Indice = :i"));
        seen.bind(QStringLiteral(":m"), array).bind(QStringLiteral(":i"), e.index).exec();
        if (seen.next()) continue;
        db::Query ins(db, QStringLiteral("INSERT INTO sysMENU (ID, Menu, Indice) "
                                         "VALUES ((SELECT COALESCE(MAX(ID), 0) + 1 FROM sysMENU), :m, :i)"));
        ins.bind(QStringLiteral(":m"), array).bind(QStringLiteral(":i"), e.index).exec();
    }
}

// Counters kept by kind (client codes of the counter, routes, deposit slips,
// advances, post-dated cheques, transfers) and the reserved report run ids.
void counterTables(const db::Database &db)
{
    ensureTable(db, QStringLiteral("CORRELATIVOS"),
                {"TIPO VARCHAR(10) NOT NULL PRIMARY KEY", "CORRELATIVO INTEGER NOT NULL DEFAULT 1",
                 "DESCRIPCION VARCHAR(50)"});
    struct C {
        const char *tipo, *descripcion;
    };
    const C kinds[] = {{"CL", "CLIENTES DE MOSTRADOR"},   {"DE", "RUTAS DE DESPACHO"},
                       {"DEPO", "BOLETAS DE DEPOSITO"},   {"ANTI", "ANTICIPOS"},
                       {"CPOS", "CHEQUES POST FECHADOS"}, {"TRA", "TRASLADOS"}};
    for (const C &c : kinds)
        insertIfMissing(db, QStringLiteral("CORRELATIVOS"), {QStringLiteral("TIPO")},
                        {{QStringLiteral("TIPO"), QString::fromLatin1(c.tipo)},
                         {QStringLiteral("CORRELATIVO"), 1},
                         {QStringLiteral("DESCRIPCION"), QString::fromLatin1(c.descripcion)}});
    // A report run id or work-row stamp is reserved here before use, so two
    // workstations printing in the same second never share one.
    ensureTable(db, QStringLiteral("IDREPORTES"),
                {"IDREPORTE VARCHAR(20) NOT NULL PRIMARY KEY", "USUARIO VARCHAR(20)", "FECHA %DATETIME%"});
}

// Each report run records the session of the connection that reserved it, so
// that a later start-up can tell the work rows of a run whose program is gone
// from those of a run another workstation still has open.
void runSessions(const db::Database &db)
{
    ensureTable(db, QStringLiteral("IDREPORTES"),
                {"IDREPORTE VARCHAR(20) NOT NULL PRIMARY KEY", "USUARIO VARCHAR(20)", "FECHA %DATETIME%",
                 "SESION VARCHAR(20)"});
    db::createIndex(db, QStringLiteral("IDREPORTES_SESION"), QStringLiteral("IDREPORTES"), QStringLiteral("SESION"));
}

// A document a workstation is entering is held in its name while that
// workstation's session lives, so that no other one types into its number.
void documentHolds(const db::Database &db)
{
    ensureTable(db, QStringLiteral("DOCUMENTOS_EN_USO"),
                {"TABLA VARCHAR(30) NOT NULL", "TRANSACCION VARCHAR(10) NOT NULL", "NUMERO INTEGER NOT NULL",
                 "SESION VARCHAR(20) NOT NULL", "FECHA %DATETIME%"},
                {"PRIMARY KEY (TABLA, TRANSACCION, NUMERO)"});
}

// A server session's lease (db::SessionLease), so that a workstation that
// lives keeps its documents whatever becomes of its connection; and each
// hold's own mark (TOMA), so that a window can tell its hold has lasted
// without a break since it took it.
void sessionLeases(const db::Database &db)
{
    ensureTable(db, QStringLiteral("SESIONES"), {"MARCA VARCHAR(20) NOT NULL PRIMARY KEY", "VENCE %DATETIME%"});
    ensureTable(db, QStringLiteral("DOCUMENTOS_EN_USO"), {"TOMA BIGINT"});
}

// The next free number of a type is found over its holds from the counter
// on, with the session of each: an index on the key and the session reads
// both from the index alone.
void documentHoldSessions(const db::Database &db)
{
    db::createIndex(db, QStringLiteral("DOCUMENTOS_EN_USO_SESION"), QStringLiteral("DOCUMENTOS_EN_USO"),
                    QStringLiteral("TABLA, TRANSACCION, NUMERO, SESION"));
}

// Earlier versions remembered runs of numbers in use ahead of each counter
// (TRAMOS_EN_USO), kept by triggers on the holds and on every agency's
// movement headers and lines. A run left over numbers since let go would
// still be trusted, so the table goes, with those triggers and their
// functions: a take walks the numbers in use themselves.
//
// Each goes by the exact name those versions gave it (the table's name and
// "_TRAMOS", then the form's suffix), on the table they gave it to; an
// object of the home's own stays, whatever its name. SQLite had a row
// trigger for a delete (_AD) and one for a key's change (_AU). PostgreSQL
// had first one row trigger for both (no suffix) calling one function of
// every table, TRAMOS_EN_USO_OLVIDA, then one of the table's own (_FN), and
// last a delete trigger per statement (_AD), a key's row trigger (_AU) and a
// TRUNCATE trigger (_AT), each calling a function of its own (suffix and
// "_FN"). Functions go after every trigger that called them.
void dropNumberRuns(const db::Database &db)
{
    QStringList tables = {QStringLiteral("DOCUMENTOS_EN_USO")};
    for (const QString &n : AgencyNumbers(db)) {
        const AgencyTableNames t = ReadAgencyTableNames(db, n);
        tables << db::checkedIdentifier(t.tMov01a) << db::checkedIdentifier(t.tMov01b);
    }
    const auto dropTriggers = [&](std::initializer_list<const char *> suffixes) {
        for (const QString &t : std::as_const(tables))
            for (const char *suffix : suffixes)
                db::dropTrigger(db, t + QStringLiteral("_TRAMOS") + QLatin1String(suffix), t);
    };
    db::run(db, {.sqlite =
                     [&] {
                         dropTriggers({"_AD", "_AU"});
                     },
                 .postgres =
                     [&] {
                         dropTriggers({"", "_AD", "_AU", "_AT"});
                         QStringList functions = {QStringLiteral("TRAMOS_EN_USO_OLVIDA")};
                         for (const QString &t : std::as_const(tables))
                             for (const char *suffix : {"", "_AD", "_AU", "_AT"})
                                 functions
                                     << t + QStringLiteral("_TRAMOS") + QLatin1String(suffix) + QStringLiteral("_FN");
                         for (const QString &f : std::as_const(functions))
                             db.exec(QStringLiteral("DROP FUNCTION IF EXISTS ") + f + QStringLiteral("()"));
                     }});
    db::dropTable(db, QStringLiteral("TRAMOS_EN_USO"));
}

// Before each walk a take reads which sessions hold numbers of the type from
// the counter on, to pass over a gone one's holds: an index by session then
// number lets it step from one session to the next, a few reads whatever
// their holds. It takes the place of the index by number then session, which
// served that read by reading every hold ahead; the key serves the rest.
void documentHoldsBySession(const db::Database &db)
{
    db.exec(QStringLiteral("DROP INDEX IF EXISTS DOCUMENTOS_EN_USO_SESION"));
    db::createIndex(db, QStringLiteral("DOCUMENTOS_EN_USO_POR_SESION"), QStringLiteral("DOCUMENTOS_EN_USO"),
                    QStringLiteral("TABLA, TRANSACCION, SESION, NUMERO"));
}

// A step of an earlier version that is no longer taken: its version stays
// known, so a home that took it is still this program's.
void noLongerTaken(const db::Database &) {}

// The login finds a user by the typed code in lower case (LOWER(CODIGO) = :c):
// an index on the folded code serves it.
void foldedUserIndex(const db::Database &db)
{
    db::createIndex(db, QStringLiteral("USUARIOS_CODIGO_MINUS"), QStringLiteral("USUARIOS"),
                    QStringLiteral("LOWER(CODIGO)"));
}
}  // namespace

void addCoreMigrations(Migrations &out)
{
    out.push_back({100, QStringLiteral("orden espanol del texto"), db::createSpanishCollations});
    out.push_back({101, QStringLiteral("tablas de contabilidad hermana"), siblingTables});
    out.push_back({102, QStringLiteral("sistema, agencias, usuarios, menu y bitacora"), systemTables});
    out.push_back({103, QStringLiteral("arbol del menu y entradas con permisos"), menuRows});
    out.push_back({104, QStringLiteral("correlativos por tipo e ids de reporte"), counterTables});
    out.push_back({117, QStringLiteral("indice de codigos de usuario en minusculas"), foldedUserIndex});
    out.push_back({118, QStringLiteral("sesion de cada corrida de reporte"), runSessions});
    out.push_back({119, QStringLiteral("documentos en uso por estacion"), documentHolds});
    out.push_back({120, QStringLiteral("vigencia de sesiones y toma de documentos en uso"), sessionLeases});
    out.push_back({121, QStringLiteral("sesiones de los documentos en uso por numero"), documentHoldSessions});
    out.push_back({122, QStringLiteral("tramos de numeros en uso"), noLongerTaken});
    out.push_back({123, QStringLiteral("tramos olvidados una vez por sentencia"), noLongerTaken});
    out.push_back({124, QStringLiteral("vigencia de sesiones en un solo reloj"), db::BringLeasesToOneClock});
    out.push_back({125, QStringLiteral("tramos de documentos con encabezado"), noLongerTaken});
    out.push_back({126, QStringLiteral("tramos escritos sin cambios de por medio"), noLongerTaken});
    out.push_back({127, QStringLiteral("sin tramos de numeros en uso"), dropNumberRuns});
    out.push_back({128, QStringLiteral("documentos en uso por sesion"), documentHoldsBySession});
}

}  // namespace tv::core::schema
