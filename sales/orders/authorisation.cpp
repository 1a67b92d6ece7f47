#include "sales/orders/authorisation.h"

#include "platform/db/clock.h"
#include "sales/orders/orders.h"
#include "sales/orders/voiding.h"

namespace tv::orders {

namespace {
QString S(const char *s) { return QString::fromUtf8(s); }
}  // namespace

std::optional<QString> WaitingOrderClient(const db::Database &db, int numero)
{
    db::Query q(db, S("SELECT CLIENTE FROM ") + kFixedOrderHeaderTable
                        + S(" WHERE SERIE = :s AND ESTADO = :e AND NUMERO = :n"));
    q.bind(S(":s"), kCreditSeries).bind(S(":e"), state::Waiting).bind(S(":n"), numero).exec();
    if (!q.next()) return std::nullopt;
    return q.trimmed(S("CLIENTE"));
}

reports::RowSet PendingOrders(const db::Database &db)
{
    return reports::runQuery(
        db,
        reports::SqlText(S("SELECT A.NUMERO, A.FECHA, A.CLIENTE AS CODIGO, B.NOMBRE AS NOMBRE, "
                           "C.NOMBRE AS VENDEDOR FROM ")
                         + kFixedOrderHeaderTable
                         + S(" A JOIN CLIENTES B ON A.CLIENTE = B.CODIGO JOIN VENDEDORES C ON A.VENDEDOR = C.CODIGO "
                             "WHERE A.ESTADO = :e ORDER BY A.NUMERO, A.FECHA"))
            .bind(S(":e"), state::Waiting));
}

reports::RowSet WaitingOrderLines(const db::Database &db, int numero)
{
    return reports::runQuery(db, reports::SqlText(S("SELECT CANTIDAD, CODIGO, ARTICULO, PRECIO, "
                                                    "CANTIDAD * PRECIO AS TOTAL_LINEA FROM ")
                                                  + kFixedOrderLineTable + S(" WHERE SERIE = :s AND NUMERO = :n"))
                                     .bind(S(":s"), kCreditSeries)
                                     .bind(S(":n"), numero));
}

WaitingOrderTotals WaitingOrderSums(const db::Database &db, int numero)
{
    db::Query q(db, S("SELECT SUM(CANTIDAD * PRECIO) AS XTOTAL, SUM(DESCUENTO) AS DESCU FROM ") + kFixedOrderLineTable
                        + S(" WHERE SERIE = :s AND NUMERO = :n"));
    q.bind(S(":s"), kCreditSeries).bind(S(":n"), numero).exec();
    if (!q.next()) return {};
    return {q.money(S("XTOTAL")), q.money(S("DESCU"))};
}

bool DecideOrder(const db::Database &db, int numero, const QString &newState, const QString &user)
{
    db::Query q(db, S("UPDATE ") + kFixedOrderHeaderTable
                        + S(" SET ESTADO = :new, FECHAAUTORIZA = :f, AUTORIZA = :u "
                            "WHERE SERIE = :s AND ESTADO = :e AND NUMERO = :n"));
    q.bind(S(":new"), newState)
        .bind(S(":f"), Clock::now())
        .bindCode(S(":u"), user.toLower())
        .bind(S(":s"), kCreditSeries)
        .bind(S(":e"), state::Waiting)
        .bind(S(":n"), numero)
        .exec();
    return q.rowsAffected() > 0;
}

bool RecordPreAuthorisation(const db::Database &db, const QString &code, Money amount, const QString &user)
{
    db::Query q(db, S("UPDATE CLIENTES SET PREAUT = :p, USUARIO = :u, FECHA_AUT = :f WHERE CODIGO = :c"));
    q.bind(S(":p"), amount).bindCode(S(":u"), user.toLower()).bind(S(":f"), Clock::now()).bindCode(S(":c"), code);
    q.exec();
    return q.rowsAffected() > 0;
}

}  // namespace tv::orders
