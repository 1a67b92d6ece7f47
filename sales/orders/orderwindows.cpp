#include "sales/orders/orderwindows.h"

#include "core/windowregistry.h"
#include "sales/orders/pe2_window.h"
#include "sales/orders/selserieped_window.h"

namespace tv::orders {

void RegisterOrderWindows()
{
    core::RegisterWindow(QStringLiteral("frmSelSeriePed"), [] { return new frmSelSeriePed; });
    core::RegisterWindow(QStringLiteral("frmPE2"), [] { return new frmPE2; });
}

} // namespace tv::orders
