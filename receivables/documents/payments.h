#pragma once
// Payments and their applications without windows: the checks and statements
// the payment entries run when a payment is stored, and when part of it is
// applied to a document of the same client (CXC_DET, with the balances of
// both documents moved by the same amount).
#include "platform/db/database.h"
#include "platform/db/money.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace tv::receivables {

/// True when a document of type `code` with a number not above `numero`
/// carries a date later than `fecha`. With `exemptIgnored` the types listed in
/// sysIGNORA never find one.
bool LaterLowerNumber(const db::Database &db, const QString &code, qlonglong numero, const QDate &fecha,
                      bool exemptIgnored);

/// A payment already stored, as the entry loads it by its number.
struct StoredPayment {
    QString movId;
    qlonglong numero = 0;
    QString cliente;
};
std::optional<StoredPayment> FindStoredPayment(const db::Database &db, const QString &code, qlonglong numero);

/// The charge types a payment is applied to, by code: the code padded to
/// five, " - ", the description.
QStringList ChargeTypeEntries(const db::Database &db);

/// The stored SALDO of document (`code`, `numero`) of `cliente` (with
/// `netOfProvisions`, less what post-dated cheques hold of it, POSTFE_VAL);
/// nothing when the client has no such document.
std::optional<Money> DocumentBalance(const db::Database &db, const QString &code, qlonglong numero,
                                     const QString &cliente, bool netOfProvisions = false);

/// One application of a payment to a document.
struct PaymentApplication {
    QString paymentMovId;
    QString paymentType;
    qlonglong paymentNumber = 0;
    QString cliente;
    QString paidType;
    qlonglong paidNumber = 0;
    QString origenTransaccion;  // empty: NULL
    std::optional<qlonglong> origenNumero;
    Money valor;
    /// When set, with an origin: the movement header table whose invoice
    /// row (the origin, of the payment's client) the amount is paid on too.
    QString invoiceTable;
};

/// The invoice a charge was generated from (ORIGENTRAN, NUMEROTRAN of
/// document `code`-`numero`); an empty transaction when it has none.
std::pair<QString, std::optional<qlonglong>> ChargeOrigin(const db::Database &db, const QString &code,
                                                          qlonglong numero);

/// Raises ABONO and lowers SALDO of the paid document (found by type, number
/// and client), of the payment and of the invoice of `invoiceTable` (when a
/// row is there), and writes the CXC_DET row, all in one transaction. False,
/// with nothing written, when either document is gone.
bool ApplyPayment(const db::Database &db, const PaymentApplication &a);

/// The payment's VALOR less what its applications add up to.
Money LeftToApply(const db::Database &db, const QString &code, qlonglong numero);

/// One row of a payment's applications.
struct AppliedRow {
    QString transaccion;  // the paid document's type
    QString descripcion;  // that type's description
    qlonglong numero = 0;
    QDate fecha;  // the day it was applied
    Money valor;
};
/// The applications of payment (`code`, `numero`), in the order they were made.
QList<AppliedRow> PaymentApplications(const db::Database &db, const QString &code, qlonglong numero);

}  // namespace tv::receivables
