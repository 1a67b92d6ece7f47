#pragma once
// Bookings of receivable documents into the external accounting tables: the
// journal voucher of a charge or a payment (group '005', its number kept in
// CXC_ENC.POLIZA) and the bank deposit that carries a detailed payment's cash
// and cheques (its slip header in CXC_DEPOSITOS_ENC). Each booking is one
// database transaction and one LedgerRun: either both sides are written or
// neither is.
//
// A refusal shows its own message (to `parent`, which may be null) and
// returns nothing; other failures throw (db::DbError, dbf::Error) for the
// window's RunShowingDbError.
#include "platform/db/database.h"
#include "platform/db/money.h"
#include "receivables/documents/paymentmeans.h"

#include <QDate>
#include <QString>
#include <optional>

class QWidget;

namespace tv::receivables {

// ---- Journal voucher of a charge or a payment.

/// What a posting reads from its entry window.
struct DocumentPosting {
    QString typeCode;
    QString number;   // the number box's text
    QDate date;       // the document date
    Money amount;     // A, in the type's currency
    Money rate;       // r, the accounting rate (0 when the box is empty)
    QString heading;  // the type's description over the window
    QString notes;
    bool payment = false;  // a payment posts the charge's lines with the signs turned
};

/// The voucher's base and tax of `amount` at `rate`: with tax, base =
/// amount / factor * rate and tax = amount * rate - base; without, base =
/// amount * rate and tax 0. Both exact to the cent, halves to the even cent.
struct VoucherAmounts {
    Money base;
    Money tax;
};
VoucherAmounts PostingAmounts(Money amount, Money factor, Money rate, bool withTax);

/// The next voucher number of group '005' for the month of `date`, read from
/// the journal lines in the folder DATA.INI names.
QString NextAccountingVoucherNumber(const QDate &date);

/// Writes the voucher of a saved document (lines CUENTA, IVA when the type has
/// a tax account, CLIENTES; header; explanation) under the next number of its
/// month and records that number in the document's POLIZA; `factor` is the
/// agency's tax factor. A rate of 0 is refused with "La operacion no fue
/// contabilizada debido a que no ingreso una tasa de cambio valida". Returns
/// the voucher number.
std::optional<QString> PostDocumentToAccounting(const db::Database &db, const DocumentPosting &p, Money factor,
                                                QWidget *parent = nullptr);

/// The edge of the twins' postings in their windows: the voucher of `p` with
/// the agency's tax factor on the main connection, any failure shown in
/// `window` (nothing written then). The voucher number, or empty.
QString PostShowingErrors(QWidget *window, const DocumentPosting &p);
/// NextAccountingVoucherNumber for `date`, any failure shown in `window`
/// (empty then).
QString NextVoucherShowingErrors(QWidget *window, const QDate &date);

// ---- Bank deposit of a detailed payment.

/// What a deposit registration reads from the payment window.
struct PaymentDeposit {
    qlonglong accountId = 0;  // the account box's tag: BANCOS_CUENTAS.IDTABLA
    QString accountNumber;    // the account box's text
    QString slip;
    QDate date;  // the payment date
    QString notes;
    QString paymentNumber;  // the number box's text
    QString typeCode;
    MeansTotals totals;  // as the last totalling of the means left them
    QString user;
};

/// Records the slip as a printed deposit header (its number from the series
/// 'DEPO') and books the bank transaction, the voucher's two lines and its
/// explanation. Refuses, writing nothing and drawing no number, an empty slip,
/// one of more than 11 characters, an account not chosen and a slip already
/// recorded on the bank and account. Returns the deposit's number.
std::optional<int> RegisterPaymentDeposit(const db::Database &db, const PaymentDeposit &d, QWidget *parent = nullptr);

}  // namespace tv::receivables
