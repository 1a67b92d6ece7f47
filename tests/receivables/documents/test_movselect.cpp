// The transaction selection: who sees which types, and which entry window a
// choice opens; and a clerk entering a charge from the main menu.
#include "core/mainmenu.h"
#include "core/menucommands.h"
#include "core/windowregistry.h"
#include "receivables/documents/car01_window.h"
#include "receivables/documents/movselect_window.h"
#include "receivables/documents/register.h"
#include "tests/receivables/documents/fixture.h"
#include "tests/support/widgets.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <memory>

using namespace tv;
using namespace tv::receivables;
using tv::core::ctx;

namespace {
// SetUp creates the five types and registers the windows. A test calls open() before rows() or
// select(), because both read the list through w.
class Selection : public test::ReceivableTest {
protected:
    void SetUp() override
    {
        ReceivableTest::SetUp();
        // 15 is the number the first ND charge takes; the clerk's test below finds its document
        // stored as ND-15.
        type("ND", "NOTA DE DEBITO", "C", "A", 15);
        // The last argument is the form, which picks the payment window: 1 leads to frmCXC_Abo01,
        // 2 to frmCXC_Abo02, and 3 to none.
        type("AB1", "ABONO SIMPLE", "A", "M", 1, 1);
        type("AB2", "ABONO DETALLADO", "A", "M", 1, 2);
        type("AB3", "ABONO SIN VENTANA", "A", "M", 1, 3);
        type("FAC", "FACTURA AUTOMATICA", "C", "A", 1, 1, "A");
        allow("FAC", "ana");  // a system type is never offered, allowed or not
        RegisterReceivableWindows();
    }
    void TearDown() override
    {
        // The window is destroyed first, so that it is not alive while the base fixture undoes its
        // own set-up.
        w.reset();
        ReceivableTest::TearDown();
    }
    // The user code is set before the window is built, so the list is filled for that user. A
    // second call builds the new window before the old one is destroyed, and references from the
    // earlier call then dangle.
    frmCXC_MovSelect &open(const char *user)
    {
        ctx().SessionUserCode = QString::fromLatin1(user);
        w = std::make_unique<frmCXC_MovSelect>();
        w->show();
        return *w;
    }
    // Rows come in list order, as in "AB1|ABONO SIMPLE|ABONO", so comparing them also checks the
    // sorting.
    QStringList rows() const
    {
        QStringList out;
        for (int i = 0; i < w->lvData->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *it = w->lvData->topLevelItem(i);
            out << it->text(0) + u'|' + it->text(1) + u'|' + it->text(2);
        }
        return out;
    }
    // The code must match column 0 exactly. A failed assertion leaves this helper but not the
    // calling test, which goes on with the selection unchanged.
    void select(const char *code)
    {
        const auto found = w->lvData->findItems(QString::fromLatin1(code), Qt::MatchExactly, 0);
        ASSERT_EQ(found.size(), 1);
        w->lvData->setCurrentItem(found[0]);
    }
    // Null until open() is called; the menu test leaves it null and takes its window from the
    // registry.
    std::unique_ptr<frmCXC_MovSelect> w;
};

/// A stand-in for a payment entry window of a later part of the program.
class StandIn : public ui::Form {
public:
    explicit StandIn(const QString &name) : ui::Form(name) {}
};
}  // namespace

TEST_F(Selection, UsersSeeTheTypesTheyMayOperate)
{
    // So far ana has been granted FAC alone, so the empty list shows that a grant on a system type
    // adds nothing.
    open("ana");
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Seleccion de Transacciones"));
    EXPECT_TRUE(rows().isEmpty());
    // Nothing to open: Enter and a double-click do nothing.
    QTest::keyClick(w->lvData, Qt::Key_Return);
    w->OpenEntry();
    EXPECT_TRUE(w->isVisible());

    allow("ND", "ana");
    allow("AB1", "ana");
    open("Ana");  // user codes compare in lower case
    // ND was created and granted before AB1 yet comes second: the order is by code. The third
    // column spells out the kind, A as ABONO and C as CARGO.
    EXPECT_EQ(rows(),
              (QStringList{QStringLiteral("AB1|ABONO SIMPLE|ABONO"), QStringLiteral("ND|NOTA DE DEBITO|CARGO")}));

    open("zumbek");  // the maker login: every type users enter, never a system one
    EXPECT_EQ(rows(),
              (QStringList{QStringLiteral("AB1|ABONO SIMPLE|ABONO"), QStringLiteral("AB2|ABONO DETALLADO|ABONO"),
                           QStringLiteral("AB3|ABONO SIN VENTANA|ABONO"), QStringLiteral("ND|NOTA DE DEBITO|CARGO")}));
}

