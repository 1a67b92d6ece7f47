/*
 * Runs the windows for client advances: the list with its filters, the choice of a bank account,
 * the entry of a new advance, and its application to a client. The list hides while a new advance
 * is entered and comes back when the choice window closes or the advance is recorded. Applying
 * opens a window that asks the database first whether the advance qualifies and shows only if it
 * does. Database work goes through core::RunShowingDbError, whose false result makes the action
 * stop. Rules tested here on rows already read are tested again by the procedures that write.
 */
#include "receivables/deposits/advances_window.h"

#include "core/counters.h"
#include "core/dberrorbox.h"
#include "core/format.h"
#include "core/helpers.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/format/format.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/entryfields.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "receivables/deposits/advances.h"
#include "receivables/deposits/grid.h"
#include "receivables/deposits/slips.h"
#include "receivables/documents/entrylayout.h"
#include "search/frmbusquedas.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tv::deposits {

using core::ctx;
using core::mainDb;
using ui::named;

namespace {
const QString kError = u"ERROR"_s;
constexpr int kClientSearch = 68;

// Also shows the text of a successful application, since that reply arrives in the same column as
// a refusal.
void refuse(QWidget *parent, const QString &text)
{
    ui::MsgBox(parent, text, ui::Buttons::Ok, ui::Icon::Information, kError);
}

// Gives two decimals and grouped thousands, so 1234.5 reads 1,234.50.
QString amountText(Money m) { return core::FormatAmount(m, u"##,##0.00"_s); }

// The list's columns by position; the first (the advance's number) is hidden.
const Qt::Alignment kRight = Qt::AlignRight;
// The order must stay that of the rows from option 'C' of kavGetAnticipos, because the columns are
// matched by position and not by name.
const GridColumn kListColumns[] = {{"", 0},
                                   {"Fecha", 1000, Qt::AlignLeft, "dd-MMM-yyyy"},
                                   {"Banco", 2500},
                                   {"Agencia", 2500},
                                   {"Cuenta", 1200},
                                   {"Boleta", 1200},
                                   {"Cheques", 1000, kRight, "##,##0.00"},
                                   {"Efectivo", 1000, kRight, "##,##0.00"},
                                   {"Total", 1000, kRight, "##,##0.00"},
                                   {"Usuario", 1200},
                                   {"Estado", 1200}};

QPushButton *button(QWidget *parent, const char *name, const QString &caption)
{
    return named(new QPushButton(caption, parent), name);
}
}  // namespace

// ---------------------------------------------------------------- the list

