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

} // namespace tv::core
