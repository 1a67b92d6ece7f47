#include "platform/reports/report.h"

#include "platform/db/clock.h"
#include "platform/reports/preview.h"
#include "platform/ui/messages.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QTimer>
#include <limits>

namespace tv::reports {

namespace {
// Rows laid out between two looks at the clock.
constexpr int kStepRows = 32;
}  // namespace

LayoutPace &layoutPace()
{
    static LayoutPace pace;
    return pace;
}

Report::Report(Layout layout, QObject *parent) : QObject(parent), layout_(std::move(layout))
{
    setObjectName(layout_.name);
    pacer_ = new QTimer(this);
    pacer_->setSingleShot(true);
    pacer_->setInterval(0);
    connect(pacer_, &QTimer::timeout, this, &Report::layoutSlice);
}

Report::~Report()
{
    if (preview_) {
        preview_->disconnect(this);
        preview_->close();
    }
}

const Output &Report::generate()
{
    beginLayout();
    layOut(std::numeric_limits<qint64>::max());
    if (preview_) preview_->setOutput(output_, layout_.title.isEmpty() ? layout_.name : layout_.title, tools_);
    return *output_;
}

std::shared_ptr<const Output> Report::output() const
{
    // Callers read the whole report: a run still laying out is finished
    // (not from inside its own events, which see the pages so far).
    if (run_ && !stepping_) const_cast<Report *>(this)->finishLayout();
    return output_;
}

void Report::beginLayout()
{
    cancelLayout();
    EngineHooks *hooks = this;  // a base only the report itself reaches
    run_ = std::make_unique<LayoutRun>(layout_, data_, hooks, Clock::now());
    before_ = output_;
    output_ = run_->output();
}

void Report::cancelLayout()
{
    pacer_->stop();
    run_.reset();
    row_ = nullptr;
}

void Report::startLayout()
{
    beginLayout();
    if (!layOut(layoutPace().firstMs)) pacer_->start();
}

// Lays out for `ms` milliseconds, and at least until page 1 is out; true
// once the run is done (it is then let go).
bool Report::layOut(qint64 ms)
{
    QElapsedTimer clock;
    clock.start();
    stepping_ = true;
    try {
        while (!run_->step(kStepRows)) {
            if (clock.elapsed() >= ms && output_->pageCount() > 0) {
                stepping_ = false;
                return false;
            }
        }
    } catch (...) {
        // A failed run leaves the pages of the one before.
        stepping_ = false;
        cancelLayout();
        output_ = std::move(before_);
        throw;
    }
    stepping_ = false;
    before_.reset();
    run_.reset();
    row_ = nullptr;
    if (preview_) preview_->pagesAdded();
    layoutDone();
    Q_EMIT laidOut();
    return true;
}

void Report::layoutSlice()
{
    if (!run_ || stepping_) return;
    try {
        if (layOut(layoutPace().sliceMs)) return;
    } catch (const db::DbError &e) {
        layoutFailed(e);
        return;
    }
    if (preview_) preview_->pagesAdded();
    pacer_->start();
}

bool Report::finishLayout(QWidget *over)
{
    if (!run_ || stepping_) return true;
    pacer_->stop();
    std::unique_ptr<QProgressDialog> progress;
    if (over) {
        progress = std::make_unique<QProgressDialog>(over);
        progress->setWindowTitle(over->windowTitle());
        progress->setCancelButton(nullptr);
        progress->setRange(0, 0);
        progress->setMinimumDuration(0);
        progress->setWindowModality(Qt::WindowModal);
    }
    try {
        while (!layOut(progress ? 100 : std::numeric_limits<qint64>::max())) {
            progress->setLabelText(QStringLiteral("PREPARANDO LA PAGINA %1...").arg(output_->pageCount() + 1));
            progress->show();
            // Painted, but the clerk's clicks wait until the pages are ready.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            if (!run_) return true;
        }
    } catch (const db::DbError &e) {
        progress.reset();
        layoutFailed(e);
        return false;
    }
    return true;
}

void Report::layoutFailed(const db::DbError &e)
{
    // Part of a report is not shown as if it were all of it.
    ui::ErrorBox(preview_, e.message(), QStringLiteral("NO SE PUDO GENERAR EL REPORTE"), e.detail());
    Unload();
}

QVariant Report::Fields(const QString &column) const { return row_ ? row_->value(column) : QVariant(); }

void Report::sectionFormat(Section &s, const RowContext &row)
{
    row_ = &row;
    Format(s);
}

void Report::sectionBeforePrint(Section &s, const RowContext &row)
{
    row_ = &row;
    BeforePrint(s);
}

void Report::addTool(const QString &caption)
{
    if (!tools_.contains(caption)) tools_ << caption;
}

void Report::attachPreview()
{
    if (preview_) return;
    preview_ = new PreviewWindow();
    preview_->setFinisher([this] { return finishLayout(preview_); });
    connect(preview_, &PreviewWindow::toolClicked, this, [this](const QString &caption) { toolClicked(caption); });
    connect(preview_, &PreviewWindow::closed, this, &Report::unload);
    // A preview that goes without being closed (the program ending) still
    // releases its report.
    connect(preview_, &QObject::destroyed, this, &Report::unload);
}

void Report::unload()
{
    if (unloading_) return;
    unloading_ = true;
    // The layout stops (its reader and connection go) before the close
    // handlers delete what the rows came from.
    cancelLayout();
    previewClosed();
    Q_EMIT unloaded();
    deleteLater();
}

PreviewWindow *Report::Show()
{
    if (!output_) generate();
    attachPreview();
    preview_->setOutput(output_, layout_.title.isEmpty() ? layout_.name : layout_.title, tools_);
    preview_->show();
    preview_->raise();
    preview_->activateWindow();
    return preview_;
}

void Report::Unload()
{
    if (preview_) preview_->close();  // its close unloads the report
    else unload();
}

PreviewWindow *DataReport::Show()
{
    if (member_) setData(member_());
    startLayout();
    return Report::Show();
}

void BandedReport::DataControl::setSource(const db::Database &db, const SqlText &statement)
{
    source_ = [db, statement] { return streamedData(db, statement); };
}

void BandedReport::DataControl::setSource(std::function<RowSet()> source)
{
    source_ = [source = std::move(source)] { return flatData(source()); };
}

void BandedReport::Run()
{
    clearTools();
    ReportStart();
    setData(dcRepo.read());
    // ReportEnd waits for the last page (see layoutDone).
    endPending_ = true;
    startLayout();
}

void BandedReport::layoutDone()
{
    if (endPending_) QTimer::singleShot(0, this, &BandedReport::finishRun);
}

void BandedReport::finishRun()
{
    if (!endPending_) return;
    if (isLayingOut() && !finishLayout()) return;
    endPending_ = false;
    ReportEnd();
}

void BandedReport::Format(Section &s)
{
    if (s.kind == SectionKind::Detail) DetailFormat();
}

void BandedReport::BeforePrint(Section &s)
{
    if (s.kind == SectionKind::Detail) DetailBeforePrint();
}

}  // namespace tv::reports
