#pragma once
// More ways for a window to act on keys at their release, on the pairing of
// each release with its own press that ui::ActsOnRelease (keyboard.h) sets
// up: a key held down acts once, at its last release, whether or not the
// platform marks its repeats.
#include <QWidget>
#include <functional>

namespace tv::ui {

/// `control`'s window acts on the release of every key there, and the control
/// takes the presses itself (a grid whose arrows move it, the window showing
/// the row they reached): every press, repeats too, reaches the control and
/// the flow as usual; a release reaches the control only after a press it
/// took, and a key held down releases once, at its last release.
void ActsOnReleaseAfterPress(QWidget *control);

/// Runs `action` at the release of `key` in `control` (ActsOnRelease with the
/// window's action): once for a press the control took, once for a key held.
void OnRelease(QWidget *control, int key, std::function<void()> action);

}  // namespace tv::ui
