/*
 * Builds the pieces a receivable entry window is assembled from: named text boxes, labels and
 * layouts, and the return of the focus after a client search. FieldGrid and EntryButtons hand back
 * layouts that belong to no widget yet, so the caller installs them. For a grid that must happen
 * before ValueRow, which takes the owner of its labels from the grid's parent widget.
 */
#include "receivables/documents/entrylayout.h"

#include "platform/ui/forms.h"
#include "platform/ui/widgets.h"
#include "search/frmbusquedas.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tv::receivables {

QLineEdit *TypedBox(QWidget *parent, const char *name, int maxLength)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    ui::LimitTyping(e, maxLength);
    return e;
}

QLineEdit *ShownBox(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    return e;
}

QLabel *TitleLine(QWidget *parent, const char *name, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    QFont big = l->font();
    big.setPointSize(big.pointSize() + 3);
    big.setBold(true);
    l->setFont(big);
    return l;
}

QGridLayout *FieldGrid(QWidget *parent, std::initializer_list<std::pair<const char *, QWidget *>> fields)
{
    auto *g = new QGridLayout;
    int row = 0;
    for (const auto &[label, field] : fields) {
        g->addWidget(new QLabel(QString::fromUtf8(label), parent), row, 0);
        g->addWidget(field, row++, 1);
    }
    return g;
}

QLabel *ValueRow(QGridLayout *grid, const char *caption, const char *name)
{
    QWidget *owner = grid->parentWidget();
    // Rows count from 0, so the row count is the next free row: after a FieldGrid of three fields
    // it is 3.
    const int row = grid->rowCount();
    auto *value = new QLabel(owner);
    value->setObjectName(QString::fromLatin1(name));
    value->setMinimumWidth(240);
    grid->addWidget(new QLabel(QString::fromLatin1(caption), owner), row, 0);
    grid->addWidget(value, row, 1);
    return value;
}

QHBoxLayout *EntryButtons(std::initializer_list<QPushButton *> buttons)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    for (QPushButton *b : buttons) {
        // Tab still reaches the button, so on that path the focus does leave the box.
        b->setFocusPolicy(Qt::TabFocus);
        row->addWidget(b);
    }
    return row;
}

void SearchIntoBox(QWidget *window, int kind, QLineEdit *box)
{
    search::frmBusquedas *dialog = search::RequestSearch(window, kind);
    // With `window` as context the handler goes away with it, and it serves one closing only, so a
    // later search does not run it again.
    QObject::connect(
        dialog, &ui::Form::closed, window,
        [window, box] {
            if (!window->isEnabled()) return;
            window->activateWindow();
            box->setFocus(Qt::ActiveWindowFocusReason);
        },
        Qt::SingleShotConnection);
}

}  // namespace tv::receivables
