#include "sales/orders/pe2_window.h"

#include "catalogs/partners/clientes.h"
#include "platform/ui/widgets.h"
#include "core/dberrorbox.h"
#include "core/format.h"
#include "core/helpers.h"
#include "core/windowregistry.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/messages.h"
#include "sales/orders/orders.h"
#include "search/frmbusquedas.h"

#include <QComboBox>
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

namespace tv::orders {

using core::ctx;
using core::mainDb;

namespace {
constexpr int kSellerSearch = 10;
const QString kAmount = QStringLiteral("##,##0.00");
const QString kZero = QStringLiteral("0.00");
const QString kQueryWindow = QStringLiteral("frmPECON");
const QString kLineDialog = QStringLiteral("frmPEDET");

enum Column { ColCodigo, ColArticulo, ColCantidad, ColPrecio, ColDescuento, ColPordesc, ColumnCount };

OrderDocumentsPrinter &registeredPrinter()
{
    static OrderDocumentsPrinter printer;
    return printer;
}

QString amountText(Money m) { return core::FormatAmount(m, kAmount); }

// The "ERROR" box of a code that is not in its catalogue.
void invalidCode(QWidget *parent, const QString &text)
{
    ui::MsgBox(parent, text, ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("ERROR"));
}
const QString kInvalidClient = QStringLiteral("CODIGO DE CLIENTE INVALIDO");
const QString kInvalidSeller = QStringLiteral("CODIGO DE VENDEDOR INVALIDO");
} // namespace

frmPE2::frmPE2() : ui::Form(QStringLiteral("frmPE2"))
{
    setWindowTitle(QStringLiteral("Pedidos Express"));
    auto label = [this](const QString &name, const QString &text = {}) { return ui::named(new QLabel(text, this), name); };
    auto box = [this](const QString &name, int length) {
        auto *e = ui::named(new QLineEdit(this), name);
        ui::LimitTyping(e, length);
        return e;
    };

    lSerie = label(QStringLiteral("lSerie"));
    lNumero = label(QStringLiteral("lNumero"));
    tFecha = new ui::DatePicker(this);
    tFecha->setObjectName(QStringLiteral("tFecha"));
    cbTipo = new QComboBox(this);
    cbTipo->setObjectName(QStringLiteral("cbTipo"));
    tVendedor = box(QStringLiteral("tVendedor"), 5);
    lNombreVendedor = label(QStringLiteral("lNombreVendedor"));
    tEscala = box(QStringLiteral("tEscala"), 1);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    dgData = new QTableWidget(0, ColumnCount, this);
    dgData->setObjectName(QStringLiteral("dgData"));
    dgData->setHorizontalHeaderLabels({QStringLiteral("CODIGO"), QStringLiteral("ARTICULO"),
                                       QStringLiteral("CANTIDAD"), QStringLiteral("PRECIO"),
                                       QStringLiteral("DESCUENTO"), QStringLiteral("PORDESC")});
    dgData->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dgData->setSelectionBehavior(QAbstractItemView::SelectRows);
    dgData->setSelectionMode(QAbstractItemView::SingleSelection);
    dgData->verticalHeader()->hide();
    dgData->setColumnWidth(ColCodigo, 87);
    dgData->setColumnWidth(ColArticulo, 333);
    dgData->setColumnWidth(ColCantidad, 80);
    dgData->setColumnWidth(ColPrecio, 80);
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
    opEFE = new QRadioButton(QStringLiteral("Efectivo"), this);
    opEFE->setObjectName(QStringLiteral("opEFE"));
    opeChe = new QRadioButton(QStringLiteral("Cheque:"), this);
    opeChe->setObjectName(QStringLiteral("opeChe"));
    opCred = new QRadioButton(QStringLiteral("Credito:"), this);
    opCred->setObjectName(QStringLiteral("opCred"));
    tNumChe = box(QStringLiteral("tNumChe"), 20);
    tBanco = box(QStringLiteral("tBanco"), 50);
    cDias = box(QStringLiteral("cDias"), 3);
    lDirEntrega = label(QStringLiteral("lDirEntrega"), QStringLiteral("Dir. Entrega:"));
    cDirEntrega = new QLineEdit(this);
    cDirEntrega->setObjectName(QStringLiteral("cDirEntrega"));
    // Its limit changes with the branch (the CC order box of branch "Z").
    ui::InstallKeyFilter(cDirEntrega, [this](int &key) {
        if (key >= 32 && cDirEntrega->text().size() - cDirEntrega->selectedText().size() >= deliveryLimit_) key = 0;
    });
    cAceptar = new QPushButton(QStringLiteral("Imprimir"), this);
    cAceptar->setObjectName(QStringLiteral("cAceptar"));
    {
        auto *g = new QGridLayout(billing);
        int row = 0;
        const std::pair<const char *, QLineEdit *> client[] = {
            {"Codigo Cliente:", tCliente}, {"Nombre:", tNombreCliente}, {"Direccion:", tDireccion}, {"Nit:", tNit}};
        for (const auto &[text, edit] : client) {
            g->addWidget(new QLabel(QString::fromLatin1(text)), row, 0);
            g->addWidget(edit, row++, 1, 1, 4);
        }
        g->addWidget(new QLabel(QStringLiteral("Forma de Pago:")), row, 0);
        g->addWidget(opEFE, row++, 1);
        g->addWidget(opeChe, row, 1);
        g->addWidget(new QLabel(QStringLiteral("No.")), row, 2);
        g->addWidget(tNumChe, row, 3);
        g->addWidget(new QLabel(QStringLiteral("Banco:")), row, 4);
        g->addWidget(tBanco, row++, 5);
        g->addWidget(opCred, row, 1);
        g->addWidget(new QLabel(QStringLiteral("Dias:")), row, 2);
        g->addWidget(cDias, row++, 3);
        g->addWidget(lDirEntrega, row, 0);
        g->addWidget(cDirEntrega, row++, 1, 1, 5);
        g->addWidget(cAceptar, row++, 5);
        g->setRowStretch(row, 1);
    }
    SSTab1->addTab(billing, QStringLiteral("Facturacion"));

    lProductos = label(QStringLiteral("lProductos"));
    lSubTotal = label(QStringLiteral("lSubTotal"));
    lDescuento = label(QStringLiteral("lDescuento"));
    lIva = label(QStringLiteral("lIva"));
    lTotal = label(QStringLiteral("lTotal"));

    auto *lay = new QVBoxLayout(this);
    {
        auto *top = new QHBoxLayout;
        top->addWidget(lSerie);
        top->addWidget(new QLabel(QStringLiteral("NUMERO:")));
        top->addWidget(lNumero);
        top->addStretch(1);
        top->addWidget(new QLabel(QStringLiteral("FECHA:")));
        top->addWidget(tFecha);
        top->addWidget(cbTipo);
        lay->addLayout(top);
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
    {
        auto *totals = new QGridLayout;
        const std::pair<const char *, QLabel *> items[] = {{"# Productos:", lProductos},
                                                           {"Sub Total:", lSubTotal},
                                                           {"(-) Descuento:", lDescuento},
                                                           {"(+) Impuestos:", lIva},
                                                           {"TOTAL:", lTotal}};
        int column = 0;
        for (const auto &[text, value] : items) {
            value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            totals->addWidget(new QLabel(QString::fromLatin1(text)), 0, column++);
            totals->addWidget(value, 0, column++);
        }
        lay->addLayout(totals);
    }
    lay->addWidget(new QLabel(QString::fromUtf8(
        "[F2] AGREGAR PRODUCTOS,  [F12] IMPRIMIR PEDIDO, [DEL ó SUPR] ELIMINA LINEA,  [F4] MODIFICAR LINEA")));
    resize(720, 520);

    ui::InstallKeyFilter(tCliente, [](int &key) {
        if (key != 13 && key != 27) core::FilterDigitKey(key);
    });
    ui::InstallKeyFilter(cDias, [](int &key) {
        if (key != 13 && key != 27) core::FilterNumericKey(key);
    });
    for (QLineEdit *e : {tCliente, tNombreCliente, tDireccion, tNit, tNumChe, tBanco}) ui::SelectAllOnFocus(e);
    for (QWidget *w : {static_cast<QWidget *>(dgData), static_cast<QWidget *>(tCliente),
                       static_cast<QWidget *>(tVendedor), static_cast<QWidget *>(cDirEntrega)})
        w->installEventFilter(this);
    connect(opeChe, &QRadioButton::toggled, this, [this](bool on) {
        if (on) paymentChosen();
    });
    connect(opEFE, &QRadioButton::toggled, this, [this](bool on) {
        if (on) paymentChosen();
    });
    connect(cAceptar, &QPushButton::clicked, this, &frmPE2::Save);
    connect(this, &ui::Form::activated, this, [this] {
        if (ctx().OrderLinesChanged) RecountLines();
    });
}

QString frmPE2::series() const { return lSerie->text(); }
int frmPE2::number() const { return lNumero->text().toInt(); }
int frmPE2::lineCount() const { return int(core::ParseAmount(lProductos->text()).integerPart()); }
bool frmPE2::detailedTax() const { return cbTipo->currentText().startsWith(u'D'); }

void frmPE2::onShow()
{
    // Shown again after the query or the line dialog: the order goes on.
    if (loaded_) return;
    loaded_ = true;
    search::CentreOnScreen(this);
    tEscala->setText(QStringLiteral("1"));
    StartNewOrder();
    tVendedor->setFocus();
}

bool frmPE2::onClose()
{
    // The next opening starts a new order; lines and the number taken stay used.
    loaded_ = false;
    return true;
}

void frmPE2::StartNewOrder()
{
    std::optional<OrderSeries> taken;
    if (!core::RunShowingDbError(this, [&] { taken = TakeOrderNumber(mainDb(), ctx().OrderSeriesCode); })) return;
    if (!taken) {
        ui::MsgBox(this, QStringLiteral("GENERE AL MENOS UNA SERIE DE PEDIDOS"), ui::Buttons::Ok,
                   ui::Icon::Information, QStringLiteral("ERROR"));
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    lNumero->setText(QString::number(taken->correlativo));
    OrderTransactionCode = taken->transaccion;
    OrderLineLimit = taken->lineasPedido;
    ctx().OrderBranchCode = taken->sucursal;
    ctx().OrderCurrency = taken->moneda;

    lSerie->setText(ctx().OrderSeriesCode);
    tFecha->setDate(Clock::today());
    for (QLabel *l : {lSubTotal, lDescuento, lTotal, lIva}) l->setText(kZero);
    lProductos->setText(QStringLiteral("0"));
    for (QLineEdit *e : {cDias, cDirEntrega, tVendedor, tCliente, tNombreCliente, tDireccion, tNit, tNumChe, tBanco})
        e->clear();
    lNombreVendedor->clear();
    tNumChe->setEnabled(false);
    tBanco->setEnabled(false);
    opEFE->setChecked(true);
    SSTab1->setCurrentIndex(0);
    SSTab1->setTabEnabled(1, false);
    dgData->setRowCount(0);
    OrderClientFax.clear();

    // The tax-type list by branch; branch "Z" turns the delivery box into the CC order box.
    const QString branch = ctx().OrderBranchCode.trimmed();
    cbTipo->clear();
    if (branch == QStringLiteral("H"))
        cbTipo->addItems({QStringLiteral("I - Iva Incluido"), QStringLiteral("D - Iva Detallado"),
                          QStringLiteral("E - Exento de Iva")});
    else if (branch == QStringLiteral("S"))
        cbTipo->addItems({QStringLiteral("N - Cliente Normal"), QStringLiteral("E - Exento de Iva - A"),
                          QStringLiteral("F - Exento de Iva - B")});
    cbTipo->setCurrentIndex(cbTipo->count() > 0 ? 0 : -1);
    cbTipo->setVisible(cbTipo->count() > 0);
    const bool ccOrder = branch == QStringLiteral("Z");
    lDirEntrega->setText(ccOrder ? QStringLiteral("Orden de CC") : QStringLiteral("Dir. Entrega:"));
    deliveryLimit_ = ccOrder ? 10 : 100;
}

void frmPE2::RecountLines()
{
    // Errors here are left alone: the totals stay as they were.
    try {
        const QString table = ctx().AgencyOrderLineTable;
        const OrderLineTotals t = CountOrderLines(mainDb(), table, series(), number());
        if (t.count == 0) {
            lProductos->setText(QStringLiteral("0"));
            for (QLabel *l : {lIva, lSubTotal, lDescuento, lTotal}) l->setText(kZero);
        } else {
            lProductos->setText(QString::number(t.count));
            lSubTotal->setText(amountText(t.subTotal));
            lDescuento->setText(amountText(t.descuento));
            const Money net = core::ParseAmount(lSubTotal->text()) - core::ParseAmount(lDescuento->text());
            const Money factor = ctx().AgencyTaxFactor;
            const Money total = detailedTax() ? net * factor : net;
            lIva->setText(amountText(total - net));
            lTotal->setText(amountText(total));
        }
        const QList<OrderLine> lines = OrderLines(mainDb(), table, series(), number());
        dgData->setRowCount(0);
        dgData->setRowCount(int(lines.size()));
        for (int r = 0; r < lines.size(); ++r) {
            const OrderLine &l = lines[r];
            const QString cells[] = {l.codigo,           l.articulo,           amountText(l.cantidad),
                                     amountText(l.precio), amountText(l.descuento), amountText(l.pordesc)};
            for (int c = 0; c < ColumnCount; ++c) {
                auto *item = new QTableWidgetItem(cells[c]);
                if (c >= ColCantidad) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                dgData->setItem(r, c, item);
            }
        }
        if (!lines.isEmpty()) dgData->setCurrentCell(0, ColCodigo);
    } catch (const db::DbError &) {
    }
    dgData->setFocus();
}

bool frmPE2::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    const bool doubleClick = type == QEvent::MouseButtonDblClick;
    const bool f1Released = type == QEvent::KeyRelease && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1;
    // The focus moved to another control of this window (not to another
    // window, nor away because the window hid or disabled itself).
    const bool left = type == QEvent::FocusOut && isVisible() && isEnabled()
                      && static_cast<QFocusEvent *>(event)->reason() != Qt::ActiveWindowFocusReason
                      && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason;
    // A failed check keeps the focus in its box, once the focus change is
    // over. A box that became unavailable meanwhile (a new order closed the
    // billing tab) is not checked.
    auto checkAfterLeaving = [this](QLineEdit *box, bool (frmPE2::*check)()) {
        QTimer::singleShot(0, this, [this, box, check] {
            if (isVisible() && box->isEnabled() && !(this->*check)()) box->setFocus();
        });
    };

    if (watched == dgData) {
        if (type == QEvent::KeyPress && gridKey(static_cast<QKeyEvent *>(event)->key())) return true;
        if (type == QEvent::FocusIn || type == QEvent::FocusOut) {
            QPalette p = dgData->palette();
            p.setColor(QPalette::Base, type == QEvent::FocusIn ? QColor(0xFF, 0xFF, 0xC0) : QColor(Qt::white));
            dgData->setPalette(p);
        }
    } else if (watched == tCliente) {
        if (doubleClick || f1Released) {
            openQuery(QStringLiteral("C2"));
            return doubleClick;
        }
        if (left) checkAfterLeaving(tCliente, &frmPE2::CheckClient);
    } else if (watched == tVendedor) {
        if (doubleClick || f1Released) {
            searchSeller();
            return doubleClick;
        }
        if (type == QEvent::FocusIn && ctx().SearchReturnedFlag) {
            ctx().SearchReturnedFlag = false;
            CheckSeller();
        }
        if (left) checkAfterLeaving(tVendedor, &frmPE2::CheckSeller);
    } else if (watched == cDirEntrega && doubleClick && cDirEntrega->text().isEmpty()) {
        cDirEntrega->setText(tDireccion->text());
        return true;
    }
    return ui::Form::eventFilter(watched, event);
}

bool frmPE2::gridKey(int key)
{
    switch (key) {
    case Qt::Key_F2:
        // A count at or beyond the limit refuses: a series whose limit was
        // lowered meanwhile must not let the order grow.
        if (lineCount() >= OrderLineLimit)
            ui::MsgBox(this, QStringLiteral("USTED ALCANZO EL MAXIMO DE ITEMS POR PEDIDO"), ui::Buttons::Ok,
                       ui::Icon::Information, QStringLiteral("INFO"));
        else
            openQuery(QStringLiteral("P2"));
        return true;
    case Qt::Key_Delete:
        if (lineCount() > 0) deleteCurrentLine();
        return true;
    case Qt::Key_F4:
        if (lineCount() > 0) editCurrentLine();
        return true;
    case Qt::Key_F12: openBilling(); return true;
    default: return false;
    }
}

void frmPE2::openQuery(const QString &mode)
{
    // The article and client query belongs to a later part of the order entry.
    ui::Form *query = core::IsWindowRegistered(kQueryWindow) ? core::RegisteredWindow(kQueryWindow) : nullptr;
    if (!query) return;
    ctx().OrderLookupMode = mode;
    hide();
    query->show();
    query->raise();
    query->activateWindow();
}

void frmPE2::deleteCurrentLine()
{
    const int row = dgData->currentRow();
    if (row < 0) return;
    if (ui::MsgBox(this, QStringLiteral("DESEA ELIMINAR ESTA LINEA?"), ui::Buttons::YesNo, ui::Icon::Question,
                   QStringLiteral("CONFIRMAR"))
        != ui::Answer::Yes)
        return;
    const QString code = dgData->item(row, ColCodigo)->text();
    if (!core::RunShowingDbError(
            this, [&] { DeleteOrderLines(mainDb(), ctx().AgencyOrderLineTable, series(), number(), code); }))
        return;
    RecountLines();
}

void frmPE2::editCurrentLine()
{
    const int row = dgData->currentRow();
    ui::Form *dialog = core::IsWindowRegistered(kLineDialog) ? core::RegisteredWindow(kLineDialog) : nullptr;
    if (row < 0 || !dialog) return;
    // The line stays stored: the dialog replaces it only when the changed line
    // is saved, so leaving the dialog keeps it.
    const std::pair<const char *, int> copied[] = {{"lCodigo", ColCodigo},   {"lDescripcion", ColArticulo},
                                                   {"tCantidad", ColCantidad}, {"lPrecio", ColPrecio},
                                                   {"tDescuento", ColPordesc}};
    for (const auto &[name, column] : copied)
        if (QWidget *c = search::FindControl(dialog, QString::fromLatin1(name)))
            search::SetControlText(c, dgData->item(row, column)->text());
    if (auto *quantity = qobject_cast<QLineEdit *>(search::FindControl(dialog, QStringLiteral("tCantidad"))))
        quantity->selectAll();
    hide();
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

void frmPE2::openBilling()
{
    if (core::ParseAmount(lProductos->text()).isZero()) {
        ui::MsgBox(this, QStringLiteral("NO SE PUEDE INGRESAR UN PEDIDO SIN PRODUCTOS"), ui::Buttons::Ok,
                   ui::Icon::Information, QStringLiteral("ERROR"));
        return;
    }
    SSTab1->setTabEnabled(1, true);
    SSTab1->setCurrentIndex(1);
    tCliente->setFocus();
}

void frmPE2::searchSeller()
{
    search::frmBusquedas *dialog = search::RequestSearch(this, kSellerSearch);
    auto *conn = new QMetaObject::Connection;
    *conn = connect(dialog, &ui::Form::closed, this, [this, conn] {
        disconnect(*conn);
        delete conn;
        if (!isEnabled()) return;
        activateWindow();
        // A picked code is checked as the box gets the focus back.
        tVendedor->setFocus(Qt::ActiveWindowFocusReason);
    });
}

void frmPE2::paymentChosen()
{
    // Only the cheque takes a number and a bank; neither box is emptied.
    const bool cheque = opeChe->isChecked();
    tNumChe->setEnabled(cheque);
    tBanco->setEnabled(cheque);
}

bool frmPE2::CheckClient()
{
    std::optional<partners::ClientRecord> client;
    try {
        client = partners::FindClient(mainDb(), tCliente->text());
    } catch (const db::DbError &) {
        return true;  // the check's own errors are let pass; the save checks again
    }
    if (!client) {
        invalidCode(this, kInvalidClient);
        return false;
    }
    tNombreCliente->setText(client->nombre);
    tDireccion->setText(client->direccion);
    tNit->setText(client->nit);
    OrderClientFax = client->fax;
    return true;
}

bool frmPE2::CheckSeller()
{
    std::optional<QString> name;
    if (!core::RunShowingDbError(this, [&] { name = partners::SellerName(mainDb(), tVendedor->text()); }))
        return false;
    if (!name) {
        invalidCode(this, kInvalidSeller);
        return false;
    }
    lNombreVendedor->setText(*name);
    return true;
}

void frmPE2::Save()
{
    if (opCred->isChecked()) {
        const Money days = core::ParseAmount(cDias->text());
        if (days.isZero()) {
            ui::MsgBox(this, QStringLiteral("INGRESE NUMERO DE DIAS DE CREDITO"));
            return;
        }
        OrderDueDate = tFecha->date().addDays(days.integerPart());
        OrderCreditFlag = 2;
    } else {
        OrderDueDate = Clock::today();
        OrderCreditFlag = 1;
    }
    OrderValue = core::ParseAmount(lTotal->text());
    OrderTax = TaxPart(OrderValue, ctx().AgencyTaxFactor);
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
    h.pago = opEFE->isChecked() ? 1 : 2;
    h.emisor = tNumChe->text();
    h.numpago = tBanco->text();
    OrderSaveResult result = OrderSaveResult::AlreadySaved;
    if (!core::RunShowingDbError(
            this, [&] { result = SaveRegisteredClientOrder(mainDb(), ctx().AgencyOrderHeaderTable, h); }))
        return;
    switch (result) {
    case OrderSaveResult::AlreadySaved: return;  // saved before (another workstation): nothing to say
    case OrderSaveResult::UnknownClient:
        invalidCode(this, kInvalidClient);
        tCliente->setFocus();
        return;
    case OrderSaveResult::UnknownSeller:
        invalidCode(this, kInvalidSeller);
        tVendedor->setFocus();
        return;
    case OrderSaveResult::Saved: break;
    }
    // The printed documents show the client as stored, not as retyped.
    CheckClient();
    PrintOrderDocuments();
}

void frmPE2::PrintOrderDocuments()
{
    if (registeredPrinter()) registeredPrinter()(*this);
}

void SetOrderDocumentsPrinter(OrderDocumentsPrinter printer) { registeredPrinter() = std::move(printer); }

} // namespace tv::orders
