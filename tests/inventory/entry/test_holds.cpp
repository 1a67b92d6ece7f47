// Goods documents at two workstations: the window on the test's connection is
// one clerk, a desk on a connection of its own (or a second program) the
// other. A document that has not taken its number shows and touches no
// stored line; a number one clerk holds is never typed into by the other;
// a gone workstation's document is free to be finished.
#include "core/documentholds.h"
#include "tests/inventory/entry/desk.h"
#include "tests/inventory/entry/fixture.h"
#include "tests/support/helperprocess.h"

#include <QStandardItemModel>
#include <QTextStream>
#include <QThread>

using namespace tv;
using namespace tv::test;
using namespace tv::inventory;
using core::ctx;
using namespace Qt::StringLiterals;

namespace {

const QString kHeld = QString::fromLatin1(core::DocumentHeldMessage);

class Holds : public EntryTest {
protected:
    void SetUp() override
    {
        EntryTest::SetUp();
        addGoodsInData();
    }

    // The two kinds of document, each with its window and type.
    struct Kind {
        const char *why;
        bool goodsIn;
        const char *type;
        qlonglong first;  // the type's counter
    };
    static constexpr Kind kKinds[] = {{"goods out", false, "001", 120}, {"goods in", true, "010", 30}};

    frmAbo &open(const Kind &k) { return k.goodsIn ? static_cast<frmAbo &>(car()) : window(u"001"_s); }
    /// Enter on the number in the box (as the window proposed it when
    /// `number` is null, else typed by the clerk), then the header walked to
    /// the grid.
    void enter(frmAbo &w, const Kind &k, const QString &number = {})
    {
        if (number.isNull()) QTest::keyClick(w.mNumero, Qt::Key_Return);
        else typeNumber(w, number);
        ASSERT_TRUE(w.documentOpen());
        if (k.goodsIn) walkGoodsIn(static_cast<frmCar &>(w));
        else walkHeader(w, u"c1"_s, false);
    }
    void addLine(frmAbo &w, const char *code, const char *price)
    {
        gridKey(w, Qt::Key_Insert);
        frmAbo2 *d = w.lineDialog();
        ASSERT_TRUE(d && d->isVisible());
        typeLine(*d, QString::fromLatin1(code), u"1"_s, QString::fromLatin1(price), u"0"_s);
        ASSERT_TRUE(waitFor([&] { return !d->isVisible(); }));
    }
    Desk desk(const Kind &k)
    {
        return Desk{db::Database::open(tdb->settings()), k.goodsIn, QString::fromLatin1(k.type), u"A2"_s};
    }
    Money stored(const Kind &k, qlonglong numero)
    {
        return SumDocumentLines(db, QString::fromLatin1(k.type), numero).valor;
    }
    int count(const QString &text) const { return int(texts().count(text)); }
};

// Clerk A starts a new document on the proposal; clerk B, shown the same
// number, takes it with his first line (and in the second case saves it). A's
// grid, reloaded as any dialog's closing reloads it, shows none of B's lines;
// Del and Enter there touch none of them; A's first line takes the next
// number, and A is told once.
TEST_F(Holds, ANewDocumentShowsAndTouchesOnlyItsOwnLines)
{
    for (const Kind &k : kKinds) {
        for (const bool otherSaved : {false, true}) {
            SCOPED_TRACE(std::string(k.why) + (otherSaved ? ", the other saved" : ", the other has lines"));
            const QString type = QString::fromLatin1(k.type);
            frmAbo &w = open(k);
            const qlonglong proposal = w.mNumero->text().toLongLong();
            Desk b = desk(k);
            b.propose();
            ASSERT_EQ(b.numero, proposal);
            if (otherSaved) {
                // B stores and saves first: A's Enter still starts a new document.
                b.addLine(Money(7));
                b.addLine(Money(8));
                b.save();
            }
            ui::Messages::clear();
            enter(w, k);
            EXPECT_TRUE(w.NewDocument);
            EXPECT_EQ(count(u"Modificacion de Documento"_s), 0);
            if (!otherSaved) {
                b.addLine(Money(7));
                b.addLine(Money(8));
            }

            w.Activate();
            EXPECT_TRUE(w.lines().isEmpty());
            EXPECT_EQ(w.dgDetalle->model()->rowCount(), 0);
            gridKey(w, Qt::Key_Delete);
            gridKey(w, Qt::Key_Return);
            EXPECT_TRUE(!w.lineDialog() || !w.lineDialog()->isVisible()) << "no line to change";
            EXPECT_EQ(stored(k, proposal), Money(15)) << "B's lines as B stored them";

            addLine(w, "A1", "30");
            const qlonglong mine = w.mNumero->text().toLongLong();
            EXPECT_EQ(mine, proposal + 1);
            const QString said =
                u"EL NUMERO %1 FUE TOMADO EN OTRA ESTACION, EL DOCUMENTO QUEDA CON EL NUMERO %2"_s.arg(proposal).arg(
                    mine);
            EXPECT_EQ(count(said), 1) << texts().join(u'|').toStdString();
            addLine(w, "A1", "12");
            EXPECT_EQ(count(said), 1) << "said once";
            ASSERT_EQ(w.lines().size(), 2);
            gridKey(w, Qt::Key_Delete);  // Del takes A's article, under A's number
            EXPECT_EQ(stored(k, mine), Money());
            addLine(w, "A1", "40");
            click(&w, u"btActualizar"_s);
            EXPECT_NO_THROW(desk(k).open(mine)) << "the window let its number go";
            if (!otherSaved) b.save();

            CheckDocuments(db, type);
            EXPECT_EQ(FindMovementHeader(db, type, mine)->valor, Money(40));
            EXPECT_EQ(stored(k, proposal), Money(15));
            w.close();
            db.exec(u"DELETE FROM MOV01B"_s);
            db.exec(u"DELETE FROM MOV01A"_s);
        }
    }
}

// A number typed by hand: held from the Enter that opens it. Typed ahead of
// the counter, the counter passes over it; typed by two clerks, the second is
// refused before any line of hers is stored; the document another clerk is
// still entering is refused, and free once that workstation is gone.
TEST_F(Holds, ATypedNumberIsOneClerksDocument)
{
    for (const Kind &k : kKinds) {
        SCOPED_TRACE(k.why);
        const QString type = QString::fromLatin1(k.type);
        const qlonglong n = k.first;
        frmAbo &w = open(k);

        // Ahead: A types the number after the proposal; B enters two
        // documents on the proposals.
        enter(w, k, QString::number(n + 1));
        ASSERT_TRUE(w.documentOpen());
        Desk b = desk(k);
        b.propose();
        b.addLine(Money(1));
        EXPECT_EQ(b.save(), n);
        b.propose();
        b.addLine(Money(2));
        EXPECT_EQ(b.numero, n + 2) << "the number A holds is passed over";
        addLine(w, "A1", "5");
        b.addLine(Money(3));
        EXPECT_EQ(b.save(), n + 2);
        click(&w, u"btActualizar"_s);
        EXPECT_EQ(FindMovementHeader(db, type, n + 1)->valor, Money(5));

        // Same: both type one new number; the second is refused, whichever
        // it is, with nothing stored.
        enter(w, k, u"70"_s);
        ASSERT_TRUE(w.documentOpen());
        Desk c = desk(k);
        try {
            c.open(70);
            ADD_FAILURE() << "a number A holds";
        } catch (const db::DbError &e) {
            EXPECT_EQ(e.message(), kHeld);
        }
        addLine(w, "A1", "6");
        click(&w, u"btActualizar"_s);
        c.open(71);
        ui::Messages::clear();
        typeNumber(w, u"71"_s);
        EXPECT_EQ(count(kHeld), 1) << texts().join(u'|').toStdString();
        EXPECT_FALSE(w.documentOpen());
        EXPECT_TRUE(w.mNumero->hasFocus());
        c.addLine(Money(4));
        c.save();
        EXPECT_EQ(FindMovementHeader(db, type, 71)->valor, Money(4));

        // Later: C is entering 80 (lines, no header) while A types it.
        Desk d = desk(k);
        d.open(80);
        d.addLine(Money(2));
        d.addLine(Money(3));
        ui::Messages::clear();
        typeNumber(w, u"80"_s);
        EXPECT_EQ(count(kHeld), 1);
        EXPECT_FALSE(w.documentOpen());
        // C's workstation is gone: A opens its document and finishes it.
        d.db.close();
        enter(w, k, u"80"_s);
        ASSERT_TRUE(w.documentOpen());
        EXPECT_EQ(w.lines().size(), 2);
        addLine(w, "A2", "10");  // finishing C's document: C's goods
        click(&w, u"btActualizar"_s);
        EXPECT_EQ(FindMovementHeader(db, type, 80)->valor, Money(15));

        // A stored document another workstation has open is only looked at.
        Desk e = desk(k);
        e.open(70);
        ui::Messages::clear();
        typeNumber(w, u"70"_s);
        EXPECT_EQ(count(kHeld), 1);
        EXPECT_TRUE(w.DocumentReadOnly);
        EXPECT_FALSE(w.btActualizar->isEnabled());

        CheckDocuments(db, type);
        w.close();
    }
}

// Two programs on one database type the same numbers and take the counter's,
// side by side: every document is one program's, its VALOR its lines.
TEST_F(Holds, TwoProgramsTypingTheSameNumbersNeverShareADocument)
{
    constexpr int kNumbers = 12;
    std::vector<std::unique_ptr<QProcess>> programs;
    for (const char *article : {"A1", "A2"})
        programs.push_back(
            StartHelper(u"HoldsHelper.DISABLED_TypesNumbers"_s, tdb->settings(),
                        {{u"ARTICLE"_s, QString::fromLatin1(article)}, {u"NUMBERS"_s, QString::number(kNumbers)}}));
    QStringList errors;
    int saved = 0;
    for (auto &p : programs) {
        ASSERT_TRUE(p->waitForFinished(kProgramWaitMs));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        for (const QString &line : QString::fromUtf8(p->readAllStandardOutput()).split(u'\n')) {
            if (line.startsWith(u"NUMERO "_s)) ++saved;
            if (line.startsWith(u"ERROR "_s)) errors << line;
        }
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    EXPECT_GE(saved, 2 * kNumbers) << "the counter's documents, and the typed numbers each saved once";
    CheckDocuments(db, u"001"_s);
}

// The other program of the test above: for each of NUMBERS numbers from 122
// (the counter stands at 120), types it and, unless the other program holds
// or stored it, gives it three lines of ARTICLE and saves it; then a document
// on the counter's proposal.
TEST(HoldsHelper, DISABLED_TypesNumbers)
{
    const auto workstation = HelperWorkstation();
    if (!workstation) GTEST_SKIP() << "run by the test of two programs";
    const db::Database db = *workstation;
    QTextStream out(stdout);
    Desk desk{db, false, u"001"_s, HelperValue(u"ARTICLE"_s)};
    for (int i = 0, n = HelperValue(u"NUMBERS"_s).toInt(); i < n; ++i) {
        for (const bool typed : {true, false}) {
            try {
                if (typed) {
                    desk.open(122 + i);
                    if (desk.numbering == Numbering::Taken || FindMovementHeader(db, desk.type, desk.numero)) {
                        ReleaseAgencyDocument(db, desk.type, desk.numero);
                        continue;  // the other program's
                    }
                } else {
                    desk.propose();
                }
                for (int l = 1; l <= 3; ++l) desk.addLine(Money(l));
                out << "NUMERO " << desk.save() << Qt::endl;
            } catch (const db::DbError &e) {
                if (e.message() != kHeld) out << "ERROR " << e.message() << ' ' << e.detail() << Qt::endl;
            }
        }
    }
}

// A program killed while it enters a typed number (its lines stored, no
// header): the number is refused while it lives, and free to be opened and
// finished once it is gone.
TEST_F(Holds, AKilledProgramsDocumentIsFreeToFinish)
{
    std::unique_ptr<QProcess> program = StartHelper(u"HoldsHelper.DISABLED_EntersAndWaits"_s, tdb->settings());
    ASSERT_TRUE(waitFor([&] {
        program->waitForReadyRead(10);
        return program->peek(4096).contains("LISTO") || program->state() == QProcess::NotRunning;
    }));
    ASSERT_TRUE(program->peek(4096).contains("LISTO")) << program->readAllStandardError().toStdString();
    const Kind &k = kKinds[0];
    frmAbo &w = open(k);
    ui::Messages::clear();
    typeNumber(w, u"90"_s);
    EXPECT_FALSE(w.documentOpen());
    EXPECT_EQ(count(kHeld), 1);

    program->kill();
    ASSERT_TRUE(program->waitForFinished(kProgramWaitMs));
    // The server ends a killed program's session in its own time.
    ASSERT_TRUE(waitFor([&] {
        typeNumber(w, u"90"_s);
        return w.documentOpen();
    }));
    walkHeader(w, u"c1"_s, false);
    EXPECT_EQ(w.lines().size(), 2);
    addLine(w, "A2", "10");  // finishing the gone program's document
    click(&w, u"btActualizar"_s);
    EXPECT_EQ(FindMovementHeader(db, u"001"_s, 90)->valor, Money(13));
    CheckDocuments(db, u"001"_s);
}

// The program the test above kills: opens 90, stores two lines, says so and
// waits.
TEST(HoldsHelper, DISABLED_EntersAndWaits)
{
    const auto workstation = HelperWorkstation();
    if (!workstation) GTEST_SKIP() << "run by the test of a killed program";
    const db::Database db = *workstation;
    Desk desk{db, false, u"001"_s, u"A2"_s};
    desk.open(90);
    desk.addLine(Money(1));
    desk.addLine(Money(2));
    QTextStream(stdout) << "LISTO" << Qt::endl;
    for (;;) QThread::sleep(1);
}

}  // namespace
