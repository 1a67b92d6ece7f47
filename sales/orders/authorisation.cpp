/*
 * Reads and decides the credit orders waiting in the fixed order tables. The reading functions
 * supply the order's client, the list of waiting orders, and one order's lines and sums, while
 * DecideOrder moves an order out of the waiting state. The functions share no state beyond the
 * database, so the state column alone tells whether an order can still be decided.
 * RecordPreAuthorisation stands apart and writes to the client's row.
 */
#include "sales/orders/authorisation.h"

#include "platform/db/clock.h"
#include "sales/orders/orders.h"
#include "sales/orders/voiding.h"

namespace tv::orders {

using namespace Qt::StringLiterals;

namespace {}  // namespace

std::optional<QString> WaitingOrderClient(const db::Database &db, int numero)
{
    db::Query q(db, u"SELECT CLIENTE FROM "_s + kFixedOrderHeaderTable
                        + u" WHERE SERIE = :s AND ESTADO = :e AND NUMERO = :n"_s);
    q.bind(u":s"_s, kCreditSeries).bind(u":e"_s, state::Waiting).bind(u":n"_s, numero).exec();
    if (!q.next()) return std::nullopt;
    return q.trimmed(u"CLIENTE"_s);
}

reports::RowSet PendingOrders(const db::Database &db)
{
    // The inner joins are what leave out an order whose client or seller has no catalogue row.
    return reports::runQuery(
        db, reports::SqlText(u"SELECT A.NUMERO, A.FECHA, A.CLIENTE AS CODIGO, B.NOMBRE AS NOMBRE, "
                             "C.NOMBRE AS VENDEDOR FROM "_s
                             + kFixedOrderHeaderTable
                             + u" A JOIN CLIENTES B ON A.CLIENTE = B.CODIGO JOIN VENDEDORES C ON A.VENDEDOR = C.CODIGO "
                               "WHERE A.ESTADO = :e ORDER BY A.NUMERO, A.FECHA"_s)
                .bind(u":e"_s, state::Waiting));
}

// The order's state is not tested, so the lines can still be read after the decision.
reports::RowSet WaitingOrderLines(const db::Database &db, int numero)
{
    return reports::runQuery(db, reports::SqlText(u"SELECT CANTIDAD, CODIGO, ARTICULO, PRECIO, "
                                                  "CANTIDAD * PRECIO AS TOTAL_LINEA FROM "_s
                                                  + kFixedOrderLineTable + u" WHERE SERIE = :s AND NUMERO = :n"_s)
                                     .bind(u":s"_s, kCreditSeries)
                                     .bind(u":n"_s, numero));
}

WaitingOrderTotals WaitingOrderSums(const db::Database &db, int numero)
{
    db::Query q(db, u"SELECT SUM(CANTIDAD * PRECIO) AS XTOTAL, SUM(DESCUENTO) AS DESCU FROM "_s + kFixedOrderLineTable
                        + u" WHERE SERIE = :s AND NUMERO = :n"_s);
    q.bind(u":s"_s, kCreditSeries).bind(u":n"_s, numero).exec();
    // SUM without GROUP BY gives one row even when no line matches, with both sums null, so an
    // order without lines does not leave here.
    if (!q.next()) return {};
    return {q.money(u"XTOTAL"_s), q.money(u"DESCU"_s)};
}

bool DecideOrder(const db::Database &db, int numero, const QString &newState, const QString &user)
{
    // The test on ESTADO sits in the UPDATE itself, so of two users deciding the same order only
    // the first changes it. The second matches no row, gets false and leaves the first one's user
    // and time in place.
    db::Query q(db, u"UPDATE "_s + kFixedOrderHeaderTable
                        + u" SET ESTADO = :new, FECHAAUTORIZA = :f, AUTORIZA = :u "
                          "WHERE SERIE = :s AND ESTADO = :e AND NUMERO = :n"_s);
    q.bind(u":new"_s, newState)
        .bind(u":f"_s, Clock::now())
        .bindCode(u":u"_s, user.toLower())
        .bind(u":s"_s, kCreditSeries)
        .bind(u":e"_s, state::Waiting)
        .bind(u":n"_s, numero)
        .exec();
    return q.rowsAffected() > 0;
}

bool RecordPreAuthorisation(const db::Database &db, const QString &code, Money amount, const QString &user)
{
    // The amount replaces the earlier one and is not added to it: 500 followed by 200 leaves 200.
    db::Query q(db, u"UPDATE CLIENTES SET PREAUT = :p, USUARIO = :u, FECHA_AUT = :f WHERE CODIGO = :c"_s);
    q.bind(u":p"_s, amount).bindCode(u":u"_s, user.toLower()).bind(u":f"_s, Clock::now()).bindCode(u":c"_s, code);
    q.exec();
    return q.rowsAffected() > 0;
}

}  // namespace tv::orders
