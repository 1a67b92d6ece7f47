// Closing and physical inventory: count lines, costable transactions, the
// cost review list, year-end balances and the cost repair's work rows.
#include "core/schema/ddl.h"
#include "core/schema/parts.h"
#include "platform/db/dialect.h"

namespace tv::core::schema {

namespace {
void closingTables(const db::Database &db)
{
    // Count lines of every agency; a document is the rows of one NUMERO.
    ensureTable(db, QStringLiteral("INVENTARIOS"),
                {"ID %ID%", "AGENCIA VARCHAR(2) NOT NULL", "NUMERO INTEGER NOT NULL", "FECHA %DATETIME%",
                 "CODIGO VARCHAR(20) NOT NULL", "CANTIDAD %MONEY% DEFAULT 0", "SALDO %MONEY% DEFAULT 0",
                 "COSTO %MONEY% DEFAULT 0", "AJUSTADO INTEGER DEFAULT 0", "TRAN_AJUSTA VARCHAR(5)",
                 "NUM_AJUSTA INTEGER"});
    db::createIndex(db, QStringLiteral("INVENTARIOS_NUM"), QStringLiteral("INVENTARIOS"), QStringLiteral("NUMERO"));
    db::createIndex(db, QStringLiteral("INVENTARIOS_AGE"), QStringLiteral("INVENTARIOS"),
                    QStringLiteral("AGENCIA, NUMERO"));
    ensureTable(db, QStringLiteral("COSTEABLES"), {"TRANSACCION VARCHAR(5) NOT NULL PRIMARY KEY"});
    ensureTable(db, QStringLiteral("CLAVOS"),
                {"CODIGO VARCHAR(20)", "DESCRIPCION VARCHAR(50)", "FECHA %DATETIME%", "TRANSAC VARCHAR(5)",
                 "NUMERO INTEGER", "COSTO %MONEY%"});
    ensureTable(db, QStringLiteral("FINDIC"),
                {"CODIGO VARCHAR(20) NOT NULL PRIMARY KEY", "SALDOFINAL %MONEY% DEFAULT 0",
                 "SALDOFINALQ %MONEY% DEFAULT 0"});
    ensureTable(db, QStringLiteral("WART05"),
                {"IDTABLA VARCHAR(20) NOT NULL", "CODIGO VARCHAR(20) NOT NULL", "CANTIDAD %MONEY% DEFAULT 0",
                 "COSTO %MONEY% DEFAULT 0"});
    db::createIndex(db, QStringLiteral("WART05_RUN"), QStringLiteral("WART05"), QStringLiteral("IDTABLA, CODIGO"));
    // Counted quantity and its variation per article over the count lines.
    replaceView(db, QStringLiteral("qrFisico"),
                QStringLiteral("SELECT I.CODIGO AS Codigo, A.DESCRIPCION AS DESCRIPCION, SUM(I.CANTIDAD) AS Cantidad, "
                               "SUM(I.CANTIDAD - I.SALDO) AS Variacion FROM INVENTARIOS I "
                               "LEFT JOIN ARTICULOS A ON A.CODIGO = I.CODIGO GROUP BY I.CODIGO, A.DESCRIPCION"));
}
}  // namespace

void addClosingMigrations(Migrations &out)
{
    out.push_back({1401, QStringLiteral("inventario fisico, costeables y reparaciones"), closingTables});
}

}  // namespace tv::core::schema
