#include "platform/db/dialect.h"
#include "platform/db/migrations.h"
#include "platform/db/sessions.h"
#include "platform/db/waits.h"
#include "tests/support/testdb.h"
#include "tests/support/widgets.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <functional>
#include <netinet/in.h>
#include <optional>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace tv;
using namespace tv::db;

namespace {
class Database_ : public test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        execDdl(db, QStringLiteral("CREATE TABLE T_CASE (CODIGO VARCHAR(10) PRIMARY KEY, MONTO %MONEY%, "
                                   "FECHA %DATETIME%, CORRELATIVO INTEGER)"));
    }
};
}  // namespace

TEST_F(Database_, BindsValuesAndReadsColumnsWithoutRegardToCase)
{
    Query ins(db, QStringLiteral("INSERT INTO T_CASE (CODIGO, MONTO, FECHA, CORRELATIVO) VALUES (:c, :m, :f, :n)"));
    Money m;
    Money::parse(QStringLiteral("1234.5678"), m);
    ins.bindCode(QStringLiteral(":c"), QStringLiteral("A'; DROP  "))
        .bind(QStringLiteral(":m"), m)
        .bind(QStringLiteral(":f"), QDateTime(QDate(2026, 3, 16), QTime(23, 59)))
        .bind(QStringLiteral(":n"), 7)
        .exec();

    Query q(db, QStringLiteral("SELECT codigo, monto, fecha, correlativo FROM T_CASE"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(QStringLiteral("CODIGO")), QStringLiteral("A'; DROP"));
    EXPECT_EQ(q.money(QStringLiteral("Monto")), m);
    EXPECT_EQ(q.dateTime(QStringLiteral("FECHA")), QDateTime(QDate(2026, 3, 16), QTime(23, 59)));
    EXPECT_EQ(q.integer(QStringLiteral("correlativo")), 7);
    EXPECT_THROW(q.value(QStringLiteral("NOEXISTE")), DbError);
}

// A statement of the same text run again (kept prepared on a server) starts
// as a new one: values bound by the last run, or by a run left before its
// exec, are not carried over, and a change of the table's columns is seen.
TEST_F(Database_, AStatementRunAgainStartsAfresh)
{
    const QString insert = QStringLiteral("INSERT INTO T_CASE (CODIGO, CORRELATIVO) VALUES (?, ?)");
    Query(db, insert).add(QStringLiteral("a")).add(1).exec();
    Query(db, insert).add(QStringLiteral("left"));  // never run
    Query(db, insert).add(QStringLiteral("b")).add(2).exec();
    const QString named = QStringLiteral("INSERT INTO T_CASE (CODIGO, CORRELATIVO) VALUES (:c, :n)");
    Query(db, named).bind(QStringLiteral(":c"), QStringLiteral("c")).bind(QStringLiteral(":n"), 3).exec();
    Query(db, named).bind(QStringLiteral(":c"), QStringLiteral("d")).exec();

    const QString read = QStringLiteral("SELECT * FROM T_CASE WHERE CODIGO >= :c ORDER BY CODIGO");
    auto rows = [&] {
        QStringList out;
        Query q(db, read);
        q.bind(QStringLiteral(":c"), QStringLiteral("a")).exec();
        while (q.next())
            out << q.text(QStringLiteral("CODIGO")) + u'=' + q.text(QStringLiteral("CORRELATIVO")) + u'/'
                       + QString::number(q.columnCount());
        return out;
    };
    EXPECT_EQ(rows(), QStringList({"a=1/4", "b=2/4", "c=3/4", "d=/4"}));
    execDdl(db, QStringLiteral("ALTER TABLE T_CASE ADD COLUMN NOTA VARCHAR(5)"));
    EXPECT_EQ(rows(), QStringList({"a=1/5", "b=2/5", "c=3/5", "d=/5"}));
}

// A query let go with rows still unread leaves its server idle, not in the
// middle of sending them (holding its snapshot and locks), even though the
// statement itself stays prepared for the next query of its text.
TEST_F(Database_, AQueryLetGoWithRowsUnreadLeavesTheServerIdle)
{
    if (db.isSQLite()) GTEST_SKIP() << "a server's state";
    const QVariant pid = db.scalar(QStringLiteral("SELECT pg_backend_pid()"));
    {
        Query q(db, QStringLiteral("SELECT n, REPEAT('x', 40) AS t FROM generate_series(1, :n) AS n"));
        q.bind(QStringLiteral(":n"), 200000).exec();
        ASSERT_TRUE(q.next());
    }
    Database other = Database::open(db.settings());
    Query state(other, QStringLiteral("SELECT state FROM pg_stat_activity WHERE pid = :p"));
    state.bind(QStringLiteral(":p"), pid).exec();
    ASSERT_TRUE(state.next());
    EXPECT_EQ(state.text(QStringLiteral("state")), QStringLiteral("idle"));
}

// The server ends the session of a machine that stopped answering in about a
// minute, not the system's two hours: each connection asks it to probe.
TEST_F(Database_, TheServerProbesTheLinkOfEachConnection)
{
    if (db.isSQLite()) GTEST_SKIP() << "a server's setting";
    if (db.settings().host.startsWith(u'/')) GTEST_SKIP() << "a local socket has no link to probe";
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT current_setting('tcp_keepalives_idle') || ' ' || "
                                       "current_setting('tcp_keepalives_interval') || ' ' || "
                                       "current_setting('tcp_keepalives_count')"))
                  .toString(),
              QStringLiteral("30 10 3"));
}

