#pragma once
// Makes the supplier, seller and transaction-type windows and the catalogue
// report window known to the main menu.
namespace tv::partners {

/// Registers frmProveedores, frmVendedores, frmTransacciones and frmCatalogos
/// in the window registry (called by main() and by tests).
void RegisterMasterWindows();

}  // namespace tv::partners
