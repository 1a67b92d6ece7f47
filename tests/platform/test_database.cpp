#include "platform/db/dialect.h"
#include "platform/db/migrations.h"
#include "tests/support/testdb.h"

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
    }
    EXPECT_EQ(takeCounter(db, QStringLiteral("T_CASE"), QStringLiteral("CODIGO"), QStringLiteral("002"),
                          QStringLiteral("CORRELATIVO")),
              1);
}

TEST(Identifier, OnlyPlainNamesPass)
{
    EXPECT_EQ(checkedIdentifier(QStringLiteral("MOV01A   ")), QStringLiteral("MOV01A"));
    EXPECT_EQ(checkedIdentifier(QStringLiteral("tSal_2024")), QStringLiteral("tSal_2024"));
    for (const char *bad : {"", "1MOV", "MOV01A; DROP TABLE X", "A.B", "A-B", "\"MOV\""})
        EXPECT_THROW(checkedIdentifier(QString::fromLatin1(bad)), DbError) << bad;
    EXPECT_THROW(checkedIdentifier(QString(64, u'A')), DbError);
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
