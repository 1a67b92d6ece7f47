#pragma once
// The receivable windows the main menu and the search dialog reach by name.

namespace tv::receivables {

/// Registers "frmCXC_MovSelect", "frmCXC_Car01", "frmCXC_Conceptos" and
/// "frmBancos_Monedas" with the core's window registry.
void RegisterReceivableWindows();

} // namespace tv::receivables
