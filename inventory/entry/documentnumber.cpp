#include "inventory/entry/documentnumber.h"

#include "core/counters.h"
#include "core/dberrorbox.h"
#include "core/documentholds.h"
#include "core/helpers.h"
#include "core/openmonth.h"
#include "core/workcontext.h"
#include "platform/db/dialect.h"
#include "platform/ui/messages.h"

#include <QHash>
#include <QLineEdit>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace tv::inventory {

using core::ctx;

namespace {
QString headerTable() { return db::checkedIdentifier(ctx().AgencyMovHeaderTable); }

// The condition that a number is stored: a header or a line under it (its
// placeholders bound by bindStored).
QString storedCondition()
{
    return u"(EXISTS (SELECT 1 FROM "_s + headerTable()
           + u" WHERE TRANSACCION = :st AND NUMERO = :sn) OR EXISTS "
             "(SELECT 1 FROM "_s
           + db::checkedIdentifier(ctx().AgencyMovLineTable) + u" WHERE TRANSACCION = :st2 AND NUMERO = :sn2))"_s;
}
void bindStored(db::Query &q, const QString &transaccion, qlonglong numero)
{
    q.bindCode(u":st"_s, transaccion).bind(u":sn"_s, numero).bindCode(u":st2"_s, transaccion).bind(u":sn2"_s, numero);
}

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

// The tables that keep numbers of a type in use, each as the count of the
// numbers it uses in a window from `lo` to before `lo + size` (SQL
// expressions): headers and holds have a number once (their keys), lines
// once for each line. A gone session's holds keep nothing; those sessions
// are `gone`. `arm` tells the placeholders of each use apart.
struct WalkTables {
    QString head, lines;
    QStringList gone;

