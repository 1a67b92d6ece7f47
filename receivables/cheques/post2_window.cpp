/*
 * Finds the pending cheques due up to a date, lets the operator tick and complete them, and
 * applies each ticked row as a receipt; a second, small window passes a number, a date and a go
 * mark back into the first. Choosing a currency resets rate and account and rereads the
 * transaction code, Buscar fills the grid, cellEdited keeps ticks and total in step, and
 * ApplyPostDatedCheques reads its input back from the widgets. The widgets are therefore the
 * working state, and their texts have to stay parseable. Writes the program makes to the grid are
 * bracketed by editing_, because itemChanged fires for them just as it does for typing.
 */
#include "receivables/cheques/post2_window.h"

#include "core/counters.h"
#include "core/dberrorbox.h"
#include "core/format.h"
#include "core/helpers.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/format/format.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "receivables/cheques/application.h"
#include "receivables/cheques/lists.h"
#include "receivables/cheques/procedures.h"
#include "receivables/documents/documents.h"
#include "receivables/documents/entrylayout.h"
#include "search/frmbusquedas.h"

#include <QComboBox>
#include <QEvent>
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
constexpr int kAccountSearch = 82;
// Background of a ticked row; paintRow goes back to the palette's base colour when the tick is
// removed.
const QColor kTicked(255, 192, 128);

// The receipt date of column 12: typed "dd-mm-yyyy", shown in the short date form.
QDate cellDate(const QString &text)
{
    // Both separators are tried in turn: "05/03/2024" fails the first pattern and matches the
    // second as 5 March. The cell is parsed twice, once when typed and again when applied, after
    // cellEdited has rewritten it with fmt::ShortDateText, so that short form has to remain one of
    // these patterns.
    for (const QString &f : {u"dd-MM-yyyy"_s, u"dd/MM/yyyy"_s}) {
        const QDate d = QDate::fromString(text.trimmed(), f);
        if (d.isValid()) return d;
    }
    // An impossible date such as 31-02-2024 fits neither pattern and ends here as a null QDate,
    // which both callers detect with isValid().
    return {};
}

void rowError(QWidget *parent, const QString &text, ui::Icon icon = ui::Icon::Information)
{
    ui::MsgBox(parent, text, ui::Buttons::Ok, icon, u"Error"_s);
}
}  // namespace