TEST_F(Database_, DateRangesCompareAcrossEngines)
{
    for (int d = 14; d <= 18; ++d) {
        Query ins(db, QStringLiteral("INSERT INTO T_CASE (CODIGO, FECHA) VALUES (:c, :f)"));
        ins.bind(QStringLiteral(":c"), QString::number(d))
            .bind(QStringLiteral(":f"), QDateTime(QDate(2026, 3, d), QTime(12, 0)))
            .exec();
    }
    Query q(db, QStringLiteral("SELECT COUNT(*) AS N FROM T_CASE WHERE FECHA >= :a AND FECHA <= :b"));
    q.bind(QStringLiteral(":a"), QDateTime(QDate(2026, 3, 15), QTime(0, 0)))
        .bind(QStringLiteral(":b"), QDateTime(QDate(2026, 3, 17), QTime(23, 59)))
        .exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.integer(QStringLiteral("N")), 3);
}

// A bound day stands for its midnight on both engines, whether the row was
// stamped with a time or stored from a day.
TEST_F(Database_, ABoundDayMeetsTheRowsStampedAtItsMidnight)
{
    const QDate day(2026, 3, 16);
    auto insert = [&](const QString &code, const QVariant &when) {
        Query ins(db, QStringLiteral("INSERT INTO T_CASE (CODIGO, FECHA) VALUES (:c, :f)"));
        ins.bind(QStringLiteral(":c"), code).bind(QStringLiteral(":f"), when).exec();
    };
    insert(QStringLiteral("ANTES"), QDateTime(day.addDays(-1), QTime(12, 0)));
    insert(QStringLiteral("MEDIANOCHE"), QDateTime(day, QTime(0, 0)));
    insert(QStringLiteral("MEDIODIA"), QDateTime(day, QTime(12, 0)));
    insert(QStringLiteral("DESPUES"), QDateTime(day.addDays(1), QTime(0, 0)));

    const struct {
        const char *condition;
        const char *codes;
    } cases[] = {
        {"FECHA <= :d", "ANTES MEDIANOCHE"},
        {"FECHA < :d", "ANTES"},
        {"FECHA >= :d", "DESPUES MEDIANOCHE MEDIODIA"},
        {"FECHA > :d", "DESPUES MEDIODIA"},
        {"FECHA = :d", "MEDIANOCHE"},
        {"FECHA BETWEEN :d AND :d", "MEDIANOCHE"},
        {"FECHA BETWEEN :d AND :e", "DESPUES MEDIANOCHE MEDIODIA"},
        {"FECHA >= :d AND FECHA < :e", "MEDIANOCHE MEDIODIA"},
    };
    for (const auto &c : cases) {
        Query q(db, QStringLiteral("SELECT CODIGO FROM T_CASE WHERE ") + QLatin1String(c.condition)
                        + QStringLiteral(" ORDER BY CODIGO"));
        q.bind(QStringLiteral(":d"), day);
        if (QLatin1String(c.condition).contains(QLatin1String(":e"))) q.bind(QStringLiteral(":e"), day.addDays(1));
        q.exec();
        QStringList codes;
        while (q.next()) codes << q.text(QStringLiteral("CODIGO"));
        EXPECT_EQ(codes.join(u' ').toStdString(), c.codes) << c.condition;
    }

    // A row stored from a day is the same instant as one stamped at midnight,
    // and reads back as that day.
    insert(QStringLiteral("DIA"), day);
    Query same(db, QStringLiteral("SELECT CODIGO, FECHA FROM T_CASE WHERE FECHA = :t ORDER BY CODIGO"));
    same.bind(QStringLiteral(":t"), QDateTime(day, QTime(0, 0))).exec();
    QStringList codes;
    while (same.next()) {
        codes << same.text(QStringLiteral("CODIGO"));
        EXPECT_EQ(same.date(QStringLiteral("FECHA")), day);
        EXPECT_EQ(same.dateTime(QStringLiteral("FECHA")), QDateTime(day, QTime(0, 0)));
        EXPECT_EQ(same.text(QStringLiteral("FECHA")), QStringLiteral("2026-03-16 00:00:00"));
    }
    EXPECT_EQ(codes, QStringList({QStringLiteral("DIA"), QStringLiteral("MEDIANOCHE")}));

    // The day part of a stored date-time still meets a bound day.
    Query part(db, QStringLiteral("SELECT COUNT(*) AS N FROM T_CASE WHERE ")
                       + dateOnlyExpr(db.engine(), QStringLiteral("FECHA")) + QStringLiteral(" = ")
                       + dateOnlyExpr(db.engine(), QStringLiteral(":d")));
    part.bind(QStringLiteral(":d"), day).exec();
    ASSERT_TRUE(part.next());
    EXPECT_EQ(part.integer(QStringLiteral("N")), 3);
}

