#pragma once
// Text helpers of the search dialogs.
#include <QString>

namespace tv::search {

/// The text without surrounding blanks, padded with blanks after it to
/// `width` (a longer text is returned whole).
inline QString PadLeftAligned(const QString &text, int width)
{
    const QString t = text.trimmed();
    return t.size() >= width ? t : t + QString(width - t.size(), u' ');
}

} // namespace tv::search
