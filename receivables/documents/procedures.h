#pragma once
// The database procedures of the receivable documents: the deposit slip of a
// payment (kavGetBancosDepositos), the question asked when a payment entry
// closes (kavSetCXCDet) and the reversal of a document (kavSetCxC). Each
// answers with the one `Error` column its callers read: empty when the
// operation may go on or was done, else the text to show.
#include "platform/db/database.h"

#include <QString>

namespace tv::receivables {

/// The one row these procedures answer with.
struct ErrorAnswer {
    QString Error;
};

/// kavGetBancosDepositos: option '01' checks that slip `numero` may carry a
/// payment on the company account `idBancoCuenta` (BANCOS_CUENTAS.IDTABLA);
/// option '02' registers the slip for payment (`cxcTransaccion`, `cxcNumero`)
/// in BANCOS_DEPOSITOS, replacing an earlier registration of that payment.
/// Refused: a slip that is not a positive number, an unknown account, a slip
/// already closed (deposit slip no longer pending) on the account. Option
/// '02' writes in the caller's transaction when there is one.
ErrorAnswer kavGetBancosDepositos(const db::Database &db, const QString &opcion, qlonglong idBancoCuenta,
                                  qlonglong numero, const QString &cxcTransaccion = {}, qlonglong cxcNumero = 0,
                                  const QString &idUsuario = {});

/// kavSetCXCDet option 'A': asked when the entry of payment (`cxcTransaccion`,
/// `numero`) closes; a warning when the payment still has SALDO to apply,
/// else empty (also for number 0 or no such payment).
ErrorAnswer kavSetCXCDet(const db::Database &db, const QString &opcion, const QString &cxcTransaccion,
                         qlonglong numero);

/// kavSetCxC option '01': reverses document (`ccTran`, `ccNum`) for user
/// `idUsuario`, in one transaction. Refused: an unknown or already voided
/// document, a type the user may not operate, a date in a closed period, a
/// charge with applications or made from an invoice, a payment on a deposit
/// slip, a document with post-dated cheque provisions. Otherwise a payment's
/// applications are undone (both balances, and the invoice of a charge made
/// from one in `movHeaderTable`, the current agency's, for the payment's
/// client) and removed with its means and slip registration; the row stays,
/// voided: ESTADO 'A' and its amounts 0.
ErrorAnswer kavSetCxC(const db::Database &db, const QString &opcion, const QString &ccTran, qlonglong ccNum,
                      const QString &idUsuario, const QString &movHeaderTable);

}  // namespace tv::receivables
