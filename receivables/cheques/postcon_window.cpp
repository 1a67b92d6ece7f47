/*
 * Lists the post-dated cheques that match a set of filters and leads from there to registering,
 * opening or deleting one. Consultar turns the filters into a query, keeps the result in rows_ and
 * draws the grid from it; Modificar and Eliminar then read the chosen cheque from rows_ and not
 * from the grid, so both must stay in the same order. Showing or activating the window repeats the
 * query, which picks up changes made elsewhere. The filters are built once per opening and survive
 * while the window is merely hidden behind the cheque's detail.
 */
#include "receivables/cheques/postcon_window.h"

#include "core/dberrorbox.h"
#include "core/windowregistry.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/db/rows.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/entryfields.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "receivables/cheques/lists.h"
#include "receivables/cheques/postdet_window.h"
#include "receivables/cheques/procedures.h"
#include "search/frmbusquedas.h"

#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tv::cheques {

using core::ctx;
using core::mainDb;
using ui::named;

namespace {
constexpr int kClientSearch = 73;

void selectRecord(QWidget *parent)
{
    ui::MsgBox(parent, u"DEBE SELECCIONAR UN REGISTRO"_s, ui::Buttons::Ok, ui::Icon::Information, u"ERROR"_s);
}
}  // namespace

frmCXC_ChequesPostCon::frmCXC_ChequesPostCon() : ui::Form(u"frmCXC_ChequesPostCon"_s)
{
    setWindowTitle(u"Cheques Post Fechados"_s);
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    tFechaInicial = named(new ui::DatePicker(this), "tFechaInicial");
    tFechaFinal = named(new ui::DatePicker(this), "tFechaFinal");
    tEstado = named(new QComboBox(this), "tEstado");
    tMoneda = named(new QComboBox(this), "tMoneda");
    for (QComboBox *c : {tEstado, tMoneda}) c->setFont(fixed);
    tCliente = named(new QLineEdit(this), "tCliente");
    // Caps the client code at five typed characters.
    ui::LimitTyping(tCliente, 5);
    tCliente->setStyleSheet(u"background-color: #FFFFC0"_s);
    Nombre = named(new QLineEdit(this), "Nombre");
    Nombre->setReadOnly(true);
    Nombre->setFocusPolicy(Qt::NoFocus);
    cbBanco = named(new QComboBox(this), "cbBanco");
    cbBanco->setFont(fixed);
    dgData = named(new QTableWidget(0, 9, this), "dgData");
    dgData->setSelectionBehavior(QAbstractItemView::SelectRows);
    dgData->setSelectionMode(QAbstractItemView::SingleSelection);
    dgData->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dgData->verticalHeader()->hide();
    cNuevo = named(new QPushButton(u"Agregar"_s, this), "cNuevo");
    cModificar = named(new QPushButton(u"Modificar"_s, this), "cModificar");
    cEliminar = named(new QPushButton(u"Eliminar"_s, this), "cEliminar");
    cSalida = named(new QPushButton(u"Salida"_s, this), "cSalida");
    cImprimir = named(new QPushButton(u"Imprimir"_s, this), "cImprimir");
    cImprimir->setEnabled(false);  // disabled by design: nothing prints from here
    cConsultar = named(new QPushButton(u"Consultar"_s, this), "cConsultar");

    auto *filters = new QGridLayout;
    filters->addWidget(new QLabel(u"FILTROS"_s, this), 0, 0, 1, 3);
    const std::pair<const char *, QWidget *> rows[] = {{"Fecha Del:", tFechaInicial}, {"Fecha Al:", tFechaFinal},
                                                       {"Estado:", tEstado},          {"Moneda:", tMoneda},
                                                       {"Cliente:", tCliente},        {"Banco:", cbBanco}};
    int r = 1;
    for (const auto &[caption, w] : rows) {
        filters->addWidget(new QLabel(QString::fromLatin1(caption), this), r, 0);
        filters->addWidget(w, r, 1);
        if (w == tCliente) filters->addWidget(Nombre, r, 2);
        ++r;
    }
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {cNuevo, cModificar, cEliminar, cImprimir, cConsultar, cSalida}) {
        // The buttons can be reached with Tab but take no focus from a mouse click, so clicking
        // one leaves the cursor in the filter or list where it was.
        b->setFocusPolicy(Qt::TabFocus);
        buttons->addWidget(b);
    }
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(filters);
    lay->addWidget(dgData, 1);
    lay->addLayout(buttons);
    resize(820, 560);

    checks_ = new ui::LeaveChecks(this);
    // Resolves the client code when the field is left, so that the name shown belongs to the code
    // used as a filter.
    checks_->add(tCliente, [this] { return clientLeft(); });
    ui::OnKey(tCliente, Qt::Key_F1, [this] { searchClient(); });
    ui::OnKey(dgData, Qt::Key_Return, [this] { Modificar(); });
    tCliente->installEventFilter(this);
    // A table receives mouse events through its viewport, so a filter on dgData itself would miss
    // the double clicks on rows.
    dgData->viewport()->installEventFilter(this);

    connect(this, &ui::Form::activated, this, &frmCXC_ChequesPostCon::Consultar);
    connect(cConsultar, &QPushButton::clicked, this, &frmCXC_ChequesPostCon::Consultar);
    connect(cModificar, &QPushButton::clicked, this, &frmCXC_ChequesPostCon::Modificar);
    connect(cEliminar, &QPushButton::clicked, this, &frmCXC_ChequesPostCon::Eliminar);
    connect(cNuevo, &QPushButton::clicked, this, [this] {
        hide();
        if (ui::Form *w = core::RegisteredWindow(u"frmCXC_ChequesPostNew"_s)) w->show();
    });
    ui::CloseOnClick(cSalida, this);
}