TEST_F(Database_, TransactionRollsBackWhenLeftUncommitted)
{
    {
        Transaction tx(db);
        db.exec(QStringLiteral("INSERT INTO T_CASE (CODIGO) VALUES ('X')"));
        {
            Transaction inner(db);
            db.exec(QStringLiteral("INSERT INTO T_CASE (CODIGO) VALUES ('Y')"));
            inner.commit();
        }
    }
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM T_CASE")).toInt(), 0);
    EXPECT_FALSE(db.inTransaction());
    {
        Transaction tx(db);
        db.exec(QStringLiteral("INSERT INTO T_CASE (CODIGO) VALUES ('X')"));
        tx.commit();
    }
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM T_CASE")).toInt(), 1);
}

TEST_F(Database_, CounterIsTakenOncePerCallerAcrossConnections)
{
    db.exec(QStringLiteral("INSERT INTO T_CASE (CODIGO, CORRELATIVO) VALUES ('001', 41)"));
    Database second = Database::open(tdb->settings());
    EXPECT_EQ(takeCounter(db, QStringLiteral("T_CASE"), QStringLiteral("CODIGO"), QStringLiteral("001"),
                          QStringLiteral("CORRELATIVO")),
              41);
    EXPECT_EQ(takeCounter(second, QStringLiteral("t_case"), QStringLiteral("CODIGO"), QStringLiteral("001"),
                          QStringLiteral("CORRELATIVO")),
              42);
    EXPECT_EQ(takeCounter(db, QStringLiteral("T_CASE"), QStringLiteral("CODIGO"), QStringLiteral("999"),
                          QStringLiteral("CORRELATIVO")),
              -1);

    // Taken in a loop (one statement prepared once): consecutive numbers, given back by a rollback.
    db.exec(QStringLiteral("INSERT INTO T_CASE (CODIGO, CORRELATIVO) VALUES ('002', 1)"));
    {
        Transaction tx(db);
        for (int n = 1; n <= 5; ++n) {
            EXPECT_EQ(takeCounter(db, QStringLiteral("T_CASE"), QStringLiteral("CODIGO"), QStringLiteral("002"),
                                  QStringLiteral("CORRELATIVO")),
                      n);
            EXPECT_EQ(takeCounter(db, QStringLiteral("T_CASE"), QStringLiteral("CODIGO"), QStringLiteral("001"),
                                  QStringLiteral("CORRELATIVO")),
                      42 + n);
        }
        // Inside a transaction as well: a key without a row takes nothing,
        // a counter never set starts from 0.
        EXPECT_EQ(takeCounter(db, QStringLiteral("T_CASE"), QStringLiteral("CODIGO"), QStringLiteral("999"),
                              QStringLiteral("CORRELATIVO")),
                  -1);
        db.exec(QStringLiteral("INSERT INTO T_CASE (CODIGO) VALUES ('003')"));
        EXPECT_EQ(takeCounter(db, QStringLiteral("T_CASE"), QStringLiteral("CODIGO"), QStringLiteral("003"),
                              QStringLiteral("CORRELATIVO")),
                  0);
    }
    EXPECT_EQ(takeCounter(db, QStringLiteral("T_CASE"), QStringLiteral("CODIGO"), QStringLiteral("002"),
                          QStringLiteral("CORRELATIVO")),
              1);
}

