// The inventory valuation per article of the large data set (100,000
// articles over the million movement lines, about 700,000 of them agency
// 01's): the statement over the live balance view read and laid out in
// drInv, as "Imprimir" does before the preview shows. Beside it the same
// statement straight on the driver, its rows read to the end. The goal is at
// most 2 s for the laid-out report. TRALVIO_BENCH_HOME may name a generated
// home; without it one is made.
//
// Measured on a shared and loaded machine (load 13 to 19): on SQLite 0.95 s
// laid out against 0.33 s for the statement alone, on PostgreSQL 1.3 s
// against 0.55 s. Before the movement lines had their index on article,
// direction and quantity, SQLite's view read every line's row from the table
// in article order: 3.6 s against 3.0 s.
#include "bench/benchhome.h"
#include "bench/largedata.h"
#include "core/workcontext.h"
#include "reports/inventory/inventario.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tv;
using core::ctx;
using core::mainDb;
namespace ir = tv::inventory_reports;

void BM_ValuationPerArticle(benchmark::State &state)
{
    const bench::AsFound asFound;
    if (!bench::LargeDataSet()) {
        state.SkipWithError("large data set not available");
        return;
    }
    const QString view = ctx().AgencyBalanceTable;
    const QString sql = ir::ValuationStatement(ir::ValuationForm::PresentArticles, view).sql;
    int rows = 0, pages = 0;
    bench::Compare(
        state,
        [&] {
            auto data = reports::flatData(ir::ValuationRows(mainDb(), ir::ValuationForm::PresentArticles, view));
            rows = data->rows.rowCount();
            ir::drInv report;
            report.setData(std::move(data));
            report.Controls(QStringLiteral("lNomCom")).caption = ctx().AgencyName;
            pages = report.generate().pageCount();
        },
        [&] { bench::ReadDirectly(sql); });
    state.counters["rows"] = rows;
    state.counters["pages"] = pages;
}
BENCHMARK(BM_ValuationPerArticle)->Unit(benchmark::kMillisecond)->Iterations(tv::bench::Times(3));

}  // namespace
