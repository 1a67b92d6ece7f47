/*
 * Carries a transfer between warehouses from the filtered list through a new header and its lines
 * to posting and printing. The windows reach one another by registered name and pass the transfer
 * on in two parts: its number through setTransfer, and ctx().NewRecordFlag, which tells the lines
 * window to load it. Both must be set before the lines window is shown; LoadTransfer clears the
 * flag when it is done. Database work is done by the functions of transfers.h, run inside
 * core::RunShowingDbError, whose false result means the step failed and its result must not be
 * used.
 */
#include "purchasing/transfers/transfer_windows.h"

#include "platform/ui/windowrules.h"

#include "catalogs/articles/conart_grid.h"
#include "core/dberrorbox.h"
#include "core/format.h"
#include "core/helpers.h"
#include "core/windowregistry.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/format/format.h"
#include "platform/text/utf8.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/entryfields.h"
#include "platform/ui/messages.h"
#include "platform/ui/typeahead.h"
#include "platform/ui/widgets.h"
#include "purchasing/purchases/purchases.h"
#include "purchasing/transfers/drtraslados.h"
#include "purchasing/transfers/transfers.h"
#include "search/frmbusquedas.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tv::transfers {

using articles::GridColumn;
using core::ctx;
using core::mainDb;
using ui::named;

namespace {

const QString kAmount = QStringLiteral("##,##0.00");

void refuse(QWidget *w, const QString &text)
{
    ui::MsgBox(w, text, ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("ERROR"));
}

// The name and the type must belong together as in RegisterTransferWindows. Callers test the
// result for null before they use it.
template <class W>
W *registered(const char *name)
{
    return core::Window<W>(text::utf8(name));
}
frmTra_TrasladosCon *listWindow() { return registered<frmTra_TrasladosCon>("frmTra_TrasladosCon"); }
frmTra_TrasladosDet *linesWindow() { return registered<frmTra_TrasladosDet>("frmTra_TrasladosDet"); }

// Closing the new-transfer window without a saved header, or closing the lines window, ends here.
// With no list window nothing is shown.
void showList()
{
    if (frmTra_TrasladosCon *list = listWindow()) {
        ui::KeysFor(list);
        list->show();
    }
}

// The grid rows of report rows: the columns in order, dates as "dd-MMM-yyyy".
articles::GridRows gridRows(const reports::RowSet &rows, int dateColumn)
{
    // The cells lie in one flat list, row after row: with 5 columns, row 2 column 1 is cell 2 * 5
    // + 1 = 11. A dateColumn of -1 matches no column, so the values pass through as they are.
    articles::GridRows out;
    out.width = rows.columnCount();
    // The row count is widened before the multiplication, so the product is not computed in int.
    out.cells.reserve(qsizetype(rows.rowCount()) * out.width);
    for (int r = 0; r < rows.rowCount(); ++r)
        for (int c = 0; c < rows.columnCount(); ++c) {
            const QVariant &v = rows.value(r, c);
            out.cells.append(c == dateColumn ? QVariant(fmt::FormatValue(v, u"dd-MMM-yyyy"_s)) : v);
        }
    return out;
}

// "** - TODAS LAS BODEGAS" gives "**". kavGetTraslados trims the value before it compares or binds
// it.
QString filterValue(const QComboBox *box) { return box->currentText().left(2); }

QLabel *caption(QWidget *parent, const char *text)
{
    auto *l = new QLabel(text::utf8(text), parent);
    QFont f(QStringLiteral("Arial Narrow"));
    f.setPointSizeF(9.75);
    f.setBold(true);
    l->setFont(f);
    return l;
}
}  // namespace

// ---------------------------------------------------------------- frmTra_TrasladosCon

