/*
 * Runs the entry of one order from taking its number to saving and printing it, as the common part
 * of the order windows, which differ by their traits and a few hooks. Lines are not edited here:
 * the query window and the line dialog take this window's place in turn, and on return the lines
 * are read again from the database and the totals rebuilt. The labels and boxes hold the order's
 * working state, so series, number, line count and amounts are read back from them. After
 * printing, a new number is taken and the window starts over.
 */
#include "sales/orders/orderentry_window.h"

#include "platform/ui/windowrules.h"

#include "catalogs/partners/clientes.h"
#include "core/dberrorbox.h"
#include "core/format.h"
#include "core/helpers.h"
#include "core/windowregistry.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/messages.h"
#include "platform/ui/typeahead.h"
#include "platform/ui/widgets.h"
#include "sales/orders/pedet_window.h"
#include "search/frmbusquedas.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tv::orders {

using core::ctx;
using core::mainDb;

namespace {
const QString kAmount = QStringLiteral("##,##0.00");
const QString kZero = QStringLiteral("0.00");

// The order must match the header labels and the cells array in RecountLines. Columns from
// ColCantidad on are right-aligned as amounts.
enum Column { ColCodigo, ColArticulo, ColCantidad, ColPrecio, ColDescuento, ColPordesc, ColumnCount };

QString amountText(Money m) { return core::FormatAmount(m, kAmount); }
}  // namespace

