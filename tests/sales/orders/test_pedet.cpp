#include "platform/ui/typeahead.h"
#include "tests/sales/orders/fixture.h"
#include "tests/support/widgets.h"

#include <QTimer>

using namespace tv;
using namespace tv::orders;
using tv::core::ctx;

namespace {
class OrderLineDialog : public test::OrderTest {
protected:
    void SetUp() override
    {
        test::OrderTest::SetUp();
        ctx().AgencyCashRate = Money(1);  // articles priced at their dollar price
        article("A28", "ARTICULO A28", Money(28), Money::fromRaw(35000));
        article("A7", "ARTICULO A7", Money(7), Money(1));
        article("A100", "ARTICULO A100", Money(100), Money(60));
        article("A50", "ARTICULO A50", Money(50), Money(20));
        article("Z0", "ARTICULO SIN PRECIO", Money(0), Money(1));
    }
    /// The supervisor key typed into the open key dialog and confirmed with
    /// Enter, or the dialog closed by its box.
    static void answerKey(const QString &typed, bool enter = true)
    {
        frmSeguridad &k = keyDialog();
        EXPECT_TRUE(k.isVisible());
        test::typeText(k.tClave, typed);
        if (enter) test::pressKey(k.tClave, Qt::Key_Return);
        else k.close();
        EXPECT_FALSE(k.isVisible());
    }
    /// Waits for the line dialog's timer to learn the key's answer.
    static bool keyAnswered()
    {
        return tv::test::waitFor([] { return !lineDialog().tDesc->isActive(); });
    }
    QStringList lines(const OrderEntryWindow &w) { return storedLines(w.lSerie->text(), w.lNumero->text().toInt()); }
};
}  // namespace

