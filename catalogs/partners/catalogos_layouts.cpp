#include "catalogs/partners/catalogos_layouts.h"

namespace tv::partners {

void ShowCatalogReport(const CatalogKind &, const CatalogStatement &, QWidget *) {}

} // namespace tv::partners
