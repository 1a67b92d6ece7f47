/*
 * Holds the database side of post-dated cheques: the queries behind the list, the detail and the
 * reports, and the writes that record cheques and their provisions. POSTFE_VAL in CXC_ENC mirrors
 * the amounts provisioned to a document, so adding a provision raises it, and removing one or
 * deleting its cheque lowers it by the same VALOR. Each of those three writes opens a transaction,
 * locks the cheque while it is pending, changes the mirror and the provisions together, and
 * commits last.
 */
#include "receivables/cheques/procedures.h"

#include "core/counters.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/textguard.h"

using namespace Qt::StringLiterals;

namespace tv::cheques {

namespace {
// Wraps a column or a parameter so that only its date counts. The queries wrap both sides, so a
// cheque stamped 15:00 on the last day of a range is still inside it.
QString day(const db::Database &db, const QString &expr) { return db::dateOnlyExpr(db.engine(), expr); }

// The caller must have bound the parameters already; the query runs here and its rows are handed
// back as a RowSet.
reports::RowSet rowsOf(db::Query &q)
{
    q.exec();
    return reports::RowSet::fromQuery(q);
}

// The cheque columns the list, the due list and the report share.
const QString kChequeFrom = u" FROM CXC_CHEQUESPOST_ENC E LEFT JOIN CLIENTES C ON C.CODIGO = E.CLIENTE "_s;

// Takes the row lock of a pending cheque for the rest of the transaction;
// false when the cheque is not pending (or gone).
bool lockPending(const db::Database &db, qlonglong numero)
{
    // Writes ESTADO back to itself, so no data changes; the update serves to hold the row and to
    // count it. The caller must have opened its transaction first, because the lock lasts only as
    // long as that does.
    db::Query q(db, u"UPDATE CXC_CHEQUESPOST_ENC SET ESTADO = ESTADO WHERE NUMERO = :n AND ESTADO = 'P'"_s);
    q.bind(u":n"_s, numero).exec();
    return q.rowsAffected() == 1;
}

// Moves a document's POSTFE_VAL by `delta`, a Null column counting as 0.
void moveMirror(const db::Database &db, const QString &transaccion, qlonglong numero, Money delta)
{
    // Without COALESCE, adding to a Null would give Null and lose the amount. A Null column moved
    // by 150 becomes 150, and moved back by -150 it becomes 0, not Null.
    db::Query q = db.prepareCached(
        u"UPDATE CXC_ENC SET POSTFE_VAL = COALESCE(POSTFE_VAL, 0) + :v WHERE CXC_TRANSACCION = :t AND NUMERO = :n"_s);
    q.bind(u":v"_s, delta).bindCode(u":t"_s, transaccion).bind(u":n"_s, numero).exec();
}
}  // namespace

// The option letter picks the query, and each option reads only the arguments it binds. The joins
// to the client are left joins, so a cheque whose client row is missing still appears, with a Null
// NOMBRE.
reports::RowSet kavGetPostFe(const db::Database &db, const QString &parametro, const PostFeArgs &a)
{
    const QString p = parametro.trimmed().toUpper();
    if (p == u"C"_s) {
        QString sql = u"SELECT E.NUMERO, E.CLIENTE, C.NOMBRE, E.BANCO, E.NUMERO_CH, E.FECHA, E.VALOR, E.ESTADO, "
                      "E.USUARIO"_s
                      + kChequeFrom + u"WHERE "_s + day(db, u"E.FECHA"_s) + u" BETWEEN "_s + day(db, u":fi"_s)
                      + u" AND "_s + day(db, u":ff"_s) + u" AND E.MONEDA = :m"_s;
        const bool everyState = a.estado.trimmed().toUpper() == u"T"_s;
        const bool everyBank = a.banco.trimmed() == u"TODOS LOS BANCOS"_s;
        const bool everyClient = a.cliente.trimmed().isEmpty();
        if (!everyState) sql += u" AND E.ESTADO = :e"_s;
        if (!everyBank) sql += u" AND RTRIM(E.BANCO) = :b"_s;
        if (!everyClient) sql += u" AND LOWER(E.CLIENTE) = LOWER(:c)"_s;
        db::Query q(db, sql + u" ORDER BY E.FECHA, E.NUMERO"_s);
        q.bind(u":fi"_s, a.fechaInicial).bind(u":ff"_s, a.fechaFinal).bindCode(u":m"_s, a.moneda);
        if (!everyState) q.bind(u":e"_s, a.estado.trimmed().toUpper());
        if (!everyBank) q.bindCode(u":b"_s, a.banco);
        if (!everyClient) q.bindCode(u":c"_s, a.cliente);
        return rowsOf(q);
    }
    if (p == u"A"_s) {
        db::Query q(db, u"SELECT E.CLIENTE, C.NOMBRE, E.BANCO, E.MONEDA, E.FECHA, E.VALOR, E.NUMERO_CH, E.ESTADO"_s
                            + kChequeFrom + u"WHERE E.NUMERO = :n"_s);
        q.bind(u":n"_s, a.numero);
        return rowsOf(q);
    }
    if (p == u"D"_s) {
        // ABONO: what the cheque's provisions take of it, in its currency.
        db::Query q(db,
                    u"SELECT D.CXC_TRANSACCION, T.DESCRIPCION, D.CXC_NUMERO, D.MONEDA, D.VALOR, D.TASA, D.TOTAL, "
                    "D.IDTABLA, (SELECT SUM(X.TOTAL) FROM CXC_CHEQUESPOST_DET X WHERE X.NUMERO = D.NUMERO) AS ABONO "
                    "FROM CXC_CHEQUESPOST_DET D LEFT JOIN CXC_TRANSACCIONES T ON T.CODIGO = D.CXC_TRANSACCION "
                    "WHERE D.NUMERO = :n ORDER BY D.IDTABLA"_s);
        q.bind(u":n"_s, a.numero);
        return rowsOf(q);
    }
    if (p == u"G"_s) {
        // Uses "up to and including" the day, so pending cheques whose date has already passed are
        // listed too; option H below takes the exact day only.
        db::Query q(db, u"SELECT E.NUMERO, E.CLIENTE, C.NOMBRE, E.BANCO, E.NUMERO_CH, E.FECHA, E.VALOR, E.MONEDA"_s
                            + kChequeFrom + u"WHERE E.ESTADO = 'P' AND E.MONEDA = :m AND "_s + day(db, u"E.FECHA"_s)
                            + u" <= "_s + day(db, u":ff"_s) + u" ORDER BY E.FECHA, E.NUMERO"_s);
        q.bindCode(u":m"_s, a.moneda).bind(u":ff"_s, a.fechaFinal);
        return rowsOf(q);
    }
    if (p == u"H"_s || p == u"I"_s || p == u"J"_s) {
        // 'H' the pending cheques to deposit on a day, 'I' every pending one,
        // 'J' every cheque received between two days.
        QString sql = u"SELECT E.FECHA_RECEPCION, E.FECHA, E.CLIENTE, C.NOMBRE, E.BANCO, E.NUMERO_CH, E.VALOR"_s
                      + kChequeFrom + u"WHERE E.MONEDA = :m"_s;
        if (p == u"H"_s) sql += u" AND E.ESTADO = 'P' AND "_s + day(db, u"E.FECHA"_s) + u" = "_s + day(db, u":ff"_s);
        if (p == u"I"_s) sql += u" AND E.ESTADO = 'P'"_s;
        if (p == u"J"_s)
            sql += u" AND "_s + day(db, u"E.FECHA_RECEPCION"_s) + u" BETWEEN "_s + day(db, u":fi"_s) + u" AND "_s
                   + day(db, u":ff"_s);
        db::Query q(db, sql + u" ORDER BY E.FECHA, E.NUMERO"_s);
        q.bindCode(u":m"_s, a.moneda);
        if (p != u"I"_s) q.bind(u":ff"_s, a.fechaFinal);
        if (p == u"J"_s) q.bind(u":fi"_s, a.fechaInicial);
        return rowsOf(q);
    }
    throw db::DbError(u"ERROR EN LA BASE DE DATOS"_s, u"kavGetPostFe: opcion desconocida "_s + parametro);
}

// Returns the new number, or 0 without inserting when the series CPOS gives none. The dates are
// checked before the transaction opens, so a date refused there does not reach the numbering.
qlonglong RegisterPostDatedCheque(const db::Database &db, const PostDatedCheque &c)
{
    db::checkedDate(c.fecha);
    db::checkedDate(c.fechaRecepcion);
    db::Transaction tx(db);
    const qlonglong numero = core::kavCorrelativos(db, u"CPOS"_s);
    if (numero <= 0) return 0;
    db::Query q(db, u"INSERT INTO CXC_CHEQUESPOST_ENC(NUMERO,CLIENTE,BANCO,NUMERO_CH,FECHA,VALOR,FECHA_OP,ESTADO,"
                    "MONEDA,USUARIO,FECHA_RECEPCION) VALUES(:n,:c,:b,:ch,:f,:v,:op,'P',:m,:u,:r)"_s);
    // A new cheque is stored as 'P', the state lockPending looks for, so provisions can be added
    // at once. FECHA_OP takes the time of recording, apart from the deposit and reception dates
    // the user entered.
    q.bind(u":n"_s, numero)
        .bindCode(u":c"_s, c.cliente)
        .bind(u":b"_s, c.banco)
        .bind(u":ch"_s, c.numeroCh)
        .bind(u":f"_s, c.fecha)
        .bind(u":v"_s, c.valor)
        .bind(u":op"_s, Clock::now())
        .bindCode(u":m"_s, c.moneda)
        .bind(u":u"_s, c.usuario)
        .bind(u":r"_s, c.fechaRecepcion)
        .exec();
    tx.commit();
    return numero;
}

// Returns false, with nothing changed, when the cheque is not pending or does not exist. The lock
// comes before the reads, so AddProvision and RemoveProvision, which take the same lock, cannot
// alter the provisions in between.
bool DeletePostDatedCheque(const db::Database &db, qlonglong numero, const QString &usuario)
{
    db::Transaction tx(db);
    if (!lockPending(db, numero)) return false;
    db::Query head(db, u"SELECT CLIENTE, BANCO, NUMERO_CH, VALOR FROM CXC_CHEQUESPOST_ENC WHERE NUMERO = :n"_s);
    head.bind(u":n"_s, numero).exec();
    if (!head.next()) return false;
    struct Line {
        QString transaccion;
        qlonglong documento;
        Money valor;
    };
    // The provisions are collected before anything is deleted, since their amounts are needed to
    // lower the documents. Provisions of 100 and 40 move their documents by -100 and -40.
    QList<Line> lines;
    db::Query det(db, u"SELECT CXC_TRANSACCION, CXC_NUMERO, VALOR FROM CXC_CHEQUESPOST_DET WHERE NUMERO = :n "
                      "ORDER BY IDTABLA"_s);
    det.bind(u":n"_s, numero).exec();
    while (det.next())
        lines.append({det.text(u"CXC_TRANSACCION"_s), det.integer(u"CXC_NUMERO"_s), det.money(u"VALOR"_s)});
    // Documents first, then the provisions, the audit row and the cheque.
    for (const Line &l : lines) moveMirror(db, l.transaccion, l.documento, -l.valor);
    db::Query del(db, u"DELETE FROM CXC_CHEQUESPOST_DET WHERE NUMERO = :n"_s);
    del.bind(u":n"_s, numero).exec();
    // The text is built from the header row read above, because the cheque itself is deleted next.
    // The log row belongs to the same transaction, so it is committed only together with the
    // deletion.
    db::Query log(db, u"INSERT INTO SQL_LOGS(REF1,REF2,USUARIO,FECHA,ISQL) VALUES('CHEPOS',:c,:u,:f,:s)"_s);
    log.bind(u":c"_s, head.text(u"CLIENTE"_s))
        .bind(u":u"_s, usuario)
        .bind(u":f"_s, Clock::now())
        .bind(u":s"_s, u"EL USUARIO ELIMINO EL CHEQUE "_s + head.text(u"NUMERO_CH"_s) + u" DEL BANCO "_s
                           + head.trimmed(u"BANCO"_s) + u" Y VALOR "_s + PlainAmount(head.money(u"VALOR"_s)))
        .exec();
    db::Query enc(db, u"DELETE FROM CXC_CHEQUESPOST_ENC WHERE NUMERO = :n"_s);
    enc.bind(u":n"_s, numero).exec();
    tx.commit();
    return true;
}

// One differing row is enough, hence the LIMIT. A cheque without provisions gives false, and a
// Null MONEDA does not count as different, because SQL does not match Null with <>.
bool ProvisionedInOtherCurrency(const db::Database &db, qlonglong numero, const QString &moneda)
{
    db::Query q(db, u"SELECT 1 FROM CXC_CHEQUESPOST_DET WHERE NUMERO = :n AND MONEDA <> :m LIMIT 1"_s);
    q.bind(u":n"_s, numero).bindCode(u":m"_s, moneda).exec();
    return q.next();
}

// Stores the amounts as the caller worked them out; valor, tasa and total are not recalculated
// here. False means the cheque is no longer pending and nothing was written.
bool AddProvision(const db::Database &db, const Provision &p)
{
    db::Transaction tx(db);
    if (!lockPending(db, p.cheque)) return false;
    db::Query q(db, u"INSERT INTO CXC_CHEQUESPOST_DET(NUMERO,CXC_TRANSACCION,CXC_NUMERO,MONEDA,VALOR,TASA,TOTAL) "
                    "VALUES(:n,:t,:d,:m,:v,:r,:x)"_s);
    q.bind(u":n"_s, p.cheque)
        .bindCode(u":t"_s, p.transaccion)
        .bind(u":d"_s, p.documento)
        .bindCode(u":m"_s, p.moneda)
        .bind(u":v"_s, p.valor)
        .bind(u":r"_s, p.tasa)
        .bind(u":x"_s, p.total)
        .exec();
    // The mirror moves by valor, not by total: with valor 100, tasa 7.5 and total 750 the document
    // gains 100. Removal takes back the same column, so the two must keep using VALOR.
    moveMirror(db, p.transaccion, p.documento, p.valor);
    tx.commit();
    return true;
}

bool RemoveProvision(const db::Database &db, qlonglong cheque, qlonglong idtabla)
{
    db::Transaction tx(db);
    if (!lockPending(db, cheque)) return false;
    // Asks for the cheque as well as the row id, because the lock covers only that cheque; an id
    // belonging to another one finds nothing and returns false. A provision already removed ends
    // the same way, so its document is not lowered twice.
    db::Query q(db, u"SELECT CXC_TRANSACCION, CXC_NUMERO, VALOR FROM CXC_CHEQUESPOST_DET "
                    "WHERE IDTABLA = :i AND NUMERO = :n"_s);
    q.bind(u":i"_s, idtabla).bind(u":n"_s, cheque).exec();
    if (!q.next()) return false;
    moveMirror(db, q.text(u"CXC_TRANSACCION"_s), q.integer(u"CXC_NUMERO"_s), -q.money(u"VALOR"_s));
    db::Query del(db, u"DELETE FROM CXC_CHEQUESPOST_DET WHERE IDTABLA = :i"_s);
    del.bind(u":i"_s, idtabla).exec();
    tx.commit();
    return true;
}

// Drops the zeros that carry no value: 1500.0000 becomes 1500 and 12.5000 becomes 12.5.
QString PlainAmount(Money m)
{
    QString s = m.toString(4);
    // Zeros are cut only when there is a decimal point; otherwise a whole 1500 would shrink to 15.
    if (s.contains(u'.')) {
        while (s.endsWith(u'0')) s.chop(1);
        if (s.endsWith(u'.')) s.chop(1);
    }
    return s;
}

}  // namespace tv::cheques
