/*
 * Builds the purchase entry form, checks what is typed into it and hands the result to
 * SavePurchase as one header and a list of lines. The lines live as text in the list widget:
 * totals, a changed rate and the saved record are parsed back from its cells. Leaving the first
 * tab runs the header checks, which settle the rate that AddLine then uses, and Grabar runs them
 * again before it writes. A successful save empties the form and leaves its number in
 * LastPurchaseNumber, which Imprimir prints from. HeaderValid and ArticleValid carry results out
 * of checks that show their own messages.
 */
#include "purchasing/purchases/compras_enc_window.h"

#include "catalogs/partners/proveedores.h"
#include "core/dberrorbox.h"
#include "core/format.h"
#include "core/helpers.h"
#include "core/workcontext.h"
#include "inventory/entry/lines.h"
#include "platform/db/clock.h"
#include "platform/ui/entryfields.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "purchasing/purchases/drcompras.h"
#include "purchasing/purchases/purchases.h"
#include "search/frmbusquedas.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tv::purchasing {

using core::ctx;
using core::mainDb;
using core::ParseAmount;
using ui::named;

namespace {
// Amounts keep two decimals, rates and prices five. Later steps parse the shown text, so these
// patterns also decide the precision that reaches the database.
const QString kAmount = QStringLiteral("##,##0.00");
const QString kRate = QStringLiteral("##,##0.00000");
// The order must match the header labels set in the constructor. The numeric columns stand
// together at the end because AddLine right-aligns them as one range, from LcCantidad to
// LcTotalLocal.
enum ListColumn { LcCodigo, LcProducto, LcCantidad, LcPrecio, LcTotal, LcTasa, LcTotalLocal };

void error(QWidget *parent, const QString &text, ui::Icon icon = ui::Icon::Information)
{
    ui::MsgBox(parent, text, ui::Buttons::Ok, icon, QStringLiteral("ERROR"));
}

// Parses the box and writes the value back in the pattern, so that what the user sees is exactly
// what the next ParseAmount of the box reads.
void reformat(QLineEdit *box, const QString &pattern)
{
    box->setText(core::FormatAmount(ParseAmount(box->text()), pattern));
}
}  // namespace

