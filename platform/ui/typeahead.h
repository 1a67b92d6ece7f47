#pragma once
// Keys typed ahead (a scanner, a quick clerk) reach the window they were
// typed for, in the order they were typed.
//
// A window that is opening does not have the keyboard at once: the window
// system hands it over a moment after it shows, and what is typed meanwhile
// reaches the window behind it. So from the moment a window or dialog starts
// opening (ui::OpenDialog, ui::OpenFromMenu, and the opener again when a
// dialog closes) it is the window the keys are for:
//  - a key that reaches the window that had the keyboard before (hidden now,
//    or disabled under the dialog) is held, and every key after it too, so
//    their order stays;
//  - once the window has the keyboard (it is active, or a key reaches it
//    directly) the held keys are given to its focused control one by one, as
//    if typed there; a key that opens another window stops the giving, and
//    the rest wait for that one;
//  - a window under an open dialog takes no key (each goes to the dialog)
//    and no click (a click brings the dialog forward).
// Keys that reach another window of ours, or a message box, are left alone.
// Under X the window shown again under a closing dialog holds the keyboard
// until the window manager has handed it over, and keys X still reports on
// the closed dialog's window go to the window they are for.
#include <QWidget>

namespace tv::ui {

/// From now on the keys typed are for `window`, which is opening: keys that
/// reach `behind` (the window that had the keyboard; by default the active
/// one) or a window that is disabled are held until `window` has the
/// keyboard, then given to it.
void KeysFor(QWidget *window, QWidget *behind = nullptr);

/// The window the keys are for now (nullptr when none is opening or open
/// over another); for tests.
QWidget *KeysTarget();
/// True while keys typed ahead are held for a window that is opening.
bool HoldingKeys();

/// Puts the holding of keys typed ahead before every other filter of the
/// program's keys: one installed later (the pairing of a release with its
/// press) sees each key in the order typed, where it is given, and never one
/// that is still to wait its turn.
void KeysRouteFirst();

}  // namespace tv::ui
