#include "platform/reports/engine.h"

#include "platform/format/format.h"
#include "platform/printing/fonts.h"
#include "platform/reports/headingfit.h"

#include <QHash>
#include <cmath>

namespace tv::reports {

using print::twipsToCm;

QVariant RowContext::value(const QString &column) const
{
    for (auto it = levels.rbegin(); it != levels.rend(); ++it) {
        const int c = it->columns->find(column);
        if (c >= 0) return it->values[c];
    }
    return {};
}

// A page's bands and the items that show the page count are kept beside the
// page, in its annex: the count is only known at the end.
namespace {
struct CountFill {
    size_t item = 0;
    bool label = false;  // a label's %P; else a page count field with its format
    QString format;
};
}  // namespace

class OutputWriter {
public:
    explicit OutputWriter(Output &out) : out_(out) {}
    void setTitle(const QString &title) { out_.title_ = title; }
    void complete() { out_.complete_ = true; }

    // Where texts stand and how long they are, for the spreadsheet's columns.
    void noteText(double x, qsizetype length)
    {
        int &longest = out_.texts_[x];
        longest = std::max(longest, int(length));
    }
    void noteCountedText(double x, const QString &text, bool label, const QString &format)
    {
        // A label's %P grows by the digits of the count; a count field shows the count.
        const int counts = label ? int(text.count(QLatin1String("%P"))) : 0;
        const Output::Counted c{x, label, label ? int(text.size()) - 2 * counts : 0, counts,
                                label ? QString() : format};
        if (std::find(out_.counted_.begin(), out_.counted_.end(), c) == out_.counted_.end()) out_.counted_.push_back(c);
    }

    void append(const print::Page &page, const std::vector<Band> &bands, const std::vector<CountFill> &fills)
    {
        // Bands name their section: its number, looked up once per name.
        std::string &annex = annex_;
        annex.clear();
        print::ByteWriter w(annex);
        w.varint(bands.size());
        for (const Band &b : bands) {
            w.varint(quint64(sectionId(b.section)));
            w.byte(quint8(b.kind));
            w.varint(b.firstItem);
            w.varint(b.endItem - b.firstItem);
            w.real(b.top);
            w.real(b.height);
        }
        w.varint(fills.size());
        for (const CountFill &f : fills) {
            w.varint(f.item);
            w.byte(f.label ? 1 : 0);
            w.text(f.format);
        }
        out_.store_.append(page, annex);
    }

