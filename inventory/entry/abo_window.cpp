/*
 * Drives a goods-out document from its number to its stored header. OpenNumber loads a stored
 * document or starts a new one, Enter then leads through the header boxes, and lines are stored
 * one at a time by the line dialog. storeHeader finally writes the header with the sums of the
 * stored lines and clears the window for the next number. number_ keeps the opened number, while
 * documentOpen_ and DocumentReadOnly decide which commands act. Arriving at the number or client
 * box starts work, so clearing_, quiet_ and kept_ mark the focus changes that must not count as
 * arrivals.
 */
#include "inventory/entry/abo_window.h"

#include "core/counters.h"
#include "core/dberrorbox.h"
#include "core/documentholds.h"
#include "core/format.h"
#include "core/helpers.h"
#include "core/mainmenu.h"
#include "core/workcontext.h"
#include "inventory/entry/abo2_window.h"
#include "inventory/entry/busdoc_window.h"
#include "inventory/entry/pago_window.h"
#include "platform/printing/printandstore.h"
#include "platform/printing/printerdialog.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "search/frmbusquedas.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tv::inventory {

using core::ctx;
using core::mainDb;

namespace {
constexpr int kSellerSearch = 3;
// Client code of an occasional buyer, whose name and address are typed into the document instead
// of being looked up.
const QString kOccasional = u"**"_s;
const QString kAmount = u"##,##0.00"_s;

// True when the focus came or went because a window was activated or a popup opened or closed, not
// because the user moved between boxes.
bool regained(const QFocusEvent *e)
{
    return e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason;
}
}  // namespace

// ---------------------------------------------------------------- frmAbo

frmAbo::frmAbo() : frmAbo(u"frmAbo"_s, GoodsOutKind()) {}

// A DocumentKind supplies what varies: party search, help text, line direction and special types.
// The number's callbacks read the transaction code when they run, so they follow its current
// value.
frmAbo::frmAbo(const QString &name, const DocumentKind &kind)
    : ui::Form(name), DocumentHeaderFields(this, kind), DocumentLinesGrid(this), DocumentButtons(this, kind),
      number_(
          this, mNumero, [this] { return transactionCode(); }, [this] { clearToNumber(); })
{
    setWindowTitle(u"Ingreso de Movimientos"_s);
    Cdl1 = new print::PrinterDialogControl(this, u"Cdl1"_s);
    {
        auto *help = new QVBoxLayout;
        for (const char *text : {"OPCIONES", "Instrucciones para el cuadro de artículos"})
            help->addWidget(new QLabel(QString::fromUtf8(text)));
        Label10 = new QLabel(QString::fromUtf8(kind.keysHelp));
        Label10->setObjectName(u"Label10"_s);
        help->addWidget(Label10);
        auto *lay = new QVBoxLayout(this);
        lay->addLayout(headerLayout());
        lay->addWidget(dgDetalle, 1);
        lay->addLayout(help);
        lay->addLayout(buttonsLayout());
    }
    resize(820, 600);

    // The number box takes digits only; Enter opens, F1 picks a document.
    ui::InstallKeyFilter(mNumero, [](int &key) { core::FilterDigitKey(key); });
    ui::OnKey(mNumero, Qt::Key_Return, [this] { OpenNumber(); });
    ui::OnKey(mNumero, Qt::Key_F1, [this] { ShowDocumentPicker(); });
    // The header chain.
    ui::OnKey(mFecha, Qt::Key_Return, [this] { dateEntered(); });
    ui::OnKey(mFecha, Qt::Key_Escape, [this] { clearToNumber(); });
    ui::OnKey(mCliente, Qt::Key_Return, [this] { clientEntered(); });
    ui::OnKey(mCliente, Qt::Key_Escape, [this] { clearToNumber(); });
    ui::OnKey(mCliente, Qt::Key_F1, [this] { search(kind_.partySearch, mCliente); });
    walkHeaderWithEnter();
    ui::OnKey(mVendedor, Qt::Key_Return, [this] { sellerEntered(); });
    ui::OnKey(mVendedor, Qt::Key_F1, [this] { search(kSellerSearch, mVendedor); });
    ui::OnKey(mOrden, Qt::Key_Return, [this] { scaleEntered(); });
    for (QObject *o : {static_cast<QObject *>(mNumero), static_cast<QObject *>(mCliente)}) o->installEventFilter(this);

    connect(this, &ui::Form::activated, this, &frmAbo::Activate);
    connect(btCancelar, &QPushButton::clicked, this, [this] {
        if (confirmCancel(this)) clearToNumber();
    });
    connect(btActualizar, &QPushButton::clicked, this, &frmAbo::btActualizar_Click);
    connect(btImprimir, &QPushButton::clicked, this, &frmAbo::btImprimir_Click);
    connect(btFacturar, &QPushButton::clicked, this, &frmAbo::btFacturar_Click);
    connect(btAnular, &QPushButton::clicked, this, [this] {
        // Declining the confirmation also leaves the document: the window is cleared and nothing
        // stored is changed.
        if (confirmVoid(this)) VoidDocument();
        else clearToNumber();
    });
    connect(btRegresar, &QPushButton::clicked, this, [this] {
        // A document with lines is saved first; the window closes whatever
        // the save did.
        if (documentOpen_ && !lines_.isEmpty()) btActualizar_Click();
        close();
    });
    dgDetalle->installEventFilter(this);
    // Enter changes a line at its release: its press must not move the focus on.
    ui::ActsOnRelease(dgDetalle, {Qt::Key_Return}, [this] { return !DocumentReadOnly; });
}

