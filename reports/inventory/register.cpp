#include "reports/inventory/register.h"

#include "core/windowregistry.h"
#include "reports/inventory/clientsbyseller.h"

using namespace Qt::StringLiterals;

namespace tv::inventory_reports {

void RegisterInventoryReportWindows()
{
    core::RegisterWindow(u"frmCliexVen"_s, [] { return new frmCliexVen; });
}

}  // namespace tv::inventory_reports
