// The movements by type report in detail (arMovTip) over 100,000 documents of
// one type in agency 01: the rows read by kavRepMovTipo and laid out as the
// window's print does, and the same run exported to a workbook as the
// "Excel" tool does; beside them the routine alone and its statement straight
// on the driver. The goal is at most 2 s for the print.
//
// The documents are headers of the type "BMT" dated over the last year, added
// to the home (once: a home that holds them keeps them). TRALVIO_BENCH_HOME may
// name a home, on PostgreSQL too.
#include "bench/largedata.h"
#include "core/bandedframe.h"
#include "core/schema/agency.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/db/money.h"
#include "reports/inventory/movtipo.h"

#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace tv;
using core::mainDb;
namespace ir = tv::inventory_reports;

constexpr int kDocuments = 100000;
const QString kType = QStringLiteral("BMT");

struct Range {
    QDate from, to;
};

// The home with the documents of the bench type; nullptr when it cannot be had.
const Range *dataSet()
{
    struct Set {
        const bench::Home *home = nullptr;
        Range range;
        bool ok = false;
        Set()
        {
            core::DatagenSizes sizes;
            sizes.articles = 100;
            sizes.clients = 200;
            sizes.movementLines = 0;
            sizes.receivableDocuments = 0;
            home = bench::OpenBenchHome(sizes);
            if (!home || !home->use()) return;
            const db::Database &db = mainDb();
            const QString headers = db::checkedIdentifier(core::ReadAgencyTableNames(db, QStringLiteral("01")).tMov01a);
            range = {Clock::today().addDays(-365), Clock::today()};
            db::Query count(db, QStringLiteral("SELECT COUNT(*) FROM ") + headers
                                    + QStringLiteral(" WHERE TRANSACCION = :t"));
            count.bind(QStringLiteral(":t"), kType).exec();
            count.next();
            if (count.value(0).toLongLong() == 0) {
                db::Transaction tx(db);
                db::Query ins(db, QStringLiteral("INSERT INTO ") + headers
                                      + QStringLiteral(" (MOVID, TRANSACCION, NUMERO, FECHA, CLIENTE, TCLIENTE, "
                                                       "CONTCRED, VALOR, IVA, TOTAL, PEDIDO) VALUES (?, ?, ?, ?, ?, ?, "
                                                       "?, ?, ?, ?, ?)"));
                const QDateTime start(range.from, QTime(8, 0));
                for (int i = 0; i < kDocuments; ++i) {
                    const Money valor = Money::fromDouble(100 + (i % 997) * 1.37);
                    const Money iva = i % 7 == 0 ? Money() : Money::fromDouble(valor.toDouble() * 0.12);
                    ins.add(QString(kType + QString::number(i + 1)))
                        .add(kType)
                        .add(i + 1)
                        .add(start.addSecs(qint64(i) * 365 * 86400 / kDocuments))
                        .add(QStringLiteral("C%1").arg(i % 200, 5, 10, QLatin1Char('0')))
                        .add(QStringLiteral("CLIENTE %1").arg(i % 200))
                        .add(i % 3 == 0 ? 1 : 2)
                        .add(QVariant::fromValue(valor))
                        .add(QVariant::fromValue(iva))
                        .add(QVariant::fromValue(valor + iva))
                        .add(QString::number(i % 5000))
                        .exec();
                }
                tx.commit();
            }
            ok = true;
        }
    };
    static Set s;
    return s.ok && s.home->use() ? &s.range : nullptr;
}

// A run of arMovTip as the window starts it, without its preview.
class Print : public ir::arMovTip {
public:
    explicit Print(const Range &r) : arMovTip(nullptr)
    {
        dcRepo.setSource([r] {
            return ir::kavRepMovTipo(mainDb(), r.from, r.to, QStringLiteral("01"), kType, QStringLiteral("01"));
        });
        Controls(QStringLiteral("NomCorp")).caption = QStringLiteral("AGENCIA CENTRAL");
        Controls(QStringLiteral("lReporte")).caption = QStringLiteral("REPORTE DE MOVIMIENTOS POR TIPO");
    }
    int run()
    {
        Run();
        finishRun();
        return output()->pageCount();
    }
};

