/*
 * Writes the SQL that values stock at cost and describes the two printed forms of its result.
 * ValuationStatement returns either a per-article or a per-department query; InvLayout prints the
 * columns of the first and InvResLayout those of the second, under a header they share. The fields
 * are tied to the query by column name alone, so an alias and its field must change together.
 * drInv and drInvRes wrap one layout each and receive their rows from the caller.
 */
#include "reports/inventory/inventario.h"

#include "reports/inventory/stocklayout.h"

using namespace Qt::StringLiterals;

namespace tv::inventory_reports {

using namespace reports;

// Returns text without running it, so a caller can either collect the rows, as ValuationRows does,
// or stream them.
SqlText ValuationStatement(ValuationForm form, const QString &balanceView)
{
    const QString view = db::checkedIdentifier(balanceView);
    switch (form) {
    case ValuationForm::ByDepartment:
        // The filter drops rows before the sum: balances of 10 and -4 at a cost of 5 give 50, not
        // 30. The per-article form keeps negative balances, so the two grand totals can differ.
        // The inner joins also leave out articles whose department has no row in DEPARTAMENTOS,
        // and a department without a positive balance does not appear.
        return QString(
            u"SELECT A.DEPARTAMENTO, D.NOMBRE, SUM(COALESCE(A.PRECOSTO, 0) * S.SALDO) AS SALDOQ FROM "_s + view
            + u" S JOIN ARTICULOS A ON A.CODIGO = S.CODIGO JOIN DEPARTAMENTOS D ON D.CODIGO = A.DEPARTAMENTO "
              "WHERE S.SALDO > 0 GROUP BY A.DEPARTAMENTO, D.NOMBRE ORDER BY A.DEPARTAMENTO"_s);
    // Both per-article forms leave the switch and share the statement below, which differs only in
    // its join.
    case ValuationForm::AllArticles:
    case ValuationForm::PresentArticles: break;
    }
    const bool all = form == ValuationForm::AllArticles;
    // The left join keeps articles that the view has no row for, and COALESCE turns their missing
    // figures into 0. A null cost also makes the product null, so a balance of 8 without a cost is
    // valued at 0.
    return QString(u"SELECT A.CODIGO, A.DESCRIPCION, COALESCE(V.ENTRADAS, 0) AS ENTRADAS, "
                   "COALESCE(V.SALIDAS, 0) AS SALIDAS, COALESCE(V.SALDO, 0) AS SALDO, "
                   "COALESCE(V.SALDO * A.PRECOSTO, 0) AS COSTO_MONETARIO FROM ARTICULOS A "_s
                   + (all ? u"LEFT JOIN "_s : u"JOIN "_s) + view + u" V ON V.CODIGO = A.CODIGO ORDER BY A.CODIGO"_s);
}

RowSet ValuationRows(const db::Database &db, ValuationForm form, const QString &balanceView)
{
    return runQuery(db, ValuationStatement(form, balanceView));
}

namespace {
const QColor kLightGrey(0xE0, 0xE0, 0xE0);
// The second part of the format is for negative amounts: -1234.5 prints as (1,234.50).
const QString kSigned = u"#,##0.00;(#,##0.00)"_s;

// The page header both valuation layouts share, over `width` twips: the
// agency and the title in a frame, the page, date and time boxes at the
// right, and the column headings beneath.
void addValuationHeader(Layout &l, int width, const QList<StockHeading> &headings)
{
    Section &h = AddStockPageHeader(l, width, 1560, 1080, width - 2900);
    h.add(label(u"lReporte"_s, {100, 400, 5000, kStockLine}, u"REPORTE DE INVENTARIOS"_s)).withFont(kStockBold);
    h.add(label(u"lTitulo1"_s, {100, 720, 2000, kStockLine}, u"CORRESPONDIENTE A:"_s)).withFont(kStockBold);
    h.add(label(u"lTitulo2"_s, {2150, 720, 4000, kStockLine}, QString())).withFont(kStockText);
    // The boxes are placed from the right edge, so they follow the width of either layout. At
    // 10530 they run from 7880 to 10430, which leaves 100 twips at the edge.
    const int box = width - 2650;
    const int boxWidth = 2550;
    struct Box {
        const char *shape;
        int top;
    };
    // The tops are 320 apart and the boxes 300 high, leaving 20 between them. The labels below sit
    // 30 under each top, at 90, 410 and 730, so a box and its label must move together.
    for (const Box &b : {Box{"Shape3", 60}, Box{"Shape2", 380}, Box{"Shape4", 700}})
        h.add(shape(QString::fromLatin1(b.shape), {box, b.top, boxWidth, 300}, QColor(), Qt::black));
    h.add(label(u"Label16"_s, {box + 60, 90, 1000, kStockLine}, u"Pagina #"_s)).withFont(kStockText);
    h.add(label(u"Label17"_s, {box + 1060, 90, boxWidth - 1120, kStockLine}, u"%p - %P"_s)).withFont(kStockText).right();
    h.add(label(u"Label14"_s, {box + 60, 410, boxWidth - 120, kStockLine}, u"%d"_s)).withFont(kStockText).center();
    h.add(label(u"Label18"_s, {box + 60, 730, boxWidth - 120, kStockLine}, u"%T"_s)).withFont(kStockText).center();
    AddStockHeadings(h, 1160, headings, kLightGrey);
}
}  // namespace

Layout InvLayout()
{
    constexpr int kWidth = 10530;
    // These are the left edges of the columns. A heading's width is the distance to the next edge,
    // so ENTRADAS gets 6350 - 4950 = 1400, and moving one edge resizes two headings.
    constexpr int kCodigo = 0, kNombre = 1500, kEntradas = 4950, kSalidas = 6350, kSaldo = 7750, kSaldoQ = 9100;
    Layout l = StockLayout(u"drInv"_s, u"Reporte de Inventarios"_s, u"Section4"_s);
    addValuationHeader(l, kWidth,
                       {{u"Label1"_s, kCodigo, kNombre - kCodigo, u"CODIGO"_s},
                        {u"Label2"_s, kNombre, kEntradas - kNombre, u"DESCRIPCION"_s},
                        {u"Label4"_s, kEntradas, kSalidas - kEntradas, u"ENTRADAS"_s},
                        {u"Label5"_s, kSalidas, kSaldo - kSalidas, u"SALIDAS"_s},
                        {u"Label6"_s, kSaldo, kSaldoQ - kSaldo, u"S/ACTUAL"_s},
                        {u"Label10"_s, kSaldoQ, kWidth - kSaldoQ, u"C/ACTUAL"_s}});

    // This list drives both the detail fields and the totals, with the prefixes t and f (tSaldo,
    // fSaldo), so each total stands under its column.
    const QList<std::pair<QString, int>> figures = {{u"Entradas"_s, kEntradas},
                                                    {u"Salidas"_s, kSalidas},
                                                    {u"Saldo"_s, kSaldo},
                                                    {u"SaldoQ"_s, kSaldoQ}};
    // SaldoQ is only a control name here; its value comes from COSTO_MONETARIO. The other three
    // names are also their columns.
    const auto columnOf = [](const QString &f) { return f == u"SaldoQ"_s ? u"COSTO_MONETARIO"_s : f; };
    // The 1400 is fixed and not taken from the edges. Saldo gets 1400 - 60 = 1340, just inside its
    // 1350 column, so narrowing a column means changing this too. The last column runs to the page
    // width: 10530 - 9100 - 60 = 1370.
    const auto widthFrom = [&](int x) { return (x == kSaldoQ ? kWidth : x + 1400) - x - 60; };

    Section &d = l.add(detail(u"Datos"_s, kStockLine));
    d.add(field(u"tCodigo"_s, {kCodigo + 60, 0, kNombre - kCodigo - 120, kStockLine}, u"Codigo"_s)).withFont(kStockText);
    d.add(field(u"tNombre"_s, {kNombre + 60, 0, kEntradas - kNombre - 120, kStockLine}, u"Descripcion"_s))
        .withFont(kStockText);
    for (const auto &[f, x] : figures)
        d.add(field(u"t"_s + f, {x, 0, widthFrom(x), kStockLine}, columnOf(f), kStockAmount))
            .withFont(kStockText)
            .right();

    AddStockPageFooter(l, u"PiePagina"_s, kWidth, false);

    Section &t = l.add(reportFooter(u"Totales"_s, 440));
    t.add(shape(u"Shape5"_s, {kNombre, 40, kWidth - kNombre, 340}, kLightGrey, Qt::black));
    t.add(label(u"Label13"_s, {kNombre + 60, 80, 1500, kStockLine}, u"TOTALES"_s)).withFont(kStockBold);
    for (const auto &[f, x] : figures)
        t.add(field(u"f"_s + f, {x, 80, widthFrom(x), kStockLine}, columnOf(f), kStockAmount))
            .withFont(kStockBold)
            .right()
            .sum(SumScope::Report);
    return l;
}

Layout InvResLayout()
{
    constexpr int kWidth = 10380;
    constexpr int kCodigo = 0, kDepartamento = 1800, kInventario = 7600;
    Layout l = StockLayout(u"drInvRes"_s, u"Reporte de Inventario resumido"_s, u"Section4"_s);
    addValuationHeader(l, kWidth,
                       {{u"Label1"_s, kCodigo, kDepartamento - kCodigo, u"CODIGO"_s},
                        {u"Label2"_s, kDepartamento, kInventario - kDepartamento, u"DEPARTAMENTO"_s},
                        {u"Label3"_s, kInventario, kWidth - kInventario, u"INVENTARIO"_s}});

    Section &d = l.add(detail(u"Detalle"_s, kStockLine));
    // The control names and columns are crossed: tCodigo prints DEPARTAMENTO, the code, while
    // tDepartamento prints NOMBRE.
    d.add(field(u"tCodigo"_s, {kCodigo + 60, 0, kDepartamento - kCodigo - 120, kStockLine}, u"DEPARTAMENTO"_s))
        .withFont(kStockText);
    d.add(
         field(u"tDepartamento"_s, {kDepartamento + 60, 0, kInventario - kDepartamento - 120, kStockLine}, u"NOMBRE"_s))
        .withFont(kStockText);
    d.add(field(u"tInventario"_s, {kInventario, 0, kWidth - kInventario - 60, kStockLine}, u"SALDOQ"_s, kSigned))
        .withFont(kStockText)
        .right();

    AddStockPageFooter(l, u"Section3"_s, kWidth, false, true);

    Section &t = l.add(reportFooter(u"Totales"_s, 400));
    t.add(line(u"Line1"_s, kInventario, 40, kWidth, 40));
    // Adds the department values over the whole report, with the same left edge, width and format
    // as the detail field so the figures line up.
    t.add(field(u"fInventario"_s, {kInventario, 80, kWidth - kInventario - 60, kStockLine}, u"SALDOQ"_s, kSigned))
        .withFont(kStockBold)
        .right()
        .sum(SumScope::Report);
    return l;
}

drInv::drInv() : ReceivableReport(InvLayout(), nullptr) {}

drInvRes::drInvRes() : ReceivableReport(InvResLayout(), nullptr) {}

}  // namespace tv::inventory_reports
