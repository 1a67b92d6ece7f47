#pragma once
// Finding and driving controls by their objectName.
#include <QWidget>
#include <gtest/gtest.h>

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
/// Clicks a button by name.
void click(QObject *parent, const QString &name);

}  // namespace tv::test
