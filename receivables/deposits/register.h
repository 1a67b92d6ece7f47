#pragma once
// The deposit and advance windows the main menu reaches by name.

namespace tv::deposits {

/// Registers this folder's windows with the core's window registry.
void RegisterDepositWindows();

}  // namespace tv::deposits
