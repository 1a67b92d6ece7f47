/*
 * Drives the agency choice window with real key presses and mouse clicks, then checks what the
 * choice copies from an Agencias row into the shared work context and onto the main menu. The
 * fixture stores two agencies and a sibling client id before it shows the window, so each test
 * begins with filled lists. Tests that need other data change the tables and show the window
 * again. Windows and context outlive a single test, which is why they are hidden and reset
 * afterwards.
 */
#include "core/agencychoice.h"
#include "core/mainmenu.h"
#include "core/workcontext.h"
#include "platform/ui/messages.h"
#include "tests/support/testdb.h"
#include "tests/support/widgets.h"

#include <QLabel>
#include <QListWidget>
#include <QTest>

using namespace tv;
using namespace tv::core;

namespace {
class AgencyChoice : public test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        resetContext();
        // Has to follow resetContext, which would otherwise wipe the connection again.
        ctx().MainConnection = db;
        // Inserted out of order; the second has fixed-width names and no aging views.
        addAgency("02", "AGENCIA SUR", "MOV02A", "CORRE02", QVariant(), 10, 2025, "3.5");
        addAgency("01", "AGENCIA CENTRAL", "MOV01A   ", "CORRE01 ", QStringLiteral("qrANT01A"), 2, 2024, "7.8");
        setSiblingId(1);
        ShowAgencyChoice();
    }
    void TearDown() override
    {
        // Both windows are reached through global accessors, so one left visible would distort the
        // isVisible checks of the next test.
        AgencyChoiceWindow().hide();
        MainMenuWindow().hide();
        resetContext();
        DbTest::TearDown();
    }
    void addAgency(const char *numero, const char *nombre, const QString &mov, const QString &corre,
                   const QVariant &aging, int mes, int ano, const char *tasa)
    {
        Money rate;
        Money::parse(QString::fromLatin1(tasa), rate);
        db::Query q(db, QStringLiteral(
                            "INSERT INTO Agencias (NUMERO, Nombre, tMov01a, tMov01b, tEArt01, tSal01, tCorre01, "
                            "tCierre01, tFis01, tRec01a, tRec01b, tPed01a, tPed01b, tqrAnt01a, tqrAnt01b, tqrMov01a, "
                            "Tasa1, Tasa2, TasaCambio, Impuesto, MesCon, Mes, Ano) VALUES (:n, :nom, :mov, 'MOVB', "
                            "'EART', 'qrSAL', :corre, 'CIERRE', 'FIS', 'RECA', 'RECB', 'PEDA', 'PEDB', :ant, :ant2, "
                            "'qrMOVA', :t1, :t2, :tc, :imp, :mc, :mes, :ano)"));
        q.bind(QStringLiteral(":n"), numero).bind(QStringLiteral(":nom"), nombre).bind(QStringLiteral(":mov"), mov);
        q.bind(QStringLiteral(":corre"), corre);
        // One argument fills both aging columns. A null QVariant is bound as SQL NULL, which is
        // how agency 02 comes to have no aging views.
        for (const char *p : {":ant", ":ant2"}) {
            if (aging.isNull()) q.bindNull(QString::fromLatin1(p));
            else q.bind(QString::fromLatin1(p), aging.toString());
        }
        // The three rates are kept one apart so that swapped columns would show: "7.8" gives 7.80,
        // 8.80 and 9.80.
        q.bind(QStringLiteral(":t1"), rate).bind(QStringLiteral(":t2"), rate + Money(1));
        // The raw value counts ten-thousandths, so 11200 is the tax factor 1.12.
        q.bind(QStringLiteral(":tc"), rate + Money(2)).bind(QStringLiteral(":imp"), Money::fromRaw(11200));
        // The period key is month and year joined without padding: 2 and 2024 give "22024", 10 and
        // 2025 give "102025".
        q.bind(QStringLiteral(":mc"), QString::number(mes) + QString::number(ano));
        q.bind(QStringLiteral(":mes"), mes).bind(QStringLiteral(":ano"), ano).exec();
    }
    void setSiblingId(int id)
    {
        // Deleting first leaves exactly one row, so a repeated call replaces the id instead of
        // adding a second one.
        db.exec(QStringLiteral("DELETE FROM VoduroravOru.sysdata"));
        db::Query q(db, QStringLiteral("INSERT INTO VoduroravOru.sysdata (IdCliente) VALUES (:i)"));
        q.bind(QStringLiteral(":i"), id).exec();
    }
    frmSeleEmp &w() { return AgencyChoiceWindow(); }
    void doubleClick(QListWidget *list, int row)
    {
        // Until the window is exposed its layout may not be final, and the row's rectangle could
        // be wrong.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w(), tv::test::kWaitMs));
        // visualItemRect answers in viewport coordinates, so the mouse events below go to the
        // viewport and not to the list itself.
        const QPoint at = list->visualItemRect(list->item(row)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
};
}  // namespace

