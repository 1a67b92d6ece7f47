// The article search over a large catalogue: the query runs and the dialog's
// grid is filled and painted. The target is under 300 ms per search.
#include "core/workcontext.h"
#include "platform/db/dialect.h"
#include "search/frmbusquedas.h"

#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct Catalogue {
    QTemporaryDir dir;
    tv::db::Database db;
    Catalogue()
    {
        tv::db::ConnectionSettings s;
        s.sqlitePath = dir.filePath(QStringLiteral("bench.db"));
        db = tv::db::Database::open(s);
        tv::db::execDdl(db, QStringLiteral("CREATE TABLE ARTICULOS (CODIGO VARCHAR(20) NOT NULL PRIMARY KEY, "
                                           "DESCRIPCION VARCHAR(100), MEDIDA VARCHAR(10), ACTIVO INTEGER)"));
        tv::db::Transaction tx(db);
        tv::db::Query q(db, QStringLiteral("INSERT INTO ARTICULOS (CODIGO, DESCRIPCION, MEDIDA, ACTIVO) VALUES (:c, :d, :m, :a)"));
        const char *words[] = {"TORNILLO", "TUERCA", "ARANDELA", "CLAVO", "TUBO", "CODO", "LLAVE", "CABLE"};
        for (int i = 0; i < 100000; ++i) {
            q.bind(QStringLiteral(":c"), QStringLiteral("A%1").arg(i, 6, 10, QLatin1Char('0')))
                .bind(QStringLiteral(":d"), QStringLiteral("%1 %2 MM MODELO %3").arg(QString::fromLatin1(words[i % 8])).arg(i % 97).arg(i))
                .bind(QStringLiteral(":m"), QStringLiteral("UND"))
                .bind(QStringLiteral(":a"), i % 10 == 0 ? 0 : 1)
                .exec();
        }
        tx.commit();
        tv::core::ctx().MainConnection = db;
    }
};

Catalogue &catalogue()
{
    static Catalogue c;
    return c;
}

// criterion "" lists the 90,000 active articles; "TUERCA" about a tenth of them.
void BM_ArticleSearch(benchmark::State &state, const char *criterion)
{
    catalogue();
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
BENCHMARK_CAPTURE(BM_ArticleSearch, tuerca, "tuerca")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ArticleSearch, wildcard, "t_erca%9")->Unit(benchmark::kMillisecond);

} // namespace
