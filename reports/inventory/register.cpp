#include "reports/inventory/register.h"

#include "core/windowregistry.h"
#include "reports/inventory/clientsbyseller.h"
#include "reports/inventory/comix_window.h"

using namespace Qt::StringLiterals;

namespace tv::inventory_reports {

void RegisterInventoryReportWindows()
{
    core::RegisterWindow(u"frmCliexVen"_s, [] { return new frmCliexVen; });
    core::RegisterWindow(u"frmComix"_s, [] { return new frmComix; });
}

}  // namespace tv::inventory_reports