frmCXC_ChequesPost2::frmCXC_ChequesPost2() : ui::Form(u"frmCXC_ChequesPost2"_s)
{
    setWindowTitle(u"Aplicacion de Cheques Post Fechados"_s);
    tFecha = named(new ui::DatePicker(this), "tFecha");
    cBuscar = named(new QPushButton(u"..."_s, this), "cBuscar");
    tMoneda = named(new QComboBox(this), "tMoneda");
    tMoneda->setFont(QFont(u"Courier New"_s));
    Cuenta = named(new QLineEdit(this), "Cuenta");
    // Read-only because the deposit goes to the account held in the tag property, not to this
    // text. Typing here would change what is shown without changing where the money goes.
    Cuenta->setReadOnly(true);
    TasaC = named(new QLineEdit(this), "TasaC");
    core::InstallAmountKeys(TasaC);
    lTotal = named(new QLabel(u"0"_s, this), "lTotal");
    lTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    vsData = named(new QTableWidget(0, 13, this), "vsData");
    vsData->setHorizontalHeaderLabels({QString(), u"Operar?"_s, u"Numero"_s, u"Codigo"_s, u"Cliente"_s, u"Banco"_s,
                                       u"Cheque"_s, u"Fecha"_s, u"Valor"_s, u"Moneda"_s, u"Recibo No."_s,
                                       u"Boleta No."_s, u"Fecha"_s});
    const int widths[] = {75, 735, 855, 855, 4005, 2505, 1500, 960, 1200, 960, 1080, 1080, 1080};
    // The table wants pixels, so each width is divided by 15: 4005 becomes 267 and 75 becomes 5.
    // The array needs one entry for each of the 13 columns.
    for (int c = 0; c < 13; ++c) vsData->setColumnWidth(c, widths[c] / 15);
    vsData->verticalHeader()->hide();
    // The table itself accepts every way of starting an edit; which cells really take typing is
    // decided by the item flags set in Buscar.
    vsData->setEditTriggers(QAbstractItemView::AllEditTriggers);
    btImprimir = named(new QPushButton(u"Imprimir"_s, this), "btImprimir");
    btActualizar = named(new QPushButton(u"Grabar"_s, this), "btActualizar");
    btRegresar = named(new QPushButton(u"Salida"_s, this), "btRegresar");
    lTran = named(new QLabel(this), "lTran");
    lCorre = named(new QLabel(this), "lCorre");
    lFecha = named(new QLabel(this), "lFecha");
    tGo = named(new QLabel(this), "tGo");
    // These labels are never drawn and only carry text between steps. lTran holds the transaction
    // code that ApplyPostDatedCheques uses; the other three are written by the number dialog and
    // emptied by each Buscar.
    for (QLabel *l : {lTran, lCorre, lFecha, tGo}) l->hide();

    auto *date = new QHBoxLayout;
    date->addWidget(tFecha);
    date->addWidget(cBuscar);
    date->addStretch(1);
    auto *dateRow = new QWidget(this);
    date->setContentsMargins(0, 0, 0, 0);
    dateRow->setLayout(date);
    auto *rate = new QHBoxLayout;
    rate->setContentsMargins(0, 0, 0, 0);
    rate->addWidget(TasaC);
    rate->addWidget(new QLabel(u"TOTAL A DEPOSITAR:"_s, this));
    rate->addWidget(lTotal, 1);
    auto *rateRow = new QWidget(this);
    rateRow->setLayout(rate);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(receivables::FieldGrid(this, {{"FECHA:", dateRow},
                                                 {"PARA ABONAR:", tMoneda},
                                                 {"CUENTA DEPOSITO:", Cuenta},
                                                 {"TASA PARA CONTA:", rateRow}}));
    lay->addWidget(vsData, 1);
    lay->addLayout(receivables::EntryButtons({btImprimir, btActualizar, btRegresar}));
    resize(1100, 560);

    ui::OnKey(Cuenta, Qt::Key_F1, [this] { searchAccount(); });
    Cuenta->installEventFilter(this);
    connect(tMoneda, &QComboBox::currentIndexChanged, this, &frmCXC_ChequesPost2::currencyChosen);
    // Returning from another window, such as the account search, rereads only the transaction
    // code. Running currencyChosen here instead would wipe the account that had just been picked.
    connect(this, &ui::Form::activated, this, &frmCXC_ChequesPost2::readTransaction);
    connect(cBuscar, &QPushButton::clicked, this, &frmCXC_ChequesPost2::Buscar);
    connect(vsData, &QTableWidget::itemChanged, this, &frmCXC_ChequesPost2::cellEdited);
    connect(btActualizar, &QPushButton::clicked, this, &frmCXC_ChequesPost2::ApplyPostDatedCheques);
    ui::CloseOnClick(btRegresar, this);
}

QString frmCXC_ChequesPost2::currency() const { return CurrencyOfEntry(tMoneda->currentText()); }

void frmCXC_ChequesPost2::onShow()
{
    {
        // Clearing and refilling the combo emits currentIndexChanged, which would run
        // currencyChosen on a half-built list. The blocker ends with the braces, so later changes
        // by the operator are heard again.
        const QSignalBlocker quiet(tMoneda);
        tMoneda->clear();
        core::RunShowingDbError(this, u"NO SE PUDIERON LEER LAS MONEDAS"_s,
                                [&] { tMoneda->addItems(CurrencyEntries(mainDb(), u"-"_s)); });
    }
    if (tMoneda->count() > 0) tMoneda->setCurrentIndex(0);
    // Called directly because filling an empty combo already selects entry 0; setting index 0
    // again changes nothing and emits no signal.
    currencyChosen();
    tFecha->setDate(Clock::today());
    vsData->setRowCount(0);
}

