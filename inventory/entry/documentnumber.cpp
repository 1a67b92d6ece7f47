#include "inventory/entry/documentnumber.h"

#include "core/counters.h"
#include "core/dberrorbox.h"
#include "core/documentholds.h"
#include "core/helpers.h"
#include "core/workcontext.h"
#include "platform/db/dialect.h"
#include "platform/db/sessions.h"
#include "platform/ui/messages.h"

#include <QHash>
#include <QLineEdit>
#include <QMutex>
#include <algorithm>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace tv::inventory {

using core::ctx;

namespace {
QString headerTable() { return db::checkedIdentifier(ctx().AgencyMovHeaderTable); }

// A run of numbers in use remembered ahead of the type's counter (see
// TRAMOS_EN_USO): its first and last number, the sessions whose holds it
// counts on, and whether each of its numbers has a header stored or a hold
// of one of those sessions.
struct Run {
    qlonglong desde = 0, hasta = 0;
    QStringList sessions;
    bool headed = true;
};

// What one number has: a header or line stored under it, and the session
// holding it (empty when none does).
struct NumberUse {
    bool stored = false;
    QString holder;
};

// The use of `numero`: one statement of three lookups by the key, kept
// prepared.
NumberUse numberUse(const db::Database &db, const QString &head, const QString &lines, const QString &transaccion,
                    qlonglong numero)
{
    db::Query q = db.prepareCached(
        u"SELECT SESION FROM DOCUMENTOS_EN_USO WHERE TABLA = :a AND TRANSACCION = :t1 AND NUMERO = :n1"
        " UNION ALL SELECT '' FROM "_s
        + head + u" WHERE TRANSACCION = :t2 AND NUMERO = :n2 UNION ALL SELECT '' FROM (SELECT 1 AS x FROM "_s + lines
        + u" WHERE TRANSACCION = :t3 AND NUMERO = :n3 LIMIT 1) l"_s);
    q.bindCode(u":a"_s, head);
    for (const QString &arm : {u"1"_s, u"2"_s, u"3"_s})
        q.bindCode(u":t"_s + arm, transaccion).bind(u":n"_s + arm, numero);
    q.exec();
    // The key holds one hold at most; an empty session marks a stored row.
    NumberUse use;
    while (q.next()) {
        const QString session = q.value(0).toString();
        if (session.isEmpty()) use.stored = true;
        else use.holder = session;
    }
    q.raw().finish();
    return use;
}

// The run remembered over `numero`, if any, with the use of the number just
// past it: one statement of lookups by key, kept prepared.
std::optional<std::pair<Run, NumberUse>> runOver(const db::Database &db, const QString &head, const QString &lines,
                                                 const QString &transaccion, qlonglong numero)
{
    db::Query q = db.prepareCached(
        u"SELECT r.DESDE, r.HASTA, r.SESIONES, r.CABECERAS, (SELECT d.SESION FROM DOCUMENTOS_EN_USO d "
        "WHERE d.TABLA = :a1 AND d.TRANSACCION = :t1 AND d.NUMERO = r.HASTA + 1), CASE WHEN EXISTS (SELECT 1 FROM "_s
        + head + u" h WHERE h.TRANSACCION = :t2 AND h.NUMERO = r.HASTA + 1) OR EXISTS (SELECT 1 FROM "_s + lines
        + u" l WHERE l.TRANSACCION = :t3 AND l.NUMERO = r.HASTA + 1) THEN 1 ELSE 0 END FROM (SELECT DESDE, HASTA, "
          "SESIONES, CABECERAS FROM TRAMOS_EN_USO WHERE TRANSACCION = :t4 AND TABLA = :a2 AND DESDE <= :n1 "
          "ORDER BY DESDE DESC LIMIT 1) r WHERE r.HASTA >= :n2"_s);
    q.bindCode(u":a1"_s, head).bindCode(u":a2"_s, head).bind(u":n1"_s, numero).bind(u":n2"_s, numero);
    for (const QString &arm : {u"1"_s, u"2"_s, u"3"_s, u"4"_s}) q.bindCode(u":t"_s + arm, transaccion);
    q.exec();
    std::optional<std::pair<Run, NumberUse>> found;
    if (q.next())
        found = std::pair{Run{q.value(0).toLongLong(), q.value(1).toLongLong(),
                              q.value(2).toString().split(u' ', Qt::SkipEmptyParts), q.value(3).toInt() != 0},
                          NumberUse{q.value(5).toInt() != 0, q.value(4).toString().trimmed()}};
    q.raw().finish();
    return found;
}

// Whether a number of that use is free: nothing stored under it and no live
// session (this one included) holding it. A holder known to live (`live`)
// is not asked again; one found living is named there.
bool freeNumber(const db::Database &db, const NumberUse &use, QString &live)
{
    if (use.stored) return false;
    if (use.holder.isEmpty()) return true;
    if (use.holder == live || db::SessionLive(db, use.holder)) {
        live = use.holder;
        return false;
    }
    return true;
}

// The first number from `from` on that is in use nowhere (as freeNumber
// says). One statement, whatever run of numbers in use lies ahead. The
// number wanted is `from` or follows one in use in some table while that
// table does not use it: so the candidates are `from` and, for each table,
// the number after each of its own from `from` on that it does not use (the
// end of each of its runs), each found by one lookup in that table's index;
// the first candidate no table uses is the one. A gone session's holds keep
// nothing (those sessions are left in `gone`); the sessions holding numbers
// ahead are few and tested once each.
qlonglong walkToFree(const db::Database &db, const QString &transaccion, qlonglong from, QStringList &gone)
{
    const QString head = headerTable(), lines = db::checkedIdentifier(ctx().AgencyMovLineTable);
    gone = core::GoneHolders(db, head, transaccion, from);
    // Each table's rows of the type as `arm` names its values: headers and
    // lines by their index on (TRANSACCION, NUMERO), live holds by their key
    // with the session beside it.
    const auto headers = [&](int arm, const QString &as = {}) -> QString {
        return head + as + u" WHERE TRANSACCION = :t%1"_s.arg(arm);
    };
    const auto lineRows = [&](int arm) -> QString { return lines + u" WHERE TRANSACCION = :t%1"_s.arg(arm); };
    const auto liveHolds = [&](int arm, const QString &as = {}) -> QString {
        QString sql = u"DOCUMENTOS_EN_USO"_s + as + u" WHERE TABLA = :a%1 AND TRANSACCION = :t%1"_s.arg(arm);
        for (qsizetype i = 0; i < gone.size(); ++i)
            sql += (i == 0 ? u" AND SESION NOT IN (:s%1_%2"_s : u", :s%1_%2"_s).arg(arm).arg(i);
        return gone.isEmpty() ? sql : sql + u")"_s;
    };
    // A number is looked up by itself: a range beside it in the lookup can
    // lead either engine to walk that range for every candidate (SQLite
    // weighing its statistics, PostgreSQL ones not yet renewed after a run
    // was keyed in), a cost that grows with the square of the run.
    const auto ahead = [](int arm) -> QString { return u" AND NUMERO >= :c%1"_s.arg(arm); };
    const auto unused = [](const QString &rows, const QString &number) -> QString {
        return u"NOT EXISTS (SELECT 1 FROM "_s + rows + u" AND NUMERO = "_s + number + u")"_s;
    };
    const QString sql = u"SELECT MIN(k) FROM (SELECT CAST(:c0 AS INTEGER) AS k"
                        " UNION ALL SELECT h.NUMERO + 1 FROM "_s
                        + headers(1, u" h"_s) + ahead(1) + u" AND "_s + unused(headers(4), u"h.NUMERO + 1"_s)
                        + u" UNION ALL SELECT l.NUMERO + 1 FROM (SELECT DISTINCT NUMERO FROM "_s + lineRows(2)
                        + ahead(2) + u") l WHERE "_s + unused(lineRows(5), u"l.NUMERO + 1"_s)
                        + u" UNION ALL SELECT d.NUMERO + 1 FROM "_s + liveHolds(3, u" d"_s) + ahead(3) + u" AND "_s
                        + unused(liveHolds(6), u"d.NUMERO + 1"_s) + u") c WHERE "_s + unused(headers(7), u"c.k"_s)
                        + u" AND "_s + unused(lineRows(8), u"c.k"_s) + u" AND "_s + unused(liveHolds(9), u"c.k"_s);
    // Without a gone session (nearly always) the text is one and kept prepared.
    db::Query q = gone.isEmpty() ? db.prepareCached(sql) : db::Query(db, sql);
    q.bind(u":c0"_s, from);
    for (int arm = 1; arm <= 9; ++arm) {
        q.bindCode(u":t%1"_s.arg(arm), transaccion);
        if (arm <= 3) q.bind(u":c%1"_s.arg(arm), from);
        if (arm % 3 == 0) {
            q.bindCode(u":a%1"_s.arg(arm), head);
            for (qsizetype i = 0; i < gone.size(); ++i) q.bind(u":s%1_%2"_s.arg(arm).arg(i), gone[i]);
        }
    }
    q.exec();
    qlonglong free = from;
    if (q.next()) free = q.value(0).toLongLong();
    while (q.next()) {
    }
    q.raw().finish();
    return free;
}

// A run remembers this many holding sessions at most: more would cost a test
// of each on every pass.
constexpr qsizetype kRunSessions = 8;

// Forgets the runs of the type wholly below its counter: no walk starts
// there again.
void forgetRunsBelow(const db::Database &db, const QString &head, const QString &transaccion, qlonglong counter)
{
    db::Query q = db.prepareCached(u"DELETE FROM TRAMOS_EN_USO WHERE TRANSACCION = :t AND TABLA = :a AND DESDE < :c "
                                   "AND HASTA < :h"_s);
    q.bindCode(u":t"_s, transaccion).bindCode(u":a"_s, head).bind(u":c"_s, counter).bind(u":h"_s, counter).exec();
}

// Remembers that every number of `run` is in use, `run.sessions` holding
// those of them up to `walkedFrom` it counts on; the sessions holding
// numbers from there on join them, but those the walk found gone (`gone`).
// It stays headed (CABECERAS) while every number from `walkedFrom` on has
// its header stored or is held by one of its sessions: no delete of lines
// can then let a number of it go. Runs inside it are forgotten. Only inside
// the transaction that keeps every release of its numbers waiting
// (walkAndRemember), so the holds read are those the walk passed. False when it counts on too many
// sessions to be remembered, or it is empty.
bool rememberRun(const db::Database &db, const QString &head, const QString &transaccion, Run &run,
                 qlonglong walkedFrom, const QStringList &gone)
{
    if (run.hasta < run.desde) return false;
    db::Query held = db.prepareCached(u"SELECT DISTINCT SESION FROM DOCUMENTOS_EN_USO WHERE TABLA = :a "
                                      "AND TRANSACCION = :t AND NUMERO >= :d AND NUMERO <= :h"_s);
    held.bindCode(u":a"_s, head).bindCode(u":t"_s, transaccion).bind(u":d"_s, walkedFrom).bind(u":h"_s, run.hasta);
    held.exec();
    QStringList holders;
    while (held.next()) holders << held.text(u"SESION"_s);
    held.raw().finish();
    for (const QString &session : std::as_const(holders))
        if (!run.sessions.contains(session) && !gone.contains(session)) run.sessions << session;
    if (run.sessions.size() > kRunSessions) return false;
    // A hold of a gone session keeps nothing: where the walk met one, the
    // run is not told apart from one of lines alone (seldom, and it only
    // costs the next walk).
    if (run.headed && !gone.isEmpty()) run.headed = false;
    if (run.headed) {
        // As many numbers with a header or a hold (each key unique, the two
        // made one) as numbers walked: every hold there is of a session the
        // run counts on, so none of them is in use through its lines alone.
        db::Query kept = db.prepareCached(
            u"SELECT COUNT(*) FROM (SELECT NUMERO FROM "_s + head
            + u" WHERE TRANSACCION = :t1 AND NUMERO >= :d1 AND NUMERO <= :h1 UNION SELECT NUMERO FROM "
              "DOCUMENTOS_EN_USO WHERE TABLA = :a AND TRANSACCION = :t2 AND NUMERO >= :d2 AND NUMERO <= :h2) k"_s);
        kept.bindCode(u":a"_s, head);
        for (const QString &arm : {u"1"_s, u"2"_s})
            kept.bindCode(u":t"_s + arm, transaccion).bind(u":d"_s + arm, walkedFrom).bind(u":h"_s + arm, run.hasta);
        kept.exec();
        run.headed = kept.next() && kept.value(0).toLongLong() == run.hasta - walkedFrom + 1;
        kept.raw().finish();
    }
    db::Query inside = db.prepareCached(u"DELETE FROM TRAMOS_EN_USO WHERE TRANSACCION = :t AND TABLA = :a "
                                        "AND DESDE > :d AND DESDE <= :h"_s);
    inside.bindCode(u":t"_s, transaccion).bindCode(u":a"_s, head).bind(u":d"_s, run.desde).bind(u":h"_s, run.hasta);
    inside.exec();
    db::Query put = db.prepareCached(
        u"INSERT INTO TRAMOS_EN_USO (TRANSACCION, TABLA, DESDE, HASTA, SESIONES, CABECERAS) VALUES (:t, :a, :d, :h, "
        ":s, :c) ON CONFLICT (TRANSACCION, TABLA, DESDE) DO UPDATE SET HASTA = excluded.HASTA, SESIONES = "
        "excluded.SESIONES, CABECERAS = excluded.CABECERAS"_s);
    put.bindCode(u":t"_s, transaccion)
        .bindCode(u":a"_s, head)
        .bind(u":d"_s, run.desde)
        .bind(u":h"_s, run.hasta)
        .bind(u":s"_s, run.sessions.join(u' '))
        .bind(u":c"_s, run.headed ? 1 : 0);
    put.exec();
    return true;
}

// The runs this program met lately, by header table and type: only where to
// look first (the database has the runs and says whether each still stands).
class RunHints {
public:
    static QString key(const QString &head, const QString &transaccion) { return head + u'\n' + transaccion; }
    bool covers(const QString &key, qlonglong numero) const
    {
        QMutexLocker lock(&mutex_);
        const auto it = runs_.constFind(key);
        return it != runs_.constEnd() && it->first <= numero && numero <= it->second;
    }
    void met(const QString &key, const Run &run)
    {
        QMutexLocker lock(&mutex_);
        runs_.insert(key, {run.desde, run.hasta});
    }
    void gone(const QString &key)
    {
        QMutexLocker lock(&mutex_);
        runs_.remove(key);
    }

private:
    mutable QMutex mutex_;
    QHash<QString, std::pair<qlonglong, qlonglong>> runs_;
};

RunHints &runHints()
{
    static RunHints hints;
    return hints;
}

// Where a pass from a number got before any walk: the first free number
// when that settles it (`free`), else the run passed so far, to walk on
// from its end.
struct Pass {
    qlonglong free = 0;
    Run run;
};

// Nearly always `from` itself is free, and three lookups settle it, whatever
// lies further ahead. Past a number in use, a run remembered there is passed
// in one step.
Pass passFrom(const db::Database &db, const QString &transaccion, qlonglong from)
{
    const QString head = headerTable(), lines = db::checkedIdentifier(ctx().AgencyMovLineTable);
    const QString hint = RunHints::key(head, transaccion);
    QString live;
    // Where this program met a run lately, the run is looked up first: a run
    // that still stands over `from` says it is in use, so its own lookups
    // are spared.
    const bool hinted = runHints().covers(hint, from);
    std::optional<std::pair<Run, NumberUse>> over;
    if (hinted) over = runOver(db, head, lines, transaccion, from);
    if (!over) {
        if (freeNumber(db, numberUse(db, head, lines, transaccion, from), live)) return {from, {}};
        // Looked up already, and found gone, when the hint led there.
        if (!hinted) over = runOver(db, head, lines, transaccion, from);
    }
    Pass p{0, Run{from, from - 1, {}}};  // nothing passed yet
    // A run counting on a session that is gone is not used: that session's
    // holds keep nothing, and the walk finds what they leave free (`from`
    // itself, it may be).
    if (over && std::ranges::all_of(over->first.sessions, [&](const QString &session) {
            return session == live || db::SessionLive(db, session);
        })) {
        p.run = over->first;
        runHints().met(hint, p.run);
        if (freeNumber(db, over->second, live)) p.free = p.run.hasta + 1;
    } else {
        runHints().gone(hint);
    }
    return p;
}

// Walks on from the end of `run` to the first free number, which it returns;
// `run` then ends just before it. The walk is short even over a long run:
// helper processes would only add their start to it, and within a take to
// the time the counter stays locked.
qlonglong walkOn(const db::Database &db, const QString &transaccion, Run &run, QStringList &gone)
{
    qlonglong free = run.hasta + 1;
    db::runInOneProcess(db, [&] { free = walkToFree(db, transaccion, run.hasta + 1, gone); });
    run.hasta = free - 1;
    return free;
}

std::function<void()> &afterWalk()
{
    static std::function<void()> hook;
    return hook;
}

void walked()
{
    if (afterWalk()) afterWalk()();
}

// The first number from `from` on that is in use nowhere, for a take. What
// it walks is not remembered: the take sets the counter past it.
qlonglong firstFreeNumber(const db::Database &db, const QString &transaccion, qlonglong from)
{
    Pass p = passFrom(db, transaccion, from);
    if (p.free != 0) return p.free;
    QStringList gone;
    const qlonglong free = walkOn(db, transaccion, p.run, gone);
    walked();
    return free;
}

// A proposal's walk from the counter's number `from`, and the run it found
// remembered, in a transaction of their own holding the header table's lock
// of the runs (on SQLite the write lock) from before the walk until the run
// is committed: a release, a header's delete or a line's delete of a number
// in it that commits before then is read by the walk, and one that does not
// waits for the run and then forgets it. The counter is read held, so that a
// take raising it meanwhile waits too and then forgets what it passed.
// Nothing here waits: 0 when another writer holds any of it or the counter
// moved, and nothing is remembered.
qlonglong walkAndRemember(const db::Database &db, const QString &transaccion, qlonglong from)
{
    const QString head = headerTable(), hint = RunHints::key(head, transaccion);
    qlonglong free = 0;
    try {
        db::RunWithoutWaiting(db, [&] {
            if (!db::tryKeyLock(db, u"TRAMOS_EN_USO"_s, head)) return;
            db::Query c(db, u"SELECT CORRELATIVO FROM "_s + db::checkedIdentifier(ctx().AgencyCorrelativeTable)
                                + u" WHERE CODIGO = :c"_s + db::sharedRowHold(db));
            c.bindCode(u":c"_s, transaccion).exec();
            const qlonglong counter = c.next() ? c.value(0).toLongLong() : 0;
            c.raw().finish();
            if (counter != from) return;
            // Passed again under the lock: a run read before it may be gone.
            Pass p = passFrom(db, transaccion, from);
            if (p.free != 0) {
                free = p.free;
                return;
            }
            const qlonglong walkedFrom = p.run.hasta + 1;
            QStringList gone;
            free = walkOn(db, transaccion, p.run, gone);
            walked();
            forgetRunsBelow(db, head, transaccion, counter);
            if (rememberRun(db, head, transaccion, p.run, walkedFrom, gone)) runHints().met(hint, p.run);
        });
    } catch (const db::DbError &) {
        return 0;
    }
    return free;
}

// The counter's next number not in use, held by this workstation (its hold's
// mark in `hold`); 0 when the type has no counter row. The counter is taken
// first, so its lock keeps every other workstation's take waiting until this
// transaction ends; the first number free from there on is held and the
// counter set past it. A number typed ahead of the counter, or held by a
// workstation entering it, is passed over, however many lie ahead.
qlonglong takeFreeAndHold(const db::Database &db, const QString &transaccion, qlonglong &hold)
{
    const qlonglong taken = core::TakeCorrelative(db, transaccion);
    if (taken == 0) return 0;
    for (qlonglong from = taken;;) {
        const qlonglong free = firstFreeNumber(db, transaccion, from);
        // Refused only when a workstation claimed it this very instant.
        if ((hold = TryHoldAgencyDocument(db, transaccion, free)) != 0) {
            // Read again once held: a workstation that held the number,
            // stored a line under it and let it go while this take waited
            // for its hold has left it in use, and the hold no longer stands
            // between them. Such a number is let go and passed over.
            if (!DocumentNumberStored(db, transaccion, free)) {
                if (free != taken) {
                    core::RaiseCorrelative(db, transaccion, free + 1);
                    // The runs it passed can no longer be consulted.
                    forgetRunsBelow(db, headerTable(), transaccion, free + 1);
                }
                return free;
            }
            ReleaseAgencyDocument(db, transaccion, free, hold);
            hold = 0;
        }
        from = free + 1;
    }
}
}  // namespace

