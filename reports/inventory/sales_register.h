#pragma once

namespace tv::inventory_reports {

/// Makes the sales report windows known to the main menu.
void RegisterSalesReportWindows();

}  // namespace tv::inventory_reports
