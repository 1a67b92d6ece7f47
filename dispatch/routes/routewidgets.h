#pragma once
// The small widget helpers the route windows share.
#include "platform/ui/widgets.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tv::routes {

/// A fixed-size window with only the close box.
inline void fixedWindow(QWidget *w, const QString &caption)
{
    w->setWindowTitle(caption);
    w->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
}

/// A list view of rows whose texts cannot be edited in place.
inline QTreeWidget *listView(QWidget *parent, const char *name, const QStringList &headers)
{
    auto *list = ui::named(new QTreeWidget(parent), name);
    list->setRootIsDecorated(false);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setHeaderLabels(headers);
    return list;
}

/// Lays out a dialog: its labelled fields, then its buttons on the right, at a fixed size.
inline void formWithButtons(QWidget *w, QFormLayout *form, std::initializer_list<QPushButton *> buttons, QSize size)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton *b : buttons) row->addWidget(b);
    auto *lay = new QVBoxLayout(w);
    lay->addLayout(form);
    lay->addLayout(row);
    w->setFixedSize(size);
}

}  // namespace tv::routes
