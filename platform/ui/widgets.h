#pragma once
// Small helpers for building a window's controls.
#include <QAnyStringView>

class QLabel;
class QLineEdit;
class QPushButton;
class QString;
class QWidget;

namespace tv::ui {

/// Gives a new control its name (its objectName, the name tests and the
/// permission tables know it by) and hands it back:
///     btActualizar = named(new QPushButton(u"Actualizar"_s, this), "btActualizar");
template <class W>
W *named(W *w, QAnyStringView name)
{
    w->setObjectName(name);
    return w;
}

/// A window's big title label: bold, `larger` points above the window's font.
QLabel *TitleLabel(QWidget *parent, const QString &text, QAnyStringView name, int larger);

/// "Salida" and its kin: a click puts the mouse pointer back to normal and
/// closes `window` (closing shows the main menu again when the menu opened it).
void CloseOnClick(QPushButton *button, QWidget *window);

/// Keeps a box to `length` typed characters while letting the program put a
/// longer text in it (a formatted number, a stored value longer than the box
/// takes); a QLineEdit's own maximum would cut such a text, so the box's own
/// maximum is lifted.
/// A paste or drop into such a box is cut at `length` as well, unless the box
/// held a longer text before it.
void LimitTyping(QLineEdit *box, int length);

}  // namespace tv::ui
