/*
 * Reads a client's credit documents, lets the caller mark them paid or unpaid in memory, and
 * writes the changed balances back. Each document carries its amounts twice, as working values and
 * as read, and the write uses the read ones to detect a row that has changed in the meantime.
 */
#include "reports/receivables/historia.h"

using namespace Qt::StringLiterals;

namespace tv::receivables_reports {

void CreditDocument::settle()
{
    // With valor 500, abono 200 and saldo 300 this gives abono 500 and saldo 0. The read amounts
    // stay untouched for the later comparison.
    saldo = Money();
    abono = valor;
    marked = true;
}

void CreditDocument::unsettle()
{
    // The whole valor is owed again: 500 gives saldo 500 and abono 0, even if 200 had been paid
    // when the document was read.
    saldo = valor;
    abono = Money();
    marked = true;
}

QList<CreditDocument> ClientCreditDocuments(const db::Database &db, const QString &movHeaderTable,
                                            const QString &cliente, const QDate &del, const QDate &al)
{
    db::Query q = db.prepare(u"SELECT TRANSACCION, NUMERO, FECHA, VALOR, ABONO, SALDO FROM "_s
                             + db::checkedIdentifier(movHeaderTable)
                             + u" WHERE CLIENTE = :c AND FECHA >= :del AND FECHA < :al AND CONTCRED = 2 "
                               "ORDER BY NUMERO, TRANSACCION"_s);
    // The upper bound is the day after `al`, exclusive, so documents stamped at any time on the
    // last day are included.
    q.bindCode(u":c"_s, cliente).bind(u":del"_s, del).bind(u":al"_s, al.addDays(1)).exec();
    QList<CreditDocument> out;
    while (q.next()) {
        CreditDocument d;
        d.transaccion = q.text(0);
        d.numero = q.integer(u"NUMERO"_s);
        d.fecha = q.date(u"FECHA"_s);
        d.valor = q.money(u"VALOR"_s);
        d.abono = d.readAbono = q.money(u"ABONO"_s);
        d.saldo = d.readSaldo = q.money(u"SALDO"_s);
        out.append(d);
    }
    return out;
}

QList<qlonglong> WriteDocumentBalances(const db::Database &db, const QString &movHeaderTable,
                                       const QList<CreditDocument> &documents)
{
    const QString t = db::checkedIdentifier(movHeaderTable);
    // The read amounts are compared within half their last place: the
    // embedded engine keeps them as binary fractions.
    db::Query q =
        db.prepare(u"UPDATE "_s + t
                   + u" SET ABONO = :abono, SALDO = :saldo WHERE TRANSACCION = :t AND NUMERO = :n "
                     "AND ABS(COALESCE(ABONO, 0) - :ra) < 0.00005 AND ABS(COALESCE(SALDO, 0) - :rs) < 0.00005"_s);
    QList<qlonglong> skipped;
    db::Transaction tx(db);
    for (const CreditDocument &d : documents) {
        if (!d.marked) continue;
        q.bind(u":abono"_s, d.abono)
            .bind(u":saldo"_s, d.saldo)
            .bindCode(u":t"_s, d.transaccion)
            .bind(u":n"_s, d.numero)
            .bind(u":ra"_s, d.readAbono)
            .bind(u":rs"_s, d.readSaldo)
            .exec();
        // No row matched: the stored amounts differ from those read, or the document is gone. A
        // stored saldo of 300.01 against 300.00 read is skipped, while a difference of 0.00001
        // passes. The other documents are still committed.
        if (q.rowsAffected() == 0) skipped.append(d.numero);
    }
    tx.commit();
    return skipped;
}

QList<core::PickRow> ClientPickRows(const db::Database &db)
{
    db::Query q = db.prepare(u"SELECT CODIGO, NOMBRE FROM CLIENTES ORDER BY CODIGO"_s);
    q.exec();
    QList<core::PickRow> rows;
    while (q.next()) rows.append({q.trimmed(u"CODIGO"_s), q.text(u"NOMBRE"_s)});
    return rows;
}

}  // namespace tv::receivables_reports
