#pragma once
// Whether a registered client may take an order on credit: overdue credit
// invoices in agencies 01 and 02, then the credit left under the client's
// limit. It only tells the clerk; nothing is blocked or written.
#include "platform/db/database.h"
#include "platform/db/money.h"

#include <QDate>
#include <QString>

namespace tv::orders {
class frmPE2;
}

namespace tv::invoicing {

/// What the check says and how its box looks.
struct CreditCheckResult {
    QString text;
    bool refused = false;  ///< shown with the information icon and "FACTURACION"
};

/// The check for client `cliente` and an order of `total` on day `today`:
/// overdue credit invoices with a balance (agency 01: due on or before
/// today; agency 02: due before today) refuse it; else the limit less the
/// open credit balance of both agencies, when below the total, refuses it;
/// else "NO TIENE". A client without a CLIENTES row is refused as invalid.
CreditCheckResult ClientCreditCheck(const db::Database &db, const QString &cliente, Money total, const QDate &today);

/// The check for the order shown in `w` (client and total), as a message box.
void CheckClientCredit(orders::frmPE2 &w);

}  // namespace tv::invoicing
