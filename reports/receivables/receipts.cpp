/*
 * Reads the receipts of one currency in a date range and describes the page that lists them with
 * their totals. The query's column names are the link between the two halves: the detail fields
 * and the report sums look their values up by these names. The layout leaves the corporate name
 * and the title line as placeholders, which the window that opens the report fills in.
 */
#include "reports/receivables/receipts.h"

#include "reports/receivables/frame.h"

using namespace Qt::StringLiterals;

namespace tv::receivables_reports {

using namespace reports;

reports::RowSet kavGetRecibos(const db::Database &db, const QDate &from, const QDate &to, const QString &currency)
{
    // ReceivableDocuments() has to supply the aliases E and T used here. TIPO2 'R' alone marks a
    // receipt, without the test on E.TIPO that the projection adds. The inner join leaves out a
    // receipt whose client has no row in CLIENTES. A reversed range needs no check, as no date can
    // meet both limits.
    db::Query q = db.prepare(
        u"SELECT E.CXC_TRANSACCION, T.SERIE, E.NUMERO, E.FECHA, E.CLIENTE, C.NOMBRE, E.VALOR, "
        "E.ABONO, E.SALDO FROM "_s
        + ReceivableDocuments() + u" INNER JOIN CLIENTES C ON C.CODIGO = E.CLIENTE WHERE T.TIPO2 = 'R' AND "_s
        + CurrencyIs(u":m"_s) + u" AND E.FECHA >= :s AND E.FECHA <= :e ORDER BY E.CXC_TRANSACCION, E.NUMERO"_s);
    q.bindCode(u":m"_s, currency.trimmed()).bind(u":s"_s, DayStart(from)).bind(u":e"_s, DayEnd(to));
    q.exec();
    return RowSet::fromQuery(q);
}

namespace {
constexpr int kWidth = 11535, kLine = 220;
const Font kText{u"Arial Narrow"_s, 8.25};
const Font kBold{u"Arial Narrow"_s, 8.25, true};
const QString kAmount = u"#,##0.00"_s;
// Left edge and width of each column: TRAN., SERIE, NUMERO, FECHA, CLIENTE
// (code and name), VALOR, ABONO, SALDO.
struct Column {
    int left, width;
};
// Each column starts 50 after the end of the one before: kTran ends at 600 and kSerie starts at
// 650. kSaldo ends at 11500, inside kWidth, so widening one column means moving all those to its
// right.
constexpr Column kTran{0, 600}, kSerie{650, 700}, kNumero{1400, 900}, kFecha{2350, 1150}, kCodigo{3550, 800},
    kNombre{4400, 3200}, kValor{7650, 1250}, kAbono{8950, 1250}, kSaldo{10250, 1250};
Rect at(Column c, int top) { return {c.left, top, c.width, kLine}; }
}  // namespace

Layout RecibosResLayout()
{
    Layout l;
    l.name = u"drCXC_RecibosRes"_s;
    l.title = u"Reporte de Recibos"_s;
    l.margins = {150, 300, 150, 300};
    l.add(reportHeader(u"Section4"_s, 0));
    Section &ph = l.add(pageHeader(u"Cabecera"_s, 1250));
    ph.add(label(u"lNomCorp"_s, {0, 0, kWidth, 330}, u"lNomCorp"_s)).withFont(kBold).size(12).center();
    ph.add(label(u"Label1"_s, {0, 360, kWidth, 270}, u"REPORTE DE RECIBOS DE CAJA"_s))
        .withFont(kBold)
        .size(9.75)
        .center();
    ph.add(label(u"lTitulo"_s, {0, 650, kWidth, 270}, u"lTitulo"_s)).withFont(kBold).size(9.75).center();
    ph.add(label(u"lhTran"_s, at(kTran, 980), u"TRAN."_s)).withFont(kBold);
    ph.add(label(u"lhSerie"_s, at(kSerie, 980), u"SERIE"_s)).withFont(kBold);
    ph.add(label(u"lhNumero"_s, at(kNumero, 980), u"NUMERO"_s)).withFont(kBold);
    ph.add(label(u"lhFecha"_s, at(kFecha, 980), u"FECHA"_s)).withFont(kBold);
    // One heading spans code and name with the gap of 50 between them: 800 + 3200 + 50 = 4050 from
    // 3550 ends at 7600, where kNombre ends.
    ph.add(label(u"lhCliente"_s, {kCodigo.left, 980, kCodigo.width + kNombre.width + 50, kLine}, u"CLIENTE"_s))
        .withFont(kBold);
    ph.add(label(u"lhValor"_s, at(kValor, 980), u"VALOR"_s)).withFont(kBold).right();
    ph.add(label(u"lhAbono"_s, at(kAbono, 980), u"ABONO"_s)).withFont(kBold).right();
    ph.add(label(u"lhSaldo"_s, at(kSaldo, 980), u"SALDO"_s)).withFont(kBold).right();
    ph.add(line(u"lnCabecera"_s, 0, 1220, kWidth, 1220));

    Section &d = l.add(detail(u"Detalle"_s, kLine));
    d.add(field(u"tTran"_s, at(kTran, 0), u"CXC_TRANSACCION"_s)).withFont(kText);
    d.add(field(u"tSerie"_s, at(kSerie, 0), u"SERIE"_s)).withFont(kText);
    d.add(field(u"tNumero"_s, at(kNumero, 0), u"NUMERO"_s)).withFont(kText);
    d.add(field(u"tFecha"_s, at(kFecha, 0), u"FECHA"_s, u"dd-MMM-yyyy"_s)).withFont(kText);
    d.add(field(u"tCliente"_s, at(kCodigo, 0), u"CLIENTE"_s)).withFont(kText);
    d.add(field(u"tNombre"_s, at(kNombre, 0), u"NOMBRE"_s)).withFont(kText);
    d.add(field(u"tValor"_s, at(kValor, 0), u"VALOR"_s, kAmount)).withFont(kText).right();
    d.add(field(u"tAbono"_s, at(kAbono, 0), u"ABONO"_s, kAmount)).withFont(kText).right();
    d.add(field(u"tSaldo"_s, at(kSaldo, 0), u"SALDO"_s, kAmount)).withFont(kText).right();

    AddCommonPageFooter(l, u"PiePagina"_s, kWidth);

    Section &rf = l.add(reportFooter(u"Totales"_s, 360));
    rf.add(line(u"lnTotales"_s, 0, 20, kWidth, 20));
    // The sums reuse the columns of the detail fields, so each total stands right under its
    // amounts.
    rf.add(field(u"fValor"_s, at(kValor, 60), u"VALOR"_s, kAmount)).withFont(kText).right().sum(SumScope::Report);
    rf.add(field(u"fAbono"_s, at(kAbono, 60), u"ABONO"_s, kAmount)).withFont(kText).right().sum(SumScope::Report);
    rf.add(field(u"fSaldo"_s, at(kSaldo, 60), u"SALDO"_s, kAmount)).withFont(kText).right().sum(SumScope::Report);
    rf.add(line(u"lnDoble1"_s, kValor.left, 300, kWidth, 300));
    rf.add(line(u"lnDoble2"_s, kValor.left, 330, kWidth, 330));
    return l;
}

}  // namespace tv::receivables_reports