frmCXC_AnticiposCon::frmCXC_AnticiposCon() : ui::Form(u"frmCXC_AnticiposCon"_s)
{
    // The window deletes itself on closing, so the menu must not keep using a plain pointer to it
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose, true);  // loaded by the menu, unloaded on close
    setWindowTitle(u"Anticipos"_s);
    auto *filters = named(new QGroupBox(u"FILTROS"_s, this), "fraFiltros");
    tFechaInicial = named(new ui::DatePicker(filters), "tFechaInicial");
    tFechaFinal = named(new ui::DatePicker(filters), "tFechaFinal");
    tEstado = named(new QComboBox(filters), "tEstado");
    tMoneda = named(new QComboBox(filters), "tMoneda");
    Agencia = named(new QLineEdit(filters), "Agencia");
    ui::LimitTyping(Agencia, 10);
    const QFont fixed(u"Courier New"_s);
    tEstado->setFont(fixed);
    tMoneda->setFont(fixed);
    auto *fg = new QGridLayout(filters);
    fg->addWidget(new QLabel(u"Fecha Del:"_s, filters), 0, 0);
    fg->addWidget(tFechaInicial, 0, 1);
    fg->addWidget(new QLabel(u"Fecha Al:"_s, filters), 0, 2);
    fg->addWidget(tFechaFinal, 0, 3);
    fg->addWidget(new QLabel(u"Estado:"_s, filters), 1, 0);
    fg->addWidget(tEstado, 1, 1);
    fg->addWidget(new QLabel(u"Moneda:"_s, filters), 1, 2);
    fg->addWidget(tMoneda, 1, 3);
    fg->addWidget(new QLabel(u"Agencia:"_s, filters), 2, 0);
    fg->addWidget(Agencia, 2, 1);

    dgData = named(NewGrid(this), "dgData");
    // Shows the headings with no rows until the first query has run.
    ShowRows(dgData, reports::RowSet(), kListColumns);

    auto *panel = new QHBoxLayout;
    cConsultar = button(this, "cConsultar", u"Consultar"_s);
    cNuevo = button(this, "cNuevo", u"Agregar"_s);
    cActualizar = button(this, "cActualizar", u"Aplicar"_s);
    cEliminar = button(this, "cEliminar", u"Eliminar"_s);
    cImprimir = button(this, "cImprimir", u"Imprimir"_s);
    cSalida = button(this, "cSalida", u"Salida"_s);
    for (QPushButton *b : {cConsultar, cNuevo, cActualizar, cEliminar, cImprimir, cSalida}) panel->addWidget(b);

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(filters);
    lay->addWidget(dgData, 1);
    lay->addLayout(panel);
    resize(1000, 480);

    // Load: the currencies by code, the states, today's dates.
    core::RunShowingDbError(this, u"NO SE PUDIERON LEER LAS MONEDAS"_s,
                            [this] { tMoneda->addItems(CurrencyEntries(mainDb())); });
    // If the currencies could not be read, the box stays empty and the window opens all the same.
    if (tMoneda->count() > 0) tMoneda->setCurrentIndex(0);
    // The first letter of each entry is the state code that Consultar cuts out, so a new entry
    // must begin with its code.
    tEstado->addItems({u"P - Pendiente"_s, u"A - Aplicado"_s, u"T - Todos"_s});
    tEstado->setCurrentIndex(0);
    tFechaInicial->setDate(Clock::today());
    tFechaFinal->setDate(Clock::today());
    // The account choice reads this shared flag when it closes and brings the list back only while
    // it is false.
    ctx().NewRecordFlag = false;

    // Advances are stored with the agency in upper case and the query compares it exactly, so the
    // filter is typed in upper case too.
    ui::InstallKeyFilter(Agencia, [](int &key) { core::UpperCaseKey(key); });
    ui::OnKey(Agencia, Qt::Key_Return, [this] { Consultar(); });
    connect(cConsultar, &QPushButton::clicked, this, &frmCXC_AnticiposCon::Consultar);
    connect(cNuevo, &QPushButton::clicked, this, &frmCXC_AnticiposCon::Agregar);
    connect(cActualizar, &QPushButton::clicked, this, &frmCXC_AnticiposCon::Aplicar);
    connect(cEliminar, &QPushButton::clicked, this, &frmCXC_AnticiposCon::Eliminar);
    ui::CloseOnClick(cSalida, this);
    connect(this, &ui::Form::activated, this, &frmCXC_AnticiposCon::Consultar);
}

void frmCXC_AnticiposCon::onShow() { Consultar(); }

// Neither window need exist: a null pointer is ignored by delete, and a window that has already
// closed and deleted itself leaves its pointer null.
frmCXC_AnticiposCon::~frmCXC_AnticiposCon()
{
    delete new_.data();
    delete apli_.data();
}

// Reads the list again with the present filters. It runs on showing, on each activation, after a
// deletion and when the application window closes, so it must stay free of questions to the user.
void frmCXC_AnticiposCon::Consultar()
{
    AnticiposCall call;
    call.parametro = 'C';
    call.fechaInicial = tFechaInicial->date();
    call.fechaFinal = tFechaFinal->date();
    // "P - Pendiente" becomes "P". The currency code is taken from the first five characters of
    // its entry, without the padding.
    call.estado = tEstado->currentText().left(1);
    call.moneda = tMoneda->currentText().left(5).trimmed();
    call.agencia = Agencia->text().trimmed();
    reports::RowSet rows;
    if (!core::RunShowingDbError(this, u"NO SE PUDIERON LEER LOS ANTICIPOS"_s,
                                 [&] { rows = kavGetAnticipos(mainDb(), call); }))
        return;
    // Replaced only after a successful read, and always together with the grid: a grid row number
    // is used as an index into rows_, so the two must not drift apart. After a failed read both
    // keep their former content.
    rows_ = rows;
    ShowRows(dgData, rows_, kListColumns);
    // Column 1, because column 0 is hidden and could not show the selection.
    if (rows_.rowCount() > 0) dgData->setCurrentCell(0, 1);
}

