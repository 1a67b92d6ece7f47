// Parent and child formulas: children added through the search, steps appended
// and removed, the chain worked out by "Probar".
#include "catalogs/articles/frmarticulos.h"
#include "catalogs/articles/padreshijos.h"
#include "search/frmbusquedas.h"
#include "tests/catalogs/articles/fixture.h"

#include <QLabel>
#include <QListWidget>
#include <QTableView>

using namespace tv;
using namespace tv::test;
using articles::frmPadresHijos;
using ui::Messages;

namespace {
// Drives the parent and child formula window through keys and clicks, then compares what it shows
// with the PADRES_HIJOS rows it stores. The usual path is to add a child through the search, load
// it with Enter, which enables the tabs, and only then append, remove or work out steps. Tab 0
// works on the CG formula and starts from 30.00; tab 1 works on VG and starts from 45.00. Answers
// to prompts are queued in Messages before the click that asks for them, and the same class
// records the texts and prompts that the tests read back.
class Formulas : public ArticleTest {
protected:
    // The base fixture runs first because article() needs its database. Article C serves as a
    // second child beside the fixture's B. The final clear() keeps messages raised during setup
    // out of the tests' comparisons.
    void SetUp() override
    {
        ArticleTest::SetUp();
        article("C", "ARANDELA", "0.10");
        w = std::make_unique<frmPadresHijos>("A", "TORNILLO", "30.00", "45.00");
        w->show();
        Messages::clear();
    }
    void TearDown() override
    {
        // The window goes first, while everything the base fixture set up still exists.
        w.reset();
        ArticleTest::TearDown();
    }

