// Applying one payment across 10, 100 and 1000 of a client's open documents
// in the large data set, as the payment entry runs it: the payment stored (uniqueness,
// date order and insert in one transaction), then for each document its
// balance looked up, the application written with both balances (one
// transaction), and the payment's remainder and applications read again.
// Beside it the same statements straight on the driver, each prepared once.
#include "bench/largedata.h"
#include "bench/samework.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "receivables/documents/documents.h"
#include "receivables/documents/payments.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>

namespace {

using namespace tv;
using core::mainDb;

// The charges are numbered from 1 to this value, and a run pays numbers 1 to its count. A larger
// count would look for charges that don't exist.
constexpr int kDocuments = 1000;
// Both types are also written out as 'BQ' and 'BP' in the set-up SQL, which has to follow a change
// here.
const QString kCharge = QStringLiteral("BQ");
const QString kPayment = QStringLiteral("BP");

// One object shared by all sizes and by both sides of the comparison. Each payment takes
// nextPayment and raises it, so no payment number is used twice while the program runs.
struct Client {
    QString code;
    qlonglong nextPayment = 0;
};

// The data set, opened once per run, with one client owing 1,000 charges of
// a type of their own (balances large enough for every iteration).
Client *dataSet()
{
    // Built on the first call of dataSet() and kept. A failed set-up leaves ok false for the rest
    // of the run.
    struct Set {
        const bench::Home *home = nullptr;
        Client client;
        bool ok = false;
        Set()
        {
            // No movement lines are asked for, as the payment statements below work on the CXC
            // tables and not on stock movements.
            core::DatagenSizes sizes;
            sizes.articles = 2000;
            sizes.movementLines = 0;
            home = bench::OpenBenchHome(sizes);
            // The home has to be in use before mainDb() is called on the next line.
            if (!home || !home->use()) return;
            const db::Database &db = mainDb();
            client.code = db.scalar(QStringLiteral("SELECT MAX(CODIGO) FROM CLIENTES")).toString().trimmed();
            // Puts clean-up and inserts in one transaction, which also spares a commit for each of
            // the 1,000 charges.
            db::Transaction tx(db);
            // Applications go first, then the documents they refer to, then the types. Deleting by
            // 'BP' is enough here, because CXC_TRANSACCION in this table holds the payment's type
            // and the paid charge stands in CXC_TRANSACCION_ABO.
            db.exec(QStringLiteral("DELETE FROM CXC_DET WHERE CXC_TRANSACCION = 'BP'"));
            db.exec(QStringLiteral("DELETE FROM CXC_ENC WHERE CXC_TRANSACCION IN ('BQ', 'BP')"));
            db.exec(QStringLiteral("DELETE FROM CXC_TRANSACCIONES WHERE CODIGO IN ('BQ', 'BP')"));
            // The list of a payment's applications joins this table on the type of the paid
            // document, so without the 'BQ' row it would come back empty.
            db.exec(
                QStringLiteral("INSERT INTO CXC_TRANSACCIONES(CODIGO, DESCRIPCION, TIPO, TIPOCORRELATIVO, CORRELATIVO, "
                               "FORMA, CONDICION) VALUES('BQ', 'CARGO DE PRUEBA', 'C', 'M', 1, 1, 'M')"));
            db.exec(
                QStringLiteral("INSERT INTO CXC_TRANSACCIONES(CODIGO, DESCRIPCION, TIPO, TIPOCORRELATIVO, CORRELATIVO, "
                               "FORMA, CONDICION) VALUES('BP', 'ABONO DE PRUEBA', 'A', 'M', 1, 1, 'M')"));
            // Each payment takes 1 from a charge, so a balance of 1,000,000 lasts for a million
            // payments.
            db::Query ins(db,
                          QStringLiteral("INSERT INTO CXC_ENC(MOV_ID, CXC_TRANSACCION, NUMERO, CLIENTE, FECHA, TIPO, "
                                         "VALOR, ABONO, SALDO) VALUES(?, 'BQ', ?, ?, ?, 'C', 1000000, 0, 1000000)"));
            // One prepared statement serves all rows. The charges are dated 30 days back, so they
            // are older than the payments that settle them.
            for (int n = 1; n <= kDocuments; ++n)
                ins.add(QString(kCharge + u'-' + QString::number(n)))
                    .add(n)
                    .add(client.code)
                    .add(QDateTime(Clock::today().addDays(-30), QTime(0, 0)))
                    .exec();
            tx.commit();
            client.nextPayment = 1;
            // MAX over an empty CLIENTES is NULL and ends up as an empty code; there is then no
            // client to pay for.
            ok = !client.code.isEmpty();
        }
    };
    static Set s;
    // use() is asked for again on each call, because the static keeps the home but can't know
    // whether another one was put in use since.
    return s.ok && s.home->use() ? &s.client : nullptr;
}

void BM_ApplyPayment(benchmark::State &state)
{
    const bench::AsFound asFound;
    const int count = int(state.range(0));
    Client *c = dataSet();
    if (!c) {
        state.SkipWithError("large data set not available");
        return;
    }
    const db::Database &db = mainDb();
    const bench::PostedRows posted(db, {{QStringLiteral("CXC_DET"), QStringLiteral("IDTABLA")}});
    QSqlDatabase h = db.handle();
    const bool lite = mainDb().isSQLite();
    // Each application pays exactly 1, passed as a double on SQLite and as text on the other
    // engine.
    const QVariant one = lite ? QVariant(1.0) : QVariant(QStringLiteral("1"));
    // The day alone, at midnight where a time is needed. As ISO text it sorts in date order, which
    // the comparison with FECHA relies on.
    const auto day = [lite](const QDate &d) {
        return lite ? QVariant(d.toString(Qt::ISODate)) : QVariant(QDateTime(d, QTime(0, 0)));
    };
    const auto stamp = [lite](const QDateTime &t) {
        return lite ? QVariant(t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))) : QVariant(t);
    };
    QSqlQuery used(h), order(h), insert(h), balance(h), paid(h), payment(h), det(h), sum(h), valor(h), grid(h);
    used.prepare(QStringLiteral("SELECT 1 FROM CXC_ENC WHERE CXC_TRANSACCION = ? AND NUMERO = ? LIMIT 1"));
    // Finds a document of the type with the same or a lower number but a later date. If number 4
    // is dated tomorrow, storing number 5 today gives a row here. Types listed in sysIGNORA are
    // exempt.
    order.prepare(QStringLiteral("SELECT 1 FROM CXC_ENC WHERE CXC_TRANSACCION = ? AND NUMERO <= ? AND FECHA > ? AND "
                                 "CXC_TRANSACCION NOT IN (SELECT CXC_TRANSACCION FROM sysIGNORA) LIMIT 1"));
    // Fourteen columns but thirteen placeholders: ABONO is the literal 0, since nothing of a new
    // payment has been applied yet.
    insert.prepare(
        QStringLiteral("INSERT INTO CXC_ENC(MOV_ID,CXC_TRANSACCION,NUMERO,CLIENTE,FECHA,TIPO,DESCRIPCION,VALOR,"
                       "SALDO,USUARIO,FECHA_INGRESO,ABONO,CONCEPTO,VENCE) VALUES(?,?,?,?,?,?,?,?,?,?,?,0,?,?)"));
    balance.prepare(
        QStringLiteral("SELECT SALDO FROM CXC_ENC WHERE CXC_TRANSACCION = ? AND NUMERO = ? AND CLIENTE = ?"));
    // Adds and subtracts in the statement itself, so the new balance is worked out from the stored
    // one and not from the value read before.
    paid.prepare(QStringLiteral("UPDATE CXC_ENC SET ABONO = ABONO + ?, SALDO = SALDO - ? WHERE CXC_TRANSACCION = ? AND "
                                "NUMERO = ? AND CLIENTE = ?"));
    payment.prepare(
        QStringLiteral("UPDATE CXC_ENC SET ABONO = ABONO + ?, SALDO = SALDO - ? WHERE CXC_TRANSACCION = ? AND "
                       "NUMERO = ?"));
    // The payment fills the first five columns. The paid charge is written twice, as the document
    // paid and as the origin.
    det.prepare(QStringLiteral("INSERT INTO CXC_DET(MOV_ID,CXC_TRANSACCION,NUMERO,CLIENTE,FECHA,CXC_TRANSACCION_ABO,"
                               "NUMERO_ABO,ORIGEN_TRANSACCION,ORIGEN_NUMERO,VALOR) VALUES(?,?,?,?,?,?,?,?,?,?)"));
    // Together with the payment's VALOR this gives what is left to apply: for a payment of 10
    // after three applications, 10 - 3 = 7.
    sum.prepare(QStringLiteral("SELECT SUM(VALOR) AS ABONO FROM CXC_DET WHERE CXC_TRANSACCION = ? AND NUMERO = ?"));
    valor.prepare(QStringLiteral("SELECT VALOR FROM CXC_ENC WHERE CXC_TRANSACCION = ? AND NUMERO = ?"));
    grid.prepare(QStringLiteral("SELECT CC.CXC_TRANSACCION_ABO, CT.DESCRIPCION, CC.NUMERO_ABO, CC.FECHA, CC.VALOR "
                                "FROM CXC_DET AS CC, CXC_TRANSACCIONES AS CT WHERE CC.CXC_TRANSACCION_ABO = CT.CODIGO "
                                "AND CC.CXC_TRANSACCION = ? AND CC.NUMERO = ? ORDER BY CC.IDTABLA"));
    // Binds by position, runs the statement and reads each value of each row, so that fetching
    // counts in the time. A write has no columns and no rows, and the loop ends at once. Reading
    // to the end also leaves no SELECT open on the connection before the next write.
    const auto run = [](QSqlQuery &q, std::initializer_list<QVariant> values) {
        int i = 0;
        for (const QVariant &v : values) q.bindValue(i++, v);
        q.exec();
        const int columns = q.record().count();
        while (q.next())
            for (int i = 0; i < columns; ++i) benchmark::DoNotOptimize(q.value(i));
    };
    bench::Compare(
        state,
        [&] {
            // Taken inside the lambda, so each iteration stores a payment of its own; a repeated
            // number would fail the uniqueness check.
            const qlonglong number = c->nextPayment++;
            receivables::ReceivableDocument doc;
            doc.movId = receivables::ReceivableMovId(kPayment, QString::number(number));
            doc.transaccion = kPayment;
            doc.numero = number;
            doc.cliente = c->code;
            doc.fecha = Clock::today();
            doc.vence = Clock::today();
            doc.tipo = QStringLiteral("A");
            // Equals the number of charges paid at 1 each, so the last application brings the
            // remainder to 0.
            doc.valor = Money(count);
            doc.usuario = QStringLiteral("bench");
            // The callback answers with a text when a lower number has a later date, and with a
            // null string when the order is right. The payments here are all dated on the current
            // day, so it finds nothing to object to.
            receivables::SaveReceivableDocument(db, doc, nullptr, [&] {
                return receivables::LaterLowerNumber(db, kPayment, number, doc.fecha, true) ? QStringLiteral("x")
                                                                                            : QString();
            });
            for (int n = 1; n <= count; ++n) {
                benchmark::DoNotOptimize(receivables::DocumentBalance(db, kCharge, n, c->code));
                receivables::PaymentApplication a;
                a.paymentMovId = doc.movId;
                a.paymentType = kPayment;
                a.paymentNumber = number;
                a.cliente = c->code;
                a.paidType = kCharge;
                a.paidNumber = n;
                a.origenTransaccion = kCharge;
                a.origenNumero = n;
                a.valor = Money(1);
                receivables::ApplyPayment(db, a);
                // Read again after each application and not just once at the end, so this cost
                // grows with the number of documents.
                benchmark::DoNotOptimize(receivables::LeftToApply(db, kPayment, number));
                benchmark::DoNotOptimize(receivables::PaymentApplications(db, kPayment, number));
            }
        },
        [&] {
            // Draws from the same counter as the program's side, so the two never store the same
            // payment.
            const qlonglong number = c->nextPayment++;
            const QString movId = kPayment + u'-' + QString::number(number);
            const QVariant amount = lite ? QVariant(double(count)) : QVariant(QString::number(count));
            h.transaction();
            run(used, {kPayment, number});
            run(order, {kPayment, number, day(Clock::today())});
            run(insert, {movId, kPayment, number, c->code, day(Clock::today()), QStringLiteral("A"), QString(), amount,
                         amount, QStringLiteral("bench"), stamp(Clock::now()), QString(), day(Clock::today())});
            h.commit();
            for (int n = 1; n <= count; ++n) {
                run(balance, {kCharge, n, c->code});
                // The charge's balance, the payment's balance and the row linking them change in
                // one transaction; if only some were kept, the balances would no longer match the
                // applications.
                h.transaction();
                run(paid, {one, one, kCharge, n, c->code});
                run(payment, {one, one, kPayment, number});
                run(det, {movId, kPayment, number, c->code, stamp(Clock::now()), kCharge, n, kCharge, n, one});
                h.commit();
                run(sum, {kPayment, number});
                run(valor, {kPayment, number});
                // After the nth application this returns n rows, so a payment over 1000 charges
                // reads 1 + 2 + ... + 1000 = 500,500 rows in all.
                run(grid, {kPayment, number});
            }
        });
    state.counters["lines"] = count;
}
BENCHMARK(BM_ApplyPayment)->Apply(bench::PostingSizes);

}  // namespace
