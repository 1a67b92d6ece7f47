#pragma once
// What a clerk sees while a write waits for another workstation (a lock
// another workstation holds, SQLite's busy wait): past half a second, a busy
// cursor and "ESPERANDO A OTRA ESTACION..." in the active window's status
// line, both gone when the write ends. Every write of the program goes
// through the database layer, which tells of the wait (platform/db/waits.h).
class QWidget;

namespace tv::core {

/// Shows the sign for every write of this program from now on: the program
/// and the test programs call it at start-up.
void ShowWhenWritesWait();

/// The status line that shows the sign; null while no write waits.
QWidget *WaitingLine();
/// The window the sign showed in last (null when none did, or it is gone).
QWidget *LastWaitWindow();
/// True from the moment the sign shows (painted, the cursor busy) until the
/// write ends. May be read from any thread: a write blocks the user's thread
/// while it waits.
bool WritesWaiting();

}  // namespace tv::core
