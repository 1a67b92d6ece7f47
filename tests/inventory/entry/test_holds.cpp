// Goods documents at two workstations: the window on the test's connection is
// one clerk, a desk on a connection of its own (or a second program) the
// other. A document that has not taken its number shows and touches no
// stored line; a number one clerk holds is never typed into by the other;
// a gone workstation's document is free to be finished.
#include "core/documentholds.h"
#include "platform/db/lease.h"
#include "platform/db/sessions.h"
#include "tests/inventory/entry/desk.h"
#include "tests/inventory/entry/fixture.h"
#include "tests/support/forwarder.h"
#include "tests/support/helperprocess.h"

#include <QDateTime>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTextStream>
#include <QThread>
#include <csignal>
#include <functional>
#include <iostream>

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
    /// The second program killed: its lease moved to its end (it runs out
    /// SessionLeaseSeconds later, docs/inventory.md) and its document 90
    /// typed until the window opens it, once the server ended its session.
    bool openOnceGone(QProcess &program, frmAbo &w)
    {
        program.kill();
        if (!program.waitForFinished(kProgramWaitMs)) return false;
        EndLeasesOfOtherPrograms(db);
        return waitFor([&] {
            typeNumber(w, u"90"_s);
            return w.documentOpen();
        });
    }
    /// The second program said it holds its document (or ended first: false).
    static bool ready(QProcess &program)
    {
        waitFor([&] {
            program.waitForReadyRead(10);
            return program.peek(4096).contains("LISTO") || program.state() == QProcess::NotRunning;
        });
        return program.peek(4096).contains("LISTO");
    }
    /// The lines the program writes until one that starts with `last`, that
    /// one included; fewer when it ends first.
    static QStringList linesUntil(QProcess &program, const QString &last)
    {
        QStringList lines;
        waitFor([&] {
            while (program.canReadLine()) {
                lines << QString::fromUtf8(program.readLine()).trimmed();
                if (lines.last().startsWith(last)) return true;
            }
            program.waitForReadyRead(10);
            return program.state() == QProcess::NotRunning && !program.canReadLine();
        });
        return lines;
    }
    /// The second program that holds its document NUMBER and answers
    /// (HoldsHelper.DISABLED_HoldsAndAnswers), connected by `settings`, once
    /// it said so; what it said before in `said`.
    std::unique_ptr<QProcess> holdingProgram(const db::ConnectionSettings &settings,
                                             const QMap<QString, QString> &values, QStringList *said = nullptr)
    {
        auto program = StartHelper(u"HoldsHelper.DISABLED_HoldsAndAnswers"_s, settings, values);
        const QStringList lines = linesUntil(*program, u"LISTO"_s);
        EXPECT_TRUE(lines.contains(u"LISTO"_s)) << program->readAllStandardError().toStdString();
        if (said) *said = lines;
        return program;
    }
    /// The marks of the leases the server keeps.
    QStringList leases() const
    {
        db::Query q(db, u"SELECT MARCA FROM SESIONES ORDER BY MARCA"_s);
        q.exec();
        QStringList marks;
        while (q.next()) marks << q.trimmed(u"MARCA"_s);
        return marks;
    }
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
        EXPECT_EQ(texts(), QStringList{QString::fromLatin1(DocumentOpenElsewhereMessage)}) << "said once";
        EXPECT_TRUE(w.DocumentReadOnly);
        EXPECT_FALSE(w.btActualizar->isEnabled());

        CheckDocuments(db, type);
        w.close();
    }
}