frmAbo::~frmAbo()
{
    // These dialogs are created without a parent on first use, so they are deleted here; those
    // never opened are null.
    delete picker_.data();
    delete honduras_.data();
    delete line_.data();
    delete pago_.data();
    delete cal_.data();
}

frmAbo2 *frmAbo::lineDialog() const { return line_; }
frmPago *frmAbo::paymentDialog() const { return pago_; }
frmCal *frmAbo::changeDialog() const { return cal_; }

frmBusDoc *frmAbo::documentPicker() const { return picker_; }
frmSelHonduras *frmAbo::taxModeDialog() const { return honduras_; }

void frmAbo::onShow()
{
    load();
    Activate();
    // Comes last because arriving at the number box proposes a number, which needs the form
    // cleared and the type's rules read.
    mNumero->setFocus();
}

bool frmAbo::onClose()
{
    if (picker_) picker_->close();
    if (honduras_) honduras_->close();
    if (line_) line_->close();
    if (cal_) cal_->close();
    // Lets go of the number, so that a closed window does not keep its document held.
    number_.Clear();
    core::ShowMainMenu();
    return true;
}

void frmAbo::load()
{
    resetButtons();
    quiet_.clear();
    kept_ = nullptr;
    DocumentReadOnly = false;
    xMesCon->setText(ctx().OpenPeriodText);
    ClearDocumentForm();
    lNomCom->setText(ctx().AgencyName);
    if (!kind_.typeRules) return;
    // Emptied before the read, so a failed or missing type does not leave the previous type's rule
    // in force.
    ctx().TransTypeSpecial.clear();
    specialCopy_.clear();
    core::RunShowingDbError(this, u"NO SE PUDO LEER EL TIPO DE TRANSACCION"_s, [&] {
        if (const auto t = FindEntryType(mainDb(), transactionCode())) ctx().TransTypeSpecial = t->especial;
    });
}

void frmAbo::ClearDocumentForm()
{
    // Disabling the box that has the focus moves the focus on; that is not an
    // arrival at the number box.
    const bool wasClearing = clearing_;
    // The earlier value is put back at the end instead of false, so a clearing inside another one
    // does not end the outer one's protection.
    clearing_ = true;
    envio_ = 0;
    KeepTypedSeller = false;
    ctx().SearchReturnedFlag = false;
    btImportar->setEnabled(false);
    if (kind_.typeRules) ctx().PaymentType = 1;
    clearHeaderFields();
    // Zero means that no counter number has been set for the invoice copy yet.
    documentNumber_ = 0;
    for (QWidget *w : {static_cast<QWidget *>(mCliente), static_cast<QWidget *>(dgDetalle),
                       static_cast<QWidget *>(mFecha), static_cast<QWidget *>(mOrden)})
        w->setEnabled(false);
    documentOpen_ = false;
    header_.reset();
    number_.Clear();
    heldElsewhere_ = false;
    lines_.clear();
    fillGrid();
    clearing_ = wasClearing;
}

void frmAbo::BlockFrm(bool enabled)
{
    enableHeaderFields(enabled);
    enableChangeCommands(enabled);
}

