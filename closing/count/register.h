#pragma once
// The physical count windows the main menu reaches by name.
namespace tv::closing {

/// Registers frmInventario (and frmHojaInv, which no menu item opens).
void RegisterCountWindows();

}  // namespace tv::closing
