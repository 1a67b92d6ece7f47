// Express sales orders: order series, counter clients and the voided
// invoice log. (The order headers and lines are per agency: agency.cpp.)
#include "core/schema/ddl.h"
#include "core/schema/parts.h"
#include "platform/db/dialect.h"

namespace tv::core::schema {

using namespace Qt::StringLiterals;

namespace {
void orderTables(const db::Database &db)
{
    ensureTable(db, QStringLiteral("SERIES_PEDIDOS"),
                {"SERIE_PEDIDO VARCHAR(5) NOT NULL PRIMARY KEY", "Descripcion VARCHAR(50) NOT NULL DEFAULT ''",
                 "TIPO_PEDIDO VARCHAR(1) NOT NULL DEFAULT 'E'", "CORRELATIVO INTEGER NOT NULL DEFAULT 1",
                 "TRANSACCION VARCHAR(5)", "LINEAS_PEDIDO INTEGER NOT NULL DEFAULT 0", "Sucursal VARCHAR(1)",
                 "Moneda VARCHAR(5)"});
    // Counter clients: the first four columns are read by position.
    ensureTable(db, QStringLiteral("CLIENTES_MOSTRADOR"),
                {"CODIGO INTEGER NOT NULL PRIMARY KEY", "NIT VARCHAR(20)", "NOMBRE VARCHAR(50)",
                 "DIRECCION VARCHAR(50)"});
    db::createIndex(db, QStringLiteral("CLIENTES_MOSTRADOR_NIT"), QStringLiteral("CLIENTES_MOSTRADOR"),
                    QStringLiteral("NIT"));
    ensureTable(db, QStringLiteral("REGISTROS_ANULADOS"),
                {"ID %ID%", "USUARIO VARCHAR(20)", "TRANSACCION VARCHAR(5)", "NUMERO INTEGER", "FECHA %DATETIME%",
                 "BODEGA VARCHAR(2)"});
}

// The pre-authorised credit of a client is an amount (1500.5), not a whole number.
void preAuthorisedAmount(const db::Database &db)
{
    db::run(db, {.sqlite =
                     [&] {
                         // SQLite cannot change a column's type: the column is rebuilt.
                         db::execDdl(db, u"ALTER TABLE CLIENTES ADD COLUMN PREAUT_M %MONEY% DEFAULT 0"_s);
                         db.exec(u"UPDATE CLIENTES SET PREAUT_M = PREAUT"_s);
                         db.exec(u"ALTER TABLE CLIENTES DROP COLUMN PREAUT"_s);
                         db.exec(u"ALTER TABLE CLIENTES RENAME COLUMN PREAUT_M TO PREAUT"_s);
                     },
                 .postgres = [&] { db::execDdl(db, u"ALTER TABLE CLIENTES ALTER COLUMN PREAUT TYPE %MONEY%"_s); }});
}
}  // namespace

void addOrderMigrations(Migrations &out)
{
    out.push_back({701, QStringLiteral("series de pedidos, clientes de mostrador, facturas anuladas"), orderTables});
    out.push_back({702, QStringLiteral("credito preautorizado como monto"), preAuthorisedAmount});
}

}  // namespace tv::core::schema
