/*
 * Runs the three windows in which a client's rejected cheque is looked up and recorded. In the
 * newer pair the list fills from kavGetRechazados 'A' and hands the chosen row to the detail
 * window, which reads the deposit with 'C' and records the rejection with 'B'. The list is
 * disabled while the detail is open; closing the detail enables and activates it again, and that
 * activation reloads the rows. The older window stands apart: it finds client and cheque itself,
 * draws a number for the new document and writes through RecordRejection. Database work runs
 * inside core::RunShowingDbError, whose false result ends the step in progress.
 */
#include "receivables/cheques/rechazados_window.h"

#include "core/counters.h"
#include "core/dberrorbox.h"
#include "core/format.h"
#include "core/helpers.h"
#include "core/windowregistry.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/db/rows.h"
#include "platform/format/format.h"
#include "platform/settings/inifile.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/entryfields.h"
#include "platform/ui/messages.h"
#include "platform/ui/releasekeys.h"
#include "platform/ui/widgets.h"
#include "receivables/cheques/lists.h"
#include "receivables/cheques/rejected.h"
#include "receivables/documents/documents.h"
#include "receivables/documents/entrylayout.h"
#include "search/frmbusquedas.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tv::cheques {

using core::ctx;
using core::mainDb;
using ui::named;

namespace {
// These numbers select the kind of search that RequestSearch opens.
constexpr int kClientSearch = 59;
constexpr int kOlderClientSearch = 87;  // the older window's own client kind
constexpr int kChequeSearch = 62;
// Twips per pixel at 96 dpi: 1440 per inch / 96 = 15. Sizes in the code and widths in the ini file
// are in twips, so they are divided by this for Qt and multiplied by it when stored.
constexpr int kTwips = 15;

// Every key typed into `w` is dropped.
void dropKeys(QWidget *w)
{
    ui::InstallKeyFilter(w, [](int &key) { key = 0; });
}
}  // namespace

// ------------------------------------------------------------------ the list

frmCXC_Rechazados2::frmCXC_Rechazados2() : ui::Form(u"frmCXC_Rechazados2"_s)
{
    setWindowTitle(u"Operacion de Cheques Rechazados"_s);
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    setStyleSheet(u"frmCXC_Rechazados2 { background-color: #C0FFC0; }"_s);
    setAttribute(Qt::WA_StyledBackground);
    Cliente = named(new QLineEdit(this), "Cliente");
    ui::LimitTyping(Cliente, 5);
    Cliente->setStyleSheet(u"background-color: #FFFF80"_s);
    Nombre = named(new QLabel(this), "Nombre");
    lvData = named(new QTreeWidget(this), "lvData");
    lvData->setRootIsDecorated(false);
    lvData->setHeaderLabels(
        {u"ID"_s, u"Tran"_s, u"Tipo"_s, u"Numero"_s, u"Fecha"_s, u"Banco"_s, u"Numero"_s, u"Moneda"_s, u"Valor"_s});
    // C0 to C8 double as the ini keys of the column widths in onShow and onClose. The header
    // labels could not serve, since "Numero" appears twice; changing a tag loses the width saved
    // under it.
    for (int c = 0; c < 9; ++c) lvData->headerItem()->setData(c, Qt::UserRole, u"C%1"_s.arg(c));  // the column tags
    lvData->headerItem()->setTextAlignment(8, Qt::AlignRight);
    btRegresar = named(new QPushButton(u"Salida"_s, this), "btRegresar");
    // Tab reaches the button, but a click on it does not take the focus.
    btRegresar->setFocusPolicy(Qt::TabFocus);
    auto *top = new QHBoxLayout;
    top->addLayout(receivables::FieldGrid(this, {{"CODIGO:", Cliente}, {"CLIENTE:", Nombre}}), 1);
    top->addWidget(btRegresar, 0, Qt::AlignTop);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(lvData, 1);
    // 10575 / 15 = 705 by 5055 / 15 = 337 pixels.
    setFixedSize(10575 / kTwips, 5055 / kTwips);

    ui::OnKey(Cliente, Qt::Key_Return, [this] { LoadList(); });
    ui::OnRelease(Cliente, Qt::Key_F1, [this] { search::RequestSearch(this, kClientSearch); });
    ui::OnKey(lvData, Qt::Key_Return, [this] { OpenDetail(); });
    // Going back to the client box also empties the list, through the FocusIn case of eventFilter.
    ui::OnKey(lvData, Qt::Key_Escape, [this] {
        Cliente->selectAll();
        Cliente->setFocus();
    });
    Cliente->installEventFilter(this);
    // After a detail has been opened, activation reloads the list, so a rejection just recorded
    // shows its effect. Before that, activation leaves the rows alone.
    connect(this, &ui::Form::activated, this, [this] {
        if (!fresh_) LoadList();
    });
    ui::CloseOnClick(btRegresar, this);
}

