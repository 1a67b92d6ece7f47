/*
 * Lists deposit slips in a grid and starts the work on them: a new slip, the detail of a pending
 * one, deletion and printing. Consultar fills rows_ from the filters and draws the grid from it,
 * and the row actions take the slip's number and state from rows_ through currentRow. The state in
 * rows_ is as old as the last query, so Eliminar also heeds the answer of the delete itself.
 * Modificar and "Agregar" hide this window instead of closing it, and the query runs again when it
 * is shown or activated.
 */
#include "receivables/deposits/depositoscon_window.h"

#include "core/dberrorbox.h"
#include "core/windowregistry.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "receivables/deposits/depositosdet_window.h"
#include "receivables/deposits/drcxc_depositos.h"
#include "receivables/deposits/grid.h"
#include "receivables/deposits/procedures.h"
#include "receivables/deposits/slips.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tv::deposits {

using core::ctx;
using ui::named;

frmCXC_DepositosCon::frmCXC_DepositosCon() : ui::Form(u"frmCXC_DepositosCon"_s)
{
    setWindowTitle(u"Depositos de Cuenta por Cobrar"_s);
    auto *filters = new QGroupBox(u"FILTROS"_s, this);
    tFechaInicial = named(new ui::DatePicker(filters), "tFechaInicial");
    tFechaFinal = named(new ui::DatePicker(filters), "tFechaFinal");
    tEstado = named(new QComboBox(filters), "tEstado");
    tMoneda = named(new QComboBox(filters), "tMoneda");
    for (QComboBox *c : {tEstado, tMoneda}) c->setFont(QFont(u"Courier New"_s, 9));
    Boleta = named(new QLineEdit(filters), "Boleta");
    ui::LimitTyping(Boleta, 20);
    auto *g = new QGridLayout(filters);
    g->addWidget(new QLabel(u"Fecha Del:"_s), 0, 0);
    g->addWidget(tFechaInicial, 0, 1);
    g->addWidget(new QLabel(u"Fecha Al:"_s), 0, 2);
    g->addWidget(tFechaFinal, 0, 3);
    g->addWidget(new QLabel(u"Estado:"_s), 1, 0);
    g->addWidget(tEstado, 1, 1);
    g->addWidget(new QLabel(u"Moneda:"_s), 1, 2);
    g->addWidget(tMoneda, 1, 3);
    g->addWidget(new QLabel(u"Boleta:"_s), 2, 0);
    g->addWidget(Boleta, 2, 1);

    dgData = named(NewGrid(this), "dgData");

    cConsultar = named(new QPushButton(u"Consultar"_s, this), "cConsultar");
    cNuevo = named(new QPushButton(u"Agregar"_s, this), "cNuevo");
    cModificar = named(new QPushButton(u"Modificar"_s, this), "cModificar");
    cEliminar = named(new QPushButton(u"Eliminar"_s, this), "cEliminar");
    cImprimir = named(new QPushButton(u"Imprimir"_s, this), "cImprimir");
    cSalida = named(new QPushButton(u"Salida"_s, this), "cSalida");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {cConsultar, cNuevo, cModificar, cEliminar, cImprimir, cSalida}) buttons->addWidget(b);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(filters);
    lay->addWidget(dgData, 1);
    lay->addLayout(buttons);
    resize(780, 480);

    connect(cConsultar, &QPushButton::clicked, this, [this] { Consultar(); });
    ui::OnKey(Boleta, Qt::Key_Return, [this] { Consultar(); });
    connect(dgData, &QTableWidget::cellDoubleClicked, this, [this] { Modificar(); });
    ui::OnKey(dgData, Qt::Key_Return, [this] { Modificar(); });
    // Hiding keeps the filters and loaded_, so the list comes back with the same choices and only
    // the query is repeated.
    connect(cNuevo, &QPushButton::clicked, this, [this] {
        ui::Form *next = core::RegisteredWindow(u"frmCXC_DepositosNew"_s);
        hide();
        next->show();
        next->activateWindow();
    });
    connect(cModificar, &QPushButton::clicked, this, [this] { Modificar(); });
    connect(cEliminar, &QPushButton::clicked, this, [this] { Eliminar(); });
    connect(cImprimir, &QPushButton::clicked, this, [this] { Imprimir(); });
    ui::CloseOnClick(cSalida, this);
    // Coming back from another window can find slips changed there, so activation reads the list
    // again.
    connect(this, &ui::Form::activated, this, [this] { Consultar(); });
}

void frmCXC_DepositosCon::load()
{
    // A failed read leaves the currency box empty; the count test below then skips the selection,
    // and the states and dates are still set.
    core::RunShowingDbError(this, u"NO SE PUDO CARGAR LAS MONEDAS"_s, [&] {
        tMoneda->clear();
        tMoneda->addItems(CurrencyEntries(core::mainDb()));
    });
    if (tMoneda->count()) tMoneda->setCurrentIndex(0);
    tEstado->clear();
    // Consultar sends just the first character of the entry, "P" or "I", so a new state needs its
    // code in that place.
    tEstado->addItems({u"P - Pendiente"_s, u"I - Impreso"_s});
    tEstado->setCurrentIndex(0);
    // Both ends start at today, so the first query covers a single day.
    tFechaInicial->setDate(Clock::today());
    tFechaFinal->setDate(Clock::today());
    ctx().NewRecordFlag = false;
}

void frmCXC_DepositosCon::onShow()
{
    // Loaded once, at the first opening; every showing runs the query.
    if (!loaded_) {
        // Set before load(), so the filters are filled a single time even when reading the
        // currencies fails, and later showings keep what the user chose.
        loaded_ = true;
        load();
    }
    Consultar();
}

