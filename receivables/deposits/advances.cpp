/*
 * Serves the client advances held in CXC_ANTICIPOS: it lists them, tests and carries out their
 * application to a client, records new ones and deletes pending ones. kavGetAnticipos picks the
 * path from a one-letter option and answers with rows, so ordinary refusals come back as data and
 * not as exceptions. An advance starts as 'P' and becomes 'A' when it is applied, and each writer
 * tests that state or the slip number inside its own transaction. A return before the commit
 * leaves the database as it was, which is why the refusals can come in the middle of the work.
 */
#include "receivables/deposits/advances.h"

#include "core/counters.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/rows.h"
#include "platform/db/textguard.h"
#include "platform/format/format.h"
#include "receivables/documents/documents.h"
#include "receivables/documents/paymentmeans.h"

namespace tv::deposits {

using reports::RowSet;

namespace {

const QString kError = QStringLiteral("ERROR");
const QString kErrDesc = QStringLiteral("ERRDESC");

// Builds the one-row reply of options 'A' and 'B' and of an unknown option. CORR is added on
// request alone, so the reply to an application has two columns and the reply to the test has
// three.
RowSet answer(int error, const QString &text, const QString &corr = {}, bool withCorr = false)
{
    QStringList columns{kError, kErrDesc};
    QList<QVariant> values{error, text};
    if (withCorr) {
        columns << QStringLiteral("CORR");
        values << corr;
    }
    RowSet r(columns);
    r.addRow(values);
    return r;
}

RowSet list(const db::Database &db, const AnticiposCall &c)
{
    // Whole days: from the first day's start to the start of the day after the last.
    QString sql = QStringLiteral(
        "SELECT A.NUMERO, A.FECHA, COALESCE(B.BANCO, A.BANCO) AS BANCO, A.AGENCIA, A.CUENTA, A.BOLETA, A.CHEQUES, "
        "A.EFECTIVO, A.TOTAL, A.USUARIO, A.ESTADO FROM CXC_ANTICIPOS A LEFT JOIN BANCOS B ON B.CODIGO = A.BANCO "
        "WHERE A.FECHA >= :desde AND A.FECHA < :hasta AND A.MONEDA = :m");
    const QString estado = c.estado.trimmed();
    const QString agencia = c.agencia.trimmed();
    // The state and agency conditions join the SQL under the same tests that bind them further
    // down. Change both places together, or a placeholder is left without a value or a value
    // without a placeholder.
    if (estado != QStringLiteral("T")) sql += QStringLiteral(" AND A.ESTADO = :e");
    if (!agencia.isEmpty()) sql += QStringLiteral(" AND TRIM(A.AGENCIA) = :a");
    db::Query q(db, sql + QStringLiteral(" ORDER BY A.FECHA, A.NUMERO"));
    // From 1 to 31 March the bounds are 1 March and 1 April, the second excluded, so a FECHA that
    // carries a time on 31 March is still found.
    q.bind(QStringLiteral(":desde"), c.fechaInicial)
        .bind(QStringLiteral(":hasta"), c.fechaFinal.addDays(1))
        .bindCode(QStringLiteral(":m"), c.moneda);
    if (estado != QStringLiteral("T")) q.bind(QStringLiteral(":e"), estado);
    if (!agencia.isEmpty()) q.bind(QStringLiteral(":a"), agencia);
    q.exec();
    // The values are added by position, so these names must keep the order of the SELECT; the
    // window's grid relies on the same order.
    RowSet rows({QStringLiteral("NUMERO"), QStringLiteral("FECHA"), QStringLiteral("BANCO"), QStringLiteral("AGENCIA"),
                 QStringLiteral("CUENTA"), QStringLiteral("BOLETA"), QStringLiteral("CHEQUES"),
                 QStringLiteral("EFECTIVO"), QStringLiteral("TOTAL"), QStringLiteral("USUARIO"),
                 QStringLiteral("ESTADO")});
    while (q.next())
        rows.addRow({q.integer(0), q.date(QStringLiteral("FECHA")), q.text(2), q.text(3), q.text(4), q.text(5),
                     QVariant::fromValue(q.money(6)), QVariant::fromValue(q.money(7)), QVariant::fromValue(q.money(8)),
                     q.text(9), q.text(10)});
    return rows;
}

// There is no start date: an advance of any earlier day is listed as long as its state is 'P'. The
// sort uses the same COALESCE as the BANCO column, so rows without a bank record are ordered by
// the code they show.
RowSet pending(const db::Database &db, const AnticiposCall &c)
{
    db::Query q(db,
                QStringLiteral("SELECT COALESCE(B.BANCO, A.BANCO) AS BANCO, A.CUENTA, A.FECHA, A.BOLETA, A.EFECTIVO, "
                               "A.CHEQUES, A.TOTAL, A.USUARIO, A.AGENCIA, A.FECHA_OP FROM CXC_ANTICIPOS A "
                               "LEFT JOIN BANCOS B ON B.CODIGO = A.BANCO "
                               "WHERE A.ESTADO = 'P' AND A.MONEDA = :m AND A.FECHA < :hasta "
                               "ORDER BY COALESCE(B.BANCO, A.BANCO), A.CUENTA, A.FECHA, A.NUMERO"));
    q.bindCode(QStringLiteral(":m"), c.moneda).bind(QStringLiteral(":hasta"), c.fechaFinal.addDays(1)).exec();
    RowSet rows({QStringLiteral("BANCO"), QStringLiteral("CUENTA"), QStringLiteral("FECHA"), QStringLiteral("BOLETA"),
                 QStringLiteral("EFECTIVO"), QStringLiteral("CHEQUES"), QStringLiteral("TOTAL"),
                 QStringLiteral("USUARIO"), QStringLiteral("AGENCIA"), QStringLiteral("FECHA_OP"),
                 QStringLiteral("REPORTDATE")});
    // Read once before the loop, so every row of one report carries the same REPORTDATE.
    const QDateTime now = Clock::now();
    while (q.next())
        rows.addRow({q.text(0), q.text(1), q.date(QStringLiteral("FECHA")), q.text(3), QVariant::fromValue(q.money(4)),
                     QVariant::fromValue(q.money(5)), QVariant::fromValue(q.money(6)), q.text(7), q.text(8),
                     q.dateTime(QStringLiteral("FECHA_OP")), now});
    return rows;
}

/// The pending advance, and the receipt type of its currency.
struct Applicable {
    QString error;  // empty when it can be applied
    QString banco, cuenta, moneda, boleta;
    Money total;
    // Holds a value whenever error is empty; the callers dereference it on that condition alone.
    std::optional<receivables::ReceivableTransactionType> type;
};

// Reads the advance and decides whether it may be applied, without changing or claiming anything.
// Option 'A' uses it to answer the window, and apply() runs it again inside its transaction
// because the state may have changed since then.
Applicable applicable(const db::Database &db, int numero)
{
    Applicable a;
    // The left join keeps an advance whose currency has no MONEDAS row, so a missing currency is
    // refused as a missing receipt type and not as a missing advance.
    db::Query q(db, QStringLiteral("SELECT A.BANCO, A.CUENTA, A.MONEDA, A.BOLETA, A.TOTAL, A.ESTADO, M.CH_ANTICIPOS "
                                   "FROM CXC_ANTICIPOS A LEFT JOIN MONEDAS M ON M.CODIGO = A.MONEDA "
                                   "WHERE A.NUMERO = :n"));
    q.bind(QStringLiteral(":n"), numero).exec();
    if (!q.next()) {
        a.error = QStringLiteral("NO EXISTE EL ANTICIPO No. ") + QString::number(numero);
        return a;
    }
    if (q.trimmed(QStringLiteral("ESTADO")) != QStringLiteral("P")) {
        a.error = QStringLiteral("EL ANTICIPO YA FUE APLICADO");
        return a;
    }
    a.banco = q.trimmed(QStringLiteral("BANCO"));
    a.cuenta = q.trimmed(QStringLiteral("CUENTA"));
    a.moneda = q.trimmed(QStringLiteral("MONEDA"));
    a.boleta = q.trimmed(QStringLiteral("BOLETA"));
    a.total = q.money(QStringLiteral("TOTAL"));
    const QString code = q.trimmed(QStringLiteral("CH_ANTICIPOS"));
    // A currency without a code and a code without a receipt type both leave the type empty and
    // end in the same refusal.
    if (!code.isEmpty()) a.type = receivables::FindReceivableType(db, code);
    if (!a.type) a.error = QStringLiteral("NO EXISTE UNA TRANSACCION PARA APLICAR ANTICIPOS EN LA MONEDA ") + a.moneda;
    return a;
}

const QString kNumberTaken =
    QStringLiteral("EL NUMERO DE TRANSACCION QUE DESEA INGRESAR YA EXISTE, POR FAVOR INGRESE OTRO NUMERO");

// Applies an advance in one transaction: it tests the request, claims the advance, settles the
// receipt number, inserts the receipt and its means, then writes client and receipt back to the
// advance. Each refusal returns before the commit, which also undoes the claim.
RowSet apply(const db::Database &db, const AnticiposCall &c)
{
    using namespace receivables;
    // These three live outside the try block because the handler needs them to tell a clash of
    // receipt numbers from other database errors.
    QString movId;
    QString code;
    qlonglong numero = 0;
    try {
        db::Transaction tx(db);
        const Applicable a = applicable(db, c.numero);
        if (!a.error.isEmpty()) return answer(1, a.error);
        if (!db::FindRowText(db, QStringLiteral("CLIENTES"), c.cliente, QStringLiteral("NOMBRE")))
            return answer(1, QStringLiteral("CODIGO DE CLIENTE INVALIDO"));
        if (!c.fecha.isValid()) return answer(1, QStringLiteral("INGRESE UNA FECHA VALIDA"));
        code = a.type->codigo;
        // Claimed first: a second application of the same advance waits here
        // and then finds it applied.
        db::Query claim(db, QStringLiteral("UPDATE CXC_ANTICIPOS SET ESTADO = 'A' WHERE NUMERO = :n AND ESTADO = 'P'"));
        claim.bind(QStringLiteral(":n"), c.numero).exec();
        if (claim.rowsAffected() != 1) return answer(1, QStringLiteral("EL ANTICIPO YA FUE APLICADO"));
        // Type "A" numbers its own receipts from a counter, and the number sent by the caller is
        // then ignored. With other types the caller's number is used as it came.
        if (a.type->tipoCorrelativo == QStringLiteral("A")) {
            // Taken inside the transaction: a refusal below gives it back.
            numero = db::takeCounter(db, QStringLiteral("CXC_TRANSACCIONES"), QStringLiteral("CODIGO"), code,
                                     QStringLiteral("CORRELATIVO"));
        } else {
            numero = c.correlativo;
        }
        // Catches a typed number of zero or less as well as a counter that gave no positive
        // number.
        if (numero <= 0) return answer(1, QStringLiteral("INGRESE UN CORRELATIVO CORRECTO"));
        if (ReceivableNumberUsed(db, code, numero)) return answer(1, kNumberTaken);

        ReceivableDocument doc;
        doc.movId = ReceivableMovId(code, QString::number(numero));
        doc.transaccion = code;
        doc.numero = numero;
        doc.cliente = c.cliente;
        doc.fecha = c.fecha;
        // The receipt falls due on its own date.
        doc.vence = c.fecha;
        doc.tipo = QStringLiteral("A");
        doc.descripcion =
            QStringLiteral("ANTICIPO No. ") + QString::number(c.numero) + QStringLiteral(" BOLETA ") + a.boleta;
        doc.valor = a.total;
        doc.usuario = c.usuario;
        // Set just before the insert, so an error raised by any earlier step finds it empty and is
        // passed on unchanged.
        movId = doc.movId;
        InsertReceivableDocument(db, doc);

        // The deposit the advance was is the receipt's means.
        PaymentMeansLine deposit;
        deposit.tipoPago = QStringLiteral("DP");
        deposit.moneda = a.moneda;
        // The deposit counts at rate 1, so value and total are equal: an advance of 500.00 gives
        // 500.00 in both.
        deposit.tasa = Money(1);
        deposit.valor = a.total;
        deposit.total = a.total;
        deposit.banco = a.banco;
        deposit.numeroEx = a.boleta;
        SavePaymentMeans(db, doc.movId, code, numero, {deposit}, a.type->moneda, 0);

        // No test of the state is needed here, because the claim above already changed this row
        // within the same transaction.
        db::Query done(db, QStringLiteral("UPDATE CXC_ANTICIPOS SET CLIENTE = :c, CXC_TRANSACCION = :t, "
                                          "CXC_NUMERO = :r, FECHA_APLICA = :f, USUARIO_APLICA = :u WHERE NUMERO = :n"));
        done.bindCode(QStringLiteral(":c"), c.cliente)
            .bindCode(QStringLiteral(":t"), code)
            .bind(QStringLiteral(":r"), numero)
            .bind(QStringLiteral(":f"), db::checkedDate(c.fecha))
            .bind(QStringLiteral(":u"), c.usuario)
            .bind(QStringLiteral(":n"), c.numero)
            .exec();
        tx.commit();
    } catch (const db::DbError &) {
        // Another workstation took this receipt number between the test and
        // the insert: the same refusal as the test's.
        if (movId.isEmpty() || !ReceivableNumberUsed(db, code, numero)) throw;
        return answer(1, kNumberTaken);
    }
    return answer(0, QStringLiteral("EL ANTICIPO FUE APLICADO, SE GENERO EL RECIBO ") + movId);
}

}  // namespace

RowSet kavGetAnticipos(const db::Database &db, const AnticiposCall &call)
{
    switch (call.parametro) {
    case 'C': return list(db, call);
    case 'A': {
        const Applicable a = applicable(db, call.numero);
        // Both replies of this option carry CORR, empty on a refusal, so the caller can read the
        // column in either case.
        if (!a.error.isEmpty()) return answer(1, a.error, QString(), true);
        return answer(0, QString(), a.type->tipoCorrelativo, true);
    }
    case 'B': return apply(db, call);
    case 'X': return pending(db, call);
    default: return answer(1, QStringLiteral("OPCION INVALIDA"));
    }
}

Recorded RecordAdvance(const db::Database &db, ClientAdvance &a)
{
    // Called for its check alone, before the transaction opens; the insert binds a.fecha itself.
    db::checkedDate(a.fecha);
    db::Transaction tx(db);
    // Writers of advances wait here, so two workstations never record one slip twice.
    db::lockForNumbering(db, QStringLiteral("CXC_ANTICIPOS"));
    // Both sides are compared trimmed while the insert stores the slip as typed, so " 123" is
    // refused when "123" exists for the same bank, account and currency.
    db::Query used(db, QStringLiteral("SELECT 1 FROM CXC_ANTICIPOS WHERE BANCO = :b AND CUENTA = :c AND MONEDA = :m "
                                      "AND TRIM(BOLETA) = :s LIMIT 1"));
    used.bindCode(QStringLiteral(":b"), a.banco)
        .bindCode(QStringLiteral(":c"), a.cuenta)
        .bindCode(QStringLiteral(":m"), a.moneda)
        .bind(QStringLiteral(":s"), a.boleta.trimmed())
        .exec();
    if (used.next()) return Recorded::SlipUsed;
    // Taken after the slip test, so a refused slip uses up no number of the series.
    const int numero = core::kavCorrelativos(db, QStringLiteral("ANTI"));
    if (numero <= 0)
        throw db::DbError(QStringLiteral("NO EXISTE LA SERIE DE ANTICIPOS (ANTI) EN CORRELATIVOS"),
                          QStringLiteral("CORRELATIVOS sin la serie ANTI"));
    db::Query ins(db, QStringLiteral("INSERT INTO CXC_ANTICIPOS(NUMERO,BANCO,CUENTA,BOLETA,FECHA,FECHA_OP,USUARIO,"
                                     "EFECTIVO,CHEQUES,ESTADO,TOTAL,MONEDA,AGENCIA) "
                                     "VALUES(:n,:b,:c,:s,:f,:op,:u,:ef,:ch,'P',:t,:m,:a)"));
    // The total is worked out here from its parts: 300.00 in cash and 200.00 in cheques store
    // 500.00.
    ins.bind(QStringLiteral(":n"), numero)
        .bindCode(QStringLiteral(":b"), a.banco)
        .bindCode(QStringLiteral(":c"), a.cuenta)
        .bind(QStringLiteral(":s"), a.boleta)
        .bind(QStringLiteral(":f"), a.fecha)
        .bind(QStringLiteral(":op"), Clock::now())
        .bind(QStringLiteral(":u"), a.usuario)
        .bind(QStringLiteral(":ef"), a.efectivo)
        .bind(QStringLiteral(":ch"), a.cheques)
        .bind(QStringLiteral(":t"), a.efectivo + a.cheques)
        .bindCode(QStringLiteral(":m"), a.moneda)
        .bind(QStringLiteral(":a"), a.agencia)
        .exec();
    tx.commit();
    // Set after the commit, so a refused or failed call leaves the caller's number untouched.
    a.numero = numero;
    return Recorded::Yes;
}

// Writes the audit row first and deletes afterwards, in one transaction. When the delete finds no
// pending row, the return skips the commit and the audit row vanishes with it, so the log tells of
// completed deletions only.
Deleted DeleteAdvance(const db::Database &db, int numero, const QString &usuario)
{
    db::Transaction tx(db);
    db::Query q(db, QStringLiteral("SELECT CUENTA, BOLETA, TOTAL, ESTADO FROM CXC_ANTICIPOS WHERE NUMERO = :n"));
    q.bind(QStringLiteral(":n"), numero).exec();
    if (!q.next()) return Deleted::Gone;
    if (q.trimmed(QStringLiteral("ESTADO")) != QStringLiteral("P")) return Deleted::Applied;
    const QString cuenta = q.text(QStringLiteral("CUENTA"));
    const QString text = QStringLiteral("EL USUARIO ELIMINO EL ANTICIPO CON BOLETA ") + q.text(QStringLiteral("BOLETA"))
                         + QStringLiteral(" Y VALOR ")
                         + fmt::FormatValue(QVariant::fromValue(q.money(QStringLiteral("TOTAL"))), {});
    db::Query log(db, QStringLiteral("INSERT INTO SQL_LOGS(REF1, REF2, USUARIO, FECHA, ISQL) "
                                     "VALUES('ANTICIPOS', :ref2, :u, :f, :isql)"));
    log.bind(QStringLiteral(":ref2"), cuenta)
        .bind(QStringLiteral(":u"), usuario)
        .bind(QStringLiteral(":f"), Clock::now())
        .bind(QStringLiteral(":isql"), text)
        .exec();
    // Only while still pending: an application committed meanwhile wins.
    db::Query del(db, QStringLiteral("DELETE FROM CXC_ANTICIPOS WHERE NUMERO = :n AND ESTADO = 'P'"));
    del.bind(QStringLiteral(":n"), numero).exec();
    if (del.rowsAffected() != 1) return Deleted::Applied;
    tx.commit();
    return Deleted::Yes;
}

}  // namespace tv::deposits
