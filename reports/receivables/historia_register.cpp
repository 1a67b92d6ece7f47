/*
 * Registers a factory with the core's registry for two receivables windows, each under its own
 * name; each factory call creates a fresh window.
 */
#include "reports/receivables/historia_register.h"

#include "core/windowregistry.h"
#include "reports/receivables/detmov_window.h"
#include "reports/receivables/historia_window.h"

using namespace Qt::StringLiterals;

namespace tv::receivablereports {

void RegisterReceivableHistoryWindows()
{
    core::RegisterWindow(u"frmDetMov"_s, [] { return new frmDetMov; });
    core::RegisterWindow(u"frmHistoria"_s, [] { return new frmHistoria; });
}

}  // namespace tv::receivablereports
