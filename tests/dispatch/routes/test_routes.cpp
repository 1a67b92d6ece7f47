// Dispatch routes: the route number taken when the new-route dialog opens,
// invoices put on a route and taken off again through the three invoice
// windows, the totals written when the route's window closes, deleting an
// open route, and the whole road from the main menu.
#include "core/mainmenu.h"
#include "core/security.h"
#include "core/windowregistry.h"
#include "core/workcontext.h"
#include "dispatch/fleet/maestros_window.h"
#include "dispatch/routes/routes.h"
#include "dispatch/routes/routes_window.h"
#include "platform/db/clock.h"
#include "platform/format/format.h"
#include "platform/ui/messages.h"
#include "tests/support/widgets.h"
#include "tests/support/worktest.h"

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
// Fixture for the route tests. The helpers below write rows straight into the tables, so a test
// can set up states the windows would not produce, such as an invoice without lines. The tests
// then drive the real windows and read the result back with SQL.
class Routes : public test::WorkTest {
protected:
    // The frozen date is the one a new route shows, and messages are recorded so that a test can
    // compare their texts. Setting the 'DE' counter to 5 makes route numbers predictable: the
    // first dialog opened shows 5, the next 6.
    void SetUp() override
    {
        WorkTest::SetUp();
        Clock::freeze(QDateTime(QDate(2026, 3, 16), QTime(9, 0)));
        Messages::startRecording();
        Messages::clear();
        useAgency(QStringLiteral("01"));
        db.exec(QStringLiteral("UPDATE CORRELATIVOS SET CORRELATIVO = 5 WHERE TIPO = 'DE'"));
    }
    void TearDown() override
    {
        // The window is destroyed first, while the recording, the frozen clock and the base
        // fixture's database are still in place.
        w.reset();
        Messages::stopRecording();
        Clock::freeze({});
        WorkTest::TearDown();
    }
    // Makes `n` the working agency, adding it only if it has no row yet, so it can be called again
    // for the same number. "02" points the context at MOV02A and MOV02B. `invoice` and `despacho`
    // read these names at each call and so follow the switch, even while a window is open.
    void useAgency(const QString &n)
    {
        if (!db.scalar(QStringLiteral("SELECT COUNT(*) FROM Agencias WHERE NUMERO = '") + n + u'\'').toInt())
            addAgency(n, QStringLiteral("AGENCIA ") + n);
        ctx().AgencyMovHeaderTable = QStringLiteral("MOV") + n + u'A';
        ctx().AgencyMovLineTable = QStringLiteral("MOV") + n + u'B';
    }
    /// A document of the current agency with lines of the given quantities.
    void invoice(const QString &movid, const QVariant &client, std::initializer_list<double> quantities,
                 const char *despacho = "P")
    {
        // The document id carries both keys: "001-10" gives transaction "001" and number 10.
        // DESPACHO 'P' means the invoice is pending and 'D' that it is on a route.
        const QString tx = movid.section(u'-', 0, 0);
        const int n = movid.section(u'-', 1).toInt();
        db::Query h(db, QStringLiteral("INSERT INTO ") + ctx().AgencyMovHeaderTable
                            + QStringLiteral("(TRANSACCION, NUMERO, MOVID, FECHA, TCLIENTE, ENTREGA, DESPACHO) "
                                             "VALUES(:t, :n, :m, :f, :c, 'ZONA 1', :d)"));
        h.bind(QStringLiteral(":t"), tx)
            .bind(QStringLiteral(":n"), n)
            .bind(QStringLiteral(":m"), movid)
            .bind(QStringLiteral(":f"), QDate(2026, 3, 10))
            .bind(QStringLiteral(":c"), client)
            .bind(QStringLiteral(":d"), despacho)
            .exec();
        // Article codes count up from A1, so {1, 2} stores A1 with 1 and A2 with 2. An empty list
        // leaves a header without lines, the case the add window refuses.
        int i = 0;
        for (double q : quantities) {
            db::Query l(db, QStringLiteral("INSERT INTO ") + ctx().AgencyMovLineTable
                                + QStringLiteral("(MOVID, TRANSACCION, NUMERO, CODIGO, ARTICULO, CANTIDAD) "
                                                 "VALUES(:m, :t, :n, :c, 'ARTICULO', :q)"));
            l.bind(QStringLiteral(":m"), movid)
                .bind(QStringLiteral(":t"), tx)
                .bind(QStringLiteral(":n"), n)
                .bind(QStringLiteral(":c"), QStringLiteral("A") + QString::number(++i))
                .bind(QStringLiteral(":q"), Money::fromDouble(q))
                .exec();
        }
    }
    // Stores a route directly, without touching the counter. FACTURAS and BULTOS are left out, as
    // no totals have been written yet. State 'P' is an open route, 'I' a printed one.
    void route(int numero, const char *estado = "P")
    {
        db::Query q(db, QStringLiteral("INSERT INTO DESPACHOS_ENC(NUMERO, FECHA, DESCRIPCION, ESTADO) "
                                       "VALUES(:n, :f, 'CENTRO', :e)"));
        q.bind(QStringLiteral(":n"), numero)
            .bind(QStringLiteral(":f"), QDate(2026, 3, 15))
            .bind(QStringLiteral(":e"), estado)
            .exec();
    }
    QVariant value(const QString &sql) const { return db.scalar(sql); }
    // Looks in the current agency's table. The same document id can exist in two agencies, so
    // after `useAgency` the answer is about the new agency's invoice.
    QString despacho(const char *movid) const
    {
        return value(QStringLiteral("SELECT DESPACHO FROM ") + ctx().AgencyMovHeaderTable
                     + QStringLiteral(" WHERE MOVID = '") + QString::fromLatin1(movid) + u'\'')
            .toString();
    }
    // Gives the first `columns` cells of every row as shown, joined with '|', in the order shown.
    // Comparing the result therefore checks the sorting as well as the contents.
    static QStringList rows(const QTreeWidget *list, int columns)
    {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < columns; ++c) cells << list->topLevelItem(i)->text(c);
            out << cells.join(u'|');
        }
        return out;
    }
    // The new window is built before the assignment destroys the previous one, so a test that
    // reopens the list closes the old window first.
    frmDespachos &open()
    {
        w = std::make_unique<frmDespachos>();
        w->show();
        return *w;
    }
    /// Opens the selected route's invoices.
    frmRuta_Det *invoices()
    {
        // No row is picked here: the list is expected to have a current route already, the first
        // one unless the test chose another. The checks do not stop the test, so a caller must
        // assert the pointer itself if it could be null.
        w->cFacturas->click();
        frmRuta_Det *d = w->invoicesWindow();
        EXPECT_TRUE(d && d->isVisible());
        EXPECT_FALSE(w->isEnabled());
        return d;
    }
    /// Through the pending list: picks `movid` and presses "Agregar".
    void add(frmRuta_Det *d, const QString &movid)
    {
        // The pending list must show the invoice exactly once. A failed ASSERT leaves only this
        // helper and the calling test goes on. The invoices window must be enabled again at the
        // end whether the invoice was added or refused, which lets the refusal case use this
        // helper too.
        d->cNuevo->click();
        frmRuta_Det2 *pending = d->pendingList();
        ASSERT_TRUE(pending);
        const auto found = pending->lData->findItems(movid, Qt::MatchExactly, 0);
        ASSERT_EQ(found.size(), 1) << movid.toStdString();
        pending->lData->setCurrentItem(found.first());
        QTest::keyClick(pending->lData, Qt::Key_Return);
        frmRuta_Det3 *adding = d->addWindow();
        ASSERT_TRUE(adding && adding->isVisible());
        EXPECT_EQ(adding->tNumero->text(), movid);
        EXPECT_FALSE(d->isEnabled());
        adding->cNuevo->click();
        EXPECT_TRUE(d->isEnabled());
    }
    // Empty until `open` is called. The main menu test leaves it empty and works on the registered
    // window instead.
    std::unique_ptr<frmDespachos> w;
};
}  // namespace

