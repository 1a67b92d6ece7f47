#include "receivables/deposits/register.h"

#include "core/windowregistry.h"
#include "receivables/deposits/reversal_window.h"

namespace tv::deposits {

void RegisterDepositWindows()
{
    core::RegisterWindow(QStringLiteral("frmCXC_DepositosRev"), [] { return new frmCXC_DepositosRev; });
}

}  // namespace tv::deposits
