#pragma once
// Windows code page 1252, the 8-bit text of the external accounting tables.
// Our own table, so reading and writing does not depend on the codecs a Qt
// build happens to carry.
#include <QByteArray>
#include <QString>

namespace tv::dbf {

/// Text of 1252 bytes. The five bytes 1252 leaves undefined map to the
/// control characters of the same value, as Windows does.
QString fromCp1252(const QByteArray &bytes);
/// 1252 bytes of a text; a character the code page lacks becomes '?'.
QByteArray toCp1252(const QString &text);

}  // namespace tv::dbf
