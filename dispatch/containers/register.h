#pragma once

namespace tv::containers {

/// Registers the container voucher windows ("frmDes_Vales",
/// "frmDes_ReImpVales", "frmDes_DevolucionVales") with the core's window registry.
void RegisterContainerWindows();

}  // namespace tv::containers
