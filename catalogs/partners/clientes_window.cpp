/*
 * Drives the client form: it builds the tabs, reads a client from the database into the controls,
 * and writes the controls back as one ClientRecord. Enter in the code box, leaving that box and
 * leaving tab 0 all end in lookup(), which clears the fields, fills them and then loads the lists,
 * in that order. save() goes the other way, through screenRecord() to SaveClient(). Both ends
 * share ctx().NewRecordFlag, set by the last lookup, which decides between insert and update, and
 * the pair formsLoadedFor_ and formsLoaded_, which decides whether payment forms are written. The
 * billing-name and notes dialogs are separate windows tracked by QPointer, and they work on
 * whatever code is in mCodigo.
 */
#include "catalogs/partners/clientes_window.h"

#include "catalogs/partners/notas.h"
#include "catalogs/partners/razones.h"
#include "core/dberrorbox.h"
#include "core/format.h"
#include "core/helpers.h"
#include "core/windowregistry.h"
#include "core/workcontext.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "search/frmbusquedas.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tv::partners {

using namespace Qt::StringLiterals;
using core::ctx;
using core::mainDb;
using ui::named;

namespace {
constexpr int kClientSearch = 12;
constexpr int kSellerSearch = 20;

// QLineEdit applies the maximum to setText as well as to typing, so it also bounds what fill() can
// show. The code, limit and days boxes are handed to ui::LimitTyping later for that reason.
QLineEdit *textBox(QWidget *parent, const char *name, int maxLength)
{
    auto *e = named(new QLineEdit(parent), QString::fromLatin1(name));
    e->setMaxLength(maxLength);
    return e;
}

// Focus lost to another control of the window (not to another window, a
// message box, or because a dialog disabled the window): the moment the old
// Validate and LostFocus handlers ran.
bool leftWithinWindow(QEvent *e, const QWidget *window)
{
    if (e->type() != QEvent::FocusOut || !window->isEnabled()) return false;
    // The cast holds because the type test above has already let through FocusOut events alone,
    // and Qt delivers those as QFocusEvent. The test must stay first.
    const Qt::FocusReason r = static_cast<QFocusEvent *>(e)->reason();
    // The popup reason covers the box's own context menu: opening it takes the focus for a moment
    // but the user has not left the field.
    return r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason;
}
}  // namespace

