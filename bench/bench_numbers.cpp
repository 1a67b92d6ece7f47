// A goods document's number taken with its first line (the counter taken,
// the first free number from there on found, held and the counter set past
// it, in one transaction), or the window's proposal, with 0, 100, 1,000 or
// 10,000 numbers in use just ahead of the counter: stored (a header and
// three lines each, paper documents keyed in advance), left unsaved (three
// lines each and no header: documents typed ahead and never saved) or held
// by another live workstation; and such a stored run starting one past the
// counter's own number, still free (the take should cost what it does with
// none ahead). `…_line_deleted` deletes a line of another document of the
// agency (one Del of a clerk elsewhere) before each take or proposal.
// Beside each, straight on the driver: with nothing ahead, the take over
// none (the counter raised, the number held, committed); with a run ahead, a
// bare count of the index entries the run has in the headers, the lines and
// the holds (one statement) and that take over none, each timed apart
// (`count_ms`, `none_ms`). The goal for a take or a proposal over a run is a
// fixed cost plus a linear part: within the take over none plus three times
// the count, which `goal` gives as a fraction (at most 1).
#include "bench/samework.h"
#include "core/counters.h"
#include "core/workcontext.h"
#include "inventory/entry/documentnumber.h"
#include "inventory/entry/movements.h"
#include "platform/db/clock.h"
#include "platform/db/sessions.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace tv;
using core::mainDb;
using namespace Qt::StringLiterals;

enum class Ahead { Stored, Unsaved, Held, Beyond };

// Lines of each document of the run.
constexpr int kLinesEach = 3;

// What is timed over the run: the take with the document's first line, or
// the window's proposal; and whether a line of another document is deleted
// before it.
struct Timed {
    Ahead ahead;
    bool lineDeleted = false;
    bool propose = false;
};

