/*
 * Makes the purchase reports known by name to the window registry and their layouts to the layout
 * registry. Each window is handed over as a factory, so registering creates no form.
 */
#include "purchasing/reports/register.h"

#include "core/windowregistry.h"
#include "platform/reports/layoutregistry.h"
#include "purchasing/reports/detcompras.h"
#include "purchasing/reports/drprorra.h"
#include "purchasing/reports/ordenes.h"
#include "purchasing/reports/requisiciones.h"

namespace tv::purchasing {

void RegisterPurchaseReportWindows()
{
    core::RegisterWindow(QStringLiteral("frComprasOrdenes"), [] { return new frComprasOrdenes; });
    core::RegisterWindow(QStringLiteral("frmCompras_Det"), [] { return new frmCompras_Det; });
    core::RegisterWindow(QStringLiteral("frmTraslados_Req"), [] { return new frmTraslados_Req; });
    // The functions themselves are passed, not built layouts. The requisition window is a plain
    // list and has no entry here.
    reports::RegisterLayouts({PurchaseDetailLayout, ProrationLayout, PurchaseOrdersLayout});
}

}  // namespace tv::purchasing
