/*
 * Two dialogs gather what a route's documents need and hand it to the print functions. The first
 * fills its lists from the driver and vehicle catalogues, reads the route's invoices and products,
 * then stores and prints the route as one step and tells its listeners by signal before closing.
 * The second turns a typed number into a stored route and prints the ticked documents, with no
 * storing step. Both choose the printer on one shared printer object before they print, and both
 * stop when a database read fails. The first needs setRoute before it can print, because it takes
 * the route number back from its field.
 */
#include "dispatch/routes/routeprint_window.h"

#include "core/dberrorbox.h"
#include "core/helpers.h"
#include "core/workcontext.h"
#include "dispatch/routes/routewidgets.h"
#include "platform/format/format.h"
#include "platform/printing/printandstore.h"
#include "platform/printing/printer.h"
#include "platform/printing/spooler.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <climits>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tv::routes {

using core::ctx;
using core::mainDb;
using ui::named;

namespace {
const QString kPrinterProblem = u"Hay un problema con la impresora, verifique e intente denuevo"_s;

/// The route number typed in the reprint box: digits with at most one point
/// and no fraction beyond zeros ("12.0" is route 12, "12.5" none). Anything
/// else, the empty text included, names no route.
std::optional<int> typedRouteNumber(const QString &typed)
{
    const QString t = typed.trimmed();
    // A digit is required because a lone "." would otherwise get a zero in front below and pass as
    // route 0.
    if (t.isEmpty() || t.count(u'.') > 1 || !std::any_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); }))
        return std::nullopt;
    for (QChar c : t)
        if (!c.isDigit() && c != u'.') return std::nullopt;
    bool ok = false;
    const double v = (t.startsWith(u'.') ? u'0' + t : t).toDouble(&ok);
    // "12.50" gives 12.5, whose floor is 12, so it names no route. The upper bound is tested
    // before the cast because converting a double beyond the int range is undefined; no lower
    // bound is needed, as a minus sign never gets this far.
    if (!ok || v != std::floor(v) || v > double(INT_MAX)) return std::nullopt;
    return int(v);
}
}  // namespace

void FillPrinters(QComboBox *list)
{
    // Clearing first lets the list be filled again at each opening. With no printer installed it
    // stays empty and its current text is an empty string.
    list->clear();
    list->addItems(print::InstalledPrinters());
    if (list->count() > 0) list->setCurrentIndex(0);
}

// ---- Printing a route

frmRuta_Det4::frmRuta_Det4() : ui::Form(u"frmRuta_Det4"_s)
{
    fixedWindow(this, u"Impresion de Despacho"_s);
    const QFont narrow(u"Arial Narrow"_s, 10);
    const auto box = [&](const char *name) {
        QLineEdit *b = named(new QLineEdit(this), name);
        b->setFont(narrow);
        return b;
    };
    const auto list = [&](const char *name) {
        QComboBox *c = named(new QComboBox(this), name);
        c->setFont(narrow);
        return c;
    };
    tNumero = box("tNumero");
    tFecha = box("tFecha");
    tDesc = box("tDesc");
    // These fields only show the route, yet printing reads them back: the number is the key for
    // the database, and all three texts go into the document header.
    for (QLineEdit *b : {tNumero, tFecha, tDesc}) b->setEnabled(false);
    cPiloto = list("cPiloto");
    cVehiculo = list("cVehiculo");
    tIns1 = box("tIns1");
    tIns2 = box("tIns2");
    tIns3 = box("tIns3");
    tIns4 = box("tIns4");
    tIns5 = box("tIns5");
    // ins() copies the five pointers at the moment of the call, so it can be used only after all
    // five fields are created.
    for (QLineEdit *b : ins()) ui::LimitTyping(b, 100);
    cPrinter = list("cPrinter");
    cImprimir = named(new QPushButton(u"Imprimir"_s, this), "cImprimir");
    btRegresar = named(new QPushButton(u"Salida"_s, this), "btRegresar");

    auto *form = new QFormLayout;
    form->addRow(u"NUMERO:"_s, tNumero);
    form->addRow(u"FECHA:"_s, tFecha);
    form->addRow(u"DESCRIPCION:"_s, tDesc);
    form->addRow(u"PILOTO:"_s, cPiloto);
    form->addRow(u"VEHICULO:"_s, cVehiculo);
    form->addRow(u"INSTRUCCIONES:"_s, tIns1);
    for (QLineEdit *b : {tIns2, tIns3, tIns4, tIns5}) form->addRow(QString(), b);
    form->addRow(u"IMPRESORA:"_s, cPrinter);
    // The titles were created by addRow and have no variable, so they are reached through the
    // layout. The last four instruction rows have an empty title and may have no label item, hence
    // the null checks.
    for (int i = 0; i < form->rowCount(); ++i)
        if (QLayoutItem *label = form->itemAt(i, QFormLayout::LabelRole))
            if (label->widget()) label->widget()->setFont(narrow);
    formWithButtons(this, form, {cImprimir, btRegresar}, {620, 420});
    connect(cImprimir, &QPushButton::clicked, this, &frmRuta_Det4::PrintRouteDocuments);
    ui::CloseOnClick(btRegresar, this);
}

