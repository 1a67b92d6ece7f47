#pragma once
// What the cheque windows share: the currency and bank lists they fill, and a
// grid filled from a procedure's rows.
#include "core/reportwindow.h"
#include "platform/db/database.h"
#include "platform/reports/rowset.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class QLabel;
class QTableWidget;
class QWidget;

namespace tv::cheques {

// The currency list entries of every report and cheque window.
using core::CurrencyEntries;
using core::CurrencyOfEntry;
/// The names of BANCOS_SISTEMA, in name order.
QStringList SystemBanks(const db::Database &db);

/// How a grid shows one column of a row set, in the row set's order.
struct GridColumn {
    const char *caption;
    int twips;  // 0: hidden
    enum Kind { Text, Date, Amount, Rate } kind = Text;
    Qt::Alignment align = Qt::AlignLeft;
};

/// Shows `rows` in `grid` (read-only cells), column i as `columns[i]`.
void FillGrid(QTableWidget *grid, const reports::RowSet &rows, const QList<GridColumn> &columns);

/// A value label of a cheque window (sunken panel).
QLabel *ValueLabel(QWidget *parent, const char *name);
/// A refusal: `text` with the information icon and the title "ERROR".
void Refuse(QWidget *parent, const QString &text);
/// Looks a client code up (an empty code finds nothing). False, after the
/// error box, when the database failed; `name` is empty when no client has it.
bool LookUpClient(QWidget *window, const QString &code, std::optional<QString> &name);

/// A stored date as the windows read it.
QDate DateOf(const QVariant &v);

}  // namespace tv::cheques
