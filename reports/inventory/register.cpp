#include "reports/inventory/register.h"

#include "core/windowregistry.h"
#include "reports/inventory/clientsbyseller.h"
#include "reports/inventory/inventario_window.h"
#include "reports/inventory/movart_window.h"
#include "reports/inventory/rotacion_window.h"

using namespace Qt::StringLiterals;

namespace tv::inventory_reports {

void RegisterInventoryReportWindows()
{
    core::RegisterWindow(u"frmCliexVen"_s, [] { return new frmCliexVen; });
    core::RegisterWindow(u"frmMovArt"_s, [] { return new frmMovArt; });
    core::RegisterWindow(u"frmRotacion"_s, [] { return new frmRotacion; });
    core::RegisterWindow(u"frmInv"_s, [] { return new frmInv; });
}

}  // namespace tv::inventory_reports
