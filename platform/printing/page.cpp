/*
 * Measures a page's paper, fills its item list and searches the texts in it. The add methods
 * append to one vector in the order of the calls, and texts and the find methods walk that vector
 * and return pointers into it. Those pointers, and the reference from addText, last only until the
 * vector reallocates or the page goes away.
 */
#include "platform/printing/page.h"

#include <algorithm>

namespace tv::print {

double PageSetup::widthCm() const
{
    // Letter is 215.9 by 279.4 mm, so this gives 21.59 cm in portrait and 27.94 cm in landscape.
    const QSizeF mm = size.size(QPageSize::Millimeter);
    return (orientation == QPageLayout::Landscape ? mm.height() : mm.width()) / 10.0;
}

double PageSetup::heightCm() const
{
    const QSizeF mm = size.size(QPageSize::Millimeter);
    return (orientation == QPageLayout::Landscape ? mm.width() : mm.height()) / 10.0;
}

TextItem &Page::addText(double x, double y, const QString &text, const Font &font)
{
    TextItem t;
    t.x = x;
    t.y = y;
    t.text = text;
    t.font = font;
    items.emplace_back(std::move(t));
    // Lets the caller set width, alignment or value at once, before another item is added.
    return std::get<TextItem>(items.back());
}

void Page::addLine(double x1, double y1, double x2, double y2, double widthPt)
{
    items.emplace_back(LineItem{x1, y1, x2, y2, widthPt, Qt::black});
}

void Page::addBox(double x, double y, double w, double h, const QColor &fill, const QColor &border)
{
    BoxItem b;
    b.x = x;
    b.y = y;
    b.width = w;
    b.height = h;
    b.fill = fill;
    b.border = border;
    items.emplace_back(b);
}

std::vector<const TextItem *> Page::texts() const
{
    std::vector<const TextItem *> out;
    for (const Item &it : items)
        if (const auto *t = std::get_if<TextItem>(&it)) out.push_back(t);
    return out;
}

const TextItem *Page::findText(const QString &text) const
{
    for (const Item &it : items)
        if (const auto *t = std::get_if<TextItem>(&it); t && t->text == text) return t;
    return nullptr;
}

const TextItem *Page::findTextContaining(const QString &part) const
{
    // An empty part matches the first text on the page.
    for (const Item &it : items)
        if (const auto *t = std::get_if<TextItem>(&it); t && t->text.contains(part)) return t;
    return nullptr;
}

QStringList Page::textLines() const
{
    std::vector<const TextItem *> t = texts();
    // Texts within 1e-6 cm of the same y count as one row and go by x; the stable sort leaves
    // texts at one spot in the order they were placed.
    std::stable_sort(t.begin(), t.end(), [](const TextItem *a, const TextItem *b) {
        if (std::abs(a->y - b->y) > 1e-6) return a->y < b->y;
        return a->x < b->x;
    });
    QStringList out;
    for (const TextItem *i : t) out << i->text;
    return out;
}

}  // namespace tv::print
