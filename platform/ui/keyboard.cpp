#include "platform/ui/keyboard.h"

#include "platform/ui/releasekeys.h"
#include "platform/ui/typeahead.h"
#include "platform/ui/windowrules.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMultiHash>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <optional>

namespace tv::ui {

namespace {
// How long a pick waits for its window to be activated again before it lands
// anyway (a display without a window manager may never activate it).
constexpr int kActivationWaitMs = 700;

bool isEnter(const QKeyEvent *k) { return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter; }

bool g_escBack = false;
const char *const kOwnTabOrder = "tvOwnTabOrder";
const char *const kClosesOnEscape = "tvClosesOnEscape";

// A box that shows a value the clerk cannot change.
bool isReadOnly(const QWidget *w)
{
    if (auto *e = qobject_cast<const QLineEdit *>(w)) return e->isReadOnly();
    if (auto *s = qobject_cast<const QAbstractSpinBox *>(w)) return s->isReadOnly();
    if (auto *t = qobject_cast<const QTextEdit *>(w)) return t->isReadOnly();
    if (auto *t = qobject_cast<const QPlainTextEdit *>(w)) return t->isReadOnly();
    return false;
}

bool isField(const QWidget *w, const QWidget *window)
{
    return w != window && w->window() == window && w->isVisibleTo(window) && w->isEnabled()
           && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy() && !qobject_cast<const QTabBar *>(w)
           && !isReadOnly(w);
}

bool isPushButton(const QWidget *w)
{
    return qobject_cast<const QPushButton *>(w) || qobject_cast<const QToolButton *>(w);
}

// A control made of inner controls that Tab treats as one.
bool isCompound(const QWidget *w)
{
    if (qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
        || qobject_cast<const QCalendarWidget *>(w))
        return true;
    return qobject_cast<const QAbstractScrollArea *>(w) && !qobject_cast<const QScrollArea *>(w);
}

QRect rectIn(const QWidget *w, const QWidget *container) { return {w->mapTo(container, QPoint(0, 0)), w->size()}; }

bool sameLine(const QRect &a, const QRect &b)
{
    return std::abs(a.center().y() - b.center().y()) <= std::min(a.height(), b.height()) / 2;
}

bool readsBefore(const QRect &a, const QRect &b)
{
    if (sameLine(a, b)) return a.left() < b.left();
    return a.center().y() < b.center().y();
}

// One stop of a container's Tab chain: a control, or a stack of pages (a tab
// strip's) whose own chains go where the stack sits.
struct Stop {
    QWidget *w;
    QRect r;
    bool button;
    QList<QWidget *> pages;
};

// Sorted in reading order: lines top to bottom, each line left to right.
void sortReading(QList<Stop> &stops)
{
    std::stable_sort(stops.begin(), stops.end(),
                     [](const Stop &a, const Stop &b) { return a.r.center().y() < b.r.center().y(); });
    QList<Stop> sorted;
    for (qsizetype i = 0; i < stops.size();) {
        qsizetype end = i + 1;
        while (end < stops.size() && sameLine(stops[i].r, stops[end].r)) ++end;
        QList<Stop> line(stops.begin() + i, stops.begin() + end);
        std::stable_sort(line.begin(), line.end(),
                         [](const Stop &a, const Stop &b) { return a.r.left() < b.r.left(); });
        sorted += line;
        i = end;
    }
    stops = sorted;
}

// Lays out pages never shown yet, so their controls have their places.
void layOutHidden(QWidget *w)
{
    if (QLayout *l = w->layout()) l->activate();
    for (QObject *o : w->children())
        if (auto *c = qobject_cast<QWidget *>(o); c && !c->isWindow()) layOutHidden(c);
}

void collectChain(QWidget *container, QList<QWidget *> &out)
{
    QList<Stop> stops, hidden;
    std::function<void(QWidget *)> walk = [&](QWidget *parent) {
        for (QObject *o : parent->children()) {
            auto *w = qobject_cast<QWidget *>(o);
            if (!w || w->isWindow()) continue;
            bool hiddenHere = false;
            for (const QWidget *p = w; p && p != container; p = p->parentWidget()) hiddenHere |= p->isHidden();
            if (auto *stack = qobject_cast<QStackedWidget *>(w)) {
                Stop s{stack, rectIn(stack, container), false, {}};
                for (int i = 0; i < stack->count(); ++i) {
                    QWidget *page = stack->widget(i);
                    if (!page->isVisible()) {
                        page->resize(stack->size());
                        layOutHidden(page);
                    }
                    // A page may itself be a control (a list as a tab's page).
                    if (page->focusPolicy() & Qt::TabFocus) s.pages << page;
                    if (!isCompound(page) && !page->focusProxy()) collectChain(page, s.pages);
                }
                (hiddenHere ? hidden : stops) << s;
                continue;
            }
            // A tab strip's pages are reached through its stack of pages.
            if (qobject_cast<QTabWidget *>(w)) {
                walk(w);
                continue;
            }
            const bool stop = (w->focusPolicy() & Qt::TabFocus) && !qobject_cast<QTabBar *>(w);
            if (stop) (hiddenHere ? hidden : stops) << Stop{w, rectIn(w, container), isPushButton(w), {}};
            if (!isCompound(w) && !w->focusProxy()) walk(w);
        }
    };
    walk(container);
    // Reading order, but buttons above every field (a toolbar over a list)
    // act on the fields: they come after them.
    sortReading(stops);
    QList<Stop> leading;
    while (!stops.isEmpty() && stops.first().button) leading << stops.takeFirst();
    for (const QList<Stop> *part : {&stops, &leading, &hidden})
        for (const Stop &s : *part) {
            if (s.pages.isEmpty() && !qobject_cast<QStackedWidget *>(s.w)) out << s.w;
            else out += s.pages;
        }
}

// A dialog the user may close: Esc closes it.
bool closesOnEscape(const QWidget *window)
{
    if (window->property(kClosesOnEscape).toBool()) return true;
    const Qt::WindowFlags f = window->windowFlags();
    return window->windowType() == Qt::Dialog && (!(f & Qt::CustomizeWindowHint) || (f & Qt::WindowCloseButtonHint));
}

// Sits on a window and acts on the Enter and Esc that reach it unhandled.
class KeyboardFlow : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Hide && o->isWidgetType() && !e->spontaneous()) {
            auto *window = static_cast<QWidget *>(o);
            if (QWidget *f = window->focusWidget(); f && f != window && f->window() == window) lastFocus_ = f;
        }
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
        g_escBack = true;
        FocusPreviousField(from);
        g_escBack = false;
        return true;
    }
    QPointer<QWidget> lastFocus_;  // the field that had the focus when the window hid
};

