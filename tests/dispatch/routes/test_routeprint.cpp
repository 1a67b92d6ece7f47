// Printing a route: the print dialog opened from the route list (entries,
// the job of landscape route sheet and portrait packing-list pages in two
// copies, the route stored as printed and taken off the list), where the
// pages break, the failures, the reprint of a stored route, one job read back
// from a real print queue, and the windows opened from the main menu.
#include "core/mainmenu.h"
#include "core/security.h"
#include "core/windowregistry.h"
#include "core/workcontext.h"
#include "dispatch/routes/inquiry_window.h"
#include "dispatch/routes/routeprint.h"
#include "dispatch/routes/routeprint_window.h"
#include "dispatch/routes/routes_window.h"
#include "platform/db/clock.h"
#include "platform/format/format.h"
#include "platform/printing/printer.h"
#include "platform/printing/spooler.h"
#include "platform/ui/messages.h"
#include "tests/dispatch/routes/fixture.h"
#include "tests/support/printqueues.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <cmath>

using namespace tv;
using namespace tv::routes;
using tv::core::ctx;
using ui::Messages;
using namespace Qt::StringLiterals;

namespace {

// Adds drivers, vehicles, routes, invoices and packing rows to the dispatch fixture, and helpers
// that check text by its position on a captured page. Tests either go through the route list and
// its dialog or call PrintRouteDocuments directly when only the page layout matters.
class RoutePrint : public test::DispatchTest {
protected:
    // The printer is shared between tests, so it is reset before each one as well as after.
    // Capture keeps the jobs in memory, where jobs() reads them, instead of sending them to a
    // queue.
    void SetUp() override
    {
        DispatchTest::SetUp();
        print::ResetPrinter();
        print::Spooler::startCapture();
    }
    // The route list goes first, while the database and the context it works with are still there;
    // the rest is undone in the reverse order of SetUp.
    void TearDown() override
    {
        list.reset();
        print::Spooler::stopCapture();
        print::ResetPrinter();
        DispatchTest::TearDown();
    }
    // Both codes are shorter than the width they are stored in, which lets the tests see the
    // padding. "ABC" is the driver the dialog lists first; "ZZ" stands for a driver chosen
    // elsewhere.
    void fleet()
    {
        exec(u"INSERT INTO PILOTOS(CODIGO, NOMBRE) VALUES(?, ?)"_s, {u"ABC"_s, u"JUAN PEREZ"_s});
        exec(u"INSERT INTO PILOTOS(CODIGO, NOMBRE) VALUES(?, ?)"_s, {u"ZZ"_s, u"OTRO"_s});
        exec(u"INSERT INTO VEHICULOS(CODIGO, MARCA, MODELO, PLACA) VALUES(?, ?, ?, ?)"_s,
             {u"VAN123"_s, u"TOYOTA"_s, 2019, u"P-123ABC"_s});
    }
    // State "P" is a route still pending, which the route list offers; "I" is one already printed,
    // which the reprint looks for.
    void route(int numero, const char *estado = "P")
    {
        exec(u"INSERT INTO DESPACHOS_ENC(NUMERO, FECHA, DESCRIPCION, ESTADO) VALUES(?, ?, 'CENTRO', ?)"_s,
             {numero, QDate(2026, 3, 15), QString::fromLatin1(estado)});
    }
    /// `count` invoices "001-1"… on the route, each of `bultos` packages.
    void invoices(int numero, int count, int bultos = 2)
    {
        // The MOVIDs start at "001-1" on each call, so a second call in the same test would insert
        // the same invoices again.
        for (int n = 1; n <= count; ++n) {
            const QString movid = u"001-"_s + QString::number(n);
            exec(u"INSERT INTO MOV01A(TRANSACCION, NUMERO, MOVID, FECHA, TCLIENTE, ENTREGA, DESPACHO) "
                 "VALUES('001', ?, ?, ?, 'TIENDA', 'ZONA 1', 'D')"_s,
                 {n, movid, QDate(2026, 3, 10)});
            exec(u"INSERT INTO DESPACHOS_DET(NUMERO, FACTURA, BULTOS) VALUES(?, ?, ?)"_s,
                 {numero, movid, QVariant::fromValue(Money(bultos))});
        }
    }
    /// `count` articles "A01"… with one packing row each of `cantidad`.
    void products(int numero, int count, int cantidad = 1)
    {
        // The codes are zero-padded to two digits so that they sort as text in numeric order,
        // "A02" before "A10". All packing rows belong to invoice "001-1", whatever the number of
        // invoices on the route.
        for (int n = 1; n <= count; ++n) {
            const QString code = u"A"_s + QString::number(n).rightJustified(2, u'0');
            exec(u"INSERT INTO ARTICULOS(CODIGO, DESCRIPCION, MEDIDA) VALUES(?, 'ARTICULO', 'CAJA')"_s, {code});
            exec(u"INSERT INTO DESPACHOS_PRO(NUMERO, FACTURA, CODIGO, CANTIDAD) VALUES(?, '001-1', ?, ?)"_s,
                 {numero, code, QVariant::fromValue(Money(cantidad))});
        }
    }
    QVariant value(const QString &sql) const { return db.scalar(sql); }

