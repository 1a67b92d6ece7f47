/*
 * Drives the screens where delivery routes are created, filled with invoices, printed and deleted.
 * The route list hands the texts of its selected row to the window it opens, so no second read of
 * the route is needed. Adding an invoice runs through three windows: the detail window opens the
 * pending list, gets the pick back by signal, opens the add window, and that one calls back with
 * the stored invoice. Database work runs inside core::RunShowingDbError, and where a change fails
 * the rows on screen stay as they were. Closing the detail window stores the route's totals and
 * copies them into its row of the route list.
 */
#include "dispatch/routes/routes_window.h"

#include "core/dberrorbox.h"
#include "core/windowregistry.h"
#include "core/workcontext.h"
#include "dispatch/fleet/maestros_window.h"
#include "dispatch/routes/inquiry_window.h"
#include "dispatch/routes/routeprint_window.h"
#include "dispatch/routes/routewidgets.h"
#include "platform/db/clock.h"
#include "platform/format/format.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tv::routes {

using core::ctx;
using core::mainDb;
using ui::named;

namespace {
// The parent owns the button, so no window here deletes its buttons itself.
QPushButton *button(QWidget *parent, const QString &caption, const char *name)
{
    return named(new QPushButton(caption, parent), name);
}

QString dateText(const QDate &d) { return fmt::ShortDateText(d); }

// Cells follow the column order of frmRuta_Det's list. Cell 0 has to stay the document number,
// because frmRuta_Det::Eliminar reads it back as the key of the invoice to remove.
QStringList invoiceRow(const RouteInvoice &i)
{
    return {i.factura, dateText(i.fecha), i.cliente, PackagesText(i.bultos), i.entrega};
}
}  // namespace

// ---- The route list

frmDespachos::frmDespachos() : ui::Form(u"frmDespachos"_s)
{
    fixedWindow(this, u"Rutas"_s);
    lblTitulo = ui::TitleLabel(this, u"GENERACION DE RUTAS"_s, "lblTitulo", 4);
    cNuevo = button(this, u"Nuevo"_s, "cNuevo");
    cFacturas = button(this, u"Facturas"_s, "cFacturas");
    cImprimir = button(this, u"Imprimir"_s, "cImprimir");
    cEliminar = button(this, u"Eliminar"_s, "cEliminar");
    // The column order is relied on elsewhere: selected() reads columns 0 to 2, RemoveRoute
    // searches column 0, and frmRuta_Det::onClose writes columns 3 and 4.
    lData = listView(this, "lData", {u"NUMERO"_s, u"FECHA"_s, u"DESCRIPCION"_s, u"FACTURAS"_s, u"BULTOS"_s});
    lData->setColumnWidth(2, 240);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {cNuevo, cFacturas, cImprimir, cEliminar}) buttons->addWidget(b);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(lblTitulo);
    lay->addLayout(buttons);
    lay->addWidget(lData, 1);
    setFixedSize(640, 420);
    connect(cNuevo, &QPushButton::clicked, this, &frmDespachos::Nuevo);
    connect(cFacturas, &QPushButton::clicked, this, &frmDespachos::Facturas);
    connect(cImprimir, &QPushButton::clicked, this, &frmDespachos::Imprimir);
    connect(cEliminar, &QPushButton::clicked, this, &frmDespachos::Eliminar);
}

void frmDespachos::onShow() { Reload(); }

void frmDespachos::Reload()
{
    // This deletes the row items. An open frmRuta_Det keeps a plain pointer to one of them, so the
    // list must not be reloaded while that window is open.
    lData->clear();
    QList<RouteRow> rows;
    // When the read fails, `rows` is never assigned, so after the message the list is simply
    // empty.
    core::RunShowingDbError(this, u"NO SE PUDIERON LEER LAS RUTAS"_s, [&] { rows = OpenRoutes(mainDb()); });
    for (const RouteRow &r : rows)
        new QTreeWidgetItem(lData, {QString::number(r.numero), dateText(r.fecha), r.descripcion,
                                    QString::number(r.facturas), PackagesText(r.bultos)});
    // Preselecting the first row gives the buttons a route to act on at once; with no rows there
    // is no current item and they do nothing.
    if (lData->topLevelItemCount() > 0) lData->setCurrentItem(lData->topLevelItem(0));
}

