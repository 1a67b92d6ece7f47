/*
 * Builds the database objects an agency works on: its movement, stock, receipt and order tables,
 * and the views over them. A row in Agencias names these objects, so the names are stored first,
 * then read back, checked as identifiers and put into the DDL. The builders keep nothing in
 * memory; that row is the one record of which object plays which part. Tables are made before the
 * views that read them, and those views also join tables shared by all agencies. The yearly count
 * tables stand apart, named from a prefix and a year.
 */
#include "core/schema/agency.h"

#include "core/schema/ddl.h"
#include "core/schema/parts.h"
#include "platform/db/dialect.h"

#include <QRegularExpression>

namespace tv::core {

using schema::ensureTable;
using schema::replaceView;

namespace {
// Pairs a column of Agencias with the field that holds its value. Reading, checking and inserting
// all walk the same list of pairs, so a new table name needs a field and one entry there, and the
// three stay in step.
struct NameColumn {
    const char *column;
    QString AgencyTableNames::*member;
};

// The Agencias columns that name the agency's tables, in the row's order.
const NameColumn kNameColumns[] = {
    {"tMov01a", &AgencyTableNames::tMov01a},     {"tMov01b", &AgencyTableNames::tMov01b},
    {"tEArt01", &AgencyTableNames::tEArt01},     {"tSal01", &AgencyTableNames::tSal01},
    {"tSalFec01", &AgencyTableNames::tSalFec01}, {"tCorre01", &AgencyTableNames::tCorre01},
    {"tCierre01", &AgencyTableNames::tCierre01}, {"tFis01", &AgencyTableNames::tFis01},
    {"tRec01a", &AgencyTableNames::tRec01a},     {"tRec01b", &AgencyTableNames::tRec01b},
    {"tPed01a", &AgencyTableNames::tPed01a},     {"tPed01b", &AgencyTableNames::tPed01b},
    {"tqrAnt01a", &AgencyTableNames::tqrAnt01a}, {"tqrAnt01b", &AgencyTableNames::tqrAnt01b},
    {"tqrMov01a", &AgencyTableNames::tqrMov01a},
};

// Every name checked before anything is created: a bad row creates nothing.
AgencyTableNames checked(const AgencyTableNames &in)
{
    AgencyTableNames out;
    for (const auto &nc : kNameColumns) out.*nc.member = db::checkedIdentifier(in.*nc.member);
    return out;
}

// Movement headers: one row per inventory document. The first columns are the
// document entry's insert order; the rest belong to posting, dispatch, voiding
// and the sales cuts. A new document reads as pending delivery.
void movementHeaders(const db::Database &db, const QString &t)
{
    // The key lets a number repeat across transaction codes but not within one. MOVID must be
    // filled too, though it is not part of the key; the lines carry it as well, so a document and
    // its lines can be matched by either route.
    ensureTable(db, t,
                {"TRANSACCION VARCHAR(5) NOT NULL",
                 "NUMERO INTEGER NOT NULL",
                 "FECHA %DATETIME%",
                 "CLIENTE VARCHAR(10)",
                 "DESCUENTO %MONEY% DEFAULT 0",
                 "MESCON VARCHAR(6)",
                 "TIPOTRAN VARCHAR(1)",
                 "VALOR %MONEY% DEFAULT 0",
                 "IVA %MONEY% DEFAULT 0",
                 "TOTAL %MONEY% DEFAULT 0",
                 "COSTO %MONEY% DEFAULT 0",
                 "DIAS INTEGER DEFAULT 0",
                 "FVENCIMIENTO %DATETIME%",
                 "VENDEDOR VARCHAR(5)",
                 "CONTCRED INTEGER DEFAULT 1",
                 "PEDIDO VARCHAR(20)",
                 "SALDO %MONEY% DEFAULT 0",
                 "ABONO %MONEY% DEFAULT 0",
                 "TCLIENTE VARCHAR(50)",
                 "TTEL VARCHAR(20)",
                 "TDIR VARCHAR(100)",
                 "TNIT VARCHAR(20)",
                 "PAGO INTEGER DEFAULT 1",
                 "EMISOR VARCHAR(50)",
                 "AUTORIZACION VARCHAR(50)",
                 "NUMPAGO VARCHAR(50)",
                 "MOVID VARCHAR(30) NOT NULL",
                 "ENVIO INTEGER DEFAULT 0",
                 "ORDEN INTEGER",
                 "DESPACHO VARCHAR(1) DEFAULT 'P'",
                 "MONITOR VARCHAR(5)",
                 "ENTREGA VARCHAR(100)",
                 "COMISION %MONEY% DEFAULT 0",
                 "CORTE_VENTA INTEGER DEFAULT 0",
                 "FECHA_CORTE %DATETIME%",
                 "CORTE_SUPERVISOR VARCHAR(20)"},
                {"PRIMARY KEY (TRANSACCION, NUMERO)"});
    // Index names begin with the table's name, as in MOV01A_MOVID, because many engines keep index
    // names in one space for the whole schema. A fixed name would collide as soon as a second
    // agency got its set.
    db::createIndex(db, t + QStringLiteral("_MOVID"), t, QStringLiteral("MOVID"));
    db::createIndex(db, t + QStringLiteral("_CLI"), t, QStringLiteral("CLIENTE, FECHA"));
    db::createIndex(db, t + QStringLiteral("_FEC"), t, QStringLiteral("FECHA"));
    db::createIndex(db, t + QStringLiteral("_DES"), t, QStringLiteral("DESPACHO, TRANSACCION"));
    db::createIndex(db, t + QStringLiteral("_CORTE"), t, QStringLiteral("CORTE_VENTA"));
}

// Covers the live balance view: an article's lines are summed from the index
// alone, without reading the table's rows.
void stockLineIndex(const db::Database &db, const QString &t)
{
    // CODIGO leads so that the view's GROUP BY can follow the index order; the other two columns
    // are there only to be read. If balanceView comes to use another column of the lines, that
    // column must join this index or the table's rows are read again.
    db::createIndex(db, t + QStringLiteral("_SAL"), t, QStringLiteral("CODIGO, TIPOTRAN, CANTIDAD"));
}

// Movement lines: the first seventeen columns stand in the order the line
// grids read them by position.
void movementLines(const db::Database &db, const QString &t)
{
    // A new column belongs after COSTO, as ID does: put any earlier, it would shift the positions
    // the grids count on. The date, partner and month are repeated from the header, so lines can
    // be searched by them without a join.
    ensureTable(db, t,
                {"MOVID VARCHAR(30) NOT NULL", "TRANSACCION VARCHAR(5) NOT NULL", "NUMERO INTEGER NOT NULL",
                 "FECHA %DATETIME%", "CLIENTE VARCHAR(10)", "CODIGO VARCHAR(20) NOT NULL", "ARTICULO VARCHAR(50)",
                 "CANTIDAD %MONEY% DEFAULT 0", "PRECIO %MONEY% DEFAULT 0", "DESCUENTO %MONEY% DEFAULT 0",
                 "VALOR %MONEY% DEFAULT 0", "IVA %MONEY% DEFAULT 0", "TOTAL %MONEY% DEFAULT 0",
                 "PORDESC %MONEY% DEFAULT 0", "MESCON VARCHAR(6)", "TIPOTRAN VARCHAR(1)", "COSTO %MONEY% DEFAULT 0",
                 "ID %ID%"});
    // Not a key, since a document has as many rows here as it has lines. No foreign key ties them
    // to the header either, so code that removes or renumbers a document has to treat both tables.
    db::createIndex(db, t + QStringLiteral("_DOC"), t, QStringLiteral("TRANSACCION, NUMERO"));
    db::createIndex(db, t + QStringLiteral("_MOVID"), t, QStringLiteral("MOVID"));
    db::createIndex(db, t + QStringLiteral("_ART"), t, QStringLiteral("CODIGO, FECHA"));
    db::createIndex(db, t + QStringLiteral("_MES"), t, QStringLiteral("MESCON"));
    db::createIndex(db, t + QStringLiteral("_FEC"), t, QStringLiteral("FECHA"));
    // Sets made now get the index here; sets that were made earlier get it from
    // addStockLineIndexes, which calls the same function and so arrives at the same name and
    // columns.
    stockLineIndex(db, t);
}

// Stored stock figures per article. Unlike the result of balanceView, they do not follow the
// movement lines by themselves: whatever posts a movement has to update them, and the two balances
// may differ until it does.
void stockTable(const db::Database &db, const QString &t)
{
    ensureTable(db, t,
                {"CODIGO VARCHAR(20) NOT NULL", "PEDIDO %MONEY% DEFAULT 0", "RESERVADO %MONEY% DEFAULT 0",
                 "DISPONIBLE %MONEY% DEFAULT 0", "SALDOANTERIOR %MONEY% DEFAULT 0", "SALDOANTERIORQ %MONEY% DEFAULT 0",
                 "ENTRADAS %MONEY% DEFAULT 0", "ENTRADASQ %MONEY% DEFAULT 0", "SALIDAS %MONEY% DEFAULT 0",
                 "SALIDASQ %MONEY% DEFAULT 0", "SALDO %MONEY% DEFAULT 0", "SALDOQ %MONEY% DEFAULT 0"});
    db::createIndex(db, t + QStringLiteral("_COD"), t, QStringLiteral("CODIGO"));
}

// Stock figures kept by month. The eight amount columns have the names and order of the last eight
// in stockTable, so an article's row can be carried over with its month and priority added.
// Neither of those two has a default, so an insert must give both.
void closeArchive(const db::Database &db, const QString &t)
{
    ensureTable(db, t,
                {"CODIGO VARCHAR(20) NOT NULL", "MESCON VARCHAR(6) NOT NULL", "PRIORIDAD INTEGER NOT NULL",
                 "SALDOANTERIOR %MONEY% DEFAULT 0", "SALDOANTERIORQ %MONEY% DEFAULT 0", "ENTRADAS %MONEY% DEFAULT 0",
                 "ENTRADASQ %MONEY% DEFAULT 0", "SALIDAS %MONEY% DEFAULT 0", "SALIDASQ %MONEY% DEFAULT 0",
                 "SALDO %MONEY% DEFAULT 0", "SALDOQ %MONEY% DEFAULT 0"});
    // With the month first, this serves a whole month as well as one article within it. A search
    // for one article over all months cannot use it to full effect.
    db::createIndex(db, t + QStringLiteral("_MES"), t, QStringLiteral("MESCON, CODIGO"));
    db::createIndex(db, t + QStringLiteral("_PRI"), t, QStringLiteral("PRIORIDAD"));
}

// Balances at a date, which the balance repair tool empties and refills; kept
// apart from the live balance view so the stock others read stays intact.
void datedBalances(const db::Database &db, const QString &t)
{
    ensureTable(db, t, {"CODIGO VARCHAR(20) NOT NULL", "FECHA %DATETIME%", "SALDO %MONEY% DEFAULT 0"});
    db::createIndex(db, t + QStringLiteral("_COD"), t, QStringLiteral("CODIGO"));
}

// One row per code, of the same width as TRANSACCION in the movement headers. A row inserted with
// its code alone starts at number 1 with LINEAS at 0, while the two position columns stay NULL
// until they are set, which is not the same as zero.
void counters(const db::Database &db, const QString &t)
{
    ensureTable(db, t,
                {"CODIGO VARCHAR(5) NOT NULL PRIMARY KEY", "CORRELATIVO INTEGER DEFAULT 1", "LINEAS INTEGER DEFAULT 0",
                 "IMPRESION INTEGER DEFAULT 1", "YINICIAL %MONEY%", "XINICIAL %MONEY%"});
}

// Header and lines share only NUMERO, and no constraint ties them, so the caller has to write and
// remove both together. FACTURA is on the line, which lets one receipt cover several invoices.
void receipts(const db::Database &db, const QString &head, const QString &lines)
{
    ensureTable(db, head,
                {"NUMERO INTEGER NOT NULL", "FECHA %DATETIME%", "CLIENTE VARCHAR(10)", "TOTAL %MONEY% DEFAULT 0"});
    db::createIndex(db, head + QStringLiteral("_NUM"), head, QStringLiteral("NUMERO"));
    db::createIndex(db, head + QStringLiteral("_CLI"), head, QStringLiteral("CLIENTE, FECHA"));
    // FECHA and CLIENTE are repeated from the header so that a client's payments can be found by
    // date from the lines alone. A change to either in the header has to be made here too.
    ensureTable(db, lines,
                {"NUMERO INTEGER NOT NULL", "FECHA %DATETIME%", "CLIENTE VARCHAR(10)", "FACTURA INTEGER",
                 "SALDO %MONEY% DEFAULT 0", "ABONO %MONEY% DEFAULT 0", "NSALDO %MONEY% DEFAULT 0"});
    db::createIndex(db, lines + QStringLiteral("_NUM"), lines, QStringLiteral("NUMERO"));
    db::createIndex(db, lines + QStringLiteral("_CLI"), lines, QStringLiteral("CLIENTE, FECHA"));
}

// An order is known by series and number together, so each series can count from 1. An insert that
// leaves ESTADO out gets 'I', and the authorisation columns stay NULL until something fills them.
void orders(const db::Database &db, const QString &head, const QString &lines)
{
    ensureTable(db, head,
                {"SERIE VARCHAR(5) NOT NULL", "NUMERO INTEGER NOT NULL", "FECHA %DATETIME%", "CLIENTE VARCHAR(10)",
                 "VALOR %MONEY% DEFAULT 0", "IVA %MONEY% DEFAULT 0", "TOTAL %MONEY% DEFAULT 0",
                 "DESCUENTO %MONEY% DEFAULT 0", "VENDEDOR VARCHAR(5)", "PAGO INTEGER DEFAULT 1", "EMISOR VARCHAR(50)",
                 "NUMPAGO VARCHAR(50)", "ESTADO VARCHAR(1) DEFAULT 'I'", "AUTORIZA VARCHAR(20)",
                 "FECHAAUTORIZA %DATETIME%"},
                {"PRIMARY KEY (SERIE, NUMERO)"});
    db::createIndex(db, head + QStringLiteral("_EST"), head, QStringLiteral("ESTADO"));
    ensureTable(db, lines,
                {"SERIE VARCHAR(5) NOT NULL", "NUMERO INTEGER NOT NULL", "FECHA %DATETIME%",
                 "CODIGO VARCHAR(20) NOT NULL", "ARTICULO VARCHAR(50)", "CANTIDAD %MONEY% DEFAULT 0",
                 "PRECIO %MONEY% DEFAULT 0", "DESCUENTO %MONEY% DEFAULT 0", "VALOR %MONEY% DEFAULT 0",
                 "IVA %MONEY% DEFAULT 0", "TOTAL %MONEY% DEFAULT 0", "PORDESC %MONEY% DEFAULT 0",
                 "COSTO %MONEY% DEFAULT 0"});
    db::createIndex(db, lines + QStringLiteral("_DOC"), lines, QStringLiteral("SERIE, NUMERO"));
}

// Live stock per article from every movement line: goods in less goods out.
void balanceView(const db::Database &db, const QString &view, const QString &lines)
{
    // With a 'C' line of 10 and another type's line of 3, the article shows ENTRADAS 10, SALIDAS 3
    // and SALDO 7. Everything that is not 'C' counts as goods out, a NULL type included. An
    // article without lines has no row at all, so a reader that wants a zero needs an outer join.
    replaceView(db, view,
                QStringLiteral("SELECT CODIGO, "
                               "SUM(CASE WHEN TIPOTRAN = 'C' THEN CANTIDAD ELSE 0 END) AS ENTRADAS, "
                               "SUM(CASE WHEN TIPOTRAN = 'C' THEN 0 ELSE CANTIDAD END) AS SALIDAS, "
                               "SUM(CASE WHEN TIPOTRAN = 'C' THEN CANTIDAD ELSE -CANTIDAD END) AS SALDO "
                               "FROM ")
                    + lines + QStringLiteral(" GROUP BY CODIGO"));
}

// Document list: every header with the partner's NIT and name beside it.
void documentListView(const db::Database &db, const QString &view, const QString &head)
{
    // CLIENTE holds a client's or a supplier's code depending on the document, so both tables are
    // tried. The left joins keep a header whose code is in neither, with NULL names; a code found
    // in both fills both pairs of columns.
    replaceView(db, view,
                QStringLiteral("SELECT M.*, C.NIT AS NitCliente, C.NOMBRE AS NombreCliente, "
                               "P.NIT AS NitProv, P.NOMBRE AS NombreProv FROM ")
                    + head
                    + QStringLiteral(" M LEFT JOIN CLIENTES C ON C.CODIGO = M.CLIENTE "
                                     "LEFT JOIN PROVEEDORES P ON P.CODIGO = M.CLIENTE"));
}

// Aging of the open credit documents of the agency at today's date: the
// header view lists the clients, the detail view their documents by age.
void agingViews(const db::Database &db, const QString &detail, const QString &header, const QString &head)
{
    // A view takes no bound values, so today's date and the day counts go into its text as SQL
    // written for this engine.
    const db::Engine e = db.engine();
    const QString today = db::todayExpr(e);
    const QString issued = db::daysBetweenExpr(e, QStringLiteral("M.FECHA"), today);
    const QString overdue = db::daysBetweenExpr(e, QStringLiteral("M.FVENCIMIENTO"), today);
    // Shared by both views so that they agree on which documents are open. The test is for a
    // balance other than zero, so negative balances are listed too. It expects the headers under
    // the alias M, and its leading space keeps it apart from the text before it.
    const QString open = QStringLiteral(" WHERE M.CONTCRED = 2 AND M.SALDO <> 0");
    auto bucket = [&](const QString &cond) -> QString {
        return QStringLiteral("CASE WHEN ") + cond + QStringLiteral(" THEN M.SALDO ELSE 0 END");
    };
    // Each balance lands in one age column and the rest show 0, so the columns can be summed down
    // the list. A balance of 200 that is 45 days overdue gives T60 = 200; one due today has 0 days
    // and goes to TCORRIENTE. T120 takes everything past 90 days, with no upper limit. The bounds
    // meet only because days are counted whole.
    replaceView(db, detail,
                QStringLiteral("SELECT M.CLIENTE AS CLIENTE, M.TRANSACCION AS Transaccion, T.NOMBRE AS DESCRIPCION, "
                               "M.NUMERO AS Numero, M.FECHA AS Fecha, M.FVENCIMIENTO AS FVencimiento, M.DIAS AS DIAS, ")
                    + issued + QStringLiteral(" AS DIAS_EMITIDA, ") + overdue
                    + QStringLiteral(" AS DIAS_VENCIDA, 0 AS POSTFE, M.SALDO AS Saldo, ")
                    + bucket(overdue + QStringLiteral(" <= 0")) + QStringLiteral(" AS TCORRIENTE, ")
                    + bucket(overdue + QStringLiteral(" BETWEEN 1 AND 30")) + QStringLiteral(" AS T30, ")
                    + bucket(overdue + QStringLiteral(" BETWEEN 31 AND 60")) + QStringLiteral(" AS T60, ")
                    + bucket(overdue + QStringLiteral(" BETWEEN 61 AND 90")) + QStringLiteral(" AS T90, ")
                    + bucket(overdue + QStringLiteral(" > 90")) + QStringLiteral(" AS T120 FROM ") + head
                    + QStringLiteral(" M LEFT JOIN TRANSACCIONES T ON T.CODIGO = M.TRANSACCION") + open);
    // EXISTS lists a client once however many open documents it has, where a join would repeat it.
    // The list starts from CLIENTES, so a document whose code is not there appears in the detail
    // view only.
    replaceView(db, header,
                QStringLiteral("SELECT C.CODIGO AS CLIENTE, C.NOMBRE AS NOMBRE, C.DIAS AS DIAS, C.LIMITE AS LIMITE, "
                               "CASE WHEN C.JURIDICO = 'S' THEN 'EN JURIDICO' ELSE '' END AS JURIDICO "
                               "FROM CLIENTES C WHERE EXISTS (SELECT 1 FROM ")
                    + head + QStringLiteral(" M") + open + QStringLiteral(" AND M.CLIENTE = C.CODIGO)"));
}

// The agency's count documents: its lines of the shared count table.
void countDocumentView(const db::Database &db, const QString &view, const QString &numero)
{
    // The number goes into the view's text, so only a plain code is accepted.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]{1,2}$"));
    // One or two plain letters or digits pass, such as "1" or "A1"; "123", an empty number or one
    // with a quote is refused. The message shows at most ten characters of what was given. The
    // exception leaves CreateAgencyTables before its commit.
    if (!plain.match(numero).hasMatch())
        throw db::DbError(QStringLiteral("NUMERO DE AGENCIA INVALIDO: ") + numero.left(10));
    replaceView(db, view,
                QStringLiteral("SELECT ID, NUMERO, FECHA, CODIGO, CANTIDAD, SALDO, COSTO, AJUSTADO, TRAN_AJUSTA, "
                               "NUM_AJUSTA FROM INVENTARIOS WHERE AGENCIA = '")
                    + numero + QStringLiteral("'"));
}

// Trims the names, since blanks around one would become part of the identifier. They are not
// checked here: code that puts them into SQL passes them through checked or checkedIdentifier
// first.
AgencyTableNames readNames(const db::Query &q)
{
    AgencyTableNames n;
    for (const auto &nc : kNameColumns) n.*nc.member = q.trimmed(QString::fromLatin1(nc.column));
    return n;
}

}  // namespace

// Only composes names; nothing is read or created. Number "01" gives MOV01A and MOV01B for the
// movements and qrSal01 for the balance view. The names count once InsertAgencyRow has stored
// them, and from then on the row decides, so an agency may use others.
AgencyTableNames DefaultAgencyTableNames(const QString &numero)
{
    const QString n = numero.trimmed();
    AgencyTableNames t;
    t.tMov01a = QStringLiteral("MOV") + n + QStringLiteral("A");
    t.tMov01b = QStringLiteral("MOV") + n + QStringLiteral("B");
    t.tEArt01 = QStringLiteral("EART") + n;
    t.tSal01 = QStringLiteral("qrSal") + n;
    t.tSalFec01 = QStringLiteral("SALFEC") + n;
    t.tCorre01 = QStringLiteral("CORRE") + n;
    t.tCierre01 = QStringLiteral("Cierre") + n;
    t.tFis01 = QStringLiteral("FIS") + n;
    t.tRec01a = QStringLiteral("REC") + n + QStringLiteral("A");
    t.tRec01b = QStringLiteral("REC") + n + QStringLiteral("B");
    t.tPed01a = QStringLiteral("PED") + n + QStringLiteral("A");
    t.tPed01b = QStringLiteral("PED") + n + QStringLiteral("B");
    t.tqrAnt01a = QStringLiteral("qrAnt") + n + QStringLiteral("a");
    t.tqrAnt01b = QStringLiteral("qrAnt") + n + QStringLiteral("b");
    t.tqrMov01a = QStringLiteral("qrMov") + n + QStringLiteral("a");
    return t;
}

// Stores the row but creates no tables: CreateAgencyTables comes afterwards, because it looks the
// names up in this row. The names are checked before the insert, so a bad one stops the call with
// nothing written.
void InsertAgencyRow(const db::Database &db, const AgencyRow &row)
{
    const AgencyTableNames t = checked(row.tables);
    QStringList cols = {QStringLiteral("NUMERO"), QStringLiteral("Nombre")};
    for (const auto &nc : kNameColumns) cols << QString::fromLatin1(nc.column);
    cols << QStringLiteral("Tasa1") << QStringLiteral("Tasa2") << QStringLiteral("TasaCambio")
         << QStringLiteral("Impuesto") << QStringLiteral("MesCon") << QStringLiteral("Mes") << QStringLiteral("Ano")
         << QStringLiteral("sAjuste") << QStringLiteral("eAjuste") << QStringLiteral("Listar");
    QStringList marks;
    // One mark per column keeps the counts equal, but the values are matched by position alone.
    // The calls to add below must follow the order of cols exactly, or a value ends up in another
    // column without any error from the count.
    for (int i = 0; i < cols.size(); ++i) marks << QStringLiteral("?");
    db::Query q(db, QStringLiteral("INSERT INTO Agencias (") + cols.join(QStringLiteral(", "))
                        + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QStringLiteral(")"));
    q.add(row.numero.trimmed()).add(row.nombre);
    for (const auto &nc : kNameColumns) q.add(t.*nc.member);
    // MesCon is derived, not passed in: the month without a leading zero, followed by the year.
    // March 2024 gives "32024" and December "122024", which fills the six characters of the MESCON
    // columns. Code that compares months has to build the text the same way.
    q.add(QVariant::fromValue(row.tasa1))
        .add(QVariant::fromValue(row.tasa2))
        .add(QVariant::fromValue(row.tasaCambio))
        .add(QVariant::fromValue(row.impuesto))
        .add(QString(QString::number(row.mes) + QString::number(row.ano)))
        .add(row.mes)
        .add(row.ano)
        .add(row.sAjuste)
        .add(row.eAjuste)
        .add(row.listar ? 1 : 0);
    q.exec();
}

// An unknown number throws instead of returning empty names, so callers need no test of their own.
// The statement is a cached one because the loops over all agencies come through here once per
// agency.
AgencyTableNames ReadAgencyTableNames(const db::Database &db, const QString &numero)
{
    db::Query q = db.prepareCached(QStringLiteral("SELECT * FROM Agencias WHERE NUMERO = :n"));
    q.bindCode(QStringLiteral(":n"), numero).exec();
    if (!q.next()) throw db::DbError(QStringLiteral("NO EXISTE LA AGENCIA ") + numero.trimmed());
    return readNames(q);
}

void CreateAgencyTables(const db::Database &db, const QString &numero)
{
    const AgencyTableNames t = checked(ReadAgencyTableNames(db, numero));
    // The names are read and checked before the transaction opens. Everything after it is
    // committed together, so a step that throws does not leave a half-made set committed.
    db::Transaction tx(db);
    movementHeaders(db, t.tMov01a);
    movementLines(db, t.tMov01b);
    stockTable(db, t.tEArt01);
    closeArchive(db, t.tCierre01);
    datedBalances(db, t.tSalFec01);
    counters(db, t.tCorre01);
    receipts(db, t.tRec01a, t.tRec01b);
    orders(db, t.tPed01a, t.tPed01b);
    // The views follow the tables they select from. The joins also need CLIENTES, PROVEEDORES,
    // TRANSACCIONES and INVENTARIOS, which are not made here.
    balanceView(db, t.tSal01, t.tMov01b);
    documentListView(db, t.tqrMov01a, t.tMov01a);
    // Mind the letters: for the aging views "a" is the detail and "b" the client list, the reverse
    // of the movement tables, where "a" holds the headers.
    agingViews(db, t.tqrAnt01a, t.tqrAnt01b, t.tMov01a);
    countDocumentView(db, t.tFis01, numero.trimmed());
    tx.commit();
}

// Returns a finished list, so the query on Agencias is closed before a caller starts to create
// tables or indexes on the same connection.
QStringList AgencyNumbers(const db::Database &db)
{
    QStringList numbers;
    db::Query q(db, QStringLiteral("SELECT NUMERO FROM Agencias ORDER BY NUMERO"));
    q.exec();
    while (q.next()) numbers << q.text(QStringLiteral("NUMERO"));
    return numbers;
}

// Each agency gets a transaction of its own inside CreateAgencyTables. The first failure ends the
// loop, and the agencies after it are not reached. With no agencies there is nothing to do.
void CreateAllAgencyTables(const db::Database &db)
{
    for (const QString &n : AgencyNumbers(db)) CreateAgencyTables(db, n);
}

namespace {
// Agency sets made before their line tables had the balance view's index.
void addStockLineIndexes(const db::Database &db)
{
    for (const QString &n : AgencyNumbers(db)) {
        const QString lines = db::checkedIdentifier(ReadAgencyTableNames(db, n).tMov01b);
        // A row in Agencias can exist before its tables do; such an agency is passed over, and it
        // gets the index when movementLines makes its table.
        if (db::tableExists(db, lines)) stockLineIndex(db, lines);
    }
}

}  // namespace

// Makes a pair of tables with the same columns: prefix "INV" and year 2024 give INV2024 and
// ConINV2024. Both names are checked before either table is made.
void CreateYearCountTables(const db::Database &db, const QString &prefix, int year)
{
    const QString book = db::checkedIdentifier(prefix.trimmed() + QString::number(year));
    const QString count = db::checkedIdentifier(QStringLiteral("Con") + book);
    // No amount has a default, so a row whose count was not entered holds NULL and can be told
    // from one counted as zero.
    const QStringList cols = {"CODIGO VARCHAR(20) NOT NULL",
                              "DESCRIPCION VARCHAR(50)",
                              "nSaldo %MONEY%",
                              "PRECOSTO %MONEY%",
                              "Conteo %FLOAT%",
                              "Diferencia %FLOAT%"};
    ensureTable(db, book, cols);
    ensureTable(db, count, cols);
    db::createIndex(db, book + QStringLiteral("_COD"), book, QStringLiteral("CODIGO"));
    db::createIndex(db, count + QStringLiteral("_COD"), count, QStringLiteral("CODIGO"));
}

namespace schema {
// The agency sets come last: their views read tables of every subsystem.
void addAgencySetMigrations(Migrations &out)
{
    // This step runs the builders as they stand now, so a change to them reaches sets made from
    // then on. Sets already made need a step of their own, as 9002 is for the index.
    out.push_back({9001, QStringLiteral("conjuntos de tablas de las agencias"), CreateAllAgencyTables});
    out.push_back({9002, QStringLiteral("indice de existencias de las lineas de movimiento"), addStockLineIndexes});
    // Steps no longer taken (the triggers they gave the movement tables are
    // gone, with the runs they kept): their versions stay known.
    const auto noLongerTaken = [](const db::Database &) {};
    // The numbers from 9003 to 9006 remain taken although they do nothing. A new step needs a
    // number not used before, since a database may already have one of these on record.
    out.push_back({9003, QStringLiteral("tramos de numeros en uso de los movimientos"), noLongerTaken});
    out.push_back({9004, QStringLiteral("tramos olvidados una vez por sentencia en los movimientos"), noLongerTaken});
    out.push_back({9005, QStringLiteral("tramos con encabezado que sobreviven a sus lineas"), noLongerTaken});
    out.push_back({9006, QStringLiteral("tramos escritos sin cambios de por medio en los movimientos"), noLongerTaken});
}
}  // namespace schema

}  // namespace tv::core
