// The article browser over the large data set (100,000 articles): Enter or
// F10 in its search box runs the query, fills the grid and paints it, beside
// the same statement read directly (for a text, the condition read over
// every article, as before the trigram index). The worst case is the empty
// text, which lists every active article.
#include "bench/benchhome.h"
#include "catalogs/articles/conart.h"
#include "platform/db/dialect.h"
#include "search/like.h"

#include <QLineEdit>
#include <QTableView>
#include <benchmark/benchmark.h>

namespace {

void BM_ArticleBrowser(benchmark::State &state, const char *text, tv::articles::BrowseOrder order)
{
    using namespace tv;
    if (!bench::OpenHome(state)) return;
    const db::Database &db = core::mainDb();
    const bool byDescription = order == articles::BrowseOrder::ByDescription;
    const QString typed = QString::fromLatin1(text);
    QString sql = QStringLiteral("SELECT CODIGO, DESCRIPCION, MEDIDA, COALESCE(PRECOSDOL, 0) AS COSTO, "
                                 "COALESCE(PREVENDOL, 0) AS VENTA FROM ")
                  + (byDescription ? db::scannedTable(db, QStringLiteral("ARTICULOS")) : QStringLiteral("ARTICULOS"))
                  + QStringLiteral(" WHERE COALESCE(ACTIVO, 1) <> 0");
    QVariantList values;
    if (!typed.isEmpty()) {
        sql += QStringLiteral(" AND (UPPER(CODIGO) LIKE ? ESCAPE '\\' OR UPPER(DESCRIPCION) LIKE ? ESCAPE '\\')");
        values = {search::containsPattern(typed), search::containsPattern(typed)};
    }
    sql += byDescription ? QStringLiteral(" ORDER BY DESCRIPCION, CODIGO") : QStringLiteral(" ORDER BY CODIGO");
    articles::frmConArt browser;
    browser.show();
    browser.cConsulta->setText(typed);
    bench::Compare(
        state,
        [&] {
            browser.query(order);
            browser.dgConsulta->viewport()->repaint();
        },
        [&] { bench::ReadDirectly(sql, values); });
    state.counters["rows"] = browser.result().rowCount();
    browser.close();
}
using tv::articles::BrowseOrder;
BENCHMARK_CAPTURE(BM_ArticleBrowser, all_by_description, "", BrowseOrder::ByDescription)
    ->Iterations(9)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ArticleBrowser, all_by_code, "", BrowseOrder::ByCode)->Iterations(9)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ArticleBrowser, word_by_description, "tor", BrowseOrder::ByDescription)
    ->Iterations(9)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ArticleBrowser, wildcard_by_code, "t_r%1", BrowseOrder::ByCode)
    ->Iterations(9)
    ->Unit(benchmark::kMillisecond);

}  // namespace