// What the clerk is told says what happened: a proposal that a typed
// number's save passed over was taken by nobody; a document left unsaved
// with its lines says so once, in both windows.
TEST_F(Holds, TheMessagesSayWhatHappened)
{
    for (const Kind &k : kKinds) {
        SCOPED_TRACE(k.why);
        const QString type = QString::fromLatin1(k.type);
        frmAbo &w = open(k);
        const qlonglong shown = w.mNumero->text().toLongLong();
        // B's save of a number he typed raises the counter past the number
        // A was shown, which nobody took.
        core::NextCorrelative(db, 2, type);
        ui::Messages::clear();
        enter(w, k);
        addLine(w, "A1", "5");
        EXPECT_EQ(count(u"EL DOCUMENTO QUEDA CON EL NUMERO %1"_s.arg(shown + 1)), 1);
        EXPECT_FALSE(texts().join(u'|').contains(u"TOMADO"_s)) << texts().join(u'|').toStdString();
        ui::Messages::answerNext(ui::Answer::Yes);
        click(&w, u"btCancelar"_s);  // left unsaved, with its line

        // Opened again: said once, its lines shown, to be finished.
        ui::Messages::clear();
        typeNumber(w, QString::number(shown + 1));
        ASSERT_TRUE(w.documentOpen());
        EXPECT_EQ(texts(), QStringList{QString::fromLatin1(DocumentLeftUnsavedMessage)});
        EXPECT_EQ(w.lines().size(), 1);
        if (k.goodsIn) walkGoodsIn(static_cast<frmCar &>(w));
        else walkHeader(w, u"c1"_s, false);
        click(&w, u"btActualizar"_s);
        EXPECT_EQ(FindMovementHeader(db, type, shown + 1)->valor, Money(5));
        CheckDocuments(db, type);
        w.close();
    }
}

// A window whose hold was let go or taken meanwhile (its workstation was
// seen gone, another one finished its document) writes nothing under the
// number any more: a line, Del and the save are refused, the clerk is told,
// and the window goes back to the number.
TEST_F(Holds, AWindowWhoseHoldWasTakenMeanwhileWritesNothing)
{
    const QString taken = QString::fromLatin1(DocumentTakenMessage);
    for (const Kind &k : kKinds) {
        SCOPED_TRACE(k.why);
        const QString type = QString::fromLatin1(k.type);
        // What a workstation seen gone leaves: its hold taken over by B.
        const auto takeOver = [&](qlonglong numero, bool save) {
            db.exec(u"DELETE FROM DOCUMENTOS_EN_USO"_s);
            Desk b = desk(k);
            b.article = u"A1"_s;  // finishing her document: her goods
            b.open(numero);
            b.addLine(Money(2));
            if (save) b.save();
            return b;
        };
        enum class Write { Line, Delete, Save };
        for (const Write write : {Write::Line, Write::Delete, Write::Save}) {
            const qlonglong numero = 60 + int(write);
            frmAbo &w = open(k);
            enter(w, k, QString::number(numero));
            addLine(w, "A1", "5");
            Desk b = takeOver(numero, write != Write::Save);
            const Money before = stored(k, numero);
            ui::Messages::clear();
            if (write == Write::Line) {
                gridKey(w, Qt::Key_Insert);
                typeLine(*w.lineDialog(), u"A1"_s, u"1"_s, u"9"_s, u"0"_s);
            } else if (write == Write::Delete) {
                gridKey(w, Qt::Key_Delete);
            } else {
                click(&w, u"btActualizar"_s);
            }
            EXPECT_EQ(count(taken), 1) << texts().join(u'|').toStdString();
            EXPECT_EQ(stored(k, numero), before) << "nothing written";
            EXPECT_FALSE(w.documentOpen()) << "back to the number";
            EXPECT_TRUE(w.mNumero->isEnabled());
            if (write == Write::Save) {
                EXPECT_FALSE(FindMovementHeader(db, type, numero)) << "no header over B's hold";
                b.save();
            }
            w.close();
        }
        CheckDocuments(db, type);
        db.exec(u"DELETE FROM MOV01B"_s);
        db.exec(u"DELETE FROM MOV01A"_s);
    }
}

