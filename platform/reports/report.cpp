#include "platform/reports/report.h"

#include "platform/db/clock.h"
#include "platform/reports/preview.h"

#include <QTimer>

namespace tv::reports {

Report::Report(Layout layout, QObject *parent) : QObject(parent), layout_(std::move(layout))
{
    setObjectName(layout_.name);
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
    output_ = layoutReport(layout_, data_.get(), this, Clock::now());
    row_ = nullptr;
    if (preview_) preview_->setOutput(output_, layout_.title.isEmpty() ? layout_.name : layout_.title, tools_);
    return *output_;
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
    generate();
    return Report::Show();
}

void BandedReport::DataControl::setSource(const db::Database &db, const SqlText &statement)
{
    source_ = [db, statement] { return runQuery(db, statement); };
}

void BandedReport::Run()
{
    clearTools();
    ReportStart();
    setRows(dcRepo.read());
    generate();
    endPending_ = true;
    QTimer::singleShot(0, this, &BandedReport::finishRun);
}

void BandedReport::finishRun()
{
    if (!endPending_) return;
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
