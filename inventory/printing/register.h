#pragma once
// The goods-out layouts this subsystem prints, made known to the print
// commands of frmAbo.

namespace tv::inventory {

/// Registers the listing, the ticket, invoice formats 1 to 4 and the cash
/// receipt with frmAbo's print commands. Called at start-up and by tests.
void RegisterGoodsOutLayouts();

} // namespace tv::inventory