// The ini section carries the user code, so column widths are kept per user: code "ABC" gives
// "ABC-CR".
QString frmCXC_Rechazados2::section() const { return ctx().SessionUserCode + u"-CR"_s; }

// Restores the column widths and marks the window fresh. The "loaded" property, set here and reset
// in onClose, tells a first show from a repeated one.
void frmCXC_Rechazados2::onShow()
{
    if (!fresh_ && lvData->property("loaded").toBool()) return;  // shown again, not loaded again
    lvData->setProperty("loaded", true);
    for (int c = 0; c < lvData->columnCount(); ++c) {
        const QString key = lvData->headerItem()->data(c, Qt::UserRole).toString();
        // A column with no stored width gets 1440 twips, that is 96 pixels.
        lvData->setColumnWidth(c, ReadIni(DataIniPath(), section(), key, u"1440"_s).toInt() / kTwips);
    }
    // Column 0 holds the IDTABLA. It is hidden from the user, but OpenDetail reads it to identify
    // the cheque.
    lvData->setColumnWidth(0, 0);
    lvData->setColumnHidden(0, true);
    fresh_ = true;
}

// Saves the widths in twips under the same section and tags that onShow reads; 96 pixels are
// written as 1440. Allowing the close also resets "loaded", so the next show reads the widths
// again.
bool frmCXC_Rechazados2::onClose()
{
    for (int c = 0; c < lvData->columnCount(); ++c) {
        const QString key = lvData->headerItem()->data(c, Qt::UserRole).toString();
        // The hidden id column is stored as 0 whatever width Qt reports for it.
        const int width = c == 0 ? 0 : lvData->columnWidth(c) * kTwips;
        WriteIniValue(DataIniPath(), section(), key, QString::number(width));
    }
    lvData->setProperty("loaded", false);
    return true;
}

bool frmCXC_Rechazados2::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Cliente) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            search::RequestSearch(this, kClientSearch);
            return true;
        }
        // Entering the client box empties the list, so rows of the previous client do not stay on
        // screen while another code is typed. The event is not consumed: the box still needs it to
        // take the focus.
        if (event->type() == QEvent::FocusIn) lvData->clear();
    }
    return ui::Form::eventFilter(watched, event);
}

// Looks up the client's name first and reads the cheques only when the client exists. On a
// database error the method returns before touching the name or the rows on screen.
void frmCXC_Rechazados2::LoadList()
{
    std::optional<QString> name;
    RechazadosArgs a;
    a.cliente = Cliente->text();
    reports::RowSet rows;
    if (!core::RunShowingDbError(this, u"NO SE PUDIERON LEER LOS CHEQUES"_s, [&] {
            name = db::FindRowText(mainDb(), u"CLIENTES"_s, Cliente->text(), u"NOMBRE"_s);
            if (name) rows = kavGetRechazados(mainDb(), u"A"_s, a);
        }))
        return;
    // No value means there is no such client, as opposed to a client whose name is empty. Code,
    // name and rows are all cleared, so nothing of an earlier client remains.
    if (!name) {
        ui::MsgBox(this, u"CLIENTE INVALIDO"_s);
        Cliente->clear();
        Nombre->clear();
        lvData->clear();
        return;
    }
    Nombre->setText(*name);
    lvData->clear();
    for (int r = 0; r < rows.rowCount(); ++r) {
        const auto v = [&](const char *c) { return rows.value(r, QString::fromLatin1(c)); };
        // The order of these texts must match the header labels and the indexes OpenDetail reads:
        // 0 id, 5 bank, 6 cheque number, 7 currency, 8 amount.
        auto *item =
            new QTreeWidgetItem(lvData,
                                {v("IDTABLA").toString(), v("CXC_TRANSACCION").toString(), v("DESCRIPCION").toString(),
                                 v("NUMERO").toString(), core::FormatDate(DateOf(v("FECHA")), u"dd-MMM-yyyy"_s),
                                 v("BANCO").toString(), v("NUMERO_EX").toString(), v("MONEDA").toString(),
                                 core::FormatAmount(Money::fromVariant(v("VALOR")))});
        item->setTextAlignment(8, Qt::AlignRight | Qt::AlignVCenter);
    }
    // With rows present, the first becomes current and the list takes the focus, so a further
    // Enter opens its detail. An empty result leaves the focus where it was.
    if (lvData->topLevelItemCount() > 0) {
        lvData->setCurrentItem(lvData->topLevelItem(0));
        lvData->setFocus();
    }
}

