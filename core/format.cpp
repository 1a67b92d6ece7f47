#include "core/format.h"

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

QString FormatNumber(Money value, const QString &pattern)
{
    const bool grouping = pattern.contains(u',');
    const qsizetype point = pattern.indexOf(u'.');
    const int decimals = point < 0 ? 0 : int(pattern.size() - point - 1);
    // Money keeps four decimals: round there, then pad any further places.
    QString text = value.toString(qMin(decimals, 4));
    if (decimals > 4) text += QString(decimals - 4, u'0');
    const bool negative = text.startsWith(u'-');
    if (negative) text.remove(0, 1);
    const qsizetype dot = text.indexOf(u'.');
    QString whole = dot < 0 ? text : text.left(dot);
    const QString fraction = dot < 0 ? QString() : text.mid(dot);
    if (grouping)
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3) whole.insert(i, u',');
    return (negative ? QStringLiteral("-") : QString()) + whole + fraction;
}

} // namespace tv::core
