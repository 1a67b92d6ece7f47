#include "tests/support/widgets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>

namespace tv::test {

void typeText(QWidget *w, const QString &text) { QTest::keyClicks(w, text); }

void pressKey(QWidget *w, int key, Qt::KeyboardModifiers mods) { QTest::keyClick(w, Qt::Key(key), mods); }

void typeAhead(QWidget *into, const QList<std::pair<int, QString>> &keys)
{
    for (const auto &[key, text] : keys)
        for (QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease})
            QCoreApplication::postEvent(into, new QKeyEvent(t, key, Qt::NoModifier, text));
    // The burst arrives, before anything else is handled.
    QCoreApplication::sendPostedEvents(into);
}

void keyStroke(QWidget *w, int key, Qt::KeyboardModifiers mods)
{
    QPointer<QWidget> window(w->window());
    // The key is struck in the focused control: `w` takes the focus first.
    QWidget *focus = w;
    while (focus->focusProxy()) focus = focus->focusProxy();
    if (window->focusWidget() != focus) w->setFocus(Qt::OtherFocusReason);
    QWidget *const active = QApplication::activeWindow();
    QTest::keyPress(w, Qt::Key(key), mods);
    const auto shownActive = [active]() -> QWidget * {
        QWidget *now = QApplication::activeWindow();
        return now && now != active && now->isVisible() ? now : nullptr;
    };
    QWidget *to = shownActive();
    if (!to && window && window->isVisible()) to = window;
    if (!to) {
        // The press closed its window: the one shown again takes the release.
        QCoreApplication::processEvents();
        to = shownActive();
    }
    if (!to) return;
    QTest::keyRelease(to->focusWidget() ? to->focusWidget() : to, Qt::Key(key), mods);
}

void click(QObject *parent, const QString &name)
{
    if (auto *b = control<QAbstractButton>(parent, name)) {
        EXPECT_TRUE(b->isEnabled()) << name.toStdString() << " is disabled";
        b->click();
    }
}

bool waitActive(QWidget *w) { return QTest::qWaitForWindowActive(w, kWaitMs); }

}  // namespace tv::test
