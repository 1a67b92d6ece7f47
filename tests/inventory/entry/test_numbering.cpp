// Numbering new goods documents at several workstations: a document takes
// its number with its first line, so two workstations shown the same
// proposal never store lines under one number; a document left with lines
// keeps its number; a header another workstation stored first is refused in
// Spanish.
#include "core/counters.h"
#include "core/documentholds.h"
#include "inventory/entry/abo.h"
#include "inventory/entry/car.h"
#include "tests/inventory/entry/desk.h"
#include "tests/inventory/entry/fixture.h"
#include "tests/support/elsewhere.h"
#include "tests/support/helperprocess.h"

#include <QMap>
#include <QSet>
#include <QTextStream>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

using namespace tv;
using namespace tv::test;
using namespace tv::inventory;
using core::ctx;
using namespace Qt::StringLiterals;

namespace {

class Numbers : public EntryTest {
protected:
    void SetUp() override
    {
        EntryTest::SetUp();
        addGoodsInData();
    }
    /// No document or hold; the counter of 001 at `counterAt`.
    void startOver(qlonglong counterAt)
    {
        for (const char *table : {"MOV01A", "MOV01B", "DOCUMENTOS_EN_USO"})
            db.exec(u"DELETE FROM "_s + QString::fromLatin1(table));
        db.exec(u"UPDATE CORRE01 SET CORRELATIVO = %1 WHERE CODIGO = '001'"_s.arg(counterAt));
    }
    /// A document of 001 under `n`: a line of article A1, and its header
    /// when `header`.
    void storeDocument(qlonglong n, bool header)
    {
        if (header) {
            db::Query h(db, u"INSERT INTO MOV01A (TRANSACCION, NUMERO, MOVID) VALUES ('001', ?, ?)"_s);
            h.add(n).add(DocumentId(u"001"_s, n)).exec();
        }
        db::Query l(db, u"INSERT INTO MOV01B (TRANSACCION, NUMERO, MOVID, CODIGO) VALUES ('001', ?, ?, 'A1')"_s);
        l.add(n).add(DocumentId(u"001"_s, n)).exec();
    }
    int counter(const char *type)
    {
        return scalar(u"SELECT CORRELATIVO FROM CORRE01 WHERE CODIGO = '%1'"_s.arg(QString::fromLatin1(type))).toInt();
    }
    /// Ins in the grid and a line of article `code` worth `price`.
    void addLine(frmAbo &w, const char *code, const char *price)
    {
        gridKey(w, Qt::Key_Insert);
        frmAbo2 *d = w.lineDialog();
        ASSERT_TRUE(d && d->isVisible());
        typeLine(*d, QString::fromLatin1(code), u"1"_s, QString::fromLatin1(price), u"0"_s);
        ASSERT_TRUE(waitFor([&] { return !d->isVisible(); }));
    }
};

// Two workstations of one type, interleaved step by step: both are proposed
// the same number, each document takes its own with its first line, and each
// header holds its own lines only.
TEST_F(Numbers, TwoConnectionsInterleavedNeverShareANumber)
{
    struct Case {
        const char *why;
        bool goodsIn;
        const char *type;
        int first;
    };
    for (const Case c : {Case{"goods out", false, "001", 120}, Case{"goods in", true, "010", 30}}) {
        SCOPED_TRACE(c.why);
        const QString type = QString::fromLatin1(c.type);
        Desk a{db, c.goodsIn, type, u"A1"_s};
        Desk b{db::Database::open(tdb->settings()), c.goodsIn, type, u"A2"_s};
        QList<qlonglong> saved;
        for (int round = 0; round < 3; ++round) {
            a.propose();
            b.propose();
            EXPECT_EQ(a.numero, b.numero) << "both are shown the same proposal";
            a.addLine(Money(10));
            b.addLine(Money(7));
            a.addLine(Money(20));
            b.addLine(Money(8));
            EXPECT_NE(a.numero, b.numero);
            // The later save first: nothing depends on the order.
            saved << b.save() << a.save();
        }
        const QList<qlonglong> numbers = CheckDocuments(db, type);
        EXPECT_EQ(numbers.size(), 6);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(numbers.value(i), c.first + i);
        EXPECT_EQ(counter(c.type), c.first + 6) << "one number per document";
        EXPECT_EQ(QSet<qlonglong>(saved.cbegin(), saved.cend()).size(), 6);
    }
}

// The window: the proposal another workstation took meanwhile is replaced by
// the next number when the first line is stored; the box shows it and the
// header is stored under it with its own lines.
TEST_F(Numbers, TheWindowTakesItsNumberWithItsFirstLineAndShowsIt)
{
    frmAbo &w = window(u"001"_s);
    ASSERT_EQ(w.mNumero->text(), u"120"_s);
    fillHeader(w, u"120"_s, u"c1"_s, false);
    // Another workstation, shown 120 too, stores a line under it first.
    Desk other{db::Database::open(tdb->settings()), false, u"001"_s, u"A2"_s};
    other.propose();
    other.addLine(Money(5));
    ASSERT_EQ(other.numero, 120);

    addLine(w, "A1", "30");
    EXPECT_EQ(w.mNumero->text(), u"121"_s) << "the number taken";
    EXPECT_EQ(w.lines().size(), 1) << "only this document's line";
    addLine(w, "A1", "12");
    EXPECT_EQ(counter("001"), 122) << "the second line takes nothing";
    other.addLine(Money(6));
    click(&w, u"btActualizar"_s);
    EXPECT_EQ(other.save(), 120);

    CheckDocuments(db, u"001"_s);
    EXPECT_EQ(FindMovementHeader(db, u"001"_s, 121)->valor, Money(42));
    EXPECT_EQ(FindMovementHeader(db, u"001"_s, 120)->valor, Money(11));
    EXPECT_EQ(w.mNumero->text(), u"122"_s) << "cleared, the next proposal";
}

// A document left with lines keeps them under its number, is opened again by
// it and finished; the next new document gets the next number. One left
// without a line uses none.
TEST_F(Numbers, ADocumentLeftWithLinesKeepsItsNumberAndTheNextGetsTheNext)
{
    frmAbo &w = window(u"001"_s);
    fillHeader(w, u"120"_s, u"c1"_s, true);
    addLine(w, "A1", "25");
    ui::Messages::answerNext(ui::Answer::Yes);
    click(&w, u"btCancelar"_s);
    EXPECT_EQ(w.mNumero->text(), u"121"_s) << "the next number";
    EXPECT_EQ(DocumentLines(db, u"001"_s, 120).size(), 1);

    // A new document left with no line: the proposal stays.
    fillHeader(w, u"121"_s, u"c1"_s, true);
    ui::Messages::answerNext(ui::Answer::Yes);
    click(&w, u"btCancelar"_s);
    EXPECT_EQ(w.mNumero->text(), u"121"_s);
    EXPECT_EQ(counter("001"), 121);

    // Opened again by its number: its line, finished with a second one.
    fillHeader(w, u"120"_s, u"c1"_s, true);
    EXPECT_TRUE(w.NewDocument);
    EXPECT_EQ(w.lines().size(), 1);
    addLine(w, "A1", "5");
    EXPECT_EQ(w.mNumero->text(), u"120"_s);
    click(&w, u"btActualizar"_s);
    EXPECT_EQ(FindMovementHeader(db, u"001"_s, 120)->valor, Money(30));
    EXPECT_EQ(counter("001"), 121) << "its number was taken once";
    EXPECT_EQ(w.mNumero->text(), u"121"_s);

    // The same for goods in, and a document emptied with Del leaves nothing
    // stored under its number.
    w.close();
    frmCar &g = car();
    openGoodsIn(g, u"30"_s);
    addLine(g, "A1", "9");
    ui::Messages::answerNext(ui::Answer::Yes);
    click(&g, u"btCancelar"_s);
    EXPECT_EQ(g.mNumero->text(), u"31"_s);
    openGoodsIn(g, u"30"_s);
    ASSERT_EQ(g.lines().size(), 1);
    gridKey(g, Qt::Key_Delete);
    EXPECT_TRUE(DocumentLines(db, u"010"_s, 30).isEmpty());
    EXPECT_EQ(counter("010"), 31);
}

// A header save never ends in the engine's own message: a number another
// workstation stored meanwhile - under the number the window holds, or
// between the check and the insert - is refused in Spanish, with nothing
// written.
TEST_F(Numbers, ANumberStoredElsewhereIsRefusedInSpanishWithNothingWritten)
{
    frmCar &w = car();
    openGoodsIn(w, u"55"_s);  // typed over the proposal
    header(u"010"_s, 55, u"p9"_s);
    ui::Messages::clear();
    click(&w, u"btActualizar"_s);
    EXPECT_TRUE(texts().join(u' ').contains(QString::fromLatin1(DocumentTakenMessage)))
        << texts().join(u'|').toStdString();
    EXPECT_FALSE(w.documentOpen()) << "back to the number";
    EXPECT_FALSE(texts().join(u' ').contains(u"duplicate"_s, Qt::CaseInsensitive));
    EXPECT_EQ(counter("010"), 30) << "nothing written, the counter included";

    // The insert itself, when the check passed before the other stored it.
    const QString insert = u"INSERT INTO MOV01A (TRANSACCION, NUMERO, MOVID, CLIENTE) VALUES (?, ?, ?, ?)"_s;
    QString said;
    try {
        db::Transaction t(db);
        InsertNewHeader(db, insert, [](db::Query &q) { q.add(u"010"_s).add(55).add(u"010-55"_s).add(u"p1"_s); });
        t.commit();
    } catch (const db::DbError &e) {
        said = e.message();
    }
    EXPECT_EQ(said, QString::fromLatin1(DocumentExistsMessage));
    EXPECT_EQ(scalar(u"SELECT CLIENTE FROM MOV01A WHERE NUMERO = 55"_s).toString(), u"p9"_s);
}

// Numbers typed ahead of the counter (paper documents keyed in advance):
// a run of them, stored with a header, with lines only, or held by another
// live workstation, is passed over in one take, which lands on the first
// free number, proposed alike, and sets the counter past it. A gone
// workstation's hold keeps nothing; one of this workstation's keeps its
// number from the counter too.
TEST_F(Numbers, ATakePassesOverARunOfNumbersInUseToTheFirstFree)
{
    const QString type = u"001"_s;
    const int counterAt = 120;  // the fixture's counter of 001
    enum Use { Free, Header, LinesOnly, HeldLive, HeldGone, HeldHere };
    // The numbers from the counter on, by use; every one after them is free.
    const auto run = [](int length, Use other = Free, int at = -1) {
        QList<Use> uses;
        for (int i = 0; i < length; ++i) uses << Use(Header + i % 3);  // stored, lines only, held
        if (at >= 0) uses[at] = other;
        return uses;
    };
    struct Case {
        const char *why;
        QList<Use> uses;
        int expected;  // the number taken, from the counter
    };
    const Case cases[] = {
        {"nothing ahead: the counter's own number", {}, 0},
        {"a free number before the run", {Free, Header, HeldLive}, 0},
        {"only lines under the counter's own number", {LinesOnly}, 1},
        {"a live hold on the counter's own number", {HeldLive}, 1},
        {"a live hold on the counter's own number before a long mixed run", run(600, HeldLive, 0), 600},
        {"a gone workstation's hold on the counter's own number", run(600, HeldGone, 0), 0},
        {"this workstation's own hold on the counter's own number", run(600, HeldHere, 0), 600},
        {"a long mixed run: the number after it", run(600), 600},
        {"a gap inside the run", run(600, Free, 451), 451},
        {"a gone workstation's hold inside the run", run(600, HeldGone, 302), 302},
        {"a gone workstation's hold past the first hundreds held", run(600, HeldGone, 500), 500},
        {"this workstation's own hold inside the run", run(600, HeldHere, 302), 600},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        for (const char *table : {"MOV01A", "MOV01B", "DOCUMENTOS_EN_USO"})
            db.exec(u"DELETE FROM "_s + QString::fromLatin1(table));
        db.exec(u"UPDATE CORRE01 SET CORRELATIVO = %1 WHERE CODIGO = '001'"_s.arg(counterAt));
        const db::Database live = db::Database::open(tdb->settings());
        db::Database gone = db::Database::open(tdb->settings());
        {
            db::Transaction t(db);
            for (int i = 0; i < c.uses.size(); ++i) {
                const qlonglong n = counterAt + i;
                const Use use = c.uses[i];
                if (use == Header || use == LinesOnly) {
                    db::Query q(db, use == Header
                                        ? u"INSERT INTO MOV01A (TRANSACCION, NUMERO, MOVID) VALUES (?, ?, ?)"_s
                                        : u"INSERT INTO MOV01B (TRANSACCION, NUMERO, MOVID, CODIGO) VALUES "
                                          "(?, ?, ?, 'A1')"_s);
                    q.add(type).add(n).add(DocumentId(type, n)).exec();
                }
                if (use == HeldHere) HoldAgencyDocument(db, type, n);
            }
            t.commit();
        }
        for (const auto &[conn, use] : {std::pair{live, HeldLive}, std::pair{gone, HeldGone}}) {
            db::Transaction t(conn);
            for (int i = 0; i < c.uses.size(); ++i)
                if (c.uses[i] == use) HoldAgencyDocument(conn, type, counterAt + i);
            t.commit();
        }
        gone.close();
        const qlonglong expected = counterAt + c.expected;

        EXPECT_EQ(ProposeDocumentNumber(db, type), expected);
        // This workstation takes one: its own hold in the run is in use too.
        Desk d{db, false, type, u"A2"_s};
        d.propose();
        d.addLine(Money(5));
        EXPECT_EQ(d.numero, expected);
        EXPECT_EQ(counter("001"), expected + 1) << "past the number taken";
        EXPECT_TRUE(core::HeldElsewhere(live, u"MOV01A"_s, type, expected)) << "the taker holds it";
        // The next take meets the rest of the run, if any, and passes it too.
        qlonglong next = expected + 1;
        while (next - counterAt < c.uses.size() && c.uses[next - counterAt] != Free
               && c.uses[next - counterAt] != HeldGone)
            ++next;
        EXPECT_EQ(ProposeDocumentNumber(db, type), next);
        Desk e{db::Database::open(tdb->settings()), false, type, u"A3"_s};
        e.propose();
        e.addLine(Money(6));
        EXPECT_EQ(e.numero, next);
        EXPECT_EQ(counter("001"), next + 1);
    }
}

// A run of numbers in use walked once is walked again as it stands: a
// number of it let go in any way (its rows deleted or renumbered, one at a
// time or many in one statement, its table emptied, its hold released, its
// holder gone) is the next one given; a number stored at its end is passed
// too.
TEST_F(Numbers, ANumberOfARunLetGoInAnyWayIsTheNextGiven)
{
    const QString type = u"001"_s;
    const qlonglong counterAt = 120, length = 300;  // the fixture's counter of 001
    // Every third number stored with a header, one with lines only, one held
    // by another live workstation.
    const auto header = [&](qlonglong n) { return (n - counterAt) % 3 == 0; };
    const auto held = [&](qlonglong n) { return (n - counterAt) % 3 == 2; };
    struct Case {
        const char *why;
        std::function<void(db::Database &holder)> change;
        qlonglong expected;
        bool truncates = false;  // SQLite has no TRUNCATE
    };
    const auto run = [&](const QStringList &statements) {
        return [this, statements](db::Database &) {
            for (const QString &sql : statements) db.exec(sql);
        };
    };
    const Case cases[] = {
        {"nothing changed: the number after the run", [](db::Database &) {}, counterAt + length},
        {"a header and its line deleted",
         run({u"DELETE FROM MOV01A WHERE NUMERO = 270"_s, u"DELETE FROM MOV01B WHERE NUMERO = 270"_s}), 270},
        {"the lines of a document left unsaved deleted", run({u"DELETE FROM MOV01B WHERE NUMERO = 271"_s}), 271},
        {"a document renumbered out of the run",
         run({u"UPDATE MOV01A SET NUMERO = 9000 WHERE NUMERO = 300"_s,
              u"UPDATE MOV01B SET NUMERO = 9000 WHERE NUMERO = 300"_s}),
         300},
        {"several lines deleted in one statement", run({u"DELETE FROM MOV01B WHERE NUMERO IN (274, 271, 277)"_s}), 271},
        {"several documents deleted, a statement for each table",
         run({u"DELETE FROM MOV01A WHERE NUMERO IN (273, 270)"_s, u"DELETE FROM MOV01B WHERE NUMERO IN (273, 270)"_s}),
         270},
        {"several documents renumbered in one statement",
         run({u"UPDATE MOV01B SET NUMERO = NUMERO + 9000 WHERE NUMERO IN (274, 271)"_s}), 271},
        {"every line's price changed: no number let go", run({u"UPDATE MOV01B SET PRECIO = 2"_s}), counterAt + length},
        {"the lines deleted", run({u"DELETE FROM MOV01B"_s}), 121},
        {"the lines truncated", run({u"TRUNCATE MOV01B"_s}), 121, true},
        {"the holds truncated", run({u"TRUNCATE DOCUMENTOS_EN_USO"_s}), 122, true},
        {"a hold released", [&](db::Database &holder) { ReleaseAgencyDocument(holder, type, 260, 0); }, 260},
        {"the holding workstation gone", [](db::Database &holder) { holder.close(); }, 122},
        {"a document stored at the run's end",
         run({u"INSERT INTO MOV01A (TRANSACCION, NUMERO, MOVID) VALUES ('001', 420, '001-420')"_s}),
         counterAt + length + 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        if (c.truncates && db.isSQLite()) continue;
        startOver(counterAt);
        db::Database holder = db::Database::open(tdb->settings());
        {
            db::Transaction t(db);
            for (qlonglong n = counterAt; n < counterAt + length; ++n)
                if (!held(n)) storeDocument(n, header(n));
            t.commit();
        }
        {
            db::Transaction t(holder);
            for (qlonglong n = counterAt; n < counterAt + length; ++n)
                if (held(n)) HoldAgencyDocument(holder, type, n);
            t.commit();
        }
        ASSERT_EQ(ProposeDocumentNumber(db, type), counterAt + length) << "the first pass walks the run";
        c.change(holder);
        EXPECT_EQ(ProposeDocumentNumber(db, type), c.expected);
        // The take lands where the proposal does, from another workstation too.
        Desk d{db::Database::open(tdb->settings()), false, type, u"A2"_s};
        d.propose();
        d.addLine(Money(5));
        EXPECT_EQ(d.numero, c.expected);
        EXPECT_EQ(counter("001"), c.expected + 1);
    }
}

// A proposal that meets a run while another workstation is taking a number
// over it (its transaction still open) does not wait for that workstation:
// it proposes the number past the run at once. The take sets the counter
// past what it walked.
TEST_F(Numbers, AProposalMeetingARunBesideAnotherWorkstationsTakeDoesNotWaitForIt)
{
    const QString type = u"001"_s;
    const qlonglong counterAt = 120, length = 50;  // the fixture's counter of 001
    {
        db::Transaction t(db);
        for (qlonglong n = counterAt; n < counterAt + length; ++n) {
            db::Query q(db, u"INSERT INTO MOV01A (TRANSACCION, NUMERO, MOVID) VALUES (?, ?, ?)"_s);
            q.add(type).add(n).add(DocumentId(type, n)).exec();
        }
        t.commit();
    }
    db::Database other = db::Database::open(tdb->settings());
    {
        db::Transaction t(other);
        EXPECT_EQ(TakeDocumentNumber(other, type, 0, Numbering::Counter), counterAt + length);
        EXPECT_EQ(ProposeDocumentNumber(db, type), counterAt + length) << "the take is not seen yet";
        t.commit();
    }
    EXPECT_EQ(ProposeDocumentNumber(db, type), counterAt + length + 1);
}

// Another clerk types a number at the counter's, stores a line under it and
// lets it go (Cancelar), his transaction still open, while a take reads that
// number free and waits for his hold: once he commits, the take finds his
// line, lets the number go and takes the next one. A goods document's first
// line and a count adjustment's take alike, and so when his number is the
// one past the counter's, which a third workstation holds; no document
// holds two clerks' lines.
TEST_F(Numbers, ATakeThatWaitedForAnotherClerksHoldPassesOverHisLine)
{
    const QString type = u"001"_s;
    const std::function<qlonglong(const db::Database &)> takes[] = {
        [&](const db::Database &a) {
            Desk desk{a, false, type, u"A1"_s};
            desk.propose();
            desk.addLine(Money(1));
            return desk.numero;
        },
        [&](const db::Database &a) {
            db::Transaction t(a);
            const qlonglong taken = TakeFreeNumber(a, type);
            Desk{a, false, type, u"A1"_s}.storeLine(taken, Money(1));
            t.commit();
            return taken;
        },
    };
    for (const auto &take : takes)
        for (const bool pastAHold : {false, true}) {
            SCOPED_TRACE(pastAHold ? "past a held number" : "the counter's own number");
            const db::Database third = db::Database::open(tdb->settings());
            if (pastAHold) HoldAgencyDocument(third, type, counter("001"));
            const qlonglong typed = counter("001") + (pastAHold ? 1 : 0);
            const Desk b{db::Database::open(tdb->settings()), false, type, u"A2"_s};
            std::atomic<qlonglong> taken = 0;
            {
                db::Transaction t(b.db);
                b.leaveLineUnsaved(typed, Money(3));
                Elsewhere a(tdb->settings(), [&](const db::Database &other) { taken = take(other); });
                ASSERT_TRUE(waitFor([&] { return a.started() && AnotherSessionWaits(db); }));
                t.commit();
                a.join();
                ASSERT_TRUE(a.error().isEmpty()) << a.error().toStdString();
            }
            EXPECT_EQ(taken, typed + 1) << "the next number";
            for (const qlonglong n : {typed, taken.load()})
                EXPECT_EQ(scalar(
                              u"SELECT COUNT(DISTINCT CODIGO) FROM MOV01B WHERE TRANSACCION = '001' AND NUMERO = %1"_s
                                  .arg(n))
                              .toInt(),
                          1)
                    << "document " << n << " holds one clerk's lines";
            EXPECT_EQ(SumDocumentLines(db, type, typed).valor, Money(3));
            EXPECT_EQ(counter("001"), typed + 2);
            EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM DOCUMENTOS_EN_USO WHERE NUMERO = %1"_s.arg(typed)).toInt(), 0)
                << "the number the take let go is held by none";
        }
}

// A typed save raises the counter and a counter take holds a number: each
// takes the counter first, so neither waits for the other in a circle. The
// take holding the counter and reaching for the number the save is about to
// hold, and the save holding the counter with the take waiting: both end,
// and neither shows an engine's error.
TEST_F(Numbers, ATypedSaveAndACounterTakeNeverWaitForEachOtherInACircle)
{
    const QString type = u"001"_s;
    const auto typedSave = [&](const db::Database &b, qlonglong numero) {
        Desk desk{b, false, type, u"A2"_s};
        desk.numero = numero;
        desk.numbering = Numbering::Typed;
        return desk.saveHeader();
    };
    {
        SCOPED_TRACE("the take holds the counter first");
        const qlonglong typed = counter("001");
        // Outside the take's transaction, to see the save wait.
        const db::Database watch = db::Database::open(tdb->settings());
        db::Transaction t(db);
        EXPECT_EQ(core::TakeCorrelative(db, type), typed);
        std::atomic<qlonglong> saved = 0;
        Elsewhere b(tdb->settings(), [&](const db::Database &other) { saved = typedSave(other, typed); });
        ASSERT_TRUE(waitFor([&] { return b.started() && AnotherSessionWaits(watch); }));
        // The take's hold of the number it found free, and its check.
        EXPECT_TRUE(ClaimForPosting(db, type, typed));
        t.commit();
        b.join();
        EXPECT_TRUE(b.error().isEmpty()) << b.error().toStdString();
        EXPECT_EQ(saved, typed);
    }
    {
        SCOPED_TRACE("the save holds the counter first");
        const qlonglong typed = counter("001") + 5;
        const db::Database b = db::Database::open(tdb->settings());
        db::Transaction t(b);
        EXPECT_EQ(typedSave(b, typed), typed);
        std::atomic<qlonglong> taken = 0;
        Elsewhere a(tdb->settings(), [&](const db::Database &other) {
            Desk desk{other, false, type, u"A1"_s};
            desk.propose();
            desk.addLine(Money(1));
            taken = desk.numero;
        });
        ASSERT_TRUE(waitFor([&] { return a.started() && AnotherSessionWaits(db); }));
        t.commit();
        a.join();
        EXPECT_TRUE(a.error().isEmpty()) << a.error().toStdString();
        EXPECT_NE(taken, typed);
        EXPECT_NE(taken, 0);
    }
}

// Two programs on one database enter documents of one type at once, goods
// out and goods in side by side, and one of each pair also types numbers
// just ahead of the counter, stores a line under each and leaves it unsaved:
// no error, distinct numbers, each document's lines its own, and the
// counter passes over no number that is not in use.
TEST_F(Numbers, TwoProgramsEnteringDocumentsOfOneTypeNeverShareANumber)
{
    constexpr int kDocuments = 15;
    struct Program {
        const char *type;
        const char *article;
        bool leaves;  // leaves typed documents unsaved too
    };
    const Program all[] = {{"001", "A1", false}, {"001", "A2", true}, {"010", "A1", false}, {"010", "A2", true}};
    std::vector<std::unique_ptr<QProcess>> programs;
    for (const Program &p : all)
        programs.push_back(StartHelper(u"NumbersHelper.DISABLED_EntersDocuments"_s, tdb->settings(),
                                       {{u"TYPE"_s, QString::fromLatin1(p.type)},
                                        {u"ARTICLE"_s, QString::fromLatin1(p.article)},
                                        {u"DOCUMENTS"_s, QString::number(kDocuments)},
                                        {u"LEAVE"_s, p.leaves ? u"1"_s : u"0"_s}}));
    QStringList errors;
    int saved = 0;
    QMap<QString, QSet<qlonglong>> left;  // by type
    for (size_t i = 0; i < programs.size(); ++i) {
        QProcess &p = *programs[i];
        ASSERT_TRUE(p.waitForFinished(600000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n')) {
            if (line.startsWith(u"NUMERO "_s)) ++saved;
            if (line.startsWith(u"DEJADO "_s)) left[QString::fromLatin1(all[i].type)] << line.mid(7).toLongLong();
            if (line.startsWith(u"ERROR "_s)) errors << line;
        }
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    EXPECT_EQ(saved, 4 * kDocuments);
    for (const auto &[type, first] : {std::pair{"001", 120}, std::pair{"010", 30}}) {
        SCOPED_TRACE(type);
        const QString t = QString::fromLatin1(type);
        const QList<qlonglong> numbers = CheckDocuments(db, t, true);
        EXPECT_EQ(numbers.size(), 2 * kDocuments);
        for (const qlonglong n : left[t])
            EXPECT_FALSE(numbers.contains(n)) << "document " << n << " left unsaved was given a header";
        EXPECT_FALSE(left[t].isEmpty()) << "typed numbers were left unsaved";
        for (int n = first; n < counter(type); ++n)
            EXPECT_TRUE(numbers.contains(n) || left[t].contains(n)) << "number " << n << " passed over unused";
    }
}

// The other program of the test above: DOCUMENTS documents of TYPE, each
// proposed, given three lines of ARTICLE and saved. With LEAVE, before each
// one a number a little ahead of the counter is typed and, when it is free,
// given a line and left unsaved (Cancelar).
TEST(NumbersHelper, DISABLED_EntersDocuments)
{
    const auto workstation = HelperWorkstation();
    if (!workstation) GTEST_SKIP() << "run by the test of two programs";
    const db::Database db = *workstation;
    const QString type = HelperValue(u"TYPE"_s);
    const bool leaves = HelperValue(u"LEAVE"_s) == u"1"_s;
    Desk desk{db, type == u"010"_s, type, HelperValue(u"ARTICLE"_s)};
    QTextStream out(stdout);
    for (int i = 0, n = HelperValue(u"DOCUMENTS"_s).toInt(); i < n; ++i) {
        try {
            if (leaves) {
                Desk typed = desk;
                const qlonglong ahead = core::NextCorrelative(db, 1, type) + 1 + i % 3;
                bool open = false;
                try {
                    typed.open(ahead);
                    open = true;
                } catch (const db::DbError &e) {
                    // Another program's document at this moment: not this one's to type.
                    if (e.message() != QString::fromLatin1(core::DocumentHeldMessage)) throw;
                }
                if (open && typed.numbering == Numbering::Typed) {
                    typed.addLine(Money(9));
                    out << "DEJADO " << ahead << Qt::endl;
                }
                if (open) ReleaseAgencyDocument(db, type, ahead);
            }
            desk.propose();
            for (int l = 1; l <= 3; ++l) desk.addLine(Money(l));
            out << "NUMERO " << desk.save() << Qt::endl;
        } catch (const db::DbError &e) {
            out << "ERROR " << e.message() << ' ' << e.detail() << Qt::endl;
        }
    }
}

}  // namespace