// Hands the current row to the detail window. Does nothing when the list is empty or has no
// current row.
void frmCXC_Rechazados2::OpenDetail()
{
    QTreeWidgetItem *item = lvData->currentItem();
    if (lvData->topLevelItemCount() == 0 || !item) return;
    auto *det = core::Window<frmCxC_RechazadosDet>(u"frmCxC_RechazadosDet"_s);
    if (!det) return;
    // Blocks the list while the detail is open, so the row being worked on cannot change. The
    // detail's onClose enables it again; a new way of leaving the detail must do so too.
    setEnabled(false);
    // The id has to be set before show(), because showing the detail runs DepositLookup, which
    // reads it.
    det->setCheque(item->text(0));
    det->Banco->setText(item->text(5));
    det->Numero_Ex->setText(item->text(6));
    det->Moneda->setText(item->text(7));
    det->Valor->setText(item->text(8));
    det->show();
    det->activateWindow();
    // From here on each activation reloads the list, until the window is closed and loaded anew.
    fresh_ = false;
}

// ------------------------------------------------------------------ the rejection

frmCxC_RechazadosDet::frmCxC_RechazadosDet() : ui::Form(u"frmCxC_RechazadosDet"_s)
{
    setWindowTitle(u"Ingreso de Cheque Rechazado"_s);
    Banco = ValueLabel(this, "Banco");
    Numero_Ex = ValueLabel(this, "Numero_Ex");
    Moneda = ValueLabel(this, "Moneda");
    Valor = ValueLabel(this, "Valor");
    Banco_Dep = ValueLabel(this, "Banco_Dep");
    Cuenta = ValueLabel(this, "Cuenta");
    Boleta = ValueLabel(this, "Boleta");
    Fecha_Deposito = ValueLabel(this, "Fecha_Deposito");
    Fecha = named(new ui::DatePicker(this), "Fecha");
    Motivo = named(new QComboBox(this), "Motivo");
    btActualizar = named(new QPushButton(u"Grabar"_s, this), "btActualizar");
    btRegresar = named(new QPushButton(u"Salida"_s, this), "btRegresar");
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(new QLabel(u"Datos del Cheque"_s, this));
    lay->addLayout(
        receivables::FieldGrid(this,
                               {{"Banco:", Banco}, {"Numero:", Numero_Ex}, {"Moneda:", Moneda}, {"Valor:", Valor}}));
    lay->addWidget(new QLabel(u"Datos del Deposito"_s, this));
    lay->addLayout(receivables::FieldGrid(this, {{"Banco:", Banco_Dep},
                                                 {"Cuenta:", Cuenta},
                                                 {"Boleta:", Boleta},
                                                 {"Fecha:", Fecha_Deposito}}));
    lay->addWidget(new QLabel(u"Datos del Rechazo"_s, this));
    lay->addLayout(receivables::FieldGrid(this, {{"Fecha:", Fecha}, {"Motivo:", Motivo}}));
    lay->addLayout(receivables::EntryButtons({btActualizar, btRegresar}));
    resize(460, 420);
    // The deposit is read again on activation as well as on show, so the labels follow changes
    // made while the user was in another window.
    connect(this, &ui::Form::activated, this, &frmCxC_RechazadosDet::DepositLookup);
    connect(btActualizar, &QPushButton::clicked, this, &frmCxC_RechazadosDet::Grabar);
    ui::CloseOnClick(btRegresar, this);
}

