/*
 * Runs the database work of the deposit slips: lists for the windows, rows for the reports, and
 * the attaching and detaching of payments. A change opens a transaction, locks the slip while it
 * is still pending, alters its lines, and ends in finishChange, which recomputes the slip's sums,
 * reads them back and commits. An answer's letter tells how the change went: 'S' done, 'I' slip
 * not pending, 'N' not found or not suitable, 'O' payment already on a slip. The reports enter
 * through kavGetDepositos, which chooses the query by parametro.
 */
#include "receivables/deposits/procedures.h"

#include "platform/db/clock.h"
#include "platform/db/dialect.h"

namespace tv::deposits {

using namespace Qt::StringLiterals;

namespace {

// BANCO is the bank's name here, or the stored code when BANCOS has no such bank. The text ends in
// a blank because callers append their WHERE directly.
const QString kListColumns = u"SELECT E.NUMERO, COALESCE(B.BANCO, E.BANCO) AS BANCO, E.CUENTA, E.BOLETA, E.FECHA, "
                             "E.MONEDA, E.TOTALBCO AS VALOR, E.USUARIO, E.ESTADO "
                             "FROM CXC_DEPOSITOS_ENC E LEFT JOIN BANCOS B ON B.CODIGO = E.BANCO "_s;

// Payment P is on a slip: a line of a slip carries it, or its means were
// recorded with the slip they went into.
const QString kOnASlip =
    u"(EXISTS (SELECT 1 FROM CXC_DEPOSITOS_DET D WHERE D.CXC_TRANSACCION = P.CXC_TRANSACCION "
    "AND D.CXC_NUMERO = P.NUMERO) OR EXISTS (SELECT 1 FROM CXC_PAGOS M INNER JOIN CXC_DEPOSITOS_ENC E "
    "ON E.NUMERO = M.NUMERO_DEPOSITO WHERE M.CXC_TRANSACCION = P.CXC_TRANSACCION AND M.NUMERO = P.NUMERO))"_s;

reports::RowSet rows(db::Query &q)
{
    q.exec();
    return reports::RowSet::fromQuery(q);
}

// A day range bound as dates: from the first day's start to the start of the
// day after the last, so both days are wholly inside whatever the time of day.
void bindDays(db::Query &q, const QDate &desde, const QDate &hasta)
{
    // Example: 1 March to 3 March binds 1 March and 4 March, so a slip of 3 March at 23:59 is
    // inside and one of 4 March at 00:00 is outside. The queries must therefore compare with >=
    // :desde and < :hasta.
    q.bind(u":desde"_s, desde).bind(u":hasta"_s, hasta.addDays(1));
}

// Takes the row of slip `numero` for this transaction when it is pending (an
// update that changes nothing locks it on both engines), so a definitive
// print or a deletion from another workstation waits for us or we for it.
bool lockPendingSlip(const db::Database &db, int numero)
{
    // A slip that is gone and one already printed both match no row, so callers cannot tell them
    // apart. The row stays locked only until the caller's transaction ends, so one must be open.
    db::Query q =
        db.prepareCached(u"UPDATE CXC_DEPOSITOS_ENC SET ESTADO = ESTADO WHERE NUMERO = :n AND ESTADO = 'P'"_s);
    q.bind(u":n"_s, numero).exec();
    return q.rowsAffected() > 0;
}

// Recomputes the slip's sums from its lines.
void recomputeSums(const db::Database &db, int numero)
{
    // %2 gives each subselect a placeholder of its own: "CHEQUES" and "2" yield SUM(CHEQUES) with
    // :n2. COALESCE turns the sum of no lines into 0, which matters once the last line has been
    // removed.
    const QString sum = u"(SELECT COALESCE(SUM(%1), 0) FROM CXC_DEPOSITOS_DET WHERE NUMERO = :n%2)"_s;
    // Built on the first call and reused afterwards, as the slip number is only bound.
    static const QString sql = u"UPDATE CXC_DEPOSITOS_ENC SET EFETRAN = "_s + sum.arg(u"EFECTIVO"_s, u"1"_s)
                               + u", CHETRAN = "_s + sum.arg(u"CHEQUES"_s, u"2"_s) + u", TOTALTRAN = "_s
                               + sum.arg(u"TOTAL"_s, u"3"_s) + u" WHERE NUMERO = :n"_s;
    db::Query up = db.prepareCached(sql);
    up.bind(u":n1"_s, numero).bind(u":n2"_s, numero).bind(u":n3"_s, numero).bind(u":n"_s, numero).exec();
}

// Answers with the sums stored in the slip's header, not with a fresh addition of the lines. If
// the slip is not found, the amounts stay at their default.
DepositDetAnswer currentSums(const db::Database &db, int numero, const QString &res)
{
    db::Query q = db.prepareCached(u"SELECT CHETRAN, EFETRAN FROM CXC_DEPOSITOS_ENC WHERE NUMERO = :n"_s);
    q.bind(u":n"_s, numero).exec();
    DepositDetAnswer a{res, {}, {}};
    if (q.next()) {
        a.TCHE = q.money(u"CHETRAN"_s).rounded(4);
        a.TEFE = q.money(u"EFETRAN"_s).rounded(4);
    }
    return a;
}
// The end of a change to a slip's lines: the sums recomputed, the change
// committed, the new sums answered.
DepositDetAnswer finishChange(db::Transaction &tx, const db::Database &db, int numero)
{
    // The order matters: the sums are read after the update and before the commit, so the answer
    // holds what this change produced.
    recomputeSums(db, numero);
    DepositDetAnswer a = currentSums(db, numero, u"S"_s);
    tx.commit();
    return a;
}
}  // namespace

reports::RowSet kavGetDepositosE(const db::Database &db, const QDate &desde, const QDate &hasta, const QString &estado,
                                 const QString &moneda)
{
    db::Query q(db, kListColumns
                        + u"WHERE E.FECHA >= :desde AND E.FECHA < :hasta AND E.ESTADO = :e AND E.MONEDA = :m "
                          "ORDER BY E.FECHA, E.NUMERO"_s);
    bindDays(q, desde, hasta);
    q.bindCode(u":e"_s, estado).bindCode(u":m"_s, moneda);
    return rows(q);
}

// Compares with blanks trimmed on both sides, and looks at slips of any date, state and currency.
reports::RowSet kavGetDepositos3(const db::Database &db, const QString &boleta)
{
    db::Query q(db, kListColumns + u"WHERE TRIM(E.BOLETA) = :b ORDER BY E.FECHA, E.NUMERO"_s);
    q.bind(u":b"_s, boleta.trimmed());
    return rows(q);
}

// BANCO is the code here and NOMBAN the name, unlike the lists above, where BANCO holds the name.
// NOMBAN is null for a code missing from BANCOS.
reports::RowSet kavGetDepositosG(const db::Database &db, int numero)
{
    db::Query q(db, u"SELECT E.NUMERO, E.FECHA, E.CUENTA, E.BANCO, B.BANCO AS NOMBAN, E.BOLETA, E.MONEDA, "
                    "E.CHEBCO, E.EFEBCO, E.TOTALBCO, E.CHETRAN, E.EFETRAN, E.TOTALTRAN "
                    "FROM CXC_DEPOSITOS_ENC E LEFT JOIN BANCOS B ON B.CODIGO = E.BANCO WHERE E.NUMERO = :n"_s);
    q.bind(u":n"_s, numero);
    return rows(q);
}

// IDTABLA identifies the single line and is what kavSetDepositosDetD expects. CXC_TRANSACCION is
// renamed to TRANSACCION, the name the printed slip's layout asks for.
reports::RowSet kavGetDepositosD(const db::Database &db, int numero)
{
    db::Query q(db, u"SELECT IDTABLA, CXC_TRANSACCION AS TRANSACCION, CXC_NUMERO, FECHA, CLIENTE, EFECTIVO, "
                    "CHEQUES, TOTAL FROM CXC_DEPOSITOS_DET WHERE NUMERO = :n ORDER BY IDTABLA"_s);
    q.bind(u":n"_s, numero);
    return rows(q);
}

// Attaches one payment to a pending slip. The checks run in a fixed order: slip pending, payment
// suitable, payment not on a slip. Only the path through finishChange commits; a refusal returns
// before anything is inserted. 'N' and 'O' still answer with the slip's current sums, while 'I'
// comes with default amounts.
DepositDetAnswer kavSetDepositosDetA(const db::Database &db, const QString &cxcTransaccion, qlonglong cxcNumero,
                                     int numero, const QString &moneda)
{
    db::Transaction tx(db);
    if (!lockPendingSlip(db, numero)) return {u"I"_s, {}, {}};
    // Keeps other attaches out until we commit, so a payment never lands on two slips.
    db::lockForNumbering(db, u"CXC_DEPOSITOS_DET"_s);

    // The payment's currency must equal the slip's, and both must equal the one the caller passed.
    // COALESCE is needed for payments with a null ESTADO: comparing null with 'A' is not true in
    // SQL and would drop them.
    db::Query pay = db.prepareCached(u"SELECT P.FECHA, P.CLIENTE FROM CXC_ENC P "
                                     "INNER JOIN CXC_TRANSACCIONES T ON T.CODIGO = P.CXC_TRANSACCION "
                                     "INNER JOIN CXC_DEPOSITOS_ENC S ON S.NUMERO = :n "
                                     "WHERE P.CXC_TRANSACCION = :t AND P.NUMERO = :d AND T.TIPO = 'A' AND T.FORMA = 2 "
                                     "AND T.MONEDA = S.MONEDA AND S.MONEDA = :m AND COALESCE(P.ESTADO, '') <> 'A'"_s);
    pay.bind(u":n"_s, numero).bindCode(u":t"_s, cxcTransaccion).bind(u":d"_s, cxcNumero).bindCode(u":m"_s, moneda).exec();
    if (!pay.next()) return currentSums(db, numero, u"N"_s);
    const QVariant fecha = pay.value(u"FECHA"_s);
    const QString cliente = pay.text(u"CLIENTE"_s);

    // Must run after the lock taken above; checked earlier, two workstations could both find the
    // payment free. kOnASlip refers to the payment as P, so a query using it has to give CXC_ENC
    // that alias.
    static const QString onASlip =
        u"SELECT 1 FROM CXC_ENC P WHERE P.CXC_TRANSACCION = :t AND P.NUMERO = :d AND "_s + kOnASlip;
    db::Query on = db.prepareCached(onASlip);
    on.bindCode(u":t"_s, cxcTransaccion).bind(u":d"_s, cxcNumero).exec();
    if (on.next()) return currentSums(db, numero, u"O"_s);

    // Only cash ('EF') and cheques ('CH') go on the slip. Example: two cash entries of 100.00 and
    // 50.00, a cheque of 200.00 and 75.00 of another type give EFECTIVO 150.00, CHEQUES 200.00 and
    // TOTAL 350.00.
    db::Query means = db.prepareCached(
        u"SELECT TIPO_PAGO, COALESCE(SUM(TOTAL), 0) AS T FROM CXC_PAGOS "
        "WHERE CXC_TRANSACCION = :t AND NUMERO = :d AND TIPO_PAGO IN ('EF', 'CH') GROUP BY TIPO_PAGO"_s);
    means.bindCode(u":t"_s, cxcTransaccion).bind(u":d"_s, cxcNumero).exec();
    Money cash, cheques;
    while (means.next()) (means.trimmed(u"TIPO_PAGO"_s) == u"EF"_s ? cash : cheques) += means.money(u"T"_s).rounded(4);

    // The line keeps its own copy of the payment's date, client and amounts, and the slip's sums
    // are built from these copies.
    db::Query ins =
        db.prepareCached(u"INSERT INTO CXC_DEPOSITOS_DET (NUMERO, CXC_TRANSACCION, CXC_NUMERO, FECHA, CLIENTE, "
                         "EFECTIVO, CHEQUES, TOTAL) VALUES (:n, :t, :d, :f, :c, :ef, :ch, :tot)"_s);
    ins.bind(u":n"_s, numero)
        .bindCode(u":t"_s, cxcTransaccion)
        .bind(u":d"_s, cxcNumero)
        .bind(u":f"_s, db::parseDateTime(fecha))
        .bindCode(u":c"_s, cliente)
        .bind(u":ef"_s, cash)
        .bind(u":ch"_s, cheques)
        .bind(u":tot"_s, cash + cheques)
        .exec();
    return finishChange(tx, db, numero);
}

// Detaches one line, given only its id: the slip is looked up from the line, then locked, and only
// then is the line deleted. For an unknown line there is no slip to report on, so 'N' comes with
// default amounts; 'I' comes with the slip's current sums.
DepositDetAnswer kavSetDepositosDetD(const db::Database &db, qlonglong idtabla)
{
    db::Transaction tx(db);
    db::Query line(db, u"SELECT NUMERO FROM CXC_DEPOSITOS_DET WHERE IDTABLA = :id"_s);
    line.bind(u":id"_s, idtabla).exec();
    if (!line.next()) return {u"N"_s, {}, {}};
    const int numero = int(line.integer(u"NUMERO"_s));
    if (!lockPendingSlip(db, numero)) return currentSums(db, numero, u"I"_s);
    db::Query del(db, u"DELETE FROM CXC_DEPOSITOS_DET WHERE IDTABLA = :id"_s);
    del.bind(u":id"_s, idtabla).exec();
    return finishChange(tx, db, numero);
}

bool kavSetDepositosDetX(const db::Database &db, int numero)
{
    db::Transaction tx(db);
    // Deleting the header with ESTADO = 'P' in the condition is the pending check as well. It
    // comes before the lines, so a slip already printed loses none of them and the method returns
    // false.
    db::Query slip(db, u"DELETE FROM CXC_DEPOSITOS_ENC WHERE NUMERO = :n AND ESTADO = 'P'"_s);
    slip.bind(u":n"_s, numero).exec();
    if (slip.rowsAffected() <= 0) return false;
    db::Query lines(db, u"DELETE FROM CXC_DEPOSITOS_DET WHERE NUMERO = :n"_s);
    lines.bind(u":n"_s, numero).exec();
    tx.commit();
    return true;
}

namespace {
// The slips of the reports: the bank's name, ordered by bank, account and number.
const QString kReportSlips = u"SELECT COALESCE(B.BANCO, E.BANCO) AS BANCO, E.CUENTA, E.NUMERO, E.BOLETA, E.FECHA, "
                             "E.MONEDA, E.TOTALTRAN, E.USUARIO"_s;
// Kept apart from the column list so that slipRows can add the document columns before FROM.
const QString kReportFrom = u" FROM CXC_DEPOSITOS_ENC E LEFT JOIN BANCOS B ON B.CODIGO = E.BANCO"_s;
// The name comes first for the reader; the code after it keeps two banks of the same name from
// mixing. The layouts grouped by bank and account need these rows to be adjacent.
const QString kBankOrder = u" ORDER BY COALESCE(B.BANCO, E.BANCO), E.BANCO, E.CUENTA, E.NUMERO"_s;

// A money column that may be null (a slip without documents).
QVariant moneyOrNull(const db::Query &q, const QString &column)
{
    // A missing amount stays null instead of turning into 0.00.
    return q.isNull(column) ? QVariant() : QVariant::fromValue(q.money(column).rounded(4));
}

// Builds one query for the five slip reports. 'A' and 'B' take the slips in state 'I', 'X' those
// in state 'P', 'Y' those without lines in whatever state, and 'C' takes them across currencies
// and states. 'B' and 'X' add the documents.
reports::RowSet slipRows(const db::Database &db, const DepositosCall &c)
{
    const char p = c.parametro;
    const bool documents = p == 'B' || p == 'X';
    QString sql = kReportSlips;
    if (documents) sql += u", D.CXC_TRANSACCION AS SERIE, D.CXC_NUMERO, D.TOTAL"_s;
    sql += kReportFrom;
    // The outer join keeps a slip without documents as one row with null document columns. A slip
    // with three documents gives three rows, each repeating its TOTALTRAN, so adding that column
    // over the rows would count the slip three times.
    if (documents) sql += u" LEFT JOIN CXC_DEPOSITOS_DET D ON D.NUMERO = E.NUMERO"_s;
    sql += u" WHERE E.FECHA >= :desde AND E.FECHA < :hasta"_s;
    if (p != 'C') sql += u" AND E.MONEDA = :m"_s;
    if (p == 'A' || p == 'B') sql += u" AND E.ESTADO = 'I'"_s;
    if (p == 'X') sql += u" AND E.ESTADO = 'P'"_s;
    if (p == 'Y') sql += u" AND NOT EXISTS (SELECT 1 FROM CXC_DEPOSITOS_DET L WHERE L.NUMERO = E.NUMERO)"_s;
    sql += p == 'C' ? u" ORDER BY E.NUMERO"_s : kBankOrder;
    // Appended to kBankOrder, which is the order in force here, since 'C' carries no documents.
    if (documents) sql += u", D.IDTABLA"_s;

    db::Query q(db, sql);
    bindDays(q, c.fechaInicial, c.fechaFinal);
    // Bound under the same condition that put :m into the statement.
    if (p != 'C') q.bindCode(u":m"_s, c.moneda);
    q.exec();

    // Taken once, so the rows of a run carry the same REPORTDATE.
    const QDateTime now = Clock::now();
    QStringList columns;
    // The values added to each row below follow this order; a column moved here must move there as
    // well.
    if (p == 'C') columns = {u"NUMERO"_s, u"BANCO"_s, u"CUENTA"_s, u"BOLETA"_s, u"FECHA"_s, u"MONEDA"_s};
    else columns = {u"BANCO"_s, u"CUENTA"_s, u"NUMERO"_s, u"BOLETA"_s, u"FECHA"_s};
    columns << u"TOTALTRAN"_s << u"USUARIO"_s << u"REPORTDATE"_s;
    if (documents) columns << u"SERIE"_s << u"CXC_NUMERO"_s << u"TOTAL"_s;
    reports::RowSet out(columns);
    while (q.next()) {
        const QVariant numero = q.integer(u"NUMERO"_s), banco = q.text(u"BANCO"_s), cuenta = q.text(u"CUENTA"_s),
                       boleta = q.text(u"BOLETA"_s), fecha = q.date(u"FECHA"_s);
        QList<QVariant> row;
        if (p == 'C') row = {numero, banco, cuenta, boleta, fecha, q.text(u"MONEDA"_s)};
        else row = {banco, cuenta, numero, boleta, fecha};
        row << QVariant::fromValue(q.money(u"TOTALTRAN"_s).rounded(4)) << q.text(u"USUARIO"_s) << now;
        if (documents)
            row << q.text(u"SERIE"_s) << (q.isNull(u"CXC_NUMERO"_s) ? QVariant() : QVariant(q.integer(u"CXC_NUMERO"_s)))
                << moneyOrNull(q, u"TOTAL"_s);
        out.addRow(row);
    }
    return out;
}

reports::RowSet pendingDeposit(const db::Database &db, const DepositosCall &c)
{
    // PENDIENTE is the cash and cheque part of the payment, VALOR the whole: 500.00 paid with
    // 200.00 in cash and 300.00 of another type shows PENDIENTE 200.00. kOnASlip brings its own
    // parentheses, so NOT covers both of its conditions.
    db::Query q(db, u"SELECT P.CXC_TRANSACCION, T.DESCRIPCION, P.NUMERO, P.FECHA, P.CLIENTE, C.NOMBRE, P.VALOR, "
                    "(SELECT COALESCE(SUM(M.TOTAL), 0) FROM CXC_PAGOS M WHERE M.CXC_TRANSACCION = P.CXC_TRANSACCION "
                    "AND M.NUMERO = P.NUMERO AND M.TIPO_PAGO IN ('EF', 'CH')) AS PENDIENTE FROM CXC_ENC P "
                    "INNER JOIN CXC_TRANSACCIONES T ON T.CODIGO = P.CXC_TRANSACCION "
                    "LEFT JOIN CLIENTES C ON C.CODIGO = P.CLIENTE "
                    "WHERE T.TIPO = 'A' AND T.FORMA = 2 AND T.MONEDA = :m "
                    "AND P.FECHA >= :desde AND P.FECHA < :hasta AND COALESCE(P.ESTADO, '') <> 'A' AND NOT "_s
                        + kOnASlip + u" ORDER BY P.CXC_TRANSACCION, P.NUMERO"_s);
    q.bindCode(u":m"_s, c.moneda);
    bindDays(q, c.fechaInicial, c.fechaFinal);
    q.exec();
    const QDateTime now = Clock::now();
    reports::RowSet out({u"CXC_TRANSACCION"_s, u"DESCRIPCION"_s, u"NUMERO"_s, u"FECHA"_s, u"CLIENTE"_s, u"NOMBRE"_s,
                         u"VALOR"_s, u"PENDIENTE"_s, u"REPORTDATE"_s});
    while (q.next()) {
        const Money pendiente = q.money(u"PENDIENTE"_s).rounded(4);
        // Paid by deposit only: nothing of it goes on a slip.
        if (pendiente.isZero()) continue;
        out.addRow({q.text(u"CXC_TRANSACCION"_s), q.text(u"DESCRIPCION"_s), q.integer(u"NUMERO"_s), q.date(u"FECHA"_s),
                    q.text(u"CLIENTE"_s), q.text(u"NOMBRE"_s), QVariant::fromValue(q.money(u"VALOR"_s).rounded(4)),
                    QVariant::fromValue(pendiente), now});
    }
    return out;
}
}  // namespace

// An unknown parametro gives an empty row set without columns and does not touch the database.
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

// Lists the payments of one transaction type that can still be attached. The conditions on type,
// currency, state and slip match those of kavSetDepositosDetA, which checks them again, because
// another workstation may have taken the payment since the list was read.
reports::RowSet kavGetPagos(const db::Database &db, const QString &cxcTransaccion, const QString &moneda,
                            const QDate &desde, const QDate &hasta)
{
    db::Query q(db, u"SELECT P.NUMERO, P.FECHA, P.CLIENTE, C.NOMBRE, P.VALOR FROM CXC_ENC P "
                    "INNER JOIN CXC_TRANSACCIONES T ON T.CODIGO = P.CXC_TRANSACCION "
                    "LEFT JOIN CLIENTES C ON C.CODIGO = P.CLIENTE "
                    "WHERE P.CXC_TRANSACCION = :t AND T.TIPO = 'A' AND T.FORMA = 2 AND T.MONEDA = :m "
                    "AND P.FECHA >= :desde AND P.FECHA < :hasta AND COALESCE(P.ESTADO, '') <> 'A' AND NOT "_s
                        + kOnASlip + u" ORDER BY P.FECHA, P.NUMERO"_s);
    q.bindCode(u":t"_s, cxcTransaccion).bindCode(u":m"_s, moneda);
    bindDays(q, desde, hasta);
    return rows(q);
}

}  // namespace tv::deposits