frmTra_TrasladosCon::frmTra_TrasladosCon() : ui::Form(QStringLiteral("frmTra_TrasladosCon"))
{
    setWindowTitle(QStringLiteral("Traslados entre bodegas"));
    tFechaInicial = named(new ui::DatePicker(this), "tFechaInicial");
    tFechaFinal = named(new ui::DatePicker(this), "tFechaFinal");
    tEstado = named(new QComboBox(this), "tEstado");
    cSaleDe = named(new QComboBox(this), "cSaleDe");
    cEntraA = named(new QComboBox(this), "cEntraA");
    dgData = named(new QTableView(this), "dgData");
    // gridRows fills the cells by position, so these entries must keep the column order of the 'A'
    // query: NUMERO, FECHA, SALEDENUM, SALEDE, ENTRAANUM, ENTRAA, USUARIO, ESTADO. The three
    // untitled entries stand for both warehouse numbers and the state, which the code still reads
    // from rows_.
    const QList<GridColumn> columns = {{u"Numero"_s, 800},    {u"Fecha"_s, 1000},       {{}, 0, false, {}, true},
                                       {u"Sale De:"_s, 3500}, {{}, 0, false, {}, true}, {u"Entra A:"_s, 3500},
                                       {u"Usuario"_s, 1500},  {{}, 0, false, {}, true}};
    model_ = new articles::GridModel(columns, this);
    articles::SetUpGrid(dgData, model_, columns);
    cNuevo = named(new QPushButton(QStringLiteral("Agregar"), this), "cNuevo");
    cModificar = named(new QPushButton(QStringLiteral("Modificar"), this), "cModificar");
    cEliminar = named(new QPushButton(QStringLiteral("Eliminar"), this), "cEliminar");
    cImprimir = named(new QPushButton(QStringLiteral("Imprimir"), this), "cImprimir");
    cConsultar = named(new QPushButton(QStringLiteral("Consultar"), this), "cConsultar");
    cSalida = named(new QPushButton(QStringLiteral("Salida"), this), "cSalida");

    auto *lay = new QVBoxLayout(this);
    auto *filters = new QGridLayout;
    filters->addWidget(new QLabel(QStringLiteral("FILTROS"), this), 0, 0, 1, 4);
    filters->addWidget(new QLabel(QStringLiteral("Fecha Del:"), this), 1, 0);
    filters->addWidget(tFechaInicial, 1, 1);
    filters->addWidget(new QLabel(QStringLiteral("Fecha Al:"), this), 1, 2);
    filters->addWidget(tFechaFinal, 1, 3);
    filters->addWidget(new QLabel(QStringLiteral("Estado:"), this), 1, 4);
    filters->addWidget(tEstado, 1, 5);
    filters->addWidget(new QLabel(QStringLiteral("Sale de:"), this), 2, 0);
    filters->addWidget(cSaleDe, 2, 1, 1, 2);
    filters->addWidget(new QLabel(QStringLiteral("Entra a:"), this), 2, 3);
    filters->addWidget(cEntraA, 2, 4, 1, 2);
    filters->addWidget(cConsultar, 2, 6);
    lay->addLayout(filters);
    lay->addWidget(dgData, 1);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {cNuevo, cModificar, cEliminar, cImprimir, cSalida}) buttons->addWidget(b);
    buttons->addStretch(1);
    lay->addLayout(buttons);
    resize(800, 480);

    connect(cConsultar, &QPushButton::clicked, this, &frmTra_TrasladosCon::Consultar);
    connect(cNuevo, &QPushButton::clicked, this, &frmTra_TrasladosCon::Agregar);
    connect(cModificar, &QPushButton::clicked, this, &frmTra_TrasladosCon::Modificar);
    connect(dgData, &QTableView::doubleClicked, this, &frmTra_TrasladosCon::Modificar);
    ui::OnKey(dgData, Qt::Key_Return, [this] { Modificar(); });
    connect(cEliminar, &QPushButton::clicked, this, &frmTra_TrasladosCon::Eliminar);
    connect(cImprimir, &QPushButton::clicked, this, &frmTra_TrasladosCon::Imprimir);
    connect(cSalida, &QPushButton::clicked, this, &QWidget::close);
    // The list is current whenever the user comes back to it.
    connect(this, &ui::Form::activated, this, &frmTra_TrasladosCon::Consultar);
}

drTra_Traslados *frmTra_TrasladosCon::report() const { return report_; }

