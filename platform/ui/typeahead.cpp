#include "platform/ui/typeahead.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <cstdlib>
#include <deque>
#include <memory>
#include <xcb/xcb.h>

namespace tv::ui {

namespace {

// How long held keys wait for a window that never gets the keyboard (a
// window manager that refuses it the activation): then they are given to it
// all the same, rather than lost.
constexpr int kLongestOpeningMs = 1500;

// How often a held keyboard looks whether X has given the keyboard to one of
// our windows again.
constexpr int kKeyboardCheckMs = 5;

// A window of ours on the screen, or hidden but still with its X window.
bool isOurs(xcb_window_t id)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->internalWinId() == id) return true;
    return false;
}

// Keys X reported on a window of ours that is gone: a dialog closing takes its
// X window with it, and the keys typed while it closed (a line being written,
// say), already on their way to it, would be dropped. They go to the window
// the keys are for now, which sends them on.
class KeysOfGoneWindows : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t") return false;
        auto *event = static_cast<xcb_generic_event_t *>(message);
        const int kind = event->response_type & ~0x80;
        if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE) return false;
        auto *key = reinterpret_cast<xcb_key_press_event_t *>(event);
        if (isOurs(key->event)) return false;
        QWidget *to = KeysTarget();
        if (!to || !to->isVisible()) to = QApplication::activeWindow();
        if (to && to->internalWinId()) key->event = xcb_window_t(to->internalWinId());
        return false;
    }
};

// Under X the keyboard goes where the window manager puts it. When the window
// that has it goes off the screen (a dialog closing), X gives it to none of
// our windows until the window manager has handed it to the next one, and
// what is typed meanwhile never reaches the program. So while a window shown
// again under a closing one waits for the keyboard, it holds it (an X grab):
// every key comes to the program, reported on that window, and the router
// sends it on from there. The hold ends as soon as X has the keyboard on a
// window of ours that is on the screen again (the window manager's hand-over
// done), or after the longest opening. Elsewhere than under X there is
// nothing to hold.
class KeyboardHold : public QObject {
public:
    KeyboardHold()
    {
        check_.setInterval(kKeyboardCheckMs);
        connect(&check_, &QTimer::timeout, this, [this] { check(); });
    }

    // Holds the keyboard on `window` (on the screen) until X gives it to one
    // of our windows; a hold already on a window that stays is kept.
    void hold(QWidget *window)
    {
        xcb_connection_t *x = connection();
        if (!x || !window->isVisible() || !window->windowHandle()) return;
        since_.start();
        if (on_ && on_->isVisible()) return;
        if (!window->windowHandle()->setKeyboardGrabEnabled(true)) return;
        on_ = window;
        check_.start();
    }

private:
    static xcb_connection_t *connection()
    {
        auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        return x11 ? x11->connection() : nullptr;
    }

    // True when X has the keyboard on a window of ours on the screen.
    static bool keyboardOnOurs(xcb_connection_t *x)
    {
        xcb_get_input_focus_reply_t *reply = xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr);
        if (!reply) return false;
        const xcb_window_t focus = reply->focus;
        std::free(reply);
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->internalWinId() == focus) return true;
        return false;
    }

    void check()
    {
        xcb_connection_t *x = connection();
        // A window taken off the screen has lost the hold with it.
        const bool held = on_ && on_->isVisible();
        if (held && x && !keyboardOnOurs(x) && since_.elapsed() < kLongestOpeningMs) return;
        // A popup (a combo box's list) holds the keyboard itself until it closes.
        if (held && !QApplication::activePopupWidget()) on_->windowHandle()->setKeyboardGrabEnabled(false);
        on_ = nullptr;
        check_.stop();
    }

    QPointer<QWidget> on_;  // the window holding the keyboard
    QElapsedTimer since_;   // since the latest window asked for it
    QTimer check_;
};

// Sees every key and click of the program before its control does.
class KeyRouter : public QObject {
public:
    static KeyRouter *instance()
    {
        static QPointer<KeyRouter> router;
        if (!router && qApp) {
            router = new KeyRouter(qApp);
            qApp->installEventFilter(router);
            static KeysOfGoneWindows gone;
            qApp->installNativeEventFilter(&gone);
        }
        return router;
    }

    void keysFor(QWidget *window, QWidget *behind)
    {
        target_ = window;
        behind_ = behind != window ? behind : nullptr;
        waiting_ = !window->isActiveWindow();
        if (!waiting_) {
            giveLater();
            return;
        }
        fallback_.start();
        // A window shown again under a closing one: the keys typed while the
        // window system hands it the keyboard come to it.
        if (window->isVisible()) keyboard_.hold(window);
    }

