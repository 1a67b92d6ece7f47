// A deposit slip carrying 10, 100 and 1000 payments on the large data set:
// the slip saved as the new-slip window saves it (its number tested, the
// series raised and the header inserted, in one transaction), then each
// payment attached as the detail window attaches it (the slip held while
// pending, the payment checked, its means summed, the line inserted and the
// slip's sums recomputed, each in its own transaction). Beside it the same
// statements straight on the driver, each prepared once. The operation and
// the baseline attach payments of their own; between runs, untimed, the
// slips they made are deleted so that the payments are free again.
#include "bench/largedata.h"
#include "bench/samework.h"
#include "platform/db/clock.h"
#include "receivables/deposits/procedures.h"
#include "receivables/deposits/slips.h"

#include <QSqlQuery>
#include <benchmark/benchmark.h>

namespace {

using namespace tv;
using core::mainDb;

constexpr int kPayments = 1000;  // for each side

// Payments "BD" 1 … 2000 (type TIPO 'A', FORMA 2, in quetzales), each with
// a cash and a cheque means, and the slip series above every slip stored.
bool dataSet()
{
    // Built once, on the first call, by the constructor; ok stays false when the large data set is
    // missing, so a failed build shows in the return value of dataSet().
    struct Set {
        bool ok = false;
        Set()
        {
            if (!bench::LargeDataSet()) return;
            const db::Database &db = mainDb();
            // The deletes, the payments and the slip series go in together, and ok is set only
            // after the commit.
            db::Transaction t(db);
            // Rows left by an earlier run are cleared first, lines before headers. The slips are
            // found by the user 'bench', which both sides write into USUARIO.
            db.exec(QStringLiteral("DELETE FROM CXC_DEPOSITOS_DET WHERE CXC_TRANSACCION = 'BD'"));
            db.exec(QStringLiteral("DELETE FROM CXC_DEPOSITOS_ENC WHERE USUARIO = 'bench'"));
            db.exec(QStringLiteral("DELETE FROM CXC_PAGOS WHERE CXC_TRANSACCION = 'BD'"));
            db.exec(QStringLiteral("DELETE FROM CXC_ENC WHERE CXC_TRANSACCION = 'BD'"));
            db.exec(QStringLiteral("DELETE FROM CXC_TRANSACCIONES WHERE CODIGO = 'BD'"));
            // TIPO 'A', FORMA 2 and MONEDA 'QTZ' are what the baseline's payment check asks for;
            // with other values here it would find no row to attach.
            db.exec(QStringLiteral("INSERT INTO CXC_TRANSACCIONES(CODIGO, DESCRIPCION, TIPO, TIPOCORRELATIVO, "
                                   "CORRELATIVO, FORMA, CONDICION, MONEDA) VALUES('BD', 'RECIBO DE PRUEBA', 'A', "
                                   "'A', 1, 2, 'M', 'QTZ')"));
            const QString client = db.scalar(QStringLiteral("SELECT MIN(CODIGO) FROM CLIENTES")).toString();
            db::Query pay(db, QStringLiteral("INSERT INTO CXC_ENC(MOV_ID, CXC_TRANSACCION, NUMERO, CLIENTE, FECHA, "
                                             "TIPO, VALOR, ABONO, SALDO) VALUES(?, 'BD', ?, ?, ?, 'A', 150, 0, 150)"));
            db::Query means(db, QStringLiteral("INSERT INTO CXC_PAGOS(MOV_ID, CXC_TRANSACCION, NUMERO, TIPO_PAGO, "
                                               "MONEDA, TASA, VALOR, TOTAL) VALUES(?, 'BD', ?, ?, 'QTZ', 1, ?, ?)"));
            // The first 1000 numbers are for the operation, 1001 to 2000 for the baseline. Cash
            // 100 and cheque 50 add up to the payment's 150.
            for (int n = 1; n <= 2 * kPayments; ++n) {
                const QString id = QStringLiteral("BD-") + QString::number(n);
                pay.add(id).add(n).add(client).add(QDate(2026, 3, 16)).exec();
                means.add(id).add(n).add(QStringLiteral("EF")).add(100).add(100).exec();
                means.add(id).add(n).add(QStringLiteral("CH")).add(50).add(50).exec();
            }
            // The series stores the next number to give out, not the last one used: with 41 the
            // highest slip stored it starts at 42, and with no slip at 1.
            const qlonglong next =
                db.scalar(QStringLiteral("SELECT COALESCE(MAX(NUMERO), 0) + 1 FROM CXC_DEPOSITOS_ENC")).toLongLong();
            db.exec(QStringLiteral("DELETE FROM CORRELATIVOS WHERE TIPO = 'DEPO'"));
            db::Query series(db, QStringLiteral("INSERT INTO CORRELATIVOS(TIPO, CORRELATIVO) VALUES('DEPO', ?)"));
            series.add(next).exec();
            t.commit();
            ok = true;
        }
    };
    // Later calls reuse the payments already made; only the large data set is asked for again.
    static Set s;
    return s.ok && bench::LargeDataSet();
}

void BM_DepositSlip(benchmark::State &state)
{
    // Declared before the queries, so it is destroyed after them.
    const bench::AsFound asFound;
    if (!dataSet()) {
        state.SkipWithError("large data set not available");
        return;
    }
    // Must not exceed kPayments, or the operation would run into the baseline's payments and the
    // baseline past the last one made.
    const int count = int(state.range(0));
    const db::Database &db = mainDb();
    QSqlDatabase h = db.handle();
    const bench::DriverValues v;
    // All on one handle and prepared before the measuring starts, so that a baseline run only
    // binds, executes and reads.
    QSqlQuery taken(h), series(h), slip(h), hold(h), pay(h), on(h), means(h), line(h), sums(h), current(h);
    taken.prepare(QStringLiteral("SELECT 1 FROM CXC_DEPOSITOS_ENC WHERE BANCO = ? AND CUENTA = ? AND MONEDA = ? "
                                 "AND TRIM(BOLETA) = ? LIMIT 1"));
    series.prepare(QStringLiteral("UPDATE CORRELATIVOS SET CORRELATIVO = COALESCE(CORRELATIVO, 0) + 1 WHERE TIPO = ? "
                                  "RETURNING CORRELATIVO"));
    slip.prepare(QStringLiteral("INSERT INTO CXC_DEPOSITOS_ENC (NUMERO, BANCO, CUENTA, BOLETA, FECHA, FECHA_OP, "
                                "USUARIO, EFEBCO, CHEBCO, ESTADO, TOTALBCO, MONEDA, EFETRAN, CHETRAN, TOTALTRAN) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'P', ?, ?, 0, 0, 0)"));
    // Sets ESTADO to itself: no value changes, but the write holds the slip until the commit, and
    // only a slip still in state 'P' matches.
    hold.prepare(QStringLiteral("UPDATE CXC_DEPOSITOS_ENC SET ESTADO = ESTADO WHERE NUMERO = ? AND ESTADO = 'P'"));
    // The slip's number is the first value bound, ahead of the payment's type and number. The slip
    // is joined to compare its currency with that of the payment's type. A null ESTADO counts as
    // not 'A', so such a payment passes.
    pay.prepare(QStringLiteral("SELECT P.FECHA, P.CLIENTE FROM CXC_ENC P "
                               "INNER JOIN CXC_TRANSACCIONES T ON T.CODIGO = P.CXC_TRANSACCION "
                               "INNER JOIN CXC_DEPOSITOS_ENC S ON S.NUMERO = ? "
                               "WHERE P.CXC_TRANSACCION = ? AND P.NUMERO = ? AND T.TIPO = 'A' AND T.FORMA = 2 "
                               "AND T.MONEDA = S.MONEDA AND S.MONEDA = ? AND COALESCE(P.ESTADO, '') <> 'A'"));
    // A row here means the payment is already on a slip, either through a slip line or through one
    // of its means whose NUMERO_DEPOSITO names an existing slip.
    on.prepare(QStringLiteral(
        "SELECT 1 FROM CXC_ENC P WHERE P.CXC_TRANSACCION = ? AND P.NUMERO = ? AND (EXISTS (SELECT 1 FROM "
        "CXC_DEPOSITOS_DET D WHERE D.CXC_TRANSACCION = P.CXC_TRANSACCION AND D.CXC_NUMERO = P.NUMERO) OR EXISTS "
        "(SELECT 1 FROM CXC_PAGOS M INNER JOIN CXC_DEPOSITOS_ENC E ON E.NUMERO = M.NUMERO_DEPOSITO WHERE "
        "M.CXC_TRANSACCION = P.CXC_TRANSACCION AND M.NUMERO = P.NUMERO))"));
    // At most two rows, one for each kind of means; a payment of this benchmark gives EF 100 and
    // CH 50.
    means.prepare(
        QStringLiteral("SELECT TIPO_PAGO, COALESCE(SUM(TOTAL), 0) AS T FROM CXC_PAGOS WHERE "
                       "CXC_TRANSACCION = ? AND NUMERO = ? AND TIPO_PAGO IN ('EF', 'CH') GROUP BY TIPO_PAGO"));
    line.prepare(QStringLiteral("INSERT INTO CXC_DEPOSITOS_DET (NUMERO, CXC_TRANSACCION, CXC_NUMERO, FECHA, CLIENTE, "
                                "EFECTIVO, CHEQUES, TOTAL) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    // The sums are taken anew from the slip's lines rather than added to, so the slip's number is
    // bound four times. After 10 payments they are 1000 cash, 500 cheques and 1500 in total.
    sums.prepare(QStringLiteral(
        "UPDATE CXC_DEPOSITOS_ENC SET EFETRAN = (SELECT COALESCE(SUM(EFECTIVO), 0) FROM CXC_DEPOSITOS_DET WHERE "
        "NUMERO = ?), CHETRAN = (SELECT COALESCE(SUM(CHEQUES), 0) FROM CXC_DEPOSITOS_DET WHERE NUMERO = ?), "
        "TOTALTRAN = (SELECT COALESCE(SUM(TOTAL), 0) FROM CXC_DEPOSITOS_DET WHERE NUMERO = ?) WHERE NUMERO = ?"));
    current.prepare(QStringLiteral("SELECT CHETRAN, EFETRAN FROM CXC_DEPOSITOS_ENC WHERE NUMERO = ?"));
    bool failed = false;  // a baseline statement that did not run
    // Binds the values in the order of the placeholders. One failure stays recorded through all
    // later statements and is reported after the comparison.
    const auto run = [&](QSqlQuery &q, const QVariantList &values) { failed |= !bench::RunBound(q, values); };
    // Static, so the count goes on from one size to the next, and both sides draw from it. A
    // repeated number would be found by the test on bank, account, currency and BOLETA.
    static int boleta = 0;  // each slip its own bank slip number
    const QString bank = QStringLiteral("BB"), account = QStringLiteral("BENCH"), currency = QStringLiteral("QTZ");
    // Shared by the three functions below: each side leaves its slip's number here for the cleanup
    // to delete.
    int ours = 0, theirs = 0, attached = 0;
    bench::Compare(
        state,
        [&] {
            // The bank's amounts are fixed at 1000 and 500 whatever the number of payments, the
            // same as the baseline binds to EFEBCO and CHEBCO.
            deposits::NewDepositSlip s{bank,           account,
                                       currency,       QString::number(++boleta),
                                       Clock::today(), QStringLiteral("bench"),
                                       Money(1000),    Money(500)};
            ours = deposits::SaveDepositSlip(db, s).value_or(0);
            // Reset on each run, so the check at the end judges the last run alone; a payment
            // counts only when the result is "S".
            attached = 0;
            for (int n = 1; n <= count; ++n)
                attached += deposits::kavSetDepositosDetA(db, QStringLiteral("BD"), n, ours, currency).RES == u"S";
        },
        [&] {
            const QString number = QString::number(++boleta);
            bench::BeginDirectly(QStringLiteral("CXC_DEPOSITOS_ENC"));
            run(taken, {bank, account, currency, number});
            bench::ReadRows(taken);
            run(series, {QStringLiteral("DEPO")});
            series.next();
            // The statement returns the raised value, while the slip takes the one before it: a
            // series at 42 becomes 43 and the slip gets 42.
            theirs = series.value(0).toInt() - 1;
            // Reading past the last row finishes the statement before the insert and the commit.
            while (series.next()) {
            }
            // The header goes in with ESTADO 'P', which the hold below needs to match, and with
            // its three transaction sums at zero.
            run(slip,
                {theirs, bank, account, number, v.stamp(QDateTime(Clock::today(), QTime())), v.stamp(Clock::now()),
                 QStringLiteral("bench"), v.money(Money(1000)), v.money(Money(500)), v.money(Money(1500)), currency});
            bench::CommitDirectly();
            // For 10 payments this runs from 1001 to 1010, clear of the operation's 1 to 10.
            for (int n = kPayments + 1; n <= kPayments + count; ++n) {
                bench::BeginDirectly(QStringLiteral("CXC_DEPOSITOS_DET"));
                run(hold, {theirs});
                run(pay, {theirs, QStringLiteral("BD"), n, currency});
                failed |= !pay.next();  // the payment may go on the slip
                // Copied before the query moves on, since its values can be read only while it
                // stands on a row.
                const QVariant fecha = pay.value(0), cliente = pay.value(1);
                while (pay.next()) {
                }
                run(on, {QStringLiteral("BD"), n});
                bench::ReadRows(on);
                run(means, {QStringLiteral("BD"), n});
                // Start at zero for each payment. The query lets through only EF and CH, so
                // whatever is not EF is cheques.
                Money cash, cheques;
                while (means.next())
                    (means.value(0).toString() == u"EF" ? cash : cheques) += Money::fromVariant(means.value(1));
                run(line, {theirs, QStringLiteral("BD"), n, fecha, cliente, v.money(cash), v.money(cheques),
                           v.money(cash + cheques)});
                // Must follow the line's insert, or the slip's sums would leave out the payment
                // just attached.
                run(sums, {theirs, theirs, theirs, theirs});
                run(current, {theirs});
                bench::ReadRows(current);
                bench::CommitDirectly();
            }
        },
        [&] {
            // The payments of the operation free for its next run, and those
            // of the baseline's last run for the baseline's next.
            deposits::kavSetDepositosDetX(db, ours);
            // Zero until the baseline has saved a slip, when there is nothing of its own to
            // delete.
            if (theirs) deposits::kavSetDepositosDetX(db, theirs);
        });
    // Frees the payments of the baseline's last slip for the next size, which attaches the same
    // numbers from 1001 on.
    if (theirs) deposits::kavSetDepositosDetX(db, theirs);
    // One refused payment is enough: 99 attached out of 100 marks the measurement as failed.
    if (attached != count) state.SkipWithError("payments not attached");
    if (failed) state.SkipWithError("a baseline statement failed");
    state.counters["lines"] = count;
}
BENCHMARK(BM_DepositSlip)->Apply(bench::PostingSizes);

}  // namespace
