// Report run stamps and the work rows of runs whose program is gone: removed
// at a later start, never while the run's session is open.
#include "core/runids.h"
#include "platform/db/clock.h"
#include "platform/db/sessions.h"
#include "tests/support/helperprocess.h"
#include "tests/support/testdb.h"
#include "tests/support/widgets.h"

#include <QSet>
#include <QSqlDriver>
#include <QTest>
#include <QTextStream>
#include <QThread>
#include <atomic>
#include <climits>
#include <sqlite3.h>

using namespace tv;
using namespace Qt::StringLiterals;

namespace {
// Rows of run `stamp` in the receivable aging's work tables and the order
// aging's, as a run leaves them while its preview is open.
void writeRunRows(const db::Database &on, const QString &stamp)
{
    for (const QString &sql : {u"INSERT INTO WRKANTIKENC (IDREPORTE, CLIENTE, NOMBRE) VALUES (:r, 'C1', 'UNO')"_s,
                               u"INSERT INTO WRKANTIKDET (IDREPORTE, CLIENTE, NUMERO) VALUES (:r, 'C1', 7)"_s,
                               u"INSERT INTO WArt04 (idTabla, NUMERO) VALUES (:r, 7)"_s})
        db::Query(on, sql).bind(u":r"_s, stamp).exec();
}

class RunIds : public test::DbTest {
protected:
    /// The work rows run `stamp` holds in those tables.
    int runRows(const QString &stamp)
    {
        int n = 0;
        for (const QString &sql : {u"SELECT COUNT(*) FROM WRKANTIKENC WHERE IDREPORTE = :r"_s,
                                   u"SELECT COUNT(*) FROM WRKANTIKDET WHERE IDREPORTE = :r"_s,
                                   u"SELECT COUNT(*) FROM WArt04 WHERE idTabla = :r"_s}) {
            db::Query q(db, sql);
            q.bind(u":r"_s, stamp).exec();
            if (q.next()) n += int(q.integer(0));
        }
        return n;
    }
};
}  // namespace

// Runs of this connection, of another one still open and of one closed since:
// only the closed one's rows go, and each gone session is seen to once.
TEST_F(RunIds, OnlyTheRowsOfRunsWhoseSessionIsGoneAreRemoved)
{
    db::Database live = db::Database::open(tdb->settings());
    db::Database closed = db::Database::open(tdb->settings());
    const QString own = core::ReserveRunStamp(db, Clock::now(), u"ana"_s);
    const QString others = core::ReserveRunStamp(live, Clock::now(), u"luis"_s);
    const QString gone = core::ReserveRunStamp(closed, Clock::now(), u"eva"_s);
    EXPECT_EQ(QSet<QString>({own, others, gone}).size(), 3) << "three runs, three stamps";
    writeRunRows(db, own);
    writeRunRows(live, others);
    writeRunRows(closed, gone);
    closed.close();  // its program ended with the preview open

    EXPECT_EQ(core::RemoveRunsLeftOpen(db), 3);
    EXPECT_EQ(runRows(gone), 0);
    EXPECT_EQ(runRows(own), 3) << "this workstation's open run";
    EXPECT_EQ(runRows(others), 3) << "another workstation's open run";
    EXPECT_EQ(core::RemoveRunsLeftOpen(db), 0) << "nothing is left to remove";
    live.close();
    EXPECT_EQ(core::RemoveRunsLeftOpen(db), 3);
    EXPECT_EQ(runRows(others), 0);
    EXPECT_EQ(runRows(own), 3);
}

// Runs reserved before sessions were recorded are gone once a day old.
TEST_F(RunIds, RunsWithoutASessionGoOnceADayOld)
{
    const struct Case {
        const char *why;
        const char *stamp;
        QDateTime reserved;
        int left;
    } cases[] = {
        {"reserved two days ago", "260314103000", Clock::now().addDays(-2), 0},
        {"reserved a day and a minute ago", "260315102900", Clock::now().addDays(-1).addSecs(-60), 0},
        {"reserved an hour ago", "260316093000", Clock::now().addSecs(-3600), 3},
    };
    for (const Case &c : cases) {
        db::Query(db, u"INSERT INTO IDREPORTES (IDREPORTE, USUARIO, FECHA) VALUES (:r, 'ana', :f)"_s)
            .bind(u":r"_s, QString::fromLatin1(c.stamp))
            .bind(u":f"_s, c.reserved)
            .exec();
        writeRunRows(db, QString::fromLatin1(c.stamp));
    }
    core::RemoveRunsLeftOpen(db);
    for (const Case &c : cases) EXPECT_EQ(runRows(QString::fromLatin1(c.stamp)), c.left) << c.why;
}

