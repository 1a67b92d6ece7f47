#pragma once
// Control characters in text: below the blank only tab, carriage return and
// line feed belong in the program's text. Where text enters (typing, pasting,
// files read) the others are stripped; the database layer refuses them.
#include <QString>
#include <QStringView>

namespace tv::text {

/// True for a character below the blank other than tab, CR and LF.
constexpr bool isStrayControl(char16_t c) { return c < 0x20 && c != u'\t' && c != u'\r' && c != u'\n'; }

/// True when `s` holds a character that isStrayControl.
inline bool hasStrayControls(QStringView s)
{
    for (QChar c : s)
        if (isStrayControl(c.unicode())) return true;
    return false;
}

/// True when `s` holds half of a UTF-16 surrogate pair without its other
/// half: no engine can store it as it stands.
inline bool hasLoneSurrogates(QStringView s)
{
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) ++i;
        else if (s[i].isSurrogate()) return true;
    }
    return false;
}

/// `s` without its stray control characters (the same text when it has none).
inline QString withoutStrayControls(const QString &s)
{
    if (!hasStrayControls(s)) return s;
    QString out;
    out.reserve(s.size());
    for (QChar c : s)
        if (!isStrayControl(c.unicode())) out.append(c);
    return out;
}

}  // namespace tv::text
