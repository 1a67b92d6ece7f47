/*
 * Drives the counter order window through its widgets and compares the screen with the tables
 * behind it. An order goes from its seller and lines, over F12, to the client and payment on the
 * billing tab; cAceptar then saves the client and the header and moves the window on to the next
 * number. The fixture's helpers bring a window to the billing tab, or read the counter clients and
 * the counter their codes come from. The last test takes the registered client's window through
 * the same steps.
 */
#include "tests/sales/orders/fixture.h"
#include "tests/support/widgets.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

using namespace tv;
using namespace tv::orders;
using tv::core::ctx;

namespace {
class CounterOrder : public test::OrderTest {
protected:
    /// The counter window with a seller and the two lines of the examples
    /// (3 × 10.00, and 1 × 5.00 less 0.50), recounted, on the billing tab.
    frmPE &counterOrderWithLines()
    {
        frmPE &w = openCounterOrder();
        typeSeller(w);
        // The lines go straight into the table without the window knowing, so it has to be
        // reactivated to recount them before F12 opens the billing tab. The total is 30.00 + 5.00
        // - 0.50 = 34.50.
        storeLine(w.lSerie->text(), w.lNumero->text().toInt(), "A1", 3, 10);
        storeLine(w.lSerie->text(), w.lNumero->text().toInt(), "B2", 1, 5, Money::fromRaw(5000), 10);
        reactivate(w);
        test::pressKey(w.dgData, Qt::Key_F12);
        return w;
    }
    // Reads the next code without taking it, which shows whether a code was used even when no
    // client was saved.
    qlonglong nextClientCode()
    {
        return db.scalar(QStringLiteral("SELECT CORRELATIVO FROM CORRELATIVOS WHERE TIPO = 'CL'")).toLongLong();
    }
    qlonglong counterClients()
    {
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM CLIENTES_MOSTRADOR")).toLongLong();
    }
    // An unknown code gives an empty list, so a comparison with four fields fails without touching
    // a missing client. Index 2 is the name, which the refusal test reads.
    QStringList counterClient(int code)
    {
        const auto c = FindCounterClient(db, QString::number(code));
        return c ? QStringList{c->codigo, c->nit, c->nombre, c->direccion} : QStringList{};
    }
};
}  // namespace