void frmTra_TrasladosCon::load()
{
    // A failed read shows its error and leaves this empty; the warehouse boxes then hold just the
    // entry for all warehouses.
    QStringList warehouses;
    core::RunShowingDbError(this, u"NO SE PUDO PREPARAR LA VENTANA"_s,
                            [&] { warehouses = purchasing::WarehouseEntries(mainDb()); });
    for (QComboBox *box : {cSaleDe, cEntraA}) {
        // load runs again after the window was closed, so the old entries go first or they would
        // be listed twice.
        box->clear();
        box->addItem(QStringLiteral("** - TODAS LAS BODEGAS"));
        box->addItems(warehouses);
        box->setCurrentIndex(0);
    }
    tEstado->clear();
    // Consultar sends the first letter as the state: "P" for pending, "I" for the state
    // PostTransfer writes.
    tEstado->addItems({QStringLiteral("P - Pendiente"), QStringLiteral("I - Impreso")});
    tEstado->setCurrentIndex(0);
    tFechaInicial->setDate(Clock::today());
    tFechaFinal->setDate(Clock::today());
    // A flag left set would make the new-transfer window open the lines window when it is closed
    // without saving.
    ctx().NewRecordFlag = false;
    loaded_ = true;
}

void frmTra_TrasladosCon::onShow()
{
    // The filters are filled once per opening. Hiding the list for another window leaves loaded_
    // set, so the user's filters are still there on return.
    if (!loaded_) load();
    Consultar();
}

bool frmTra_TrasladosCon::onClose()
{
    // The next opening starts again with fresh warehouses, today's dates and pending transfers.
    loaded_ = false;
    return true;
}

void frmTra_TrasladosCon::Consultar()
{
    TrasladosParams p;
    p.parametro = 'A';
    p.fechaInicial = tFechaInicial->date();
    p.fechaFinal = tFechaFinal->date();
    p.estado = tEstado->currentText().left(1);
    p.saleDe = filterValue(cSaleDe);
    p.entraA = filterValue(cEntraA);
    // The query fills a local set, so a failed read leaves rows_ and the grid showing the previous
    // result together.
    reports::RowSet rows;
    if (!core::RunShowingDbError(this, u"NO SE PUDIERON LEER LOS TRASLADOS"_s,
                                 [&] { rows = kavGetTraslados(mainDb(), p); }))
        return;
    // rows_ and the model must change together and keep the same order, because currentRow uses
    // the grid's row number as an index into rows_.
    rows_ = std::move(rows);
    // Column 1 is FECHA, the one shown as a date.
    model_->setRows(gridRows(rows_, 1));
    if (!rows_.isEmpty()) dgData->setCurrentIndex(model_->index(0, 0));
}

int frmTra_TrasladosCon::currentRow() const
{
    // Returns -1 just for an empty list. When the grid has no valid current row, the first one
    // stands in: with 3 rows and a current row of -1 the result is 0. Callers therefore need no
    // further range test.
    if (rows_.isEmpty()) return -1;
    const int r = dgData->currentIndex().row();
    return r >= 0 && r < rows_.rowCount() ? r : 0;
}

void frmTra_TrasladosCon::Agregar()
{
    auto *w = registered<frmTra_TrasladosNew>("frmTra_TrasladosNew");
    if (!w) return;
    // What is typed while it opens is for it, not for this list.
    ui::KeysFor(w, this);
    // The list comes back through the new window's onClose, or later through that of the lines
    // window.
    hide();
    w->show();
}

void frmTra_TrasladosCon::Modificar()
{
    const int r = currentRow();
    if (r < 0) {
        refuse(this, QStringLiteral("DEBE SELECCIONAR UN REGISTRO"));
        return;
    }
    // This state is as old as the last query. A transfer posted since then still opens, but
    // AddTransferLine and DeleteTransferLine test the state again in their own transaction and
    // refuse the change.
    if (rows_.value(r, u"ESTADO"_s).toString().trimmed() != text::utf8(Pending)) {
        refuse(this, NotPendingText());
        return;
    }
    frmTra_TrasladosDet *lines = linesWindow();
    if (!lines) return;
    // Flag and number are set before show, because onShow loads the transfer only when the flag is
    // set and takes the number from setTransfer.
    ctx().NewRecordFlag = true;
    lines->setTransfer(rows_.value(r, u"NUMERO"_s).toInt());
    ui::KeysFor(lines, this);
    lines->show();
    hide();
}

void frmTra_TrasladosCon::Eliminar()
{
    // Transfers are never deleted: the button only answers an empty list.
    if (rows_.isEmpty()) refuse(this, QStringLiteral("DEBE SELECCIONAR UN REGISTRO"));
}

