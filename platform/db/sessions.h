#pragma once
// Two things a connection does beyond statements and transactions: a part of
// a transaction undone alone (Savepoint), and a mark that names the
// connection's session while it is open, so that another workstation can tell
// the work of a live session from that of one that is gone (a crash, a power
// cut, a program killed).
#include "platform/db/database.h"

#include <QString>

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

private:
    Database db_;
    QString name_;
    bool done_ = false;
};

/// A mark naming `db`'s session for as long as the connection is open, held
/// where every other connection can test it: on PostgreSQL a shared advisory
/// lock of the session (the server lets it go when the session ends, a killed
/// program's too), on SQLite a lock file beside the database holding this
/// program's process id (a killed program's file is found stale, a closed
/// connection's is gone). Taken at the first call and kept across a reopening
/// of the connection. Throws DbError when it cannot be taken.
QString SessionMark(const Database &db);

/// True while the session that took `mark` - on this program or another, on
/// this workstation or another - is still open. `db`'s own mark is live; a
/// mark that cannot be tested counts as live.
bool SessionLive(const Database &db, const QString &mark);

}  // namespace tv::db