bool frmCXC_ChequesPost2::eventFilter(QObject *watched, QEvent *event)
{
    // The double click does the same as F1. Returning true consumes the event, so the line edit
    // does not also select a word.
    if (watched == Cuenta && event->type() == QEvent::MouseButtonDblClick) {
        searchAccount();
        return true;
    }
    return ui::Form::eventFilter(watched, event);
}

void frmCXC_ChequesPost2::searchAccount() { search::RequestSearch(this, kAccountSearch, currency()); }

// The cost currency has a fixed rate of 1.00 and a locked box, while any other currency opens the
// box for typing. The account goes too, since the search that supplied it was given the previous
// currency.
void frmCXC_ChequesPost2::currencyChosen()
{
    if (currency() != ctx().CostCurrency.trimmed()) {
        TasaC->setEnabled(true);
    } else {
        TasaC->setText(u"1.00"_s);
        TasaC->setEnabled(false);
    }
    Cuenta->clear();
    // The tag has to be emptied along with the text: it alone decides whether an account counts as
    // chosen, both in the slip check and when applying.
    Cuenta->setProperty(search::TagProperty, QString());
    readTransaction();
}

void frmCXC_ChequesPost2::readTransaction()
{
    core::RunShowingDbError(this, u"NO SE PUDO LEER LA TRANSACCION"_s,
                            [&] { lTran->setText(ApplyingTransaction(mainDb(), currency())); });
}

