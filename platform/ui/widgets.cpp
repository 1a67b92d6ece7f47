#include "platform/ui/widgets.h"

#include "platform/ui/forms.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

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
        if (box->text().size() - box->selectedText().size() >= length) key = 0;
    });
}

} // namespace tv::ui