// A line's check that its window's hold lasted writes nothing, yet keeps the
// hold as it is until the line's transaction ends: another connection can
// neither take it over nor let it go meanwhile. Once it could, the check
// finds the hold broken; and a header stored under a new document's number
// breaks it for a new document.
TEST_F(Holds, TheCheckOfALinesHoldKeepsItUntilTheLineIsWritten)
{
    const QString table = u"MOV01A"_s, type = u"001"_s;
    const qlonglong numero = 70;
    const qlonglong toma = core::HoldDocument(db, table, type, numero);
    const db::Database other = db::Database::open(tdb->settings());
    const auto takeOver = [&] {
        db::Query q(other, u"UPDATE DOCUMENTOS_EN_USO SET SESION = :s, TOMA = :k WHERE TABLA = :a AND "
                           "TRANSACCION = :t AND NUMERO = :n"_s);
        q.bind(u":s"_s, db::SessionMark(other)).bind(u":k"_s, toma + 2).bindCode(u":a"_s, table);
        q.bindCode(u":t"_s, type).bind(u":n"_s, numero).exec();
    };
    const auto release = [&] {
        db::Query q(other, u"DELETE FROM DOCUMENTOS_EN_USO WHERE TABLA = :a AND TRANSACCION = :t AND NUMERO = :n"_s);
        q.bindCode(u":a"_s, table).bindCode(u":t"_s, type).bind(u":n"_s, numero).exec();
    };
    const auto fecha = [&] {
        db::Query q(db, u"SELECT FECHA FROM DOCUMENTOS_EN_USO WHERE TABLA = :a AND TRANSACCION = :t AND NUMERO = :n"_s);
        q.bindCode(u":a"_s, table).bindCode(u":t"_s, type).bind(u":n"_s, numero).exec();
        return q.next() ? q.value(0) : QVariant();
    };
    const QVariant taken = fecha();
    {
        db::Transaction t(db);
        EXPECT_TRUE(core::HoldUnbroken(db, table, type, numero, toma, true));
        EXPECT_FALSE(core::HoldUnbroken(db, table, type, numero, toma + 2)) << "another hold of the number";
        for (const auto &change : {std::function<void()>(takeOver), std::function<void()>(release)})
            EXPECT_THROW(db::RunWithoutWaiting(other, change), db::DbError) << "kept until the line is written";
        t.commit();
    }
    EXPECT_EQ(fecha(), taken) << "the check wrote nothing";
    {
        db::Transaction t(db);
        db::Query h(db, u"INSERT INTO MOV01A (TRANSACCION, NUMERO, MOVID) VALUES (?, ?, ?)"_s);
        h.add(type).add(numero).add(DocumentId(type, numero)).exec();
        EXPECT_TRUE(core::HoldUnbroken(db, table, type, numero, toma)) << "a stored document's hold";
        EXPECT_FALSE(core::HoldUnbroken(db, table, type, numero, toma, true)) << "a header stored meanwhile";
    }
    db::RunWithoutWaiting(other, takeOver);
    db::Transaction t(db);
    EXPECT_FALSE(core::HoldUnbroken(db, table, type, numero, toma)) << "taken over";
}

