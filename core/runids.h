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
/// Records `user` and the time of the reservation. Throws DbError when no
/// stamp can be reserved.
QString ReserveRunStamp(const db::Database &db, const QDateTime &when, const QString &user,
                        const QString &pattern = QStringLiteral("yyMMddhhmmss"));

}  // namespace tv::core