TEST_F(OrderLineDialog, LineAmountsWithDiscountsNewPricesAndTheKey)
{
    struct Case {
        const char *why;
        const char *code;
        const char *quantity;
        const char *discount;
        const char *newPrice;      // answered to F10 after the discount is typed; nullptr: no F10
        const char *shownPrice;    // after F10
        const char *shownPercent;  // after F10
        const char *key;           // typed when the key is asked; nullptr: it must not be asked
        const char *stored;        // CODIGO CANTIDAD PRECIO DESCUENTO VALOR PORDESC COSTO
    } cases[] = {
        {"2 x 28.00 less 10 percent, no key", "A28", "2", "10", nullptr, "28.00", "10", nullptr,
         "A28 2.0000 28.0000 5.6000 50.4000 10.0000 7.0000"},
        {"7.00 lowered to 6.00: the rate is held to four decimals", "A7", "1", "0", "6", "7.00", "14.28571",
         "moltez8136", "A7 1.0000 7.0000 1.0003 5.9997 14.2857 1.0000"},
        {"100 lowered to 95: 5 percent, no key", "A100", "1", "0", "95", "100.00", "5.00000", nullptr,
         "A100 1.0000 100.0000 5.0000 95.0000 5.0000 60.0000"},
        {"a higher price replaces the price and keeps the discount", "A28", "1", "5", "30", "30.00", "5", nullptr,
         "A28 1.0000 30.0000 1.5000 28.5000 5.0000 3.5000"},
        {"the same price changes nothing", "A28", "1", "0", "28", "28.00", "0", nullptr,
         "A28 1.0000 28.0000 0.0000 28.0000 0.0000 3.5000"},
        {"a discount above 100 with the key: a negative value", "A50", "1", "150", nullptr, "50.00", "150",
         "MOLTEZ8136", "A50 1.0000 50.0000 75.0000 -25.0000 150.0000 20.0000"},
    };
    for (const Case &c : cases) {
        frmPE2 &w = openOrder();
        frmPEDET &d = pickArticle(w, QString::fromLatin1(c.code), QString::fromLatin1(c.code));
        d.tCantidad->selectAll();
        test::typeText(d.tCantidad, QString::fromLatin1(c.quantity));
        test::pressKey(d.tCantidad, Qt::Key_Return);
        ASSERT_TRUE(d.tDescuento->hasFocus()) << c.why;
        EXPECT_EQ(d.tCantidad->text(), QString::fromLatin1(c.quantity) + QStringLiteral(".00")) << c.why;
        test::typeText(d.tDescuento, QString::fromLatin1(c.discount));
        if (c.newPrice) {
            ui::Messages::typeNext(QString::fromLatin1(c.newPrice));
            test::keyStroke(d.tDescuento, Qt::Key_F10);
            EXPECT_EQ(ui::Messages::prompts().last(), QStringLiteral("INGRESE NUEVO PRECIO")) << c.why;
        }
        EXPECT_EQ(d.lPrecio->text(), QString::fromLatin1(c.shownPrice)) << c.why;
        EXPECT_EQ(d.tDescuento->text(), QString::fromLatin1(c.shownPercent)) << c.why;
        test::pressKey(d.tDescuento, Qt::Key_Return);
        EXPECT_EQ(keyDialog().isVisible(), c.key != nullptr) << c.why;
        if (c.key) {
            EXPECT_TRUE(lines(w).isEmpty()) << c.why;  // nothing stored while the key is awaited
            answerKey(QString::fromLatin1(c.key));
            EXPECT_TRUE(keyAnswered()) << c.why;
        }
        EXPECT_FALSE(d.isVisible()) << c.why;
        EXPECT_TRUE(w.isVisible()) << c.why;
        EXPECT_TRUE(ctx().OrderLinesChanged);
        EXPECT_EQ(lines(w), QStringList{QString::fromLatin1(c.stored)}) << c.why;
        w.close();
    }

    // Tax part and net of a line at a tax factor of 1.25.
    ctx().AgencyTaxFactor = Money::fromRaw(12500);
    frmPE2 &w = openOrder();
    pickArticle(w, QStringLiteral("A50"), QStringLiteral("A50"));
    enterLine(QStringLiteral("1"), QStringLiteral("0"));
    db::Query q(db, QStringLiteral("SELECT IVA, TOTAL, FECHA FROM PED01B WHERE CODIGO = 'A50' AND NUMERO = :n"));
    q.bind(QStringLiteral(":n"), w.lNumero->text().toInt()).exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.money(QStringLiteral("IVA")), Money(10));
    EXPECT_EQ(q.money(QStringLiteral("TOTAL")), Money(40));
    EXPECT_EQ(q.date(QStringLiteral("FECHA")), w.orderDate());
}

