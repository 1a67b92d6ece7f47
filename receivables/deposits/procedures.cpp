#include "receivables/deposits/procedures.h"

#include "platform/db/clock.h"
#include "platform/db/dialect.h"

namespace tv::deposits {

namespace {
QString S(const char *s) { return QString::fromLatin1(s); }

const QString kListColumns = S("SELECT E.NUMERO, COALESCE(B.BANCO, E.BANCO) AS BANCO, E.CUENTA, E.BOLETA, E.FECHA, "
                               "E.MONEDA, E.TOTALBCO AS VALOR, E.USUARIO, E.ESTADO "
                               "FROM CXC_DEPOSITOS_ENC E LEFT JOIN BANCOS B ON B.CODIGO = E.BANCO ");

// Payment P is on a slip: a line of a slip carries it, or its means were
// recorded with the slip they went into.
const QString kOnASlip =
    S("(EXISTS (SELECT 1 FROM CXC_DEPOSITOS_DET D WHERE D.CXC_TRANSACCION = P.CXC_TRANSACCION "
      "AND D.CXC_NUMERO = P.NUMERO) OR EXISTS (SELECT 1 FROM CXC_PAGOS M INNER JOIN CXC_DEPOSITOS_ENC E "
      "ON E.NUMERO = M.NUMERO_DEPOSITO WHERE M.CXC_TRANSACCION = P.CXC_TRANSACCION AND M.NUMERO = P.NUMERO))");

reports::RowSet rows(db::Query &q)
{
    q.exec();
    return reports::RowSet::fromQuery(q);
}

// A day range bound as dates: from the first day's start to the start of the
// day after the last, so both days are wholly inside whatever the time of day.
void bindDays(db::Query &q, const QDate &desde, const QDate &hasta)
{
    q.bind(S(":desde"), desde).bind(S(":hasta"), hasta.addDays(1));
}

// Takes the row of slip `numero` for this transaction when it is pending (an
// update that changes nothing locks it on both engines), so a definitive
// print or a deletion from another workstation waits for us or we for it.
bool lockPendingSlip(const db::Database &db, int numero)
{
    db::Query q(db, S("UPDATE CXC_DEPOSITOS_ENC SET ESTADO = ESTADO WHERE NUMERO = :n AND ESTADO = 'P'"));
    q.bind(S(":n"), numero).exec();
    return q.rowsAffected() > 0;
}

// Recomputes the slip's sums from its lines.
void recomputeSums(const db::Database &db, int numero)
{
    const QString sum = S("(SELECT COALESCE(SUM(%1), 0) FROM CXC_DEPOSITOS_DET WHERE NUMERO = :n%2)");
    db::Query up(db, S("UPDATE CXC_DEPOSITOS_ENC SET EFETRAN = ") + sum.arg(S("EFECTIVO"), S("1")) + S(", CHETRAN = ")
                         + sum.arg(S("CHEQUES"), S("2")) + S(", TOTALTRAN = ") + sum.arg(S("TOTAL"), S("3"))
                         + S(" WHERE NUMERO = :n"));
    up.bind(S(":n1"), numero).bind(S(":n2"), numero).bind(S(":n3"), numero).bind(S(":n"), numero).exec();
}

DepositDetAnswer currentSums(const db::Database &db, int numero, const QString &res)
{
    db::Query q(db, S("SELECT CHETRAN, EFETRAN FROM CXC_DEPOSITOS_ENC WHERE NUMERO = :n"));
    q.bind(S(":n"), numero).exec();
    DepositDetAnswer a{res, {}, {}};
    if (q.next()) {
        a.TCHE = q.money(S("CHETRAN")).rounded(4);
        a.TEFE = q.money(S("EFETRAN")).rounded(4);
    }
    return a;
}
// The end of a change to a slip's lines: the sums recomputed, the change
// committed, the new sums answered.
DepositDetAnswer finishChange(db::Transaction &tx, const db::Database &db, int numero)
{
    recomputeSums(db, numero);
    DepositDetAnswer a = currentSums(db, numero, S("S"));
    tx.commit();
    return a;
}
}  // namespace

reports::RowSet kavGetDepositosE(const db::Database &db, const QDate &desde, const QDate &hasta, const QString &estado,
                                 const QString &moneda)
{
    db::Query q(db, kListColumns
                        + S("WHERE E.FECHA >= :desde AND E.FECHA < :hasta AND E.ESTADO = :e AND E.MONEDA = :m "
                            "ORDER BY E.FECHA, E.NUMERO"));
    bindDays(q, desde, hasta);
    q.bindCode(S(":e"), estado).bindCode(S(":m"), moneda);
    return rows(q);
}

reports::RowSet kavGetDepositos3(const db::Database &db, const QString &boleta)
{
    db::Query q(db, kListColumns + S("WHERE TRIM(E.BOLETA) = :b ORDER BY E.FECHA, E.NUMERO"));
    q.bind(S(":b"), boleta.trimmed());
    return rows(q);
}

reports::RowSet kavGetDepositosG(const db::Database &db, int numero)
{
    db::Query q(db, S("SELECT E.NUMERO, E.FECHA, E.CUENTA, E.BANCO, B.BANCO AS NOMBAN, E.BOLETA, E.MONEDA, "
                      "E.CHEBCO, E.EFEBCO, E.TOTALBCO, E.CHETRAN, E.EFETRAN, E.TOTALTRAN "
                      "FROM CXC_DEPOSITOS_ENC E LEFT JOIN BANCOS B ON B.CODIGO = E.BANCO WHERE E.NUMERO = :n"));
    q.bind(S(":n"), numero);
    return rows(q);
}

reports::RowSet kavGetDepositosD(const db::Database &db, int numero)
{
    db::Query q(db, S("SELECT IDTABLA, CXC_TRANSACCION AS TRANSACCION, CXC_NUMERO, FECHA, CLIENTE, EFECTIVO, "
                      "CHEQUES, TOTAL FROM CXC_DEPOSITOS_DET WHERE NUMERO = :n ORDER BY IDTABLA"));
    q.bind(S(":n"), numero);
    return rows(q);
}

DepositDetAnswer kavSetDepositosDetA(const db::Database &db, const QString &cxcTransaccion, qlonglong cxcNumero,
                                     int numero, const QString &moneda)
{
    db::Transaction tx(db);
    if (!lockPendingSlip(db, numero)) return {S("I"), {}, {}};
    // Keeps other attaches out until we commit, so a payment never lands on two slips.
    db::lockForNumbering(db, S("CXC_DEPOSITOS_DET"));

    db::Query pay(db, S("SELECT P.FECHA, P.CLIENTE FROM CXC_ENC P "
                        "INNER JOIN CXC_TRANSACCIONES T ON T.CODIGO = P.CXC_TRANSACCION "
                        "INNER JOIN CXC_DEPOSITOS_ENC S ON S.NUMERO = :n "
                        "WHERE P.CXC_TRANSACCION = :t AND P.NUMERO = :d AND T.TIPO = 'A' AND T.FORMA = 2 "
                        "AND T.MONEDA = S.MONEDA AND S.MONEDA = :m AND COALESCE(P.ESTADO, '') <> 'A'"));
    pay.bind(S(":n"), numero).bindCode(S(":t"), cxcTransaccion).bind(S(":d"), cxcNumero).bindCode(S(":m"), moneda).exec();
    if (!pay.next()) return currentSums(db, numero, S("N"));
    const QVariant fecha = pay.value(S("FECHA"));
    const QString cliente = pay.text(S("CLIENTE"));

    db::Query on(db, S("SELECT 1 FROM CXC_ENC P WHERE P.CXC_TRANSACCION = :t AND P.NUMERO = :d AND ") + kOnASlip);
    on.bindCode(S(":t"), cxcTransaccion).bind(S(":d"), cxcNumero).exec();
    if (on.next()) return currentSums(db, numero, S("O"));

    db::Query means(db,
                    S("SELECT TIPO_PAGO, COALESCE(SUM(TOTAL), 0) AS T FROM CXC_PAGOS "
                      "WHERE CXC_TRANSACCION = :t AND NUMERO = :d AND TIPO_PAGO IN ('EF', 'CH') GROUP BY TIPO_PAGO"));
    means.bindCode(S(":t"), cxcTransaccion).bind(S(":d"), cxcNumero).exec();
    Money cash, cheques;
    while (means.next()) (means.trimmed(S("TIPO_PAGO")) == S("EF") ? cash : cheques) += means.money(S("T")).rounded(4);

    db::Query ins(db, S("INSERT INTO CXC_DEPOSITOS_DET (NUMERO, CXC_TRANSACCION, CXC_NUMERO, FECHA, CLIENTE, "
                        "EFECTIVO, CHEQUES, TOTAL) VALUES (:n, :t, :d, :f, :c, :ef, :ch, :tot)"));
    ins.bind(S(":n"), numero)
        .bindCode(S(":t"), cxcTransaccion)
        .bind(S(":d"), cxcNumero)
        .bind(S(":f"), db::parseDateTime(fecha))
        .bindCode(S(":c"), cliente)
        .bind(S(":ef"), cash)
        .bind(S(":ch"), cheques)
        .bind(S(":tot"), cash + cheques)
        .exec();
    return finishChange(tx, db, numero);
}

DepositDetAnswer kavSetDepositosDetD(const db::Database &db, qlonglong idtabla)
{
    db::Transaction tx(db);
    db::Query line(db, S("SELECT NUMERO FROM CXC_DEPOSITOS_DET WHERE IDTABLA = :id"));
    line.bind(S(":id"), idtabla).exec();
    if (!line.next()) return {S("N"), {}, {}};
    const int numero = int(line.integer(S("NUMERO")));
    if (!lockPendingSlip(db, numero)) return currentSums(db, numero, S("I"));
    db::Query del(db, S("DELETE FROM CXC_DEPOSITOS_DET WHERE IDTABLA = :id"));
    del.bind(S(":id"), idtabla).exec();
    return finishChange(tx, db, numero);
}

bool kavSetDepositosDetX(const db::Database &db, int numero)
{
    db::Transaction tx(db);
    db::Query slip(db, S("DELETE FROM CXC_DEPOSITOS_ENC WHERE NUMERO = :n AND ESTADO = 'P'"));
    slip.bind(S(":n"), numero).exec();
    if (slip.rowsAffected() <= 0) return false;
    db::Query lines(db, S("DELETE FROM CXC_DEPOSITOS_DET WHERE NUMERO = :n"));
    lines.bind(S(":n"), numero).exec();
    tx.commit();
    return true;
}

namespace {
// The slips of the reports: the bank's name, ordered by bank, account and number.
const QString kReportSlips = S("SELECT COALESCE(B.BANCO, E.BANCO) AS BANCO, E.CUENTA, E.NUMERO, E.BOLETA, E.FECHA, "
                               "E.MONEDA, E.TOTALTRAN, E.USUARIO");
const QString kReportFrom = S(" FROM CXC_DEPOSITOS_ENC E LEFT JOIN BANCOS B ON B.CODIGO = E.BANCO");
const QString kBankOrder = S(" ORDER BY COALESCE(B.BANCO, E.BANCO), E.BANCO, E.CUENTA, E.NUMERO");

// A money column that may be null (a slip without documents).
QVariant moneyOrNull(const db::Query &q, const QString &column)
{
    return q.isNull(column) ? QVariant() : QVariant::fromValue(q.money(column).rounded(4));
}

reports::RowSet slipRows(const db::Database &db, const DepositosCall &c)
{
    const char p = c.parametro;
    const bool documents = p == 'B' || p == 'X';
    QString sql = kReportSlips;
    if (documents) sql += S(", D.CXC_TRANSACCION AS SERIE, D.CXC_NUMERO, D.TOTAL");
    sql += kReportFrom;
    if (documents) sql += S(" LEFT JOIN CXC_DEPOSITOS_DET D ON D.NUMERO = E.NUMERO");
    sql += S(" WHERE E.FECHA >= :desde AND E.FECHA < :hasta");
    if (p != 'C') sql += S(" AND E.MONEDA = :m");
    if (p == 'A' || p == 'B') sql += S(" AND E.ESTADO = 'I'");
    if (p == 'X') sql += S(" AND E.ESTADO = 'P'");
    if (p == 'Y') sql += S(" AND NOT EXISTS (SELECT 1 FROM CXC_DEPOSITOS_DET L WHERE L.NUMERO = E.NUMERO)");
    sql += p == 'C' ? S(" ORDER BY E.NUMERO") : kBankOrder;
    if (documents) sql += S(", D.IDTABLA");

    db::Query q(db, sql);
    bindDays(q, c.fechaInicial, c.fechaFinal);
    if (p != 'C') q.bindCode(S(":m"), c.moneda);
    q.exec();

    const QDateTime now = Clock::now();
    QStringList columns;
    if (p == 'C') columns = {S("NUMERO"), S("BANCO"), S("CUENTA"), S("BOLETA"), S("FECHA"), S("MONEDA")};
    else columns = {S("BANCO"), S("CUENTA"), S("NUMERO"), S("BOLETA"), S("FECHA")};
    columns << S("TOTALTRAN") << S("USUARIO") << S("REPORTDATE");
    if (documents) columns << S("SERIE") << S("CXC_NUMERO") << S("TOTAL");
    reports::RowSet out(columns);
    while (q.next()) {
        const QVariant numero = q.integer(S("NUMERO")), banco = q.text(S("BANCO")), cuenta = q.text(S("CUENTA")),
                       boleta = q.text(S("BOLETA")), fecha = q.date(S("FECHA"));
        QList<QVariant> row;
        if (p == 'C') row = {numero, banco, cuenta, boleta, fecha, q.text(S("MONEDA"))};
        else row = {banco, cuenta, numero, boleta, fecha};
        row << QVariant::fromValue(q.money(S("TOTALTRAN")).rounded(4)) << q.text(S("USUARIO")) << now;
        if (documents)
            row << q.text(S("SERIE")) << (q.isNull(S("CXC_NUMERO")) ? QVariant() : QVariant(q.integer(S("CXC_NUMERO"))))
                << moneyOrNull(q, S("TOTAL"));
        out.addRow(row);
    }
    return out;
}

reports::RowSet pendingDeposit(const db::Database &db, const DepositosCall &c)
{
    db::Query q(db, S("SELECT P.CXC_TRANSACCION, T.DESCRIPCION, P.NUMERO, P.FECHA, P.CLIENTE, C.NOMBRE, P.VALOR, "
                      "(SELECT COALESCE(SUM(M.TOTAL), 0) FROM CXC_PAGOS M WHERE M.CXC_TRANSACCION = P.CXC_TRANSACCION "
                      "AND M.NUMERO = P.NUMERO AND M.TIPO_PAGO IN ('EF', 'CH')) AS PENDIENTE FROM CXC_ENC P "
                      "INNER JOIN CXC_TRANSACCIONES T ON T.CODIGO = P.CXC_TRANSACCION "
                      "LEFT JOIN CLIENTES C ON C.CODIGO = P.CLIENTE "
                      "WHERE T.TIPO = 'A' AND T.FORMA = 2 AND T.MONEDA = :m "
                      "AND P.FECHA >= :desde AND P.FECHA < :hasta AND COALESCE(P.ESTADO, '') <> 'A' AND NOT ")
                        + kOnASlip + S(" ORDER BY P.CXC_TRANSACCION, P.NUMERO"));
    q.bindCode(S(":m"), c.moneda);
    bindDays(q, c.fechaInicial, c.fechaFinal);
    q.exec();
    const QDateTime now = Clock::now();
    reports::RowSet out({S("CXC_TRANSACCION"), S("DESCRIPCION"), S("NUMERO"), S("FECHA"), S("CLIENTE"), S("NOMBRE"),
                         S("VALOR"), S("PENDIENTE"), S("REPORTDATE")});
    while (q.next()) {
        const Money pendiente = q.money(S("PENDIENTE")).rounded(4);
        // Paid by deposit only: nothing of it goes on a slip.
        if (pendiente.isZero()) continue;
        out.addRow({q.text(S("CXC_TRANSACCION")), q.text(S("DESCRIPCION")), q.integer(S("NUMERO")), q.date(S("FECHA")),
                    q.text(S("CLIENTE")), q.text(S("NOMBRE")), QVariant::fromValue(q.money(S("VALOR")).rounded(4)),
                    QVariant::fromValue(pendiente), now});
    }
    return out;
}
}  // namespace

reports::RowSet kavGetDepositos(const db::Database &db, const DepositosCall &call)
{
    switch (call.parametro) {
    case 'A':
    case 'B':
    case 'C':
    case 'X':
    case 'Y': return slipRows(db, call);
    case '2': return pendingDeposit(db, call);
    default: return {};
    }
}

reports::RowSet kavGetPagos(const db::Database &db, const QString &cxcTransaccion, const QString &moneda,
                            const QDate &desde, const QDate &hasta)
{
    db::Query q(db, S("SELECT P.NUMERO, P.FECHA, P.CLIENTE, C.NOMBRE, P.VALOR FROM CXC_ENC P "
                      "INNER JOIN CXC_TRANSACCIONES T ON T.CODIGO = P.CXC_TRANSACCION "
                      "LEFT JOIN CLIENTES C ON C.CODIGO = P.CLIENTE "
                      "WHERE P.CXC_TRANSACCION = :t AND T.TIPO = 'A' AND T.FORMA = 2 AND T.MONEDA = :m "
                      "AND P.FECHA >= :desde AND P.FECHA < :hasta AND COALESCE(P.ESTADO, '') <> 'A' AND NOT ")
                        + kOnASlip + S(" ORDER BY P.FECHA, P.NUMERO"));
    q.bindCode(S(":t"), cxcTransaccion).bindCode(S(":m"), moneda);
    bindDays(q, desde, hasta);
    return rows(q);
}

}  // namespace tv::deposits
