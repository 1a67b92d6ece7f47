#pragma once
// The six catalogue report layouts (drMaeArt, drMaeDep, drMaeProv, drMaeTran,
// drMaeCli, drMaeVen) on the report engine.
#include "catalogs/partners/catalogos.h"

class QWidget;

namespace tv::partners {

/// Runs the catalogue's statement and shows its layout as a preview window.
/// `opener` is disabled while the preview is open and enabled again when it
/// closes. Throws db::DbError when the statement fails (nothing is shown).
void ShowCatalogReport(const CatalogKind &kind, const CatalogStatement &statement, QWidget *opener);

} // namespace tv::partners
