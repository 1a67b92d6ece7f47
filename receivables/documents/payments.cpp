/*
 * Runs the SQL behind a payment entry: it finds a stored payment, reads balances and origins,
 * applies an amount to a document and lists what was applied. CXC_ENC holds the balances of
 * charges and payments alike, CXC_DET the applications that link them. ApplyPayment is the only
 * function here that writes, and it moves both tables together; LeftToApply and
 * PaymentApplications read back the rows it adds. ChargeOrigin yields the kind of origin pair that
 * a PaymentApplication carries.
 */
#include "receivables/documents/payments.h"

#include "platform/db/clock.h"
#include "receivables/documents/documents.h"

namespace tv::receivables {

// The same number counts too, while the date must be strictly later. For numero 9 dated the 10th,
// a number 8 dated the 12th is found, but number 10 is not looked at. ESTADO is not consulted, so
// voided documents count as well.
bool LaterLowerNumber(const db::Database &db, const QString &code, qlonglong numero, const QDate &fecha,
                      bool exemptIgnored)
{
    QString sql = QStringLiteral("SELECT 1 FROM CXC_ENC WHERE CXC_TRANSACCION = :t AND NUMERO <= :n AND FECHA > :f");
    if (exemptIgnored) sql += QStringLiteral(" AND CXC_TRANSACCION NOT IN (SELECT CXC_TRANSACCION FROM sysIGNORA)");
    db::Query q(db, sql + QStringLiteral(" LIMIT 1"));
    q.bindCode(QStringLiteral(":t"), code).bind(QStringLiteral(":n"), numero).bind(QStringLiteral(":f"), fecha).exec();
    return q.next();
}

// The MOV_ID returned is the key the payment's means are stored under in CXC_PAGOS. TIPO is not
// checked, so `code` has to be a payment type already.
std::optional<StoredPayment> FindStoredPayment(const db::Database &db, const QString &code, qlonglong numero)
{
    db::Query q(db, QStringLiteral(
                        "SELECT MOV_ID, NUMERO, CLIENTE FROM CXC_ENC WHERE CXC_TRANSACCION = :t AND NUMERO = :n"));
    q.bindCode(QStringLiteral(":t"), code).bind(QStringLiteral(":n"), numero).exec();
    if (!q.next()) return std::nullopt;
    return StoredPayment{q.text(QStringLiteral("MOV_ID")), q.integer(QStringLiteral("NUMERO")),
                         q.text(QStringLiteral("CLIENTE"))};
}

QStringList ChargeTypeEntries(const db::Database &db)
{
    // TIPO 'C' marks the charges; payments carry 'A' in CXC_ENC.
    db::Query q(db,
                QStringLiteral("SELECT CODIGO, DESCRIPCION FROM CXC_TRANSACCIONES WHERE TIPO = 'C' ORDER BY CODIGO"));
    q.exec();
    QStringList out;
    while (q.next()) out << CodeEntry(q.text(QStringLiteral("CODIGO")), q.text(QStringLiteral("DESCRIPCION")));
    return out;
}

std::optional<Money> DocumentBalance(const db::Database &db, const QString &code, qlonglong numero,
                                     const QString &cliente, bool netOfProvisions)
{
    // Both variants name their result SALDO, so one read below serves them. A NULL POSTFE_VAL
    // counts as 0, as the subtraction would otherwise give NULL. With SALDO 100 and 30 held by
    // post-dated cheques the net balance is 70.
    db::Query q =
        db.prepareCached((netOfProvisions ? QStringLiteral("SELECT (SALDO - COALESCE(POSTFE_VAL, 0)) AS SALDO")
                                          : QStringLiteral("SELECT SALDO"))
                         + QStringLiteral(" FROM CXC_ENC WHERE CXC_TRANSACCION = :t AND NUMERO = :n AND CLIENTE = :c"));
    q.bindCode(QStringLiteral(":t"), code)
        .bind(QStringLiteral(":n"), numero)
        .bindCode(QStringLiteral(":c"), cliente)
        .exec();
    if (!q.next()) return std::nullopt;
    return q.money(QStringLiteral("SALDO"));
}

// The amount is taken as given and not compared with either balance here. Applying 40 from a
// payment with SALDO 150 to a charge with SALDO 100 leaves 110 and 60, raises both ABONO by 40 and
// adds one CXC_DET row of 40.
bool ApplyPayment(const db::Database &db, const PaymentApplication &a)
{
    // A payment is applied to one document after another: the statements
    // stay prepared on the connection rather than prepared for each.
    db::Transaction tx(db);
    // The new balances are computed by the database from the stored ones, so no balance read
    // earlier can overwrite a change made since.
    db::Query paid = db.prepareCached(QStringLiteral("UPDATE CXC_ENC SET ABONO = ABONO + :x1, SALDO = SALDO - :x2 "
                                                     "WHERE CXC_TRANSACCION = :t AND NUMERO = :n AND CLIENTE = :c"));
    paid.bind(QStringLiteral(":x1"), a.valor)
        .bind(QStringLiteral(":x2"), a.valor)
        .bindCode(QStringLiteral(":t"), a.paidType);
    paid.bind(QStringLiteral(":n"), a.paidNumber).bindCode(QStringLiteral(":c"), a.cliente).exec();
    if (paid.rowsAffected() != 1) return false;
    db::Query payment = db.prepareCached(QStringLiteral("UPDATE CXC_ENC SET ABONO = ABONO + :x1, SALDO = SALDO - :x2 "
                                                        "WHERE CXC_TRANSACCION = :t AND NUMERO = :n"));
    payment.bind(QStringLiteral(":x1"), a.valor)
        .bind(QStringLiteral(":x2"), a.valor)
        .bindCode(QStringLiteral(":t"), a.paymentType);
    payment.bind(QStringLiteral(":n"), a.paymentNumber).exec();
    // By now the paid document is already updated. Leaving before the commit is what keeps that
    // half from being stored alone.
    if (payment.rowsAffected() != 1) return false;
    db::Query det = db.prepareCached(
        QStringLiteral("INSERT INTO CXC_DET(MOV_ID,CXC_TRANSACCION,NUMERO,CLIENTE,FECHA,CXC_TRANSACCION_ABO,"
                       "NUMERO_ABO,ORIGEN_TRANSACCION,ORIGEN_NUMERO,VALOR) "
                       "VALUES(:id,:t,:n,:c,:f,:pt,:pn,:ot,:on,:x)"));
    det.bind(QStringLiteral(":id"), a.paymentMovId).bindCode(QStringLiteral(":t"), a.paymentType);
    det.bind(QStringLiteral(":n"), a.paymentNumber).bindCode(QStringLiteral(":c"), a.cliente);
    det.bind(QStringLiteral(":f"), Clock::now()).bindCode(QStringLiteral(":pt"), a.paidType);
    det.bind(QStringLiteral(":pn"), a.paidNumber);
    // The origin is stored as NULL rather than as an empty code. undoApplications joins on these
    // two columns, and NULL never equals anything there, so such an application touches no invoice
    // when it is undone.
    if (a.origenTransaccion.isEmpty()) det.bindNull(QStringLiteral(":ot"));
    else det.bindCode(QStringLiteral(":ot"), a.origenTransaccion);
    if (a.origenNumero) det.bind(QStringLiteral(":on"), *a.origenNumero);
    else det.bindNull(QStringLiteral(":on"), QMetaType(QMetaType::LongLong));
    det.bind(QStringLiteral(":x"), a.valor).exec();
    if (!a.invoiceTable.isEmpty() && !a.origenTransaccion.isEmpty() && a.origenNumero) {
        // Only the payment's client's invoice: no row, no change.
        db::Query invoice =
            db.prepareCached(QStringLiteral("UPDATE ") + db::checkedIdentifier(a.invoiceTable)
                             + QStringLiteral(" SET ABONO = ABONO + :x1, SALDO = SALDO - :x2 "
                                              "WHERE TRANSACCION = :t AND NUMERO = :n AND CLIENTE = :c"));
        invoice.bind(QStringLiteral(":x1"), a.valor).bind(QStringLiteral(":x2"), a.valor);
        invoice.bindCode(QStringLiteral(":t"), a.origenTransaccion).bind(QStringLiteral(":n"), *a.origenNumero);
        invoice.bindCode(QStringLiteral(":c"), a.cliente).exec();
    }
    tx.commit();
    return true;
}

std::pair<QString, std::optional<qlonglong>> ChargeOrigin(const db::Database &db, const QString &code, qlonglong numero)
{
    db::Query q =
        db.prepareCached(QStringLiteral("SELECT ORIGENTRAN, NUMEROTRAN FROM CXC_ENC WHERE CXC_TRANSACCION = :t "
                                        "AND NUMERO = :n"));
    q.bindCode(QStringLiteral(":t"), code).bind(QStringLiteral(":n"), numero).exec();
    // A missing document and one without an origin give the same answer: an empty type and no
    // number.
    if (!q.next() || q.isNull(QStringLiteral("ORIGENTRAN"))) return {};
    std::optional<qlonglong> n;
    // A type may come without a number. ApplyPayment stores such an origin but leaves the invoice
    // alone, as it needs both parts to find the row.
    if (!q.isNull(QStringLiteral("NUMEROTRAN"))) n = q.integer(QStringLiteral("NUMEROTRAN"));
    return {q.trimmed(QStringLiteral("ORIGENTRAN")), n};
}

// Works from VALOR and the CXC_DET rows, not from the running SALDO. A payment of 150 with
// applications of 40 and 60 has 50 left.
Money LeftToApply(const db::Database &db, const QString &code, qlonglong numero)
{
    db::Query sum = db.prepareCached(
        QStringLiteral("SELECT SUM(VALOR) AS ABONO FROM CXC_DET WHERE CXC_TRANSACCION = :t AND NUMERO = :n"));
    sum.bindCode(QStringLiteral(":t"), code).bind(QStringLiteral(":n"), numero).exec();
    const Money applied = sum.next() ? sum.money(QStringLiteral("ABONO")) : Money();
    db::Query doc =
        db.prepareCached(QStringLiteral("SELECT VALOR FROM CXC_ENC WHERE CXC_TRANSACCION = :t AND NUMERO = :n"));
    doc.bindCode(QStringLiteral(":t"), code).bind(QStringLiteral(":n"), numero).exec();
    const Money valor = doc.next() ? doc.money(QStringLiteral("VALOR")) : Money();
    return valor - applied;
}

namespace {
// The day of a stored moment, without a full date-time parse per row.
QDate dayOf(const QVariant &v)
{
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().date();
    if (v.metaType().id() == QMetaType::QDate) return v.toDate();
    // Text is cut to its first ten characters, the YYYY-MM-DD part, which drops any time after it.
    // Text that does not start with such a date gives an invalid QDate.
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}
}  // namespace

QList<AppliedRow> PaymentApplications(const db::Database &db, const QString &code, qlonglong numero)
{
    // The loop below reads the columns by their place in this list, so a change of order here has
    // to be made there too. IDTABLA gives the order of entry, which FECHA could not settle between
    // equal moments.
    db::Query q = db.prepareCached(
        QStringLiteral("SELECT CC.CXC_TRANSACCION_ABO, CT.DESCRIPCION, CC.NUMERO_ABO, CC.FECHA, CC.VALOR "
                       "FROM CXC_DET AS CC, CXC_TRANSACCIONES AS CT "
                       "WHERE CC.CXC_TRANSACCION_ABO = CT.CODIGO AND CC.CXC_TRANSACCION = :t "
                       "AND CC.NUMERO = :n ORDER BY CC.IDTABLA"));
    q.bindCode(QStringLiteral(":t"), code).bind(QStringLiteral(":n"), numero).exec();
    // Read by position: a payment spread over many documents lists many rows.
    QList<AppliedRow> out;
    while (q.next())
        out.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toLongLong(), dayOf(q.value(3)),
                    Money::fromVariant(q.value(4))});
    return out;
}

}  // namespace tv::receivables
