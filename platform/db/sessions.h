#pragma once
// What a connection does beyond statements and transactions: a part of a
// transaction undone alone (Savepoint), a transaction that never waits on
// another program, the tests' check of reads left open, and a mark that names the
// connection's session while it is open, so that another workstation can tell
// the work of a live session from that of one that is gone (a crash, a power
// cut, a program killed).
#include "platform/db/database.h"

#include <QString>
#include <functional>

namespace tv::db {

/// A part of an open transaction that can be undone alone: rolled back to
/// when left without `release()`, while what the transaction did before it
/// stays (and commits with it). Throws DbError when no transaction is open.
class Savepoint {
public:
    explicit Savepoint(const Database &db);
    ~Savepoint();
    Savepoint(const Savepoint &) = delete;
    Savepoint &operator=(const Savepoint &) = delete;
    void release();
    /// Keeps what was done since the savepoint without a statement: for a
    /// transaction that commits next, with nothing in between.
    void keep() { done_ = true; }

private:
    Database db_;
    QString name_;
    bool done_ = false;
};

/// Runs `work` in a transaction of its own on `db` that never waits on
/// another program's write: on SQLite the begin fails at once while another
/// connection holds the write lock; on PostgreSQL a statement that would
/// wait for a row another transaction holds fails at once. Either throws
/// DbError and nothing of `work` stays. For work that can as well be done
/// later. Throws DbError inside another transaction.
void RunWithoutWaiting(const Database &db, const std::function<void()> &work);

/// Called, when set, with a short account of each SQLite statement that
/// begins a transaction, or writes outside one, while a read of the same
/// connection is still open (the rule at the end of database.h). The test
/// programs set it and fail the test; unset (the program's own runs)
/// nothing is checked and a statement costs nothing more. Returns the
/// handler it replaces.
using OpenReadHandler = void (*)(const QString &account);
OpenReadHandler SetOpenReadCheck(OpenReadHandler handler);

/// A mark naming `db`'s session for as long as the connection is open, held
/// where every other connection can test it: on PostgreSQL a lease the
/// program renews from a thread of its own (SESIONES, platform/db/lease.h),
/// so that it stays live across a server restart, a session the server ended
/// or a dropped link, and runs out within SessionLeaseSeconds once the
/// program is gone or stops answering (killed, its machine off or suspended,
/// its link dead), whatever the server does with its connection. On
/// SQLite a lock file beside the database holding this program's process id
/// (a killed program's file is found stale, a closed connection's is gone).
/// Taken at the first call and kept across a reopening of the connection; a
/// connection closed lets it go at once. Throws DbError when it cannot be
/// taken.
QString SessionMark(const Database &db);

/// True while the session that took `mark` - on this program or another, on
/// this workstation or another - is still open: its lease runs (PostgreSQL)
/// or its lock file is held (SQLite). `db`'s own mark is live; a mark that
/// cannot be tested counts as live.
bool SessionLive(const Database &db, const QString &mark);

/// An SQL condition on the session mark `column` (an expression) that only
/// a session SessionLive may find gone passes: on PostgreSQL, no running
/// lease; empty on SQLite, where no statement can tell (each is tested). A
/// statement reads with it the few sessions worth testing, not every one.
QString MaybeGoneCondition(const Database &db, const QString &column);

}  // namespace tv::db