// Signals are connected at the very end on purpose of order: adding the first page makes
// QTabWidget emit currentChanged, and with the connection already in place that would reach
// tabChanged() while the window is half built. Pages and labels made without a parent get one when
// they are added to the tab widget or to an installed layout, so Qt deletes them with the form.
frmClientes::frmClientes() : ui::Form(QStringLiteral("frmClientes"))
{
    setWindowTitle(QStringLiteral("ABC de Clientes"));
    lblTitulo = ui::TitleLabel(this, u"Clientes"_s, "lblTitulo", 4);
    SSTab1 = named(new QTabWidget(this), QStringLiteral("SSTab1"));
    // A click on a tab takes the focus to the tab strip, so that no field of
    // the tab shown gets it (the code box would look the client up again when
    // left, and replace what was typed).
    SSTab1->tabBar()->setFocusPolicy(Qt::StrongFocus);

    // Tab 0 "General".
    auto *general = new QWidget;
    mCodigo = textBox(general, "mCodigo", 5);
    btBuscar = named(new QPushButton(QStringLiteral("..."), general), QStringLiteral("btBuscar"));
    btBuscar->setToolTip(QStringLiteral("Buscar"));
    btBuscar->setFixedWidth(28);
    mCodigo->setMaximumWidth(90);
    mNombre = textBox(general, "mNombre", 50);
    mRazon = textBox(general, "mRazon", 50);
    mDireccion = textBox(general, "mDireccion", 100);
    mTelefono = textBox(general, "mTelefono", 20);
    mFax = textBox(general, "mFax", 20);
    mNit = textBox(general, "mNit", 20);
    mMail = textBox(general, "mMail", 50);
    Giro = textBox(general, "Giro", 50);
    chkRetenedor = named(new QCheckBox(QStringLiteral("Es agente Retenedor"), general), QStringLiteral("chkRetenedor"));
    lUC = named(new QLabel(general), QStringLiteral("lUC"));
    {
        auto *g = new QGridLayout(general);
        auto *code = new QHBoxLayout;
        code->addWidget(mCodigo);
        code->addWidget(btBuscar);
        code->addStretch(1);
        // row is raised by the last cell placed on a line, so a label and its box share the same
        // value. The code takes row 0, the eight boxes rows 1 to 8, the retainer check box row 9
        // and the last purchase row 10; the stretch then goes to the empty row 11 and keeps the
        // fields at the top.
        int row = 0;
        g->addWidget(new QLabel(QStringLiteral("Codigo :")), row, 0);
        g->addLayout(code, row++, 1);
        const std::pair<const char *, QLineEdit *> boxes[] = {{"Nombre:", mNombre},
                                                              {"Razón Social:", mRazon},
                                                              {"Dirección:", mDireccion},
                                                              {"Teléfono:", mTelefono},
                                                              {"Fax:", mFax},
                                                              {"Nit:", mNit},
                                                              {"E-Mail:", mMail},
                                                              {"Giro:", Giro}};
        for (const auto &[label, box] : boxes) {
            // Some of these labels carry accents, so they are decoded as UTF-8, unlike the plain
            // ASCII object names that textBox() reads as Latin-1.
            g->addWidget(new QLabel(QString::fromUtf8(label)), row, 0);
            g->addWidget(box, row++, 1);
        }
        g->addWidget(chkRetenedor, row++, 1);
        auto *uc = new QHBoxLayout;
        uc->addWidget(new QLabel(QStringLiteral("ULTIMA COMPRA")));
        uc->addWidget(lUC);
        uc->addStretch(1);
        g->addLayout(uc, row++, 1);
        g->setRowStretch(row, 1);
    }
    SSTab1->addTab(general, QStringLiteral("General"));

    // Tab 1 "Credito".
    auto *credit = new QWidget;
    chkJuridico = named(new QCheckBox(QStringLiteral("Cuenta en Juridico"), credit), QStringLiteral("chkJuridico"));
    mAutoriza =
        named(new QCheckBox(QStringLiteral("Autorizar Ventas al Credito"), credit), QStringLiteral("mAutoriza"));
    mLimite = textBox(credit, "mLimite", 20);
    mLimite->setAlignment(Qt::AlignRight);
    mDias = textBox(credit, "mDias", 2);
    mDias->setAlignment(Qt::AlignRight);
    mVendedor = textBox(credit, "mVendedor", 5);
    btBuscarVen = named(new QPushButton(QStringLiteral("..."), credit), QStringLiteral("btBuscarVen"));
    btBuscarVen->setToolTip(QStringLiteral("Buscar"));
    btBuscarVen->setFixedWidth(28);
    mVendedor->setMaximumWidth(90);
    mLimite->setMaximumWidth(160);
    mDias->setMaximumWidth(50);
    // Stored values may be longer than these boxes let a user type.
    for (QLineEdit *e : {mCodigo, mLimite, mDias}) ui::LimitTyping(e, e->maxLength());
    lblVendedor = named(new QLabel(credit), QStringLiteral("lblVendedor"));
    // The names count from 0 and the boxes from 1: "Lu" is dayNames[0] but cDPago[1], with the
    // object name "cDPago(1)". Element 0 of cDPago stays null, so loops over the boxes must start
    // at 1.
    const char *dayNames[] = {"Lu", "Ma", "Mi", "Ju", "Vi", "Sa"};
    for (int i = 1; i <= 6; ++i)
        cDPago[std::size_t(i)] =
            named(new QCheckBox(QString::fromLatin1(dayNames[i - 1]), credit), QStringLiteral("cDPago(%1)").arg(i));
    cPagos = textBox(credit, "cPagos", 50);
    cFinanciero = textBox(credit, "cFinanciero", 50);
    cGeneral = textBox(credit, "cGeneral", 50);
    {
        auto *g = new QGridLayout(credit);
        int row = 0;
        g->addWidget(chkJuridico, row++, 1);
        g->addWidget(mAutoriza, row++, 1);
        g->addWidget(new QLabel(QStringLiteral("Límite de Credito:")), row, 0);
        g->addWidget(mLimite, row++, 1);
        g->addWidget(new QLabel(QStringLiteral("Dias de Credito:")), row, 0);
        g->addWidget(mDias, row++, 1);
        auto *seller = new QHBoxLayout;
        seller->addWidget(mVendedor);
        seller->addWidget(btBuscarVen);
        seller->addWidget(lblVendedor, 1);
        g->addWidget(new QLabel(QStringLiteral("Vendedor:")), row, 0);
        g->addLayout(seller, row++, 1);
        auto *days = new QHBoxLayout;
        for (int i = 1; i <= 6; ++i) days->addWidget(cDPago[std::size_t(i)]);
        days->addStretch(1);
        g->addWidget(new QLabel(QStringLiteral("Dias de Pago:")), row, 0);
        g->addLayout(days, row++, 1);
        g->addWidget(new QLabel(QStringLiteral("Enc. de Pagos:")), row, 0);
        g->addWidget(cPagos, row++, 1);
        g->addWidget(new QLabel(QStringLiteral("Gerente Financiero:")), row, 0);
        g->addWidget(cFinanciero, row++, 1);
        g->addWidget(new QLabel(QStringLiteral("Gerente General:")), row, 0);
        g->addWidget(cGeneral, row++, 1);
        g->setRowStretch(row, 1);
    }
    SSTab1->addTab(credit, QStringLiteral("Credito"));

    // Tab 2 "Formas de Pago".
    auto *forms = new QWidget;
    lvData = named(new QTreeWidget(forms), QStringLiteral("lvData"));
    lvData->setRootIsDecorated(false);
    lvData->setHeaderLabels({QStringLiteral("CODIGO"), QStringLiteral("DESCRIPCION")});
    (new QVBoxLayout(forms))->addWidget(lvData);
    SSTab1->addTab(forms, QStringLiteral("Formas de Pago"));

    // Tab 3 "Facturacion".
    auto *billing = new QWidget;
    lvRazones = named(new QTreeWidget(billing), QStringLiteral("lvRazones"));
    lvRazones->setRootIsDecorated(false);
    lvRazones->setHeaderLabels({QStringLiteral("NUMERO"), QStringLiteral("NIT"), QStringLiteral("RAZON")});
    cAgregar = named(new QPushButton(QStringLiteral("Agregar"), billing), QStringLiteral("cAgregar"));
    cModificar = named(new QPushButton(QStringLiteral("Modificar"), billing), QStringLiteral("cModificar"));
    cElliminar = named(new QPushButton(QStringLiteral("Eliminar"), billing), QStringLiteral("cElliminar"));
    {
        auto *v = new QVBoxLayout(billing);
        v->addWidget(lvRazones, 1);
        auto *h = new QHBoxLayout;
        h->addStretch(1);
        h->addWidget(cAgregar);
        h->addWidget(cModificar);
        h->addWidget(cElliminar);
        v->addLayout(h);
    }
    SSTab1->addTab(billing, QStringLiteral("Facturacion"));

    cNotas = named(new QPushButton(QStringLiteral("Notas"), this), QStringLiteral("cNotas"));
    btActualizar = named(new QPushButton(QStringLiteral("Actualizar"), this), QStringLiteral("btActualizar"));
    btEliminar = named(new QPushButton(QStringLiteral("Eliminar"), this), QStringLiteral("btEliminar"));
    btContinuar = named(new QPushButton(QStringLiteral("Continuar"), this), QStringLiteral("btContinuar"));
    btRegresar = named(new QPushButton(QStringLiteral("Salida"), this), QStringLiteral("btRegresar"));

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(lblTitulo);
    lay->addWidget(SSTab1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cNotas);
    buttons->addStretch(1);
    for (QPushButton *b : {btActualizar, btEliminar, btContinuar, btRegresar}) buttons->addWidget(b);
    lay->addLayout(buttons);
    resize(620, 520);

    // The code box: Enter looks up and keeps the focus; F1 and a double click search.
    ui::OnKey(mCodigo, Qt::Key_Return, [this] { lookup(); });
    ui::OnKey(mCodigo, Qt::Key_F1, [this] { search(kClientSearch); });
    ui::OnKey(mVendedor, Qt::Key_F1, [this] { search(kSellerSearch); });
    // These are the four boxes that eventFilter() acts on when they are left. A box missing from
    // this list would never reach its branch there.
    for (QWidget *w : {static_cast<QWidget *>(mCodigo), static_cast<QWidget *>(mVendedor),
                       static_cast<QWidget *>(mLimite), static_cast<QWidget *>(mDias)})
        w->installEventFilter(this);
    core::InstallAmountKeys(mLimite);
    ui::InstallKeyFilter(mDias, [](int &key) { core::FilterNumericKey(key); });

    connect(btBuscar, &QPushButton::clicked, this, [this] { search(kClientSearch); });
    connect(btBuscarVen, &QPushButton::clicked, this, [this] { search(kSellerSearch); });
    // toggled, unlike clicked, is also emitted when setChecked changes the state from code, so
    // fill() and onShow() get the same effect on mAutoriza as a click.
    connect(chkJuridico, &QCheckBox::toggled, this, &frmClientes::juridicoChanged);
    // currentChanged is emitted for tab changes made by code too, so the return to tab 0 in save()
    // and continuar() also passes through tabChanged() and keeps shownTab_ right.
    connect(SSTab1, &QTabWidget::currentChanged, this, &frmClientes::tabChanged);
    connect(btActualizar, &QPushButton::clicked, this, &frmClientes::save);
    connect(btContinuar, &QPushButton::clicked, this, &frmClientes::continuar);
    connect(btEliminar, &QPushButton::clicked, this, &frmClientes::askDelete);
    ui::CloseOnClick(btRegresar, this);
    connect(cNotas, &QPushButton::clicked, this, &frmClientes::showNotes);
    connect(cAgregar, &QPushButton::clicked, this, &frmClientes::addBillingName);
    connect(cModificar, &QPushButton::clicked, this, &frmClientes::changeBillingName);
    connect(cElliminar, &QPushButton::clicked, this, &frmClientes::deleteBillingName);
}