// The tests' check of reads left open: a BEGIN, or a write outside a
// transaction, beside an open read of the same connection is named; a read
// read to its end, a write inside a transaction and another connection's
// read are not. Only SQLite fails such a write, and only it is checked.
// The first number no sorted read gives, stepped side by side on SQLite:
// the reads' own numbers and the ones passed tell it; a read with a named
// form gives the texts of the numbers it kept in use, for its first rows, and
// says when it went past them; no read is left open (the table is dropped
// after them). A server has no such stepping.
TEST_F(Database_, TheFirstNumberNoReadGivesIsFoundBySteppingThemTogether)
{
    execDdl(db, QStringLiteral("CREATE TABLE T_NUM (K VARCHAR(5) NOT NULL, N INTEGER NOT NULL, S VARCHAR(5))"));
    createIndex(db, QStringLiteral("T_NUM_K"), QStringLiteral("T_NUM"), QStringLiteral("K, N"));
    const auto insert = [&](const QString &k, qlonglong n, const QString &s) {
        Query(db, QStringLiteral("INSERT INTO T_NUM (K, N, S) VALUES (?, ?, ?)")).add(k).add(n).add(s).exec();
    };
    for (const auto &[k, n, s] : {std::tuple{"A", 5, "a"},
                                  {"A", 6, "a"},
                                  {"A", 7, "a"},
                                  {"A", 9, "a"},
                                  {"B", 8, "x"},
                                  {"B", 8, "x"},
                                  {"B", 10, "y"},
                                  {"C", 11, "a"},
                                  {"B", 40, "x"}})
        insert(QString::fromLatin1(k), n, QString::fromLatin1(s));
    // D: a run as long as the named rows and one past them, each number two rows.
    for (qlonglong n = 1000; n < 1000 + kNamedNumbers / 2 + 1; ++n)
        for (const char *s : {"p", "q"}) insert(QStringLiteral("D"), n, QString::fromLatin1(s));
    const QString sql = QStringLiteral("SELECT N FROM T_NUM WHERE K = ? AND N >= ? ORDER BY N");
    const QString named = QStringLiteral("SELECT N, S FROM T_NUM WHERE K = ? AND N >= ? ORDER BY N");
    const QList<NumbersRead> reads = {{sql, {QStringLiteral("A")}, {}},
                                      {sql, {QStringLiteral("B")}, named},
                                      {sql, {QStringLiteral("D")}, named}};
    if (!db.isSQLite()) {
        EXPECT_EQ(firstUnusedNumber(db, reads, 5), -1);
        return;
    }
    struct Case {
        qlonglong from, free;
        bool usedA, usedB;
        QStringList namesB;
    };
    const Case cases[] = {
        {1, 1, false, false, {}},
        {5, 11, true, true, {QStringLiteral("x"), QStringLiteral("y")}},
        {8, 11, true, true, {QStringLiteral("x"), QStringLiteral("y")}},
        {9, 11, true, true, {QStringLiteral("y")}},
        {11, 11, false, false, {}},
        {40, 41, false, true, {QStringLiteral("x")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.from);
        QList<NumbersPassed> passed;
        EXPECT_EQ(firstUnusedNumber(db, reads, c.from, &passed), c.free);
        ASSERT_EQ(passed.size(), 3);
        EXPECT_EQ(passed[0].used, c.usedA);
        EXPECT_FALSE(passed[0].allNamed);
        EXPECT_EQ(passed[1].used, c.usedB);
        EXPECT_TRUE(passed[1].allNamed);
        EXPECT_EQ(passed[1].names, c.namesB);
        EXPECT_FALSE(passed[2].used);
    }
    // Within its named rows a read names what it kept in use; one number
    // further it goes on without, and says so.
    const qlonglong end = 1000 + kNamedNumbers / 2;
    QList<NumbersPassed> passed;
    EXPECT_EQ(firstUnusedNumber(db, reads, 1001, &passed), end + 1);
    EXPECT_TRUE(passed[2].used);
    EXPECT_TRUE(passed[2].allNamed);
    EXPECT_EQ(passed[2].names, QStringList{QStringLiteral("p")});
    EXPECT_EQ(firstUnusedNumber(db, reads, 1000, &passed), end + 1);
    EXPECT_TRUE(passed[2].used);
    EXPECT_FALSE(passed[2].allNamed);
    EXPECT_EQ(passed[2].names, QStringList{QStringLiteral("p")});
    EXPECT_NO_THROW(db.exec(QStringLiteral("DROP TABLE T_NUM")));
}

TEST_F(Database_, TheOpenReadCheckNamesAWriteOrABeginBesideAnOpenRead)
{
    static QStringList reports;
    reports.clear();
    const OpenReadHandler before = SetOpenReadCheck([](const QString &account) { reports << account; });
    db.exec(QStringLiteral("CREATE TABLE T (A INTEGER, B VARCHAR(10))"));
    db.exec(QStringLiteral("INSERT INTO T (A, B) VALUES (1, 'x')"));
    db.exec(QStringLiteral("INSERT INTO T (A, B) VALUES (2, 'y')"));
    const Database other = Database::open(tdb->settings());
    {
        Query otherRead(other, QStringLiteral("SELECT A FROM T ORDER BY A"));
        otherRead.exec();
        ASSERT_TRUE(otherRead.next());
        Query whole(db, QStringLiteral("SELECT A FROM T"));
        whole.exec();
        while (whole.next()) {
        }
        db.exec(QStringLiteral("UPDATE T SET B = 'z' WHERE A = 1"));
        Transaction t(db);
        Query inside(db, QStringLiteral("SELECT A FROM T ORDER BY A"));
        inside.exec();
        ASSERT_TRUE(inside.next());
        Query(db, QStringLiteral("UPDATE T SET B = :b WHERE A = 2"))
            .bind(QStringLiteral(":b"), QStringLiteral("w"))
            .exec();
        t.commit();
    }
    EXPECT_TRUE(reports.isEmpty()) << reports.join(u'\n').toStdString();
    {
        Query open(db, QStringLiteral("SELECT A FROM T ORDER BY A"));
        open.exec();
        ASSERT_TRUE(open.next());
        Query(db, QStringLiteral("UPDATE T SET B = :b WHERE A = 2"))
            .bind(QStringLiteral(":b"), QStringLiteral("v"))
            .exec();
        Transaction t(db);
        t.commit();
    }
    SetOpenReadCheck(before);
    if (!db.isSQLite()) {
        EXPECT_TRUE(reports.isEmpty());
        return;
    }
    ASSERT_EQ(reports.size(), 2) << reports.join(u'\n').toStdString();
    EXPECT_TRUE(reports[0].contains(QStringLiteral("UPDATE T SET B = ? WHERE A = 2"))
                || reports[0].contains(QStringLiteral("UPDATE T SET B = :b")))
        << reports[0].toStdString();
    EXPECT_TRUE(reports[1].startsWith(QStringLiteral("a transaction begins"))) << reports[1].toStdString();
    EXPECT_TRUE(reports[1].contains(QStringLiteral("open read: SELECT A FROM T ORDER BY A")))
        << reports[1].toStdString();
}

// Short reads run in the connection's own server process, their plans not
// compiled and kept once made, and leave the connection as they found it:
// inside a transaction the settings end with it, outside one they are put
// back once the work ends, and when the work fails.
TEST_F(Database_, ShortReadsLeaveTheConnectionAsItWas)
{
    if (db.isSQLite()) GTEST_SKIP() << "SQLite hands no read to helper processes and compiles no plan";
    const auto settings = [&] {
        return db
            .scalar(QStringLiteral("SELECT current_setting('max_parallel_workers_per_gather') || ' ' || "
                                   "current_setting('jit') || ' ' || current_setting('plan_cache_mode')"))
            .toString();
    };
    const QString before = settings();
    ASSERT_NE(before, QStringLiteral("0 off force_generic_plan"));
    QString during;
    runShortReads(db, [&] { during = settings(); });
    EXPECT_EQ(during, QStringLiteral("0 off force_generic_plan"));
    EXPECT_EQ(settings(), before) << "outside a transaction";
    EXPECT_THROW(runShortReads(db, [&] { throw DbError(QStringLiteral("FALLO")); }), DbError);
    EXPECT_EQ(settings(), before) << "after work that failed";
    {
        Transaction t(db);
        runShortReads(db, [&] { during = settings(); });
        EXPECT_EQ(during, QStringLiteral("0 off force_generic_plan"));
        t.commit();
    }
    EXPECT_EQ(settings(), before) << "after the transaction";
}

// A transaction that keeps its statements' plans asks for them with its
// BEGIN and for itself alone, short reads' settings with them (short reads
// inside it find them set): its writes commit or roll back as any other's,
// and the connection plans for each run's values again once it ends, however
// it ends; a nested scope changes nothing of the one around it.
TEST_F(Database_, KeptPlansLastTheirTransactionOnly)
{
    db.exec(QStringLiteral("CREATE TABLE T (A INTEGER PRIMARY KEY, B VARCHAR(10))"));
    const auto mode = [&] {
        return db.isSQLite()
                   ? QString()
                   : db.scalar(QStringLiteral("SELECT current_setting('max_parallel_workers_per_gather') || ' ' || "
                                              "current_setting('jit') || ' ' || current_setting('plan_cache_mode')"))
                         .toString();
    };
    const QString before = mode();
    const QString kept = db.isSQLite() ? QString() : QStringLiteral("0 off force_generic_plan");
    const auto insert = [&](int a) {
        Query q(db, QStringLiteral("INSERT INTO T (A, B) VALUES (:a, :b)"));
        q.bind(QStringLiteral(":a"), a).bind(QStringLiteral(":b"), QStringLiteral("x")).exec();
    };
    {
        Transaction t(db, Plans::Kept);
        EXPECT_EQ(mode(), kept);
        EXPECT_EQ(db.keepsPlans(), !db.isSQLite());
        QString during;
        runShortReads(db, [&] { during = mode(); });
        EXPECT_EQ(during, kept) << "short reads";
        insert(1);
        insert(2);  // the same statement again, on its kept plan
        t.commit();
    }
    EXPECT_EQ(mode(), before) << "after a commit";
    EXPECT_FALSE(db.keepsPlans());
    {
        Transaction t(db, Plans::Kept);
        insert(3);
    }
    EXPECT_EQ(mode(), before) << "after a rollback";
    {
        Transaction outer(db);
        Transaction inner(db, Plans::Kept);
        EXPECT_EQ(mode(), before) << "nested";
        inner.commit();
        outer.commit();
    }
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 2);
}

