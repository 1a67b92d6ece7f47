#pragma once
// The deposit export to the external accounting system: every payment of a
// slip printed for good in a date range becomes a bank deposit and a journal
// voucher (debit the bank's ledger account, credit the payment type's) in the
// external tables, replacing what an earlier export of the range wrote.
#include "platform/db/database.h"
#include "platform/db/money.h"
#include "platform/reports/rowset.h"

#include <QDate>
#include <QString>
#include <functional>

namespace tv::receivables {
class LedgerRun;
}

namespace tv::deposits {

/// kavVelbrant: one row per payment of a slip printed for good (ESTADO 'I')
/// dated `desde` to `hasta` (both days included), by slip date, account, slip
/// and payment. Columns, in order: codigo_bct (the account's code in the
/// external chart), Boleta, Cxc_Transaccion, Descripcion (the payment's
/// description, else its type's), Fecha (the slip's date), Valor (what the
/// payment put on the slip), NUMERO (the payment's number).
reports::RowSet kavVelbrant(const db::Database &db, const QDate &desde, const QDate &hasta);

/// One exported row, as read from kavVelbrant.
struct DepositVoucher {
    QString bankCode;
    QString slip;
    QString type;
    QString description;
    QDate date;
    Money amount;
    qint32 number = 0;
};

/// Stages one voucher in `run`: the bank deposit, its two journal lines and
/// its explanation ("description  TRANSACCION: type, series-number"), with
/// the voucher's earlier lines and explanation removed first. `bankAccount`
/// is the bank's ledger account, `typeAccount` and `series` the type's.
void ExportDepositVoucher(receivables::LedgerRun &run, const DepositVoucher &v, const QString &bankAccount,
                          const QString &typeAccount, const QString &series, const QDate &today);

/// What an export did.
enum class VelbrantExport { NothingInRange, Done };

/// Exports the range into the tables in `folder`. Every row is checked first
/// (its bank account in the chart with a ledger account, its type with a
/// ledger account, a slip of 1 to 11 characters); a row that fails names
/// itself and nothing is written. `progress` hears (row, rows) as rows are
/// written. Throws db::DbError or dbf::Error; the tables are then as before.
VelbrantExport VelbrantDepositExport(const db::Database &db, const QString &folder, const QDate &desde,
                                     const QDate &hasta, const QDate &today,
                                     const std::function<void(int row, int rows)> &progress = {});

}  // namespace tv::deposits
