#pragma once
// The layout of the receivable entry windows: title line, field grid, the
// buttons below, and the client search into a box. The masked date box and the
// leave checks are the shared ones of platform/ui.
#include "platform/ui/entryfields.h"

#include <initializer_list>
#include <utility>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace tv::receivables {

using ui::DateBox;
using ui::LeaveChecks;

/// A text box named `name` that takes up to `maxLength` typed characters.
QLineEdit *TypedBox(QWidget *parent, const char *name, int maxLength);
/// A box that only shows: every key is ignored.
QLineEdit *ShownBox(QWidget *parent, const char *name);
/// The big title line over an entry window's fields.
QLabel *TitleLine(QWidget *parent, const char *name, const QString &text);
/// Labels in the first column, their fields in the second, one row each.
QGridLayout *FieldGrid(QWidget *parent, std::initializer_list<std::pair<const char *, QWidget *>> fields);
/// A caption and its value label (named `name`) in a new row of `grid`,
/// whose parent widget owns them; returns the value label.
QLabel *ValueRow(QGridLayout *grid, const char *caption, const char *name);
/// The buttons below an entry, right-aligned. A click does not take the focus
/// from a box, so it does not check it on the way: the buttons check what
/// they need themselves.
QHBoxLayout *EntryButtons(std::initializer_list<QPushButton *> buttons);

/// The client search of an entry window: `window` asks the search dialog for
/// `kind` (which writes the picked code into `box`); when the dialog closes
/// the box has the focus again, so leaving it checks the code.
void SearchIntoBox(QWidget *window, int kind, QLineEdit *box);

}  // namespace tv::receivables
