#pragma once
// Display formats shared by every window and printed document.
#include <QDate>
#include <QString>

namespace tv::core {

/// Spanish three-letter month abbreviation ("Ene" … "Dic") for month 1..12.
QString SpanishMonthAbbrev(int month);
/// A date as "dd-MMM-yyyy" with Spanish month abbreviations ("16-Mar-2026").
/// Other patterns: "dd-mmm-yy", "dd/MM/yyyy", "yyyy-MM-dd" and the rest of the
/// old date patterns (see platform/format/format.h).
QString FormatDate(const QDate &d, const QString &pattern = QStringLiteral("dd-MMM-yyyy"));

} // namespace tv::core
