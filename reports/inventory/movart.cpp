/*
 * Reads the movements and balances of one article from an agency's line table and defines the
 * layout that prints them. The rows fill the detail lines and the sums of entries and exits. The
 * two balances come from queries of their own and are printed as captions, so the closing figure
 * is not computed from the printed rows. In the movement and balance queries a TIPOTRAN of 'C'
 * adds to stock, 'A' takes from it, and other values count as zero.
 */
#include "reports/inventory/movart.h"

#include "reports/inventory/stocklayout.h"

using namespace Qt::StringLiterals;

namespace tv::inventory_reports {

using namespace reports;

RowSet ArticleMovementRows(const db::Database &db, const QString &movLines, const QString &codigo, const QDate &from,
                           const QDate &to)
{
    // A table name cannot be a bound parameter, so it is joined into the text after
    // checkedIdentifier, while the values are bound. The inner join drops lines whose transaction
    // is not in TRANSACCIONES; the balances below count them.
    db::Query q = db.prepare(u"SELECT MOVB.FECHA, TRANS.NOMBRE, MOVB.NUMERO, "
                             "CASE WHEN MOVB.TIPOTRAN = 'C' THEN MOVB.CANTIDAD ELSE 0 END AS ENTRADAS, "
                             "CASE WHEN MOVB.TIPOTRAN = 'A' THEN MOVB.CANTIDAD ELSE 0 END AS SALIDAS FROM "_s
                             + db::checkedIdentifier(movLines)
                             + u" MOVB JOIN TRANSACCIONES TRANS ON TRANS.CODIGO = MOVB.TRANSACCION "
                               "WHERE MOVB.CODIGO = :c AND MOVB.FECHA >= :del AND MOVB.FECHA <= :al "
                               "ORDER BY MOVB.FECHA"_s);
    q.bindCode(u":c"_s, codigo)
        .bind(u":del"_s, receivables_reports::DayStart(from))
        .bind(u":al"_s, receivables_reports::DayEnd(to));
    q.exec();
    return RowSet::fromQuery(q);
}

namespace {
// Entries less exits over the lines that `op` selects by date: entries of 10 and 5 and an exit of
// 3 give 12. `op` goes into the SQL as it stands, so the callers below pass a literal operator.
Money balance(const db::Database &db, const QString &movLines, const QString &codigo, const QString &op,
              const QDateTime &at)
{
    db::Query q = db.prepare(u"SELECT SUM(CASE WHEN TIPOTRAN = 'C' THEN CANTIDAD ELSE 0 END) - "
                             "SUM(CASE WHEN TIPOTRAN = 'A' THEN CANTIDAD ELSE 0 END) AS SALDO FROM "_s
                             + db::checkedIdentifier(movLines) + u" WHERE CODIGO = :c AND FECHA "_s + op + u" :f"_s);
    q.bindCode(u":c"_s, codigo).bind(u":f"_s, at);
    q.exec();
    // A sum without GROUP BY gives one row even when no line matches, with NULL in it; the balance
    // of 0 then comes from how q.money reads NULL.
    return q.next() ? q.money(0) : Money();
}
}  // namespace

Money ArticleBalanceBefore(const db::Database &db, const QString &movLines, const QString &codigo,
                           const QDateTime &before)
{
    return balance(db, movLines, codigo, u"<"_s, before);
}

Money ArticleBalanceUpTo(const db::Database &db, const QString &movLines, const QString &codigo, const QDateTime &upTo)
{
    return balance(db, movLines, codigo, u"<="_s, upTo);
}

bool ArticleDescription(const db::Database &db, const QString &codigo, QString &descripcion)
{
    db::Query q = db.prepare(u"SELECT DESCRIPCION FROM ARTICULOS WHERE CODIGO = :c"_s);
    q.bindCode(u":c"_s, codigo).exec();
    // Without a row `descripcion` keeps what the caller put in it.
    if (!q.next()) return false;
    descripcion = q.text(0);
    return true;
}

Layout MovProdLayout()
{
    constexpr int kWidth = 10080;
    // Left edges of the columns. A heading runs to the next edge, so Numero is 6600 - 5000 = 1600
    // wide, and moving an edge also resizes the column to its left.
    constexpr int kFecha = 0, kTran = 1500, kNumero = 5000, kEntradas = 6600, kSalidas = 8400, kColumn = 1600;
    Layout l = StockLayout(u"drMovProd"_s, u"Movimientos de Articulos"_s, u"cReporte"_s);
    Section &h = AddStockPageHeader(l, kWidth, 1500, 1020, kWidth - 200);
    h.add(label(u"lReporte"_s, {100, 400, 4300, kStockLine}, u"REPORTE DE MOVIMIENTOS DEL ARTICULO:"_s))
        .withFont(kStockBold);
    // frmMovArt finds this label, lFecha and the balance labels by name and sets their captions,
    // so renaming one here means renaming it there.
    h.add(label(u"lArticulo"_s, {4450, 400, kWidth - 4550, kStockLine}, u"lArticulo"_s)).withFont(kStockBold);
    h.add(label(u"lFecha"_s, {100, 700, kWidth - 200, kStockLine}, u"lFecha"_s)).withFont(kStockText);
    AddStockHeadings(h, 1100,
                     {{u"Label1"_s, kFecha, kTran - kFecha, u"Fecha"_s},
                      {u"Label2"_s, kTran, kNumero - kTran, u"Transacción"_s},
                      {u"Label3"_s, kNumero, kEntradas - kNumero, u"Numero"_s},
                      {u"Label4"_s, kEntradas, kSalidas - kEntradas, u"Entradas"_s},
                      {u"Label5"_s, kSalidas, kWidth - kSalidas, u"Salidas"_s}});

    Section &d = l.add(detail(u"Detalle"_s, kStockLine));
    d.add(field(u"tFecha"_s, {kFecha, 0, kTran - kFecha, kStockLine}, u"Fecha"_s, u"dd-MMM-yyyy"_s))
        .withFont(kStockText)
        .center();
    d.add(field(u"tTransaccion"_s, {kTran + 60, 0, kNumero - kTran - 120, kStockLine}, u"Nombre"_s))
        .withFont(kStockText);
    d.add(field(u"tNumero"_s, {kNumero, 0, kEntradas - kNumero - 200, kStockLine}, u"Numero"_s, u"#,##0"_s))
        .withFont(kStockText)
        .right();
    d.add(field(u"tEntradas"_s, {kEntradas, 0, kColumn, kStockLine}, u"Entradas"_s, kStockAmount))
        .withFont(kStockText)
        .right();
    d.add(field(u"tSalidas"_s, {kSalidas, 0, kColumn, kStockLine}, u"Salidas"_s, kStockAmount))
        .withFont(kStockText)
        .right();

    AddStockPageFooter(l, u"pPagina"_s, kWidth, true);

    // Four lines: a caption at the left of the figures' box, its figure at the right.
    Section &t = l.add(reportFooter(u"Totales"_s, 4 * 300 + 200));
    constexpr int kCaption = 4600, kFigure = kSalidas;
    t.add(shape(u"Shape3"_s, {kCaption, 100, kWidth - kCaption, 4 * 300}, kStockSilver, Qt::black));
    const auto top = [](int i) { return 130 + i * 300; };
    const auto caption = [&](int i, const QString &name, const QString &text) {
        t.add(label(name, {kCaption + 60, top(i), kFigure - kCaption - 120, kStockLine}, text)).withFont(kStockBold);
    };
    caption(0, u"lMess"_s, u"lMess"_s);
    caption(1, u"Label6"_s, u" (+) Mas Entradas:"_s);
    caption(2, u"Label7"_s, u" (-) Menos Salidas:"_s);
    caption(3, u"lMess2"_s, u" Saldo Actual:"_s);
    t.add(label(u"sAnterior"_s, {kFigure, top(0), kColumn, kStockLine}, QString())).withFont(kStockBold).right();
    t.add(field(u"fEntradas"_s, {kFigure, top(1), kColumn, kStockLine}, u"Entradas"_s, kStockAmount))
        .withFont(kStockBold)
        .right()
        .sum(SumScope::Report);
    t.add(field(u"fSalidas"_s, {kFigure, top(2), kColumn, kStockLine}, u"Salidas"_s, kStockAmount))
        .withFont(kStockBold)
        .right()
        .sum(SumScope::Report);
    t.add(label(u"sActual"_s, {kFigure, top(3), kColumn, kStockLine}, QString())).withFont(kStockBold).right();
    return l;
}

drMovProd::drMovProd(QWidget *opener) : ReceivableReport(MovProdLayout(), opener) {}

}  // namespace tv::inventory_reports
