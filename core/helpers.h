#pragma once
// Shared text, number and date helpers: key filters for text boxes, amounts
// typed with thousands commas, fixed-width columns, Spanish month and weekday
// names, the long Spanish date, amounts in Spanish words and days of a month.
// None of them keeps state.
#include "platform/db/money.h"

#include <QDate>
#include <QString>
#include <QVariant>

class QLineEdit;

namespace tv::core {

// ---- Key filters: they take a typed character code and set it to 0 to drop
// the key (8 backspace, 13 Enter, 27 Esc, 46 ".").

/// Keeps digits, "." and backspace; returns whether the key was kept.
bool FilterNumericKey(int &key);
/// Keeps digits and backspace; returns whether the key was kept.
bool FilterDigitKey(int &key);
/// Keeps Enter and Esc only.
void FilterEnterEscKey(int &key);
/// Turns "a".."z" into capitals and "ñ" into "Ñ"; every other key passes.
void UpperCaseKey(int &key);
/// Drops a typed "." when `text` already holds one. Returns the 1-based
/// position of the first "." in `text`, 0 when there is none.
int GuardDecimalPoint(const QString &text, int &key);
/// The usual amount box: FilterNumericKey, then GuardDecimalPoint on its text.
void InstallAmountKeys(QLineEdit *box);

// ---- Numbers.

/// An amount as typed: commas dropped, then the leading number is read (blanks,
/// tabs and line feeds skipped anywhere, optional sign, one ".", optional
/// exponent), stopping at the first other character. No digits, a null value
/// or a number beyond the money range give 0. Four decimals.
Money ParseAmount(const QString &text);
Money ParseAmount(const QVariant &value);
inline Money ParseAmount(const char *text) { return ParseAmount(QString::fromUtf8(text)); }
/// The same reading for an amount about to be stored: a number beyond the
/// money range throws db::DbError ("EL VALOR EXCEDE EL MAXIMO PERMITIDO").
Money CheckedAmount(const QString &text);
/// False when the text holds a number beyond the money range (a box keeps
/// such a text as typed, for the save to refuse).
bool AmountInRange(const QString &text);

/// True when x equals twice the integer part (floor) of x / 2.
bool IsEven(double x);
/// x minus the greatest integer not above x (2.75 gives 0.75, -1.25 gives 0.75).
double FractionPart(double x);
Money FractionPart(Money x);
/// `a` when the condition holds, `b` otherwise; a null condition counts as false.
QVariant IIfValue(const QVariant &condition, const QVariant &a, const QVariant &b);

// ---- Texts.

/// The text without surrounding blanks, padded with blanks to `width`: after it
/// when `left`, before it otherwise. A trimmed text longer than the width is
/// returned whole (never cut).
QString PadText(const QString &text, int width, bool left);
/// Spanish month name padded to its table width ("Marzo     ", "Octubre  ")
/// when `spanish`, else the English name; outside 1..12 the empty text.
QString MonthNameText(int month, bool spanish);
/// "Domingo  " (1) to "Sabado   " (7); any other number gives the empty text.
QString WeekdayNameText(int day);
/// "5 de Marzo de 2020".
QString LongDateText(const QDate &date);
/// Days of the month as text ("28", "31"); February has 29 days when the year
/// minus 1900 is a multiple of 4; a year before 1900 or a month outside 1..12
/// gives "0".
QString DaysInMonth(int month, int year);
/// The amount in Spanish capital words for printed documents:
/// "UN MIL DOSCIENTOS TREINTA Y CUATRO CON 56./100".
QString AmountInWords(Money amount);
/// The same for an amount given as text ("1,234.56").
QString AmountInWords(const QString &amount);

}  // namespace tv::core
