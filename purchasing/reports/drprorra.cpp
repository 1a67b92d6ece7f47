/*
 * Builds the fixed layout of the import proration report: a page header with captions, a detail
 * row of six columns, a page number and a totals row. One column table drives both the headings
 * and the detail fields, which keeps the two aligned. The fields name no data column and several
 * header labels start blank, so their contents have to be set on the report object.
 */
#include "purchasing/reports/drprorra.h"

using namespace Qt::StringLiterals;

namespace tv::purchasing {

using namespace reports;

namespace {
constexpr int kLine = 260;
constexpr int kWidth = 10800;
const Font kText{u"Arial"_s, 8};
const Font kBold{u"Arial"_s, 8, true};

// The last column ends at 9400 + 1400 = 10800, which is kWidth. A left of 1350 also marks the text
// column in ProrationLayout, so moving Articulo means changing those tests too.
struct Column {
    const char *title;
    const char *field;
    int left, width;
};
// clang-format off
const Column kColumns[] = {
    {"Cantidad", "tCantidad", 0, 1300},
    {"Articulo", "tArticulo", 1350, 3800},
    {"Costo T.", "tTotal", 5200, 1350},
    {"Gastos", "tGasto", 6600, 1350},
    {"T. Sumado", "tGastoSum", 8000, 1350},
    {"Nuevo PC", "tPCosN", 9400, 1400},
};
// clang-format on
}  // namespace

Layout ProrationLayout()
{
    Layout l;
    l.name = u"drProrra"_s;
    l.title = u"Prorrateo de Importaciones"_s;
    l.margins = Margins::all(720);
    l.add(reportHeader(u"ReportHeader"_s, 0));

    Section &h = l.add(pageHeader(u"Cabecera"_s, 1900));
    h.add(label(u"lNomCom"_s, {0, 0, kWidth, 360}, {})).size(14).bold().center();
    h.add(label(u"lTituloProrrateo"_s, {0, 400, kWidth, 300}, u"Prorrateo de Imporaciones"_s)).size(11).bold().center();
    h.add(label(u"lProv"_s, {0, 800, 6000, kLine}, {})).withFont(kText);
    h.add(label(u"lNumero"_s, {6100, 800, 4700, kLine}, {})).withFont(kText);
    h.add(label(u"lFecha"_s, {0, 1100, 6000, kLine}, {})).withFont(kText);
    for (const Column &c : kColumns) {
        // mid(1) drops the leading t and h takes its place: the heading over tCantidad is named
        // hCantidad, so the two controls keep distinct names.
        Control &t = h.add(label(u"h"_s + QString::fromLatin1(c.field).mid(1), {c.left, 1500, c.width, kLine},
                                 QString::fromLatin1(c.title)));
        t.withFont(kBold);
        if (c.left != 1350) t.right();
    }
    h.add(line(u"lnCabecera"_s, 0, 1820, kWidth, 1820));

    Section &d = l.add(detail(u"Datos"_s, kLine));
    for (const Column &c : kColumns) {
        const bool amount = c.left != 1350;
        Control &f = d.add(
            field(QString::fromLatin1(c.field), {c.left, 0, c.width, kLine}, {}, amount ? u"#,##0.00"_s : QString()));
        f.withFont(kText);
        if (amount) f.right();
    }

    Section &pf = l.add(pageFooter(u"PageFooter"_s, 400));
    pf.add(label(u"lPagina"_s, {kWidth - 3000, 100, 3000, kLine}, u"Pagina # %p - %P"_s)).withFont(kText).right();

    Section &t = l.add(reportFooter(u"Totales"_s, 500));
    t.add(label(u"lTotales"_s, {1350, 120, 3800, kLine}, u"TOTALES:"_s)).withFont(kBold);
    // The totals take their position from kColumns by index, 2 for Costo T. and 3 for Gastos;
    // reordering the table would put them under other columns.
    t.add(field(u"fTotal"_s, {kColumns[2].left, 120, kColumns[2].width, kLine}, {}, u"#,##0.00"_s))
        .withFont(kBold)
        .right();
    t.add(field(u"fGasto"_s, {kColumns[3].left, 120, kColumns[3].width, kLine}, {}, u"#,##0.00"_s))
        .withFont(kBold)
        .right();
    return l;
}

drProrra::drProrra() : DataReport(ProrationLayout()) {}

}  // namespace tv::purchasing
