#pragma once
// The keyboard flow every window of the system has, so that a clerk keeps the
// hands on the keyboard:
//  - Enter moves to the next field and Esc to the previous one (Esc never
//    wraps round to the last field; Enter wraps as Tab does);
//  - Enter on a focused push button presses it;
//  - Esc closes a dialog (a window of type Qt::Dialog that the user may close,
//    or one that asks for it with CloseOnEscape) instead of moving back;
//  - a multi-line box keeps Enter for its new lines.
// "Fields" are the controls Tab reaches, minus tab strips, in the window's Tab
// order.
//
// A new window gets it without asking: ui::Form installs it on itself (a
// window that is not a Form calls InstallKeyboardFlow). The flow acts on the
// Enter or Esc that the focused control leaves alone: one-line boxes, check
// boxes, combo boxes, date boxes and grids all do, and a key filter that drops
// Enter or Esc (ui::InstallKeyFilter) only keeps it from being typed.
//
// A window takes a key for itself, for a Part's own Enter or Esc action, with
// ui::OnKey(control, key, action) (forms.h) or with an event filter on the
// control that consumes the key: the action runs and the flow never sees the
// key, so the focus stays where the action leaves it. An action that ends by
// moving on calls FocusNextField(control).
//
// A window that acts on a key at its release (a list's Del, a grid's Enter, a
// box's F1) says so with ui::ActsOnRelease: the key's press is swallowed, so
// neither the control nor the flow acts on it first (Enter would otherwise
// move the focus on before the release arrives, and the release would land
// in the next field). Its release reaches the control only after a press
// that the control itself took: a press that something else acted on (a
// dialog that closed on it, a field whose Enter brought the focus here)
// leaves its release to no one, so one key makes one action, whatever the
// time between press and release and wherever the release lands. A key held
// down acts once, at its last release: its repeats reach no one, whether the
// platform marks them or sends them as a release and a press at one time
// stamp (X does, and Qt does not always mark them); such a release waits a
// moment (until the next input at most) to be told from the last one.
//
// Tab leaves a grid: the arrows move between its cells (ui::Form sees to it
// for every grid it holds).
//
// Search buttons (the small "..." beside a code box) take no focus: ui::Form
// keeps every button captioned "..." out of the Tab chain, so Tab and Enter
// from a code box reach the next field and a blank typed there never presses
// the button.
#include <QList>
#include <QWidget>
#include <functional>

class QAbstractButton;

namespace tv::ui {

/// Installs the flow on a top-level window (ui::Form does it for itself).
void InstallKeyboardFlow(QWidget *window);
/// Esc closes `window` from wherever the focus is, as it closes a dialog (a
/// window that only shows something, such as a report's preview).
void CloseOnEscape(QWidget *window);

/// The field after (or before) `from` in its window's Tab order; nullptr when
/// there is none (going back from the first field).
QWidget *NextField(QWidget *from, bool forward = true);
/// Moves the focus to the field after `from`, as Enter does. False when none.
bool FocusNextField(QWidget *from);
/// Moves the focus to the field before `from`, as Esc does. False when none.
bool FocusPreviousField(QWidget *from);

/// `control`'s window acts on `keys` (Qt::Key_Return also takes the keypad's
/// Enter) at their release: each one's press in the control (or in a control
/// under it), auto-repeated too, reaches neither the control, a shortcut nor
/// the keyboard flow. With `when`, only while it holds (while the window acts
/// on the release). A release of one of the keys reaches the control only
/// when the key's latest press was swallowed there; any other is dropped.
void ActsOnRelease(QWidget *control, QList<int> keys, std::function<bool()> when = {});

/// True while the release of a key held in a control that acts on it waits
/// to be told from a held key's repeat (a moment at most).
bool ReleaseHeldBack();

/// Presses Enter in `field` (press and release) as the user would: the
/// field's own Enter action runs, else the flow moves on.
void PressEnter(QWidget *field);

/// Lands a value written into `field` from another window (a search pick) as
/// if it had been typed there and Enter pressed: the field's window is
/// activated again, the field gets the focus and Enter is pressed in it. When
/// the window is not active yet, Enter waits for its activation (a moment at
/// most), so leaving the field on the way runs what leaving it runs.
void EnterPicked(QWidget *field);

/// The boxes of an option (a range under "Por Codigo", the correlatives under
/// "POR RANGO CORRELATIVO") take typing only while `option` is chosen, so Enter
/// and Tab walk the chosen option's boxes and pass the others by.
void BoxesOfOption(QAbstractButton *option, const QList<QWidget *> &boxes);

/// Takes every search button ("...") of `window` out of the Tab chain: it
/// then acts on a click only. ui::Form does it at every opening.
void KeepSearchButtonsOutOfTabChain(QWidget *window);

/// Tab and Shift+Tab leave every grid and list of `window` for the next (or
/// previous) field; the arrows move between its cells. ui::Form does it at
/// every opening.
void TabLeavesGrids(QWidget *window);

}  // namespace tv::ui