    static print::Page read(const Output &out, int index, std::vector<Band> *bands)
    {
        std::string annex;
        print::Page page = out.store_.page(index, &annex);
        print::ByteReader r(annex);
        const size_t n = size_t(r.varint());
        if (bands) bands->reserve(n);
        for (size_t i = 0; i < n; ++i) {
            Band b;
            b.page = index;
            b.section = out.sections_.at(qsizetype(r.varint()));
            b.kind = SectionKind(r.byte());
            b.firstItem = size_t(r.varint());
            b.endItem = b.firstItem + size_t(r.varint());
            b.top = r.real();
            b.height = r.real();
            if (bands) bands->push_back(std::move(b));
        }
        // Until the last page is laid out the count is not known: it shows "…".
        const int count = out.pageCount();
        const QString unknown(QChar(0x2026));
        const size_t fills = size_t(r.varint());
        for (size_t i = 0; i < fills; ++i) {
            const size_t item = size_t(r.varint());
            const bool label = r.byte() != 0;
            const QString format = r.text();
            auto &t = std::get<print::TextItem>(page.items[item]);
            if (!out.complete_) {
                if (label) t.text.replace(QLatin1String("%P"), unknown);
                else t.text = unknown;
            } else if (label) {
                t.text.replace(QLatin1String("%P"), QString::number(count));
            } else {
                t.value = count;
                t.text = fmt::FormatValue(count, format);
            }
        }
        return page;
    }

private:
    int sectionId(const QString &name)
    {
        // Most bands are the section of the band before.
        if (lastId_ >= 0 && name == out_.sections_[lastId_]) return lastId_;
        auto it = ids_.constFind(name);
        if (it == ids_.constEnd()) {
            out_.sections_ << name;
            it = ids_.insert(name, int(out_.sections_.size()) - 1);
        }
        return lastId_ = *it;
    }
    Output &out_;
    QHash<QString, int> ids_;
    int lastId_ = -1;
    std::string annex_;
};

print::Page Output::page(int index, std::vector<Band> *bands) const { return OutputWriter::read(*this, index, bands); }

std::vector<Band> Output::bands(int page) const
{
    std::vector<Band> out;
    OutputWriter::read(*this, page, &out);
    return out;
}

std::vector<Band> Output::bands() const
{
    std::vector<Band> out;
    for (int i = 0; i < pageCount(); ++i) OutputWriter::read(*this, i, &out);
    return out;
}

std::map<double, int> Output::textColumns() const
{
    std::map<double, int> out = texts_;
    for (const Counted &c : counted_) {
        const int length = c.label ? c.length + c.counts * int(QString::number(pageCount()).size())
                                   : int(fmt::FormatValue(pageCount(), c.format).size());
        if (length == 0) continue;
        int &longest = out[c.x];
        longest = std::max(longest, length);
    }
    return out;
}

print::Document Output::document() const
{
    print::Document doc;
    doc.title = title_;
    doc.fromPaperEdge = true;  // margins are the layout's own
    doc.pages.reserve(size_t(pageCount()));
    for (int i = 0; i < pageCount(); ++i) doc.pages.push_back(page(i));
    return doc;
}

print::PageSource Output::pages() const
{
    print::PageSource s;
    s.title = title_;
    s.fromPaperEdge = true;
    s.count = pageCount();
    s.page = [this](int i) { return page(i); };
    return s;
}

namespace {
constexpr double kEps = 1e-9;

class Engine {
public:
    Engine(Layout &layout, const DataSet *data, EngineHooks *hooks, const QDateTime &now)
        : L(layout), data_(data), hooks_(hooks), now_(now), out_(std::make_shared<Output>()), writer_(*out_)
    {}

    std::shared_ptr<Output> output() const { return out_; }
    bool done() const { return phase_ == Phase::Done; }

    // Lays out up to `units` rows (and the group headers they open); true
    // once the report footer has been placed and the last page kept.
    bool step(int units)
    {
        if (phase_ == Phase::Start) start();
        while (phase_ == Phase::Rows && units-- > 0)
            if (!(merged_ ? mergedStep() : shaped_ ? shapedStep() : flatStep())) phase_ = Phase::Footer;
        if (phase_ == Phase::Footer) {
            begin();  // no rows
            if (!walked_) placeEmptyHeadings();
            ctx_ = lastDetail_;
            if (Section *rf = L.sectionOf(SectionKind::ReportFooter)) placeBody(*rf);
            finishPage();
            writer_.complete();
            cursor_.reset();  // its reader and connection go now
            childCursor_.reset();
            phase_ = Phase::Done;
        }
        return done();
    }

private:
    // ------------------------------------------------------------ start
    void start()
    {
        setupPage();
        setupSums();
        writer_.setTitle(L.title.isEmpty() ? L.name : L.title);
        groups_ = groupHeaders();
        phase_ = Phase::Rows;
        // The first page starts on the first row: fields of the report and
        // page headers show its values.
        if (data_ && data_->childStreamed() && L.groupCount() == 1) {
            startMerged();
            return;
        }
        if (data_ && data_->childStreamed()) {
            // Deeper groups walk held levels.
            held_ = heldData(*data_);
            data_ = held_.get();
        }
        if (data_ && data_->child && L.groupCount() > 0) {
            shaped_ = true;
            if (data_->rows.rowCount() > 0)
                ctx_ = firstRowBelow({{{&data_->rows.columnIndex(), data_->rows.row(0)}}}, *data_, 0);
            begin();
            ctx_ = {};
            frames_.push_back({data_, nullptr, data_->rows.rowCount(), 0});
        } else if (data_) {
            openFlat(*data_);
        } else {
            phase_ = Phase::Footer;
        }
    }

