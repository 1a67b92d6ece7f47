// Printing a dispatch route of 200 invoices and 200 products in the large
// data set to the page model, as the print dialog does it (the route's
// invoices and its packing rows read, the route sheet and the packing-list
// pages laid out on the printer object, the job ended into the capture),
// beside the same work done directly: the same two statements run straight
// on the driver and read to their end, and the same pages (the route sheet,
// the packing list of 54 rows a page) composed straight on the page model.
// The goal is at most 3 times that raw cost.
#include "bench/largedata.h"
#include "bench/samework.h"
#include "core/workcontext.h"
#include "dispatch/routes/routeprint.h"
#include "platform/format/format.h"
#include "platform/printing/spooler.h"

#include <QSqlQuery>
#include <benchmark/benchmark.h>

namespace {

using namespace tv;
using core::mainDb;

// At 54 rows a page, 200 products fill four packing pages: three full ones and one of 38 rows.
constexpr int kCount = 200;
// prepareRoute also writes this number out inside its SQL text, so a change here has to be made
// there too.
constexpr int kRoute = 990002;

// Invoices "BP-1" … in agency 01 on route 990002, and articles "BP-1" … with
// one packing row each; made afresh for each run.
void prepareRoute()
{
    const db::Database &db = mainDb();
    db::Transaction tx(db);
    // Rows left by an earlier run go first. Otherwise the joins on MOVID and CODIGO could match
    // twice, and the row counts checked before printing would no longer be kCount.
    db.exec(QStringLiteral("DELETE FROM MOV01A WHERE TRANSACCION = 'BP'"));
    db.exec(QStringLiteral("DELETE FROM ARTICULOS WHERE CODIGO LIKE 'BP-%'"));
    for (const char *t : {"DESPACHOS_DET", "DESPACHOS_PRO", "DESPACHOS_ENC"})
        db.exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t) + QStringLiteral(" WHERE NUMERO = 990002"));
    routes::CreateRoute(db, kRoute, QDate::currentDate(), QStringLiteral("BENCH"));
    // The four inserts are prepared once and run again for each n. MOVID gets the same text as
    // FACTURA in DESPACHOS_DET, which is what the invoice query joins on.
    db::Query h(db, QStringLiteral("INSERT INTO MOV01A(TRANSACCION, NUMERO, MOVID, FECHA, TCLIENTE, ENTREGA, "
                                   "DESPACHO) VALUES('BP', ?, ?, ?, 'CLIENTE DE PRUEBA', 'ZONA 10, CIUDAD', 'D')"));
    db::Query d(db, QStringLiteral("INSERT INTO DESPACHOS_DET(NUMERO, FACTURA, BULTOS) VALUES(990002, ?, 12)"));
    db::Query a(db, QStringLiteral("INSERT INTO ARTICULOS(CODIGO, DESCRIPCION, MEDIDA) VALUES(?, 'ARTICULO', 'CAJA')"));
    // One row of 3 for each article means the grouped packing query returns 200 rows adding up to
    // 600, while the 200 invoices at 12 BULTOS each add up to 2400.
    db::Query p(db, QStringLiteral("INSERT INTO DESPACHOS_PRO(NUMERO, FACTURA, CODIGO, CANTIDAD) "
                                   "VALUES(990002, ?, ?, 3)"));
    for (int n = 1; n <= kCount; ++n) {
        // One text serves as both invoice key and article code: for n = 7 it is "BP-7" in all four
        // tables.
        const QString id = QStringLiteral("BP-") + QString::number(n);
        // Values are added in the order of the question marks: NUMERO, MOVID, FECHA.
        h.add(n).add(id).add(QDate::currentDate()).exec();
        d.add(id).exec();
        a.add(id).exec();
        p.add(id).add(id).exec();
    }
    tx.commit();
}

