/*
 * Builds a window that searches a client's credit documents, changes them in memory by key and
 * writes them back on request. A search fills docs_ and draws the grid from it, with grid row r
 * showing docs_[r], so the current grid row is also the index into the list. The key handlers
 * change one entry and redraw its row without touching the database. open_ records that a search
 * has succeeded since the rows were last closed, and the update does nothing without it.
 */
#include "reports/receivables/historia_window.h"

#include "core/dberrorbox.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/format/format.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "search/frmconsultas.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace tv::receivables_reports {

using core::ctx;
using core::mainDb;
using ui::named;

namespace {
const QString kAmount = u"##,##0.00"_s;
// Converts twips to pixels at 96 dpi, where 1440 / 96 = 15 twips make one pixel. Integer division
// drops the remainder, so 1000 gives 66 and 1300 gives 86.
constexpr int twips(int t) { return t / 15; }
}  // namespace

frmHistoria::frmHistoria() : ui::Form(u"frmHistoria"_s)
{
    setWindowTitle(u"Chequeo de Datos"_s);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    mCliente = named(new QLineEdit(this), "mCliente");
    ui::LimitTyping(mCliente, 5);
    mDel = named(new ui::DatePicker(this), "mDel");
    mAl = named(new ui::DatePicker(this), "mAl");
    bBuscar = named(new QPushButton(u"BUSCAR"_s, this), "bBuscar");
    bActua = named(new QPushButton(u"ACTUALIZAR"_s, this), "bActua");
    dgDatos = named(new QTableWidget(0, ColumnCount, this), "dgDatos");
    dgDatos->setHorizontalHeaderLabels({u"Numero"_s, u"Fecha"_s, u"Valor"_s, u"Abono"_s, u"Saldo"_s});
    dgDatos->setEditTriggers(QAbstractItemView::NoEditTriggers);  // only F8 and F9 change a row
    dgDatos->setSelectionBehavior(QAbstractItemView::SelectRows);
    dgDatos->setSelectionMode(QAbstractItemView::SingleSelection);
    dgDatos->verticalHeader()->setVisible(false);
    dgDatos->setMinimumSize(560, 260);
    QFont bold = font();
    bold.setBold(true);
    Label4 = named(new QLabel(u"(F8) Cancela Factura"_s, this), "Label4");
    Label5 = named(new QLabel(u"(F9) Anula Abono"_s, this), "Label5");
    Label4->setFont(bold);
    Label5->setFont(bold);

    auto *fields = new QGridLayout;
    fields->addWidget(new QLabel(u"Cliente:"_s, this), 0, 0);
    fields->addWidget(mCliente, 0, 1);
    fields->addWidget(new QLabel(u"Del:"_s, this), 1, 0);
    fields->addWidget(mDel, 1, 1);
    fields->addWidget(new QLabel(u"Al:"_s, this), 1, 2);
    fields->addWidget(mAl, 1, 3);
    fields->addWidget(bBuscar, 0, 4);
    fields->addWidget(bActua, 1, 4);
    fields->setColumnStretch(5, 1);
    auto *keys = new QHBoxLayout;
    keys->addWidget(Label4);
    keys->addSpacing(24);
    keys->addWidget(Label5);
    keys->addStretch();
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(fields);
    lay->addWidget(dgDatos);
    lay->addLayout(keys);
    lay->setSizeConstraint(QLayout::SetFixedSize);
    setTabOrder(mCliente, mDel);
    setTabOrder(mDel, mAl);
    setTabOrder(mAl, bBuscar);
    setTabOrder(bBuscar, dgDatos);
    setTabOrder(dgDatos, bActua);

    // The handler reads clients_ when the key is pressed, so it sees the list that onShow loads
    // after this constructor has run.
    ui::OnKey(mCliente, Qt::Key_F1,
              [this] { search::OpenPickList(this, mCliente, clients_, u"Consulta de Clientes"_s); });
    ui::OnKey(dgDatos, Qt::Key_F8, [this] { CancelaFactura(); });
    ui::OnKey(dgDatos, Qt::Key_F9, [this] { AnulaAbono(); });
    connect(bBuscar, &QPushButton::clicked, this, &frmHistoria::Buscar);
    connect(bActua, &QPushButton::clicked, this, &frmHistoria::Actualizar);
}

void frmHistoria::onShow()
{
    // Both ends start at today, so the range covers a single day until the user changes it.
    const QDate today = Clock::today();
    mDel->setDate(today);
    mAl->setDate(today);
    core::RunShowingDbError(this, u"NO SE PUDO LEER LOS CLIENTES"_s, [&] { clients_ = ClientPickRows(mainDb()); });
}