    // ------------------------------------------------------------ geometry
    void setupPage()
    {
        setup_.size = L.paper;
        setup_.orientation = L.orientation;
        left_ = twipsToCm(L.margins.left);
        top_ = twipsToCm(L.margins.top);
        width_ = setup_.widthCm() - left_ - twipsToCm(L.margins.right);
        const Section *pf = L.sectionOf(SectionKind::PageFooter);
        footerTop_ =
            setup_.heightCm() - twipsToCm(L.margins.bottom) - (pf && pf->visible ? twipsToCm(pf->height) : 0.0);
    }

    void begin()
    {
        if (started_) return;
        started_ = true;
        startPage(true);
    }

    print::Page &page() { return page_; }
    int pageNumber() const { return pages_; }

    void startPage(bool first)
    {
        // One page is laid out at a time; its items' room serves the next.
        page_.setup = setup_;
        page_.items.clear();
        pageBands_.clear();
        fills_.clear();
        ++pages_;
        y_ = top_;
        pageHasBody_ = false;
        pendingBreak_ = false;
        pageLast_ = {};
        pageLastIsRow_ = false;
        for (Sum &s : sums_)
            if (s.resetLevel == kPageScope) s.total = Money();
        if (first)
            if (Section *rh = L.sectionOf(SectionKind::ReportHeader)) placeBody(*rh);
        if (Section *ph = L.sectionOf(SectionKind::PageHeader)) {
            // The page's first row: the one whose band opens it, or, when a
            // shaped group header opens it, that group's first row.
            const bool body = pageHasBody_;
            withRow(opening_ ? *opening_ : ctx_, [&] { placeFixed(*ph, y_, true); });
            pageHasBody_ = body;
        }
    }

    void finishPage()
    {
        // The page's last row: the last one walked on it, else the row of its last band.
        if (Section *pf = L.sectionOf(SectionKind::PageFooter))
            withRow(pageLast_, [&] { placeFixed(*pf, footerTop_, false); });
        writer_.append(page_, pageBands_, fills_);
    }

    // Runs `place` with the fields bound to `row`; the handlers see it too.
    template <class F>
    void withRow(const RowContext &row, F place)
    {
        if (&row == &ctx_) return place();
        RowContext current = std::move(ctx_);
        ctx_ = row;
        place();
        ctx_ = std::move(current);
    }

    void newPage()
    {
        finishPage();
        startPage(false);
    }

    // ------------------------------------------------------------ sums
    static constexpr int kReportScope = -2;
    static constexpr int kPageScope = -3;

    struct Sum {
        const Control *control = nullptr;
        int resetLevel = kReportScope;  // group level whose opening resets it, or a scope
        Money total;
    };

    void setupSums()
    {
        const int groups = L.groupCount();
        for (Section &s : L.sections) {
            for (Control &c : s.controls) {
                if (c.kind != ControlKind::Field || c.summary != Summary::Sum) continue;
                Sum sum;
                sum.control = &c;
                SumScope scope = c.scope;
                if (scope == SumScope::Auto) {
                    switch (s.kind) {
                    case SectionKind::GroupHeader:
                    case SectionKind::GroupFooter:
                    case SectionKind::Detail: scope = SumScope::Group; break;
                    case SectionKind::PageHeader:
                    case SectionKind::PageFooter: scope = SumScope::Page; break;
                    default: scope = SumScope::Report; break;
                    }
                }
                if (scope == SumScope::Page) sum.resetLevel = kPageScope;
                else if (scope == SumScope::Report) sum.resetLevel = kReportScope;
                else {
                    int level = -1;
                    if (!c.sumGroup.isEmpty()) {
                        if (const Section *h = L.findSection(c.sumGroup)) level = L.groupLevel(*h);
                    } else if (s.kind == SectionKind::GroupHeader || s.kind == SectionKind::GroupFooter) {
                        level = L.groupLevel(s);
                    } else {
                        level = groups - 1;
                    }
                    sum.resetLevel = level >= 0 ? level : kReportScope;
                }
                sumIndex_.insert(&c, int(sums_.size()));
                sums_.push_back(sum);
            }
        }
    }