// A long run of short transactions commits without waiting for the disk
// while the scope lives, and the connection's own setting is back after it,
// also when the run fails; inside a transaction it is refused.
TEST_F(Database_, CommitsWithoutWaitingForDiskPutTheSettingBack)
{
    const QString read = db.isSQLite() ? QStringLiteral("PRAGMA synchronous")
                                       : QStringLiteral("SELECT current_setting('synchronous_commit')");
    const QString unsynced = db.isSQLite() ? QStringLiteral("1") : QStringLiteral("off");
    const auto setting = [&] { return db.scalar(read).toString(); };
    db.exec(db.isSQLite() ? QStringLiteral("PRAGMA synchronous = FULL")
                          : QStringLiteral("SET synchronous_commit = on"));
    const QString before = setting();
    ASSERT_NE(before, unsynced);
    {
        const CommitsWithoutWaitingForDisk scope(db);
        EXPECT_EQ(setting(), unsynced);
    }
    EXPECT_EQ(setting(), before);
    try {
        const CommitsWithoutWaitingForDisk scope(db);
        Transaction t(db);
        throw DbError(QStringLiteral("FALLO"));
    } catch (const DbError &) {
    }
    EXPECT_EQ(setting(), before) << "after a run that failed";
    Transaction t(db);
    EXPECT_THROW(CommitsWithoutWaitingForDisk{db}, DbError);
}