// Gives -1 for an empty list and otherwise a valid index. With three rows and no current cell the
// grid reports -1, and the first row, 0, is taken.
int frmCXC_AnticiposCon::current() const
{
    if (rows_.rowCount() == 0) return -1;
    const int r = dgData->currentRow();
    return r >= 0 && r < rows_.rowCount() ? r : 0;
}

// Hides the list and opens the account choice, which receives this window so that it can bring it
// back. A choice window still open is reused.
void frmCXC_AnticiposCon::Agregar()
{
    hide();
    if (!new_) new_ = new frmCXC_AnticiposNew(this);
    new_->show();
    new_->raise();
    new_->activateWindow();
}

// Returns the index of the selected row if it is pending; otherwise it tells the user why not and
// returns -1. The state is the one last read, so another workstation may have changed it since.
int frmCXC_AnticiposCon::pendingRow(const QString &notPending)
{
    const int r = current();
    if (r < 0) {
        refuse(this, u"DEBE SELECCIONAR UN REGISTRO"_s);
        return -1;
    }
    if (rows_.value(r, u"ESTADO"_s).toString().trimmed() != u"P"_s) {
        refuse(this, notPending);
        return -1;
    }
    return r;
}

void frmCXC_AnticiposCon::Aplicar()
{
    const int r = pendingRow(u"NO SE PUEDE APLICAR UN ANTICIPO YA APLICADO"_s);
    if (r < 0) return;
    if (!apli_) {
        // Created without a parent, so the destructor of the list has to delete it if it is still
        // open.
        apli_ = new frmCXC_AnticiposApli;
        // Back from the application, applied or not: the list as it is now.
        connect(apli_, &ui::Form::closed, this, &frmCXC_AnticiposCon::Consultar);
    }
    // Open returns nothing: whether the window is visible afterwards tells if the advance was
    // accepted.
    apli_->Open(rows_.value(r, u"NUMERO"_s).toInt());
    if (!apli_->isVisible()) {
        // Refused before it showed: made afresh next time.
        apli_->deleteLater();
        // Cleared at once, because deleteLater acts only when control is back in the event loop
        // and the pointer would still look usable until then.
        apli_ = nullptr;
    }
}

void frmCXC_AnticiposCon::Eliminar()
{
    const int r = pendingRow(u"NO SE PUEDE ELIMINAR UN ANTICIPO APLICADO"_s);
    if (r < 0) return;
    Deleted result = Deleted::Gone;
    if (!core::RunShowingDbError(this, u"NO SE PUDO ELIMINAR EL ANTICIPO"_s, [&] {
            result = DeleteAdvance(mainDb(), rows_.value(r, u"NUMERO"_s).toInt(), ctx().SessionUserCode);
        }))
        return;
    // Applied from another workstation since the list was read.
    if (result == Deleted::Applied) refuse(this, u"NO SE PUEDE ELIMINAR UN ANTICIPO APLICADO"_s);
    // Runs for each outcome, so an advance applied or deleted elsewhere also shows its present
    // state or disappears.
    Consultar();
}

// ---------------------------------------------------------------- a new advance

