#pragma once
// Controls the receivable entry windows share: the masked date box, and the
// check a box runs when the focus leaves it (a failure keeps the focus there).
#include <QDate>
#include <QHash>
#include <QLineEdit>
#include <functional>
#include <initializer_list>
#include <utility>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;

namespace tv::receivables {

/// A date typed as day, month and year ("##-##-####"); while it does not have
/// the focus a valid date is shown "dd-MMM-yyyy". Entering it selects its
/// whole text. It may hold text that is no date at all.
class DateBox : public QLineEdit {
    Q_OBJECT
public:
    explicit DateBox(QWidget *parent = nullptr);
    /// The date the box holds; invalid when its text is not a date.
    QDate date() const;
    /// Shows `d` (focused: "dd-mm-yyyy").
    void setDate(const QDate &d);

protected:
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    void showTyping();
    void showDisplay();
};

/// Runs a box's check when the focus leaves it for another control of its
/// window (not when the window loses activation, a message box comes up, the
/// window is disabled, or the box is hidden with its tab page). A failing
/// check puts the focus back in the box; the control the focus was going to
/// is not checked meanwhile.
class LeaveChecks : public QObject {
public:
    explicit LeaveChecks(QWidget *window);
    /// `check` returns false when the box refuses its content.
    void add(QWidget *box, std::function<bool()> check);
    /// Puts the focus in `box` for the program (after clearing the window,
    /// say): the box left is not checked.
    void moveFocus(QWidget *box);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *window_;
    QHash<QObject *, std::function<bool()>> checks_;
    bool busy_ = false;
};

/// The big title line over an entry window's fields.
QLabel *TitleLine(QWidget *parent, const char *name, const QString &text);
/// Labels in the first column, their fields in the second, one row each.
QGridLayout *FieldGrid(QWidget *parent, std::initializer_list<std::pair<const char *, QWidget *>> fields);
/// The buttons below an entry, right-aligned. A click does not take the focus
/// from a box, so it does not check it on the way: the buttons check what
/// they need themselves.
QHBoxLayout *EntryButtons(std::initializer_list<QPushButton *> buttons);

/// The client search of an entry window: `window` asks the search dialog for
/// `kind` (which writes the picked code into `box`); when the dialog closes
/// the box has the focus again, so leaving it checks the code.
void SearchIntoBox(QWidget *window, int kind, QLineEdit *box);

} // namespace tv::receivables