bool DocumentNumberStored(const db::Database &db, const QString &transaccion, qlonglong numero)
{
    // Run by every take, after its hold: kept prepared.
    db::Query q = db.prepareCached(
        u"SELECT 1 FROM "_s + headerTable() + u" WHERE TRANSACCION = :t AND NUMERO = :n UNION ALL SELECT 1 FROM "_s
        + db::checkedIdentifier(ctx().AgencyMovLineTable) + u" WHERE TRANSACCION = :t2 AND NUMERO = :n2 LIMIT 1"_s);
    q.bindCode(u":t"_s, transaccion).bind(u":n"_s, numero).bindCode(u":t2"_s, transaccion).bind(u":n2"_s, numero).exec();
    bool stored = false;
    while (q.next()) stored = true;
    q.raw().finish();
    return stored;
}

bool DocumentNumberInUse(const db::Database &db, const QString &transaccion, qlonglong numero)
{
    return DocumentNumberStored(db, transaccion, numero) || core::HeldElsewhere(db, headerTable(), transaccion, numero);
}

qlonglong HoldAgencyDocument(const db::Database &db, const QString &transaccion, qlonglong numero)
{
    return core::HoldDocument(db, headerTable(), transaccion, numero);
}

qlonglong TryHoldAgencyDocument(const db::Database &db, const QString &transaccion, qlonglong numero)
{
    return core::TryHoldDocument(db, headerTable(), transaccion, numero);
}

