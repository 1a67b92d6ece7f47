#pragma once
// Display formats shared by every window and printed document.
#include "platform/db/money.h"

#include <QDate>
#include <QString>

namespace tv::core {

/// Spanish three-letter month abbreviation ("Ene" … "Dic") for month 1..12.
QString SpanishMonthAbbrev(int month);
/// A date as "dd-MMM-yyyy" with Spanish month abbreviations ("16-Mar-2026").
/// Other patterns: "dd-mmm-yy", "dd/MM/yyyy", "yyyy-MM-dd" and any Qt pattern
/// whose MMM is replaced by the Spanish abbreviation.
QString FormatDate(const QDate &d, const QString &pattern = QStringLiteral("dd-MMM-yyyy"));

/// An amount in one of the system's number formats: "##,##0.00" (thousands
/// commas, two decimals), "#,###0.00000", "##0" (whole number, no commas),
/// "0.####" (up to four decimals as needed), "Q#,##0.00" (text before the
/// first digit placeholder is printed as it stands). "0" places are always
/// printed, "#" places only when needed; halves are rounded away from zero and
/// a negative value starts with "-".
QString FormatAmount(Money amount, const QString &pattern = QStringLiteral("##,##0.00"));

} // namespace tv::core
