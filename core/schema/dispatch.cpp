// Dispatch: drivers, vehicles, routes and container vouchers.
#include "core/schema/ddl.h"
#include "core/schema/parts.h"
#include "platform/db/dialect.h"

namespace tv::core::schema {

using namespace Qt::StringLiterals;

namespace {
// Builds the dispatch tables in their first form and runs as migration 1301. VALES_DET gets no ID
// column here; voucherLineIds adds it in 1310, which is the pattern for changing one of these
// tables later.
void dispatchTables(const db::Database &db)
{
    // CODIGO is as wide as DESPACHOS_ENC.PILOTO, and the code of VEHICULOS as wide as VEHICULO
    // there. No foreign key ties them, so the database accepts a route whose driver or vehicle
    // code has no row.
    ensureTable(db, QStringLiteral("PILOTOS"),
                {"CODIGO VARCHAR(5) NOT NULL PRIMARY KEY", "NOMBRE VARCHAR(50) NOT NULL DEFAULT ''",
                 "DIRECCION VARCHAR(50)", "TELEFONOS VARCHAR(50)", "LICENCIA VARCHAR(50)", "VENCE %DATETIME%"});
    ensureTable(db, QStringLiteral("VEHICULOS"),
                {"CODIGO VARCHAR(10) NOT NULL PRIMARY KEY", "MARCA VARCHAR(20)", "MODELO INTEGER", "PLACA VARCHAR(20)",
                 "CHASIS VARCHAR(50)", "MOTOR VARCHAR(50)"});
    // NUMERO has no %ID%, so the code that inserts a route must supply its number. A row saved
    // without ESTADO starts at 'P'.
    ensureTable(db, QStringLiteral("DESPACHOS_ENC"),
                {"NUMERO INTEGER NOT NULL PRIMARY KEY", "FECHA %DATETIME%", "DESCRIPCION VARCHAR(50)",
                 "ESTADO VARCHAR(1) NOT NULL DEFAULT 'P'", "FACTURAS INTEGER", "BULTOS %MONEY%", "PILOTO VARCHAR(5)",
                 "VEHICULO VARCHAR(10)", "INS1 VARCHAR(100)", "INS2 VARCHAR(100)", "INS3 VARCHAR(100)",
                 "INS4 VARCHAR(100)", "INS5 VARCHAR(100)"});
    db::createIndex(db, QStringLiteral("DESPACHOS_ENC_EST"), QStringLiteral("DESPACHOS_ENC"), QStringLiteral("ESTADO"));
    // Invoices on a route, listed in ID order.
    ensureTable(db, QStringLiteral("DESPACHOS_DET"),
                {"ID %ID%", "NUMERO INTEGER NOT NULL", "FACTURA VARCHAR(30) NOT NULL", "BULTOS %MONEY% DEFAULT 0"});
    db::createIndex(db, QStringLiteral("DESPACHOS_DET_NUM"), QStringLiteral("DESPACHOS_DET"), QStringLiteral("NUMERO"));
    // Finds the route from an invoice; the index on NUMERO above serves the opposite direction.
    db::createIndex(db, QStringLiteral("DESPACHOS_DET_FAC"), QStringLiteral("DESPACHOS_DET"),
                    QStringLiteral("FACTURA"));
    // Packing-list rows: the lines of each invoice on the route.
    ensureTable(db, QStringLiteral("DESPACHOS_PRO"),
                {"ID %ID%", "NUMERO INTEGER NOT NULL", "FACTURA VARCHAR(30)", "CODIGO VARCHAR(20) NOT NULL",
                 "CANTIDAD %MONEY% DEFAULT 0"});
    // With NUMERO first, one index serves a whole route as well as a single invoice on it, but not
    // a search by FACTURA alone.
    db::createIndex(db, QStringLiteral("DESPACHOS_PRO_NUM"), QStringLiteral("DESPACHOS_PRO"),
                    QStringLiteral("NUMERO, FACTURA"));

    // FACTURA is an integer here and text in DESPACHOS_DET, so PostgreSQL needs a cast to compare
    // the two.
    ensureTable(db, QStringLiteral("VALES_ENC"),
                {"NUMERO INTEGER NOT NULL PRIMARY KEY", "FECHA_VALE %DATETIME%", "FECHA_ENTREGA %DATETIME%",
                 "FECHA_DEVOLUCION %DATETIME%", "CLIENTE VARCHAR(10) NOT NULL",
                 "ESTADO VARCHAR(1) NOT NULL DEFAULT 'I'", "USUARIO VARCHAR(20)", "TRANSACCION VARCHAR(5)",
                 "FACTURA INTEGER", "SERIE_PEDIDO VARCHAR(5)", "NUMERO_PEDIDO INTEGER"});
    db::createIndex(db, QStringLiteral("VALES_ENC_CLI"), QStringLiteral("VALES_ENC"), QStringLiteral("CLIENTE"));
    // The quantity still out on a line is CANTIDAD - DEVUELTOS.
    ensureTable(db, QStringLiteral("VALES_DET"),
                {"NUMERO INTEGER NOT NULL", "CODIGO VARCHAR(20) NOT NULL", "CANTIDAD %MONEY% DEFAULT 0",
                 "PRECIO %MONEY% DEFAULT 0", "TOTAL %MONEY% DEFAULT 0", "DEVUELTOS %MONEY% NOT NULL DEFAULT 0"});
    db::createIndex(db, QStringLiteral("VALES_DET_NUM"), QStringLiteral("VALES_DET"), QStringLiteral("NUMERO, CODIGO"));
    // Returns are kept as dated rows beside the running DEVUELTOS. They name the voucher and the
    // container code but not the voucher line, so two lines with the same code cannot be told
    // apart from here.
    ensureTable(db, QStringLiteral("VALES_DEV"),
                {"ID %ID%", "NUMERO INTEGER NOT NULL", "FECHA %DATETIME%", "CODIGO VARCHAR(20) NOT NULL",
                 "CANTIDAD %MONEY% DEFAULT 0", "CLIENTE VARCHAR(10)"});
    db::createIndex(db, QStringLiteral("VALES_DEV_NUM"), QStringLiteral("VALES_DEV"), QStringLiteral("NUMERO"));
}

// SQLite adds no auto-numbered key to a table that exists: the lines move to
// a new table in their order.
void rebuildVoucherLinesWithIds(const db::Database &db)
{
    // SQLite keeps an index attached to a renamed table under its old name, so the name is
    // released before the new table needs it.
    db.exec(QStringLiteral("DROP INDEX IF EXISTS VALES_DET_NUM"));
    db.exec(QStringLiteral("ALTER TABLE VALES_DET RENAME TO VALES_DET_OLD"));
    // These columns repeat those of dispatchTables with ID in front; a column left out here or in
    // the copy below would lose its data.
    ensureTable(db, QStringLiteral("VALES_DET"),
                {"ID %ID%", "NUMERO INTEGER NOT NULL", "CODIGO VARCHAR(20) NOT NULL", "CANTIDAD %MONEY% DEFAULT 0",
                 "PRECIO %MONEY% DEFAULT 0", "TOTAL %MONEY% DEFAULT 0", "DEVUELTOS %MONEY% NOT NULL DEFAULT 0"});
    // ID is left out of the insert so that the database numbers the lines: rows with rowid 3, 7
    // and 8 become 1, 2 and 3.
    db.exec(
        QStringLiteral("INSERT INTO VALES_DET(NUMERO, CODIGO, CANTIDAD, PRECIO, TOTAL, DEVUELTOS) "
                       "SELECT NUMERO, CODIGO, CANTIDAD, PRECIO, TOTAL, DEVUELTOS FROM VALES_DET_OLD ORDER BY rowid"));
    db.exec(QStringLiteral("DROP TABLE VALES_DET_OLD"));
    db::createIndex(db, QStringLiteral("VALES_DET_NUM"), QStringLiteral("VALES_DET"), QStringLiteral("NUMERO, CODIGO"));
}

// A return raises exactly one voucher line: each line gets its own id, also
// when a voucher holds the same container twice.
void voucherLineIds(const db::Database &db)
{
    // A table that already has ID is left alone. Without this test a second run would renumber the
    // lines on SQLite and fail on the existing column on PostgreSQL.
    if (columnsOf(db, QStringLiteral("VALES_DET")).contains(QStringLiteral("ID"))) return;
    db::run(db, {.sqlite = [&] { rebuildVoucherLinesWithIds(db); },
                 .postgres = [&] { db::execDdl(db, u"ALTER TABLE VALES_DET ADD COLUMN ID %ID%"_s); }});
}
}  // namespace

void addDispatchMigrations(Migrations &out)
{
    out.push_back({1301, QStringLiteral("pilotos, vehiculos, rutas y vales de envases"), dispatchTables});
    // Must follow 1301, which creates the VALES_DET that this step alters.
    out.push_back({1310, QStringLiteral("id de las lineas de vales de envases"), voucherLineIds});
}

}  // namespace tv::core::schema
