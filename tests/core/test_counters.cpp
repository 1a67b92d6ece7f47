/*
 * Checks the helpers that number documents, read print settings, test a date against the
 * accounting periods and fill code combos. The fixture creates a small counter table and puts its
 * name in the work context, where the agency helpers look it up, so that name must be set before
 * they are called. The series in CORRELATIVOS are separate and do not depend on it.
 */
#include "core/codecombo.h"
#include "core/counters.h"
#include "core/workcontext.h"
#include "platform/db/dialect.h"
#include "platform/ui/messages.h"
#include "tests/support/worktest.h"

using namespace tv;
using namespace tv::core;

namespace {
// A counter table of the agency's shape, named as an Agencias row would name
// it (fixed-width, with trailing blanks).
class Counters : public test::WorkTest {
protected:
    void SetUp() override
    {
        WorkTest::SetUp();
        // The table is created below without the blanks, so the helpers work only if they trim
        // this name.
        ctx().AgencyCorrelativeTable = QStringLiteral("TCORRE01   ");
        // %FLOAT% is not SQL; execDdl has to turn it into a column type, so a plain db.exec would
        // not do.
        db::execDdl(db, QStringLiteral("CREATE TABLE TCORRE01 (CODIGO VARCHAR(3) NOT NULL PRIMARY KEY, "
                                       "CORRELATIVO INTEGER, LINEAS INTEGER, IMPRESION INTEGER, "
                                       "YINICIAL %FLOAT%, XINICIAL %FLOAT%)"));
        // Each setting has a different value, so reading the wrong column shows. Row 009 is its
        // counterpart, with a code and nothing but NULL.
        db.exec(QStringLiteral("INSERT INTO TCORRE01 VALUES ('002', 57, 18, 3, 2.5, 1)"));
        db.exec(QStringLiteral("INSERT INTO TCORRE01 VALUES ('009', NULL, NULL, NULL, NULL, NULL)"));
    }
    // Reads the table directly, past the helpers under test. A missing row gives -1, which can't
    // be confused with the 0 the helpers return in that case.
    qlonglong stored(const char *code)
    {
        db::Query q(db, QStringLiteral("SELECT CORRELATIVO FROM TCORRE01 WHERE CODIGO = :c"));
        q.bind(QStringLiteral(":c"), code).exec();
        return q.next() ? q.integer(QStringLiteral("CORRELATIVO")) : -1;
    }
    void period(const QDateTime &from, const QDateTime &to, const char *state)
    {
        db::Query q(db, QStringLiteral("INSERT INTO VoduroravOru.ContaPeriodosDet (Periodo, Desde, Hasta, Estado) "
                                       "VALUES (1, :d, :h, :e)"));
        q.bind(QStringLiteral(":d"), from).bind(QStringLiteral(":h"), to).bind(QStringLiteral(":e"), state).exec();
    }
};
}  // namespace

TEST_F(Counters, ReadRaiseAndTake)
{
    EXPECT_EQ(NextCorrelative(db, 1, QStringLiteral("002")), 57);
    EXPECT_EQ(stored("002"), 57);  // reading changes nothing
    // Mode 2 raises the counter from 57 to 58 and returns 0, not the new number; mode 1 reads
    // without changing it. The blank after the code must not keep the row from being found.
    EXPECT_EQ(NextCorrelative(db, 2, QStringLiteral("002 ")), 0);
    EXPECT_EQ(stored("002"), 58);
    EXPECT_EQ(NextCorrelative(db, 1, QStringLiteral("002")), 58);

    // Taking reserves the number and raises the counter in one statement.
    EXPECT_EQ(TakeCorrelative(db, QStringLiteral("002")), 58);
    // The number returned is the one before the raise: the first take gave 58 and left 59, this
    // one gives 59 and leaves 60.
    EXPECT_EQ(TakeCorrelative(db, QStringLiteral("002")), 59);
    EXPECT_EQ(stored("002"), 60);
    // A counter that was never set starts from 0.
    EXPECT_EQ(NextCorrelative(db, 1, QStringLiteral("009")), 0);
    // NULL counts as 0, so the first number taken is 0 and 1 is stored.
    EXPECT_EQ(TakeCorrelative(db, QStringLiteral("009")), 0);
    EXPECT_EQ(stored("009"), 1);

    // A type without a counter row: 0 in every mode and no row appears.
    EXPECT_EQ(NextCorrelative(db, 1, QStringLiteral("777")), 0);
    EXPECT_EQ(NextCorrelative(db, 2, QStringLiteral("777")), 0);
    EXPECT_EQ(TakeCorrelative(db, QStringLiteral("777")), 0);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM TCORRE01")).toInt(), 2);
}

