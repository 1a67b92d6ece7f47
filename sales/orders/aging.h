#pragma once
// A client's aging for the credit authorisation: the client's open credit
// invoices of agencies 01 and 02 (the fixed movement header tables Mov01a and
// Mov02a, whatever agency is chosen), one WArt04 work row each under a run
// stamp, the balance in one of four age buckets, and each bucket's total.
#include "platform/db/database.h"
#include "platform/db/money.h"
#include "platform/reports/rowset.h"

#include <QDateTime>
#include <QString>

namespace tv::orders {

/// One aging run: its stamp, the four bucket totals and the rows written
/// under the stamp, in the order written (columns NUMERO, FECHA, FVENCIMIENTO,
/// D30, D60, D90, DMAS; the buckets not holding the balance are null).
struct AgingRun {
    QString stamp;
    Money d30, d60, d90, dMas;
    reports::RowSet rows;

    /// The client's balance: the sum of the four buckets.
    Money balance() const { return d30 + d60 + d90 + dMas; }
};

/// The bucket of an age in days, fraction of a day included: 0 up to 30
/// days, 1 over 30 up to 60, 2 over 60 up to 90, 3 over 90.
int AgingBucket(double ageDays);

/// Starts a new run for client `client` in one transaction: the rows of
/// `previousStamp` (an earlier run, when not empty) are deleted, a fresh stamp
/// ("yyMMddhhmmss") is reserved for `user`, and the client's invoices of
/// Mov01a, then of Mov02a (left out when that table does not exist), are aged
/// at the clock's time.
AgingRun BuildClientAging(const db::Database &db, const QString &client, const QString &user,
                          const QString &previousStamp = {});

/// Ages client `client`'s credit invoices ('002', CONTCRED 2) of movement
/// header table `table` whose SALDO is above 1, newest first, at `now`: one
/// WArt04 row each under the run's stamp, added to the run's rows and totals.
void AppendAgingRows(const db::Database &db, const QString &table, const QString &client, const QDateTime &now,
                     AgingRun &run);

/// Deletes the WArt04 rows of a run.
void DeleteAgingRows(const db::Database &db, const QString &stamp);

}  // namespace tv::orders
