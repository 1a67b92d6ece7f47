/*
 * Widget helpers for the deposit windows: coloured panels, a read-only grid, and ShowRows, which
 * rebuilds a grid's headings, widths and cells from a row set, matching columns by position.
 */
#include "receivables/deposits/grid.h"

#include "platform/format/format.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

namespace tv::deposits {

void FillBackground(QWidget *w, const QColor &color)
{
    // Without this a child widget does not paint the Window colour of its palette.
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, color);
    w->setPalette(p);
}

QWidget *ButtonPanel(QWidget *parent, std::initializer_list<QPushButton *> buttons)
{
    auto *panel = new QWidget(parent);
    FillBackground(panel, QColor(192, 192, 192));
    auto *row = new QHBoxLayout(panel);
    // The stretch comes first and takes the spare width, which pushes the buttons to the right.
    row->addStretch();
    for (QPushButton *b : buttons) row->addWidget(b);
    return panel;
}

QTableWidget *NewGrid(QWidget *parent)
{
    auto *g = new QTableWidget(parent);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    return g;
}

void ShowRows(QTableWidget *grid, const reports::RowSet &rows, const GridColumn *columns, int count)
{
    grid->clear();
    grid->setColumnCount(count);
    grid->setRowCount(rows.rowCount());
    QStringList captions;
    for (int c = 0; c < count; ++c) captions << QString::fromLatin1(columns[c].caption);
    grid->setHorizontalHeaderLabels(captions);
    for (int c = 0; c < count; ++c) {
        // Set in both directions, because a grid filled earlier with other columns may still hide
        // this one. Hidden columns get their cells too, so their values can be read from the grid.
        grid->setColumnHidden(c, columns[c].twips == 0);
        // Fifteen twips make one pixel at 96 dpi: 1500 twips give 100 pixels.
        if (columns[c].twips) grid->setColumnWidth(c, columns[c].twips / 15);
    }
    // Surplus result columns are not shown, and surplus captions stay over empty cells.
    const int shown = qMin(count, rows.columnCount());
    for (int r = 0; r < rows.rowCount(); ++r)
        for (int c = 0; c < shown; ++c) {
            const QString format = QString::fromLatin1(columns[c].format);
            const QVariant &v = rows.value(r, c);
            auto *item = new QTableWidgetItem(format.isEmpty() ? v.toString().trimmed() : fmt::FormatValue(v, format));
            item->setTextAlignment(columns[c].align | Qt::AlignVCenter);
            grid->setItem(r, c, item);
        }
}

}  // namespace tv::deposits
