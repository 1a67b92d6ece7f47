#pragma once
// Parts the voiding, reprint and credit windows share: read-only grids of a
// query's rows (each column with its heading, width in twips and, for amounts
// and dates, its display format), and the plain arrangement of labelled boxes
// over a row of buttons.
#include "platform/reports/rowset.h"

#include <QFont>
#include <QList>
#include <QPair>
#include <QString>

class QPushButton;
class QTableWidget;
class QVBoxLayout;
class QWidget;

namespace tv::orders {

struct RowGridColumn {
    RowGridColumn(QString column_, int twips_, QString format_ = {}, bool right_ = false)
        : column(std::move(column_)), twips(twips_), format(std::move(format_)), right(right_)
    {}
    QString column;  ///< the row set's column, also the heading
    int twips = 0;
    QString format;  ///< a number or date pattern; empty shows the value's text
    bool right = false;
};

/// A read-only, whole-row-selecting grid with the columns' headings and widths.
void SetUpRowGrid(QTableWidget *grid, const QList<RowGridColumn> &columns);
/// Replaces the grid's rows with `rows` (empty: the grid is emptied).
void ShowRows(QTableWidget *grid, const QList<RowGridColumn> &columns, const reports::RowSet &rows);

/// Lays `window` out as a column of "caption box" rows (captions in
/// `captionFont` when given) and returns the layout, to which the caller may
/// add more before `FinishWithButtons`.
QVBoxLayout *LabelledFields(QWidget *window, const QList<QPair<QString, QWidget *>> &rows,
                            const QFont *captionFont = nullptr);
/// Ends the layout with the buttons, right-aligned in one row.
void FinishWithButtons(QVBoxLayout *layout, const QList<QPushButton *> &buttons);

}  // namespace tv::orders
