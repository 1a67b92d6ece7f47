// The article search over the large data set (100,000 articles): the query
// runs and the dialog's grid is filled and painted. The target is under
// 300 ms per search, the worst case being the empty criterion that lists
// every active article.
#include "core/schema/datagen.h"
#include "core/schema/demo.h"
#include "core/startup.h"
#include "core/workcontext.h"
#include "search/frmbusquedas.h"

#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// The demo installation with the large data set's articles (the other parts
// of the data set do not touch this search), made once per run.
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

void BM_ArticleSearch(benchmark::State &state, const char *criterion)
{
    if (!catalogue().ok) {
        state.SkipWithError("large data set not created");
        return;
    }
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
