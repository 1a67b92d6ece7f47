#pragma once

namespace tv::inventory_reports {

/// Registers the inventory and sales report windows for the menu.
void RegisterInventoryReportWindows();

}  // namespace tv::inventory_reports
