#pragma once
// The slip windows' grids: a procedure's rows shown column by column, as the
// old data grids showed a bound row set, with captions, widths, alignments
// and display formats by position. Also the coloured panels of the report
// windows.
#include "platform/reports/rowset.h"

#include <QColor>
#include <Qt>
#include <initializer_list>

class QPushButton;
class QTableWidget;
class QWidget;

namespace tv::deposits {

/// One shown column: caption, width in twips (0: hidden), alignment, format.
struct GridColumn {
    const char *caption;
    int twips;
    Qt::Alignment align = Qt::AlignLeft;
    const char *format = "";
};

/// Paints `w`'s background in `color`.
void FillBackground(QWidget *w, const QColor &color);
/// The grey panel of a report window's buttons, side by side on the right.
QWidget *ButtonPanel(QWidget *parent, std::initializer_list<QPushButton *> buttons);

/// A read-only grid that selects whole rows.
QTableWidget *NewGrid(QWidget *parent);
/// Shows `rows` in `grid`: result column i under `columns[i]`.
template <std::size_t N>
void ShowRows(QTableWidget *grid, const reports::RowSet &rows, const GridColumn (&columns)[N]);
void ShowRows(QTableWidget *grid, const reports::RowSet &rows, const GridColumn *columns, int count);

template <std::size_t N>
void ShowRows(QTableWidget *grid, const reports::RowSet &rows, const GridColumn (&columns)[N])
{
    ShowRows(grid, rows, columns, int(N));
}

}  // namespace tv::deposits