void takeNumberAhead(benchmark::State &state, Timed timed)
{
    const Ahead ahead = timed.ahead;
    const bench::AsFound asFound;
    if (!bench::OpenHome(state)) return;
    const db::Database &db = mainDb();
    const QString head = core::ctx().AgencyMovHeaderTable, lines = core::ctx().AgencyMovLineTable,
                  counters = core::ctx().AgencyCorrelativeTable;
    // A goods-out type with a counter row.
    const QString type = db.scalar(u"SELECT MIN(T.CODIGO) FROM TRANSACCIONES T JOIN "_s + counters
                                   + u" C ON C.CODIGO = T.CODIGO WHERE T.TIPO <> 0 AND T.CODIGO <> '003'"_s)
                             .toString()
                             .trimmed();
    if (type.isEmpty()) {
        state.SkipWithError("no goods type with a counter");
        return;
    }
    const int count = bench::Size(int(state.range(0)));
    const auto number = [&](const QString &sql) {
        db::Query q(db, sql);
        q.bind(u":t"_s, type).exec();
        return q.next() ? q.value(0).toLongLong() : 0;
    };
    const qlonglong counterWas =
        number(u"SELECT COALESCE(CORRELATIVO, 0) FROM "_s + counters + u" WHERE CODIGO = :t"_s);
    // The run starts past every number of the type the home has.
    const qlonglong base =
        std::max({counterWas, number(u"SELECT COALESCE(MAX(NUMERO), 0) FROM "_s + head + u" WHERE TRANSACCION = :t"_s),
                  number(u"SELECT COALESCE(MAX(NUMERO), 0) FROM "_s + lines + u" WHERE TRANSACCION = :t"_s),
                  number(u"SELECT COALESCE(MAX(NUMERO), 0) FROM DOCUMENTOS_EN_USO WHERE TRANSACCION = :t"_s)})
        + 1000;
    db::Database other = db::Database::open(db.settings());  // the workstation holding numbers ahead
    const QString otherSession = db::SessionMark(other), mine = db::SessionMark(db);
    const auto clear = [&] {
        db::Transaction t(db);
        for (const QString &table : {head, lines}) {
            db::Query q(db, u"DELETE FROM "_s + table + u" WHERE TRANSACCION = :t AND NUMERO >= :n"_s);
            q.bind(u":t"_s, type).bind(u":n"_s, base).exec();
        }
        db::Query q(db, u"DELETE FROM DOCUMENTOS_EN_USO WHERE TRANSACCION = :t AND NUMERO >= :n"_s);
        q.bind(u":t"_s, type).bind(u":n"_s, base).exec();
        t.commit();
    };
    {
        db::Transaction t(db);
        const QDateTime now = Clock::now();
        for (int i = 0; i < count; ++i) {
            const qlonglong n = base + i + (ahead == Ahead::Beyond ? 1 : 0);
            const QString movid = inventory::DocumentId(type, n);
            if (ahead != Ahead::Held) {
                if (ahead != Ahead::Unsaved) {
                    db::Query h(db, u"INSERT INTO "_s + head + u" (TRANSACCION, NUMERO, MOVID) VALUES (?, ?, ?)"_s);
                    h.add(type).add(n).add(movid).exec();
                }
                for (int k = 0; k < kLinesEach; ++k) {
                    db::Query l(db, u"INSERT INTO "_s + lines
                                        + u" (TRANSACCION, NUMERO, MOVID, CODIGO) VALUES (?, ?, ?, 'X')"_s);
                    l.add(type).add(n).add(movid).exec();
                }
            } else {
                db::Query h(db, u"INSERT INTO DOCUMENTOS_EN_USO (TABLA, TRANSACCION, NUMERO, SESION, FECHA, TOMA) "
                                "VALUES (?, ?, ?, ?, ?, 1)"_s);
                h.add(head).add(type).add(n).add(otherSession).add(now).exec();
            }
        }
        t.commit();
    }
    // The server's tables as its autovacuum leaves them once the run is in:
    // their statistics, no dead entries of the holds that earlier runs (this
    // process's or another's) inserted and deleted, which every read of the
    // holds by session would step over until autovacuum's next turn, and the
    // run's pages marked all visible, without which each index entry the
    // walk and the count read sends them to its row until autovacuum passes,
    // at a time of its own.
    if (!db.isSQLite()) {
        if (ahead != Ahead::Held)
            for (const QString &table : {head, lines}) db.exec(u"VACUUM ANALYZE "_s + table);
        db.exec(u"VACUUM ANALYZE DOCUMENTOS_EN_USO"_s);
    }

    QSqlQuery counter(db.handle()), hold(db.handle()), scan(db.handle());
    counter.prepare(u"UPDATE "_s + counters
                    + u" SET CORRELATIVO = COALESCE(CORRELATIVO, 0) + 1 WHERE CODIGO = ? RETURNING CORRELATIVO"_s);
    hold.prepare(u"INSERT INTO DOCUMENTOS_EN_USO (TABLA, TRANSACCION, NUMERO, SESION, FECHA, TOMA) VALUES (?, ?, ?, "
                 "?, ?, 1) ON CONFLICT (TABLA, TRANSACCION, NUMERO) DO NOTHING"_s);
    scan.prepare(u"SELECT (SELECT COUNT(*) FROM "_s + head
                 + u" WHERE TRANSACCION = ? AND NUMERO >= ?) + (SELECT "
                   "COUNT(*) FROM "_s
                 + lines
                 + u" WHERE TRANSACCION = ? AND NUMERO >= ?) + (SELECT COUNT(*) FROM "
                   "DOCUMENTOS_EN_USO WHERE TABLA = ? AND TRANSACCION = ? AND NUMERO >= ?)"_s);
    const qlonglong entries = ahead == Ahead::Held      ? count
                              : ahead == Ahead::Unsaved ? qlonglong(count) * kLinesEach
                                                        : qlonglong(count) * (kLinesEach + 1);
    const bool againstScan = count > 0;
    const bench::DriverValues v;
    bool failed = false;
    // Each iteration's operation, count and take over none, for the goal.
    std::vector<double> opTimes, counts, nones;
    QElapsedTimer clock;
    qlonglong taken = 0;
    inventory::OpenDocumentNumber n;
    // The other document whose line is deleted: below the run, of the same
    // type (on PostgreSQL any line of the agency does the same).
    const qlonglong elsewhere = base - 500;
    bench::Compare(
        state,
        [&] {
            clock.start();
            if (timed.propose) {
                taken = inventory::ProposeDocumentNumber(db, type);
            } else {
                // As a first line takes it (inventory::WriteDocumentLines).
                n = inventory::UnheldNumber(inventory::Numbering::Counter, 0);
                db::Transaction t(db, db::Plans::Kept);
                taken = inventory::NumberForWrite(db, type, n);
                t.commit();
            }
            opTimes.push_back(double(clock.nsecsElapsed()));
        },
        [&] {
            clock.start();
            if (againstScan) {
                failed |= !bench::RunBound(scan, {type, base, type, base, head, type, base});
                failed |= !scan.next() || scan.value(0).toLongLong() != entries;
                scan.finish();
            }
            counts.push_back(double(clock.nsecsElapsed()));
            clock.start();
            bench::BeginDirectly();
            failed |= !bench::RunBound(counter, {type});
            const qlonglong next = counter.next() ? counter.value(0).toLongLong() - 1 : 0;
            counter.finish();
            failed |= !bench::RunBound(hold, {head, type, next, mine, v.stamp(Clock::now())});
            bench::CommitDirectly();
            nones.push_back(double(clock.nsecsElapsed()));
        },
        [&] {
            if (!timed.propose) inventory::ReleaseDocumentNumber(db, type, n);
        },
        [&] {
            // Each take starts at the run, with this workstation holding none of it.
            db::Transaction t(db);
            db::Query q(db, u"DELETE FROM DOCUMENTOS_EN_USO WHERE TRANSACCION = :t AND NUMERO >= :n AND SESION = :s"_s);
            q.bind(u":t"_s, type).bind(u":n"_s, base).bind(u":s"_s, mine).exec();
            db::Query c(db, u"UPDATE "_s + counters + u" SET CORRELATIVO = :n WHERE CODIGO = :t"_s);
            c.bind(u":n"_s, base).bind(u":t"_s, type).exec();
            t.commit();
            if (timed.lineDeleted) {
                db::Query l(db, u"INSERT INTO "_s + lines
                                    + u" (TRANSACCION, NUMERO, MOVID, CODIGO) VALUES (?, ?, ?, 'X')"_s);
                l.add(type).add(elsewhere).add(inventory::DocumentId(type, elsewhere)).exec();
                db::Query d(db, u"DELETE FROM "_s + lines + u" WHERE TRANSACCION = :t AND NUMERO = :n"_s);
                d.bind(u":t"_s, type).bind(u":n"_s, elsewhere).exec();
            }
        });
    if (taken != (ahead == Ahead::Beyond ? base : base + count))
        state.SkipWithError("the take did not land on the first free number");
    if (failed) state.SkipWithError("a baseline statement failed");
    clear();
    db::Query c(db, u"UPDATE "_s + counters + u" SET CORRELATIVO = :n WHERE CODIGO = :t"_s);
    c.bind(u":n"_s, counterWas).bind(u":t"_s, type).exec();
    other.close();
    state.counters["ahead"] = count;
    state.counters["against_scan"] = againstScan ? 1 : 0;
    const auto median = bench::Median;
    std::vector<double> goals;
    for (size_t i = 0; i < opTimes.size() && i < counts.size() && i < nones.size(); ++i)
        goals.push_back(opTimes[i] / (nones[i] + 3 * counts[i]));
    state.counters["count_ms"] = median(counts) / 1e6;
    state.counters["none_ms"] = median(nones) / 1e6;
    state.counters["goal"] = median(goals);
}

const bool registered = [] {
    benchmark::RegisterBenchmark("BM_TakeNumberAhead", takeNumberAhead, Timed{Ahead::Stored})
        ->Arg(0)
        ->Iterations(tv::bench::Times(15))
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_TakeNumberAhead/beyond", takeNumberAhead, Timed{Ahead::Beyond})
        ->Arg(10000)
        ->Iterations(tv::bench::Times(15))
        ->Unit(benchmark::kMillisecond);
    for (const auto &[kind, ahead] :
         {std::pair{"stored", Ahead::Stored}, std::pair{"unsaved", Ahead::Unsaved}, std::pair{"held", Ahead::Held}})
        for (const bool propose : {false, true})
            for (const bool lineDeleted : {false, true})
                benchmark::RegisterBenchmark((std::string(propose ? "BM_ProposeNumberAhead/" : "BM_TakeNumberAhead/")
                                              + kind + (lineDeleted ? "_line_deleted" : ""))
                                                 .c_str(),
                                             takeNumberAhead, Timed{ahead, lineDeleted, propose})
                    ->Arg(100)
                    ->Arg(1000)
                    ->Arg(10000)
                    ->Iterations(tv::bench::Times(15))
                    ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