// The clerk's workstation lives while its connection to the server is lost:
// her server sessions are ended by the server or the server restarts while
// she is idle in a document she typed, with a line stored. B typing her
// number is refused, and B's counter passes over it; her next line and her
// save go to her own document. The restart is run alone by the test command
// (TRALVIO_TEST_PG_RESTART names how), since it ends every test's session.
TEST_F(Holds, ALiveClerkKeepsHerDocumentWhenHerConnectionDrops)
{
    if (db.isSQLite()) GTEST_SKIP() << "a server's sessions";
    const QString restart = QProcessEnvironment::systemEnvironment().value(u"TRALVIO_TEST_PG_RESTART"_s);
    struct Drop {
        const char *why;
        bool restart;
    };
    std::vector<Drop> drops{{"her server sessions ended", false}};
    if (!restart.isEmpty()) drops.push_back({"the server restarted", true});
    // An operation that met the lost connection is tried again, as the
    // clerk would after the message.
    const auto again = [](const std::function<void()> &work) {
        try {
            work();
        } catch (const db::DbError &e) {
            if (!e.message().startsWith(u"SE PERDIO LA CONEXION"_s)) throw;
            work();
        }
    };
    for (const Drop &drop : drops) {
        for (const Kind &k : kKinds) {
            SCOPED_TRACE(std::string(drop.why) + ", " + k.why);
            const QString type = QString::fromLatin1(k.type);
            const qlonglong mine = core::NextCorrelative(db, 1, type);  // the counter's next number
            frmAbo &w = open(k);
            enter(w, k, QString::number(mine));
            addLine(w, "A1", "5");

            Desk b = desk(k);
            if (drop.restart) {
                ASSERT_EQ(QProcess::execute(u"sh"_s, {u"-c"_s, restart}), 0);
            } else {
                b.db.exec(u"SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = "
                          "current_database() AND pid <> pg_backend_pid()"_s);
            }
            again([&] { EXPECT_THROW(b.open(mine), db::DbError) << "her number, while she lives"; });
            EXPECT_THROW(b.open(mine), db::DbError);
            EXPECT_FALSE(ClaimForPosting(b.db, type, mine)) << "nor an invoice's or a count's";
            b.propose();
            b.addLine(Money(2));
            const qlonglong bs = b.save();
            EXPECT_NE(bs, mine) << "B's counter passed over her number";

            // Her next line: the first try may meet the lost connection.
            ui::Messages::clear();
            gridKey(w, Qt::Key_Insert);
            for (int tries = 0; tries < 3 && w.lineDialog()->isVisible(); ++tries)
                typeLine(*w.lineDialog(), u"A1"_s, u"1"_s, u"7"_s, u"0"_s);
            ASSERT_TRUE(waitFor([&] { return !w.lineDialog()->isVisible(); })) << texts().join(u'|').toStdString();
            click(&w, u"btActualizar"_s);
            EXPECT_EQ(count(QString::fromLatin1(DocumentTakenMessage)), 0);
            const auto header = FindMovementHeader(db, type, mine);
            ASSERT_TRUE(header) << texts().join(u'|').toStdString();
            EXPECT_EQ(header->valor, Money(12)) << "her two lines, none of B's";
            EXPECT_EQ(FindMovementHeader(db, type, bs)->valor, Money(2));
            CheckDocuments(db, type);
            w.close();
        }
    }
}