// Both dialogs are constructed without a parent, so they are deleted here. A QPointer whose dialog
// is already gone gives null, and deleting null does nothing. The notes dialog also holds a
// callable that captures this window, so it must not outlive it.
frmClientes::~frmClientes()
{
    delete razones_.data();
    delete notas_.data();
}

// Null before the first use and again after the dialog has closed and been deleted, because the
// QPointer clears itself.
frmClientesRazones *frmClientes::billingNameDialog() const { return razones_; }
frmNotasCliente *frmClientes::notesDialog() const { return notas_; }

// The form object can be shown again after a close, so whatever the last use left behind is reset
// here instead of in the constructor. With NewRecordFlag set to true, a save made before any
// lookup is an insert, and SaveClient() refuses it if the code is taken.
void frmClientes::onShow()
{
    // Every opening starts as a freshly loaded window.
    ctx().NewRecordFlag = true;
    for (QLineEdit *e : findChildren<QLineEdit *>()) e->clear();
    for (QCheckBox *c : findChildren<QCheckBox *>()) c->setChecked(false);
    mAutoriza->setEnabled(true);
    lUC->clear();
    lblVendedor->clear();
    lvData->clear();
    lvRazones->clear();
    // A null string, not just an empty one, marks that no client's forms are on screen; save()
    // tests for it with isNull().
    formsLoadedFor_ = QString();
    formsLoaded_.clear();
    btEliminar->setEnabled(false);
    cNotas->setEnabled(false);
    SSTab1->setCurrentIndex(0);
    shownTab_ = 0;
    // Tabs are hidden after tab 0 has become the current one. Hiding the current tab would make Qt
    // select another and emit currentChanged.
    SSTab1->setTabVisible(2, false);
    SSTab1->setTabVisible(3, false);
    mCodigo->setFocus();
}

