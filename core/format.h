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

/// A number in the old numeric patterns: "##,##0.00" (thousands commas, two
/// decimals), "##0" (no commas, no decimals), "#,###0.00000" and the like. A
/// "," anywhere asks for thousands commas; the digits after "." give the
/// decimals. Halves are rounded away from zero; "." is the decimal point.
QString FormatNumber(Money value, const QString &pattern = QStringLiteral("##,##0.00"));

} // namespace tv::core