frmCompras_Enc::frmCompras_Enc() : ui::Form(QStringLiteral("frmCompras_Enc"))
{
    setWindowTitle(QStringLiteral("Ingreso de Compras"));
    // A length of 0 sets no typing limit; the boxes made that way are the read-only ones.
    auto box = [this](const char *name, int length = 0) {
        auto *e = named(new QLineEdit(this), name);
        if (length > 0) ui::LimitTyping(e, length);
        return e;
    };
    tNumero = box("tNumero");
    tNumero->setReadOnly(true);
    tProveedor = box("tProveedor", 10);
    tNomProv = box("tNomProv");
    tNomProv->setReadOnly(true);
    tFactura = box("tFactura", 30);
    tFechaFactura = named(new ui::DateBox(this), "tFechaFactura");
    tOrden = box("tOrden", 30);
    tFechaOrden = named(new ui::DateBox(this), "tFechaOrden");
    tMoneda = named(new QComboBox(this), "tMoneda");
    tTasa = box("tTasa", 15);
    tIva = named(new QComboBox(this), "tIva");
    tTipo = box("tTipo");
    tTipo->setReadOnly(true);
    tCodigo = box("tCodigo", 20);
    tNomProd = box("tNomProd");
    tNomProd->setReadOnly(true);
    tCantidad = box("tCantidad", 15);
    tPrecio = box("tPrecio", 15);
    cAdd = named(new QPushButton(QStringLiteral("+"), this), "cAdd");
    lvProductos = named(new QTreeWidget(this), "lvProductos");
    lvProductos->setRootIsDecorated(false);
    lvProductos->setFont(QFont(QStringLiteral("Arial Narrow")));
    lvProductos->setHeaderLabels({QStringLiteral("CODIGO"), QStringLiteral("PRODUCTO"), QStringLiteral("CANTIDAD"),
                                  QStringLiteral("PRECIO"), QStringLiteral("TOTAL"), QStringLiteral("TASA"),
                                  QStringLiteral("TOTAL LOCAL")});
    lvProductos->setColumnWidth(LcProducto, 240);
    lTotalM = named(new QLabel(QStringLiteral("TOTAL USD.:"), this), "lTotalM");
    fTotalM = named(new QLabel(this), "fTotalM");
    lTotalL = named(new QLabel(QStringLiteral("TOTAL USD.:"), this), "lTotalL");
    fTotalL = named(new QLabel(this), "fTotalL");
    btImprimir = named(new QPushButton(QStringLiteral("Imprimir"), this), "btImprimir");
    btActualizar = named(new QPushButton(QStringLiteral("Grabar"), this), "btActualizar");
    btRegresar = named(new QPushButton(QStringLiteral("Salida"), this), "btRegresar");

    // The boxes were created with the form as parent; placing them in a page's layout moves them
    // to that page, and addTab then gives the page to the tab widget.
    SSTab1 = named(new QTabWidget(this), "SSTab1");
    auto *general = new QWidget;
    {
        auto *g = new QGridLayout(general);
        int row = 0;
        auto add = [&](const char *caption, QWidget *a, QWidget *b = nullptr) {
            g->addWidget(new QLabel(QString::fromUtf8(caption)), row, 0);
            g->addWidget(a, row, 1);
            if (b) g->addWidget(b, row, 2);
            ++row;
        };
        add("Correlativo Interno:", tNumero);
        add("Proveedor:", tProveedor, tNomProv);
        add("Factura:", tFactura);
        add("Fecha Factura:", tFechaFactura);
        add("Orden de Compra:", tOrden);
        add("Fecha OC:", tFechaOrden);
        add("Moneda:", tMoneda);
        add("Tasa de Cambio:", tTasa);
        add("Impuesto (IVA):", tIva);
        add("Tipo:", tTipo);
        g->setColumnStretch(2, 1);
        // After the last entry, row is the index of the empty row below it. Stretching that one
        // keeps the entries together at the top of the page.
        g->setRowStretch(row, 1);
    }
    SSTab1->addTab(general, QStringLiteral("General"));
    auto *products = new QWidget;
    {
        auto *v = new QVBoxLayout(products);
        // This grid has no parent yet; addLayout below attaches it to the page and gives its
        // widgets the page as parent.
        auto *g = new QGridLayout;
        g->addWidget(new QLabel(QStringLiteral("Producto:")), 0, 0);
        g->addWidget(tCodigo, 0, 1);
        g->addWidget(tNomProd, 0, 2, 1, 3);
        g->addWidget(new QLabel(QStringLiteral("Cantidad:")), 1, 0);
        g->addWidget(tCantidad, 1, 1);
        g->addWidget(new QLabel(QStringLiteral("Precio:")), 1, 2);
        g->addWidget(tPrecio, 1, 3);
        g->addWidget(cAdd, 1, 4);
        v->addLayout(g);
        v->addWidget(lvProductos, 1);
        auto *totals = new QHBoxLayout;
        for (QLabel *l : {lTotalM, fTotalM, lTotalL, fTotalL}) totals->addWidget(l);
        fTotalM->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        fTotalL->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        v->addLayout(totals);
    }
    SSTab1->addTab(products, QStringLiteral("Productos"));

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(SSTab1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *b : {btImprimir, btActualizar, btRegresar}) buttons->addWidget(b);
    lay->addLayout(buttons);
    resize(820, 520);

    for (QLineEdit *e : {tCantidad, tPrecio, tTasa}) core::InstallAmountKeys(e);
    // F1 here and the double click in eventFilter start the same two searches, told apart by their
    // numbers, 40 and 41.
    ui::OnKey(tProveedor, Qt::Key_F1, [this] { search::RequestSearch(this, SupplierSearch); });
    ui::OnKey(tCodigo, Qt::Key_F1, [this] { search::RequestSearch(this, ArticleSearch); });
    // The two boxes are watched for double clicks and the list for the Delete key; eventFilter
    // handles both.
    tProveedor->installEventFilter(this);
    tCodigo->installEventFilter(this);
    lvProductos->installEventFilter(this);
    ui::ActsOnRelease(lvProductos, {Qt::Key_Delete});

    // The buttons outside the tabs do not run the check of the box being left.
    auto *checks = new ui::LeaveChecks(this);
    // The check is captured by copy because it runs long after the constructor has returned. When
    // buttonTakesFocus is true the check is not called at all, so "Salida" can be pressed with no
    // supplier typed and no message appears.
    auto add = [&](QWidget *w, std::function<bool()> check) {
        checks->add(w, [this, check] { return buttonTakesFocus() || check(); });
    };
    add(tProveedor, [this] { return checkSupplier(); });
    // "+" looks the article up itself: leaving the code box for it checks nothing twice.
    add(tCodigo, [this] { return QApplication::focusWidget() == cAdd || checkArticle(); });
    add(tFechaFactura,
        [this] { return checkDate(tFechaFactura, QStringLiteral("LA FECHA DE FACTURA ES INCORRECTA")); });
    add(tFechaOrden,
        [this] { return checkDate(tFechaOrden, QStringLiteral("LA FECHA DE ORDEN DE COMPRA ES INCORRECTA")); });
    // reformat returns nothing, so the comma operator supplies the true: these three boxes can be
    // left with any content. Zero amounts are refused later, by AddLine for quantity and price and
    // by ValidatePurchaseHeader for the rate.
    add(tCantidad, [this] { return reformat(tCantidad, kAmount), true; });
    add(tPrecio, [this] { return reformat(tPrecio, kRate), true; });
    add(tTasa, [this] { return reformat(tTasa, kRate), true; });

    // The signal comes after the tab has changed, so a refusal means switching back. tab_
    // remembers which tab was left. Going from 0 to 1 without a supplier gives previous 0 and
    // index 1; the check fails and the form returns to 0. switching_ keeps the signal raised by
    // that return from entering here again.
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int index) {
        if (switching_) return;
        const int previous = tab_;
        tab_ = index;
        if (previous == 0 && index != 0 && !leavingGeneral()) {
            switching_ = true;
            SSTab1->setCurrentIndex(0);
            tab_ = 0;
            switching_ = false;
        }
    });
    connect(cAdd, &QPushButton::clicked, this, &frmCompras_Enc::AddLine);
    connect(btActualizar, &QPushButton::clicked, this, [this] { Grabar(); });
    connect(btImprimir, &QPushButton::clicked, this, &frmCompras_Enc::Imprimir);
    connect(btRegresar, &QPushButton::clicked, this, &QWidget::close);
}