int normalKey(const QKeyEvent *k) { return k->key() == Qt::Key_Enter ? int(Qt::Key_Return) : k->key(); }

class ReleaseKeys;
// The controls whose windows act on keys at their release, by control.
QMultiHash<const QWidget *, ReleaseKeys *> g_releaseKeys;

// The keys a control's window acts on at their release (one ActsOnRelease).
class ReleaseKeys : public QObject {
public:
    // No keys: every key, its press left to the control (AfterPress).
    ReleaseKeys(QWidget *control, QList<int> keys, std::function<bool()> when)
        : QObject(control), control_(control), keys_(std::move(keys)), when_(std::move(when))
    {
        g_releaseKeys.insert(control, this);
    }
    ~ReleaseKeys() override { g_releaseKeys.remove(control_, this); }
    bool has(int key) const { return keys_.isEmpty() || keys_.contains(key); }
    bool acting() const { return !when_ || when_(); }
    // The control takes the presses itself; only the releases are paired.
    bool leavesPress() const { return keys_.isEmpty(); }

private:
    const QWidget *control_;
    QList<int> keys_;
    std::function<bool()> when_;
};

// How long a release of a held key waits for a press of the same key at the
// same time: the platform sends a held key's repeats as release and press
// pairs, both at one time stamp, and does not always mark them as repeats
// (under X the press may come a moment after its release). Any other input
// that comes first ends the wait at once, so nothing overtakes the release.
constexpr int kRepeatPairMs = 50;