// A second program, idle in the document it typed, whose server sessions
// the server ends: its lease comes back on a new connection of its own, and
// its document stays its own until the program is gone.
TEST_F(Holds, AProgramWhoseServerSessionsEndedKeepsItsDocument)
{
    if (db.isSQLite()) GTEST_SKIP() << "a server's sessions";
    std::unique_ptr<QProcess> program = StartHelper(u"HoldsHelper.DISABLED_EntersAndWaits"_s, tdb->settings());
    ASSERT_TRUE(ready(*program)) << program->readAllStandardError().toStdString();
    const auto lease = [&] {
        db::Query q(db, u"SELECT MAX(VENCE) AS VENCE FROM SESIONES WHERE MARCA <> :m"_s);
        q.bind(u":m"_s, db::SessionMark(db)).exec();
        return q.next() ? q.dateTime(u"VENCE"_s) : QDateTime();
    };
    const QDateTime before = lease();
    db.exec(u"SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = current_database() AND "
            "pid <> pg_backend_pid()"_s);
    frmAbo &w = open(kKinds[0]);
    ui::Messages::clear();
    typeNumber(w, u"90"_s);
    EXPECT_FALSE(w.documentOpen()) << "its document, while it lives";
    EXPECT_EQ(count(kHeld), 1);
    ASSERT_TRUE(waitFor([&] { return lease() > before; })) << "renewed from a new connection";
    typeNumber(w, u"90"_s);
    EXPECT_FALSE(w.documentOpen());

    ASSERT_TRUE(openOnceGone(*program, w));
    EXPECT_EQ(w.lines().size(), 2);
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
    ASSERT_TRUE(ready(*program)) << program->readAllStandardError().toStdString();
    const Kind &k = kKinds[0];
    frmAbo &w = open(k);
    ui::Messages::clear();
    typeNumber(w, u"90"_s);
    EXPECT_FALSE(w.documentOpen());
    EXPECT_EQ(count(kHeld), 1);

    ASSERT_TRUE(openOnceGone(*program, w));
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

// Two programs whose sessions live in time zones a day apart (the clerk's in
// the west, the second program's in the east): each sees the other live while
// it lives, and the program killed is seen gone once its lease ran out.
TEST_F(Holds, LeasesAgreeAcrossTimeZones)
{
    if (db.isSQLite()) GTEST_SKIP() << "a server's leases";
    const QString east = u"Etc/GMT-12"_s, west = u"Etc/GMT+12"_s;  // UTC+12 and UTC-12
    db::Database there;
    {
        // Her sessions, her lease's too, opened in the west.
        const bool had = qEnvironmentVariableIsSet("PGTZ");
        const QByteArray before = qgetenv("PGTZ");
        qputenv("PGTZ", west.toUtf8());
        there = db::Database::open(tdb->settings());
        db::SessionMark(there);
        if (had) qputenv("PGTZ", before);
        else qunsetenv("PGTZ");
    }
    Desk clerk{there, false, u"001"_s, u"A1"_s};
    clerk.open(91);
    QStringList said;
    auto program =
        holdingProgram(tdb->settings(), {{u"PGTZ"_s, east}, {u"NUMBER"_s, u"90"_s}, {u"OTHER"_s, u"91"_s}}, &said);
    const QStringList theirs = said.filter(QRegularExpression(u"^ZONA "_s)).value(0).mid(5).split(u' ');
    EXPECT_EQ(theirs.value(0), east) << said.join(u'|').toStdString();
    EXPECT_EQ(there.scalar(u"SELECT current_setting('TimeZone')"_s).toString(), west);
    const int ours = there.scalar(u"SELECT EXTRACT(TIMEZONE FROM CURRENT_TIMESTAMP)"_s).toInt();
    EXPECT_GE(std::abs(theirs.value(1).toInt() - ours), 12 * 3600) << "zones at least twelve hours apart";

    EXPECT_TRUE(said.contains(u"OTRO OCUPADO"_s)) << "the program in the east sees her live";
    EXPECT_THROW(clerk.open(90), db::DbError) << "she sees the program in the east live";
    program->kill();
    ASSERT_TRUE(program->waitForFinished(kProgramWaitMs));
    // Ended once: moved back again and again it would end on any clock.
    EndLeasesOfOtherPrograms(db, {there});
    EXPECT_TRUE(waitFor([&] {
        try {
            clerk.open(90);
            return true;
        } catch (const db::DbError &) {
            return false;
        }
    })) << "gone once its lease ran out";
}

// A second program that stops answering while the server keeps its sessions
// - its link goes silent (a forwarder between it and the server passes no
// more bytes but keeps its sockets), or it is suspended - loses its document
// once its lease has run out: the clerk opens and finishes it. Answering
// again, its next line writes nothing and says so; a document nobody took
// meanwhile is still its own, and its lease runs again.
TEST_F(Holds, AProgramThatStopsAnsweringLosesItsDocument)
{
    if (db.isSQLite()) GTEST_SKIP() << "a server's sessions";
    struct Case {
        const char *why;
        bool suspended;
        bool taken;
        qlonglong numero;
    };
    const Case cases[] = {{"its link went silent", false, true, 90},
                          {"it was suspended", true, true, 91},
                          {"its link went silent, nobody took its document", false, false, 92}};
    const Kind &k = kKinds[0];
    const db::ConnectionSettings server = tdb->settings();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        const QString numero = QString::number(c.numero);
        Forwarder link(server.host, server.port);
        ASSERT_TRUE(link.ready()) << "the test server is on the loopback";
        db::ConnectionSettings through = server;
        through.port = link.port();
        QStringList said;
        auto program = holdingProgram(through, {{u"NUMBER"_s, numero}}, &said);
        const QString mark = said.filter(QRegularExpression(u"^MARCA "_s)).value(0).mid(6);
        const auto answering = [&](bool yes) {
            if (!c.suspended) link.setSilent(!yes);
            else ::kill(pid_t(program->processId()), yes ? SIGCONT : SIGSTOP);
        };

        answering(false);
        frmAbo &w = open(k);
        EndLeasesOfOtherPrograms(db);
        if (c.taken) {
            ASSERT_TRUE(waitFor([&] {
                typeNumber(w, numero);
                return w.documentOpen();
            }));
            EXPECT_EQ(w.lines().size(), 2);
            walkHeader(w, u"c1"_s, false);
            click(&w, u"btActualizar"_s);  // finished with its two lines
        }
        w.close();
        const Money before = stored(k, c.numero);

        answering(true);
        program->write("LINEA\n");
        const QStringList wrote = linesUntil(*program, u"LINEA"_s);
        const QString answer = wrote.isEmpty() ? QString() : wrote.last();
        if (c.taken) {
            EXPECT_EQ(answer, u"LINEA NO GRABADA: "_s + QString::fromLatin1(DocumentTakenMessage));
            EXPECT_EQ(stored(k, c.numero), before) << "nothing written";
            EXPECT_EQ(FindMovementHeader(db, u"001"_s, c.numero)->valor, Money(3));
        } else {
            EXPECT_EQ(answer, u"LINEA GRABADA"_s);
            EXPECT_EQ(stored(k, c.numero), before + Money(5));
            EXPECT_TRUE(waitFor([&] { return db::LeaseRunning(db, mark); })) << "its lease runs again";
        }
        program->kill();
        ASSERT_TRUE(program->waitForFinished(kProgramWaitMs));
    }
}