OrderEntryWindow::OrderEntryWindow(const Traits &traits) : ui::Form(traits.name), traits_(traits)
{
    setWindowTitle(QStringLiteral("Pedidos Express"));
    auto label = [this](const QString &name, const QString &text = {}) {
        return ui::named(new QLabel(text, this), name);
    };
    auto box = [this](const QString &name, int length) {
        auto *e = ui::named(new QLineEdit(this), name);
        ui::LimitTyping(e, length);
        return e;
    };

    lSerie = label(QStringLiteral("lSerie"));
    lNumero = label(QStringLiteral("lNumero"));
    tFecha = ui::named(new ui::DatePicker(this), "tFecha");
    tVendedor = box(QStringLiteral("tVendedor"), 5);
    lNombreVendedor = label(QStringLiteral("lNombreVendedor"));
    tEscala = box(QStringLiteral("tEscala"), 1);

    SSTab1 = ui::named(new QTabWidget(this), "SSTab1");
    dgData = ui::named(new QTableWidget(0, ColumnCount, this), "dgData");
    dgData->setHorizontalHeaderLabels({QStringLiteral("CODIGO"), QStringLiteral("ARTICULO"), QStringLiteral("CANTIDAD"),
                                       QStringLiteral("PRECIO"), QStringLiteral("DESCUENTO"),
                                       QStringLiteral("PORDESC")});
    dgData->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dgData->setSelectionBehavior(QAbstractItemView::SelectRows);
    dgData->setSelectionMode(QAbstractItemView::SingleSelection);
    dgData->verticalHeader()->hide();
    dgData->setColumnWidth(ColCodigo, 87);
    dgData->setColumnWidth(ColArticulo, 333);
    dgData->setColumnWidth(ColCantidad, 80);
    dgData->setColumnWidth(ColPrecio, 80);
    // Hidden but still filled: changeCurrentLine reads the PORDESC text from the grid to hand it
    // to the line dialog.
    dgData->setColumnHidden(ColDescuento, true);
    dgData->setColumnHidden(ColPordesc, true);
    auto *products = new QWidget;
    (new QVBoxLayout(products))->addWidget(dgData);
    SSTab1->addTab(products, QStringLiteral("Productos"));

    auto *billing = new QWidget;
    tCliente = box(QStringLiteral("tCliente"), 10);
    tNombreCliente = box(QStringLiteral("tNombreCliente"), 50);
    tDireccion = box(QStringLiteral("tDireccion"), 50);
    tNit = box(QStringLiteral("tNit"), 20);
    opEFE = ui::named(new QRadioButton(QStringLiteral("Efectivo"), this), "opEFE");
    opeChe = ui::named(new QRadioButton(QStringLiteral("Cheque:"), this), "opeChe");
    tNumChe = box(QStringLiteral("tNumChe"), 20);
    tBanco = box(QStringLiteral("tBanco"), 50);
    cAceptar = ui::named(new QPushButton(QStringLiteral("Imprimir"), this), "cAceptar");
    billing_ = new QGridLayout(billing);
    {
        int row = 0;
        const std::pair<const char *, QLineEdit *> client[] = {{"Codigo Cliente:", tCliente},
                                                               {"Nombre:", tNombreCliente},
                                                               {"Direccion:", tDireccion},
                                                               {"Nit:", tNit}};
        for (const auto &[text, edit] : client) {
            billing_->addWidget(new QLabel(QString::fromLatin1(text)), row, 0);
            billing_->addWidget(edit, row++, 1, 1, 4);
        }
        // After the four client rows 0 to 3, cash takes row 4 and the cheque with its number and
        // bank takes row 5.
        billing_->addWidget(new QLabel(QStringLiteral("Forma de Pago:")), row, 0);
        billing_->addWidget(opEFE, row++, 1);
        billing_->addWidget(opeChe, row, 1);
        billing_->addWidget(new QLabel(QStringLiteral("No.")), row, 2);
        billing_->addWidget(tNumChe, row, 3);
        billing_->addWidget(new QLabel(QStringLiteral("Banco:")), row, 4);
        billing_->addWidget(tBanco, row, 5);
        // The window's own rows come next (kOwnBillingRows), then "Imprimir".
        billing_->addWidget(cAceptar, kOwnBillingRows + 2, 5);
        billing_->setRowStretch(kOwnBillingRows + 3, 1);
    }
    SSTab1->addTab(billing, QStringLiteral("Facturacion"));

    lProductos = label(QStringLiteral("lProductos"));
    lSubTotal = label(QStringLiteral("lSubTotal"));
    lDescuento = label(QStringLiteral("lDescuento"));
    lTotal = label(QStringLiteral("lTotal"));

    auto *lay = new QVBoxLayout(this);
    topBand_ = new QHBoxLayout;
    topBand_->addWidget(lSerie);
    topBand_->addWidget(new QLabel(QStringLiteral("NUMERO:")));
    topBand_->addWidget(lNumero);
    topBand_->addStretch(1);
    topBand_->addWidget(new QLabel(QStringLiteral("FECHA:")));
    topBand_->addWidget(tFecha);
    lay->addLayout(topBand_);
    {
        auto *seller = new QHBoxLayout;
        seller->addWidget(new QLabel(QStringLiteral("VENDEDOR:")));
        seller->addWidget(tVendedor);
        seller->addWidget(lNombreVendedor, 1);
        seller->addWidget(new QLabel(QStringLiteral("ESCALA:")));
        seller->addWidget(tEscala);
        tVendedor->setMaximumWidth(80);
        tEscala->setMaximumWidth(30);
        lay->addLayout(seller);
    }
    lay->addWidget(SSTab1, 1);
    // Totals: label and value pairs in columns 0-1 (count), 2-3, 4-5, then the
    // window's tax line in 6-7, and the total in 8-9.
    totals_ = new QGridLayout;
    const std::pair<QString, QLabel *> items[] = {{QStringLiteral("# Productos:"), lProductos},
                                                  {QStringLiteral("Sub Total:"), lSubTotal},
                                                  {traits.discountCaption, lDescuento},
                                                  {QString(), nullptr},
                                                  {QStringLiteral("TOTAL:"), lTotal}};
    int column = 0;
    for (const auto &[text, value] : items) {
        if (value) {
            value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            totals_->addWidget(new QLabel(text), 0, column);
            totals_->addWidget(value, 0, column + 1);
        }
        // Advances for the empty entry too; that is what keeps columns 6 and 7 free and puts the
        // total in 8 and 9.
        column += 2;
    }
    lay->addLayout(totals_);
    lay->addWidget(new QLabel(QString::fromUtf8(
        "[F2] AGREGAR PRODUCTOS,  [F12] IMPRIMIR PEDIDO, [DEL ó SUPR] ELIMINA LINEA,  [F4] MODIFICAR LINEA")));
    resize(720, 520);

    // Enter (13) and Esc (27) bypass the digit filter, so they keep their effect in the client
    // box.
    ui::InstallKeyFilter(tCliente, [](int &key) {
        if (key != 13 && key != 27) core::FilterDigitKey(key);
    });
    for (QLineEdit *e : {tCliente, tNombreCliente, tDireccion, tNit, tNumChe, tBanco}) ui::SelectAllOnFocus(e);
    for (QWidget *w :
         {static_cast<QWidget *>(dgData), static_cast<QWidget *>(tCliente), static_cast<QWidget *>(tVendedor)})
        w->installEventFilter(this);
    // The event filter opens the searches when F1 is released, not when it is pressed.
    for (QWidget *w : {tCliente, tVendedor}) ui::ActsOnRelease(w, {Qt::Key_F1});
    // A switch between the two buttons toggles both, one off and one on; testing for on makes
    // paymentChosen run once per change.
    connect(opeChe, &QRadioButton::toggled, this, [this](bool on) {
        if (on) paymentChosen();
    });
    connect(opEFE, &QRadioButton::toggled, this, [this](bool on) {
        if (on) paymentChosen();
    });
    connect(cAceptar, &QPushButton::clicked, this, [this] { Save(); });
    // Coming back from another window activates this one. The lines are read again only when the
    // shared flag says they changed, so a plain switch of windows costs no query.
    connect(this, &ui::Form::activated, this, [this] {
        if (ctx().OrderLinesChanged) RecountLines();
    });
}

