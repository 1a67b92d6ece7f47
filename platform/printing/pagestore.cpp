/*
 * Turns each finished page into a compressed run of bytes and rebuilds the page from it on
 * request. append looks up the number of each item's style or picture in tables shared by the
 * whole store, and writes it with what is the item's own, such as y, text and value; page reads
 * the same fields in the same order and looks the numbers up again. The two must therefore change
 * together, field for field. Table entries are only added, never moved or removed, since stored
 * pages refer to them by position.
 */
#include "platform/printing/pagestore.h"

#include "platform/db/money.h"

#include <QDataStream>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QIODevice>
#include <array>
#include <cmath>
#include <cstring>
#include <zstd.h>

namespace tv::print {

namespace {
// What an item looks like apart from where it stands vertically and what it
// says: shared by every item that looks the same.
struct TextStyle {
    double x = 0, width = 0, height = 0;
    Font font;
    Align align = Align::Left;
    bool wrap = false;
    QColor color, background;
    QString format;
    bool operator==(const TextStyle &) const = default;

    static TextStyle of(const TextItem &t)
    {
        // Filled by position: x, width and height are all doubles, so reordering the members would
        // swap them without a compile error.
        return {t.x, t.width, t.height, t.font, t.align, t.wrap, t.color, t.background, t.format};
    }
    // Compares an item with a style without building one, so it must test the same fields as
    // operator==. With a field left out, an item could come back with another item's setting.
    bool looks(const TextItem &t) const
    {
        return x == t.x && width == t.width && height == t.height && font == t.font && align == t.align
               && wrap == t.wrap && color == t.color && background == t.background && format == t.format;
    }
};

// A short text's hash, cheaper than Qt's keyed one: every item of every page
// is looked up by its style.
size_t textHash(const QString &s)
{
    quint64 h = 1469598103934665603ull;
    for (const QChar c : s) h = (h ^ c.unicode()) * 1099511628211ull;
    return size_t(h);
}

// Equal styles must hash alike, while a clash merely costs a comparison. Leaving a field out is
// therefore allowed; hashing something that operator== ignores is not.
size_t qHash(const TextStyle &s, size_t seed = 0)
{
    // One bit per switch with the alignment above them: bold, wrapped and right-aligned gives 1 +
    // 8 + 32 = 41.
    const int flags =
        int(s.font.bold) | int(s.font.italic) << 1 | int(s.font.underline) << 2 | int(s.wrap) << 3 | int(s.align) << 4;
    return qHashMulti(seed, s.x, s.width, s.height, textHash(s.font.name), s.font.size, flags, s.color.rgba(),
                      s.background.isValid() ? s.background.rgba() : 1u, textHash(s.format));
}

struct BoxStyle {
    double x = 0, width = 0, height = 0;
    QColor fill, border;
    double borderPt = 0;
    bool operator==(const BoxStyle &) const = default;
};

size_t qHash(const BoxStyle &s, size_t seed = 0)
{
    // An invalid colour hashes as 1, which keeps an unfilled box apart from a black one.
    return qHashMulti(seed, s.x, s.width, s.height, s.fill.isValid() ? s.fill.rgba() : 1u,
                      s.border.isValid() ? s.border.rgba() : 1u, s.borderPt);
}

// y1 and y2 stay out, as they are written with each line; a rule repeated down the page then
// shares one entry.
struct LineStyle {
    double x1 = 0, x2 = 0, widthPt = 0;
    QColor color;
    bool operator==(const LineStyle &) const = default;
};

size_t qHash(const LineStyle &s, size_t seed = 0)
{
    return qHashMulti(seed, s.x1, s.x2, s.widthPt, s.color.isValid() ? s.color.rgba() : 1u);
}

// Numbers distinct values from 0 in the order they are first met. The id is the index in values_,
// and ids_ finds it again for an equal value.
template <class T>
class Interned {
public:
    int id(const T &v)
    {
        auto it = ids_.constFind(v);
        if (it != ids_.constEnd()) return *it;
        values_.push_back(v);
        ids_.insert(v, int(values_.size()) - 1);
        return int(values_.size()) - 1;
    }
    // The same, first trying the style met last at the same place on the
    // page: the rows of a report repeat their items in one order.
    // `Item` is what the value is made of: it is compared as it is and made
    // into a value only when it is new here.
    template <class Item>
    int id(const Item &item, quint64 place)
    {
        // Held by reference so that a miss stores the id it finds in the same slot, ready for the
        // next row.
        int &hint = recent_[place % kRecent];  // place: where the item stands, mixed
        // -1 marks an unused slot and is ruled out before the cast, which would make it a huge
        // index. A hint left by another style does no harm, because looks compares the whole
        // style.
        if (hint >= 0 && size_t(hint) < values_.size() && values_[size_t(hint)].looks(item)) return hint;
        return hint = id(T::of(item));
    }
    // Throws std::out_of_range for an id that was never given out.
    const T &at(size_t i) const { return values_.at(i); }
    size_t size() const { return values_.size(); }

private:
    static constexpr size_t kRecent = 64;
    std::vector<T> values_;
    QHash<T, int> ids_;
    // Filled with -1 because 0 is a real id.
    std::array<int, kRecent> recent_ = [] {
        std::array<int, kRecent> a;
        a.fill(-1);
        return a;
    }();
};

// Item header byte: kind in the low two bits, then "y as the item before".
enum Kind : quint8 { KText = 0, KLine = 1, KBox = 2, KImage = 3 };
constexpr quint8 kSameY = 1 << 2;
// Shares its bit with the lowest bit of a text's value kind, so it has a meaning only once the
// kind is known to be KLine.
constexpr quint8 kSecondYSame = 1 << 3;  // a line's y2 equals its y1
// Leaves five bits of the header byte, room for value kinds up to 31.
constexpr int kValueShift = 3;           // a text's value kind, above kSameY

// How a text's value is kept.
enum Value : quint8 {
    VInvalid,
    VNull,        // a null of a type: the type's id follows
    VSameAsText,  // a string equal to the text shown
    VString,
    VDouble,
    VInt,
    VLongLong,
    VMoney,
    VDate,
    VFalse,
    VTrue,
    VOther,     // anything else, in Qt's own serialisation
    VDateTime,  // a date and time in UTC, local time or at an offset: its time kind, day, time (and offset)
};

// Writes the text's header byte as well, since the value kind is part of it; head must already
// carry the same-y bit.
void writeValue(ByteWriter &w, quint8 head, const QVariant &v, const QString &text)
{
    // A Money value (kind 7) on the same y as the item before gives 7 << 3 | 4 = 60.
    const auto put = [&](Value kind) { w.byte(quint8(head | kind << kValueShift)); };
    if (!v.isValid()) return put(VInvalid);
    const int type = v.metaType().id();
    // Tested before the type: a null int would otherwise be written as 0 and come back as a real
    // zero.
    if (v.isNull()) {
        put(VNull);
        w.varint(quint64(type));
        return;
    }
    switch (type) {
    case QMetaType::QString: {
        const QString s = v.toString();
        if (s == text) return put(VSameAsText);
        put(VString);
        w.text(s);
        return;
    }
    case QMetaType::Double:
        put(VDouble);
        w.real(v.toDouble());
        return;
    case QMetaType::Int:
        put(VInt);
        // Zigzag keeps small negative numbers short: -3 becomes 5 and takes one byte, where its
        // plain 64-bit pattern would take ten.
        w.zigzag(v.toInt());
        return;
    case QMetaType::LongLong:
        put(VLongLong);
        w.zigzag(v.toLongLong());
        return;
    case QMetaType::QDate:
        put(VDate);
        w.zigzag(v.toDate().toJulianDay());
        return;
    case QMetaType::Bool: return put(v.toBool() ? VTrue : VFalse);
    default: break;
    }
    // Compared by metatype because a type of the program's own gets its id at run time and cannot
    // be a case label.
    if (v.metaType() == QMetaType::fromType<Money>()) {
        put(VMoney);
        w.zigzag(v.value<Money>().raw());
        return;
    }
    if (type == QMetaType::QDateTime) {
        // PostgreSQL hands every timestamp over as one: kept as its parts.
        const QDateTime dt = v.toDateTime();
        const Qt::TimeSpec timeKind = dt.timeSpec();
        // A date and time in a named zone goes on to VOther, as does an invalid one: the parts
        // written here have no place for a zone.
        if (dt.isValid() && timeKind != Qt::TimeZone) {
            put(VDateTime);
            w.byte(quint8(timeKind));
            w.zigzag(dt.date().toJulianDay());
            w.varint(quint64(dt.time().msecsSinceStartOfDay()));
            if (timeKind == Qt::OffsetFromUTC) w.zigzag(dt.offsetFromUtc());
            return;
        }
    }
    put(VOther);
    QByteArray raw;
    QDataStream s(&raw, QIODevice::WriteOnly);
    s << v;
    w.bytes(raw);
}

// A VSameAsText value is the caller's: it comes after the value is read.
QVariant readValue(ByteReader &r, quint8 kind)
{
    switch (Value(kind)) {
    case VInvalid: return {};
    case VNull: return QVariant(QMetaType(int(r.varint())));
    case VSameAsText: return {};
    case VString: return r.text();
    case VDouble: return r.real();
    // The casts restore the variant's type along with the number, so an int does not come back as
    // a long long.
    case VInt: return int(r.zigzag());
    case VLongLong: return qlonglong(r.zigzag());
    case VMoney: return QVariant::fromValue(Money::fromRaw(r.zigzag()));
    case VDate: return QDate::fromJulianDay(r.zigzag());
    case VFalse: return false;
    case VTrue: return true;
    case VOther: {
        QVariant v;
        QDataStream s(r.bytes());
        s >> v;
        return v;
    }
    case VDateTime: {
        const auto timeKind = Qt::TimeSpec(r.byte());
        // Read into locals one at a time: C++ leaves the evaluation order of constructor arguments
        // open, and the bytes must be taken in the order they were written.
        const QDate day = QDate::fromJulianDay(r.zigzag());
        const QTime time = QTime::fromMSecsSinceStartOfDay(int(r.varint()));
        return QDateTime(day, time, timeKind, timeKind == Qt::OffsetFromUTC ? int(r.zigzag()) : 0);
    }
    }
    return {};
}

// Pages are compressed once encoded, for rows of a report repeat themselves;
// at the fastest level, which already keeps a fifth or less.
constexpr int kCompression = 1;

QByteArray pack(ZSTD_CCtx *cctx, const std::string &raw)
{
    // The bound is the largest size the result can have, so the buffer is big enough for any page.
    // squeeze then gives back the unused rest, as the array is kept as long as the store.
    QByteArray out(qsizetype(ZSTD_compressBound(raw.size())), Qt::Uninitialized);
    const size_t n = ZSTD_compressCCtx(cctx, out.data(), size_t(out.size()), raw.data(), raw.size(), kCompression);
    if (ZSTD_isError(n)) qFatal("PageStore: %s", ZSTD_getErrorName(n));
    out.resize(qsizetype(n));
    out.squeeze();
    return out;
}

std::string unpack(const QByteArray &packed)
{
    // One context per thread, made on first use and kept until the thread ends, so that decoding
    // page after page does not set up a new one each time.
    thread_local std::unique_ptr<ZSTD_DCtx, size_t (*)(ZSTD_DCtx *)> dctx(ZSTD_createDCtx(), ZSTD_freeDCtx);
    // Compressing in one call records the raw size in the frame, so the buffer gets its exact size
    // up front.
    const unsigned long long size = ZSTD_getFrameContentSize(packed.constData(), size_t(packed.size()));
    std::string raw(size_t(size), '\0');
    const size_t n =
        ZSTD_decompressDCtx(dctx.get(), raw.data(), size_t(raw.size()), packed.constData(), size_t(packed.size()));
    if (ZSTD_isError(n)) qFatal("PageStore: %s", ZSTD_getErrorName(n));
    return raw;
}
}  // namespace

// The length in UTF-16 units shares a number with the ASCII flag in its lowest bit: "Total" writes
// 5 << 1 | 1 = 11 and five bytes, "é" writes 2 and two bytes. An empty text counts as ASCII and
// takes the single byte 1.
void ByteWriter::text(const QString &s)
{
    const qsizetype n = s.size();
    const char16_t *p = reinterpret_cast<const char16_t *>(s.utf16());
    bool ascii = true;
    for (qsizetype i = 0; i < n && ascii; ++i) ascii = p[i] < 0x80;
    varint(quint64(n) << 1 | (ascii ? 1 : 0));
    if (ascii) {
        const size_t at = out_.size();
        out_.resize(at + size_t(n));
        char *d = out_.data() + at;
        for (qsizetype i = 0; i < n; ++i) d[i] = char(p[i]);
    } else {
        out_.append(reinterpret_cast<const char *>(p), size_t(n) * 2);
    }
}

void ByteWriter::bytes(const QByteArray &b)
{
    varint(quint64(b.size()));
    out_.append(b.constData(), size_t(b.size()));
}

// Seven bits a byte, lowest first, with the top bit set while more follow: 0xAC 0x02 reads as 44 +
// (2 << 7) = 300.
quint64 ByteReader::varint()
{
    quint64 v = 0;
    for (int shift = 0;; shift += 7) {
        const quint8 b = byte();
        v |= quint64(b & 0x7f) << shift;
        if (!(b & 0x80)) return v;
    }
}

double ByteReader::real()
{
    double d;
    // Copied rather than cast, because a double may start at any offset and p_ need not be aligned
    // for it.
    std::memcpy(&d, p_, sizeof d);
    p_ += sizeof d;
    return d;
}

QString ByteReader::text()
{
    const quint64 head = varint();
    const qsizetype n = qsizetype(head >> 1);
    if (head & 1) {
        QString s(n, Qt::Uninitialized);
        char16_t *d = reinterpret_cast<char16_t *>(s.data());
        for (qsizetype i = 0; i < n; ++i) d[i] = char16_t(quint8(p_[i]));
        p_ += n;
        return s;
    }
    QString s(reinterpret_cast<const QChar *>(p_), n);
    // n counts UTF-16 units, two bytes each.
    p_ += n * 2;
    return s;
}

// The result owns a copy of its bytes, so it may outlive the buffer being read.
QByteArray ByteReader::bytes()
{
    const qsizetype n = qsizetype(varint());
    QByteArray b(p_, n);
    p_ += n;
    return b;
}

// The tables that stored ids point into, with the buffer and compressor that append reuses. append
// changes them without a lock, so on one store it must not overlap another append or a call to
// page.
struct PageStore::Dictionary {
    std::unique_ptr<ZSTD_CCtx, size_t (*)(ZSTD_CCtx *)> cctx{ZSTD_createCCtx(), ZSTD_freeCCtx};
    std::string scratch;  // the page being encoded
    std::vector<PageSetup> setups;
    Interned<TextStyle> texts;
    Interned<BoxStyle> boxes;
    Interned<LineStyle> lines;
    std::vector<QImage> images;
    QHash<qint64, int> imageIds;  // by the image's cache key

