#pragma once
// The frame both cheque reports share: the company and two title lines over
// the column headings, one detail line, the total of one amount column, and a
// page footer with the page, the user and the time of printing. Closing the
// preview enables the window that printed it again.
#include "platform/reports/report.h"

#include <QPointer>
#include <span>

namespace tv::cheques {

/// One printed column: heading, detail control, bound column, format
/// (a "#" format is right-aligned), position and width in twips.
struct ReportColumn {
    const char *heading;
    const char *control;
    const char *column;
    const char *format;
    int left, width;
};

/// What differs between the cheque reports.
struct ReportFrame {
    const char *name;
    const char *title;
    int width;                 // printable width, twips
    const char *titleControl;  // the fixed title's control
    const char *titleText;
    std::span<const ReportColumn> columns;
    const char *totalControl;  // the report footer's sum
    const char *totalColumn;
};

reports::Layout ChequeReportLayout(const ReportFrame &frame);

class ChequeReport : public reports::DataReport {
    Q_OBJECT
public:
    ChequeReport(reports::Layout layout, QWidget *opener);

protected:
    void Terminate() override;

private:
    QPointer<QWidget> opener_;
};

}  // namespace tv::cheques