void ReleaseAgencyDocument(const db::Database &db, const QString &transaccion, qlonglong numero, qlonglong hold)
{
    core::ReleaseDocument(db, headerTable(), transaccion, numero, hold);
}

bool ClaimForPosting(const db::Database &db, const QString &transaccion, qlonglong numero)
{
    return core::ClaimDocument(db, headerTable(), transaccion, numero);
}

qlonglong TakeFreeNumber(const db::Database &db, const QString &transaccion)
{
    qlonglong hold = 0;
    const qlonglong taken = takeFreeAndHold(db, transaccion, hold);
    if (taken != 0) ReleaseAgencyDocument(db, transaccion, taken, hold);
    return taken;
}

qlonglong TakeDocumentNumber(const db::Database &db, const QString &transaccion, qlonglong number, Numbering how)
{
    OpenDocumentNumber n = UnheldNumber(how, number);
    return NumberForWrite(db, transaccion, n);
}

qlonglong NumberForWrite(const db::Database &db, const QString &transaccion, OpenDocumentNumber &n)
{
    if (n.numbering == Numbering::Counter) {
        qlonglong hold = 0;
        if (const qlonglong taken = takeFreeAndHold(db, transaccion, hold); taken != 0) {
            n.proposalTakenElsewhere =
                n.proposal != 0 && taken != n.proposal && DocumentNumberInUse(db, transaccion, n.proposal);
            n.number = taken;
            n.numbering = Numbering::Taken;
            n.hold = hold;
            return taken;
        }
        // A type without a counter row keeps the number shown.
        if (n.number == 0) n.number = n.proposal;
        n.numbering = Numbering::Typed;
    }
    if (n.hold == 0) {
        n.hold = HoldAgencyDocument(db, transaccion, n.number);
        return n.number;
    }
    // One statement: the hold stands, and a new document still has no header.
    if (!core::HoldUnbroken(db, headerTable(), transaccion, n.number, n.hold, !n.headerStored)) throw DocumentTaken();
    return n.number;
}

