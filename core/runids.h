#pragma once
// Report run ids and work-row stamps. They keep the form users have always
// seen (the date and time, "yyMMddhhmmss") but each one is reserved in
// IDREPORTES before its rows are written, so two runs - on one workstation or
// on two - never share one, even when they start in the same second.
#include "platform/db/database.h"

#include <QDateTime>
#include <QString>

namespace tv::core {

/// Reserves the stamp of `when` in the form `pattern` (a QDateTime pattern
/// whose text is at most 20 characters). When another run holds that stamp
/// already, the next second is tried, and so on, so the stamp keeps its form.
/// Records `user`, the time of the reservation and the session of `db`
/// (db::SessionMark) that the run's work rows belong to. Throws DbError when
/// no stamp can be reserved.
QString ReserveRunStamp(const db::Database &db, const QDateTime &when, const QString &user,
                        const QString &pattern = QStringLiteral("yyMMddhhmmss"));

/// The work rows of report runs whose session is gone (a program killed or a
/// workstation that lost power while or after laying out a report), from
/// every work table that holds rows under a run stamp. A run of a session
/// still open - on this workstation or another - keeps its rows. Runs
/// reserved before sessions were recorded count as gone once a day old.
/// Called at start-up; each gone session's runs are handled once. Writes
/// only when there is something to remove, and never waits on another
/// program's write: what cannot be written at once is left for a later
/// start. Returns the number of work rows removed.
qlonglong RemoveRunsLeftOpen(const db::Database &db);

}  // namespace tv::core
