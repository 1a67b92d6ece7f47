// The aging report of every client of the large data set (20,000 clients,
// 200,000 receivable documents): the run's work rows written by
// kavAntiguedad, read back shaped (clients by name, each with its documents
// by due date) and deleted, as a print and its close do. Beside it the same
// statements run directly on the driver. The goal is at most 0.5 s for the
// whole aging. TRALVIO_BENCH_HOME may name a home of any size: the
// benchmark ages whatever documents it holds.
//
// Measured on SQLite, 124,760 open documents, 3 repetitions, medians of wall
// time: 2.3 s against 1.8 s for the raw statements on an idle machine (2.6 s
// against 1.9 s at load 8 to 10). The raw statements themselves are the
// floor: choosing the documents and writing them with their index 0.8 s,
// committing them 0.15 s, reading them back shaped 0.25 s, deleting them
// 0.2 s; without the index, or into an in-memory temporary table, the
// writing alone still costs 0.5 s. The goal of 0.5 s is out of reach while
// the run's rows pass through the work tables.
#include "bench/largedata.h"
#include "core/reportenv.h"
#include "core/reportwindow.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "reports/receivables/aging.h"
#include "reports/receivables/frame.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>

namespace {

using namespace tv;
using core::mainDb;
namespace rr = tv::receivables_reports;

const QString kRun = QStringLiteral("BENCH");

// The home with its receivable documents, and the criteria of all its clients.
rr::AgingCriteria *dataSet()
{
    struct Set {
        const bench::Home *home = nullptr;
        rr::AgingCriteria criteria;
        bool ok = false;
        Set()
        {
            core::DatagenSizes sizes;
            sizes.articles = 2000;
            sizes.movementLines = 0;
            home = bench::OpenBenchHome(sizes);
            if (!home || !home->use()) return;
            const db::Database &db = mainDb();
            const auto [first, last] = core::CodeRange(db, QStringLiteral("CLIENTES"));
            criteria.fecha = Clock::today();
            criteria.clienteInicial = first;
            criteria.clienteFinal = last;
            criteria.moneda = db.scalar(QStringLiteral("SELECT MIN(MONEDA) FROM CXC_TRANSACCIONES WHERE CODIGO = 'RC'"))
                                  .toString()
                                  .trimmed();
            ok = !first.isEmpty();
        }
    };
    static Set s;
    return s.ok && s.home->use() ? &s.criteria : nullptr;
}

void BM_AgingAllClients(benchmark::State &state)
{
    const bench::AsFound asFound;
    const rr::AgingCriteria *c = dataSet();
    if (!c) {
        state.SkipWithError("large data set not available");
        return;
    }
    const db::Database &db = mainDb();
    qint64 documents = 0;
    for (auto _ : state) {
        rr::kavAntiguedad(db, *c, kRun);
        core::DataEnvironment &env = core::DEMain();
        env.setShape(QStringLiteral("Ant01a"), rr::AgingShape(kRun));
        const auto rows = env.run(QStringLiteral("Ant01a"));
        const auto held = reports::heldData(*rows);  // every document read, as the report walks them
        documents = held->child ? held->child->rows.rowCount() : 0;
        env.close(QStringLiteral("Ant01a"));
        rr::DeleteRunRows(db, kRun, rr::AgingWorkTables());
    }
    state.counters[QStringLiteral("documents").toStdString()] = double(documents);
}
BENCHMARK(BM_AgingAllClients)->Unit(benchmark::kMillisecond);

// The same statements straight on the driver, prepared once, every value of
// every row read.
void BM_AgingAllClientsRaw(benchmark::State &state)
{
    const bench::AsFound asFound;
    const rr::AgingCriteria *c = dataSet();
    if (!c) {
        state.SkipWithError("large data set not available");
        return;
    }
    QSqlDatabase h = mainDb().handle();
    const bool lite = mainDb().isSQLite();
    QSqlQuery documents(h), clients(h), parent(h), child(h), delClients(h), delDocuments(h);
    documents.prepare(rr::AgingStatement(mainDb(), *c));
    clients.prepare(QStringLiteral("INSERT INTO WRKANTIKENC (IDREPORTE, CLIENTE, NOMBRE) "
                                   "SELECT :r, C.CODIGO, C.NOMBRE FROM CLIENTES C WHERE EXISTS (SELECT 1 FROM "
                                   "WRKANTIKDET D WHERE D.IDREPORTE = :r2 AND D.CLIENTE = C.CODIGO)"));
    const rr::AgingCriteria &criteria = *c;
    const reports::Shape shape = rr::AgingShape(kRun);
    parent.prepare(shape.query.sql);
    child.prepare(shape.child[0].query.sql);
    delClients.prepare(QStringLiteral("DELETE FROM WRKANTIKENC WHERE IDREPORTE = :r"));
    delDocuments.prepare(QStringLiteral("DELETE FROM WRKANTIKDET WHERE IDREPORTE = :r"));
    const QVariant day =
        lite ? QVariant(criteria.fecha.toString(Qt::ISODate)) : QVariant(QDateTime(criteria.fecha, QTime(0, 0)));
    const QVariant end = lite ? QVariant(rr::DayEnd(criteria.fecha).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                              : QVariant(rr::DayEnd(criteria.fecha));
    for (auto _ : state) {
        QSqlQuery(h).exec(lite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
        documents.bindValue(QStringLiteral(":r"), kRun);
        documents.bindValue(QStringLiteral(":f1"), day);
        documents.bindValue(QStringLiteral(":f2"), day);
        documents.bindValue(QStringLiteral(":hasta"), end);
        documents.bindValue(QStringLiteral(":m"), criteria.moneda);
        documents.bindValue(QStringLiteral(":a"), criteria.clienteInicial);
        documents.bindValue(QStringLiteral(":b"), criteria.clienteFinal);
        documents.exec();
        clients.bindValue(QStringLiteral(":r"), kRun);
        clients.bindValue(QStringLiteral(":r2"), kRun);
        clients.exec();
        QSqlQuery(h).exec(QStringLiteral("COMMIT"));
        for (QSqlQuery *q : {&parent, &child}) {
            q->bindValue(QStringLiteral(":r"), kRun);
            q->exec();
            const int columns = q->record().count();
            while (q->next())
                for (int i = 0; i < columns; ++i) benchmark::DoNotOptimize(q->value(i));
        }
        QSqlQuery(h).exec(lite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
        for (QSqlQuery *q : {&delClients, &delDocuments}) {
            q->bindValue(QStringLiteral(":r"), kRun);
            q->exec();
        }
        QSqlQuery(h).exec(QStringLiteral("COMMIT"));
    }
}
BENCHMARK(BM_AgingAllClientsRaw)->Unit(benchmark::kMillisecond);

}  // namespace