TEST_F(CounterOrder, NewClientTakesACodeAndSavesWithTheOrder)
{
    // The three ticks below take 500, 501 and 502. Unticking gives no code back, which leaves the
    // counter at 503 although 502 is the one saved.
    db.exec(QStringLiteral("UPDATE CORRELATIVOS SET CORRELATIVO = 500 WHERE TIPO = 'CL'"));
    frmPE &w = counterOrderWithLines();
    EXPECT_TRUE(search::MissingTargets(&w).isEmpty()) << search::MissingTargets(&w).join(u',').toStdString();
    // What the counter window has not: no tax type, credit, days, delivery or tax line.
    for (const char *name : {"cbTipo", "opCred", "cDias", "cDirEntrega", "lIva"})
        EXPECT_EQ(w.findChild<QWidget *>(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_EQ(w.lTotal->text(), QStringLiteral("34.50"));
    EXPECT_EQ(w.lDescuento->text(), QStringLiteral("0.50"));

    // Ticking takes the code at once; unticking puts back what was typed
    // ("0" for nothing) and the code stays used.
    ASSERT_TRUE(w.tCliente->hasFocus());
    w.chkNuevo->click();
    EXPECT_EQ(w.tCliente->text(), QStringLiteral("500"));
    EXPECT_FALSE(w.tCliente->isEnabled());
    EXPECT_TRUE(w.tNombreCliente->hasFocus());
    EXPECT_EQ(nextClientCode(), 501);
    w.chkNuevo->click();
    EXPECT_EQ(w.tCliente->text(), QStringLiteral("0"));
    EXPECT_TRUE(w.tCliente->isEnabled());
    EXPECT_TRUE(w.tCliente->hasFocus());
    typeAndLeave(w.tCliente, QStringLiteral("77"));
    w.chkNuevo->click();
    EXPECT_EQ(w.tCliente->text(), QStringLiteral("501"));
    // The typed 77 is kept aside while the box shows the new code, and unticking puts it back.
    EXPECT_EQ(w.CounterClientTypedCode, 77);
    w.chkNuevo->click();
    EXPECT_EQ(w.tCliente->text(), QStringLiteral("77"));
    w.chkNuevo->click();
    EXPECT_EQ(w.tCliente->text(), QStringLiteral("502"));
    EXPECT_EQ(nextClientCode(), 503);
    EXPECT_TRUE(ui::Messages::texts().isEmpty()) << ui::Messages::texts().join(u',').toStdString();

    // The apostrophe has to reach the table unchanged; it would end the text early in a statement
    // built by plain joining.
    typeAndLeave(w.tNombreCliente, QStringLiteral("ROSA O'NEIL"));
    typeAndLeave(w.tNit, QStringLiteral("CF"));
    typeAndLeave(w.tDireccion, QStringLiteral("ZONA 1"));
    // Choosing opeChe stores PAGO 2, with tNumChe going to EMISOR and tBanco to NUMPAGO. Left
    // alone, as in the known client's test, PAGO is 1.
    w.opeChe->setChecked(true);
    typeAndLeave(w.tNumChe, QStringLiteral("889"));
    typeAndLeave(w.tBanco, QStringLiteral("BANCO DOS"));
    // Read before saving, because the save moves the window on to the next number.
    const int number = w.lNumero->text().toInt();
    test::click(&w, QStringLiteral("cAceptar"));
    EXPECT_TRUE(ui::Messages::texts().isEmpty()) << ui::Messages::texts().join(u',').toStdString();

    EXPECT_EQ(counterClient(502), (QStringList{"502", "CF", "ROSA O'NEIL", "ZONA 1"}));
    const QVariantMap h = header(QStringLiteral("PA"), number);
    ASSERT_FALSE(h.isEmpty());
    EXPECT_EQ(h[QStringLiteral("CLIENTE")].toString(), QStringLiteral("502"));
    // No tax is ever added at the counter: the header's tax is the part included.
    EXPECT_EQ(Money::fromVariant(h[QStringLiteral("VALOR")]), Money::fromRaw(345000));
    // 34.50 × 12 / 112 is 3.6964, and TOTAL holds the rest, 30.8036; the two add up to VALOR.
    EXPECT_EQ(Money::fromVariant(h[QStringLiteral("IVA")]), Money::fromRaw(36964));
    EXPECT_EQ(Money::fromVariant(h[QStringLiteral("TOTAL")]), Money::fromRaw(308036));
    EXPECT_EQ(Money::fromVariant(h[QStringLiteral("DESCUENTO")]), Money::fromRaw(5000));
    EXPECT_EQ(h[QStringLiteral("PAGO")].toInt(), 2);
    EXPECT_EQ(h[QStringLiteral("EMISOR")].toString(), QStringLiteral("889"));
    EXPECT_EQ(h[QStringLiteral("NUMPAGO")].toString(), QStringLiteral("BANCO DOS"));
    EXPECT_EQ(h[QStringLiteral("ESTADO")].toString(), QStringLiteral("I"));

    // The next order starts unticked, with an empty client box open to typing.
    EXPECT_EQ(w.lNumero->text().toInt(), number + 1);
    EXPECT_FALSE(w.chkNuevo->isChecked());
    EXPECT_TRUE(w.tCliente->isEnabledTo(w.tCliente->parentWidget()));  // its tab opens with F12
    EXPECT_TRUE(w.tCliente->text().isEmpty());
    EXPECT_FALSE(w.SSTab1->isTabEnabled(1));
    EXPECT_TRUE(w.tVendedor->hasFocus());
}

TEST_F(CounterOrder, EscInAnEmptySellerBoxMovesBackWithoutComplaint)
{
    frmPE &w = openCounterOrder();
    w.tVendedor->setFocus();
    ui::Messages::clear();
    // Esc goes back, so the empty box is let go; Return goes forward and has to complain. Events
    // are processed after each key so that a check put off by the focus change has run before the
    // messages are read.
    QTest::keyClick(w.tVendedor, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(ui::Messages::texts(), QStringList());
    // Leaving it forward still checks it.
    w.tVendedor->setFocus();
    QTest::keyClick(w.tVendedor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(ui::Messages::texts(), QStringList{QStringLiteral("CODIGO DE VENDEDOR INVALIDO")});
}

TEST_F(CounterOrder, KnownClientIsCheckedAndUpdatedAtSave)
{
    int printed = 0;
    // Takes the place of the document printer and counts its calls. The order's value must already
    // be set when it is called, and one save must call it once.
    SetCounterOrderDocumentsPrinter([&](frmPE &w) {
        ++printed;
        EXPECT_EQ(w.OrderValue, Money::fromRaw(345000));
        return OrderDocuments{};
    });
    db.exec(QStringLiteral("INSERT INTO VENDEDORES(CODIGO, NOMBRE) VALUES('V02', 'ANA LUCIA PEREZ')"));
    frmPE &w = counterOrderWithLines();
    // F1 in the seller box: search kind 9 writes the pick back here.
    QTest::keyClick(w.tVendedor, Qt::Key_F1);
    EXPECT_EQ(ctx().SearchKind, 9);
    search::frmBusquedas *d = search::frmBusquedas::instance();
    ASSERT_TRUE(d->isVisible());
    d->cConsulta->setText(QStringLiteral("ANA"));
    QTest::keyClick(d->cConsulta, Qt::Key_Return);
    d->pick();
    EXPECT_EQ(w.tVendedor->text(), QStringLiteral("V02"));
    // The code can be read as soon as the pick is made, but the seller's name may follow later
    // through the event loop, so it is waited for.
    EXPECT_TRUE(tv::test::waitFor([&] { return w.lNombreVendedor->text() == QStringLiteral("ANA LUCIA PEREZ"); }));
    ui::Messages::clear();

    // A code not among the counter clients keeps the focus; a known one fills the boxes.
    w.SSTab1->setCurrentIndex(1);
    typeAndLeave(w.tCliente, QStringLiteral("123"));
    EXPECT_EQ(ui::Messages::texts(), QStringList{QStringLiteral("CODIGO DE CLIENTE INVALIDO")});
    EXPECT_EQ(ui::Messages::shown().value(0).title, QStringLiteral("ERROR"));
    EXPECT_TRUE(w.tCliente->hasFocus());
    typeAndLeave(w.tCliente, QStringLiteral("77"));
    EXPECT_EQ((QStringList{w.tNit->text(), w.tNombreCliente->text(), w.tDireccion->text()}),
              (QStringList{"555-5", "MARTA CHOC", "MIXCO"}));
    // What is typed over them is stored.
    typeAndLeave(w.tDireccion, QStringLiteral("VILLA NUEVA"));
    const int number = w.lNumero->text().toInt();
    ui::Messages::clear();
    test::click(&w, QStringLiteral("cAceptar"));
    EXPECT_TRUE(ui::Messages::texts().isEmpty());
    // Saving with a known code updates that client's row: the changed address is stored, and the
    // count of clients stays at 1.
    EXPECT_EQ(counterClient(77), (QStringList{"77", "555-5", "MARTA CHOC", "VILLA NUEVA"}));
    EXPECT_EQ(header(QStringLiteral("PA"), number)[QStringLiteral("CLIENTE")].toString(), QStringLiteral("77"));
    EXPECT_EQ(header(QStringLiteral("PA"), number)[QStringLiteral("PAGO")].toInt(), 1);
    EXPECT_EQ(printed, 1);
    EXPECT_EQ(counterClients(), 1);
}

// Tries four refusals on one window and checks after each that the order number, the client's name
// and the number of clients are unchanged. The case of the order saved before comes last, because
// its header stays in the table for whatever follows.
TEST_F(CounterOrder, SaveRefusalsWriteNothing)
{
    frmPE &w = counterOrderWithLines();
    const int number = w.lNumero->text().toInt();
    struct Case {
        const char *why;
        const char *client;
        const char *seller;
        const char *message;
        bool savedBefore;
    } cases[] = {
        {"no client code", "", "V01", "CODIGO DE CLIENTE INVALIDO", false},
        {"a code not among the counter clients", "123", "V01", "CODIGO DE CLIENTE INVALIDO", false},
        {"a seller removed meanwhile", "77", "V99", "CODIGO DE VENDEDOR INVALIDO", false},
        {"an order saved before (another workstation)", "77", "V01", "YA ESTA GUARDADO, NO SE IMPRIMIO", true},
    };
    for (const Case &c : cases) {
        if (c.savedBefore) {
            // Writes the header that another workstation would have saved under this number. Its
            // state P tells it apart from one written by this window, which would be I.
            db.exec(QStringLiteral("INSERT INTO PED01A(SERIE, NUMERO, CLIENTE, VALOR, ESTADO) VALUES('PA', ")
                    + QString::number(number) + QStringLiteral(", '1', 1, 'P')"));
            w.chkNuevo->click();  // a new client is not written either
        } else {
            w.tCliente->setText(QString::fromLatin1(c.client));
        }
        // The code is set without being typed and left, so it is up to the save itself to find
        // that it is wrong.
        w.tVendedor->setText(QString::fromLatin1(c.seller));
        // This name would show in the table if the client were updated and the order refused
        // afterwards; the row must keep MARTA CHOC.
        w.tNombreCliente->setText(QStringLiteral("CAMBIADO"));
        ui::Messages::clear();
        test::click(&w, QStringLiteral("cAceptar"));
        ASSERT_EQ(ui::Messages::texts().size(), 1) << c.why;
        EXPECT_TRUE(ui::Messages::texts().at(0).endsWith(QString::fromLatin1(c.message))) << c.why;
        EXPECT_EQ(w.lNumero->text().toInt(), number) << c.why;
        EXPECT_EQ(counterClient(77).value(2), QStringLiteral("MARTA CHOC")) << c.why;
        EXPECT_EQ(counterClients(), 1) << c.why;
    }
    EXPECT_EQ(header(QStringLiteral("PA"), number)[QStringLiteral("ESTADO")].toString(), QStringLiteral("P"));
    EXPECT_EQ(headers(), 1);
}

TEST_F(CounterOrder, AChangedLineReturnsToTheCounterOrderEvenAfterAClientQuery)
{
    frmPE &w = counterOrderWithLines();
    const int number = w.lNumero->text().toInt();
    // 2 × 4.00 is 8.00, and the discount of 1.00 is 12.5 percent of it, the rate the line dialog
    // shows as 12.50.
    storeLine(w.lSerie->text(), number, "C3", 2, 4, Money(1), Money::fromRaw(125000));
    // A client query leaves the lookup mode at "C".
    QTest::mouseDClick(w.tCliente, Qt::LeftButton);
    ASSERT_TRUE(queryDialog().isVisible());
    test::pressKey(queryDialog().tConsulta, Qt::Key_Escape);
    // The mode is shared state that outlives the query dialog, even when it is left with Esc. F4
    // has to set it to P again so that the changed line goes back to this order.
    EXPECT_EQ(ctx().OrderLookupMode, QStringLiteral("C"));
    ASSERT_TRUE(tv::test::waitActive(&w));
    reactivate(w);
    w.SSTab1->setCurrentIndex(0);
    for (int r = 0; r < w.dgData->rowCount(); ++r)
        if (w.dgData->item(r, 0)->text() == QStringLiteral("C3")) w.dgData->setCurrentCell(r, 0);
    test::pressKey(w.dgData, Qt::Key_F4);
    frmPEDET &d = lineDialog();
    ASSERT_TRUE(d.isVisible());
    EXPECT_EQ(ctx().OrderLookupMode, QStringLiteral("P"));
    EXPECT_EQ(d.tDescuento->text(), QStringLiteral("12.50"));
    ASSERT_TRUE(tv::test::waitActive(&d));
    enterLine(QStringLiteral("1"), QStringLiteral("5"));
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(w.isVisible());
    // The changed line takes the place of the old one: 1 × 4.00 less 5 percent gives a discount of
    // 0.20 and a value of 3.80. The price is kept from before.
    EXPECT_EQ(storedLines(w.lSerie->text(), number).last(),
              QStringLiteral("C3 1.0000 4.0000 0.2000 3.8000 5.0000 0.0000"));
}

TEST_F(CounterOrder, FromTheMenuEachSeriesTakesAnOrderToTheNextNumber)
{
    article("T1", "TORNILLO 1/4", Money(2), Money::fromRaw(12000));
    article("C1", "CLAVO 2", Money(1), Money::fromRaw(5000));
    db.exec(QStringLiteral("UPDATE CORRELATIVOS SET CORRELATIVO = 900 WHERE TIPO = 'CL'"));
    for (const char *series : {"PC", "PA"}) {
        const bool counter = QString::fromLatin1(series) == QStringLiteral("PA");
        // Both windows are handled through their common base from here on. The casts are needed
        // because the two branches of the conditional must have one type.
        OrderEntryWindow *w = counter ? static_cast<OrderEntryWindow *>(&openCounterOrder())
                                      : static_cast<OrderEntryWindow *>(&openOrder());
        const int number = w->lNumero->text().toInt();
        typeSeller(*w);
        EXPECT_EQ(w->lNombreVendedor->text(), QStringLiteral("CARLOS MENDEZ")) << series;

        // Two lines through the query and the line dialog.
        pickArticle(*w, QStringLiteral("tornillo"), QStringLiteral("T1"));
        enterLine(QStringLiteral("3"), QStringLiteral("0"));
        // The order window must be active again before the next keys are sent, or they could miss
        // it.
        ASSERT_TRUE(tv::test::waitActive(w)) << series;
        pickArticle(*w, QStringLiteral("clavo"), QStringLiteral("C1"));
        enterLine(QStringLiteral("10"), QStringLiteral("10"));
        ASSERT_TRUE(tv::test::waitActive(w)) << series;
        EXPECT_EQ(w->lProductos->text(), QStringLiteral("2")) << series;
        // T1 at 15.00 (rate 7.50), C1 at 7.50.
        EXPECT_EQ(w->lSubTotal->text(), QStringLiteral("120.00")) << series;
        EXPECT_EQ(w->lDescuento->text(), QStringLiteral("7.50")) << series;

        // F4 changes the screws to 2; Del removes the nails.
        auto select = [&](const char *code) {
            for (int r = 0; r < w->dgData->rowCount(); ++r)
                if (w->dgData->item(r, 0)->text() == QString::fromLatin1(code)) w->dgData->setCurrentCell(r, 0);
        };
        select("T1");
        test::pressKey(w->dgData, Qt::Key_F4);
        ASSERT_TRUE(tv::test::waitActive(&lineDialog())) << series;
        enterLine(QStringLiteral("2"), QStringLiteral("0"));
        ASSERT_TRUE(tv::test::waitActive(w)) << series;
        select("C1");
        // Queued first, because Del asks its question before it removes the line.
        ui::Messages::answerNext(ui::Answer::Yes);
        test::pressKey(w->dgData, Qt::Key_Delete);
        // The value is 2 × 15.00, and the last figure, 2.4000, is twice the 1.2000 given to
        // article() for T1. The line of C1 is gone.
        EXPECT_EQ(storedLines(w->lSerie->text(), number), QStringList{"T1 2.0000 15.0000 0.0000 30.0000 0.0000 2.4000"})
            << series;
        EXPECT_EQ(w->lTotal->text(), QStringLiteral("30.00")) << series;

        // F12, the client (a new counter client at the counter), "Imprimir".
        test::pressKey(w->dgData, Qt::Key_F12);
        if (counter) {
            static_cast<frmPE *>(w)->chkNuevo->click();
            typeAndLeave(w->tNombreCliente, QStringLiteral("JUAN PEREZ"));
        } else {
            typeAndLeave(w->tCliente, QStringLiteral("00123"));
        }
        ui::Messages::clear();
        test::click(w, QStringLiteral("cAceptar"));
        EXPECT_TRUE(ui::Messages::texts().isEmpty()) << series;
        const QVariantMap h = header(QString::fromLatin1(series), number);
        ASSERT_FALSE(h.isEmpty()) << series;
        EXPECT_EQ(Money::fromVariant(h[QStringLiteral("VALOR")]), Money(30)) << series;
        EXPECT_EQ(h[QStringLiteral("CLIENTE")].toString(), QString::fromLatin1(counter ? "900" : "00123")) << series;
        EXPECT_EQ(w->lNumero->text().toInt(), number + 1) << series;
        EXPECT_EQ(w->lProductos->text(), QStringLiteral("0")) << series;
        EXPECT_TRUE(w->tVendedor->hasFocus()) << series;
        // Closing brings the menu back, so the next series starts from there as the first one did.
        w->close();
        EXPECT_TRUE(core::MainMenuWindow().isVisible()) << series;
    }
    EXPECT_EQ(FindCounterClient(db, QStringLiteral("900"))->nombre, QStringLiteral("JUAN PEREZ"));
}
