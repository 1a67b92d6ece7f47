// Report work tables: rows a report run writes under its run id (WRK...,
// column IDREPORTE) or under a work-row stamp (WArt02, WArt04), read by the
// layout and deleted when it closes.
#include "core/schema/ddl.h"
#include "core/schema/parts.h"
#include "platform/db/dialect.h"

namespace tv::core::schema {

namespace {
// Names the index after the table, as in WRKEDOCTA_RUN, so a table can have only one index made
// this way. The run id or stamp must come first in the columns, since rows are selected and
// removed by it.
void runIndex(const db::Database &db, const char *table, const char *columns)
{
    const QString t = QString::fromLatin1(table);
    db::createIndex(db, t + QStringLiteral("_RUN"), t, QString::fromLatin1(columns));
}

// Rows of several runs stand side by side in these tables, and the run tables have no primary key.
// Each read and delete must therefore filter by IDREPORTE, or one user's report would show or
// remove another's rows.
void receivableWorkTables(const db::Database &db)
{
    ensureTable(db, QStringLiteral("WRKANTIKENC"),
                {"IDREPORTE VARCHAR(20) NOT NULL", "CLIENTE VARCHAR(10) NOT NULL", "NOMBRE VARCHAR(50)"});
    runIndex(db, "WRKANTIKENC", "IDREPORTE, CLIENTE");
    ensureTable(db, QStringLiteral("WRKANTIKDET"),
                {"IDREPORTE VARCHAR(20) NOT NULL", "CLIENTE VARCHAR(10) NOT NULL", "TRANSACCION VARCHAR(5)",
                 "NUMERO INTEGER", "FECHA %DATETIME%", "FVENCIMIENTO %DATETIME%", "SALDO %MONEY% DEFAULT 0",
                 "TCORRIENTE %MONEY% DEFAULT 0", "T30 %MONEY% DEFAULT 0", "T60 %MONEY% DEFAULT 0",
                 "T90 %MONEY% DEFAULT 0", "T120 %MONEY% DEFAULT 0", "POSTFE %MONEY% DEFAULT 0", "DIAS INTEGER",
                 "DIAS_EMITIDA INTEGER", "DIAS_VENCIDA INTEGER"});
    // With the due date last, one client's documents within a run can be read from the oldest due
    // date onwards.
    runIndex(db, "WRKANTIKDET", "IDREPORTE, CLIENTE, FVENCIMIENTO");
    ensureTable(db, QStringLiteral("WRKPORAPLICARENC"),
                {"IDREPORTE VARCHAR(20) NOT NULL", "CODIGO VARCHAR(10) NOT NULL", "NOMBRE VARCHAR(50)",
                 "VENDEDOR VARCHAR(5)", "SALDO %MONEY% DEFAULT 0"});
    runIndex(db, "WRKPORAPLICARENC", "IDREPORTE, CODIGO");
    ensureTable(db, QStringLiteral("WRKEDOCTA"),
                {"IDREPORTE VARCHAR(20) NOT NULL", "CLIENTE VARCHAR(10) NOT NULL", "IDTABLA INTEGER",
                 "TRANSACCION VARCHAR(5)", "NUMERO INTEGER", "FECHA_E %DATETIME%", "FECHA_V %DATETIME%",
                 "REF VARCHAR(30)", "CARGO %MONEY% DEFAULT 0", "ABONO %MONEY% DEFAULT 0", "SALDO %MONEY% DEFAULT 0",
                 "SALDO_I %MONEY% DEFAULT 0", "SALDO_F %MONEY% DEFAULT 0"});
    // IDTABLA is a plain integer here, not the automatic %ID% of other tables, so the report has
    // to number the lines itself. As the last index column it gives their order within a client.
    runIndex(db, "WRKEDOCTA", "IDREPORTE, CLIENTE, IDTABLA");
    ensureTable(db, QStringLiteral("WRKVALES"),
                {"IDREPORTE VARCHAR(20) NOT NULL", "CLIENTE VARCHAR(10) NOT NULL", "NUMERO INTEGER",
                 "FECHA_VALE %DATETIME%", "FECHA_DEVOLUCION %DATETIME%", "FACTURA VARCHAR(30)", "CODIGO VARCHAR(20)",
                 "DESCRIPCION VARCHAR(50)", "CANTIDAD %MONEY% DEFAULT 0", "DEVUELTOS %MONEY% DEFAULT 0",
                 "SALDO %MONEY% DEFAULT 0", "SALDOMON %MONEY% DEFAULT 0"});
    // The index has no column to order a client's rows, so a layout that needs an order must ask
    // for it in its query.
    runIndex(db, "WRKVALES", "IDREPORTE, CLIENTE");

    // The two document directions of the movement summary (fixed rows, no run id).
    ensureTable(db, QStringLiteral("WRKTIPOSCXC"),
                {"TIPO VARCHAR(1) NOT NULL PRIMARY KEY", "DESCRIPCION VARCHAR(50) NOT NULL DEFAULT ''"});
    // TIPO is the column that decides whether the row is already there; DESCRIPCION is not
    // compared. Running the step again thus does not collide with the primary key.
    insertIfMissing(db, QStringLiteral("WRKTIPOSCXC"), {QStringLiteral("TIPO")},
                    {{QStringLiteral("TIPO"), QStringLiteral("C")},
                     {QStringLiteral("DESCRIPCION"), QStringLiteral("CARGOS")}});
    // These two rows belong to no run, so the clean-up that follows a report must leave this table
    // alone.
    insertIfMissing(db, QStringLiteral("WRKTIPOSCXC"), {QStringLiteral("TIPO")},
                    {{QStringLiteral("TIPO"), QStringLiteral("A")},
                     {QStringLiteral("DESCRIPCION"), QStringLiteral("ABONOS")}});

    // Aging of one client's open invoices under a work-row stamp; one bucket filled per row.
    ensureTable(db, QStringLiteral("WArt04"),
                {"idTabla VARCHAR(20) NOT NULL", "NUMERO INTEGER", "Fecha %DATETIME%", "FVencimiento %DATETIME%",
                 "d30 %MONEY%", "d60 %MONEY%", "d90 %MONEY%", "DMas %MONEY%"});
    // idTabla is the text stamp of the run, not a row number. The buckets have no default, so
    // those not filled stay null: with d60 = 100 and the rest null, SUM(d60) counts 100, but d30 +
    // d60 on that row gives null.
    runIndex(db, "WArt04", "idTabla");
}

// Unlike the buckets of WArt04, the amounts here default to 0, so they can be added across a row
// without a null test.
void inventoryWorkTables(const db::Database &db)
{
    // Seller commission rows under a work-row stamp.
    ensureTable(db, QStringLiteral("WArt02"),
                {"IdTabla VARCHAR(20) NOT NULL", "Factura INTEGER", "Fecha %DATETIME%", "Total %MONEY% DEFAULT 0",
                 "Valor %MONEY% DEFAULT 0", "Descuento %MONEY% DEFAULT 0", "Iva %MONEY% DEFAULT 0",
                 "Cliente VARCHAR(50)", "Comision %MONEY% DEFAULT 0"});
    runIndex(db, "WArt02", "IdTabla");
}
}  // namespace

// The numbers lie above those of the receivable tables, but the work tables do not refer to them,
// as they hold copied values.
void addReportMigrations(Migrations &out)
{
    out.push_back({1501, QStringLiteral("tablas de trabajo de reportes de cuentas por cobrar"), receivableWorkTables});
    out.push_back({1601, QStringLiteral("tablas de trabajo de reportes de inventario"), inventoryWorkTables});
}

}  // namespace tv::core::schema
