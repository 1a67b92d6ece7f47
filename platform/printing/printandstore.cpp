#include "platform/printing/printandstore.h"

#include "platform/printing/printer.h"

namespace tv::print {

bool PrintAndStore(const db::Database &db, const std::function<void()> &store, const std::function<bool()> &print)
{
    try {
        db::Transaction t(db);
        if (store) store();
        if (!print()) {
            Printer().KillDoc();
            return false;  // rolled back
        }
        t.commit();
        return true;
    } catch (...) {
        // Whatever was composed before the failure is not sent with the next job.
        Printer().KillDoc();
        throw;
    }
}

}  // namespace tv::print
