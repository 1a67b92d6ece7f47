// Partner and reference catalogues: clients, suppliers, sellers and the
// inventory transaction types.
#include "core/schema/ddl.h"
#include "core/schema/parts.h"
#include "platform/db/dialect.h"

namespace tv::core::schema {

namespace {
void partnerTables(const db::Database &db)
{
    ensureTable(db, QStringLiteral("CLIENTES"),
                {"CODIGO VARCHAR(10) NOT NULL PRIMARY KEY", "NOMBRE VARCHAR(50) NOT NULL DEFAULT ''",
                 "RAZON VARCHAR(50)", "DIRECCION VARCHAR(100)", "TELEFONO VARCHAR(20)", "FAX VARCHAR(20)",
                 "NIT VARCHAR(20)", "MAIL VARCHAR(50)", "GIRO VARCHAR(50)", "RETENEDOR INTEGER DEFAULT 0",
                 "LIMITE %MONEY% DEFAULT 0", "AUTORIZA INTEGER DEFAULT 2", "JURIDICO VARCHAR(1) DEFAULT 'N'",
                 "DIAS INTEGER DEFAULT 0", "VENDEDOR VARCHAR(5)", "PAGOS VARCHAR(50)", "FINANCIERO VARCHAR(50)",
                 "GENERAL VARCHAR(50)", "DIA_PAGO VARCHAR(6)", "PREAUT INTEGER DEFAULT 0", "USUARIO VARCHAR(20)",
                 "FECHA_AUT %DATETIME%", "SALDO %MONEY% DEFAULT 0", "Export VARCHAR(1)"});
    db::createIndex(db, QStringLiteral("CLIENTES_NOMBRE"), QStringLiteral("CLIENTES"), QStringLiteral("NOMBRE"));
    db::createIndex(db, QStringLiteral("CLIENTES_VEND"), QStringLiteral("CLIENTES"), QStringLiteral("VENDEDOR"));

    ensureTable(db, QStringLiteral("PROVEEDORES"),
                {"CODIGO VARCHAR(10) NOT NULL PRIMARY KEY", "NOMBRE VARCHAR(50) NOT NULL DEFAULT ''",
                 "RAZON VARCHAR(50)", "DIRECCION VARCHAR(50)", "TELEFONO VARCHAR(20)", "FAX VARCHAR(20)",
                 "NIT VARCHAR(20)", "MAIL VARCHAR(50)", "CONTACTO VARCHAR(50)", "TIPO VARCHAR(1) DEFAULT 'L'"});
    db::createIndex(db, QStringLiteral("PROVEEDORES_NOMBRE"), QStringLiteral("PROVEEDORES"), QStringLiteral("NOMBRE"));

    ensureTable(db, QStringLiteral("VENDEDORES"),
                {"CODIGO VARCHAR(5) NOT NULL PRIMARY KEY", "NOMBRE VARCHAR(50) NOT NULL DEFAULT ''",
                 "DIRECCION VARCHAR(50)", "TELEFONO VARCHAR(50)", "CELULAR VARCHAR(20)", "BEEPER VARCHAR(20)",
                 "MAIL VARCHAR(20)", "COMISION %MONEY% DEFAULT 0"});

    ensureTable(db, QStringLiteral("TRANSACCIONES"),
                {"CODIGO VARCHAR(5) NOT NULL PRIMARY KEY", "NOMBRE VARCHAR(50) NOT NULL DEFAULT ''",
                 "INICIALES VARCHAR(5)", "TIPO INTEGER DEFAULT 1", "PRECIO INTEGER DEFAULT 1",
                 "PEDIDO INTEGER DEFAULT 0", "VISIBLE INTEGER DEFAULT 1", "ESPECIAL VARCHAR(1)", "TIPO_A VARCHAR(1)",
                 "prnFacturas VARCHAR(100)", "prnPedidos VARCHAR(100)"});
}
} // namespace

void addPartnerMigrations(Migrations &out)
{
    out.push_back({301, QStringLiteral("clientes, proveedores, vendedores y transacciones"), partnerTables});
}

} // namespace tv::core::schema
