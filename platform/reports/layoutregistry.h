#pragma once
// The report layouts the program prints, known by name so that one check can
// go over all of them (every printed heading fits its column). Each subsystem
// adds its layouts from its Register…Windows() function, as it does its
// windows; a later subsystem adds its own the same way.
#include "platform/reports/layout.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace tv::reports {

/// Makes the layout `build` makes, as its report starts from it, known by the
/// layout's name ("drCompras"). Registering a name again replaces it.
void RegisterLayout(const std::function<Layout()> &build);
/// RegisterLayout for each of `builds`.
void RegisterLayouts(std::initializer_list<std::function<Layout()>> builds);
/// The registered layouts' names, in name order.
QStringList RegisteredLayoutNames();
/// The registered layout `name`, built anew; an empty layout when unknown.
Layout RegisteredLayout(const QString &name);

}  // namespace tv::reports
