#pragma once
// The post-dated and rejected cheque windows the main menu reaches by name.

namespace tv::cheques {

/// Registers this folder's windows with the core's window registry.
void RegisterChequeWindows();

}  // namespace tv::cheques