void frmTra_TrasladosCon::Imprimir()
{
    const int r = currentRow();
    if (r < 0) {
        refuse(this, QStringLiteral("DEBE SELECCIONAR UN REGISTRO"));
        return;
    }
    const qint32 numero = rows_.value(r, u"NUMERO"_s).toInt();
    // A pending transfer has to be posted before it is printed from here; one in another state
    // goes straight to print.
    if (rows_.value(r, u"ESTADO"_s).toString().trimmed() == text::utf8(Pending)) {
        PostingResult posted;
        if (!core::RunShowingDbError(this, u"NO SE PUDO REGISTRAR EL TRASLADO"_s,
                                     [&] { posted = PostTransfer(mainDb(), numero); }))
            return;
        // The three refusals return before PostTransfer commits and before anything is printed.
        // Posted alone leaves the switch and goes on to the print.
        switch (posted.outcome) {
        case PostingResult::Outcome::NotPending: refuse(this, NotPendingText()); return;
        case PostingResult::Outcome::NoLines:
            refuse(this, QStringLiteral("EL TRASLADO DEBE CONTENER AL MENOS UN ITEM"));
            return;
        case PostingResult::Outcome::Shortfall: refuse(this, ShortfallText(posted.shortLines)); return;
        case PostingResult::Outcome::Posted: break;
        }
    }
    print(numero);
}

void frmTra_TrasladosCon::print(qint32 numero)
{
    // No lines are passed, so PrintTransfer reads them itself; true keeps this list disabled while
    // the report is shown.
    core::RunShowingDbError(this, u"NO SE PUDO IMPRIMIR EL TRASLADO"_s,
                            [&] { report_ = PrintTransfer(this, true, numero); });
    // Back from the report the list is queried again, as at any return to it.
    if (report_) connect(report_, &reports::Report::unloaded, this, &frmTra_TrasladosCon::Consultar);
}

// ---------------------------------------------------------------- frmTra_TrasladosNew

frmTra_TrasladosNew::frmTra_TrasladosNew() : ui::Form(QStringLiteral("frmTra_TrasladosNew"))
{
    setWindowTitle(QStringLiteral("Nuevo Traslado"));
    // With CustomizeWindowHint the window gets just the hints named here: a title and a close
    // button, without minimize or maximize.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    tNumero = named(new QLineEdit(this), "tNumero");
    ui::LimitTyping(tNumero, 20);
    // The clerk cannot type a number: it comes from the counter when CreateTransfer saves the
    // header.
    tNumero->setEnabled(false);
    QFont narrow(QStringLiteral("Arial Narrow"));
    narrow.setPointSizeF(9.75);
    tNumero->setFont(narrow);
    tFecha = named(new ui::DateBox(this), "tFecha");
    cSaleDe = named(new QComboBox(this), "cSaleDe");
    cEntraA = named(new QComboBox(this), "cEntraA");
    btActualizar = named(new QPushButton(QStringLiteral("Grabar"), this), "btActualizar");
    btRegresar = named(new QPushButton(QStringLiteral("Salida"), this), "btRegresar");

    auto *g = new QGridLayout(this);
    const std::pair<const char *, QWidget *> rows[] = {{"NUMERO:", tNumero},
                                                       {"FECHA:", tFecha},
                                                       {"SALE DE:", cSaleDe},
                                                       {"ENTRA A:", cEntraA}};
    // row moves on after the control is placed, so caption and control share a row. After the four
    // pairs it is 4, the row of the buttons.
    int row = 0;
    for (const auto &[label, control] : rows) {
        g->addWidget(caption(this, label), row, 0);
        g->addWidget(control, row++, 1);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btActualizar);
    buttons->addWidget(btRegresar);
    g->addLayout(buttons, row, 0, 1, 2);
    // At 1440 twips and 96 pixels to the inch a pixel is 15 twips: 6630 / 15 = 442 and 3570 / 15 =
    // 238.
    setFixedSize(442, 238);  // 6630 by 3570 twips

    connect(btActualizar, &QPushButton::clicked, this, &frmTra_TrasladosNew::Grabar);
    connect(btRegresar, &QPushButton::clicked, this, &QWidget::close);
}

void frmTra_TrasladosNew::onShow()
{
    // Read at each showing, so a window opened again starts with the current warehouses and none
    // of the earlier choices.
    QStringList warehouses;
    core::RunShowingDbError(this, u"NO SE PUDO PREPARAR LA VENTANA"_s,
                            [&] { warehouses = purchasing::WarehouseEntries(mainDb()); });
    for (QComboBox *box : {cSaleDe, cEntraA}) {
        box->clear();
        box->addItems(warehouses);
        // Both boxes start on the same entry, so Grabar refuses until one of them is changed.
        box->setCurrentIndex(0);
    }
    tNumero->setText(QStringLiteral("Automatico"));
    tFecha->setDate(Clock::today());
}

