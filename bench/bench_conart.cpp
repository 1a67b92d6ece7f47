// The article browser over the large data set (100,000 articles): Enter or
// F10 in its search box runs the query, fills the grid and paints it. The
// target is under 300 ms per query; the worst case is the empty text, which
// lists every active article.
#include "bench/benchhome.h"
#include "catalogs/articles/conart.h"

#include <QLineEdit>
#include <QTableView>
#include <benchmark/benchmark.h>

namespace {

void BM_ArticleBrowser(benchmark::State &state, const char *text, tv::articles::BrowseOrder order)
{
    if (!tv::bench::OpenHome(state)) return;
    tv::articles::frmConArt browser;
    browser.show();
    browser.cConsulta->setText(QString::fromLatin1(text));
    for (auto _ : state) {
        browser.query(order);
        browser.dgConsulta->viewport()->repaint();
        benchmark::DoNotOptimize(browser.result().rowCount());
    }
    state.counters["rows"] = browser.result().rowCount();
    browser.close();
}
using tv::articles::BrowseOrder;
BENCHMARK_CAPTURE(BM_ArticleBrowser, all_by_description, "", BrowseOrder::ByDescription)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ArticleBrowser, all_by_code, "", BrowseOrder::ByCode)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ArticleBrowser, word_by_description, "tor", BrowseOrder::ByDescription)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ArticleBrowser, wildcard_by_code, "t_r%1", BrowseOrder::ByCode)->Unit(benchmark::kMillisecond);

} // namespace