bool isPointerPress(QEvent::Type t)
{
    return t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease || t == QEvent::MouseButtonDblClick;
}

// Pairs each release of a key some window acts on at its release with its
// own press. It sees every key event before any control does, wherever it
// lands: the press of such a key in (or under) its control is swallowed and
// the control noted as the one that took it (the key's hold); any other
// press of the key lets that go. A release reaches the control (and the
// window's action) only when the control took the key's latest press: a press
// that another window or control acted on (a dialog that closed on it, a
// field whose Enter brought the focus here) leaves its release to no one.
//
// A key held down acts once, at its last release. Its repeats - presses and
// releases the platform marks as repeats, and a release followed by a press
// of the same key at the same time stamp, marked or not - belong to the
// hold: a taken hold's repeats reach no one, wherever the focus is by then.
// So the release of a taken press with a time stamp is held back until the
// next input tells what it was: that repeat press drops it, anything else
// (or a moment with nothing) lets it through before it goes on. Events
// without a time stamp (made by the program itself) are never repeats.
// A control that takes the presses itself (ActsOnReleaseAfterPress) gets
// every press, repeats too; only its releases are paired so.
class ReleasePairing : public QObject {
public:
    explicit ReleasePairing(QObject *parent) : QObject(parent)
    {
        wait_.setSingleShot(true);
        wait_.setInterval(kRepeatPairMs);
        connect(&wait_, &QTimer::timeout, this, [this] { letHeldReleaseThrough(); });
    }
    bool holdingRelease() const { return bool(held_); }

