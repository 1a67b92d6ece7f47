#include "core/dberrorbox.h"

#include "platform/db/database.h"
#include "platform/dbf/table.h"
#include "platform/ui/messages.h"

#include <exception>

namespace tv::core {

bool RunReportingErrors(const std::function<void()> &work, const std::function<void(const ErrorReport &)> &report)
{
    // The report runs after the handler has ended, so that it may show a box
    // (and run events) without an exception in flight.
    ErrorReport error;
    try {
        work();
        return true;
    } catch (const db::DbError &e) {
        error = {e.message(), e.detail()};
    } catch (const dbf::Error &e) {
        error = {e.message(), {}};
    } catch (const std::exception &e) {
        error = {QStringLiteral("ERROR INESPERADO"), QString::fromLocal8Bit(e.what())};
    } catch (...) {
        error = {QStringLiteral("ERROR INESPERADO"), {}};
    }
    report(error);
    return false;
}

bool RunShowingDbError(QWidget *window, const QString &operation, const std::function<void()> &work)
{
    return RunReportingErrors(work,
                              [&](const ErrorReport &e) { ui::ErrorBox(window, e.message, operation, e.details); });
}

}  // namespace tv::core