void frmTra_TrasladosNew::Grabar()
{
    // Compares the same three leading characters WarehouseOf takes the number from. When the
    // warehouses could not be read both texts are empty, hence equal, and nothing is saved.
    if (cSaleDe->currentText().left(3) == cEntraA->currentText().left(3)) {
        ui::MsgBox(this, QStringLiteral("Error, la bodega de entrada no puede ser la misma de salida"), ui::Buttons::Ok,
                   ui::Icon::Information, QStringLiteral("Error"));
        return;
    }
    // Set inside the lambda and used after it. On an error the window stays open with the choices
    // as they were.
    qint32 numero = 0;
    // The date typed in tFecha is not used: the header takes the server's clock.
    if (!core::RunShowingDbError(this, u"NO SE PUDO GUARDAR EL TRASLADO"_s, [&] {
            numero = CreateTransfer(mainDb(), WarehouseOf(cSaleDe->currentText()), WarehouseOf(cEntraA->currentText()),
                                    ctx().SessionUserCode);
        }))
        return;
    tNumero->setText(QString::number(numero));
    // The number must reach the lines window and the flag must be set before close, since onClose
    // decides by the flag which window comes next.
    if (frmTra_TrasladosDet *lines = linesWindow()) lines->setTransfer(numero);
    ctx().NewRecordFlag = true;
    close();
}

bool frmTra_TrasladosNew::onClose()
{
    frmTra_TrasladosDet *lines = linesWindow();
    // The flag is set here after a successful Grabar. Leaving by "Salida" or the title bar without
    // saving finds it clear and returns to the list.
    if (ctx().NewRecordFlag && lines) {
        ui::KeysFor(lines, this);
        lines->show();
    } else {
        showList();
    }
    return true;
}

// ---------------------------------------------------------------- frmTra_TrasladosDet

