#include "core/mainmenu.h"

#include "platform/ui/forms.h"

namespace tv::core {

void ShowMainMenu()
{
    static ui::Form *w = nullptr;
    if (!w) {
        w = new ui::Form(QStringLiteral("frmMenu"));
        w->setWindowTitle(QStringLiteral("Menu Principal"));
    }
    w->show();
}

} // namespace tv::core