// Takes the new id on each call, but fills the motives and the date just once per opening. A
// repeated call while the window is open therefore keeps the motive and date the user has chosen.
void frmCxC_RechazadosDet::setCheque(const QString &idtabla)
{
    idc_ = idtabla;
    setProperty(search::TagProperty, idtabla);
    if (loaded_) return;
    // Loading: the motives and today's date.
    loaded_ = true;
    Motivo->clear();
    core::RunShowingDbError(this, u"NO SE PUDIERON LEER LOS MOTIVOS"_s, [&] {
        db::Query q(mainDb(), u"SELECT IDMOTIVO_RECHAZO, DESCRIPCION FROM CXC_MOTIVOS_RECHAZOS "
                              "ORDER BY IDMOTIVO_RECHAZO"_s);
        q.exec();
        // Each entry begins with the motive's id padded to two characters, because Grabar sends
        // the first two characters of the chosen entry as the motive. Changing this layout means
        // changing Grabar.
        while (q.next())
            Motivo->addItem(core::PadText(q.text(u"IDMOTIVO_RECHAZO"_s), 2, true) + u" - "_s
                            + q.text(u"DESCRIPCION"_s));
    });
    if (Motivo->count() > 0) Motivo->setCurrentIndex(0);
    Fecha->setDate(Clock::today());
}

void frmCxC_RechazadosDet::onShow() { DepositLookup(); }

// Resets loaded_, so the next setCheque reads the motives again and returns the date to today. It
// then releases the list that OpenDetail disabled, if that window still exists.
bool frmCxC_RechazadosDet::onClose()
{
    loaded_ = false;
    if (QWidget *list = search::FindWindow(u"frmCXC_Rechazados2"_s)) {
        list->setEnabled(true);
        list->activateWindow();
        list->setFocus();
    }
    return true;
}

// Reads the deposit of the cheque set by setCheque and fills the four deposit labels from the
// first row.
void frmCxC_RechazadosDet::DepositLookup()
{
    RechazadosArgs a;
    a.idc = idc_.toLongLong();
    reports::RowSet dep;
    if (!core::RunShowingDbError(this, u"NO SE PUDO LEER EL DEPOSITO"_s,
                                 [&] { dep = kavGetRechazados(mainDb(), u"C"_s, a); }))
        return;
    // No row means the cheque was not deposited. The notice goes into the bank label, in place of
    // a bank name.
    if (dep.isEmpty()) {
        Banco_Dep->setText(u"CHEQUE NO DEPOSITADO NO SE PUEDE RECHAZAR"_s);
        return;
    }
    const auto text = [&](const char *c) {
        const QVariant v = dep.value(0, QString::fromLatin1(c));
        // Date columns are recognised by the variant's type and shown as a short date; plain
        // toString() would give ISO text. Other types keep their own text.
        return v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate ? fmt::ShortDateText(DateOf(v))
                                                                                    : v.toString();
    };
    Banco_Dep->setText(text("BANCO"));
    Cuenta->setText(text("CUENTA"));
    Boleta->setText(text("BOLETA"));
    Fecha_Deposito->setText(text("FECHA"));
}

// Checks that the date falls in an allowed accounting period, then leaves the recording to option
// 'B'. A refused period or a database error keeps the window open with its entries.
void frmCxC_RechazadosDet::Grabar()
{
    const QDate day = Fecha->date();
    if (!core::CheckAccountingPeriod(day, this)) return;
    RechazadosArgs a;
    a.usuario = ctx().SessionUserCode;
    a.idc = idc_.toLongLong();
    a.frechazo = day;
    // The motive's id, from the two characters setCheque puts in front of the description.
    a.motivo = Motivo->currentText().left(2);
    reports::RowSet r;
    if (!core::RunShowingDbError(this, u"NO SE PUDO GRABAR EL RECHAZO"_s,
                                 [&] { r = kavGetRechazados(mainDb(), u"B"_s, a); }))
        return;
    // The procedure answers with a row whose ERRDESC is the text for the user; it is shown as
    // received.
    ui::MsgBox(this, r.value(0, u"ERRDESC"_s).toString(), ui::Buttons::Ok, ui::Icon::Information, u"Info"_s);
    // Closing runs onClose, which activates the list and so makes it reload.
    close();
}

