#include "closing/count/register.h"

#include "closing/count/hojainv_window.h"
#include "closing/count/inventario_window.h"
#include "core/windowregistry.h"

using namespace Qt::StringLiterals;

namespace tv::closing {

void RegisterCountWindows()
{
    core::RegisterWindow(u"frmInventario"_s, [] { return new frmInventario; });
    core::RegisterWindow(u"frmHojaInv"_s, [] { return new frmHojaInv; });
}

}  // namespace tv::closing
