/*
 * Fills and reads the work tables of the receivables reports. kavAntiguedad and kavCCDocumentos
 * write a run's documents to WRKANTIKDET and then the clients they name to WRKANTIKENC; AgingShape
 * and DocumentsShape read both back as a client level with its documents below. The run id ties
 * the two steps together: the rows written carry it and the shapes filter by it, so both steps
 * need the same id and runs that share the tables need different ones. GeneralAgingShape reads two
 * views named by the caller instead.
 */
#include "reports/receivables/aging.h"

#include "platform/db/dialect.h"
#include "reports/receivables/frame.h"

using namespace Qt::StringLiterals;

namespace tv::receivables_reports {

using reports::Shape;
using reports::SqlText;

QStringList AgingWorkTables() { return {u"WRKANTIKENC"_s, u"WRKANTIKDET"_s}; }

namespace {
// One client row per client the run's documents name.
void writeClients(const db::Database &db, const QString &runId)
{
    // This reads the documents already written, so it must run after their insert. EXISTS gives
    // one row per client however many documents it has.
    db.prepare(u"INSERT INTO WRKANTIKENC (IDREPORTE, CLIENTE, NOMBRE) "
               "SELECT :r, C.CODIGO, C.NOMBRE FROM CLIENTES C "
               "WHERE EXISTS (SELECT 1 FROM WRKANTIKDET D WHERE D.IDREPORTE = :r2 AND D.CLIENTE = C.CODIGO)"_s)
        .bind(u":r"_s, runId)
        .bind(u":r2"_s, runId)
        .exec();
}

// Blanks and case are ignored, so " n " selects by name; any other value, an empty one included,
// selects by code.
bool byName(const AgingCriteria &c) { return c.opSelect.trimmed().compare(u"N"_s, Qt::CaseInsensitive) == 0; }

QString rangeCondition(const AgingCriteria &c)
{
    // Both forms use the same placeholders, so the callers bind :a and :b alike whichever is
    // chosen.
    return byName(c) ? db::initialBetween(u"C.NOMBRE"_s, u":a"_s, u":b"_s) : u"C.CODIGO BETWEEN :a AND :b"_s;
}

// Whether the range holds a quarter of the clients or more. Their documents
// are then read faster in one pass over CXC_ENC than client by client through
// its client index, which fetches every row on its own (four times slower per
// row on SQLite, which has no statistics on how wide a bound range is).
bool rangeHoldsMostClients(const db::Database &db, const AgingCriteria &c)
{
    const auto [first, last] = AgingRange(c);
    // SUM over an empty client table gives null, which COALESCE turns into 0.
    db::Query q = db.prepare(u"SELECT COUNT(*), COALESCE(SUM(CASE WHEN "_s + rangeCondition(c)
                             + u" THEN 1 ELSE 0 END), 0) FROM CLIENTES C"_s);
    q.bindCode(u":a"_s, first).bindCode(u":b"_s, last).exec();
    if (!q.next()) return false;
    const qint64 all = q.value(0).toLongLong(), inRange = q.value(1).toLongLong();
    // Multiplying keeps the test in whole numbers: 25 of 100 clients gives 100 >= 100 and passes,
    // 24 gives 96 and does not. With no clients at all the answer is false.
    return all > 0 && inRange * 4 >= all;
}
}  // namespace

std::pair<QString, QString> AgingRange(const AgingCriteria &c)
{
    // Only the name comparison gets its bounds in upper case; codes go as they stand. The :a and
    // :b of AgingStatement are to be bound with this pair and not with the raw criteria.
    if (byName(c)) return {c.clienteInicial.toUpper(), c.clienteFinal.toUpper()};
    return {c.clienteInicial, c.clienteFinal};
}

QString AgingStatement(const db::Database &db, const AgingCriteria &c)
{
    const db::Engine e = db.engine();
    // The fixed pieces chosen by the criteria; every value is bound.
    QStringList kinds;
    // reporte is a bit mask: 1 takes type C, 2 takes type A and 3 takes both. With neither bit the
    // condition becomes 1 = 0, which keeps the statement valid and selects nothing.
    if (c.reporte & 1) kinds << u"E.TIPO = 'C'"_s;
    if (c.reporte & 2) kinds << u"E.TIPO = 'A'"_s;
    if (kinds.isEmpty()) kinds << u"1 = 0"_s;
    const QString range = rangeCondition(c);
    const QString documents = rangeHoldsMostClients(db, c) ? db::scannedTable(db, u"CXC_ENC E"_s) : QString();
    QStringList buckets;
    // DV counts the days from the due date to the cut date: due 10 March and cut 14 April gives
    // 35, in the 31 to 60 range, while a document not yet due has 0 or less. These flags decide
    // which documents are written at all; with none set, nothing is.
    if (c.d0) buckets << u"X.DV <= 0"_s;
    if (c.d30) buckets << u"X.DV BETWEEN 1 AND 30"_s;
    if (c.d60) buckets << u"X.DV BETWEEN 31 AND 60"_s;
    if (c.d90) buckets << u"X.DV BETWEEN 61 AND 90"_s;
    if (c.d120) buckets << u"X.DV > 90"_s;
    if (buckets.isEmpty()) buckets << u"1 = 0"_s;
    // The five ranges do not overlap, so a document's balance lands in one amount column, the
    // other four get 0, and together they add up to SALDO.
    auto bucket = [](const QString &cond) -> QString { return u"CASE WHEN "_s + cond + u" THEN X.SALDO ELSE 0 END"_s; };

    // The inner SELECT works out the signed balance and the day counts once, so that the outer one
    // can use them by name in both its columns and its filter. Type A documents change sign: a
    // stored 500 is written as -500 and lowers the client's sum. The test SALDO > 0 applies to the
    // stored balance, before that change. A document with no due date is aged from its own date.
    return u"INSERT INTO WRKANTIKDET (IDREPORTE, CLIENTE, TRANSACCION, NUMERO, FECHA, FVENCIMIENTO, SALDO, TCORRIENTE, "
           "T30, T60, T90, T120, POSTFE, DIAS, DIAS_EMITIDA, DIAS_VENCIDA) "
           "SELECT :r, X.CLIENTE, X.TRANSACCION, X.NUMERO, X.FECHA, X.VENCE, X.SALDO, "_s
           + bucket(u"X.DV <= 0"_s) + u", "_s + bucket(u"X.DV BETWEEN 1 AND 30"_s) + u", "_s
           + bucket(u"X.DV BETWEEN 31 AND 60"_s) + u", "_s + bucket(u"X.DV BETWEEN 61 AND 90"_s) + u", "_s
           + bucket(u"X.DV > 90"_s)
           + u", X.POSTFE, X.DIAS, X.DE, X.DV FROM ("
             "SELECT E.CLIENTE, E.CXC_TRANSACCION AS TRANSACCION, E.NUMERO, E.FECHA, E.VENCE, "
             "CASE WHEN E.TIPO = 'A' THEN -E.SALDO ELSE E.SALDO END AS SALDO, COALESCE(E.POSTFE_VAL, 0) AS POSTFE, "
             "C.DIAS, "_s
           + db::daysBetweenExpr(e, u"E.FECHA"_s, u":f1"_s) + u" AS DE, "_s
           + db::daysBetweenExpr(e, u"COALESCE(E.VENCE, E.FECHA)"_s, u":f2"_s) + u" AS DV FROM "_s
           + ReceivableDocuments(u"E"_s, u"T"_s, documents)
           + u" INNER JOIN CLIENTES C ON C.CODIGO = E.CLIENTE "
             "WHERE E.SALDO > 0 AND E.FECHA <= :hasta AND "_s
           + CurrencyIs(u":m"_s) + u" AND ("_s + kinds.join(u" OR "_s) + u") AND "_s + range
           + (c.juridico ? u" AND C.JURIDICO = 'S'"_s : QString()) + u") X WHERE ("_s + buckets.join(u" OR "_s)
           + u")"_s;
}

void kavAntiguedad(const db::Database &db, const AgingCriteria &c, const QString &runId)
{
    const auto [first, last] = AgingRange(c);
    // The documents and their client rows are committed together, because AgingShape joins the two
    // tables and would leave out documents whose client row is absent.
    db::Transaction t(db);
    db::Query q = db.prepare(AgingStatement(db, c));
    q.bind(u":r"_s, runId)
        .bind(u":f1"_s, c.fecha)
        .bind(u":f2"_s, c.fecha)
        .bind(u":hasta"_s, DayEnd(c.fecha))
        .bindCode(u":m"_s, c.moneda)
        .bindCode(u":a"_s, first)
        .bindCode(u":b"_s, last)
        .exec();
    writeClients(db, runId);
    t.commit();
}

void kavCCDocumentos(const db::Database &db, const QString &moneda, const QString &first, const QString &last,
                     const QString &runId)
{
    db::Transaction t(db);
    // Balances go in as stored, with no change of sign and no cut date. The day and range columns
    // are not filled, and DocumentsShape does not read them.
    db.prepare(u"INSERT INTO WRKANTIKDET (IDREPORTE, CLIENTE, TRANSACCION, NUMERO, FECHA, FVENCIMIENTO, SALDO) "
               "SELECT :r, E.CLIENTE, E.CXC_TRANSACCION, E.NUMERO, E.FECHA, E.VENCE, E.SALDO FROM "_s
               + ReceivableDocuments() + u" WHERE E.SALDO > 0 AND "_s + CurrencyIs(u":m"_s)
               + u" AND E.CLIENTE BETWEEN :a AND :b"_s)
        .bind(u":r"_s, runId)
        .bindCode(u":m"_s, moneda)
        .bindCode(u":a"_s, first)
        .bindCode(u":b"_s, last)
        .exec();
    writeClients(db, runId);
    t.commit();
}

Shape AgingShape(const QString &runId)
{
    // The work table only says which clients belong to the run; name, terms, limit and legal
    // status are read from CLIENTES when the report opens. The document query below sorts by the
    // same name and code before its own keys, as appendInParentOrder needs both levels in step, so
    // a change to one ORDER BY must be made in the other too.
    Shape s(u"Ant01a"_s, SqlText(u"SELECT WK.CLIENTE, CL.NOMBRE, CL.DIAS, CL.LIMITE, "
                                 "CASE WHEN CL.JURIDICO = 'S' THEN 'EN JURIDICO' ELSE '' END AS JURIDICO "
                                 "FROM WRKANTIKENC WK INNER JOIN CLIENTES CL ON CL.CODIGO = WK.CLIENTE "
                                 "WHERE WK.IDREPORTE = :r ORDER BY "_s
                                 + db::spanish(u"CL.NOMBRE"_s) + u", WK.CLIENTE"_s)
                             .bind(u":r"_s, runId));
    // The documents come client by client in the clients' order, so that
    // they are read as the report walks them.
    s.appendInParentOrder(
        Shape(u"Ant01b"_s, SqlText(u"SELECT D.*, T.DESCRIPCION FROM WRKANTIKDET D "
                                   "INNER JOIN WRKANTIKENC WK ON WK.IDREPORTE = D.IDREPORTE AND WK.CLIENTE = D.CLIENTE "
                                   "INNER JOIN CLIENTES CL ON CL.CODIGO = WK.CLIENTE "
                                   "INNER JOIN CXC_TRANSACCIONES T ON T.CODIGO = D.TRANSACCION "
                                   "WHERE D.IDREPORTE = :r "
                                   "ORDER BY "_s
                                   + db::spanish(u"CL.NOMBRE"_s) + u", WK.CLIENTE, "_s
                                   + db::emptyFirst(u"D.FVENCIMIENTO"_s) + u", D.TRANSACCION, D.NUMERO"_s)
                               .bind(u":r"_s, runId)),
        {{u"CLIENTE"_s, u"Cliente"_s}});
    return s;
}

Shape GeneralAgingShape(const QString &headerView, const QString &detailView, const QString &client)
{
    const QString head = u"SELECT * FROM "_s + db::checkedIdentifier(headerView);
    const QString lines = u"SELECT * FROM "_s + db::checkedIdentifier(detailView);
    // A blank client means all clients. Otherwise both queries get the same filter, and :c is
    // bound only in that case because the text has no such placeholder without it.
    const bool one = !client.trimmed().isEmpty();
    SqlText parent(head + (one ? u" WHERE CLIENTE = :c"_s : QString()) + u" ORDER BY "_s + db::spanish(u"NOMBRE"_s)
                   + u", CLIENTE"_s);
    SqlText child(lines + (one ? u" WHERE CLIENTE = :c"_s : QString()) + u" ORDER BY CLIENTE, "_s
                  + db::emptyFirst(u"FVencimiento"_s));
    if (one) {
        parent.bind(u":c"_s, client.trimmed());
        child.bind(u":c"_s, client.trimmed());
    }
    Shape s(u"Ant01a"_s, parent);
    s.append(Shape(u"Ant01b"_s, child), {{u"CLIENTE"_s, u"Cliente"_s}});
    return s;
}

Shape DocumentsShape(const QString &runId)
{
    Shape s(u"CC_ENC"_s, SqlText(u"SELECT A.CLIENTE, B.NOMBRE FROM WRKANTIKENC A "
                                 "INNER JOIN CLIENTES B ON B.CODIGO = A.CLIENTE "
                                 "WHERE A.IDREPORTE = :r ORDER BY "_s
                                 + db::spanish(u"B.NOMBRE"_s) + u", A.CLIENTE"_s)
                             .bind(u":r"_s, runId));
    // ORDER BY 2 sorts by the second column, the joined code and description, so a column added
    // before it would change the order. RTRIM drops the code's padding: "FA   " with "FACTURA"
    // gives "FA  FACTURA".
    s.append(Shape(u"CC_DET"_s,
                   SqlText(u"SELECT D.CLIENTE, RTRIM(D.TRANSACCION) || '  ' || T.DESCRIPCION AS TRANSACCION, D.NUMERO, "
                           "D.FECHA, D.FVENCIMIENTO, D.SALDO FROM WRKANTIKDET D "
                           "INNER JOIN CXC_TRANSACCIONES T ON T.CODIGO = D.TRANSACCION "
                           "WHERE D.IDREPORTE = :r ORDER BY 2, D.NUMERO"_s)
                       .bind(u":r"_s, runId)),
             {{u"CLIENTE"_s, u"CLIENTE"_s}});
    return s;
}

}  // namespace tv::receivables_reports
