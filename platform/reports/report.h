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
#include "platform/reports/engine.h"
#include "platform/reports/layout.h"
#include "platform/reports/preview.h"
#include "platform/reports/rowset.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

namespace tv::reports {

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

    /// Lays out the pages now, running the layout's section events.
    const Output &generate();
    /// The pages of the last run (empty before the first).
    std::shared_ptr<const Output> output() const { return output_; }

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

protected:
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

    Layout layout_;
    std::shared_ptr<const DataSet> data_;
    std::shared_ptr<const Output> output_;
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
        /// A statement run on `db` when the report runs.
        void setSource(const db::Database &db, const SqlText &statement);
        /// A routine that returns the rows (a stored procedure).
        void setSource(std::function<RowSet()> source) { source_ = std::move(source); }
        bool hasSource() const { return bool(source_); }
        RowSet read() const { return source_ ? source_() : RowSet(); }

    private:
        std::function<RowSet()> source_;
    };
    DataControl dcRepo;

    /// Runs the report: tools are reset, ReportStart runs, the rows are read
    /// and laid out (DetailFormat and DetailBeforePrint per row); ReportEnd
    /// follows from the event loop, after the caller has shown the preview.
    void Run();
    /// Runs ReportEnd now if a run is waiting for it (tests).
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
    bool endPending_ = false;
};

}  // namespace tv::reports
