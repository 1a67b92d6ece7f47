#pragma once
// The transfer windows the main menu reaches by name.

namespace tv::transfers {

/// Registers this folder's windows with the core's window registry.
void RegisterTransferWindows();

}  // namespace tv::transfers
