#include "tests/support/widgets.h"

#include "platform/ui/keyboard.h"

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

namespace {
// Where a key lands: the active window's focused control.
QWidget *keyTarget(QWidget *fallback)
{
    if (QWidget *f = QApplication::focusWidget()) return f;
    if (QWidget *a = QApplication::activeWindow()) return a;
    return fallback;
}

// Sends one key event with its time stamp, a press preceded by its shortcut
// override as the platform's is.
void sendKey(QWidget *to, bool press, int key, quint64 time, bool repeat)
{
    const QString text = key == Qt::Key_Return ? QStringLiteral("\r") : QString();
    if (press && qt_sendShortcutOverrideEvent(to, ulong(time), key, Qt::NoModifier, text, repeat)) return;
    QKeyEvent e(press ? QEvent::KeyPress : QEvent::KeyRelease, key, Qt::NoModifier, text, repeat);
    e.setTimestamp(time);
    QSpontaneKeyEvent::setSpontaneous(&e);
    QCoreApplication::sendEvent(to, &e);
}
}  // namespace

void holdKey(QWidget *w, int key, int repeats, Repeats how)
{
    // The keyboard's clock: a struck key a while after the last one, repeats
    // at the usual pace.
    static quint64 clock = 100000;
    clock += 1000;
    QWidget *focus = w;
    while (focus->focusProxy()) focus = focus->focusProxy();
    if (w->window()->focusWidget() != focus) w->setFocus(Qt::OtherFocusReason);
    sendKey(w, true, key, clock, false);
    clock += 500;
    for (int i = 0; i < repeats; ++i, clock += 33) {
        const bool marked = how == Repeats::Marked || (how == Repeats::Mixed && i % 2 == 0);
        sendKey(keyTarget(w), false, key, clock, marked);
        sendKey(keyTarget(w), true, key, clock, marked);
    }
    sendKey(keyTarget(w), false, key, clock, false);
    EXPECT_TRUE(waitFor([] { return !ui::ReleaseHeldBack(); }));
    QCoreApplication::processEvents();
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