// Missing and Failed are kept apart because a failed read has already shown its message, while a
// missing client is left for the caller to report.
Lookup frmAbo::LookUpClient()
{
    std::optional<DocumentClient> client;
    if (!core::RunShowingDbError(this, u"NO SE PUDO LEER EL CLIENTE"_s,
                                 [&] { client = FindDocumentClient(mainDb(), mCliente->text()); }))
        return Lookup::Failed;
    if (!showParty(client ? &*client : nullptr)) return Lookup::Missing;
    ctx().ClientExportFlag = client->exportFlag;
    // A client brings his own seller, but not over one that was typed or stored with the document.
    if (!KeepTypedSeller) mVendedor->setText(client->vendedor);
    if (client->autoriza == 1) {
        EnableHeaderFieldGroup(2, true);
        // Credit unless cash is chosen: the screen shows what will be stored.
        if (!oContado->isChecked()) setPaymentChoice(2);
        mDias->setText(QString::number(client->dias));
    } else {
        // No credit for this client: cash only.
        cashOnly();
    }
    mVendedor->setEnabled(true);
    mOrden->setEnabled(true);
    return Lookup::Found;
}

void frmAbo::fillGrid() { showLines(lines_); }

void frmAbo::Activate()
{
    // Lines belong to a number: with none opened the grid stays empty and
    // disabled, so no line can be stored under no document.
    if (documentOpen_) {
        // A document still waiting for its number has no stored line.
        lines_.clear();
        if (number_.open().taken())
            core::RunShowingDbError(this, u"NO SE PUDIERON LEER LAS LINEAS DEL DOCUMENTO"_s, [&] {
                lines_ = DocumentLines(mainDb(), transactionCode(), number_.open().number);
            });
        fillGrid();
        dgDetalle->setEnabled(true);
        FormatLinesGrid();
    } else {
        dgDetalle->setEnabled(false);
    }
    btFacturar->setVisible(!kind_.invoiceType.isEmpty() && transactionCode().trimmed() == kind_.invoiceType);
}

void frmAbo::FormatLinesGrid()
{
    // Documents posted from sales orders are only looked at here.
    formatColumns(orderPosted());
}

bool frmAbo::orderPosted() const
{
    return !kind_.orderPostedType.isEmpty() && transactionCode().trimmed() == kind_.orderPostedType;
}

void frmAbo::NumberGotFocus()
{
    const QString code = transactionCode();
    std::optional<EntryType> type;
    // Without the type's rules the agency counter always numbers.
    if (kind_.typeRules && !core::RunShowingDbError(this, u"NO SE PUDO PROPONER EL NUMERO DEL DOCUMENTO"_s, [&] {
            type = FindEntryType(mainDb(), code);
        }))
        return;
    if (type && type->especial.toUpper() == QStringLiteral("S")) {
        // Every arrival takes the next order number, whether or not a
        // document follows.
        qlonglong next = -1;
        // The -1 survives a failed call and leaves the number box untouched.
        core::RunShowingDbError(this, u"NO SE PUDO PROPONER EL NUMERO DEL DOCUMENTO"_s,
                                [&] { next = TakeOrderNumber(mainDb(), code); });
        if (next >= 0) mNumero->setText(QString::number(next));
        number_.ForgetProposal();
        ctx().InvoicePrinterName = type->prnFacturas;
        ctx().OrderPrinterName = type->prnPedidos;
    } else if (ctx().SearchReturnedFlag) {
        // The flag is taken down before opening, so one pick opens one document and the next
        // arrival proposes a number again.
        ctx().SearchReturnedFlag = false;
        number_.ForgetProposal();
        OpenNumber();
        return;
    } else {
        number_.Propose();
    }
    mNumero->selectAll();
}

// Called from inside the save with the number the header is stored under. storeHeader puts the box
// and documentNumber_ back if that save does not go through.
void frmAbo::numberStored(qlonglong numero)
{
    if (!NewDocument) return;
    if (numero != numberValue()) mNumero->setText(QString::number(numero));
    // The invoice copy of format 5 carries a taken number as it is; a typed
    // one the counter's value that the save raised.
    if (number_.open().numbering != Numbering::Typed) documentNumber_ = numero;
}

