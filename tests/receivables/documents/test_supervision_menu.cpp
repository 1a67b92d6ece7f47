// The supervisor's receivable windows open from their menu items and give the
// menu back when they close.
#include "core/mainmenu.h"
#include "core/security.h"
#include "core/windowregistry.h"
#include "platform/ui/forms.h"
#include "receivables/documents/register.h"
#include "tests/receivables/documents/fixture.h"

using namespace tv;
using tv::core::ctx;

namespace {
using SupervisionMenu = test::ReceivableTest;
}  // namespace

// Takes one menu through five windows in turn. Each pass depends on the one before having given
// the menu back. The windows are handled through their common ui::Form base, so a further window
// needs just another row in the table.
TEST_F(SupervisionMenu, EachWindowFromItsMenuItem)
{
    receivables::RegisterReceivableWindows();
    type("ND", "NOTA DE DEBITO", "C", "M");
    ctx().SessionUserCode = core::MakerLoginCode().toLower();
    core::frmMenu &menu = core::MainMenuWindow();
    menu.show();
    const struct {
        const char *item, *window, *caption;
    } items[] = {
        {"mnCxc(4)", "frmCXC_Consultas", "Consulta de Documentos"},
        {"mnCxc(9)", "frmCXC_Anulados", "Ingreso de Operaciones Anuladas"},
        {"mnCxc(11)", "frmCxC_AutoAjustes", "Ajustes Automaticos"},
        {"mnSuper(2)", "frmAlteraciones", "Alteracione de Correlativos"},
        {"rptCxC(21)", "frmCXC_CorrelativosRe", "Reporte de Correlativos"},
    };
    for (const auto &i : items) {
        menu.runEntry(QString::fromLatin1(i.item));
        ui::Form *w = core::RegisteredWindow(QString::fromLatin1(i.window));
        // ASSERT stops the whole test here, because the lines below dereference the window.
        ASSERT_TRUE(w && w->isVisible()) << i.window;
        EXPECT_EQ(w->windowTitle(), QString::fromLatin1(i.caption));
        EXPECT_FALSE(menu.isVisible()) << i.window;
        w->close();
        EXPECT_TRUE(menu.isVisible()) << i.window;
    }
    // Checked once after the loop: none of the openings or closings may have shown a message.
    EXPECT_TRUE(shown().isEmpty());
    menu.hide();
}
