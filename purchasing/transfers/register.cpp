/*
 * Puts the transfer windows into the core's window registry under the names transfer_windows.cpp
 * looks them up by, each with a lambda that creates it, and adds the printed transfer's layout.
 */
#include "purchasing/transfers/register.h"

#include "core/windowregistry.h"
#include "platform/reports/layoutregistry.h"
#include "purchasing/transfers/drtraslados.h"
#include "purchasing/transfers/transfer_windows.h"

namespace tv::transfers {

void RegisterTransferWindows()
{
    core::RegisterWindow(QStringLiteral("frmTra_TrasladosCon"), [] { return new frmTra_TrasladosCon; });
    core::RegisterWindow(QStringLiteral("frmTra_TrasladosNew"), [] { return new frmTra_TrasladosNew; });
    core::RegisterWindow(QStringLiteral("frmTra_TrasladosDet"), [] { return new frmTra_TrasladosDet; });
    reports::RegisterLayout(TransferLayout);
}

}  // namespace tv::transfers
