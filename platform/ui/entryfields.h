#pragma once
// Controls the entry windows share: the masked date box, and the
// check a box runs when the focus leaves it (a failure keeps the focus there).
#include <QDate>
#include <QHash>
#include <QLineEdit>
#include <functional>

namespace tv::ui {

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
    /// A box its window gives no check of its own refuses, as the clerk
    /// leaves it, what is no whole date ("INGRESE UNA FECHA VALIDA").
    void showEvent(QShowEvent *e) override;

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
    /// A code box looked up as the clerk leaves it and at once on Enter:
    /// `lookUp` returns false for a code of nothing (an empty one too), which
    /// keeps the clerk in the box, its text selected, to type it again; a code
    /// found moves Enter on to `next` (nullptr: the next field). With
    /// `emptyLeaves` an empty box may still be left (for the fields after it
    /// first), though Enter in it keeps the clerk there.
    void addLookUp(QLineEdit *box, std::function<bool()> lookUp, QWidget *next = nullptr, bool emptyLeaves = false);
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

}  // namespace tv::ui
