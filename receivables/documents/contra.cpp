/*
 * Finds the charges of a client that can still take a payment password and stamps one password on
 * a chosen set of them. The conditions of the SELECT stand again in the UPDATE, so a charge listed
 * earlier is tested afresh when it is stamped; a change to one must be made in the other.
 */
#include "receivables/documents/contra.h"

namespace tv::receivables {

QList<EligibleCharge> EligibleCharges(const db::Database &db, const QString &client)
{
    db::Query q(db, QStringLiteral("SELECT CE.MOV_ID, CT.DESCRIPCION, CE.NUMERO, CE.FECHA, CE.VALOR, CE.SALDO "
                                   "FROM CXC_ENC AS CE, CXC_TRANSACCIONES AS CT "
                                   "WHERE CE.CXC_TRANSACCION = CT.CODIGO AND CE.TIPO = 'C' AND CE.SALDO > 0 "
                                   "AND (CE.CONTRASENA IS NULL OR CE.CONTRASENA = 0) AND CE.CLIENTE = :c "
                                   "ORDER BY CE.MOV_ID"));
    q.bindCode(QStringLiteral(":c"), client).exec();
    QList<EligibleCharge> out;
    while (q.next())
        out.append({q.text(QStringLiteral("MOV_ID")), q.text(QStringLiteral("DESCRIPCION")),
                    q.integer(QStringLiteral("NUMERO")), q.date(QStringLiteral("FECHA")),
                    q.money(QStringLiteral("VALOR")), q.money(QStringLiteral("SALDO"))});
    return out;
}

bool StampPassword(const db::Database &db, const QString &client, const QStringList &movIds, qlonglong number,
                   const QDate &emission, const QDate &collection)
{
    db::Transaction tx(db);
    db::Query q(db, QStringLiteral("UPDATE CXC_ENC SET CONTRASENA = :n, FECHA_CONTRASENA = :e, FECHA_PAGO = :p "
                                   "WHERE MOV_ID = :id AND TIPO = 'C' AND SALDO > 0 "
                                   "AND (CONTRASENA IS NULL OR CONTRASENA = 0) AND CLIENTE = :c"));
    for (const QString &id : movIds) {
        q.bind(QStringLiteral(":n"), number).bind(QStringLiteral(":e"), emission).bind(QStringLiteral(":p"), collection);
        q.bind(QStringLiteral(":id"), id).bindCode(QStringLiteral(":c"), client).exec();
        // No row changed means the charge is no longer eligible. Returning without the commit
        // drops the stamps of the ids before it: with three ids and the second one stale, the
        // first is not kept either.
        if (q.rowsAffected() != 1) return false;
    }
    tx.commit();
    return true;
}

}  // namespace tv::receivables