frmCXC_AnticiposNew::frmCXC_AnticiposNew(QWidget *list) : ui::Form(u"frmCXC_AnticiposNew"_s), list_(list)
{
    setAttribute(Qt::WA_DeleteOnClose, true);
    setWindowTitle(u"Nuevo Ingreso"_s);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    lTitulo = named(new QLabel(u"SELECCIONE LA CUENTA EN LA QUE VA DEPOSITAR"_s, this), "lTitulo");
    lTitulo->setAlignment(Qt::AlignCenter);
    lTitulo->setFont(QFont(u"Arial Narrow"_s, 11, QFont::Bold));
    lTitulo->setAutoFillBackground(true);
    lTitulo->setStyleSheet(u"background-color: #FFFFC0;"_s);
    lvData = named(new QTreeWidget(this), "lvData");
    lvData->setRootIsDecorated(false);
    lvData->setHeaderLabels({u"CUENTA"_s, u"MONEDA"_s, u"BANCO"_s, u"NOMBRE"_s});
    const int widths[] = {1800, 1000, 800, 3000};
    // Integer division by 15 turns 1800 into 120 pixels and 1000 into 66, dropping the remainder.
    for (int c = 0; c < 4; ++c) lvData->setColumnWidth(c, widths[c] / 15);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(lTitulo);
    lay->addWidget(lvData, 1);
    resize(480, 300);

    core::RunShowingDbError(this, u"NO SE PUDIERON LEER LAS CUENTAS"_s, [this] {
        // Choose reads the first three of these columns by position to pass on account, currency
        // and bank code. The tree owns the items.
        for (const BankAccount &a : BankAccounts(mainDb()))
            new QTreeWidgetItem(lvData, {a.cuenta, a.moneda, a.codigo, a.banco});
    });
    connect(lvData, &QTreeWidget::itemDoubleClicked, this, [this] { Choose(); });
    ui::OnKey(lvData, Qt::Key_Return, [this] { Choose(); });
}

// Takes an entry window that is still open down with the choice, since it would otherwise report
// back to a window that is gone.
frmCXC_AnticiposNew::~frmCXC_AnticiposNew() { delete entry_.data(); }

frmCXC_AnticiposEnc *frmCXC_AnticiposNew::entry() const { return entry_; }

void frmCXC_AnticiposNew::Choose()
{
    // No account chosen (or none at all): nothing to enter.
    const QTreeWidgetItem *item = lvData->currentItem();
    if (!item) return;
    // Only one entry is open at a time: choosing another account drops the previous one together
    // with what was typed in it.
    if (entry_) entry_->close();
    entry_ = new frmCXC_AnticiposEnc(this, list_, item->text(0), item->text(1), item->text(2));
    ui::OpenDialog(this, entry_);
}

void frmCXC_AnticiposNew::closeRecorded()
{
    // Must be set before close(), which runs onClose; the entry window brings the list back itself
    // after recording.
    recorded_ = true;
    close();
}

// Closing without a recorded advance would leave the user with no window, as Agregar hid the list,
// so it is shown again here. Closing is never refused.
bool frmCXC_AnticiposNew::onClose()
{
    if (!ctx().NewRecordFlag && list_ && !recorded_) list_->show();
    return true;
}

