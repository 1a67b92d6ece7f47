/*
 * Sets up and tears down the session the purchase tests run in, and drives the entry and costing
 * windows through their own boxes and buttons. The database, session context, window registrations
 * and list of shown messages are shared state, so SetUp fills them in a fixed order and TearDown
 * undoes them. A test either saves a purchase straight through the module with purchase(), or
 * types it with entry(), header() and lines(); lookUp() then brings a saved one into the costing
 * window. Results are read back with scalar(), money() and cell(), and the messages with texts().
 */
#pragma once
// A purchasing session on a fresh database: agencies 01 (chosen at login, tax
// factor 1.25) and 02 (1.12) with their tables, the cost currency USD and the
// quetzal, three suppliers (local by a Null type, from abroad, with an empty
// type), three articles (one inactive), the purchase transactions of SYSDATA
// with counter rows in both warehouses, and the purchase windows registered.
#include "core/agencychoice.h"
#include "core/mainmenu.h"
#include "core/schema/agency.h"
#include "core/windowregistry.h"
#include "core/workcontext.h"
#include "platform/ui/entryfields.h"
#include "platform/ui/messages.h"
#include "purchasing/purchases/compras_costo_window.h"
#include "purchasing/purchases/compras_enc_window.h"
#include "purchasing/purchases/purchases.h"
#include "purchasing/purchases/register.h"
#include "search/frmbusquedas.h"
#include "tests/support/testdb.h"
#include "tests/support/widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

namespace tv::test {

// GoogleTest builds a new fixture object for each test, so every test numbers its purchases from
// 1; several tests rely on that and query NUMERO = 1 or 2 literally.
class PurchaseTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        core::resetContext();
        core::ctx().MainConnection = db;
        core::ctx().SessionUserCode = QStringLiteral("ana");
        core::ctx().CostCurrency = QStringLiteral("USD");
        core::ctx().CorporateName = QStringLiteral("DISTRIBUIDORA TRALVIO");
        agency("01", "CENTRAL", Money::fromRaw(12500));
        agency("02", "NORTE", Money::fromRaw(11200));
        // Needs the row and tables that agency() has just written for 01. It runs before any
        // purchase, because purchase() passes the context's AgencyTaxFactor to the save.
        core::LoadAgency(core::ctx(), db, QStringLiteral("01"));

        // Leaves the row inserted next as the single one. Its last two columns choose the
        // transaction a costed purchase posts under: 010 for type L, 011 for type E.
        exec("DELETE FROM SYSDATA");
        exec("INSERT INTO SYSDATA(VERSION, NOMCORP, MONEDA_COSTO, COMPRAS_LOCALES, COMPRAS_EXTERIOR) "
             "VALUES('3.1.0.0', 'DISTRIBUIDORA TRALVIO', 'USD', '010', '011')");
        exec("INSERT INTO MONEDAS(CODIGO, MONEDA) VALUES('USD', 'DOLARES')");
        exec("INSERT INTO MONEDAS(CODIGO, MONEDA) VALUES('GTQ', 'QUETZALES')");
        exec("INSERT INTO PROVEEDORES(CODIGO, NOMBRE, TIPO) VALUES('P1', 'ACME LOCAL', NULL)");
        exec("INSERT INTO PROVEEDORES(CODIGO, NOMBRE, TIPO) VALUES('P2', 'IMPORTADORA', 'E')");
        exec("INSERT INTO PROVEEDORES(CODIGO, NOMBRE, TIPO) VALUES('P3', 'SIN TIPO', '')");
        exec("INSERT INTO ARTICULOS(CODIGO, DESCRIPCION, PRECOSTO, PRECOSDOL, ACTIVO) VALUES('A1', 'TORNILLO', 5, 4, "
             "1)");
        exec("INSERT INTO ARTICULOS(CODIGO, DESCRIPCION, PRECOSTO, PRECOSDOL, ACTIVO) VALUES('A2', 'TUERCA', NULL, "
             "NULL, NULL)");
        exec("INSERT INTO ARTICULOS(CODIGO, DESCRIPCION, ACTIVO) VALUES('A3', 'CLAVO', 0)");
        // CORRELATIVO holds the next number to give out, not the last one used: the first posting
        // takes 1 and leaves 2.
        for (const char *t : {"CORRE01", "CORRE02"})
            for (const char *code : {"010", "011"})
                exec(QStringLiteral("INSERT INTO %1(CODIGO, CORRELATIVO) VALUES('%2', 1)")
                         .arg(QString::fromLatin1(t), QString::fromLatin1(code)));

