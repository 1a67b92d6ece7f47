#include "core/format.h"

#include <algorithm>

namespace tv::core {

QString SpanishMonthAbbrev(int month)
{
    static const char *names[] = {"Ene", "Feb", "Mar", "Abr", "May", "Jun",
                                  "Jul", "Ago", "Sep", "Oct", "Nov", "Dic"};
    return month >= 1 && month <= 12 ? QString::fromLatin1(names[month - 1]) : QString();
}

QString FormatDate(const QDate &d, const QString &pattern)
{
    if (!d.isValid()) return {};
    QString p = pattern;
    // "mmm" in the old patterns is the month abbreviation, as "MMM".
    p.replace(QStringLiteral("mmm"), QStringLiteral("MMM"));
    const QString marker = QStringLiteral("\x01");
    const bool abbrev = p.contains(QStringLiteral("MMM")) && !p.contains(QStringLiteral("MMMM"));
    if (abbrev) p.replace(QStringLiteral("MMM"), QStringLiteral("'") + marker + QStringLiteral("'"));
    QString out = d.toString(p);
    if (abbrev) out.replace(marker, SpanishMonthAbbrev(d.month()));
    return out;
}

QString FormatAmount(Money amount, const QString &pattern)
{
    // Split the pattern: literal prefix, integer places, decimal places.
    qsizetype start = 0;
    while (start < pattern.size() && !QStringLiteral("#0.,").contains(pattern[start])) ++start;
    const QString prefix = pattern.left(start);
    const QString number = pattern.mid(start);
    const qsizetype point = number.indexOf(u'.');
    const QString intPart = point < 0 ? number : number.left(point);
    const QString fracPart = point < 0 ? QString() : number.mid(point + 1);
    const bool grouping = intPart.contains(u',');
    const int minIntDigits = int(intPart.count(u'0'));
    const int fixedDecimals = int(fracPart.count(u'0'));
    const int decimals = fixedDecimals + int(fracPart.count(u'#'));

    const Money r = amount.rounded(decimals);
    const std::int64_t raw = r.raw() < 0 ? -r.raw() : r.raw();
    QString digits = QString::number(raw / Money::Scale);
    if (digits == QStringLiteral("0") && minIntDigits == 0) digits.clear();
    while (digits.size() < minIntDigits) digits.prepend(u'0');
    if (grouping)
        for (qsizetype i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, u',');

    QString fraction = QStringLiteral("%1").arg(raw % Money::Scale, 4, 10, QLatin1Char('0'));
    fraction = decimals <= 4 ? fraction.left(decimals) : fraction.leftJustified(decimals, u'0');
    while (fraction.size() > fixedDecimals && fraction.endsWith(u'0')) fraction.chop(1);
    QString out = prefix + digits;
    if (point >= 0 && (!fraction.isEmpty() || fixedDecimals > 0)) out += u'.' + fraction;
    return r.raw() < 0 ? u'-' + out : out;
}

} // namespace tv::core
