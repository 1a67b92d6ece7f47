#pragma once
// The express order windows the main menu and the series choice open.
namespace tv::orders {

/// Makes "frmSelSeriePed" and "frmPE2" known to the core's window registry.
void RegisterOrderWindows();

} // namespace tv::orders
