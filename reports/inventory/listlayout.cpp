#include "reports/inventory/listlayout.h"

using namespace Qt::StringLiterals;

namespace tv::inventory_reports {

using namespace reports;

Layout ListLayout(const ListLayoutSpec &spec)
{
    constexpr int kLine = 260;
    const Font text{u"Arial"_s, 8};
    const Font bold{u"Arial"_s, 8, true};
    Layout l;
    l.name = spec.name;
    l.title = spec.title;
    l.margins = Margins::all(500);
    l.add(reportHeader(spec.reportHeader, spec.reportHeaderHeight));

    const int linesTop = 620;
    const int headingsTop = linesTop + int(spec.captionLines.size()) * kLine + 80;
    Section &h = l.add(pageHeader(spec.pageHeader, headingsTop + kLine + 60));
    h.add(shape(u"Shape1"_s, {0, 0, kListWidth, headingsTop - 40}, QColor(), Qt::black));
    h.add(label(u"lNomCom"_s, {120, 60, kListWidth - 240, 300}, QString())).withFont({u"Arial"_s, 12, true}).center();
    h.add(label(spec.titleName, {120, 360, kListWidth - 240, kLine}, spec.titleCaption)).withFont(bold).center();
    int top = linesTop;
    for (const QString &name : spec.captionLines) {
        h.add(label(name, {120, top, kListWidth - 240, kLine}, QString())).withFont(text).center();
        top += kLine;
    }
    Section &d = l.add(detail(spec.detail, kLine + 20));
    int left = 0;
    for (const ListColumn &c : spec.columns) {
        h.add(
            shape(u"Box"_s + c.headingName, {left, headingsTop, c.width, kLine}, QColor(0xC0, 0xC0, 0xC0), Qt::black));
        h.add(label(c.headingName, {left, headingsTop, c.width, kLine}, c.heading)).withFont(bold).center();
        Control &f = d.add(field(c.fieldName, {left + 60, 10, c.width - 120, kLine}, c.column, c.format));
        f.withFont(text);
        if (c.right) f.right();
        left += c.width;
    }

    Section &pf = l.add(pageFooter(spec.pageFooter, 560));
    pf.add(label(spec.pageLabel, {0, 60, 900, kLine}, u"Pagina #"_s)).withFont(text);
    pf.add(label(spec.pageCounter, {900, 60, 1400, kLine}, u"%p - %P"_s)).withFont(text);
    pf.add(label(u"lDerechos"_s, {0, 60 + kLine, kListWidth, kLine}, u"Todos los derechos reservados"_s))
        .withFont(text)
        .right();

    bool sums = false;
    for (const ListColumn &c : spec.columns) sums = sums || !c.sumName.isEmpty();
    Section &rf = l.add(reportFooter(spec.reportFooter, sums ? kLine + 160 : 0));
    if (!sums) return l;
    rf.add(line(u"lnTotales"_s, 0, 40, kListWidth, 40));
    left = 0;
    bool captioned = spec.sumsCaption.isEmpty();
    for (const ListColumn &c : spec.columns) {
        if (!captioned && !c.sumName.isEmpty()) {
            rf.add(label(u"lTotales"_s, {0, 100, left, kLine}, spec.sumsCaption)).withFont(bold).right();
            captioned = true;
        }
        if (!c.sumName.isEmpty())
            rf.add(field(c.sumName, {left + 60, 100, c.width - 120, kLine}, c.column, c.format))
                .withFont(bold)
                .right()
                .sum(SumScope::Report);
        left += c.width;
    }
    return l;
}

}  // namespace tv::inventory_reports
