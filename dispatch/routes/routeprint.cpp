/*
 * Reads the data of a delivery route, marks the route as printed and lays out its two documents:
 * the landscape route sheet with the invoices and the portrait packing list with the products.
 * PrintRouteDocuments and ReprintRouteDocuments put both into one print job on the shared
 * Printer() object, and EndRouteJob closes it. Because font, orientation and copies live on that
 * shared object, the order of the calls matters: a header depends on the font left before it, and
 * the entry points save the settings they change before touching them.
 */
#include "dispatch/routes/routeprint.h"

#include "core/helpers.h"
#include "core/workcontext.h"
#include "platform/format/format.h"
#include "platform/printing/printer.h"
#include "platform/printing/spooler.h"

namespace tv::routes {

using print::PrintAt;
using print::Printer;

namespace {
const QString kNumero = QStringLiteral(":n");
const QString kFont = QStringLiteral("Arial Narrow");

QString valueOf(const QString &text) { return QStringLiteral(": ") + text; }
double number(Money m) { return m.toDouble(); }

/// The header lines both documents share, below the agency name.
void routeLines(const RouteDocHeader &h)
{
    // Captions stand at x 1 and values at 2.7, with 0.4 between lines. The block ends at 3.5, and
    // both headers place their own titles below that.
    PrintAt(1, 1.9, QStringLiteral("DESPACHO No."));
    PrintAt(2.7, 1.9, valueOf(h.numero));
    PrintAt(1, 2.3, QStringLiteral("FECHA"));
    PrintAt(2.7, 2.3, valueOf(h.fecha));
    PrintAt(1, 2.7, QStringLiteral("DESCRIPCION"));
    PrintAt(2.7, 2.7, valueOf(h.descripcion));
    PrintAt(1, 3.1, QStringLiteral("PILOTO"));
    PrintAt(2.7, 3.1, valueOf(h.piloto));
    PrintAt(1, 3.5, QStringLiteral("VEHICULO"));
    PrintAt(2.7, 3.5, valueOf(h.vehiculo));
}

/// The route-sheet header. The agency name takes the font the caller left:
/// 12 points on the first page, 7 (from the previous header) on later pages
/// of a reprint.
void PrintRouteSheetHeader(const RouteDocHeader &h, double titlesY)
{
    PrintAt(1, 1, core::ctx().AgencyName);
    Printer().setFontSize(7);
    routeLines(h);
    PrintAt(1, 4.1, QStringLiteral("INSTRUCCIONES:"));
    PrintAt(2, 4.5, h.ins[0] + u' ' + h.ins[1] + u' ' + h.ins[2]);
    PrintAt(2, 4.9, h.ins[3] + u' ' + h.ins[4]);
    // These x positions are repeated in the rows of PrintRouteSheet; move a column in both places
    // or the titles no longer stand over their data.
    const std::pair<double, const char *> titles[] = {{1, "NUMERO"},
                                                      {2.5, "FECHA"},
                                                      {4.2, "CLIENTE"},
                                                      {13, "DIRECCION DE ENTREGA"},
                                                      {25, "BULTOS"}};
    for (const auto &[x, title] : titles) PrintAt(x, titlesY, QString::fromLatin1(title));
    PrintAt(1, 6.1, QString(209, u'='));
}

// Sets the orientation and the 12 point font that the agency name on the first page relies on.
void startJob(QPageLayout::Orientation orientation)
{
    print::PrinterObject &p = Printer();
    p.Orientation = orientation;
    p.setFont(kFont, 12);
}
}  // namespace

// Adds up a product over all the route's rows: quantities 3 and 5 of one code come back as a
// single row of 8. The inner join leaves out a code that has no record in ARTICULOS.
QList<PackingRow> PackingRows(const db::Database &db, int numero)
{
    db::Query q =
        db.prepareCached(QStringLiteral("SELECT DP.CODIGO, AR.MEDIDA, AR.DESCRIPCION, SUM(DP.CANTIDAD) AS CANTIDAD "
                                        "FROM DESPACHOS_PRO DP JOIN ARTICULOS AR ON DP.CODIGO = AR.CODIGO "
                                        "WHERE DP.NUMERO = :n GROUP BY DP.CODIGO, AR.MEDIDA, AR.DESCRIPCION "
                                        "ORDER BY DP.CODIGO"));
    q.bind(kNumero, numero).exec();
    QList<PackingRow> rows;
    while (q.next()) rows.append({q.text(0), q.text(1), q.text(2), q.money(3)});
    return rows;
}

// The entry keeps the trimmed code apart from the display text, where the code is padded so that
// the names line up.
QList<FleetEntry> DriverEntries(const db::Database &db)
{
    db::Query q(db, QStringLiteral("SELECT CODIGO, NOMBRE FROM PILOTOS ORDER BY CODIGO"));
    q.exec();
    QList<FleetEntry> rows;
    while (q.next()) {
        const QString code = q.text(0).trimmed();
        rows.append({code, core::PadText(code, 5, true) + QStringLiteral(" - ") + q.text(1)});
    }
    return rows;
}

QList<FleetEntry> VehicleEntries(const db::Database &db)
{
    db::Query q(db, QStringLiteral("SELECT CODIGO, MARCA, MODELO, PLACA FROM VEHICULOS ORDER BY CODIGO"));
    q.exec();
    QList<FleetEntry> rows;
    const QString dash = QStringLiteral(" - ");
    while (q.next()) {
        const QString code = q.text(0).trimmed();
        rows.append({code, core::PadText(code, 10, true) + dash + core::PadText(q.text(1), 20, true) + dash
                               + core::PadText(q.text(2), 4, true) + dash + q.text(3)});
    }
    return rows;
}

// The state test and the change are one statement: the update touches a route in state 'P' and
// moves it to 'I'. A second call for the same number therefore matches no row, changes nothing and
// returns false, as does an unknown number.
bool StorePrintedRoute(const db::Database &db, int numero, const PrintedRoute &route)
{
    db::Query q(db, QStringLiteral("UPDATE DESPACHOS_ENC SET PILOTO = :p, VEHICULO = :v, INS1 = :i1, INS2 = :i2, "
                                   "INS3 = :i3, INS4 = :i4, INS5 = :i5, ESTADO = 'I' "
                                   "WHERE NUMERO = :n AND ESTADO = 'P'"));
    q.bind(QStringLiteral(":p"), route.piloto).bind(QStringLiteral(":v"), route.vehiculo);
    // Position 0 of ins goes to :i1 and position 4 to :i5.
    for (int i = 0; i < 5; ++i) q.bind(QStringLiteral(":i") + QString::number(i + 1), route.ins[size_t(i)]);
    q.bind(kNumero, numero).exec();
    return q.rowsAffected() > 0;
}

// Gives nullopt when the number is unknown and also when the route's driver code matches no record
// in PILOTOS, because the join is an inner one.
std::optional<StoredRoute> FindPrintedRoute(const db::Database &db, int numero)
{
    // The codes are stored with their padding blanks: compared trimmed.
    db::Query q(db, QStringLiteral("SELECT D.FECHA, D.DESCRIPCION, D.PILOTO, D.VEHICULO, D.INS1, D.INS2, D.INS3, "
                                   "D.INS4, D.INS5, P.NOMBRE FROM DESPACHOS_ENC D "
                                   "JOIN PILOTOS P ON RTRIM(P.CODIGO) = RTRIM(D.PILOTO) WHERE D.NUMERO = :n"));
    q.bind(kNumero, numero).exec();
    if (!q.next()) return std::nullopt;
    // The indexes follow the SELECT list: 9 is the driver's name, which comes after the five
    // instructions at 4 to 8. Adding a column in the middle shifts them all.
    StoredRoute r{q.date(QStringLiteral("FECHA")), q.text(1), q.text(2), q.text(3), q.text(9), {}};
    for (int i = 0; i < 5; ++i) r.ins[size_t(i)] = q.text(4 + i);
    return r;
}

// Prints the rows 0.3 apart and adds up the packages for the closing total. Only a reprint breaks
// into pages; the two kinds also differ in the height of the titles and in the date format.
void PrintRouteSheet(const RouteDocHeader &h, const QList<RouteInvoice> &invoices, SheetKind kind, bool packingFollows)
{
    const bool reprint = kind == SheetKind::Reprint;
    const double titlesY = reprint ? 5.7 : 5.9;
    constexpr int kRowsPerPage = 45;
    PrintRouteSheetHeader(h, titlesY);
    Money total;
    double top = 6.3;  // later pages of a reprint start at 6.4
    int onPage = 0;
    for (const RouteInvoice &i : invoices) {
        // On the first page the first invoice prints at 6.3 and the eleventh, with onPage at 10,
        // at 9.3.
        const double y = top + 0.3 * onPage;
        PrintAt(1, y, i.factura);
        PrintAt(2.5, y, reprint ? fmt::FormatDate(i.fecha) : fmt::ShortDateText(i.fecha));
        PrintAt(4.2, y, i.cliente);
        PrintAt(13, y, i.entrega);
        PrintAt(25, y, number(i.bultos));
        total += i.bultos;
        // The first print keeps every invoice on its one page, below the
        // closing lines if it must.
        if (reprint && ++onPage == kRowsPerPage) {
            // After the 45th row of the first page, at 19.5, the rule falls at 20.3. With exactly
            // 45 invoices the new page carries just the header and the total.
            PrintAt(1, y + 0.3 + 0.5, QString(209, u'='));
            Printer().NewPage();
            PrintRouteSheetHeader(h, titlesY);
            top = 6.4;
            onPage = 0;
        } else if (!reprint) {
            // In a reprint the condition above has already counted the row; in a first print it
            // stops at its first operand, so the row is counted here.
            ++onPage;
        }
    }
    PrintAt(1, 19, QString(209, u'='));
    PrintAt(22, 19.4, QStringLiteral("TOTAL BULTOS:"));
    PrintAt(25, 19.4, number(total));
    // The page break belongs here because PrintPackingList starts printing on the current page
    // without opening one.
    if (packingFollows) {
        PrintAt(1, 20, QStringLiteral("HOJA DE FACTURAS, CONTINUA EN PACKING LIST"));
        Printer().NewPage();
    }
}

// Sets orientation and font in full without relying on the sheet: a reprint of the packing list
// alone never passes through startJob, and after a sheet the printer is still in landscape.
void PrintPackingListHeader(const RouteDocHeader &h)
{
    print::PrinterObject &p = Printer();
    p.Orientation = QPageLayout::Portrait;
    p.setFontName(kFont);
    p.setFontSize(12);
    PrintAt(1, 1, core::ctx().AgencyName);
    p.setFontSize(7);
    p.setFontBold(false);
    p.setFontItalic(false);
    routeLines(h);
    const std::pair<double, const char *> titles[] = {{1, "CODIGO"},
                                                      {4, "MEDIDA"},
                                                      {8, "DESCRIPCION"},
                                                      {17, "CANTIDAD"}};
    for (const auto &[x, title] : titles) PrintAt(x, 4.5, QString::fromLatin1(title));
    PrintAt(1, 4.7, QString(144, u'='));
}

// Lists the products 54 to a page. The total is never reset, so each page foot shows the sum of
// all rows so far and the last foot the sum of the route.
void PrintPackingList(const RouteDocHeader &h, const QList<PackingRow> &products)
{
    constexpr int kRowsPerPage = 54;
    const auto foot = [](const QString &caption, Money amount) {
        PrintAt(1, 22, QString(144, u'='));
        PrintAt(14, 22.3, caption);
        PrintAt(17, 22.3, number(amount));
    };
    PrintPackingListHeader(h);
    Money total;
    // pages counts the packing list alone and starts at 1 for the page already open. With 120
    // products it reaches 3: two full pages and one of 12 rows.
    int onPage = 0, pages = 1;
    for (const PackingRow &r : products) {
        const double y = 4.9 + 0.3 * onPage;
        PrintAt(1, y, r.codigo);
        PrintAt(4, y, r.medida);
        PrintAt(8, y, r.descripcion);
        PrintAt(17, y, number(r.cantidad));
        total += r.cantidad;
        // A full page ends with the running total even when no row follows.
        if (++onPage == kRowsPerPage) {
            onPage = 0;
            ++pages;
            foot(QStringLiteral("SUB TOTAL BULTOS:"), total);
            Printer().NewPage();
            PrintPackingListHeader(h);
        }
    }
    foot(QStringLiteral("TOTAL BULTOS:"), total);
    PrintAt(1, 24,
            QStringLiteral("AL FIRMAR EL PILOTO ACEPTA QUE A REVISADO Y CORROBORADO QUE LA LISTA DE EMPAQUE Y "
                           "DESPACHO AQUI DESCRITOS CONCUERDAN CON LA PAPELERIA Y LA"));
    PrintAt(1, 24.4,
            QStringLiteral("MERCADERIA CONTENIDA EN EL CAMION QUE TRIPULA, ASI MISMO ACEPTA QUE LA MERCADERIA SE "
                           "ENCUENTRA EN PERFECTO ESTADO, ETIQUETADA Y CON SU"));
    // For a packing list of 3 pages the text announces 4 in total, 1 for the route sheet and 3 for
    // the list.
    PrintAt(1, 24.8,
            QStringLiteral("DEBIDO CERTIFICADO DE ANALISIS. EL LISTADO CONSTA DE ") + QString::number(pages + 1)
                + QStringLiteral(" PAGINAS, 1 CON EL DESPACHO Y ") + QString::number(pages)
                + QStringLiteral(" DEL PACKING LIST"));
    PrintAt(1, 26.5, QStringLiteral("(f):") + QString(59, u'_'));
    PrintAt(1, 26.8, h.piloto);
}

QString RouteJobTitle(const QString &numero) { return QStringLiteral("DESPACHO ") + numero.trimmed(); }

// The title has to be in place before EndDoc, and the old values go back after it. Copies and
// orientation come in as arguments because the caller has changed them by now. The result is true
// when EndDoc returns a non-empty text or the spooler is capturing.
bool EndRouteJob(const QString &title, int copiesBefore, QPageLayout::Orientation orientationBefore)
{
    print::PrinterObject &p = Printer();
    const QString titleBefore = p.DocumentTitle;
    p.DocumentTitle = title;
    const QString where = p.EndDoc();
    // The job's copies and orientation are its own: later jobs of the
    // program start from what they found.
    p.DocumentTitle = titleBefore;
    p.Copies = copiesBefore;
    p.Orientation = orientationBefore;
    return !where.isEmpty() || print::Spooler::capturing();
}

// The first print: both documents in one job, two copies. The sheet is told that the packing list
// follows, so it ends by opening the page the list starts on.
bool PrintRouteDocuments(const RouteDocHeader &h, const QList<RouteInvoice> &invoices,
                         const QList<PackingRow> &products)
{
    print::PrinterObject &p = Printer();
    // Read before startJob and the change of copies below, otherwise EndRouteJob would put back
    // this job's own values.
    const int copies = p.Copies;
    const auto orientation = p.Orientation;
    p.KillDoc();
    startJob(QPageLayout::Landscape);
    p.Copies = 2;
    PrintRouteSheet(h, invoices, SheetKind::Print, true);
    PrintPackingList(h, products);
    return EndRouteJob(RouteJobTitle(h.numero), copies, orientation);
}

// Prints either document or both, with the number of copies the printer already has. For the sheet
// alone, packing is false, so the sheet prints no continuation line and opens no extra page.
bool ReprintRouteDocuments(const RouteDocHeader &h, const QList<RouteInvoice> &invoices,
                           const QList<PackingRow> &products, bool sheet, bool packing)
{
    print::PrinterObject &p = Printer();
    const int copies = p.Copies;
    const auto orientation = p.Orientation;
    p.KillDoc();
    if (sheet) {
        startJob(QPageLayout::Landscape);
        PrintRouteSheet(h, invoices, SheetKind::Reprint, packing);
    }
    if (packing) PrintPackingList(h, products);
    return EndRouteJob(RouteJobTitle(h.numero), copies, orientation);
}

}  // namespace tv::routes
