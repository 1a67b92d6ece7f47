// The article search over the large data set (100,000 articles): the query
// runs and the dialog's grid is filled and painted. The target is under
// 300 ms per search, the worst case being the empty criterion that lists
// every active article.
#include "bench/benchhome.h"
#include "search/frmbusquedas.h"

#include <QLineEdit>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

void BM_ArticleSearch(benchmark::State &state, const char *criterion)
{
    if (!tv::bench::OpenHome(state)) return;
    tv::search::frmBusquedas *dlg = tv::search::RequestSearch(nullptr, 4);
    dlg->cConsulta->setText(QString::fromLatin1(criterion));
    for (auto _ : state) {
        dlg->search();
        dlg->dgConsulta->viewport()->repaint();
        benchmark::DoNotOptimize(dlg->result().rowCount());
    }
    state.counters["rows"] = dlg->result().rowCount();
    dlg->close();
}
BENCHMARK_CAPTURE(BM_ArticleSearch, all, "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ArticleSearch, word, "tor")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ArticleSearch, wildcard, "t_r%1")->Unit(benchmark::kMillisecond);

} // namespace