void frmRuta_Det4::setRoute(const SelectedRoute &route)
{
    // Written as plain digits so that PrintRouteDocuments can turn the text back into the same
    // number.
    tNumero->setText(QString::number(route.numero));
    tFecha->setText(route.fecha);
    tDesc->setText(route.descripcion);
}

void frmRuta_Det4::onShow()
{
    // The load, at every opening: the catalogues as they are now, empty
    // instructions. Without drivers or vehicles there is nothing to print.
    cPiloto->clear();
    cVehiculo->clear();
    cPrinter->clear();
    for (QLineEdit *b : ins()) b->clear();
    // The button stays off until both catalogues are loaded; every early return below relies on
    // this, also when an earlier opening had enabled it.
    cImprimir->setEnabled(false);
    QList<FleetEntry> drivers, vehicles;
    // Both catalogues go into local lists first, so an error in the second one leaves no
    // half-filled boxes.
    if (!core::RunShowingDbError(this, u"NO SE PUDIERON LEER LOS PILOTOS Y VEHICULOS"_s, [&] {
            drivers = DriverEntries(mainDb());
            vehicles = VehicleEntries(mainDb());
        }))
        return;
    if (drivers.isEmpty()) {
        ui::Inform(this, u"NO EXISTEN PILOTOS EN EL CATALOGO PARA EFECTUAR RUTAS"_s);
        return;
    }
    // Each item carries two values: the visible entry, which the documents print, and the bare
    // code as its data, which is what gets stored.
    for (const FleetEntry &d : drivers) cPiloto->addItem(d.entry, d.codigo);
    cPiloto->setCurrentIndex(0);
    if (vehicles.isEmpty()) {
        ui::Inform(this, u"NO EXISTEN VEHICULOS EN EL CATALOGO PARA EFECTUAR RUTAS"_s);
        return;
    }
    for (const FleetEntry &v : vehicles) cVehiculo->addItem(v.entry, v.codigo);
    cVehiculo->setCurrentIndex(0);
    FillPrinters(cPrinter);
    cImprimir->setEnabled(true);
}

RouteDocHeader frmRuta_Det4::header() const
{
    // Driver and vehicle are the full entries here, code and name included, unlike the codes that
    // PrintRouteDocuments stores.
    RouteDocHeader h{tNumero->text(),        tFecha->text(),           tDesc->text(),
                     cPiloto->currentText(), cVehiculo->currentText(), {}};
    for (size_t i = 0; i < 5; ++i) h.ins[i] = ins()[i]->text();
    return h;
}

void frmRuta_Det4::PrintRouteDocuments()
{
    if (cPiloto->currentIndex() < 0 || cVehiculo->currentIndex() < 0) return;
    const int numero = tNumero->text().toInt();
    print::Printer().SelectPrinterByDeviceName(cPrinter->currentText());
    QList<RouteInvoice> invoices;
    QList<PackingRow> products;
    // Everything the documents list is read before the route is stored, so the print step below
    // works from lists already in memory.
    if (!core::RunShowingDbError(this, u"NO SE PUDO IMPRIMIR LA RUTA"_s, [&] {
            invoices = RouteInvoices(mainDb(), ctx().AgencyMovHeaderTable, numero);
            products = PackingRows(mainDb(), numero);
        })) {
        print::Printer().KillDoc();
        return;
    }
    // The codes keep the blanks that pad them to the entry's width.
    PrintedRoute stored{core::PadText(cPiloto->currentData().toString(), 5, true),
                        core::PadText(cVehiculo->currentData().toString(), 10, true),
                        {}};
    for (size_t i = 0; i < 5; ++i) stored.ins[i] = ins()[i]->text();
    // Printed and stored together: the route is marked printed only when the
    // printer took its documents, and a failed mark prints nothing.
    bool closedHere = false;
    // Two separate outcomes: printed tells whether the printer took the job, closedHere whether
    // this window was the one to close the route. The store step passes its result out through
    // closedHere, so a route closed elsewhere is not reported as a database error.
    bool printed = false;
    if (!core::RunShowingDbError(this, u"NO SE PUDO GUARDAR LA RUTA COMO IMPRESA"_s, [&] {
            printed = print::PrintAndStore(
                mainDb(), [&] { closedHere = StorePrintedRoute(mainDb(), numero, stored); },
                [&] { return routes::PrintRouteDocuments(header(), invoices, products); });
        }))
        return;
    // The window stays open with its choices kept and no signal is sent, so the user can pick
    // another printer and try again.
    if (!printed) {
        ui::Inform(this, kPrinterProblem);
        return;
    }
    if (!closedHere) ui::MsgBox(this, u"LA RUTA YA NO ESTA PENDIENTE"_s, ui::Buttons::Ok, ui::Icon::Exclamation);
    // Sent whether the route was closed here or elsewhere, since in both cases it is no longer
    // open.
    Q_EMIT routeClosed(numero);
    close();
}

