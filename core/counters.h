#pragma once
// The agency's document counters and print settings per inventory transaction
// type (the agency's counter table named in the work context), and the check
// that a document date lies in an open period of the accounting sibling.
//
// A counter works on the connection it is handed: the one whose transaction
// saves the document, so the number taken commits or rolls back with it.
#include "platform/db/database.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace tv::core {

/// Mode 1: the next document number of transaction `code`, unchanged. Any
/// other mode: raises that number by one in one atomic statement and returns
/// 0. A code without a counter row gives 0 and writes nothing.
int NextCorrelative(const db::Database &db, int mode, const QString &code);

/// Takes the next document number of `code` and raises the counter in the
/// same atomic statement, so two workstations never get the same number. Call
/// it inside the transaction that saves the document; 0 when the type has no
/// counter row.
int TakeCorrelative(const db::Database &db, const QString &code);

/// Inside the transaction that took a number of `code` (TakeCorrelative, whose
/// lock on the counter it still holds): the counter set to `next` in one
/// statement when it is below it, so it gives no number before `next`. With
/// `unless` (an SQL condition whose placeholders `bind` binds), not where the
/// condition holds, read in the same statement. True when the counter was set.
bool RaiseCorrelative(const db::Database &db, const QString &code, qlonglong next, const QString &unless = {},
                      const std::function<void(db::Query &)> &bind = {});

/// The next number of a series kept in `CORRELATIVOS` ('DEPO' deposit slips,
/// 'ANTI' advances, 'CPOS' post-dated cheques, 'TRA' transfers, 'DE' routes),
/// taken and raised in one atomic statement: each call hands out a new number.
/// Call it inside the transaction that saves the document; 0 when the series
/// has no row.
int kavCorrelativos(const db::Database &db, const QString &series);

/// Print settings of transaction `code`: mode 1 lines per document (`LINEAS`),
/// 2 the print layout (`IMPRESION`), 3 the vertical start (`YINICIAL`); any
/// other mode, a null column or a code without a row give 0.
double TransTypePrintSetting(int mode, const QString &code);

/// The state (`Estado`) of the accounting sibling's period that holds
/// `date`; nothing when no period holds it. Shows nothing.
std::optional<QString> AccountingPeriodState(const db::Database &db, const QDate &date);

/// True when `date` may be operated: it lies in a period of the accounting
/// sibling that is not closed. Otherwise tells the user why and returns false.
bool CheckAccountingPeriod(const QDate &date, QWidget *parent = nullptr);

}  // namespace tv::core
