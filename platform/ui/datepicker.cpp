#include "platform/ui/datepicker.h"

#include "platform/format/format.h"
#include "platform/ui/messages.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace tv::ui {

namespace {
// What may stand in the box while a date is being typed.
bool mayBecomeDate(const QString &text)
{
    static const QRegularExpression typing(u"^[0-9A-Za-z/\\- ]{0,11}$"_s);
    return typing.match(text).hasMatch();
}

// The part of the date under the cursor: 0 day, 1 month, 2 year.
int partAt(const QString &text, int pos)
{
    int part = 0;
    for (int i = 0; i < pos && i < text.size(); ++i)
        if (text[i] == u'-' || text[i] == u'/') ++part;
    return std::min(part, 2);
}
}  // namespace

DatePicker::DatePicker(QWidget *parent, Form form) : QDateEdit(parent), form_(form)
{
    setDisplayFormat(form == Form::Short ? u"dd/MM/yyyy"_s : u"dd-MMM-yyyy"_s);
    setCalendarPopup(true);
    setLocale(QLocale(QLocale::Spanish, QLocale::Guatemala));
    // The date is read when the clerk is done typing, never from half a date.
    setKeyboardTracking(false);
    // The box is edited as a text: the cursor does not jump between sections.
    disconnect(lineEdit(), &QLineEdit::cursorPositionChanged, this, nullptr);
}

// The text the entry windows give a date that is no date.
QString DatePicker::defaultRefusal() { return u"INGRESE UNA FECHA VALIDA"_s; }

QString DatePicker::textFromDateTime(const QDateTime &dt) const
{
    return form_ == Form::Short ? fmt::ShortDateText(dt.date()) : fmt::FormatDate(dt.date());
}

QDateTime DatePicker::dateTimeFromText(const QString &text) const
{
    const QDate d = fmt::ParseDate(text);
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : dateTime();
}

QValidator::State DatePicker::validate(QString &input, int &) const
{
    const QDate d = fmt::ParseDate(input);
    if (d.isValid() && d >= minimumDate() && d <= maximumDate()) return QValidator::Acceptable;
    return mayBecomeDate(input) ? QValidator::Intermediate : QValidator::Invalid;
}

// A text that is no date stays as typed (the base class would make one up).
void DatePicker::fixup(QString &) const {}

void DatePicker::stepBy(int steps)
{
    const QString text = lineEdit()->text();
    const int pos = lineEdit()->cursorPosition();
    const QDate d = fmt::ParseDate(text).isValid() ? fmt::ParseDate(text) : date();
    const int part = partAt(text, pos);
    setDate(part == 0 ? d.addDays(steps) : part == 1 ? d.addMonths(steps) : d.addYears(steps));
    // The same part stays under the cursor and selected.
    const QString now = lineEdit()->text();
    int start = 0;
    for (int i = 0, seen = 0; i < now.size() && seen < part; ++i)
        if (now[i] == u'-' || now[i] == u'/') {
            ++seen;
            start = i + 1;
        }
    int end = start;
    while (end < now.size() && now[end] != u'-' && now[end] != u'/') ++end;
    lineEdit()->setSelection(start, end - start);
}

QAbstractSpinBox::StepEnabled DatePicker::stepEnabled() const
{
    return isReadOnly() ? StepNone : StepUpEnabled | StepDownEnabled;
}

void DatePicker::keyPressEvent(QKeyEvent *e)
{
    const int key = e->key();
    // Alt+Down, Alt+Up and F4 open the calendar.
    if (key == Qt::Key_F4 || ((key == Qt::Key_Down || key == Qt::Key_Up) && (e->modifiers() & Qt::AltModifier))) {
        QDateEdit::keyPressEvent(e);
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (!isReadOnly() && !accepts()) {
            e->accept();
            return;
        }
    }
    // Typed as in a text box: the base picker's sections would scatter it.
    QAbstractSpinBox::keyPressEvent(e);
}

void DatePicker::focusInEvent(QFocusEvent *e)
{
    QDateEdit::focusInEvent(e);
    lineEdit()->selectAll();
    // Again after a mouse click that gave the focus.
    if (e->reason() == Qt::MouseFocusReason) QTimer::singleShot(0, lineEdit(), &QLineEdit::selectAll);
}

void DatePicker::focusOutEvent(QFocusEvent *e)
{
    // Leaving for a message box, a popup or another program is no leaving.
    const Qt::FocusReason r = e->reason();
    const bool leaving = r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason && isVisible()
                         && window()->isVisible() && window()->isEnabled() && !isReadOnly();
    if (leaving && !refusing_ && !accepts()) {
        setFocus(Qt::OtherFocusReason);
        lineEdit()->selectAll();
        return;
    }
    QDateEdit::focusOutEvent(e);
}

bool DatePicker::focusNextPrevChild(bool next)
{
    // Tab goes to the next field, not to the next part of the date.
    return QWidget::focusNextPrevChild(next);
}

bool DatePicker::accepts()
{
    QString text = lineEdit()->text();
    int pos = 0;
    if (validate(text, pos) == QValidator::Acceptable) return true;
    refusing_ = true;
    MsgBox(this, refusal_.isEmpty() ? defaultRefusal() : refusal_, Buttons::Ok, Icon::Exclamation);
    refusing_ = false;
    return false;
}

}  // namespace tv::ui
