/*
 * Fills table widgets from a list of column descriptions and stacks captioned boxes above a row of
 * buttons. SetUpRowGrid and ShowRows must get the same column list, because a grid column is
 * simply a position in it.
 */
#include "sales/orders/windowparts.h"

#include "platform/format/format.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tv::orders {

void SetUpRowGrid(QTableWidget *grid, const QList<RowGridColumn> &columns)
{
    grid->setColumnCount(int(columns.size()));
    QStringList headings;
    for (const RowGridColumn &c : columns) headings << c.column;
    grid->setHorizontalHeaderLabels(headings);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    // Fifteen twips make one pixel, so 1500 gives a width of 100; zero or less keeps the default
    // width.
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].twips > 0) grid->setColumnWidth(i, columns[i].twips / 15);
}

void ShowRows(QTableWidget *grid, const QList<RowGridColumn> &columns, const reports::RowSet &rows)
{
    // Going through zero rows deletes the old items, so no cell of an earlier result survives.
    grid->setRowCount(0);
    grid->setRowCount(rows.rowCount());
    for (int c = 0; c < columns.size(); ++c) {
        // A negative index means the row set lacks this column; its cells then show an empty value
        // and the other columns still fill.
        const int source = rows.column(columns[c].column);
        for (int r = 0; r < rows.rowCount(); ++r) {
            const QVariant v = source >= 0 ? rows.value(r, source) : QVariant();
            auto *item = new QTableWidgetItem(fmt::FormatValue(v, columns[c].format));
            if (columns[c].right) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->setItem(r, c, item);
        }
    }
    if (rows.rowCount() > 0) grid->setCurrentCell(0, 0);
}

QVBoxLayout *LabelledFields(QWidget *window, const QList<QPair<QString, QWidget *>> &rows, const QFont *captionFont)
{
    auto *fields = new QGridLayout;
    for (int i = 0; i < rows.size(); ++i) {
        auto *caption = new QLabel(rows[i].first, window);
        if (captionFont) caption->setFont(*captionFont);
        fields->addWidget(caption, i, 0);
        fields->addWidget(rows[i].second, i, 1);
    }
    // Building the layout on the window installs it there, so the window must not have one yet.
    auto *layout = new QVBoxLayout(window);
    layout->addLayout(fields);
    return layout;
}

void FinishWithButtons(QVBoxLayout *layout, const QList<QPushButton *> &buttons)
{
    auto *row = new QHBoxLayout;
    // The stretch takes the spare width and pushes the buttons right.
    row->addStretch(1);
    for (QPushButton *b : buttons) row->addWidget(b);
    layout->addLayout(row);
}

}  // namespace tv::orders
