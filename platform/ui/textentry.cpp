/*
 * Cleans stray control characters out of the text boxes a window has at the time of the call. Line
 * edits are cleaned by a validator before a change lands, multi-line boxes by a textChanged
 * handler just after it.
 */
#include "platform/ui/textentry.h"

#include "platform/text/controlchars.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QValidator>

namespace tv::ui {

namespace {

// A line edit's validator sees every change (typing, pasting, dropping,
// undo) before the box takes it, and may change it.
class StripControls : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override
    {
        if (!text::hasStrayControls(input)) return Acceptable;
        int before = 0;
        // Strays removed ahead of the cursor pull it back: with one among the two characters
        // before it, pos goes from 2 to 1.
        for (int i = 0; i < pos && i < input.size(); ++i)
            if (text::isStrayControl(input[i].unicode())) ++before;
        input = text::withoutStrayControls(input);
        pos -= before;
        return Acceptable;
    }
};

// Multi-line boxes: cleaned right after a change.
template <class Edit>
void guardMultiLine(Edit *edit)
{
    QObject::connect(edit, &Edit::textChanged, edit, [edit] {
        const QString t = edit->toPlainText();
        // The setPlainText below fires textChanged again; the cleaned text ends that second round
        // here.
        if (!text::hasStrayControls(t)) return;
        edit->setPlainText(text::withoutStrayControls(t));
        edit->moveCursor(QTextCursor::End);
    });
}

}  // namespace

void GuardTextEntry(QWidget *window)
{
    static const char *const kGuarded = "tvTextEntryGuarded";
    if (!window || window->property(kGuarded).toBool()) return;
    window->setProperty(kGuarded, true);
    // A line edit holds one validator, so a box that has its own keeps it.
    for (QLineEdit *e : window->findChildren<QLineEdit *>())
        if (!e->validator()) e->setValidator(new StripControls(e));
    for (QPlainTextEdit *e : window->findChildren<QPlainTextEdit *>()) guardMultiLine(e);
    for (QTextEdit *e : window->findChildren<QTextEdit *>()) guardMultiLine(e);
}

}  // namespace tv::ui
