// The client invoice delivery inquiry: the range it opens with, the
// client's invoices of whole days, each invoice's delivery data, route,
// driver and products, and the detail click's quiet failures.
#include "core/windowregistry.h"
#include "core/workcontext.h"
#include "dispatch/routes/inquiry.h"
#include "dispatch/routes/inquiry_window.h"
#include "dispatch/routes/routes_window.h"
#include "platform/db/clock.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/messages.h"
#include "search/frmbusquedas.h"
#include "tests/dispatch/routes/fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace tv;
using namespace tv::routes;
using tv::core::ctx;
using ui::Messages;
using namespace Qt::StringLiterals;

namespace {

// Tests here seed invoices straight into the movement tables, then drive the window with real
// button and mouse clicks and read its labels and lists back. The rows must exist before btBuscar
// is clicked, since that click is what fills the list.
class Inquiry : public test::DispatchTest {
protected:
    /// A document of client `cliente` dated `fecha` with one line of `cantidad`.
    void invoice(const QString &tx, int numero, const QString &cliente, const QDateTime &fecha,
                 const char *tipotran = "A", double cantidad = 1)
    {
        // MOVID joins type and number, so "001" and "002" can both have a number 7 and still be
        // told apart as "001-7" and "002-7". The address and note are built from it, so a label
        // shows exactly which invoice was read.
        const QString movid = tx + u'-' + QString::number(numero);
        exec(u"INSERT INTO MOV01A(TRANSACCION, NUMERO, MOVID, FECHA, CLIENTE, TIPOTRAN, TDIR, ENTREGA) "
             "VALUES(?, ?, ?, ?, ?, ?, ?, ?)"_s,
             {tx, numero, movid, fecha, cliente, QString::fromLatin1(tipotran), QString(u"DIR "_s + movid),
              QString(u"NOTA "_s + movid)});
        // The line shares the document's MOVID, and its code and article carry the type, so
        // "C-002" in the products list can only come from a "002" invoice.
        exec(u"INSERT INTO MOV01B(MOVID, TRANSACCION, NUMERO, CODIGO, ARTICULO, CANTIDAD) VALUES(?, ?, ?, ?, ?, ?)"_s,
             {movid, tx, numero, QString(u"C-"_s + tx), QString(u"ARTICULO "_s + tx),
              QVariant::fromValue(Money::fromDouble(cantidad))});
    }
    frmDes_Consultas &window()
    {
        auto *w = core::Window<frmDes_Consultas>(u"frmDes_Consultas"_s);
        w->show();
        return *w;
    }
    // Joins the cells of a row with bars and keeps the rows in order, so a single comparison
    // checks content, order and row count together.
    static QStringList rows(const QTreeWidget *list)
    {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < list->columnCount(); ++c) cells << list->topLevelItem(i)->text(c);
            out << cells.join(u'|');
        }
        return out;
    }
    // Sends a real left click to the centre of the row. visualItemRect gives viewport coordinates,
    // so the event goes to the viewport and not to the tree itself. A missing row ends only this
    // helper; the calling test runs on.
    static void click(frmDes_Consultas &w, int row)
    {
        QTreeWidgetItem *item = w.lvData->topLevelItem(row);
        ASSERT_TRUE(item);
        const QRect r = w.lvData->visualItemRect(item);
        QTest::mouseClick(w.lvData->viewport(), Qt::LeftButton, {}, r.center());
    }
};

TEST_F(Inquiry, TheRangeOpensOnTheMonthAndTheNameTakesNoKeys)
{
    // With the clock frozen at 16 March, the range runs from the first of that month to the
    // current day.
    frmDes_Consultas &w = window();
    EXPECT_EQ(w.fInicial->text(), u"01-Mar-2026"_s);
    EXPECT_EQ(w.fFinal->text(), u"16-Mar-2026"_s);
    EXPECT_TRUE(w.tCliente->text().isEmpty());
    EXPECT_EQ(w.lvData->topLevelItemCount(), 0);
    // Typing and Backspace are both refused, yet setText gets through: the name can be changed by
    // the program but not by the keyboard.
    QTest::keyClicks(w.tNombre, u"XYZ"_s);
    QTest::keyClick(w.tNombre, Qt::Key_Backspace);
    EXPECT_TRUE(w.tNombre->text().isEmpty());
    w.tNombre->setText(u"TIENDA"_s);  // as the search dialog writes it
    QTest::keyClick(w.tNombre, Qt::Key_Backspace);
    EXPECT_EQ(w.tNombre->text(), u"TIENDA"_s);
}

