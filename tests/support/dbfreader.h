#pragma once
// Reads a dBase/FoxPro table with an independent reader (Python's dbf module),
// so tests see what another program would see in the files we write.
#include <QList>
#include <QString>
#include <QVariantMap>

namespace tv::test {

/// True when /usr/bin/python3 (or python3) can import dbf.
bool haveDbfReader();

/// The table's records in file order, deleted ones included: each a map of
/// field name (lower case, as stored in the header) to value (text without
/// trailing blanks, numbers as text, dates "yyyy-MM-dd", date-times
/// "yyyy-MM-ddTHH:mm:ss", empty values null), plus "_deleted" (bool).
/// Fails the current test when the reader fails.
QList<QVariantMap> ReadDbf(const QString &path);

/// Only the records that are not deleted.
QList<QVariantMap> LiveDbfRows(const QString &path);

}  // namespace tv::test
