#pragma once
// A route's two printed documents, in one job: the route sheet (landscape:
// the route's invoices with client, delivery address and packages) and the
// packing list (portrait pages: the route's products summed by article, a
// running sub-total at each page foot, the total, the driver's declaration
// and the signature line). Printing a route stores its driver, vehicle and
// instructions and closes it ('I'); a closed route can be printed again from
// what it stores.
#include "dispatch/routes/routes.h"

#include <QPageLayout>
#include <QStringList>
#include <array>
#include <optional>

namespace tv::routes {

/// A packing-list row: one article of the route with its summed quantity.
struct PackingRow {
    QString codigo, medida, descripcion;
    Money cantidad;
};

/// The route's product lines summed by article, by code; lines whose article
/// is not in ARTICULOS are left out.
QList<PackingRow> PackingRows(const db::Database &db, int numero);

/// A driver or vehicle as the print dialog offers it: its code and the entry text.
struct FleetEntry {
    QString codigo, entry;
};
/// Drivers by code: the code padded to 5, " - ", the name.
QList<FleetEntry> DriverEntries(const db::Database &db);
/// Vehicles by code: code padded to 10, " - ", make padded to 20, " - ",
/// model padded to 4, " - ", plate.
QList<FleetEntry> VehicleEntries(const db::Database &db);

/// What printing stores on the route. The codes keep the blanks that pad
/// them to the entry's width (5 for a driver, 10 for a vehicle).
struct PrintedRoute {
    QString piloto, vehiculo;
    std::array<QString, 5> ins;
};
/// Stores driver, vehicle and instructions and closes the route, only while
/// it is open; false (nothing written) when it was printed or deleted meanwhile.
bool StorePrintedRoute(const db::Database &db, int numero, const PrintedRoute &route);

/// A printed route as the reprint reads it: the stored route with its
/// driver's name.
struct StoredRoute {
    QDate fecha;
    QString descripcion, piloto, vehiculo, nombre;
    std::array<QString, 5> ins;
};
/// The route `numero` when it exists and its stored driver is in PILOTOS
/// (which holds for every printed route and for no route never printed).
std::optional<StoredRoute> FindPrintedRoute(const db::Database &db, int numero);

/// The values the documents' headers print.
struct RouteDocHeader {
    QString numero, fecha, descripcion, piloto, vehiculo;
    std::array<QString, 5> ins;
};

/// How the route sheet is laid out: at printing, one page whatever the
/// number of invoices, dates as the workstation shows them; at a reprint, 45
/// invoices a page, dates "dd-MMM-yyyy" and the column titles 0.2 cm higher.
enum class SheetKind { Print, Reprint };

/// Places the route sheet on the printer object, from the caller's font on,
/// ending with "HOJA DE FACTURAS, CONTINUA EN PACKING LIST" and a page break
/// when `packingFollows`.
void PrintRouteSheet(const RouteDocHeader &h, const QList<RouteInvoice> &invoices, SheetKind kind, bool packingFollows);
/// Starts a packing-list page: portrait, the agency name, the header lines.
void PrintPackingListHeader(const RouteDocHeader &h);
/// Places the packing-list pages on the printer object, from its first page's
/// header to the signature line.
void PrintPackingList(const RouteDocHeader &h, const QList<PackingRow> &products);

/// The spooler's name of a route's job ("DESPACHO 12").
QString RouteJobTitle(const QString &numero);
/// Ends the job and sends it under `title`, the printer object's copies and
/// orientation put back as they were before `copies` was set; false when no
/// printer (nor the fallback file) took it.
bool EndRouteJob(const QString &title, int copiesBefore, QPageLayout::Orientation orientationBefore);

/// The whole first print of a route on the current printer: both documents,
/// 2 copies of the job. False when the job could not be sent (then dropped).
bool PrintRouteDocuments(const RouteDocHeader &h, const QList<RouteInvoice> &invoices,
                         const QList<PackingRow> &products);

/// A reprint on the current printer: the route sheet, the packing list or
/// both, in one job; the copies are not set. False when the job could not be
/// sent (then dropped).
bool ReprintRouteDocuments(const RouteDocHeader &h, const QList<RouteInvoice> &invoices,
                           const QList<PackingRow> &products, bool sheet, bool packing);

}  // namespace tv::routes
