#pragma once
// A statement that waits for another program: a write that finds another
// workstation's lock waits for it (on SQLite the busy wait, up to fifteen
// seconds; on a server for a row, table or named lock another transaction
// holds), with the thread that runs it blocked meanwhile. Past half a
// second of waiting the program is told, so that a window can show that it
// waits, and told again when the statement ends. On a server only the
// program's own thread's statements are watched, and only a wait for a lock
// is told, not a statement that is slow.
namespace tv::db {

/// How long a statement waits for another program's lock before it is told.
inline constexpr int kWaitToldAfterMs = 500;

/// Called on the thread of the connection whose statement has waited
/// kWaitToldAfterMs for another program's lock (`waiting` true), and once
/// more when that statement ends (false), whether it ran or failed. Called
/// from inside the wait: it must not use the connection. Unset, nothing is
/// told. Returns the one it replaces.
using WaitSign = void (*)(bool waiting);
WaitSign SetWaitSign(WaitSign sign);

/// For the database layer: a wait it knows of before it begins (on
/// PostgreSQL a lock waited for, or tried, for kWaitToldAfterMs). Tells the
/// sign now, and again when the next statement of this thread ends, the one
/// that waits, or, should none run, when this ends.
class KnownWait {
public:
    KnownWait();
    ~KnownWait();
    KnownWait(const KnownWait &) = delete;
    KnownWait &operator=(const KnownWait &) = delete;
};

}  // namespace tv::db