// ---- Reprinting a route

frmRuta_ReImp::frmRuta_ReImp() : ui::Form(u"frmRuta_ReImp"_s)
{
    fixedWindow(this, u"Reimpresion de Rutas"_s);
    tNumero = named(new QLineEdit(this), "tNumero");
    ui::LimitTyping(tNumero, 10);
    tNumero->setAlignment(Qt::AlignRight);
    tNumero->setFont(QFont(u"Tahoma"_s, 10));
    // The filter works on single keys; typedRouteNumber judges the whole text when printing.
    ui::InstallKeyFilter(tNumero, [](int &key) { core::FilterNumericKey(key); });
    chkFacturas = named(new QCheckBox(this), "chkFacturas");
    chkPList = named(new QCheckBox(this), "chkPList");
    cPrinter = named(new QComboBox(this), "cPrinter");
    btImprimir = named(new QPushButton(u"Imprimir"_s, this), "btImprimir");
    btRegresar = named(new QPushButton(u"Salida"_s, this), "btRegresar");
    auto *form = new QFormLayout;
    form->addRow(u"NUMERO:"_s, tNumero);
    form->addRow(u"FACTURAS:"_s, chkFacturas);
    form->addRow(u"PACKING LIST"_s, chkPList);
    form->addRow(u"IMPRESORA:"_s, cPrinter);
    formWithButtons(this, form, {btImprimir, btRegresar}, {420, 220});
    connect(btImprimir, &QPushButton::clicked, this, &frmRuta_ReImp::Reimprimir);
    ui::CloseOnClick(btRegresar, this);
}

void frmRuta_ReImp::onShow()
{
    // The number field is not touched here, while both documents are ticked again at every
    // opening.
    FillPrinters(cPrinter);
    chkPList->setChecked(true);
    chkFacturas->setChecked(true);
}

void frmRuta_ReImp::Reimprimir()
{
    const bool sheet = chkFacturas->isChecked(), packing = chkPList->isChecked();
    if (!sheet && !packing) {
        ui::Inform(this, u"SELECCIONE AL MENOS UN DOCUMENTO A IMPRIMIR"_s, u"REIMPRESION"_s);
        return;
    }
    // An empty or malformed number names no route.
    const std::optional<int> numero = typedRouteNumber(tNumero->text());
    std::optional<StoredRoute> route;
    QList<RouteInvoice> invoices;
    QList<PackingRow> products;
    if (!core::RunShowingDbError(this, u"NO SE PUDO LEER LA RUTA"_s, [&] {
            // A malformed number and an unknown route both leave route empty and end in the same
            // message. The return below leaves only this lambda, which then counts as a read
            // without error.
            if (numero) route = FindPrintedRoute(mainDb(), *numero);
            if (!route) return;
            // Only the lists of the ticked documents are read; the other one stays empty.
            if (sheet) invoices = RouteInvoices(mainDb(), ctx().AgencyMovHeaderTable, *numero);
            if (packing) products = PackingRows(mainDb(), *numero);
        }))
        return;
    if (!route) {
        ui::Inform(this, u"NUMERO DE DESPACHO NO EXISTE"_s, u"REIMPRESIONES"_s);
        return;
    }
    print::Printer().SelectPrinterByDeviceName(cPrinter->currentText());
    // Rebuilds the form of the driver entry from the stored code, which already carries its
    // padding, and the name. The vehicle is printed by its stored code alone.
    const QString driver = route->piloto + u" - "_s + route->nombre;
    const RouteDocHeader h{tNumero->text(), fmt::FormatDate(route->fecha), route->descripcion, driver, route->vehiculo,
                           route->ins};
    if (!ReprintRouteDocuments(h, invoices, products, sheet, packing)) {
        print::Printer().KillDoc();
        ui::Inform(this, kPrinterProblem);
        return;
    }
    ui::Inform(this, u"REIMPRESION ENVIADA A IMPRESORA SELECCIONADA"_s, u"REIMPRESION"_s);
}

}  // namespace tv::routes
