#pragma once
// The receivable report windows of this folder, registered with the main menu.

namespace tv::receivables_reports {

/// Registers frmCXC_Antiguedad, frmCXC_Documentos, the client balance report
/// (frmDetMov), the client credit history (frmHistoria) and the main menu's
/// routine ReporteGeneralCxC.
void RegisterReceivableReportWindows();

}  // namespace tv::receivables_reports
