/*
 * Recomputes the balances stored in CLIENTES from the open credit documents and describes the
 * report that reads them. RebuildClientBalances has to come first, since ClientCreditShape picks
 * the clients by that stored balance. The shape nests documents under clients and the layout
 * mirrors it: client data in the group header, documents in the detail, sums in the footers.
 * drDetMov binds itself to the cTest command when it is built and closes the command when it ends.
 */
#include "reports/receivables/detmov.h"

#include "core/reportenv.h"

#include <QList>
#include <utility>

using namespace Qt::StringLiterals;

namespace tv::receivables_reports {

using namespace reports;

namespace {
// Shape, binding and close all go by this name, and detmov_window.cpp spells it out as a literal,
// so a change has to be made there too.
const QString kCommand = u"cTest"_s;
constexpr int kLine = 260;
constexpr int kWidth = 9360;  // letter with one-inch margins
const Font kText{u"Arial"_s, 9};
const Font kBold{u"Arial"_s, 9, true};
const QString kAmount = u"#,##0.00"_s;
// The document columns, under their headings.
constexpr int kNumero = 600, kFecha = 2400, kSaldo = 4200, kColumn = 1600;
}  // namespace

// Reads all sums first, then sets every balance to 0, then writes the sums one client at a time. A
// client with documents of 100.00, 50.00 and 0.80 ends with 150.00, because the WHERE drops the
// last one.
bool RebuildClientBalances(const db::Database &db, const QString &movHeaderTable,
                           const std::function<void(int, int)> &progress)
{
    // A table name cannot be a bind value and is joined into the SQL text, hence the check.
    const QString t = db::checkedIdentifier(movHeaderTable);
    // One transaction: no workstation sees the zeroed balances, and two
    // rebuilds do not interleave.
    db::Transaction tx(db);
    // The sums are held in memory and the inner block ends the reading query before the first
    // update runs.
    QList<std::pair<QString, Money>> rows;
    {
        db::Query q = db.prepare(u"SELECT CLIENTE, SUM(SALDO) AS tSaldo FROM "_s + t
                                 + u" WHERE SALDO > 1 AND CONTCRED = 2 GROUP BY CLIENTE"_s);
        q.exec();
        while (q.next()) rows.append({q.text(0), q.money(1)});
    }
    // Nothing has been written at this point, so leaving here keeps the old balances.
    if (rows.isEmpty()) return false;
    // The loop below touches only clients that have a sum; this statement is what gives the others
    // their 0.
    db.exec(u"UPDATE CLIENTES SET SALDO = 0"_s);
    const int count = int(rows.size());
    db::Query set = db.prepare(u"UPDATE CLIENTES SET SALDO = :s WHERE CODIGO = :c"_s);
    for (int i = 0; i < count; ++i) {
        // Called before each write and inside the open transaction: with 3 rows it gets 0, 1 and
        // 2, never the maximum itself, and a slow callback keeps the transaction open longer.
        if (progress) progress(i, count);
        set.bind(u":s"_s, rows[i].second).bindCode(u":c"_s, rows[i].first).exec();
    }
    tx.commit();
    return true;
}

// The same two bounds go into both queries, so parents and children cover the same codes. CODIGO
// to Cliente is the relation that puts each document under its client.
Shape ClientCreditShape(const QString &movHeaderTable, const QString &first, const QString &last)
{
    const QString t = db::checkedIdentifier(movHeaderTable);
    Shape s(kCommand, SqlText(u"SELECT * FROM CLIENTES WHERE CODIGO >= :del AND CODIGO <= :al AND SALDO > 1 "
                              "ORDER BY CODIGO"_s)
                          .bind(u":del"_s, db::storedCode(first))
                          .bind(u":al"_s, db::storedCode(last)));
    // The children of the range's clients only: the others would relate to nothing.
    s.append(Shape(u"cTest2"_s, SqlText(u"SELECT * FROM "_s + t
                                        + u" WHERE SALDO > 0 AND CONTCRED = 2 AND TRANSACCION IN ('002', '003') "
                                          "AND CLIENTE >= :del AND CLIENTE <= :al ORDER BY NUMERO, FECHA"_s)
                                    .bind(u":del"_s, db::storedCode(first))
                                    .bind(u":al"_s, db::storedCode(last))),
             {{u"CODIGO"_s, u"Cliente"_s}});
    return s;
}

Layout DetMovLayout()
{
    Layout l;
    l.name = u"drDetMov"_s;
    l.title = u"Detalle de Movimientos"_s;
    l.add(reportHeader(u"ReportHeader"_s, 0));

    Section &h = l.add(pageHeader(u"Cabecera"_s, 1100));
    h.add(label(u"Label1"_s, {0, 0, 1100, 300}, u"AGENCIA:"_s)).withFont(kBold);
    h.add(label(u"lNomCom"_s, {1150, 0, kWidth - 1150, 300}, u"lNomCom"_s)).withFont(kBold);
    h.add(label(u"Label2"_s, {0, 380, kWidth, 320}, u"REPORTE GENERAL DE MOVIMIENTOS"_s))
        .withFont(kBold)
        .size(12)
        .center();
    h.add(label(u"lFecha"_s, {0, 760, kWidth, kLine}, u"lFecha"_s)).withFont(kText).center();

    Section &gh = l.add(groupHeader(u"cTest_Header"_s, 900));
    gh.add(shape(u"Shape1"_s, {0, 20, kWidth, 340}, QColor(0xE0, 0xE0, 0xE0)));
    gh.add(label(u"Label3"_s, {60, 60, 800, kLine}, u"Codigo:"_s)).withFont(kBold);
    gh.add(field(u"Text4"_s, {900, 60, 1200, kLine}, u"CODIGO"_s)).withFont(kText);
    gh.add(label(u"Label4"_s, {2300, 60, 900, kLine}, u"Nombre:"_s)).withFont(kBold);
    gh.add(field(u"Text1"_s, {3250, 60, kWidth - 3300, kLine}, u"NOMBRE"_s)).withFont(kText);
    // The bar reaches 100 beyond the columns on both sides: it starts at 500 and is 5400 wide, so
    // it ends at 5900, while Saldo ends at 5800.
    gh.add(shape(u"Shape2"_s, {kNumero - 100, 480, kSaldo + kColumn - kNumero + 200, 340}, QColor(0xD3, 0xD3, 0xD3)));
    gh.add(label(u"Label5"_s, {kNumero, 520, kColumn, kLine}, u"Numero"_s)).withFont(kBold).right();
    gh.add(label(u"Label6"_s, {kFecha, 520, kColumn, kLine}, u"Fecha"_s)).withFont(kBold).center();
    gh.add(label(u"Label7"_s, {kSaldo, 520, kColumn, kLine}, u"Saldo"_s)).withFont(kBold).right();

    Section &d = l.add(detail(u"cTest2_Detail"_s, kLine));
    d.add(field(u"Text2"_s, {kNumero, 0, kColumn, kLine}, u"Numero"_s, u"#,##0"_s)).withFont(kText).right();
    d.add(field(u"Text5"_s, {kFecha, 0, kColumn, kLine}, u"Fecha"_s, u"dd-MMM-yyyy"_s)).withFont(kText).center();
    d.add(field(u"Text3"_s, {kSaldo, 0, kColumn, kLine}, u"Saldo"_s, kAmount)).withFont(kText).right();

    // The client's total adds up the Saldo of the documents listed above it; the balance stored in
    // CLIENTES only decides whether the client appears.
    Section &gf = l.add(groupFooter(u"cTest_Footer"_s, 400));
    gf.add(line(u"Line1"_s, kSaldo, 40, kSaldo + kColumn, 40));
    gf.add(label(u"Label8"_s, {kFecha, 80, kColumn, kLine}, u"TOTAL:"_s)).withFont(kBold).right();
    gf.add(field(u"Function1"_s, {kSaldo, 80, kColumn, kLine}, u"Saldo"_s, kAmount)).withFont(kBold).right().sum();

    Section &pf = l.add(pageFooter(u"PageFooter"_s, 400));
    pf.add(label(u"Label9"_s, {kWidth - 2400, 100, 1000, kLine}, u"Pagina #"_s)).withFont(kText).right();
    pf.add(label(u"Label10"_s, {kWidth - 1350, 100, 1350, kLine}, u"%p - %P"_s)).withFont(kText);

    Section &rf = l.add(reportFooter(u"ReportFooter"_s, 500));
    rf.add(label(u"Label11"_s, {kFecha - 400, 120, kColumn + 400, kLine}, u"GRAN TOTAL:"_s)).withFont(kBold).right();
    rf.add(field(u"Function2"_s, {kSaldo, 120, kColumn, kLine}, u"Saldo"_s, kAmount))
        .withFont(kBold)
        .right()
        .sum(SumScope::Report);
    return l;
}

drDetMov::drDetMov(QWidget *opener) : DataReport(DetMovLayout()), frmDetMov(opener)
{
    core::BindToCommand(*this, kCommand);
}

// The window is held by a QPointer, so if it was destroyed before the report ends, only the
// command is closed.
void drDetMov::Terminate()
{
    core::DEMain().close(kCommand);
    if (frmDetMov) frmDetMov->setEnabled(true);
}

}  // namespace tv::receivables_reports
