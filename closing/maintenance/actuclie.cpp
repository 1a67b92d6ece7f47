#include "closing/maintenance/actuclie.h"

#include "closing/maintenance/slicedrun.h"
#include "core/documentholds.h"
#include "platform/db/dialect.h"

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

RepairOutcome RecomputeHeaderAmounts(const db::Database &db, const QString &movHeaderTable, const QString &movLineTable,
                                     const BalanceProgress &progress)
{
    const QString h = db::checkedIdentifier(movHeaderTable);
    const QString l = db::checkedIdentifier(movLineTable);
    QList<SliceDocument> found;
    {
        db::Query q(db, u"SELECT TRANSACCION, NUMERO FROM "_s + db::scannedTable(db, h)
                            + u" WHERE VALOR = 0 OR VALOR IS NULL ORDER BY TRANSACCION, NUMERO"_s);
        q.exec();
        found = ReadSliceDocuments(q);
    }
    if (found.isEmpty()) return {};
    // The headers of a slice still without amount, and those of them held.
    const auto write = [&](const Slice &s, QList<core::HeldDocument> &left) {
        const QString slice = u"(F.VALOR = 0 OR F.VALOR IS NULL) AND "_s + s.within(u"F.TRANSACCION"_s, u"F.NUMERO"_s);
        if (!s.holds.none()) {
            db::Query q(db, u"SELECT F.TRANSACCION, F.NUMERO FROM "_s + h + u" F WHERE "_s + slice + u" AND "_s
                                + s.holds.heldCondition(u"F.TRANSACCION"_s, u"F.NUMERO"_s)
                                + u" ORDER BY F.TRANSACCION, F.NUMERO"_s);
            s.bind(q);
            q.exec();
            while (q.next()) left.append({q.trimmed(u"TRANSACCION"_s), q.integer(u"NUMERO"_s)});
        }
        // The sums of the slice's headers' lines in one grouped read, joined
        // to the headers: a header without lines gets 0. The headers written
        // are found by the slice's ranges too, not by a scan of them all.
        db::Query update(db, u"UPDATE "_s + h
                                 + u" SET IVA = S.IVA, TOTAL = S.TOTAL, VALOR = S.VALOR FROM (SELECT "
                                   "F.TRANSACCION AS T, F.NUMERO AS N, ROUND(COALESCE(SUM(X.IVA), 0), 4) "
                                   "AS IVA, ROUND(COALESCE(SUM(X.TOTAL), 0), 4) AS TOTAL, "
                                   "ROUND(COALESCE(SUM(X.VALOR), 0), 4) AS VALOR FROM "_s
                                 + h + u" F LEFT JOIN "_s + l
                                 + u" X ON X.TRANSACCION = F.TRANSACCION AND X.NUMERO = F.NUMERO WHERE "_s + slice
                                 + u" GROUP BY F.TRANSACCION, F.NUMERO) S WHERE "_s + h + u".TRANSACCION = S.T AND "_s
                                 + h + u".NUMERO = S.N AND "_s + s.within(h + u".TRANSACCION"_s, h + u".NUMERO"_s, 1)
                                 + u" AND NOT ("_s + s.holds.heldCondition(h + u".TRANSACCION"_s, h + u".NUMERO"_s)
                                 + u")"_s);
        s.bind(update, 2);
        return update.exec().rowsAffected();
    };
    RepairOutcome out = RepairInSlices(db, h, found, write, progress);
    out.count = int(found.size());
    return out;
}

}  // namespace tv::closing