void frmAbo::OpenNumber()
{
    if (mNumero->text().trimmed().isEmpty()) return;
    const QString code = transactionCode();
    std::optional<MovementHeader> found;
    // Fills found when the document exists and leaves it empty for a new one. heldElsewhere_ tells
    // that another holder has it, which below still allows viewing.
    if (!number_.Open(found, heldElsewhere_)) return;

    if (found) {
        NewDocument = false;
        if (!heldElsewhere_) ui::MsgBox(this, QStringLiteral("Modificacion de Documento"));
        mCliente->setText(found->cliente);
        if (found->cliente != kOccasional) {
            // Set before the lookup, which would otherwise replace the seller box with the
            // client's usual seller.
            KeepTypedSeller = true;
            LookUpClient();
            // Comes after LookUpClient, which may have chosen credit or cash by the client's
            // terms; the stored choice has the last word.
            setPaymentChoice(found->contcred == 1 ? 1 : 2);
        } else {
            tNombre->setText(found->tcliente);
            tDir->setText(found->tdir);
            tTel->setText(found->ttel);
            tNit->setText(found->tnit);
            cashOnly();
            if (IsVoidHeader(*found)) {
                ui::MsgBox(this, QStringLiteral("Registro Anulado, no puede ser operado"), ui::Buttons::Ok,
                           ui::Icon::None, QStringLiteral("Anulado"));
                clearToNumber();
                return;
            }
        }
        envio_ = found->envio;
        ctx().PaymentType = found->pago;
        ctx().PaymentIssuer = found->emisor;
        ctx().PaymentAuthorisation = found->autorizacion;
        if (found->fecha.isValid()) mFecha->setDate(found->fecha);
        // The client lookup has already put the client's usual credit days here, so the document's
        // own must be written after it.
        mDias->setText(QString::number(found->dias));
        mVendedor->setText(found->vendedor);
        mOrden->setText(found->orden);
        // Looks up the seller now in the box, so it has to follow the line that fills it.
        BusVen();
        btImprimir->setEnabled(true);
        btEliminar->setEnabled(true);
    } else {
        NewDocument = true;
        // The payment data live in the shared work context. Without this reset a new document
        // would start with the kind, issuer and authorisation of the previous one.
        ctx().PaymentType = 1;
        ctx().PaymentIssuer = QString();
        ctx().PaymentAuthorisation = QString();
        if (orderPosted()) {
            // These documents come from sales orders only.
            ui::MsgBox(this, QStringLiteral("ESTE MOVIMIENTO SOLO PUEDE SER EFECTUADO VIA PEDIDOS"), ui::Buttons::Ok,
                       ui::Icon::Critical);
            return;
        }
        core::RunShowingDbError(this, u"NO SE PUDO ABRIR EL DOCUMENTO"_s, [&] {
            if (const auto t = FindEntryType(mainDb(), code)) specialCopy_ = t->especial;
        });
    }
    header_ = found;
    // Taken after the stored date is on screen, as the header is later saved under this period.
    periodKey_ = PeriodKey(mFecha->date());
    // Has to be set before Activate, which loads the lines and enables the grid for an open
    // document only.
    documentOpen_ = true;
    Activate();

    if (found) {
        // Being open elsewhere goes before any reason in the header itself. The lines are already
        // loaded at this point, so a read-only document can still be looked at.
        const QString reason =
            heldElsewhere_ ? QString::fromLatin1(DocumentOpenElsewhereMessage) : HeaderReadOnlyMessage(*found);
        if (!reason.isEmpty()) {
            ui::MsgBox(this, reason, ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("ERROR"));
            DocumentReadOnly = true;
            BlockFrm(false);
            return;
        }
    }
    // Reset before the month check, because that check may set it to true again.
    DocumentReadOnly = false;
    if (openedInClosedMonth()) return;
    if (!orderPosted()) {
        mFecha->setEnabled(true);
        mFecha->setFocus(Qt::TabFocusReason);
        // Disabled after the date box has the focus: disabling the focused box first would make Qt
        // move the focus on by itself.
        mNumero->setEnabled(false);
    } else {
        // Lines and header of these documents come from the order, so the boxes are locked and the
        // focus is not led through them.
        for (QWidget *w :
             {static_cast<QWidget *>(mVendedor), static_cast<QWidget *>(oContado), static_cast<QWidget *>(oCredito),
              static_cast<QWidget *>(mDias), static_cast<QWidget *>(mOrden)})
            w->setEnabled(false);
    }
    if (NewDocument && specialCopy_ == QStringLiteral("H")) {
        if (!honduras_) honduras_ = new frmSelHonduras;
        ui::OpenDialog(this, honduras_);
        whenClosed(honduras_, [this] { restoreFocus(mFecha); });
    }
}

bool frmAbo::openedInClosedMonth()
{
    // The first open day itself is still open: with a period starting on the 1st, the 1st passes
    // and the day before is refused. Without a valid period start nothing is refused.
    if (!ctx().OpenPeriodFirstDay.isValid() || mFecha->date() >= ctx().OpenPeriodFirstDay) return false;
    ui::MsgBox(this, QString::fromLatin1(ClosedPeriodMessage), ui::Buttons::Ok, ui::Icon::Information,
               QStringLiteral("ERROR"));
    DocumentReadOnly = true;
    BlockFrm(false);
    return true;
}

