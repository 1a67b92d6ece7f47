#pragma once
// A table set packed in one buffer, the form the reader's fuzz target takes and
// the damaged files under tests/platform/dbf/damaged keep: a little-endian
// 16-bit length of the table bytes, a 16-bit length of the memo bytes, the
// table (.dbf), the memo (.fpt) and, as the rest, a database container (.dbc).
// Lengths longer than what follows are cut to it.
#include <QByteArray>
#include <QList>
#include <QString>

namespace tv::dbf::fuzz {

/// Writes the set's parts as t.dbf, t.fpt and c.dbc in `folder` (a part that
/// is empty leaves no file), opens t.dbf and reads every record and value the
/// way callers do. Throws dbf::Error when the set is damaged.
void ReadTableSet(const QByteArray &packed, const QString &folder);

/// Packs the table at `tablePath` with its memo and `container` (either may be empty).
QByteArray PackTableSet(const QString &tablePath, const QString &memoPath, const QString &container);

/// Table sets written by the reader's own writer, one per shape it supports
/// (every field type with nulls and memos, a table in a database container,
/// a dBase III table), for seeding the fuzz target. Uses `folder` for files.
QList<QByteArray> SeedTableSets(const QString &folder);

}  // namespace tv::dbf::fuzz