// Rebuilds the route from the texts of the current row. On false, `route` is left untouched and
// the caller must not use it.
bool frmDespachos::selected(SelectedRoute &route) const
{
    const QTreeWidgetItem *item = lData->currentItem();
    if (lData->topLevelItemCount() == 0 || !item) return false;
    route = {item->text(0).toInt(), item->text(1), item->text(2)};
    return true;
}

void frmDespachos::Nuevo()
{
    // The dialog gets the list itself, so that it can append the new route's row without a reload.
    auto *d = new frmRuta_Enc(lData);
    // The dialog deletes itself once closed. `enc_` is a QPointer and turns null then, so it never
    // dangles.
    d->setAttribute(Qt::WA_DeleteOnClose);
    enc_ = d;
    ui::OpenDialog(this, d);
}

void frmDespachos::Facturas()
{
    SelectedRoute route;
    if (!selected(route)) return;
    // The current row goes along because the detail window writes the new totals into it when it
    // closes.
    auto *d = new frmRuta_Det(route, lData->currentItem());
    d->setAttribute(Qt::WA_DeleteOnClose);
    det_ = d;
    ui::OpenDialog(this, d);
}

void frmDespachos::Imprimir()
{
    SelectedRoute route;
    // Without a selection, or when the print window was never registered, the click has no effect.
    if (!selected(route) || !core::IsWindowRegistered(u"frmRuta_Det4"_s)) return;
    // This window comes from the registry and not from `new`, so it may already be connected from
    // an earlier print. Qt::UniqueConnection below then keeps one signal from calling RemoveRoute
    // twice.
    auto *print = core::Window<frmRuta_Det4>(u"frmRuta_Det4"_s);
    print->setRoute(route);
    // A printed route leaves the list.
    connect(print, &frmRuta_Det4::routeClosed, this, &frmDespachos::RemoveRoute, Qt::UniqueConnection);
    ui::OpenDialog(this, print);
}

void frmDespachos::RemoveRoute(int numero)
{
    // The whole text of column 0 must match, so route 12 does not take 112 or 120 with it. The
    // result is a separate list of pointers, so deleting items inside the loop does not disturb
    // it, and a number that is not listed changes nothing.
    const auto found = lData->findItems(QString::number(numero), Qt::MatchExactly, 0);
    for (QTreeWidgetItem *item : found) delete item;
}

void frmDespachos::Eliminar()
{
    SelectedRoute route;
    if (!selected(route)) return;
    bool deleted = false;
    // Only a database error keeps the row; the returned flag has no say in it.
    if (!core::RunShowingDbError(this, u"NO SE PUDO ELIMINAR LA RUTA"_s,
                                 [&] { deleted = DeleteRoute(mainDb(), ctx().AgencyMovHeaderTable, route.numero); }))
        return;
    // A route printed meanwhile is no longer open: it leaves the list all the same.
    Q_UNUSED(deleted);
    // Deleting a QTreeWidgetItem also takes it out of its tree, so no separate removal is needed.
    delete lData->currentItem();
}

// ---- The new route

frmRuta_Enc::frmRuta_Enc(QTreeWidget *routeList) : ui::Form(u"frmRuta_Enc"_s), list_(routeList)
{
    fixedWindow(this, u"Nueva Ruta"_s);
    cNumero = named(new QLineEdit(this), "cNumero");
    // Number and date are for display and cannot be typed over; Generar copies both texts into the
    // new row of the route list.
    cNumero->setEnabled(false);
    cNumero->setAlignment(Qt::AlignRight);
    cFecha = named(new QLineEdit(this), "cFecha");
    cFecha->setEnabled(false);
    cFecha->setAlignment(Qt::AlignCenter);
    tDesc = named(new QLineEdit(this), "tDesc");
    ui::LimitTyping(tDesc, 50);
    cGenerar = button(this, u"Generar"_s, "cGenerar");
    cSalir = button(this, u"Salida"_s, "cSalir");
    auto *form = new QFormLayout;
    form->addRow(u"NUMERO:"_s, cNumero);
    form->addRow(u"FECHA:"_s, cFecha);
    form->addRow(u"DESCRIPCION:"_s, tDesc);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cGenerar);
    buttons->addWidget(cSalir);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addLayout(buttons);
    connect(cGenerar, &QPushButton::clicked, this, &frmRuta_Enc::Generar);
    connect(cSalir, &QPushButton::clicked, this, &QWidget::close);

    // The number is taken now, in one statement, whatever the user does next.
    core::RunShowingDbError(this, u"NO SE PUDO TOMAR EL NUMERO DE RUTA"_s,
                            [&] { numero_ = TakeRouteNumber(mainDb()); });
    // `numero_` starts at -1 and keeps that value when taking the number fails. The field then
    // stays blank, and Generar refuses on the same test. Zero counts as a valid number.
    if (numero_ >= 0) cNumero->setText(QString::number(numero_));
    cFecha->setText(fmt::FormatDate(Clock::today()));
}

