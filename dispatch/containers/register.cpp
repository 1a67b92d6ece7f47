/*
 * Ties the names of the container voucher windows to factories. No window is built here; each
 * factory runs when the registry is first asked for its name.
 */
#include "dispatch/containers/register.h"

#include "core/windowregistry.h"
#include "dispatch/containers/returns_window.h"
#include "dispatch/containers/vales_window.h"

using namespace Qt::StringLiterals;

namespace tv::containers {

void RegisterContainerWindows()
{
    core::RegisterWindow(u"frmDes_Vales"_s, [] { return new frmDes_Vales; });
    core::RegisterWindow(u"frmDes_ReImpVales"_s, [] { return new frmDes_ReImpVales; });
    core::RegisterWindow(u"frmDes_DevolucionVales"_s, [] { return new frmDes_DevolucionVales; });
}

}  // namespace tv::containers
