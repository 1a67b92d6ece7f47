/*
 * Builds the printed layout of a client's aging and supplies the parts that change from run to
 * run. One table of seven columns drives the page headings, the detail fields and their binding,
 * and the totals take their positions from it too, so moving a column there moves what stands
 * above and below it. The constructor hands the finished layout to DataReport; binding and totals
 * then reach the controls by name, so a name changed in the layout must be changed in those
 * methods as well.
 */
#include "sales/orders/drantik.h"

#include "core/format.h"
#include "platform/text/utf8.h"

namespace tv::orders {

using namespace Qt::StringLiterals;

using namespace reports;

namespace {

constexpr int kLine = 260;
const Font kText{QStringLiteral("Arial"), 8};
const QColor kGrey(0xE0, 0xE0, 0xE0);
const QColor kPanel(0xF2, 0xF2, 0xE6);

// The seven columns, left to right: heading, detail field, its column, format.
struct Column {
    const char *heading;
    const char *field;
    const char *column;
    const char *format;
    int left, width;
};
// clang-format off
const Column kColumns[] = {
    {"Numero", "tNumero", "Numero", "#,##0", 0, 1100},
    {"Fecha", "tFecha", "Fecha", "dd-MMM-yyyy", 1150, 1300},
    {"Vence", "tVence", "FVencimiento", "dd-MMM-yyyy", 2500, 1300},
    {"De 0 - 30 Dias", "t30", "D30", "#,##0.00", 3850, 1500},
    {"De 31 - 60 Dias", "t60", "D60", "#,##0.00", 5400, 1500},
    {"De 61 - 90 Dias", "t90", "D90", "#,##0.00", 6950, 1500},
    {"91 Dias o Mas", "tMas", "DMas", "#,##0.00", 8500, 1500},
};
// clang-format on
constexpr int kWidth = 10000;
}  // namespace

Layout AgingLayout()
{
    Layout l;
    l.name = u"drAntik"_s;
    l.title = u"Reporte de Saldos x Antiguedad"_s;
    l.margins = Margins::all(720);
    l.add(reportHeader(u"Section4"_s, 0));

    Section &h = l.add(pageHeader(u"Cabecera"_s, 1800));
    h.add(shape(u"shCabecera"_s, {0, 0, 6000, 1200}, kPanel));
    // Until the window sets them, the three captions show their own names.
    h.add(label(u"lNomCom"_s, {60, 40, 5900, 300}, u"lNomCom"_s)).withFont(kText).size(10).bold();
    h.add(label(u"lTitulo"_s, {60, 340, 5900, 280}, u"Reporte de Saldos por Antiguedad"_s)).withFont(kText).bold();
    h.add(label(u"lClie"_s, {60, 620, 5900, kLine}, u"lClie"_s)).withFont(kText);
    h.add(label(u"lFecha"_s, {60, 900, 5900, kLine}, u"lFecha"_s)).withFont(kText);
    // A heading is named after its field with the first letter replaced by h: tNumero gives
    // hNumero, t30 gives h30.
    for (const Column &c : kColumns)
        h.add(label(u"h"_s + text::utf8(c.field).mid(1), {c.left, 1400, c.width, 300}, text::utf8(c.heading)))
            .withFont(kText)
            .bold()
            .center()
            .back(kGrey);

    Section &d = l.add(detail(u"Datos"_s, kLine));
    for (const Column &c : kColumns) {
        Control &f =
            d.add(field(text::utf8(c.field), {c.left, 0, c.width, kLine}, text::utf8(c.column), text::utf8(c.format)));
        f.withFont(kText);
        // The first letter of the format tells dates from numbers: "dd-MMM-yyyy" is centred,
        // "#,##0" and "#,##0.00" go to the right. A new date format must also begin with d.
        if (c.format[0] == 'd') f.center();
        else f.right();
    }

    Section &pf = l.add(pageFooter(u"Section3"_s, 400));
    pf.add(label(u"lPagina"_s, {0, 100, kWidth, kLine}, u"Pagina # %p - %P"_s)).withFont(kText).right();

    Section &t = l.add(reportFooter(u"Totales"_s, 700));
    t.add(shape(u"shTotales"_s, {kColumns[2].left, 20, kWidth - kColumns[2].left, 640}, kGrey, Qt::black));
    t.add(label(u"lTotales"_s, {kColumns[2].left + 60, 60, kColumns[2].width, kLine}, u"TOTALES:"_s))
        .withFont(kText)
        .bold();
    const char *totals[] = {"l30", "L60", "L90", "LMAS"};
    for (int i = 0; i < 4; ++i) {
        // The age columns start at index 3, so i = 0 stands at 3850 and i = 3 at 8500. Reordering
        // kColumns would put totals under the wrong column.
        const Column &c = kColumns[3 + i];
        t.add(label(text::utf8(totals[i]), {c.left, 60, c.width - 60, kLine}, {})).withFont(kText).bold().right();
    }
    t.add(label(u"lSaldo"_s, {kColumns[3].left, 360, kColumns[3].width + kColumns[4].width + 50, kLine},
                u"SALDO CLIENTE:"_s))
        .withFont(kText)
        .bold();
    // Spans the last two columns and the gap of 50, less the inset of 60: 6950 + 1500 + 1500 - 10
    // = 9940, the same right edge as the last column total (8500 + 1440).
    t.add(label(u"gTotal"_s, {kColumns[5].left, 360, kColumns[5].width + kColumns[6].width - 10, kLine}, {}))
        .withFont(kText)
        .bold()
        .right();
    return l;
}

drAntik::drAntik() : DataReport(AgingLayout()) {}

void drAntik::bindAgingFields()
{
    for (const Column &c : kColumns) Controls(text::utf8(c.field)).dataField = text::utf8(c.column);
}

void drAntik::setTotals(Money d30, Money d60, Money d90, Money dMas)
{
    const QString pattern = u"##,##0.00"_s;
    Controls(u"l30"_s).caption = core::FormatAmount(d30, pattern);
    Controls(u"l60"_s).caption = core::FormatAmount(d60, pattern);
    Controls(u"l90"_s).caption = core::FormatAmount(d90, pattern);
    Controls(u"lMas"_s).caption = core::FormatAmount(dMas, pattern);
    // Adds the amounts themselves, not the formatted captions.
    Controls(u"gTotal"_s).caption = core::FormatAmount(d30 + d60 + d90 + dMas, pattern);
}

}  // namespace tv::orders
