#include "receivables/deposits/register.h"

#include "core/windowregistry.h"
#include "receivables/deposits/advancereport.h"
#include "receivables/deposits/advances_window.h"

namespace tv::deposits {

void RegisterDepositWindows()
{
    // Client advances.
    core::RegisterWindow(QStringLiteral("frmCXC_AnticiposCon"), [] { return new frmCXC_AnticiposCon; });
    core::RegisterWindow(QStringLiteral("frmCXC_AnticiposRe"), [] { return new frmCXC_AnticiposRe; });
}

}  // namespace tv::deposits
