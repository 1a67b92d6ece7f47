/*
 * Ties the names of the express order windows to small functions that create them, and hands the
 * aging layout to the report registry. Code elsewhere then reaches a window by its name alone, as
 * the article query does with the line dialog.
 */
#include "sales/orders/orderwindows.h"

#include "core/windowregistry.h"
#include "platform/reports/layoutregistry.h"
#include "sales/orders/autorizaciones_window.h"
#include "sales/orders/drantik.h"
#include "sales/orders/facanula_window.h"
#include "sales/orders/facreimprime_window.h"
#include "sales/orders/pe2_window.h"
#include "sales/orders/pe_window.h"
#include "sales/orders/pecon_window.h"
#include "sales/orders/pedet_window.h"
#include "sales/orders/preautorizaciones_window.h"
#include "sales/orders/selserieped_window.h"

namespace tv::orders {

// Has to run before the first lookup of these names.
void RegisterOrderWindows()
{
    core::RegisterWindow(QStringLiteral("frmSelSeriePed"), [] { return new frmSelSeriePed; });
    core::RegisterWindow(QStringLiteral("frmPE2"), [] { return new frmPE2; });
    core::RegisterWindow(QStringLiteral("frmPE"), [] { return new frmPE; });
    core::RegisterWindow(QStringLiteral("frmPECON"), [] { return new frmPECON; });
    // frmPECON looks this name up as text and expects a frmPEDET behind it. The compiler checks
    // neither, so the name and the class must change together with their users.
    core::RegisterWindow(QStringLiteral("frmPEDET"), [] { return new frmPEDET; });
    core::RegisterWindow(QStringLiteral("frmSeguridad"), [] { return new frmSeguridad; });
    core::RegisterWindow(QStringLiteral("fFacAnula"), [] { return new fFacAnula; });
    core::RegisterWindow(QStringLiteral("fFacReimprime"), [] { return new fFacReimprime; });
    core::RegisterWindow(QStringLiteral("frmAutorizaciones"), [] { return new frmAutorizaciones; });
    core::RegisterWindow(QStringLiteral("frmVerPedido"), [] { return new frmVerPedido; });
    core::RegisterWindow(QStringLiteral("frmPedPend"), [] { return new frmPedPend; });
    // No menu item opens the pre-authorisation; it is reached by its name.
    core::RegisterWindow(QStringLiteral("frmPreAutorizaciones"), [] { return new frmPreAutorizaciones; });
    reports::RegisterLayout(AgingLayout);
}

}  // namespace tv::orders
