/*
 * Builds title labels, wires closing buttons and limits what a user types into a line edit without
 * limiting the program. The limit has two parts: a key filter drops single keys, and two signal
 * handlers working together cut longer edits such as a paste.
 */
#include "platform/ui/widgets.h"

#include "platform/ui/forms.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <memory>
#include <utility>

namespace tv::ui {

QLabel *TitleLabel(QWidget *parent, const QString &text, QAnyStringView name, int larger)
{
    auto *title = named(new QLabel(text, parent), name);
    QFont big = title->font();
    big.setPointSize(big.pointSize() + larger);
    big.setBold(true);
    title->setFont(big);
    return title;
}

void CloseOnClick(QPushButton *button, QWidget *window)
{
    // Override cursors stack, so a single restore could leave an earlier one showing.
    QObject::connect(button, &QPushButton::clicked, window, [window] {
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
        window->close();
    });
}

void LimitTyping(QLineEdit *box, int length)
{
    box->setMaxLength(QLineEdit().maxLength());
    InstallKeyFilter(box, [box, length](int &key) {
        if (key < 32) return;  // backspace, Enter, Esc
        // A key replaces the selection, so selected characters do not count against the length.
        if (box->text().size() - box->selectedText().size() >= length) key = 0;
    });
    // textChanged comes before textEdited for a user's edit, so `before` holds
    // the text the edit started from.
    auto texts = std::make_shared<std::pair<QString, QString>>(QString(), box->text());
    QObject::connect(box, &QLineEdit::textChanged, box, [texts](const QString &t) {
        texts->first = texts->second;
        texts->second = t;
    });
    QObject::connect(box, &QLineEdit::textEdited, box, [box, length, texts](const QString &t) {
        // With length 9 and a stored text of 12, a paste that makes 15 is cut to 12.
        const qsizetype allowed = std::max<qsizetype>(length, texts->first.size());
        if (t.size() <= allowed) return;
        const int cursor = static_cast<int>(std::min<qsizetype>(box->cursorPosition(), allowed));
        // setText emits textChanged but not textEdited, so this handler does not run itself again.
        box->setText(t.left(allowed));
        box->setCursorPosition(cursor);
    });
}

}  // namespace tv::ui
