#pragma once
// Whether a layout prints its texts whole and apart: every caption (in any
// section) fits its control at the control's font with a little room to
// spare and keeps a blank's room from the captions beside it on its line; no
// caption overlaps the box of a run-time value, nor two fields' boxes each
// other.
#include "platform/reports/layout.h"

#include <QHash>
#include <QStringList>

namespace tv::reports {

/// The texts of `layout` that print cut or touching their neighbour ("hE: Entregados (1.32 cm de 1.65)", "lAgosto:
/// AGOSTO toca lSeptiembre: SEPTIEMBRE"), empty when every one prints whole and apart. Captions filled in at run time
/// (page numbers, dates, a caption the window replaces) are taken as filling their box; wrapping captions are not
/// measured. `widestValues` gives, by column name in upper case, the widest
/// value a field is known to print (a text the system writes itself), measured
/// like a caption. Needs a running QGuiApplication.
QStringList HeadingsCut(const Layout &layout, const QHash<QString, QString> &widestValues = {});

}  // namespace tv::reports