// The two dialogs belong to the client on screen, so they close with the window. The null checks
// cover a dialog that was not opened or has already deleted itself.
bool frmClientes::onClose()
{
    if (razones_) razones_->close();
    if (notas_) notas_->close();
    return true;
}

// Adds the work done on leaving a field and then passes the event on, so the line edit still
// handles its own focus change. The exception is the double click on the code box, which is
// consumed: it opens the search and does not select the word under the mouse.
bool frmClientes::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mCodigo) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            search(kClientSearch);
            return true;
        }
        if (leftWithinWindow(event, this)) lookup();
    } else if (watched == mVendedor) {
        // A seller picked in the search dialog arrives while the box has no focus, so the name is
        // read when the focus comes back. SearchReturnedFlag keeps an ordinary entry into the box
        // from querying; it is read here but not cleared, and save() is where this window resets
        // it.
        if (event->type() == QEvent::FocusIn && ctx().SearchReturnedFlag) sellerLookup();
        if (leftWithinWindow(event, this)) sellerLookup();
    } else if (watched == mLimite && leftWithinWindow(event, this)) {
        // A number beyond the money range stays as typed, for the save to refuse.
        if (core::AmountInRange(mLimite->text()))
            mLimite->setText(core::FormatAmount(core::ParseAmount(mLimite->text()), QStringLiteral("##,##0.00")));
    } else if (watched == mDias && leftWithinWindow(event, this)) {
        // The days are shown as a whole number without separators, in line with screenRecord(),
        // which keeps just the integer part.
        mDias->setText(core::FormatAmount(core::ParseAmount(mDias->text()), QStringLiteral("##0")));
    }
    return ui::Form::eventFilter(watched, event);
}

