/*
 * Registers a factory per entry window; the names must match those passed to the registry, such as
 * "frmCar" and "frmAbo" in frmSeleDoc::OpenSelected.
 */
#include "inventory/entry/register.h"

#include "core/windowregistry.h"
#include "inventory/entry/abo_window.h"
#include "inventory/entry/car_window.h"
#include "inventory/entry/seledoc_window.h"

namespace tv::inventory {

void RegisterInventoryWindows()
{
    core::RegisterWindow(QStringLiteral("frmSeleDoc"), [] { return new frmSeleDoc; });
    core::RegisterWindow(QStringLiteral("frmAbo"), [] { return new frmAbo; });
    core::RegisterWindow(QStringLiteral("frmCar"), [] { return new frmCar; });
}

}  // namespace tv::inventory
