#pragma once
// A report at run time: one instance of a layout with its data, its event
// handlers and its preview window. Two faces share it:
//  - DataReport, the data-bound layouts ("dr…"): the opening window addresses
//    sections and controls by name, sets captions and data fields, gives the
//    rows (a row set, or shaped data such as a data-environment command's) and
//    shows it; Terminate runs when its preview closes.
//  - BandedReport, the banded layouts ("ar…"): the layout reads its rows itself
//    through its data control dcRepo, and has the events ReportStart,
//    DetailFormat, DetailBeforePrint, ToolbarClick and ReportEnd.
// A layout is a class deriving from one of them whose constructor builds its
// Layout value and whose overrides are its event handlers. A shown report owns
// itself: it is deleted (unloaded) when its preview closes.
//
// A shown report lays out its pages as its rows arrive: the preview shows
// page 1 as soon as it is laid out and the rest follows from the event loop,
// a slice at a time, while the window stays usable. Closing the preview stops
// the work. Printing, saving or exporting finishes the layout first (with a
// progress bar); generate() and output() always give the whole report.
#include "platform/reports/engine.h"
#include "platform/reports/layout.h"
#include "platform/reports/preview.h"
#include "platform/reports/rowset.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class QTimer;

namespace tv::reports {

/// How a shown report's layout shares the time with the window: it first
/// works `firstMs` (and at least until page 1 is laid out) before the preview
/// shows, then `sliceMs` at a time between the window's events. A small
/// report is therefore complete before its preview shows.
struct LayoutPace {
    int firstMs = 250;
    int sliceMs = 40;
};
/// The pace of every report (tests may shorten it).
LayoutPace &layoutPace();

class Report : public QObject, protected EngineHooks {
    Q_OBJECT
public:
    explicit Report(Layout layout, QObject *parent = nullptr);
    ~Report() override;

    Layout &layout() { return layout_; }
    const Layout &layout() const { return layout_; }
    /// A section by name, letter case ignored (throws std::out_of_range).
    Section &Sections(const QString &name) { return layout_.section(name); }
    /// A control of any section by name, letter case ignored.
    Control &Controls(const QString &name) { return layout_.control(name); }
    void setOrientation(QPageLayout::Orientation o) { layout_.orientation = o; }

    /// The rows the next layout run reads.
    void setData(std::shared_ptr<const DataSet> data) { data_ = std::move(data); }
    void setRows(RowSet rows) { data_ = flatData(std::move(rows)); }
    std::shared_ptr<const DataSet> data() const { return data_; }

    /// Lays out the pages now, to the end, running the layout's section events.
    const Output &generate();
    /// The pages of the last run (empty before the first), complete: a run
    /// still laying out is finished first.
    std::shared_ptr<const Output> output() const;
    /// Whether a run still has pages to lay out (from the event loop).
    bool isLayingOut() const { return bool(run_); }
    /// Finishes the run that is laying out now, with a progress bar over
    /// `over` when given. False (after an error box) when its rows could not
    /// be read; the preview then closes.
    bool finishLayout(QWidget *over = nullptr);

    /// The value of a column in the row being laid out (for event handlers).
    QVariant Fields(const QString &column) const;

    /// Shows the preview of the last run (running the layout first when it
    /// has not run), modeless; a second call refreshes the same window.
    virtual PreviewWindow *Show();
    PreviewWindow *preview() const { return preview_; }
    /// Closes the preview and deletes the report.
    void Unload();

    /// Tools the preview's toolbar shows besides its own (as "Excel").
    void addTool(const QString &caption);
    QStringList tools() const { return tools_; }

Q_SIGNALS:
    /// The report is being unloaded (its preview closed); handlers have run.
    void unloaded();
    /// The last page of a run is laid out.
    void laidOut();

protected:
    /// Starts a run: lays out its first part now (see LayoutPace) and the
    /// rest from the event loop. Throws db::DbError as generate() does.
    void startLayout();
    /// Runs when the last page of a run is laid out.
    virtual void layoutDone() {}
    /// Section events, in the order the engine lays the sections out.
    virtual void Format(Section &) {}
    virtual void BeforePrint(Section &) {}
    /// The preview was closed, before the report is deleted.
    virtual void previewClosed() {}
    /// A tool of the preview's toolbar was clicked.
    virtual void toolClicked(const QString &) {}
    void clearTools() { tools_.clear(); }

private:
    void sectionFormat(Section &s, const RowContext &row) override;
    void sectionBeforePrint(Section &s, const RowContext &row) override;
    void attachPreview();
    void unload();
    void beginLayout();
    void cancelLayout();
    bool layOut(qint64 ms);
    void layoutSlice();
    void layoutFailed(const db::DbError &e);

    Layout layout_;
    std::shared_ptr<const DataSet> data_;
    std::shared_ptr<const Output> output_;
    std::shared_ptr<const Output> before_;  // the pages of the run before, while one lays out
    std::unique_ptr<LayoutRun> run_;        // the run still laying out
    QTimer *pacer_ = nullptr;
    bool stepping_ = false;
    QPointer<PreviewWindow> preview_;
    const RowContext *row_ = nullptr;
    QStringList tools_;
    bool unloading_ = false;
};

/// The data-bound face.
class DataReport : public Report {
    Q_OBJECT
public:
    using Report::Report;
    /// Rows taken when the report is shown (a data-environment command's rows).
    void setDataMember(std::function<std::shared_ptr<const DataSet>()> provider) { member_ = std::move(provider); }
    /// Takes the rows of the data member (when set), lays out and previews.
    PreviewWindow *Show() override;

protected:
    /// Runs when the preview is closed.
    virtual void Terminate() {}

private:
    void previewClosed() override { Terminate(); }
    std::function<std::shared_ptr<const DataSet>()> member_;
};

/// The banded face.
class BandedReport : public Report {
    Q_OBJECT
public:
    using Report::Report;

    /// The layout's data control: where its rows come from.
    class DataControl {
    public:
        /// A statement run on `db` when the report runs; its rows are read
        /// as the layout walks them.
        void setSource(const db::Database &db, const SqlText &statement);
        /// A routine that returns the rows (a stored procedure), held whole.
        void setSource(std::function<RowSet()> source);
        /// A routine that returns report data, such as rows it streams.
        void setStream(std::function<std::shared_ptr<const DataSet>()> source) { source_ = std::move(source); }
        bool hasSource() const { return bool(source_); }
        /// The rows of a run (none without a source).
        std::shared_ptr<const DataSet> read() const { return source_ ? source_() : flatData({}); }

    private:
        std::function<std::shared_ptr<const DataSet>()> source_;
    };
    DataControl dcRepo;

    /// Runs the report: tools are reset, ReportStart runs, the rows are read
    /// and laid out (DetailFormat and DetailBeforePrint per row), the first
    /// pages now and the rest from the event loop; ReportEnd follows from the
    /// event loop once the last page is laid out, after the caller has shown
    /// the preview.
    void Run();
    /// Finishes the layout and runs ReportEnd now if a run is waiting for it (tests).
    void finishRun();

protected:
    virtual void ReportStart() {}
    virtual void DetailFormat() {}
    virtual void DetailBeforePrint() {}
    virtual void ToolbarClick(const QString &) {}
    virtual void ReportEnd() {}

private:
    void Format(Section &s) override;
    void BeforePrint(Section &s) override;
    void toolClicked(const QString &caption) override { ToolbarClick(caption); }
    void layoutDone() override;
    bool endPending_ = false;
};

}  // namespace tv::reports