void frmClientes::search(int kind)
{
    // The field that asked has the focus again when the dialog closes: a
    // picked seller is then looked up, a picked code waits for Enter or leaving.
    QPointer<QWidget> field = kind == kSellerSearch ? static_cast<QWidget *>(mVendedor) : mCodigo;
    search::frmBusquedas *dialog = search::RequestSearch(this, kind);
    connect(
        dialog, &ui::Form::closed, this,
        [this, field] {
            // By the time the search closes, another dialog may have disabled this window or the
            // field may be gone. Taking the focus then would pull it away from that dialog, or use
            // a deleted widget.
            if (!isEnabled() || !field) return;
            activateWindow();
            // The reason matters as much as the focus: the box that loses it gets a FocusOut with
            // this same reason, and leftWithinWindow() ignores it. A plain setFocus() could set
            // off a lookup in the box being left.
            field->setFocus(Qt::ActiveWindowFocusReason);
        },
        Qt::SingleShotConnection);
}

void frmClientes::juridicoChanged(bool checked)
{
    // An account in legal collection gets no sales on credit.
    if (checked) mAutoriza->setChecked(false);
    // Unchecking gives the user the box back but not its earlier mark, which was removed and is
    // not remembered.
    mAutoriza->setEnabled(!checked);
}

// The signal carries just the new index, so shownTab_ remembers the old one. Going from 0 to 1
// looks the client up; going from 1 back to 0, or from 1 to 2, does not.
void frmClientes::tabChanged(int index)
{
    const int left = shownTab_;
    shownTab_ = index;
    if (left == 0 && index != 0) lookup();
}

// The marks of the loaded client are reset before the catalogue is read. If that read fails, the
// list is empty and formsLoadedFor_ is null, so a save does not touch the stored forms. Column 0
// holds the form's code as text, and LoadClientLists() and save() turn it back into a number, so
// it must stay a plain integer.
void frmClientes::rebuildPaymentForms()
{
    lvData->clear();
    formsLoadedFor_ = QString();
    formsLoaded_.clear();
    for (const PaymentForm &f : PaymentFormCatalog(mainDb())) {
        auto *item = new QTreeWidgetItem(lvData, {QString::number(f.codigo), f.descripcion});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    }
}

void frmClientes::ClearClientFields()
{
    // mCodigo is left out on purpose of the lookup: LoadClientLists() and the save that follows
    // still read the code from it.
    for (QLineEdit *e :
         {mNombre, mRazon, mDireccion, mTelefono, mFax, mNit, mMail, mVendedor, cPagos, cFinanciero, cGeneral, Giro})
        e->clear();
    lblVendedor->clear();
    // The two numeric boxes get a formatted zero instead of being emptied, so a new client starts
    // with a readable amount and day count.
    mLimite->setText(core::FormatAmount(Money(), QStringLiteral("##,##0.00")));
    mDias->setText(core::FormatAmount(Money(), QStringLiteral("##0")));
    mAutoriza->setChecked(false);
    chkRetenedor->setChecked(false);
    for (int i = 1; i <= 6; ++i) cDPago[std::size_t(i)]->setChecked(false);
    // The read has its own error box, so a failure here does not end the caller: lookup() still
    // goes on to set NewRecordFlag and fill the fields.
    core::RunShowingDbError(this, u"NO SE PUDIERON LEER LAS FORMAS DE PAGO"_s, [this] { rebuildPaymentForms(); });
}

// Works on the rows rebuildPaymentForms() has put in lvData, so that must have run first.
// formsLoaded_ takes the forms that are both stored and listed: with 1, 3 and 9 stored and a
// catalogue of 1, 2 and 3, it becomes 1 and 3. Form 9 has no row to uncheck, so it stays out of
// the difference a save writes and is kept.
void frmClientes::LoadClientLists()
{
    const QString code = mCodigo->text();
    const QSet<int> stored = ClientPaymentForms(mainDb(), code);
    formsLoaded_.clear();
    for (int i = 0; i < lvData->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = lvData->topLevelItem(i);
        const int form = item->text(0).toInt();
        const bool used = stored.contains(form);
        item->setCheckState(0, used ? Qt::Checked : Qt::Unchecked);
        if (used) formsLoaded_.insert(form);
    }
    // Set once the check boxes really show the stored forms, and before the billing names are
    // read, so a failure there does not disturb it. The stored form of the code is right-trimmed
    // with its case kept: "A12 " and "A12" match, "a12" does not.
    formsLoadedFor_ = StoredClientCode(code);

    lvRazones->clear();
    for (const BillingName &b : ClientBillingNames(mainDb(), code))
        new QTreeWidgetItem(lvRazones, {QString::number(b.numero), b.nit, b.razon});
    // Modificar and Eliminar act on the current row, so the first one is selected from the start.
    if (lvRazones->topLevelItemCount() > 0) lvRazones->setCurrentItem(lvRazones->topLevelItem(0));
}

