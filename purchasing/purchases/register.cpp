/*
 * Ties two window names to factories that build a fresh window per call and hands PurchaseLayout
 * to the report layouts; a name can be opened only after RegisterPurchasingWindows has run.
 */
#include "purchasing/purchases/register.h"

#include "core/windowregistry.h"
#include "platform/reports/layoutregistry.h"
#include "purchasing/purchases/compras_costo_window.h"
#include "purchasing/purchases/compras_enc_window.h"
#include "purchasing/purchases/drcompras.h"

namespace tv::purchasing {

void RegisterPurchasingWindows()
{
    core::RegisterWindow(QStringLiteral("frmCompras_Enc"), [] { return new frmCompras_Enc; });
    core::RegisterWindow(QStringLiteral("frmCompras_Costo"), [] { return new frmCompras_Costo; });
    reports::RegisterLayout(PurchaseLayout);
}

}  // namespace tv::purchasing
