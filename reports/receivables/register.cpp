/*
 * Makes the receivable reports known to the rest of the program by name. One function hands over
 * three kinds of entries: windows as name and factory, a menu routine as name and action, and
 * layouts as functions that build them. It must run before these names are looked up, and it keeps
 * no state of its own.
 */
#include "reports/receivables/register.h"

#include "core/windowregistry.h"
#include "platform/reports/layoutregistry.h"
#include "reports/receivables/aging_window.h"
#include "reports/receivables/analisis.h"
#include "reports/receivables/antik_window.h"
#include "reports/receivables/balance_window.h"
#include "reports/receivables/cobdia.h"
#include "reports/receivables/cobros.h"
#include "reports/receivables/cobrosanuales_window.h"
#include "reports/receivables/contra.h"
#include "reports/receivables/contra2.h"
#include "reports/receivables/detmov.h"
#include "reports/receivables/detmov_window.h"
#include "reports/receivables/detrec.h"
#include "reports/receivables/documentos_window.h"
#include "reports/receivables/estados.h"
#include "reports/receivables/estados_window.h"
#include "reports/receivables/historia_window.h"
#include "reports/receivables/movtip.h"
#include "reports/receivables/movtip_window.h"
#include "reports/receivables/projection.h"
#include "reports/receivables/receipts.h"
#include "reports/receivables/receipts_window.h"
#include "reports/receivables/relacioncv_window.h"
#include "reports/receivables/statement_layouts.h"
#include "reports/receivables/statement_windows.h"

using namespace Qt::StringLiterals;

namespace tv::receivables_reports {

void RegisterReceivableReportWindows()
{
    // The text is the key a window is found by, and here it repeats the class name letter for
    // letter, including the uneven capitals of CXC and CxC. The factory creates a new window at
    // each call, so the criteria and rows of one window do not carry over to the next.
    core::RegisterWindow(u"frmAntik"_s, [] { return new frmAntik; });
    core::RegisterWindow(u"frmCXC_Antiguedad"_s, [] { return new frmCXC_Antiguedad; });
    core::RegisterWindow(u"frmCxC_RepAnalisisSaldo"_s, [] { return new frmCxC_RepAnalisisSaldo; });
    core::RegisterWindow(u"frmCXC_BalanceSaldos"_s, [] { return new frmCXC_BalanceSaldos; });
    core::RegisterWindow(u"frmCobDia"_s, [] { return new frmCobDia; });
    core::RegisterWindow(u"frmCXC_Cobros"_s, [] { return new frmCXC_Cobros; });
    core::RegisterWindow(u"frmCXC_CobrosAnuales"_s, [] { return new frmCXC_CobrosAnuales; });
    core::RegisterWindow(u"frmCXC_ContraR"_s, [] { return new frmCXC_ContraR; });
    core::RegisterWindow(u"frmCXC_ContraR2"_s, [] { return new frmCXC_ContraR2; });
    core::RegisterWindow(u"frmCXC_Documentos"_s, [] { return new frmCXC_Documentos; });
    core::RegisterWindow(u"frCxc_MovTip"_s, [] { return new frCxc_MovTip; });
    core::RegisterWindow(u"frmCXC_ProyeccionRe"_s, [] { return new frmCXC_ProyeccionRe; });
    core::RegisterWindow(u"frmCXC_RecibosRe"_s, [] { return new frmCXC_RecibosRe; });
    core::RegisterWindow(u"frmCXC_RelacionCV"_s, [] { return new frmCXC_RelacionCV; });
    core::RegisterWindow(u"frmDetMov"_s, [] { return new frmDetMov; });
    core::RegisterWindow(u"frmDetRec"_s, [] { return new frmDetRec; });
    core::RegisterWindow(u"frmEstados"_s, [] { return new frmEstados; });
    core::RegisterWindow(u"frmHistoria"_s, [] { return new frmHistoria; });
    core::RegisterWindow(u"frmCXC_Morosos"_s, [] { return new frmCXC_Morosos; });
    core::RegisterWindow(u"frmCXC_EstadoCuenta"_s, [] { return new frmCXC_EstadoCuenta; });
    core::RegisterWindow(u"frmCXC_PorAplicar"_s, [] { return new frmCXC_PorAplicar; });
    core::RegisterWindow(u"frmCXC_ResumenMovimientos"_s, [] { return new frmCXC_ResumenMovimientos; });
    // Registered as a routine because it is a plain function and not a window class: it receives
    // the menu form it was called from and passes it on.
    core::RegisterRoutine(u"ReporteGeneralCxC"_s, [](ui::Form *menu) { ReporteGeneralCxC(menu); });
    // The entries are functions called without arguments, not finished layouts. That is why the
    // projection, built by one function with a flag, appears through its two wrappers
    // ProyeccionReLayout and ProyeccionDeLayout. A layout added to the list needs the same form.
    reports::RegisterLayouts({AgingLayout,         BalanceLayout,        CobDiaLayout,         CobrosLayout,
                              CobrosAnualesLayout, DetMovLayout,         DocumentsLayout,      HistorialLayout,
                              RecxLayout,          RecibosGenLayout,     EstCtaLayout,         MovTipLayout,
                              MovTipDetLayout,     ProyeccionReLayout,   ProyeccionDeLayout,   RecibosLayout,
                              RecFacLayout,        RecibosResLayout,     RelacionCVLayout,     OverdueLayout,
                              StatementLayout,     PendingCreditsLayout, MovementSummaryLayout});
    // The analysis and contra reports bring their layouts in through functions of their own, so
    // their layouts are not in the list above.
    RegisterAnalysisLayouts();
    RegisterContraLayouts();
    RegisterContra2Layouts();
}

}  // namespace tv::receivables_reports