// Expects ClearClientFields() to have run, and leaves the code box as typed. The order of the
// check boxes counts: mAutoriza is set before chkJuridico, so that checking the latter can still
// remove the authorisation.
void frmClientes::fill(const ClientRecord &c)
{
    mNombre->setText(c.nombre);
    mRazon->setText(c.razon);
    mDireccion->setText(c.direccion);
    mTelefono->setText(c.telefono);
    mFax->setText(c.fax);
    mNit->setText(c.nit);
    mMail->setText(c.mail);
    cPagos->setText(c.pagos);
    cFinanciero->setText(c.financiero);
    cGeneral->setText(c.general);
    mDias->setText(QString::number(c.dias));
    mAutoriza->setChecked(c.autoriza);
    Giro->setText(c.giro);
    chkRetenedor->setChecked(c.retenedor);
    // Changing the box acts as a click on it; a box that stays checked leaves
    // the authorisation as just set, still disabled.
    chkJuridico->setChecked(c.juridico);
    mLimite->setText(core::FormatAmount(c.limite, QStringLiteral("##,##0.00")));
    mVendedor->setText(c.vendedor);
    // Must follow the setText above, because it reads the code from the box. It reports its own
    // database error, so the payment days below are still filled in.
    sellerLookup();
    const PaymentDays days = PaymentDaysFromText(c.diaPago);
    // A stored "135" sets days 0, 2 and 4, which check cDPago[1], cDPago[3] and cDPago[5]: Lu, Mi
    // and Vi.
    for (int i = 1; i <= 6; ++i) cDPago[std::size_t(i)]->setChecked(days[std::size_t(i - 1)]);
}

// The last invoice date and the client are both read before anything is cleared, so if either read
// fails the client's fields and NewRecordFlag stay as they were. After that, whatever was typed in
// the fields is replaced by the stored values, or by blanks when the code is new.
void frmClientes::lookup()
{
    const QString code = mCodigo->text();
    core::RunShowingDbError(this, u"NO SE PUDO LEER EL CLIENTE"_s, [&] {
        const auto last = LastPurchaseDate(mainDb(), code);
        lUC->setText(last ? core::FormatDate(*last) : u"N/A"_s);
        const auto client = FindClient(mainDb(), code);
        ClearClientFields();
        // No row means the next save inserts, and there is nothing yet to delete or to attach
        // notes to. With a row, the next save updates and both buttons come on.
        ctx().NewRecordFlag = !client;
        btEliminar->setEnabled(bool(client));
        cNotas->setEnabled(bool(client));
        if (client) fill(*client);
        // Comes after ClearClientFields(), which rebuilds the form rows unchecked and would
        // otherwise wipe the marks set here. It runs for a new code too, so its forms count as
        // loaded and the first save can insert the checked ones.
        LoadClientLists();
    });
}

// An unknown code changes the label and nothing else: the code stays in its box, and save() does
// not consult the result.
void frmClientes::sellerLookup()
{
    core::RunShowingDbError(this, u"NO SE PUDO LEER EL VENDEDOR"_s, [this] {
        const auto name = SellerName(mainDb(), mVendedor->text());
        lblVendedor->setText(name ? *name : u"NO ENCONTRADO, CHEQUEAR!"_s);
    });
}

ClientRecord frmClientes::screenRecord() const
{
    ClientRecord c;
    c.codigo = mCodigo->text();
    c.nombre = mNombre->text();
    c.razon = mRazon->text();
    c.direccion = mDireccion->text();
    c.telefono = mTelefono->text();
    c.fax = mFax->text();
    c.nit = mNit->text();
    c.mail = mMail->text();
    c.giro = Giro->text();
    c.retenedor = chkRetenedor->isChecked();
    // CheckedAmount refuses an amount beyond the money range instead of cutting it, which is why
    // save() calls this method under RunShowingDbError.
    c.limite = core::CheckedAmount(mLimite->text());
    c.autoriza = mAutoriza->isChecked();
    c.juridico = chkJuridico->isChecked();
    // The column holds whole days.
    c.dias = int(core::ParseAmount(mDias->text()).integerPart());
    c.vendedor = mVendedor->text();
    c.pagos = cPagos->text();
    c.financiero = cFinanciero->text();
    c.general = cGeneral->text();
    PaymentDays days{};
    for (int i = 1; i <= 6; ++i) days[std::size_t(i - 1)] = cDPago[std::size_t(i)]->isChecked();
    // With Lu and Vi checked, days 0 and 4 are true and the text is "15"; with none checked it is
    // empty.
    c.diaPago = PaymentDaysText(days);
    return c;
}

