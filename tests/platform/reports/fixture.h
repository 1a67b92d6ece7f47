/*
 * Builds a layout with one section of each kind and a row set whose columns its fields are bound
 * to. Tests take a fresh layout, change what they need, run it over `rows` and compare positions
 * through `cm`. Section heights and control boxes are in twips, 1440 to the inch, and the expected
 * positions are sums of them, so changing a height here moves those figures.
 */
#pragma once
// A small grouped layout and rows to lay out, shared by the report tests.
#include "platform/printing/page.h"
#include "platform/reports/layout.h"
#include "platform/reports/rowset.h"

#include <QDate>
#include <gtest/gtest.h>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace tv::test {

// Letter, half-inch margins: the body runs from 720 to 15840 - 720 - 400 twips.
inline reports::Layout groupedLayout()
{
    using namespace reports;
    Layout l;
    l.name = QStringLiteral("drPrueba");
    l.title = QStringLiteral("Reporte de Prueba");
    l.margins = Margins::all(720);
    // Added out of order on purpose: the layout keeps the printing order.
    l.add(reportFooter(QStringLiteral("Totales"), 300))
        .add(field(QStringLiteral("fTotal"), {6000, 0, 1500, 300}, QStringLiteral("MONTO"), QStringLiteral("#,##0.00")))
        .sum()
        .right();
    Section &d = l.add(detail(QStringLiteral("Detalle"), 300));
    // Bound in lower case to the CODIGO column, so the layout also exercises lookup without regard
    // to case.
    d.add(field(QStringLiteral("tCodigo"), {200, 0, 2000, 300}, QStringLiteral("codigo")));
    d.add(field(QStringLiteral("tFecha"), {2400, 0, 1500, 300}, QStringLiteral("FECHA"), QStringLiteral("dd-mmm-yy")));
    d.add(field(QStringLiteral("tMonto"), {6000, 0, 1500, 300}, QStringLiteral("MONTO"), QStringLiteral("#,##0.00")))
        .right();
    // The same bound column as the report total; the section a sum stands in sets its span. Group
    // A with 10.5 and 20.25 shows 30.75 here.
    l.add(groupFooter(QStringLiteral("gfGrupo"), 300))
        .add(field(QStringLiteral("fGrupo"), {6000, 0, 1500, 300}, QStringLiteral("MONTO"), QStringLiteral("#,##0.00")))
        .sum()
        .right();
    l.add(groupHeader(QStringLiteral("ghGrupo"), 300, {QStringLiteral("GRUPO")}))
        .add(field(QStringLiteral("tGrupo"), {0, 0, 3000, 300}, QStringLiteral("GRUPO")));
    // On page one the first row starts at 720 + 600 + 400 + 300 = 2020 twips. Forty-two rows of
    // 300 end at 14620, above the page footer at 14720; a 43rd would end at 14920 and goes to the
    // next page.
    Section &ph = l.add(pageHeader(QStringLiteral("Cabecera"), 400));
    ph.add(label(QStringLiteral("lCodigo"), {200, 0, 2000, 300}, QStringLiteral("CODIGO"))).bold();
    ph.add(label(QStringLiteral("lMonto"), {6000, 0, 1500, 300}, QStringLiteral("MONTO"))).bold().right();
    Section &pf = l.add(pageFooter(QStringLiteral("PiePagina"), 400));
    pf.add(label(QStringLiteral("lPagina"), {0, 0, 3000, 300}, QStringLiteral("PAGINA %p DE %P")));
    pf.add(field(QStringLiteral("fPagina"), {6000, 0, 1500, 300}, QStringLiteral("MONTO"), QStringLiteral("#,##0.00")))
        .sum()
        .right();
    l.add(reportHeader(QStringLiteral("Reporte"), 600))
        .add(label(QStringLiteral("lTitulo"), {0, 0, 5000, 300}, QStringLiteral("PRUEBA")));
    return l;
}

/// Rows (GRUPO, CODIGO, FECHA, MONTO); amounts as the database returns them.
inline reports::RowSet rows(const QList<QList<QVariant>> &values)
{
    // Values are matched to columns by position, so each row must follow this order.
    reports::RowSet rs(
        {QStringLiteral("GRUPO"), QStringLiteral("CODIGO"), QStringLiteral("FECHA"), QStringLiteral("MONTO")});
    for (const auto &v : values) rs.addRow(v);
    return rs;
}

inline double cm(int twips) { return print::twipsToCm(twips); }

}  // namespace tv::test