    /// The route list with the print dialog opened on its first route.
    frmRuta_Det4 *openPrintDialog()
    {
        // A pending route must be stored before this is called, as the list is filled from the
        // database. No row is selected here, so the dialog takes the first route. The checks do
        // not stop the test, because a function returning a value cannot use ASSERT; callers
        // assert the pointer themselves.
        list = std::make_unique<frmDespachos>();
        list->show();
        list->cImprimir->click();
        auto *d = core::Window<frmRuta_Det4>(u"frmRuta_Det4"_s);
        EXPECT_TRUE(d && d->isVisible());
        EXPECT_FALSE(list->isEnabled());
        return d;
    }
    static QList<print::SentJob> jobs() { return print::Spooler::captured(); }
    static const print::TextItem *at(const print::Page &page, const QString &text)
    {
        const print::TextItem *t = page.findText(text);
        EXPECT_TRUE(t) << text.toStdString();
        return t;
    }
    // Positions such as 19.2 have no exact binary form, so they are compared within a small
    // tolerance. When the text is missing, at() has already recorded the failure and the position
    // checks are skipped.
    static void expectAt(const print::Page &page, const QString &text, double x, double y)
    {
        if (const print::TextItem *t = at(page, text)) {
            EXPECT_NEAR(t->x, x, 1e-4) << text.toStdString();
            EXPECT_NEAR(t->y, y, 1e-4) << text.toStdString();
        }
    }
    // Counts the texts that start in the column at `x` and have the prefix. The prefix keeps out
    // headings and rules, which begin in the same column as the rows.
    static int rowsAt(const print::Page &page, double x, const QString &prefix)
    {
        int n = 0;
        for (const print::TextItem *t : page.texts()) n += std::abs(t->x - x) < 1e-4 && t->text.startsWith(prefix);
        return n;
    }
    // The total is the packing-list pages plus one for the route sheet: one packing page gives "2
    // PAGINAS, 1 CON EL DESPACHO Y 1 DEL PACKING LIST".
    static QString pageCountLine(int packingPages)
    {
        return u"DEBIDO CERTIFICADO DE ANALISIS. EL LISTADO CONSTA DE "_s + QString::number(packingPages + 1)
               + u" PAGINAS, 1 CON EL DESPACHO Y "_s + QString::number(packingPages) + u" DEL PACKING LIST"_s;
    }
    // Stands in for what the dialog would supply, with the driver's code already padded to five
    // characters as in its combo box and the last member left empty.
    static RouteDocHeader header()
    {
        return {u"5"_s, u"15-Mar-2026"_s, u"CENTRO"_s, u"ABC   - JUAN PEREZ"_s, u"VAN123"_s, {}};
    }
    std::unique_ptr<frmDespachos> list;
};

TEST_F(RoutePrint, AnEmptyRoutePrintsBothDocumentsInTwoCopiesAndIsStoredWithItsPaddedCodes)
{
    fleet();
    route(5);
    // A second pending route shows that printing takes only route 5 off the list.
    route(6);
    frmRuta_Det4 *d = openPrintDialog();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->tNumero->text(), u"5"_s);
    // The driver's code is padded to five characters and the vehicle's to ten before the
    // separator, so "ABC" is followed by two blanks and then " - ".
    EXPECT_EQ(d->cPiloto->itemText(0), u"ABC   - JUAN PEREZ"_s);
    EXPECT_EQ(d->cVehiculo->itemText(0), u"VAN123     - TOYOTA               - 2019 - P-123ABC"_s);
    EXPECT_EQ(d->cPrinter->count(), print::InstalledPrinters().size());
    d->tIns1->setText(u"FRAGIL"_s);
    d->tIns3->setText(u"LLAMAR ANTES"_s);
    d->cImprimir->click();