void frmCompras_Enc::onShow() { ClearPurchaseForm(); }

// The leave checks call this while the focus is moving and take the widget that holds it as the
// destination. cAdd is not in the list because the code box's own check tests for it.
bool frmCompras_Enc::buttonTakesFocus() const
{
    const QWidget *next = QApplication::focusWidget();
    return next == btImprimir || next == btActualizar || next == btRegresar;
}

bool frmCompras_Enc::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true consumes the double click, so the box does not also select the word under the
    // pointer.
    if (event->type() == QEvent::MouseButtonDblClick && (watched == tProveedor || watched == tCodigo)) {
        search::RequestSearch(this, watched == tProveedor ? SupplierSearch : ArticleSearch);
        return true;
    }
    // With an empty list the key is not handled here and goes on to the base class.
    if (watched == lvProductos && event->type() == QEvent::KeyRelease
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete && lvProductos->topLevelItemCount() > 0) {
        // There may be lines but no current one; then nothing is deleted, yet the key still counts
        // as handled.
        if (QTreeWidgetItem *item = lvProductos->currentItem()) {
            // Deleting a tree item also takes it out of its tree, so the totals computed next no
            // longer include it.
            delete item;
            RecalcPurchaseTotals();
        }
        return true;
    }
    return ui::Form::eventFilter(watched, event);
}