TEST_F(Selection, AChoiceOpensTheEntryWindowOfItsKind)
{
    // Registered before any choice is made, because the selection finds its payment windows by
    // these names.
    core::RegisterWindow(QStringLiteral("frmCXC_Abo01"), [] { return new StandIn(QStringLiteral("frmCXC_Abo01")); });
    core::RegisterWindow(QStringLiteral("frmCXC_Abo02"), [] { return new StandIn(QStringLiteral("frmCXC_Abo02")); });
    open("zumbek");

    // A payment type whose form is neither 1 nor 2 opens nothing.
    select("AB3");
    QTest::keyClick(w->lvData, Qt::Key_Return);
    // Opening an entry hides the list, so a list still visible means that nothing was opened.
    EXPECT_TRUE(w->isVisible());
    // Form 2: the detailed entry.
    select("AB2");
    QTest::keyClick(w->lvData, Qt::Key_Return);
    ui::Form *detailed = core::RegisteredWindow(QStringLiteral("frmCXC_Abo02"));
    EXPECT_TRUE(detailed->isVisible());
    EXPECT_FALSE(w->isVisible());
    detailed->close();
    EXPECT_TRUE(w->isVisible());

    select("AB1");
    QTest::keyClick(w->lvData, Qt::Key_Return);  // Enter acts as a double-click
    ui::Form *pay = core::RegisteredWindow(QStringLiteral("frmCXC_Abo01"));
    EXPECT_TRUE(pay->isVisible());
    EXPECT_FALSE(w->isVisible());
    // The choice outlives the keystroke: it can be read outside the selection window, code and
    // description together.
    EXPECT_EQ(ChosenReceivableType().codigo, QStringLiteral("AB1"));
    EXPECT_EQ(ChosenReceivableType().descripcion, QStringLiteral("ABONO SIMPLE"));
    pay->close();
    EXPECT_TRUE(w->isVisible());

    // A charge type: the charge entry, headed by the type; the list is not
    // filled again on the way back and keeps its selection.
    select("ND");
    // Added while the list is loaded, to tell a kept list from a refilled one: four rows after the
    // charge entry closes, five after the selection is reopened.
    type("AB0", "ABONO NUEVO", "A", "M");
    const QPoint at = w->lvData->visualItemRect(w->lvData->currentItem()).center();
    // The plain click goes first because an item view treats a double-click on a row it has not
    // seen pressed as an ordinary press.
    QTest::mouseClick(w->lvData->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(w->lvData->viewport(), Qt::LeftButton, {}, at);
    auto *charge = core::Window<frmCXC_Car01>(QStringLiteral("frmCXC_Car01"));
    ASSERT_TRUE(charge->isVisible());
    EXPECT_EQ(charge->lTran->text(), QStringLiteral("NOTA DE DEBITO"));
    EXPECT_EQ(charge->typeCode(), QStringLiteral("ND"));
    charge->btRegresar->click();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(rows().size(), 4);
    EXPECT_EQ(w->lvData->currentItem()->text(0), QStringLiteral("ND"));
    // Opened again, it lists the type added meanwhile.
    w->close();
    w->show();
    EXPECT_EQ(rows().size(), 5);
}

TEST_F(Selection, AClerkEntersAChargeFromTheMenu)
{
    exec("INSERT INTO USUARIOS(CODIGO, NOMBRE) VALUES('cajero', 'CAJERO')");
    // The menu IDs are looked up by menu name and index, so the test does not depend on their
    // values.
    exec("INSERT INTO PERMISOS(ID, USUARIO) SELECT ID, 'cajero' FROM MENU WHERE (Menu = 'MenuMovimientos' AND Indice = "
         "1) "
         "OR (Menu = 'MenuSubMov' AND Indice = 2) OR (Menu = 'mnCxc' AND Indice = 0)");
    // Separate from the menu permissions: without this grant the window would open with an empty
    // list and Enter would do nothing.
    allow("ND", "cajero");
    ctx().SessionUserCode = QStringLiteral("cajero");
    core::frmMenu &menu = core::MainMenuWindow();
    menu.show();
    menu.runEntry(QStringLiteral("mnCxc(0)"));
    auto *select = core::Window<frmCXC_MovSelect>(QStringLiteral("frmCXC_MovSelect"));
    ASSERT_TRUE(select && select->isVisible());
    EXPECT_FALSE(menu.isVisible());
    ASSERT_EQ(select->lvData->topLevelItemCount(), 1);
    // The test selects no row itself, so Enter has to work on the single row as the window
    // presents it.
    QTest::keyClick(select->lvData, Qt::Key_Return);

    auto *charge = core::Window<frmCXC_Car01>(QStringLiteral("frmCXC_Car01"));
    ASSERT_TRUE(charge->isVisible());
    charge->activateWindow();
    // Typing depends on keyboard focus, and activation takes effect through the event loop, hence
    // the wait.
    ASSERT_TRUE(tv::test::waitActive(charge));
    typeInto(charge->tCliente, QStringLiteral("c01"));
    typeInto(charge->tValor, QStringLiteral("250.75"));
    typeInto(charge->tNotas, QStringLiteral("FLETE"));
    clearShown();
    // The answer is queued before the click because the question comes up while the click is still
    // being handled. No ends the entry and brings the selection back.
    ui::Messages::answerNext(ui::Answer::No);
    charge->btActualizar->click();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("DESEA INGRESAR OTRO REGISTRO?")});
    EXPECT_EQ(documents("ND"), QStringList{QStringLiteral("ND-15|15")});
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT USUARIO FROM CXC_ENC")).toString(), QStringLiteral("cajero"));

    EXPECT_FALSE(charge->isVisible());
    EXPECT_TRUE(select->isVisible());
    select->close();
    EXPECT_TRUE(menu.isVisible());
    // The menu is reached by reference and not owned by the test, so it is hidden here instead of
    // being destroyed.
    menu.hide();
}

TEST_F(Selection, TheMenuEntriesOfTheReceivableWindowsAreAvailable)
{
    // These entries count as available because SetUp registered the receivable windows.
    for (const char *item : {"mnCxc(0)", "MaeCxc(3)", "CatBancos(2)"}) {
        const core::MenuCommand *cmd = core::FindMenuCommand(QString::fromLatin1(item));
        ASSERT_TRUE(cmd) << item;
        EXPECT_TRUE(core::MenuCommandAvailable(*cmd)) << item;
    }
}