    bool eventFilter(QObject *o, QEvent *e) override
    {
        const QEvent::Type t = e->type();
        const bool keyEvent = t == QEvent::KeyPress || t == QEvent::KeyRelease || t == QEvent::ShortcutOverride;
        if (held_ && e != delivering_ && (keyEvent || isPointerPress(t)) && !endsHeldRelease(e))
            letHeldReleaseThrough();
        if (!keyEvent || !o->isWidgetType()) return QObject::eventFilter(o, e);
        auto *k = static_cast<QKeyEvent *>(e);
        const int key = normalKey(k);
        const quint64 time = k->timestamp();
        auto *w = static_cast<QWidget *>(o);
        const QWidget *control = actingControl(w, key);
        const auto hold = holds_.find(key);
        if (t == QEvent::KeyRelease) {
            // A release let through and met again on its way up to the
            // parents of where it landed is still its own press's.
            const bool onItsWay =
                matched_ == e && matchedKey_ == key && passedAt_ && w != passedAt_ && w->isAncestorOf(passedAt_);
            if (onItsWay) return QObject::eventFilter(o, e);
            if (e != delivering_) {
                lastReleaseKey_ = key;
                lastReleaseTime_ = time;
            }
            if (hold == holds_.end()) return control ? true : QObject::eventFilter(o, e);
            // A taken hold's repeated releases, or any after the one let
            // through, are no one's.
            if (k->isAutoRepeat() || hold->done || hold->control != control) return true;
            if (time != 0 && e != delivering_) {
                held_.emplace(HeldRelease{key, w, time, k->modifiers(), k->text(), k->nativeScanCode(),
                                          k->nativeVirtualKey(), k->nativeModifiers()});
                wait_.start();
                return true;
            }
            hold->done = true;
            matched_ = e;
            matchedKey_ = key;
            passedAt_ = w;
            return QObject::eventFilter(o, e);
        }
        // The press that follows a held-back release at its time stamp: the
        // key is held, and the release was a repeat's.
        if (held_ && endsHeldRelease(e)) {
            if (t == QEvent::KeyPress) {
                held_.reset();
                wait_.stop();
            }
            return repeatOfHold(key, o, e);
        }
        const bool repeat = k->isAutoRepeat() || (time != 0 && key == lastReleaseKey_ && time == lastReleaseTime_);
        if (repeat && hold != holds_.end()) return repeatOfHold(key, o, e);
        const ReleaseKeys *acting = control ? actingNow(control, key) : nullptr;
        const bool swallow = acting && !acting->leavesPress();
        if (t == QEvent::ShortcutOverride) return swallow ? swallowed(e) : QObject::eventFilter(o, e);
        // A held key repeats its press where the focus is now: it is still
        // the first press's, taken or not where that one landed.
        if (repeat) return swallow || QObject::eventFilter(o, e);
        matched_ = nullptr;
        holds_.remove(key);
        if (!acting) return QObject::eventFilter(o, e);
        holds_.insert(key, Hold{control, false, !swallow});
        return swallow || QObject::eventFilter(o, e);
    }

private:
    // The press (or its shortcut override) of the held-back release's key at its time stamp.
    bool endsHeldRelease(const QEvent *e) const
    {
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::ShortcutOverride) return false;
        const auto *k = static_cast<const QKeyEvent *>(e);
        return normalKey(k) == held_->key && k->timestamp() == held_->time;
    }
    // Swallows a key event; an accepted shortcut override keeps a shortcut
    // of the key from firing.
    static bool swallowed(QEvent *e)
    {
        if (e->type() == QEvent::ShortcutOverride) e->accept();
        return true;
    }
    // The press of a held key's repeat: swallowed, unless the control takes
    // the presses itself. Then it goes on, and the release after it acts
    // again even if one was let through already (its press came late): the
    // window acts on what the repeats left.
    bool repeatOfHold(int key, QObject *o, QEvent *e)
    {
        const auto hold = holds_.find(key);
        if (hold == holds_.end() || !hold->leavesPress) return swallowed(e);
        hold->done = false;
        return QObject::eventFilter(o, e);
    }
    void letHeldReleaseThrough()
    {
        wait_.stop();
        if (!held_) return;
        const HeldRelease r = *held_;
        held_.reset();
        if (!r.to) return;
        QKeyEvent release(QEvent::KeyRelease, r.key, r.modifiers, r.nativeScanCode, r.nativeVirtualKey,
                          r.nativeModifiers, r.text);
        release.setTimestamp(r.time);
        const QEvent *outer = delivering_;
        delivering_ = &release;
        QCoreApplication::sendEvent(r.to, &release);
        delivering_ = outer;
    }
    // The control, `w` or one of its parents in its window, whose window acts
    // on `key` at its release.
    static const QWidget *actingControl(const QWidget *w, int key)
    {
        for (; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
            const auto [from, to] = g_releaseKeys.equal_range(w);
            for (auto it = from; it != to; ++it)
                if ((*it)->has(key)) return w;
        }
        return nullptr;
    }
    static const ReleaseKeys *actingNow(const QWidget *control, int key)
    {
        const auto [from, to] = g_releaseKeys.equal_range(control);
        for (auto it = from; it != to; ++it)
            if ((*it)->has(key) && (*it)->acting()) return *it;
        return nullptr;
    }

    // A key's latest press that a control took, until the key's next press.
    struct Hold {
        QPointer<const QWidget> control;
        bool done;         // its release reached the control
        bool leavesPress;  // the press (and its repeats) went on to the control
    };
    // A release held back to see whether the press of a repeat follows it.
    struct HeldRelease {
        int key;
        QPointer<QWidget> to;  // where it landed
        quint64 time;
        Qt::KeyboardModifiers modifiers;
        QString text;
        quint32 nativeScanCode, nativeVirtualKey, nativeModifiers;
    };
    QHash<int, Hold> holds_;  // by key
    std::optional<HeldRelease> held_;
    QTimer wait_;
    const QEvent *delivering_ = nullptr;  // the held-back release being let through
    int lastReleaseKey_ = 0;              // the latest release of any key, and its time stamp
    quint64 lastReleaseTime_ = 0;
    const QEvent *matched_ = nullptr;  // the release last let through, until the next press
    int matchedKey_ = 0;
    QPointer<QWidget> passedAt_;  // where it was let through last
};