void frmCXC_DepositosCon::Consultar()
{
    reports::RowSet found;
    const bool ok = core::RunShowingDbError(this, u"NO SE PUDO CONSULTAR LAS BOLETAS"_s, [&] {
        const db::Database &db = core::mainDb();
        // A bank slip number overrides the other four filters: dates, state and currency are then
        // ignored. Blanks alone count as no number. Otherwise the codes are cut from the entries:
        // "I - Impreso" gives "I", and the currency is the first five characters without their
        // padding.
        if (!Boleta->text().trimmed().isEmpty()) found = kavGetDepositos3(db, Boleta->text());
        else
            found = kavGetDepositosE(db, tFechaInicial->date(), tFechaFinal->date(), tEstado->currentText().left(1),
                                     tMoneda->currentText().left(5).trimmed());
    });
    // After a failed query rows_ and the grid both keep the previous result, so they still match.
    if (!ok) return;
    // rows_ is replaced together with the grid below, because currentRow uses a grid row as the
    // index into rows_.
    rows_ = std::move(found);
    // clang-format off
    static const GridColumn columns[] = {
        {"Numero", 1000}, {"Banco", 3000}, {"Cuenta", 1600}, {"Boleta", 1600},
        {"Fecha", 1000, Qt::AlignLeft, "dd-MMM-yyyy"}, {"Moneda", 700, Qt::AlignHCenter},
        {"Valor", 1000, Qt::AlignRight, "##,##0.00"}, {"Usuario", 1000, Qt::AlignHCenter}, {"", 0}};
    // clang-format on
    ShowRows(dgData, rows_, columns);
}

int frmCXC_DepositosCon::currentRow()
{
    const int row = dgData->currentRow();
    // The index is checked against rows_ as well as for -1, which Qt returns when no cell is
    // current. The message is shown here, so callers just stop on a negative result.
    if (rows_.isEmpty() || row < 0 || row >= rows_.rowCount()) {
        ui::MsgBox(this, u"DEBE SELECCIONAR UN REGISTRO"_s, ui::Buttons::Ok, ui::Icon::Information, u"ERROR"_s);
        return -1;
    }
    return row;
}

void frmCXC_DepositosCon::Modificar()
{
    const int row = currentRow();
    if (row < 0) return;
    // Only a slip read as "P" opens; the code is trimmed because it may come padded.
    if (rows_.value(row, u"ESTADO"_s).toString().trimmed() != u"P"_s) {
        ui::MsgBox(this, u"NO SE PUEDE MODIFICAR UNA BOLETA YA AUTORIZADA"_s, ui::Buttons::Ok, ui::Icon::Information,
                   u"ERROR"_s);
        return;
    }
    // The detail window's Reload sets this back to false once it has read the slip.
    ctx().NewRecordFlag = true;
    auto *det = core::Window<frmCXC_DepositosDet>(u"frmCXC_DepositosDet"_s);
    // Must come before show(): the detail window finds its slip by the number in this label, and
    // reads it as soon as it is shown.
    det->tNumero->setText(rows_.value(row, u"NUMERO"_s).toString());
    det->show();
    det->activateWindow();
    // The detail window shows this list again when it closes.
    hide();
}

void frmCXC_DepositosCon::Eliminar()
{
    const int row = currentRow();
    if (row < 0) return;
    // Copied now, because Consultar below replaces rows_ and the same row may then be another
    // slip.
    const int numero = rows_.value(row, u"NUMERO"_s).toInt();
    if (rows_.value(row, u"ESTADO"_s).toString().trimmed() == u"P"_s) {
        bool deleted = false;
        const bool ok = core::RunShowingDbError(this, u"NO SE PUDO ELIMINAR LA BOLETA"_s,
                                                [&] { deleted = kavSetDepositosDetX(core::mainDb(), numero); });
        // Runs whatever the outcome, so the grid also shows a state changed elsewhere.
        Consultar();
        // Not deleted: printed meanwhile at another workstation, refused as a printed slip is.
        if (deleted || !ok) return;
    }
    // Reached for a slip not listed as pending, and for one listed as pending that the delete did
    // not remove. A database error has had its own message and returns above.
    ui::MsgBox(this, u"NO SE PUEDE ELIMINAR UNA BOLETA YA AUTORIZADA"_s, ui::Buttons::Ok, ui::Icon::Information,
               u"ERROR"_s);
}

void frmCXC_DepositosCon::Imprimir()
{
    // Cleared first, so that report() does not give the previous print when this one stops early
    // or fails.
    report_ = nullptr;
    const int row = currentRow();
    if (row < 0) return;
    const int numero = rows_.value(row, u"NUMERO"_s).toInt();
    // A slip no longer pending is printed as definitive without asking; the question is put for
    // "P" alone.
    bool definitive = true;
    if (rows_.value(row, u"ESTADO"_s).toString().trimmed() == u"P"_s)
        definitive =
            ui::MsgBox(this, u"ES IMPRESION DEFINITIVA"_s, ui::Buttons::YesNo, ui::Icon::Question, u"DEFINITIVA?"_s)
            == ui::Answer::Yes;
    core::RunShowingDbError(this, u"NO SE PUDO IMPRIMIR LA BOLETA"_s,
                            [&] { report_ = PrintDepositSlip(this, numero, definitive); });
    // Printing can change the slip's state, so the list is read again, also after an error.
    Consultar();
}

}  // namespace tv::deposits
