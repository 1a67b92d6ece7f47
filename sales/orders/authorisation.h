#pragma once
// Credit decisions on the orders of series "PC" that wait for authorisation
// (state 'U') in the fixed order tables PED01A and PED01B, and the credit a
// supervisor pre-authorises for a client.
#include "platform/db/database.h"
#include "platform/db/money.h"
#include "platform/reports/rowset.h"

#include <QString>
#include <optional>

namespace tv::orders {

/// The series whose waiting orders are decided.
inline const QString kCreditSeries = QStringLiteral("PC");

/// The client of waiting order PC-`numero`; nothing when there is no such
/// order in state 'U'.
std::optional<QString> WaitingOrderClient(const db::Database &db, int numero);

/// The orders waiting for a decision whose client and seller are known:
/// NUMERO, FECHA, CODIGO (the client), NOMBRE (the client's) and VENDEDOR
/// (the seller's name), by number and date.
reports::RowSet PendingOrders(const db::Database &db);

/// The lines of order PC-`numero`: CANTIDAD, CODIGO, ARTICULO, PRECIO and
/// TOTAL_LINEA (CANTIDAD × PRECIO).
reports::RowSet WaitingOrderLines(const db::Database &db, int numero);
/// Σ CANTIDAD × PRECIO and Σ DESCUENTO of order PC-`numero` (0 without lines).
struct WaitingOrderTotals {
    Money subTotal;
    Money descuento;
};
WaitingOrderTotals WaitingOrderSums(const db::Database &db, int numero);

/// Decides waiting order PC-`numero`: state 'P' (authorised) or 'D' (denied),
/// stamping the deciding user (lower case) and the time. Only an order still
/// in state 'U' changes; false when none did.
bool DecideOrder(const db::Database &db, int numero, const QString &newState, const QString &user);

/// Records `amount` as client `code`'s pre-authorised credit, with the user
/// (lower case) and the time. False when no client row changed.
bool RecordPreAuthorisation(const db::Database &db, const QString &code, Money amount, const QString &user);

}  // namespace tv::orders