    // Stricter than PageSetup's own ==, which accepts equivalent sizes: a page gets back the paper
    // it had, not a similar one. The linear search suits a store with few different setups.
    int setupId(const PageSetup &s)
    {
        for (size_t i = 0; i < setups.size(); ++i)
            if (setups[i].size.id() == s.size.id() && setups[i].size == s.size
                && setups[i].orientation == s.orientation)
                return int(i);
        setups.push_back(s);
        return int(setups.size()) - 1;
    }
    // Copies of one QImage share a cache key, so a picture repeated on many pages is kept once.
    // The same pixels loaded twice have two keys and are kept twice.
    int imageId(const QImage &img)
    {
        auto it = imageIds.constFind(img.cacheKey());
        if (it != imageIds.constEnd()) return *it;
        images.push_back(img);
        imageIds.insert(img.cacheKey(), int(images.size()) - 1);
        return int(images.size()) - 1;
    }
};

PageStore::PageStore() : dict_(std::make_unique<Dictionary>()) {}
// Defined here because destroying the unique_ptr needs the complete Dictionary, which the header
// only declares.
PageStore::~PageStore() = default;
// The store moved from is left without a dictionary, so append, page and storedBytes must not be
// called on it until it is assigned a new one.
PageStore::PageStore(PageStore &&) noexcept = default;
PageStore &PageStore::operator=(PageStore &&) noexcept = default;

// A page is laid out as setup id, item count, the items in order, then the annex, and the whole is
// compressed as one piece.
void PageStore::append(const Page &page, const std::string &annex)
{
    Dictionary &d = *dict_;
    std::string &raw = d.scratch;
    raw.clear();
    // Room for about 32 bytes an item. It is only a guess, as the string grows when needed and
    // clear keeps the capacity for the next page.
    raw.reserve(page.items.size() * 32 + annex.size() + 16);
    ByteWriter w(raw);
    w.varint(quint64(d.setupId(page.setup)));
    w.varint(page.items.size());
    // NaN differs from an ordinary y, so the first text, line or box writes its own.
    double lastY = std::nan("");
    // Marks head when y repeats, otherwise remembers the new one, and returns whether the caller
    // must write it. Since it changes both head and lastY, it is called once for an item and
    // before head is written.
    const auto y = [&](double v, quint8 &head) {
        // Bit for bit: the items of one band share their y.
        if (std::memcmp(&v, &lastY, sizeof v) == 0) {
            head |= kSameY;
            return false;
        }
        lastY = v;
        return true;
    };
    for (const Item &item : page.items) {
        // The cases follow the order of the types in Item, so a type added or moved there must be
        // matched here.
        switch (item.index()) {
        case 0: {
            const auto &t = std::get<TextItem>(item);
            quint64 place;
            std::memcpy(&place, &t.x, sizeof place);
            // Multiplying mixes the bits of x and the shift keeps the top six, a slot from 0 to
            // 63. Round numbers such as 1.0 or 2.5 end in zero bits and would otherwise share one
            // slot.
            const int style = d.texts.id(t, (place * 0x9E3779B97F4A7C15ull) >> 58);
            quint8 head = KText;
            const bool newY = y(t.y, head);
            writeValue(w, head, t.value, t.text);
            w.varint(quint64(style));
            if (newY) w.real(t.y);
            w.text(t.text);
            break;
        }
        case 1: {
            const auto &l = std::get<LineItem>(item);
            quint8 head = KLine;
            const bool newY = y(l.y1, head);
            // A horizontal line on the y of the item before needs no coordinate at all: its header
            // is 1 | 4 | 8 = 13.
            const bool sameY2 = std::memcmp(&l.y1, &l.y2, sizeof l.y1) == 0;
            if (sameY2) head |= kSecondYSame;
            w.byte(head);
            w.varint(quint64(d.lines.id({l.x1, l.x2, l.widthPt, l.color})));
            if (newY) w.real(l.y1);
            if (!sameY2) w.real(l.y2);
            break;
        }
        case 2: {
            const auto &b = std::get<BoxItem>(item);
            quint8 head = KBox;
            const bool newY = y(b.y, head);
            w.byte(head);
            w.varint(quint64(d.boxes.id({b.x, b.width, b.height, b.fill, b.border, b.borderPt})));
            if (newY) w.real(b.y);
            break;
        }
        // A picture writes its own y and leaves lastY alone, so a text after it can still share
        // the y of the item before it. page does the same.
        default: {
            const auto &i = std::get<ImageItem>(item);
            w.byte(KImage);
            w.varint(quint64(d.imageId(i.image)));
            w.real(i.x);
            w.real(i.y);
            w.real(i.width);
            w.real(i.height);
            break;
        }
        }
    }
    // Needs no length: whatever follows the last item is the annex.
    raw.append(annex);
    pages_.push_back(pack(d.cctx.get(), raw));
}

// Both a negative index and one past the end throw std::out_of_range, as the cast turns a negative
// one into a huge number.
Page PageStore::page(int index, std::string *annex) const
{
    const Dictionary &d = *dict_;
    const std::string raw = unpack(pages_.at(size_t(index)));
    ByteReader r(raw);
    Page page;
    page.setup = d.setups.at(size_t(r.varint()));
    const size_t count = size_t(r.varint());
    page.items.reserve(count);
    double lastY = 0;
    // Takes bytes only when the same-y bit is clear, so it must be called exactly where append
    // wrote y: after the style id and before the text or y2.
    const auto y = [&](quint8 head) { return (head & kSameY) ? lastY : (lastY = r.real()); };
    for (size_t n = 0; n < count; ++n) {
        const quint8 head = r.byte();
        switch (head & 3) {
        case KText: {
            // The value is written first, the text last: read them in that order.
            const quint8 kind = quint8(head >> kValueShift);
            const bool sameAsText = kind == VSameAsText;
            QVariant value;
            if (!sameAsText) value = readValue(r, kind);
            const TextStyle &s = d.texts.at(size_t(r.varint()));
            TextItem t;
            t.x = s.x;
            t.y = y(head);
            t.width = s.width;
            t.height = s.height;
            t.text = r.text();
            t.font = s.font;
            t.align = s.align;
            t.wrap = s.wrap;
            t.color = s.color;
            t.background = s.background;
            t.value = sameAsText ? QVariant(t.text) : std::move(value);
            t.format = s.format;
            page.items.emplace_back(std::move(t));
            break;
        }
        case KLine: {
            const LineStyle &s = d.lines.at(size_t(r.varint()));
            LineItem l;
            l.x1 = s.x1;
            l.x2 = s.x2;
            l.y1 = y(head);
            // Comes after y1, both because it may copy it and because y1 stands first in the
            // bytes.
            l.y2 = (head & kSecondYSame) ? l.y1 : r.real();
            l.widthPt = s.widthPt;
            l.color = s.color;
            page.items.emplace_back(l);
            break;
        }
        case KBox: {
            const BoxStyle &s = d.boxes.at(size_t(r.varint()));
            BoxItem b;
            b.x = s.x;
            b.y = y(head);
            b.width = s.width;
            b.height = s.height;
            b.fill = s.fill;
            b.border = s.border;
            b.borderPt = s.borderPt;
            page.items.emplace_back(b);
            break;
        }
        default: {
            ImageItem i;
            i.image = d.images.at(size_t(r.varint()));
            i.x = r.real();
            i.y = r.real();
            i.width = r.real();
            i.height = r.real();
            page.items.emplace_back(std::move(i));
            break;
        }
        }
    }
    // Replaces what the caller's string held; it ends up empty when the page was stored without an
    // annex.
    if (annex) annex->assign(r.position(), raw.data() + raw.size());
    return page;
}

qsizetype PageStore::storedBytes() const
{
    qsizetype n = 0;
    // Capacity rather than size, to count what is really allocated, plus the array object itself.
    for (const QByteArray &p : pages_) n += p.capacity() + qsizetype(sizeof p);
    const Dictionary &d = *dict_;
    n += qsizetype((d.texts.size() + d.boxes.size() + d.lines.size()) * sizeof(TextStyle));
    return n;
}

// Title, copies and count are taken now, so pages added to the document later are not counted.
PageSource PageSource::of(const Document &doc)
{
    PageSource s;
    s.title = doc.title;
    s.copies = doc.copies;
    s.fromPaperEdge = doc.fromPaperEdge;
    s.count = doc.pageCount();
    // Holds the document by reference and returns a copy of the page, which the caller may change
    // freely. The index is not checked and must lie from 0 to count - 1.
    s.page = [&doc](int i) { return doc.pages[size_t(i)]; };
    return s;
}

}  // namespace tv::print
