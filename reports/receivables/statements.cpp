/*
 * Produces the data of the receivable statement reports. Each kav procedure selects documents,
 * turns them into Line records and writes them to WRKEDOCTA under a run id, inside one
 * transaction; the overdue and pending ones then derive their client rows from those lines. The
 * Shape functions describe the reading side: client rows as parents, the run's lines as children.
 * A procedure must therefore finish before its shape is read with the same run id. The movement
 * summary and the balances bypass the work tables and query the documents directly.
 */
#include "reports/receivables/statements.h"
#include "platform/db/dialect.h"

#include "reports/receivables/frame.h"

#include <QDateTime>
#include <QMap>

using namespace Qt::StringLiterals;

namespace tv::receivables_reports {

using reports::Shape;
using reports::SqlText;

// Lines and client headings of a run. kavEstadoCuenta fills only the first table, so its window
// passes a shorter list.
QStringList StatementWorkTables() { return {u"WRKEDOCTA"_s, u"WRKPORAPLICARENC"_s}; }

namespace {
// One statement line as the work table keeps it.
struct Line {
    // The defaults matter: a line that is not a document, such as an opening balance, keeps
    // idTabla 0, no number and invalid dates, and the latter three are written as nulls.
    QString cliente, transaccion, ref;
    int idTabla = 0;
    qlonglong numero = 0;
    bool hasNumero = false;
    QDateTime fechaE, fechaV;
    Money cargo, abono, saldo, saldoI, saldoF;
};

void bindDate(db::Query &q, const QString &placeholder, const QDateTime &value)
{
    // An invalid date is stored as a typed null instead of being bound as a value.
    if (value.isValid()) q.bind(placeholder, value);
    else q.bindNull(placeholder, QMetaType(QMetaType::QDateTime));
}

// Writes `lines` under the run (after the reading query is done: a server
// connection runs one statement at a time).
void writeLines(const db::Database &db, const QString &runId, const QList<Line> &lines)
{
    // Prepared once and executed per line, so every placeholder has to be bound again on each
    // pass, null or not; otherwise a value could carry over from the line before.
    db::Query q = db.prepare(u"INSERT INTO WRKEDOCTA (IDREPORTE, CLIENTE, IDTABLA, TRANSACCION, NUMERO, FECHA_E, "
                             "FECHA_V, REF, CARGO, ABONO, SALDO, SALDO_I, SALDO_F) "
                             "VALUES (:r, :c, :i, :t, :n, :fe, :fv, :ref, :ca, :ab, :s, :si, :sf)"_s);
    for (const Line &l : lines) {
        q.bind(u":r"_s, runId).bind(u":c"_s, l.cliente).bind(u":i"_s, l.idTabla).bind(u":t"_s, l.transaccion);
        if (l.hasNumero) q.bind(u":n"_s, l.numero);
        else q.bindNull(u":n"_s, QMetaType(QMetaType::Int));
        bindDate(q, u":fe"_s, l.fechaE);
        bindDate(q, u":fv"_s, l.fechaV);
        q.bind(u":ref"_s, l.ref)
            .bind(u":ca"_s, l.cargo)
            .bind(u":ab"_s, l.abono)
            .bind(u":s"_s, l.saldo)
            .bind(u":si"_s, l.saldoI)
            .bind(u":sf"_s, l.saldoF)
            .exec();
    }
}

// A document read by a procedure's query: client, type, number and dates;
// with `order` its IDTABLA, the next of its client.
Line document(const db::Query &q, QMap<QString, int> *order = nullptr)
{
    Line l;
    l.cliente = q.trimmed(u"CLIENTE"_s);
    // The map creates a missing client at 0 and the increment comes first, so numbering starts at
    // 1: documents of clients A, A, B get 1, 2, 1.
    if (order) l.idTabla = ++(*order)[l.cliente];
    l.transaccion = q.trimmed(u"CXC_TRANSACCION"_s);
    l.numero = q.integer(u"NUMERO"_s);
    l.hasNumero = true;
    l.fechaE = q.dateTime(u"FECHA"_s);
    l.fechaV = q.dateTime(u"VENCE"_s);
    return l;
}

// One WRKPORAPLICARENC row per client the run's lines name, with their balance sum.
void writeClients(const db::Database &db, const QString &runId)
{
    // Must run after writeLines, because it reads back the run's rows in WRKEDOCTA. A client code
    // with lines but no row in CLIENTES gets no heading here.
    db.prepare(u"INSERT INTO WRKPORAPLICARENC (IDREPORTE, CODIGO, NOMBRE, VENDEDOR, SALDO) "
               "SELECT :r, C.CODIGO, C.NOMBRE, C.VENDEDOR, "
               "(SELECT SUM(D.SALDO) FROM WRKEDOCTA D WHERE D.IDREPORTE = :r2 AND D.CLIENTE = C.CODIGO) "
               "FROM CLIENTES C "
               "WHERE EXISTS (SELECT 1 FROM WRKEDOCTA D WHERE D.IDREPORTE = :r3 AND D.CLIENTE = C.CODIGO)"_s)
        .bind(u":r"_s, runId)
        .bind(u":r2"_s, runId)
        .bind(u":r3"_s, runId)
        .exec();
}

// The run's clients (parent) with their lines (child) in `childOrder`.
Shape runShape(const SqlText &parent, const QString &runId, const QString &childOrder)
{
    // The name must equal the command name the windows use. Children are attached to a client by
    // matching CODIGO with their CLIENTE.
    Shape s(u"EDOCTA_ENC"_s, parent);
    s.append(Shape(u"EDOCTA_DET"_s, SqlText(u"SELECT * FROM WRKEDOCTA WHERE IDREPORTE = :r ORDER BY "_s + childOrder)
                                        .bind(u":r"_s, runId)),
             {{u"CODIGO"_s, u"CLIENTE"_s}});
    return s;
}

// Type 'C' adds to what the client owes and any other type subtracts: a charge of 100 counts 100,
// a credit of 40 counts -40. It refers to the alias E, so it works only in queries that define it.
const QString kSigned = u"CASE WHEN E.TIPO = 'C' THEN E.VALOR ELSE -E.VALOR END"_s;
}  // namespace

void kavGetMorosos(const db::Database &db, const QString &first, const QString &last, const QDate &cutoff,
                   const QString &runId, const QString &moneda)
{
    db::Transaction t(db);
    // Takes charges with an open balance, issued by the end of the cutoff day and due before that
    // day. A document without a due date counts as due on its issue date, and one due on the
    // cutoff day itself is not yet overdue.
    db::Query q =
        db.prepare(u"SELECT E.CLIENTE, E.CXC_TRANSACCION, E.NUMERO, E.FECHA, COALESCE(E.VENCE, E.FECHA) AS VENCE, "
                   "E.VALOR, E.SALDO FROM "_s
                   + ReceivableDocuments()
                   + u" WHERE E.TIPO = 'C' AND E.SALDO > 0 AND E.FECHA <= :hasta "
                     "AND COALESCE(E.VENCE, E.FECHA) < :dia AND "_s
                   + CurrencyIs(u":m"_s) + u" AND E.CLIENTE BETWEEN :a AND :b ORDER BY E.CLIENTE, E.FECHA, E.NUMERO"_s);
    q.bind(u":hasta"_s, DayEnd(cutoff))
        .bind(u":dia"_s, cutoff)
        .bindCode(u":m"_s, moneda)
        .bindCode(u":a"_s, first)
        .bindCode(u":b"_s, last)
        .exec();
    QList<Line> found;
    QMap<QString, int> order;
    while (q.next()) {
        Line l = document(q, &order);
        // Days late, kept as text in REF: due on 10 March with a cutoff of 25 March gives 15. The
        // filter above makes it at least 1.
        l.ref = QString::number(l.fechaV.date().daysTo(cutoff));
        l.cargo = q.money(u"VALOR"_s);
        l.saldo = q.money(u"SALDO"_s);
        // Payments are derived, not read: a value of 1000 with 400 still open means 600 paid.
        l.abono = l.cargo - l.saldo;
        found.append(l);
    }
    // Lines go first, since writeClients selects from them; one commit then covers both tables.
    writeLines(db, runId, found);
    writeClients(db, runId);
    t.commit();
}

void kavEstadoCuenta(const db::Database &db, const QDate &from, const QDate &to, const QString &first,
                     const QString &last, const QString &runId, const QString &moneda)
{
    db::Transaction t(db);
    // The opening balances of the range's clients.
    QMap<QString, Money> opening;
    {
        // Everything dated before the start of `from`, netted per client. The bound is exclusive
        // because the next query begins at that same moment, so no document is counted twice or
        // missed.
        db::Query q = db.prepare(u"SELECT E.CLIENTE, SUM("_s + kSigned + u") AS SALDO FROM "_s + ReceivableDocuments()
                                 + u" WHERE E.FECHA < :desde AND "_s + CurrencyIs(u":m"_s)
                                 + u" AND E.CLIENTE BETWEEN :a AND :b GROUP BY E.CLIENTE"_s);
        q.bind(u":desde"_s, DayStart(from))
            .bindCode(u":m"_s, moneda)
            .bindCode(u":a"_s, first)
            .bindCode(u":b"_s, last)
            .exec();
        // Zero balances are dropped, so a client with neither an opening balance nor documents in
        // the period gets no lines.
        while (q.next())
            if (q.money(u"SALDO"_s) != Money()) opening[q.trimmed(u"CLIENTE"_s)] = q.money(u"SALDO"_s);
    }
    // The documents of the days, by client and date.
    QMap<QString, QList<Line>> lines;
    {
        db::Query q = db.prepare(u"SELECT E.CLIENTE, E.CXC_TRANSACCION, E.NUMERO, E.FECHA, E.VENCE, E.TIPO, E.VALOR, "
                                 "E.DESCRIPCION FROM "_s
                                 + ReceivableDocuments() + u" WHERE E.FECHA >= :desde AND E.FECHA <= :hasta AND "_s
                                 + CurrencyIs(u":m"_s)
                                 + u" AND E.CLIENTE BETWEEN :a AND :b "
                                   "ORDER BY E.CLIENTE, E.FECHA, E.CXC_TRANSACCION, E.NUMERO"_s);
        q.bind(u":desde"_s, DayStart(from))
            .bind(u":hasta"_s, DayEnd(to))
            .bindCode(u":m"_s, moneda)
            .bindCode(u":a"_s, first)
            .bindCode(u":b"_s, last)
            .exec();
        while (q.next()) {
            // No numbering here: IDTABLA is given further down, when the opening line is placed in
            // front.
            Line l = document(q);
            l.ref = q.trimmed(u"DESCRIPCION"_s).left(30);
            (q.trimmed(u"TIPO"_s) == u"C"_s ? l.cargo : l.abono) = q.money(u"VALOR"_s);
            lines[l.cliente].append(l);
        }
    }
    // A client may have only an opening balance, only documents, or both; joining the two key
    // lists covers each case, and removing duplicates keeps a client with both from being written
    // twice.
    QStringList clients = opening.keys() + lines.keys();
    clients.removeDuplicates();
    QList<Line> out;
    for (const QString &client : std::as_const(clients)) {
        // Each client starts with this line. Its IDTABLA stays 0, which sorts it ahead of the
        // documents numbered from 1.
        Line open;
        open.cliente = client;
        open.ref = u"SALDO ANTERIOR"_s;
        open.saldoI = open.saldo = opening.value(client);
        out.append(open);
        Money balance = open.saldo;
        int n = 0;
        for (Line l : lines.value(client)) {
            // Running balance after each document: an opening 500, a charge of 200 and a credit of
            // 300 give 500, 700 and 400. It depends on the query's order by date.
            balance += l.cargo - l.abono;
            l.saldo = balance;
            l.idTabla = ++n;
            out.append(l);
        }
        // Only the client's last line carries the closing balance, so the report can sum SALDO_F.
        // With no documents that is the opening line itself, so the list is never empty here.
        out.last().saldoF = balance;
    }
    writeLines(db, runId, out);
    t.commit();
}

void kavPorAplicarRep(const db::Database &db, const QString &first, const QString &last, const QString &runId,
                      const QString &moneda, int kind)
{
    // Kind 3 adds no condition. A missing TIPO2 counts as not 'R' and so falls under kind 2, and
    // any number outside 1 to 3 selects nothing.
    QString types;
    if (kind == 1) types = u" AND T.TIPO2 = 'R'"_s;
    else if (kind == 2) types = u" AND COALESCE(T.TIPO2, '') <> 'R'"_s;
    else if (kind != 3) types = u" AND 1 = 0"_s;
    db::Transaction t(db);
    db::Query q = db.prepare(u"SELECT E.CLIENTE, E.CXC_TRANSACCION, E.NUMERO, E.FECHA, E.VENCE, E.SALDO FROM "_s
                             + ReceivableDocuments() + u" WHERE E.TIPO = 'A' AND E.SALDO > 0"_s + types + u" AND "_s
                             + CurrencyIs(u":m"_s)
                             + u" AND E.CLIENTE BETWEEN :a AND :b ORDER BY E.CLIENTE, E.FECHA, E.CXC_TRANSACCION, "
                               "E.NUMERO"_s);
    q.bindCode(u":m"_s, moneda).bindCode(u":a"_s, first).bindCode(u":b"_s, last).exec();
    QList<Line> found;
    QMap<QString, int> order;
    while (q.next()) {
        Line l = document(q, &order);
        // Only the open balance is filled in; the pending layout prints neither charges nor
        // payments.
        l.saldo = q.money(u"SALDO"_s);
        found.append(l);
    }
    writeLines(db, runId, found);
    writeClients(db, runId);
    t.commit();
}

Shape OverdueShape(const QString &runId)
{
    // Clients sort by name under the database's Spanish ordering, then by code to settle equal
    // names. Lines run from most to fewest days late; REF is text, so it is cast to a number, as
    // otherwise 9 would come before 15. An empty REF counts as 0.
    return runShape(SqlText(u"SELECT * FROM WRKPORAPLICARENC WHERE IDREPORTE = :r ORDER BY "_s
                            + db::spanish(u"NOMBRE"_s) + u", CODIGO"_s)
                        .bind(u":r"_s, runId),
                    runId, u"CLIENTE, CAST(COALESCE(NULLIF(TRIM(REF), ''), '0') AS INTEGER) DESC, IDTABLA"_s);
}

Shape StatementShape(const QString &first, const QString &last, const QString &runId)
{
    // Parents come from CLIENTES, as kavEstadoCuenta writes no client rows, so clients in the
    // range without any lines are returned too. Ordering by IDTABLA keeps the running balance in
    // sequence.
    return runShape(SqlText(u"SELECT CODIGO, NOMBRE FROM CLIENTES WHERE CODIGO BETWEEN :a AND :b ORDER BY CODIGO"_s)
                        .bind(u":a"_s, db::storedCode(first))
                        .bind(u":b"_s, db::storedCode(last)),
                    runId, u"CLIENTE, IDTABLA"_s);
}

Shape PendingCreditsShape(const QString &runId)
{
    return runShape(SqlText(u"SELECT * FROM WRKPORAPLICARENC WHERE IDREPORTE = :r ORDER BY CODIGO"_s)
                        .bind(u":r"_s, runId),
                    runId, u"CLIENTE, IDTABLA"_s);
}

Money ReceivableBalance(const db::Database &db, const QString &moneda, const QDateTime &moment, bool inclusive)
{
    // `inclusive` decides whether documents dated exactly at `moment` count. The sum of no
    // documents is null in SQL, and COALESCE makes it 0.
    db::Query q =
        db.prepare(u"SELECT COALESCE(SUM("_s + kSigned + u"), 0) AS SALDO FROM "_s + ReceivableDocuments()
                   + u" WHERE E.FECHA "_s + (inclusive ? u"<="_s : u"<"_s) + u" :f AND "_s + CurrencyIs(u":m"_s));
    q.bind(u":f"_s, moment).bindCode(u":m"_s, moneda).exec();
    return q.next() ? q.money(u"SALDO"_s) : Money();
}

Shape MovementSummaryShape(const QDate &from, const QDate &to, const QString &moneda)
{
    // Descending order prints type 'C', the charges, ahead of type 'A'.
    Shape s(u"EDOCTARES_ENC"_s, SqlText(u"SELECT * FROM WRKTIPOSCXC ORDER BY TIPO DESC"_s));
    // One row per transaction type with its count and signed total. Sign, currency test and day
    // limits agree with ReceivableBalance, so the rows add up to closing less opening balance,
    // provided WRKTIPOSCXC has a row for each type found.
    s.append(Shape(u"EDOCTARES_DET"_s,
                   SqlText(u"SELECT E.CXC_TRANSACCION, T.DESCRIPCION, E.TIPO, SUM("_s + kSigned
                           + u") AS VALOR, COUNT(*) AS CANTIDAD FROM "_s + ReceivableDocuments()
                           + u" WHERE E.FECHA >= :desde AND E.FECHA <= :hasta AND "_s + CurrencyIs(u":m"_s)
                           + u" GROUP BY E.CXC_TRANSACCION, T.DESCRIPCION, E.TIPO ORDER BY E.CXC_TRANSACCION"_s)
                       .bind(u":desde"_s, DayStart(from))
                       .bind(u":hasta"_s, DayEnd(to))
                       .bind(u":m"_s, db::storedCode(moneda))),
             {{u"TIPO"_s, u"TIPO"_s}});
    return s;
}

}  // namespace tv::receivables_reports
