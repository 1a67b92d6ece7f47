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
};

}  // namespace tv
