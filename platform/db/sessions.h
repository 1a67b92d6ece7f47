#pragma once
// What a connection does beyond statements and transactions: a part of a
// transaction undone alone (Savepoint).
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

}  // namespace tv::db
