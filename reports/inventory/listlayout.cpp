/*
 * Builds the layout of a plain listing from a plan of names, captions and columns. ListLayout adds
 * the page header, the detail line, the page footer and the report footer in that order, and
 * places the columns by a running left edge, so that headings, fields and sums share the same
 * positions.
 */
#include "reports/inventory/listlayout.h"

#include "reports/inventory/stocklayout.h"

using namespace Qt::StringLiterals;

namespace tv::inventory_reports {

using namespace reports;

Layout ListLayout(const ListLayoutPlan &plan)
{
    Layout l = StockLayout(plan.name, plan.title, plan.reportHeader);
    l.section(plan.reportHeader).height = plan.reportHeaderHeight;

    const int linesTop = 620;
    // Each caption line pushes the headings, and with them the page header's height, down by one
    // kStockLine.
    const int headingsTop = linesTop + int(plan.captionLines.size()) * kStockLine + 80;
    Section &h = AddStockPageHeader(l, kListWidth, headingsTop + 400, headingsTop - 40, kListWidth - 200);
    h.name = plan.pageHeader;
    h.add(label(plan.titleName, {120, 360, kListWidth - 240, kStockLine}, plan.titleCaption))
        .withFont(kStockBold)
        .center();
    int top = linesTop;
    for (const QString &name : plan.captionLines) {
        h.add(label(name, {120, top, kListWidth - 240, kStockLine}, QString())).withFont(kStockText).center();
        top += kStockLine;
    }
    QList<StockHeading> headings;
    Section &d = l.add(detail(plan.detail, kStockLine + 20));
    int left = 0;
    for (const ListColumn &c : plan.columns) {
        headings.append({c.headingName, left, c.width, c.heading});
        Control &f = d.add(field(c.fieldName, {left + 60, 10, c.width - 120, kStockLine}, c.column, c.format));
        f.withFont(kStockText);
        if (c.right) f.right();
        left += c.width;
    }
    // The page header is looked up again by its name because adding the detail section may have
    // moved it; `h` must not be used from here on.
    AddStockHeadings(l.section(plan.pageHeader), headingsTop, headings);
    AddStockPageFooter(l, plan.pageFooter, kListWidth, true);

    bool sums = false;
    for (const ListColumn &c : plan.columns) sums = sums || !c.sumName.isEmpty();
    Section &rf = l.add(reportFooter(plan.reportFooter, sums ? kStockLine + 160 : 0));
    if (!sums) return l;
    rf.add(line(u"lnTotales"_s, 0, 40, kListWidth, 40));
    left = 0;
    // A plan without a caption counts as captioned already. Otherwise the caption fills the space
    // left of the first summed column: after two columns of 1440 it is 2880 wide.
    bool captioned = plan.sumsCaption.isEmpty();
    for (const ListColumn &c : plan.columns) {
        if (!captioned && !c.sumName.isEmpty()) {
            rf.add(label(u"lTotales"_s, {0, 100, left, kStockLine}, plan.sumsCaption)).withFont(kStockBold).right();
            captioned = true;
        }
        if (!c.sumName.isEmpty())
            rf.add(field(c.sumName, {left + 60, 100, c.width - 120, kStockLine}, c.column, c.format))
                .withFont(kStockBold)
                .right()
                .sum(SumScope::Report);
        left += c.width;
    }
    return l;
}

}  // namespace tv::inventory_reports
