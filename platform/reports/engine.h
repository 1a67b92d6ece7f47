#pragma once
// The page layout engine shared by both faces of the report engine: it walks
// the data (flat rows with group columns, or shaped data level by level),
// places each section instance on the page, breaks pages, repeats page headers
// and footers, keeps group, page and report sums and fills the page number
// and page count codes. Its output is the page model plus the list of placed
// section instances (bands), which the spreadsheet export reads.
#include "platform/printing/page.h"
#include "platform/reports/layout.h"
#include "platform/reports/rowset.h"

#include <QDateTime>
#include <memory>
#include <vector>

namespace tv::reports {

/// One placed section instance.
struct Band {
    int page = 0;  // index into the document's pages
    size_t firstItem = 0, endItem = 0;  // its items on that page
    SectionKind kind = SectionKind::Detail;
    QString section;
    double top = 0, height = 0;  // cm
};

struct Output {
    print::Document document;
    std::vector<Band> bands;
    int pageCount() const { return document.pageCount(); }
};

/// The rows the engine is on: one per data level, outermost first.
class RowContext {
public:
    struct Level {
        const DataSet *set = nullptr;
        int row = -1;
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

/// Lays out `layout` over `data` (null: no rows). `now` is the time the
/// %d and %T codes show.
std::shared_ptr<Output> layoutReport(Layout &layout, const DataSet *data, EngineHooks *hooks, const QDateTime &now);

} // namespace tv::reports
