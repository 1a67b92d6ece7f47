// Partner and reference catalogues: clients, suppliers, sellers and the
// inventory transaction types.
#include "core/schema/ddl.h"
#include "core/schema/parts.h"
#include "platform/db/dialect.h"

namespace tv::core::schema {

namespace {
// Creates the catalogues in their first form; later migrations build on it. Migration 702 turns
// PREAUT from a whole number into an amount, and 303 replaces both name indexes.
void partnerTables(const db::Database &db)
{
    // Read this table by column name, not by position: on SQLite, migration 702 drops PREAUT and
    // adds it again behind the other columns, while PostgreSQL changes it in place. The defaults
    // apply only when an insert omits the column; an explicit NULL is stored as NULL.
    ensureTable(db, QStringLiteral("CLIENTES"),
                {"CODIGO VARCHAR(10) NOT NULL PRIMARY KEY",
                 "NOMBRE VARCHAR(50) NOT NULL DEFAULT ''",
                 "RAZON VARCHAR(50)",
                 "DIRECCION VARCHAR(100)",
                 "TELEFONO VARCHAR(20)",
                 "FAX VARCHAR(20)",
                 "NIT VARCHAR(20)",
                 "MAIL VARCHAR(50)",
                 "GIRO VARCHAR(50)",
                 "RETENEDOR INTEGER DEFAULT 0",
                 "LIMITE %MONEY% DEFAULT 0",
                 "AUTORIZA INTEGER DEFAULT 2",
                 "JURIDICO VARCHAR(1) DEFAULT 'N'",
                 "DIAS INTEGER DEFAULT 0",
                 "VENDEDOR VARCHAR(5)",
                 "PAGOS VARCHAR(50)",
                 "FINANCIERO VARCHAR(50)",
                 "GENERAL VARCHAR(50)",
                 "DIA_PAGO VARCHAR(6)",
                 "PREAUT INTEGER DEFAULT 0",
                 "USUARIO VARCHAR(20)",
                 "FECHA_AUT %DATETIME%",
                 "SALDO %MONEY% DEFAULT 0",
                 "Export VARCHAR(1)"});
    db::createIndex(db, QStringLiteral("CLIENTES_NOMBRE"), QStringLiteral("CLIENTES"), QStringLiteral("NOMBRE"));
    // Finds the clients of one seller. VENDEDOR has the width of VENDEDORES.CODIGO but no foreign
    // key, so a seller's row can be deleted while clients still carry the code.
    db::createIndex(db, QStringLiteral("CLIENTES_VEND"), QStringLiteral("CLIENTES"), QStringLiteral("VENDEDOR"));

    // DIRECCION holds 50 characters here against 100 for clients. PostgreSQL refuses a longer
    // text, while SQLite does not enforce the length.
    ensureTable(db, QStringLiteral("PROVEEDORES"),
                {"CODIGO VARCHAR(10) NOT NULL PRIMARY KEY", "NOMBRE VARCHAR(50) NOT NULL DEFAULT ''",
                 "RAZON VARCHAR(50)", "DIRECCION VARCHAR(50)", "TELEFONO VARCHAR(20)", "FAX VARCHAR(20)",
                 "NIT VARCHAR(20)", "MAIL VARCHAR(50)", "CONTACTO VARCHAR(50)", "TIPO VARCHAR(1) DEFAULT 'L'"});
    db::createIndex(db, QStringLiteral("PROVEEDORES_NOMBRE"), QStringLiteral("PROVEEDORES"), QStringLiteral("NOMBRE"));

    ensureTable(db, QStringLiteral("VENDEDORES"),
                {"CODIGO VARCHAR(5) NOT NULL PRIMARY KEY", "NOMBRE VARCHAR(50) NOT NULL DEFAULT ''",
                 "DIRECCION VARCHAR(50)", "TELEFONO VARCHAR(50)", "CELULAR VARCHAR(20)", "BEEPER VARCHAR(20)",
                 "MAIL VARCHAR(20)", "COMISION %MONEY% DEFAULT 0"});

    // CODIGO is five characters wide, like the TRANSACCION columns of the vouchers and order
    // series that carry such a code.
    ensureTable(db, QStringLiteral("TRANSACCIONES"),
                {"CODIGO VARCHAR(5) NOT NULL PRIMARY KEY", "NOMBRE VARCHAR(50) NOT NULL DEFAULT ''",
                 "INICIALES VARCHAR(5)", "TIPO INTEGER DEFAULT 1", "PRECIO INTEGER DEFAULT 1",
                 "PEDIDO INTEGER DEFAULT 0", "VISIBLE INTEGER DEFAULT 1", "ESPECIAL VARCHAR(1)", "TIPO_A VARCHAR(1)",
                 "prnFacturas VARCHAR(100)", "prnPedidos VARCHAR(100)"});
}

// What hangs off a client: payment forms, billing names and notes.
void clientSideTables(const db::Database &db)
{
    ensureTable(db, QStringLiteral("CXC_FORMASPAGO"),
                {"CODIGO INTEGER NOT NULL PRIMARY KEY", "DESCRIPCION VARCHAR(50) NOT NULL DEFAULT ''"});
    // The position in this list fixes the stored code: EFECTIVO is 1 and TARJETA DE CREDITO is 5.
    // Add new forms at the end and raise the loop's limit with them; inserting one in the middle
    // would shift the codes after it.
    const char *forms[] = {"EFECTIVO", "CHEQUE", "DEPOSITO BANCARIO", "TRANSFERENCIA", "TARJETA DE CREDITO"};
    // Rows are matched by CODIGO alone, so the description plays no part in deciding whether a
    // form is missing. The texts are plain ASCII, which fromLatin1 reads correctly; an accented
    // letter in a UTF-8 source would not survive it.
    for (int i = 0; i < 5; ++i)
        insertIfMissing(db, QStringLiteral("CXC_FORMASPAGO"), {QStringLiteral("CODIGO")},
                        {{QStringLiteral("CODIGO"), i + 1},
                         {QStringLiteral("DESCRIPCION"), QString::fromLatin1(forms[i])}});
    // The pair is the key, so a client can have several payment forms but not the same one twice.
    ensureTable(db, QStringLiteral("CXC_CLIENTEPAGO"), {"CLIENTE VARCHAR(10) NOT NULL", "PAGO INTEGER NOT NULL"},
                {"PRIMARY KEY (CLIENTE, PAGO)"});
    // NUMERO counts within a client: two clients can both have a billing name 1, and a lookup
    // needs both columns.
    ensureTable(db, QStringLiteral("CXC_CLIENTESRAZONES"),
                {"CLIENTE VARCHAR(10) NOT NULL", "NUMERO INTEGER NOT NULL", "RAZON VARCHAR(50)",
                 "DIRECCION VARCHAR(100)", "ENTREGA VARCHAR(100)", "ZONA VARCHAR(2)", "NIT VARCHAR(20)"},
                {"PRIMARY KEY (CLIENTE, NUMERO)"});
    ensureTable(db, QStringLiteral("NOTAS_CLIENTES"),
                {"ID %ID%", "CLIENTE VARCHAR(10) NOT NULL", "FECHA %DATETIME%", "USUARIO VARCHAR(20)", "NOTA TEXT"});
    // Gives one client's notes in date order without a separate sort.
    db::createIndex(db, QStringLiteral("NOTAS_CLIENTES_CLI"), QStringLiteral("NOTAS_CLIENTES"),
                    QStringLiteral("CLIENTE, FECHA"));
}
// The indexes that give clients and suppliers in name order hold them in the
// Spanish order the listings use.
void spanishNameIndexes(const db::Database &db)
{
    // A query must order by this same expression for the indexes to serve it, so listings should
    // also take it from db::spanish.
    const QString name = db::spanish(QStringLiteral("NOMBRE"));
    // The index exists under this name since migration 301, in plain order, so it is replaced
    // rather than created.
    replaceIndex(db, QStringLiteral("CLIENTES_NOMBRE"), QStringLiteral("CLIENTES"), name);
    replaceIndex(db, QStringLiteral("PROVEEDORES_NOMBRE"), QStringLiteral("PROVEEDORES"), name);
}
// A typed range of names (the catalogues', dialect namesBetween) compares
// whole names in the base-letter collation: indexes in that collation find
// the range's clients and suppliers.
void nameRangeIndexes(const db::Database &db)
{
    // An index serves comparisons only in its own collation, so the Spanish-order indexes cannot
    // answer these ranges. The new ones get names of their own and stand beside them.
    const QString name = QStringLiteral("NOMBRE COLLATE ") + db::kInitialCollation;
    db::createIndex(db, QStringLiteral("CLIENTES_NOMBRE_RANGO"), QStringLiteral("CLIENTES"), name);
    db::createIndex(db, QStringLiteral("PROVEEDORES_NOMBRE_RANGO"), QStringLiteral("PROVEEDORES"), name);
}
}  // namespace

void addPartnerMigrations(Migrations &out)
{
    out.push_back({301, QStringLiteral("clientes, proveedores, vendedores y transacciones"), partnerTables});
    out.push_back({302, QStringLiteral("formas de pago, razones sociales y notas de clientes"), clientSideTables});
    // This step and 304 index tables made by 301, so they must run after it.
    out.push_back({303, QStringLiteral("indices de nombres en orden espanol"), spanishNameIndexes});
    out.push_back({304, QStringLiteral("indices de rangos de nombres"), nameRangeIndexes});
}

}  // namespace tv::core::schema
