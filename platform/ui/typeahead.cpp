#include "platform/ui/typeahead.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <deque>
#include <memory>

namespace tv::ui {

namespace {

// How long held keys wait for a window that never gets the keyboard (a
// window manager that refuses it the activation): then they are given to it
// all the same, rather than lost.
constexpr int kLongestOpeningMs = 1500;

// Sees every key and click of the program before its control does.
class KeyRouter : public QObject {
public:
    static KeyRouter *instance()
    {
        static QPointer<KeyRouter> router;
        if (!router && qApp) {
            router = new KeyRouter(qApp);
            qApp->installEventFilter(router);
        }
        return router;
    }

    void keysFor(QWidget *window, QWidget *behind)
    {
        target_ = window;
        behind_ = behind != window ? behind : nullptr;
        waiting_ = !window->isActiveWindow();
        if (waiting_) fallback_.start();
        else giveLater();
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

bool HoldingKeys()
{
    KeyRouter *router = KeyRouter::instance();
    return router && router->holding();
}

}  // namespace tv::ui
