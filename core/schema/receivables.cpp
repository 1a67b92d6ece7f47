// Receivables: transaction types, documents, applications, payment means,
// currencies, banks and concepts; deposit slips and advances; post-dated and
// rejected cheques.
#include "core/schema/ddl.h"
#include "core/schema/parts.h"
#include "platform/db/dialect.h"

namespace tv::core::schema {

namespace {
// Wraps db::createIndex so that plain literals can be passed; names and columns must stay within
// Latin-1. unique defaults to false, so duplicates are refused only where a call below passes
// true.
void index(const db::Database &db, const char *name, const char *table, const char *columns, bool unique = false)
{
    db::createIndex(db, QString::fromLatin1(name), QString::fromLatin1(table), QString::fromLatin1(columns), unique);
}

// Tables that the other receivable tables point to by code. The column lists declare no foreign
// keys, so the code that writes or deletes rows has to keep the codes matched.
void referenceTables(const db::Database &db)
{
    // This list is not the whole table: migration 1015 brings in one more column, CH_ANTICIPOS,
    // through advanceReceiptType.
    ensureTable(db, QStringLiteral("MONEDAS"),
                {"CODIGO VARCHAR(5) NOT NULL PRIMARY KEY", "MONEDA VARCHAR(50) NOT NULL DEFAULT ''", "SIGNO VARCHAR(5)",
                 "CH_POSTFECHADOS VARCHAR(5)", "CH_RECHAZADOS VARCHAR(5)"});
    // MONEDA_A alone is the key, so a currency has one row with its current rates. A new rate
    // overwrites the old one and FECHA keeps no history.
    ensureTable(db, QStringLiteral("MONEDAS_TASAS"),
                {"MONEDA_A VARCHAR(5) NOT NULL PRIMARY KEY", "COMPRA %MONEY%", "VENTA %MONEY%", "FECHA %DATETIME%"});
    ensureTable(db, QStringLiteral("BANCOS"),
                {"CODIGO VARCHAR(5) NOT NULL PRIMARY KEY", "BANCO VARCHAR(50) NOT NULL DEFAULT ''"});
    // The company's accounts; CODIGO_BCT is the account's code in the external accounting system.
    ensureTable(db, QStringLiteral("BANCOS_CUENTAS"),
                {"IDTABLA %ID%", "BANCO VARCHAR(5) NOT NULL", "CUENTA VARCHAR(30) NOT NULL",
                 "MONEDA VARCHAR(5) NOT NULL", "CODIGO_BCT VARCHAR(20)"});
    // The same account number may stand at another bank or in another currency, but not twice for
    // one pair. Rows (01, 555, A) and (01, 555, B) live together; a second (01, 555, A) fails.
    index(db, "BANCOS_CUENTAS_CTA", "BANCOS_CUENTAS", "BANCO, CUENTA, MONEDA", true);
    // The unique index above starts with BANCO and is of little help when only the currency is
    // known, hence this one.
    index(db, "BANCOS_CUENTAS_MON", "BANCOS_CUENTAS", "MONEDA");
    // Banks that client cheques are drawn on, by name.
    ensureTable(db, QStringLiteral("BANCOS_SISTEMA"), {"NOMBRE VARCHAR(50) NOT NULL PRIMARY KEY"});
    ensureTable(db, QStringLiteral("CXC_CONCEPTOS"),
                {"CODIGO VARCHAR(5) NOT NULL PRIMARY KEY", "DESCRIPCION VARCHAR(50) NOT NULL DEFAULT ''"});
}

// Creates the transaction types, the documents numbered within a type, and the rows that hang from
// a document. CXC_DET and CXC_PAGOS repeat both MOV_ID and the (type, number) pair of CXC_ENC, so
// a writer must fill the two forms with values of the same document.
void documentTables(const db::Database &db)
{
    // A row inserted with little more than its code is usable through the defaults: CORRELATIVO
    // starts at 1 and TIPO at 'C', the letter that the report table WRKTIPOSCXC labels CARGOS.
    ensureTable(db, QStringLiteral("CXC_TRANSACCIONES"),
                {"CODIGO VARCHAR(5) NOT NULL PRIMARY KEY", "DESCRIPCION VARCHAR(50) NOT NULL DEFAULT ''",
                 "TIPO VARCHAR(1) NOT NULL DEFAULT 'C'", "TIPOCORRELATIVO VARCHAR(1) NOT NULL DEFAULT 'M'",
                 "CORRELATIVO INTEGER NOT NULL DEFAULT 1", "FORMA INTEGER DEFAULT 1",
                 "CONDICION VARCHAR(1) NOT NULL DEFAULT 'M'", "MONEDA VARCHAR(5)", "DESCUENTA VARCHAR(1) DEFAULT 'N'",
                 "CUENTA VARCHAR(15)", "IVA VARCHAR(15)", "CLIENTES VARCHAR(15)", "TIPO2 VARCHAR(1)",
                 "SERIE VARCHAR(10)"});
    // The key is the pair: a type can be given to many users and a user can have many types, but
    // each pairing is stored once.
    ensureTable(db, QStringLiteral("CXC_TRANSACCIONES_USUARIOS"),
                {"CODIGO VARCHAR(5) NOT NULL", "USUARIO VARCHAR(20) NOT NULL"}, {"PRIMARY KEY (CODIGO, USUARIO)"});

    // One row per receivable document; (type, number) is unique and MOV_ID follows from it.
    ensureTable(db, QStringLiteral("CXC_ENC"),
                {"MOV_ID VARCHAR(30) NOT NULL",
                 "CXC_TRANSACCION VARCHAR(5) NOT NULL",
                 "NUMERO INTEGER NOT NULL",
                 "CLIENTE VARCHAR(10)",
                 "FECHA %DATETIME%",
                 "VENCE %DATETIME%",
                 "TIPO VARCHAR(1)",
                 "DESCRIPCION VARCHAR(100)",
                 "VALOR %MONEY% DEFAULT 0",
                 "ABONO %MONEY% DEFAULT 0",
                 "SALDO %MONEY% DEFAULT 0",
                 "USUARIO VARCHAR(20)",
                 "FECHA_INGRESO %DATETIME%",
                 "CONCEPTO VARCHAR(5)",
                 "ESTADO VARCHAR(1)",
                 "MOTIVO VARCHAR(100)",
                 "POSTFE_VAL %MONEY%",
                 "CONTRASENA INTEGER",
                 "FECHA_CONTRASENA %DATETIME%",
                 "FECHA_PAGO %DATETIME%",
                 "ORIGENTRAN VARCHAR(5)",
                 "NUMEROTRAN INTEGER",
                 "POLIZA VARCHAR(20)",
                 "CORTE_VENTA INTEGER"},
                {"PRIMARY KEY (CXC_TRANSACCION, NUMERO)"});
    // A second unique key beside (CXC_TRANSACCION, NUMERO), so that a MOV_ID leads to a single
    // document. If two documents ever derived the same MOV_ID, the second insert would fail.
    index(db, "CXC_ENC_MOVID", "CXC_ENC", "MOV_ID", true);
    // Finds one client's documents already ordered by date. With CLIENTE in front it does not
    // serve a search by date alone, which is what the next index is for.
    index(db, "CXC_ENC_CLI", "CXC_ENC", "CLIENTE, FECHA");
    index(db, "CXC_ENC_FEC", "CXC_ENC", "FECHA");
    index(db, "CXC_ENC_VENCE", "CXC_ENC", "VENCE");
    // Leads from an originating transaction to the documents made from it. It is not unique, so
    // one origin may have several documents, and both columns may be null.
    index(db, "CXC_ENC_ORIGEN", "CXC_ENC", "ORIGENTRAN, NUMEROTRAN");
    // Not unique, so several documents can carry the same CONTRASENA and be fetched together by
    // it.
    index(db, "CXC_ENC_CONTRA", "CXC_ENC", "CONTRASENA");

    // Applications of a paying document to a document paid.
    ensureTable(db, QStringLiteral("CXC_DET"),
                {"IDTABLA %ID%", "MOV_ID VARCHAR(30) NOT NULL", "CXC_TRANSACCION VARCHAR(5) NOT NULL",
                 "NUMERO INTEGER NOT NULL", "CLIENTE VARCHAR(10)", "FECHA %DATETIME%", "CXC_TRANSACCION_ABO VARCHAR(5)",
                 "NUMERO_ABO INTEGER", "ORIGEN_TRANSACCION VARCHAR(5)", "ORIGEN_NUMERO INTEGER",
                 "VALOR %MONEY% DEFAULT 0"});
    // None of the indexes on this table is unique, and only IDTABLA tells rows apart. The same two
    // documents may therefore be linked by more than one row, and an amount applied between them
    // has to be summed rather than read from one row.
    index(db, "CXC_DET_MOVID", "CXC_DET", "MOV_ID");
    index(db, "CXC_DET_DOC", "CXC_DET", "CXC_TRANSACCION, NUMERO");
    // The row names up to three documents as (type, number) pairs. Each pair has its own index, so
    // an application can be found starting from any of them.
    index(db, "CXC_DET_ABO", "CXC_DET", "CXC_TRANSACCION_ABO, NUMERO_ABO");
    index(db, "CXC_DET_ORIGEN", "CXC_DET", "ORIGEN_TRANSACCION, ORIGEN_NUMERO");

    // Payment means of a payment: cash, cheques, deposits.
    ensureTable(db, QStringLiteral("CXC_PAGOS"),
                {"IDTABLA %ID%", "MOV_ID VARCHAR(30) NOT NULL", "CXC_TRANSACCION VARCHAR(5) NOT NULL",
                 "NUMERO INTEGER NOT NULL", "TIPO_PAGO VARCHAR(2) NOT NULL", "MONEDA VARCHAR(5)",
                 "TASA %MONEY% DEFAULT 1", "VALOR %MONEY% DEFAULT 0", "TOTAL %MONEY% DEFAULT 0", "MONTRAN VARCHAR(5)",
                 "BANCO VARCHAR(50)", "NUMERO_EX VARCHAR(30)", "NUMERO_DEPOSITO INTEGER DEFAULT 0"});
    // A payment may have several rows here, for example one for cash and two for cheques, all with
    // the same MOV_ID; the index gathers them.
    index(db, "CXC_PAGOS_MOVID", "CXC_PAGOS", "MOV_ID");
    index(db, "CXC_PAGOS_DOC", "CXC_PAGOS", "CXC_TRANSACCION, NUMERO");
    // Looks a cheque up by bank and number. BANCO is 50 wide like BANCOS_SISTEMA.NOMBRE, not 5
    // wide like BANCOS.CODIGO, so do not expect a bank code in it. The index is not unique: the
    // same pair may appear in more than one payment.
    index(db, "CXC_PAGOS_CHE", "CXC_PAGOS", "BANCO, NUMERO_EX");

    // The transactions offered for renumbering (kept outside the program).
    ensureTable(db, QStringLiteral("CORRIGE_CORRELATIVOS"),
                {"TRANSACCION VARCHAR(5) NOT NULL PRIMARY KEY", "DESCRIPCION VARCHAR(50) NOT NULL DEFAULT ''"});
}

// Receivable types whose payments may carry an earlier date than a lower
// number of the same type (the date-order test of the payment entry skips
// them). Kept by hand on the server; the program only reads it.
void ignoredDateOrderTable(const db::Database &db)
{
    // No rows are added here, so a new database exempts no type until someone enters one. As a
    // migration of its own, this also reaches databases that have already recorded 902.
    ensureTable(db, QStringLiteral("sysIGNORA"), {"CXC_TRANSACCION VARCHAR(5) NOT NULL PRIMARY KEY"});
}

// Creates slips with their lines, the slips registered directly with a payment, and advances.
// Slips and advances both start in ESTADO 'P', and their NUMERO has no automatic value, so the
// program must supply a free number.
void depositTables(const db::Database &db)
{
    // Deposit slips: the bank's amounts and, kept by the slip's lines, the system's.
    ensureTable(db, QStringLiteral("CXC_DEPOSITOS_ENC"),
                {"NUMERO INTEGER NOT NULL PRIMARY KEY", "BANCO VARCHAR(5)", "CUENTA VARCHAR(30)", "MONEDA VARCHAR(5)",
                 "BOLETA VARCHAR(20) NOT NULL", "FECHA %DATETIME%", "FECHA_OP %DATETIME%", "USUARIO VARCHAR(20)",
                 "EFEBCO %MONEY% DEFAULT 0", "CHEBCO %MONEY% DEFAULT 0", "TOTALBCO %MONEY% DEFAULT 0",
                 "ESTADO VARCHAR(1) NOT NULL DEFAULT 'P'", "EFETRAN %MONEY% DEFAULT 0", "CHETRAN %MONEY% DEFAULT 0",
                 "TOTALTRAN %MONEY% DEFAULT 0"});
    // A slip number may repeat in another account but not within the same bank, account and
    // currency. BANCO, CUENTA and MONEDA must be filled for this to hold, since PostgreSQL by
    // default counts nulls as different.
    index(db, "CXC_DEPOSITOS_ENC_BOLETA", "CXC_DEPOSITOS_ENC", "BANCO, CUENTA, MONEDA, BOLETA", true);
    index(db, "CXC_DEPOSITOS_ENC_FEC", "CXC_DEPOSITOS_ENC", "FECHA");
    // The payments a slip carries.
    ensureTable(db, QStringLiteral("CXC_DEPOSITOS_DET"),
                {"IDTABLA %ID%", "NUMERO INTEGER NOT NULL", "CXC_TRANSACCION VARCHAR(5) NOT NULL",
                 "CXC_NUMERO INTEGER NOT NULL", "FECHA %DATETIME%", "CLIENTE VARCHAR(10)", "EFECTIVO %MONEY% DEFAULT 0",
                 "CHEQUES %MONEY% DEFAULT 0", "TOTAL %MONEY% DEFAULT 0"});
    // NUMERO in this table is the number of the slip; the payment's own number is CXC_NUMERO.
    // Mixing them up would join lines to unrelated slips.
    index(db, "CXC_DEPOSITOS_DET_NUM", "CXC_DEPOSITOS_DET", "NUMERO");
    // Leads from a payment back to the slip that carries it.
    index(db, "CXC_DEPOSITOS_DET_DOC", "CXC_DEPOSITOS_DET", "CXC_TRANSACCION, CXC_NUMERO");
    // Slips registered for payments entered with their deposit (account row id and slip).
    ensureTable(db, QStringLiteral("BANCOS_DEPOSITOS"),
                {"IDTABLA %ID%", "IDBANCOCUENTA INTEGER NOT NULL", "NUMERO VARCHAR(20) NOT NULL",
                 "CXC_TRANSACCION VARCHAR(5)", "CXC_NUMERO INTEGER", "USUARIO VARCHAR(20)", "FECHA %DATETIME%"});
    // IDBANCOCUENTA holds the row id of an account, not its bank code or number. The index is not
    // unique, so one slip can be registered for several payments.
    index(db, "BANCOS_DEPOSITOS_SLIP", "BANCOS_DEPOSITOS", "IDBANCOCUENTA, NUMERO");
    // Customer advances; the application fills the client and the receipt.
    ensureTable(db, QStringLiteral("CXC_ANTICIPOS"),
                {"NUMERO INTEGER NOT NULL PRIMARY KEY", "BANCO VARCHAR(5)", "CUENTA VARCHAR(30)", "BOLETA VARCHAR(20)",
                 "FECHA %DATETIME%", "FECHA_OP %DATETIME%", "USUARIO VARCHAR(20)", "EFECTIVO %MONEY% DEFAULT 0",
                 "CHEQUES %MONEY% DEFAULT 0", "ESTADO VARCHAR(1) NOT NULL DEFAULT 'P'", "TOTAL %MONEY% DEFAULT 0",
                 "MONEDA VARCHAR(5)", "AGENCIA VARCHAR(10)", "CLIENTE VARCHAR(10)", "CXC_TRANSACCION VARCHAR(5)",
                 "CXC_NUMERO INTEGER", "FECHA_APLICA %DATETIME%", "USUARIO_APLICA VARCHAR(20)"});
    // The same columns as the slip index above but without the unique rule, so several advances
    // may quote one deposit slip.
    index(db, "CXC_ANTICIPOS_BOLETA", "CXC_ANTICIPOS", "BANCO, CUENTA, MONEDA, BOLETA");
    // Serves lists of the advances in one state by date, such as those still in the initial 'P'.
    index(db, "CXC_ANTICIPOS_EST", "CXC_ANTICIPOS", "ESTADO, FECHA");
}

// The receivable type in which the advances of each currency become receipts.
void advanceReceiptType(const db::Database &db)
{
    // Names only the column to add, because MONEDAS already exists from migration 901. This has to
    // run after 901: on a database without the table there would be no CODIGO or other columns to
    // add it to.
    ensureTable(db, QStringLiteral("MONEDAS"), {"CH_ANTICIPOS VARCHAR(5)"});
}

// Creates the post-dated cheques with their provisions, then the rejection reasons and the
// rejected cheques. The two halves share no key: a rejection points to its receipt, not to a row
// of CXC_CHEQUESPOST_ENC.
void chequeTables(const db::Database &db)
{
    // NUMERO is the record's own number and the key, while NUMERO_CH is the number printed on the
    // cheque. The latter has no unique rule, since different banks can issue equal numbers.
    ensureTable(db, QStringLiteral("CXC_CHEQUESPOST_ENC"),
                {"NUMERO INTEGER NOT NULL PRIMARY KEY", "CLIENTE VARCHAR(10) NOT NULL", "BANCO VARCHAR(50)",
                 "NUMERO_CH VARCHAR(20) NOT NULL", "FECHA %DATETIME%", "VALOR %MONEY% DEFAULT 0", "FECHA_OP %DATETIME%",
                 "ESTADO VARCHAR(1) NOT NULL DEFAULT 'P'", "MONEDA VARCHAR(5)", "USUARIO VARCHAR(20)",
                 "FECHA_RECEPCION %DATETIME%"});
    // Lets cheques of one state be read in date order, such as those in the initial 'P' up to a
    // given day.
    index(db, "CXC_CHEQUESPOST_ENC_EST", "CXC_CHEQUESPOST_ENC", "ESTADO, FECHA");
    index(db, "CXC_CHEQUESPOST_ENC_CLI", "CXC_CHEQUESPOST_ENC", "CLIENTE");
    // Provisions: the documents a cheque is earmarked against.
    ensureTable(db, QStringLiteral("CXC_CHEQUESPOST_DET"),
                {"IDTABLA %ID%", "NUMERO INTEGER NOT NULL", "CXC_TRANSACCION VARCHAR(5) NOT NULL",
                 "CXC_NUMERO INTEGER NOT NULL", "MONEDA VARCHAR(5)", "VALOR %MONEY% DEFAULT 0",
                 "TASA %MONEY% DEFAULT 1", "TOTAL %MONEY% DEFAULT 0"});
    // Here too NUMERO is the cheque record's number, and the earmarked document is
    // (CXC_TRANSACCION, CXC_NUMERO).
    index(db, "CXC_CHEQUESPOST_DET_NUM", "CXC_CHEQUESPOST_DET", "NUMERO");
    index(db, "CXC_CHEQUESPOST_DET_DOC", "CXC_CHEQUESPOST_DET", "CXC_TRANSACCION, CXC_NUMERO");
    // The table starts empty. Its two-character key has the width of
    // CXC_RECHAZADOS.IDMOTIVO_RECHAZO, which may stay null when no reason is given.
    ensureTable(db, QStringLiteral("CXC_MOTIVOS_RECHAZOS"),
                {"IDMOTIVO_RECHAZO VARCHAR(2) NOT NULL PRIMARY KEY", "DESCRIPCION VARCHAR(50) NOT NULL DEFAULT ''"});
    // A rejection is unique per receipt, bank and cheque number.
    ensureTable(db, QStringLiteral("CXC_RECHAZADOS"),
                {"IDTABLA %ID%", "CLIENTE VARCHAR(10) NOT NULL", "BANCO VARCHAR(50) NOT NULL",
                 "NUMERO_CH VARCHAR(20) NOT NULL", "FECHA_OP %DATETIME%", "FECHA_CR %DATETIME%",
                 "VALOR %MONEY% DEFAULT 0", "MONEDA VARCHAR(5)", "CXC_TRANSACCION_CR VARCHAR(5)",
                 "CXC_NUMERO_CR INTEGER", "CXC_TRANSACCION_REC VARCHAR(5)", "CXC_NUMERO_REC INTEGER",
                 "USUARIO VARCHAR(20)", "IDMOTIVO_RECHAZO VARCHAR(2)"});
    // Cheque 123 of one bank can be rejected once under receipt 10 and again under receipt 11, but
    // a second row for receipt 10 fails. The receipt stands first, so the index also finds all
    // rejections of one receipt.
    index(db, "CXC_RECHAZADOS_CHEQUE", "CXC_RECHAZADOS", "CXC_TRANSACCION_REC, CXC_NUMERO_REC, BANCO, NUMERO_CH", true);
    index(db, "CXC_RECHAZADOS_CLI", "CXC_RECHAZADOS", "CLIENTE");
}
}  // namespace

// Adds this part's steps to the shared list. A database records the versions it has run, so
// editing a function here does not change databases already past it; a change needs a new number,
// as 1015 does for MONEDAS.
void addReceivableMigrations(Migrations &out)
{
    out.push_back({901, QStringLiteral("monedas, bancos y conceptos"), referenceTables});
    out.push_back({902, QStringLiteral("documentos, aplicaciones y medios de pago"), documentTables});
    out.push_back({903, QStringLiteral("tipos exentos del orden de fechas"), ignoredDateOrderTable});
    out.push_back({1001, QStringLiteral("boletas de deposito y anticipos"), depositTables});
    out.push_back({1015, QStringLiteral("tipo de recibo de anticipos por moneda"), advanceReceiptType});
    out.push_back({1101, QStringLiteral("cheques post fechados y rechazados"), chequeTables});
}

}  // namespace tv::core::schema