    static QString window(const QString &lo, const QString &size)
    {
        return u" AND NUMERO >= "_s + lo + u" AND NUMERO < "_s + lo + u" + "_s + size;
    }
    QString headers(const QString &lo, const QString &size, int arm) const
    {
        return head + u" WHERE TRANSACCION = :th"_s + QString::number(arm) + window(lo, size);
    }
    QString lineNumbers(const QString &lo, const QString &size, int arm) const
    {
        return u"SELECT DISTINCT NUMERO FROM "_s + lines + u" WHERE TRANSACCION = :tl"_s + QString::number(arm)
               + window(lo, size);
    }
    QString holds(const QString &lo, const QString &size, int arm) const
    {
        const QString a = QString::number(arm);
        QString sql = u"DOCUMENTOS_EN_USO WHERE TABLA = :ad"_s + a + u" AND TRANSACCION = :td"_s + a;
        for (qsizetype i = 0; i < gone.size(); ++i)
            sql += (i == 0 ? u" AND SESION NOT IN (:sd%1_%2"_s : u", :sd%1_%2"_s).arg(a).arg(i);
        return (gone.isEmpty() ? sql : sql + u")"_s) + window(lo, size);
    }
    // The count of table `table`: 0 headers, 1 lines, 2 holds, 3 the three
    // together (for a run where their numbers alternate).
    QString count(int table, const QString &lo, const QString &size, int arm) const
    {
        switch (table) {
        case 0: return u"(SELECT COUNT(*) FROM "_s + headers(lo, size, arm) + u")"_s;
        case 1: return u"(SELECT COUNT(*) FROM ("_s + lineNumbers(lo, size, arm) + u") u)"_s;
        case 2: return u"(SELECT COUNT(*) FROM "_s + holds(lo, size, arm) + u")"_s;
        default:
            return u"(SELECT COUNT(*) FROM (SELECT NUMERO FROM "_s + headers(lo, size, arm) + u" UNION "_s
                   + lineNumbers(lo, size, arm) + u" UNION SELECT NUMERO FROM "_s + holds(lo, size, arm) + u") u)"_s;
        }
    }
};

// Turns each table has alone before the three are counted together.
constexpr int kTurnsAlone = 6;

// The first number from :x on that no table uses, in one statement that
// reads each index about as a count of the run does, never one lookup per
// number. Each table in turn counts its numbers in a window from the number
// reached (`lo`): a full window is passed and the next one doubles; a window
// short of full holds that table's first unused number within as many
// numbers as it counts, so it shrinks to that count; an empty one means the
// table leaves `lo` unused, and the next table takes its turn. The number is
// found when three tables in a row left it where it stood (`still`), or
// when the three counted together leave it unused, as they are once the
// tables have had kTurnsAlone turns (`turns`). `since` is where the turn
// began. With `holders`, the statement also gives the holding sessions
// that may be gone, as rows of their own (the number's column empty).
QString walkSql(const WalkTables &tables, const core::HoldersRead *holders)
{
    const QString empty = u"g.c = 0"_s, full = u"g.c = g.size"_s;
    const QString still = u"(CASE WHEN "_s + empty
                          + u" THEN (CASE WHEN g.lo <> g.since THEN 1 ELSE g.still + 1 END) "
                            "ELSE g.still END)"_s;
    const QString found = u"("_s + empty + u" AND (g.t = 3 OR "_s + still + u" >= 3))"_s;
    const QString lo = u"(CASE WHEN "_s + full + u" THEN g.lo + g.size ELSE g.lo END)"_s;
    const QString size = u"(CASE WHEN "_s + empty + u" THEN 1 WHEN "_s + full + u" THEN g.size * 2 ELSE g.c END)"_s;
    const QString turns = u"(CASE WHEN "_s + empty + u" THEN g.turns + 1 ELSE g.turns END)"_s;
    const QString table = u"(CASE WHEN "_s + empty + u" THEN (CASE WHEN g.turns + 1 >= "_s
                          + QString::number(kTurnsAlone) + u" THEN 3 ELSE (g.t + 1) % 3 END) ELSE g.t END)"_s;
    const QString since = u"(CASE WHEN "_s + empty + u" THEN g.lo ELSE g.since END)"_s;
    QString count = u"CASE "_s + table;
    for (int t = 0; t < 4; ++t) count += u" WHEN %1 THEN "_s.arg(t) + tables.count(t, lo, size, t + 1);
    count += u" END"_s;
    const QString walk = u"g(lo, size, c, t, since, still, turns) AS (SELECT s.x, CAST(1 AS BIGINT), "_s
                         + tables.count(0, u"s.x"_s, u"1"_s, 0)
                         + u", 0, s.x, 0, 0 FROM (SELECT CAST(:x AS BIGINT) AS x) s UNION ALL SELECT "_s + lo + u", "_s
                         + size + u", "_s + count + u", "_s + table + u", "_s + since + u", "_s + still + u", "_s
                         + turns + u" FROM g WHERE NOT "_s + found + u")"_s;
    const QString free = u"SELECT MIN(g.lo) AS FREE, NULL AS SESION FROM g WHERE "_s + found;
    if (!holders) return u"WITH RECURSIVE "_s + walk + u' ' + free;
    return u"WITH RECURSIVE "_s + holders->cte + u", "_s + walk + u' ' + free
           + u" UNION ALL SELECT NULL, m.SESION FROM ("_s + holders->select + u") m"_s;
}

// The first number from `from` on that is in use nowhere: no header, no
// line, no hold of a live session (this one included); the holds of the
// sessions `gone` keep nothing. With `maybeGone`, the holding sessions that
// may be gone are read in the same statement, into it.
qlonglong walkToFree(const db::Database &db, const QString &transaccion, qlonglong from, const QStringList &gone,
                     QStringList *maybeGone = nullptr)
{
    WalkTables tables{headerTable(), db::checkedIdentifier(ctx().AgencyMovLineTable), gone};
    struct Text {
        QString sql;
        std::optional<core::HoldersRead> holders;
    };
    const auto build = [&] {
        Text t;
        if (maybeGone) t.holders = core::ReadHolders(db);
        t.sql = walkSql(tables, t.holders ? &*t.holders : nullptr);
        return t;
    };
    // Without a gone session's holds (nearly always) the text is one for each
    // agency's tables: built once on this thread and kept prepared.
    Text once;
    const Text *text = &once;
    if (tables.gone.isEmpty()) {
        thread_local QHash<QString, Text> texts;
        const QString key = tables.head + u' ' + tables.lines + u' ' + QString::number(int(db.engine()))
                            + (maybeGone ? u" holders"_s : QString());
        auto at = texts.constFind(key);
        if (at == texts.constEnd()) at = texts.insert(key, build());
        text = &*at;
    } else {
        once = build();
    }
    const std::optional<core::HoldersRead> &holders = text->holders;
    db::Query q = tables.gone.isEmpty() ? db.prepareCached(text->sql) : db::Query(db, text->sql);
    q.bind(u":x"_s, from);
    // The arms walkSql gives each count: the first window's headers (0), then
    // the headers (1), lines (2) and holds (3) alone, and the three together (4).
    for (const int arm : {0, 1, 4}) q.bindCode(u":th%1"_s.arg(arm), transaccion);
    for (const int arm : {2, 4}) q.bindCode(u":tl%1"_s.arg(arm), transaccion);
    for (const int arm : {3, 4}) {
        q.bindCode(u":ad%1"_s.arg(arm), tables.head).bindCode(u":td%1"_s.arg(arm), transaccion);
        for (qsizetype i = 0; i < tables.gone.size(); ++i) q.bind(u":sd%1_%2"_s.arg(arm).arg(i), tables.gone[i]);
    }
    if (holders) holders->bind(q, tables.head, transaccion, from);
    q.exec();
    qlonglong free = from;
    while (q.next()) {
        if (!q.value(0).isNull()) free = q.value(0).toLongLong();
        else if (maybeGone && !q.value(1).isNull()) *maybeGone << q.text(u"SESION"_s);
    }
    q.raw().finish();
    return free;
}

// The sessions holding numbers of the type from `from` on, on SQLite (where
// every one may be gone: no statement can tell). One statement for each
// session, by the index on the type, the session and the number: the next
// session past the one before and its highest number, two seeks, however
// many numbers it holds; a recursive read would build a table of its own
// for its queue on every take.
QStringList holdersFrom(const db::Database &db, const QString &head, const QString &transaccion, qlonglong from)
{
    db::Query q = db.prepareCached(
        u"SELECT x.SESION, (SELECT MAX(m.NUMERO) FROM DOCUMENTOS_EN_USO m WHERE m.TABLA = :a2 AND m.TRANSACCION = :t2 "
        "AND m.SESION = x.SESION) AS HASTA FROM (SELECT (SELECT MIN(d.SESION) FROM DOCUMENTOS_EN_USO d WHERE d.TABLA = "
        ":a1 AND d.TRANSACCION = :t1 AND d.SESION > :s) AS SESION) x WHERE x.SESION IS NOT NULL"_s);
    QStringList sessions;
    for (QString past = u""_s;;) {
        q.bindCode(u":a1"_s, head).bindCode(u":t1"_s, transaccion).bind(u":s"_s, past);
        q.bindCode(u":a2"_s, head).bindCode(u":t2"_s, transaccion);
        q.exec();
        const bool found = q.next();
        if (found) past = q.value(0).toString();
        const qlonglong last = found ? q.integer(1) : 0;
        q.raw().finish();
        if (!found) return sessions;
        if (last >= from) sessions << past;
    }
}

// The first number from `from` on that is in use nowhere. On SQLite the
// three indexes are stepped side by side from there (db::firstUnusedNumber);
// when holds were passed, their sessions are tested, and nearly always all
// live: the sessions of the first holds passed come with the stepping, of
// more are read apart. Elsewhere nearly always `from` itself is free, and
// one statement of three lookups settles it; else the numbers in use from
// there on are walked in one statement that also reads the sessions holding
// numbers there that may be gone. Nearly always none is, and the walk
// stands. A gone session found either way: the walk made again past its
// holds, unless `from` was kept only by a gone session's hold.
qlonglong firstFreeNumber(const db::Database &db, const QString &transaccion, qlonglong from)
{
    const QString head = headerTable(), lines = db::checkedIdentifier(ctx().AgencyMovLineTable);
    const QString code = db::storedCode(transaccion);
    const QString holds =
        u" FROM DOCUMENTOS_EN_USO WHERE TABLA = ? AND TRANSACCION = ? AND NUMERO >= ? ORDER BY NUMERO"_s;
    QList<db::NumbersPassed> passed;
    const qlonglong stepped = db::firstUnusedNumber(
        db,
        {{u"SELECT NUMERO FROM "_s + head + u" WHERE TRANSACCION = ? AND NUMERO >= ? ORDER BY NUMERO"_s, {code}, {}},
         {u"SELECT NUMERO FROM "_s + lines + u" WHERE TRANSACCION = ? AND NUMERO >= ? ORDER BY NUMERO"_s, {code}, {}},
         {u"SELECT NUMERO"_s + holds, {head, code}, u"SELECT NUMERO, SESION"_s + holds}},
        from, &passed);
    if (stepped >= 0) {
        const db::NumbersPassed held = passed.value(2);
        if (!held.used) return stepped;
        const QStringList gone =
            core::GoneAmong(db, held.allNamed ? held.names : holdersFrom(db, head, transaccion, from));
        return gone.isEmpty() ? stepped : walkToFree(db, transaccion, from, gone);
    }
    const NumberUse use = numberUse(db, head, lines, transaccion, from);
    if (!use.stored && use.holder.isEmpty()) return from;
    qlonglong free = from;
    // The walk's reads are short: helper processes or a compiled plan would
    // only add their start.
    db::runShortReads(db, [&] {
        QStringList maybeGone;
        free = walkToFree(db, transaccion, from, {}, &maybeGone);
        if (maybeGone.isEmpty()) return;
        const QStringList gone = core::GoneAmong(db, maybeGone);
        if (gone.isEmpty()) return;
        if (!use.stored && gone.contains(use.holder)) free = from;
        else free = walkToFree(db, transaccion, from, gone);
    });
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
            // between them. Such a number is let go and passed over. A
            // number past the counter's own is read in the statement that
            // sets the counter past it. Where no other workstation writes
            // beside this transaction nothing was stored since the number
            // was found free, and it is not read again.
            const bool alone = db::writesAlone(db);
            bool kept = true;
            if (free == taken) kept = alone || !DocumentNumberStored(db, transaccion, free);
            else if (alone) core::RaiseCorrelative(db, transaccion, free + 1);
            else
                kept = core::RaiseCorrelative(db, transaccion, free + 1, storedCondition(),
                                              [&](db::Query &q) { bindStored(q, transaccion, free); });
            if (kept) return free;
            ReleaseAgencyDocument(db, transaccion, free, hold);
            hold = 0;
        }
        from = free + 1;
    }
}
}  // namespace

