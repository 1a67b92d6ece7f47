#pragma once
// Dispatch routes (DESPACHOS_ENC, DESPACHOS_DET, DESPACHOS_PRO): numbered
// from the route series of CORRELATIVOS ("DE"), open ('P') until their sheet
// is printed ('I'). An invoice of the agency's movement header table waits
// for delivery with DESPACHO 'P' and is on a route with 'D'. Routes carry no
// agency: the invoice tables are always the current agency's, checked names
// from its Agencias row.
#include "platform/db/database.h"
#include "platform/db/money.h"

#include <QDate>
#include <QStringList>

namespace tv::routes {

/// The route a window works on, as the route list's selected row shows it.
struct SelectedRoute {
    int numero = 0;
    QString fecha, descripcion;
};

/// A route as the route list shows it (null totals read as 0).
struct RouteRow {
    int numero = 0;
    QDate fecha;
    QString descripcion;
    int facturas = 0;
    Money bultos;
};

/// An invoice on a route, or one waiting for delivery.
struct RouteInvoice {
    QString factura;  ///< document id: transaction code, "-", number
    QDate fecha;
    QString cliente;
    Money bultos;  ///< packages: the sum of the quantities of its lines
    QString entrega;
};

struct InvoiceLine {
    QString codigo, articulo;
    Money cantidad;
};

/// Packages as the lists show them: a plain number, decimals only when there are.
QString PackagesText(Money bultos);

/// The open routes by number.
QList<RouteRow> OpenRoutes(const db::Database &db);

/// Takes the next route number and raises the series in one statement; -1
/// when the series has no row.
int TakeRouteNumber(const db::Database &db);
/// Writes a new open route.
void CreateRoute(const db::Database &db, int numero, const QDate &fecha, const QString &descripcion);
/// Deletes an open route in one transaction, its invoices pending again in
/// the agency's header table; false (nothing written) when the route is no
/// longer open.
bool DeleteRoute(const db::Database &db, const QString &headerTable, int numero);

/// The route's invoices found in the agency's header table, in the order
/// they were added.
QList<RouteInvoice> RouteInvoices(const db::Database &db, const QString &headerTable, int numero);
/// The agency's documents waiting for delivery, not voided and with a client
/// name, in the text order of their document id (packages not read).
QList<RouteInvoice> PendingDeliveries(const db::Database &db, const QString &headerTable);
/// The lines of a document in the agency's line table.
QList<InvoiceLine> InvoiceLines(const db::Database &db, const QString &lineTable, const QString &movid);

enum class AddResult { Added, NoItems, TakenElsewhere, RouteClosed };
/// Puts an invoice on an open route in one transaction: marks it 'D' only if
/// it is still 'P' (another workstation may have taken it meanwhile), writes
/// its route line with the sum of its quantities and copies its lines as the
/// route's packing rows. `bultos` receives the packages when added.
AddResult AddInvoice(const db::Database &db, const QString &headerTable, const QString &lineTable, int numero,
                     const QString &movid, Money *bultos = nullptr);
/// Takes an invoice off a route in one transaction: its line and packing
/// rows go and it is pending again.
void RemoveInvoice(const db::Database &db, const QString &headerTable, int numero, const QString &movid);

struct RouteTotals {
    int facturas = 0;
    Money bultos;
};
/// Counts the route's invoices and packages as stored now and writes them
/// into its header.
RouteTotals WriteRouteTotals(const db::Database &db, int numero);

}  // namespace tv::routes
