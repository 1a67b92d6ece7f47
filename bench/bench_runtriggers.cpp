// A bulk delete of movement lines (10,000 or 100,000, ten to a document, in
// one DELETE, committed) on a copy of the agency's line table that has the
// triggers forgetting the runs of numbers in use a deleted number belonged
// to, beside the same DELETE straight on the driver on a second copy without
// them: the ratio is what forgetting runs costs a bulk change (the goal:
// within 1.3x on PostgreSQL). A few runs of the type, a header stored under
// each of their numbers as the documents typed ahead of a counter are, are
// remembered below and above the deleted numbers: a delete of lines leaves
// them standing. The lines are put back, untimed, before each side.
#include "bench/samework.h"
#include "core/schema/ddl.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

namespace {

using namespace tv;
using core::mainDb;
using namespace Qt::StringLiterals;

constexpr int kLinesPerDocument = 10;
constexpr int kRuns = 5;

// A copy of `table` named `copy`, with its columns and indexes and no rows.
void copyTable(const db::Database &db, const QString &table, const QString &copy)
{
    db.exec(u"DROP TABLE IF EXISTS "_s + copy);
    if (!db.isSQLite()) {
        db.exec(u"CREATE TABLE "_s + copy + u" (LIKE "_s + table + u" INCLUDING ALL)"_s);
        return;
    }
    db::Query q(db, u"SELECT sql FROM sqlite_master WHERE type IN ('table', 'index') AND sql IS NOT NULL AND "
                    "lower(tbl_name) = lower(:t) ORDER BY type DESC"_s);
    q.bind(u":t"_s, table).exec();
    QStringList ddl;
    while (q.next()) ddl << q.value(0).toString();
    const QRegularExpression name(u"\\b"_s + table + u"(?=\\b|_)"_s, QRegularExpression::CaseInsensitiveOption);
    for (QString sql : std::as_const(ddl)) db.exec(sql.replace(name, copy));
}

void bulkLineDelete(benchmark::State &state)
{
    const bench::AsFound asFound;
    if (!bench::OpenHome(state)) return;
    const db::Database &db = mainDb();
    const QString head = db::checkedIdentifier(core::ctx().AgencyMovHeaderTable),
                  lines = db::checkedIdentifier(core::ctx().AgencyMovLineTable);
    const QString with = lines + u"_CONTR"_s, without = lines + u"_SINTR"_s;
    const QString type = u"BT"_s;  // a type of its own
    const int count = bench::Size(int(state.range(0)));
    const qlonglong base = 1000000;
    copyTable(db, lines, with);
    copyTable(db, lines, without);
    core::schema::forgetRunsOnChange(db, with, head, core::schema::NumberedRows::Lines);
    // The lines, made by the server from a counter (a loop of inserts would
    // take longer than the delete it prepares).
    const auto putLines = [&](const QString &table) {
        db::Transaction t(db);
        db::Query q(db,
                    u"WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i < CAST(:last AS INTEGER)) "
                    "INSERT INTO "_s
                        + table
                        + u" (MOVID, TRANSACCION, NUMERO, FECHA, CODIGO, ARTICULO, CANTIDAD, PRECIO, "
                          "VALOR, COSTO, TIPOTRAN) SELECT CAST(:t1 AS VARCHAR(5)) || '-' || "
                          "CAST(CAST(:b1 AS INTEGER) + i / CAST(:per1 AS INTEGER) AS VARCHAR(12)), :t2, "
                          "CAST(:b2 AS INTEGER) + i / CAST(:per2 AS INTEGER), :f, 'A' || CAST(i % 97 AS VARCHAR(4)), "
                          "'ARTICULO', 1, 2.5, 2.5, 1, 'A' "
                          "FROM k"_s);
        q.bind(u":last"_s, count - 1)
            .bind(u":t1"_s, type)
            .bind(u":t2"_s, type)
            .bind(u":b1"_s, base)
            .bind(u":b2"_s, base)
            .bind(u":per1"_s, kLinesPerDocument)
            .bind(u":per2"_s, kLinesPerDocument)
            .bind(u":f"_s, Clock::now())
            .exec();
        t.commit();
    };
    // The runs of the type and the headers under them.
    const auto removeRuns = [&] {
        for (const QString &table : {head, u"TRAMOS_EN_USO"_s}) {
            db::Query q(db, u"DELETE FROM "_s + table + u" WHERE TRANSACCION = :t"_s);
            q.bind(u":t"_s, type).exec();
        }
    };
    removeRuns();
    {
        db::Transaction t(db);
        for (int r = 0; r < kRuns; ++r) {
            // Below and above the deleted numbers, as old documents' runs and
            // the runs ahead of the counter are.
            const qlonglong desde = r < 3 ? 1000 * r + 1 : base * 2 + 1000 * r, hasta = desde + 500;
            db::Query h(db, u"WITH RECURSIVE k(n) AS (SELECT CAST(:d AS INTEGER) UNION ALL SELECT n + 1 FROM k WHERE "
                            "n < CAST(:h AS INTEGER)) INSERT INTO "_s
                                + head
                                + u" (TRANSACCION, NUMERO, MOVID) SELECT :t1, n, :t2 || '-' || CAST(n AS "
                                  "VARCHAR(12)) FROM k"_s);
            h.bind(u":d"_s, desde).bind(u":h"_s, hasta).bind(u":t1"_s, type).bind(u":t2"_s, type).exec();
            db::Query q(db, u"INSERT INTO TRAMOS_EN_USO (TRANSACCION, TABLA, DESDE, HASTA, SESIONES, CABECERAS) "
                            "VALUES (:t, :a, :d, :h, '', 1)"_s);
            q.bind(u":t"_s, type).bind(u":a"_s, head).bind(u":d"_s, desde).bind(u":h"_s, hasta).exec();
        }
        t.commit();
    }

    QSqlQuery direct(db.handle());
    direct.prepare(u"DELETE FROM "_s + without + u" WHERE TRANSACCION = ? AND NUMERO >= ?"_s);
    bool failed = false;
    qlonglong deleted = 0;
    bench::Compare(
        state,
        [&] {
            db::Transaction t(db);
            db::Query q(db, u"DELETE FROM "_s + with + u" WHERE TRANSACCION = :t AND NUMERO >= :n"_s);
            q.bind(u":t"_s, type).bind(u":n"_s, base).exec();
            deleted = q.rowsAffected();
            t.commit();
        },
        [&] {
            bench::BeginDirectly();
            failed |= !bench::RunBound(direct, {type, base});
            failed |= direct.numRowsAffected() != count;
            bench::CommitDirectly();
        },
        [&] { putLines(without); }, [&] { putLines(with); });
    if (deleted != count) state.SkipWithError("the delete did not take every line");
    if (failed) state.SkipWithError("a baseline statement failed");
    if (db.scalar(u"SELECT COUNT(*) FROM TRAMOS_EN_USO WHERE TRANSACCION = 'BT'"_s).toInt() != kRuns)
        state.SkipWithError("a run outside the deleted numbers was forgotten");
    removeRuns();
    db::dropChangeTrigger(db, with + u"_TRAMOS"_s, with);
    for (const QString &table : {with, without}) db.exec(u"DROP TABLE "_s + table);
    state.counters["lines"] = count;
}

const bool registered = [] {
    benchmark::RegisterBenchmark("BM_BulkLineDelete", bulkLineDelete)
        ->Arg(10000)
        ->Arg(100000)
        ->Iterations(tv::bench::Times(7))
        ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
