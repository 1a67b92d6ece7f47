#pragma once
// Applying due post-dated cheques: the checks of one ticked cheque and its
// writes (applications to the provisioned documents and their balances, the
// cheque as the receipt's means, the receipt, the cheque deposited, the slip
// registered), one cheque per transaction.
#include "platform/db/database.h"
#include "platform/db/money.h"

#include <QDate>
#include <QString>
#include <optional>

namespace tv::cheques {

/// A due cheque turned into a receipt.
struct ChequeApplication {
    QString transaccion;  // the applying transaction (MONEDAS.CH_POSTFECHADOS)
    qlonglong cheque = 0;
    QString cliente;
    QString banco;
    QString numeroCh;
    QString moneda;
    Money valor;
    Money tasa;  // the accounting rate
    qlonglong recibo = 0;
    QString boleta;
    QDate fecha;
    QString usuario;
    QString cuenta;  // IDTABLA of the deposit account
};

/// The applying transaction of a currency ('' when it has none).
QString ApplyingTransaction(const db::Database &db, const QString &moneda);

/// The receipt number as typed, rounded half to even and held in 16 bits;
/// nothing when it lies outside -32768..32767.
std::optional<qlonglong> ReceiptNumber16(const QString &typed);

/// True when a document of type `code` with a lower number than `numero` is
/// dated after 23:59 of `fecha`.
bool LaterDocumentBelow(const db::Database &db, const QString &code, qlonglong numero, const QDate &fecha);

/// The slip check of a deposit account (kavGetBancosDepositos '01'): empty
/// when slip number `slip` may be used on account `cuenta` (a BANCOS_CUENTAS
/// IDTABLA), else the reason.
QString SlipRefusal(const db::Database &db, const QString &cuenta, const QString &slip);

/// What became of one cheque.
struct ApplyOutcome {
    enum Kind { Applied, NotPending, SlipRefused } kind = Applied;
    QString reason;  // SlipRefused: the deposit registration's answer
};

/// Writes the receipt of one cheque in one transaction, the deposit slip
/// registered last (kavGetBancosDepositos '02'). Nothing is written when the
/// cheque is no longer pending or the registration is refused; throws
/// db::DbError on a failed statement, leaving nothing of the cheque written.
ApplyOutcome ApplyPostDatedCheque(const db::Database &db, const ChequeApplication &a);

}  // namespace tv::cheques
