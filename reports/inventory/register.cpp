/*
 * Connects window names with the code that builds each window, and hands the report layouts to the
 * layout registry. It runs as one pass of registrations: windows first, then the layouts listed
 * here, then two helpers that register their own.
 */
#include "reports/inventory/register.h"

#include "core/windowregistry.h"
#include "platform/reports/layoutregistry.h"
#include "reports/inventory/cashcut.h"
#include "reports/inventory/clientsbyseller.h"
#include "reports/inventory/comix_window.h"
#include "reports/inventory/dailysales.h"
#include "reports/inventory/inventario.h"
#include "reports/inventory/inventario_window.h"
#include "reports/inventory/movart.h"
#include "reports/inventory/movart_window.h"
#include "reports/inventory/movtipo.h"
#include "reports/inventory/movtipo_window.h"
#include "reports/inventory/pricelist.h"
#include "reports/inventory/rotacion.h"
#include "reports/inventory/rotacion_window.h"
#include "reports/inventory/sellerclients.h"

using namespace Qt::StringLiterals;

namespace tv::inventory_reports {

void RegisterInventoryReportWindows()
{
    // Each lambda builds a new window when it is called, so registering constructs none. The name
    // is the lookup key and has to stay the same as the one callers ask for.
    core::RegisterWindow(u"frmCliexVen"_s, [] { return new frmCliexVen; });
    core::RegisterWindow(u"frmListPre"_s, [] { return new frmListPre; });
    core::RegisterWindow(u"frmMovDia"_s, [] { return new frmMovDia; });
    core::RegisterWindow(u"frmVenxClie"_s, [] { return new frmVenxClie; });
    core::RegisterWindow(u"frmCoCaja"_s, [] { return new frmCoCaja; });
    core::RegisterWindow(u"frmMovTip"_s, [] { return new frmMovTip; });
    core::RegisterWindow(u"frmMovArt"_s, [] { return new frmMovArt; });
    core::RegisterWindow(u"frmRotacion"_s, [] { return new frmRotacion; });
    core::RegisterWindow(u"frmInv"_s, [] { return new frmInv; });
    core::RegisterWindow(u"frmComix"_s, [] { return new frmComix; });
    // These are the layout functions themselves, passed without being called here.
    reports::RegisterLayouts({ListPreLayout, RotacionLayout, CoCajaLayout, MovDiaLayout, MovDia2Layout, ComixLayout,
                              InvLayout, InvResLayout, MovProdLayout, VenxClieLayout});
    // The seller and movement-type layouts are not in the list above, so dropping either call
    // would leave them unregistered.
    RegisterSellerLayouts();
    RegisterMovTipoLayouts();
}

}  // namespace tv::inventory_reports
