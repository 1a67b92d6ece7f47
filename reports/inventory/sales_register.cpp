/*
 * Registers the sales report windows, one routine and the layouts they print with.
 */
#include "reports/inventory/sales_register.h"

#include "core/windowregistry.h"
#include "platform/reports/layoutregistry.h"
#include "reports/inventory/costoventa_window.h"
#include "reports/inventory/modcom_window.h"
#include "reports/inventory/salescut_window.h"
#include "reports/inventory/ventasanuales.h"

using namespace Qt::StringLiterals;

namespace tv::inventory_reports {

void RegisterSalesReportWindows()
{
    core::RegisterWindow(u"frmVentas_CostoVenta"_s, [] { return new frmVentas_CostoVenta; });
    core::RegisterWindow(u"frmVentas_Anual"_s, [] { return new frmVentas_Anual; });
    core::RegisterWindow(u"frmCorteVentas1"_s, [] { return new frmCorteVentas1; });
    // No menu item opens it: it is reached by its name only.
    core::RegisterWindow(u"frmModCom"_s, [] { return new frmModCom; });
    // A routine rather than a window: it receives the menu form and runs at once. The lambda drops
    // the report pointer that the function returns.
    core::RegisterRoutine(u"PrintCutLossDiscountReport"_s, [](ui::Form *menu) { PrintCutLossDiscountReport(menu); });
    reports::RegisterLayouts(
        {CostoVentaFechaLayout, CostoVentaVendedorLayout, CostoVentaProductoLayout, VentasAnualesLayout});
    // The cut layouts are registered by their own module because one of them is private to it.
    RegisterCutLayouts();
}

}  // namespace tv::inventory_reports