TEST_F(Routes, TheNumberIsTakenWhenTheDialogOpens)
{
    route(3, "I");  // printed: never listed
    open();
    EXPECT_EQ(w->lData->topLevelItemCount(), 0);
    w->cFacturas->click();  // nothing on an empty list
    w->cEliminar->click();
    EXPECT_TRUE(w->isEnabled());

    w->cNuevo->click();
    frmRuta_Enc *d = w->newRouteDialog();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->cNumero->text(), QStringLiteral("5"));
    EXPECT_EQ(d->cFecha->text(), fmt::FormatDate(QDate(2026, 3, 16)));
    // Leaving the dialog does not give number 5 back. The counter has already moved on, so the
    // next dialog shows 6 and 5 stays a gap.
    d->cSalir->click();
    EXPECT_TRUE(w->isEnabled());

    w->cNuevo->click();
    d = w->newRouteDialog();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->cNumero->text(), QStringLiteral("6"));
    d->tDesc->setText(QStringLiteral("NORTE"));
    d->cGenerar->click();
    EXPECT_EQ(rows(w->lData, 5), QStringList{u"6|"_s + fmt::FormatDate(QDate(2026, 3, 16)) + u"|NORTE|0|0"_s});
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM DESPACHOS_ENC WHERE NUMERO = 5"_s).toInt(), 0);
    EXPECT_EQ(value(u"SELECT ESTADO FROM DESPACHOS_ENC WHERE NUMERO = 6"_s).toString(), QStringLiteral("P"));
    // The list shows 0|0 for the new route while the table still holds NULL. The totals are stored
    // only once the route's invoices window closes.
    EXPECT_TRUE(value(u"SELECT FACTURAS FROM DESPACHOS_ENC WHERE NUMERO = 6"_s).isNull());
    EXPECT_TRUE(value(u"SELECT BULTOS FROM DESPACHOS_ENC WHERE NUMERO = 6"_s).isNull());
    // Two dialogs were opened, so the counter went from 5 to 7 although one route was stored.
    EXPECT_EQ(value(u"SELECT CORRELATIVO FROM CORRELATIVOS WHERE TIPO = 'DE'"_s).toInt(), 7);

    // Read again, the route shows its stored date in the short form.
    w->close();
    open();
    EXPECT_EQ(rows(w->lData, 5), QStringList{u"6|"_s + fmt::ShortDateText(QDate(2026, 3, 16)) + u"|NORTE|0|0"_s});
}

