// A bulk delete of movement rows (10,000 or 100,000 lines, ten to a
// document, or the headers of as many documents, in one DELETE, committed)
// on a copy of the agency's table as the schema made it, its triggers
// included, beside the same DELETE straight on the driver on a bare copy
// (its columns and indexes): the ratio is what the schema adds to a bulk
// change (the goal: within 1.1x, nothing but the statement). The rows are
// put back, untimed, before each side.
#include "bench/samework.h"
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

// A copy of `table` named `copy`, with its columns and indexes and no rows;
// with its triggers too when `triggers`.
void copyTable(const db::Database &db, const QString &table, const QString &copy, bool triggers)
{
    db.exec(u"DROP TABLE IF EXISTS "_s + copy);
    const QRegularExpression name(u"\\b"_s + table + u"(?=\\b|_)"_s, QRegularExpression::CaseInsensitiveOption);
    QStringList ddl;
    if (!db.isSQLite()) {
        db.exec(u"CREATE TABLE "_s + copy + u" (LIKE "_s + table + u" INCLUDING ALL)"_s);
        if (!triggers) return;
        db::Query q(db, u"SELECT pg_get_triggerdef(oid) FROM pg_trigger WHERE tgrelid = lower(:t)::regclass AND NOT "
                        "tgisinternal"_s);
        q.bind(u":t"_s, table).exec();
        while (q.next()) ddl << q.value(0).toString();
    } else {
        db::Query q(db, u"SELECT sql FROM sqlite_master WHERE type IN ('table', 'index', 'trigger') AND sql IS NOT "
                        "NULL AND lower(tbl_name) = lower(:t) ORDER BY CASE type WHEN 'table' THEN 0 WHEN 'index' "
                        "THEN 1 ELSE 2 END"_s);
        q.bind(u":t"_s, table).exec();
        while (q.next())
            if (triggers || !q.value(0).toString().startsWith(u"CREATE TRIGGER"_s, Qt::CaseInsensitive))
                ddl << q.value(0).toString();
    }
    for (QString sql : std::as_const(ddl)) db.exec(sql.replace(name, copy));
}

// Lines (ten to a document) or headers (one to a document).
void bulkDelete(benchmark::State &state, bool headers)
{
    const bench::AsFound asFound;
    if (!bench::OpenHome(state)) return;
    const db::Database &db = mainDb();
    const QString table =
        db::checkedIdentifier(headers ? core::ctx().AgencyMovHeaderTable : core::ctx().AgencyMovLineTable);
    const QString with = table + u"_CONTR"_s, without = table + u"_SINTR"_s;
    const QString type = u"BT"_s;  // a type of its own
    const int count = bench::Size(int(state.range(0)));
    const int each = headers ? 1 : kLinesPerDocument;
    const qlonglong base = 1000000;
    copyTable(db, table, with, true);
    copyTable(db, table, without, false);
    // The rows, made by the server from a counter (a loop of inserts would
    // take longer than the delete it prepares).
    const auto putRows = [&](const QString &into) {
        db::Transaction t(db);
        const QString number = u"CAST(:b AS INTEGER) + i / CAST(:per AS INTEGER)"_s;
        db::Query q(db,
                    u"WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i < CAST(:last AS INTEGER)) "
                    "INSERT INTO "_s
                        + into
                        + (headers ? u" (MOVID, TRANSACCION, NUMERO, FECHA) SELECT CAST(:t1 AS VARCHAR(5)) || '-' || "
                                     "CAST(i AS VARCHAR(12)), :t2, CAST(:b AS INTEGER) + i, :f FROM k"_s
                                   : u" (MOVID, TRANSACCION, NUMERO, FECHA, CODIGO, ARTICULO, CANTIDAD, PRECIO, VALOR, "
                                     "COSTO, TIPOTRAN) SELECT CAST(:t1 AS VARCHAR(5)) || '-' || CAST("_s
                                         + number + u" AS VARCHAR(12)), :t2, "_s
                                         + QString(number).replace(u":b"_s, u":b2"_s).replace(u":per"_s, u":per2"_s)
                                         + u", :f, 'A' || CAST(i % 97 AS VARCHAR(4)), 'ARTICULO', 1, 2.5, 2.5, 1, "
                                           "'A' FROM k"_s));
        q.bind(u":last"_s, count - 1).bind(u":t1"_s, type).bind(u":t2"_s, type).bind(u":b"_s, base);
        if (!headers) q.bind(u":per"_s, each).bind(u":b2"_s, base).bind(u":per2"_s, each);
        q.bind(u":f"_s, Clock::now()).exec();
        t.commit();
    };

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
        [&] { putRows(without); }, [&] { putRows(with); });
    if (deleted != count) state.SkipWithError("the delete did not take every row");
    if (failed) state.SkipWithError("a baseline statement failed");
    for (const QString &copy : {with, without}) db.exec(u"DROP TABLE "_s + copy);
    state.counters[headers ? "headers" : "lines"] = count;
}

const bool registered = [] {
    for (const auto &[name, headers] : {std::pair{"BM_BulkLineDelete", false}, std::pair{"BM_BulkHeaderDelete", true}})
        benchmark::RegisterBenchmark(name, bulkDelete, headers)
            ->Arg(10000)
            ->Arg(100000)
            ->Iterations(tv::bench::Times(7))
            ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
