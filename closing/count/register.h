#pragma once
// The physical count windows the main menu reaches by name.
namespace tv::closing {

/// Registers frmInventario and the count windows no menu item opens:
/// frmHojaInv, the year-end count frmMenuFisico, frmFisico, frmMenuFisico2
/// and frmCHK.
void RegisterCountWindows();

}  // namespace tv::closing