TEST_F(Routes, InvoicesGoOnTheRouteAndTheTotalsAreWrittenOnClosing)
{
    route(1);
    // Each invoice stands for one case of the pending list. The client "ANULADO", the missing
    // client and the one already marked 'D' must be left out. The one without lines is still
    // listed and is refused only when it is added.
    invoice(u"001-10"_s, u"TIENDA UNO"_s, {1, 2});
    invoice(u"001-9"_s, u"TIENDA DOS"_s, {5});
    invoice(u"001-11"_s, u"ANULADO"_s, {4});
    invoice(u"001-12"_s, QVariant(), {4});
    invoice(u"001-13"_s, u"SIN LINEAS"_s, {});
    invoice(u"001-14"_s, u"EN OTRA RUTA"_s, {1}, "D");
    invoice(u"004-1"_s, u"MEDIA CAJA"_s, {2.5});
    open();
    frmRuta_Det *d = invoices();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->tNumero->text(), QStringLiteral("1"));
    EXPECT_EQ(d->tDesc->text(), QStringLiteral("CENTRO"));

    d->cNuevo->click();
    ASSERT_TRUE(d->pendingList());
    // The ids sort as text, not as numbers: "001-10" and "001-13" come before "001-9" because '1'
    // is less than '9'.
    EXPECT_EQ(rows(d->pendingList()->lData, 1), (QStringList{u"001-10"_s, u"001-13"_s, u"001-9"_s, u"004-1"_s}));
    QTest::keyClick(d->pendingList()->lData, Qt::Key_Escape);
    EXPECT_TRUE(d->isEnabled());

    add(d, u"001-10"_s);
    add(d, u"001-9"_s);
    add(d, u"004-1"_s);
    EXPECT_EQ(rows(d->lData, 4),
              (QStringList{u"001-10|"_s + fmt::ShortDateText(QDate(2026, 3, 10)) + u"|TIENDA UNO|3"_s,
                           u"001-9|"_s + fmt::ShortDateText(QDate(2026, 3, 10)) + u"|TIENDA DOS|5"_s,
                           u"004-1|"_s + fmt::ShortDateText(QDate(2026, 3, 10)) + u"|MEDIA CAJA|2.5"_s}));
    EXPECT_EQ(despacho("001-10"), QStringLiteral("D"));
    EXPECT_EQ(value(u"SELECT BULTOS FROM DESPACHOS_DET WHERE FACTURA = '004-1'"_s).toDouble(), 2.5);
    // DESPACHOS_DET gets one row for an invoice and DESPACHOS_PRO one for each of its lines, so
    // 001-10 with quantities 1 and 2 has two rows here and 3 as its BULTOS.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM DESPACHOS_PRO WHERE NUMERO = 1 AND FACTURA = '001-10'"_s).toInt(), 2);

    // An invoice without lines is refused and nothing changes.
    Messages::clear();
    add(d, u"001-13"_s);
    EXPECT_EQ(Messages::texts(), QStringList{u"NO SE PUEDE AGREGAR FACTURA SIN ITEMS"_s});
    EXPECT_EQ(despacho("001-13"), QStringLiteral("P"));
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM DESPACHOS_DET"_s).toInt(), 3);

    // "Salida" in the add window writes nothing.
    d->cNuevo->click();
    QTest::keyClick(d->pendingList()->lData, Qt::Key_Return);  // the first: 001-13
    ASSERT_TRUE(d->addWindow());
    d->addWindow()->btRegresar->click();
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM DESPACHOS_DET"_s).toInt(), 3);

    // Taking one off: pending again and offered again.
    d->lData->setCurrentItem(d->lData->topLevelItem(2));
    d->cEliminar->click();
    EXPECT_EQ(despacho("004-1"), QStringLiteral("P"));
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM DESPACHOS_PRO WHERE FACTURA = '004-1'"_s).toInt(), 0);
    // Closing the window writes the totals from what is left on the route: two invoices, with 3 +
    // 5 = 8. The 2.5 of 004-1 no longer counts.
    d->btRegresar->click();
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(value(u"SELECT FACTURAS FROM DESPACHOS_ENC WHERE NUMERO = 1"_s).toInt(), 2);
    EXPECT_EQ(value(u"SELECT BULTOS FROM DESPACHOS_ENC WHERE NUMERO = 1"_s).toDouble(), 8.0);
    EXPECT_EQ(rows(w->lData, 5), QStringList{u"1|"_s + fmt::ShortDateText(QDate(2026, 3, 15)) + u"|CENTRO|2|8"_s});
    d = invoices();
    d->cNuevo->click();
    EXPECT_EQ(rows(d->pendingList()->lData, 1), (QStringList{u"001-13"_s, u"004-1"_s}));
}

