#include "platform/ui/entryfields.h"

#include "platform/format/format.h"
#include "platform/ui/forms.h"
#include "platform/ui/messages.h"
#include "platform/ui/windowrules.h"

#include <QFocusEvent>
#include <QTimer>

namespace tv::ui {

namespace {
const QString kMask = QStringLiteral("99-99-9999;_");
const QString kTyped = QStringLiteral("dd-MM-yyyy");
// Set on a box once a leave check watches it.
const char *const kChecked = "tvLeaveChecked";

// "16-03-2026" (two digits of the year will do: "16-03-26"), or the shown
// form "16-Mar-2026".
QDate parseDate(const QString &text)
{
    QString t = text.trimmed();
    while (t.endsWith(u'_')) t.chop(1);  // the mask's blanks after a short year
    return fmt::ParseDate(t);
}
}  // namespace

DateBox::DateBox(QWidget *parent) : QLineEdit(parent) { showDisplay(); }

QDate DateBox::date() const { return parseDate(text()); }

void DateBox::setDate(const QDate &d)
{
    if (hasFocus()) {
        setInputMask(kMask);
        setText(d.toString(kTyped));
    } else {
        setInputMask(QString());
        setText(d.toString(kTyped));
        showDisplay();
    }
}

void DateBox::showTyping()
{
    const QDate d = date();
    const QString typed = d.isValid() ? d.toString(kTyped) : text();
    setInputMask(kMask);
    setText(typed);
}

void DateBox::showDisplay()
{
    const QDate d = date();
    if (!d.isValid()) return;  // what is no date stays as typed
    setInputMask(QString());
    setText(fmt::FormatDate(d, QStringLiteral("dd-MMM-yyyy")));
}

void DateBox::focusInEvent(QFocusEvent *e)
{
    showTyping();
    QLineEdit::focusInEvent(e);
    // Deferred, so a mouse click that gives the focus does not undo it.
    QTimer::singleShot(0, this, &QLineEdit::selectAll);
}

void DateBox::focusOutEvent(QFocusEvent *e)
{
    QLineEdit::focusOutEvent(e);
    if (!hasFocus()) showDisplay();
}

void DateBox::showEvent(QShowEvent *e)
{
    QLineEdit::showEvent(e);
    if (property(kChecked).toBool()) return;
    // The window's own leave checks, so that moving back into this box does
    // not check the box the focus was going to.
    QWidget *w = window();
    LeaveChecks *checks = nullptr;
    for (QObject *o : w->children())
        if ((checks = dynamic_cast<LeaveChecks *>(o))) break;
    if (!checks) checks = new LeaveChecks(w);
    checks->add(this, [this] {
        if (date().isValid()) return true;
        MsgBox(window(), QStringLiteral("INGRESE UNA FECHA VALIDA"));
        return false;
    });
}

LeaveChecks::LeaveChecks(QWidget *window) : QObject(window), window_(window) {}

void LeaveChecks::add(QWidget *box, std::function<bool()> check)
{
    box->setProperty(kChecked, true);
    checks_.insert(box, std::move(check));
    box->installEventFilter(this);
}

void LeaveChecks::addLookUp(QLineEdit *box, std::function<bool()> lookUp, QWidget *next, bool emptyLeaves)
{
    const auto found = [box, lookUp = std::move(lookUp)](bool emptyPasses) {
        if (lookUp() || (emptyPasses && box->text().isEmpty())) return true;
        box->selectAll();
        return false;
    };
    add(box, [found, emptyLeaves] { return found(emptyLeaves); });
    OnKey(box, Qt::Key_Return, [this, box, found, next] {
        if (!found(false)) return;
        if (QWidget *to = next ? next : NextField(box)) moveFocus(to);
    });
}

void LeaveChecks::moveFocus(QWidget *box)
{
    const bool was = busy_;
    busy_ = true;
    box->setFocus(Qt::OtherFocusReason);
    busy_ = was;
}

namespace {
// What the clerk did in the focused box: kept on the box itself.
const char *const kTouched = "tvTouched";
const char *const kEntered = "tvEnteredText";

QString textOf(const QObject *box)
{
    if (auto *e = qobject_cast<const QLineEdit *>(box)) return e->text();
    return box->property("text").toString();
}
}  // namespace

bool LeaveChecks::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        const Qt::FocusReason r = static_cast<QFocusEvent *>(event)->reason();
        // Coming back to the window or from a popup keeps what the box had.
        if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason) {
            watched->setProperty(kTouched, false);
            watched->setProperty(kEntered, textOf(watched));
        }
    } else if (event->type() == QEvent::KeyPress || event->type() == QEvent::InputMethod) {
        watched->setProperty(kTouched, true);
    }
    if (event->type() == QEvent::FocusOut && !busy_ && window_->isEnabled() && window_->isVisible()) {
        const Qt::FocusReason r = static_cast<QFocusEvent *>(event)->reason();
        const auto it = checks_.constFind(watched);
        const QVariant entered = watched->property(kEntered);
        const bool touched = watched->property(kTouched).toBool() || !entered.isValid()
                             || textOf(watched) != entered.toString() || watched->property("tvCheckUntouched").toBool();
        // A box hidden with its tab page is not left by the user.
        if (it != checks_.constEnd() && r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason
            && static_cast<QWidget *>(watched)->isVisible() && touched && !MovingBackByEscape()) {
            busy_ = true;
            const bool ok = (*it)();
            if (!ok) static_cast<QWidget *>(watched)->setFocus(Qt::OtherFocusReason);
            busy_ = false;
            if (!ok) watched->setProperty(kTouched, true);  // refused: leaving again checks again
            if (!ok) return true;                           // the box keeps the focus: it never lost it
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace tv::ui