// Another program holds a write transaction: a start's cleanup neither
// waits for it nor writes, with nothing to remove and with a gone run's rows
// to remove (they go at a later start). The starting program would wait for
// ever if it waited at all: it must return while the other write is open.
TEST_F(RunIds, TheCleanupAtAStartNeverWaitsOnAnotherProgramsWrite)
{
    for (const bool goneRun : {false, true}) {
        SCOPED_TRACE(goneRun ? "a gone run to remove" : "nothing to remove");
        QString stamp;
        if (goneRun) {
            db::Database closed = db::Database::open(tdb->settings());
            stamp = core::ReserveRunStamp(closed, Clock::now(), u"eva"_s);
            writeRunRows(closed, stamp);
        }
        db::Database writer = db::Database::open(tdb->settings());
        std::atomic<bool> done = false;
        std::atomic<qlonglong> removed = -1;
        {
            db::Transaction hold(writer);
            db::Query(writer, u"UPDATE IDREPORTES SET USUARIO = USUARIO"_s).exec();
            std::unique_ptr<QThread> start(QThread::create([&] {
                {
                    const db::Database own = db::Database::open(tdb->settings());
                    if (own.isSQLite()) {
                        const QVariant h = own.handle().driver()->handle();
                        sqlite3_busy_timeout(*static_cast<sqlite3 *const *>(h.data()), INT_MAX);
                    }
                    removed = core::RemoveRunsLeftOpen(own);
                }
                done = true;
            }));
            start->start();
            EXPECT_TRUE(test::waitFor([&] { return done.load(); })) << "the start waited for the other write";
            EXPECT_EQ(removed.load(), 0);
            if (goneRun) {
                EXPECT_EQ(runRows(stamp), 3);
            }
            hold.commit();
            start->wait();
        }
        if (goneRun) {
            EXPECT_EQ(core::RemoveRunsLeftOpen(db), 3) << "a later start";
            EXPECT_EQ(runRows(stamp), 0);
        }
    }
}

// A program killed while its report's preview is open (as a crash or a power
// cut leaves it): its rows stay while it lives, and go at the next start
// after it is gone.
TEST_F(RunIds, TheRowsOfAKilledProgramsRunGoAtTheNextStart)
{
    std::unique_ptr<QProcess> program = test::StartHelper(u"RunIdsHelper.DISABLED_LaysOutAndWaits"_s, tdb->settings());
    QString stamp;
    ASSERT_TRUE(tv::test::waitFor([&] {
        program->waitForReadyRead(10);
        for (const QString &line : QString::fromUtf8(program->peek(4096)).split(u'\n'))
            if (line.startsWith(u"LISTO "_s)) stamp = line.mid(6).trimmed();
        return !stamp.isEmpty() || program->state() == QProcess::NotRunning;
    }));
    ASSERT_FALSE(stamp.isEmpty()) << program->readAllStandardError().toStdString();
    EXPECT_EQ(runRows(stamp), 3);
    EXPECT_EQ(core::RemoveRunsLeftOpen(db), 0) << "the program still runs";
    EXPECT_EQ(runRows(stamp), 3);

    program->kill();
    ASSERT_TRUE(program->waitForFinished(tv::test::kProgramWaitMs));
    tv::test::EndLeasesOfOtherPrograms(db);
    // The server ends a killed program's session on its own time: the next
    // start is tried until it sees the session gone.
    EXPECT_TRUE(tv::test::waitFor([&] {
        core::RemoveRunsLeftOpen(db);
        return runRows(stamp) == 0;
    }));
}

// The program the test above kills: reserves a run, writes its rows, says
// so and waits to be killed.
TEST(RunIdsHelper, DISABLED_LaysOutAndWaits)
{
    const auto settings = test::HelperSettings();
    if (!settings) GTEST_SKIP() << "run by the test of a killed program";
    const db::Database db = db::Database::open(*settings);
    const QString stamp = core::ReserveRunStamp(db, Clock::now(), u"ana"_s);
    writeRunRows(db, stamp);
    QTextStream(stdout) << "LISTO " << stamp << Qt::endl;
    for (;;) QThread::sleep(1);
}
