/*
 * Ties the name of each count window to a function that creates it, so core::Window can be asked
 * for it by name, and registers the two count layouts.
 */
#include "closing/count/register.h"

#include "closing/count/fisico_window.h"
#include "closing/count/hojainv.h"
#include "closing/count/hojainv_window.h"
#include "closing/count/inventario_window.h"
#include "closing/count/menufisico_window.h"
#include "closing/count/yearcount.h"
#include "core/windowregistry.h"
#include "platform/reports/layoutregistry.h"

using namespace Qt::StringLiterals;

namespace tv::closing {

void RegisterCountWindows()
{
    core::RegisterWindow(u"frmInventario"_s, [] { return new frmInventario; });
    core::RegisterWindow(u"frmHojaInv"_s, [] { return new frmHojaInv; });
    core::RegisterWindow(u"frmMenuFisico"_s, [] { return new frmMenuFisico; });
    // The name must be spelled exactly as the caller asks for it: frmMenuFisico requests frmFisico
    // and frmMenuFisico2 by these strings.
    core::RegisterWindow(u"frmFisico"_s, [] { return new frmFisico; });
    core::RegisterWindow(u"frmMenuFisico2"_s, [] { return new frmMenuFisico2; });
    core::RegisterWindow(u"frmCHK"_s, [] { return new frmCHK; });
    reports::RegisterLayouts({HojaInvLayout, FisicoLayout});
}

}  // namespace tv::closing
