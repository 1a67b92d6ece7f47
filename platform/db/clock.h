#pragma once
// The one source of "now" for the server's and the workstation's clock.
// Tests freeze it; the program runs on the real time.
#include <QDateTime>

namespace tv {

class Clock {
public:
    static QDateTime now();
    static QDate today() { return now().date(); }
    /// Freezes the clock at `t` (tests); an invalid value returns to the real time.
    static void freeze(const QDateTime &t);
    static bool frozen();
    /// Makes the C library read the workstation's time zone once instead of
    /// looking at /etc/localtime again for every local date and time (a file
    /// lookup per row of a report). Call first thing in main(); TZ set by the
    /// user is kept.
    static void readTimeZoneOnce();
};

}  // namespace tv
