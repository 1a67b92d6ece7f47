// The list-line dialog of the competitor and formula lists, and the number
// formats of the lists and boxes.
#include "catalogs/articles/amounts.h"
#include "tests/catalogs/articles/fixture.h"

using namespace tv;
using namespace tv::test;
using articles::fMaeInvArticulos;
using articles::fMaeInvArticulosEx1;
using ui::Answer;
using ui::Messages;

namespace {
// The master keeps one line dialog and uses it again for later lines, so a test may hold on to its
// pointer.
class LineDialog : public ArticleTest {
protected:
    // A finished dialog is hidden, not deleted, and that is why visibility is the test.
    static bool gone(const fMaeInvArticulosEx1 *d) { return !d->isVisible(); }
};
}  // namespace

TEST(ArticleFormats, TypedNumbersAreRoundedFromEveryDigit)
{
    // The cases cover a rounding that carries through every digit (9.999995 to 10.00000), a small
    // negative that loses its sign, a number followed by letters, and empty text. Halves such as
    // 1,234,567.125 go up, which a binary floating-point value might not do dependably.
    const struct {
        const char *typed;
        const char *pattern;
        const char *shown;
    } cases[] = {
        {"1.234567", "#,###0.00000", "1.23457"},   {"2.5", "#,###0.00000", "2.50000"},
        {"1234.5", "#,###0.00000", "1,234.50000"}, {"1,234,567.125", "##,##0.00", "1,234,567.13"},
        {"9.999995", "#,###0.00000", "10.00000"},  {".5", "##,##0.00", "0.50"},
        {"-0.001", "##,##0.00", "0.00"},           {"12abc", "##,##0.00", "12.00"},
        {"", "#,###0.00000", "0.00000"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(articles::FormatTyped(QString::fromLatin1(c.typed), QString::fromLatin1(c.pattern)),
                  QString::fromLatin1(c.shown))
            << c.typed;
}

// Checks that a line is added only when complete, then that changing a stored line gives it a new
// date.
TEST_F(LineDialog, CompetitorLineNeedsNameDescriptionAndAPrice)
{
    // A QPointer becomes null by itself if the window is deleted, so the assertion below also
    // notices a master that did not survive opening.
    QPointer<fMaeInvArticulos> w = open(false, "A");
    ASSERT_TRUE(w);
    pressKey(w->lvCompetencia, Qt::Key_Return);  // an empty list: Enter does nothing
    EXPECT_FALSE(w->LineDialog()->isVisible());

    pressKey(w->lvCompetencia, Qt::Key_Insert);
    fMaeInvArticulosEx1 *d = w->LineDialog();
    ASSERT_TRUE(d->isVisible());
    // For a competitor line the master is disabled while the dialog is open. Changing a formula
    // line leaves it enabled.
    EXPECT_FALSE(w->isEnabled());
    // Enter walks the boxes; the price takes digits and one point only.
    pressKey(d->tCompetencia, Qt::Key_Return);
    EXPECT_EQ(d->focusWidget(), d->tDescCompetencia);
    typeText(d->tPreCompetencia, "1.2.3a");
    // The second point and the letter are dropped as they are typed.
    EXPECT_EQ(d->tPreCompetencia->text(), "1.23");

    // Each missing value keeps the focus on its box; nothing is added.
    d->tPreCompetencia->setText("10");
    // Return in the price box is what submits the line. The checks run in the order name,
    // description, price, and the focus goes to the first box that fails.
    pressKey(d->tPreCompetencia, Qt::Key_Return);
    EXPECT_EQ(d->focusWidget(), d->tCompetencia);
    d->tCompetencia->setText("LA UNION");
    pressKey(d->tPreCompetencia, Qt::Key_Return);
    EXPECT_EQ(d->focusWidget(), d->tDescCompetencia);
    d->tDescCompetencia->setText("TORNILLO 3/8");
    // A price of zero counts as missing.
    d->tPreCompetencia->setText("0");
    pressKey(d->tPreCompetencia, Qt::Key_Return);
    EXPECT_EQ(d->focusWidget(), d->tPreCompetencia);
    EXPECT_EQ(w->lvCompetencia->topLevelItemCount(), 0);
    // Esc closes without a change and gives the master back.
    pressKey(d->tPreCompetencia, Qt::Key_Escape);
    EXPECT_TRUE(gone(d));
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(w->lvCompetencia->topLevelItemCount(), 0);

    // Changing a stored line copies it in, and stamps today's date on it.
    Messages::answerNext(Answer::No);
    // The answer is queued ahead of close(), so that a question asked there finds it waiting. The
    // master is opened again below because the stored line is inserted behind its back.
    w->close();
    exec("INSERT INTO ARTICULOS_COMPETENCIA (CODIGO, FECHA, COMPETENCIA, DESCRIPCION, PRECIO) "
         "VALUES ('A', '2025-01-10', 'LA UNION', 'TORNILLO', 1234.5)");
    w = open(false, "A");
    pressKey(w->lvCompetencia, Qt::Key_Return);
    d = w->LineDialog();
    ASSERT_TRUE(d->isVisible());
    // The Tag tells the two uses of the dialog apart: M for changing a line, N for a new one.
    EXPECT_EQ(d->tbMain->property("Tag").toString(), "M");
    EXPECT_EQ(d->tCompetencia->text(), "LA UNION");
    EXPECT_EQ(d->tPreCompetencia->text(), "1,234.50");
    d->tPreCompetencia->setText("1300");
    pressKey(d->tPreCompetencia, Qt::Key_Return);
    EXPECT_TRUE(gone(d));
    // The date of 10 January 2025 is replaced by the test's current day, and the typed 1300 is
    // formatted. So far the change is in the list alone.
    EXPECT_EQ(row(w->lvCompetencia, 0), QStringList({"16-Mar-2026", "LA UNION", "TORNILLO", "1,300.00"}));
    // Accepting the master is what writes the list to the table.
    click(w, "cAceptar");
    EXPECT_EQ(value("SELECT FECHA FROM ARTICULOS_COMPETENCIA WHERE CODIGO = 'A'").toDateTime().date(),
              QDate(2026, 3, 16));
    EXPECT_EQ(money("SELECT PRECIO FROM ARTICULOS_COMPETENCIA WHERE CODIGO = 'A'"), Money(1300));
}

// Covers changing a quantity, adding an ingredient through the search, and giving up on one, all
// with the same dialog.
TEST_F(LineDialog, FormulaQuantities)
{
    exec("INSERT INTO ARTICULOS_FORMULAS (CODIGO, INGREDIENTE, CANTIDAD) VALUES ('A', 'B', 2)");
    QPointer<fMaeInvArticulos> w = open(false, "A");
    ASSERT_TRUE(w);
    EXPECT_EQ(row(w->lvFormula, 0), QStringList({"2.00000", "B", "TUERCA"}));

    // Changing a line: only its quantity, and the master stays enabled.
    pressKey(w->lvFormula, Qt::Key_Return);
    fMaeInvArticulosEx1 *d = w->LineDialog();
    ASSERT_TRUE(d->isVisible());
    EXPECT_TRUE(w->isEnabled());
    // The dialog keeps its kinds of line on separate tabs. A formula line uses tab 2, and the
    // competitor's tab 0 is hidden.
    EXPECT_FALSE(d->tbMain->isTabVisible(0));
    EXPECT_TRUE(d->tbMain->isTabVisible(2));
    EXPECT_EQ(d->tCantidad->text(), "2.00000");
    EXPECT_EQ(d->tCodigo->text(), "B");
    // The ingredient itself cannot be changed here; another one means a new line.
    EXPECT_FALSE(d->tCodigo->isEnabled());
    // A quantity of 0 or none keeps the focus; Esc still closes.
    for (const char *typed : {"0", ""}) {
        d->tCantidad->setText(QString::fromLatin1(typed));
        pressKey(d->tCantidad, Qt::Key_Return);
        EXPECT_FALSE(gone(d)) << typed;
        EXPECT_EQ(d->focusWidget(), d->tCantidad);
    }
    d->tCantidad->clear();
    // The letter is filtered out, and the quantity is then rounded to the five decimals of the
    // list: 1.23457.
    typeText(d->tCantidad, "1.234567x");
    pressKey(d->tCantidad, Qt::Key_Return);
    EXPECT_TRUE(gone(d));
    EXPECT_EQ(row(w->lvFormula, 0), QStringList({"1.23457", "B", "TUERCA"}));

    // A new ingredient (the search's pick), then Esc on another one adds nothing.
    pressKey(w->lvFormula, Qt::Key_Insert);
    // Insert in this list opens the article search first. The dialog for the quantity follows once
    // an article is picked.
    pickFirst("tornillo");
    EXPECT_EQ(d->tbMain->property("Tag").toString(), "N");
    EXPECT_EQ(d->tCantidad->text(), "");  // nothing left of the change before
    typeText(d->tCantidad, "1234.5");
    pressKey(d->tCantidad, Qt::Key_Return);
    // The new line goes to the end of the list.
    EXPECT_EQ(row(w->lvFormula, 1), QStringList({"1,234.50000", "A", "TORNILLO"}));
    pressKey(w->lvFormula, Qt::Key_Insert);
    pickFirst("tuerca");
    ASSERT_TRUE(d->isVisible());
    pressKey(d->tCantidad, Qt::Key_Escape);
    EXPECT_TRUE(gone(d));
    // Esc drops the picked article along with its quantity, so the list still has two lines.
    EXPECT_EQ(w->lvFormula->topLevelItemCount(), 2);

    click(w, "cAceptar");
    // The list shows 1.23457, but the amount read back has four decimals: 1.2346.
    EXPECT_EQ(money("SELECT CANTIDAD FROM ARTICULOS_FORMULAS WHERE CODIGO = 'A' AND INGREDIENTE = 'B'"),
              Money::fromRaw(12346));
    EXPECT_EQ(money("SELECT CANTIDAD FROM ARTICULOS_FORMULAS WHERE CODIGO = 'A' AND INGREDIENTE = 'A'"),
              Money::fromRaw(12345000));
}

// Substitutes are the simple list: a pick adds the line at once, with no dialog and no check for
// duplicates.
TEST_F(LineDialog, SubstitutesMayRepeatAndTheCloseBoxChangesNothing)
{
    QPointer<fMaeInvArticulos> w = open(false, "A");
    ASSERT_TRUE(w);
    for (int i = 0; i < 2; ++i) {
        pressKey(w->lvReemplazos, Qt::Key_Insert);
        pickFirst("tuerca");
    }
    pressKey(w->lvReemplazos, Qt::Key_Return);  // Enter does nothing here
    EXPECT_EQ(w->lvReemplazos->topLevelItemCount(), 2);
    pressKey(w->lvCompetencia, Qt::Key_Insert);
    fMaeInvArticulosEx1 *d = w->LineDialog();
    ASSERT_TRUE(d->isVisible());
    // The line is left half filled, so closing has something to throw away.
    d->tCompetencia->setText("A MEDIAS");
    d->close();  // its close box changes nothing
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(w->lvCompetencia->topLevelItemCount(), 0);
    click(w, "cAceptar");
    // Both equal rows reach the table; the save does not merge them.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ARTICULOS_REEMPLAZOS WHERE CODIGO = 'A' AND REEMPLAZO = 'B'"), 2);
}

// Ins and Del held down in the master's lists, and F1 in its search boxes,
// act once, whether the repeats come marked or as a release and a press at
// one time stamp.
TEST_F(LineDialog, AKeyHeldDownInTheMasterActsOnce)
{
    // Two more articles give each list three different lines. The two delete runs below therefore
    // have enough to remove and still leave one.
    article("C", "ARANDELA", "0.50");
    article("D", "CLAVO", "0.10");
    for (const char *other : {"B", "C", "D"}) {
        exec(QStringLiteral("INSERT INTO ARTICULOS_COMPETENCIA (CODIGO, COMPETENCIA, PRECIO) VALUES ('A', '%1', 1)")
                 .arg(QString::fromLatin1(other)));
        exec(QStringLiteral("INSERT INTO ARTICULOS_REEMPLAZOS (CODIGO, REEMPLAZO) VALUES ('A', '%1')")
                 .arg(QString::fromLatin1(other)));
        exec(QStringLiteral("INSERT INTO ARTICULOS_FORMULAS (CODIGO, CANTIDAD, INGREDIENTE) VALUES ('A', 1, '%1')")
                 .arg(QString::fromLatin1(other)));
    }
    QPointer<fMaeInvArticulos> w = open(false, "A");
    ASSERT_TRUE(w);
    for (QTreeWidget *list : {w->lvCompetencia, w->lvReemplazos, w->lvFormula}) {
        SCOPED_TRACE(list->objectName().toStdString());
        for (const Repeats how : {Repeats::Unmarked, Repeats::Mixed}) {
            // The count is taken anew for each run, since the run before has already removed a
            // line.
            const int before = list->topLevelItemCount();
            // Ten repeats would empty the list if each of them acted, so exactly one line less
            // proves the key counted once.
            holdKey(list, Qt::Key_Delete, 10, how);
            EXPECT_EQ(list->topLevelItemCount(), before - 1) << "one line gone";
        }
    }
    for (const Repeats how : {Repeats::Unmarked, Repeats::Mixed}) {
        const int before = w->lvReemplazos->topLevelItemCount();
        // The held key must open a single search. The pick closes it, and a second one would still
        // be visible or would add another line.
        holdKey(w->lvReemplazos, Qt::Key_Insert, 10, how);
        pickFirst("tuerca");
        EXPECT_FALSE(search::frmBusquedas::instance()->isVisible()) << "one search, gone with its pick";
        EXPECT_EQ(w->lvReemplazos->topLevelItemCount(), before + 1) << "one substitute added";
    }
    // tEnvase takes the code of an article, so its criterion is an article name and the expected
    // code is B.
    const struct {
        QLineEdit *box;
        const char *criterion, *code;
    } boxes[] = {{w->tDepartamento, "ferre", "D1"}, {w->tProveedor, "aceros", "P1"}, {w->tEnvase, "tuerca", "B"}};
    for (const auto &c : boxes)
        for (const Repeats how : {Repeats::Unmarked, Repeats::Mixed}) {
            SCOPED_TRACE(c.box->objectName().toStdString());
            // The box is emptied first, otherwise the code left by the run before would satisfy
            // the check below.
            c.box->clear();
            holdKey(c.box, Qt::Key_F1, 10, how);
            pickFirst(QString::fromLatin1(c.criterion));
            EXPECT_FALSE(search::frmBusquedas::instance()->isVisible()) << "one search, gone with its pick";
            EXPECT_EQ(c.box->text(), QString::fromLatin1(c.code));
            // The master has to be usable again after the pick, or the next box could not take its
            // key.
            EXPECT_TRUE(w->isEnabled());
        }
}
