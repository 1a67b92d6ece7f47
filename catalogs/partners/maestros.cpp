/*
 * Fills the window registry with a factory for each partner window, then registers one report
 * layout per catalogue kind.
 */
#include "catalogs/partners/maestros.h"

#include "catalogs/partners/catalogos.h"
#include "catalogs/partners/catalogos_layouts.h"
#include "catalogs/partners/proveedores.h"
#include "catalogs/partners/transacciones.h"
#include "catalogs/partners/vendedores.h"
#include "core/windowregistry.h"
#include "platform/reports/layoutregistry.h"

namespace tv::partners {

void RegisterMasterWindows()
{
    core::RegisterWindow(QStringLiteral("frmProveedores"), [] { return new frmProveedores; });
    core::RegisterWindow(QStringLiteral("frmVendedores"), [] { return new frmVendedores; });
    core::RegisterWindow(QStringLiteral("frmTransacciones"), [] { return new frmTransacciones; });
    core::RegisterWindow(QStringLiteral("frmCatalogos"), [] { return new frmCatalogos; });
    // Kinds must be numbered from 1 without gaps, since the first missing number ends the loop.
    // The lambda copies the pointer, so the kind must outlive the registration.
    for (int kind = 1; const CatalogKind *k = FindCatalogKind(kind); ++kind)
        reports::RegisterLayout([k] { return CatalogLayout(*k); });
}

}  // namespace tv::partners
