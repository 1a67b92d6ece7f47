#pragma once
// Applying due post-dated cheques: the checks of one ticked cheque and its
// writes (applications to the provisioned documents and their balances, the
// cheque as the receipt's means, the receipt, the cheque deposited, the slip
// registered), one cheque per transaction.
#include "platform/db/database.h"
#include "platform/db/money.h"

#include <QDate>
#include <QString>
#include <functional>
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

/// The slip check of a deposit account: empty when slip number `slip` may be
/// used on account `cuenta` (a BANCOS_CUENTAS IDTABLA), else the reason.
QString SlipRefusal(const db::Database &db, const QString &cuenta, const QString &slip);
/// Registers slip `a.boleta` of account `a.cuenta` for the receipt of `a`.
void RegisterSlip(const db::Database &db, const ChequeApplication &a);

/// Registers the deposit slip of a receipt (the slip registration of the
/// deposit accounts); run inside the application's transaction.
using SlipRegistration = std::function<void(const ChequeApplication &)>;

/// Writes the receipt of one cheque in one transaction. False (nothing
/// written) when the cheque is no longer pending; throws db::DbError on a
/// failed statement, leaving nothing of the cheque written.
bool ApplyPostDatedCheque(const db::Database &db, const ChequeApplication &a, const SlipRegistration &slip);

}  // namespace tv::cheques
