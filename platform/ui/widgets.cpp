#include "platform/ui/widgets.h"

#include "platform/ui/forms.h"

#include <QLineEdit>

namespace tv::ui {

void LimitTyping(QLineEdit *box, int length)
{
    box->setMaxLength(QLineEdit().maxLength());
    InstallKeyFilter(box, [box, length](int &key) {
        if (key < 32) return;  // backspace, Enter, Esc
        if (box->text().size() - box->selectedText().size() >= length) key = 0;
    });
}

} // namespace tv::ui
