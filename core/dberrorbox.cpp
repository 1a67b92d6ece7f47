#include "core/dberrorbox.h"

#include "platform/ui/messages.h"

namespace tv::core {

void ShowDbError(QWidget *parent, const db::DbError &e)
{
    const QString text = e.detail().isEmpty() ? e.message() : e.message() + QStringLiteral("\n") + e.detail();
    ui::MsgBox(parent, text, ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("ERROR"));
}

} // namespace tv::core