    QWidget *target() const { return target_; }
    bool holding() const { return waiting_ || !held_.empty(); }

    bool eventFilter(QObject *o, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride: return routeKey(o, static_cast<QKeyEvent *>(e));
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: return routeClick(o);
        case QEvent::WindowActivate:
        case QEvent::FocusIn:
            if (waiting_ && target_ && target_->isActiveWindow()) arrived();
            break;
        default: break;
        }
        return false;
    }

private:
    explicit KeyRouter(QObject *parent) : QObject(parent)
    {
        fallback_.setSingleShot(true);
        fallback_.setInterval(kLongestOpeningMs);
        connect(&fallback_, &QTimer::timeout, this, [this] {
            if (waiting_) arrived();
        });
    }

    // The window keys are for: visible and taking keys.
    QWidget *liveTarget() const
    {
        return target_ && target_->isVisible() && target_->isEnabled() ? target_.data() : nullptr;
    }

    // A window the keys typed now are not for: the one that had them before
    // the opening (left, or under the window that opened), or one under an
    // open dialog.
    bool isBehind(QWidget *window) const
    {
        return window != target_ && (!window->isEnabled() || (window == behind_ && !window->isVisible()));
    }

    bool routeKey(QObject *o, QKeyEvent *e)
    {
        // The keys given here, and those their handlers send, pass; so does
        // what a message box takes.
        if (giving_ > 0 || QApplication::activeModalWidget()) return false;
        auto *w = qobject_cast<QWidget *>(o);
        if (!w) return false;
        QWidget *window = w->window();
        if (window == target_ && !held_.empty()) {
            // The window has the keyboard: what was typed before goes first.
            arrived();
            give();
        }
        if (!liveTarget()) {
            // The window they were for went before it had them: they go to
            // the one taking keys now.
            if (!held_.empty() && window->isVisible() && window->isEnabled()) {
                target_ = window;
                arrived();
                give();
            }
            return false;
        }
        if (!isBehind(window) && (window != target_ || held_.empty())) return false;
        if (e->type() == QEvent::ShortcutOverride) {
            // No shortcut of the window behind acts on it either.
            e->accept();
            return true;
        }
        held_.push_back(std::unique_ptr<QKeyEvent>(static_cast<QKeyEvent *>(e->clone())));
        if (!waiting_) giveLater();
        return true;
    }

    bool routeClick(QObject *o)
    {
        QWidget *window = nullptr;
        if (auto *w = qobject_cast<QWidget *>(o)) window = w->window();
        else if (auto *handle = qobject_cast<QWindow *>(o))
            for (QWidget *top : QApplication::topLevelWidgets())
                if (top->windowHandle() == handle) window = top;
        QWidget *dialog = liveTarget();
        if (!window || !dialog || window->isEnabled() || window == dialog) return false;
        // A click on a window under an open dialog brings the dialog forward.
        dialog->raise();
        dialog->activateWindow();
        return true;
    }

    void arrived()
    {
        waiting_ = false;
        fallback_.stop();
        giveLater();
    }

    void giveLater()
    {
        if (!held_.empty()) QTimer::singleShot(0, this, [this] { give(); });
    }

    // Gives the held keys, in order, to the window's focused control, until
    // one of them opens (or closes into) another window.
    void give()
    {
        if (giving_ > 0) return;
        while (!held_.empty() && !waiting_) {
            QWidget *window = liveTarget();
            if (!window) return;
            QWidget *control = window->focusWidget();
            const std::unique_ptr<QKeyEvent> key = std::move(held_.front());
            held_.pop_front();
            ++giving_;
            QCoreApplication::sendEvent(control ? control : window, key.get());
            --giving_;
        }
    }

    QPointer<QWidget> target_;
    QPointer<QWidget> behind_;
    bool waiting_ = false;
    std::deque<std::unique_ptr<QKeyEvent>> held_;
    int giving_ = 0;
    QTimer fallback_;
    KeyboardHold keyboard_;
};

}  // namespace

void KeysFor(QWidget *window, QWidget *behind)
{
    if (!window) return;
    if (KeyRouter *router = KeyRouter::instance())
        router->keysFor(window, behind ? behind : QApplication::activeWindow());
}

QWidget *KeysTarget()
{
    KeyRouter *router = KeyRouter::instance();
    return router ? router->target() : nullptr;
}

void KeysRouteFirst()
{
    // Installed again, a filter goes before the ones installed since.
    if (KeyRouter *router = KeyRouter::instance()) qApp->installEventFilter(router);
}

bool HoldingKeys()
{
    KeyRouter *router = KeyRouter::instance();
    return router && router->holding();
}

}  // namespace tv::ui
