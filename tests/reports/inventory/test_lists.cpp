// The plain listings of the inventory and sales reports: the price list, the
// daily sales per product, the clients of one seller and the cash cut.
#include "core/workcontext.h"
#include "platform/reports/preview.h"
#include "reports/inventory/cashcut.h"
#include "reports/inventory/dailysales.h"
#include "reports/inventory/pricelist.h"
#include "reports/inventory/register.h"
#include "reports/inventory/sellerclients.h"
#include "tests/reports/inventory/agency_fixture.h"
#include "tests/support/reportwindows.h"
#include "tests/support/widgets.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

using namespace tv;
using namespace Qt::StringLiterals;
using core::ctx;
using ui::Messages;
namespace ir = tv::inventory_reports;

namespace {

// Exercises four listing windows from the menu entry to the printed text, each against a few rows
// chosen so that a wrong filter or order changes the result. Listings seeds three articles in two
// departments and fixes the work date; DailySales and CashCut extend it with the movements their
// reports read. A typical test opens a window by its registered name, sets its fields, clicks
// btImprimir, then looks either for a message and no report or for text in the preview or in a
// saved PDF. Messages pile up during a test, so they are cleared before a second check.
class Listings : public test::AgencyReportTest {
protected:
    void SetUp() override
    {
        AgencyReportTest::SetUp();
        // Fixes the day that the price list prints and the cash cut starts on, so the results do
        // not depend on the clock.
        ctx().WorkDate = QDate(2024, 3, 5);
        exec("INSERT INTO DEPARTAMENTOS(CODIGO, NOMBRE) VALUES('D1', 'BEBIDAS')");
        exec("INSERT INTO DEPARTAMENTOS(CODIGO, NOMBRE) VALUES('D2', 'SNACKS')");
        // By department B1 (D1) comes before A1 and A2 (D2); A2 is inactive.
        article("A1", "PAPAS", "D2", 5.5, 1);
        // The negative price is there to check how the price list prints it.
        article("A2", "MANI", "D2", -1, 0);
        article("B1", "AGUA", "D1", 3, 1);
        ir::RegisterInventoryReportWindows();
    }
    // Adds one article. The unit is always UND, since no test varies it.
    void article(const char *code, const char *name, const char *dept, double price, int active)
    {
        db.prepare(u"INSERT INTO ARTICULOS(CODIGO, DESCRIPCION, DEPARTAMENTO, MEDIDA, PREVENTA, ACTIVO) "
                   "VALUES(?, ?, ?, 'UND', ?, ?)"_s)
            .add(QString::fromLatin1(code))
            .add(QString::fromLatin1(name))
            .add(QString::fromLatin1(dept))
            .add(price)
            .add(active)
            .exec();
    }
    // Only shortens the call; the window must have been registered under this name, as SetUp does.
    template <class W>
    static W &open(const char *name)
    {
        return test::openRegistered<W>(name);
    }
    // Saves under the test database's folder and returns the text read back from the PDF.
    QString pdfText(reports::Report *r, const QString &file)
    {
        return test::pdfText(r, QDir(tdb->folder()).filePath(file));
    }
};

TEST_F(Listings, MenuItemsOpenTheirWindows)
{
    // Four entries of the same menu, told apart by their index.
    test::ExpectMenuOpens({{"mnReportes(2)", "frmListPre"},
                           {"mnReportes(6)", "frmVenxClie"},
                           {"mnReportes(8)", "frmCoCaja"},
                           {"mnReportes(9)", "frmMovDia"}});
}

// ---- Price list.

TEST_F(Listings, PriceListByDefaultRangeListsTheWholeCatalogueByDepartment)
{
    // With nothing typed, the range runs from the lowest to the highest code in the catalogue.
    auto &w = open<ir::frmListPre>("frmListPre");
    EXPECT_EQ(w.mDel->text(), u"A1"_s);
    EXPECT_EQ(w.mAl->text(), u"B1"_s);
    w.btImprimir->click();
    ASSERT_TRUE(w.report());
    EXPECT_FALSE(w.isEnabled());  // while the preview is open
    EXPECT_EQ(w.report()->layout().title, u"Litsado de Precios"_s);
    // Joined into one string, so a check can look for part of a printed line and compare
    // positions.
    const QString text = test::printedLines(w.report()).join(u'|');
    for (const QString &s : {u"AGENCIA CENTRAL"_s, u"LISTADO DE PRECIOS"_s, u"DEL CODIGO: A1"_s, u"AL  CODIGO: B1"_s,
                             u"DE FECHA : 5 DE MARZO DE 2024"_s, u"Pagina #"_s, u"1 - 1"_s})
        EXPECT_TRUE(text.contains(s)) << s.toStdString() << " in " << text.toStdString();
    // Department order, then code; the inactive article too; negative prices in parentheses.
    const qsizetype agua = text.indexOf(u"AGUA"_s), papas = text.indexOf(u"PAPAS"_s), mani = text.indexOf(u"MANI"_s);
    // By code alone AGUA (B1) would come last. Testing agua against 0 is enough, since the two
    // comparisons then force the others to have been found as well.
    EXPECT_TRUE(agua >= 0 && agua < papas && papas < mani) << text.toStdString();
    EXPECT_TRUE(text.contains(u"(1.00)"_s)) << text.toStdString();
    const QString pdf = pdfText(w.report(), u"precios.pdf"_s);
    // Checks that code, name, unit and price share one row, which the joined preview text cannot
    // show.
    EXPECT_TRUE(pdf.contains(QRegularExpression(u"A1 +PAPAS +UND +5\\.50"_s))) << pdf.toStdString();
    // The window is usable again only once the preview is gone.
    test::closeReport(w.report());
    EXPECT_TRUE(w.isEnabled());
}

TEST_F(Listings, PriceListRefusesEmptySelectionsAndUnknownDepartments)
{
    auto &w = open<ir::frmListPre>("frmListPre");
    // B1 to A1 is a reversed range, so it selects no article and the window answers with a message
    // instead of an empty report.
    w.mDel->setText(u"B1"_s);
    w.mAl->setText(u"A1"_s);
    w.btImprimir->click();
    EXPECT_EQ(Messages::texts(), QStringList{u"No hay datos para efectuar reporte"_s});
    EXPECT_FALSE(w.report());
    // texts() returns all messages since the last clear, so without this the first one would still
    // be in the list below.
    Messages::clear();
    // In department mode an unknown code gets its own message, different from the one for a
    // selection without rows.
    w.oDepto->setChecked(true);
    w.mDepto->setText(u"XX"_s);
    w.btImprimir->click();
    EXPECT_EQ(Messages::texts(), QStringList{u"El Departamento no existe"_s});
    EXPECT_FALSE(w.report());
}

TEST_F(Listings, PriceListByTypedDepartmentShowsItsNameAndKeepsIt)
{
    auto &w = open<ir::frmListPre>("frmListPre");
    w.oDepto->setChecked(true);
    // The code range does not apply in department mode, so its first box is switched off.
    EXPECT_FALSE(w.mDel->isEnabled());
    w.mDepto->setText(u"D1"_s);
    // Printed straight after setting the code, with no key pressed and no move to another box; the
    // name must be filled in all the same.
    w.btImprimir->click();
    ASSERT_TRUE(w.report());
    EXPECT_EQ(w.tDepto->text(), u"BEBIDAS"_s);
    const QString text = test::printedLines(w.report()).join(u'|');
    EXPECT_TRUE(text.contains(u"DEL DEPARTAMENTO"_s));
    EXPECT_TRUE(text.contains(u"D1 - BEBIDAS"_s)) << text.toStdString();
    // PAPAS belongs to D2, so finding it would mean the department filter was not applied.
    EXPECT_FALSE(text.contains(u"PAPAS"_s));
    // The open preview keeps the window disabled, and the next click would do nothing.
    test::closeReport(w.report());
    w.oCodigo->setChecked(true);
    w.btImprimir->click();
    ASSERT_TRUE(w.report());
    // Going back to the code range does not wipe the department's name.
    EXPECT_EQ(w.tDepto->text(), u"BEBIDAS"_s);
}

// ---- Daily sales per product.

class DailySales : public Listings {
protected:
    // Adds the cases that daily sales must tell apart: codes with a shared ending, an article that
    // never moved, and a document type that is not an invoice.
    void SetUp() override
    {
        Listings::SetUp();
        article("X101", "GALLETA", "D1", 1, 1);
        // The underscore is a real character of this code, though it is a wildcard in an SQL LIKE
        // pattern.
        article("X1_", "RARO", "D1", 1, 1);
        article("Z9", "SIN VENTA", "D1", 1, 0);
        exec("INSERT INTO TRANSACCIONES(CODIGO, NOMBRE, TIPO_A) VALUES('001', 'FACTURA', 'F')");
        exec("INSERT INTO TRANSACCIONES(CODIGO, NOMBRE, TIPO_A) VALUES('010', 'TRASLADO', 'T')");
        // The first and the third line sit on the edges of the range, the first minute of 1 March
        // and the last of 3 March.
        line("001", "A1", "PAPAS", 3, {2024, 3, 1}, {0, 0});
        line("001", "A1", "PAPAS GRANDES", 2, {2024, 3, 2}, {12, 0});  // a second description
        line("001", "B1", "AGUA", 10, {2024, 3, 3}, {23, 59});
        line("001", "B1", "AGUA", 100, {2024, 3, 3}, {23, 59, 30});  // after the last minute
        line("001", "X101", "GALLETA", 1, {2024, 3, 2}, {9, 0});
        line("001", "X1_", "RARO", 4, {2024, 3, 2}, {9, 0});
        line("010", "A2", "MANI", 50, {2024, 3, 2}, {9, 0});  // not an invoice type
    }
    // Movement id and document number are the same for all lines, because these tests vary just
    // type, article, quantity and time.
    void line(const char *type, const char *code, const char *name, int qty, QDate day, QTime time)
    {
        db.prepare(u"INSERT INTO MOV01B(MOVID, TRANSACCION, NUMERO, FECHA, CODIGO, ARTICULO, CANTIDAD) "
                   "VALUES('M', ?, 1, ?, ?, ?, ?)"_s)
            .add(QString::fromLatin1(type))
            .add(QDateTime(day, time))
            .add(QString::fromLatin1(code))
            .add(QString::fromLatin1(name))
            .add(qty)
            .exec();
    }
    // Three days and a code range, A to ZZ, wide enough for all seeded articles, so the order and
    // the ending alone decide what is left out.
    static ir::DailySalesCriteria march(int order, const QString &ending = {})
    {
        ir::DailySalesCriteria c;
        c.from = {2024, 3, 1};
        c.to = {2024, 3, 3};
        c.codeFrom = u"A"_s;
        c.codeTo = u"ZZ"_s;
        c.ending = ending;
        c.order = order;
        return c;
    }
    // Turns each result row into "code name total", so order, grouping and sums are compared in
    // one step.
    QStringList rows(const ir::DailySalesCriteria &c)
    {
        const reports::RowSet r = ir::DailySalesRows(db, u"MOV01B"_s, c);
        QStringList out;
        for (int i = 0; i < r.rowCount(); ++i)
            out << r.value(i, u"CODIGO"_s).toString() + u' ' + r.value(i, u"ARTICULO"_s).toString() + u' '
                       + QString::number(r.value(i, u"TOTAL"_s).toDouble());
        return out;
    }
};

// Order 1 goes by description, 2 starts with the largest quantity, 3 with the smallest, and 4
// lists the articles without sales.
TEST_F(DailySales, OrdersCountOnlyInvoiceLinesOfTheWholeDays)
{
    EXPECT_EQ(rows(march(1)), (QStringList{u"B1 AGUA 10"_s, u"X101 GALLETA 1"_s, u"A1 PAPAS 3"_s,
                                           u"A1 PAPAS GRANDES 2"_s, u"X1_ RARO 4"_s}));
    EXPECT_EQ(rows(march(2)).first(), u"B1 AGUA 10"_s);
    EXPECT_EQ(rows(march(3)).first(), u"X101 GALLETA 1"_s);
    // A2 did move 50 units, but on a transfer, so it counts as unsold. Z9 is inactive and is
    // listed too.
    EXPECT_EQ(rows(march(4)), (QStringList{u"A2 MANI 0"_s, u"Z9 SIN VENTA 0"_s}));
}

TEST_F(DailySales, EndingMatchesTheCodesThatEndInExactlyIt)
{
    // " 1 " is trimmed to 1 and finds the three codes ending in it. "%" must be taken literally:
    // as a wildcard it would match all codes, but none ends in that character.
    struct Case {
        QString ending;
        QStringList codes;
    } cases[] = {{u"01"_s, {u"X101 GALLETA 1"_s}},
                 {u"1_"_s, {u"X1_ RARO 4"_s}},
                 {u" 1 "_s, {u"B1 AGUA 10"_s, u"X101 GALLETA 1"_s, u"A1 PAPAS 3"_s, u"A1 PAPAS GRANDES 2"_s}},
                 {u"%"_s, {}}};
    for (const Case &c : cases) EXPECT_EQ(rows(march(1, c.ending)), c.codes) << c.ending.toStdString();
}

TEST_F(DailySales, WindowPrintsTheChosenOrderOrSaysThereIsNothing)
{
    auto &w = open<ir::frmMovDia>("frmMovDia");
    // One entry for each of the four orders.
    EXPECT_EQ(w.cOrden->count(), 4);
    w.cDel->setDate({2024, 3, 1});
    w.cAl->setDate({2024, 3, 3});
    w.btImprimir->click();  // empty code boxes select nothing
    EXPECT_EQ(Messages::texts(), QStringList{u"No hay movimientos en ese rango de fechas"_s});
    EXPECT_FALSE(w.report());
    w.cCodDel->setText(u"A"_s);
    w.cCodAl->setText(u"ZZ"_s);
    // The index starts at 0, so 3 is the fourth order, the articles not sold.
    w.cOrden->setCurrentIndex(3);
    w.btImprimir->click();
    ASSERT_TRUE(w.report());
    // This window is not blocked by its preview, unlike the price list.
    EXPECT_TRUE(w.isEnabled());
    const QString text = test::printedLines(w.report()).join(u'|');
    for (const QString &s :
         {u"REPORTE DE VENTAS POR DIA POR PRODUCTO"_s, u"FECHAS INICIAL: 01-mar-2024 FECHA FINAL: 03-mar-2024"_s,
          u"ORDEN: 4.- ARTICULOS NO VENDIDOS"_s, u"SIN VENTA"_s})
        EXPECT_TRUE(text.contains(s, Qt::CaseInsensitive)) << s.toStdString() << " in " << text.toStdString();
    // Articles without sales add up to nothing, so the total is 0.00 even though rows are listed.
    const QString pdf = pdfText(w.report(), u"ventas.pdf"_s);
    EXPECT_TRUE(pdf.contains(QRegularExpression(u"TOTAL UNIDADES +0\\.00"_s))) << pdf.toStdString();
}

// ---- Clients of one seller.

TEST_F(Listings, SellerListPadsTheCodeAndFindsItsClients)
{
    // Seller 7 has two clients, entered in reverse order, and V2 has none. C3 belongs to V3, which
    // is not in the sellers' table.
    exec("INSERT INTO VENDEDORES(CODIGO, NOMBRE) VALUES('7', 'SIETE')");
    exec("INSERT INTO VENDEDORES(CODIGO, NOMBRE) VALUES('V2', 'SIN CLIENTES')");
    exec("INSERT INTO CLIENTES(CODIGO, NOMBRE, VENDEDOR) VALUES('C2', 'ZETA', '7')");
    exec("INSERT INTO CLIENTES(CODIGO, NOMBRE, VENDEDOR) VALUES('C1', 'ALFA', '7')");
    exec("INSERT INTO CLIENTES(CODIGO, NOMBRE, VENDEDOR) VALUES('C3', 'OTRO', 'V3')");
    auto &w = open<ir::frmVenxClie>("frmVenxClie");
    ASSERT_EQ(w.cbVendedor->count(), 2);
    // The code is padded to six characters before the dash. The clients are stored under the bare
    // 7, so the padding must come off before they are looked up.
    EXPECT_EQ(w.cbVendedor->currentText(), u"7     - SIETE"_s);
    w.btImprimir->click();
    ASSERT_TRUE(w.report());
    EXPECT_EQ(w.report()->layout().title, u"DataReport1"_s);
    const QStringList lines = test::printedLines(w.report());
    const QString text = lines.join(u'|');
    EXPECT_TRUE(text.contains(u"VENDEDOR: 7     - SIETE"_s)) << text.toStdString();
    // ALFA was inserted after ZETA, so the report sorts the clients itself.
    EXPECT_LT(text.indexOf(u"ALFA"_s), text.indexOf(u"ZETA"_s));
    EXPECT_FALSE(text.contains(u"OTRO"_s));
    // V2 has no clients, so a message comes up. The first preview is still open, which shows that
    // the window goes on working beside it.
    w.cbVendedor->setCurrentIndex(1);
    w.btImprimir->click();
    EXPECT_EQ(Messages::texts(), QStringList{u"No hay clientes relacionados a este vendedor"_s});
}

// ---- Cash cut.

class CashCut : public Listings {
protected:
    // Two document types of TIPO 1 and one of TIPO 2, with 002 inserted before 001 so that the
    // order of the choices can be checked.
    void SetUp() override
    {
        Listings::SetUp();
        exec("INSERT INTO TRANSACCIONES(CODIGO, NOMBRE, TIPO) VALUES('002', 'FACTURA CONTADO', 1)");
        exec("INSERT INTO TRANSACCIONES(CODIGO, NOMBRE, TIPO) VALUES('001', 'ENVIO', 1)");
        exec("INSERT INTO TRANSACCIONES(CODIGO, NOMBRE, TIPO) VALUES('050', 'ENTRADA', 2)");
        // Payment kinds 1, 2 and 4 each get one cash document on the work date. Kind 3 appears
        // just on the credit document, which leaves its column at zero.
        header(1, 1, 1, {15, 30}, 100);
        header(2, 2, 1, {9, 0}, 20);
        header(3, 4, 1, {10, 0}, 7);
        header(4, 3, 2, {10, 0}, 900);   // credit
        header(5, 1, 1, {0, 0}, 55, 1);  // the next day
    }
    // Writes one header of type 002, so type 001 has no movements. dayAfter moves the date on from
    // 5 March, and the movement id follows the number.
    void header(int number, int pago, int contcred, QTime time, int valor, int dayAfter = 0)
    {
        db.prepare(u"INSERT INTO MOV01A(TRANSACCION, NUMERO, FECHA, PAGO, CONTCRED, VALOR, MOVID) "
                   "VALUES('002', ?, ?, ?, ?, ?, ?)"_s)
            .add(number)
            .add(QDateTime(QDate(2024, 3, 5).addDays(dayAfter), time))
            .add(pago)
            .add(contcred)
            .add(valor)
            .add(QString(u"M"_s + QString::number(number)))
            .exec();
    }
};

TEST_F(CashCut, SplitsEachCashDocumentByItsPaymentKind)
{
    auto &w = open<ir::frmCoCaja>("frmCoCaja");
    // Starts at the work date set in Listings.
    EXPECT_EQ(w.mFecha->date(), QDate(2024, 3, 5));
    // The type with TIPO 2 is left out, and the others are sorted by code.
    EXPECT_EQ(w.cDocs->count(), 2);
    EXPECT_EQ(w.cDocs->currentText(), u"001-ENVIO"_s);
    // 001 is selected at first and has no documents, so this click must end in a message.
    w.btImprimir->click();
    EXPECT_EQ(Messages::shown().size(), 1);
    EXPECT_EQ(Messages::shown().front().text, u"No hay movimientos en este dia"_s);
    EXPECT_EQ(Messages::shown().front().title, u"CORTE DE CAJA"_s);
    w.cDocs->setCurrentIndex(1);
    w.btImprimir->click();
    ASSERT_TRUE(w.report());
    EXPECT_TRUE(w.isEnabled());
    const QString pdf = pdfText(w.report(), u"caja.pdf"_s);
    EXPECT_TRUE(pdf.contains(u"REPORTE DE CORTE DE CAJA DEL DIA:"_s)) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(u"5 de Marzo de 2024"_s)) << pdf.toStdString();
    // The pattern starts at a line break so that the 1 is the document number and not the end of
    // some other figure.
    EXPECT_TRUE(pdf.contains(QRegularExpression(u"\\n *1 +100\\.00 +0\\.00 +0\\.00 +100\\.00"_s))) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QRegularExpression(u"\\n *2 +0\\.00 +20\\.00 +0\\.00 +20\\.00"_s))) << pdf.toStdString();
    // Kind 4 has no column of its own: its 7.00 shows only in the row's total.
    EXPECT_TRUE(pdf.contains(QRegularExpression(u"\\n *3 +0\\.00 +0\\.00 +0\\.00 +7\\.00"_s))) << pdf.toStdString();
    // Neither the credit document nor the one at midnight of the next day may be counted.
    EXPECT_FALSE(pdf.contains(u"900.00"_s));
    EXPECT_FALSE(pdf.contains(u"55.00"_s));
    // The columns add up to 120.00, but the total is 100 + 20 + 7 = 127.00, because it includes
    // the document of kind 4.
    EXPECT_TRUE(pdf.contains(QRegularExpression(u"100\\.00 +20\\.00 +0\\.00 +127\\.00"_s))) << pdf.toStdString();
}

// Uses the plain Listings fixture, which inserts no document types.
TEST_F(Listings, CashCutWithoutCashTypesAsksForType000)
{
    auto &w = open<ir::frmCoCaja>("frmCoCaja");
    ASSERT_EQ(w.cDocs->count(), 1);
    // The list is not left empty: it offers a placeholder with code 000, and printing it finds no
    // documents and gives the usual message.
    EXPECT_EQ(w.cDocs->currentText(), u"000-NO HAY DOCUMENTOS"_s);
    w.btImprimir->click();
    EXPECT_EQ(Messages::texts(), QStringList{u"No hay movimientos en este dia"_s});
}

}  // namespace
