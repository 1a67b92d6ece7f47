// The article browser over the large data set (100,000 articles): Enter or
// F10 in its search box runs the query, fills the grid and paints it. The
// target is under 300 ms per query; the worst case is the empty text, which
// lists every active article.
#include "catalogs/articles/conart.h"
#include "core/schema/datagen.h"
#include "core/schema/demo.h"
#include "core/startup.h"
#include "core/workcontext.h"

#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The demo installation with the large data set's articles, made once per run
// (the rest of the data set does not touch the browser).
struct LargeCatalogue {
    QTemporaryDir home;
    bool ok = false;
    LargeCatalogue()
    {
        qputenv("TRALVIO_HOME", home.path().toLocal8Bit());
        if (!tv::core::CreateDemoDatabase().isEmpty()) return;
        auto &hooks = tv::core::startupHooks();
        const auto saved = hooks;
        hooks.showLogin = [] {};
        tv::core::Main();
        hooks = saved;
        tv::core::DatagenSizes sizes;
        sizes.clients = 0;
        sizes.movementLines = 0;
        sizes.receivableDocuments = 0;
        tv::core::GenerateLargeData(tv::core::mainDb(), sizes);
        ok = tv::core::mainDb().isOpen();
    }
};

LargeCatalogue &catalogue()
{
    static LargeCatalogue c;
    return c;
}

void BM_ArticleBrowser(benchmark::State &state, const char *text, tv::articles::BrowseOrder order)
{
    if (!catalogue().ok) {
        state.SkipWithError("large data set not created");
        return;
    }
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
