#include "core/login.h"

#include "platform/ui/forms.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tv::core {

void ShowLoginWindow()
{
    static ui::Form *w = nullptr;
    if (!w) {
        w = new ui::Form(QStringLiteral("frmLogin"));
        w->setWindowTitle(QStringLiteral("Ingreso al Sistema"));
        auto *lay = new QVBoxLayout(w);
        lay->addWidget(new QLabel(QStringLiteral("Ingreso al Sistema"), w));
    }
    w->show();
}

} // namespace tv::core