qlonglong ProposeDocumentNumber(const db::Database &db, const QString &transaccion)
{
    // A number in use is not proposed, though the counter may not have
    // reached past it yet.
    const qlonglong next = core::NextCorrelative(db, 1, transaccion);
    if (next <= 0) return next;
    Pass p = passFrom(db, transaccion, next);
    if (p.free != 0) return p.free;
    // A proposal does not wait on another's posting: when the walk cannot
    // be remembered now, it is only walked.
    if (const qlonglong free = walkAndRemember(db, transaccion, next); free != 0) return free;
    QStringList gone;
    return walkOn(db, transaccion, p.run, gone);
}

void SetAfterWalkForTests(std::function<void()> hook) { afterWalk() = std::move(hook); }

OpenedNumber OpenTypedNumber(const db::Database &db, const QString &transaccion, qlonglong numero)
{
    OpenedNumber o;
    // Held first, then read: a posting storing this number at this moment is
    // waited for, and its rows are found.
    o.number.hold = TryHoldAgencyDocument(db, transaccion, numero);
    o.heldElsewhere = o.number.hold == 0;
    o.header = FindMovementHeader(db, transaccion, numero);
    o.leftUnsaved = !o.header && !DocumentLines(db, transaccion, numero).isEmpty();
    o.number.number = numero;
    o.number.headerStored = o.header.has_value();
    o.number.numbering = o.header || o.leftUnsaved ? Numbering::Taken : Numbering::Typed;
    return o;
}