// The caption may carry blanks around the code (as the series list shows
// it); every statement and the invoice run take the code without them.
QString OrderEntryWindow::series() const { return lSerie->text().trimmed(); }
// Gives 0 while the label holds no number.
int OrderEntryWindow::number() const { return lNumero->text().toInt(); }
QDate OrderEntryWindow::orderDate() const { return tFecha->date(); }
QString OrderEntryWindow::scaleText() const { return tEscala->text(); }
// Counts from the label, which RecountLines last wrote, not from the database or lines_.
int OrderEntryWindow::lineCount() const { return int(core::ParseAmount(lProductos->text()).integerPart()); }
// This version adds no tax, so in RecountLines the total equals sub total less discount; showTax
// likewise shows nothing.
Money OrderEntryWindow::taxOnTop(Money) const { return Money(); }
void OrderEntryWindow::showTax(Money) {}

void OrderEntryWindow::SetPickedClient(const QueryClient &client)
{
    tCliente->setText(client.codigo);
    tNit->setText(client.nit);
    tNombreCliente->setText(client.nombre);
    tDireccion->setText(client.direccion);
}

void OrderEntryWindow::onShow()
{
    // Shown again after the query or the line dialog: the order goes on.
    if (loaded_) return;
    loaded_ = true;
    // Set once per opening. StartNewOrder does not touch the scale, so a scale typed for one order
    // carries over to the next.
    tEscala->setText(QStringLiteral("1"));
    StartNewOrder();
    tVendedor->setFocus();
}

bool OrderEntryWindow::onClose()
{
    // The next opening starts a new order; lines and the number taken stay used.
    loaded_ = false;
    return true;
}

