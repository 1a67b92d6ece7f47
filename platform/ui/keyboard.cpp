#include "platform/ui/keyboard.h"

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
    ReleaseKeys(QWidget *control, QList<int> keys, std::function<bool()> when)
        : QObject(control), control_(control), keys_(std::move(keys)), when_(std::move(when))
    {
        g_releaseKeys.insert(control, this);
    }
    ~ReleaseKeys() override { g_releaseKeys.remove(control_, this); }
    bool has(int key) const { return keys_.contains(key); }
    bool acting() const { return !when_ || when_(); }

private:
    const QWidget *control_;
    QList<int> keys_;
    std::function<bool()> when_;
};

// Pairs each release of a key some window acts on at its release with its
// own press. It sees every key event before any control does, wherever it
// lands: the press of such a key in (or under) its control is swallowed and
// the control noted as the one that took it; any other press of the key lets
// that go. A release reaches the control (and the window's action) only when
// the control took the key's latest press: a press that another window or
// control acted on (a dialog that closed on it, a field whose Enter brought
// the focus here) leaves its release to no one, and nothing is carried over
// to the next key, wherever a release lands or however long the key is held.
class ReleasePairing : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        const QEvent::Type t = e->type();
        if ((t != QEvent::KeyPress && t != QEvent::KeyRelease && t != QEvent::ShortcutOverride) || !o->isWidgetType())
            return QObject::eventFilter(o, e);
        auto *k = static_cast<QKeyEvent *>(e);
        const int key = normalKey(k);
        const QWidget *control = actingControl(static_cast<QWidget *>(o), key);
        if (t == QEvent::KeyRelease) {
            if (!control) return QObject::eventFilter(o, e);
            auto *w = static_cast<QWidget *>(o);
            // A release let through and met again on its way up to the
            // parents of where it landed is still its own press's.
            const bool onItsWay =
                matched_ == e && matchedKey_ == key && passedAt_ && w != passedAt_ && w->isAncestorOf(passedAt_);
            if (taker_.value(key) != control && !onItsWay) return true;
            // A held key's repeated releases leave the press taken for its last one.
            if (!k->isAutoRepeat()) {
                taker_.remove(key);
                matched_ = e;
                matchedKey_ = key;
                passedAt_ = w;
            }
            return QObject::eventFilter(o, e);
        }
        const bool swallow = control && actingNow(control, key);
        if (t == QEvent::ShortcutOverride) {
            // An accepted override keeps a shortcut of the key from firing.
            if (!swallow) return QObject::eventFilter(o, e);
            e->accept();
            return true;
        }
        // A held key repeats its press where the focus is now: it is still
        // the first press's, taken or not where that one landed.
        if (k->isAutoRepeat()) return swallow || QObject::eventFilter(o, e);
        matched_ = nullptr;
        if (!swallow) {
            taker_.remove(key);
            return QObject::eventFilter(o, e);
        }
        taker_.insert(key, control);
        return true;
    }

private:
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
    static bool actingNow(const QWidget *control, int key)
    {
        const auto [from, to] = g_releaseKeys.equal_range(control);
        for (auto it = from; it != to; ++it)
            if ((*it)->has(key) && (*it)->acting()) return true;
        return false;
    }

    QHash<int, QPointer<const QWidget>> taker_;  // by key: the control that took its latest press
    const QEvent *matched_ = nullptr;            // the release last let through, until the next press
    int matchedKey_ = 0;
    QPointer<QWidget> passedAt_;  // where it was let through last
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
    static QPointer<ReleasePairing> pairing;
    if (!pairing) {
        pairing = new ReleasePairing(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(pairing);
    }
    new ReleaseKeys(control, std::move(keys), std::move(when));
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