void ReleaseDocumentNumber(const db::Database &db, const QString &transaccion, OpenDocumentNumber &n)
{
    if (!n.held()) return;
    const qlonglong hold = n.hold;
    n.hold = 0;
    ReleaseAgencyDocument(db, transaccion, n.number, hold);
}

QString NumberChangedMessage(const OpenDocumentNumber &n, qlonglong numero)
{
    if (n.proposal == 0 || numero == n.proposal) return {};
    if (n.proposalTakenElsewhere)
        return u"EL NUMERO %1 FUE TOMADO EN OTRA ESTACION, EL DOCUMENTO QUEDA CON EL NUMERO %2"_s.arg(n.proposal)
            .arg(numero);
    return u"EL DOCUMENTO QUEDA CON EL NUMERO %1"_s.arg(numero);
}

// ---------------------------------------------------------------- the box

DocumentNumberBox::DocumentNumberBox(QWidget *window, QLineEdit *box, std::function<QString()> type,
                                     std::function<void()> backToNumber)
    : window_(window), box_(box), type_(std::move(type)), backToNumber_(std::move(backToNumber))
{
    // A number the clerk typed is hers, even when it reads as the proposal.
    QObject::connect(box_, &QLineEdit::textEdited, box_, [this] { typed_ = true; });
}