void frmRuta_Enc::Generar()
{
    // The dialog stays open after this refusal, but it has no second attempt at taking a number: a
    // new dialog has to be opened for that.
    if (numero_ < 0) {
        ui::MsgBox(this, u"NO EXISTE EL CORRELATIVO DE RUTAS (DE), CONSULTE AL ADMINISTRADOR"_s, ui::Buttons::Ok,
                   ui::Icon::Critical);
        return;
    }
    // On a failed save the dialog stays open with its number and description, so pressing the
    // button again retries with the same number.
    if (!core::RunShowingDbError(this, u"NO SE PUDO GUARDAR LA RUTA"_s,
                                 [&] { CreateRoute(mainDb(), numero_, Clock::today(), tDesc->text()); }))
        return;
    // A new route has no invoices yet, hence "0" for both FACTURAS and BULTOS. Making the row
    // current lets the list's other buttons act on the new route straight away.
    if (list_)
        list_->setCurrentItem(
            new QTreeWidgetItem(list_, {cNumero->text(), cFecha->text(), tDesc->text(), u"0"_s, u"0"_s}));
    close();
}

// ---- The invoices of a route

frmRuta_Det::frmRuta_Det(const SelectedRoute &route, QTreeWidgetItem *row)
    : ui::Form(u"frmRuta_Det"_s), numero_(route.numero), row_(row)
{
    fixedWindow(this, u"Detalle de Facturas por Despacho"_s);
    // The three labels show the texts handed over from the route list; only the invoices are read
    // from the database here.
    tNumero = named(new QLabel(QString::number(route.numero), this), "tNumero");
    tFecha = named(new QLabel(route.fecha, this), "tFecha");
    tDesc = named(new QLabel(route.descripcion, this), "tDesc");
    cNuevo = button(this, u"Agregar"_s, "cNuevo");
    cEliminar = button(this, u"Eliminar"_s, "cEliminar");
    btRegresar = button(this, u"Salida"_s, "btRegresar");
    lData = listView(this, "lData", {u"NUMERO"_s, u"FECHA"_s, u"CLIENTE"_s, u"BULTOS"_s, u"DIRECCION"_s});
    lData->setColumnWidth(2, 200);
    auto *form = new QFormLayout;
    form->addRow(u"NUMERO:"_s, tNumero);
    form->addRow(u"FECHA:"_s, tFecha);
    form->addRow(u"DESCRIPCION:"_s, tDesc);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {cNuevo, cEliminar, btRegresar}) buttons->addWidget(b);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addLayout(buttons);
    lay->addWidget(lData, 1);
    setFixedSize(720, 420);
    connect(cNuevo, &QPushButton::clicked, this, &frmRuta_Det::Nuevo);
    connect(cEliminar, &QPushButton::clicked, this, &frmRuta_Det::Eliminar);
    connect(btRegresar, &QPushButton::clicked, this, &QWidget::close);

    QList<RouteInvoice> rows;
    core::RunShowingDbError(this, u"NO SE PUDIERON LEER LAS FACTURAS DE LA RUTA"_s,
                            [&] { rows = RouteInvoices(mainDb(), ctx().AgencyMovHeaderTable, numero_); });
    // The tree given as parent appends the item and owns it from then on.
    for (const RouteInvoice &i : rows) new QTreeWidgetItem(lData, invoiceRow(i));
    if (lData->topLevelItemCount() > 0) lData->setCurrentItem(lData->topLevelItem(0));
}

void frmRuta_Det::Nuevo()
{
    // The pending list knows nothing of the route. It only reports a pick by signal, and this
    // window then supplies the route.
    auto *d = new frmRuta_Det2;
    d->setAttribute(Qt::WA_DeleteOnClose);
    det2_ = d;
    // The list closes before it hands the pick over, so the add window
    // keeps this one disabled.
    connect(d, &frmRuta_Det2::picked, this, &frmRuta_Det::showPicked);
    ui::OpenDialog(this, d);
}