// Takes the number before anything is reset. If that fails, the previous order stays on screen
// with its old number, and saving it again is answered as already saved.
void OrderEntryWindow::StartNewOrder()
{
    std::optional<OrderSeries> taken;
    if (!core::RunShowingDbError(this, u"NO SE PUDO TOMAR EL NUMERO DEL PEDIDO"_s,
                                 [&] { taken = TakeOrderNumber(mainDb(), ctx().OrderSeriesCode); }))
        return;
    if (!taken) {
        ui::MsgBox(this, QStringLiteral("GENERE AL MENOS UNA SERIE DE PEDIDOS"), ui::Buttons::Ok, ui::Icon::Information,
                   QStringLiteral("ERROR"));
        // Queued because this can run while the window is still being shown from onShow; the close
        // waits until that has finished.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    lNumero->setText(QString::number(taken->correlativo));
    OrderTransactionCode = taken->transaccion;
    OrderLineLimit = taken->lineasPedido;

    lSerie->setText(ctx().OrderSeriesCode);
    tFecha->setDate(Clock::today());
    for (QLabel *l : {lSubTotal, lDescuento, lTotal}) l->setText(kZero);
    showTax(Money());
    lProductos->setText(QStringLiteral("0"));
    for (QLineEdit *e : {tVendedor, tCliente, tNombreCliente, tDireccion, tNit, tNumChe, tBanco}) e->clear();
    lNombreVendedor->clear();
    // Done by hand because checking a button that is already checked emits no toggled signal, and
    // paymentChosen would then not run.
    tNumChe->setEnabled(false);
    tBanco->setEnabled(false);
    opEFE->setChecked(true);
    SSTab1->setCurrentIndex(0);
    // The billing tab stays locked until openBilling finds at least one product.
    SSTab1->setTabEnabled(1, false);
    dgData->setRowCount(0);
    lines_.clear();
    // Comes last, so that the hook finds the new number shown and the boxes and lines already
    // emptied.
    newOrderStarted(*taken);
}

// Rebuilds the totals and the grid from the stored lines of this order. It is the one place that
// fills lines_ and the grid together, and it runs after a deletion and on return from a window
// that changed lines.
void OrderEntryWindow::RecountLines()
{
    // Errors here are left alone: the totals stay as they were.
    try {
        const QString table = ctx().AgencyOrderLineTable;
        const OrderLineTotals t = CountOrderLines(mainDb(), table, series(), number());
        if (t.count == 0) {
            lProductos->setText(QStringLiteral("0"));
            for (QLabel *l : {lSubTotal, lDescuento, lTotal}) l->setText(kZero);
            showTax(Money());
        } else {
            lProductos->setText(QString::number(t.count));
            lSubTotal->setText(amountText(t.subTotal));
            lDescuento->setText(amountText(t.descuento));
            // Works from the two-decimal texts just shown, so the printed figures agree with each
            // other: 250.00 less 12.50 gives 237.50, and any tax is worked out on that.
            const Money net = core::ParseAmount(lSubTotal->text()) - core::ParseAmount(lDescuento->text());
            const Money tax = taxOnTop(net);
            showTax(tax);
            lTotal->setText(amountText(net + tax));
        }
        // Row r of the grid is lines_[r], and changeCurrentLine relies on it. Sorting the grid by
        // itself would break that link.
        lines_ = OrderLines(mainDb(), table, series(), number());
        // Going through zero rows drops the old cells before new ones are set.
        dgData->setRowCount(0);
        dgData->setRowCount(int(lines_.size()));
        for (int r = 0; r < lines_.size(); ++r) {
            const OrderLine &l = lines_[r];
            const QString cells[] = {l.codigo,
                                     l.articulo,
                                     amountText(l.cantidad),
                                     amountText(l.precio),
                                     amountText(l.descuento),
                                     amountText(l.pordesc)};
            for (int c = 0; c < ColumnCount; ++c) {
                auto *item = new QTableWidgetItem(cells[c]);
                if (c >= ColCantidad) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                dgData->setItem(r, c, item);
            }
        }
        // Selects the first line so that Delete and F4 have a row to act on at once.
        if (!lines_.isEmpty()) dgData->setCurrentCell(0, ColCodigo);
    } catch (const db::DbError &) {
    }
    // Outside the try block, so the grid gets the focus even when the lines could not be read.
    dgData->setFocus();
}

bool OrderEntryWindow::focusLeft(QWidget *window, QEvent *event)
{
    // The focus moved to another control of this window (not to another
    // window, nor away because the window hid or disabled itself).
    if (event->type() != QEvent::FocusOut || !window->isVisible() || !window->isEnabled()) return false;
    const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
    // Esc going back leaves a box unchecked.
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !ui::MovingBackByEscape();
}

// Runs the check from the event loop, once the focus change is complete, since a check may open a
// message box or move the focus itself. By then the window may have been hidden or the box
// disabled, so both are tested again. A failed check brings the focus back to the box.
void OrderEntryWindow::checkAfterLeaving(QLineEdit *box, const std::function<bool()> &check)
{
    QTimer::singleShot(0, this, [this, box, check] {
        if (isVisible() && box->isEnabled() && !check()) box->setFocus();
    });
}

// Gives the grid its function keys and highlight colour, and the client and seller boxes their
// search and their check on leaving. Events it does not finish go on to the form's own filter.
bool OrderEntryWindow::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    const bool doubleClick = type == QEvent::MouseButtonDblClick;
    const bool f1Released = type == QEvent::KeyRelease && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1;
    const bool left = focusLeft(this, event);

    if (watched == dgData) {
        // Only keys that gridKey handled are swallowed; arrows and the rest still reach the table.
        if (type == QEvent::KeyPress && gridKey(static_cast<QKeyEvent *>(event)->key())) return true;
        if (type == QEvent::FocusIn || type == QEvent::FocusOut) {
            QPalette p = dgData->palette();
            p.setColor(QPalette::Base, type == QEvent::FocusIn ? QColor(0xFF, 0xFF, 0xC0) : QColor(Qt::white));
            dgData->setPalette(p);
        }
    } else if (watched == tCliente) {
        if (doubleClick || f1Released) {
            openQuery(traits_.clientMode);
            // The double click is used up here, while the release of F1 still goes on to the box.
            return doubleClick;
        }
        if (left) checkAfterLeaving(tCliente, [this] { return CheckClient(); });
    } else if (watched == tVendedor) {
        if (doubleClick || f1Released) {
            searchSeller();
            return doubleClick;
        }
        if (type == QEvent::FocusIn && ctx().SearchReturnedFlag) {
            // Cleared before the check, because the check may show a message box; when the focus
            // returns from it, the flag must not start the same check again.
            ctx().SearchReturnedFlag = false;
            CheckSeller();
        }
        if (left) checkAfterLeaving(tVendedor, [this] { return CheckSeller(); });
    }
    return ui::Form::eventFilter(watched, event);
}

