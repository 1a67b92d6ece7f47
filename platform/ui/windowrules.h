#pragma once
// The rules every window of the system keeps for the clerk, applied by
// ui::Form and the window helpers rather than by each window:
//  - Tab visits the controls in reading order (top to bottom, then left to
//    right, within each tab page), push buttons after the fields they act on;
//    ui::Form arranges it at every opening;
//  - Enter moves on past read-only boxes, Esc moves back without running the
//    box's leaving check, and a box the clerk never touched is not checked
//    when the focus leaves it (LeaveChecks);
//  - a window shown again when the one above it closes is raised, activated,
//    and its last focused field has the focus;
//  - a dialog opens centred over the window it serves;
//  - at the opening size every caption, button text, combo entry and grid
//    heading shows whole, and so do the values a window loads into its grids
//    and read-only boxes.
#include <QWidget>

class QAbstractButton;
class QHeaderView;

namespace tv::ui {

/// Puts the Tab chain of `window` in reading order: within each container
/// (the window, each page of a tab strip or stack) the controls top to
/// bottom, then left to right, a stack's pages where the stack sits, in page
/// order; push buttons that read before every field of their container (a
/// toolbar over a list) come after its fields; hidden controls last.
void ArrangeTabOrder(QWidget *window);
/// `window` sets its own Tab order (for a reason of its own): ui::Form leaves
/// it alone.
void KeepOwnTabOrder(QWidget *window);
/// True unless KeepOwnTabOrder was called for `window`.
bool ArrangesTabOrder(const QWidget *window);
/// True when `a` reads before `b`, both measured in `within`'s coordinates:
/// controls whose middles lie within half the lower one's height of each other
/// share a line, read left to right; lines read top to bottom.
bool ReadsBefore(const QWidget *a, const QWidget *b, const QWidget *within);

/// True while Esc moves the focus back: leaving checks do not run then.
bool MovingBackByEscape();
/// The leaving check of `box` (LeaveChecks) runs even when the clerk never
/// touched the box.
void CheckEvenUntouched(QWidget *box);

/// The field that had the focus when `window` (a window with the keyboard
/// flow) last hid; nullptr when none.
QWidget *LastFocusedField(const QWidget *window);
/// Shows `window` again when the one above it closes: raised, activated, and
/// the field that had the focus when it hid has it again.
void ShowAgain(QWidget *window);

/// `window` opens centred over `opener` (a dialog over the window it serves).
void PlaceOver(QWidget *window, QWidget *opener);
/// Widens what would show cut at the window's opening size: a button or a
/// one-line caption to its text, a combo box to its widest entry, a grid
/// column to its heading and cells, a read-only box to its value (within
/// three quarters of the screen); grids and read-only boxes widen again as
/// their values change. A box the clerk does not type in (disabled or
/// read-only) shows the start of a long value whenever its text is set, the
/// same text again included. PlaceWindow does it first.
void ShowWholeTexts(QWidget *window);
/// The metrics a grid's column headings are drawn with (bold where the
/// header highlights the selected columns).
QFontMetrics HeadingMetrics(const QHeaderView *header);
/// The width `button` needs to show its text whole.
int ButtonTextWidth(const QAbstractButton *button);
/// The width a combo box needs to show `textWidth` pixels of text whole.
int ComboWidthFor(const QWidget *combo, int textWidth);

}  // namespace tv::ui