// Brings all filters to their starting values: first currency, every bank, pending cheques, today
// to today. Each combo is cleared first because the window object is reused, and a second opening
// would otherwise append the entries again.
void frmCXC_ChequesPostCon::load()
{
    core::RunShowingDbError(this, u"NO SE PUDIERON LEER LAS MONEDAS Y LOS BANCOS"_s, [&] {
        tMoneda->clear();
        tMoneda->addItems(CurrencyEntries(mainDb(), u"-"_s));
        cbBanco->clear();
        cbBanco->addItem(u"TODOS LOS BANCOS"_s);
        cbBanco->addItems(SystemBanks(mainDb()));
    });
    tEstado->clear();
    // Consultar sends only the first letter of these texts, so each entry must go on starting with
    // its state code.
    tEstado->addItems({u"P - Pendiente"_s, u"D - Depositado"_s, u"T - Todos los Estados"_s});
    for (QComboBox *c : {tMoneda, cbBanco, tEstado})
        if (c->count() > 0) c->setCurrentIndex(0);
    tFechaInicial->setDate(Clock::today());
    tFechaFinal->setDate(Clock::today());
    ctx().NewRecordFlag = false;
}

// The filters are loaded only on the first show after a close. Coming back from the detail window
// keeps what the operator had set and just repeats the query.
void frmCXC_ChequesPostCon::onShow()
{
    if (!loaded_) load();
    loaded_ = true;
    Consultar();
}

bool frmCXC_ChequesPostCon::onClose()
{
    // Makes the next opening start with fresh lists and today's dates.
    loaded_ = false;
    return true;
}

bool frmCXC_ChequesPostCon::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == tCliente) {
            searchClient();
            return true;
        }
        if (watched == dgData->viewport()) {
            Modificar();
            return true;
        }
    }
    return ui::Form::eventFilter(watched, event);
}

void frmCXC_ChequesPostCon::searchClient() { search::RequestSearch(this, kClientSearch); }

bool frmCXC_ChequesPostCon::clientLeft()
{
    // An unknown code (an empty one too) is simply cleared from the filter.
    std::optional<QString> name;
    LookUpClient(this, tCliente->text(), name);
    if (name) {
        Nombre->setText(*name);
    } else {
        tCliente->clear();
        Nombre->clear();
    }
    // Always lets the focus go on: an unknown client empties the filter and does not hold the
    // operator in the field.
    return true;
}

