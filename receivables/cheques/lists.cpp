/*
 * Helpers the cheque windows use to read bank names and clients, show values and refusals, and
 * fill a grid from a row set. FillGrid pairs row set columns with their descriptions by position
 * and formats each cell by its kind, with date cells passing through DateOf.
 */
#include "receivables/cheques/lists.h"
#include "platform/db/dialect.h"

#include "core/dberrorbox.h"
#include "core/format.h"
#include "core/helpers.h"
#include "core/workcontext.h"
#include "platform/db/rows.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace tv::cheques {

QStringList SystemBanks(const db::Database &db)
{
    db::Query q(db, u"SELECT NOMBRE FROM BANCOS_SISTEMA ORDER BY "_s + db::spanish(u"NOMBRE"_s));
    q.exec();
    QStringList out;
    while (q.next()) out << q.text(u"NOMBRE"_s);
    return out;
}

QLabel *ValueLabel(QWidget *parent, const char *name)
{
    auto *l = ui::named(new QLabel(parent), name);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    return l;
}

void Refuse(QWidget *parent, const QString &text)
{
    ui::MsgBox(parent, text, ui::Buttons::Ok, ui::Icon::Information, u"ERROR"_s);
}

// The caller has three cases to tell apart: false for a database failure already shown, true with
// no name for an unknown or blank code, and true with a name. The name is cleared first so that a
// failed lookup cannot leave the previous client's.
bool LookUpClient(QWidget *window, const QString &code, std::optional<QString> &name)
{
    name.reset();
    return core::RunShowingDbError(window, u"NO SE PUDO LEER EL CLIENTE"_s, [&] {
        if (!code.trimmed().isEmpty()) name = db::FindRowText(core::mainDb(), u"CLIENTES"_s, code, u"NOMBRE"_s);
    });
}

QDate DateOf(const QVariant &v)
{
    if (v.isNull() || !v.isValid()) return {};
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    // Other types are parsed as a date with time, and the time is dropped.
    return db::parseDateTime(v).date();
}

void FillGrid(QTableWidget *grid, const reports::RowSet &rows, const QList<GridColumn> &columns)
{
    grid->clearContents();
    grid->setColumnCount(int(columns.size()));
    QStringList captions;
    for (const GridColumn &c : columns) captions << QString::fromUtf8(c.caption);
    // The column count has to be set before this, since Qt labels only columns that exist.
    grid->setHorizontalHeaderLabels(captions);
    grid->setRowCount(rows.rowCount());
    for (int r = 0; r < rows.rowCount(); ++r) {
        // The shorter of the two column lists ends the loop, so a description without a matching
        // row set column keeps its caption over empty cells.
        for (int c = 0; c < columns.size() && c < rows.columnCount(); ++c) {
            const QVariant &v = rows.value(r, c);
            QString text;
            switch (columns[c].kind) {
            case GridColumn::Text: text = v.isNull() ? QString() : v.toString(); break;
            case GridColumn::Date: text = core::FormatDate(DateOf(v), u"dd-MMM-yyyy"_s); break;
            case GridColumn::Amount: text = core::FormatAmount(Money::fromVariant(v), u"##,##0.00"_s); break;
            case GridColumn::Rate: text = core::FormatAmount(Money::fromVariant(v), u"##,##0.00000"_s); break;
            }
            auto *item = new QTableWidgetItem(text);
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            item->setTextAlignment(columns[c].align | Qt::AlignVCenter);
            grid->setItem(r, c, item);
        }
    }
    for (int c = 0; c < columns.size(); ++c) {
        // Set for every column, so a grid filled again with other descriptions shows columns that
        // were hidden before.
        grid->setColumnHidden(c, columns[c].twips == 0);
        // At 96 dots per inch a pixel is 1440 / 96 = 15 twips, so 1500 twips become 100 pixels; a
        // remainder is cut off.
        if (columns[c].twips > 0) grid->setColumnWidth(c, columns[c].twips / 15);
    }
    if (rows.rowCount() > 0) {
        int first = 0;
        while (first < grid->columnCount() && grid->isColumnHidden(first)) ++first;
        // The current cell goes to the first visible column of the top row: with column 0 hidden,
        // that is column 1. An empty row set selects nothing.
        grid->setCurrentCell(0, first);
    }
}

}  // namespace tv::cheques