// Runs from the pending list's signal. It passes `this` on, so that the add window can read the
// route number and call added() after a successful store.
void frmRuta_Det::showPicked(const RouteInvoice &invoice)
{
    auto *d = new frmRuta_Det3(this, invoice);
    d->setAttribute(Qt::WA_DeleteOnClose);
    det3_ = d;
    ui::OpenDialog(this, d);
}

// Changes the display only: frmRuta_Det3::Agregar has already stored the invoice. The route list's
// counts follow later, in onClose.
void frmRuta_Det::added(const RouteInvoice &invoice)
{
    auto *item = new QTreeWidgetItem(lData, invoiceRow(invoice));
    lData->setCurrentItem(item);
}

void frmRuta_Det::Eliminar()
{
    QTreeWidgetItem *item = lData->currentItem();
    if (lData->topLevelItemCount() == 0 || !item) return;
    // The stored link goes first and the row second, so a failed removal leaves the invoice
    // visible.
    if (core::RunShowingDbError(this, u"NO SE PUDO QUITAR LA FACTURA DE LA RUTA"_s,
                                [&] { RemoveInvoice(mainDb(), ctx().AgencyMovHeaderTable, numero_, item->text(0)); }))
        delete item;
}

bool frmRuta_Det::onClose()
{
    // The totals are counted from what is stored now, whatever this list shows.
    RouteTotals totals;
    // The totals are written before `row_` is tested, so they are stored even when there is no row
    // to update. On an error the row keeps its old figures.
    if (core::RunShowingDbError(this, u"NO SE PUDIERON GUARDAR LOS TOTALES DE LA RUTA"_s,
                                [&] { totals = WriteRouteTotals(mainDb(), numero_); })
        && row_) {
        row_->setText(3, QString::number(totals.facturas));
        row_->setText(4, PackagesText(totals.bultos));
    }
    // Closing is allowed even when the totals could not be saved; the user has seen the message by
    // then.
    return true;
}

// ---- Documents waiting for delivery

frmRuta_Det2::frmRuta_Det2() : ui::Form(u"frmRuta_Det2"_s)
{
    fixedWindow(this, u"Facturas pendientes de Entrega"_s);
    lData = listView(this, "lData", {u"NUMERO"_s, u"FECHA"_s, u"CLIENTE"_s, u"DIRECCION"_s});
    lData->setColumnWidth(2, 220);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(lData);
    setFixedSize(680, 400);
    // Return and Escape are handled on the list itself: the first picks like a double-click, the
    // second closes without emitting `picked`.
    ui::OnKey(lData, Qt::Key_Return, [this] { Pick(); });
    ui::OnKey(lData, Qt::Key_Escape, [this] { close(); });
    connect(lData, &QTreeWidget::itemDoubleClicked, this, [this] { Pick(); });

    // The rows are kept in a member because the list shows only some of the fields, while Pick has
    // to hand over the whole invoice.
    core::RunShowingDbError(this, u"NO SE PUDIERON LEER LAS FACTURAS PENDIENTES"_s,
                            [&] { rows_ = PendingDeliveries(mainDb(), ctx().AgencyMovHeaderTable); });
    // Items are added in the order of `rows_`, so a row's position is its index there. Pick
    // depends on this, so the list must not be sorted on its own.
    for (const RouteInvoice &i : rows_)
        new QTreeWidgetItem(lData, {i.factura, dateText(i.fecha), i.cliente, i.entrega});
    if (!rows_.isEmpty()) lData->setCurrentItem(lData->topLevelItem(0));
}

void frmRuta_Det2::Pick()
{
    // With no current item the index is -1, and the range test below turns that away. With three
    // rows, 0 to 2 are accepted.
    const int row = lData->indexOfTopLevelItem(lData->currentItem());
    if (row < 0 || row >= rows_.size()) return;
    // The copy is made before closing, so the signal's argument does not depend on the window's
    // own data. With Qt::WA_DeleteOnClose the window is deleted later, from the event loop, so
    // emitting after close() still works.
    const RouteInvoice invoice = rows_[row];
    close();
    Q_EMIT picked(invoice);
}

// ---- Adding the picked invoice

