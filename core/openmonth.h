#pragma once
// The agency's open month as a posting sees it: read from the agency's row
// inside the posting's own transaction, never from what the workstation read
// at the agency choice, and held until the posting ends so that no monthly
// close or reopening of that agency runs in between.
#include "platform/db/database.h"

#include <QDate>
#include <QString>
#include <functional>

namespace tv::core {

/// Refusal of a document dated in a month the agency has closed.
inline constexpr const char *MonthClosedMessage = "No se puede operar con esa fecha, por que el mes ya ha sido cerrado";

/// The open month of an agency's row: Mes, Ano, MesCon (trimmed) and the
/// month's first day.
struct OpenMonth {
    int mes = 0;
    int ano = 0;
    QString mesCon;
    QDate firstDay;
};

/// Called inside a posting's transaction before it writes a movement line,
/// header or stock row of agency `agency`: reads the agency's open month from
/// its Agencias row and holds the row, shared, until the transaction ends.
/// Postings do not wait on each other; the monthly close, the reopening and
/// the movement update (which hold the row alone) wait for the posting, and
/// a posting that meets one of them waits and then reads the month it left.
/// When `agency` is the workstation's, the work context's open period and
/// the menu's period label take the month read. DbError when the agency has
/// no row.
OpenMonth HoldOpenMonth(const db::Database &db, const QString &agency);

/// The same for a posting dated `date`: a date that is not a whole date (an
/// impossible day such as 31-02 arrives invalid) is refused first, DbError
/// "LA FECHA NO ES VALIDA" (db::checkedDate), and a date before the month's
/// first day is refused with DbError MonthClosedMessage. Nothing is written
/// either way; the caller's transaction rolls back.
OpenMonth HoldOpenMonth(const db::Database &db, const QString &agency, const QDate &date);

/// HoldOpenMonth(db, agency, date) in one statement with a row of another
/// table, held beside the agency's (shared, until the transaction ends): a
/// posting that holds both before each write pays one statement. `other` is
/// that table with its alias, `condition` (on the alias) finds the row, and
/// `bind` binds its values. False, with the month held and checked alone,
/// when there is no such row; throws as HoldOpenMonth does.
bool HoldOpenMonthWith(const db::Database &db, const QString &agency, const QDate &date, const QString &other,
                       const QString &condition, const std::function<void(db::Query &)> &bind);

}  // namespace tv::core