    void accumulate()
    {
        for (Sum &s : sums_) {
            Money m;
            if (fmt::NumberFromVariant(value(*s.control), m)) s.total += m;
        }
    }

    void resetGroupSums(int level)
    {
        for (Sum &s : sums_)
            if (s.resetLevel >= level) s.total = Money();
    }

    // ------------------------------------------------------------ values
    struct Binding {
        QString field;
        size_t levels = 0;
        int level = -1;
        int column = -1;
    };

    QVariant value(const Control &c)
    {
        if (c.dataField.isEmpty() || ctx_.levels.empty()) return {};
        Binding &b = bindings_[&c];
        if (b.field != c.dataField || b.levels != ctx_.levels.size()) {
            b.field = c.dataField;
            b.levels = ctx_.levels.size();
            b.level = -1;
            for (int i = int(ctx_.levels.size()) - 1; i >= 0 && b.level < 0; --i) {
                const int col = ctx_.levels[size_t(i)].columns->find(c.dataField);
                if (col >= 0) {
                    b.level = i;
                    b.column = col;
                }
            }
        }
        if (b.level < 0) return {};
        return ctx_.levels[size_t(b.level)].values[b.column];
    }

    QString codes(QString text)
    {
        if (!text.contains(u'%')) return text;
        text.replace(QLatin1String("%p"), QString::number(pageNumber()));
        text.replace(QLatin1String("%d"), fmt::ShortDateText(now_.date()));
        text.replace(QLatin1String("%D"), fmt::FormatDate(now_.date(), QStringLiteral("d \"de\" mmmm \"de\" yyyy")));
        text.replace(QLatin1String("%t"), now_.time().toString(QStringLiteral("HH:mm")));
        text.replace(QLatin1String("%T"), fmt::LongTimeText(now_.time()));
        text.replace(QLatin1String("%i"), L.title);
        return text;
    }

    // The text a control shows now; `value` gets a field's own value.
    QString textOf(const Control &c, QVariant *raw)
    {
        if (c.kind == ControlKind::Label) return blankFields_ && c.valueCaption ? QString() : codes(c.caption);
        if (blankFields_) return {};
        switch (c.summary) {
        case Summary::Sum: {
            const QVariant v = QVariant::fromValue(sums_[size_t(sumIndex_.value(&c))].total);
            if (raw) *raw = v;
            return fmt::FormatValue(v, c.format);
        }
        case Summary::PageNumber:
            if (raw) *raw = pageNumber();
            return fmt::FormatValue(pageNumber(), c.format);
        case Summary::PageCount: return {};  // filled at the end
        case Summary::None: break;
        }
        const QVariant v = value(c);
        if (raw) *raw = v;
        return fmt::FormatValue(v, c.format);
    }

    // ------------------------------------------------------------ placing
    static bool drawable(const Control &c) { return c.visible; }

    double measure(const Section &s)
    {
        double h = twipsToCm(s.height);
        for (const Control &c : s.controls) {
            if (!c.visible || !c.canGrow || c.kind == ControlKind::Line) continue;
            const QString text = textOf(c, nullptr);
            if (text.isEmpty()) continue;
            // The text's full height, keeping the room the design leaves below the box.
            const int below = std::max(0, s.height - c.rect.top - c.rect.height);
            const double needed =
                twipsToCm(c.rect.top + below) + print::wrappedHeightCm(c.font, text, twipsToCm(c.rect.width));
            h = std::max(h, needed);
        }
        return h;
    }

