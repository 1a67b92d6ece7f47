#pragma once
// What the cheque windows share: the currency and bank lists they fill, and a
// grid filled from a procedure's rows.
#include "platform/db/database.h"
#include "platform/reports/rowset.h"

#include <QList>
#include <QString>
#include <QStringList>

class QTableWidget;

namespace tv::cheques {

/// One entry per currency in code order: the code padded to five, `separator`, the name.
QStringList CurrencyEntries(const db::Database &db, const QString &separator);
/// The currency code an entry stands for: its first five characters, trimmed.
QString CurrencyOfEntry(const QString &entry);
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

/// A stored date as the windows read it.
QDate DateOf(const QVariant &v);

}  // namespace tv::cheques
