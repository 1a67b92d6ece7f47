#pragma once
// Finding and driving controls by their objectName.
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <utility>

namespace tv::test {

/// The child of `parent` named `name`, of type T; fails the test when absent.
template <class T = QWidget>
T *control(QObject *parent, const QString &name)
{
    T *w = parent->findChild<T *>(name);
    if (!w) ADD_FAILURE() << "no control named " << name.toStdString();
    return w;
}

/// Types text into a line edit as keystrokes (key filters apply).
void typeText(QWidget *w, const QString &text);
/// Presses a key on a widget.
void pressKey(QWidget *w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier);
/// Presses and releases a key as a keyboard does: `w` takes the focus when
/// it has not got it, the press goes to `w` and the release to wherever the
/// focus is by then (the focused control of `w`'s window, or of the window
/// the press brought up). A window that acts on a key at its release is tried
/// this way: a press that moved the focus on sends the release elsewhere.
void keyStroke(QWidget *w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier);
/// How a held key's repeats come: each a release and a press marked as
/// repeats, or at one time stamp and not marked (X sends them so, and Qt
/// does not always mark them), or one of each in turn.
enum class Repeats { Marked, Unmarked, Mixed };
/// Holds `key` down and lets it go as a keyboard does, every event with its
/// time stamp: the press in `w` (which takes the focus first), `repeats`
/// repeats, then the release; each event after the first goes where the
/// focus is by then (the active window's focused control). Returns once the
/// last release has been acted on or dropped. With no repeats it is one key
/// struck, at a time of its own (never a repeat of the key before).
void holdKey(QWidget *w, int key, int repeats, Repeats how = Repeats::Unmarked);
/// Keys struck one after another (press and release, each a key and its
/// text) in `into` while they are typed: all queued before the first is
/// handled, as a burst from a scanner or a quick clerk reaches a program busy
/// opening a window.
void typeAhead(QWidget *into, const QList<std::pair<int, QString>> &keys);
/// Clicks a button by name.
void click(QObject *parent, const QString &name);

/// The longest a test waits for what it checks: far beyond what a loaded
/// machine or the sanitizers take, and only spent when the check fails. A
/// wait that succeeds returns as soon as its condition holds.
inline constexpr int kWaitMs = 600000;
/// The longest a test waits for an outside program (a file reader, a
/// converter, the database server's tools, a second program): as long as
/// ctest's time-out of a case (tralvio_test), so on a slow machine that
/// time-out is the one that ends a case, and a whole test program run
/// outside ctest still ends.
inline constexpr int kProgramWaitMs = 1800000;
/// Processes events until `done` holds; false when it never did.
template <class F>
bool waitFor(F done)
{
    return QTest::qWaitFor(std::move(done), kWaitMs);
}
/// Processes events until `w` is the active window; false when it never was.
bool waitActive(QWidget *w);

}  // namespace tv::test