    static bool isEmptySection(const Section &s)
    {
        if (s.height > 0) return false;
        for (const Control &c : s.controls)
            if (c.visible) return false;
        return true;
    }

    // A body section: report header and footer, group headers and footers,
    // detail. A detail row counts in the sums of the page it lands on.
    void placeBody(Section &s, bool detailRow = false)
    {
        if (hooks_) hooks_->sectionFormat(s, ctx_);
        if (!s.visible || isEmptySection(s)) {
            if (detailRow) accumulate();
            if (s.visible && s.newPageAfter && pageHasBody_) pendingBreak_ = true;
            return;
        }
        const double h = measure(s);
        if (pageHasBody_ && (pendingBreak_ || s.newPageBefore || y_ + h > footerTop_ + kEps)) newPage();
        if (detailRow) accumulate();
        if (hooks_) hooks_->sectionBeforePrint(s, ctx_);
        emit(s, y_, h);
        if (!pageLastIsRow_) pageLast_ = ctx_;
        y_ += h;
        pageHasBody_ = true;
        pendingBreak_ = s.newPageAfter;
    }

    // Page header (at the running y) and page footer (at its fixed place).
    void placeFixed(Section &s, double y, bool advance)
    {
        if (hooks_) hooks_->sectionFormat(s, ctx_);
        if (!s.visible || isEmptySection(s)) return;
        const double h = twipsToCm(s.height);
        if (hooks_) hooks_->sectionBeforePrint(s, ctx_);
        emit(s, y, h);
        if (advance) y_ = y + h;
    }

    void emit(const Section &s, double y, double h)
    {
        print::Page &p = page();
        Band band;
        band.page = pageNumber() - 1;
        band.firstItem = p.items.size();
        band.kind = s.kind;
        band.section = s.name;
        band.top = y;
        band.height = h;
        if (s.backColor.isValid()) p.addBox(left_, y, width_, h, s.backColor);
        for (const Control &c : s.controls) {
            if (!drawable(c)) continue;
            const double x = left_ + twipsToCm(c.rect.left);
            const double cy = y + twipsToCm(c.rect.top);
            const double w = twipsToCm(c.rect.width);
            const double ch = twipsToCm(c.rect.height);
            switch (c.kind) {
            case ControlKind::Line: {
                print::LineItem l;
                l.x1 = x;
                l.y1 = cy;
                l.x2 = x + w;
                l.y2 = cy + ch;
                l.widthPt = c.lineWidthPt;
                l.color = c.lineColor.isValid() ? c.lineColor : QColor(Qt::black);
                p.items.emplace_back(l);
                break;
            }
            case ControlKind::Shape: {
                print::BoxItem b;
                b.x = x;
                b.y = cy;
                b.width = w;
                b.height = ch;
                b.fill = c.backColor;
                b.border = c.lineColor;
                b.borderPt = c.lineWidthPt;
                p.items.emplace_back(b);
                break;
            }
            case ControlKind::Image: {
                print::ImageItem im;
                im.x = x;
                im.y = cy;
                im.width = w;
                im.height = ch;
                im.image = c.image;
                p.items.emplace_back(std::move(im));
                break;
            }
            case ControlKind::Label:
            case ControlKind::Field: {
                print::TextItem t;
                t.x = x;
                t.y = cy;
                t.width = w;
                t.height =
                    c.canGrow
                        ? std::max(ch, h - twipsToCm(c.rect.top + std::max(0, s.height - c.rect.top - c.rect.height)))
                        : ch;
                t.font = c.font;
                t.align = c.align;
                t.wrap = c.wrap;
                t.color = c.foreColor;
                t.background = c.backColor;
                t.format = c.format;
                t.text = textOf(c, c.kind == ControlKind::Field ? &t.value : nullptr);
                const bool countLater = c.summary == Summary::PageCount
                                        || (c.kind == ControlKind::Label && t.text.contains(QLatin1String("%P")));
                // A text wider than its box (a value, or a caption the
                // report fills at run time) prints smaller, or cut with the
                // mark; never cut silently at the box.
                if (L.fitTexts && !c.wrap && !countLater && w > 0) {
                    FittedText f = FitText(t.text, t.font, w);
                    // The spreadsheet takes a cut caption whole, as a value.
                    if (f.cut && c.kind == ControlKind::Label) t.value = t.text;
                    t.text = std::move(f.text);
                    t.font = f.font;
                }
                if (t.text.isEmpty() && !t.background.isValid() && !countLater) break;  // nothing to show
                if (countLater) writer_.noteCountedText(x, t.text, c.kind == ControlKind::Label, c.format);
                else if (!t.text.isEmpty()) writer_.noteText(x, t.text.size());
                p.items.emplace_back(std::move(t));
                if (countLater) fills_.push_back({p.items.size() - 1, c.kind == ControlKind::Label, c.format});
                break;
            }
            }
        }
        band.endItem = p.items.size();
        pageBands_.push_back(std::move(band));
    }

