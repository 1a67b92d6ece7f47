/*
 * Ties the name of each closing window to a function that creates it; registering hands over only
 * these functions, so no window is built here.
 */
#include "closing/period/register.h"

#include "closing/period/actualizar_window.h"
#include "closing/period/cierre_window.h"
#include "closing/period/reabrir_window.h"
#include "core/windowregistry.h"

using namespace Qt::StringLiterals;

namespace tv::closing {

void RegisterClosingWindows()
{
    core::RegisterWindow(u"frmActualizar"_s, [] { return new frmActualizar; });
    core::RegisterWindow(u"frmCierre"_s, [] { return new frmCierre; });
    core::RegisterWindow(u"frmReabrir"_s, [] { return new frmReabrir; });
}

}  // namespace tv::closing
