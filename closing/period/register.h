#pragma once
// The closing windows the main menu reaches by name (OpenClosingWindow).
namespace tv::closing {

/// Registers frmActualizar, frmCierre and frmReabrir.
void RegisterClosingWindows();

}  // namespace tv::closing
