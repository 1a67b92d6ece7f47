#pragma once
// The receivable windows the main menu and the search dialog reach by name.

namespace tv::receivables {

/// Registers the receivable windows ("frmCXC_MovSelect", "frmCXC_Car01",
/// "frmCXC_Abo01", "frmCXC_Conceptos", "frmBancos_Monedas",
/// "frmCXC_Transacciones", "frmCXC_Contra", "frmCXC_Anulados", "frmAlteraciones",
/// "frmCXC_Consultas", "frmCXC_CorrelativosRe", "frmCxC_AutoAjustes") with the
/// core's window registry.
void RegisterReceivableWindows();

}  // namespace tv::receivables
