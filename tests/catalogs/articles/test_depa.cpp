// The department window on the shared master window: where it differs from
// the pattern, and a pick through the real search dialog.
#include "catalogs/articles/depa.h"
#include "core/windowregistry.h"
#include "search/frmbusquedas.h"
#include "tests/catalogs/partners/masterfixture.h"
#include "tests/support/widgets.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

using namespace tv;
using articles::frmDepa;
using tv::core::ctx;

namespace {
class Departments : public test::PartnerTest {
protected:
    // Reads the name from the table and not from the window, so a test checks what was really
    // written.
    QString stored(const char *code) const
    {
        return row(QStringLiteral("DEPARTAMENTOS"), QString::fromLatin1(code)).value("NOMBRE").toString();
    }
};
}  // namespace

// Takes one code through both ways of saving: the first lookup finds nothing and leads to an
// insert, the second finds the row and leads to an update.
TEST_F(Departments, ANewCodeIsInsertedAndTheSameCodeLookedUpAgainIsRenamed)
{
    auto &w = open<frmDepa>();
    EXPECT_EQ(w.windowTitle(), "ABC de Departamentos");
    EXPECT_EQ(test::control<QLabel>(&w, "Label4")->text(), "Departamentos");
    EXPECT_EQ(test::control<QLabel>(&w, "Label3")->text(), "Descripción:");
    test::typeText(w.mCodigo, QStringLiteral("123456"));
    EXPECT_EQ(w.mCodigo->text(), "12345");  // five typed characters
    w.mCodigo->clear();
    EXPECT_EQ(w.mDesc->maxLength(), 50);
    EXPECT_TRUE(ctx().NewRecordFlag);
    EXPECT_FALSE(ctx().SearchReturnedFlag);

    lookUp(w, "d9");  // lower case, sent as typed
    EXPECT_TRUE(ctx().NewRecordFlag);
    EXPECT_TRUE(w.mCodigo->hasFocus());  // Enter does not move the focus
    // The blanks around the name are deliberate: they show that saving does not trim it.
    retype(w.mDesc, " Herramientas ");
    test::click(&w, "btActualizar");
    EXPECT_EQ(stored("d9"), " Herramientas ");  // the name as typed
    EXPECT_EQ(w.mCodigo->text(), "d9");
    EXPECT_EQ(w.mDesc->text(), "");
    EXPECT_FALSE(ctx().SearchReturnedFlag);

    lookUp(w, "d9");
    EXPECT_EQ(w.mDesc->text(), " Herramientas ");
    EXPECT_FALSE(ctx().NewRecordFlag);
    EXPECT_FALSE(w.btEliminar->isEnabled());  // never, even for a stored code
    retype(w.mDesc, "HERRAMIENTAS");
    test::click(&w, "btActualizar");
    EXPECT_EQ(stored("d9"), "HERRAMIENTAS");
    // Still one row after two saves, so the second changed the stored row and did not add another.
    EXPECT_EQ(count("DEPARTAMENTOS"), 1);
    EXPECT_TRUE(ui::Messages::texts().isEmpty());
}

TEST_F(Departments, BlankCodeOrNameWritesNothingAndPointsAtTheBox)
{
    auto &w = open<frmDepa>();
    // A code of blanks only counts as missing. The name typed next must survive the refused save,
    // so the user need only fill in the code.
    lookUp(w, "   ");
    retype(w.mDesc, "MUEBLES");
    test::click(&w, "btActualizar");
    EXPECT_TRUE(w.mCodigo->hasFocus());
    EXPECT_EQ(w.mDesc->text(), "MUEBLES");

    lookUp(w, "M1");
    retype(w.mDesc, "   ");
    test::click(&w, "btActualizar");
    EXPECT_TRUE(w.mDesc->hasFocus());
    EXPECT_EQ(w.mCodigo->text(), "M1");
    // Covers both attempts above, the one without a code and the one without a name.
    EXPECT_EQ(count("DEPARTAMENTOS"), 0);
    EXPECT_TRUE(ui::Messages::texts().isEmpty());
}

TEST_F(Departments, ContinuarAndLeavingAnEmptyCodeBox)
{
    db.exec("INSERT INTO DEPARTAMENTOS (CODIGO, NOMBRE) VALUES ('D1', 'FERRETERIA')");
    auto &w = open<frmDepa>();
    lookUp(w, "D1");
    EXPECT_EQ(w.mDesc->text(), "FERRETERIA");
    test::click(&w, "btContinuar");
    EXPECT_EQ(w.mCodigo->text(), "D1");
    EXPECT_EQ(w.mDesc->text(), "");
    EXPECT_FALSE(ctx().NewRecordFlag);  // kept until the next lookup

    // This lookup finds D1 and leaves NewRecordFlag false, so the true value expected at the end
    // can only come from looking up the empty code.
    lookUp(w, "D1");
    w.mCodigo->clear();
    w.mDesc->setFocus();  // leaving the empty box looks the empty code up
    EXPECT_EQ(w.mDesc->text(), "");
    EXPECT_TRUE(ctx().NewRecordFlag);
}

TEST_F(Departments, APickOfTheSearchDialogIsLookedUpWhenTheCodeBoxRegainsTheFocus)
{
    db.exec("INSERT INTO DEPARTAMENTOS (CODIGO, NOMBRE) VALUES ('D1', 'FERRETERIA')");
    db.exec("INSERT INTO DEPARTAMENTOS (CODIGO, NOMBRE) VALUES ('D2', 'PINTURAS')");
    // The factory returns the same shared instance that the test drives below, so window and test
    // work on one dialog.
    core::RegisterWindow("frmBusquedas", [] { return search::frmBusquedas::instance(); });
    auto &w = open<frmDepa>();
    test::pressKey(w.mCodigo, Qt::Key_F1);
    EXPECT_EQ(ctx().SearchKind, frmDepa::SearchKind);
    EXPECT_FALSE(w.isEnabled());
    search::frmBusquedas *d = search::frmBusquedas::instance();
    ASSERT_TRUE(d->isVisible());
    // PINT occurs in PINTURAS but not in FERRETERIA, so the single row found is D2 and row 0 is
    // the one to pick.
    d->cConsulta->setText("PINT");
    d->search();
    ASSERT_EQ(d->result().rowCount(), 1);
    d->dgConsulta->setCurrentIndex(d->dgConsulta->model()->index(0, 0));
    d->pick();
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(w.mCodigo->text(), "D2");
    // Qt gives a widget the keyboard focus only while its window is active, so the window is
    // activated before the code box asks for the focus.
    w.activateWindow();
    ASSERT_TRUE(tv::test::waitActive(&w));
    w.mCodigo->setFocus();
    // Waits for the name instead of comparing at once, which allows for a lookup that runs after
    // setFocus has returned.
    EXPECT_TRUE(tv::test::waitFor([&] { return w.mDesc->text() == QStringLiteral("PINTURAS"); }))
        << w.mDesc->text().toStdString();
    EXPECT_FALSE(ctx().SearchReturnedFlag);
}