TEST_F(Routes, AnInvoiceTakenMeanwhileOrARoutePrintedMeanwhileIsRefused)
{
    route(1);
    invoice(u"001-1"_s, u"TIENDA"_s, {2});
    // Called without a window, so the second call meets an invoice that is already 'D'. It is
    // refused even though it is on this very route, and the counts below show that no second row
    // was written.
    EXPECT_EQ(AddInvoice(db, u"MOV01A"_s, u"MOV01B"_s, 1, u"001-1"_s), AddResult::Added);
    // The same invoice from a pending list read before.
    EXPECT_EQ(AddInvoice(db, u"MOV01A"_s, u"MOV01B"_s, 1, u"001-1"_s), AddResult::TakenElsewhere);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM DESPACHOS_DET"_s).toInt(), 1);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM DESPACHOS_PRO"_s).toInt(), 1);

    invoice(u"001-2"_s, u"TIENDA"_s, {2});
    route(2, "I");
    EXPECT_EQ(AddInvoice(db, u"MOV01A"_s, u"MOV01B"_s, 2, u"001-2"_s), AddResult::RouteClosed);
    EXPECT_EQ(despacho("001-2"), QStringLiteral("P"));
    // A printed route can be neither filled nor deleted; the call reports this by returning false
    // and the route's row stays.
    EXPECT_FALSE(DeleteRoute(db, u"MOV01A"_s, 2));
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM DESPACHOS_ENC WHERE NUMERO = 2"_s).toInt(), 1);

    // The window says so and writes nothing.
    open();
    frmRuta_Det *d = invoices();
    d->cNuevo->click();
    QTest::keyClick(d->pendingList()->lData, Qt::Key_Return);
    ASSERT_TRUE(d->addWindow());
    // The change has to come after the add window is open. Made earlier, it would have kept 001-2
    // out of the pending list and the refusal could not be reached.
    db.exec(u"UPDATE MOV01A SET DESPACHO = 'D' WHERE MOVID = '001-2'"_s);
    d->addWindow()->cNuevo->click();
    EXPECT_EQ(Messages::texts(), QStringList{u"LA FACTURA YA FUE AGREGADA A OTRA RUTA"_s});
    EXPECT_EQ(d->lData->topLevelItemCount(), 1);
}

