/*
 * Formats typed number text for display by working on its characters alone, so no binary floating
 * point can change a digit. FormatTyped drops the commas, splits sign, whole and decimal digits,
 * rounds the digit string and sends it through the comma grouping. Of the pattern only the count
 * of characters after its point matters.
 */
#include "catalogs/articles/amounts.h"

#include <QRegularExpression>
#include <algorithm>

namespace tv::articles {

namespace {
int decimalsOf(const QString &pattern)
{
    const int point = int(pattern.indexOf(u'.'));
    return point < 0 ? 0 : int(pattern.size()) - point - 1;
}

// Thousands commas into a plain decimal text ("-1234.50" gives "-1,234.50").
QString grouped(QString s)
{
    const bool negative = s.startsWith(u'-');
    if (negative) s.remove(0, 1);
    const qsizetype dot = s.indexOf(u'.');
    // Runs from the point leftwards: "1234567.50" gets commas at 4 and then at 1. The i > 0 test
    // keeps "123" from gaining a leading comma.
    for (qsizetype i = (dot < 0 ? s.size() : dot) - 3; i > 0; i -= 3) s.insert(i, u',');
    return negative ? u'-' + s : s;
}

}  // namespace

QString FormatTyped(const QString &typed, const QString &pattern)
{
    static const QRegularExpression leading(QStringLiteral("^\\s*([-+]?)(\\d*)(?:\\.(\\d*))?"));
    const auto m = leading.match(QString(typed).remove(u','));
    const bool negative = m.captured(1) == u'-';
    QString whole = m.captured(2);
    QString frac = m.captured(3);
    const int decimals = decimalsOf(pattern);

    // Round the decimal digits themselves: exact, halves away from zero.
    const bool up = frac.size() > decimals && frac.at(decimals) >= u'5';
    frac = frac.left(decimals).leftJustified(decimals, u'0');
    QString digits = (whole.isEmpty() ? QStringLiteral("0") : whole) + frac;
    if (up) {
        // 9.996 at two decimals holds the digits 999: all turn to 0, a 1 is prepended, and the
        // split below gives 10.00.
        int i = int(digits.size()) - 1;
        for (; i >= 0 && digits.at(i) == u'9'; --i) digits[i] = u'0';
        if (i < 0) digits.prepend(u'1');
        else digits[i] = QChar(digits.at(i).unicode() + 1);
    }
    whole = digits.left(digits.size() - decimals);
    frac = digits.right(decimals);
    while (whole.size() > 1 && whole.startsWith(u'0')) whole.remove(0, 1);
    // A value rounded down to nothing loses its sign: -0.001 at two decimals shows 0.00.
    const bool zero = !digits.contains(QRegularExpression(QStringLiteral("[1-9]")));
    QString s = (negative && !zero ? QStringLiteral("-") : QString()) + whole;
    if (decimals > 0) s += u'.' + frac;
    return grouped(s);
}

}  // namespace tv::articles
