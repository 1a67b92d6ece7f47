#pragma once
// Display formats shared by every window and printed document.
#include "platform/db/money.h"

#include <QDate>
#include <QString>

namespace tv::core {

/// Spanish three-letter month abbreviation ("Ene" … "Dic") for month 1..12.
QString SpanishMonthAbbrev(int month);
/// A date as "dd-MMM-yyyy" with Spanish month abbreviations ("16-Mar-2026").
/// Other patterns: "dd-mmm-yy", "dd/MM/yyyy", "yyyy-MM-dd" and the rest of the
/// old date patterns (see platform/format/format.h).
QString FormatDate(const QDate &d, const QString &pattern = QStringLiteral("dd-MMM-yyyy"));

/// An amount in one of the system's number formats ("##,##0.00",
/// "#,###0.00000", "##0", "Q#,##0.00"...; see platform/format/format.h).
QString FormatAmount(Money amount, const QString &pattern = QStringLiteral("##,##0.00"));

}  // namespace tv::core
