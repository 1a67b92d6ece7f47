/*
 * Looks up and checks what a due cheque needs before it becomes a receipt, and then writes that
 * receipt. The small functions read the currency's applying transaction, turn typed text into a
 * receipt number, and test the receipt's date order and the deposit slip. ApplyPostDatedCheque
 * runs none of those checks except the slip's, which it meets when registering the slip, so a
 * caller makes the others first. Its writes share one transaction that is committed at the very
 * end, so leaving earlier by return or exception keeps none of them.
 */
#include "receivables/cheques/application.h"

#include "core/helpers.h"
#include "platform/db/clock.h"
#include "platform/db/textguard.h"
#include "receivables/documents/documents.h"
#include "receivables/documents/payments.h"
#include "receivables/documents/procedures.h"

using namespace Qt::StringLiterals;

namespace tv::cheques {

QString ApplyingTransaction(const db::Database &db, const QString &moneda)
{
    db::Query q(db, u"SELECT COALESCE(CH_POSTFECHADOS, '') AS TRANS FROM MONEDAS WHERE CODIGO = :m"_s);
    q.bindCode(u":m"_s, moneda).exec();
    return q.next() ? q.trimmed(u"TRANS"_s) : QString();
}

// Rounding comes before the range test, so a typed 32767.4 gives 32767 while 32767.5 rounds to
// 32768 and yields nothing.
std::optional<qlonglong> ReceiptNumber16(const QString &typed)
{
    const Money n = core::ParseAmount(typed).roundedEven(0);
    const qlonglong v = n.integerPart();
    if (v < -32768 || v > 32767) return std::nullopt;
    return v;
}

bool LaterDocumentBelow(const db::Database &db, const QString &code, qlonglong numero, const QDate &fecha)
{
    db::Query q(db, u"SELECT 1 FROM CXC_ENC WHERE CXC_TRANSACCION = :t AND NUMERO < :n AND FECHA > :f LIMIT 1"_s);
    // The bound is 23:59:00 of the day, so a lower-numbered document of the same day counts as
    // later only when its time is past that minute.
    q.bindCode(u":t"_s, code).bind(u":n"_s, numero).bind(u":f"_s, QDateTime(fecha, QTime(23, 59))).exec();
    return q.next();
}

QString SlipRefusal(const db::Database &db, const QString &cuenta, const QString &slip)
{
    // Text that is no number makes the account 0 through toLongLong. The slip keeps only its
    // integer part and is not rounded as a receipt number is; the registration in
    // ApplyPostDatedCheque converts both the same way, so check and registration see equal values.
    return receivables::kavGetBancosDepositos(db, u"01"_s, cuenta.toLongLong(), core::ParseAmount(slip).integerPart())
        .Error;
}

ApplyOutcome ApplyPostDatedCheque(const db::Database &db, const ChequeApplication &a)
{
    db::Transaction tx(db);
    // The cheque stays locked and pending until this receipt is written.
    db::Query lock(db, u"UPDATE CXC_CHEQUESPOST_ENC SET ESTADO = 'D' WHERE NUMERO = :n AND ESTADO = 'P'"_s);
    lock.bind(u":n"_s, a.cheque).exec();
    // Test and change of ESTADO are one statement, so when two runs take the same cheque only one
    // updates a row; the other gets 0 and leaves before writing anything.
    if (lock.rowsAffected() != 1) return {ApplyOutcome::NotPending, {}};

    // This key ties the receipt, its applications and its means of payment together: transaction
    // "XX" with receipt 15 gives "XX-15".
    const QString movId = a.transaccion + u'-' + QString::number(a.recibo);
    // The receipt first, unapplied: each application below raises its ABONO.
    db::Query receipt(db, u"INSERT INTO CXC_ENC(MOV_ID,CXC_TRANSACCION,NUMERO,CLIENTE,FECHA,TIPO,VALOR,ABONO,SALDO,"
                          "USUARIO,FECHA_INGRESO) VALUES(:id,:t,:n,:c,:f,'A',:v,0,:s,:u,:ing)"_s);
    // ABONO starts at 0 and SALDO at the full value. FECHA is the date chosen for the receipt,
    // FECHA_INGRESO the moment of entry.
    receipt.bind(u":id"_s, movId)
        .bindCode(u":t"_s, a.transaccion)
        .bind(u":n"_s, a.recibo)
        .bindCode(u":c"_s, a.cliente)
        .bind(u":f"_s, db::checkedDate(a.fecha))
        .bind(u":v"_s, a.valor)
        .bind(u":s"_s, a.valor)
        .bind(u":u"_s, a.usuario)
        .bind(u":ing"_s, Clock::now())
        .exec();

    struct Line {
        QString transaccion;
        qlonglong numero;
        Money valor;
    };
    // The provisioned lines are read to the end before the first is applied, so no writes run in
    // the middle of the fetch.
    QList<Line> lines;
    db::Query det(db, u"SELECT CXC_TRANSACCION, CXC_NUMERO, VALOR FROM CXC_CHEQUESPOST_DET WHERE NUMERO = :n "
                      "ORDER BY IDTABLA"_s);
    det.bind(u":n"_s, a.cheque).exec();
    while (det.next())
        lines.append({det.trimmed(u"CXC_TRANSACCION"_s), det.integer(u"CXC_NUMERO"_s), det.money(u"VALOR"_s)});
    for (const Line &l : lines) {
        receivables::PaymentApplication app;
        app.paymentMovId = movId;
        app.paymentType = a.transaccion;
        app.paymentNumber = a.recibo;
        app.cliente = a.cliente;
        app.paidType = l.transaccion;
        app.paidNumber = l.numero;
        app.valor = l.valor;
        // One missing document abandons the whole cheque: the exception leaves before the commit,
        // which also undoes the lines already applied and the change to 'D'.
        if (!receivables::ApplyPayment(db, app))
            throw db::DbError(u"EL DOCUMENTO PROVISIONADO YA NO EXISTE"_s,
                              l.transaccion + u'-' + QString::number(l.numero));
        // Applied: no longer promised by a pending cheque.
        db::Query mirror = db.prepareCached(u"UPDATE CXC_ENC SET POSTFE_VAL = COALESCE(POSTFE_VAL, 0) - :v "
                                            "WHERE CXC_TRANSACCION = :t AND NUMERO = :n"_s);
        mirror.bind(u":v"_s, l.valor).bindCode(u":t"_s, l.transaccion).bind(u":n"_s, l.numero).exec();
    }

    db::Query means(db, u"INSERT INTO CXC_PAGOS(MOV_ID,CXC_TRANSACCION,NUMERO,TIPO_PAGO,BANCO,NUMERO_EX,MONEDA,TASA,"
                        "VALOR,TOTAL,NUMERO_DEPOSITO) VALUES(:id,:t,:n,'CH',:b,:ch,:m,:r,:v,:x,0)"_s);
    // VALOR stays in the cheque's currency and TOTAL is that value times the rate: 100 at a rate
    // of 36.50 stores 3650.
    means.bind(u":id"_s, movId)
        .bindCode(u":t"_s, a.transaccion)
        .bind(u":n"_s, a.recibo)
        .bind(u":b"_s, a.banco)
        .bind(u":ch"_s, a.numeroCh)
        .bindCode(u":m"_s, a.moneda)
        .bind(u":r"_s, a.tasa)
        .bind(u":v"_s, a.valor)
        .bind(u":x"_s, a.tasa * a.valor)
        .exec();
    const QString refused = receivables::kavGetBancosDepositos(db, u"02"_s, a.cuenta.toLongLong(),
                                                               core::ParseAmount(a.boleta).integerPart(), a.transaccion,
                                                               a.recibo, a.usuario)
                                .Error;
    if (!refused.isEmpty()) return {ApplyOutcome::SlipRefused, refused};  // rolled back whole
    tx.commit();
    return {};
}

}  // namespace tv::cheques
