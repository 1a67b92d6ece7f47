// The article browser over the large data set (100,000 articles): Enter or
// F10 in its search box runs the query, fills the grid and paints it, beside
// the same statement read directly (through the trigram index on SQLite
// where the browser reads it). The worst case is the empty text, which lists
// every active article. The previous rows are let go between runs, untimed,
// as the browser keeps them until its next query.
#include "bench/samework.h"
#include "catalogs/articles/conart.h"
#include "platform/db/dialect.h"

#include <QLineEdit>
#include <QTableView>
#include <benchmark/benchmark.h>

namespace {

void BM_ArticleBrowser(benchmark::State &state, const char *text, tv::articles::BrowseOrder order)
{
    using namespace tv;
    const bench::AsFound asFound;
    if (!bench::OpenHome(state)) return;
    const db::Database &db = core::mainDb();
    const bool byDescription = order == articles::BrowseOrder::ByDescription;
    const QString typed = QString::fromLatin1(text);
    articles::frmConArt browser;
    browser.show();
    qint64 rows = 0;
    bench::Compare(
        state,
        [&] {
            browser.cConsulta->setText(typed);
            browser.query(order);
            browser.dgConsulta->viewport()->repaint();
        },
        [&] {
            bench::ReadArticleSearchDirectly(QStringLiteral(
                                                 "CODIGO, DESCRIPCION, MEDIDA, COALESCE(PRECOSDOL, 0) AS COSTO, "
                                                 "COALESCE(PREVENDOL, 0) AS VENTA"),
                                             byDescription ? db::scannedTable(db, QStringLiteral("ARTICULOS"))
                                                           : QStringLiteral("ARTICULOS"),
                                             QStringLiteral("COALESCE(ACTIVO, 1) <> 0"), typed,
                                             byDescription ? db::spanish(QStringLiteral("DESCRIPCION"))
                                                                 + QStringLiteral(", CODIGO")
                                                           : QStringLiteral("CODIGO"));
        },
        [&] {
            rows = browser.result().rowCount();
            browser.cConsulta->setText(QStringLiteral("QZXQZXQZX"));  // held by no article
            browser.query(order);
        });
    state.counters["rows"] = double(rows);
    browser.close();
}
using tv::articles::BrowseOrder;
BENCHMARK_CAPTURE(BM_ArticleBrowser, all_by_description, "", BrowseOrder::ByDescription)
    ->Iterations(tv::bench::Times(9))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ArticleBrowser, all_by_code, "", BrowseOrder::ByCode)
    ->Iterations(tv::bench::Times(9))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ArticleBrowser, word_by_description, "tor", BrowseOrder::ByDescription)
    ->Iterations(tv::bench::Times(9))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ArticleBrowser, wildcard_by_code, "t_r%1", BrowseOrder::ByCode)
    ->Iterations(tv::bench::Times(9))
    ->Unit(benchmark::kMillisecond);

}  // namespace