// Returns true when the key belongs to the order commands, even if nothing could be done, such as
// Delete on an empty order.
bool OrderEntryWindow::gridKey(int key)
{
    switch (key) {
    case Qt::Key_F2:
        // A count at or beyond the limit refuses: a series whose limit was
        // lowered meanwhile must not let the order grow.
        if (lineCount() >= OrderLineLimit)
            ui::MsgBox(this, QStringLiteral("USTED ALCANZO EL MAXIMO DE ITEMS POR PEDIDO"), ui::Buttons::Ok,
                       ui::Icon::Information, QStringLiteral("INFO"));
        else openQuery(traits_.articleMode);
        return true;
    case Qt::Key_Delete:
        if (lineCount() > 0) deleteCurrentLine();
        return true;
    case Qt::Key_F4:
        if (lineCount() > 0) changeCurrentLine();
        return true;
    case Qt::Key_F12: openBilling(); return true;
    default: return false;
    }
}

// The mode is stored in the shared context before the query window is shown. This window hides
// rather than closes, so loaded_ stays set and the order goes on when it is shown again.
void OrderEntryWindow::openQuery(const QString &mode)
{
    ctx().OrderLookupMode = mode;
    hide();
    ShowInTurn(core::RegisteredWindow(QStringLiteral("frmPECON")), this);
}

void OrderEntryWindow::deleteCurrentLine()
{
    const int row = dgData->currentRow();
    if (row < 0) return;
    if (ui::MsgBox(this, QStringLiteral("DESEA ELIMINAR ESTA LINEA?"), ui::Buttons::YesNo, ui::Icon::Question,
                   QStringLiteral("CONFIRMAR"))
        != ui::Answer::Yes)
        return;
    // The deletion is addressed by order and product code, not by row position, and takes the code
    // from the grid's current row.
    const QString code = dgData->item(row, ColCodigo)->text();
    if (!core::RunShowingDbError(this, u"NO SE PUDO ELIMINAR LA LINEA"_s, [&] {
            DeleteOrderLines(mainDb(), ctx().AgencyOrderLineTable, series(), number(), code);
        }))
        return;
    RecountLines();
}

