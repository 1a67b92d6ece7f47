/*
 * Enters the deposit, reversal and advance windows in the core's window registry under fixed text
 * names, each paired with a lambda that builds a new window on every call, and then adds the
 * report layouts. No window is built by the statements here themselves; construction waits until a
 * lambda is called.
 */
#include "receivables/deposits/register.h"

#include "core/windowregistry.h"
#include "platform/reports/layoutregistry.h"
#include "receivables/deposits/advancereport.h"
#include "receivables/deposits/advances_window.h"
#include "receivables/deposits/depositoscon_window.h"
#include "receivables/deposits/depositosdet_window.h"
#include "receivables/deposits/depositosnew_window.h"
#include "receivables/deposits/depositreports.h"
#include "receivables/deposits/depositreports_window.h"
#include "receivables/deposits/drcxc_depositos.h"
#include "receivables/deposits/reversal_window.h"
#include "receivables/deposits/velbrant_window.h"

namespace tv::deposits {

// The text names are lookup keys, not derived from the classes: renaming a class leaves its key as
// it is, and changing a key breaks whoever opens the window by it.
void RegisterDepositWindows()
{
    core::RegisterWindow(QStringLiteral("frmCXC_DepositosCon"), [] { return new frmCXC_DepositosCon; });
    core::RegisterWindow(QStringLiteral("frmCXC_DepositosNew"), [] { return new frmCXC_DepositosNew; });
    core::RegisterWindow(QStringLiteral("frmCXC_DepositosEnc"), [] { return new frmCXC_DepositosEnc; });
    core::RegisterWindow(QStringLiteral("frmCXC_DepositosDet"), [] { return new frmCXC_DepositosDet; });
    core::RegisterWindow(QStringLiteral("frmCXC_DepositosSel"), [] { return new frmCXC_DepositosSel; });
    core::RegisterWindow(QStringLiteral("frmCXC_DepositosRev"), [] { return new frmCXC_DepositosRev; });
    core::RegisterWindow(QStringLiteral("frmVelbrant"), [] { return new frmVelbrant; });
    core::RegisterWindow(QStringLiteral("frmCXC_DepositosRe"), [] { return new frmCXC_DepositosRe; });
    core::RegisterWindow(QStringLiteral("frmCXC_PendienteDeposito"), [] { return new frmCXC_PendienteDeposito; });

    // Client advances.
    core::RegisterWindow(QStringLiteral("frmCXC_AnticiposCon"), [] { return new frmCXC_AnticiposCon; });
    core::RegisterWindow(QStringLiteral("frmCXC_AnticiposRe"), [] { return new frmCXC_AnticiposRe; });
    // The slip's layout is handed over directly, while the other two calls register their own
    // layouts.
    reports::RegisterLayout(DepositSlipLayout);
    RegisterDepositReportLayouts();
    RegisterAdvanceReportLayouts();
}

}  // namespace tv::deposits
