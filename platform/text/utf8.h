#pragma once
// Text kept in static tables as C strings (column lists, captions, control
// names of a report or a window) becomes a QString here, read as UTF-8, the
// encoding of the program's sources. Literals in code are written u"..."_s.
#include <QString>

namespace tv::text {

inline QString utf8(const char *s) { return QString::fromUtf8(s); }

}  // namespace tv::text
