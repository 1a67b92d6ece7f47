#pragma once
// The date picker of the windows: a date without time, shown "dd-MMM-yyyy"
// with Spanish month abbreviations (16-Mar-2026), or in the short form
// "dd/MM/yyyy", with a drop-down calendar.
//
// The clerk types a date whole, as in a text box: in the form the picker
// shows, as "dd/MM/yyyy" or as "dd/MM/yy" (month abbreviations in any letter
// case). Entering the picker selects its whole text; the arrow keys Up and
// Down step the day, month or year under the cursor. Tab and Enter leave it
// for the next field, Shift+Tab for the previous one. A text that is no date
// (impossible or partial) is never replaced by another date: leaving the
// picker or pressing Enter in it shows a message and the picker keeps the
// focus.
#include <QDateEdit>

namespace tv::ui {

class DatePicker : public QDateEdit {
    Q_OBJECT
public:
    enum class Form {
        Display,  ///< "16-Mar-2026"
        Short,    ///< "16/03/2026", the workstation's short date form
    };
    explicit DatePicker(QWidget *parent = nullptr, Form form = Form::Display);

    /// The message shown when the typed text is no date (a window's own text).
    void setRefusal(const QString &message) { refusal_ = message; }
    /// The message shown unless a window gives its own.
    static QString defaultRefusal();

protected:
    QString textFromDateTime(const QDateTime &dt) const override;
    QDateTime dateTimeFromText(const QString &text) const override;
    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;
    void stepBy(int steps) override;
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    bool focusNextPrevChild(bool next) override;

private:
    /// False (after the message) when the text is no date.
    bool accepts();
    Form form_;
    QString refusal_;
    bool refusing_ = false;
};

}  // namespace tv::ui
