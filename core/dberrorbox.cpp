#include "core/dberrorbox.h"

#include "core/codecombo.h"

namespace tv::core {

void ShowDbError(QWidget *parent, const db::DbError &e)
{
    ShowErrorMessage(e.detail().isEmpty() ? e.message() : e.message() + QStringLiteral("\n") + e.detail(), parent);
}

} // namespace tv::core