// Enters one advance for the account, currency and bank code chosen before; these are fixed for
// the life of the window and are not shown for editing.
frmCXC_AnticiposEnc::frmCXC_AnticiposEnc(frmCXC_AnticiposNew *choice, QWidget *list, const QString &cuenta,
                                         const QString &moneda, const QString &banco)
    : ui::Form(u"frmCXC_AnticiposEnc"_s), choice_(choice), list_(list), cuenta_(cuenta), moneda_(moneda), banco_(banco)
{
    setAttribute(Qt::WA_DeleteOnClose, true);
    setWindowTitle(u"Ingreso de Anticipos"_s);
    tBoleta = named(new QLineEdit(this), "tBoleta");
    ui::LimitTyping(tBoleta, 20);
    tFecha = named(new ui::DateBox(this), "tFecha");
    tCheques = named(new QLineEdit(this), "tCheques");
    tEfectivo = named(new QLineEdit(this), "tEfectivo");
    tTotal = named(new QLineEdit(this), "tTotal");
    Agencia = named(new QLineEdit(this), "Agencia");
    ui::LimitTyping(Agencia, 10);
    for (QLineEdit *e : {tCheques, tEfectivo}) ui::LimitTyping(e, 15);
    for (QLineEdit *e : {tCheques, tEfectivo, tTotal}) e->setAlignment(Qt::AlignRight);
    // The total comes from total() alone; the key filter installed below drops typed keys as well.
    tTotal->setReadOnly(true);
    btActualizar = button(this, "btActualizar", u"Grabar"_s);
    btRegresar = button(this, "btRegresar", u"Salida"_s);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(receivables::FieldGrid(this, {{"NUMERO DE BOLETA:", tBoleta},
                                                 {"FECHA:", tFecha},
                                                 {"VALOR EN CHEQUES:", tCheques},
                                                 {"VALOR EN EFECTIVO:", tEfectivo},
                                                 {"TOTAL:", tTotal},
                                                 {"AGENCIA:", Agencia}}));
    lay->addLayout(receivables::EntryButtons({btActualizar, btRegresar}));
    resize(420, 260);

    tFecha->setDate(Clock::today());
    for (QLineEdit *e : {tCheques, tEfectivo}) {
        core::InstallAmountKeys(e);
        // Recalculates while the user types, so the total is up to date even if Grabar is clicked
        // before the field is left.
        connect(e, &QLineEdit::textChanged, this, &frmCXC_AnticiposEnc::total);
    }
    ui::InstallKeyFilter(tTotal, [](int &key) { key = 0; });
    ui::InstallKeyFilter(Agencia, [](int &key) { core::UpperCaseKey(key); });
    checks_ = new ui::LeaveChecks(this);
    // On leaving, the amount is rewritten in its display format. The check returns true in every
    // case, so these fields never hold the focus, unlike the date.
    for (QLineEdit *e : {tCheques, tEfectivo})
        checks_->add(e, [this, e] {
            e->setText(amountText(core::ParseAmount(e->text())));
            total();
            return true;
        });
    checks_->add(tFecha, [this] { return dateLeft(); });
    connect(btActualizar, &QPushButton::clicked, this, &frmCXC_AnticiposEnc::Grabar);
    ui::CloseOnClick(btRegresar, this);
    total();
}

// Cash of 200.00 and cheques of 300.50 show 500.50. Grabar reads this text back for its zero test,
// so it must be kept current.
void frmCXC_AnticiposEnc::total()
{
    tTotal->setText(amountText(core::ParseAmount(tEfectivo->text()) + core::ParseAmount(tCheques->text())));
}

// Tells whether the date may stand. An invalid date is replaced by today but still returns false,
// so that the user sees the change; a period that does not pass the check returns false too.
bool frmCXC_AnticiposEnc::dateLeft()
{
    if (!tFecha->date().isValid()) {
        refuse(this, u"INGRESE UNA FECHA VALIDA"_s);
        tFecha->setDate(Clock::today());
        return false;
    }
    // Starts as false, so a check that fails with a database error counts as a refusal.
    bool ok = false;
    core::RunShowingDbError(this, u"NO SE PUDO REVISAR LA FECHA"_s,
                            [&] { ok = core::CheckAccountingPeriod(tFecha->date(), this); });
    return ok;
}

