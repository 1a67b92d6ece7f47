// Purchases, their costing history, purchase orders, requisitions and
// transfers between warehouses.
#include "core/schema/ddl.h"
#include "core/schema/parts.h"
#include "platform/db/dialect.h"

namespace tv::core::schema {

namespace {
// Creates the purchase headers and lines, the cost history, and the order and requisition tables.
// In the lines the cost-currency mark is an extra L: TOTAL is in the purchase's currency and
// TOTALL in the cost currency, as with TOTAL_NETO and TOTAL_NETOL.
void purchaseTables(const db::Database &db)
{
    // Amounts whose names end in L are in the cost currency, the others in the purchase's.
    ensureTable(db, QStringLiteral("COMPRAS_ENC"),
                {"NUMERO INTEGER NOT NULL PRIMARY KEY",
                 "FECHA %DATETIME%",
                 "PROVEEDOR VARCHAR(10)",
                 "USUARIO VARCHAR(20)",
                 "FACTURA VARCHAR(30)",
                 "FECHA_FACTURA %DATETIME%",
                 "ORDEN VARCHAR(30)",
                 "FECHA_ORDEN %DATETIME%",
                 "MONEDA VARCHAR(5)",
                 "TASA %MONEY% DEFAULT 1",
                 "IMPUESTO VARCHAR(1) DEFAULT 'I'",
                 "ESTADO VARCHAR(1) NOT NULL DEFAULT 'P'",
                 "TIPO VARCHAR(1)",
                 "TOTALM %MONEY% DEFAULT 0",
                 "TOTALL %MONEY% DEFAULT 0",
                 "FECHA_COSTEO %DATETIME%",
                 "USUARIO_COSTEO VARCHAR(20)",
                 "REF_TRANSACCION VARCHAR(5)",
                 "REF_NUMERO INTEGER",
                 "BODEGA VARCHAR(2)",
                 "COSTO VARCHAR(1)",
                 "FECHA_ANULA %DATETIME%",
                 "USUARIO_ANULA VARCHAR(20)"});
    db::createIndex(db, QStringLiteral("COMPRAS_ENC_FEC"), QStringLiteral("COMPRAS_ENC"), QStringLiteral("FECHA"));
    db::createIndex(db, QStringLiteral("COMPRAS_ENC_PROV"), QStringLiteral("COMPRAS_ENC"), QStringLiteral("PROVEEDOR"));
    // IDTABLA identifies a line, because NUMERO and CODIGO are not declared unique and an article
    // may appear twice in a purchase. SALDO and the old and new cost columns have no default: they
    // stay NULL until written, which differs from a cost of 0, whereas quantities, prices and
    // totals start at 0.
    ensureTable(db, QStringLiteral("COMPRAS_DET"),
                {"IDTABLA %ID%", "NUMERO INTEGER NOT NULL", "FECHA %DATETIME%", "CODIGO VARCHAR(20) NOT NULL",
                 "CANTIDAD %MONEY% DEFAULT 0", "PRECIO %MONEY% DEFAULT 0", "TOTAL %MONEY% DEFAULT 0",
                 "TASA %MONEY% DEFAULT 1", "TOTALL %MONEY% DEFAULT 0", "TOTAL_NETOL %MONEY% DEFAULT 0",
                 "TOTAL_NETO %MONEY% DEFAULT 0", "SALDO %MONEY%", "COSTO_ANTERIOR %MONEY%", "COSTO_ANTERIORL %MONEY%",
                 "NUEVO_COSTO %MONEY%", "NUEVO_COSTOL %MONEY%"});
    // NUMERO comes first, so the index finds all lines of a purchase as well as one article in it.
    db::createIndex(db, QStringLiteral("COMPRAS_DET_NUM"), QStringLiteral("COMPRAS_DET"),
                    QStringLiteral("NUMERO, CODIGO"));
    // Holds the cost before and after a change, in both currencies, with its date and user. There
    // is no purchase number, so a row cannot be joined to the purchase behind it by key. The costs
    // may be NULL, so a reader must allow for a row without a previous cost.
    ensureTable(db, QStringLiteral("HISTORIAL_COSTOS"),
                {"IDTABLA %ID%", "CODIGO VARCHAR(20) NOT NULL", "COSTO_ANTERIOR %MONEY%", "COSTO_ANTERIORL %MONEY%",
                 "COSTO_ACTUAL %MONEY%", "COSTO_ACTUALL %MONEY%", "FECHA %DATETIME%", "USUARIO VARCHAR(20)"});
    // Gives an article's cost changes in date order; the latest one is at the end of its CODIGO
    // group.
    db::createIndex(db, QStringLiteral("HISTORIAL_COSTOS_COD"), QStringLiteral("HISTORIAL_COSTOS"),
                    QStringLiteral("CODIGO, FECHA"));

    // Purchase orders and requisitions are kept outside the program and only read.
    ensureTable(db, QStringLiteral("COT_ENC"),
                {"NUMERO INTEGER NOT NULL PRIMARY KEY", "OC VARCHAR(20)", "FECHA_OC %DATETIME%", "ESTADO VARCHAR(2)",
                 "TIPO VARCHAR(1)", "PROVEEDOR VARCHAR(10)", "MONEDA VARCHAR(5)", "TIPO_PRECIO VARCHAR(30)",
                 "TIPO_PRECIO_EX VARCHAR(30)", "FORMA_PAGO VARCHAR(30)", "USUARIO VARCHAR(20)",
                 "USUARIO_AUTORIZA VARCHAR(20)"});
    // FECHA_OC may be NULL, and a date range leaves out such orders.
    db::createIndex(db, QStringLiteral("COT_ENC_FEC"), QStringLiteral("COT_ENC"), QStringLiteral("FECHA_OC"));
    // The lines refer to COT_ENC by NUMERO without a foreign key, so a reader that needs the
    // header must cope with a line that has none.
    ensureTable(db, QStringLiteral("COT_DET"),
                {"IDTABLA %ID%", "NUMERO INTEGER NOT NULL", "CODIGO VARCHAR(20) NOT NULL", "CANTIDAD %MONEY% DEFAULT 0",
                 "PRECIO %MONEY% DEFAULT 0"});
    db::createIndex(db, QStringLiteral("COT_DET_NUM"), QStringLiteral("COT_DET"), QStringLiteral("NUMERO"));
    ensureTable(db, QStringLiteral("REQ_ENC"),
                {"NUMERO INTEGER NOT NULL PRIMARY KEY", "FECHA %DATETIME%", "USUARIO VARCHAR(20)", "ESTADO VARCHAR(2)",
                 "CLIENTE VARCHAR(10)", "FECHA_ENTREGA %DATETIME%"});
}

// Uses none of the tables from purchaseTables, so the two steps do not depend on each other.
void transferTables(const db::Database &db)
{
    // Both warehouses are required, so a transfer cannot be saved with one side still open. That
    // the two differ is not checked by the table. A row saved without ESTADO starts at 'P'.
    ensureTable(db, QStringLiteral("TRASLADOS_ENC"),
                {"NUMERO INTEGER NOT NULL PRIMARY KEY", "FECHA %DATETIME%", "BODEGA_SALIDA VARCHAR(2) NOT NULL",
                 "BODEGA_ENTRADA VARCHAR(2) NOT NULL", "USUARIO VARCHAR(20)",
                 "ESTADO VARCHAR(1) NOT NULL DEFAULT 'P'"});
    db::createIndex(db, QStringLiteral("TRASLADOS_ENC_FEC"), QStringLiteral("TRASLADOS_ENC"), QStringLiteral("FECHA"));
    // A line has one quantity for both sides: 12 units are the 12 that leave BODEGA_SALIDA and the
    // 12 that enter BODEGA_ENTRADA. An insert that omits CANTIDAD stores 0.
    ensureTable(db, QStringLiteral("TRASLADOS_DET"),
                {"IDTABLA %ID%", "NUMERO INTEGER NOT NULL", "CODIGO VARCHAR(20) NOT NULL",
                 "CANTIDAD %MONEY% DEFAULT 0"});
    db::createIndex(db, QStringLiteral("TRASLADOS_DET_NUM"), QStringLiteral("TRASLADOS_DET"), QStringLiteral("NUMERO"));
}
}  // namespace

void addPurchaseMigrations(Migrations &out)
{
    // New purchase or transfer steps take the next free number in the 1200s, the range parts.h
    // sets aside for them.
    out.push_back(
        {1201, QStringLiteral("compras, historial de costos, ordenes de compra y requisiciones"), purchaseTables});
    out.push_back({1202, QStringLiteral("traslados entre bodegas"), transferTables});
}

}  // namespace tv::core::schema
