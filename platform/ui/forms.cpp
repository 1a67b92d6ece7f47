#include "platform/ui/forms.h"

#include "platform/ui/entryfields.h"
#include "platform/ui/textentry.h"
#include "platform/ui/typeahead.h"
#include "platform/ui/windowrules.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWindow>

namespace tv::ui {

namespace {
// The last of our windows that lost activation: activation coming back from a
// message box or input dialog does not count as coming from another window.
QPointer<QWidget> g_lastDeactivated;

// Set on a window while its onClose runs (asking whether it may close).
const char *const kAsking = "tvAskingToClose";

// Refuses a close that reaches a window while it is asking whether to close
// (the title bar's button, pressed behind the question): Qt would take such a
// window off the screen without a close event, and with it the clerk's way
// back, whatever the answer. The question already decides the close.
class CloseWhileAsking : public QObject {
public:
    CloseWhileAsking(QWindow *handle, QWidget *form) : QObject(handle), form_(form) {}
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Close && form_ && form_->property(kAsking).toBool()) {
            e->ignore();
            return true;
        }
        return QObject::eventFilter(o, e);
    }

private:
    QPointer<QWidget> form_;
};

class KeyFilterObject : public QObject {
public:
    KeyFilterObject(QObject *parent, KeyFilter f) : QObject(parent), f_(std::move(f)) {}
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress) return QObject::eventFilter(o, e);
        auto *ke = static_cast<QKeyEvent *>(e);
        // Tab moves between fields; it never reaches a key filter.
        if (ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab) return false;
        int code = 0;
        if (ke->key() == Qt::Key_Backspace) code = 8;
        else if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) code = 13;
        else if (ke->key() == Qt::Key_Escape) code = 27;
        else if (!ke->text().isEmpty()) code = ke->text().at(0).unicode();
        else return false;  // navigation and function keys pass
        if (ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
        const int before = code;
        f_(code);
        // A dropped Enter or Esc is only kept from being typed: the window's
        // keyboard flow still gets it.
        if (before == 13 || before == 27) return false;
        if (code == 0) return true;
        if (code != before && code > 31) {
            QKeyEvent changed(QEvent::KeyPress, ke->key(), ke->modifiers(), QString(QChar(code)));
            QCoreApplication::sendEvent(o, &changed);
            return true;
        }
        return false;
    }

private:
    KeyFilter f_;
};

class KeyHandlerObject : public QObject {
public:
    KeyHandlerObject(QObject *parent, Qt::Key key, std::function<void()> h)
        : QObject(parent), key_(key), h_(std::move(h))
    {}
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress) {
            const int pressed = static_cast<QKeyEvent *>(e)->key();
            // The keypad's Enter is Enter too.
            if (pressed == key_ || (key_ == Qt::Key_Return && pressed == Qt::Key_Enter)) {
                h_();
                return true;
            }
        }
        return QObject::eventFilter(o, e);
    }

private:
    Qt::Key key_;
    std::function<void()> h_;
};
class SelectAllObject : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        auto *edit = qobject_cast<QLineEdit *>(o);
        if (!edit) return QObject::eventFilter(o, e);
        if (e->type() == QEvent::KeyPress && !edit->window()->isActiveWindow()) {
            // Typed ahead, before the window system gave (or gave back) the
            // window the keyboard.
            typedAhead_ = true;
        } else if (e->type() == QEvent::FocusIn) {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(e)->reason();
            // What was typed ahead into the box stays as typed when the window
            // gets the keyboard: selected, the next key would replace it.
            const bool keepTyped = typedAhead_ && reason == Qt::ActiveWindowFocusReason;
            typedAhead_ = false;
            if (!keepTyped) {
                edit->selectAll();
                // Again after the mouse click that gave the focus, which places the cursor.
                if (reason == Qt::MouseFocusReason) QTimer::singleShot(0, edit, &QLineEdit::selectAll);
            }
        }
        return QObject::eventFilter(o, e);
    }

private:
    bool typedAhead_ = false;
};

const char *const kSelectTextOnFocus = "tvSelectTextOnFocus";

void selectTextInBoxes(QWidget *window)
{
    if (!window->property(kSelectTextOnFocus).toBool()) return;
    for (QLineEdit *e : window->findChildren<QLineEdit *>())
        // The inner box of a date or number picker and a combo box's keep their own ways.
        // (and a masked date box, which selects its typing form itself).
        if (!qobject_cast<QAbstractSpinBox *>(e->parentWidget()) && !qobject_cast<QComboBox *>(e->parentWidget())
            && !qobject_cast<DateBox *>(e))
            SelectAllOnFocus(e);
}
}  // namespace

Form::Form(const QString &name, QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(name);
    setAttribute(Qt::WA_DeleteOnClose, false);
    InstallKeyboardFlow(this);
}

void Form::setVisible(bool visible)
{
    if (visible && !isVisible()) {
        KeepSearchButtonsOutOfTabChain(this);
        TabLeavesGrids(this);
        PlaceWindow(this);
    }
    QWidget::setVisible(visible);
}

void Form::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::ActivationChange) {
        if (isActiveWindow()) {
            QWidget *from = g_lastDeactivated;
            if (from && from != this && !qobject_cast<QMessageBox *>(from) && qobject_cast<Form *>(from))
                Q_EMIT activated();
        } else {
            g_lastDeactivated = this;
        }
    }
    QWidget::changeEvent(e);
}