    /// The child search as the user runs it: Insert in the list, pick by text.
    void addChild(const char *text)
    {
        // Insert brings up the shared search window, which is then filled in directly. The text
        // must match exactly one article. A failed ASSERT leaves only this helper, so the calling
        // test still runs on.
        keyStroke(w->lHijo, Qt::Key_Insert);
        search::frmBusquedas *d = search::frmBusquedas::instance();
        d->cConsulta->setText(QString::fromLatin1(text));
        d->search();
        ASSERT_EQ(d->result().rowCount(), 1);
        d->dgConsulta->setCurrentIndex(d->dgConsulta->model()->index(0, 0));
        d->pick();
    }
    void loadChild(const char *code)
    {
        // An exact match keeps a code from also selecting longer codes that contain it.
        const auto items = w->lHijo->findItems(QString::fromLatin1(code), Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        w->lHijo->setCurrentItem(items[0]);
        keyStroke(w->lHijo, Qt::Key_Return);
    }
    void append(int tab, const QString &typed)
    {
        // The answer must be queued before the click, since the prompt is raised while the click
        // is being handled.
        Messages::typeNext(typed);
        click(w.get(), QStringLiteral("cNuevo(%1)").arg(tab));
    }
    QString probar(int tab)
    {
        // Clearing first makes text 0 the one raised by this click. If nothing was reported,
        // value(0) gives an empty string instead of reading past the end.
        Messages::clear();
        click(w.get(), QStringLiteral("cTest(%1)").arg(tab));
        return Messages::texts().value(0);
    }
    QList<QStringList> list(int tab)
    {
        QList<QStringList> out;
        for (int i = 0; i < w->lvFormula[tab]->topLevelItemCount(); ++i) out << row(w->lvFormula[tab], i);
        return out;
    }
    // Counts stored steps of the pair A and B only, so formulas of child C never enter the figure.
    qlonglong steps(const char *type)
    {
        return count(qPrintable(QStringLiteral("SELECT COUNT(*) FROM PADRES_HIJOS WHERE PADRE = 'A' AND HIJO = 'B' "
                                               "AND TIPO = '%1'")
                                    .arg(type)));
    }

    std::unique_ptr<frmPadresHijos> w;
};
}  // namespace

TEST_F(Formulas, AChildAddedByTheSearchStartsFromTheParentsPrices)
{
    EXPECT_EQ(w->windowTitle(), "Control de Padres e Hijos");
    EXPECT_FALSE(w->SSTab1->isEnabled());
    addChild("TUER");
    EXPECT_TRUE(w->isVisible());  // the search shows the window again
    EXPECT_EQ(w->lHijo->count(), 1);
    // Adding the child already stores step 1 of both formulas, before the child is loaded.
    EXPECT_EQ(steps("CG"), 1);
    EXPECT_EQ(steps("VG"), 1);
    EXPECT_FALSE(w->SSTab1->isEnabled());  // the tabs wait for Enter on a child

    loadChild("B");
    EXPECT_TRUE(w->SSTab1->isEnabled());
    EXPECT_EQ(w->lHijoN->text(), "TUERCA");
    // The starting step shows an empty operator column; only its description says PADRE.
    EXPECT_EQ(list(0), QList<QStringList>({{"1", "", "PADRE"}}));
    EXPECT_EQ(probar(0), "SU RESULTADO ES: 30.0000");
    EXPECT_EQ(probar(1), "SU RESULTADO ES: 45.0000");
}

TEST_F(Formulas, TheChainIsWorkedOutLeftToRight)
{
    addChild("TUER");
    loadChild("B");
    // Answers alternate between operator and number: step 2 takes "/", step 3 takes "20", and so
    // on. Only a number step carries a description.
    append(0, "/");
    append(0, "20");
    append(0, "+");
    append(0, "0.5,FLETE");
    EXPECT_EQ(list(0),
              QList<QStringList>(
                  {{"1", "", "PADRE"}, {"2", "/", ""}, {"3", "20", ""}, {"4", "+", ""}, {"5", "0.5", "FLETE"}}));
    EXPECT_EQ(probar(0), "SU RESULTADO ES: 2.0000");  // 30 / 20 + 0.5, no precedence
    append(0, "*");
    EXPECT_EQ(probar(0), "SU RESULTADO ES: 2.0000");  // ends in an operator: the value before it
    // The counter is the number of the last step: the start plus five appended answers makes 6.
    EXPECT_EQ(w->stepCounter(0), 6);
    EXPECT_EQ(probar(1), "SU RESULTADO ES: 45.0000");  // the sale formula is apart

    // As stored: the operator in FACTOR, the number and its text on their own step.
    db::Query q(db, "SELECT FACTOR, VALOR, DESCRIPCION FROM PADRES_HIJOS WHERE TIPO = 'CG' AND ORDEN = 5");
    q.exec();
    ASSERT_TRUE(q.next());
    // A number step leaves FACTOR null; the operator that applies to it sits on the step before,
    // here ORDEN 4.
    EXPECT_TRUE(q.isNull("FACTOR"));
    // Raw money counts ten-thousandths, so 0.5 is 5000.
    EXPECT_EQ(q.money("VALOR"), Money::fromRaw(5000));
    EXPECT_EQ(q.text("DESCRIPCION"), "FLETE");
}

TEST_F(Formulas, RefusedAnswersLeaveTheCounterWhereItWas)
{
    addChild("TUER");
    loadChild("B");
    // With the counter at 1 the next step must be an operator. " +" is refused too, so the answer
    // is not trimmed before it is compared.
    for (const char *bad : {"++", "x", "", " +"}) {
        Messages::clear();
        append(1, QString::fromLatin1(bad));
        EXPECT_EQ(Messages::texts(), QStringList({"Solo se aceptan operadores + - * /"})) << bad;
        EXPECT_EQ(w->stepCounter(1), 1);
    }
    append(1, "-");
    Messages::clear();
    // After the operator at step 2 a number is due, so the same empty answer now gets the other
    // message and the counter stays at 2.
    append(1, "");
    EXPECT_EQ(Messages::texts(), QStringList({"INGRESE UN DATO VALIDO"}));
    EXPECT_EQ(w->stepCounter(1), 2);
    Messages::clear();
    append(1, "5");  // asked again for a number
    EXPECT_EQ(Messages::prompts(), QStringList({"VALOR Y DESCRIPCION EJEMPLO: 22.50,GASTOS"}));
    // 45 - 5 = 40, so the refused answers left nothing in the chain.
    EXPECT_EQ(probar(1), "SU RESULTADO ES: 40.0000");
    // The start, the operator and the number are stored; no refused answer became a row.
    EXPECT_EQ(steps("VG"), 3);
}

TEST_F(Formulas, TheValueAnswerSplitsAtItsFirstComma)
{
    // Text before the first comma is the value and the rest is the description. Without a comma
    // the whole answer is read as the value, so "GASTOS" gives zero and no description. In
    // "1,A,,B" the rest is "A,,B", which becomes "A,B".
    const struct {
        const char *answer;
        Money value;
        const char *description;
    } cases[] = {
        {"22.50,GASTOS", Money::fromRaw(225000), "GASTOS"},
        {"GASTOS", Money(), ""},
        {",GASTOS", Money(), "GASTOS"},
        {"12", Money(12), ""},
        {"1,A,,B", Money(1), "A,B"},    // two commas leave one
        {"1,AB,CD", Money(1), "ABCD"},  // a single later comma disappears
        {"3x,Y", Money(3), "Y"},        // the number is read from the start
    };
    for (const auto &c : cases) {
        const auto v = articles::ParseValueAnswer(QString::fromLatin1(c.answer));
        EXPECT_EQ(v.value, c.value) << c.answer;
        EXPECT_EQ(v.description, QString::fromLatin1(c.description)) << c.answer;
    }
}

TEST_F(Formulas, EliminarRemovesTheLastStepButNeverTheStart)
{
    addChild("TUER");
    loadChild("B");
    // Only the starting step exists here, so the click must leave its row in place.
    click(w.get(), "cEliminar(0)");
    EXPECT_EQ(steps("CG"), 1);
    append(0, "*");
    append(0, "2");
    // Removes step 3, the "2", and leaves the start and the "*". The counter steps back with it to
    // 2.
    click(w.get(), "cEliminar(0)");
    EXPECT_EQ(steps("CG"), 2);
    EXPECT_EQ(w->stepCounter(0), 2);
    EXPECT_EQ(list(0).size(), 2);
    Messages::clear();
    // The chain ends in "*" again, so a number is due: 30 * 3 = 90.
    append(0, "3");  // a number again
    EXPECT_EQ(Messages::prompts(), QStringList({"VALOR Y DESCRIPCION EJEMPLO: 22.50,GASTOS"}));
    EXPECT_EQ(probar(0), "SU RESULTADO ES: 90.0000");
}

TEST_F(Formulas, ADivisionByZeroIsReportedNotFailed)
{
    addChild("TUER");
    loadChild("B");
    append(0, "/");
    append(0, "0,NADA");
    const QString shown = probar(0);
    EXPECT_TRUE(shown.contains("CERO")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("3")) << shown.toStdString();  // the step at fault
    // Calls the evaluation directly with 30 as the parent's price. The step reported is 3, which
    // holds the zero, and not step 2, which holds the "/".
    EXPECT_EQ(articles::EvaluateFormula({{1, "P", {}, {}}, {2, "/", {}, {}}, {3, {}, QVariant::fromValue(Money()), {}}},
                                        30)
                  .divisionByZeroStep,
              3);
}

TEST_F(Formulas, DeletingAChildRemovesBothFormulas)
{
    addChild("TUER");
    addChild("ARAND");
    EXPECT_EQ(w->lHijo->count(), 2);
    loadChild("B");
    // Gives the VG formula a second step, so the deletion has to clear more than the starting
    // rows.
    append(1, "+");
    w->lHijo->setCurrentRow(w->lHijo->row(w->lHijo->findItems("B", Qt::MatchExactly)[0]));
    // Held down, Del takes the one child.
    holdKey(w->lHijo, Qt::Key_Delete, 10, Repeats::Mixed);
    // Both types are summed, so a row left in either formula fails the test.
    EXPECT_EQ(steps("CG") + steps("VG"), 0);
    EXPECT_EQ(w->lHijo->count(), 1);
    EXPECT_EQ(w->lHijo->item(0)->text(), "C");
    EXPECT_FALSE(w->SSTab1->isEnabled());
}

TEST_F(Formulas, AFormulaEmptiedElsewhereStartsAgainFromTheParent)
{
    addChild("TUER");
    addChild("ARAND");
    loadChild("B");
    // Takes B's counter to 2, a value that would show if it were carried over to C.
    append(0, "*");
    // Removes C's CG steps behind the open window, which leaves that formula without even its
    // start.
    exec("DELETE FROM PADRES_HIJOS WHERE HIJO = 'C' AND TIPO = 'CG'");
    loadChild("C");
    EXPECT_EQ(w->stepCounter(0), 0);  // not the counter of the child loaded before
    Messages::clear();
    // No answer is queued: with the counter at 0 the button stores the starting step itself
    // instead of asking.
    click(w.get(), "cNuevo(0)");
    EXPECT_TRUE(Messages::prompts().isEmpty());
    EXPECT_EQ(list(0), QList<QStringList>({{"1", "", "PADRE"}}));
    EXPECT_EQ(probar(0), "SU RESULTADO ES: 30.0000");
}

TEST_F(Formulas, OpenedOverTheOlderMasterForItsArticle)
{
    // The fixture's window is dropped because this test opens its own through the master.
    w.reset();
    exec("INSERT INTO PADRES_HIJOS (PADRE, HIJO, TIPO, ORDEN, FACTOR, DESCRIPCION) VALUES ('A', 'B', 'CG', 1, 'P', "
         "'PADRE')");
    // Prices other than the fixture's 30.00 and 45.00 show that the window takes them from the
    // article.
    exec("UPDATE ARTICULOS SET PRECOSDOL = 12.5, PREVENDOL = 20 WHERE CODIGO = 'A'");
    articles::frmArticulos master;
    master.show();
    master.mCodigo->setText("A");
    pressKey(master.mCodigo, Qt::Key_Return);
    QPointer<frmPadresHijos> f = articles::OpenPadresHijos(&master);
    ASSERT_TRUE(f);
    EXPECT_FALSE(master.isVisible());
    // The cost is shown with two decimals and the sale price with five.
    EXPECT_EQ(QStringList({f->lCodigo->text(), f->lDescripcion->text(), f->lCosto->text(), f->lVenta->text()}),
              QStringList({"A", "TORNILLO", "12.50", "20.00000"}));
    EXPECT_EQ(f->lHijo->count(), 1);
    f->lHijo->setCurrentRow(0);
    keyStroke(f->lHijo, Qt::Key_Return);
    Messages::clear();
    click(f, "cTest(0)");
    EXPECT_EQ(Messages::texts(), QStringList({"SU RESULTADO ES: 12.5000"}));
    // Closing the formulas must bring the hidden master back with its article still loaded.
    f->close();
    EXPECT_TRUE(master.isVisible());
    EXPECT_EQ(master.mCodigo->text(), "A");  // still its article
    EXPECT_EQ(master.mDescripcion->text(), "TORNILLO");
    EXPECT_TRUE(master.codeLookedUp());
}