// Brings the form back to an empty purchase, reading the currencies again each time. If that read
// fails, the error is shown, the currency box stays empty and the rest is still reset.
// LastPurchaseNumber is not touched, because Imprimir needs it after a save has cleared the form.
void frmCompras_Enc::ClearPurchaseForm()
{
    tMoneda->clear();
    core::RunShowingDbError(this, u"NO SE PUDO PREPARAR LA COMPRA"_s, [this] {
        for (const CurrencyEntry &c : PurchaseCurrencies(mainDb())) tMoneda->addItem(CurrencyEntryText(c));
    });
    if (tMoneda->count() > 0) tMoneda->setCurrentIndex(0);
    tIva->clear();
    // The first letter of each entry is data: Grabar stores it as the tax mode, and NetOfTax
    // divides the tax out when it is 'I'. The wording after it is free to change.
    tIva->addItems({QStringLiteral("I - Incluye Impuesto (IVA)"), QStringLiteral("N - No Incluye Impuesto (IVA)")});
    tIva->setCurrentIndex(0);
    for (QLineEdit *e : {tProveedor, tNomProv, tFactura, tOrden, tTasa}) e->clear();
    tFechaFactura->setDate(Clock::today());
    tFechaOrden->setDate(Clock::today());
    // Returning to "General" needs no check, so the tab handler is kept out and tab_ is set by
    // hand to agree with the widget.
    switching_ = true;
    SSTab1->setCurrentIndex(0);
    tab_ = 0;
    switching_ = false;
    lvProductos->clear();
    fTotalM->setText(QStringLiteral("0.00"));
    fTotalL->setText(QStringLiteral("0.00"));
    tNumero->clear();
}

// Looks the supplier up and fills in the name and type. It works in two ways: as a leave check its
// return value counts, while ValidatePurchaseHeader ignores the return and reads HeaderValid
// afterwards.
bool frmCompras_Enc::checkSupplier()
{
    std::optional<partners::Supplier> s;
    if (!core::RunShowingDbError(this, u"NO SE PUDO LEER EL PROVEEDOR"_s,
                                 [&] { s = partners::FindSupplier(mainDb(), tProveedor->text()); }))
        return false;
    // A blank box is tested on its own, so it is refused whatever the lookup returns for a blank
    // code.
    if (!s || tProveedor->text().trimmed().isEmpty()) {
        error(this, QStringLiteral("DEBE INGRESAR UN PROVEEDOR VALIDO"));
        tNomProv->clear();
        tTipo->clear();
        HeaderValid = false;
        return false;
    }
    tNomProv->setText(s->nombre);
    // Any type other than L shows as EXTERIOR. Grabar takes the first letter of this text, 'L' or
    // 'E', and AuthorisePurchase chooses the stock transaction by it.
    tTipo->setText(s->tipo == QStringLiteral("L") ? QStringLiteral("LOCAL") : QStringLiteral("EXTERIOR"));
    return true;
}

// Looks the article up and shows its description. Failure is reported twice, by the return value
// for the leave check and by ArticleValid for AddLine. Success does not raise the flag, so AddLine
// must do that before calling.
bool frmCompras_Enc::checkArticle()
{
    std::optional<inventory::LineArticle> a;
    if (!core::RunShowingDbError(this, u"NO SE PUDO LEER EL ARTICULO"_s,
                                 [&] { a = inventory::FindLineArticle(mainDb(), tCodigo->text()); })) {
        ArticleValid = false;
        return false;
    }
    if (!a || tCodigo->text().trimmed().isEmpty()) {
        error(this, QStringLiteral("INGRESE UN PRODUCTO VALIDO"));
        tNomProd->clear();
        ArticleValid = false;
        return false;
    }
    tNomProd->setText(a->descripcion);
    return true;
}

// Serves both date boxes. HeaderValid goes down before the message is shown, so
// ValidatePurchaseHeader can call this without looking at the return value.
bool frmCompras_Enc::checkDate(ui::DateBox *box, const QString &message)
{
    if (box->date().isValid()) return true;
    HeaderValid = false;
    error(this, message, ui::Icon::Critical);
    return false;
}