// A shared taker of a named lock that a long run's transaction holds alone
// waits for it in the server's queue, not by trying again now and then:
// the run's next transaction, which asks for the lock again as soon as the
// last one ends, comes after the taker; and she is in the queue before she
// is told of a wait (which she is past half a second of it).
TEST_F(Database_, ANamedLockTakerWaitsInTurnAheadOfTheRunsNextTransaction)
{
    if (db.isSQLite()) GTEST_SKIP() << "SQLite's one writer is the lock";
    static std::atomic<bool> told{false};
    told = false;
    const WaitSign was = SetWaitSign([](bool waiting) {
        if (waiting) told = true;
    });
    const QString name = QStringLiteral("T_CASE 1");
    Database run = db.openAnother();
    std::optional<Transaction> slice(std::in_place, run);
    lockNamed(run, name, LockMode::Alone);
    std::atomic<qlonglong> clerkPid{0};
    std::atomic<bool> clerkIn{false};
    std::thread clerk([&] {
        Database c = db.openAnother();
        clerkPid = c.scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
        Transaction t(c);
        lockNamed(c, name, LockMode::Shared);
        clerkIn = true;
        t.commit();
    });
    const auto queued = [&] {
        Query q(db, QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' AND NOT granted AND "
                                   "pid = :p"));
        q.bind(QStringLiteral(":p"), clerkPid.load()).exec();
        return q.next() && q.value(0).toInt() == 1;
    };
    const bool inQueue = test::waitFor([&] { return clerkPid != 0 && queued(); });
    const bool toldWhenQueued = told;
    slice->commit();
    slice.emplace(run);
    lockNamed(run, name, LockMode::Alone);
    const bool clerkFirst = clerkIn;
    slice->commit();
    clerk.join();
    SetWaitSign(was);
    EXPECT_TRUE(inQueue);
    EXPECT_FALSE(toldWhenQueued) << "in the queue at once, not after trying for half a second";
    EXPECT_TRUE(clerkFirst) << "the run's next transaction waited for the clerk's";
}

// A Database that holds no connection (never opened, or closed) refuses
// every operation with the same clear error, a transaction scope included.
TEST(EmptyConnection, EveryOperationRefusesWithTheSameMessage)
{
    ConnectionSettings memory;
    memory.sqlitePath = QStringLiteral(":memory:");
    Database closed = Database::open(memory);
    closed.close();
    const struct {
        const char *why;
        std::function<void(const Database &)> run;
    } cases[] = {
        {"the handle", [](const Database &d) { d.handle(); }},
        {"a statement", [](const Database &d) { Query(d, QStringLiteral("SELECT 1")).exec(); }},
        {"a kept statement", [](const Database &d) { d.prepareCached(QStringLiteral("SELECT 1")); }},
        {"a statement run directly", [](const Database &d) { d.exec(QStringLiteral("SELECT 1")); }},
        {"a transaction", [](const Database &d) { Transaction t(d); }},
    };
    for (const Database &empty : {Database(), closed})
        for (const auto &c : cases) {
            try {
                c.run(empty);
                ADD_FAILURE() << c.why << " ran on an empty connection";
            } catch (const DbError &e) {
                EXPECT_EQ(e.message(), QStringLiteral("NO HAY CONEXION CON LA BASE DE DATOS")) << c.why;
            }
        }
}

TEST(Identifier, OnlyPlainNamesPass)
{
    EXPECT_EQ(checkedIdentifier(QStringLiteral("MOV01A   ")), QStringLiteral("MOV01A"));
    EXPECT_EQ(checkedIdentifier(QStringLiteral("tSal_2024")), QStringLiteral("tSal_2024"));
    EXPECT_EQ(checkedIdentifier(QString(63, u'A')), QString(63, u'A'));
    for (const char *bad :
         {"", "   ", "1MOV", "_MOV", "MOV01A; DROP TABLE X", "A.B", "A-B", "\"MOV\"", "MOV\nX", "MOV X"})
        EXPECT_THROW(checkedIdentifier(QString::fromLatin1(bad)), DbError) << bad;
    EXPECT_THROW(checkedIdentifier(QString(64, u'A')), DbError);
    EXPECT_THROW(checkedIdentifier(QStringLiteral("A\u00D1O")), DbError);   // a letter outside ASCII
    EXPECT_THROW(checkedIdentifier(QStringLiteral("MOV\u0660")), DbError);  // a digit outside ASCII
}

