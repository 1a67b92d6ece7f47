#pragma once
// Small helpers for building a window's controls.
#include <QAnyStringView>

class QLineEdit;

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

/// Keeps a box to `length` typed characters while letting the program put a
/// longer text in it (a formatted number, a stored value longer than the box
/// takes); a QLineEdit's own maximum would cut such a text, so the box's own
/// maximum is lifted.
void LimitTyping(QLineEdit *box, int length);

} // namespace tv::ui