void OrderEntryWindow::changeCurrentLine()
{
    const int row = dgData->currentRow();
    // Guards both indexes: no current row gives -1, and the row must also exist in lines_.
    if (row < 0 || row >= lines_.size()) return;
    if (traits_.changeServesThis) ctx().OrderLookupMode = traits_.articleMode;
    // The line stays stored until the dialog saves the changed one in its
    // place, so leaving the dialog keeps it. Its unit cost goes along: the
    // invoice posting carries the line's cost into the cost of sales.
    const OrderLine &line = lines_[row];
    // The line stores the cost of its whole quantity, the dialog takes it per unit: a cost of
    // 60.00 for 12 units gives 5.00. A zero quantity gives zero instead of a division by zero.
    const Money unitCost = line.cantidad.isZero() ? Money() : line.costo / line.cantidad;
    // Passes the texts as the grid shows them, with amounts already formatted to two decimals.
    auto text = [&](int column) { return dgData->item(row, column)->text(); };
    auto *dialog = core::Window<frmPEDET>(QStringLiteral("frmPEDET"));
    dialog->ChangeLine(text(ColCodigo), text(ColArticulo), text(ColCantidad), text(ColPrecio), text(ColPordesc),
                       unitCost);
    hide();
    ShowInTurn(dialog, this);
}

void OrderEntryWindow::openBilling()
{
    // Uses the count label, so an order whose lines were all deleted is refused as well. Once
    // unlocked, the tab stays open until StartNewOrder locks it.
    if (core::ParseAmount(lProductos->text()).isZero()) {
        ui::MsgBox(this, QStringLiteral("NO SE PUEDE INGRESAR UN PEDIDO SIN PRODUCTOS"), ui::Buttons::Ok,
                   ui::Icon::Information, QStringLiteral("ERROR"));
        return;
    }
    SSTab1->setTabEnabled(1, true);
    SSTab1->setCurrentIndex(1);
    tCliente->setFocus();
}

void OrderEntryWindow::searchSeller()
{
    search::frmBusquedas *dialog = search::RequestSearch(this, traits_.sellerSearch);
    // The connection serves one closing only. Otherwise a dialog used for several searches would
    // collect a handler from each and run them all.
    connect(
        dialog, &ui::Form::closed, this,
        [this] {
            // A disabled window cannot take the focus, so nothing is done then.
            if (!isEnabled()) return;
            activateWindow();
            // A picked code is checked as the box gets the focus back.
            tVendedor->setFocus(Qt::ActiveWindowFocusReason);
        },
        Qt::SingleShotConnection);
}

void OrderEntryWindow::paymentChosen()
{
    // Only the cheque takes a number and a bank; neither box is emptied.
    const bool cheque = opeChe->isChecked();
    tNumChe->setEnabled(cheque);
    tBanco->setEnabled(cheque);
}

void OrderEntryWindow::invalidCode(const QString &text)
{
    ui::MsgBox(this, text, ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("ERROR"));
}

// Common part of the client check; the caller supplies the way to find the client. A client found
// overwrites name, address and NIT, while the typed code stays. An unknown code returns false,
// which sends the focus back when called after leaving the box.
bool OrderEntryWindow::checkClientWith(const std::function<std::optional<QueryClient>()> &find)
{
    std::optional<QueryClient> client;
    try {
        client = find();
    } catch (const db::DbError &) {
        // A read error lets the code pass without a message and leaves the client boxes as they
        // were; the user is not held in the box.
        return true;
    }
    if (!client) {
        invalidCode(QStringLiteral("CODIGO DE CLIENTE INVALIDO"));
        return false;
    }
    tNombreCliente->setText(client->nombre);
    tDireccion->setText(client->direccion);
    tNit->setText(client->nit);
    return true;
}

// Unlike the client check, a read error is shown and counts as a failed check, so the focus
// returns to the seller box. The name label changes only when a seller is found.
bool OrderEntryWindow::CheckSeller()
{
    std::optional<QString> name;
    if (!core::RunShowingDbError(this, u"NO SE PUDO LEER EL VENDEDOR"_s,
                                 [&] { name = partners::SellerName(mainDb(), tVendedor->text()); }))
        return false;
    if (!name) {
        invalidCode(QStringLiteral("CODIGO DE VENDEDOR INVALIDO"));
        return false;
    }
    lNombreVendedor->setText(*name);
    return true;
}

