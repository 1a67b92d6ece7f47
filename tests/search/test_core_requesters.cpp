// The core's own windows reach the search dialog by name, through the window
// registry: the main menu's reactivation entry (kind 39) and the users window
// (kind 1).
#include "core/mainmenu.h"
#include "core/security.h"
#include "core/usuarios.h"
#include "core/windowregistry.h"
#include "platform/ui/messages.h"
#include "search/frmconsultas.h"
#include "tests/search/searchfixture.h"
#include "tests/support/widgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

using namespace tv;
using namespace tv::test;
using core::ctx;

namespace {
class CoreRequesters : public SearchTest {
protected:
    void SetUp() override
    {
        SearchTest::SetUp();
        // The core windows find the dialogs through the registry, so they must be registered
        // before a test opens one.
        search::RegisterSearchWindows();
    }
};
}  // namespace

TEST_F(CoreRequesters, TheRegistryHandsOutTheOneDialogs)
{
    // Compares addresses: the dialog a core window opens by name must be the very object the tests
    // read through instance().
    EXPECT_EQ(core::RegisteredWindow(QStringLiteral("frmBusquedas")), search::frmBusquedas::instance());
    EXPECT_EQ(core::RegisteredWindow(QStringLiteral("frmConsultas")), search::frmConsultas::instance());
}

TEST_F(CoreRequesters, MainMenuReactivationEntry)
{
    // The article starts inactive, so the 1 read back at the end can only come from the pick.
    insert(QStringLiteral("ARTICULOS"), {{"CODIGO", "Z1"}, {"DESCRIPCION", "VIEJO"}, {"ACTIVO", 0}});
    ctx().SessionUserCode = core::PrivilegedUserCodes().value(0);  // every entry granted
    core::frmMenu &menu = core::MainMenuWindow();
    menu.show();
    menu.runEntry(QStringLiteral("MaeInv(4)"));
    // The menu entry opens the dialog itself, without request(), so dlg is set here for
    // searchFor() and pickRow().
    dlg = search::frmBusquedas::instance();
    ASSERT_TRUE(dlg->isVisible());
    EXPECT_FALSE(menu.isVisible());
    EXPECT_EQ(dlg->mTitulo->text(), QStringLiteral("Consulta de Articulos"));
    searchFor(QStringLiteral("viejo"));
    // The answer is queued before the pick, because the question comes up while pickRow() is still
    // running.
    ui::Messages::answerNext(ui::Answer::Yes);
    pickRow(0);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT ACTIVO FROM ARTICULOS WHERE CODIGO = 'Z1'")).toInt(), 1);
    EXPECT_TRUE(menu.isVisible());
    EXPECT_TRUE(ctx().SearchReturnedFlag);
    // The menu came back when the pick was done; hidden here so that it does not stay on screen
    // after the test.
    menu.hide();
}

TEST_F(CoreRequesters, UsersWindowPicksAUser)
{
    insert(QStringLiteral("USUARIOS"), {{"CODIGO", "marta"}, {"NOMBRE", "MARTA GIRON"}});
    core::frmUsuarios users;
    users.show();
    EXPECT_TRUE(search::MissingTargets(&users).isEmpty());
    users.search();
    dlg = search::frmBusquedas::instance();
    ASSERT_TRUE(dlg->isVisible());
    // The users window stays visible but disabled while the dialog is open, unlike the menu, which
    // hides. The pick must enable it again.
    EXPECT_FALSE(users.isEnabled());
    EXPECT_EQ(dlg->mTitulo->text(), QStringLiteral("Consulta de Usuarios"));
    // Part of the name in another case is enough to find "MARTA GIRON"; what the pick brings back
    // is the code, "marta".
    searchFor(QStringLiteral("giron"));
    pickRow(0);
    EXPECT_EQ(users.mCodigo->text(), QStringLiteral("marta"));
    EXPECT_TRUE(users.isEnabled());
}