// Raises the flag first; the checks that follow can only lower it. Besides judging the header it
// changes the form: it fills in the rate, the supplier's name and type, and the currency names in
// the headings.
bool frmCompras_Enc::ValidatePurchaseHeader()
{
    HeaderValid = true;
    const QString currency = CurrencyCodeOf(tMoneda->currentText());
    // A purchase in the cost currency has a rate of 1 whatever was typed, so both totals of a line
    // agree. Any other currency needs a rate above zero.
    if (currency == ctx().CostCurrency.trimmed()) {
        tTasa->setText(QStringLiteral("1"));
    } else if (ParseAmount(tTasa->text()) <= Money(0)) {
        error(this, QStringLiteral("DEBE INGRESAR TASA DE CAMBIO"));
        HeaderValid = false;
    }
    reformat(tTasa, kRate);
    // Every check runs, whatever the earlier ones found.
    checkSupplier();
    checkDate(tFechaOrden, QStringLiteral("LA FECHA DE ORDEN DE COMPRA ES INCORRECTA"));
    checkDate(tFechaFactura, QStringLiteral("LA FECHA DE FACTURA ES INCORRECTA"));
    const QString cost = ctx().CostCurrency.trimmed();
    // The headings follow the chosen currency, even when a check has failed. A purchase in EUR
    // with costs kept in USD reads "TOTAL EUR." beside "TOTAL USD.".
    lvProductos->headerItem()->setText(LcTotal, QStringLiteral("TOTAL ") + currency + QStringLiteral("."));
    lvProductos->headerItem()->setText(LcTotalLocal, QStringLiteral("TOTAL ") + cost + QStringLiteral("."));
    lTotalM->setText(QStringLiteral("TOTAL ") + currency + QStringLiteral(".:"));
    lTotalL->setText(QStringLiteral("TOTAL ") + cost + QStringLiteral(".:"));
    return HeaderValid;
}

// The order matters: the rate has to be checked and formatted before it is applied to lines that
// are already listed.
bool frmCompras_Enc::leavingGeneral()
{
    if (!ValidatePurchaseHeader()) return false;
    rerateLines();
    return true;
}

// Lines entered before the rate was changed still carry the old one. The rate and local total of
// each are replaced, while the total in the purchase currency stays: 100.00 listed at 7.50 as
// 750.00 becomes 800.00 at a rate of 8.
void frmCompras_Enc::rerateLines()
{
    if (lvProductos->topLevelItemCount() == 0) return;
    const Money rate = ParseAmount(tTasa->text());
    for (int i = 0; i < lvProductos->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = lvProductos->topLevelItem(i);
        item->setText(LcTasa, core::FormatAmount(rate, kRate));
        item->setText(LcTotalLocal, core::FormatAmount(LocalTotal(rate, ParseAmount(item->text(LcTotal))), kAmount));
    }
    RecalcPurchaseTotals();
}

// The article result is looked at last, so an unknown article and a missing quantity are both
// reported on one press of "+". A wrong price is reported once the quantity is good. After a
// refusal the boxes keep what was typed.
void frmCompras_Enc::AddLine()
{
    ArticleValid = true;
    checkArticle();
    // The boxes read as they show once left.
    reformat(tCantidad, kAmount);
    reformat(tPrecio, kRate);
    const Money quantity = ParseAmount(tCantidad->text());
    // The test comes after the formatting to two decimals, so a quantity such as 0.004 already
    // reads 0.00 and is refused.
    if (quantity <= Money(0)) {
        error(this, QStringLiteral("INGRESE UNA CANTIDAD VALIDA"));
        return;
    }
    const Money price = ParseAmount(tPrecio->text());
    if (price <= Money(0)) {
        error(this, QStringLiteral("INGRESE UN PRECIO VALIDO"));
        return;
    }
    if (!ArticleValid) return;
    const Money rate = ParseAmount(tTasa->text());
    // For example, 3.00 units at 2.50000 give 7.50, and at a rate of 8 the local total is 60.00.
    const Money total = LineTotal(quantity, price);
    // Creating the item with the tree as parent appends it and makes the tree its owner.
    auto *item = new QTreeWidgetItem(lvProductos);
    item->setText(LcCodigo, tCodigo->text().trimmed());
    item->setText(LcProducto, tNomProd->text());
    item->setText(LcCantidad, tCantidad->text());
    item->setText(LcPrecio, tPrecio->text());
    item->setText(LcTotal, core::FormatAmount(total, kAmount));
    item->setText(LcTasa, core::FormatAmount(rate, kRate));
    item->setText(LcTotalLocal, core::FormatAmount(LocalTotal(rate, total), kAmount));
    for (int c = LcCantidad; c <= LcTotalLocal; ++c) item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    for (QLineEdit *e : {tCodigo, tNomProd, tCantidad, tPrecio}) e->clear();
    tCodigo->setFocus();
    RecalcPurchaseTotals();
}