// Collects the header from what the window shows and also sets OrderValue, OrderTax and OrderNet,
// so the figures kept and those in the header are the same.
OrderHeader OrderEntryWindow::headerShown()
{
    OrderValue = core::ParseAmount(lTotal->text());
    OrderTax = TaxPart(OrderValue, ctx().AgencyTaxFactor);
    // Taken by subtraction, so tax and net always add up to the value: 112.00 with a tax of 12.00
    // leaves 100.00. In the header, valor holds the full value and total this net.
    OrderNet = OrderValue - OrderTax;
    OrderHeader h;
    h.serie = series();
    h.numero = number();
    h.fecha = tFecha->date();
    h.cliente = tCliente->text();
    h.valor = OrderValue;
    h.iva = OrderTax;
    h.total = OrderNet;
    h.descuento = core::ParseAmount(lDescuento->text());
    h.vendedor = tVendedor->text();
    // 1 is cash, 2 is cheque.
    h.pago = opEFE->isChecked() ? 1 : 2;
    h.emisor = tNumChe->text();
    h.numpago = tBanco->text();
    return h;
}

void OrderEntryWindow::startNextOrder()
{
    StartNewOrder();
    tVendedor->setFocus();
}

// Saves and prints inside one transaction, then reports. The result and the documents are declared
// outside it so that the messages can be chosen after it has ended.
void OrderEntryWindow::saveAndPrint(const std::function<OrderSaveResult()> &save)
{
    // The clerk is told once the transaction has ended: no box waits for an
    // answer while the save holds the database.
    OrderSaveResult result = OrderSaveResult::AlreadySaved;
    OrderDocuments documents;
    const bool ran = core::RunReportingErrors(
        [&] {
            db::Transaction whole(mainDb());
            result = save();
            // Leaves without a commit: an order not saved is not printed either.
            if (result != OrderSaveResult::Saved) return;
            documents = PrintOrderDocuments();
            // Printed and NotServed both commit; only a refused document run leaves the order
            // uncommitted, so it can be corrected and saved again.
            if (documents.outcome != OrderDocuments::Outcome::Refused) whole.commit();
        },
        [&](const core::ErrorReport &e) {
            ui::ErrorBox(this, e.message, QStringLiteral("NO SE PUDO GUARDAR EL PEDIDO"), e.details);
        });
    if (!ran) return;
    switch (result) {
    case OrderSaveResult::AlreadySaved:
        // Saved before: by this window, whose next order could not start, or
        // by another workstation.
        ui::MsgBox(this,
                   QStringLiteral("EL PEDIDO ") + series() + u'-' + QString::number(number())
                       + QStringLiteral(" YA ESTA GUARDADO, NO SE IMPRIMIO"),
                   ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("ERROR"));
        return;
    case OrderSaveResult::UnknownClient:
        invalidCode(QStringLiteral("CODIGO DE CLIENTE INVALIDO"));
        // The client box can be disabled, and then it cannot take the focus.
        if (tCliente->isEnabled()) tCliente->setFocus();
        return;
    case OrderSaveResult::UnknownSeller:
        invalidCode(QStringLiteral("CODIGO DE VENDEDOR INVALIDO"));
        tVendedor->setFocus();
        return;
    case OrderSaveResult::Saved: break;
    }
    switch (documents.outcome) {
    // Only a printed order moves on to the next number. With NotServed the stored order stays on
    // screen.
    case OrderDocuments::Outcome::Printed: startNextOrder(); return;
    case OrderDocuments::Outcome::NotServed: return;
    case OrderDocuments::Outcome::Refused:
        ui::ErrorBox(this, documents.error.message, documents.operation, documents.error.details);
        return;
    }
}

// Finds the order window that a query in this mode belongs to: "P" and "C" give frmPE, other modes
// frmPE2.
OrderEntryWindow *OrderWindowForQuery(const QString &mode)
{
    const bool counter = mode == QStringLiteral("P") || mode == QStringLiteral("C");
    return core::Window<OrderEntryWindow>(counter ? QStringLiteral("frmPE") : QStringLiteral("frmPE2"));
}

// For lines only "P" leads to frmPE; "C", which the query version also sends there, gives frmPE2
// here.
OrderEntryWindow *OrderWindowForLine(const QString &mode)
{
    return core::Window<OrderEntryWindow>(mode == QStringLiteral("P") ? QStringLiteral("frmPE")
                                                                      : QStringLiteral("frmPE2"));
}

// Brings up the next window in place of the one that calls; a null window is ignored. Raising and
// activating it as well puts it in front with the keyboard even if it was already visible.
void ShowInTurn(QWidget *window, QWidget *from)
{
    if (!window) return;
    ui::KeysFor(window, from);
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace tv::orders
