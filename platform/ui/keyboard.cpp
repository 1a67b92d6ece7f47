#include "platform/ui/keyboard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <functional>

namespace tv::ui {

namespace {
// How long a pick waits for its window to be activated again before it lands
// anyway (a display without a window manager may never activate it).
constexpr int kActivationWaitMs = 700;

bool isEnter(const QKeyEvent *k) { return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter; }

bool isField(const QWidget *w, const QWidget *window)
{
    return w != window && w->window() == window && w->isVisibleTo(window) && w->isEnabled()
           && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy()
           && !qobject_cast<const QTabBar *>(w);
}

// A dialog the user may close: Esc closes it.
bool closesOnEscape(const QWidget *window)
{
    const Qt::WindowFlags f = window->windowFlags();
    return window->windowType() == Qt::Dialog && (!(f & Qt::CustomizeWindowHint) || (f & Qt::WindowCloseButtonHint));
}

// Sits on a window and acts on the Enter and Esc that reach it unhandled.
class KeyboardFlow : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress) return false;
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
        const bool enter = isEnter(k);
        if (!enter && k->key() != Qt::Key_Escape) return false;
        auto *window = static_cast<QWidget *>(o);
        QWidget *from = window->focusWidget() ? window->focusWidget() : window;
        if (enter) {
            if (auto *b = qobject_cast<QAbstractButton *>(from);
                b && (qobject_cast<QPushButton *>(b) || qobject_cast<QToolButton *>(b))) {
                b->click();
                return true;
            }
            FocusNextField(from);
            return true;
        }
        if (closesOnEscape(window)) {
            window->close();
            return true;
        }
        FocusPreviousField(from);
        return true;
    }
};

// Waits for a window's activation (or a moment at most), then runs `land`.
class ActivationWait : public QObject {
public:
    ActivationWait(QWidget *window, std::function<void()> land) : QObject(window), land_(std::move(land))
    {
        window->installEventFilter(this);
        QTimer::singleShot(kActivationWaitMs, this, [this] { finish(); });
    }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // After the activation's own focus change, not inside it.
        if (e->type() == QEvent::WindowActivate) QTimer::singleShot(0, this, [this] { finish(); });
        return QObject::eventFilter(o, e);
    }

private:
    void finish()
    {
        if (done_) return;
        done_ = true;
        land_();
        deleteLater();
    }
    std::function<void()> land_;
    bool done_ = false;
};
}  // namespace

void InstallKeyboardFlow(QWidget *window) { window->installEventFilter(new KeyboardFlow(window)); }

QWidget *NextField(QWidget *from, bool forward)
{
    if (!from) return nullptr;
    QWidget *window = from->window();
    if (from == window && !forward) return nullptr;
    QWidget *w = from;
    // The chain is a ring through every widget of the window, the window first.
    for (;;) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from) return nullptr;
        if (!forward && w == window) return nullptr;
        if (isField(w, window)) return w;
    }
}

bool FocusNextField(QWidget *from)
{
    QWidget *next = NextField(from, true);
    if (next) next->setFocus(Qt::TabFocusReason);
    return next;
}

bool FocusPreviousField(QWidget *from)
{
    QWidget *previous = NextField(from, false);
    if (previous) previous->setFocus(Qt::BacktabFocusReason);
    return previous;
}

void PressEnter(QWidget *field)
{
    QPointer<QWidget> f(field);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(field, &press);
    if (!f) return;
    // The release goes where the focus is by then, as a real key's would.
    QWidget *now = f->window()->focusWidget() ? f->window()->focusWidget() : f.data();
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(now, &release);
}

void EnterPicked(QWidget *field)
{
    if (!field) return;
    QPointer<QWidget> f(field);
    auto land = [f] {
        if (!f || !f->isVisible() || !f->isEnabled()) return;
        f->setFocus(Qt::OtherFocusReason);
        PressEnter(f);
    };
    QWidget *window = field->window();
    if (window->isActiveWindow()) {
        land();
        return;
    }
    // The field is where the activation puts the focus back.
    field->setFocus(Qt::OtherFocusReason);
    new ActivationWait(window, land);
    window->activateWindow();
}

void KeepSearchButtonsOutOfTabChain(QWidget *window)
{
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>())
        if (b->text() == QLatin1String("...")) b->setFocusPolicy(Qt::NoFocus);
}

}  // namespace tv::ui
