#pragma once
// The spreadsheet export of a laid-out report (libxlsxwriter): every printed
// line of every placed section, in page order, becomes a row; texts go into
// columns by where they stand on the page; fields keep their numbers and dates
// with the pattern they were printed with.
#include "platform/reports/engine.h"

#include <QString>

namespace tv::reports {

/// Writes `output` to the spreadsheet file `path` (an .xlsx workbook whatever
/// the name's suffix) with one sheet named after `sheetTitle`. False when the
/// file cannot be written.
bool writeSpreadsheet(const Output &output, const QString &path, const QString &sheetTitle = {});

/// The spreadsheet number format for one of our patterns ("dd-MMM-yyyy" → a
/// Spanish-locale "dd-mmm-yyyy"; "#,##0.00" unchanged).
QString spreadsheetFormat(const QString &pattern, bool isDate);

}  // namespace tv::reports
