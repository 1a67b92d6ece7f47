// The article search over the large data set (100,000 articles): the query
// runs and the dialog's grid is filled and painted, beside the same condition
// read over every article (as before the trigram index). The worst case is
// the empty criterion, which lists every active article.
#include "bench/benchhome.h"
#include "search/frmbusquedas.h"
#include "search/like.h"

#include <QLineEdit>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

void BM_ArticleSearch(benchmark::State &state, const char *criterion)
{
    using namespace tv;
    if (!bench::OpenHome(state)) return;
    const QString typed = QString::fromLatin1(criterion);
    const QString pattern = search::containsPattern(typed);
    const QString scan =
        QStringLiteral("SELECT CODIGO, DESCRIPCION, MEDIDA FROM ARTICULOS WHERE (UPPER(CODIGO) LIKE ? "
                       "ESCAPE '\\' OR UPPER(DESCRIPCION) LIKE ? ESCAPE '\\') AND COALESCE(ACTIVO, 1) <> 0 "
                       "ORDER BY DESCRIPCION, CODIGO");
    search::frmBusquedas *dlg = search::RequestSearch(nullptr, 4);
    dlg->cConsulta->setText(typed);
    bench::Compare(
        state,
        [&] {
            dlg->search();
            dlg->dgConsulta->viewport()->repaint();
        },
        [&] {
            bench::ReadDirectly(scan, {pattern, pattern});
        });
    state.counters["rows"] = dlg->result().rowCount();
    dlg->close();
}
BENCHMARK_CAPTURE(BM_ArticleSearch, all, "")->Iterations(9)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ArticleSearch, word, "tor")->Iterations(9)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ArticleSearch, wildcard, "t_r%1")->Iterations(9)->Unit(benchmark::kMillisecond);

}  // namespace