    // The list is kept in a local because `doc` below refers into it; jobs() returns a fresh list
    // by value.
    const QList<print::SentJob> sent = jobs();
    ASSERT_EQ(sent.size(), 1);
    const print::Document &doc = sent.first().document;
    EXPECT_EQ(doc.title, u"DESPACHO 5"_s);
    EXPECT_EQ(doc.copies, 2);
    ASSERT_EQ(doc.pageCount(), 2);
    const print::Page &sheet = doc.pages[0], &packing = doc.pages[1];
    EXPECT_EQ(sheet.setup.orientation, QPageLayout::Landscape);
    EXPECT_EQ(packing.setup.orientation, QPageLayout::Portrait);
    expectAt(sheet, u"AGENCIA CENTRAL"_s, 1, 1);
    EXPECT_EQ(at(sheet, u"AGENCIA CENTRAL"_s)->font.size, 12);
    EXPECT_EQ(at(sheet, u"DESPACHO No."_s)->font.size, 7);
    expectAt(sheet, u": ABC   - JUAN PEREZ"_s, 2.7, 3.1);
    // Empty instruction boxes print as blanks between the typed ones.
    expectAt(sheet, u"FRAGIL  LLAMAR ANTES"_s, 2, 4.5);
    expectAt(sheet, u"BULTOS"_s, 25, 5.9);
    expectAt(sheet, QString(209, u'='), 1, 6.1);
    expectAt(sheet, u"TOTAL BULTOS:"_s, 22, 19.4);
    // Totals are printed with a blank on each side, so the expected text is " 0 " and not "0".
    expectAt(sheet, u" 0 "_s, 25, 19.4);
    expectAt(sheet, u"HOJA DE FACTURAS, CONTINUA EN PACKING LIST"_s, 1, 20);
    expectAt(packing, u"TOTAL BULTOS:"_s, 14, 22.3);
    expectAt(packing, u" 0 "_s, 17, 22.3);
    // A route without packing rows still gets one packing-list page, and the page count includes
    // it.
    expectAt(packing, pageCountLine(1), 1, 24.8);
    expectAt(packing, u"ABC   - JUAN PEREZ"_s, 1, 26.8);
    EXPECT_FALSE(packing.findText(u"SUB TOTAL BULTOS:"_s));

    EXPECT_EQ(value(u"SELECT ESTADO FROM DESPACHOS_ENC WHERE NUMERO = 5"_s).toString(), u"I"_s);
    // The codes are stored with their padding, five characters for the driver and ten for the
    // vehicle. Anything that compares them with the catalogues has to allow for the trailing
    // blanks.
    EXPECT_EQ(value(u"SELECT PILOTO FROM DESPACHOS_ENC WHERE NUMERO = 5"_s).toString(), u"ABC  "_s);
    EXPECT_EQ(value(u"SELECT VEHICULO FROM DESPACHOS_ENC WHERE NUMERO = 5"_s).toString(), u"VAN123    "_s);
    // The empty second instruction must be stored as an empty string: in standard SQL a NULL would
    // turn the whole concatenation into NULL.
    EXPECT_EQ(value(u"SELECT INS1 || '|' || INS2 || '|' || INS3 FROM DESPACHOS_ENC WHERE NUMERO = 5"_s).toString(),
              u"FRAGIL||LLAMAR ANTES"_s);
    EXPECT_FALSE(d->isVisible());
    EXPECT_TRUE(list->isEnabled());
    ASSERT_EQ(list->lData->topLevelItemCount(), 1);
    EXPECT_EQ(list->lData->topLevelItem(0)->text(0), u"6"_s);
    // The job's copies are its own.
    EXPECT_EQ(print::Printer().Copies, 1);
}

TEST_F(RoutePrint, TheRouteSheetKeepsEveryInvoiceOnItsOnePage)
{
    route(5);
    invoices(5, 44, 3);
    // The packing list is passed empty, so the document is the route sheet followed by a single
    // packing page without rows.
    PrintRouteDocuments(header(), RouteInvoices(db, u"MOV01A"_s, 5), {});
    // The document is copied, since jobs() returns a temporary list and a reference into it would
    // not outlive this statement.
    const print::Document doc = jobs().first().document;
    ASSERT_EQ(doc.pageCount(), 2);
    const print::Page &sheet = doc.pages[0];
    expectAt(sheet, u"001-1"_s, 1, 6.3);
    expectAt(sheet, u"001-43"_s, 1, 18.9);
    // Rows are 0.3 apart starting at 6.3, so the 44th lands at 6.3 + 43 x 0.3 = 19.2, just above
    // the totals line at 19.4.
    expectAt(sheet, u"001-44"_s, 1, 19.2);
    expectAt(sheet, fmt::ShortDateText(QDate(2026, 3, 10)), 2.5, 6.3);
    EXPECT_EQ(rowsAt(sheet, 1, u"001-"_s), 44);
    // 44 invoices of 3 packages each make 132.
    expectAt(sheet, u" 132 "_s, 25, 19.4);
}