// Takes the screen into a record first, then checks the required fields, then works out the
// payment-form changes, and writes last. Each early return comes before SaveClient(), so nothing
// has been stored when the user is sent back to a field.
void frmClientes::save()
{
    ClientRecord client;
    if (!core::RunShowingDbError(this, u"NO SE PUDO GUARDAR EL CLIENTE"_s, [&] { client = screenRecord(); })) {
        SSTab1->setCurrentWidget(mLimite->parentWidget());
        mLimite->setFocus();
        return;
    }
    // The first empty field in this order wins. A code of blanks counts as missing, since it would
    // be trimmed to nothing, while the name and the business name are tested as typed.
    QLineEdit *missing = client.codigo.trimmed().isEmpty() ? mCodigo
                         : client.nombre.isEmpty()         ? mNombre
                         : client.razon.isEmpty()          ? mRazon
                                                           : nullptr;
    if (missing) {
        // textBox() made each box a direct child of its tab page, so the parent is the page that
        // setCurrentWidget needs. Moving a box into an inner container would break this.
        SSTab1->setCurrentWidget(missing->parentWidget());
        missing->setFocus();
        return;
    }
    // Payment forms are written only when the list shows this client's stored
    // forms; then only what the user changed there is written.
    PaymentFormEdit forms;
    // If the forms were loaded for "A12" and the code now reads "A13", the marks belong to another
    // client and SaveClient() gets no forms at all. The separate null test is needed because
    // QString compares null and empty as equal.
    const bool formsLoaded = !formsLoadedFor_.isNull() && formsLoadedFor_ == StoredClientCode(client.codigo);
    if (formsLoaded) {
        // With 1 and 3 loaded and 1 and 4 checked now, form 3 is deleted, form 4 is inserted and
        // form 1 is left alone.
        forms.loaded = formsLoaded_;
        for (int i = 0; i < lvData->topLevelItemCount(); ++i)
            if (lvData->topLevelItem(i)->checkState(0) == Qt::Checked)
                forms.checked.insert(lvData->topLevelItem(i)->text(0).toInt());
    }
    if (!core::RunShowingDbError(this, u"NO SE PUDO GUARDAR EL CLIENTE"_s, [&] {
            SaveClient(mainDb(), client, ctx().NewRecordFlag, ctx().SessionUserCode, formsLoaded ? &forms : nullptr);
        }))
        return;
    // Reached after a successful save; a failed one returns above with the typed values still on
    // screen. The code itself stays, and leaving its box looks it up again and sets NewRecordFlag
    // afresh.
    ClearClientFields();
    SSTab1->setCurrentIndex(0);
    ctx().SearchReturnedFlag = false;
    mCodigo->setFocus();
}

// Keeps the code and NewRecordFlag as they are; the next lookup sets the flag and the two buttons
// again.
void frmClientes::continuar()
{
    btEliminar->setEnabled(false);
    cNotas->setEnabled(false);
    ClearClientFields();
    SSTab1->setCurrentIndex(0);
    mCodigo->setFocus();
}

void frmClientes::askDelete()
{
    // Clients are referenced by documents everywhere: the question stays, but
    // no client is removed.
    ui::MsgBox(this, QStringLiteral("ESTA SEGURO DE ELIMINAR EL REGISTRO"), ui::Buttons::YesNo, ui::Icon::Question,
               QStringLiteral("ELIMINAR?"));
    // Runs after either answer, since the result of the question is not used.
    ClearClientFields();
}