    // ------------------------------------------------------------ data walks
    std::vector<Section *> groupHeaders()
    {
        std::vector<Section *> g;
        for (Section &s : L.sections)
            if (s.kind == SectionKind::GroupHeader) g.push_back(&s);
        return g;
    }

    Section *groupFooter(int level)
    {
        for (Section &s : L.sections)
            if (s.kind == SectionKind::GroupFooter && L.groupLevel(s) == level) return &s;
        return nullptr;
    }

    // A report without a single row still shows its column captions: the
    // group headers that ask for it print once, their fields empty.
    void placeEmptyHeadings()
    {
        blankFields_ = true;
        for (Section *g : groups_)
            if (g->printWhenEmpty) placeBody(*g);
        blankFields_ = false;
    }

    void openGroup(int level, Section *header, const RowContext *firstRow = nullptr)
    {
        walked_ = true;
        resetGroupSums(level);
        if (!header) return;
        opening_ = firstRow;
        placeBody(*header);
        opening_ = nullptr;
    }

    void closeGroup(int level)
    {
        if (Section *f = groupFooter(level)) placeBody(*f);
    }

    void detailRow()
    {
        walked_ = true;
        lastDetail_ = ctx_;
        if (Section *d = L.sectionOf(SectionKind::Detail)) placeBody(*d, true);
        else accumulate();
        pageLast_ = ctx_;
        pageLastIsRow_ = true;
    }

    // Whether a group's key changed between two rows: its columns' values,
    // compared as keyText compares them.
    static bool keyChanged(const std::vector<int> &columns, const QVariant *before, const QVariant *now)
    {
        for (int c : columns) {
            if (c < 0) continue;  // a missing column keys every row alike
            const QVariant &a = before[c], &b = now[c];
            if (a.metaType() == b.metaType() && a.metaType().id() != QMetaType::QDateTime && a == b) continue;
            if (keyText(a) != keyText(b)) return true;
        }
        return false;
    }

    void openFlat(const DataSet &set)
    {
        const int n = int(groups_.size());
        cursor_ = set.open();
        const ColumnIndex &columns = cursor_->columns();
        keyColumns_.assign(size_t(n), {});
        for (int g = 0; g < n; ++g)
            for (const QString &col : groups_[size_t(g)]->groupBy) keyColumns_[size_t(g)].push_back(columns.find(col));
        ctx_.levels.assign(1, {&columns, nullptr});
    }

    // The next flat row; false after the last (its groups closed).
    bool flatStep()
    {
        RowCursor &rows = *cursor_;
        const int n = int(groups_.size());
        if (!rows.next()) {
            if (firstRow_) ctx_ = {};
            else
                for (int g = n - 1; g >= 0; --g) closeGroup(g);
            return false;
        }
        int changed = 0;
        if (!firstRow_) {
            changed = n;
            for (int g = 0; g < n && changed == n; ++g)
                if (keyChanged(keyColumns_[size_t(g)], rows.previous(), rows.row())) changed = g;
            ctx_.levels[0].values = rows.previous();
            for (int g = n - 1; g >= changed; --g) closeGroup(g);  // still on the previous row
        }
        firstRow_ = false;
        ctx_.levels[0].values = rows.row();
        begin();
        for (int g = changed; g < n; ++g) openGroup(g, groups_[size_t(g)]);
        detailRow();
        return true;
    }