// ------------------------------------------------------------------ the older entry

frmCXC_Rechazados::frmCXC_Rechazados() : ui::Form(u"frmCXC_Rechazados"_s)
{
    setWindowTitle(u"Operacion de Cheques Rechazados"_s);
    tCliente = named(new QLineEdit(this), "tCliente");
    ui::LimitTyping(tCliente, 5);
    tCliente->setStyleSheet(u"background-color: #FFFFC0"_s);
    tNomClie = named(new QLineEdit(this), "tNomClie");
    tNomClie->setReadOnly(true);
    tBanco = named(new QComboBox(this), "tBanco");
    tNumero_Ch = named(new QLineEdit(this), "tNumero_Ch");
    tBoleta = ValueLabel(this, "tBoleta");
    tBancoDep = ValueLabel(this, "tBancoDep");
    tCuenta = ValueLabel(this, "tCuenta");
    tFecha = ValueLabel(this, "tFecha");
    tMoneda = ValueLabel(this, "tMoneda");
    tValor = ValueLabel(this, "tValor");
    tTransaccion = ValueLabel(this, "tTransaccion");
    tNumero = ValueLabel(this, "tNumero");
    tFechaRec = ValueLabel(this, "tFechaRec");
    // These two stay hidden, but ChequeLookup passes their texts to kavGetCheques along with
    // client, bank and cheque number.
    Cxc_Transaccion = named(new QLabel(this), "Cxc_Transaccion");
    Numero = named(new QLabel(this), "Numero");
    Cxc_Transaccion->hide();
    Numero->hide();
    btActualizar = named(new QPushButton(u"Grabar"_s, this), "btActualizar");
    btRegresar = named(new QPushButton(u"Salida"_s, this), "btRegresar");
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(receivables::FieldGrid(this, {{"CLIENTE:", tCliente},
                                                 {"", tNomClie},
                                                 {"BANCO:", tBanco},
                                                 {"NUMERO DE CHEQUE:", tNumero_Ch},
                                                 {"BOLETA DE DEPOSITO:", tBoleta},
                                                 {"BANCO:", tBancoDep},
                                                 {"CUENTA:", tCuenta},
                                                 {"FECHA DEPOSITO:", tFecha},
                                                 {"MONEDA:", tMoneda},
                                                 {"VALOR:", tValor},
                                                 {"TRANSACCION:", tTransaccion},
                                                 {"NUMERO:", tNumero},
                                                 {"FECHA:", tFechaRec}}));
    lay->addLayout(receivables::EntryButtons({btActualizar, btRegresar}));
    resize(520, 520);

    // The bank is chosen with the mouse and the cheque number comes from the search.
    tBanco->installEventFilter(this);
    dropKeys(tNumero_Ch);
    // The same lookups serve the leave checks and Grabar. The checks receive the returned bool,
    // while Grabar ignores it and reads go_.
    auto *checks = new ui::LeaveChecks(this);
    checks->add(tCliente, [this] { return ClientLookup(); });
    checks->add(tNumero_Ch, [this] { return ChequeLookup(); });
    ui::OnRelease(tCliente, Qt::Key_F1, [this] { search::RequestSearch(this, kOlderClientSearch); });
    ui::OnRelease(tNumero_Ch, Qt::Key_F1, [this] { search::RequestSearch(this, kChequeSearch); });
    ui::OnKey(tNumero_Ch, Qt::Key_Return, [this] { ChequeLookup(); });
    tCliente->installEventFilter(this);
    tNumero_Ch->installEventFilter(this);
    connect(btActualizar, &QPushButton::clicked, this, &frmCXC_Rechazados::Grabar);
    ui::CloseOnClick(btRegresar, this);
}

void frmCXC_Rechazados::onShow() { clear(); }

bool frmCXC_Rechazados::eventFilter(QObject *watched, QEvent *event)
{
    // Press and release are both consumed, so arrows or letters cannot switch the bank after a
    // cheque has been looked up under it.
    if (watched == tBanco && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) return true;
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == tCliente) {
            search::RequestSearch(this, kOlderClientSearch);
            return true;
        }
        if (watched == tNumero_Ch) {
            search::RequestSearch(this, kChequeSearch);
            return true;
        }
    }
    return ui::Form::eventFilter(watched, event);
}

