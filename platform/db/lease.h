#pragma once
// A server session's lease: while a program lives, a thread of its own keeps
// renewing a row of SESIONES on a connection of its own, whatever happens to
// the program's other connections (a server restart, a session ended by the
// server, a dropped link, a clerk who types nothing for an hour). Another
// workstation counts the session live while its lease runs; a program that is
// gone (killed, its machine off, suspended or cut off) stops renewing it, and
// its lease runs out within SessionLeaseSeconds. A program that closes its
// connection ends its lease at once. Leases are written and read on one
// clock, the server's in UTC, whatever each session's time zone.
#include "platform/db/database.h"

#include <QString>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace tv::db {

/// How long a session's lease runs without being renewed.
inline constexpr int SessionLeaseSeconds = 90;
/// How often a live session renews it, and how soon it tries again after a
/// renewal failed (the server was away).
inline constexpr int SessionRenewSeconds = 15;
inline constexpr int SessionRetrySeconds = 3;

/// The clock every lease is written and read on: the server's, in UTC. A
/// session's local time moves with PGTZ, a role's or a database's setting
/// and daylight saving, so two sessions would not agree on it.
inline constexpr const char *LeaseClock = "(clock_timestamp() AT TIME ZONE 'UTC')";

/// Connect options of every connection to a server: the server ends the
/// session of a machine that stopped answering (off, suspended, its link
/// dead) within about a minute, instead of the system's two hours, and with
/// it whatever that session had locked. Sent with the connection, so it
/// costs no statement.
inline constexpr const char *ServerKeepaliveOptions =
    "options='-c tcp_keepalives_idle=30 -c tcp_keepalives_interval=10 -c tcp_keepalives_count=3'";

class SessionLease {
public:
    /// Starts renewing `mark`'s lease on the server `settings` names; returns
    /// once the first renewal is done. Throws DbError when it could not be.
    SessionLease(const ConnectionSettings &settings, const QString &mark);
    /// Ends the lease (its row goes) and the thread.
    ~SessionLease();
    SessionLease(const SessionLease &) = delete;
    SessionLease &operator=(const SessionLease &) = delete;

private:
    void run();

    ConnectionSettings settings_;
    QString mark_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    bool started_ = false;
    QString startError_;
    std::thread thread_;
};

/// True while `mark`'s lease has not run out, read on `db`.
bool LeaseRunning(const Database &db, const QString &mark);

/// Leases written on a session's local time before they lived on the lease
/// clock: any lying further ahead than one lease is brought back to one, so
/// a gone program's runs out in time and a live one's next renewal writes its
/// own again. Nothing on SQLite, which keeps no leases.
void BringLeasesToOneClock(const Database &db);

}  // namespace tv::db
