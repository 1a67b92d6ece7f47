/*
 * Holds the layouts of four client reports (movement history, receipts of one client, receipts of
 * all clients, account statement) and the queries that read movements and receipt lines. Query
 * functions take the table name from the caller and return a RowSet; layout fields pick their
 * values by column name, so an alias changed in the SQL must be changed in the matching field. The
 * account statement works differently: drEstCta binds to the shared command cSaldos, which
 * RunSaldosCommand runs or closes, and keeps the window frmEstados disabled until Terminate.
 */
#include "reports/receivables/estados.h"

#include "core/reportenv.h"
#include "platform/db/dialect.h"
#include "search/frmbusquedas.h"

using namespace Qt::StringLiterals;

namespace tv::receivables_reports {

using namespace reports;

namespace {
constexpr int kLine = 260;
constexpr int kWidth = 10800;
const Font kText{u"Arial"_s, 8};
const Font kBold{u"Arial"_s, 8, true};
const QColor kGrey(0xE0, 0xE0, 0xE0);
// The part after the semicolon formats negatives: -1250.5 prints as (1,250.50). kAmount has no
// such part, so columns using it do not get the parentheses.
const QString kSigned = u"#,##0.00;(#,##0.00)"_s;
const QString kAmount = u"#,##0.00"_s;
// Running, binding and closing must all use this same name, or the report would be tied to a
// different command from the one that was run.
const QString kSaldosCommand = u"cSaldos"_s;

// drHistorial's columns, left to right.
constexpr int kFecha = 0, kTransac = 1300, kNumero = 3500, kTipo = 4700, kValor = 6000, kAbono = 7600, kSaldo = 9200,
              kColumn = 1500;

}  // namespace

// Places the counter against the right edge of whatever width the layout uses. With 10800 the
// caption ends at 9300 and the numbers start at 9350, so the two read as one phrase.
void AddPageCounter(Section &pf, int width)
{
    pf.add(label(u"Label20"_s, {width - 2600, 80, 1100, kLine}, u"Pagina #"_s)).withFont(kText).right();
    pf.add(label(u"Label21"_s, {width - 1450, 80, 1450, kLine}, u"%p - %P"_s)).withFont(kText);
}

namespace {
// The page header of the one-client layouts: the agency, the report's title
// and the client, the range, and the column headings on a grey band.
void addClientHeading(Section &h, int width, const QString &title, int columnWidth,
                      const QList<std::pair<int, QString>> &columns)
{
    // The labels whose text equals their own name are meant to have their caption set before
    // printing; otherwise the name itself is printed.
    h.add(label(u"lNomCom"_s, {0, 0, width, 300}, u"lNomCom"_s)).withFont(kBold).size(11);
    h.add(label(u"lReporte"_s, {0, 340, 4200, kLine}, title)).withFont(kBold);
    h.add(label(u"lCliente"_s, {4300, 340, width - 4300, kLine}, u"lCliente"_s)).withFont(kBold);
    h.add(label(u"Label1"_s, {0, 660, 600, kLine}, u"DEL:"_s)).withFont(kBold);
    h.add(label(u"lDel"_s, {650, 660, 3500, kLine}, u"lDel"_s)).withFont(kText);
    h.add(label(u"Label2"_s, {4300, 660, 500, kLine}, u"AL:"_s)).withFont(kBold);
    h.add(label(u"lAl"_s, {4850, 660, 3500, kLine}, u"lAl"_s)).withFont(kText);
    // The band covers 1040 to 1380 and the headings 1080 to 1340, which leaves 40 twips of grey
    // above and below the text. It is added before the headings that lie on it.
    h.add(shape(u"Shape1"_s, {0, 1040, width, 340}, kGrey));
    // Label1 and Label2 are taken by DEL and AL, so column headings count from 3. The seven
    // columns of drHistorial become Label3 to Label9, and its footer goes on with Label10; adding
    // a column there would make two controls share that name.
    int n = 3;
    for (const auto &[x, text] : columns)
        h.add(label(u"Label"_s + QString::number(n++), {x, 1080, columnWidth, kLine}, text)).withFont(kBold).center();
}
}  // namespace

// Lists one client's movements of TIPOTRAN 'A' by date, both ends of the range included; a start
// date after the end date gives no rows. With owingOnly, rows whose SALDO is zero, negative or
// null are left out as well.
RowSet ClientMovementRows(const db::Database &db, const QString &movHeaderTable, const QString &client,
                          const QDate &from, const QDate &to, bool owingOnly)
{
    const QString t = db::checkedIdentifier(movHeaderTable);
    // A table name cannot be a bound parameter, so it is joined into the text only after
    // checkedIdentifier, while the client and dates are bound. CONTCRED other than 2, null
    // included, reads CONTADO. RSALDO turns a negative balance into 0. The LEFT JOIN keeps a
    // movement whose code is not in TRANSACCIONES, with a null Nombre.
    db::Query q = db.prepare(u"SELECT M.FECHA AS Fecha, M.NUMERO AS Numero, M.VALOR AS Valor, M.ABONO AS Abono, "
                             "CASE WHEN M.CONTCRED = 2 THEN 'CREDITO' ELSE 'CONTADO' END AS RTIPO, "
                             "CASE WHEN M.SALDO < 0 THEN 0 ELSE M.SALDO END AS RSALDO, T.NOMBRE AS Nombre FROM "_s
                             + t
                             + u" M LEFT JOIN TRANSACCIONES T ON M.TRANSACCION = T.CODIGO WHERE M.CLIENTE = :c "
                               "AND M.TIPOTRAN = 'A' AND M.FECHA >= :del AND M.FECHA <= :al"_s
                             + (owingOnly ? u" AND M.SALDO > 0"_s : QString()) + u" ORDER BY M.FECHA"_s);
    q.bindCode(u":c"_s, client).bind(u":del"_s, DayStart(from)).bind(u":al"_s, DayEnd(to));
    q.exec();
    return RowSet::fromQuery(q);
}

Layout HistorialLayout()
{
    Layout l;
    l.name = u"drHistorial"_s;
    l.title = u"Historial de Movimientos por Cliente"_s;
    l.margins = Margins::all(720);
    l.add(reportHeader(u"PageHeader"_s, 0));

    // Headings share one width, kColumn, while the fields below set their own. The last column
    // starts at 9200 and ends at 10700, within the page's 10800.
    addClientHeading(l.add(pageHeader(u"Cabecera"_s, 1500)), kWidth, u"HISTORIAL DE MOVIMIENTOS DEL CLIENTE:"_s,
                     kColumn,
                     {{kFecha, u"FECHA"_s},
                      {kTransac, u"TRANSACCION"_s},
                      {kNumero, u"NUMERO"_s},
                      {kTipo, u"TIPO VENTA"_s},
                      {kValor, u"VALOR"_s},
                      {kAbono, u"ABONOS"_s},
                      {kSaldo, u"SALDO"_s}});

    Section &d = l.add(detail(u"Detalle"_s, kLine));
    // The 200 taken off makes the date end at 1300, exactly where the transaction name begins.
    d.add(field(u"tFecha"_s, {kFecha, 0, kColumn - 200, kLine}, u"Fecha"_s, u"dd-MMM-yyyy"_s)).withFont(kText);
    d.add(field(u"tTransac"_s, {kTransac, 0, 2100, kLine}, u"Nombre"_s)).withFont(kText);
    d.add(field(u"tNumero"_s, {kNumero, 0, 1100, kLine}, u"Numero"_s, u"#,##0"_s)).withFont(kText).right();
    d.add(field(u"tTipo"_s, {kTipo, 0, 1200, kLine}, u"rTipo"_s)).withFont(kText).center();
    d.add(field(u"tValor"_s, {kValor, 0, kColumn, kLine}, u"Valor"_s, kSigned)).withFont(kText).right();
    d.add(field(u"tAbono"_s, {kAbono, 0, kColumn, kLine}, u"Abono"_s, kSigned)).withFont(kText).right();
    d.add(field(u"tSaldo"_s, {kSaldo, 0, kColumn, kLine}, u"rSaldo"_s, kSigned)).withFont(kText).right();

    Section &pf = l.add(pageFooter(u"PageFooter"_s, 400));
    AddPageCounter(pf, kWidth);

    Section &rf = l.add(reportFooter(u"Totales"_s, 500));
    rf.add(line(u"Line1"_s, kValor, 40, kWidth, 40));
    rf.add(label(u"Label10"_s, {kTipo, 100, 1300, kLine}, u"TOTALES:"_s)).withFont(kBold);
    // Puts each total at the same left edge, width and format as its column, so the figures line
    // up. The balance total adds rSaldo, so with rows from ClientMovementRows balances of 100, -30
    // and 50 print as 100, 0 and 50 and add up to 150, not 120.
    const auto total = [&](const char *name, int x, const QString &column) {
        rf.add(field(QString::fromLatin1(name), {x, 100, kColumn, kLine}, column, kSigned))
            .withFont(kBold)
            .right()
            .sum(SumScope::Report);
    };
    total("fValor", kValor, u"Valor"_s);
    total("fAbono", kAbono, u"Abono"_s);
    total("fSaldo", kSaldo, u"rSaldo"_s);
    return l;
}

drHistorial::drHistorial(QWidget *opener) : ReceivableReport(HistorialLayout(), opener) {}

// Reads one client's receipt lines within the dates. Sorting by FACTURA and then NUMERO keeps the
// payments of one invoice together in receipt order. As the query selects every column, the table
// itself must supply those that a layout names, such as the Saldo, Abono and NSaldo of RecxLayout.
RowSet ClientReceiptLines(const db::Database &db, const QString &lineTable, const QString &client, const QDate &from,
                          const QDate &to)
{
    db::Query q = db.prepare(u"SELECT * FROM "_s + db::checkedIdentifier(lineTable)
                             + u" WHERE CLIENTE = :c AND FECHA >= :del AND FECHA <= :al ORDER BY FACTURA, NUMERO"_s);
    q.bindCode(u":c"_s, client).bind(u":del"_s, DayStart(from)).bind(u":al"_s, DayEnd(to));
    q.exec();
    return RowSet::fromQuery(q);
}

// Gives one row per receipt line for all clients, so a receipt with three lines comes back as
// three rows that repeat its date and client name. The inner join drops a receipt without lines;
// the left join keeps one whose client is missing from CLIENTES, with a null NOMBRE.
RowSet AllReceiptLines(const db::Database &db, const QString &headerTable, const QString &lineTable, const QDate &from,
                       const QDate &to, bool byNumber)
{
    const QString h = db::checkedIdentifier(headerTable), l = db::checkedIdentifier(lineTable);
    // The header's date gets the alias FechaR so that it stays distinct from any FECHA that L.*
    // brings in. The range and the order by date use the header's date as well, not the line's.
    // Rows equal in the sort column come in no fixed order.
    db::Query q = db.prepare(u"SELECT H.FECHA AS FechaR, C.NOMBRE, L.* FROM "_s + h + u" H INNER JOIN "_s + l
                             + u" L ON H.NUMERO = L.NUMERO LEFT JOIN CLIENTES C ON H.CLIENTE = C.CODIGO "
                               "WHERE H.FECHA >= :del AND H.FECHA <= :al ORDER BY "_s
                             + (byNumber ? u"H.NUMERO"_s : u"H.FECHA"_s));
    q.bind(u":del"_s, DayStart(from)).bind(u":al"_s, DayEnd(to));
    q.exec();
    return RowSet::fromQuery(q);
}

Layout RecxLayout()
{
    // The width is 6.5 inches at 1440 twips, narrower than drHistorial's 10800. The last column
    // ends at 7850 + 1500 = 9350, just inside it.
    constexpr int col = 1500, factura = 0, recibos = 1500, fecha = 3000, saldoA = 4700, abono = 6300, nsaldo = 7850,
                  width = 9360;
    Layout l;
    l.name = u"drRecx"_s;
    l.title = u"Reporte de Recibos"_s;
    l.add(reportHeader(u"ReportHeader"_s, 0));

    addClientHeading(l.add(pageHeader(u"Cabecera"_s, 1500)), width, u"REPORTE DE RECIBOS DEL CLIENTE:"_s, col,
                     {{factura, u"FACTURA"_s},
                      {recibos, u"RECIBOS"_s},
                      {fecha, u"FECHA"_s},
                      {saldoA, u"SALDO/A"_s},
                      {abono, u"ABONO"_s},
                      {nsaldo, u"N/SALDO"_s}});

    Section &d = l.add(detail(u"Detalle"_s, kLine));
    d.add(field(u"tFactura"_s, {factura, 0, col - 200, kLine}, u"Factura"_s, u"#,##0"_s)).withFont(kText).right();
    d.add(field(u"tRecibos"_s, {recibos, 0, col - 200, kLine}, u"Numero"_s, u"#,##0"_s)).withFont(kText).right();
    d.add(field(u"tFecha"_s, {fecha, 0, col, kLine}, u"Fecha"_s, u"dd-MMM-yyyy"_s)).withFont(kText).center();
    d.add(field(u"tSaldoA"_s, {saldoA, 0, col, kLine}, u"Saldo"_s, kAmount)).withFont(kText).right();
    d.add(field(u"tAbono"_s, {abono, 0, col, kLine}, u"Abono"_s, kAmount)).withFont(kText).right();
    d.add(field(u"tNSaldo"_s, {nsaldo, 0, col, kLine}, u"NSaldo"_s, kAmount)).withFont(kText).right();

    Section &pf = l.add(pageFooter(u"PageFooter"_s, 400));
    AddPageCounter(pf, width);
    // This footer has no height and no fields, so the listing ends without totals.
    l.add(reportFooter(u"Totales"_s, 0));
    return l;
}

drRecx::drRecx(QWidget *opener) : ReceivableReport(RecxLayout(), opener) {}

Layout RecibosGenLayout()
{
    // ABONOS takes whatever width remains: 9360 - 8200 = 1160. Heading, detail field and total all
    // use that same expression, so moving abonos resizes the three together.
    constexpr int recibo = 0, fecha = 1100, codigo = 2500, cliente = 3400, factura = 7000, abonos = 8200, width = 9360;
    Layout l;
    l.name = u"drRecibosGen"_s;
    l.title = u"Reporte de Cobros Diarios"_s;
    l.add(reportHeader(u"ReportHeader"_s, 0));

    Section &h = l.add(pageHeader(u"Cabecera"_s, 1400));
    h.add(label(u"lNomCom"_s, {0, 0, width, 300}, u"lNomCom"_s)).withFont(kBold).size(11);
    h.add(label(u"Label1"_s, {0, 340, width, 300}, u"REPORTE DE RECIBOS"_s)).withFont(kBold).center();
    h.add(label(u"lFecha"_s, {0, 660, width, kLine}, u"lFecha"_s)).withFont(kText).center();
    h.add(shape(u"Shape1"_s, {0, 1000, width, 340}, kGrey));
    // Takes a whole rectangle because the columns here differ in width, which addClientHeading
    // with its single column width cannot express.
    const auto heading = [&](const char *name, Rect r, const QString &text) {
        h.add(label(QString::fromLatin1(name), r, text)).withFont(kBold).center();
    };
    heading("Label2", {recibo, 1040, 1000, kLine}, u"RECIBO"_s);
    heading("Label3", {fecha, 1040, 1300, kLine}, u"FECHA"_s);
    heading("Label4", {codigo, 1040, 800, kLine}, u"CODIGO"_s);
    heading("Label5", {cliente, 1040, 3500, kLine}, u"CLIENTE"_s);
    heading("Label6", {factura, 1040, 1100, kLine}, u"FACTURA"_s);
    heading("Label7", {abonos, 1040, width - abonos, kLine}, u"ABONOS"_s);

    Section &d = l.add(detail(u"Detalle"_s, kLine));
    d.add(field(u"cNumero"_s, {recibo, 0, 1000, kLine}, u"NUMERO"_s, u"#,##0"_s)).withFont(kText).right();
    // Reads the header's date through the alias given in AllReceiptLines; renaming it there would
    // break this field.
    d.add(field(u"cFecha"_s, {fecha, 0, 1300, kLine}, u"FechaR"_s, u"dd-MMM-yyyy"_s)).withFont(kText).center();
    d.add(field(u"cCodigo"_s, {codigo, 0, 800, kLine}, u"CLIENTE"_s)).withFont(kText);
    d.add(field(u"cCliente"_s, {cliente, 0, 3500, kLine}, u"NOMBRE"_s)).withFont(kText);
    d.add(field(u"cFactura"_s, {factura, 0, 1100, kLine}, u"FACTURA"_s, u"#,##0"_s)).withFont(kText).right();
    d.add(field(u"cAbono"_s, {abonos, 0, width - abonos, kLine}, u"ABONO"_s, kAmount)).withFont(kText).right();

    Section &pf = l.add(pageFooter(u"PageFooter"_s, 400));
    AddPageCounter(pf, width);

    Section &rf = l.add(reportFooter(u"Totales"_s, 420));
    rf.add(line(u"Line1"_s, abonos, 40, width, 40));
    rf.add(label(u"Label8"_s, {factura, 100, 1100, kLine}, u"TOTAL"_s)).withFont(kBold).center();
    // Adds ABONO, the amount of each line, over the whole report. The amount belongs to the line
    // and not to the receipt, so a receipt spread over several rows is not counted more than once.
    rf.add(field(u"fAbono"_s, {abonos, 100, width - abonos, kLine}, u"ABONO"_s, kAmount))
        .withFont(kBold)
        .right()
        .sum(SumScope::Report);
    return l;
}

drRecibosGen::drRecibosGen(QWidget *opener) : ReceivableReport(RecibosGenLayout(), opener) {}

Layout EstCtaLayout()
{
    constexpr int width = 9360, col = 1700, numero = 300, fecha = 2100, total = 3900, abonos = 5700, saldo = 7500;
    Layout l;
    l.name = u"drEstCta"_s;
    l.title = u"Estados de Cuenta de Clientes"_s;
    l.add(reportHeader(u"ReportHeader"_s, 0));

    Section &h = l.add(pageHeader(u"PageHeader"_s, 1700));
    // This name is fixed text, unlike the lNomCom label of the other layouts. The labels to be
    // filled in (lAgencia, lCliente, lDel, lAl) start empty, so one left unset prints blank.
    h.add(label(u"Label1"_s, {0, 0, 4000, 300}, u"Velmorca, S.A."_s)).withFont(kBold).size(11);
    h.add(label(u"Label2"_s, {0, 340, 1000, kLine}, u"AGENCIA:"_s)).withFont(kBold);
    h.add(label(u"lAgencia"_s, {1050, 340, 5000, kLine}, QString())).withFont(kText);
    h.add(label(u"Label3"_s, {0, 640, 3200, kLine}, u"ESTADO DE CUENTA DEL CLIENTE:"_s)).withFont(kBold);
    h.add(label(u"lCliente"_s, {3250, 640, width - 3250, kLine}, QString())).withFont(kText);
    h.add(label(u"Label4"_s, {0, 940, 500, kLine}, u"DEL:"_s)).withFont(kBold);
    h.add(label(u"lDel"_s, {550, 940, 3000, kLine}, QString())).withFont(kText);
    h.add(label(u"Label5"_s, {3700, 940, 400, kLine}, u"AL:"_s)).withFont(kBold);
    h.add(label(u"lAl"_s, {4150, 940, 3000, kLine}, QString())).withFont(kText);
    // The band reaches from the first column to the end of the last: 7500 + 1700 - 300 = 8900
    // wide, ending at 9200. The total's band below starts at the date column but ends at that same
    // edge.
    h.add(shape(u"Shape1"_s, {numero, 1300, saldo + col - numero, 340}, kGrey, Qt::black));
    const auto heading = [&](const char *name, int x, const QString &text) {
        h.add(label(QString::fromLatin1(name), {x, 1340, col, kLine}, text)).withFont(kBold).center();
    };
    heading("Label6", numero, u"NUMERO"_s);
    heading("Label7", fecha, u"FECHA"_s);
    heading("Label8", total, u"TOTAL"_s);
    heading("Label9", abonos, u"ABONOS"_s);
    heading("Label10", saldo, u"SALDO"_s);

    Section &d = l.add(detail(u"cSaldos_Detail"_s, kLine));
    d.add(field(u"Text1"_s, {numero, 0, col, kLine}, u"Numero"_s, u"#,##0"_s)).withFont(kText).right();
    d.add(field(u"Text2"_s, {fecha, 0, col, kLine}, u"Fecha"_s, u"dd/MMM/yy"_s)).withFont(kText).center();
    d.add(field(u"Text3"_s, {total, 0, col, kLine}, u"Valor"_s, kAmount)).withFont(kText).right();
    d.add(field(u"Text4"_s, {abonos, 0, col, kLine}, u"Abono"_s, kAmount)).withFont(kText).right();
    d.add(field(u"Text5"_s, {saldo, 0, col, kLine}, u"Saldo"_s, kAmount)).withFont(kText).right();

    Section &pf = l.add(pageFooter(u"PageFooter"_s, 400));
    AddPageCounter(pf, width);

    Section &rf = l.add(reportFooter(u"ReportFooter"_s, 420));
    rf.add(shape(u"Shape2"_s, {fecha, 20, saldo + col - fecha, 340}, kGrey, Qt::black));
    rf.add(label(u"Label11"_s, {fecha, 60, col, kLine}, u"TOTAL"_s)).withFont(kBold).center();
    const auto sum = [&](const char *name, int x, const QString &column) {
        rf.add(field(QString::fromLatin1(name), {x, 60, col, kLine}, column, kAmount))
            .withFont(kBold)
            .right()
            .sum(SumScope::Report);
    };
    // The function numbers do not follow the columns: from left to right they are 3, 1 and 2. Code
    // that looks up a total by name has to go by this mapping.
    sum("Function3", total, u"Valor"_s);
    sum("Function1", abonos, u"Abono"_s);
    sum("Function2", saldo, u"Saldo"_s);
    return l;
}

// Takes no opener; it finds frmEstados by name and disables it, doing nothing if that window is
// not open. The binding comes first and uses the shared command. Once built, the report has to
// reach Terminate, which is what enables the window again.
drEstCta::drEstCta() : DataReport(EstCtaLayout())
{
    core::BindToCommand(*this, kSaldosCommand);
    if (QWidget *w = search::FindWindow(u"frmEstados"_s)) w->setEnabled(false);
}

// Undoes the constructor. The window is looked up again instead of being remembered, since it may
// have been closed in the meantime, and the command is closed whether or not the window is found.
void drEstCta::Terminate()
{
    if (QWidget *w = search::FindWindow(u"frmEstados"_s)) w->setEnabled(true);
    core::DEMain().close(kSaldosCommand);
}

// Settles the state of cSaldos for the statement. The db argument serves only to check which
// tables exist; the command itself runs through DEMain, so the check is meaningful only if both
// refer to the same database.
void RunSaldosCommand(const db::Database &db)
{
    // The command names agency 01's table as it stands; without that table
    // there is nothing to list.
    const QStringList tables = db::tableNames(db);
    // Case is ignored because database servers differ in how they report the case of table names.
    if (!tables.contains(u"Mov01a"_s, Qt::CaseInsensitive)) {
        // Closing, and not just returning, keeps the rows of an earlier run from being taken for
        // the result of this one.
        core::DEMain().close(kSaldosCommand);
        return;
    }
    core::DEMain().run(kSaldosCommand);
}

}  // namespace tv::receivables_reports