TEST_F(RoutePrint, PackingListPagesBreakAfterEach54RowsWithTheRunningTotal)
{
    struct Case {
        const char *why;
        int products;
        int pages;
        int rowsOnLast;
    };
    // A full page always opens another one, even when no rows are left: 54 products need two
    // pages, and the second carries just the headings and the closing lines.
    const Case cases[] = {
        {"54 products fill the first page; the second has only the closing lines", 54, 2, 0},
        {"55 products put one row on the second page", 55, 2, 1},
        {"109 products: two full pages, the running total at each foot", 109, 3, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // The capture keeps the jobs of earlier cases, and jobs().first() has to be the one from
        // this case.
        print::Spooler::clear();
        QList<PackingRow> rows;
        for (int n = 1; n <= c.products; ++n) rows.append({u"Q"_s + QString::number(n), u"CAJA"_s, u"X"_s, Money(2)});
        PrintRouteDocuments(header(), {}, rows);
        const print::Document doc = jobs().first().document;
        ASSERT_EQ(doc.pageCount(), 1 + c.pages);
        for (int p = 1; p <= c.pages; ++p) {
            // Page 0 is the route sheet, so packing page p sits at index p.
            const print::Page &page = doc.pages[size_t(p)];
            EXPECT_EQ(page.setup.orientation, QPageLayout::Portrait);
            expectAt(page, u"CODIGO"_s, 1, 4.5);
            const bool last = p == c.pages;
            EXPECT_EQ(rowsAt(page, 1, u"Q"_s), last ? c.rowsOnLast : 54);
            if (!last) {
                expectAt(page, u"SUB TOTAL BULTOS:"_s, 14, 22.3);
                // The total runs on from page to page at 2 packages a row: 108 at the foot of the
                // first page and 216 at the second. With 109 products the last page then closes at
                // 218.
                expectAt(page, u" "_s + QString::number(2 * 54 * p) + u' ', 17, 22.3);
                // The 54th row of a page sits at 20.8, that is 53 steps of 0.3 below the first row
                // at 4.9.
                expectAt(page, u"Q"_s + QString::number(54 * p), 1, 20.8);
            } else {
                EXPECT_FALSE(page.findText(u"SUB TOTAL BULTOS:"_s));
                expectAt(page, u" "_s + QString::number(2 * c.products) + u' ', 17, 22.3);
                expectAt(page, pageCountLine(c.pages), 1, 24.8);
            }
        }
    }
}

TEST_F(RoutePrint, EmptyCataloguesLeaveNothingToPrint)
{
    route(5);
    frmRuta_Det4 *d = openPrintDialog();
    ASSERT_TRUE(d);
    // Both catalogues are empty but only the drivers are reported: they are checked first, and the
    // vehicles are not mentioned until a driver exists.
    ASSERT_EQ(Messages::shown().size(), 1);
    EXPECT_EQ(Messages::shown().first().text, u"NO EXISTEN PILOTOS EN EL CATALOGO PARA EFECTUAR RUTAS"_s);
    EXPECT_EQ(Messages::shown().first().icon, ui::Icon::Information);
    EXPECT_FALSE(d->cImprimir->isEnabled());
    d->close();

    exec(u"INSERT INTO PILOTOS(CODIGO, NOMBRE) VALUES('P1', 'PEDRO')"_s, {});
    Messages::clear();
    // Opening the dialog again reads the catalogues afresh into the same window, so `d` is still
    // valid and now holds the new driver.
    list->cImprimir->click();
    ASSERT_EQ(Messages::shown().size(), 1);
    EXPECT_EQ(Messages::shown().first().text, u"NO EXISTEN VEHICULOS EN EL CATALOGO PARA EFECTUAR RUTAS"_s);
    EXPECT_EQ(d->cPiloto->count(), 1);
    EXPECT_EQ(d->cVehiculo->count(), 0);
    EXPECT_FALSE(d->cImprimir->isEnabled());
    // Qt ignores click() on a disabled button, so no job can come out of this.
    d->cImprimir->click();
    EXPECT_TRUE(jobs().isEmpty());
}

TEST_F(RoutePrint, AFailureStoresNothingAndARouteClosedMeanwhileLeavesTheList)
{
    fleet();
    route(5);
    frmRuta_Det4 *d = openPrintDialog();
    ASSERT_TRUE(d);
    // A table name that cannot be one: the read fails before any page.
    ctx().AgencyMovHeaderTable = u"MOV01A;X"_s;
    d->cImprimir->click();
    EXPECT_TRUE(jobs().isEmpty());
    // Nothing may stay behind in the shared printer, or it would end up in the next job.
    EXPECT_TRUE(print::Printer().document().isEmpty());
    EXPECT_EQ(value(u"SELECT ESTADO FROM DESPACHOS_ENC WHERE NUMERO = 5"_s).toString(), u"P"_s);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(list->lData->topLevelItemCount(), 1);

    ctx().AgencyMovHeaderTable = u"MOV01A"_s;
    // Plays the part of another user who prints the route with a different driver while this
    // dialog is still open.
    db.exec(u"UPDATE DESPACHOS_ENC SET ESTADO = 'I', PILOTO = 'ZZ' WHERE NUMERO = 5"_s);
    Messages::clear();
    d->cImprimir->click();
    // The documents do go out this time; what is refused is storing the route, because it is no
    // longer pending.
    EXPECT_EQ(jobs().size(), 1);
    ASSERT_EQ(Messages::shown().size(), 1);
    EXPECT_EQ(Messages::shown().first().text, u"LA RUTA YA NO ESTA PENDIENTE"_s);
    // The driver stored by the other printing survives. Writing the dialog's own choice, "ABC",
    // over it would make the record disagree with the first printout.
    EXPECT_EQ(value(u"SELECT PILOTO FROM DESPACHOS_ENC WHERE NUMERO = 5"_s).toString(), u"ZZ"_s);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(list->lData->topLevelItemCount(), 0);
}

TEST_F(RoutePrint, AJobNoPrinterTakesIsDroppedAndTheRouteStaysOpen)
{
    fleet();
    route(5);
    frmRuta_Det4 *d = openPrintDialog();
    ASSERT_TRUE(d);
    // No printer at all, and no folder for the file that stands in for one.
    print::Spooler::stopCapture();
    test::NoPrinters none;
    // A plain file now occupies the folder's path, so the folder cannot be created there.
    QFile blocker(print::Spooler::fallbackFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Messages::clear();
    d->cImprimir->click();
    ASSERT_EQ(Messages::shown().size(), 1);
    EXPECT_EQ(Messages::shown().first().text, u"Hay un problema con la impresora, verifique e intente denuevo"_s);
    EXPECT_EQ(Messages::shown().first().icon, ui::Icon::Information);
    EXPECT_TRUE(print::Printer().document().isEmpty());
    EXPECT_EQ(value(u"SELECT ESTADO FROM DESPACHOS_ENC WHERE NUMERO = 5"_s).toString(), u"P"_s);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(list->lData->topLevelItemCount(), 1);
    blocker.remove();
}

// Starts from routes already stored as printed and works through the reprint window, which takes a
// typed number and a tick box for each document.
class RouteReprint : public RoutePrint {
protected:
    frmRuta_ReImp &window()
    {
        auto *w = core::Window<frmRuta_ReImp>(u"frmRuta_ReImp"_s);
        w->show();
        return *w;
    }
    /// Route 5 printed with driver ABC, vehicle VAN123 and instructions.
    void printed(int invoiceCount, int productCount)
    {
        // Writes by hand what a first printing leaves behind: state "I", the padded driver and
        // vehicle codes and the five instructions. The catalogues are filled too, since the sheet
        // shows the driver's name.
        fleet();
        route(5, "I");
        db.exec(u"UPDATE DESPACHOS_ENC SET PILOTO = 'ABC  ', VEHICULO = 'VAN123    ', INS1 = 'I1', INS2 = 'I2', "
                "INS3 = 'I3', INS4 = 'I4', INS5 = 'I5' WHERE NUMERO = 5"_s);
        invoices(5, invoiceCount);
        products(5, productCount);
    }
    // Sets both boxes on each call so that nothing carries over from the previous one, and returns
    // the last message, or an empty string if there was none. Captured jobs are left alone;
    // callers that count them clear the spooler first.
    QString reprint(const QString &number, bool sheet = true, bool packing = true)
    {
        frmRuta_ReImp &w = window();
        w.tNumero->setText(number);
        w.chkFacturas->setChecked(sheet);
        w.chkPList->setChecked(packing);
        Messages::clear();
        w.btImprimir->click();
        return Messages::shown().isEmpty() ? QString() : Messages::shown().last().text;
    }
};

TEST_F(RouteReprint, OnlyAPrintedRouteIsFound)
{
    printed(1, 1);
    route(7);  // filled but never printed: no driver stored
    exec(u"INSERT INTO DESPACHOS_DET(NUMERO, FACTURA, BULTOS) VALUES(7, '001-1', 1)"_s, {});
    EXPECT_TRUE(window().chkFacturas->isChecked());
    EXPECT_TRUE(window().chkPList->isChecked());
    // The letter and the dash are dropped as they are typed, which turns "1a-2.5" into "12.5".
    QTest::keyClicks(window().tNumero, u"1a-2.5"_s);  // digits and points only
    EXPECT_EQ(window().tNumero->text(), u"12.5"_s);
    // The number is compared by value, so "5.0" finds route 5. An empty box, the malformed "1..2"
    // and the unprinted route 7 all get the same answer as a number that does not exist.
    const std::pair<const char *, const char *> cases[] = {
        {"7", "NUMERO DE DESPACHO NO EXISTE"},  {"12.5", "NUMERO DE DESPACHO NO EXISTE"},
        {"", "NUMERO DE DESPACHO NO EXISTE"},   {"1..2", "NUMERO DE DESPACHO NO EXISTE"},
        {"99", "NUMERO DE DESPACHO NO EXISTE"}, {"5.0", "REIMPRESION ENVIADA A IMPRESORA SELECCIONADA"},
    };
    for (const auto &[typed, message] : cases) {
        SCOPED_TRACE(typed);
        print::Spooler::clear();
        EXPECT_EQ(reprint(QString::fromLatin1(typed)), QString::fromLatin1(message));
        // Only the success message begins with "R", so its first letter tells whether a job is
        // expected.
        EXPECT_EQ(jobs().size(), message[0] == 'R' ? 1 : 0);
    }
    EXPECT_EQ(Messages::shown().last().title, u"REIMPRESION"_s);
    EXPECT_EQ(reprint(u"5"_s, false, false), u"SELECCIONE AL MENOS UN DOCUMENTO A IMPRIMIR"_s);
    EXPECT_EQ(value(u"SELECT ESTADO FROM DESPACHOS_ENC WHERE NUMERO = 7"_s).toString(), u"P"_s);
}

TEST_F(RouteReprint, TheSheetPagesEvery45InvoicesFromWhatTheRouteStores)
{
    // One invoice more than a sheet page holds, so the last one moves to a second page.
    printed(46, 2);
    EXPECT_EQ(reprint(u"5"_s), u"REIMPRESION ENVIADA A IMPRESORA SELECCIONADA"_s);
    const print::Document doc = jobs().first().document;
    EXPECT_EQ(doc.copies, 1);
    // Two pages of route sheet and one of packing list.
    ASSERT_EQ(doc.pageCount(), 3);
    const print::Page &first = doc.pages[0], &second = doc.pages[1], &packing = doc.pages[2];
    EXPECT_EQ(second.setup.orientation, QPageLayout::Landscape);
    expectAt(first, u": 15-Mar-2026"_s, 2.7, 2.3);
    expectAt(first, u": ABC   - JUAN PEREZ"_s, 2.7, 3.1);
    expectAt(first, u": VAN123    "_s, 2.7, 3.5);
    expectAt(first, u"I1 I2 I3"_s, 2, 4.5);
    expectAt(first, u"I4 I5"_s, 2, 4.9);
    expectAt(first, u"BULTOS"_s, 25, 5.7);
    expectAt(first, u"10-Mar-2026"_s, 2.5, 6.3);
    // The 45th row lies at 6.3 + 44 x 0.3 = 19.5, below the height where the last page prints its
    // totals. The totals are therefore missing here and appear on the second page.
    expectAt(first, u"001-45"_s, 1, 19.5);
    expectAt(first, QString(209, u'='), 1, 6.1);
    EXPECT_EQ(rowsAt(first, 1, QString(209, u'=')), 2);
    EXPECT_FALSE(first.findText(u"TOTAL BULTOS:"_s));
    EXPECT_EQ(at(second, u"AGENCIA CENTRAL"_s)->font.size, 7);
    // Rows on a continuation page begin at 6.4, not at 6.3 as on the first.
    expectAt(second, u"001-46"_s, 1, 6.4);
    // The total covers the whole route and not just this page: 46 invoices of 2 packages make 92.
    expectAt(second, u" 92 "_s, 25, 19.4);
    expectAt(second, u"HOJA DE FACTURAS, CONTINUA EN PACKING LIST"_s, 1, 20);
    EXPECT_EQ(packing.setup.orientation, QPageLayout::Portrait);
    expectAt(packing, pageCountLine(1), 1, 24.8);
    expectAt(packing, u"ABC   - JUAN PEREZ"_s, 1, 26.8);

    // 45 invoices: the first page ends with its rule at 20.3; the second has
    // the header and the closing lines only.
    db.exec(u"DELETE FROM DESPACHOS_DET WHERE FACTURA = '001-46'"_s);
    print::Spooler::clear();
    reprint(u"5"_s, true, false);
    const print::Document only = jobs().first().document;
    ASSERT_EQ(only.pageCount(), 2);
    bool ruleAt203 = false;
    // The same rule is printed more than once on the page and findText returns a single item, so
    // the texts are searched one by one for the rule at this height.
    for (const print::TextItem *t : only.pages[0].texts())
        ruleAt203 |= t->text == QString(209, u'=') && std::abs(t->y - 20.3) < 1e-4;
    EXPECT_TRUE(ruleAt203);
    EXPECT_EQ(rowsAt(only.pages[1], 1, u"001-"_s), 0);
    expectAt(only.pages[1], u"TOTAL BULTOS:"_s, 22, 19.4);
    // The line announcing the packing list is left out when the sheet is printed alone.
    EXPECT_FALSE(only.pages[1].findText(u"HOJA DE FACTURAS, CONTINUA EN PACKING LIST"_s));
}

TEST_F(RouteReprint, ThePackingListAloneStartsTheJobInPortrait)
{
    printed(3, 2);
    reprint(u"5"_s, false, true);
    const print::Document doc = jobs().first().document;
    ASSERT_EQ(doc.pageCount(), 1);
    // With no landscape sheet ahead of it, the packing list has to set portrait for the very first
    // page of the job.
    EXPECT_EQ(doc.pages[0].setup.orientation, QPageLayout::Portrait);
    expectAt(doc.pages[0], pageCountLine(1), 1, 24.8);
    expectAt(doc.pages[0], u"A02"_s, 1, 5.2);
}

using RoutePrintOnPaper = test::PrintQueueTest<RoutePrint>;

TEST_F(RoutePrintOnPaper, TheJobComesOutOfTheQueueInTwoCopies)
{
    fleet();
    route(5);
    invoices(5, 2);
    products(5, 3);
    frmRuta_Det4 *d = openPrintDialog();
    ASSERT_TRUE(d);
    // The queue is picked by name in the dialog, so this also checks that the user's choice
    // reaches the job.
    d->cPrinter->setCurrentText(test::PrintQueues::kDefaultQueue);
    d->cImprimir->click();
    // The job is looked up by the document title, which the route number makes up.
    const auto job = queues->printed(u"DESPACHO 5"_s);
    ASSERT_TRUE(job);
    EXPECT_EQ(job->queue, test::PrintQueues::kDefaultQueue);
    const QString text = job->text();
    EXPECT_TRUE(text.contains(u"HOJA DE FACTURAS, CONTINUA EN PACKING LIST"_s));
    EXPECT_TRUE(text.contains(u"CONSTA DE 2 PAGINAS, 1 CON EL DESPACHO Y 1 DEL PACKING LIST"_s));
    // Two copies of the route sheet and the packing-list page.
    EXPECT_EQ(job->pageCount(), 4);
    EXPECT_EQ(value(u"SELECT ESTADO FROM DESPACHOS_ENC WHERE NUMERO = 5"_s).toString(), u"I"_s);
}

// Printed and stored together: the route is marked printed only when the
// queue took its documents; a mark that fails sends nothing.
TEST_F(RoutePrintOnPaper, ARefusedJobLeavesTheRouteOpenAndAFailedMarkSendsNoJob)
{
    fleet();
    route(5);
    invoices(5, 1);
    products(5, 1);
    frmRuta_Det4 *d = openPrintDialog();
    ASSERT_TRUE(d);
    d->cPrinter->setCurrentText(test::PrintQueues::kInvoiceQueue);
    Messages::clear();
    {
        // The queue refuses jobs only within this block. Afterwards it accepts them again, so the
        // second attempt can fail only because of the mark.
        const test::RefusingQueue refusing(test::PrintQueues::kInvoiceQueue);
        d->cImprimir->click();
    }
    ASSERT_EQ(Messages::shown().size(), 1);
    EXPECT_EQ(Messages::shown().first().text, u"Hay un problema con la impresora, verifique e intente denuevo"_s);
    EXPECT_EQ(queues->jobsSent(), 0);
    EXPECT_EQ(value(u"SELECT ESTADO FROM DESPACHOS_ENC WHERE NUMERO = 5"_s).toString(), u"P"_s);
    EXPECT_TRUE(d->isVisible());

    // The mark cannot be written (a column gone): no job goes out.
    db.exec(u"ALTER TABLE DESPACHOS_ENC RENAME COLUMN INS5 TO INS5X"_s);
    Messages::clear();
    d->cImprimir->click();
    ASSERT_EQ(Messages::shown().size(), 1);
    EXPECT_EQ(Messages::shown().first().informative, u"NO SE PUDO GUARDAR LA RUTA COMO IMPRESA"_s);
    // No job was sent, so the mark is attempted before the queue is given anything. In the refused
    // case above the route stayed "P", so a mark whose job fails does not last.
    EXPECT_EQ(queues->jobsSent(), 0);
    EXPECT_TRUE(print::Printer().document().isEmpty()) << "the composed job was dropped";
    EXPECT_EQ(value(u"SELECT ESTADO FROM DESPACHOS_ENC WHERE NUMERO = 5"_s).toString(), u"P"_s);
    EXPECT_TRUE(d->isVisible());
}

TEST_F(RoutePrint, FromTheMainMenuPrintReprintAndInquire)
{
    fleet();
    route(5);
    invoices(5, 1);
    // invoices() leaves the client and the document type unset, and the inquiry selects on both.
    db.exec(u"UPDATE MOV01A SET CLIENTE = 'C1', TIPOTRAN = 'A'"_s);
    ctx().SessionUserCode = core::MakerLoginCode().toLower();
    core::frmMenu &menu = core::MainMenuWindow();
    menu.show();
    // Runs a menu entry and finds the window it opened by its registered name. The menu hides
    // while that window is open and returns when it closes, which each step below checks before
    // the next entry is run.
    const auto open = [&](const char *entry, const char *window) {
        menu.runEntry(QString::fromLatin1(entry));
        ui::Form *w = core::RegisteredWindow(QString::fromLatin1(window));
        EXPECT_TRUE(w && w->isVisible()) << entry;
        EXPECT_FALSE(menu.isVisible()) << entry;
        return w;
    };

    auto *routes = static_cast<frmDespachos *>(open("mnDespachos(1)", "frmDespachos"));
    ASSERT_TRUE(routes);
    routes->cImprimir->click();
    auto *print = core::Window<frmRuta_Det4>(u"frmRuta_Det4"_s);
    ASSERT_TRUE(print);
    // The later steps depend on this printing: it stores the driver and the printed state that the
    // reprint and the inquiry read.
    print->cImprimir->click();
    EXPECT_EQ(jobs().size(), 1);
    EXPECT_EQ(routes->lData->topLevelItemCount(), 0);
    routes->close();
    EXPECT_TRUE(menu.isVisible());

    auto *reprint = qobject_cast<frmRuta_ReImp *>(open("mnDespachos(3)", "frmRuta_ReImp"));
    ASSERT_TRUE(reprint);
    reprint->tNumero->setText(u"5"_s);
    reprint->btImprimir->click();
    // The capture is not cleared in between, so this counts the first printing and the reprint
    // together.
    EXPECT_EQ(jobs().size(), 2);
    EXPECT_EQ(Messages::texts().last(), u"REIMPRESION ENVIADA A IMPRESORA SELECCIONADA"_s);
    reprint->close();
    EXPECT_TRUE(menu.isVisible());

    auto *inquiry = qobject_cast<frmDes_Consultas *>(open("rptDespachos(3)", "frmDes_Consultas"));
    ASSERT_TRUE(inquiry);
    inquiry->tCliente->setText(u"C1"_s);
    inquiry->btBuscar->click();
    ASSERT_EQ(inquiry->lvData->topLevelItemCount(), 1);
    inquiry->ShowInvoice(inquiry->lvData->topLevelItem(0));
    EXPECT_EQ(inquiry->lDespacho->text(), u"5 - 15-Mar-2026 - CENTRO"_s);
    // The driver was stored by the printing step, so the name here closes the chain from print
    // dialog to inquiry.
    EXPECT_EQ(inquiry->lPiloto->text(), u"JUAN PEREZ"_s);
    inquiry->btRegresar->click();
    EXPECT_TRUE(menu.isVisible());
}

}  // namespace
