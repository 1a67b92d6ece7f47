/*
 * Clears small open balances by writing, for each chosen document, a note of the opposite kind for
 * its whole balance and applying one to the other. kavAutoAjustesOperaciones lists the note types
 * that fit, kavAutoAjustesCantidad counts the documents in the range, and kavAutoAjustesGenerar
 * writes the notes. Count and generation select through the same condition, but the selection is
 * made anew each time, so the two figures can differ if balances change in between.
 */
#include "receivables/documents/autoajustes.h"

#include "core/counters.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "receivables/documents/documents.h"
#include "receivables/documents/payments.h"

using namespace Qt::StringLiterals;

namespace tv::receivables {

namespace {
// The documents of the kind and currency whose balance lies in the range.
const QString kChosen = u"FROM CXC_ENC E JOIN CXC_TRANSACCIONES T ON T.CODIGO = E.CXC_TRANSACCION "
                        "WHERE E.TIPO = :k AND RTRIM(COALESCE(T.MONEDA, '')) = :m AND E.SALDO > 0 "
                        "AND E.SALDO >= :de AND E.SALDO <= :a"_s;

// Returns the query already run and standing before its first row. Both limits are included but a
// zero balance is not: from 0 to 5 takes 0.01 and 5.00, never 0.
db::Query chosen(const db::Database &db, const QString &select, Money de, Money a, const QString &tipo,
                 const QString &moneda)
{
    db::Query q(db, select + u' ' + kChosen);
    q.bind(u":k"_s, tipo).bindCode(u":m"_s, moneda).bind(u":de"_s, de).bind(u":a"_s, a).exec();
    return q;
}

// The next number of `type`: its counter for an automatic type (skipping a
// number the type already has), else the highest number plus one.
qlonglong nextNumber(const db::Database &db, const ReceivableTransactionType &type)
{
    if (type.tipoCorrelativo == u"A"_s) {
        for (;;) {
            // A negative result means there was no counter to take. A number already in use is
            // dropped and the next one drawn, so the series can skip.
            const qlonglong n = db::takeCounter(db, u"CXC_TRANSACCIONES"_s, u"CODIGO"_s, type.codigo, u"CORRELATIVO"_s);
            if (n < 0) throw db::DbError(u"LA TRANSACCION DE AJUSTE NO EXISTE"_s);
            if (!ReceivableNumberUsed(db, type.codigo, n)) return n;
        }
    }
    // A type without documents starts at 1. The aggregate returns a row even then, so next() needs
    // no test.
    db::Query q(db, u"SELECT COALESCE(MAX(NUMERO), 0) + 1 FROM CXC_ENC WHERE CXC_TRANSACCION = :t"_s);
    q.bindCode(u":t"_s, type.codigo).exec();
    q.next();
    return q.value(0).toLongLong();
}
}  // namespace

QList<QPair<QString, QString>> kavAutoAjustesOperaciones(const db::Database &db, const QString &moneda,
                                                         const QString &tipo)
{
    // The note must be of the other side: for kind 'A' the types offered are those that are not
    // 'A', and for other kinds those that are.
    const bool credits = tipo.trimmed() == u"A"_s;
    db::Query q(db, u"SELECT CODIGO, DESCRIPCION FROM CXC_TRANSACCIONES WHERE CONDICION = 'M' AND "_s
                        + (credits ? u"TIPO <> 'A'"_s : u"TIPO = 'A'"_s)
                        + u" AND RTRIM(COALESCE(MONEDA, '')) = :m ORDER BY CODIGO"_s);
    q.bindCode(u":m"_s, moneda).exec();
    QList<QPair<QString, QString>> out;
    while (q.next()) out.append({q.trimmed(u"CODIGO"_s), q.text(u"DESCRIPCION"_s)});
    return out;
}

qlonglong kavAutoAjustesCantidad(const db::Database &db, Money de, Money a, const QString &tipo, const QString &moneda)
{
    db::Query q = chosen(db, u"SELECT COUNT(*) AS CANTIDAD"_s, de, a, tipo, moneda);
    return q.next() ? q.integer(u"CANTIDAD"_s) : 0;
}

qlonglong kavAutoAjustesGenerar(const db::Database &db, Money de, Money a, const QString &tipo, const QString &moneda,
                                const QString &usuario, const QString &tran)
{
    const bool charges = tipo.trimmed() != u"A"_s;
    const QDate today = Clock::today();
    // The notes are dated today: never in a closed month.
    const auto period = core::AccountingPeriodState(db, today);
    // A date with no period at all is refused just like a closed one.
    if (!period || *period == u"C"_s)
        throw db::DbError(u"LA FECHA DE LOS AJUSTES NO ESTA EN UN PERIODO CONTABLE ABIERTO"_s);
    // Covers the whole run: an exception anywhere below leaves before the commit, so no part of
    // the notes is kept.
    db::Transaction tx(db);
    const auto type = FindReceivableType(db, tran);
    if (!type) throw db::DbError(u"LA TRANSACCION DE AJUSTE NO EXISTE"_s);
    // A charge is adjusted by a credit note, a credit by a debit note.
    if ((type->tipo == u"A"_s) != charges) throw db::DbError(u"LA TRANSACCION DE AJUSTE NO CORRESPONDE AL TIPO"_s);
    // Notes numbered as the highest number plus one keep other writers out.
    if (type->tipoCorrelativo != u"A"_s) db::lockForNumbering(db, u"CXC_ENC"_s);

    struct Doc {
        QString movId, type, cliente;
        qlonglong numero;
        Money saldo;
    };
    // Copied out in full before anything is written, because the loop below adds rows to CXC_ENC
    // and applies amounts to the balances the query selects by.
    QList<Doc> docs;
    db::Query q =
        chosen(db, u"SELECT E.MOV_ID, E.CXC_TRANSACCION, E.NUMERO, E.CLIENTE, E.SALDO"_s, de, a, tipo, moneda);
    while (q.next())
        docs.append({q.text(u"MOV_ID"_s), q.trimmed(u"CXC_TRANSACCION"_s), q.text(u"CLIENTE"_s), q.integer(u"NUMERO"_s),
                     q.money(u"SALDO"_s)});

    for (const Doc &d : docs) {
        ReceivableDocument note;
        // Drawn inside the loop, after the previous note was saved: the highest number plus one
        // would otherwise repeat.
        note.numero = nextNumber(db, *type);
        note.transaccion = type->codigo;
        note.movId = ReceivableMovId(type->codigo, QString::number(note.numero));
        note.cliente = d.cliente;
        note.fecha = today;
        note.vence = today;
        note.tipo = charges ? u"A"_s : u"C"_s;
        note.descripcion = u"AJUSTE AUTOMATICO DE "_s + d.movId;
        note.valor = d.saldo;
        note.usuario = usuario;
        // A refusal returns false without throwing; it is made an exception here so that one
        // refused note gives up the entire run.
        if (!SaveReceivableDocument(db, note)) throw db::DbError(u"NO SE PUDO GRABAR LA NOTA DE AJUSTE"_s);

        // A credit note pays the charge; a credit pays the debit note.
        PaymentApplication app;
        app.cliente = d.cliente;
        app.valor = d.saldo;
        // The credit side is always the payment. Charge 120 with 3.25 left and credit note 8:
        // payment 8, paid 120, value 3.25. Credit 120 and debit note 8: payment 120, paid 8.
        if (charges) {
            app.paymentMovId = note.movId;
            app.paymentType = note.transaccion;
            app.paymentNumber = note.numero;
            app.paidType = d.type;
            app.paidNumber = d.numero;
        } else {
            app.paymentMovId = d.movId;
            app.paymentType = d.type;
            app.paymentNumber = d.numero;
            app.paidType = note.transaccion;
            app.paidNumber = note.numero;
        }
        // The origin names the paid document in both cases.
        app.origenTransaccion = app.paidType;
        app.origenNumero = app.paidNumber;
        if (!ApplyPayment(db, app)) throw db::DbError(u"NO SE PUDO APLICAR LA NOTA DE AJUSTE"_s);
    }
    tx.commit();
    // One note per document, so this is also the number of notes; 0 when nothing lay in the range.
    return docs.size();
}

}  // namespace tv::receivables