    // A shaped row and, below it, its first child row, that row's first
    // child... as deep as the groups walk.
    RowContext firstRowBelow(RowContext row, const DataSet &set, int r) const
    {
        const DataSet *s = &set;
        while (s->child && int(row.levels.size()) <= L.groupCount() && !s->childRows[size_t(r)].empty()) {
            r = s->childRows[size_t(r)].front();
            s = s->child.get();
            row.levels.push_back({&s->rows.columnIndex(), s->rows.row(r)});
        }
        return row;
    }

    // Shaped data: each level above the detail is a group level. One row of
    // some level at a time: a detail row, or a group's header (its rows
    // follow).
    bool shapedStep()
    {
        for (;;) {
            if (frames_.empty()) return false;
            const int depth = int(frames_.size()) - 1;
            Frame &f = frames_.back();
            if (f.next >= f.count) {
                frames_.pop_back();
                if (!frames_.empty()) {
                    ctx_.levels.resize(frames_.size());
                    closeGroup(int(frames_.size()) - 1);
                }
                continue;
            }
            const DataSet &set = *f.set;
            const int r = f.rows ? (*f.rows)[size_t(f.next)] : f.next;
            ++f.next;
            ctx_.levels.resize(size_t(depth) + 1);
            ctx_.levels[size_t(depth)] = {&set.rows.columnIndex(), set.rows.row(r)};
            if (set.child && depth < int(groups_.size())) {
                const RowContext first = firstRowBelow(ctx_, set, r);
                openGroup(depth, groups_[size_t(depth)], &first);
                const std::vector<int> &below = set.childRows[size_t(r)];
                frames_.push_back({set.child.get(), &below, int(below.size()), 0});
            } else {
                detailRow();
            }
            return true;
        }
    }

    // A held parent level whose child rows stream in the parents' order:
    // each parent's group holds the child rows at the head of the stream
    // that match it. The one group level walks the parents.
    void startMerged()
    {
        merged_ = true;
        const RowSet &parents = data_->rows;
        childCursor_ = data_->child->open();
        for (const auto &[parentColumn, childColumn] : data_->childOn) {
            parentKey_.push_back(relationColumn(parents.columnIndex(), parentColumn));
            childKey_.push_back(relationColumn(childCursor_->columns(), childColumn));
        }
        if (parents.rowCount() > 0) {
            ctx_.levels.assign(1, {&parents.columnIndex(), parents.row(0)});
            if (headBelongsTo(parents.row(0))) ctx_.levels.push_back({&childCursor_->columns(), childCursor_->row()});
            begin();
            ctx_ = {};
        }
    }

    // Whether the stream's next unread child row (read now if need be)
    // belongs to `parent`. A null key relates to nothing.
    bool headBelongsTo(const QVariant *parent)
    {
        if (!childHead_ && !childEnd_) {
            childHead_ = childCursor_->next();
            childEnd_ = !childHead_;
        }
        if (!childHead_) return false;
        const QVariant *child = childCursor_->row();
        for (size_t i = 0; i < parentKey_.size(); ++i) {
            const QVariant &p = parent[parentKey_[i]];
            if (!p.isValid() || p.isNull() || keyText(p) != keyText(child[childKey_[i]])) return false;
        }
        return true;
    }

