/*
 * Builds the pieces that the stock report layouts have in common. StockLayout makes the layout,
 * and the other functions append a section to it or fill one with controls. The page header and
 * footer functions return the section they added, so that the caller can go on placing controls in
 * it.
 */
#include "reports/inventory/stocklayout.h"

using namespace Qt::StringLiterals;

namespace tv::inventory_reports {

using namespace reports;

Layout StockLayout(const QString &name, const QString &title, const QString &reportHeaderName)
{
    Layout l;
    l.name = name;
    l.title = title;
    l.orientation = QPageLayout::Portrait;
    l.margins = Margins::all(500);
    l.add(reportHeader(reportHeaderName, 0));
    return l;
}

Section &AddStockPageHeader(Layout &l, int width, int height, int frameHeight, int nameWidth)
{
    Section &h = l.add(pageHeader(u"Cabecera"_s, height));
    h.add(shape(u"Shape1"_s, {0, 0, width, frameHeight}, QColor(), Qt::black));
    h.add(label(u"lNomCom"_s, {100, 60, nameWidth, 300}, u"lNomCom"_s)).withFont(kStockBold).size(11);
    return h;
}

void AddStockHeadings(Section &s, int top, const QList<StockHeading> &headings, const QColor &band)
{
    if (headings.isEmpty()) return;
    // The band runs from the first heading's left edge to the last one's right edge, so the
    // headings must come in left to right order: lefts 0 and 2200 with a last width of 7880 give a
    // band 10080 wide.
    const int left = headings.first().left;
    const int right = headings.last().left + headings.last().width;
    s.add(shape(u"shTitulos"_s, {left, top, right - left, 340}, band, Qt::black));
    for (const StockHeading &h : headings) {
        // The first column gets no rule, as the band's own border stands there.
        if (h.left > left) s.add(line(h.name + u"Rule"_s, h.left, top, h.left, top + 340));
        s.add(label(h.name, {h.left, top + 40, h.width, kStockLine}, h.caption)).withFont(kStockBold).center();
    }
}

Section &AddStockPageFooter(Layout &l, const QString &name, int width, bool pageCounter, bool logo)
{
    // The taller footer holds the image, 700 high and placed 30 down; the rights line then starts
    // at 800 to clear its width of 700.
    Section &pf = l.add(pageFooter(name, logo ? 760 : 400));
    int x = 0;
    if (logo) {
        pf.add(image(u"Image1"_s, {0, 30, 700, 700}, QImage()));
        x = 800;
    }
    pf.add(label(u"lDerechos"_s, {x, 80, 5200, 230}, u"Todos los derechos reservados"_s)).withFont(Font{u"Arial"_s, 7});
    if (pageCounter) {
        pf.add(label(u"Label11"_s, {width - 2600, 80, 1100, kStockLine}, u"Pagina #"_s)).withFont(kStockText).right();
        pf.add(label(u"Label12"_s, {width - 1450, 80, 1450, kStockLine}, u"%p - %P"_s)).withFont(kStockText);
    }
    return pf;
}

}  // namespace tv::inventory_reports
