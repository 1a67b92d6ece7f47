// The container statement over 10,000 voucher lines still out on the large
// data set: the run's work rows written (one client row per client, one row
// per line), read back shaped (clients by name, each client's lines by return
// date) and deleted. Beside it the same statements run directly on the
// driver: the goal is at most 3 times that raw cost, on both engines. The
// vouchers are written once, untimed: 2,000 vouchers of five lines for the
// clients of the range.
#include "bench/largedata.h"
#include "core/reportenv.h"
#include "core/workcontext.h"
#include "dispatch/containers/edocta.h"
#include "dispatch/containers/kavgetvales.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>

namespace {

using namespace tv;
using core::mainDb;

// With five lines to a voucher these give 2,000 × 5 = 10,000 lines, the figure
// BM_ContainerStatement checks at its end, so the data and the check change together.
constexpr int kVouchers = 2000;
constexpr int kLinesPerVoucher = 5;
// The bounds are text, so BETWEEN compares the client codes as strings. A client of the data set
// that falls outside them would drop out of both benchmarks and make the line count come up short.
const QString kFirst = QStringLiteral("00001");
const QString kLast = QStringLiteral("99999");

// The vouchers are written by the constructor of a function-local static, so the first benchmark
// to call this pays for them, before its timing loop, and the later one reuses them. A failed
// first attempt that returns early is remembered too: ok stays false and nothing is retried.
bool dataSet()
{
    struct Set {
        bool ok = false;
        Set()
        {
            if (!bench::LargeDataSet()) return;
            const db::Database &db = mainDb();
            // Old vouchers go first, as any line still out for a client in the range would add to
            // the expected 10,000. These deletes run before the transaction below is opened.
            db.exec(QStringLiteral("DELETE FROM VALES_DET"));
            db.exec(QStringLiteral("DELETE FROM VALES_ENC"));
            QStringList clients, articles;
            db::Query c(db, QStringLiteral("SELECT CODIGO FROM CLIENTES ORDER BY CODIGO LIMIT 500"));
            c.exec();
            while (c.next()) clients << c.trimmed(QStringLiteral("CODIGO"));
            db::Query a(db, QStringLiteral("SELECT CODIGO FROM ARTICULOS ORDER BY CODIGO LIMIT 20"));
            a.exec();
            while (a.next()) articles << a.trimmed(QStringLiteral("CODIGO"));
            // The line loop indexes articles 0 to 4 and the voucher loop divides by the number of
            // clients, so too few of either has to stop here.
            if (clients.isEmpty() || articles.size() < kLinesPerVoucher) return;
            db::Transaction t(db);
            db::Query head(db, QStringLiteral("INSERT INTO VALES_ENC(NUMERO, FECHA_VALE, FECHA_ENTREGA, "
                                              "FECHA_DEVOLUCION, CLIENTE, TRANSACCION, FACTURA) "
                                              "VALUES(?, ?, ?, ?, ?, 'FAC', ?)"));
            // Each line has 10 out and 4 returned, which leaves 6 and passes the "more than zero"
            // filter of the statement. At a price of 2.5 its balance comes to 15.
            db::Query line(db, QStringLiteral("INSERT INTO VALES_DET(NUMERO, CODIGO, CANTIDAD, PRECIO, DEVUELTOS) "
                                              "VALUES(?, ?, 10, 2.5, 4)"));
            const QDate day(2026, 1, 1);
            for (int n = 1; n <= kVouchers; ++n) {
                // Values are added in the order of the question marks; the transaction type is a
                // literal in between. Voucher 61 gets day offset 1, so it is dated 2 January and
                // due back on 1 February. With 500 clients it goes to clients[61], and each client
                // ends up with four vouchers.
                head.add(n)
                    .add(day.addDays(n % 60))
                    .add(day.addDays(n % 60))
                    .add(day.addDays(n % 60 + 30))
                    .add(clients[n % clients.size()])
                    .add(n)
                    .exec();
                for (int i = 0; i < kLinesPerVoucher; ++i) line.add(n).add(articles[i]).exec();
            }
            t.commit();
            // Set only once the commit is through, so a partly written set never counts as ready.
            ok = true;
        }
    };
    static Set s;
    // The static vouches only for the vouchers; the data set itself is asked for again on each
    // call.
    return s.ok && bench::LargeDataSet();
}

void BM_ContainerStatement(benchmark::State &state)
{
    const bench::AsFound asFound;
    if (!dataSet()) {
        state.SkipWithError("large data set not available");
        return;
    }
    const db::Database &db = mainDb();
    const QString run = QStringLiteral("BENCH");
    qint64 lines = 0;
    for (auto _ : state) {
        // The whole cycle is timed, shaping and deletion included, because the raw benchmark times
        // its inserts, reads and deletes together as well.
        containers::kavGetVales(db, kFirst, kLast, run);
        core::DataEnvironment &env = core::DEMain();
        env.setShape(QStringLiteral("EDO_VALES_ENC"), containers::ContainerStatementShape(run));
        const auto rows = env.run(QStringLiteral("EDO_VALES_ENC"));
        // The count is taken while the result is still open. A missing child result counts as 0
        // and so ends as an error below rather than as a fast run.
        lines = rows->child ? rows->child->rows.rowCount() : 0;
        env.close(QStringLiteral("EDO_VALES_ENC"));
        // Each iteration uses the same run name, so its rows must be gone before the next one
        // writes its own.
        containers::DeleteStatementRows(db, run);
    }
    // Checked once, after the loop, so it judges the last iteration and costs no measured time.
    if (lines != kVouchers * kLinesPerVoucher) state.SkipWithError("unexpected number of lines");
}
BENCHMARK(BM_ContainerStatement)->Unit(benchmark::kMillisecond);

// The same statements straight on the driver, each prepared once, every
// value of every row read.
void BM_ContainerStatementRaw(benchmark::State &state)
{
    const bench::AsFound asFound;
    if (!dataSet()) {
        state.SkipWithError("large data set not available");
        return;
    }
    QSqlDatabase h = mainDb().handle();
    // BEGIN IMMEDIATE is SQLite's own form and takes the write lock at the start instead of at the
    // first write; the other engine gets a plain BEGIN.
    const bool lite = mainDb().isSQLite();
    const QString run = QStringLiteral("BENCH");
    QSqlQuery clients(h), lines(h), parent(h), child(h), delClients(h), delLines(h);
    // EXISTS yields one row per client however many of its lines are still out; a join would
    // repeat the client for each line.
    clients.prepare(QStringLiteral(
        "INSERT INTO WRKPORAPLICARENC (IDREPORTE, CODIGO, NOMBRE) SELECT ?, C.CODIGO, C.NOMBRE FROM CLIENTES C "
        "WHERE C.CODIGO BETWEEN ? AND ? AND EXISTS (SELECT 1 FROM VALES_ENC VE, VALES_DET VD "
        "WHERE VE.NUMERO = VD.NUMERO AND VE.CLIENTE = C.CODIGO AND VD.CANTIDAD - VD.DEVUELTOS > 0)"));
    // Voucher 61 gets the invoice label FAC-61, and a voucher without an invoice gets null. The
    // left join keeps a line whose article is not in ARTICULOS, with a null description.
    lines.prepare(QStringLiteral(
        "INSERT INTO WRKVALES (IDREPORTE, CLIENTE, NUMERO, FECHA_VALE, FECHA_DEVOLUCION, FACTURA, CODIGO, "
        "DESCRIPCION, CANTIDAD, DEVUELTOS, SALDO, SALDOMON) SELECT ?, VE.CLIENTE, VE.NUMERO, VE.FECHA_VALE, "
        "VE.FECHA_DEVOLUCION, CASE WHEN VE.FACTURA IS NULL THEN NULL "
        "ELSE RTRIM(VE.TRANSACCION) || '-' || CAST(VE.FACTURA AS VARCHAR(20)) END, VD.CODIGO, A.DESCRIPCION, "
        "VD.CANTIDAD, VD.DEVUELTOS, VD.CANTIDAD - VD.DEVUELTOS, (VD.CANTIDAD - VD.DEVUELTOS) * VD.PRECIO "
        "FROM VALES_ENC VE INNER JOIN VALES_DET VD ON VE.NUMERO = VD.NUMERO "
        "INNER JOIN CLIENTES C ON C.CODIGO = VE.CLIENTE LEFT JOIN ARTICULOS A ON A.CODIGO = VD.CODIGO "
        "WHERE VE.CLIENTE BETWEEN ? AND ? AND VD.CANTIDAD - VD.DEVUELTOS > 0"));
    parent.prepare(QStringLiteral("SELECT * FROM WRKPORAPLICARENC WHERE IDREPORTE = ? ORDER BY NOMBRE"));
    // The lines come back as one list by return date, not grouped under their clients, so the
    // shaping is work only the other benchmark does.
    child.prepare(QStringLiteral("SELECT * FROM WRKVALES WHERE IDREPORTE = ? ORDER BY FECHA_DEVOLUCION DESC"));
    delClients.prepare(QStringLiteral("DELETE FROM WRKPORAPLICARENC WHERE IDREPORTE = ?"));
    delLines.prepare(QStringLiteral("DELETE FROM WRKVALES WHERE IDREPORTE = ?"));
    for (auto _ : state) {
        QSqlQuery(h).exec(lite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
        // Both inserts take run, first and last in that order, so one loop serves them. Positional
        // binding starts over after each exec.
        for (QSqlQuery *q : {&clients, &lines}) {
            q->addBindValue(run);
            q->addBindValue(kFirst);
            q->addBindValue(kLast);
            q->exec();
        }
        QSqlQuery(h).exec(QStringLiteral("COMMIT"));
        for (QSqlQuery *q : {&parent, &child}) {
            q->addBindValue(run);
            q->exec();
            const int columns = q->record().count();
            // Every value is fetched and handed to DoNotOptimize, which keeps the compiler from
            // dropping the reads.
            while (q->next())
                for (int c = 0; c < columns; ++c) benchmark::DoNotOptimize(q->value(c));
        }
        QSqlQuery(h).exec(lite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
        for (QSqlQuery *q : {&delClients, &delLines}) {
            q->addBindValue(run);
            q->exec();
        }
        QSqlQuery(h).exec(QStringLiteral("COMMIT"));
    }
}
BENCHMARK(BM_ContainerStatementRaw)->Unit(benchmark::kMillisecond);

}  // namespace