frmTra_TrasladosDet::frmTra_TrasladosDet() : ui::Form(QStringLiteral("frmTra_TrasladosDet"))
{
    setWindowTitle(QStringLiteral("Traslados entre Bodegas"));
    tNumero = named(new QLabel(this), "tNumero");
    tFecha = named(new QLabel(this), "tFecha");
    tSaleDe = named(new QLabel(this), "tSaleDe");
    tEntraA = named(new QLabel(this), "tEntraA");
    tCodigo = named(new QLineEdit(this), "tCodigo");
    ui::LimitTyping(tCodigo, 20);
    tProducto = named(new QLineEdit(this), "tProducto");
    tSaldo = named(new QLineEdit(this), "tSaldo");
    for (QLineEdit *box : {tProducto, tSaldo}) {
        box->setReadOnly(true);
        ui::InstallKeyFilter(box, [](int &key) { key = 0; });
    }
    tSaldo->setAlignment(Qt::AlignRight);
    tSaldo->setText(QStringLiteral("0.00"));
    tCantidad = named(new QLineEdit(this), "tCantidad");
    tCantidad->setAlignment(Qt::AlignRight);
    core::InstallAmountKeys(tCantidad);
    cAdd = named(new QPushButton(QStringLiteral("+"), this), "cAdd");
    dgData = named(new QTableView(this), "dgData");
    // Same order as the 'D' query: IDTABLA, CODIGO, DESCRIPCION, MEDIDA, CANTIDAD. The untitled
    // first column is the line's key, which DeleteLine reads from lines_ by name.
    const QList<GridColumn> columns = {{{}, 0, false, {}, true},
                                       {u"Codigo"_s, 1500},
                                       {u"Descripcion"_s, 5000},
                                       {u"Medida"_s, 1500},
                                       {u"Cantidad"_s, 1000, true, kAmount}};
    model_ = new articles::GridModel(columns, this);
    articles::SetUpGrid(dgData, model_, columns);
    btImprimir = named(new QPushButton(QStringLiteral("Imprimir"), this), "btImprimir");
    btRegresar = named(new QPushButton(QStringLiteral("Salida"), this), "btRegresar");

    auto *lay = new QVBoxLayout(this);
    auto *head = new QGridLayout;
    const std::pair<const char *, QLabel *> labels[] = {{"NUMERO:", tNumero},
                                                        {"FECHA:", tFecha},
                                                        {"SALE DE:", tSaleDe},
                                                        {"ENTRA A:", tEntraA}};
    int i = 0;
    for (const auto &[text, value] : labels) {
        // Two captioned values to a row: i = 0 goes to row 0, columns 0 and 1; i = 3 goes to row
        // 1, columns 2 and 3.
        head->addWidget(caption(this, text), i / 2, (i % 2) * 2);
        head->addWidget(value, i / 2, (i % 2) * 2 + 1);
        ++i;
    }
    head->setColumnStretch(3, 1);
    lay->addLayout(head);
    auto *entry = new QGridLayout;
    const char *heads[] = {"CODIGO", "PRODUCTO", "SALDO", "CANTIDAD"};
    QLineEdit *boxes[] = {tCodigo, tProducto, tSaldo, tCantidad};
    for (int c = 0; c < 4; ++c) {
        entry->addWidget(new QLabel(text::utf8(heads[c]), this), 0, c);
        entry->addWidget(boxes[c], 1, c);
    }
    entry->addWidget(cAdd, 1, 4);
    entry->setColumnStretch(1, 1);
    lay->addLayout(entry);
    lay->addWidget(dgData, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btImprimir);
    buttons->addWidget(btRegresar);
    lay->addLayout(buttons);
    resize(760, 460);

    ui::OnKey(tCodigo, Qt::Key_Return, [this] { ArticleCheck(); });
    ui::OnKey(tCodigo, Qt::Key_F1, [this] { search::RequestSearch(this, ArticleSearch); });
    // eventFilter gives a double click in the code box the same article search as F1.
    tCodigo->installEventFilter(this);
    checks_ = new ui::LeaveChecks(this);
    // Going to a button or the grid skips the article check. Without that, an empty or unfinished
    // code would bring up the invalid-code message when the clerk just wants to print or leave.
    checks_->add(tCodigo, [this] { return leavingForAction() || ArticleCheck(); });
    checks_->add(tCantidad, [this] { return QuantityCheck(); });
    // An empty quantity is refused even when the clerk only passed through it.
    ui::CheckEvenUntouched(tCantidad);
    // A changed quantity has to be checked again before Add may write it.
    connect(tCantidad, &QLineEdit::textChanged, this, [this] { quantityPassed_ = false; });
    connect(cAdd, &QPushButton::clicked, this, &frmTra_TrasladosDet::Add);
    ui::OnKey(dgData, Qt::Key_Delete, [this] { DeleteLine(); });
    connect(btImprimir, &QPushButton::clicked, this, &frmTra_TrasladosDet::Imprimir);
    connect(btRegresar, &QPushButton::clicked, this, &QWidget::close);
    // onShow and this handler both test the flag, and LoadTransfer clears it, so whichever runs
    // first loads the transfer. A later activation without the flag leaves a half-typed line
    // alone.
    connect(this, &ui::Form::activated, this, [this] {
        if (ctx().NewRecordFlag) LoadTransfer();
    });
}

drTra_Traslados *frmTra_TrasladosDet::report() const { return report_; }

bool frmTra_TrasladosDet::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tCodigo && event->type() == QEvent::MouseButtonDblClick) {
        search::RequestSearch(this, ArticleSearch);
        // The event stops here; otherwise the line edit would also select the word under the
        // pointer.
        return true;
    }
    return ui::Form::eventFilter(watched, event);
}

// The label is the one place the number is kept; numero() parses it back for each database call.
// Text that is no number reads as 0.
void frmTra_TrasladosDet::setTransfer(qint32 numero) { tNumero->setText(QString::number(numero)); }

qint32 frmTra_TrasladosDet::numero() const { return tNumero->text().trimmed().toInt(); }

void frmTra_TrasladosDet::onShow()
{
    LineReady = false;
    if (ctx().NewRecordFlag) LoadTransfer();
}

bool frmTra_TrasladosDet::onClose()
{
    showList();
    return true;
}

