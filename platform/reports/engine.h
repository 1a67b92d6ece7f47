#pragma once
// The page layout engine shared by both faces of the report engine: it walks
// the data (flat rows with group columns, or shaped data level by level),
// places each section instance on the page, breaks pages, repeats page headers
// and footers, keeps group, page and report sums and fills the page number
// and page count codes. A field outside the groups and the detail shows the
// row nearest its place: in the report header the first row, in a page header
// the page's first, in a page footer the page's last, in the report footer the
// last (none when there are no rows). Rows are walked once, as they come;
// each page is kept compactly as soon as it is full, so memory does not grow
// with the rows. A run may be laid out in steps (LayoutRun): its pages can be
// read while the rest is still to come.
// Its output is the page model plus the placed section instances (bands),
// which the spreadsheet export reads.
#include "platform/printing/page.h"
#include "platform/printing/pagestore.h"
#include "platform/reports/layout.h"
#include "platform/reports/rowset.h"

#include <QDateTime>
#include <map>
#include <memory>
#include <vector>

namespace tv::reports {

/// One placed section instance.
struct Band {
    int page = 0;                       // index of its page
    size_t firstItem = 0, endItem = 0;  // its items on that page
    SectionKind kind = SectionKind::Detail;
    QString section;
    double top = 0, height = 0;  // cm
};

/// The laid-out report. Its pages are kept compactly (print::PageStore) and
/// read back one at a time, each with its bands; the page count that %P and
/// page count fields show is filled in as a page is read.
class Output {
public:
    /// The pages laid out so far (all of them once complete).
    int pageCount() const { return store_.count(); }
    /// Whether the last page is laid out. Until then the page count codes
    /// show "…".
    bool isComplete() const { return complete_; }
    const QString &title() const { return title_; }
    /// Page `index` (from 0) as it prints; its bands, in placing order, into `bands`.
    print::Page page(int index, std::vector<Band> *bands = nullptr) const;
    /// The bands of one page.
    std::vector<Band> bands(int page) const;
    /// Every band of every page, in order.
    std::vector<Band> bands() const;
    /// Every page at once, as one document (the spooler's jobs, small reports).
    print::Document document() const;
    /// The pages for the renderers, read one at a time (this output must
    /// outlive the source).
    print::PageSource pages() const;
    /// Bytes the kept pages take.
    qsizetype storedBytes() const { return store_.storedBytes(); }
    /// Where the texts of all pages stand (x in cm) and the longest text at
    /// each place: the spreadsheet's columns and their widths.
    std::map<double, int> textColumns() const;

private:
    friend class OutputWriter;
    // A text that shows the page count: at x, `length` characters besides
    // `counts` codes %P (a label), or the count in `format` (a field).
    struct Counted {
        double x = 0;
        bool label = false;
        int length = 0, counts = 0;
        QString format;
        bool operator==(const Counted &) const = default;
    };
    QString title_;
    bool complete_ = false;
    print::PageStore store_;
    QStringList sections_;  // names of the placed sections, by number
    std::map<double, int> texts_;
    std::vector<Counted> counted_;
};

/// The rows the engine is on: one per data level, outermost first.
class RowContext {
public:
    struct Level {
        const ColumnIndex *columns = nullptr;
        const QVariant *values = nullptr;  // the row's values, one per column
    };
    std::vector<Level> levels;

    /// A column's value, looked up from the innermost level outwards
    /// (invalid when no level has the column).
    QVariant value(const QString &column) const;
    bool isEmpty() const { return levels.empty(); }
};

/// What the engine tells the report while it works; the report classes route
/// these to the layouts' event handlers.
class EngineHooks {
public:
    virtual ~EngineHooks() = default;
    /// Before a section instance is measured (it may change captions, colours,
    /// visibility).
    virtual void sectionFormat(Section &, const RowContext &) {}
    /// After it found its page, right before it is drawn.
    virtual void sectionBeforePrint(Section &, const RowContext &) {}
};

/// Lays out `layout` over `data` (null: no rows) to the end. `now` is the
/// time the %d and %T codes show.
std::shared_ptr<Output> layoutReport(Layout &layout, const DataSet *data, EngineHooks *hooks, const QDateTime &now);

/// The same layout done a few rows at a time, so the first pages can be
/// shown while the rest is laid out. The run keeps `data` (and a stream's
/// reader) until it is done or destroyed; `layout` and `hooks` must outlive
/// it. Destroying it stops the work.
class LayoutRun {
public:
    LayoutRun(Layout &layout, std::shared_ptr<const DataSet> data, EngineHooks *hooks, const QDateTime &now);
    ~LayoutRun();
    LayoutRun(const LayoutRun &) = delete;
    LayoutRun &operator=(const LayoutRun &) = delete;

    /// Lays out up to `rows` more rows; true once the report is complete.
    /// Throws db::DbError when the rows cannot be read.
    bool step(int rows);
    bool done() const;
    /// The pages so far; the same object grows until the run is done.
    std::shared_ptr<Output> output() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace tv::reports