void BM_PrintRoute(benchmark::State &state)
{
    const bench::AsFound asFound;
    if (!bench::LargeDataSet()) {
        state.SkipWithError("large data set not available");
        return;
    }
    prepareRoute();
    // The direct side prints this name at the top of each page through its heading, so it is set
    // before either side runs.
    core::ctx().AgencyName = QStringLiteral("AGENCIA CENTRAL");
    // Capture covers both sides. Each one clears it after its own job, so pages do not pile up
    // from run to run.
    print::Spooler::startCapture();
    QSqlDatabase h = mainDb().handle();
    // Both statements are prepared here, outside the measured lambdas, so the direct side pays
    // only for binding, running and reading them.
    QSqlQuery invoices(h), products(h);
    invoices.prepare(QStringLiteral("SELECT DD.FACTURA, MO.FECHA, MO.TCLIENTE, DD.BULTOS, MO.ENTREGA "
                                    "FROM DESPACHOS_DET DD JOIN MOV01A MO ON DD.FACTURA = MO.MOVID "
                                    "WHERE DD.NUMERO = ? ORDER BY DD.ID"));
    // CODIGO sorts as text, so "BP-10" comes before "BP-2".
    products.prepare(QStringLiteral("SELECT DP.CODIGO, AR.MEDIDA, AR.DESCRIPCION, SUM(DP.CANTIDAD) AS CANTIDAD "
                                    "FROM DESPACHOS_PRO DP JOIN ARTICULOS AR ON DP.CODIGO = AR.CODIGO "
                                    "WHERE DP.NUMERO = ? GROUP BY DP.CODIGO, AR.MEDIDA, AR.DESCRIPCION "
                                    "ORDER BY DP.CODIGO"));
    // The texts are fixed and shared by both sides, so neither spends time looking up or
    // formatting the heading's values. The last field is left empty.
    const routes::RouteDocHeader header{QString::number(kRoute),
                                        QStringLiteral("16-Mar-2026"),
                                        QStringLiteral("BENCH"),
                                        QStringLiteral("P1    - PILOTO"),
                                        QStringLiteral("V1         - MARCA"),
                                        {}};
    bench::Compare(
        state,
        [&] {
            const auto rows = routes::RouteInvoices(mainDb(), QStringLiteral("MOV01A"), kRoute);
            const auto packing = routes::PackingRows(mainDb(), kRoute);
            // The counts are tested first, so a short or doubled read is reported without printing
            // anything.
            if (rows.size() != kCount || packing.size() != kCount
                || !routes::PrintRouteDocuments(header, rows, packing))
                state.SkipWithError("route not printed");
            print::Spooler::clear();
        },
        [&] {
            bench::DirectPages pages(routes::RouteJobTitle(header.numero), {QStringLiteral("Arial Narrow"), 7});
            // Writes what each page repeats: the agency, five labelled header lines and the column
            // titles at height y. titles and xs are read in pairs and must both hold at least
            // count entries.
            const auto heading = [&](const char *const *titles, const double *xs, int count, double y) {
                pages.text(1, 1, core::ctx().AgencyName);
                const QString values[] = {header.numero, header.fecha, header.descripcion, header.piloto,
                                          header.vehiculo};
                const char *names[] = {"DESPACHO No.", "FECHA", "DESCRIPCION", "PILOTO", "VEHICULO"};
                for (int i = 0; i < 5; ++i) {
                    // The lines are 0.4 apart, from 1.9 for the route number down to 3.5 for the
                    // vehicle.
                    pages.text(1, 1.9 + 0.4 * i, QString::fromLatin1(names[i]));
                    pages.text(2.7, 1.9 + 0.4 * i, QStringLiteral(": ") + values[i]);
                }
                for (int i = 0; i < count; ++i) pages.text(xs[i], y, QString::fromLatin1(titles[i]));
            };
            // The route sheet: every invoice on its one landscape page.
            pages.newPage(QPageLayout::Landscape);
            const char *sheetTitles[] = {"NUMERO", "FECHA", "CLIENTE", "DIRECCION DE ENTREGA", "BULTOS"};
            // The rows below repeat these positions as plain numbers, so a column has to be moved
            // in both places.
            const double sheetXs[] = {1, 2.5, 4.2, 13, 25};
            heading(sheetTitles, sheetXs, 5, 5.9);
            pages.text(1, 4.1, QStringLiteral("INSTRUCCIONES:"));
            pages.text(1, 6.1, QString(209, u'='));
            // Running a query sets its positional binding back to the start, so the next run fills
            // the same placeholder again.
            invoices.addBindValue(kRoute);
            invoices.exec();
            double y = 6.3, total = 0;
            while (invoices.next()) {
                // BULTOS is column 3 of the query and ENTREGA column 4, but the sheet prints the
                // address before the packages.
                const double bultos = invoices.value(3).toDouble();
                pages.text(1, y, invoices.value(0).toString());
                pages.text(2.5, y, fmt::ShortDateText(invoices.value(1).toDate()));
                pages.text(4.2, y, invoices.value(2).toString());
                pages.text(13, y, invoices.value(4).toString());
                pages.text(25, y, QString::number(bultos));
                total += bultos;
                y += 0.3;
            }
            pages.text(1, 19, QString(209, u'='));
            pages.text(22, 19.4, QStringLiteral("TOTAL BULTOS:"));
            pages.text(25, 19.4, QString::number(total));
            pages.text(1, 20, QStringLiteral("HOJA DE FACTURAS, CONTINUA EN PACKING LIST"));
            // The packing list: 54 rows a page, each page with its heading.
            const char *listTitles[] = {"CODIGO", "MEDIDA", "DESCRIPCION", "CANTIDAD"};
            const double listXs[] = {1, 4, 8, 17};
            products.addBindValue(kRoute);
            products.exec();
            // Starting at a full page makes the first row open the first packing page and write
            // its heading through the same branch as later pages.
            int onPage = 54;
            total = 0;
            while (products.next()) {
                if (onPage == 54) {
                    // This has to come before newPage, so that the figure lands on the page just
                    // filled. The test on total skips it for the first row, when the route sheet
                    // is still the current page. The total is not reset between pages: with 3 to a
                    // row it shows 162, 324 and 486.
                    if (total > 0) pages.text(14, 22.3, QStringLiteral("SUB TOTAL BULTOS:") + QString::number(total));
                    pages.newPage();
                    heading(listTitles, listXs, 4, 4.5);
                    onPage = 0;
                }
                // Row 0 of a page is at 4.9 and row 53 at 20.8, which leaves the line at 22.3 free
                // for the totals. The increment counts the row for the page test above.
                const double y = 4.9 + 0.3 * onPage++;
                const double cantidad = products.value(3).toDouble();
                pages.text(1, y, products.value(0).toString());
                pages.text(4, y, products.value(1).toString());
                pages.text(8, y, products.value(2).toString());
                pages.text(17, y, QString::number(cantidad));
                total += cantidad;
            }
            // Written after the loop, so the grand total and the signature line go on the last
            // page only.
            pages.text(14, 22.3, QStringLiteral("TOTAL BULTOS:"));
            pages.text(17, 22.3, QString::number(total));
            pages.text(1, 26.5, QStringLiteral("(f):") + QString(59, u'_'));
            pages.text(1, 26.8, header.piloto);
            if (!pages.send()) state.SkipWithError("pages not sent");
            print::Spooler::clear();
        });
    // Capture ends only after Compare has returned, when neither side has a job left to send.
    print::Spooler::stopCapture();
}
// The number of iterations is set through Times and not left to the library, which would otherwise
// pick it from the measured time.
BENCHMARK(BM_PrintRoute)->Unit(benchmark::kMillisecond)->Iterations(tv::bench::Times(15));

}  // namespace
