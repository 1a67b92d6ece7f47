#pragma once
// The one place where values become display text: the number and date format
// patterns of the old platform ("#,##0.00", "#,##0.00;(#,##0.00)", "0.00%",
// "dd-MMM-yyyy", "dd-mmm-yy", "dd-MMM-yyyy  HH:MM:SS  AMPM"...) with Spanish
// month names, and the workstation's short date and long time forms.
#include "platform/db/money.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace tv::fmt {

/// Spanish three-letter month abbreviation ("Ene" … "Dic") for month 1..12.
QString SpanishMonthAbbrev(int month);
/// Spanish month name ("Enero" … "Diciembre") for month 1..12.
QString SpanishMonthName(int month);

/// A number through a numeric pattern. Placeholders: 0 (a digit always
/// shown), # (a digit shown when significant), "," (thousands separator when it
/// stands among the integer placeholders), "." (decimal point), "%" (the value
/// times 100). Up to three sections separated by ";": positive, negative (shown
/// without its minus sign) and zero. Other characters, quoted text and
/// characters after "\" are copied. Halves round away from zero; a pattern
/// without a leading 0 shows nothing for a zero integer part ("#,###" of 0 is "").
QString FormatNumber(Money value, const QString &pattern);
QString FormatNumber(double value, const QString &pattern);

/// A date and time through a date pattern. Letters match without regard to
/// case: d dd (day), ddd dddd (weekday), m mm (month, or minutes right after an
/// hour or right before seconds), mmm (Spanish abbreviation), mmmm (Spanish
/// name), yy yyyy, h hh (hour), n nn (minutes), s ss (seconds), AMPM, AM/PM,
/// am/pm, A/P (12-hour clock when present). Other characters are copied.
QString FormatDateTime(const QDateTime &value, const QString &pattern);
QString FormatDate(const QDate &value, const QString &pattern = QStringLiteral("dd-MMM-yyyy"));

/// True when the pattern formats numbers (it holds a 0 or # placeholder).
bool IsNumberPattern(const QString &pattern);

/// Any value: numbers (also numeric text) through a numeric pattern, dates
/// (also ISO text) through a date pattern, anything else as its text. Null
/// gives the empty text; an empty pattern gives the value's plain text.
QString FormatValue(const QVariant &value, const QString &pattern);

/// The workstation's short date form ("16/03/2026") and long time form ("10:30:00").
QString ShortDateText(const QDate &d);
QString LongTimeText(const QTime &t);
/// A typed date: "16-Mar-2026" (the month's Spanish abbreviation in any
/// letter case) or with the month as a number ("16-03-2026", "16/3/2026"),
/// the year in four digits or in two ("16/03/26": 00 to 29 are 2000 to 2029,
/// 30 to 99 are 1930 to 1999); an invalid date otherwise.
QDate ParseDate(const QString &text);

/// A date (and time) read from a value: QDate, QDateTime, or the ISO text
/// the databases return; false otherwise.
bool DateFromVariant(const QVariant &v, QDate &date, QTime &time);

/// A number read from a value: numbers, Money and numeric text; false otherwise.
bool NumberFromVariant(const QVariant &v, Money &out);

}  // namespace tv::fmt
