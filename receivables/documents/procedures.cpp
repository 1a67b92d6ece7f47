/*
 * Decides whether a deposit slip, the closing of a payment entry or the reversal of a document may
 * go ahead, and carries out the slip registration and the reversal. Each entry point first checks
 * its option, and the two that write then open a transaction, run a helper that returns a refusal
 * text, and write only when that text is empty. A return before the commit leaves the data as it
 * was. The reversal is the inverse of ApplyPayment: it gives the applied amounts back, deletes the
 * dependent rows and keeps the document as a voided row.
 */
#include "receivables/documents/procedures.h"

#include "core/counters.h"
#include "core/format.h"
#include "core/security.h"
#include "platform/db/clock.h"

#include <optional>

namespace tv::receivables {

namespace {
ErrorAnswer refused(const char *text) { return {QString::fromUtf8(text)}; }
ErrorAnswer wrongOption() { return refused("OPCION NO VALIDA"); }

/// What a slip may not be used for on an account; empty when it may.
QString slipRefusal(const db::Database &db, qlonglong idBancoCuenta, qlonglong numero)
{
    // Zero and negative numbers are turned away before any query runs.
    if (numero <= 0) return QStringLiteral("NUMERO DE BOLETA INVALIDO");
    db::Query account(db, QStringLiteral("SELECT BANCO, CUENTA FROM BANCOS_CUENTAS WHERE IDTABLA = :id"));
    account.bind(QStringLiteral(":id"), idBancoCuenta).exec();
    if (!account.next()) return QStringLiteral("LA CUENTA BANCARIA NO EXISTE");
    // A slip of this number already closed on the account takes nothing more.
    db::Query closed(db, QStringLiteral("SELECT NUMERO FROM CXC_DEPOSITOS_ENC WHERE BANCO = :b AND CUENTA = :c "
                                        "AND RTRIM(BOLETA) = :n AND ESTADO <> 'P' LIMIT 1"));
    // Deposit slips are filed by bank and account code, not by the account's IDTABLA, hence the
    // lookup above. The number is compared as text with trailing blanks removed, so 1045 matches a
    // BOLETA stored as 1045 padded with blanks.
    closed.bindCode(QStringLiteral(":b"), account.text(QStringLiteral("BANCO")))
        .bindCode(QStringLiteral(":c"), account.text(QStringLiteral("CUENTA")))
        .bind(QStringLiteral(":n"), QString::number(numero))
        .exec();
    if (closed.next())
        return QStringLiteral("LA BOLETA %1 YA FUE CERRADA EN ESTA CUENTA (DEPOSITO %2)")
            .arg(numero)
            .arg(closed.integer(QStringLiteral("NUMERO")));
    return {};
}
}  // namespace

ErrorAnswer kavGetBancosDepositos(const db::Database &db, const QString &opcion, qlonglong idBancoCuenta,
                                  qlonglong numero, const QString &cxcTransaccion, qlonglong cxcNumero,
                                  const QString &idUsuario)
{
    const QString option = opcion.trimmed();
    if (option != QStringLiteral("01") && option != QStringLiteral("02")) return wrongOption();
    // The check and the registration share one transaction, so the registration rests on the state
    // that was checked.
    db::Transaction tx(db);
    ErrorAnswer answer{slipRefusal(db, idBancoCuenta, numero)};
    // Option '01' ends here whatever the check found, so it never writes. Option '02' goes on only
    // with an empty refusal.
    if (option == QStringLiteral("01") || !answer.Error.isEmpty()) return answer;
    // One registration per payment: a payment registered again moves to the new slip.
    db::Query drop(db, QStringLiteral("DELETE FROM BANCOS_DEPOSITOS WHERE CXC_TRANSACCION = :t AND CXC_NUMERO = :n"));
    drop.bindCode(QStringLiteral(":t"), cxcTransaccion).bind(QStringLiteral(":n"), cxcNumero).exec();
    // The delete above matched the payment alone, whatever its slip or account, so this insert
    // leaves the payment with a single row. Several payments may share one slip.
    db::Query add(db, QStringLiteral("INSERT INTO BANCOS_DEPOSITOS(IDBANCOCUENTA, NUMERO, CXC_TRANSACCION, CXC_NUMERO, "
                                     "USUARIO, FECHA) VALUES(:id, :n, :t, :cn, :u, :f)"));
    add.bind(QStringLiteral(":id"), idBancoCuenta)
        .bind(QStringLiteral(":n"), QString::number(numero))
        .bindCode(QStringLiteral(":t"), cxcTransaccion)
        .bind(QStringLiteral(":cn"), cxcNumero)
        .bindCode(QStringLiteral(":u"), idUsuario)
        .bind(QStringLiteral(":f"), Clock::now())
        .exec();
    tx.commit();
    return answer;
}

// A non-empty answer here is a question for the user, not a refusal: the entry may still close
// with part of the payment unapplied. Nothing is written.
ErrorAnswer kavSetCXCDet(const db::Database &db, const QString &opcion, const QString &cxcTransaccion, qlonglong numero)
{
    if (opcion.trimmed() != QStringLiteral("A")) return wrongOption();
    // Only payments, TIPO 'A', that are not voided are looked at. The two 'A' values are
    // unrelated: one is a kind, the other a state. COALESCE keeps rows with a NULL ESTADO, which a
    // plain comparison would drop.
    db::Query q(db, QStringLiteral("SELECT SALDO FROM CXC_ENC WHERE CXC_TRANSACCION = :t AND NUMERO = :n "
                                   "AND TIPO = 'A' AND COALESCE(ESTADO, '') <> 'A'"));
    q.bindCode(QStringLiteral(":t"), cxcTransaccion).bind(QStringLiteral(":n"), numero).exec();
    if (!q.next()) return {};
    const Money saldo = q.money(QStringLiteral("SALDO"));
    if (saldo <= Money()) return {};
    return {QStringLiteral("EL ABONO AUN TIENE %1 POR APLICAR, DESEA SALIR?")
                .arg(core::FormatAmount(saldo, QStringLiteral("##,##0.00")))};
}

namespace {
// The document's header as it stood before the reversal. The refusal checks read its state, date
// and origin; the writing steps need its MOV_ID and client.
struct Reversed {
    QString movId;
    QString tipo;
    QString cliente;
    QString estado;
    QDate fecha;
    QString origenTran;
};

// `sql` must use exactly the placeholders :t and :n and bring no LIMIT of its own, as one is
// appended here.
bool exists(const db::Database &db, const QString &sql, const QString &type, qlonglong numero)
{
    db::Query q(db, sql + QStringLiteral(" LIMIT 1"));
    q.bindCode(QStringLiteral(":t"), type).bind(QStringLiteral(":n"), numero).exec();
    return q.next();
}

// The maker login passes without a row in the table, whatever its letter case. Other users need a
// row for this very type, looked up with the login in lower case.
bool mayOperate(const db::Database &db, const QString &type, const QString &user)
{
    if (user.compare(core::MakerLoginCode(), Qt::CaseInsensitive) == 0) return true;
    db::Query q(db, QStringLiteral("SELECT 1 FROM CXC_TRANSACCIONES_USUARIOS WHERE CODIGO = :t AND USUARIO = :u"));
    q.bindCode(QStringLiteral(":t"), type).bindCode(QStringLiteral(":u"), user.toLower()).exec();
    return q.next();
}

/// Why document (`type`, `numero`) may not be reversed; empty when it may.
QString reversalRefusal(const db::Database &db, const std::optional<Reversed> &doc, const QString &type,
                        qlonglong numero, const QString &user)
{
    // This test has to stay first, since the ones below read through `doc`. The first reason found
    // is the one returned, so the order also decides which message the user sees.
    if (!doc) return QStringLiteral("NO EXISTE EL DOCUMENTO %1-%2").arg(type).arg(numero);
    if (doc->estado == QStringLiteral("A")) return QStringLiteral("EL DOCUMENTO YA ESTA ANULADO");
    if (!mayOperate(db, type, user)) return QStringLiteral("NO TIENE PERMISO PARA OPERAR ESTA TRANSACCION");
    if (core::AccountingPeriodState(db, doc->fecha) == QStringLiteral("C"))
        return QStringLiteral("LA FECHA DEL DOCUMENTO SE ENCUENTRA EN UN MES CERRADO, CONSULTE CON CONTABILIDAD");
    if (exists(db, QStringLiteral("SELECT 1 FROM CXC_DET WHERE CXC_TRANSACCION_ABO = :t AND NUMERO_ABO = :n"), type,
               numero))
        return QStringLiteral("EL DOCUMENTO TIENE ABONOS APLICADOS, REVIERTA PRIMERO LOS ABONOS");
    // The value was trimmed when read, so an origin of blanks counts as none.
    if (!doc->origenTran.isEmpty())
        return QStringLiteral("EL DOCUMENTO FUE GENERADO DE UNA FACTURA, DEBE ANULAR LA FACTURA");
    // The slips carrying the document: by their lines, or by the means of the payment.
    const QString slips[] = {QStringLiteral(
                                 "SELECT 1 FROM CXC_DEPOSITOS_DET X JOIN CXC_DEPOSITOS_ENC D ON D.NUMERO = X.NUMERO "
                                 "WHERE X.CXC_TRANSACCION = :t AND X.CXC_NUMERO = :n AND D.ESTADO %1"),
                             QStringLiteral(
                                 "SELECT 1 FROM CXC_PAGOS P JOIN CXC_DEPOSITOS_ENC D ON D.NUMERO = P.NUMERO_DEPOSITO "
                                 "WHERE P.CXC_TRANSACCION = :t AND P.NUMERO = :n AND D.ESTADO %1")};
    // The %1 in each query takes the state test, so the same two queries serve both rounds. Slips
    // no longer pending are tried first: a document on both kinds gets the message that cannot be
    // solved by taking it off the slip.
    for (const QString &sql : slips)
        if (exists(db, sql.arg(QStringLiteral("<> 'P'")), type, numero))
            return QStringLiteral("EL DOCUMENTO ESTA EN UNA BOLETA DE DEPOSITO IMPRESA");
    // A pending slip would keep counting a voided payment in its totals.
    for (const QString &sql : slips)
        if (exists(db, sql.arg(QStringLiteral("= 'P'")), type, numero))
            return QStringLiteral(
                "EL DOCUMENTO ESTA EN UNA BOLETA DE DEPOSITO, RETIRELO DE LA BOLETA ANTES DE ANULARLO");
    // Provisions are looked for in two places: the amount held on the document itself, and the
    // lines of post-dated cheque records still in state 'P'. Either one blocks the reversal.
    const QString provisions[] =
        {QStringLiteral("SELECT 1 FROM CXC_ENC WHERE CXC_TRANSACCION = :t AND NUMERO = :n "
                        "AND COALESCE(POSTFE_VAL, 0) <> 0"),
         QStringLiteral("SELECT 1 FROM CXC_CHEQUESPOST_DET D JOIN CXC_CHEQUESPOST_ENC E ON E.NUMERO = D.NUMERO "
                        "WHERE D.CXC_TRANSACCION = :t AND D.CXC_NUMERO = :n AND E.ESTADO = 'P'")};
    for (const QString &sql : provisions)
        if (exists(db, sql, type, numero))
            return QStringLiteral("EL DOCUMENTO TIENE CHEQUES POST FECHADOS PROVISIONADOS");
    return {};
}

/// Gives back what payment (`type`, `numero`) applied, and removes its
/// applications.
void undoApplications(const db::Database &db, const QString &type, qlonglong numero, const QString &client,
                      const QString &movHeaderTable)
{
    // The applications with, when the paid charge came from an invoice and
    // the application named it as its origin, that invoice.
    db::Query apps(db, QStringLiteral("SELECT D.CXC_TRANSACCION_ABO, D.NUMERO_ABO, D.VALOR, E.ORIGENTRAN, "
                                      "E.NUMEROTRAN FROM CXC_DET D LEFT JOIN CXC_ENC E ON "
                                      "E.CXC_TRANSACCION = D.CXC_TRANSACCION_ABO AND E.NUMERO = D.NUMERO_ABO "
                                      "AND E.ORIGENTRAN = D.ORIGEN_TRANSACCION AND E.NUMEROTRAN = D.ORIGEN_NUMERO "
                                      "WHERE D.CXC_TRANSACCION = :t AND D.NUMERO = :n ORDER BY D.IDTABLA"));
    apps.bindCode(QStringLiteral(":t"), type).bind(QStringLiteral(":n"), numero).exec();
    // One application with the invoice behind it. The left join keeps applications whose charge
    // has no matching origin; their invoice type is empty and the invoice step is skipped.
    struct App {
        QString paidType;
        qlonglong paidNumber;
        Money valor;
        QString invoiceTran;
        qlonglong invoiceNumber;
    };
    // The rows are all read before the first update, because the query joins CXC_ENC, the table
    // the loop changes.
    QList<App> list;
    while (apps.next())
        list.append({apps.text(0), apps.integer(1), apps.money(2), apps.text(3).trimmed(), apps.integer(4)});

    // Prepared once and bound again for each application. A charge of 100 with 40 applied goes
    // from ABONO 40 and SALDO 60 back to 0 and 100. The payment's own balances are not touched
    // here, as kavSetCxC sets them to 0 afterwards.
    db::Query paid(db, QStringLiteral("UPDATE CXC_ENC SET ABONO = ABONO - :x1, SALDO = SALDO + :x2 "
                                      "WHERE CXC_TRANSACCION = :t AND NUMERO = :n"));
    // Prepared at the first application that needs it, so a blank table name never gets as far as
    // checkedIdentifier.
    std::optional<db::Query> invoice;
    for (const App &a : list) {
        paid.bind(QStringLiteral(":x1"), a.valor).bind(QStringLiteral(":x2"), a.valor);
        paid.bindCode(QStringLiteral(":t"), a.paidType).bind(QStringLiteral(":n"), a.paidNumber).exec();
        if (a.invoiceTran.isEmpty() || movHeaderTable.trimmed().isEmpty()) continue;
        if (!invoice)
            invoice.emplace(db, QStringLiteral("UPDATE ") + db::checkedIdentifier(movHeaderTable)
                                    + QStringLiteral(" SET ABONO = ABONO - :x1, SALDO = SALDO + :x2 "
                                                     "WHERE TRANSACCION = :t AND NUMERO = :n AND CLIENTE = :c"));
        invoice->bind(QStringLiteral(":x1"), a.valor).bind(QStringLiteral(":x2"), a.valor);
        invoice->bindCode(QStringLiteral(":t"), a.invoiceTran).bind(QStringLiteral(":n"), a.invoiceNumber);
        invoice->bindCode(QStringLiteral(":c"), client).exec();
    }
    // Comes last, since these rows are the only record used above of how much went to which
    // document.
    db::Query drop(db, QStringLiteral("DELETE FROM CXC_DET WHERE CXC_TRANSACCION = :t AND NUMERO = :n"));
    drop.bindCode(QStringLiteral(":t"), type).bind(QStringLiteral(":n"), numero).exec();
}
}  // namespace

ErrorAnswer kavSetCxC(const db::Database &db, const QString &opcion, const QString &ccTran, qlonglong ccNum,
                      const QString &idUsuario, const QString &movHeaderTable)
{
    if (opcion.trimmed() != QStringLiteral("01")) return wrongOption();
    const QString type = ccTran.trimmed();
    // Covers the reading of the header, the checks and every write, so a refusal or a failure
    // midway leaves no half-reversed document.
    db::Transaction tx(db);
    std::optional<Reversed> doc;
    {
        db::Query q(db, QStringLiteral("SELECT MOV_ID, TIPO, CLIENTE, ESTADO, FECHA, ORIGENTRAN FROM CXC_ENC "
                                       "WHERE CXC_TRANSACCION = :t AND NUMERO = :n"));
        q.bindCode(QStringLiteral(":t"), type).bind(QStringLiteral(":n"), ccNum).exec();
        if (q.next())
            doc = Reversed{q.text(QStringLiteral("MOV_ID")),  q.trimmed(QStringLiteral("TIPO")),
                           q.text(QStringLiteral("CLIENTE")), q.trimmed(QStringLiteral("ESTADO")),
                           q.date(QStringLiteral("FECHA")),   q.trimmed(QStringLiteral("ORIGENTRAN"))};
    }
    ErrorAnswer answer{reversalRefusal(db, doc, type, ccNum, idUsuario)};
    if (!answer.Error.isEmpty()) return answer;

    // For a document that applied nothing this finds no rows and changes no balances. `doc` holds
    // a value here, as a missing document was refused above.
    undoApplications(db, type, ccNum, doc->cliente, movHeaderTable);
    // The means hang on the payment's MOV_ID, while its slip registration below is found by type
    // and number.
    db::Query means(db, QStringLiteral("DELETE FROM CXC_PAGOS WHERE MOV_ID = :id"));
    means.bind(QStringLiteral(":id"), doc->movId).exec();
    db::Query slip(db, QStringLiteral("DELETE FROM BANCOS_DEPOSITOS WHERE CXC_TRANSACCION = :t AND CXC_NUMERO = :n"));
    slip.bindCode(QStringLiteral(":t"), type).bind(QStringLiteral(":n"), ccNum).exec();
    // The row is kept, so the number stays in use, and its ESTADO 'A' makes a second reversal be
    // refused. VALOR goes to 0 along with the balances, so LeftToApply gives 0 for a voided
    // payment. MOTIVO records who reversed it.
    db::Query voided(db, QStringLiteral("UPDATE CXC_ENC SET ESTADO = 'A', MOTIVO = :m, VALOR = 0, ABONO = 0, SALDO = 0 "
                                        "WHERE CXC_TRANSACCION = :t AND NUMERO = :n"));
    voided.bind(QStringLiteral(":m"), QStringLiteral("REVERSION ") + idUsuario.trimmed().toLower())
        .bindCode(QStringLiteral(":t"), type)
        .bind(QStringLiteral(":n"), ccNum)
        .exec();
    tx.commit();
    return answer;
}

}  // namespace tv::receivables
