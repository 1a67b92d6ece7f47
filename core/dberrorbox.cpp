#include "core/dberrorbox.h"

#include "core/codecombo.h"

namespace tv::core {

void ShowDbError(QWidget *parent, const db::DbError &e)
{
    ShowErrorMessage(e.detail().isEmpty() ? e.message() : e.message() + QStringLiteral("\n") + e.detail(), parent);
}

bool RunShowingDbError(QWidget *parent, const std::function<void()> &work)
{
    try {
        work();
        return true;
    } catch (const db::DbError &e) {
        ShowDbError(parent, e);
        return false;
    } catch (...) {
        ShowDbError(parent, UnexpectedError(std::current_exception()));
        return false;
    }
}

db::DbError UnexpectedError(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::bad_alloc &) {
        return db::DbError(QStringLiteral("NO HAY MEMORIA SUFICIENTE PARA TERMINAR LA OPERACION"));
    } catch (const std::exception &e) {
        return db::DbError(QStringLiteral("LA OPERACION NO SE PUDO TERMINAR"), QString::fromUtf8(e.what()));
    } catch (...) {
        return db::DbError(QStringLiteral("LA OPERACION NO SE PUDO TERMINAR"));
    }
}

} // namespace tv::core
