#pragma once
// Pages kept compactly. A long report lays out thousands of pages; each one is
// encoded as soon as it is finished, in a few bytes per item (its text, its
// value and where it stands; font, size, colours and format are kept once for
// all the items that share them), and decoded again, exactly as it was, when
// it is shown, printed or exported. Memory then grows by a small fraction of
// what the pages would take as items.
#include "platform/printing/page.h"

#include <QByteArray>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tv::print {

/// Compact bytes: variable-length integers, doubles bit for bit, texts (one
/// byte a character when all are ASCII).
class ByteWriter {
public:
    explicit ByteWriter(std::string &out) : out_(out) {}
    void byte(quint8 b) { out_.push_back(char(b)); }
    void varint(quint64 v)
    {
        while (v >= 0x80) {
            out_.push_back(char(v | 0x80));
            v >>= 7;
        }
        out_.push_back(char(v));
    }
    void zigzag(qint64 v) { varint((quint64(v) << 1) ^ quint64(v >> 63)); }
    void real(double d) { out_.append(reinterpret_cast<const char *>(&d), sizeof d); }
    void text(const QString &s);
    void bytes(const QByteArray &b);

private:
    std::string &out_;
};

/// Reads what a ByteWriter wrote, in the same order.
class ByteReader {
public:
    ByteReader(const char *p, const char *end) : p_(p), end_(end) {}
    explicit ByteReader(const QByteArray &b) : ByteReader(b.constData(), b.constData() + b.size()) {}
    explicit ByteReader(const std::string &b) : ByteReader(b.data(), b.data() + b.size()) {}
    bool atEnd() const { return p_ >= end_; }
    quint8 byte() { return quint8(*p_++); }
    quint64 varint();
    qint64 zigzag()
    {
        const quint64 v = varint();
        return qint64(v >> 1) ^ -qint64(v & 1);
    }
    double real();
    QString text();
    QByteArray bytes();
    const char *position() const { return p_; }

private:
    const char *p_;
    const char *end_;
};

class PageStore {
public:
    PageStore();
    ~PageStore();
    PageStore(PageStore &&) noexcept;
    PageStore &operator=(PageStore &&) noexcept;

    /// Keeps `page` and, with it, `annex`: bytes of the caller's own that
    /// belong to that page (and come back with it).
    void append(const Page &page, const std::string &annex = {});
    int count() const { return int(pages_.size()); }
    bool isEmpty() const { return pages_.empty(); }
    /// Page `index` (from 0) as it was appended; its annex into `annex` when given.
    Page page(int index, std::string *annex = nullptr) const;
    /// Bytes held by the stored pages and what they share.
    qsizetype storedBytes() const;

private:
    struct Dictionary;
    std::unique_ptr<Dictionary> dict_;
    std::vector<QByteArray> pages_;
};

/// Pages handed out one at a time, for the renderers: a document held whole,
/// or pages that are decoded (or laid out) when their turn comes.
struct PageSource {
    QString title;
    int copies = 1;
    bool fromPaperEdge = false;
    int count = 0;
    std::function<Page(int)> page;

    /// The pages of a document held whole (which must outlive the source).
    static PageSource of(const Document &doc);
};

}  // namespace tv::print
