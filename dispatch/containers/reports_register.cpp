/*
 * Makes the two container report windows known by name, each built when its lambda runs, and
 * passes both layout functions, not yet called, to the layout registry in one call.
 */
#include "dispatch/containers/reports_register.h"

#include "core/windowregistry.h"
#include "dispatch/containers/edocta.h"
#include "dispatch/containers/rptenvases.h"
#include "platform/reports/layoutregistry.h"

namespace tv::containers {

void RegisterContainerReportWindows()
{
    core::RegisterWindow(QStringLiteral("frmDes_RptEnvases"), [] { return new frmDes_RptEnvases; });
    core::RegisterWindow(QStringLiteral("frmDes_EdoCta"), [] { return new frmDes_EdoCta; });
    reports::RegisterLayouts({ContainersOutLayout, ContainerStatementLayout});
}

}  // namespace tv::containers