TEST_F(Routes, AnEmptyRouteWritesZeroAndDeletingARouteFreesItsInvoicesInTheCurrentAgency)
{
    route(1);
    route(2);
    open();
    frmRuta_Det *d = invoices();
    d->close();
    EXPECT_EQ(value(u"SELECT FACTURAS FROM DESPACHOS_ENC WHERE NUMERO = 1"_s).toInt(), 0);
    // A NULL read with toInt() also gives 0, so this check is what tells a written zero from a
    // total never stored.
    EXPECT_FALSE(value(u"SELECT BULTOS FROM DESPACHOS_ENC WHERE NUMERO = 1"_s).isNull());
    EXPECT_EQ(rows(w->lData, 5).first().section(u'|', 3), QStringLiteral("0|0"));

    // Working in agency 02: its invoices and lines, agency 01's untouched.
    invoice(u"001-5"_s, u"TIENDA UNO"_s, {1});  // agency 01
    useAgency(u"02"_s);
    invoice(u"001-5"_s, u"TIENDA SUR"_s, {7, 1});
    // Agency 01's invoice of the same id is marked 'D' so that a release in the wrong agency would
    // show. The quantities differ too: agency 02's lines give 7 + 1 = 8, agency 01's would give 1.
    db.exec(u"UPDATE MOV01A SET DESPACHO = 'D'"_s);
    EXPECT_EQ(AddInvoice(db, ctx().AgencyMovHeaderTable, ctx().AgencyMovLineTable, 2, u"001-5"_s), AddResult::Added);
    EXPECT_EQ(value(u"SELECT SUM(CANTIDAD) FROM DESPACHOS_PRO WHERE NUMERO = 2"_s).toDouble(), 8.0);
    w->lData->setCurrentItem(w->lData->topLevelItem(1));
    w->cEliminar->click();
    EXPECT_EQ(rows(w->lData, 1), QStringList{u"1"_s});
    for (const char *table : {"DESPACHOS_ENC", "DESPACHOS_DET", "DESPACHOS_PRO"})
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM "_s + QString::fromLatin1(table) + u" WHERE NUMERO = 2"_s).toInt(), 0)
            << table;
    EXPECT_EQ(despacho("001-5"), QStringLiteral("P"));
    EXPECT_EQ(value(u"SELECT DESPACHO FROM MOV01A WHERE MOVID = '001-5'"_s).toString(), QStringLiteral("D"));
}

