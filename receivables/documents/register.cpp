/*
 * Makes the receivable windows available by name to the rest of the program. Each name is paired
 * with a small function that builds a new window whenever it is called, so nothing is constructed
 * during registration itself. The report layouts of the correlatives are registered in the same
 * pass.
 */
#include "receivables/documents/register.h"

#include "core/windowregistry.h"
#include "platform/reports/layoutregistry.h"
#include "receivables/documents/abo01_window.h"
#include "receivables/documents/abo02_window.h"
#include "receivables/documents/alteraciones_window.h"
#include "receivables/documents/anulados_window.h"
#include "receivables/documents/autoajustes_window.h"
#include "receivables/documents/car01_window.h"
#include "receivables/documents/conceptos_window.h"
#include "receivables/documents/consultas_window.h"
#include "receivables/documents/contra_window.h"
#include "receivables/documents/correlativosre.h"
#include "receivables/documents/correlativosre_window.h"
#include "receivables/documents/monedas_window.h"
#include "receivables/documents/movselect_window.h"
#include "receivables/documents/reversiones_window.h"
#include "receivables/documents/transacciones_window.h"

namespace tv::receivables {

// Has to run before any of these windows is asked for by name. Each name is spelled exactly like
// its class, including the odd capitals of frmCxC_AutoAjustes. The factories capture nothing and
// hand out a plain pointer from new, so they keep no hold on the windows they make.
void RegisterReceivableWindows()
{
    core::RegisterWindow(QStringLiteral("frmCXC_MovSelect"), [] { return new frmCXC_MovSelect; });
    core::RegisterWindow(QStringLiteral("frmCXC_Car01"), [] { return new frmCXC_Car01; });
    core::RegisterWindow(QStringLiteral("frmCXC_Abo01"), [] { return new frmCXC_Abo01; });
    core::RegisterWindow(QStringLiteral("frmCXC_Abo02"), [] { return new frmCXC_Abo02; });
    // No menu item opens the reversal window: it is offered by name.
    core::RegisterWindow(QStringLiteral("frmCXC_Reversiones"), [] { return new frmCXC_Reversiones; });
    core::RegisterWindow(QStringLiteral("frmCXC_Conceptos"), [] { return new frmCXC_Conceptos; });
    core::RegisterWindow(QStringLiteral("frmBancos_Monedas"), [] { return new frmBancos_Monedas; });
    core::RegisterWindow(QStringLiteral("frmCXC_Transacciones"), [] { return new frmCXC_Transacciones; });
    core::RegisterWindow(QStringLiteral("frmCXC_Contra"), [] { return new frmCXC_Contra; });
    core::RegisterWindow(QStringLiteral("frmCXC_Anulados"), [] { return new frmCXC_Anulados; });
    core::RegisterWindow(QStringLiteral("frmAlteraciones"), [] { return new frmAlteraciones; });
    core::RegisterWindow(QStringLiteral("frmCXC_Consultas"), [] { return new frmCXC_Consultas; });
    core::RegisterWindow(QStringLiteral("frmCXC_CorrelativosRe"), [] { return new frmCXC_CorrelativosRe; });
    core::RegisterWindow(QStringLiteral("frmCxC_AutoAjustes"), [] { return new frmCxC_AutoAjustes; });
    // Registers layouts rather than a window, so it stands apart from the list of names above.
    RegisterCorrelativesLayouts();
}

}  // namespace tv::receivables
