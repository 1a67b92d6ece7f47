#pragma once
// The means a detailed payment is made of (cash, cheques, bank deposits, in
// any currency), without windows: how a means converts into the currency of
// the payment's type, the totals a deposit of the payment carries, and the
// CXC_PAGOS rows the means are stored as.
#include "platform/db/database.h"
#include "platform/db/money.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace tv::receivables {

/// The banks cheques are drawn on (BANCOS_SISTEMA), by name.
QStringList SystemBanks(const db::Database &db);
/// One entry per currency, in descending order of its name: the code padded
/// to five, " - ", the name.
QStringList CurrencyEntriesByName(const db::Database &db);

/// How a means converts into the type's currency.
enum class Conversion {
    Same,      // the means is in the type's currency: rate 1
    Divide,    // the type is not in the cost currency: amount / rate
    Multiply,  // the type is in the cost currency: amount * rate
};
/// The conversion of a means in `means` for a type kept in `type`, the cost
/// currency being `cost` (codes compared exactly).
Conversion ConversionFor(const QString &means, const QString &type, const QString &cost);

/// The stored rate a deposit converts with: VENTA of the type's currency when
/// dividing, COMPRA of the means' currency when multiplying (MONEDAS_TASAS);
/// nothing when there is no row or the rate is 0. Same gives 1.
std::optional<Money> StoredDepositRate(const db::Database &db, Conversion c, const QString &means, const QString &type);

/// The amount converted with `rate` (not 0 unless Same).
Money Converted(Money amount, Money rate, Conversion c);

/// One means of a payment, as stored in CXC_PAGOS.
struct PaymentMeansLine {
    QString tipoPago;  // "EF" cash, "CH" cheque, "DP" deposit
    QString moneda;    // the means' currency code
    Money tasa;
    Money valor;       // in the means' currency
    Money total;       // in the type's currency
    QString banco;     // cheques and deposits
    QString numeroEx;  // cheque or slip number
};

/// Replaces the means of payment `movId` by `lines` (cash, cheques and
/// deposits in their list order): one delete, then the inserts. Cash and
/// cheques carry the type's currency `montran`; every row carries the
/// deposit slip's number `depositNumber`. Call it in the payment's
/// transaction.
void SavePaymentMeans(const db::Database &db, const QString &movId, const QString &transaccion, qlonglong numero,
                       const QList<PaymentMeansLine> &lines, const QString &montran, int depositNumber);

/// What the cash and cheque means of a payment carry to its bank deposit.
struct MeansTotals {
    bool oneCurrency = true;  // every line had the currency of the one before it
    QString MeansCurrency;    // the currency of the last line examined
    Money CashMeansTotal;
    Money ChequeMeansTotal;
    Money ConvertedMeansTotal;
};
/// Totals the cash lines, then the cheque lines, of `lines` (deposits are not
/// examined); `mixed` runs for every line whose currency differs from the
/// line examined before it.
MeansTotals TotalMeans(const QList<PaymentMeansLine> &lines, const std::function<void()> &mixed);

}  // namespace tv::receivables