TEST_F(Counters, TakenInsideARolledBackSaveIsGivenBack)
{
    {
        // Never committed, so leaving the block rolls it back. The take ran on the same connection
        // and is undone with it: the counter returns to 57, and that number will be handed out
        // again.
        db::Transaction t(db);
        EXPECT_EQ(TakeCorrelative(db, QStringLiteral("002")), 57);
    }
    EXPECT_EQ(stored("002"), 57);
}

TEST_F(Counters, BadTableNameStopsTheStatement)
{
    ctx().AgencyCorrelativeTable = QStringLiteral("TCORRE01; DROP TABLE TCORRE01");
    // A table name can't be bound as a parameter and has to go into the statement's text, so a
    // malformed one must be refused first. The 57 read afterwards shows that the table was neither
    // dropped nor raised.
    EXPECT_THROW(NextCorrelative(db, 2, QStringLiteral("002")), db::DbError);
    ctx().AgencyCorrelativeTable = QStringLiteral("TCORRE01");
    EXPECT_EQ(stored("002"), 57);
}

TEST_F(Counters, PrintSettings)
{
    // Settings 1, 2 and 3 are LINEAS, IMPRESION and YINICIAL. Number 4 gives 0 although XINICIAL
    // holds 1 in this row, so that column can't be read this way.
    EXPECT_EQ(TransTypePrintSetting(1, QStringLiteral("002")), 18);
    EXPECT_EQ(TransTypePrintSetting(2, QStringLiteral("002")), 3);
    EXPECT_DOUBLE_EQ(TransTypePrintSetting(3, QStringLiteral("002")), 2.5);
    EXPECT_EQ(TransTypePrintSetting(4, QStringLiteral("002")), 0);
    EXPECT_EQ(TransTypePrintSetting(0, QStringLiteral("002")), 0);
    // A NULL setting and a code without a row both come back as 0; a caller can't tell them apart.
    EXPECT_EQ(TransTypePrintSetting(3, QStringLiteral("009")), 0);
    EXPECT_EQ(TransTypePrintSetting(1, QStringLiteral("777")), 0);
}

TEST_F(Counters, AccountingPeriodCheck)
{
    // Bounds stored as midnight of the first and the last day, as the sibling keeps them.
    period(QDateTime(QDate(2026, 3, 1), QTime(0, 0)), QDateTime(QDate(2026, 3, 31), QTime(0, 0)), "c");
    // The state is case-sensitive: capital "C" closes February, while the small "c" above leaves
    // March open.
    period(QDateTime(QDate(2026, 2, 1), QTime(0, 0)), QDateTime(QDate(2026, 2, 28), QTime(23, 59, 59)), "C");

    EXPECT_TRUE(CheckAccountingPeriod(QDate(2026, 3, 1)));
    // Hasta is midnight of this very day, so the upper bound must be compared as inclusive.
    EXPECT_TRUE(CheckAccountingPeriod(QDate(2026, 3, 31)));  // last day included
    EXPECT_TRUE(ui::Messages::shown().isEmpty());

    EXPECT_FALSE(CheckAccountingPeriod(QDate(2026, 2, 28)));
    ASSERT_EQ(ui::Messages::shown().size(), 1);
    const auto closed = ui::Messages::shown().first();
    EXPECT_EQ(closed.text, QStringLiteral("LA FECHA DEL DOCUMENTO A OPERAR SE ENCUENTRA EN UN MES CERRADO, "
                                          "CONSULTE CON CONTABILIDAD"));
    EXPECT_EQ(closed.title, QStringLiteral("ERROR"));
    EXPECT_EQ(closed.icon, ui::Icon::Information);

    // Without this the message about February would still be listed and the count below would be
    // 2.
    ui::Messages::clear();
    // One day after the last period ends, so no row matches. That is refused too, but with its own
    // text, title and icon.
    EXPECT_FALSE(CheckAccountingPeriod(QDate(2026, 4, 1)));
    ASSERT_EQ(ui::Messages::shown().size(), 1);
    const auto none = ui::Messages::shown().first();
    EXPECT_EQ(none.text,
              QStringLiteral("NO EXISTE UN PERIDO CONTABLE PARA LA FECHA INGRESADA, CONSULTE CON CONABILIDAD"));
    EXPECT_EQ(none.title, ui::applicationTitle());
    EXPECT_EQ(none.icon, ui::Icon::None);
}

