// The cost of sales report (its figures, the window's criteria and its three
// layouts) and the annual sales per client report.
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/format/format.h"
#include "platform/printing/fonts.h"
#include "platform/reports/headingfit.h"
#include "platform/reports/preview.h"
#include "reports/inventory/costoventa.h"
#include "reports/inventory/costoventa_window.h"
#include "reports/inventory/sales_register.h"
#include "reports/inventory/ventasanuales.h"
#include "tests/support/reportwindows.h"
#include "tests/support/widgets.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>

using namespace tv;
using namespace Qt::StringLiterals;
using core::ctx;
namespace ir = tv::inventory_reports;

// Checks the sales reports at three levels: the rows returned by the query functions, the windows
// that turn their boxes into criteria, and the printed pages read back as text. The fixture seeds
// the catalogues and puts the movement table names in the shared context, then each test adds the
// documents it needs through header and line. Most expected figures derive from marchSales, with
// march or costWindow giving the matching ranges. Opened reports are closed through closeReport,
// which also destroys them. PrintTo stands at global scope, beside QString, so that GoogleTest
// finds it by argument-dependent lookup and shows strings as readable text.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class SalesReports : public test::ReportWindowTest {
protected:
    void SetUp() override
    {
        ReportWindowTest::SetUp();
        addAgency(u"01"_s, u"CENTRAL"_s);
        ctx().AgencyMovHeaderTable = u"MOV01A"_s;
        ctx().AgencyMovLineTable = u"MOV01B"_s;
        exec("INSERT INTO SYSDATA(VERSION, MONEDA_COSTO) VALUES('1', 'Q')");
        exec("INSERT INTO MONEDAS(CODIGO, MONEDA) VALUES('Q', 'Quetzal')");
        exec("INSERT INTO MONEDAS(CODIGO, MONEDA) VALUES('US', 'Dolar')");
        exec("INSERT INTO TRANSACCIONES(CODIGO, NOMBRE, TIPO_A) VALUES('001', 'FACTURA CONTADO', 'F')");
        exec("INSERT INTO TRANSACCIONES(CODIGO, NOMBRE, TIPO_A) VALUES('002', 'FACTURA CREDITO', 'F')");
        exec("INSERT INTO TRANSACCIONES(CODIGO, NOMBRE, TIPO_A) VALUES('003', 'FACTURA DOLARES', 'F')");
        // This type has no TIPO_A while the three invoice types have F, so its documents must stay
        // out of the sales figures.
        exec("INSERT INTO TRANSACCIONES(CODIGO, NOMBRE, TIPO_A) VALUES('010', 'TRASLADO', NULL)");
        // 001 is a Quetzal type by its receivable row; 002 has none (the cost currency); 003 is in dollars.
        exec("INSERT INTO CXC_TRANSACCIONES(CODIGO, DESCRIPCION, TIPO, MONEDA) VALUES('001', 'FACTURA', 'C', 'Q  ')");
        exec("INSERT INTO CXC_TRANSACCIONES(CODIGO, DESCRIPCION, TIPO, MONEDA) VALUES('003', 'FACTURA US', 'C', 'US')");
        exec("INSERT INTO VENDEDORES(CODIGO, NOMBRE) VALUES('V1', 'ANA VENTAS')");
        exec("INSERT INTO VENDEDORES(CODIGO, NOMBRE) VALUES('V2', 'BETO VENTAS')");
        exec("INSERT INTO CLIENTES(CODIGO, NOMBRE, VENDEDOR) VALUES('C1', 'ALFA', 'V1')");
        exec("INSERT INTO CLIENTES(CODIGO, NOMBRE, VENDEDOR) VALUES('C2', 'BETA', 'V2')");
        exec("INSERT INTO DEPARTAMENTOS(CODIGO, NOMBRE) VALUES('D1', 'BEBIDAS')");
        exec("INSERT INTO DEPARTAMENTOS(CODIGO, NOMBRE) VALUES('D2', 'SNACKS')");
        exec("INSERT INTO PROVEEDORES(CODIGO, NOMBRE) VALUES('P1', 'PROVEEDOR UNO')");
        exec("INSERT INTO PROVEEDORES(CODIGO, NOMBRE) VALUES('P2', 'PROVEEDOR DOS')");
        exec("INSERT INTO ARTICULOS(CODIGO, DESCRIPCION, DEPARTAMENTO, PROVEEDOR, PRECOSTO, VENDIBLE, ACTIVO) "
             "VALUES('A1', 'AGUA', 'D1', 'P1', 3, 1, 1)");
        exec("INSERT INTO ARTICULOS(CODIGO, DESCRIPCION, DEPARTAMENTO, PROVEEDOR, PRECOSTO, VENDIBLE, ACTIVO) "
             "VALUES('A2', 'PAPAS', 'D2', 'P2', 5, 1, 1)");
        // A3 is inactive and Z9 below is not saleable. Both sort after A2, so either would turn up
        // as the final product of the cost window if the range were taken from the whole
        // catalogue.
        exec("INSERT INTO ARTICULOS(CODIGO, DESCRIPCION, DEPARTAMENTO, PROVEEDOR, PRECOSTO, VENDIBLE, ACTIVO) "
             "VALUES('A3', 'INACTIVO', 'D1', 'P1', 1, 1, 0)");
        exec("INSERT INTO ARTICULOS(CODIGO, DESCRIPCION, DEPARTAMENTO, PROVEEDOR, PRECOSTO, VENDIBLE, ACTIVO) "
             "VALUES('Z9', 'NO VENDIBLE', 'D1', 'P1', 1, 0, 1)");
        // Registers the windows under the names that open asks for, so it has to run before a test
        // opens one.
        ir::RegisterSalesReportWindows();
    }
    // Writes one document header. MOVID is the type followed by the number, so type 001 number 1
    // becomes 0011; line builds the same text, which ties the two tables together. An empty
    // tcliente is stored as an empty text and stands for a client name that was not typed.
    void header(const char *type, int number, const QDateTime &fecha, const char *cliente, const char *vendedor,
                const char *tcliente, int total)
    {
        db.prepare(u"INSERT INTO MOV01A(TRANSACCION, NUMERO, FECHA, CLIENTE, VENDEDOR, TCLIENTE, TOTAL, MOVID) "
                   "VALUES(?, ?, ?, ?, ?, ?, ?, ?)"_s)
            .add(QString::fromLatin1(type))
            .add(number)
            .add(fecha)
            .add(QString::fromLatin1(cliente))
            .add(QString::fromLatin1(vendedor))
            .add(QString::fromLatin1(tcliente))
            .add(QVariant::fromValue(Money(total)))
            .add(QString(QString::fromLatin1(type) + QString::number(number)))
            .exec();
    }
    // Writes one document line under the MOVID of its header. Nothing is computed here: the caller
    // gives the discount, tax, total and cost as they would be stored. The reports take gross
    // sales as valor plus descuento, so 900 and 100 give 1000, and net sales as the total.
    void line(const char *type, int number, const char *codigo, int cantidad, int valor, int descuento, int iva,
              int total, int costo)
    {
        db.prepare(u"INSERT INTO MOV01B(MOVID, TRANSACCION, NUMERO, CODIGO, CANTIDAD, VALOR, DESCUENTO, IVA, TOTAL, "
                   "COSTO) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s)
            .add(QString(QString::fromLatin1(type) + QString::number(number)))
            .add(QString::fromLatin1(type))
            .add(number)
            .add(QString::fromLatin1(codigo))
            .add(QVariant::fromValue(Money(cantidad)))
            .add(QVariant::fromValue(Money(valor)))
            .add(QVariant::fromValue(Money(descuento)))
            .add(QVariant::fromValue(Money(iva)))
            .add(QVariant::fromValue(Money(total)))
            .add(QVariant::fromValue(Money(costo)))
            .exec();
    }
    // 10-12 March 2026: three invoice lines in Quetzales, and lines that do
    // not count (a transfer, a dollar invoice, a line of the 13th).
    void marchSales()
    {
        header("001", 1, QDateTime({2026, 3, 10}, {10, 0}), "C1", "V1", "ALFA TIENDA", 1000);
        line("001", 1, "A1", 10, 900, 100, 108, 1000, 750);
        header("002", 1, QDateTime({2026, 3, 11}, {9, 0}), "C2", "V2", "", 224);
        line("002", 1, "A2", 40, 200, 0, 24, 224, 0);  // posted from an order: costed at 40 x 5
        // Half a minute before midnight on the last day, so the final date has to cover the whole
        // day. The document of the 13th at 00:00 is the other side of that limit and must be left
        // out.
        header("001", 2, QDateTime({2026, 3, 12}, {23, 59, 30}), "C1", "V1", "ALFA TIENDA", 56);
        line("001", 2, "A1", 1, 50, 0, 6, 56, 30);
        // The documents that must not count carry large, distinctive amounts (9999, 7777, 5555),
        // so one that slips into a sum is easy to recognise in the failed comparison.
        header("010", 1, QDateTime({2026, 3, 10}, {10, 0}), "C1", "V1", "", 9999);
        line("010", 1, "A1", 100, 9999, 0, 0, 9999, 1);
        header("003", 1, QDateTime({2026, 3, 10}, {10, 0}), "C1", "V1", "", 7777);
        line("003", 1, "A2", 1, 7777, 0, 0, 7777, 1);
        header("001", 3, QDateTime({2026, 3, 13}, {0, 0}), "C1", "V1", "", 5555);
        line("001", 3, "A1", 1, 5555, 0, 0, 5555, 1);
    }
    // Builds criteria whose ranges take in the three counted sales of marchSales, so that a test
    // can copy them and narrow one bound at a time. The currency is padded to three characters,
    // the form in which the cost window sends it.
    static ir::CostOfSalesCriteria march(const QString &option, const QString &currency = u"Q  "_s)
    {
        ir::CostOfSalesCriteria c;
        c.fechaInicial = {2026, 3, 10};
        c.fechaFinal = {2026, 3, 12};
        c.vendedorInicial = u"V1"_s, c.vendedorFinal = u"V2"_s;
        c.clienteInicial = u"C1"_s, c.clienteFinal = u"C2"_s;
        c.deptoInicial = u"D1"_s, c.deptoFinal = u"D2"_s;
        c.codigoInicial = u"A1"_s, c.codigoFinal = u"A2"_s;
        c.provInicial = u"P1"_s, c.provFinal = u"P2"_s;
        c.moneda = currency;
        c.reporte = option;
        return c;
    }
    template <class W>
    static W &open(const char *name)
    {
        return test::openRegistered<W>(name);
    }
    // Closing the preview leaves the report waiting for a deferred delete. Sending those events at
    // once destroys it before the call returns, so guarded pointers become null and its rows are
    // released. The pointer passed in must not be used afterwards.
    static void closeReport(reports::Report *r)
    {
        r->preview()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Opens the window and replaces both dates, which start at today, with the days of marchSales.
    // The other ranges keep the first and last codes that the window loaded from the catalogues.
    ir::frmVentas_CostoVenta &costWindow()
    {
        auto &w = open<ir::frmVentas_CostoVenta>("frmVentas_CostoVenta");
        w.tFechaInicial->setDate({2026, 3, 10});
        w.tFechaFinal->setDate({2026, 3, 12});
        return w;
    }
    // Takes the report number as the list shows it, from 1 to 7, and turns it into a zero-based
    // index: 7 selects index 6, "07 - Producto V/Bruta". It returns the window so that the print
    // click can follow in the same expression.
    static ir::frmVentas_CostoVenta &chooseType(ir::frmVentas_CostoVenta &w, int type)
    {
        w.tReporte->setCurrentIndex(type - 1);
        return w;
    }
};

// The rows as "key|name|...|amounts" (amounts with two decimals, margin with four).
QStringList table(const reports::RowSet &rows)
{
    QStringList out;
    for (int r = 0; r < rows.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < rows.columnCount(); ++c) {
            // The exact type of the value picks the format, so a change of column type shows up
            // too: a margin returned as Money would read 0.25 instead of 0.2500.
            const QVariant v = rows.value(r, c);
            if (v.canConvert<Money>() && v.userType() == qMetaTypeId<Money>())
                cells << QString::number(v.value<Money>().toDouble(), 'f', 2);
            else if (v.userType() == QMetaType::Double) cells << QString::number(v.toDouble(), 'f', 4);
            else if (v.userType() == QMetaType::QDate) cells << v.toDate().toString(Qt::ISODate);
            else cells << v.toString();
        }
        out << cells.join(u'|');
    }
    return out;
}