// Checks date, total and slip number in that order, then records the advance. Each refusal leaves
// the window open with the entries in place.
void frmCXC_AnticiposEnc::Grabar()
{
    // A click leaves the date box as the old window did, and a date that is no
    // date is never stored.
    if ((tFecha->hasFocus() || !tFecha->date().isValid()) && !dateLeft()) {
        checks_->moveFocus(tFecha);
        return;
    }
    const Money total = core::ParseAmount(tTotal->text());
    if (total.isZero()) {
        refuse(this, u"DEBE INGRESAR AL MENOS UN VALOR EN CHEQUES O EFECTIVO"_s);
        return;
    }
    if (tBoleta->text().trimmed().isEmpty()) {
        refuse(this, u"DEBE INGRESAR UN NUMERO DE BOLETA VALIDO"_s);
        return;
    }
    ClientAdvance a;
    a.banco = banco_;
    a.cuenta = cuenta_;
    a.moneda = moneda_;
    a.boleta = tBoleta->text();
    a.fecha = tFecha->date();
    a.efectivo = core::ParseAmount(tEfectivo->text());
    a.cheques = core::ParseAmount(tCheques->text());
    // Repeats the upper case of the key filter for text that did not come from single keys, such
    // as a paste.
    a.agencia = Agencia->text().toUpper();
    a.usuario = ctx().SessionUserCode;
    Recorded result = Recorded::SlipUsed;
    if (!core::RunShowingDbError(this, u"NO SE PUDO GUARDAR EL ANTICIPO"_s,
                                 [&] { result = RecordAdvance(mainDb(), a); }))
        return;
    if (result == Recorded::SlipUsed) {
        refuse(this, u"ESE NUMERO DE BOLETA YA EXISTE, INGRESE OTRO NUMERO"_s);
        return;
    }
    // Back to the list, which reads its advances again.
    if (choice_) choice_->closeRecorded();
    if (list_) {
        list_->show();
        list_->raise();
        list_->activateWindow();
    }
    close();
}

// ---------------------------------------------------------------- the application

frmCXC_AnticiposApli::frmCXC_AnticiposApli() : ui::Form(u"frmCXC_AnticiposApli"_s)
{
    setAttribute(Qt::WA_DeleteOnClose, true);
    setWindowTitle(u"Aplicacion de Anticipos"_s);
    Fecha = named(new ui::DatePicker(this), "Fecha");
    NUMERO = named(new QLineEdit(this), "NUMERO");
    ui::LimitTyping(NUMERO, 9);
    NUMERO->setAlignment(Qt::AlignRight);
    CLIENTE = named(new QLineEdit(this), "CLIENTE");
    NOMBRE = named(new QLineEdit(this), "NOMBRE");
    // The client cannot be typed, only picked through the search that F1 or a double click opens;
    // Aplicar therefore takes an empty name as no client chosen.
    for (QLineEdit *e : {CLIENTE, NOMBRE}) e->setReadOnly(true);
    Ref = named(new QLabel(this), "Ref");
    // This hidden label carries the number of the advance from Open to Prepare and Aplicar.
    Ref->hide();
    cActualizar = button(this, "cActualizar", u"Aplicar"_s);
    cSalida = button(this, "cSalida", u"Salida"_s);
    auto *client = new QHBoxLayout;
    client->addWidget(CLIENTE);
    client->addWidget(NOMBRE, 1);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(u"FECHA:"_s, this), 0, 0);
    grid->addWidget(Fecha, 0, 1);
    grid->addWidget(new QLabel(u"NUMERO:"_s, this), 1, 0);
    grid->addWidget(NUMERO, 1, 1);
    grid->addWidget(new QLabel(u"CLIENTE:"_s, this), 2, 0);
    grid->addLayout(client, 2, 1);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(grid);
    lay->addWidget(Ref);
    lay->addLayout(receivables::EntryButtons({cActualizar, cSalida}));
    resize(460, 180);

    ui::InstallKeyFilter(NUMERO, [](int &key) { core::FilterDigitKey(key); });
    ui::OnKey(CLIENTE, Qt::Key_F1, [this] { SearchClient(); });
    // QLineEdit has no signal for a double click, so eventFilter watches for it.
    CLIENTE->installEventFilter(this);
    connect(cActualizar, &QPushButton::clicked, this, &frmCXC_AnticiposApli::Aplicar);
    ui::CloseOnClick(cSalida, this);
    connect(this, &ui::Form::activated, this, &frmCXC_AnticiposApli::Reactivate);
}

// The number must be stored before Prepare, which reads it from the label.
void frmCXC_AnticiposApli::Open(int numero)
{
    Ref->setText(QString::number(numero));
    // An advance that cannot be applied never shows a usable window.
    if (!Prepare()) return;
    show();
    raise();
    activateWindow();
}