void Form::showEvent(QShowEvent *e)
{
    GuardTextEntry(this);
    QWidget::showEvent(e);
    // The native window may be new at each showing: one guard on each.
    if (QWindow *handle = windowHandle(); handle && !handle->findChild<CloseWhileAsking *>())
        handle->installEventFilter(new CloseWhileAsking(handle, this));
    if (e->spontaneous()) return;
    selectTextInBoxes(this);
    onShow();
    // After onShow, which fills lists and shows the controls of the window's
    // state: what it filled shows whole, and Tab reads in order.
    PlaceWindow(this);
    if (ArrangesTabOrder(this)) {
        ArrangeTabOrder(this);
        // Again after what onShow left for the event loop (a grid filled
        // later moves its inner parts in the chain).
        QTimer::singleShot(0, this, [this] {
            if (isVisible()) ArrangeTabOrder(this);
        });
    }
}

void Form::closeEvent(QCloseEvent *e)
{
    setProperty(kAsking, true);
    const bool closes = onClose();
    setProperty(kAsking, false);
    if (!closes) {
        e->ignore();
        return;
    }
    e->accept();
    Q_EMIT closed();
}

void EnterMovesNext(const QList<QWidget *> &fields, bool escMovesBack)
{
    for (int i = 0; i < fields.size(); ++i) {
        QWidget *next = fields.value(i + 1);
        QWidget *prev = i > 0 ? fields[i - 1] : nullptr;
        if (next) OnKey(fields[i], Qt::Key_Return, [next] { next->setFocus(Qt::TabFocusReason); });
        if (prev && escMovesBack) OnKey(fields[i], Qt::Key_Escape, [prev] { prev->setFocus(Qt::BacktabFocusReason); });
    }
}

void InstallKeyFilter(QWidget *edit, KeyFilter filter)
{
    edit->installEventFilter(new KeyFilterObject(edit, std::move(filter)));
}

void OnKey(QWidget *w, Qt::Key key, std::function<void()> handler)
{
    w->installEventFilter(new KeyHandlerObject(w, key, std::move(handler)));
}

void ShowAgain(QWidget *window)
{
    QPointer<QWidget> field = window->focusWidget();
    if (QWidget *last = LastFocusedField(window); last && !window->isVisible()) field = last;
    QPointer<QWidget> w(window);
    auto bringBack = [w, field] {
        if (!w || !w->isVisible()) return;
        w->raise();
        w->activateWindow();
        if (field && field != w && field->isVisible() && field->isEnabled())
            field->setFocus(Qt::ActiveWindowFocusReason);
    };
    // Keys typed after the window above closed are for this one.
    KeysFor(window);
    window->show();
    bringBack();
    // Again once the window above has gone: its hiding may take the
    // activation away after this one.
    QTimer::singleShot(0, window, bringBack);
}

void OpenFromMenu(QWidget *menu, Form *window)
{
    if (menu) menu->hide();
    if (menu) {
        QPointer<QWidget> m(menu);
        QObject::connect(
            window, &Form::closed, window,
            [m] {
                if (m) ShowAgain(m);
            },
            Qt::SingleShotConnection);
    }
    // Every opening starts as the first one: the field the window held when
    // it closed (its exit button, as often as not) is forgotten, and where
    // its opening puts no focus, the first field takes it.
    if (!window->isVisible())
        if (QWidget *held = window->focusWidget(); held && held != window) held->clearFocus();
    // Keys typed ahead while it opens are for it, not for the menu.
    KeysFor(window, menu);
    window->show();
    if (QWidget *held = window->focusWidget(); !held || held == window)
        if (QWidget *first = NextField(window)) first->setFocus(Qt::TabFocusReason);
    window->raise();
    window->activateWindow();
}

void OpenDialog(QWidget *opener, Form *dialog)
{
    QPointer<QWidget> o(opener);
    // Disabling the opener takes the focus from its field: it gets it back.
    QPointer<QWidget> field(opener ? opener->window()->focusWidget() : nullptr);
    if (opener) opener->setEnabled(false);
    // Keys typed ahead while the dialog opens are for it, and the opener
    // under it takes none; once it closes, those typed next are the opener's.
    KeysFor(dialog, opener ? opener->window() : nullptr);
    // One closing re-enables the opener; the connection goes with the dialog
    // when it never closes.
    QPointer<QWidget> d(dialog);
    QObject::connect(
        dialog, &Form::closed, dialog,
        [o, field, d] {
            if (!o) return;
            KeysFor(o->window(), d);
            o->setEnabled(true);
            // After the opener's own handlers of this closing: one that puts
            // the focus somewhere (and acts on it or not) goes first. And
            // once the dialog is off the screen: asked while it is still
            // there, the window manager hands the keyboard over twice (to
            // the opener, away from it as the dialog goes, back again). Not
            // when a window opened over it meanwhile: that one has the keys.
            QTimer::singleShot(0, o, [o, field] {
                if (!o || KeysTarget() != o->window()) return;
                o->activateWindow();
                if (field && !o->window()->focusWidget() && field->isVisible() && field->isEnabled())
                    field->setFocus(Qt::ActiveWindowFocusReason);
            });
        },
        Qt::SingleShotConnection);
    if (opener) PlaceOver(dialog, opener->window());
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

void SelectAllOnFocus(QLineEdit *edit)
{
    static const char *const kSelects = "tvSelectsOnFocus";
    if (edit->property(kSelects).toBool()) return;
    edit->setProperty(kSelects, true);
    edit->installEventFilter(new SelectAllObject(edit));
}

void SelectTextOnFocus(QWidget *window)
{
    window->setProperty(kSelectTextOnFocus, true);
    if (window->isVisible()) selectTextInBoxes(window);
}

void ProcessEvents() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

}  // namespace tv::ui