// Returns the window to its empty state, on each show and after a recording when the user wants
// another. The banks are read again each time.
void frmCXC_Rechazados::clear()
{
    tBanco->clear();
    core::RunShowingDbError(this, u"NO SE PUDIERON LEER LOS BANCOS"_s, [&] {
        for (const QString &b : SystemBanks(mainDb())) tBanco->addItem(b.trimmed());
    });
    if (tBanco->count() > 0) tBanco->setCurrentIndex(0);
    tNomClie->clear();
    tCliente->clear();
    tNumero_Ch->clear();
    for (QLabel *l : {tBoleta, tBancoDep, tCuenta, tMoneda, tValor, tFecha, tTransaccion, tNumero, tFechaRec})
        l->clear();
}

// Shows the client's name. An unknown client also clears go_, which is how Grabar learns of the
// refusal.
bool frmCXC_Rechazados::ClientLookup()
{
    std::optional<QString> name;
    if (!LookUpClient(this, tCliente->text(), name)) return false;
    if (!name) {
        Refuse(this, u"CLIENTE INVALIDO"_s);
        go_ = false;
        return false;
    }
    tNomClie->setText(*name);
    return true;
}

// Finds the deposited cheque and fills the nine labels. Those labels are more than display: Grabar
// reads transaction, number, currency and amount back from them.
bool frmCXC_Rechazados::ChequeLookup()
{
    reports::RowSet r;
    if (!core::RunShowingDbError(this, u"NO SE PUDO LEER EL CHEQUE"_s, [&] {
            r = kavGetCheques(mainDb(), tCliente->text(), tBanco->currentText().trimmed(), tNumero_Ch->text(),
                              Cxc_Transaccion->text(), core::ParseAmount(Numero->text()).integerPart());
        }))
        return false;
    QLabel *const labels[] = {tBoleta, tBancoDep, tCuenta, tMoneda, tValor, tFecha, tTransaccion, tNumero, tFechaRec};
    if (r.isEmpty()) {
        // Emptying the labels keeps the data of an earlier cheque from standing beside a number
        // that was not found.
        for (QLabel *l : labels) l->clear();
        go_ = false;
        Refuse(this, u"ERROR: NUMERO DE CHEQUE INVALIDO O NO DEPOSITADO"_s);
        return false;
    }
    const auto v = [&](const char *c) { return r.value(0, QString::fromLatin1(c)); };
    tBoleta->setText(v("BOLETA").toString());
    tBancoDep->setText(v("BANCO").toString());
    tCuenta->setText(v("CUENTA").toString());
    tMoneda->setText(v("MONEDA").toString());
    // Grabar turns this text back into an amount with ParseAmount, so the format must stay one
    // that it can parse.
    tValor->setText(core::FormatAmount(Money::fromVariant(v("VALOR"))));
    tFecha->setText(core::FormatDate(DateOf(v("FECHA")), u"dd-MMM-yyyy"_s));
    // Grabar recovers the transaction code from the first five characters of this entry, so the
    // code must stay in front.
    tTransaccion->setText(receivables::CodeEntry(v("CXC_TRANSACCION").toString(), v("DESCRIPCION").toString()));
    tNumero->setText(v("NUMERO").toString());
    tFechaRec->setText(core::FormatDate(DateOf(v("FECHAREC")), u"dd-MMM-yyyy"_s));
    return true;
}