void printRuns(benchmark::State &state, bool fitTexts)
{
    const bench::AsFound asFound;
    const Range *r = dataSet();
    if (!r) {
        state.SkipWithError("data set not available");
        return;
    }
    Print print(*r);
    print.layout().fitTexts = fitTexts;
    int pages = 0;
    for (auto _ : state) pages = print.run();
    state.counters["pages"] = pages;
}
void BM_MovTipoPrint(benchmark::State &state) { printRuns(state, true); }
BENCHMARK(BM_MovTipoPrint)->Unit(benchmark::kMillisecond);
// The same print with no text fitted to its box: what the fitting costs.
void BM_MovTipoPrintUnfitted(benchmark::State &state) { printRuns(state, false); }
BENCHMARK(BM_MovTipoPrintUnfitted)->Unit(benchmark::kMillisecond);

// The export run: no report header, page footer or report footer, then the workbook.
void BM_MovTipoExport(benchmark::State &state)
{
    const bench::AsFound asFound;
    const Range *r = dataSet();
    if (!r) {
        state.SkipWithError("data set not available");
        return;
    }
    Print print(*r);
    for (const char *s : {"ReportHeader", "PageFooter", "ReportFooter"})
        print.Sections(QString::fromLatin1(s)).visible = false;
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("Movimientos por tipo.xlsx"));
    for (auto _ : state) {
        print.run();
        if (!core::ExportPages(print, file, QStringLiteral("Movimientos por tipo")))
            state.SkipWithError("workbook not written");
    }
}
BENCHMARK(BM_MovTipoExport)->Unit(benchmark::kMillisecond)->Iterations(1);

// The rows alone, as the routine hands them to the layout.
void BM_MovTipoRoutine(benchmark::State &state)
{
    const bench::AsFound asFound;
    const Range *r = dataSet();
    if (!r) {
        state.SkipWithError("data set not available");
        return;
    }
    int rows = 0;
    for (auto _ : state)
        rows =
            ir::kavRepMovTipo(mainDb(), r->from, r->to, QStringLiteral("01"), kType, QStringLiteral("01")).rowCount();
    state.counters["rows"] = rows;
}
BENCHMARK(BM_MovTipoRoutine)->Unit(benchmark::kMillisecond);

// The routine's statement straight on the driver, every value of every row read.
void BM_MovTipoRaw(benchmark::State &state)
{
    const bench::AsFound asFound;
    const Range *r = dataSet();
    if (!r) {
        state.SkipWithError("data set not available");
        return;
    }
    const db::Database &db = mainDb();
    const QString headers = db::checkedIdentifier(core::ReadAgencyTableNames(db, QStringLiteral("01")).tMov01a);
    QSqlQuery q(db.handle());
    q.setForwardOnly(true);
    q.prepare(ir::MovTipoDocumentsSql(headers, false));
    const bool lite = db.isSQLite();
    const QDateTime d1(r->from, QTime(0, 0)), d2(r->to.addDays(1), QTime(0, 0));
    int rows = 0;
    for (auto _ : state) {
        q.bindValue(QStringLiteral(":t"), kType);
        q.bindValue(QStringLiteral(":d1"), lite ? QVariant(d1.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))) : d1);
        q.bindValue(QStringLiteral(":d2"), lite ? QVariant(d2.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))) : d2);
        q.exec();
        rows = 0;
        while (q.next()) {
            for (int c = 0; c < 9; ++c) benchmark::DoNotOptimize(q.value(c));
            ++rows;
        }
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_MovTipoRaw)->Unit(benchmark::kMillisecond);

}  // namespace