bool DocumentNumberStored(const db::Database &db, const QString &transaccion, qlonglong numero)
{
    // Run by every take on a server, after its hold: kept prepared.
    db::Query q = db.prepareCached(u"SELECT 1 WHERE "_s + storedCondition());
    bindStored(q, transaccion, numero);
    q.exec();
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

qlonglong NumberForWrite(const db::Database &db, const QString &transaccion, OpenDocumentNumber &n, const QDate &fecha)
{
    // Nearly every line of a window: its hold checked with the month, one statement.
    if (n.numbering != Numbering::Counter && n.hold != 0) {
        if (!core::HoldUnbrokenInOpenMonth(db, ctx().AgencyNumber, fecha, headerTable(), transaccion, n.number, n.hold,
                                           !n.headerStored))
            throw DocumentTaken();
        return n.number;
    }
    core::HoldOpenMonth(db, ctx().AgencyNumber, fecha);
    return NumberForWrite(db, transaccion, n);
}

qlonglong ProposeDocumentNumber(const db::Database &db, const QString &transaccion)
{
    // A number in use is not proposed, though the counter may not have
    // reached past it yet.
    const qlonglong next = core::NextCorrelative(db, 1, transaccion);
    if (next <= 0) return next;
    return firstFreeNumber(db, transaccion, next);
}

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
