/*
 * Gives the real time unless g_frozen holds a valid moment, which then stands for now until an
 * invalid one replaces it.
 */
#include "platform/db/clock.h"

#include <QFileInfo>

namespace tv {
namespace {
QDateTime g_frozen;
}

QDateTime Clock::now() { return g_frozen.isValid() ? g_frozen : QDateTime::currentDateTime(); }
void Clock::freeze(const QDateTime &t) { g_frozen = t; }
bool Clock::frozen() { return g_frozen.isValid(); }

void Clock::readTimeZoneOnce()
{
    // A TZ set to nothing still counts as set. The leading colon makes the C library take the rest
    // as a file.
    if (!qEnvironmentVariableIsSet("TZ") && QFileInfo::exists(QStringLiteral("/etc/localtime")))
        qputenv("TZ", ":/etc/localtime");
}

}  // namespace tv