bool frmHistoria::onClose()
{
    // Marks not yet written are dropped along with the rows, without asking the user.
    clients_.clear();
    closeRows();
    return true;
}

// Clears the list, the flag and the grid together so they keep agreeing. Afterwards markCurrent
// finds no row to change and Actualizar returns at once.
void frmHistoria::closeRows()
{
    docs_.clear();
    open_ = false;
    dgDatos->setRowCount(0);
}

// Needs `row` to be valid in both docs_ and the grid. It can be called again for the same row,
// because the table owns its items and deletes the one that setItem replaces.
void frmHistoria::showRow(int row)
{
    const CreditDocument &d = docs_[row];
    const auto cell = [&](int column, const QString &text, bool right) {
        auto *item = new QTableWidgetItem(text);
        item->setTextAlignment(Qt::AlignVCenter | (right ? Qt::AlignRight : Qt::AlignLeft));
        dgDatos->setItem(row, column, item);
    };
    cell(ColNumero, QString::number(d.numero), false);
    cell(ColFecha,
         fmt::FormatDate(d.fecha, ctx().DateColumnFormat.isEmpty() ? u"dd-MMM-yyyy"_s : ctx().DateColumnFormat), false);
    cell(ColValor, fmt::FormatNumber(d.valor, kAmount), true);
    cell(ColAbono, fmt::FormatNumber(d.abono, kAmount), true);
    cell(ColSaldo, fmt::FormatNumber(d.saldo, kAmount), true);
}

void frmHistoria::Buscar()
{
    // The result goes into a local first, so a failed read leaves the previous rows and their
    // marks untouched.
    QList<CreditDocument> found;
    if (!core::RunShowingDbError(this, u"NO SE PUDO LEER LOS DOCUMENTOS"_s, [&] {
            found = ClientCreditDocuments(mainDb(), ctx().AgencyMovHeaderTable, mCliente->text(), mDel->date(),
                                          mAl->date());
        }))
        return;
    // A new row set: marks not written are dropped.
    docs_ = std::move(found);
    // Set even when nothing was found; an update then runs with an empty list, closes the rows and
    // returns the focus to the client.
    open_ = true;
    // The rows must exist before showRow runs, since setItem places nothing in a row beyond the
    // count.
    dgDatos->setRowCount(int(docs_.size()));
    for (int r = 0; r < int(docs_.size()); ++r) showRow(r);
    // The set widths, wider where a value would not show whole.
    const auto width = [&](int column, int wanted) {
        dgDatos->resizeColumnToContents(column);
        // Takes the larger of the two widths: with 86 wanted, contents needing 60 give 86 and
        // contents needing 120 give 120.
        dgDatos->setColumnWidth(column, std::max(dgDatos->columnWidth(column), wanted));
    };
    width(ColFecha, twips(1000));
    for (int c : {ColValor, ColAbono, ColSaldo}) width(c, twips(1300));
    if (!docs_.isEmpty()) dgDatos->setCurrentCell(0, ColNumero);
}

void frmHistoria::markCurrent(bool settled)
{
    const int row = dgDatos->currentRow();
    // currentRow is -1 when the grid has no current cell, as after closeRows, and the key press
    // then does nothing.
    if (row < 0 || row >= int(docs_.size())) return;
    if (settled) docs_[row].settle();
    else docs_[row].unsettle();
    // The cells hold text copied from the document, so the new amounts appear only after a redraw.
    showRow(row);
}

void frmHistoria::CancelaFactura() { markCurrent(true); }

void frmHistoria::AnulaAbono() { markCurrent(false); }

void frmHistoria::Actualizar()
{
    if (!open_) return;
    QList<qlonglong> skipped;
    // The whole list is passed and the marks select what is written. On an error the function
    // returns before closeRows, so the marks remain and the update can be tried again.
    if (!core::RunShowingDbError(this, u"NO SE PUDO ACTUALIZAR LOS DOCUMENTOS"_s,
                                 [&] { skipped = WriteDocumentBalances(mainDb(), ctx().AgencyMovHeaderTable, docs_); }))
        return;
    for (qlonglong n : skipped)
        ui::MsgBox(this, u"EL DOCUMENTO "_s + QString::number(n) + u" FUE MODIFICADO POR OTRO USUARIO"_s,
                   ui::Buttons::Ok, ui::Icon::Exclamation);
    // Closed even when some documents were skipped: the readAbono and readSaldo held here date
    // from the search and no longer fit the table, so further changes need a new search.
    closeRows();
    mCliente->setFocus();
}

}  // namespace tv::receivables_reports