QPointer<ReleasePairing> g_pairing;

// A window's action at the release of a key in a control (OnRelease).
class ReleaseAction : public QObject {
public:
    ReleaseAction(QObject *control, int key, std::function<void()> action)
        : QObject(control), key_(key), action_(std::move(action))
    {}
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::KeyRelease || normalKey(static_cast<QKeyEvent *>(e)) != key_)
            return QObject::eventFilter(o, e);
        action_();
        return true;
    }

private:
    int key_;
    std::function<void()> action_;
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

void InstallKeyboardFlow(QWidget *window)
{
    auto *flow = new KeyboardFlow(window);
    flow->setObjectName(QStringLiteral("tvKeyboardFlow"));
    window->installEventFilter(flow);
}

void CloseOnEscape(QWidget *window) { window->setProperty(kClosesOnEscape, true); }

QWidget *LastFocusedField(const QWidget *window)
{
    for (QObject *o : window->children())
        if (o->objectName() == QLatin1String("tvKeyboardFlow")) return static_cast<KeyboardFlow *>(o)->lastFocus_;
    return nullptr;
}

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

void ActsOnRelease(QWidget *control, QList<int> keys, std::function<bool()> when)
{
    for (int &k : keys)
        if (k == Qt::Key_Enter) k = Qt::Key_Return;
    if (!g_pairing) {
        g_pairing = new ReleasePairing(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(g_pairing);
        // A key typed ahead, held for a window still opening, is paired
        // where it is given, in its turn: a press the pairing took from the
        // window behind would act there, out of order.
        KeysRouteFirst();
    }
    new ReleaseKeys(control, std::move(keys), std::move(when));
}

void ActsOnReleaseAfterPress(QWidget *control) { ActsOnRelease(control, {}); }

void OnRelease(QWidget *control, int key, std::function<void()> action)
{
    ActsOnRelease(control, {key});
    control->installEventFilter(
        new ReleaseAction(control, key == Qt::Key_Enter ? int(Qt::Key_Return) : key, std::move(action)));
}

bool ReleaseHeldBack() { return g_pairing && g_pairing->holdingRelease(); }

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

bool MovingBackByEscape() { return g_escBack; }

void CheckEvenUntouched(QWidget *box) { box->setProperty("tvCheckUntouched", true); }

void ArrangeTabOrder(QWidget *window)
{
    QList<QWidget *> chain;
    collectChain(window, chain);
    if (chain.isEmpty()) return;
    // The chain is a ring through the window: the first field goes right after
    // the window, so that Tab from the window's start reads in order too (Qt
    // orders only controls that take the focus, and the window takes none).
    const Qt::FocusPolicy policy = window->focusPolicy();
    window->setFocusPolicy(Qt::TabFocus);
    QWidget::setTabOrder(window, chain.first());
    window->setFocusPolicy(policy);
    for (qsizetype i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void KeepOwnTabOrder(QWidget *window) { window->setProperty(kOwnTabOrder, true); }

bool ArrangesTabOrder(const QWidget *window) { return !window->property(kOwnTabOrder).toBool(); }

void TabLeavesGrids(QWidget *window)
{
    for (QAbstractItemView *grid : window->findChildren<QAbstractItemView *>()) grid->setTabKeyNavigation(false);
}

bool ReadsBefore(const QWidget *a, const QWidget *b, const QWidget *within)
{
    return readsBefore(rectIn(a, within), rectIn(b, within));
}

void BoxesOfOption(QAbstractButton *option, const QList<QWidget *> &boxes)
{
    const auto follow = [option, boxes] {
        for (QWidget *box : boxes) box->setEnabled(option->isChecked());
    };
    QObject::connect(option, &QAbstractButton::toggled, option, follow);
    follow();
}

void KeepSearchButtonsOutOfTabChain(QWidget *window)
{
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>())
        if (b->text() == QLatin1String("...")) b->setFocusPolicy(Qt::NoFocus);
}

}  // namespace tv::ui