TEST_F(Routes, FromTheMainMenu)
{
    // The windows are registered before anything is opened, as the menu entries and `core::Window`
    // find them by name.
    RegisterDispatchWindows();
    invoice(u"001-1"_s, u"TIENDA"_s, {3});
    ctx().SessionUserCode = core::MakerLoginCode().toLower();
    core::frmMenu &menu = core::MainMenuWindow();
    menu.show();

    menu.runEntry(u"mnMaestros(7)"_s);
    auto *fleet = core::Window<fleet::frmMaestros>(u"frmMaestros"_s);
    ASSERT_TRUE(fleet && fleet->isVisible());
    EXPECT_EQ(fleet->mTitulo->text(), QStringLiteral("CATALOGO DE PILOTOS"));
    fleet->cmdConsulta[0]->click();
    // The cast is unchecked: the dialog's type follows from the menu entry used, drivers for 7 and
    // vehicles for 8. The same fleet window serves both, so `fleet` stays usable after it is
    // closed and opened again.
    auto *driver = static_cast<fleet::frmPilotos *>(fleet->dialog());
    ASSERT_TRUE(driver);
    driver->tCodigo->setText(u"P9"_s);
    driver->tNombre->setText(u"PEDRO"_s);
    // The answer is queued before the click because the question comes up while the click is being
    // handled.
    Messages::answerNext(ui::Answer::No);
    driver->cAceptar->click();
    fleet->close();
    EXPECT_TRUE(menu.isVisible());
    menu.runEntry(u"mnMaestros(8)"_s);
    EXPECT_EQ(fleet->mTitulo->text(), QStringLiteral("CATALOGO DE VEHICULOS"));
    fleet->cmdConsulta[0]->click();
    auto *vehicle = static_cast<fleet::frmVehiculos *>(fleet->dialog());
    ASSERT_TRUE(vehicle);
    vehicle->tCodigo->setText(u"V9"_s);
    Messages::answerNext(ui::Answer::No);
    vehicle->cAceptar->click();
    fleet->close();
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM PILOTOS"_s).toInt() + value(u"SELECT COUNT(*) FROM VEHICULOS"_s).toInt(), 2);

    menu.runEntry(u"mnDespachos(1)"_s);
    auto *list = core::Window<frmDespachos>(u"frmDespachos"_s);
    ASSERT_TRUE(list && list->isVisible());
    list->cNuevo->click();
    // The new route takes number 5 from the counter and becomes the current row, so its invoices
    // open without selecting it.
    list->newRouteDialog()->cGenerar->click();
    list->cFacturas->click();
    frmRuta_Det *d = list->invoicesWindow();
    ASSERT_TRUE(d);
    d->cNuevo->click();
    QTest::keyClick(d->pendingList()->lData, Qt::Key_Return);
    d->addWindow()->cNuevo->click();
    // The invoice is added, taken off and added again. The total of 3 below, not 6, shows that
    // taking it off left no lines behind.
    d->cEliminar->click();
    d->cNuevo->click();
    QTest::keyClick(d->pendingList()->lData, Qt::Key_Return);
    d->addWindow()->cNuevo->click();
    d->close();
    EXPECT_EQ(value(u"SELECT BULTOS FROM DESPACHOS_ENC WHERE NUMERO = 5"_s).toDouble(), 3.0);
    list->cEliminar->click();
    EXPECT_EQ(despacho("001-1"), QStringLiteral("P"));
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM DESPACHOS_ENC"_s).toInt(), 0);
    list->close();
    EXPECT_TRUE(menu.isVisible());
}

TEST_F(Routes, AnImpossibleDayIsRefusedByTheSaveItself)
{
    // 31-02 reaches the save as an invalid date.
    QString said;
    // If the save accepted the date, `said` would stay empty and the comparison below would fail.
    // The count then checks that the refusal left no row.
    try {
        CreateRoute(db, 9, QDate(2026, 2, 31), u"NORTE"_s);
    } catch (const db::DbError &e) {
        said = e.message();
    }
    EXPECT_EQ(said, u"LA FECHA NO ES VALIDA"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM DESPACHOS_ENC WHERE NUMERO = 9"_s).toInt(), 0);
}