// Repeats both lookups, refuses a cheque already rejected, finds the document type for the
// currency, settles the number, and only then writes. Each refusal returns before RecordRejection,
// with the entries still in place.
void frmCXC_Rechazados::Grabar()
{
    // An earlier failed lookup may have left this false, so it is set anew before the lookups run;
    // either of them can clear it.
    go_ = true;
    ClientLookup();
    ChequeLookup();
    if (!go_) return;
    // Undoes the code and description entry built in ChequeLookup: the first five characters,
    // without padding.
    const QString reciboTran = tTransaccion->text().left(5).trimmed();
    const qlonglong reciboNumero = tNumero->text().toLongLong();
    const QString banco = tBanco->currentText().trimmed();
    bool duplicate = false;
    QString type;
    if (!core::RunShowingDbError(this, u"NO SE PUDO GRABAR EL RECHAZO"_s, [&] {
            duplicate = AlreadyRejected(mainDb(), reciboTran, reciboNumero, banco, tNumero_Ch->text());
            // The type is looked up only for a cheque not yet rejected. An empty type afterwards
            // means that none is defined for this currency.
            if (!duplicate) type = RejectedChequeType(mainDb(), tMoneda->text());
        }))
        return;
    if (duplicate) {
        Refuse(this, u"ESTE DOCUMENTO YA FUE OPERADO CON ANTERIORIDAD"_s);
        return;
    }
    if (type.isEmpty()) {
        Refuse(this, u"NO EXISTE TRANSACCION DEFINIDA PARA CHEQUES RECHAZADOS CON ESTA MONEDA"_s);
        return;
    }
    // The number: an automatic type's counter, else the number asked for.
    std::optional<receivables::ReceivableTransactionType> t;
    if (!core::RunShowingDbError(this, u"NO SE PUDO GRABAR EL RECHAZO"_s,
                                 [&] { t = receivables::FindReceivableType(mainDb(), type); }))
        return;
    QString typed;
    // A type that was not found is treated like a manual one: the user is asked. For an automatic
    // type `typed` stays empty.
    if (!t || t->tipoCorrelativo != u"A"_s) {
        typed = ui::InputBox(this, u"INGRESE EL NUMERO DE TRANSACCION A OPERAR: "_s, u"NUMERO"_s);
        bool numeric = false;
        // This conversion only tests that the text is a number, so empty input is refused here.
        // The value itself comes from ParseAmount below.
        typed.trimmed().toDouble(&numeric);
        if (!numeric) {
            Refuse(this, u"DEBE DE INGRESAR UN VALOR NUMERICO"_s);
            return;
        }
        // Leaves a whole number, with halves going to the even neighbour: 12.5 becomes 12 and 13.5
        // becomes 14.
        typed = core::ParseAmount(typed).roundedEven(0).toString(0);
    }
    std::optional<receivables::DrawnNumber> n;
    bool used = false;
    if (!core::RunShowingDbError(this, u"NO SE PUDO GRABAR EL RECHAZO"_s, [&] {
            n = receivables::NextReceivableNumber(mainDb(), type, typed, this);
            // Checks the number against existing documents before anything is recorded, whether it
            // was drawn from the counter or typed.
            if (n) used = receivables::ReceivableNumberUsed(mainDb(), type, n->numero);
        }))
        return;
    // Without a number the recording ends here, and this method adds no message of its own.
    if (!n) return;
    if (used) {
        Refuse(this, u"EL NUMERO DE TRANSACCION QUE DESEA INGRESAR YA EXISTE, POR FAVOR INGRESE OTRO NUMERO"_s);
        return;
    }
    // The cargo fields name the new document, by the type and number settled above. The recibo
    // fields name the payment that carried the cheque, the same pair used in the duplicate check.
    Rejection r;
    r.cliente = tCliente->text();
    r.banco = banco;
    r.numeroCh = tNumero_Ch->text();
    r.valor = core::ParseAmount(tValor->text());
    r.moneda = tMoneda->text();
    r.cargoTran = type;
    r.cargoNumero = n->numero;
    r.reciboTran = reciboTran;
    r.reciboNumero = reciboNumero;
    r.usuario = ctx().SessionUserCode;
    // The rejection takes the current date and time; this window has no field for it.
    r.fecha = Clock::now();
    // If the write fails, the window stays open with its entries, so the user can try again.
    if (!core::RunShowingDbError(this, u"NO SE PUDO GRABAR EL RECHAZO"_s, [&] { RecordRejection(mainDb(), r); }))
        return;
    if (ui::MsgBox(this, u"REGISTRO INGRESADO EXITOSAMENTE, DESEA OPERAR OTRO?"_s, ui::Buttons::YesNo,
                   ui::Icon::Question, u"CONTINUAR"_s)
        == ui::Answer::Yes) {
        clear();
        tCliente->setFocus();
    } else {
        close();
    }
}

}  // namespace tv::cheques