        core::RegisterCoreWindows();
        search::RegisterSearchWindows();
        purchasing::RegisterPurchasingWindows();
    }
    void TearDown() override
    {
        // Windows are hidden while their registrations, the context and the database still exist;
        // those then go in the reverse of the order SetUp made them.
        for (QWidget *w : QApplication::topLevelWidgets()) w->hide();
        core::ForgetRegistrations();
        core::resetContext();
        DbTest::TearDown();
    }

    void agency(const char *numero, const char *nombre, Money impuesto)
    {
        core::AgencyRow a;
        a.numero = QString::fromLatin1(numero);
        a.nombre = QString::fromLatin1(nombre);
        a.tables = core::DefaultAgencyTableNames(a.numero);
        a.impuesto = impuesto;
        a.mes = 3;
        core::InsertAgencyRow(db, a);
        core::CreateAgencyTables(db, a.numero);
    }
    void exec(const QString &sql) { db.exec(sql); }
    void exec(const char *sql) { db.exec(QString::fromUtf8(sql)); }
    QVariant scalar(const char *sql) { return db.scalar(QString::fromUtf8(sql)); }
    Money money(const char *sql) { return Money::fromVariant(scalar(sql)); }
    /// A goods-in (or out) line of `qty` of `code` in a warehouse's line table, which its balance view counts.
    void stock(const char *lines, const char *code, int qty)
    {
        // The sign of qty goes into TIPOTRAN and the quantity is stored positive: -3 becomes a
        // line of 3 with type A, 6 a line of 6 with type C. No header row is written, and the
        // document number is the same for each call.
        exec(QStringLiteral("INSERT INTO %1(MOVID, TRANSACCION, NUMERO, CODIGO, CANTIDAD, TIPOTRAN) "
                            "VALUES('900-1', '900', 1, '%2', %3, '%4')")
                 .arg(QString::fromLatin1(lines), QString::fromLatin1(code))
                 .arg(qty < 0 ? -qty : qty)
                 .arg(qty < 0 ? QStringLiteral("A") : QStringLiteral("C")));
    }
    /// A purchase saved straight through the module: lines of (code, qty, price)
    /// in `currency` at `rate`, tax `impuesto`.
    int purchase(const char *supplier, const QList<std::tuple<const char *, int, Money>> &lines,
                 const char *impuesto = "I", const char *currency = "USD", Money rate = Money(1))
    {
        purchasing::PurchaseHeader h;
        h.proveedor = QString::fromLatin1(supplier);
        h.moneda = QString::fromLatin1(currency);
        h.tasa = rate;
        h.impuesto = QString::fromLatin1(impuesto);
        // The type is set here because no window looks the supplier up on this path; it must agree
        // with the suppliers of SetUp, where P1 alone is local.
        h.tipo = QString::fromLatin1(supplier) == QStringLiteral("P1") ? QStringLiteral("L") : QStringLiteral("E");
        h.fechaFactura = h.fechaOrden = QDate(2026, 3, 1);
        QList<purchasing::PurchaseLine> ls;
        for (const auto &[code, qty, price] : lines) {
            const Money total = purchasing::LineTotal(Money(qty), price);
            const Money local = purchasing::LocalTotal(rate, total);
            ls.append({QString::fromLatin1(code), Money(qty), price, total, local});
            // The header totals are the sums of the line totals: 10 at 8.75 and 2 at 3 give 87.50
            // + 6.00 = 93.50.
            h.totalm += total;
            h.totall += local;
        }
        return purchasing::SavePurchase(db, h, ls, core::ctx().AgencyTaxFactor, QStringLiteral("ana"));
    }

    static QStringList texts() { return ui::Messages::texts(); }
    static void clearShown() { ui::Messages::clear(); }

    template <class W>
    W &open(const char *name)
    {
        auto *w = core::Window<W>(QString::fromLatin1(name));
        w->show();
        w->activateWindow();
        EXPECT_TRUE(tv::test::waitActive(w));
        // Drops whatever was said while the window opened, so a test that reads texts() next sees
        // just the results of its own actions.
        clearShown();
        return *w;
    }
    purchasing::frmCompras_Enc &entry() { return open<purchasing::frmCompras_Enc>("frmCompras_Enc"); }
    purchasing::frmCompras_Costo &costing() { return open<purchasing::frmCompras_Costo>("frmCompras_Costo"); }

    /// Fills the entry's header (the currency entry that starts with `currency`).
    static void header(purchasing::frmCompras_Enc &w, const QString &supplier, const QString &currency,
                       const QString &rate, const QString &tax = QStringLiteral("I"))
    {
        w.tProveedor->setText(supplier);
        // The entries read like "GTQ  -QUETZALES", hence the match on their beginning. A code that
        // matches nothing gives index -1, which leaves the combo without a selection.
        w.tMoneda->setCurrentIndex(w.tMoneda->findText(currency, Qt::MatchStartsWith));
        w.tTasa->setText(rate);
        w.tIva->setCurrentIndex(w.tIva->findText(tax, Qt::MatchStartsWith));
        w.tFactura->setText(QStringLiteral("F-77"));
        w.tOrden->setText(QStringLiteral("OC-5"));
    }
    /// Goes to "Productos" (which checks the header) and adds the lines.
    static void lines(purchasing::frmCompras_Enc &w, const QList<std::tuple<QString, QString, QString>> &rows)
    {
        // With a header that is refused the window returns to "General", yet the loop below still
        // types and clicks, so callers fill a valid header first.
        w.SSTab1->setCurrentIndex(1);
        for (const auto &[code, qty, price] : rows) {
            w.tCodigo->setText(code);
            w.tCantidad->setText(qty);
            w.tPrecio->setText(price);
            w.cAdd->click();
        }
    }
    /// The costing window with purchase `numero` looked up by Enter.
    purchasing::frmCompras_Costo &lookUp(int numero)
    {
        auto &w = costing();
        w.tNumero->setText(QString::number(numero));
        // Messages were cleared when the window opened, so after this key texts() holds what the
        // lookup itself said.
        QTest::keyClick(w.tNumero, Qt::Key_Return);
        return w;
    }
    // topLevelItem() gives a null pointer for a row that does not exist, so check the row count
    // first.
    static QString cell(const QTreeWidget *list, int row, int column) { return list->topLevelItem(row)->text(column); }
};

}  // namespace tv::test