TEST(StoredDateTime, TextsReadAsTheirDateAndTime)
{
    const QDateTime stamp(QDate(2026, 3, 16), QTime(10, 5, 7));
    const struct {
        const char *why, *text;
        QDateTime expected;
    } cases[] = {
        {"as SQLite keeps it", "2026-03-16 10:05:07", stamp},
        {"with milliseconds, which are dropped", "2026-03-16 10:05:07.250", stamp},
        {"surrounded by blanks", "  2026-03-16 10:05:07 ", stamp},
        {"in ISO form", "2026-03-16T10:05:07", stamp},
        {"a day alone", "2026-03-16", QDateTime(QDate(2026, 3, 16), QTime(0, 0))},
        {"a day that does not exist", "2026-02-30 10:00:00", QDateTime()},
        {"letters for digits", "2O26-03-16 10:05:07", QDateTime()},
        {"empty", "", QDateTime()},
    };
    for (const auto &c : cases) EXPECT_EQ(parseDateTime(QString::fromLatin1(c.text)), c.expected) << c.why;
}

TEST(StoredDateTime, TextsWrittenAsQtWritesThemEveryYear)
{
    // The texts a date and a stamp are stored as on SQLite, for years in use
    // and at the edges of four digits; an invalid one stores empty.
    for (const QDate &d : {QDate(2026, 12, 18), QDate(2024, 2, 29), QDate(1, 1, 1), QDate(999, 9, 9),
                           QDate(9999, 12, 31), QDate(10000, 1, 1), QDate(-5, 3, 4), QDate(1899, 12, 30)}) {
        EXPECT_EQ(dateText(d), d.toString(QStringLiteral("yyyy-MM-dd"))) << d.year();
        for (const QTime &t : {QTime(0, 0), QTime(23, 59, 59, 999), QTime(9, 5, 7)}) {
            const QDateTime dt(d, t);
            EXPECT_EQ(dateTimeText(dt), dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))) << d.year();
        }
    }
    EXPECT_EQ(dateText(QDate(2026, 3, 16)), QStringLiteral("2026-03-16"));
    EXPECT_EQ(dateTimeText(QDateTime(QDate(2026, 3, 16), QTime(10, 5, 7))), QStringLiteral("2026-03-16 10:05:07"));
    EXPECT_TRUE(dateText(QDate()).isEmpty());
    EXPECT_TRUE(dateTimeText(QDateTime()).isEmpty());
}

TEST_F(Database_, MigrationsRunOnceAndFailuresRollBack)
{
    const int before = schemaVersion(db);
    std::vector<Migration> ms = {
        {before + 1, QStringLiteral("a"),
         [](const Database &d) { d.exec(QStringLiteral("CREATE TABLE M_A (X INTEGER)")); }},
        {before + 2, QStringLiteral("b"),
         [](const Database &d) {
             d.exec(QStringLiteral("CREATE TABLE M_B (X INTEGER)"));
             d.exec(QStringLiteral("INSERT INTO NO_SUCH_TABLE VALUES (1)"));
         }},
    };
    EXPECT_THROW(migrate(db, ms), DbError);
    EXPECT_EQ(schemaVersion(db), before + 1);
    EXPECT_TRUE(tableExists(db, QStringLiteral("M_A")));
    EXPECT_FALSE(tableExists(db, QStringLiteral("M_B")));
    ms.pop_back();
    EXPECT_EQ(migrate(db, ms), 0);
}

namespace {
// A PostgreSQL cluster of the test's own, on a free loopback port, that the
// test may stop and start (the shared test server is never stopped). Run as
// the postgres user, as the server refuses root.
class PrivateServer {
public:
    PrivateServer()
    {
        QStringList found = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        std::sort(found.begin(), found.end(), [](const QString &a, const QString &b) { return a.toInt() > b.toInt(); });
        for (const QString &v : found) {
            const QString bin = QStringLiteral("/usr/lib/postgresql/") + v + QStringLiteral("/bin/");
            if (QFileInfo::exists(bin + QStringLiteral("initdb"))
                && QFileInfo::exists(bin + QStringLiteral("pg_ctl"))) {
                bin_ = bin;
                break;
            }
        }
        if (bin_.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("runuser")).isEmpty()) return;
        port_ = freePort();
        if (port_ <= 0) return;
        data_ = dir_.filePath(QStringLiteral("data"));
        if (!run(QStringLiteral("chown"), {QStringLiteral("postgres"), dir_.path()}, false)) return;
        // A cluster that cannot be made here skips the case; it says nothing of the program.
        ready_ = asPostgres(QStringLiteral("initdb"),
                            {QStringLiteral("-D"), data_, QStringLiteral("-A"), QStringLiteral("trust"),
                             QStringLiteral("-U"), QStringLiteral("postgres"), QStringLiteral("--no-sync")},
                            false)
                 && start(false);
    }
    ~PrivateServer()
    {
        if (ready_) stop();
    }
    bool ready() const { return ready_; }
    bool start(bool report = true)
    {
        return asPostgres(QStringLiteral("pg_ctl"),
                          {QStringLiteral("-D"), data_, QStringLiteral("-w"), QStringLiteral("-t"), waitSeconds(),
                           QStringLiteral("-l"), dir_.filePath(QStringLiteral("log")), QStringLiteral("-o"),
                           QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1 -F").arg(port_).arg(dir_.path()),
                           QStringLiteral("start")},
                          report);
    }
    bool stop()
    {
        return asPostgres(QStringLiteral("pg_ctl"),
                          {QStringLiteral("-D"), data_, QStringLiteral("-w"), QStringLiteral("-t"), waitSeconds(),
                           QStringLiteral("-m"), QStringLiteral("fast"), QStringLiteral("stop")});
    }
    ConnectionSettings settings() const
    {
        ConnectionSettings s;
        s.engine = Engine::PostgreSQL;
        s.host = QStringLiteral("127.0.0.1");
        s.port = port_;
        s.database = QStringLiteral("postgres");
        s.user = QStringLiteral("postgres");
        return s;
    }

private:
    // A free loopback port, given back at once.
    static int freePort()
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0) return -1;
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        int port = -1;
        if (::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0
            && ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len) == 0)
            port = ntohs(a.sin_port);
        ::close(fd);
        return port;
    }
    bool asPostgres(const QString &tool, const QStringList &args, bool report = true)
    {
        return run(QStringLiteral("runuser"),
                   QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), bin_ + tool}
                       + args,
                   report);
    }
    // pg_ctl's own wait for the server, as long as ours for the program.
    static QString waitSeconds() { return QString::number(tv::test::kProgramWaitMs / 1000); }
    static bool run(const QString &program, const QStringList &args, bool report = true)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, args);
        const bool ok =
            p.waitForFinished(tv::test::kProgramWaitMs) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        if (!ok && report) ADD_FAILURE() << program.toStdString() << ": " << p.readAll().toStdString();
        return ok;
    }
    QTemporaryDir dir_;
    QString bin_, data_;
    int port_ = 0;
    bool ready_ = false;
};

