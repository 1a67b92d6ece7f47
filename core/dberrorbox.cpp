#include "core/dberrorbox.h"

#include "core/codecombo.h"

namespace tv::core {

void ShowDbError(QWidget *parent, const db::DbError &e)
{
    ShowErrorMessage(e.detail().isEmpty() ? e.message() : e.message() + QStringLiteral("\n") + e.detail(), parent);
}

bool RunShowingDbError(QWidget *parent, const std::function<void()> &work)
{
    return RunShowingDbError(parent, QString(), work);
}

bool RunShowingDbError(QWidget *parent, const QString &operation, const std::function<void()> &work)
{
    try {
        work();
        return true;
    } catch (const db::DbError &e) {
        ShowDbError(parent, operation.isEmpty() ? e : db::DbError(e.message() + QStringLiteral("\n") + operation, e.detail()));
        return false;
    }
}

} // namespace tv::core
