#include "sales/orders/drantik.h"

#include "core/format.h"

namespace tv::orders {

using namespace reports;

namespace {
QString S(const char *s) { return QString::fromUtf8(s); }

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
    l.name = S("drAntik");
    l.title = S("Reporte de Saldos x Antiguedad");
    l.margins = Margins::all(720);
    l.add(reportHeader(S("Section4"), 0));

    Section &h = l.add(pageHeader(S("Cabecera"), 1800));
    h.add(shape(S("shCabecera"), {0, 0, 6000, 1200}, kPanel));
    // Until the window sets them, the three captions show their own names.
    h.add(label(S("lNomCom"), {60, 40, 5900, 300}, S("lNomCom"))).withFont(kText).size(10).bold();
    h.add(label(S("lTitulo"), {60, 340, 5900, 280}, S("Reporte de Saldos por Antiguedad"))).withFont(kText).bold();
    h.add(label(S("lClie"), {60, 620, 5900, kLine}, S("lClie"))).withFont(kText);
    h.add(label(S("lFecha"), {60, 900, 5900, kLine}, S("lFecha"))).withFont(kText);
    for (const Column &c : kColumns)
        h.add(label(S("h") + S(c.field).mid(1), {c.left, 1400, c.width, 300}, S(c.heading)))
            .withFont(kText)
            .bold()
            .center()
            .back(kGrey);

    Section &d = l.add(detail(S("Datos"), kLine));
    for (const Column &c : kColumns) {
        Control &f = d.add(field(S(c.field), {c.left, 0, c.width, kLine}, S(c.column), S(c.format)));
        f.withFont(kText);
        if (c.format[0] == 'd') f.center();
        else f.right();
    }

    Section &pf = l.add(pageFooter(S("Section3"), 400));
    pf.add(label(S("lPagina"), {0, 100, kWidth, kLine}, S("Pagina # %p - %P"))).withFont(kText).right();

    Section &t = l.add(reportFooter(S("Totales"), 700));
    t.add(shape(S("shTotales"), {kColumns[2].left, 20, kWidth - kColumns[2].left, 640}, kGrey, Qt::black));
    t.add(label(S("lTotales"), {kColumns[2].left + 60, 60, kColumns[2].width, kLine}, S("TOTALES:")))
        .withFont(kText)
        .bold();
    const char *totals[] = {"l30", "L60", "L90", "LMAS"};
    for (int i = 0; i < 4; ++i) {
        const Column &c = kColumns[3 + i];
        t.add(label(S(totals[i]), {c.left, 60, c.width - 60, kLine}, {})).withFont(kText).bold().right();
    }
    t.add(label(S("lSaldo"), {kColumns[3].left, 360, kColumns[3].width + kColumns[4].width + 50, kLine},
                S("SALDO CLIENTE:")))
        .withFont(kText)
        .bold();
    t.add(label(S("gTotal"), {kColumns[5].left, 360, kColumns[5].width + kColumns[6].width - 10, kLine}, {}))
        .withFont(kText)
        .bold()
        .right();
    return l;
}

drAntik::drAntik() : DataReport(AgingLayout()) {}

void drAntik::bindAgingFields()
{
    for (const Column &c : kColumns) Controls(S(c.field)).dataField = S(c.column);
}

void drAntik::setTotals(Money d30, Money d60, Money d90, Money dMas)
{
    const QString pattern = S("##,##0.00");
    Controls(S("l30")).caption = core::FormatAmount(d30, pattern);
    Controls(S("l60")).caption = core::FormatAmount(d60, pattern);
    Controls(S("l90")).caption = core::FormatAmount(d90, pattern);
    Controls(S("lMas")).caption = core::FormatAmount(dMas, pattern);
    Controls(S("gTotal")).caption = core::FormatAmount(d30 + d60 + d90 + dMas, pattern);
}

}  // namespace tv::orders
