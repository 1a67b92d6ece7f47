// The tests' check of reads left open beside a write, on and off: the
// program runs with it off, where a statement must cost what it did.
#include "platform/db/database.h"
#include "platform/db/sessions.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
void noticeNothing(const QString &) {}

// Statements as a posting runs them on SQLite, outside a transaction: a
// write and a read read to its end, a thousand of each.
void statements(benchmark::State &state, tv::db::OpenReadHandler check)
{
    QTemporaryDir dir;
    tv::db::ConnectionSettings s;
    s.sqlitePath = dir.filePath(QStringLiteral("bench.db"));
    const tv::db::Database db = tv::db::Database::open(s);
    db.exec(QStringLiteral("PRAGMA synchronous=OFF"));
    db.exec(QStringLiteral("CREATE TABLE T (A INTEGER PRIMARY KEY, B TEXT)"));
    for (int i = 0; i < 100; ++i) db.exec(QStringLiteral("INSERT INTO T (A, B) VALUES (%1, 'x')").arg(i));
    tv::db::SetOpenReadCheck(check);
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            db.prepareCached(QStringLiteral("UPDATE T SET B = :b WHERE A = :a"))
                .bind(QStringLiteral(":b"), QStringLiteral("y"))
                .bind(QStringLiteral(":a"), i % 100)
                .exec();
            tv::db::Query q = db.prepareCached(QStringLiteral("SELECT B FROM T WHERE A = :a"));
            q.bind(QStringLiteral(":a"), i % 100).exec();
            while (q.next()) benchmark::DoNotOptimize(q.value(0));
        }
    }
    tv::db::SetOpenReadCheck(nullptr);
}
}  // namespace

static void BM_StatementsWithoutOpenReadCheck(benchmark::State &state) { statements(state, nullptr); }
BENCHMARK(BM_StatementsWithoutOpenReadCheck)->Unit(benchmark::kMillisecond);
static void BM_StatementsWithOpenReadCheck(benchmark::State &state) { statements(state, &noticeNothing); }
BENCHMARK(BM_StatementsWithOpenReadCheck)->Unit(benchmark::kMillisecond);