// Any earlier dialog is deleted first, so at most one exists. Closing it calls deleteLater, not
// delete, because storeBillingName() closes the dialog from inside its own accepted signal and it
// must survive until that returns. The signals are connected before the dialog opens so that none
// is missed.
void frmClientes::openBillingNameDialog(const BillingName &name, bool isNew)
{
    delete razones_.data();
    razones_ = new frmClientesRazones(name, isNew);
    // Centres the dialog on this window. For a window of 620 by 520 at (100, 100) and a dialog of
    // 300 by 200, the centres are (409, 359) and (149, 99), so it moves to (260, 260).
    razones_->move(geometry().center() - razones_->rect().center());
    connect(razones_, &ui::Form::closed, razones_, &QObject::deleteLater);
    connect(razones_, &frmClientesRazones::accepted, this, &frmClientes::storeBillingName);
    ui::OpenDialog(this, razones_);
}

// The proposal comes from the fields on screen, saved or not. When the list already has rows, the
// dialog starts blank.
void frmClientes::addBillingName()
{
    // A client without billing names is offered its own NIT, name and address.
    BillingName proposed;
    if (lvRazones->topLevelItemCount() == 0) {
        proposed.nit = mNit->text();
        proposed.razon = mNombre->text();
        proposed.direccion = mDireccion->text();
    }
    openBillingNameDialog(proposed, true);
}

// Reads the name again from the database because the row holds just the number, NIT and name,
// while the dialog also edits the address. The number in column 0, together with the client's
// code, finds the record.
void frmClientes::changeBillingName()
{
    QTreeWidgetItem *item = lvRazones->currentItem();
    if (!item) return;
    std::optional<BillingName> stored;
    if (!core::RunShowingDbError(this, u"NO SE PUDO LEER LA RAZON SOCIAL"_s,
                                 [&] { stored = ClientBillingName(mainDb(), mCodigo->text(), item->text(0).toInt()); }))
        return;
    if (!stored) {
        // Removed meanwhile: say so and show what is stored now.
        ui::MsgBox(this, BillingNameGoneText(), ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("ERROR"));
        LoadClientLists();
        return;
    }
    openBillingNameDialog(*stored, false);
}

// The name is taken by value because an insert puts the number it was given into it; that number
// then goes to column 0, where Modificar and Eliminar look for it. An update that finds no row is
// not a database error but a false result, kept in gone and handled apart.
void frmClientes::storeBillingName(BillingName name, bool isNew)
{
    // The dialog stays open with what was typed when the name is not stored.
    const QString code = mCodigo->text();
    bool gone = false;
    if (!core::RunShowingDbError(razones_, u"NO SE PUDO GUARDAR LA RAZON SOCIAL"_s, [&] {
            if (isNew) name.numero = partners::AddBillingName(mainDb(), code, name);
            else gone = !UpdateBillingName(mainDb(), code, name);
        }))
        return;
    if (gone) {
        // Deleted meanwhile: nothing was written; the list shows what is stored now.
        ui::MsgBox(razones_, BillingNameGoneText(), ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("ERROR"));
        razones_->close();
        LoadClientLists();
        return;
    }
    if (isNew) {
        auto *item = new QTreeWidgetItem(lvRazones, {QString::number(name.numero), name.nit, name.razon});
        if (!lvRazones->currentItem()) lvRazones->setCurrentItem(item);
    } else if (QTreeWidgetItem *item = lvRazones->currentItem()) {
        // Assumes the current row is still the one changeBillingName() opened the dialog for. The
        // number in column 0 does not change in an update.
        item->setText(1, name.nit);
        item->setText(2, name.razon);
    }
    razones_->close();
}

// The row goes after the database delete has succeeded, so a failure leaves the list matching what
// is stored. Deleting a QTreeWidgetItem also takes it out of its tree.
void frmClientes::deleteBillingName()
{
    QTreeWidgetItem *item = lvRazones->currentItem();
    if (!item) return;
    if (core::RunShowingDbError(this, u"NO SE PUDO ELIMINAR LA RAZON SOCIAL"_s,
                                [&] { partners::DeleteBillingName(mainDb(), mCodigo->text(), item->text(0).toInt()); }))
        delete item;
}

// One notes dialog is made on first use and kept: while visible it is brought to the front, and
// once closed it is shown again. It receives a callable instead of a copy of the code, so each
// call gives the code in the box at that moment.
void frmClientes::showNotes()
{
    if (notas_ && notas_->isVisible()) {
        notas_->raise();
        notas_->activateWindow();
        return;
    }
    if (!notas_) notas_ = new frmNotasCliente([this] { return mCodigo->text(); });
    notas_->show();
    notas_->raise();
    notas_->activateWindow();
}

// Registers a factory, so no window is built until one is asked for by this name.
void RegisterClientWindows()
{
    core::RegisterWindow(QStringLiteral("frmClientes"), [] { return new frmClientes; });
}

}  // namespace tv::partners