void frmAbo::ShowDocumentPicker()
{
    // Must be set before the dialog opens, since the request travels through the work context and
    // not as an argument.
    ctx().DocumentPickerRequest = PickerRequestText(PickerCaller::GoodsOut, transactionCode());
    if (!picker_) {
        picker_ = new frmBusDoc;
        connect(picker_, &frmBusDoc::picked, mNumero, &QLineEdit::setText);
    }
    ui::OpenDialog(this, picker_);
    whenClosed(picker_, [this] {
        // A picked number opens at once; Cancelar leaves the box as it was.
        if (ctx().SearchReturnedFlag) focusNumber();
        else restoreFocus(mNumero);
    });
}

void frmAbo::dateEntered()
{
    // A disabled box cannot take the focus. The arrival it causes runs clientGotFocus, which
    // checks the date just entered and may clear the window.
    mCliente->setEnabled(true);
    mCliente->setFocus(Qt::TabFocusReason);
    periodKey_ = PeriodKey(mFecha->date());
}

void frmAbo::clientGotFocus()
{
    if (ctx().OpenPeriodFirstDay.isValid() && mFecha->date() < ctx().OpenPeriodFirstDay) {
        ui::MsgBox(this, QStringLiteral("No se puede operar con esa fecha, por que el mes ya ha sido cerrado"),
                   ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("ERROR"));
        clearToNumber();
    }
}

void frmAbo::clientEntered()
{
    if (mCliente->text() == kOccasional) {
        // An occasional client types his data and buys for cash.
        EnableHeaderFieldGroup(1, true);
        tNombre->setFocus(Qt::TabFocusReason);
        cashOnly();
        return;
    }
    // The next step depends on the result: a client found leads to whichever payment option is
    // checked, and in the other cases the focus stays on the client box.
    switch (LookUpClient()) {
    case Lookup::Found:
        (oContado->isChecked() ? static_cast<QWidget *>(oContado) : oCredito)->setFocus(Qt::TabFocusReason);
        return;
    case Lookup::Missing:
        ui::MsgBox(this, QStringLiteral("Cliente no encontrado"), ui::Buttons::Ok, ui::Icon::Information,
                   QStringLiteral("No Encontrado"));
        return;
    case Lookup::Failed: return;
    }
}

void frmAbo::sellerEntered()
{
    // An unknown seller or a failed lookup keeps the focus where it is.
    if (BusVen() != Lookup::Found) return;
    mOrden->setEnabled(true);
    mOrden->setFocus(Qt::TabFocusReason);
}

void frmAbo::scaleEntered()
{
    // With no document open the grid must stay disabled, or lines could be added that belong to no
    // number.
    if (!documentOpen_) return;
    dgDetalle->setEnabled(true);
    dgDetalle->setFocus(Qt::TabFocusReason);
}

void frmAbo::clearToNumber()
{
    // The form is emptied first, so the arrival at the number box finds no document open when it
    // proposes the next number.
    ClearDocumentForm();
    focusNumber();
}

void frmAbo::focusNumber()
{
    // Setting the focus on a box that already has it sends no event, so the arrival is then run by
    // hand.
    if (mNumero->hasFocus()) NumberGotFocus();
    else mNumero->setFocus(Qt::OtherFocusReason);
}

void frmAbo::search(int kind, QLineEdit *field)
{
    // The pick waits in the box for Enter; the box only gets its focus back.
    search::frmBusquedas *dialog = search::RequestSearch(this, kind);
    // The field is watched through a guarded pointer because the dialog may close long after this
    // call returns.
    QPointer<QLineEdit> f(field);
    whenClosed(dialog, [this, f] {
        if (f) restoreFocus(f);
    });
}

void frmAbo::whenClosed(ui::Form *dialog, std::function<void()> then)
{
    // Once: the next closing only; nothing is left behind when it never comes.
    connect(
        dialog, &ui::Form::closed, this,
        [this, then = std::move(then)] {
            // While the window is disabled the closing is ignored: it could neither take the focus
            // nor use the result. The connection is used up all the same.
            if (!isEnabled()) return;
            activateWindow();
            then();
        },
        Qt::SingleShotConnection);
}