frmRuta_Det3::frmRuta_Det3(frmRuta_Det *route, const RouteInvoice &invoice)
    : ui::Form(u"frmRuta_Det3"_s), route_(route), invoice_(invoice)
{
    fixedWindow(this, u"Ingreso de Facturas a Ruta"_s);
    QFont narrow(u"Arial Narrow"_s, 10);
    const auto label = [&](const QString &text, const char *name) {
        QLabel *l = named(new QLabel(text, this), name);
        l->setFont(narrow);
        return l;
    };
    tNumero = label(invoice.factura, "tNumero");
    tFecha = label(dateText(invoice.fecha), "tFecha");
    tCliente = label(invoice.cliente, "tCliente");
    tDir = label(invoice.entrega, "tDir");
    lData = listView(this, "lData", {u"CODIGO"_s, u"DESCRIPCION"_s, u"CANTIDAD"_s});
    lData->setColumnWidth(1, 300);
    cNuevo = button(this, u"Agregar"_s, "cNuevo");
    btRegresar = button(this, u"Salida"_s, "btRegresar");
    auto *form = new QFormLayout;
    form->addRow(u"NUMERO:"_s, tNumero);
    form->addRow(u"FECHA:"_s, tFecha);
    form->addRow(u"CLIENTE:"_s, tCliente);
    form->addRow(u"DIRECCION:"_s, tDir);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cNuevo);
    buttons->addWidget(btRegresar);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addWidget(lData, 1);
    lay->addLayout(buttons);
    setFixedSize(620, 420);
    connect(cNuevo, &QPushButton::clicked, this, &frmRuta_Det3::Agregar);
    connect(btRegresar, &QPushButton::clicked, this, &QWidget::close);

    // The lines are there for the user to look at; Agregar does not use them, so a failed read
    // leaves the list empty without blocking the button.
    QList<InvoiceLine> lines;
    core::RunShowingDbError(this, u"NO SE PUDIERON LEER LAS LINEAS DE LA FACTURA"_s,
                            [&] { lines = InvoiceLines(mainDb(), ctx().AgencyMovLineTable, invoice.factura); });
    for (const InvoiceLine &l : lines) new QTreeWidgetItem(lData, {l.codigo, l.articulo, PackagesText(l.cantidad)});
}

void frmRuta_Det3::Agregar()
{
    // `route_` is a QPointer and is null once the route window has been deleted; then there is no
    // route to add to.
    if (!route_) return;
    AddResult result = AddResult::Added;
    Money packages;
    // A database error returns with the window still open, so the user can try again. The refusals
    // below are ordinary results: they show a message and close the window.
    if (!core::RunShowingDbError(this, u"NO SE PUDO AGREGAR LA FACTURA A LA RUTA"_s, [&] {
            result = AddInvoice(mainDb(), ctx().AgencyMovHeaderTable, ctx().AgencyMovLineTable, route_->numero_,
                                invoice_.factura, &packages);
        }))
        return;
    switch (result) {
    case AddResult::Added: {
        // The copy from the pending list gets the package count that AddInvoice reported, so the
        // new row shows that figure and not the one carried over from the pending list.
        RouteInvoice added = invoice_;
        added.bultos = packages;
        route_->added(added);
        break;
    }
    case AddResult::NoItems: ui::MsgBox(this, u"NO SE PUEDE AGREGAR FACTURA SIN ITEMS"_s); break;
    case AddResult::TakenElsewhere:
        ui::MsgBox(this, u"LA FACTURA YA FUE AGREGADA A OTRA RUTA"_s, ui::Buttons::Ok, ui::Icon::Exclamation);
        break;
    case AddResult::RouteClosed:
        ui::MsgBox(this, u"LA RUTA YA FUE IMPRESA, NO SE LE PUEDEN AGREGAR FACTURAS"_s, ui::Buttons::Ok,
                   ui::Icon::Exclamation);
        break;
    }
    close();
}

// Hands the registry a factory per window name; no window is created here. The names must match
// the strings used for lookup, such as "frmRuta_Det4" in frmDespachos::Imprimir, and this has to
// run before such a lookup can succeed.
void RegisterDispatchWindows()
{
    core::RegisterWindow(u"frmMaestros"_s, [] { return new fleet::frmMaestros; });
    core::RegisterWindow(u"frmDespachos"_s, [] { return new frmDespachos; });
    core::RegisterWindow(u"frmRuta_Det4"_s, [] { return new frmRuta_Det4; });
    core::RegisterWindow(u"frmRuta_ReImp"_s, [] { return new frmRuta_ReImp; });
    core::RegisterWindow(u"frmDes_Consultas"_s, [] { return new frmDes_Consultas; });
}

}  // namespace tv::routes