TEST_F(Inquiry, TheClientsGoodsOutDocumentsOfWholeDaysByDate)
{
    // Inserted first but dated last, so its second place in the result shows that the list is
    // ordered by date. At 18:00 on the closing day it must still count as inside the range.
    invoice(u"001"_s, 7, u"C1"_s, QDateTime(QDate(2026, 3, 16), QTime(18, 0)));
    invoice(u"002"_s, 7, u"C1"_s, QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
    invoice(u"001"_s, 8, u"C1"_s, QDateTime(QDate(2026, 2, 28), QTime(23, 59)));     // before the range
    invoice(u"001"_s, 9, u"C1"_s, QDateTime(QDate(2026, 3, 17), QTime(0, 0)));       // after it
    invoice(u"001"_s, 10, u"C2"_s, QDateTime(QDate(2026, 3, 5), QTime(9, 0)));       // another client
    invoice(u"010"_s, 11, u"C1"_s, QDateTime(QDate(2026, 3, 5), QTime(9, 0)), "C");  // goods in
    frmDes_Consultas &w = window();
    w.tCliente->setText(u"C1"_s);
    w.btBuscar->click();
    // Two of the six documents remain, and both show the number 7. Only clicking each row reveals
    // which type it is.
    EXPECT_EQ(rows(w.lvData), (QStringList{u"7|01-Mar-2026"_s, u"7|16-Mar-2026"_s}));

    // Two invoice types sharing a number keep their own details.
    click(w, 0);
    EXPECT_EQ(w.lDir->text(), u"DIR 002-7"_s);
    EXPECT_EQ(rows(w.lvProductos), QStringList{u"C-002|ARTICULO 002|1.00"_s});
    click(w, 1);
    EXPECT_EQ(w.lEntrega->text(), u"NOTA 001-7"_s);
    EXPECT_EQ(rows(w.lvProductos), QStringList{u"C-001|ARTICULO 001|1.00"_s});

    // Another client replaces the list and leaves the details as they were.
    w.tCliente->setText(u"C2"_s);
    w.btBuscar->click();
    EXPECT_EQ(rows(w.lvData), QStringList{u"10|05-Mar-2026"_s});
    EXPECT_EQ(w.lDir->text(), u"DIR 001-7"_s);
    EXPECT_EQ(w.lvProductos->topLevelItemCount(), 1);
    EXPECT_TRUE(Messages::shown().isEmpty());
}

TEST_F(Inquiry, AnInvoicesRouteAndDriverAndItsQuantities)
{
    // The quantity passes one thousand so that the products list has to show the grouping comma,
    // "1,250.00".
    invoice(u"001"_s, 1, u"C1"_s, QDateTime(QDate(2026, 3, 10), QTime(9, 0)), "A", 1250);
    invoice(u"001"_s, 2, u"C1"_s, QDateTime(QDate(2026, 3, 11), QTime(9, 0)));
    exec(u"INSERT INTO PILOTOS(CODIGO, NOMBRE) VALUES('ABC', 'JUAN PEREZ')"_s, {});
    // The driver's code stored padded, as printing stores it.
    exec(u"INSERT INTO DESPACHOS_ENC(NUMERO, FECHA, DESCRIPCION, ESTADO, PILOTO) VALUES(5, ?, 'CENTRO', 'I', 'ABC  ')"_s,
         {QDate(2026, 3, 12)});
    // FACTURA holds the invoice's MOVID, which ties "001-1" to route 5. Invoice "001-2" gets no
    // such row and serves as the case without a route.
    exec(u"INSERT INTO DESPACHOS_DET(NUMERO, FACTURA, BULTOS) VALUES(5, '001-1', 1250)"_s, {});
    frmDes_Consultas &w = window();
    w.tCliente->setText(u"C1"_s);
    w.btBuscar->click();
    ASSERT_EQ(w.lvData->topLevelItemCount(), 2);
    click(w, 0);
    EXPECT_EQ(w.lDespacho->text(), u"5 - 12-Mar-2026 - CENTRO"_s);
    EXPECT_EQ(w.lPiloto->text(), u"JUAN PEREZ"_s);
    EXPECT_EQ(rows(w.lvProductos), QStringList{u"C-001|ARTICULO 001|1,250.00"_s});
    // The alignment value can also carry a vertical flag, so only the right-align bit is compared.
    EXPECT_EQ(w.lvProductos->topLevelItem(0)->textAlignment(2) & Qt::AlignRight, Qt::AlignRight);

    // An invoice on no route shows none.
    click(w, 1);
    EXPECT_EQ(w.lDir->text(), u"DIR 001-2"_s);
    EXPECT_TRUE(w.lDespacho->text().isEmpty());
    EXPECT_TRUE(w.lPiloto->text().isEmpty());

    // A failing products read leaves the list empty, unreported.
    ctx().AgencyMovLineTable = u"MOV01B;X"_s;
    // The previous click left invoice 2 on show, so the route text returning proves that this
    // click still read the delivery data, while the products list was emptied rather than left
    // with the old line.
    click(w, 0);
    EXPECT_EQ(w.lDespacho->text(), u"5 - 12-Mar-2026 - CENTRO"_s);
    EXPECT_EQ(w.lvProductos->topLevelItemCount(), 0);
    EXPECT_TRUE(Messages::shown().isEmpty());
}

TEST_F(Inquiry, F1AndADoubleClickSearchTheClients)
{
    // The fixture registers only the dispatch windows, so the search dialog has to be registered
    // here before instance() is used.
    search::RegisterSearchWindows();
    exec(u"INSERT INTO CLIENTES(CODIGO, NOMBRE) VALUES('C1', 'TIENDA LA ESQUINA')"_s, {});
    frmDes_Consultas &w = window();
    EXPECT_TRUE(search::MissingTargets(&w).isEmpty());
    search::frmBusquedas *d = search::frmBusquedas::instance();
    // F1 in the name box opens nothing; the search starts from the client code box.
    QTest::keyClick(w.tNombre, Qt::Key_F1);
    EXPECT_FALSE(d->isVisible());
    QTest::mouseDClick(w.tCliente, Qt::LeftButton);
    EXPECT_EQ(ctx().SearchKind, 66);
    ASSERT_TRUE(d->isVisible());
    d->close();
    QTest::keyClick(w.tCliente, Qt::Key_F1);
    ASSERT_TRUE(d->isVisible());
    // The inquiry stays disabled while the search dialog is open. Picking a client enables it
    // again and fills both the code and the name.
    EXPECT_FALSE(w.isEnabled());
    d->cConsulta->setText(u"ESQUINA"_s);
    QTest::keyClick(d->cConsulta, Qt::Key_Return);
    d->pick();
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(w.tCliente->text(), u"C1"_s);
    EXPECT_EQ(w.tNombre->text(), u"TIENDA LA ESQUINA"_s);
}

}  // namespace
