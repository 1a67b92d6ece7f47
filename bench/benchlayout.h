/*
 * Builds the layout section by section, in reading order, and returns it by value; it reads no
 * data and only names the column each field takes. One array of headings serves both the page
 * header and the amount fields, and an index i puts its column at i * 2200 in every section, which
 * keeps headings, details and sums aligned. The grouped flag adds a date header and footer and
 * changes nothing else.
 */
#pragma once
// The layout the report benchmarks lay out: a landscape movement list with a
// page header, a banded detail of six fields, page n of m and report sums;
// grouped by date with group sums when asked. It reads the columns FECHA,
// NUMERO, CLIENTE, VBRUTA, IMPUESTO and VNETA.
#include "platform/reports/layout.h"

namespace tv::bench {

inline reports::Layout benchLayout(bool grouped)
{
    using namespace reports;
    Layout l;
    l.name = QStringLiteral("arBench");
    l.title = QStringLiteral("Movimientos");
    l.orientation = QPageLayout::Landscape;
    l.margins = Margins::all(720);
    Section &rh = l.add(reportHeader(QStringLiteral("ReportHeader"), 800));
    rh.add(label(QStringLiteral("NomCorp"), {0, 0, 9000, 340}, QStringLiteral("DISTRIBUIDORA"))).size(14).bold();
    Section &ph = l.add(pageHeader(QStringLiteral("PageHeader"), 400));
    // Entries 3 to 5 also give the amount fields their column names once the slash is removed
    // ("V/BRUTA" reads VBRUTA), so rewording one of these headings changes the column read.
    const char *heads[] = {"FECHA", "NUMERO", "CLIENTE", "V/BRUTA", "IMPUESTO", "V/NETA"};
    // Each cell is 2100 wide on a step of 2200, leaving a gap of 100; the last, i = 5, runs from
    // 11000 to 13100.
    for (int i = 0; i < 6; ++i)
        ph.add(label(QStringLiteral("h%1").arg(i), {i * 2200, 0, 2100, 300}, QString::fromLatin1(heads[i]))).bold();
    if (grouped) {
        l.add(groupHeader(QStringLiteral("ghFecha"), 300, {QStringLiteral("FECHA")}))
            .add(field(QStringLiteral("gFecha"), {0, 0, 3000, 300}, QStringLiteral("FECHA"),
                       QStringLiteral("dd-MMM-yyyy")));
        Section &gf = l.add(groupFooter(QStringLiteral("gfFecha"), 300));
        for (int i = 3; i < 6; ++i)
            gf.add(field(QStringLiteral("s%1").arg(i), {i * 2200, 0, 2100, 300},
                         QString::fromLatin1(heads[i]).remove(u'/'), QStringLiteral("#,##0.00")))
                .sum()
                .right();
    }
    Section &d = l.add(detail(QStringLiteral("Detail"), 260));
    // The band spans six steps of 2200, so it also fills the gaps between the fields.
    d.add(shape(QStringLiteral("shBack"), {0, 0, 13200, 260}, QColor(192, 192, 192)));
    d.add(field(QStringLiteral("tFecha"), {0, 0, 2100, 260}, QStringLiteral("FECHA"), QStringLiteral("dd-mmm-yy")));
    d.add(field(QStringLiteral("tNumero"), {2200, 0, 2100, 260}, QStringLiteral("NUMERO")));
    d.add(field(QStringLiteral("tCliente"), {4400, 0, 2100, 260}, QStringLiteral("CLIENTE")));
    for (int i = 3; i < 6; ++i)
        d.add(field(QStringLiteral("t%1").arg(i), {i * 2200, 0, 2100, 260}, QString::fromLatin1(heads[i]).remove(u'/'),
                    QStringLiteral("#,##0.00")))
            .right();
    Section &pf = l.add(pageFooter(QStringLiteral("PageFooter"), 400));
    pf.add(label(QStringLiteral("lPagina"), {0, 0, 4000, 300}, QStringLiteral("PAGINA %p DE %P")));
    Section &rf = l.add(reportFooter(QStringLiteral("ReportFooter"), 300));
    // Added outside the grouped branch, so the report sums are there with or without groups.
    for (int i = 3; i < 6; ++i)
        rf.add(field(QStringLiteral("f%1").arg(i), {i * 2200, 0, 2100, 300}, QString::fromLatin1(heads[i]).remove(u'/'),
                     QStringLiteral("#,##0.00")))
            .sum()
            .right();
    return l;
}

}  // namespace tv::bench