void frmCompras_Enc::RecalcPurchaseTotals()
{
    Money m, l;
    fTotalM->setText(QStringLiteral("0.00"));
    fTotalL->setText(QStringLiteral("0.00"));
    for (int i = 0; i < lvProductos->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = lvProductos->topLevelItem(i);
        m += ParseAmount(item->text(LcTotal));
        l += ParseAmount(item->text(LcTotalLocal));
        fTotalM->setText(core::FormatAmount(m, kAmount));
        fTotalL->setText(core::FormatAmount(l, kAmount));
    }
}

// Checks the form, copies it into plain records and saves them in one call. On any refusal or
// database error it returns false with the form still filled in, so the user can correct it and
// try again.
bool frmCompras_Enc::Grabar()
{
    if (!ValidatePurchaseHeader()) return false;
    if (lvProductos->topLevelItemCount() == 0) {
        error(this, QStringLiteral("NO SE PUEDE INGRESAR COMPRA SIN PRODUCTOS"));
        return false;
    }
    PurchaseHeader h;
    h.proveedor = tProveedor->text();
    h.factura = tFactura->text();
    h.fechaFactura = tFechaFactura->date();
    h.orden = tOrden->text();
    h.fechaOrden = tFechaOrden->date();
    h.moneda = CurrencyCodeOf(tMoneda->currentText());
    h.tasa = ParseAmount(tTasa->text());
    // The stored codes are the first letters of the shown texts: 'I' or 'N' for the tax, 'L' or
    // 'E' for the type.
    h.impuesto = tIva->currentText().left(1);
    h.tipo = tTipo->text().left(1);
    h.totalm = ParseAmount(fTotalM->text());
    h.totall = ParseAmount(fTotalL->text());
    QList<PurchaseLine> lines;
    for (int i = 0; i < lvProductos->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = lvProductos->topLevelItem(i);
        lines.append({item->text(LcCodigo), ParseAmount(item->text(LcCantidad)), ParseAmount(item->text(LcPrecio)),
                      ParseAmount(item->text(LcTotal)), ParseAmount(item->text(LcTotalLocal))});
    }
    int numero = 0;
    if (!core::RunShowingDbError(this, u"NO SE PUDO GUARDAR LA COMPRA"_s, [&] {
            numero = SavePurchase(mainDb(), h, lines, ctx().AgencyTaxFactor, ctx().SessionUserCode);
        }))
        return false;
    // Reached only after a successful save, so a failed one leaves the previous number in place.
    LastPurchaseNumber = numero;
    ClearPurchaseForm();
    tProveedor->setFocus();
    return true;
}

// The currency has to be read before Grabar, because a successful save clears the form and selects
// the first currency again. While nothing has been saved the number is 0; ShowPurchasePrint then
// shows its message and report_ becomes null.
void frmCompras_Enc::Imprimir()
{
    const QString currency = CurrencyCodeOf(tMoneda->currentText());
    Grabar();
    // A refused save prints the last purchase saved again.
    core::RunShowingDbError(this, u"NO SE PUDO IMPRIMIR LA COMPRA"_s,
                            [&] { report_ = ShowPurchasePrint(this, LastPurchaseNumber, currency); });
}

}  // namespace tv::purchasing
