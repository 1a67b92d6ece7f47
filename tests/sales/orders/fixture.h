#pragma once
// Express orders on a fresh database: agency 01 chosen (tax factor 1.12, cash
// rate 7.50, credit rate 8.00), a seller, two clients, a counter client, order
// series of every kind, and the order windows registered as the program
// registers them.
#include "core/agencychoice.h"
#include "core/mainmenu.h"
#include "core/schema/agency.h"
#include "core/windowregistry.h"
#include "core/workcontext.h"
#include "platform/ui/messages.h"
#include "sales/orders/orders.h"
#include "sales/orders/orderwindows.h"
#include "sales/orders/pe2_window.h"
#include "sales/orders/pe_window.h"
#include "sales/orders/pecon_window.h"
#include "sales/orders/pedet_window.h"
#include "search/frmbusquedas.h"
#include "tests/support/testdb.h"
#include "tests/support/widgets.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

namespace tv::test {

class OrderTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        core::resetContext();
        core::ctx().MainConnection = db;
        core::ctx().SessionUserCode = QStringLiteral("rezozer");
        core::AgencyRow agency;
        agency.numero = QStringLiteral("01");
        agency.nombre = QStringLiteral("AGENCIA 01");
        agency.tables = core::DefaultAgencyTableNames(agency.numero);
        agency.tasa1 = Money::fromRaw(75000);
        agency.tasa2 = Money(8);
        core::InsertAgencyRow(db, agency);
        core::CreateAgencyTables(db, agency.numero);
        core::LoadAgency(core::ctx(), db, agency.numero);
        db.exec(QStringLiteral("INSERT INTO VENDEDORES(CODIGO, NOMBRE) VALUES('V01', 'CARLOS MENDEZ')"));
        db.exec(QStringLiteral("INSERT INTO CLIENTES(CODIGO, NOMBRE, DIRECCION, NIT, FAX) "
                               "VALUES('00123', 'TIENDA LA ESPERANZA', 'ZONA 5', '111-1', '2331-9999')"));
        db.exec(QStringLiteral("INSERT INTO CLIENTES_MOSTRADOR(CODIGO, NIT, NOMBRE, DIRECCION) "
                               "VALUES(77, '555-5', 'MARTA CHOC', 'MIXCO')"));
        // Series: the four of frmPE2 (the standard branch, H, S and Z), the
        // counter series, one nobody serves, and one 'C' series.
        series("PC", "CLIENTES REGISTRADOS", "E", 41, "", 10);
        series("PF", "SUCURSAL H", "E", 1, "H", 10);
        series("PD", "SUCURSAL S", "E", 1, "S", 10);
        series("PR", "SUCURSAL Z", "E", 1, "Z", 10);
        series("PA", "MOSTRADOR", "E", 1, "", 10);
        series("XX", "SIN VENTANA", "E", 1, "", 10);
        series("CC", "CREDITO", "C", 1, "", 10);
        core::RegisterCoreWindows();
        search::RegisterSearchWindows();
        orders::RegisterOrderWindows();
    }
    void TearDown() override
    {
        orders::SetOrderDocumentsPrinter({});
        orders::SetCounterOrderDocumentsPrinter({});
        core::resetContext();
        DbTest::TearDown();
    }

    void series(const char *code, const char *description, const char *kind, int next, const char *branch, int lines)
    {
        db::Query q(db, QStringLiteral("INSERT INTO SERIES_PEDIDOS(SERIE_PEDIDO, Descripcion, TIPO_PEDIDO, "
                                       "CORRELATIVO, TRANSACCION, LINEAS_PEDIDO, Sucursal, Moneda) "
                                       "VALUES(:c, :d, :k, :n, '002', :l, :b, 'GTQ')"));
        q.bind(QStringLiteral(":c"), code)
            .bind(QStringLiteral(":d"), description)
            .bind(QStringLiteral(":k"), kind)
            .bind(QStringLiteral(":n"), next)
            .bind(QStringLiteral(":l"), lines)
            .bind(QStringLiteral(":b"), branch)
            .exec();
    }
    int nextNumber(const char *code)
    {
        db::Query q(db, QStringLiteral("SELECT CORRELATIVO FROM SERIES_PEDIDOS WHERE SERIE_PEDIDO = :c"));
        q.bind(QStringLiteral(":c"), code).exec();
        return q.next() ? int(q.integer(QStringLiteral("CORRELATIVO"))) : -1;
    }

    /// An article of the master: its dollar sale price and unit cost (a null
    /// cost when `cost` is negative), sellable unless said otherwise.
    void article(const char *code, const char *description, Money prevendol, Money cost = {}, int vendible = 1)
    {
        db::Query q(db, QStringLiteral("INSERT INTO ARTICULOS(CODIGO, DESCRIPCION, MEDIDA, PREVENDOL, PRECOSTO, "
                                       "VENDIBLE) VALUES(:c, :d, 'UNIDAD', :p, :k, :v)"));
        q.bind(QStringLiteral(":c"), code).bind(QStringLiteral(":d"), description);
        q.bind(QStringLiteral(":p"), prevendol);
        if (cost < Money()) q.bindNull(QStringLiteral(":k"), QMetaType(QMetaType::Double));
        else q.bind(QStringLiteral(":k"), cost);
        q.bind(QStringLiteral(":v"), vendible).exec();
    }

    /// Stores a line of the order as the line dialog does.
    void storeLine(const QString &serie, int numero, const char *code, Money quantity, Money price, Money discount = {},
                   Money percent = {})
    {
        orders::OrderLine l;
        l.serie = serie;
        l.numero = numero;
        l.fecha = QDate(2026, 3, 16);
        l.codigo = QString::fromLatin1(code);
        l.articulo = QStringLiteral("ARTICULO ") + l.codigo;
        l.cantidad = quantity;
        l.precio = price;
        l.descuento = discount;
        l.pordesc = percent;
        orders::ComputeLineAmounts(l, core::ctx().AgencyTaxFactor);
        orders::InsertOrderLine(db, core::ctx().AgencyOrderLineTable, l);
        core::ctx().OrderLinesChanged = true;
    }

    /// Opens the series choice from the menu item and chooses the series.
    ui::Form *choose(const QString &code)
    {
        core::frmMenu &menu = core::MainMenuWindow();
        menu.show();
        menu.runEntry(QStringLiteral("mnMovimientos(5)"));
        ui::Form *choice = core::RegisteredWindow(QStringLiteral("frmSelSeriePed"));
        EXPECT_TRUE(choice->isVisible());
        auto *list = control<QListWidget>(choice, QStringLiteral("lSeries"));
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text().left(5).trimmed() == code) list->setCurrentRow(i);
        pressKey(list, Qt::Key_Return);
        return choice;
    }

    /// frmPE opened for series "PA" through the menu and the series choice, active.
    orders::frmPE &openCounterOrder()
    {
        choose(QStringLiteral("PA"));
        auto *w = core::Window<orders::frmPE>(QStringLiteral("frmPE"));
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(tv::test::waitActive(w));
        return *w;
    }

    static orders::frmPECON &queryDialog() { return *core::Window<orders::frmPECON>(QStringLiteral("frmPECON")); }
    static orders::frmPEDET &lineDialog() { return *core::Window<orders::frmPEDET>(QStringLiteral("frmPEDET")); }
    static orders::frmSeguridad &keyDialog()
    {
        return *core::Window<orders::frmSeguridad>(QStringLiteral("frmSeguridad"));
    }

    /// In the open query: searches `text` with Enter; the rows found, by code.
    static QStringList searchQuery(const QString &text)
    {
        orders::frmPECON &q = queryDialog();
        EXPECT_TRUE(tv::test::waitActive(&q));
        q.tConsulta->setFocus();
        q.tConsulta->selectAll();
        pressKey(q.tConsulta, Qt::Key_Backspace);
        typeText(q.tConsulta, text);
        pressKey(q.tConsulta, Qt::Key_Return);
        QStringList codes;
        for (int r = 0; r < q.dgBusca->rowCount(); ++r) codes << q.dgBusca->item(r, 0)->text();
        return codes;
    }
    /// In the open query, after a search: Down into the grid and Enter on the row of `code`.
    static void pickRow(const QString &code)
    {
        orders::frmPECON &q = queryDialog();
        pressKey(q.tConsulta, Qt::Key_Down);
        ASSERT_TRUE(q.dgBusca->hasFocus());
        for (int r = 0; r < q.dgBusca->rowCount(); ++r)
            if (q.dgBusca->item(r, 0)->text() == code) q.dgBusca->setCurrentCell(r, 0);
        pressKey(q.dgBusca, Qt::Key_Return);
    }
    /// F2 in the order window, then the article `code` searched by `text` and picked.
    static orders::frmPEDET &pickArticle(orders::OrderEntryWindow &w, const QString &text, const QString &code)
    {
        w.dgData->setFocus();
        pressKey(w.dgData, Qt::Key_F2);
        searchQuery(text);
        pickRow(code);
        orders::frmPEDET &d = lineDialog();
        EXPECT_TRUE(tv::test::waitActive(&d));
        return d;
    }
    /// In the line dialog: the quantity typed and Enter, the discount typed and Enter.
    static void enterLine(const QString &quantity, const QString &discount)
    {
        orders::frmPEDET &d = lineDialog();
        d.tCantidad->setFocus();
        d.tCantidad->selectAll();
        typeText(d.tCantidad, quantity);
        pressKey(d.tCantidad, Qt::Key_Return);
        d.tDescuento->selectAll();
        typeText(d.tDescuento, discount);
        pressKey(d.tDescuento, Qt::Key_Return);
    }

    /// The stored lines of an order, "CODE CANTIDAD PRECIO DESCUENTO VALOR PORDESC COSTO" each.
    QStringList storedLines(const QString &serie, int numero)
    {
        db::Query q(db, QStringLiteral("SELECT * FROM PED01B WHERE SERIE = :s AND NUMERO = :n ORDER BY CODIGO"));
        q.bind(QStringLiteral(":s"), serie.trimmed()).bind(QStringLiteral(":n"), numero).exec();
        QStringList out;
        while (q.next()) {
            QStringList l{q.text(QStringLiteral("CODIGO"))};
            for (const char *c : {"CANTIDAD", "PRECIO", "DESCUENTO", "VALOR", "PORDESC", "COSTO"})
                l << q.money(QString::fromLatin1(c)).toString(4);
            out << l.join(u' ');
        }
        return out;
    }

    /// frmPE2 opened for `code` through the menu and the series choice, active.
    orders::frmPE2 &openOrder(const QString &code = QStringLiteral("PC"))
    {
        choose(code);
        auto *w = core::Window<orders::frmPE2>(QStringLiteral("frmPE2"));
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(tv::test::waitActive(w));
        return *w;
    }

    /// Another of our windows takes the activation and gives it back: the
    /// moment the order window recounts after the line dialog.
    void reactivate(ui::Form &w)
    {
        ui::Form other(QStringLiteral("frmOtra"));
        other.show();
        other.activateWindow();
        EXPECT_TRUE(tv::test::waitActive(&other));
        other.close();
        w.activateWindow();
        EXPECT_TRUE(tv::test::waitActive(&w));
    }

    /// Replaces a box's text by typing and leaves it with Tab; the check that
    /// runs on leaving is let run.
    static void typeAndLeave(QLineEdit *box, const QString &text)
    {
        box->setFocus();
        box->selectAll();
        pressKey(box, Qt::Key_Backspace);
        typeText(box, text);
        pressKey(box, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }

    /// Types the seller and leaves the box, as the clerk starts an order.
    static void typeSeller(orders::OrderEntryWindow &w, const QString &code = QStringLiteral("V01"))
    {
        typeAndLeave(w.tVendedor, code);
    }

    /// The order's header row, column (upper case) to value; empty when none.
    QVariantMap header(const QString &serie, int numero)
    {
        db::Query q(db, QStringLiteral("SELECT * FROM PED01A WHERE SERIE = :s AND NUMERO = :n"));
        q.bind(QStringLiteral(":s"), serie).bind(QStringLiteral(":n"), numero).exec();
        QVariantMap m;
        if (q.next())
            for (int i = 0; i < q.columnCount(); ++i) m[q.columnName(i).toUpper()] = q.value(i);
        return m;
    }
    qlonglong headers() { return db.scalar(QStringLiteral("SELECT COUNT(*) FROM PED01A")).toLongLong(); }
};

}  // namespace tv::test
