#pragma once
// Where and how big windows open: at a size that shows what they hold, centred
// over the main menu, wholly on the screen. ui::Form does it at every opening
// (a window keeps a place its own code gave it, brought onto the screen).
#include <QWidget>

class QAbstractItemView;

namespace tv::ui {

/// The window the others open centred over (the main menu).
void SetMainMenuWindow(QWidget *menu);

/// Sizes `window` to at least its size hint (at most the screen), every tab of
/// its tab strips showing, centres it
/// over the main menu (over the screen for the menu itself or when there is
/// none) unless its code has moved it, and keeps it on the screen.
void PlaceWindow(QWidget *window);

/// Makes `grid` wide enough to show every visible column without scrolling
/// sideways (its window grows with it).
void ShowAllColumns(QAbstractItemView *grid);

}  // namespace tv::ui
