#pragma once
// Another workstation's work beside the test's own: on a connection of its
// own, in a thread of its own, so that it can wait on the server for what
// the test's transaction holds while the test goes on, and the test can
// decide when that transaction ends.
#include "platform/db/database.h"

#include <QString>
#include <atomic>
#include <functional>
#include <thread>

namespace tv::test {

class Elsewhere {
public:
    /// Starts `work` on a new connection to the database of `settings`.
    Elsewhere(const db::ConnectionSettings &settings, std::function<void(const db::Database &)> work);
    ~Elsewhere() { join(); }
    Elsewhere(const Elsewhere &) = delete;
    Elsewhere &operator=(const Elsewhere &) = delete;
    /// Waits for the work to end.
    void join();
    /// Its connection is open and the work has begun.
    bool started() const { return started_; }
    /// The work ended, with or without an error.
    bool done() const { return done_; }
    /// Once joined: the DbError the work ended with (message and detail),
    /// empty when it ended without one.
    QString error() const { return error_; }

private:
    std::atomic<bool> started_{false}, done_{false};
    QString error_;
    std::thread thread_;
};

/// True once a statement of another session of this database waits for a
/// lock (PostgreSQL; `db` outside a transaction, whose view of the sessions
/// would stay as it first read it). On SQLite a waiting writer cannot be
/// seen from outside, and a transaction that will write cannot read before
/// the one holding the write lock ends: true.
bool AnotherSessionWaits(const db::Database &db);

}  // namespace tv::test