void frmAbo::restoreFocus(QWidget *field)
{
    // Checked before the box is marked quiet. With no focus event to follow, the mark would stay
    // and silence the next real arrival.
    if (field->hasFocus() || !field->isEnabled()) return;
    // Only the number and client boxes act on an arrival.
    if (field == mNumero || field == mCliente) quiet_.insert(field);
    field->setFocus(Qt::ActiveWindowFocusReason);
}

bool frmAbo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dgDetalle && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        auto *ke = static_cast<QKeyEvent *>(event);
        // Repeats of a held key do nothing here, so holding the delete key removes one article and
        // not one after another.
        if (ke->isAutoRepeat()) return false;
        const bool release = event->type() == QEvent::KeyRelease;
        // The answer tells Qt whether the key was used up; releases are passed on even when they
        // opened a dialog.
        if (!release) return gridKeyDown(KeyRequest(ke->key(), false));
        gridKeyUp(KeyRequest(ke->key(), true));
        return false;
    }
    if ((watched == mNumero || watched == mCliente) && isEnabled()) {
        // Remembers the box that lost the focus to another window or a popup. If the focus comes
        // back to it the same way, the clerk never left it, and a fresh arrival would propose a
        // number again.
        if (event->type() == QEvent::FocusOut && regained(static_cast<QFocusEvent *>(event))) kept_ = watched;
        if (event->type() == QEvent::FocusIn) {
            const auto *fe = static_cast<QFocusEvent *>(event);
            // The removal stands first so that it runs whatever the other tests say: a quiet mark
            // serves for one arrival.
            const bool quiet = quiet_.remove(watched) || (regained(fe) && kept_ == watched) || clearing_;
            kept_ = nullptr;
            if (!quiet) {
                if (watched == mNumero) NumberGotFocus();
                else clientGotFocus();
            }
        }
    }
    return ui::Form::eventFilter(watched, event);
}

MovementHeader frmAbo::HeaderFromScreen() const
{
    MovementHeader h;
    h.transaccion = transactionCode();
    // A document still waiting for its number is given one by the save.
    h.numero = number_.open().taken() ? number_.open().number : 0;
    readHeaderFields(h);
    // The period fixed when the document was opened or its date last confirmed with Enter, not
    // worked out again from the date box.
    h.mescon = periodKey_;
    h.tipotran = QString::fromLatin1(GoodsOut);
    h.pago = ctx().PaymentType;
    h.emisor = ctx().PaymentIssuer.toString();
    h.autorizacion = ctx().PaymentAuthorisation.toString();
    h.numpago = ctx().PaymentNumber;
    // Built from the number above, so for a document still waiting it rests on 0 until the save
    // gives it a number.
    h.movid = DocumentId(h.transaccion, h.numero);
    h.envio = envio_;
    return h;
}

// ---------------------------------------------------------------- lines grid

bool frmAbo::gridKeyDown(GridKey key)
{
    // Tested ahead of the read-only check because some kinds allow cash and change on a document
    // that can no longer be altered.
    if (key == GridKey::Change && (kind_.changeWhenReadOnly || !DocumentReadOnly)) {
        // Cash and change (goods out: also for a read-only document).
        iTotals();
        ctx().PaymentType = 1;
        openChangeDialog();
        return true;
    }
    if (DocumentReadOnly) return false;
    switch (key) {
    case GridKey::AddLine: {
        double limit = 0;
        core::RunShowingDbError(this, u"NO SE PUDO MODIFICAR LAS LINEAS DEL DOCUMENTO"_s,
                                [&] { limit = core::TransTypePrintSetting(1, transactionCode()); });
        // A limit of 0 means no limit. With a limit of 10, nine lines still let the dialog open
        // and ten bring the message.
        if (limit == 0 || limit > double(lines_.size())) {
            openLineDialog(nullptr);
        } else {
            ui::MsgBox(this, u"Items exceden el máximo establecido"_s, ui::Buttons::Ok, ui::Icon::Information,
                       u"ERROR"_s);
        }
        return true;
    }
    case GridKey::DeleteLine: {
        // At once, without asking: every line of the document with the
        // current line's article goes.
        if (lines_.isEmpty() || !number_.open().taken()) return true;
        // value() returns a copy, which the reference keeps alive; it stays valid even if lines_
        // is reloaded during the write.
        const MovementLine &l = lines_.value(currentLineRow());
        number_.Write(u"NO SE PUDO MODIFICAR LAS LINEAS DEL DOCUMENTO"_s, [&] {
            OpenDocumentNumber n = number_.open();
            WriteDocumentLines(mainDb(), mFecha->date(), transactionCode(), n, kind_.lineRef == QLatin1String(GoodsIn),
                               [&](qlonglong numero) {
                                   DeleteMovementLines(mainDb(), transactionCode(), numero, l.codigo);
                               });
        });
        // Reads the lines back, so the grid shows what is stored whether or not the deletion
        // succeeded.
        Activate();
        return true;
    }
    case GridKey::Cheque: openPaymentDialog(2); return true;
    case GridKey::Card: openPaymentDialog(3); return true;
    default: return false;
    }
}

