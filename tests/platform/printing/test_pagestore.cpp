// Pages kept compactly come back exactly as they were kept, whatever their
// items hold.
#include "platform/db/money.h"
#include "platform/printing/pagestore.h"

#include <QDateTime>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace tv;
using namespace tv::print;

namespace {
// Every property of an item, as text (doubles bit for bit).
struct Describe {
    // With 17 significant digits two different doubles never give the same text, so comparing the
    // texts compares the numbers exactly.
    static QString n(double d) { return QString::number(d, 'g', 17); }
    // The kind of colour is added because one made from HSV and one made from RGB can have the
    // same name and still compare as different colours.
    static QString c(const QColor &x)
    {
        return x.isValid() ? x.name(QColor::HexArgb) + QString::number(x.spec()) : QStringLiteral("-");
    }
    // std::visit picks the overload for the item's type, so a new kind of item does not compile
    // until it has one here. Bold, italic and underline go into one number, 7 when all are set.
    // The value's type and null flag are listed besides its text, because an unset value and a
    // null text both read as empty.
    QString operator()(const TextItem &t) const
    {
        return QStringList{n(t.x),
                           n(t.y),
                           n(t.width),
                           n(t.height),
                           t.text,
                           t.font.name,
                           n(t.font.size),
                           QString::number(t.font.bold + 2 * t.font.italic + 4 * t.font.underline),
                           QString::number(int(t.align)),
                           QString::number(t.wrap),
                           c(t.color),
                           c(t.background),
                           QString::fromLatin1(t.value.typeName()),
                           QString::number(t.value.isNull()),
                           t.value.toString(),
                           t.format}
            .join(u'|');
    }
    QString operator()(const LineItem &l) const
    {
        return QStringList{n(l.x1), n(l.y1), n(l.x2), n(l.y2), n(l.widthPt), c(l.color)}.join(u'|');
    }
    QString operator()(const BoxItem &b) const
    {
        return QStringList{n(b.x), n(b.y), n(b.width), n(b.height), c(b.fill), c(b.border), n(b.borderPt)}.join(u'|');
    }
    QString operator()(const ImageItem &i) const
    {
        // Copies of a QImage that share their data have the same cache key, while an image decoded
        // anew gets another. Equal texts thus mean that the store gave back the same picture, not
        // a rebuilt one.
        return QStringList{n(i.x), n(i.y), n(i.width), n(i.height), QString::number(i.image.cacheKey())}.join(u'|');
    }
};

// The paper comes first and then one entry for each item in order, so a failed comparison points
// to the item that differs.
QStringList describe(const Page &p)
{
    QStringList out{Describe::n(p.setup.widthCm()) + u'x' + Describe::n(p.setup.heightCm())};
    for (const Item &it : p.items) out << std::visit(Describe{}, it);
    return out;
}
}  // namespace

TEST(PageStore, PagesComeBackAsTheyWereKept)
{
    // Values of every kind a field shows, texts beyond ASCII, items sharing
    // their line and not, a picture, two papers.
    const QList<QVariant> values = {QVariant(),
                                    QVariant(QMetaType(QMetaType::QString)),
                                    QVariant(QMetaType(QMetaType::Double)),
                                    QStringLiteral("texto"),
                                    QStringLiteral("otro ñandú"),
                                    1.0 / 3,
                                    42,
                                    qlonglong(1) << 40,
                                    QVariant::fromValue(Money::fromRaw(-123456789)),
                                    QDate(2026, 3, 16),
                                    QDateTime(QDate(2026, 3, 16), QTime(23, 59, 58, 7)),
                                    QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC),
                                    QDateTime(QDate(2025, 12, 31), QTime(18, 0, 0, 999), Qt::OffsetFromUTC, -6 * 3600),
                                    QDateTime(QDate(2026, 3, 1), QTime(2, 0), QTimeZone("America/Guatemala")),
                                    true,
                                    false};
    QImage img(3, 2, QImage::Format_RGB32);
    img.fill(Qt::red);
    // Both pages get the same items but different paper, so a store that mixed up the setups would
    // be noticed.
    std::vector<Page> pages(2);
    pages[1].setup.orientation = QPageLayout::Landscape;
    pages[1].setup.size = QPageSize(QSizeF(210, 140), QPageSize::Millimeter, QStringLiteral("Media"));
    for (Page &p : pages) {
        double y = 1.5;
        for (const QVariant &v : values) {
            // A value without text shows a dot instead, so the text and the value differ there and
            // must be kept separately.
            TextItem &t = p.addText(2.0, y, v.toString().isEmpty() ? QStringLiteral("·") : v.toString());
            // The reference points into the page's items, so the item is completed before the next
            // addText, which may move them.
            t.value = v;
            t.width = 3.25;
            t.format = QStringLiteral("#,##0.00");
            t.align = Align::Right;
            TextItem &u = p.addText(6.0, y, QStringLiteral("Ünïcode €"),
                                    Font{QStringLiteral("Courier New"), 8, true, true, true});
            // Built from HSV on purpose: the colour has to come back as the same kind, not just
            // with the same red, green and blue.
            u.color = QColor::fromHsv(120, 200, 100);
            u.background = QColor(250, 250, 210);
            u.wrap = true;
            // The extra 1e-13 is far too small to see on paper but changes the double, so
            // positions rounded for storage would fail the comparison.
            y += 0.4 + 1e-13;
        }
        p.addLine(1, 1, 20, 1, 1.5);
        p.addLine(1, 1, 1, 25);
        p.addBox(1, 2, 19, 0.5, QColor(192, 192, 192), Qt::black);
        p.items.emplace_back(ImageItem{4, 5, 1, 0.5, img});
    }
    PageStore store;
    store.append(pages[0], "anexo");
    store.append(pages[1]);
    ASSERT_EQ(store.count(), 2);
    std::string annex;
    // The pages are read in reverse order, so each must be readable without the one before it. The
    // second was stored without an annex, and none may come over from the first.
    EXPECT_EQ(describe(store.page(1, &annex)), describe(pages[1]));
    EXPECT_TRUE(annex.empty());
    EXPECT_EQ(describe(store.page(0, &annex)), describe(pages[0]));
    EXPECT_EQ(annex, "anexo");
    const Page back = store.page(0);
    // Each value adds two items, its own text and the fixed one, so the value at position n is
    // item 2n. The local time is value 10 and so item 20; the amount checked below is value 8,
    // item 16.
    const auto &t = std::get<TextItem>(back.items[20]);  // the local date and time
    EXPECT_EQ(t.value.toDateTime(), QDateTime(QDate(2026, 3, 16), QTime(23, 59, 58, 7)));
    EXPECT_EQ(t.value.toDateTime().timeSpec(), Qt::LocalTime);
    for (int i : {22, 24, 26})  // UTC, an offset, a zone: the same instant in the same time kind
        EXPECT_EQ(std::get<TextItem>(back.items[size_t(i)]).value.toDateTime().timeSpec(),
                  std::get<TextItem>(pages[0].items[size_t(i)]).value.toDateTime().timeSpec());
    EXPECT_EQ(std::get<TextItem>(back.items[16]).value.value<Money>(), Money::fromRaw(-123456789));
    // The two pages hold 36 items each, 72 in all, so the limit leaves less than 56 bytes for an
    // item.
    EXPECT_LT(store.storedBytes(), 4000);
}
