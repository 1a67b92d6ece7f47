#pragma once
// The purchase windows the main menu opens by name.

namespace tv::purchasing {

/// Makes "frmCompras_Enc" (mnCompras(1)) and "frmCompras_Costo" (mnCompras(2))
/// known to the core's window registry.
void RegisterPurchasingWindows();

}  // namespace tv::purchasing