void frmTra_TrasladosDet::LoadTransfer()
{
    reports::RowSet head;
    core::RunShowingDbError(this, u"NO SE PUDO LEER EL TRASLADO"_s, [&] {
        // 'B' looks at the number alone, so the dates, state and warehouses stay empty.
        head = kavGetTraslados(mainDb(), {'B', {}, {}, {}, {}, {}, numero()});
    });
    // When the transfer was not found or not read, the values are null and the labels lose the
    // previous transfer's data.
    auto value = [&](const char *column) { return head.isEmpty() ? QVariant() : head.value(0, text::utf8(column)); };
    tFecha->setText(fmt::FormatValue(value("FECHA"), u"dd-MMM-yyyy"_s));
    // ArticleCheck takes the source warehouse back out of this text through WarehouseOf, so the
    // number must stay in front: "01 - CENTRAL" gives "01".
    tSaleDe->setText(value("SALEDENUM").toString().trimmed() + u" - "_s + value("SALEDE").toString());
    tEntraA->setText(value("ENTRAANUM").toString().trimmed() + u" - "_s + value("ENTRAA").toString());
    LoadTransferLines();
    clearEntry();
    // Cleared last. Were it left set, each return to the window would load again and wipe the line
    // being typed.
    ctx().NewRecordFlag = false;
}

void frmTra_TrasladosDet::LoadTransferLines()
{
    reports::RowSet rows;
    core::RunShowingDbError(this, u"NO SE PUDIERON LEER LAS LINEAS DEL TRASLADO"_s, [&] {
        rows = kavGetTraslados(mainDb(), {'D', {}, {}, {}, {}, {}, numero()});
    });
    // Unlike the list, a failed read empties the grid here: rows is still empty when it is moved
    // into lines_.
    lines_ = std::move(rows);
    model_->setRows(gridRows(lines_, -1));
    // The last line becomes current, which keeps the end of a long transfer in view while lines
    // are added. Column 1 is the code; column 0 is the untitled key.
    if (!lines_.isEmpty()) dgData->setCurrentIndex(model_->index(lines_.rowCount() - 1, 1));
}

void frmTra_TrasladosDet::clearEntry()
{
    // Back to the strictest state: no line may be written, and the balance limit applies until an
    // article that allows negatives is accepted.
    LineReady = false;
    ArticleAllowsNegative = 0;
    codigo_.clear();
    tCodigo->clear();
    tProducto->clear();
    tCantidad->clear();
    tSaldo->setText(QStringLiteral("0.00"));
}

bool frmTra_TrasladosDet::leavingForAction() const
{
    // The checks run while the focus is moving, so this relies on the application's focus widget
    // already being the one the clerk goes to.
    const QWidget *next = QApplication::focusWidget();
    return next == btImprimir || next == btRegresar || next == cAdd || next == dgData;
}

bool frmTra_TrasladosDet::ArticleCheck()
{
    std::optional<TransferArticle> a;
    Money saldo;
    const QString bodega = WarehouseOf(tSaleDe->text());
    // Article and balance are read under one error guard. If either read fails, the earlier
    // article's fields stay as they are and false is returned.
    if (!core::RunShowingDbError(this, u"NO SE PUDO LEER EL ARTICULO"_s, [&] {
            a = FindTransferArticle(mainDb(), tCodigo->text());
            // The balance is asked for with the stored code rather than the typed one. The search
            // ignores case, so typing "ab1" can find "AB1", and codigo_ keeps that form for the
            // insert.
            if (a) saldo = WarehouseBalance(mainDb(), bodega, a->codigo);
        }))
        return false;
    // An unknown code and an article marked inactive both end here. What the previous article left
    // is removed, so its code and balance cannot go with the new text.
    if (!a) {
        ArticleAllowsNegative = 0;
        codigo_.clear();
        tProducto->clear();
        tSaldo->setText(QStringLiteral("0.00"));
        LineReady = false;
        ui::MsgBox(this, QStringLiteral("CODIGO DE PRODUCTO INVALIDO"), ui::Buttons::OkCancel, ui::Icon::Information,
                   QStringLiteral("ERROR"));
        tCodigo->setFocus();
        return false;
    }
    ArticleAllowsNegative = a->negativos;
    codigo_ = a->codigo;
    tProducto->setText(a->descripcion);
    tSaldo->setText(core::FormatAmount(saldo, kAmount));
    // The article is accepted but the quantity is still open: quantityPassed_ is reset with it, so
    // Add runs QuantityCheck before it writes, even if the same quantity passed for another
    // article.
    LineReady = true;
    quantityPassed_ = false;
    checks_->moveFocus(tCantidad);
    return true;
}