// Asks option 'A' whether the advance can still be applied and sets up the number field. It runs
// on opening and again at each activation, so an advance applied elsewhere in the meantime closes
// the window.
bool frmCXC_AnticiposApli::Prepare()
{
    AnticiposCall call;
    call.parametro = 'A';
    call.numero = Ref->text().toInt();
    reports::RowSet answer;
    if (!core::RunShowingDbError(this, u"NO SE PUDO LEER EL ANTICIPO"_s,
                                 [&] { answer = kavGetAnticipos(mainDb(), call); }))
        return false;
    if (answer.value(0, u"ERROR"_s).toInt() == 1) {
        refuse(this, answer.value(0, u"ERRDESC"_s).toString());
        // Before the first showing there is nothing to close; the list then sees that the window
        // is not visible and discards it.
        if (isVisible()) close();
        return false;
    }
    // Done only while the field is empty, so a number already typed survives the repeated calls.
    if (NUMERO->text().isEmpty()) {
        const bool automatic = answer.value(0, u"CORR"_s).toString().trimmed() == u"A"_s;
        NUMERO->setEnabled(!automatic);
        if (automatic) NUMERO->setText(u"Auto..."_s);
    }
    Fecha->setDate(Clock::today());
    return true;
}

void frmCXC_AnticiposApli::SearchClient()
{
    search::frmBusquedas *dialog = search::RequestSearch(this, kClientSearch);
    // Back from the search, picked or not, as at every activation.
    connect(dialog, &ui::Form::closed, this, &frmCXC_AnticiposApli::Reactivate, Qt::SingleShotConnection);
}

void frmCXC_AnticiposApli::Reactivate()
{
    // The signal can arrive while the window is hidden, and a refusal message would then appear
    // without its window.
    if (isVisible()) Prepare();
}

bool frmCXC_AnticiposApli::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == CLIENTE && event->type() == QEvent::MouseButtonDblClick) {
        SearchClient();
        // Swallows the double click, which would otherwise go on to select text in the field.
        return true;
    }
    return ui::Form::eventFilter(watched, event);
}

// Asks for confirmation, then checks client and accounting period, then applies. The state of the
// advance is not tested here, because apply() does that within its transaction.
void frmCXC_AnticiposApli::Aplicar()
{
    if (ui::MsgBox(this, u"DESEA ACTUALIZAR ESTE ANTICIPO, SE GENERARA RECIBO"_s, ui::Buttons::YesNo,
                   ui::Icon::Question, u"ACTUALIZAR?"_s)
        != ui::Answer::Yes)
        return;
    if (NOMBRE->text().isEmpty()) {
        refuse(this, u"DEBE SELECCIONAR UN CLIENTE VALIDO"_s);
        return;
    }
    // Remains false after a failed check, so both a database error and a refused period stop the
    // application.
    bool open = false;
    if (!core::RunShowingDbError(this, u"NO SE PUDO REVISAR LA FECHA"_s,
                                 [&] { open = core::CheckAccountingPeriod(Fecha->date(), this); })
        || !open)
        return;
    AnticiposCall call;
    call.parametro = 'B';
    call.cliente = CLIENTE->text();
    call.fecha = Fecha->date();
    // Used only for receipt types numbered by hand; where the field shows "Auto...", apply() takes
    // its own counter and ignores this value.
    call.correlativo = core::ParseAmount(NUMERO->text()).integerPart();
    call.numero = Ref->text().toInt();
    call.usuario = ctx().SessionUserCode;
    reports::RowSet answer;
    if (!core::RunShowingDbError(this, u"NO SE PUDO APLICAR EL ANTICIPO"_s,
                                 [&] { answer = kavGetAnticipos(mainDb(), call); }))
        return;
    // ERRDESC holds the message of either outcome, so it is shown before ERROR is looked at. Only
    // success closes the window, which makes the list read its rows again; after a refusal the
    // user can correct the entry and retry.
    refuse(this, answer.value(0, u"ERRDESC"_s).toString());
    if (answer.value(0, u"ERROR"_s).toInt() == 0) close();
}

}  // namespace tv::deposits
