#pragma once

namespace tv::purchasing {

/// Registers the purchase-order report windows and the requisition list.
void RegisterPurchaseReportWindows();

}  // namespace tv::purchasing
