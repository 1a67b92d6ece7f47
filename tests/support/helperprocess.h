#pragma once
// A second program on the test's database: this test program started again
// with only one disabled case (a DISABLED_ test that does the second
// program's part), handed the database's connection settings and a few
// values through its environment. It stands for another workstation, and can
// be killed as a crash kills a program.
#include "platform/db/database.h"

#include <QMap>
#include <QProcess>
#include <QString>
#include <memory>
#include <optional>

namespace tv::test {

/// Starts this test program running only `testName` ("Suite.DISABLED_Case")
/// on the database of `settings`, with `values` readable through
/// HelperValue(). Its output is read with readAllStandardOutput().
std::unique_ptr<QProcess> StartHelper(const QString &testName, const db::ConnectionSettings &settings,
                                      const QMap<QString, QString> &values = {});

/// In the helper: the settings of the database it was started on; nothing
/// when this program was not started by StartHelper (the case then skips).
std::optional<db::ConnectionSettings> HelperSettings();
/// In the helper: a value StartHelper handed over ("" when none).
QString HelperValue(const QString &name);

/// After a helper was killed (or stopped answering): every session's lease
/// but `db`'s own and those of `alsoKept` moved back by
/// db::SessionLeaseSeconds, as that long after its last renewal would leave
/// it, so that the test need not wait that long. Nothing on SQLite, where a
/// killed program's session is seen gone at once.
void EndLeasesOfOtherPrograms(const db::Database &db, const QList<db::Database> &alsoKept = {});

}  // namespace tv::test
