// The deposit windows open from their menu items and give the menu back.
#include "core/mainmenu.h"
#include "core/security.h"
#include "core/windowregistry.h"
#include "platform/ui/forms.h"
#include "receivables/deposits/register.h"
#include "tests/receivables/documents/fixture.h"

using namespace tv;

namespace {
using DepositsMenu = test::ReceivableTest;
}  // namespace

TEST_F(DepositsMenu, ReversalFromItsMenuItem)
{
    deposits::RegisterDepositWindows();
    core::ctx().SessionUserCode = core::MakerLoginCode().toLower();
    core::frmMenu &menu = core::MainMenuWindow();
    menu.show();
    menu.runEntry(QStringLiteral("mnCxc(10)"));
    // The window is looked up by its registered name, since running the entry hands nothing back
    // to the test.
    ui::Form *w = core::RegisteredWindow(QStringLiteral("frmCXC_DepositosRev"));
    ASSERT_TRUE(w && w->isVisible());
    EXPECT_FALSE(menu.isVisible());
    w->close();
    // Checked with no events processed in between: closing the window has to show the menu before
    // close() returns.
    EXPECT_TRUE(menu.isVisible());
    menu.hide();
}