bool frmTra_TrasladosDet::QuantityCheck()
{
    const Money cantidad = core::ParseAmount(tCantidad->text());
    // The limit is the balance on display, read when the article was accepted. With 5.00 in stock
    // a quantity of 5 passes and 6 is refused; an article with a nonzero ArticleAllowsNegative
    // skips the test. PostTransfer compares with the balance anew.
    if (ArticleAllowsNegative == 0 && cantidad > core::ParseAmount(tSaldo->text())) {
        refuse(this, QStringLiteral("NO HAY EXISTENCIA PARA CUBRIR EL TRASLADO"));
        LineReady = false;
        tCantidad->setFocus();
        return false;
    }
    if (cantidad > Money(0)) {
        // A quantity only follows an accepted article.
        LineReady = !codigo_.isEmpty();
        quantityPassed_ = true;
        return true;
    }
    refuse(this, QStringLiteral("INGRESE UNA CANTIDAD MAYOR A CERO"));
    LineReady = false;
    // True although the quantity was refused: the clerk may leave the box, while LineReady being
    // false keeps Add from writing the line.
    return true;
}

void frmTra_TrasladosDet::Add()
{
    if (!LineReady) return;
    // "+" reached without leaving the quantity box (a click that took no
    // focus) still checks the quantity first.
    if (!quantityPassed_ && (!QuantityCheck() || !LineReady)) return;
    // Stays false when AddTransferLine finds the transfer no longer pending, which is no database
    // error. In both cases the entry row keeps what was typed.
    bool added = false;
    if (!core::RunShowingDbError(this, u"NO SE PUDO GUARDAR LA LINEA"_s, [&] {
            added = AddTransferLine(mainDb(), numero(), codigo_, core::ParseAmount(tCantidad->text()));
        }))
        return;
    if (!added) {
        refuse(this, NotPendingText());
        return;
    }
    // The grid is read again rather than appended to, so it shows the stored lines, key included.
    // Then the entry row is emptied and the focus returns to the code for the next line.
    LoadTransferLines();
    clearEntry();
    checks_->moveFocus(tCodigo);
}

void frmTra_TrasladosDet::DeleteLine()
{
    if (lines_.isEmpty()) return;
    // The grid row is also the index into lines_, as LoadTransferLines fills both from the same
    // rows.
    const int r = dgData->currentIndex().row();
    if (r < 0 || r >= lines_.rowCount()) return;
    bool deleted = false;
    if (!core::RunShowingDbError(this, u"NO SE PUDO ELIMINAR LA LINEA"_s, [&] {
            deleted = DeleteTransferLine(mainDb(), numero(), lines_.value(r, u"IDTABLA"_s).toLongLong());
        }))
        return;
    if (!deleted) refuse(this, NotPendingText());
    // Read again after a refusal too, so the grid shows the lines as they now stand.
    LoadTransferLines();
}

void frmTra_TrasladosDet::Imprimir()
{
    // Without lines no posting is tried, but the print and the close below still follow.
    if (lines_.isEmpty()) {
        refuse(this, QStringLiteral("DEBE DE INGRESAR AL MENOS UN ITEM"));
    } else {
        PostingResult posted;
        if (core::RunShowingDbError(this, u"NO SE PUDO REGISTRAR EL TRASLADO"_s,
                                    [&] { posted = PostTransfer(mainDb(), numero()); })) {
            // A refusal is just shown; none of these branches returns, so the method goes on to
            // the print.
            if (posted.outcome == PostingResult::Outcome::NotPending) refuse(this, NotPendingText());
            else if (posted.outcome == PostingResult::Outcome::NoLines)
                refuse(this, QStringLiteral("DEBE DE INGRESAR AL MENOS UN ITEM"));
            else if (posted.outcome == PostingResult::Outcome::Shortfall)
                refuse(this, ShortfallText(posted.shortLines));
        }
    }
    // The transfer prints whatever the posting did, then the window closes.
    core::RunShowingDbError(this, u"NO SE PUDO IMPRIMIR EL TRASLADO"_s,
                            [&] { report_ = PrintTransfer(listWindow(), false, numero(), lines_); });
    // onClose then shows the list. PrintTransfer was called with false, so the list was not
    // disabled and can be used beside the open report.
    close();
}

}  // namespace tv::transfers
