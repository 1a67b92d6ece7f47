#pragma once
// The inventory entry windows the main menu and other windows open by name.

namespace tv::inventory {

/// Makes "frmSeleDoc" (the menu's "Ingreso de Movimientos") and "frmAbo" known
/// to the core's window registry.
void RegisterInventoryWindows();

}  // namespace tv::inventory