TEST_F(Counters, CodeComboAndErrorBox)
{
    db.exec(QStringLiteral("CREATE TABLE TCODES (Codigo VARCHAR(5) NOT NULL, Descripcion VARCHAR(30) NOT NULL)"));
    // Inserted before "AB" so that the order expected in the combo can only come from the query.
    db.exec(QStringLiteral("INSERT INTO TCODES VALUES ('NC', 'NOTA DE CREDITO')"));
    db.exec(QStringLiteral("INSERT INTO TCODES VALUES ('AB', 'ABONO')"));
    const QString sql =
        QStringLiteral("SELECT Codigo, Codigo || '-' || Descripcion AS Descripcion FROM TCODES ORDER BY Codigo");

    CodeCombo combo;
    // A leftover value, to show that filling also clears the Tag.
    combo.Tag = QStringLiteral("old");
    FillCodeCombo(&combo, QStringLiteral("Descripcion"), QStringLiteral("Codigo"), sql, false, QString());
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("AB-ABONO"));
    EXPECT_EQ(combo.key(0), QStringLiteral("AB"));
    EXPECT_EQ(combo.key(1), QStringLiteral("NC"));
    // Filling selects nothing visible: the text stays empty although there are two entries.
    EXPECT_EQ(combo.currentText(), QString());
    EXPECT_EQ(combo.Tag, QString());

    // The flag puts an empty entry before the two codes, making three; the old entries are
    // replaced, not added to. The last argument sets that entry's key: "N" gives "0", "C" an empty
    // one.
    FillCodeCombo(&combo, QStringLiteral("Descripcion"), QStringLiteral("Codigo"), sql, true, QStringLiteral("N"));
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(0), QString());
    EXPECT_EQ(combo.key(0), QStringLiteral("0"));
    FillCodeCombo(&combo, QStringLiteral("Descripcion"), QStringLiteral("Codigo"), sql, true, QStringLiteral("C"));
    EXPECT_EQ(combo.key(0), QString());
    // The empty entry takes index 0 and moves the codes down by one, so "NC" is at 2 instead of 1.
    combo.setCurrentIndex(2);
    EXPECT_EQ(combo.currentKey(), QStringLiteral("NC"));

    ShowErrorMessage(QStringLiteral("NO HAY DATOS"));
    const auto m = ui::Messages::shown().last();
    EXPECT_EQ(m.text, QStringLiteral("NO HAY DATOS"));
    EXPECT_EQ(m.title, QStringLiteral("Error"));
    EXPECT_EQ(m.icon, ui::Icon::Information);
}

// Deposit slips, advances, post-dated cheques and transfers draw their numbers
// from the series kept in CORRELATIVOS: each call hands out a new number.
TEST_F(Counters, SeriesNumbersAreHandedOutOnce)
{
    db.exec(QStringLiteral("UPDATE CORRELATIVOS SET CORRELATIVO = 41 WHERE TIPO = 'DEPO'"));
    // Returns the stored number and raises it in the same call: 41, then 42, which leaves 43. A
    // trailing blank reaches the same series, other series count on their own, and an unknown one
    // gives 0.
    EXPECT_EQ(kavCorrelativos(db, QStringLiteral("DEPO")), 41);
    EXPECT_EQ(kavCorrelativos(db, QStringLiteral("DEPO ")), 42);
    EXPECT_EQ(kavCorrelativos(db, QStringLiteral("ANTI")), 1);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT CORRELATIVO FROM CORRELATIVOS WHERE TIPO = 'DEPO'")).toInt(), 43);
    EXPECT_EQ(kavCorrelativos(db, QStringLiteral("NADA")), 0);
}