void frmCXC_ChequesPostCon::Consultar()
{
    PostFeArgs a;
    a.fechaInicial = tFechaInicial->date();
    a.fechaFinal = tFechaFinal->date();
    // "D - Depositado" becomes "D".
    a.estado = tEstado->currentText().left(1);
    a.banco = cbBanco->currentText();
    a.cliente = tCliente->text();
    a.moneda = CurrencyOfEntry(tMoneda->currentText());
    // If the read fails, rows_ is not assigned and the grid is redrawn from the earlier list, so
    // the two still agree.
    core::RunShowingDbError(this, u"NO SE PUDIERON LEER LOS CHEQUES"_s,
                            [&] { rows_ = kavGetPostFe(mainDb(), u"C"_s, a); });
    using C = GridColumn;
    // currentRow depends on grid row n being row n of rows_. Sorting the grid on its own would
    // make the buttons act on a different cheque from the one highlighted.
    FillGrid(dgData, rows_,
             {{"", 0},
              {"Codigo", 600},
              {"Cliente", 3200},
              {"Banco", 2500},
              {"Cheque", 1000},
              {"Fecha", 1000, C::Date},
              {"Valor", 1000, C::Amount, Qt::AlignRight},
              {"E", 200, C::Text, Qt::AlignHCenter},
              {"Usuario", 1500, C::Text, Qt::AlignHCenter}});
}

int frmCXC_ChequesPostCon::currentRow() const
{
    const int r = dgData->currentRow();
    // Falls back to the first row when nothing valid is selected: with three rows, a selection of
    // 2 gives 2, while -1 or 5 gives 0. Only an empty list yields -1, so the "select a record"
    // message appears just in that case.
    return r >= 0 && r < rows_.rowCount() ? r : (rows_.isEmpty() ? -1 : 0);
}

// Callers check that currentRow() is not negative first; this method does not test it.
QVariant frmCXC_ChequesPostCon::current(const char *column) const
{
    return rows_.value(currentRow(), QString::fromLatin1(column));
}

// Prepares the detail window before showing it. NewRecordFlag tells its Activate to read the
// cheque's data, and the number must already be in place because that read starts from it.
void frmCXC_ChequesPostCon::Modificar()
{
    if (currentRow() < 0) {
        selectRecord(this);
        return;
    }
    // A provisional answer from the list; the detail window sets the flag again from the state it
    // reads itself.
    ctx().ChequeEditableFlag = current("ESTADO").toString().trimmed() == u"P"_s;
    ctx().NewRecordFlag = true;
    auto *det = core::Window<frmCXC_ChequesPostDet>(u"frmCXC_ChequesPostDet"_s);
    det->setCheque(current("NUMERO").toString());
    det->show();
    hide();
}

void frmCXC_ChequesPostCon::Eliminar()
{
    if (currentRow() < 0) {
        selectRecord(this);
        return;
    }
    // Shared by both refusals: the state known from the list, and the one found during the
    // deletion.
    const auto notPending = [this] {
        ui::MsgBox(this, u"NO SE PUEDE ELIMINAR UN CHEQUE YA DEPOSITADO"_s, ui::Buttons::Ok, ui::Icon::Information,
                   u"ERROR"_s);
    };
    if (current("ESTADO").toString().trimmed() != u"P"_s) {
        notPending();
        return;
    }
    // The state is read again inside the deletion: another workstation may
    // have applied the cheque since the list was read.
    bool deleted = false;
    if (!core::RunShowingDbError(this, u"NO SE PUDO ELIMINAR EL CHEQUE"_s, [&] {
            deleted = DeletePostDatedCheque(mainDb(), current("NUMERO").toLongLong(), ctx().SessionUserCode);
        }))
        return;
    // The list is reread whether or not the cheque was deleted, so a cheque applied meanwhile
    // shows its new state. A database error has already returned above and leaves the list as it
    // was.
    if (!deleted) notPending();
    Consultar();
}

}  // namespace tv::cheques