void frmAbo::gridKeyUp(GridKey key)
{
    // Only an Enter pressed in the grid comes up here: the release of one
    // that left a header field or closed a dialog never reaches the grid.
    if (DocumentReadOnly) return;
    if (key == GridKey::ChangeLine && !lines_.isEmpty()) openLineDialog(&lines_[currentLineRow()]);
}

void frmAbo::openLineDialog(const MovementLine *line)
{
    // The open dialog keeps the line it was opened on.
    if (line_ && line_->isVisible()) {
        line_->raise();
        line_->activateWindow();
        return;
    }
    if (!line_) {
        line_ = new frmAbo2;
        // Connected once, when the dialog is made. Adopting the number here lets the following
        // lines and the header go under the one the first line took.
        connect(line_, &frmAbo2::numberTaken, this, [this](const OpenDocumentNumber &n) { number_.Adopt(n); });
        connect(line_, &frmAbo2::documentTaken, this, [this] { clearToNumber(); });
    }
    // The document, the new-line flag and the boxes must all be ready before OpenDialog, because
    // the dialog reads them as it shows. The document is handed over anew each time, since number,
    // client, scale or date may have changed since the last line.
    line_->setDocument(
        {kind_.lineRef, transactionCode(), number_.open(), mCliente->text(), mOrden->text(), mFecha->date()});
    ctx().LineDialogNewLine = line == nullptr;
    showInLineDialog(*line_, line, kind_.formattedLineAmounts);
    // While it is open this window takes no key and no click: what is typed
    // ahead goes to the dialog.
    ui::OpenDialog(this, line_);
    whenClosed(line_, [this] { refreshAfterDialog(); });
}

void frmAbo::openPaymentDialog(int kind)
{
    iTotals();
    if (!pago_) pago_ = new frmPago;
    // The data typed for this kind of payment come back; another kind starts empty.
    if (ctx().PaymentType == kind) {
        pago_->tEmisor->setText(ctx().PaymentIssuer.toString());
        pago_->tAutorizacion->setText(ctx().PaymentAuthorisation.toString());
        pago_->tNumero->setText(ctx().PaymentNumber);
    }
    ctx().PaymentType = kind;
    pago_->lTipox->setText(kind == 2 ? QStringLiteral("Datos del Cheque") : QStringLiteral("Datos de Tarjeta"));
    pago_->lTipoz->setText(kind == 2 ? QStringLiteral("Banco:") : QStringLiteral("Emisor:"));
    ui::OpenDialog(this, pago_);
    whenClosed(pago_, [this] { refreshAfterDialog(); });
}

void frmAbo::openChangeDialog()
{
    if (!cal_) {
        cal_ = new frmCal;
        connect(cal_, &frmCal::accepted, this, [this] { toFirstLine(); });
    }
    ui::OpenDialog(this, cal_);
    whenClosed(cal_, [this] { refreshAfterDialog(); });
}

void frmAbo::refreshAfterDialog()
{
    // Back from a dialog: the grid shows the stored lines again.
    Activate();
    if (dgDetalle->isEnabled()) dgDetalle->setFocus(Qt::ActiveWindowFocusReason);
    if (number_.open().taken()) number_.SayTaken(number_.open().number);
}

void frmAbo::iTotals()
{
    // Starts from zero and adds up the lines in the database, not those in the grid. A document
    // without a taken number has none stored, so its totals stay zero.
    sums_ = LineSums();
    if (number_.open().taken())
        core::RunShowingDbError(this, u"NO SE PUDIERON CALCULAR LOS TOTALES"_s,
                                [&] { sumLines(mainDb(), transactionCode(), number_.open().number); });
    handPaymentTotals();
}

// ---------------------------------------------------------------- save

