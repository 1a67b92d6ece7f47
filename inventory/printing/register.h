#pragma once
// The goods-out layouts this subsystem prints, made known to the print
// commands of frmAbo.

namespace tv::inventory {

/// Registers the listing, the ticket, invoice formats 1 to 6, the cash
/// receipt, the order copy, the dollar cost list and the dollar invoice with
/// its charge with frmAbo's print commands. Called at start-up and by tests.
void RegisterGoodsOutLayouts();

}  // namespace tv::inventory