// Programs killed leave their leases behind; the next renewal removes those
// that ran out, so the server keeps the leases of the programs that live.
TEST_F(Holds, TheLeasesOfGoneProgramsAreRemoved)
{
    if (db.isSQLite()) GTEST_SKIP() << "a server's leases";
    const QString mine = db::SessionMark(db);
    std::vector<std::unique_ptr<QProcess>> programs;
    for (const char *numero : {"95", "96"})
        programs.push_back(holdingProgram(tdb->settings(), {{u"NUMBER"_s, QString::fromLatin1(numero)}}));
    for (auto &p : programs) {
        p->kill();
        ASSERT_TRUE(p->waitForFinished(kProgramWaitMs));
    }
    EXPECT_EQ(leases().size(), 3) << "the killed programs' and this one's";
    // A program that starts renews its lease first.
    EndLeasesOfOtherPrograms(db);
    EXPECT_TRUE(waitFor([&] {
        const db::Database next = db::Database::open(tdb->settings());
        QStringList live{mine, db::SessionMark(next)};
        live.sort();
        return leases() == live;
    })) << leases().join(u' ').toStdString();
}

// The program of the tests of a program in another time zone or one that
// stops answering: in the time zone PGTZ when one is given, opens NUMBER as
// the window opens a typed number and stores two lines; says its session's
// mark and zone, and whether it sees number OTHER held by a live
// workstation; says LISTO. Then for each LINEA it reads, it stores a line
// under its hold and says whether it did.
TEST(HoldsHelper, DISABLED_HoldsAndAnswers)
{
    if (const QString zone = HelperValue(u"PGTZ"_s); !zone.isEmpty()) qputenv("PGTZ", zone.toUtf8());
    const auto workstation = HelperWorkstation();
    if (!workstation) GTEST_SKIP() << "run by the tests of a program that stops answering";
    const db::Database db = *workstation;
    QTextStream out(stdout);
    Desk desk{db, false, u"001"_s, u"A2"_s};
    OpenDocumentNumber held = OpenTypedNumber(db, desk.type, HelperValue(u"NUMBER"_s).toLongLong()).number;
    ASSERT_NE(held.hold, 0);
    desk.addLine(Money(1), held);
    desk.addLine(Money(2), held);
    out << "MARCA " << db::SessionMark(db) << Qt::endl;
    out << "ZONA "
        << db.scalar(u"SELECT current_setting('TimeZone') || ' ' || EXTRACT(TIMEZONE FROM CURRENT_TIMESTAMP)"_s)
               .toString()
        << Qt::endl;
    if (const QString other = HelperValue(u"OTHER"_s); !other.isEmpty())
        out << "OTRO " << (TryHoldAgencyDocument(db, desk.type, other.toLongLong()) == 0 ? "OCUPADO" : "LIBRE")
            << Qt::endl;
    out << "LISTO" << Qt::endl;
    for (std::string command; std::getline(std::cin, command);) {
        if (command != "LINEA") continue;
        try {
            desk.addLine(Money(5), held);
            out << "LINEA GRABADA" << Qt::endl;
        } catch (const db::DbError &e) {
            out << "LINEA NO GRABADA: " << e.message() << Qt::endl;
        }
    }
}

}  // namespace
