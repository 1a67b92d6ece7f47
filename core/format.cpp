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
    const int point = pattern.indexOf(u'.');
    const int decimals = point < 0 ? 0 : int(pattern.size() - point - 1);
    QString s = amount.toString(std::min(decimals, 4));
    if (decimals > 4) s += QString(decimals - 4, u'0');
    const bool negative = s.startsWith(u'-');
    if (negative) s.remove(0, 1);
    const qsizetype dot = s.indexOf(u'.');
    if (pattern.contains(u','))
        for (qsizetype i = (dot < 0 ? s.size() : dot) - 3; i > 0; i -= 3) s.insert(i, u',');
    return negative ? u'-' + s : s;
}

} // namespace tv::core