    // One parent's group header, one of its child rows, or its group footer.
    bool mergedStep()
    {
        const RowSet &parents = data_->rows;
        if (!parent_) {
            if (nextParent_ >= parents.rowCount()) return false;
            parent_ = parents.row(nextParent_++);
            ctx_.levels.assign(1, {&parents.columnIndex(), parent_});
            RowContext first = ctx_;
            if (headBelongsTo(parent_)) first.levels.push_back({&childCursor_->columns(), childCursor_->row()});
            openGroup(0, groups_[0], &first);
            return true;
        }
        ctx_.levels.resize(1);
        if (headBelongsTo(parent_)) {
            // The row stays in place while the stream reads the next head,
            // the one row the walk reads ahead.
            ctx_.levels.push_back({&childCursor_->columns(), childCursor_->row()});
            childHead_ = false;
            detailRow();
            return true;
        }
        closeGroup(0);
        parent_ = nullptr;
        return true;
    }

    enum class Phase { Start, Rows, Footer, Done };
    struct Frame {
        const DataSet *set = nullptr;
        const std::vector<int> *rows = nullptr;  // its rows among the level's; null: all
        int count = 0, next = 0;
    };

    Layout &L;
    const DataSet *data_;
    EngineHooks *hooks_;
    QDateTime now_;
    std::shared_ptr<Output> out_;
    OutputWriter writer_;
    Phase phase_ = Phase::Start;
    std::vector<Section *> groups_;
    bool shaped_ = false;
    std::vector<Frame> frames_;            // shaped rows: the levels being walked
    std::unique_ptr<RowCursor> cursor_;    // flat rows; its last row serves the report footer
    std::shared_ptr<const DataSet> held_;  // a streamed child read whole, for deeper groups
    bool merged_ = false;                  // held parents, child rows streamed in their order
    std::unique_ptr<RowCursor> childCursor_;
    std::vector<int> parentKey_, childKey_;
    int nextParent_ = 0;
    const QVariant *parent_ = nullptr;  // the parent whose group is open
    bool childHead_ = false;            // the child cursor's row is read and not yet walked
    bool childEnd_ = false;
    std::vector<std::vector<int>> keyColumns_;
    bool firstRow_ = true;
    bool walked_ = false;       // a row or a group was walked
    bool blankFields_ = false;  // fields show nothing (the headings of an empty report)
    print::Page page_;          // the page being laid out
    std::vector<Band> pageBands_;
    std::vector<CountFill> fills_;
    int pages_ = 0;
    print::PageSetup setup_;
    double left_ = 0, top_ = 0, width_ = 0, footerTop_ = 0;
    double y_ = 0;
    bool pageHasBody_ = false;
    bool pendingBreak_ = false;
    bool started_ = false;
    RowContext ctx_;
    RowContext lastDetail_;
    RowContext pageLast_;                  // the page's last row so far
    bool pageLastIsRow_ = false;           // ... walked as a row, not only a band's
    const RowContext *opening_ = nullptr;  // a shaped group header's first row
    std::vector<Sum> sums_;
    QHash<const Control *, int> sumIndex_;
    QHash<const Control *, Binding> bindings_;
};
}  // namespace

struct LayoutRun::State {
    State(Layout &layout, std::shared_ptr<const DataSet> d, EngineHooks *hooks, const QDateTime &now)
        : data(std::move(d)), engine(layout, data.get(), hooks, now)
    {}
    std::shared_ptr<const DataSet> data;
    Engine engine;
};

LayoutRun::LayoutRun(Layout &layout, std::shared_ptr<const DataSet> data, EngineHooks *hooks, const QDateTime &now)
    : state_(std::make_unique<State>(layout, std::move(data), hooks, now))
{}

LayoutRun::~LayoutRun() = default;

bool LayoutRun::step(int rows) { return state_->engine.step(rows); }

bool LayoutRun::done() const { return state_->engine.done(); }

std::shared_ptr<Output> LayoutRun::output() const { return state_->engine.output(); }

std::shared_ptr<Output> layoutReport(Layout &layout, const DataSet *data, EngineHooks *hooks, const QDateTime &now)
{
    Engine e(layout, data, hooks, now);
    while (!e.step(1 << 20)) {
    }
    return e.output();
}

}  // namespace tv::reports
