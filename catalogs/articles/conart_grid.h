#pragma once
// A read-only grid of rows for the article windows that list rows for viewing
// and choosing only (the article browser, the balance dialog, the price list):
// the rows are plain values, each column has its caption, its width in twips,
// its alignment and, for amounts, its display format.
#include "platform/db/database.h"
#include "platform/db/money.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QVariant>

class QTableView;

namespace tv::articles {

struct GridColumn {
    GridColumn(QString caption_ = {}, int twips_ = 0, bool rightAligned_ = false, QString format_ = {},
               bool hidden_ = false)
        : caption(std::move(caption_)), twips(twips_), rightAligned(rightAligned_), format(std::move(format_)),
          hidden(hidden_)
    {}
    QString caption;
    int twips = 0;  ///< width; 0 keeps the grid's default
    bool rightAligned = false;
    QString format;  ///< a number format ("##,##0.00"); empty shows the value as it is
    bool hidden = false;
};

/// Rows for a grid, kept as one run of cells, row after row: a hundred
/// thousand rows are one block of memory, not a hundred thousand.
struct GridRows {
    int width = 0;          ///< cells per row
    QList<QVariant> cells;  ///< amounts as Money

    int count() const { return width > 0 ? int(cells.size() / width) : 0; }
    /// A cell, as stored (invalid outside the rows).
    QVariant at(int row, int column) const
    {
        return row < 0 || column < 0 || column >= width || row >= count() ? QVariant()
                                                                          : cells[qsizetype(row) * width + column];
    }
};

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(QList<GridColumn> columns, QObject *parent = nullptr);

    /// Replaces every row.
    void setRows(GridRows rows);
    void clear() { setRows({}); }
    /// The value of a cell, as stored.
    QVariant value(int row, int column) const { return rows_.at(row, column); }
    /// The text a cell shows.
    QString text(int row, int column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<GridColumn> columns_;
    GridRows rows_;
};

/// The rows of an executed query as the grid holds them: its first `texts`
/// columns as text (a Null as ""), the next `amounts` as Money (a Null as 0).
GridRows QueryGridRows(db::Query &q, int texts, int amounts);

/// A read-only, whole-row-selecting grid view on `model`, with the model's
/// column widths and hidden columns applied, wide enough to show every column.
void SetUpGrid(QTableView *view, GridModel *model, const QList<GridColumn> &columns);

}  // namespace tv::articles
