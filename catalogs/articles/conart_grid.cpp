/*
 * Holds query results as plain cells and shows them in a read-only table. QueryGridRows reads an
 * executed query into one flat list, GridModel::setRows takes that list over, and the view then
 * asks data() for each cell, which goes through text() for display. SetUpGrid joins view and model
 * and needs the same column list, in the same order, that the model was built with.
 */
#include "catalogs/articles/conart_grid.h"

#include "core/format.h"
#include "platform/ui/placement.h"

#include <QHeaderView>
#include <QTableView>

namespace tv::articles {

namespace {
constexpr int kTwipsPerPixel = 15;
}

GridModel::GridModel(QList<GridColumn> columns, QObject *parent)
    : QAbstractTableModel(parent), columns_(std::move(columns))
{}

void GridModel::setRows(GridRows rows)
{
    // The reset pair makes attached views drop their old indexes and reread the row count;
    // swapping the rows outside it would leave them pointing at cells that may no longer exist.
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

QString GridModel::text(int row, int column) const
{
    const QVariant v = value(row, column);
    // value() returns a temporary column; binding a reference to its member keeps that temporary
    // alive until the end of the function.
    const QString &format = columns_.value(column).format;
    if (!format.isEmpty()) return core::FormatAmount(Money::fromVariant(v), format);
    return v.isNull() ? QString() : v.toString();
}

// Cells have no children, so a valid parent has no rows.
int GridModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : rows_.count(); }

int GridModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(columns_.size()); }

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole) return text(index.row(), index.column());
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignVCenter
                                   | (columns_.value(index.column()).rightAligned ? Qt::AlignRight : Qt::AlignLeft));
    return {};
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) return columns_.value(section).caption;
    return QAbstractTableModel::headerData(section, orientation, role);
}

// With texts = 3 and amounts = 2 the width is 5: query columns 0 to 2 become text, 3 and 4 Money,
// and row 2 starts at cell 10. The query must select its columns in that order.
GridRows QueryGridRows(db::Query &q, int texts, int amounts)
{
    GridRows rows;
    rows.width = texts + amounts;
    while (q.next()) {
        for (int c = 0; c < texts; ++c) {
            QVariant v = q.value(c);
            // A string is moved in as it is; numbers, dates and Nulls are converted, so that text
            // cells all hold a QString.
            rows.cells.append(v.metaType().id() == QMetaType::QString && !v.isNull() ? std::move(v)
                                                                                     : QVariant(v.toString()));
        }
        for (int c = texts; c < rows.width; ++c) rows.cells.append(QVariant::fromValue(Money::fromVariant(q.value(c))));
    }
    return rows;
}

void SetUpGrid(QTableView *view, GridModel *model, const QList<GridColumn> &columns)
{
    // The model comes first, because widths and hidden flags apply to header sections, which exist
    // only once the model supplies columns.
    view->setModel(model);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 4);
    for (int c = 0; c < columns.size(); ++c) {
        // 1500 twips give 100 pixels.
        if (columns[c].twips > 0) view->setColumnWidth(c, columns[c].twips / kTwipsPerPixel);
        view->setColumnHidden(c, columns[c].hidden);
    }
    ui::ShowAllColumns(view);
}

}  // namespace tv::articles