TEST_F(OrderLineDialog, DiscountsAboveTenWaitForTheSupervisorKey)
{
    frmPE2 &w = openOrder();
    // Exactly 10 percent needs no key.
    pickArticle(w, QStringLiteral("A28"), QStringLiteral("A28"));
    enterLine(QStringLiteral("1"), QStringLiteral("10"));
    EXPECT_FALSE(keyDialog().isVisible());
    EXPECT_EQ(lines(w).size(), 1);

    // 10.01 asks; a key with a leading blank is refused, the values stay, and
    // lowering the discount to 10 saves without asking again.
    frmPEDET &d = pickArticle(w, QStringLiteral("A7"), QStringLiteral("A7"));
    enterLine(QStringLiteral("2"), QStringLiteral("10.01"));
    ASSERT_TRUE(keyDialog().isVisible());
    EXPECT_EQ(keyDialog().windowTitle(), QStringLiteral("Clave de Autorizacion"));
    EXPECT_EQ(keyDialog().tClave->echoMode(), QLineEdit::Password);
    ui::Messages::clear();
    answerKey(QStringLiteral(" MOLTEZ8136"));
    EXPECT_TRUE(keyAnswered());
    EXPECT_EQ(ui::Messages::texts(), QStringList{QStringLiteral("DENEGADO, LOS DESCUENTOS REQUIEREN AUTORIZACION")});
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ((QStringList{d.lCodigo->text(), d.tCantidad->text(), d.tDescuento->text()}),
              (QStringList{"A7", "2.00", "10.01"}));
    EXPECT_EQ(lines(w).size(), 1);
    d.tDescuento->selectAll();
    test::typeText(d.tDescuento, QStringLiteral("10"));
    test::pressKey(d.tDescuento, Qt::Key_Return);
    EXPECT_FALSE(keyDialog().isVisible());
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(lines(w).size(), 2);

    // The right key with the key dialog closed by its box counts as refused.
    pickArticle(w, QStringLiteral("A100"), QStringLiteral("A100"));
    enterLine(QStringLiteral("1"), QStringLiteral("12"));
    ui::Messages::clear();
    answerKey(QStringLiteral("MOLTEZ8136"), false);
    EXPECT_TRUE(keyAnswered());
    EXPECT_EQ(ui::Messages::texts(), QStringList{QStringLiteral("DENEGADO, LOS DESCUENTOS REQUIEREN AUTORIZACION")});
    EXPECT_TRUE(d.isVisible());

    // Esc in the line dialog while the key is awaited abandons the line: the
    // key given afterwards saves nothing.
    test::pressKey(d.tDescuento, Qt::Key_Return);
    ASSERT_TRUE(keyDialog().isVisible());
    test::pressKey(d.tDescuento, Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(d.tDesc->isActive());
    EXPECT_TRUE(w.isVisible());
    answerKey(QStringLiteral("MOLTEZ8136"));
    QTest::qWait(1200);
    EXPECT_EQ(lines(w).size(), 2);
}

TEST_F(OrderLineDialog, QuantityAndPriceAreChecked)
{
    frmPE2 &w = openOrder();
    frmPEDET &d = pickArticle(w, QStringLiteral("A28"), QStringLiteral("A28"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("DETALLE DE ARTICULO"));
    EXPECT_FALSE(d.lCosto->isVisible());

    // Quantity 0 or empty: Enter and leaving the box keep the focus there.
    for (const char *typed : {"0", ""}) {
        ui::Messages::clear();
        d.tCantidad->setFocus();
        d.tCantidad->selectAll();
        test::pressKey(d.tCantidad, Qt::Key_Backspace);
        test::typeText(d.tCantidad, QString::fromLatin1(typed));
        test::pressKey(d.tCantidad, Qt::Key_Return);
        EXPECT_EQ(ui::Messages::texts(), QStringList{QStringLiteral("INGRESE UN VALOR > 0")}) << typed;
        EXPECT_EQ(ui::Messages::shown().value(0).title, QStringLiteral("ERROR"));
        EXPECT_TRUE(d.tCantidad->hasFocus());
        test::pressKey(d.tCantidad, Qt::Key_Tab);
        QCoreApplication::processEvents();
        EXPECT_EQ(ui::Messages::texts().size(), 2) << typed;
        EXPECT_TRUE(d.tCantidad->hasFocus()) << typed;
    }
    // Digits and one point only; a valid quantity is shown formatted on leaving.
    test::typeText(d.tCantidad, QStringLiteral("1a2.3.4"));
    EXPECT_EQ(d.tCantidad->text(), QStringLiteral("12.34"));
    d.tCantidad->setText(QStringLiteral("1234"));
    test::pressKey(d.tCantidad, Qt::Key_Tab);
    EXPECT_EQ(d.tCantidad->text(), QStringLiteral("1,234.00"));
    // F10 cancelled changes nothing; held down, it asks once.
    ui::Messages::typeNext(QString());
    const qsizetype asked = ui::Messages::prompts().size();
    test::holdKey(d.tCantidad, Qt::Key_F10, 10, test::Repeats::Mixed);
    EXPECT_EQ(ui::Messages::prompts().size(), asked + 1);
    EXPECT_EQ(d.lPrecio->text(), QStringLiteral("28.00"));
    test::pressKey(d.tDescuento, Qt::Key_Escape);
    EXPECT_TRUE(lines(w).isEmpty());

    // An article without a price cannot be sold; the dialog stays open.
    pickArticle(w, QStringLiteral("SIN PRECIO"), QStringLiteral("Z0"));
    ui::Messages::clear();
    enterLine(QStringLiteral("1"), QStringLiteral("0"));
    EXPECT_EQ(ui::Messages::texts(), QStringList{QStringLiteral("NO SE PUEDE VENDER PRODUCTOS CON PRECIO CERO")});
    EXPECT_TRUE(lineDialog().isVisible());
    EXPECT_TRUE(lines(w).isEmpty());
}

TEST_F(OrderLineDialog, AChangedLineReplacesTheOldOneWithItsUnitCost)
{
    frmPE2 &w = openOrder();
    const int number = w.lNumero->text().toInt();
    pickArticle(w, QStringLiteral("A28"), QStringLiteral("A28"));
    enterLine(QStringLiteral("2"), QStringLiteral("0"));
    storeLine(w.lSerie->text(), number, "A50", 1, 50);
    reactivate(w);
    ASSERT_EQ(w.lProductos->text(), QStringLiteral("2"));
    // The cost of the article has changed since: the line keeps its own.
    db.exec(QStringLiteral("UPDATE ARTICULOS SET PRECOSTO = 99 WHERE CODIGO = 'A28'"));

    for (int r = 0; r < w.dgData->rowCount(); ++r)
        if (w.dgData->item(r, 0)->text() == QStringLiteral("A28")) w.dgData->setCurrentCell(r, 0);
    test::pressKey(w.dgData, Qt::Key_F4);
    frmPEDET &d = lineDialog();
    ASSERT_TRUE(d.isVisible());
    EXPECT_EQ(ctx().OrderLookupMode, QStringLiteral("P2"));
    enterLine(QStringLiteral("3"), QStringLiteral("0"));
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(lines(w), (QStringList{"A28 3.0000 28.0000 0.0000 84.0000 0.0000 10.5000",
                                     "A50 1.0000 50.0000 0.0000 50.0000 0.0000 0.0000"}));
    reactivate(w);
    EXPECT_EQ(w.lProductos->text(), QStringLiteral("2"));
    EXPECT_EQ(w.lSubTotal->text(), QStringLiteral("134.00"));
}

TEST_F(OrderLineDialog, KeysTypedAheadOfTheLineDialogReachItAndNoneReachesTheOrderWindow)
{
    frmPE2 &w = openOrder();
    pickArticle(w, QStringLiteral("A28"), QStringLiteral("A28"));
    enterLine(QStringLiteral("2"), QStringLiteral("0"));
    ASSERT_TRUE(test::waitActive(&w));
    const int number = w.lNumero->text().toInt();
    // F4 on the line, the new quantity and Enter twice, all typed before the
    // line dialog has opened: the keys after F4 go to the dialog, not to the
    // order window it takes the place of.
    w.dgData->setFocus();
    w.dgData->setCurrentCell(0, 0);
    test::typeAhead(w.dgData, {{Qt::Key_F4, QString()},
                               {Qt::Key_5, QStringLiteral("5")},
                               {Qt::Key_Return, QStringLiteral("\r")},
                               {Qt::Key_Return, QStringLiteral("\r")}});
    ASSERT_TRUE(test::waitFor([&] { return !ui::HoldingKeys() && w.isVisible() && !lineDialog().isVisible(); }));
    EXPECT_EQ(storedLines(QStringLiteral("PC"), number),
              QStringList{QStringLiteral("A28 5.0000 28.0000 0.0000 140.0000 0.0000 17.5000")});
    EXPECT_EQ(w.dgData->rowCount(), 1);
}