void DocumentNumberBox::Propose()
{
    // Only a proposal: the document takes its number with its first line.
    qlonglong next = 0;
    if (!core::RunShowingDbError(window_, u"NO SE PUDO PROPONER EL NUMERO DEL DOCUMENTO"_s,
                                 [&] { next = ProposeDocumentNumber(core::mainDb(), type_()); }))
        return;
    proposal_ = QString::number(next);
    typed_ = false;
    box_->setText(proposal_);
}

bool DocumentNumberBox::Open(std::optional<MovementHeader> &found, bool &heldElsewhere)
{
    found.reset();
    heldElsewhere = false;
    Clear();
    if (!proposal_.isEmpty() && !typed_ && box_->text() == proposal_) {
        n_.numbering = Numbering::Counter;
        n_.proposal = proposal_.toLongLong();
        return true;
    }
    OpenedNumber opened;
    if (!core::RunShowingDbError(window_, u"NO SE PUDO ABRIR EL DOCUMENTO"_s, [&] {
            opened = OpenTypedNumber(core::mainDb(), type_(), core::ParseAmount(box_->text()).integerPart());
        }))
        return false;
    if (opened.heldElsewhere && !opened.header) {
        // Lines another workstation is entering, or a number it typed.
        ui::MsgBox(window_, QString::fromLatin1(core::DocumentHeldMessage), ui::Buttons::Ok, ui::Icon::Critical,
                   u"ERROR"_s);
        box_->selectAll();
        return false;
    }
    n_ = opened.number;
    found = opened.header;
    heldElsewhere = opened.heldElsewhere;
    if (opened.leftUnsaved)
        ui::MsgBox(window_, QString::fromLatin1(DocumentLeftUnsavedMessage), ui::Buttons::Ok, ui::Icon::Information,
                   u"Documento sin Grabar"_s);
    return true;
}

