// The article search over the large data set (100,000 articles): the query
// runs and the dialog's grid is filled and painted, beside the same statement
// read directly (through the trigram index on SQLite where the search reads
// it). The worst case is the empty criterion, which lists every active
// article. The previous result is let go between runs, untimed, as a window
// keeps its rows until the next search.
#include "bench/samework.h"
#include "platform/db/dialect.h"
#include "search/frmbusquedas.h"

#include <QLineEdit>
#include <QTableView>
#include <benchmark/benchmark.h>

namespace {

// A criterion no article holds: searching it empties the grid.
const QString kNothing = QStringLiteral("QZXQZXQZX");

void BM_ArticleSearch(benchmark::State &state, const char *criterion)
{
    using namespace tv;
    const bench::AsFound asFound;
    if (!bench::OpenHome(state)) return;
    const QString typed = QString::fromLatin1(criterion);
    search::frmBusquedas *dlg = search::RequestSearch(nullptr, 4);
    qint64 rows = 0;
    bench::Compare(
        state,
        [&] {
            dlg->cConsulta->setText(typed);
            dlg->search();
            dlg->dgConsulta->viewport()->repaint();
        },
        [&] {
            bench::ReadArticleSearchDirectly(QStringLiteral("CODIGO, DESCRIPCION, MEDIDA"), QStringLiteral("ARTICULOS"),
                                             QStringLiteral("COALESCE(ACTIVO, 1) <> 0"), typed,
                                             db::spanish(QStringLiteral("DESCRIPCION")) + QStringLiteral(", CODIGO"));
        },
        [&] {
            rows = dlg->result().rowCount();
            dlg->cConsulta->setText(kNothing);
            dlg->search();
        });
    state.counters["rows"] = double(rows);
    dlg->close();
}
BENCHMARK_CAPTURE(BM_ArticleSearch, all, "")->Iterations(tv::bench::Times(9))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ArticleSearch, word, "tor")->Iterations(tv::bench::Times(9))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ArticleSearch, wildcard, "t_r%1")->Iterations(tv::bench::Times(9))->Unit(benchmark::kMillisecond);

}  // namespace
