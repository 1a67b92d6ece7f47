// The article catalogue and the lookups of typed codes on the large data set
// (100,000 articles), each beside the same SQL run directly: the catalogue
// report's query read to its end (every article, and a typed range of
// descriptions), ArticleExists beside a primary-key lookup,
// the price list's rows, a thousand counter numbers in one transaction, and
// the contains-search over a million articles (TRALVIO_BENCH_MILLION_HOME)
// beside the same statement read directly.
#include "bench/samework.h"
#include "catalogs/articles/articles.h"
#include "catalogs/articles/conart.h"
#include "catalogs/articles/ingprecios.h"
#include "catalogs/partners/catalogos.h"
#include "core/reportenv.h"
#include "platform/db/dialect.h"
#include "search/like.h"

#include <QRandomGenerator>

using namespace tv;

namespace {

// Codes of the large data set ("G" and six digits), a share of them absent.
QStringList typedCodes(int n, bool lowerCase)
{
    QRandomGenerator rnd(17);
    QStringList out;
    for (int i = 0; i < n; ++i) {
        const QString c = QStringLiteral("G%1").arg(rnd.bounded(1, 120000), 6, 10, QLatin1Char('0'));
        out << (lowerCase ? c.toLower() : c);
    }
    return out;
}

// The catalogue's command run and read to its end as the layout reads it,
// beside the same statement read directly.
void CompareCatalogue(benchmark::State &state, const partners::CatalogStatement &statement)
{
    const bench::AsFound asFound;
    if (!bench::OpenHome(state)) return;
    reports::SqlText text(statement.sql);
    for (const QVariant &v : statement.values) text.bind(QString(), v);
    qint64 rows = 0;
    bench::Compare(
        state,
        [&] {
            core::DEMain().setQuery(QStringLiteral("MaeArt"), text);
            auto cursor = core::DEMain().run(QStringLiteral("MaeArt"))->open();
            rows = 0;
            while (cursor->next()) ++rows;
            core::DEMain().close(QStringLiteral("MaeArt"));
        },
        [&] { bench::ReadDirectly(statement.sql, statement.values); });
    state.counters["rows"] = double(rows);
}

void BM_ArticleCatalogueQuery(benchmark::State &state)
{
    CompareCatalogue(state, {QStringLiteral("SELECT qrArticulos.* FROM qrArticulos ORDER BY qrArticulos.CODIGO"), {}});
}

// The article catalogue over a typed range of descriptions: a narrow one
// ("CAFE" to "CAFE Z", one article in twenty of the large data set) and one
// over every article ("A" to "Z"), the catalogue's own statement (whole names
// compared in the base-letter collation, ordered the Spanish way).
void BM_ArticleCatalogueNameRange(benchmark::State &state, const char *first, const char *last)
{
    CompareCatalogue(state, *partners::CatalogStatementFor(1, partners::CatalogRange::Names, QString::fromLatin1(first),
                                                           QString::fromLatin1(last)));
}

void BM_ArticleExists(benchmark::State &state)
{
    const bench::AsFound asFound;
    if (!bench::OpenHome(state)) return;
    const QStringList typed = typedCodes(1000, true);
    const QStringList stored = typedCodes(1000, false);
    int found = 0;
    bench::Compare(
        state,
        [&] {
            found = 0;
            for (const QString &c : typed) found += articles::ArticleExists(core::mainDb(), c);
        },
        [&] {
            QSqlQuery q(core::mainDb().handle());
            q.prepare(QStringLiteral("SELECT 1 FROM ARTICULOS WHERE CODIGO = ? LIMIT 1"));
            for (const QString &c : stored) {
                q.addBindValue(c);
                q.exec();
                q.next();
            }
        });
    state.counters["lookups"] = double(typed.size());
    state.counters["found"] = found;
}

void BM_PriceRows(benchmark::State &state)
{
    const bench::AsFound asFound;
    if (!bench::OpenHome(state)) return;
    articles::GridRows rows;
    qint64 count = 0;
    bench::Compare(
        state, [&] { rows = articles::PriceRows(core::mainDb()); },
        [&] {
            bench::ReadDirectly(
                QStringLiteral("SELECT CODIGO, DESCRIPCION, PRECOSTO, GANANCIA, PREVENTA FROM ARTICULOS "
                               "ORDER BY CODIGO, DEPARTAMENTO"));
        },
        [&] {
            count = rows.count();
            rows = {};  // the window keeps them until it closes
        });
    state.counters["rows"] = double(count);
}

// A thousand numbers of one counter in one transaction, given back after.
void BM_CounterNumbers(benchmark::State &state)
{
    const bench::AsFound asFound;
    if (!bench::OpenHome(state)) return;
    const db::Database &db = core::mainDb();
    // Every run leaves thousands of dead versions of the one counter row; on a
    // server they are cleared first, so that neither side meets a vacuum of
    // the previous run's (the autovacuum comes when the server gets to it).
    if (!db.isSQLite()) db.exec(QStringLiteral("VACUUM CXC_TRANSACCIONES"));
    bench::Compare(
        state,
        [&] {
            db::Transaction t(db);
            for (int i = 0; i < 1000; ++i)
                db::takeCounter(db, QStringLiteral("CXC_TRANSACCIONES"), QStringLiteral("CODIGO"), QStringLiteral("RC"),
                                QStringLiteral("CORRELATIVO"));
        },
        [&] {
            db::Transaction t(db);
            QSqlQuery q(db.handle());
            q.prepare(QStringLiteral("UPDATE CXC_TRANSACCIONES SET CORRELATIVO = COALESCE(CORRELATIVO, 0) + 1 "
                                     "WHERE CODIGO = ? RETURNING CORRELATIVO"));
            for (int i = 0; i < 1000; ++i) {
                q.addBindValue(QStringLiteral("RC"));
                q.exec();
                q.next();
            }
        });
}

// The browser's text search, beside the same statement read directly
// (through the trigram index on SQLite, as the browser reads it).
void BM_ContainsSearch(benchmark::State &state, const char *home, const char *text)
{
    const bench::AsFound asFound;
    if (!bench::OpenHome(state, home)) return;
    const db::Database &db = core::mainDb();
    const QString typed = QString::fromLatin1(text);
    qint64 rows = 0;
    bench::Compare(
        state, [&] { rows = articles::BrowseArticles(db, typed, articles::BrowseOrder::ByDescription).count(); },
        [&] {
            bench::ReadArticleSearchDirectly(QStringLiteral(
                                                 "CODIGO, DESCRIPCION, MEDIDA, COALESCE(PRECOSDOL, 0) AS COSTO, "
                                                 "COALESCE(PREVENDOL, 0) AS VENTA"),
                                             db::scannedTable(db, QStringLiteral("ARTICULOS")),
                                             QStringLiteral("COALESCE(ACTIVO, 1) <> 0"), typed,
                                             db::spanish(QStringLiteral("DESCRIPCION")) + QStringLiteral(", CODIGO"));
        });
    state.counters["rows"] = double(rows);
}
}  // namespace

BENCHMARK(BM_ArticleCatalogueQuery)->Iterations(tv::bench::Times(9))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ArticleCatalogueNameRange, narrow, "CAFE", "CAFE Z")
    ->Iterations(tv::bench::Times(15))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ArticleCatalogueNameRange, every, "A", "Z")
    ->Iterations(tv::bench::Times(5))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArticleExists)->Iterations(tv::bench::Times(25))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PriceRows)->Iterations(tv::bench::Times(15))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CounterNumbers)->Iterations(tv::bench::Times(25))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ContainsSearch, tor_100k, "TRALVIO_BENCH_HOME", "tor")
    ->Iterations(tv::bench::Times(7))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ContainsSearch, tor_1M, "TRALVIO_BENCH_MILLION_HOME", "tor")
    ->Iterations(tv::bench::Times(7))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ContainsSearch, arroz_1M, "TRALVIO_BENCH_MILLION_HOME", "ARROZ PREMIUM 99")
    ->Iterations(tv::bench::Times(7))
    ->Unit(benchmark::kMillisecond);