void frmCXC_ChequesPost2::Buscar()
{
    // Old results go before the query runs, so a failed or empty read leaves an empty grid and a
    // zero total, not rows that belong to another date or currency.
    for (QLabel *l : {lCorre, tGo, lFecha}) l->clear();
    lTotal->setText(u"0"_s);
    vsData->setRowCount(0);
    PostFeArgs a;
    // Only the end of the range is set; fechaInicial keeps its default, as the search here has no
    // starting day.
    a.fechaFinal = tFecha->date();
    a.moneda = currency();
    reports::RowSet rows;
    if (!core::RunShowingDbError(this, u"NO SE PUDIERON LEER LOS CHEQUES"_s,
                                 [&] { rows = kavGetPostFe(mainDb(), u"G"_s, a); }))
        return;
    if (rows.isEmpty()) {
        ui::MsgBox(this, u"NO HAY CHEQUES PARA ESA FECHA"_s);
        return;
    }
    // Held over the whole fill because placing items emits itemChanged, and cellEdited would take
    // the new cells for operator input.
    editing_ = true;
    vsData->setRowCount(rows.rowCount());
    for (int r = 0; r < rows.rowCount(); ++r) {
        const auto v = [&](const char *c) { return rows.value(r, QString::fromLatin1(c)); };
        const QString cells[13] = {QString(),
                                   QString(),
                                   v("NUMERO").toString(),
                                   v("CLIENTE").toString(),
                                   v("NOMBRE").toString(),
                                   v("BANCO").toString().trimmed(),
                                   v("NUMERO_CH").toString(),
                                   core::FormatDate(DateOf(v("FECHA")), u"dd-MMM-yyyy"_s),
                                   core::FormatAmount(Money::fromVariant(v("VALOR"))),
                                   v("MONEDA").toString(),
                                   QString(),
                                   QString(),
                                   QString()};
        for (int c = 0; c < 13; ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            // Columns 1, 10, 11 and 12 belong to the operator. The others lose the editable flag,
            // which matters because ApplyPostDatedCheques takes the cheque's number, client and
            // value from these very cells.
            const bool edited = c == Operar || c >= Recibo;
            if (!edited) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            if (c == Operar) {
                item->setFlags((item->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
                item->setCheckState(Qt::Unchecked);
                // Remembers the tick state already counted in the total. It has to start out equal
                // to the unchecked box, since cellEdited compares the two to recognise a real tick
                // change.
                item->setData(Qt::UserRole, false);
            }
            if (c == Valor) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (c == Fecha || c == Moneda || c == FechaRec) item->setTextAlignment(Qt::AlignCenter);
            vsData->setItem(r, c, item);
        }
    }
    editing_ = false;
}

// Colours columns 1 to 12 and moves the cursor to the tick cell. Each setBackground emits
// itemChanged, hence the guard. The guard is cleared at the end and not restored to its former
// value, so a caller that still needs it must set it again afterwards.
void frmCXC_ChequesPost2::paintRow(int row, bool ticked)
{
    editing_ = true;
    for (int c = Operar; c <= FechaRec; ++c)
        if (QTableWidgetItem *item = vsData->item(row, c))
            item->setBackground(ticked ? QBrush(kTicked) : palette().base());
    editing_ = false;
    vsData->setCurrentCell(row, Operar);
}

void frmCXC_ChequesPost2::cellEdited(QTableWidgetItem *item)
{
    // Without this test the corrections made below would call this handler again from within
    // itself.
    if (editing_) return;
    const int row = item->row();
    switch (item->column()) {
    case FechaRec: {
        const QDate d = cellDate(item->text());
        editing_ = true;
        // A readable date is rewritten in the short form and anything else is blanked, so a bad
        // entry later stops its row at the date check in ApplyPostDatedCheques.
        item->setText(d.isValid() ? fmt::ShortDateText(d) : QString());
        editing_ = false;
        break;
    }
    case Boleta: {
        // Checked only with an account picked and a slip number typed.
        const QString account = Cuenta->property(search::TagProperty).toString();
        // A slip typed before the account is picked goes unchecked here, and picking the account
        // later does not come back to it. Such a row can still be turned down when applied,
        // through the SlipRefused outcome.
        if (account.isEmpty() || item->text().trimmed().isEmpty()) break;
        QString refusal;
        if (!core::RunShowingDbError(this, u"NO SE PUDO VERIFICAR LA BOLETA"_s,
                                     [&] { refusal = SlipRefusal(mainDb(), account, item->text()); }))
            break;
        if (!refusal.isEmpty()) {
            ui::MsgBox(this, refusal, ui::Buttons::Ok, ui::Icon::Information, u"Error"_s);
            editing_ = true;
            item->setText(QString());
            editing_ = false;
        }
        break;
    }
    case Operar: {
        const bool ticked = item->checkState() == Qt::Checked;
        // A change of colour or stored data on this item also arrives as itemChanged. Comparing
        // with the remembered state keeps the amount from being counted twice for one tick.
        if (ticked == item->data(Qt::UserRole).toBool()) break;  // not a tick change
        editing_ = true;
        item->setData(Qt::UserRole, ticked);
        editing_ = false;
        const Money amount = core::ParseAmount(vsData->item(row, Valor)->text());
        // The label is the only store of the running total, so it is parsed, adjusted and
        // formatted again. With 1,000.00 shown, ticking a row of 250.50 gives 1,250.50 and
        // unticking it returns to 1,000.00.
        const Money total = core::ParseAmount(lTotal->text()) + (ticked ? amount : -amount);
        lTotal->setText(core::FormatAmount(total));
        paintRow(row, ticked);
        break;
    }
    default: break;
    }
}

// Rate, account and transaction are checked first, and a failure there ends the run before any row
// is touched. After that each ticked row stands alone: a row that fails its checks is reported and
// stays in the grid, while an applied one is removed. Pressing the button again therefore
// continues with what is left.
void frmCXC_ChequesPost2::ApplyPostDatedCheques()
{
    const QString moneda = currency();
    // In the cost currency the rate is forced to 1 whatever the box holds; in any other currency a
    // zero rate is refused.
    if (moneda != ctx().CostCurrency.trimmed()) {
        if (core::ParseAmount(TasaC->text()).isZero()) {
            rowError(this, u"Debe ingresar una tasa de cambio"_s);
            return;
        }
    } else {
        TasaC->setText(u"1"_s);
        TasaC->setEnabled(false);
    }
    const QString account = Cuenta->property(search::TagProperty).toString();
    if (account.isEmpty()) {
        ui::MsgBox(this, u"Debe seleccionar una cuenta para depositar"_s);
        return;
    }
    const QString transaccion = lTran->text().trimmed();
    bool known = false;
    if (!core::RunShowingDbError(this, u"NO SE PUDO LEER LA TRANSACCION"_s, [&] {
            known = !transaccion.isEmpty() && receivables::FindReceivableType(mainDb(), transaccion).has_value();
        }))
        return;
    if (!known) {
        ui::MsgBox(this, u"No se ha parametrizado el modulo, consulte al amdinistrdor"_s);
        return;
    }
    // Read once, so the same rate goes into every cheque of this run.
    const Money rate = core::ParseAmount(TasaC->text());
    int row = 0;
    // A while loop because the index must not advance after a removal: when row 0 is applied and
    // removed, the former row 1 becomes row 0 and is examined next.
    while (row < vsData->rowCount()) {
        const auto cell = [&](int c) { return vsData->item(row, c) ? vsData->item(row, c)->text() : QString(); };
        if (vsData->item(row, Operar)->checkState() != Qt::Checked) {
            ++row;
            continue;
        }
        if (core::ParseAmount(cell(Recibo)).isZero()) {
            rowError(this, u"Error, debe ingresar un numero valido de recibo, esta linea no se operara"_s);
            ++row;
            continue;
        }
        if (cell(Boleta).trimmed().isEmpty()) {
            rowError(this, u"Error, debe ingresar un numero de boleta de deposito, esta linea no se operara"_s);
            ++row;
            continue;
        }
        const QDate fecha = cellDate(cell(FechaRec));
        if (!fecha.isValid()) {
            rowError(this, u"Error, debe ingresar una fecha valida, esta linea no se operara"_s);
            ++row;
            continue;
        }
        const std::optional<qlonglong> recibo = ReceiptNumber16(cell(Recibo));
        if (!recibo) {
            // The receipt number is held in 16 bits: a larger one ends the run.
            ui::MsgBox(this, u"Desbordamiento6\nApplyPostDatedCheques"_s);
            return;
        }
        ChequeApplication a;
        a.transaccion = transaccion;
        a.cheque = cell(Numero).toLongLong();
        a.cliente = cell(Codigo);
        a.banco = cell(Banco);
        a.numeroCh = cell(Cheque);
        a.moneda = cell(Moneda).trimmed();
        // The value is parsed back from the formatted cell, since Buscar does not keep the row set
        // it read.
        a.valor = core::ParseAmount(cell(Valor));
        a.tasa = rate;
        a.recibo = *recibo;
        a.boleta = cell(Boleta);
        a.fecha = fecha;
        a.usuario = ctx().SessionUserCode;
        a.cuenta = account;
        bool inUse = false, later = false;
        ApplyOutcome outcome;
        if (!core::RunShowingDbError(this, u"NO SE PUDO APLICAR EL CHEQUE"_s, [&] {
                // The order matters: the date check runs only when the number is free, and the
                // cheque is applied only when both checks pass. All three calls share one error
                // handler, so a failure in any of them stops the run with a single message.
                inUse = receivables::ReceivableNumberUsed(mainDb(), transaccion, a.recibo);
                later = !inUse && LaterDocumentBelow(mainDb(), transaccion, a.recibo, fecha);
                if (!inUse && !later) outcome = ApplyPostDatedCheque(mainDb(), a);
            }))
            return;  // a failed statement ends the run; this row wrote nothing
        // inUse and later must be tested before the outcome, which still has its default value
        // when either of them prevented the call.
        if (inUse) {
            rowError(this, u"Ya existe un registro con este numero de movimiento, esta linea no se operara"_s,
                     ui::Icon::Critical);
        } else if (later) {
            rowError(this, u"Existen registros con fecha mayor a esta, esta linea no se operara"_s, ui::Icon::Critical);
        } else if (outcome.kind == ApplyOutcome::SlipRefused) {
            rowError(this, outcome.reason);
        } else if (outcome.kind == ApplyOutcome::NotPending) {
            rowError(this, u"El cheque ya fue aplicado, esta linea no se operara"_s);
        } else {
            vsData->removeRow(row);
            continue;  // the rows below move up
        }
        ++row;
    }
}

// ------------------------------------------------------------------ the starting number dialog

frmCXC_ChequesPost3::frmCXC_ChequesPost3() : ui::Form(u"frmCXC_ChequesPost3"_s)
{
    setWindowTitle(u"Ingrese Correlativo"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    tTran = named(new QLabel(this), "tTran");
    QFont bold = tTran->font();
    bold.setBold(true);
    tTran->setFont(bold);
    tFecha = named(new ui::DatePicker(this), "tFecha");
    tCorre = named(new QLineEdit(this), "tCorre");
    tCorre->setAlignment(Qt::AlignRight);
    ui::LimitTyping(tCorre, 12);
    ui::InstallKeyFilter(tCorre, [](int &key) { core::FilterDigitKey(key); });
    cAceptar = named(new QPushButton(u"Aceptar"_s, this), "cAceptar");
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(
        receivables::FieldGrid(this, {{"Transaccion:", tTran}, {"Fecha:", tFecha}, {"Correlativo Inicial:", tCorre}}));
    lay->addLayout(receivables::EntryButtons({cAceptar}));
    connect(cAceptar, &QPushButton::clicked, this, &frmCXC_ChequesPost3::Aceptar);
}

// Takes the currency from the cheque window, if there is one, and looks up the transaction type
// for it. A failed read leaves the type empty and so ends like a missing definition: message
// shown, accept button disabled.
void frmCXC_ChequesPost3::onShow()
{
    auto *post2 = qobject_cast<frmCXC_ChequesPost2 *>(search::FindWindow(u"frmCXC_ChequesPost2"_s));
    const QString moneda = post2 ? post2->currency() : QString();
    std::optional<receivables::ReceivableTransactionType> type;
    core::RunShowingDbError(this, u"NO SE PUDO LEER LA TRANSACCION"_s, [&] {
        type = receivables::FindReceivableType(mainDb(), ApplyingTransaction(mainDb(), moneda));
    });
    tFecha->setDate(Clock::today());
    if (!type) {
        ui::MsgBox(this, u"NO HAY TRANSACCION DEFINIDA PARA ESTA OPERACION, NO SE APLICARAN DOCUMENTOS"_s,
                   ui::Buttons::Ok, ui::Icon::Critical, u"ERROR"_s);
        cAceptar->setEnabled(false);
        return;
    }
    cAceptar->setEnabled(true);
    tTran->setText(type->codigo + u" - "_s + type->descripcion);
    if (post2) post2->lTran->setText(type->codigo);
    // Type "M" means the operator types the starting number. Otherwise the box is locked on the
    // word "Automatico", which Aceptar compares literally, so both places must keep the same
    // spelling.
    const bool typed = type->tipoCorrelativo == u"M"_s;
    tCorre->setText(typed ? QString() : u"Automatico"_s);
    tCorre->setEnabled(typed);
}

void frmCXC_ChequesPost3::Aceptar()
{
    if (tCorre->text() != u"Automatico"_s && core::ParseAmount(tCorre->text()).isZero()) {
        ui::MsgBox(this, u"Ingrese un numero mayor a cero"_s, ui::Buttons::Ok, ui::Icon::Critical, u"ERROR"_s);
        tCorre->setFocus();
        return;
    }
    // A date that fails the period check keeps the dialog open with the focus on the date, and
    // nothing has been passed back yet.
    if (!core::CheckAccountingPeriod(tFecha->date(), this)) {
        tFecha->setFocus();
        return;
    }
    // The answers are written into the hidden labels of the cheque window, the date in short form,
    // and only after both checks have passed. If that window is not found, the dialog simply
    // closes.
    if (auto *post2 = qobject_cast<frmCXC_ChequesPost2 *>(search::FindWindow(u"frmCXC_ChequesPost2"_s))) {
        post2->lCorre->setText(tCorre->text());
        post2->lFecha->setText(fmt::ShortDateText(tFecha->date()));
        post2->tGo->setText(u"SI"_s);
    }
    close();
}

bool frmCXC_ChequesPost3::onClose()
{
    // Runs on every way of closing, also when nothing was accepted, so the cheque window cannot
    // stay disabled behind a dialog that is gone.
    if (QWidget *post2 = search::FindWindow(u"frmCXC_ChequesPost2"_s)) post2->setEnabled(true);
    return true;
}

}  // namespace tv::cheques
