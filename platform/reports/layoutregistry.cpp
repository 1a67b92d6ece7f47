/*
 * Keeps layout builders in one map sorted by layout name; a builder runs once when registered, to
 * learn its name, and again at every lookup, so callers get a fresh Layout.
 */
#include "platform/reports/layoutregistry.h"

#include <QMap>

namespace tv::reports {

namespace {
QMap<QString, std::function<Layout()>> &builders()
{
    // Created on first use, so registering during static initialisation finds it ready.
    static QMap<QString, std::function<Layout()>> b;
    return b;
}
}  // namespace

void RegisterLayout(const std::function<Layout()> &build) { builders().insert(build().name, build); }

void RegisterLayouts(std::initializer_list<std::function<Layout()>> builds)
{
    for (const auto &build : builds) RegisterLayout(build);
}

QStringList RegisteredLayoutNames() { return builders().keys(); }

Layout RegisteredLayout(const QString &name)
{
    const auto it = builders().constFind(name);
    return it == builders().constEnd() ? Layout{} : (*it)();
}

}  // namespace tv::reports