bool frmAbo::CheckSaveFields()
{
    // The party check looks the client up again and would replace the typed seller with the
    // client's own. The flag stays set until the form is cleared.
    KeepTypedSeller = true;
    if (!partyChecked()) return false;
    // A lookup the database failed has said so already: the save stops there.
    const Lookup seller = BusVen();
    if (seller == Lookup::Failed) return false;
    if (seller == Lookup::Missing) {
        ui::MsgBox(this, QStringLiteral("Ingrese un vendedor Valido"), ui::Buttons::Ok, ui::Icon::Information,
                   QStringLiteral("ERROR"));
        mVendedor->setEnabled(true);
        mVendedor->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

void frmAbo::btActualizar_Click()
{
    // Nothing to store without an opened number, or for a read-only document.
    if (DocumentReadOnly || !documentOpen_) return;
    if (!CheckSaveFields()) return;
    // No charge and no print step are passed, so this stores the header alone and keeps the envio
    // value it was opened with.
    number_.Write(u"NO SE PUDO GUARDAR EL DOCUMENTO"_s, [&] { storeHeader(envio_, {}, {}); });
}

bool frmAbo::SaveInvoiced(const std::function<void(const db::Database &, qlonglong numero)> &writeCharge,
                          const std::function<bool()> &printInvoice)
{
    if (DocumentReadOnly || !documentOpen_) return false;
    // The header is marked with envio 1, and the charge is written in the same store step, right
    // after the header and under the same number.
    return storeHeader(1, writeCharge, printInvoice);
}

bool frmAbo::storeHeader(int envio, const std::function<void(const db::Database &, qlonglong numero)> &alongside,
                         const std::function<bool()> &print)
{
    // The sums are refreshed before the header is built, because they are then applied to it
    // together with the tax factor.
    iTotals();
    MovementHeader h = HeaderFromScreen();
    h.envio = envio;
    ApplyLineSums(h, sums_, ctx().AgencyTaxFactor);
    // A number the printing took goes back with the rolled-back save.
    const qlonglong numberBefore = documentNumber_;
    const QString shownBefore = mNumero->text();
    // Runs on every way out, exceptions included, unless dismissed after success. A failed save
    // thus shows the number it had before.
    auto restoreNumber = qScopeGuard([&] {
        documentNumber_ = numberBefore;
        mNumero->setText(shownBefore);
    });
    // The save works on a copy, so number_ still describes the old state if storing or printing
    // fails.
    OpenDocumentNumber saved = number_.open();
    qlonglong numero = h.numero;
    const bool stored = print::PrintAndStore(
        mainDb(),
        [&] {
            numero = SaveGoodsOutHeader(mainDb(), h, NewDocument, saved);
            if (alongside) alongside(mainDb(), numero);
            // By now the number is final, so the box and the invoice copy's number can follow it.
            numberStored(numero);
        },
        print ? print : [] { return true; });
    // The window keeps the document and its data, and the clerk can save again.
    if (!stored) return false;
    restoreNumber.dismiss();
    if (NewDocument) documentNumber_ = numero;
    envio_ = envio;
    // Asked before Adopt, after which the number counts as taken and the clerk would not be told
    // which one a new document received.
    const bool counter = NewDocument && !number_.open().taken();
    number_.Adopt(saved);  // the save held the number it stored under: the clearing lets it go
    if (counter) number_.SayTaken(numero);
    clearToNumber();
    return true;
}

bool frmAbo::partyChecked()
{
    if (mCliente->text() != kOccasional) {
        const Lookup party = lookUpParty();
        if (party == Lookup::Failed) return false;
        if (party == Lookup::Missing) {
            ui::MsgBox(this, QStringLiteral("Ingrese un Cliente Valido"), ui::Buttons::Ok, ui::Icon::Information,
                       QStringLiteral("ERROR"));
            mCliente->setEnabled(true);
            // Returns the focus without an arrival, so the closed-month check of the client box
            // does not run on top of this message.
            restoreFocus(mCliente);
            return false;
        }
    } else if (tNombre->text().isEmpty()) {
        ui::MsgBox(this, QStringLiteral("Ingrese un nombre valido para cliente"), ui::Buttons::Ok,
                   ui::Icon::Information, QStringLiteral("ERROR"));
        tNombre->setEnabled(true);
        tNombre->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

void frmAbo::VoidDocument()
{
    if (DocumentReadOnly) return;
    // After a database error the document stays on screen; only a completed voiding clears the
    // window.
    if (!core::RunShowingDbError(this, u"NO SE PUDO ANULAR EL DOCUMENTO"_s,
                                 [&] { VoidGoodsOutDocument(mainDb(), transactionCode(), number_.open().number); }))
        return;
    clearToNumber();
}

}  // namespace tv::inventory
