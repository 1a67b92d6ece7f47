#pragma once
// A goods-out session on a fresh database: agency 01 with its tables, open in
// March 2026 (the frozen clock's month), two sellers, three clients, the
// transaction types the document entry offers, and the entry windows
// registered as the main menu finds them.
#include "core/agencychoice.h"
#include "core/mainmenu.h"
#include "core/schema/agency.h"
#include "core/windowregistry.h"
#include "core/workcontext.h"
#include "inventory/entry/abo2_window.h"
#include "inventory/entry/abo_window.h"
#include "inventory/entry/car_window.h"
#include "inventory/entry/pago_window.h"
#include "inventory/entry/register.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/messages.h"
#include "search/frmbusquedas.h"
#include "tests/support/testdb.h"
#include "tests/support/widgets.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

namespace tv::test {

class EntryTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        core::resetContext();
        core::ctx().MainConnection = db;
        core::ctx().SessionUserCode = QStringLiteral("ana");
        core::ctx().WorkDate = QDate(2026, 3, 16);
        core::AgencyRow agency;
        agency.numero = QStringLiteral("01");
        agency.nombre = QStringLiteral("CENTRAL");
        agency.tables = core::DefaultAgencyTableNames(agency.numero);
        agency.mes = 3;
        agency.ano = 2026;
        core::InsertAgencyRow(db, agency);
        core::CreateAgencyTables(db, agency.numero);
        core::LoadAgency(core::ctx(), db, agency.numero);

        exec("INSERT INTO VENDEDORES(CODIGO, NOMBRE) VALUES('v01', 'JUAN PEREZ')");
        exec("INSERT INTO VENDEDORES(CODIGO, NOMBRE) VALUES('v02', 'ROSA ALBA')");
        // c1 buys on credit (30 days), c2 only for cash; c3 has credit and
        // another seller.
        exec("INSERT INTO CLIENTES(CODIGO, NOMBRE, NIT, TELEFONO, DIRECCION, VENDEDOR, AUTORIZA, DIAS) "
             "VALUES('c1', 'FERRETERIA LUNA', '123-4', '5550101', 'CALLE 1', 'v01', 1, 30)");
        exec("INSERT INTO CLIENTES(CODIGO, NOMBRE, NIT, VENDEDOR, AUTORIZA, DIAS, Export) "
             "VALUES('c2', 'BAZAR SOL', '987-6', 'v02', 2, 15, 'C')");
        exec("INSERT INTO CLIENTES(CODIGO, NOMBRE, NIT, VENDEDOR, AUTORIZA, DIAS) "
             "VALUES('c3', 'ALMACEN ROCA', '555-5', 'v02', 1, 60)");
        exec("INSERT INTO TRANSACCIONES(CODIGO, NOMBRE, TIPO, PRECIO, VISIBLE) VALUES('001', 'FACTURA', 1, 1, 1)");
        exec("INSERT INTO TRANSACCIONES(CODIGO, NOMBRE, TIPO, PRECIO, VISIBLE) VALUES('002', 'FACTURA PEDIDOS', 1, 1, "
             "1)");
        exec("INSERT INTO TRANSACCIONES(CODIGO, NOMBRE, TIPO, PRECIO, VISIBLE) VALUES('003', 'CONSUMO', 1, 0, 1)");
        exec("INSERT INTO TRANSACCIONES(CODIGO, NOMBRE, TIPO, PRECIO, VISIBLE, ESPECIAL, PEDIDO, prnFacturas, "
             "prnPedidos) "
             "VALUES('005', 'VENTA RUTA', 1, 1, 1, 's', 40, 'EPSON FACT', 'EPSON PED')");
        exec("INSERT INTO TRANSACCIONES(CODIGO, NOMBRE, TIPO, PRECIO, VISIBLE, ESPECIAL) "
             "VALUES('006', 'FACTURA HN', 1, 1, 1, 'H')");
        exec("INSERT INTO TRANSACCIONES(CODIGO, NOMBRE, TIPO, PRECIO, VISIBLE) VALUES('010', 'COMPRA', 0, 0, 1)");
        exec("INSERT INTO TRANSACCIONES(CODIGO, NOMBRE, TIPO, PRECIO, VISIBLE) VALUES('014', 'FACTURA DOLARES', 1, 1, "
             "1)");
        exec("INSERT INTO TRANSACCIONES(CODIGO, NOMBRE, TIPO, PRECIO, VISIBLE) VALUES('020', 'OCULTA', 1, 1, 0)");
        exec("INSERT INTO CORRE01(CODIGO, CORRELATIVO) VALUES('001', 120)");
        exec("INSERT INTO CORRE01(CODIGO, CORRELATIVO) VALUES('002', 7)");