// The message of the DbError `work` throws, or "" when it throws none.
template <class F>
std::string refusal(F &&work)
{
    try {
        work();
        return {};
    } catch (const DbError &e) {
        return e.message().toStdString();
    }
}
}  // namespace

TEST(DatabaseServer, ALostConnectionIsOpenedAgainByTheNextOperation)
{
    if (!test::TestDatabase::onPostgres()) GTEST_SKIP() << "TRALVIO_TEST_PG is not set";
    PrivateServer server;
    if (!server.ready()) GTEST_SKIP() << "no private PostgreSQL cluster could be made and started here";
    Database db = Database::open(server.settings());
    db.exec(QStringLiteral("CREATE TABLE T_POSTEO (ID INTEGER PRIMARY KEY, NOMBRE VARCHAR(5))"));
    const auto insert = [&](int id) {
        db.prepareCached(QStringLiteral("INSERT INTO T_POSTEO (ID, NOMBRE) VALUES (:i, :n)"))
            .bind(QStringLiteral(":i"), id)
            .bind(QStringLiteral(":n"), QStringLiteral("UNO"))
            .exec();
    };
    const auto post = [&](int id) {
        Transaction tx(db);
        insert(id);
        tx.commit();
    };
    const auto count = [&] { return db.scalar(QStringLiteral("SELECT COUNT(*) FROM T_POSTEO")).toInt(); };
    post(1);
    const std::string lost =
        "SE PERDIO LA CONEXION CON LA BASE DE DATOS Y LA OPERACION NO SE COMPLETO. INTENTELA DE NUEVO";

    // The server restarts in the middle of a posting: the posting fails with
    // its message, every later step of it fails too (nothing is written
    // outside its transaction), and it ends without a crash.
    EXPECT_EQ(refusal([&] {
                  Transaction tx(db);
                  insert(2);
                  ASSERT_TRUE(server.stop());
                  ASSERT_TRUE(server.start());
                  EXPECT_EQ(refusal([&] { insert(3); }), lost);
                  EXPECT_EQ(refusal([&] { count(); }), lost);
                  tx.commit();
              }),
              lost);
    // The next posting succeeds on a new connection with its settings; the
    // statement prepared on the old one is prepared again.
    post(4);
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT STRING_AGG(CAST(ID AS VARCHAR), ',' ORDER BY ID) FROM T_POSTEO"))
                  .toString(),
              QStringLiteral("1,4"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT current_setting('client_min_messages')")).toString(),
              QStringLiteral("warning"));
    // The text guard still knows the columns.
    EXPECT_EQ(refusal([&] {
                  db.prepare(QStringLiteral("UPDATE T_POSTEO SET NOMBRE = :n"))
                      .bind(QStringLiteral(":n"), "SEISES")
                      .exec();
              }),
              "EL CAMPO NOMBRE ADMITE A LO SUMO 5 CARACTERES Y EL TEXTO TIENE 6");

    // A server restarted while the program is idle: the first operation meets
    // the fault, the next succeeds. A read is not replayed either.
    ASSERT_TRUE(server.stop());
    ASSERT_TRUE(server.start());
    EXPECT_EQ(refusal([&] { count(); }), lost);
    EXPECT_EQ(count(), 2);
    // A server that stays away: a clear message on every try, then work goes on once it is back.
    ASSERT_TRUE(server.stop());
    EXPECT_EQ(refusal([&] { count(); }), lost);
    EXPECT_EQ(refusal([&] { post(5); }), "NO SE PUDO CONECTAR CON LA BASE DE DATOS");
    ASSERT_TRUE(server.start());
    post(5);
    EXPECT_EQ(count(), 3);
}