void DocumentNumberBox::Clear()
{
    // A hold that cannot be let go now lapses when this program ends.
    if (n_.held())
        core::RunShowingDbError(window_, u"NO SE PUDO LIBERAR EL DOCUMENTO"_s,
                                [&] { ReleaseDocumentNumber(core::mainDb(), type_(), n_); });
    n_ = OpenDocumentNumber();
}

bool DocumentNumberBox::Write(const QString &operation, const std::function<void()> &work)
{
    bool taken = false;
    const bool done = core::RunShowingDbError(window_, operation, [&] {
        try {
            work();
        } catch (const DocumentTaken &) {
            taken = true;
            throw;
        }
    });
    if (taken) backToNumber_();
    return done;
}

void DocumentNumberBox::Adopt(const OpenDocumentNumber &n)
{
    n_ = n;
    if (n_.taken() && box_->text() != QString::number(n_.number)) box_->setText(QString::number(n_.number));
}

void DocumentNumberBox::SayTaken(qlonglong numero)
{
    const QString message = NumberChangedMessage(n_, numero);
    n_.proposal = 0;
    if (!message.isEmpty())
        ui::MsgBox(window_, message, ui::Buttons::Ok, ui::Icon::Information, u"Numero del Documento"_s);
}

}  // namespace tv::inventory