        exec("INSERT INTO ARTICULOS(CODIGO, DESCRIPCION, PRECOSTO, PREVENDOL, ACTIVO) VALUES('A1', 'TORNILLO', 40, 10, "
             "1)");
        exec("INSERT INTO ARTICULOS(CODIGO, DESCRIPCION, PRECOSTO, PREVENDOL, ACTIVO) VALUES('A2', 'TUERCA', 5, 2, "
             "NULL)");
        exec("INSERT INTO ARTICULOS(CODIGO, DESCRIPCION, PRECOSTO, PREVENDOL, ACTIVO) VALUES('A3', 'CLAVO', 1, 1, 0)");

        core::RegisterCoreWindows();
        search::RegisterSearchWindows();
        inventory::RegisterInventoryWindows();
    }
    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets()) w->hide();
        core::resetContext();
        DbTest::TearDown();
    }

    void exec(const char *sql) { db.exec(QString::fromUtf8(sql)); }

    /// A stored goods-out header; `extra` columns and values override.
    void header(const QString &type, int number, const QString &client,
                const QList<std::pair<QString, QVariant>> &extra = {})
    {
        QList<std::pair<QString, QVariant>> cols = {{QStringLiteral("TRANSACCION"), type},
                                                    {QStringLiteral("NUMERO"), number},
                                                    {QStringLiteral("FECHA"), QDate(2026, 3, 10)},
                                                    {QStringLiteral("CLIENTE"), client},
                                                    {QStringLiteral("TIPOTRAN"), QStringLiteral("A")},
                                                    {QStringLiteral("VENDEDOR"), QStringLiteral("v01")},
                                                    {QStringLiteral("CONTCRED"), 2},
                                                    {QStringLiteral("DIAS"), 8},
                                                    {QStringLiteral("MOVID"),
                                                     QString(type + QStringLiteral("-") + QString::number(number))}};
        for (const auto &[c, v] : extra) {
            bool replaced = false;
            for (auto &[cc, vv] : cols)
                if (cc == c) vv = v, replaced = true;
            if (!replaced) cols.append({c, v});
        }
        insert(QStringLiteral("MOV01A"), cols);
    }
    /// A stored line of document (`type`, `number`).
    void line(const QString &type, int number, const QString &code, Money valor, Money descuento = Money(),
              const QDateTime &when = QDateTime(QDate(2026, 3, 10), QTime(9, 0)))
    {
        insert(QStringLiteral("MOV01B"),
               {{QStringLiteral("MOVID"), QString(type + QStringLiteral("-") + QString::number(number))},
                {QStringLiteral("TRANSACCION"), type},
                {QStringLiteral("NUMERO"), number},
                {QStringLiteral("FECHA"), when},
                {QStringLiteral("CODIGO"), code},
                {QStringLiteral("ARTICULO"), QString(QStringLiteral("ARTICULO ") + code)},
                {QStringLiteral("CANTIDAD"), QVariant::fromValue(Money(1))},
                {QStringLiteral("PRECIO"), QVariant::fromValue(valor)},
                {QStringLiteral("DESCUENTO"), QVariant::fromValue(descuento)},
                {QStringLiteral("VALOR"), QVariant::fromValue(valor)},
                {QStringLiteral("COSTO"), QVariant::fromValue(Money(1))},
                {QStringLiteral("TIPOTRAN"), QStringLiteral("A")}});
    }
    void insert(const QString &table, const QList<std::pair<QString, QVariant>> &cols)
    {
        QStringList names, marks;
        for (const auto &[c, v] : cols) names << c, marks << QStringLiteral("?");
        db::Query q(db, QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + names.join(u',')
                            + QStringLiteral(") VALUES (") + marks.join(u',') + QStringLiteral(")"));
        for (const auto &[c, v] : cols) q.add(v);
        q.exec();
    }
    QVariant scalar(const QString &sql) { return db.scalar(sql); }

    /// The goods-out window of `type`, shown and active as the chooser leaves it.
    inventory::frmAbo &window(const QString &type) { return shown<inventory::frmAbo>("frmAbo", type); }
    /// The registered document window `name` of `type`, shown and active.
    template <class W>
    static W &shown(const char *name, const QString &type)
    {
        auto *w = core::Window<W>(QString::fromLatin1(name));
        w->mTransac->setText(type);
        w->show();
        w->activateWindow();
        EXPECT_TRUE(tv::test::waitActive(w));
        return *w;
    }
    /// Types a number into the number box and presses Enter.
    void openNumber(inventory::frmAbo &w, const QString &number)
    {
        w.mNumero->setText(number);
        QTest::keyClick(w.mNumero, Qt::Key_Return);
    }
    static QStringList texts() { return ui::Messages::texts(); }
    /// The clerk types `number` over what the box holds and presses Enter.
    static void typeNumber(inventory::frmAbo &w, const QString &number)
    {
        w.mNumero->selectAll();
        QTest::keyClicks(w.mNumero, number);
        QTest::keyClick(w.mNumero, Qt::Key_Return);
    }

    /// Opens `number` and walks the header with Enter: client, cash or
    /// credit, seller, scale; the focus ends in the grid.
    void fillHeader(inventory::frmAbo &w, const QString &number, const QString &client, bool cash,
                    const QString &seller = QStringLiteral("v01"))
    {
        openNumber(w, number);
        walkHeader(w, client, cash, seller);
    }
    /// From the date of a number just opened, the header walked with Enter.
    static void walkHeader(inventory::frmAbo &w, const QString &client, bool cash,
                           const QString &seller = QStringLiteral("v01"))
    {
        QTest::keyClick(w.mFecha, Qt::Key_Return);
        w.mCliente->setText(client);
        QTest::keyClick(w.mCliente, Qt::Key_Return);
        (cash ? w.oContado : w.oCredito)->setChecked(true);
        w.mVendedor->setEnabled(true);
        w.mVendedor->setText(seller);
        QTest::keyClick(w.mVendedor, Qt::Key_Return);
        QTest::keyClick(w.mOrden, Qt::Key_Return);
    }
    /// The goods-in setting: supplier p1, type 010 counted from 30, a tax
    /// factor of 1.12.
    void addGoodsInData()
    {
        exec("INSERT INTO PROVEEDORES(CODIGO, NOMBRE, NIT, TELEFONO, DIRECCION) "
             "VALUES('p1', 'DISTRIBUIDORA NORTE', '777-1', '5550199', 'AVENIDA 9')");
        exec("INSERT INTO CORRE01(CODIGO, CORRELATIVO) VALUES('010', 30)");
        core::ctx().AgencyTaxFactor = Money(112) / Money(100);
    }
    /// The goods-in window of `type`, shown and active as the chooser leaves it.
    inventory::frmCar &car(const QString &type = QStringLiteral("010"))
    {
        return shown<inventory::frmCar>("frmCar", type);
    }
    /// Opens goods-in `number`, walks the date and the supplier to the grid.
    static void openGoodsIn(inventory::frmCar &w, const QString &number, const QString &supplier = QStringLiteral("p1"))
    {
        w.mNumero->setText(number);
        QTest::keyClick(w.mNumero, Qt::Key_Return);
        walkGoodsIn(w, supplier);
    }
    /// From the date of a goods-in number just opened, the supplier walked to the grid.
    static void walkGoodsIn(inventory::frmCar &w, const QString &supplier = QStringLiteral("p1"))
    {
        QTest::keyClick(w.mFecha, Qt::Key_Return);
        w.mCliente->setText(supplier);
        // The key goes down in the supplier box and comes up in the grid.
        keyStroke(w.mCliente, Qt::Key_Return);
    }
    /// A grid key pressed on the grid and released where the focus is by then.
    static void gridKey(inventory::frmAbo &w, Qt::Key key) { keyStroke(w.dgDetalle, key); }
    /// Walks the open line dialog: code, quantity, price, discount.
    static void typeLine(inventory::frmAbo2 &d, const QString &code, const QString &qty, const QString &price,
                         const QString &discount)
    {
        if (!code.isNull() && d.mCodigo->isEnabled()) {
            d.mCodigo->setText(code);
            QTest::keyClick(d.mCodigo, Qt::Key_Return);
        }
        d.mCantidad->setText(qty);
        QTest::keyClick(d.mCantidad, Qt::Key_Return);
        if (!price.isNull()) d.mPrecio->setText(price);
        QTest::keyClick(d.mPrecio, Qt::Key_Return);
        d.mDescuento->setText(discount);
        QTest::keyClick(d.mDescuento, Qt::Key_Return);
    }
};

}  // namespace tv::test