// Agency 02 was inserted first, yet 01 must be in row 0: the lists are ordered by number, not by
// insertion. Both lists start on row 0, so Enter alone is enough to choose.
TEST_F(AgencyChoice, EnterChoosesThePreselectedFirstAgency)
{
    ASSERT_EQ(w().lCodigo->count(), 2);
    EXPECT_EQ(w().lCodigo->item(0)->text(), QStringLiteral("01"));
    EXPECT_EQ(w().lNombre->item(1)->text(), QStringLiteral("AGENCIA SUR"));
    EXPECT_EQ(w().lCodigo->currentRow(), 0);
    EXPECT_EQ(w().lNombre->currentRow(), 0);

    test::pressKey(w().lCodigo, Qt::Key_Return);
    const WorkContext &c = ctx();
    EXPECT_EQ(c.AgencyNumber, QStringLiteral("01"));
    EXPECT_EQ(c.AgencyName, QStringLiteral("AGENCIA CENTRAL"));
    EXPECT_EQ(c.AgencyMovHeaderTable, QStringLiteral("MOV01A"));  // trailing blanks of the row dropped
    EXPECT_EQ(c.AgencyCorrelativeTable, QStringLiteral("CORRE01"));
    EXPECT_EQ(c.AgencyMovLineTable, QStringLiteral("MOVB"));
    EXPECT_EQ(c.AgencyAgingDetailTable, QStringLiteral("qrANT01A"));
    EXPECT_EQ(c.AgencyMovQueryTable, QStringLiteral("qrMOVA"));
    EXPECT_EQ(c.AgencyCashRate.toString(2), QStringLiteral("7.80"));
    EXPECT_EQ(c.AgencyCreditRate.toString(2), QStringLiteral("8.80"));
    EXPECT_EQ(c.AgencyExchangeRate.toString(2), QStringLiteral("9.80"));
    EXPECT_EQ(c.AgencyTaxFactor.toString(2), QStringLiteral("1.12"));
    EXPECT_EQ(c.OpenPeriodKey, QStringLiteral("22024"));
    EXPECT_EQ(c.OpenPeriodText, QStringLiteral("Febrero    2024"));
    EXPECT_EQ(c.OpenPeriodFirstDay, QDate(2024, 2, 1));
    // 2024 is a leap year, so the 29th shows that the last day is worked out from month and year
    // together.
    EXPECT_EQ(c.OpenPeriodLastDay, QDate(2024, 2, 29));
    EXPECT_EQ(c.OpenPeriodMonth, 2);
    EXPECT_EQ(c.OpenPeriodYear, 2024);
    EXPECT_EQ(c.SiblingClientId, 1);

    EXPECT_FALSE(w().isVisible());
    EXPECT_TRUE(MainMenuWindow().isVisible());
    EXPECT_EQ(MainMenuWindow().lblNomCom->text(), QStringLiteral("AGENCIA CENTRAL"));
    EXPECT_EQ(MainMenuWindow().lMesCon->text(), QStringLiteral("Febrero    2024"));
}

TEST_F(AgencyChoice, SecondChoiceByDoubleClickOnANameReplacesEverything)
{
    test::pressKey(w().lCodigo, Qt::Key_Return);
    // Changed after the first choice has already read 1, so the 0 expected below can only come
    // from a fresh read.
    setSiblingId(0);

    ShowAgencyChoice();
    // Moves the names list to agency 02 first. Had Enter been accepted here, the context would
    // have changed to 02 and the window would have closed.
    test::pressKey(w().lNombre, Qt::Key_Down);
    test::pressKey(w().lNombre, Qt::Key_Return);  // Enter in the names does nothing
    EXPECT_TRUE(w().isVisible());
    EXPECT_EQ(ctx().AgencyNumber, QStringLiteral("01"));

    doubleClick(w().lNombre, 1);
    const WorkContext &c = ctx();
    EXPECT_EQ(c.AgencyNumber, QStringLiteral("02"));
    EXPECT_EQ(c.AgencyMovHeaderTable, QStringLiteral("MOV02A"));
    // The column is NULL here, so the "qrANT01A" left by the first choice must be overwritten with
    // an empty name. Otherwise agency 02 would go on using the aging view of 01.
    EXPECT_EQ(c.AgencyAgingDetailTable, QString());  // this agency has none
    // October's name is one character shorter than the others.
    EXPECT_EQ(c.OpenPeriodText, QStringLiteral("Octubre   2025"));
    EXPECT_EQ(c.OpenPeriodFirstDay, QDate(2025, 10, 1));
    EXPECT_EQ(c.OpenPeriodYear, 2025);
    EXPECT_EQ(c.SiblingClientId, 0);  // read again
    EXPECT_EQ(MainMenuWindow().lblNomCom->text(), QStringLiteral("AGENCIA SUR"));
    EXPECT_EQ(MainMenuWindow().lMesCon->text(), QStringLiteral("Octubre   2025"));
}

TEST_F(AgencyChoice, ABadTableNameKeepsThePreviousAgency)
{
    test::pressKey(w().lCodigo, Qt::Key_Return);
    // The name is bound as a value, so the insert stores it whole and the refusal has to come from
    // the choice. Number 03 sorts last, which puts it in row 2.
    addAgency("03", "AGENCIA MALA", QStringLiteral("MOV03A;DROP TABLE USUARIOS"), "CORRE03", QVariant(), 1, 2026, "1");

    ShowAgencyChoice();
    doubleClick(w().lCodigo, 2);
    ASSERT_EQ(ui::Messages::shown().size(), 1);
    EXPECT_TRUE(ui::Messages::shown().first().text.startsWith(QStringLiteral("NOMBRE DE TABLA INVALIDO")));
    EXPECT_TRUE(w().isVisible());
    // The refusal is all or nothing: number, table name and sibling id still belong to agency 01,
    // so no mixture of two agencies is left behind.
    EXPECT_EQ(ctx().AgencyNumber, QStringLiteral("01"));
    EXPECT_EQ(ctx().AgencyMovHeaderTable, QStringLiteral("MOV01A"));
    EXPECT_EQ(ctx().SiblingClientId, 1);
}

TEST_F(AgencyChoice, ClosingWithoutAChoiceShowsTheMenu)
{
    // No key or click came before, so the agency number is still the empty one from resetContext.
    // Closing must lead to the menu all the same.
    w().close();
    EXPECT_TRUE(MainMenuWindow().isVisible());
    EXPECT_EQ(ctx().AgencyNumber, QString());
}
