#include "closing/maintenance/actuclie.h"

#include "core/documentholds.h"
#include "platform/db/dialect.h"

#include <QList>
#include <utility>

using namespace Qt::StringLiterals;

namespace tv::closing {

namespace {
void report(const BalanceProgress &progress, int value, int maximum)
{
    if (progress) progress(value, maximum);
}
}  // namespace

void RebuildReceivableBalances(const db::Database &db, const QString &movHeaderTable, const BalanceProgress &progress)
{
    const QString t = db::checkedIdentifier(movHeaderTable);
    // One transaction: no workstation sees the zeroed balances, and a failure
    // leaves every balance as it was.
    db::Transaction tx(db);
    // The receivable documents are held first, as a payment touches them
    // before the invoice it came from: a payment under way ends before the
    // rebuild starts (and is counted), one started later waits for it, and
    // the two never deadlock.
    db::lockForNumbering(db, u"CXC_ENC"_s);
    report(progress, 0, 100);
    db.exec(u"UPDATE "_s + t + u" SET ABONO = 0"_s);
    report(progress, 20, 100);
    db.exec(u"UPDATE "_s + t + u" SET SALDO = 0 WHERE CONTCRED < 2"_s);
    report(progress, 40, 100);
    db.exec(u"UPDATE "_s + t + u" SET ABONO = VALOR WHERE CONTCRED < 2"_s);
    report(progress, 60, 100);
    db.exec(u"UPDATE CXC_ENC SET ABONO = 0"_s);
    report(progress, 80, 100);
    db.exec(u"UPDATE "_s + t + u" SET SALDO = VALOR WHERE CONTCRED = 2"_s);
    report(progress, 100, 100);

    // The applications, summed per target in three statements rather than
    // three per application: the paid documents, the paying documents, and
    // the credit headers the paid charges came from (a cash header stays paid
    // in full whatever names it as origin). Each reads the applications once,
    // grouped by their target, and joins the sums to the targets: a sum
    // looked up again for every target row costs a statement per row, which
    // PostgreSQL cannot always turn into a join.
    if (db.scalar(u"SELECT 1 FROM CXC_DET LIMIT 1"_s).isValid()) {
        const auto addSums = [&](const QString &target, const QString &transaccion, const QString &numero,
                                 const QString &targetKeys, const QString &only) {
            db.exec(u"UPDATE "_s + target + u" SET ABONO = ABONO + D.V FROM (SELECT "_s + transaccion + u" AS T, "_s
                    + numero + u" AS N, COALESCE(SUM(VALOR), 0) AS V FROM CXC_DET WHERE "_s + transaccion
                    + u" IS NOT NULL AND "_s + numero + u" IS NOT NULL GROUP BY "_s + transaccion + u", "_s + numero
                    + u") D WHERE "_s + targetKeys + only);
        };
        report(progress, 0, 3);
        addSums(u"CXC_ENC"_s, u"CXC_TRANSACCION_ABO"_s, u"NUMERO_ABO"_s,
                u"CXC_ENC.CXC_TRANSACCION = D.T AND CXC_ENC.NUMERO = D.N"_s, {});
        report(progress, 1, 3);
        addSums(u"CXC_ENC"_s, u"CXC_TRANSACCION"_s, u"NUMERO"_s,
                u"CXC_ENC.CXC_TRANSACCION = D.T AND CXC_ENC.NUMERO = D.N"_s, {});
        report(progress, 2, 3);
        addSums(t, u"ORIGEN_TRANSACCION"_s, u"ORIGEN_NUMERO"_s,
                t + u".TRANSACCION = D.T AND "_s + t + u".NUMERO = D.N"_s,
                u" AND ("_s + t + u".CONTCRED IS NULL OR "_s + t + u".CONTCRED >= 2)"_s);
        report(progress, 3, 3);
    }

    db.exec(u"UPDATE "_s + t + u" SET SALDO = VALOR - ABONO WHERE CONTCRED = 2"_s);
    db.exec(u"UPDATE "_s + t + u" SET SALDO = 0 WHERE SALDO < 0"_s);
    db.exec(u"UPDATE CXC_ENC SET SALDO = VALOR - ABONO"_s);
    tx.commit();
}

int RecomputeHeaderAmounts(const db::Database &db, const QString &movHeaderTable, const QString &movLineTable,
                           const BalanceProgress &progress)
{
    const QString h = db::checkedIdentifier(movHeaderTable);
    const QString l = db::checkedIdentifier(movLineTable);
    db::Transaction tx(db);
    QList<std::pair<QString, qlonglong>> headers;
    {
        db::Query q = db.prepare(u"SELECT TRANSACCION, NUMERO FROM "_s + h + u" WHERE VALOR = 0 OR VALOR IS NULL"_s);
        q.exec();
        while (q.next()) headers.append({q.text(0), q.value(1).toLongLong()});
    }
    if (headers.isEmpty()) return 0;
    const int maximum = int(headers.size()) + 1;
    report(progress, 1, maximum);
    db::Query sums = db.prepare(u"SELECT COALESCE(SUM(TOTAL), 0) AS TOTAL, COALESCE(SUM(IVA), 0) AS IVA, "
                                "COALESCE(SUM(VALOR), 0) AS VALOR FROM "_s
                                + l + u" WHERE NUMERO = :n AND TRANSACCION = :t"_s);
    db::Query update = db.prepare(
        u"UPDATE "_s + h + u" SET IVA = :iva, TOTAL = :total, VALOR = :valor WHERE NUMERO = :n AND TRANSACCION = :t"_s);
    int done = 1;
    for (const auto &[transaccion, numero] : headers) {
        if (!core::ClaimDocument(db, h, transaccion, numero)) {
            report(progress, ++done, maximum);
            continue;
        }
        sums.bind(u":n"_s, numero).bindCode(u":t"_s, transaccion).exec();
        sums.next();
        const Money iva = sums.money(u"IVA"_s), total = sums.money(u"TOTAL"_s), valor = sums.money(u"VALOR"_s);
        update.bind(u":iva"_s, iva)
            .bind(u":total"_s, total)
            .bind(u":valor"_s, valor)
            .bind(u":n"_s, numero)
            .bindCode(u":t"_s, transaccion)
            .exec();
        report(progress, ++done, maximum);
    }
    tx.commit();
    return int(headers.size());
}

}  // namespace tv::closing