// Runs the seven groupings over the same three sales. Where A1's two sales fall together, gross is
// 1000 + 50 = 1050, net is 1000 + 56 = 1056 and cost is 750 + 30 = 780, so the profit is 276 and
// the margin 276 / 1056 = 0.2614. A2's line has no stored cost and takes 40 x 5 = 200 from the
// article, which leaves 224 - 200 = 24 and 24 / 224 = 0.1071.
TEST_F(SalesReports, KavVentasSumsInvoiceLinesOfTheCurrencyPerGrouping)
{
    marchSales();
    const struct {
        const char *option;
        // An empty columns list means that the headings of that grouping are not compared; the
        // rows always are.
        QStringList columns, rows;
    } cases[] = {
        {"FECHA",
         {u"FECHA"_s, u"VENTA_BRUTA"_s, u"DESCUENTO"_s, u"IVA"_s, u"VENTA_NETA"_s, u"COSTO"_s, u"UTILIDAD"_s,
          u"MARGEN"_s},
         {u"2026-03-10|1000.00|100.00|108.00|1000.00|750.00|250.00|0.2500"_s,
          u"2026-03-11|200.00|0.00|24.00|224.00|200.00|24.00|0.1071"_s,
          u"2026-03-12|50.00|0.00|6.00|56.00|30.00|26.00|0.4643"_s}},
        {"FAM",
         {},
         {u"D1|BEBIDAS|1050.00|100.00|114.00|1056.00|780.00|276.00|0.2614"_s,
          u"D2|SNACKS|200.00|0.00|24.00|224.00|200.00|24.00|0.1071"_s}},
        // By quantity: 40 papas before 11 aguas; by gross sales the other way round.
        {"PROD",
         {u"CODIGO"_s, u"ARTICULO"_s, u"CANTIDAD"_s, u"VENTA_BRUTA"_s, u"DESCUENTO"_s, u"IVA"_s, u"VENTA_NETA"_s,
          u"COSTO"_s, u"UTILIDAD"_s, u"MARGEN"_s},
         {u"A2|PAPAS|40.00|200.00|0.00|24.00|224.00|200.00|24.00|0.1071"_s,
          u"A1|AGUA|11.00|1050.00|100.00|114.00|1056.00|780.00|276.00|0.2614"_s}},
        {"PRODV",
         {},
         {u"A1|AGUA|11.00|1050.00|100.00|114.00|1056.00|780.00|276.00|0.2614"_s,
          u"A2|PAPAS|40.00|200.00|0.00|24.00|224.00|200.00|24.00|0.1071"_s}},
        {"VEND",
         {},
         {u"V1|ANA VENTAS|1050.00|100.00|114.00|1056.00|780.00|276.00|0.2614"_s,
          u"V2|BETO VENTAS|200.00|0.00|24.00|224.00|200.00|24.00|0.1071"_s}},
        // A header without a typed client name shows the catalogue's.
        {"CLIE",
         {u"CLIENTE"_s, u"TCLIENTE"_s, u"VENTA_BRUTA"_s, u"DESCUENTO"_s, u"IVA"_s, u"VENTA_NETA"_s, u"COSTO"_s,
          u"UTILIDAD"_s, u"MARGEN"_s},
         {u"C1|ALFA TIENDA|1050.00|100.00|114.00|1056.00|780.00|276.00|0.2614"_s,
          u"C2|BETA|200.00|0.00|24.00|224.00|200.00|24.00|0.1071"_s}},
        {"PROV",
         {u"PROVEEDOR"_s, u"PROVEEDORN"_s, u"VENTA_BRUTA"_s, u"DESCUENTO"_s, u"IVA"_s, u"VENTA_NETA"_s, u"COSTO"_s,
          u"UTILIDAD"_s, u"MARGEN"_s},
         {u"P1|PROVEEDOR UNO|1050.00|100.00|114.00|1056.00|780.00|276.00|0.2614"_s,
          u"P2|PROVEEDOR DOS|200.00|0.00|24.00|224.00|200.00|24.00|0.1071"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.option);
        const reports::RowSet rows = ir::kavVentas(db, u"MOV01A"_s, u"MOV01B"_s, march(QString::fromLatin1(c.option)));
        if (!c.columns.isEmpty()) {
            EXPECT_EQ(rows.columns(), c.columns);
        }
        EXPECT_EQ(table(rows), c.rows);
    }
    // The dollar type alone; narrower ranges leave lines out.
    EXPECT_EQ(table(ir::kavVentas(db, u"MOV01A"_s, u"MOV01B"_s, march(u"FAM"_s, u"US"_s))),
              QStringList{u"D2|SNACKS|7777.00|0.00|0.00|7777.00|1.00|7776.00|0.9999"_s});
    // Raising the first supplier to P2 leaves just the A2 line, so seller V1 disappears from a
    // report grouped by seller although the seller range still includes V1.
    auto narrow = march(u"VEND"_s);
    narrow.provInicial = u"P2"_s;
    EXPECT_EQ(table(ir::kavVentas(db, u"MOV01A"_s, u"MOV01B"_s, narrow)),
              QStringList{u"V2|BETO VENTAS|200.00|0.00|24.00|224.00|200.00|24.00|0.1071"_s});
    // Starts again from the full ranges. The seller bound drops V2, and the earlier final date
    // drops V1's sale of the 12th, so the single sale of 1000 with cost 750 remains.
    narrow = march(u"VEND"_s);
    narrow.vendedorFinal = u"V1"_s;
    narrow.fechaFinal = {2026, 3, 11};
    EXPECT_EQ(table(ir::kavVentas(db, u"MOV01A"_s, u"MOV01B"_s, narrow)),
              QStringList{u"V1|ANA VENTAS|1000.00|100.00|108.00|1000.00|750.00|250.00|0.2500"_s});
}

TEST_F(SalesReports, KavVentasGivesZeroMarginWithoutNetSalesAndBindsQuotedCodes)
{
    header("001", 1, QDateTime({2026, 3, 10}, {10, 0}), "C1", "V1", "", 0);
    // Net sales are zero while the cost is 4. The profit is therefore -4, and the margin, which
    // would divide by zero, is given as 0.
    line("001", 1, "A1", 1, 0, 0, 0, 0, 4);
    EXPECT_EQ(table(ir::kavVentas(db, u"MOV01A"_s, u"MOV01B"_s, march(u"VEND"_s))),
              QStringList{u"V1|ANA VENTAS|0.00|0.00|0.00|0.00|4.00|-4.00|0.0000"_s});
    auto quoted = march(u"VEND"_s);
    quoted.vendedorInicial = u"V1'"_s;  // sent as typed: just past V1
    // The quote has to reach the database as part of the value. V1' sorts after V1, so the range
    // leaves out the one sale there is and the result is empty; a quote that ended the SQL text
    // would raise an error instead.
    EXPECT_TRUE(ir::kavVentas(db, u"MOV01A"_s, u"MOV01B"_s, quoted).isEmpty());
    // A table name cannot be bound as a parameter the way the codes are, so a name that is more
    // than a plain identifier has to end in a DbError.
    EXPECT_THROW(ir::kavVentas(db, u"MOV01A; DROP TABLE X"_s, u"MOV01B"_s, march(u"VEND"_s)), db::DbError);
}

// The queries return the margin as a fraction and the format multiplies it by 100. This is how the
// 0.1071 and 0.2614 of the row tests become 10.71% and 26.14% in the printed ones.
TEST_F(SalesReports, MarginPrintsAsPercentWithTwoDecimals)
{
    EXPECT_EQ(fmt::FormatNumber(0.25, u"0.00%"_s), u"25.00%"_s);
    EXPECT_EQ(fmt::FormatNumber(0.1234, u"0.00%"_s), u"12.34%"_s);
}

TEST_F(SalesReports, CostWindowLoadsListsRangesAndNames)
{
    auto &w = open<ir::frmVentas_CostoVenta>("frmVentas_CostoVenta");
    EXPECT_EQ(w.windowTitle(), u"Reporte de Costo de Venta"_s);
    ASSERT_EQ(w.tReporte->count(), 7);
    EXPECT_EQ(w.tReporte->currentText(), u"01 - Fecha"_s);
    EXPECT_EQ(w.tReporte->itemText(6), u"07 - Producto V/Bruta"_s);
    // The list pads the code to five characters before the dash: Q is followed by four blanks, and
    // a four-letter code by one.
    EXPECT_EQ(w.tMoneda->currentText(), u"Q    -Quetzal"_s);
    EXPECT_EQ(w.tFechaInicial->date(), Clock::today());
    // Each range opens with the lowest and the highest code of its catalogue, and nameBox gives
    // the box that shows the name belonging to a code box.
    const std::pair<QLineEdit *, const char *> expected[] =
        {{w.tVendedorInicial, "V1|ANA VENTAS"}, {w.tVendedorFinal, "V2|BETO VENTAS"}, {w.tClienteInicial, "C1|ALFA"},
         {w.tClienteFinal, "C2|BETA"},          {w.tFamiliaInicial, "D1|BEBIDAS"},    {w.tFamiliaFinal, "D2|SNACKS"},
         {w.tProductoInicial, "A1|AGUA"},       {w.tProductoFinal, "A2|PAPAS"},  // A3 inactive, Z9 not saleable
         {w.tProvInicial, "P1|PROVEEDOR UNO"},  {w.tProvFinal, "P2|PROVEEDOR DOS"}};
    for (const auto &[box, text] : expected)
        EXPECT_EQ(box->text() + u'|' + w.nameBox(box)->text(), QString::fromLatin1(text))
            << box->objectName().toStdString();
    EXPECT_FALSE(w.nameBox(w.tVendedorInicial)->isEnabled());
    // A code left behind is looked up; a missing one shows ERROR and keeps no focus.
    w.tClienteInicial->setFocus();
    w.tClienteInicial->setText(u"C9"_s);
    // Takes the focus away from the first client box, which is the moment its code is looked up.
    // C9 is not in the catalogue.
    w.tClienteFinal->setFocus();
    EXPECT_EQ(w.nameBox(w.tClienteInicial)->text(), u"ERROR"_s);
    EXPECT_TRUE(w.tClienteFinal->hasFocus());
}

TEST_F(SalesReports, CostWindowSendsFirstThreeCharactersOfTheCurrency)
{
    // Sorts ahead of Q, so the new currency is at index 0 and Q moves to index 1.
    exec("INSERT INTO MONEDAS(CODIGO, MONEDA) VALUES('ABCD', 'Otra')");
    auto &w = open<ir::frmVentas_CostoVenta>("frmVentas_CostoVenta");
    w.tMoneda->setCurrentIndex(0);
    EXPECT_EQ(w.tMoneda->currentText(), u"ABCD -Otra"_s);
    // The first three characters are taken from the padded list text. ABCD is cut to ABC, while Q
    // keeps two blanks and becomes the same text that march uses by default.
    EXPECT_EQ(w.criteria(u"FAM"_s).moneda, u"ABC"_s);
    w.tMoneda->setCurrentIndex(1);
    EXPECT_EQ(w.criteria(u"FAM"_s).moneda, u"Q  "_s);
}

TEST_F(SalesReports, ByDateLayoutPrintsRangesTitleAndMarginOnEveryPage)
{
    marchSales();
    auto &w = costWindow();
    // The codes are compared as text, so V15 falls between V1 and V2. No such seller exists, yet
    // the range is valid and shuts out V1's sales.
    w.tVendedorInicial->setText(u"V15"_s);  // typed just before printing: shown as ERROR
    w.tClienteInicial->setText(u"C2"_s);    // changed without leaving the box
    // A programmatic click does not move the focus, so the two boxes changed above have not been
    // left. The names in the captions must be looked up again by the printing itself.
    w.btImprimir->click();
    ASSERT_EQ(w.reports().size(), 1);
    auto *r = w.reports().first();
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(r->layout().name, u"drVentas_CostoVentaFecha"_s);
    EXPECT_EQ(r->layout().orientation, QPageLayout::Portrait);
    EXPECT_EQ(r->Controls(u"lTitulo"_s).caption, u"REPORTE DE COSTO DE VENTAS AGRUPADO POR FECHA"_s);
    EXPECT_EQ(r->Controls(u"lVendedorInicial"_s).caption, u"V15 - ERROR"_s);
    EXPECT_EQ(r->Controls(u"lClienteInicial"_s).caption, u"C2 - BETA"_s);
    EXPECT_EQ(r->Controls(u"lFechaInicial"_s).caption, fmt::ShortDateText({2026, 3, 10}));
    // Sellers V15..V2 and clients C2..C2: only the sale of the 11th remains.
    const QStringList t = test::printedLines(r);
    for (const char *s : {"DISTRIBUIDORA TRALVIO", "INICIAL", "RANGOS", "FINAL", "FECHA", "VENTA BRUTA", "MARGEN",
                          "11-Mar-2026", "224.00", "10.71%", "TOTALES:", "ana", "PAGINA"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.join(u'|').toStdString();
    EXPECT_FALSE(t.contains(u"10-Mar-2026"_s));
    closeReport(r);

    // The title and the ranges head every page of the by-date layout.
    reports::RowSet many(QStringList{u"FECHA"_s, u"VENTA_BRUTA"_s, u"DESCUENTO"_s, u"IVA"_s, u"VENTA_NETA"_s,
                                     u"COSTO"_s, u"UTILIDAD"_s, u"MARGEN"_s});
    // One row for each of 120 consecutive days, enough to run past the first page. The values
    // follow the order of the column names: gross and net are 1 and the cost is 0, so the profit
    // is 1 and the margin 1.0.
    for (int i = 0; i < 120; ++i)
        many.addRow({QDate(2026, 1, 1).addDays(i), QVariant::fromValue(Money(1)), QVariant::fromValue(Money(0)),
                     QVariant::fromValue(Money(0)), QVariant::fromValue(Money(1)), QVariant::fromValue(Money(0)),
                     QVariant::fromValue(Money(1)), 1.0});
    QWidget opener;
    // Builds the report straight from the layout and the rows, with no window or query involved,
    // so the test controls how many pages there are. The caption has to be set before ShowReport
    // lays the pages out.
    auto *pages = new receivables_reports::ReceivableReport(ir::CostoVentaFechaLayout(), nullptr);
    pages->setRows(reports::flatData(std::move(many)));
    pages->Controls(u"lTitulo"_s).caption = u"TITULO DE PRUEBA"_s;
    receivables_reports::ShowReport(&opener, pages, true);
    // With a single page the loop below would say nothing about repeated headings.
    ASSERT_GE(pages->output()->document().pages.size(), 2u);
    for (int p = 0; p < int(pages->output()->document().pages.size()); ++p) {
        const QStringList lines = test::printedLines(pages, p);
        EXPECT_TRUE(lines.contains(u"TITULO DE PRUEBA"_s)) << p;
        EXPECT_TRUE(lines.contains(u"RANGOS"_s)) << p;
    }
    closeReport(pages);
}

// The groupings by family, seller, client and supplier share one layout, and the two by product
// share another that adds the quantity. What varies within a layout is set when printing: the
// title, the group heading and the fields that the code and name controls read. The table
// therefore checks the fields as well as the visible text.
TEST_F(SalesReports, GroupedTypesSetTitleColumnsAndQuantity)
{
    marchSales();
    auto &w = costWindow();
    const struct {
        int type;
        const char *layout, *title, *heading, *code, *name, *firstLine;
        bool quantity;
    } cases[] = {
        {2, "drVentas_CostoVentaVendedor", "REPORTE DE COSTO DE VENTAS AGRUPADO POR FAMILIA", "FAMILIA", "DEPARTAMENTO",
         "FAMILIA", "BEBIDAS", false},
        {3, "drVentas_CostoVentaProducto", "REPORTE DE COSTO DE VENTAS AGRUPADO POR PRODUCTO", "PRODUCTO", "CODIGO",
         "ARTICULO", "PAPAS", true},
        {4, "drVentas_CostoVentaVendedor", "REPORTE DE COSTO DE VENTAS AGRUPADO POR VENDEDOR", "VENDEDOR", "VENDEDOR",
         "NOMBRE", "ANA VENTAS", false},
        {5, "drVentas_CostoVentaVendedor", "REPORTE DE COSTO DE VENTAS AGRUPADO POR CLIENTE", "CLIENTE", "CLIENTE",
         "TCLIENTE", "ALFA TIENDA", false},
        {6, "drVentas_CostoVentaVendedor", "REPORTE DE COSTO DE VENTAS AGRUPADO POR PROVEEDOR", "PROVEEDOR",
         "PROVEEDOR", "PROVEEDORN", "PROVEEDOR UNO", false},
        {7, "drVentas_CostoVentaProducto", "REPORTE DE COSTO DE VENTAS AGRUPADO POR PRODUCTO", "PRODUCTO", "CODIGO",
         "ARTICULO", "AGUA", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        chooseType(w, c.type).btImprimir->click();
        // The newest report is the last of the list. Each one is closed at the end of its turn,
        // before the next type is printed.
        auto *r = w.reports().last();
        EXPECT_EQ(r->layout().name, QString::fromLatin1(c.layout));
        EXPECT_EQ(r->layout().orientation, QPageLayout::Landscape);
        EXPECT_EQ(r->Controls(u"lTitulo"_s).caption, QString::fromLatin1(c.title));
        EXPECT_EQ(r->Controls(u"lTituloGrupo"_s).caption, QString::fromLatin1(c.heading));
        EXPECT_EQ(r->Controls(u"tCodigo"_s).dataField, QString::fromLatin1(c.code));
        EXPECT_EQ(r->Controls(u"tNombre"_s).dataField, QString::fromLatin1(c.name));
        const QStringList t = test::printedLines(r);
        EXPECT_EQ(t.contains(u"CANTIDAD"_s), c.quantity);
        const qsizetype first = t.indexOf(QString::fromLatin1(c.firstLine));
        ASSERT_GE(first, 0) << t.join(u'|').toStdString();
        // The name must come before the last TOTALES, which places it among the rows above the
        // closing total.
        EXPECT_LT(first, t.lastIndexOf(u"TOTALES:"_s));
        EXPECT_TRUE(t.contains(u"26.14%"_s) || t.contains(u"10.71%"_s));
        // The sum is 1,056.00 + 224.00. Neither group reaches it alone, so the text can come just
        // from the total line.
        EXPECT_EQ(t.count(u"1,280.00"_s), 1);  // the net total, once
        closeReport(r);
    }
    // The window still holds the title of the last type printed after that report has been closed.
    EXPECT_EQ(w.ReportTitleText, u"REPORTE DE COSTO DE VENTAS AGRUPADO POR PRODUCTO"_s);
}

// Keeps a report by seller and one by date open together, then closes the first. Its rows must be
// freed at once while those of the second stay readable, which would fail if the previews shared
// one result.
TEST_F(SalesReports, EachPreviewKeepsItsRowsAndTheTimeOutEndsWithTheCall)
{
    marchSales();
    auto &w = costWindow();
    chooseType(w, 4).btImprimir->click();
    chooseType(w, 1).btImprimir->click();
    ASSERT_EQ(w.reports().size(), 2);
    QPointer<receivables_reports::ReceivableReport> grouped = w.reports().first(), byDate = w.reports().last();
    // Weak pointers watch the rows without owning them, so they expire exactly when the report
    // lets go of its data. A shared pointer held here would keep the rows alive and spoil the
    // check.
    std::weak_ptr<const reports::DataSet> groupedRows = grouped->data(), dateRows = byDate->data();
    closeReport(grouped);
    EXPECT_FALSE(grouped);
    EXPECT_TRUE(groupedRows.expired());
    ASSERT_TRUE(byDate);
    ASSERT_TRUE(byDate->data());
    // One row for each of the three days with sales, read after the other report has been
    // destroyed.
    EXPECT_EQ(byDate->data()->readAll().rowCount(), 3);
    closeReport(byDate);
    EXPECT_TRUE(dateRows.expired());
    // The setting belongs to PostgreSQL, hence the exception for SQLite. A value of 0 means no
    // limit; a limit left on the connection by the report would also cut short later statements
    // that have nothing to do with it.
    if (!db.isSQLite()) {
        db::Query q = db.prepare(u"SELECT current_setting('statement_timeout')"_s);
        q.exec();
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.text(0), u"0"_s);
    }
}

TEST_F(SalesReports, CostLayoutReadsBackFromPdf)
{
    marchSales();
    auto &w = costWindow();
    chooseType(w, 5).btImprimir->click();
    auto *r = w.reports().last();
    const QString pdf = QDir(tdb->folder()).filePath(u"costo.pdf"_s);
    ASSERT_TRUE(r->preview()->savePdf(pdf));
    QProcess p;
    // The -layout option keeps the columns of a printed row on one text line, which the patterns
    // below depend on, and the final dash sends the text to standard output. The program must be
    // installed, or the wait fails.
    p.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    ASSERT_TRUE(p.waitForFinished(tv::test::kProgramWaitMs));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // The gaps between columns vary in width, so the pattern accepts one or more blanks between
    // values.
    EXPECT_TRUE(text.contains(QRegularExpression(
        u"C1 +ALFA TIENDA +1,050\\.00 +100\\.00 +114\\.00 +1,056\\.00 +780\\.00 +276\\.00 +26\\.14%"_s)))
        << text.toStdString();
    // The totals add the rows of both clients: gross 1,050 + 200, discount 100 + 0, tax 114 + 24
    // and net 1,056 + 224.
    EXPECT_TRUE(text.contains(QRegularExpression(u"TOTALES: +1,250\\.00 +100\\.00 +138\\.00 +1,280\\.00"_s)))
        << text.toStdString();
}

// ---- Annual sales.

TEST_F(SalesReports, KavVentasAnualesSumsInvoiceHeadersPerMonthOfClientsOfTheSellers)
{
    // Headers alone are enough here, as this report adds the header totals and never needs the
    // lines. The first two sit on month limits: the last second of January and the first instant
    // of December.
    header("001", 1, QDateTime({2026, 1, 31}, {23, 59, 59}), "C1", "V2", "", 100);
    header("002", 1, QDateTime({2026, 12, 1}, {0, 0}), "C1", "V2", "", 50);
    header("001", 2, QDateTime({2026, 1, 5}, {0, 0}), "C2", "V1", "", 70);
    header("010", 1, QDateTime({2026, 1, 5}, {0, 0}), "C1", "V1", "", 999);  // not an invoice
    header("001", 3, QDateTime({2027, 1, 1}, {0, 0}), "C1", "V1", "", 888);  // next year
    // Joins a row into one text with the amounts as whole numbers, since the totals used in this
    // test have no decimals.
    const auto row = [](const reports::RowSet &rows, int r) {
        QStringList cells;
        for (int c = 0; c < rows.columnCount(); ++c) {
            const QVariant v = rows.value(r, c);
            cells << (v.userType() == qMetaTypeId<Money>() ? QString::number(v.value<Money>().toDouble(), 'f', 0)
                                                           : v.toString());
        }
        return cells.join(u'|');
    };
    const reports::RowSet all = ir::kavVentasAnuales(db, u"MOV01A"_s, 2026, u"C1"_s, u"C2"_s, u"V1"_s, u"V2"_s);
    ASSERT_EQ(all.rowCount(), 2);
    EXPECT_EQ(all.columns().last(), u"TOTAL"_s);
    // January holds 100, the ten months from February to November are zero, December holds 50, and
    // the total is 150. The transfer of 999 and the invoice of 888 from the next year would both
    // change this row if they were counted.
    EXPECT_EQ(row(all, 0), u"C1|ALFA|100|0|0|0|0|0|0|0|0|0|0|50|150"_s);
    EXPECT_EQ(row(all, 1), u"C2|BETA|70|0|0|0|0|0|0|0|0|0|0|0|70"_s);
    // The client's own seller decides (C1 belongs to V1), not the invoice's.
    const reports::RowSet v1 = ir::kavVentasAnuales(db, u"MOV01A"_s, 2026, u"C1"_s, u"C2"_s, u"V1"_s, u"V1"_s);
    // C1's invoices of the year carry V2 and C2's carries V1, so a filter on the invoice's seller
    // would have returned C2 here.
    ASSERT_EQ(v1.rowCount(), 1);
    EXPECT_EQ(row(v1, 0).left(2), u"C1"_s);
    // Year 0 gives an empty result and no error. The next line shows that a reversed client range
    // is also empty: the bounds are not swapped.
    EXPECT_TRUE(ir::kavVentasAnuales(db, u"MOV01A"_s, 0, u"C1"_s, u"C2"_s, u"V1"_s, u"V2"_s).isEmpty());
    EXPECT_TRUE(ir::kavVentasAnuales(db, u"MOV01A"_s, 2026, u"C2"_s, u"C1"_s, u"V1"_s, u"V2"_s).isEmpty());
}

TEST_F(SalesReports, AnnualWindowPrintsLandscapeWithTheYearAsTyped)
{
    // The window proposes the current year, so the clock is fixed in 2026 before it opens. The end
    // of the test releases the clock, which other tests share.
    Clock::freeze(QDateTime({2026, 6, 1}, {9, 0}));
    header("001", 1, QDateTime({2026, 3, 3}, {0, 0}), "C2", "V2", "", 40);
    auto &w = open<ir::frmVentas_Anual>("frmVentas_Anual");
    EXPECT_EQ(w.windowTitle(), u"Reporte de Venta Anual por Cliente"_s);
    EXPECT_EQ(w.tAno->text(), u"2026"_s);
    EXPECT_EQ(w.tClienteInicial->text() + w.tClienteInicialN->text(), u"C1ALFA"_s);
    EXPECT_EQ(w.tVendedorFinal->text() + w.tVendedorFinalN->text(), u"V2BETO VENTAS"_s);
    w.tAno->clear();
    w.tAno->setFocus();
    QTest::keyClicks(w.tAno, u"20x26"_s);
    EXPECT_EQ(w.tAno->text(), u"2026"_s);
    w.tVendedorInicial->setText(u"V9"_s);
    // The box needs the focus before it can lose it, and losing it is what triggers the lookup.
    // The same pair of steps is repeated below with a known code, so that the caption has a name
    // to print.
    w.tVendedorInicial->setFocus();
    w.tAno->setFocus();
    EXPECT_EQ(w.tVendedorInicialN->text(), u"ERROR"_s);
    w.tVendedorInicial->setText(u"V1"_s);
    w.tVendedorInicial->setFocus();
    w.tAno->setFocus();
    w.btImprimir->click();
    QPointer<receivables_reports::ReceivableReport> r = w.report();
    ASSERT_TRUE(r);
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(r->layout().orientation, QPageLayout::Landscape);
    // The orientation is checked on the finished page as well as on the layout, since the page
    // setup is what the printer gets.
    EXPECT_EQ(r->output()->document().pages[0].setup.orientation, QPageLayout::Landscape);
    EXPECT_EQ(r->Controls(u"tAno"_s).caption, u"AÑO: 2026"_s);
    EXPECT_EQ(r->Controls(u"tVenInicial"_s).caption, u"DEL VENDEDOR: V1 - ANA VENTAS"_s);
    EXPECT_EQ(r->Controls(u"tFinal"_s).caption, u"AL CLIENTE: C2 - BETA"_s);
    const QStringList t = test::printedLines(r);
    for (const char *s : {"Reporte de Ventas Anuales por Cliente", "AL VENDEDOR: V2 - BETO VENTAS", "AÑO: 2026",
                          "CLIENTE", "SEPTIEMBRE", "TOTAL", "BETA", "40.00"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.join(u'|').toStdString();
    closeReport(r);
    EXPECT_TRUE(w.isEnabled());
    // A year with a leading zero is captioned as typed and sent as its number.
    w.tAno->setText(u"0202"_s);
    // The text 0202 is read as the number 202, without the zero.
    EXPECT_EQ(w.year(), 202);
    Clock::freeze({});
}

// A criteria line with a long client name (the annual sales' client range)
// prints within its box, shrunk or cut with the mark, never cut silently at
// the box.
TEST_F(SalesReports, LongNamesInTheCriteriaLinesPrintFittedWithTheMark)
{
    const QString longName = u"RESTAURANTE LA ESPERANZA 374 DISTRIBUIDORA DEL SUR"_s;
    db.prepare(u"UPDATE CLIENTES SET NOMBRE = ? WHERE CODIGO = 'C2'"_s).add(longName).exec();
    // The printed text of the caption that starts with `start`.
    const auto printed = [](const reports::Report *r, const QString &start) -> print::TextItem {
        for (const print::Page &p : r->output()->document().pages)
            for (const print::TextItem *t : p.texts())
                if (t->text.startsWith(start)) return *t;
        // The lambda returns a value, so an ASSERT cannot be used in it. The failure is recorded
        // and an empty item goes back to the caller.
        ADD_FAILURE() << "no text starts with " << start.toStdString();
        return {};
    };
    // Wider than its box at its own size, it prints smaller or cut with the mark.
    const auto expectFitted = [&](reports::Report *r, const QString &control, const QString &whole) {
        // The first 16 characters are "AL CLIENTE: C2 -", which ends before the name begins. The
        // text is therefore found even if the name has been cut.
        const print::TextItem t = printed(r, whole.left(16));
        const print::Font own = r->Controls(control).font;
        // The premise of the test: at its own font size the whole text must be wider than the box,
        // otherwise no fitting would take place and the checks below would prove nothing.
        ASSERT_GT(print::textWidthCm(own, whole), t.width) << "fits at its size";
        EXPECT_LE(print::textWidthCm(t.font, t.text), t.width) << t.text.toStdString();
        EXPECT_LT(t.font.size, own.size);
        if (t.text.endsWith(reports::kCutMark)) {
            // The mark is one character long. Without it the printed text must be an unchanged
            // beginning of the whole, and the item keeps the uncut text as its value.
            EXPECT_TRUE(whole.startsWith(t.text.chopped(1))) << t.text.toStdString();
            EXPECT_EQ(t.value.toString(), whole);
        } else {
            EXPECT_EQ(t.text, whole);
        }
    };

    auto &annual = open<ir::frmVentas_Anual>("frmVentas_Anual");
    annual.tClienteFinal->setText(u"C2"_s);
    annual.tClienteFinal->setFocus();
    annual.tAno->setFocus();
    annual.btImprimir->click();
    QPointer<receivables_reports::ReceivableReport> a = annual.report();
    ASSERT_TRUE(a);
    expectFitted(a, u"tFinal"_s, u"AL CLIENTE: C2 - "_s + longName);
    closeReport(a);
}

// A code is looked up right-trimmed; a catalogue that cannot be read is an
// error the clerk is told of, never the "ERROR" of an unknown code.
TEST_F(SalesReports, NameLookupTrimsTheCodeAndShowsAReadError)
{
    auto &w = open<ir::frmVentas_Anual>("frmVentas_Anual");
    ui::Messages::clear();
    w.tVendedorInicial->setText(u"V2  "_s);
    w.tVendedorInicial->setFocus();
    w.tAno->setFocus();
    EXPECT_EQ(w.tVendedorInicialN->text(), u"BETO VENTAS"_s);

    // With the table renamed the lookup fails as a query, which is a different case from a code
    // that finds no row. The name box must then stay empty, and one message tells of the failure.
    exec("ALTER TABLE VENDEDORES RENAME TO VENDEDORES_FUERA");
    w.tVendedorInicial->setText(u"V1"_s);
    w.tVendedorInicial->setFocus();
    w.tAno->setFocus();
    EXPECT_EQ(w.tVendedorInicialN->text(), QString());
    ASSERT_EQ(ui::Messages::shown().size(), 1);
    const ui::Message m = ui::Messages::shown()[0];
    EXPECT_EQ(m.title, u"ERROR"_s);
    // The sentence may be in the main text or in the informative part of the message, so both are
    // searched together.
    EXPECT_TRUE(QString(m.text + m.informative).contains(u"NO SE PUDO LEER LOS DATOS DEL REPORTE"_s))
        << m.text.toStdString();
    // The error must not pull the clerk back: the focus stays in the box that was entered.
    EXPECT_TRUE(w.tAno->hasFocus());
    exec("ALTER TABLE VENDEDORES_FUERA RENAME TO VENDEDORES");
}

TEST_F(SalesReports, MenuOpensBothWindowsAndSearchFillsCodeAndName)
{
    test::ExpectMenuOpens({{"rptVentas(4)", "frmVentas_CostoVenta"}, {"rptVentas(5)", "frmVentas_Anual"}});
    auto &w = open<ir::frmVentas_CostoVenta>("frmVentas_CostoVenta");
    EXPECT_TRUE(search::MissingTargets(&w).isEmpty());
    w.tVendedorFinal->setFocus();
    // F1 opens the search for the box that has the focus and disables the window until a choice is
    // made.
    test::pressKey(w.tVendedorFinal, Qt::Key_F1);
    auto *s = search::frmBusquedas::instance();
    ASSERT_TRUE(s->isVisible());
    EXPECT_EQ(ctx().SearchKind, 44);
    EXPECT_FALSE(w.isEnabled());
    s->cConsulta->setText(u"ANA"_s);
    s->search();
    // Picking writes the code and the name into the box that asked for them. That box opened with
    // V2, so the V1 checked below can come just from the search.
    s->pick();
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(w.tVendedorFinal->text() + u'|' + w.nameBox(w.tVendedorFinal)->text(), u"V1|ANA VENTAS"_s);
    auto &a = open<ir::frmVentas_Anual>("frmVentas_Anual");
    EXPECT_TRUE(search::MissingTargets(&a).isEmpty());
}

TEST_F(SalesReports, FailingCallShowsTheErrorAndNoLayout)
{
    auto &w = costWindow();
    // Set after the window is open: the table name is read from the context when printing, so the
    // change still reaches the query and makes it fail.
    ctx().AgencyMovLineTable = u"MOV99B"_s;  // no such table
    chooseType(w, 2).btImprimir->click();
    // The failed call must leave no report in the window's list, and the window has to be enabled
    // again so that the clerk can retry.
    EXPECT_TRUE(w.reports().isEmpty());
    ASSERT_EQ(ui::Messages::shown().size(), 1);
    const ui::Message m = ui::Messages::shown()[0];
    EXPECT_EQ(m.title, u"ERROR"_s);
    EXPECT_TRUE(QString(m.text + m.informative).contains(u"NO SE PUDO GENERAR EL REPORTE"_s))
        << m.informative.toStdString();
    EXPECT_TRUE(w.isEnabled());
}

}  // namespace
