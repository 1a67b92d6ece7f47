#include "tests/sales/orders/fixture.h"

#include <QComboBox>

using namespace tv;
using namespace tv::orders;
using tv::core::ctx;

namespace {
class OrderQuery : public test::OrderTest {
protected:
    void SetUp() override
    {
        test::OrderTest::SetUp();
        article("T1", "TORNILLO 1/4", Money(10), Money::fromRaw(35000));
        article("T2", "TORNILLO D'ANGELO", Money(2), Money(-1));  // cost not recorded
        article("T3", "TORNILLO VIEJO", Money(5), Money(1), 0);   // not sellable
        article("C1", "AC. ES. CLAVEL", Money(1), Money(1));
    }
    /// F2 in `w` and a search of `text`: the price column of the row `code`.
    QString priceShown(OrderEntryWindow &w, const QString &text, const QString &code)
    {
        w.dgData->setFocus();
        test::pressKey(w.dgData, Qt::Key_F2);
        const int row = int(searchQuery(text).indexOf(code));
        const QString price = row < 0 ? QStringLiteral("none") : queryDialog().dgBusca->item(row, 3)->text();
        test::pressKey(queryDialog().tConsulta, Qt::Key_Escape);
        return price;
    }
};
}  // namespace

TEST_F(OrderQuery, ArticlesArePricedByScaleCurrencyBranchAndTaxType)
{
    // PREVENDOL 10; cash rate 7.50, credit rate 8.00, tax factor 1.12.
    db.exec(QStringLiteral("INSERT INTO SERIES_PEDIDOS(SERIE_PEDIDO, Descripcion, TIPO_PEDIDO, CORRELATIVO, "
                           "TRANSACCION, LINEAS_PEDIDO, Sucursal, Moneda) VALUES('PU', 'DOLARES', 'E', 1, '002', 10, "
                           "'H', 'USD')"));
    struct Case {
        const char *why;
        const char *series;  // PU is opened as a registered-client series in dollars
        const char *scale;
        int taxType;
        const char *price;
    } cases[] = {
        {"scale 1: cash rate", "PC", "1", 0, "75.00"},
        {"scale 2: credit rate", "PC", "2", 0, "80.00"},
        {"scale 3: cash rate", "PC", "3", 0, "75.00"},
        {"scale 2.5: cash rate", "PC", "2.5", 0, "75.00"},
        {"no number: cash rate", "PC", "x", 0, "75.00"},
        {"no scale: cash rate", "PC", "", 0, "75.00"},
        {"branch H, tax included", "PF", "1", 0, "75.00"},
        {"branch H, detailed tax: net of tax", "PF", "1", 1, "66.96"},
        {"branch H, exempt: net of tax", "PF", "1", 2, "66.96"},
        {"branch H, exempt on credit", "PF", "2", 2, "71.43"},
        {"branch S ignores its tax type", "PD", "1", 1, "75.00"},
        {"dollars, scale 1: rate 1", "PU", "1", 0, "10.00"},
        {"dollars, scale 2: rate 1", "PU", "2", 0, "10.00"},
        {"dollars, branch H, detailed tax", "PU", "2", 1, "8.93"},
    };
    for (const Case &c : cases) {
        const QString code = QString::fromLatin1(c.series);
        if (code == QStringLiteral("PU")) {
            // The series choice opens frmPE2 for its own codes only.
            ctx().OrderSeriesCode = QStringLiteral("PU   ");
            ui::OpenFromMenu(&core::MainMenuWindow(), core::RegisteredWindow(QStringLiteral("frmPE2")));
        } else {
            openOrder(code);
        }
        auto &w = *core::Window<frmPE2>(QStringLiteral("frmPE2"));
        w.tEscala->setText(QString::fromLatin1(c.scale));
        w.cbTipo->setCurrentIndex(c.taxType);
        EXPECT_EQ(priceShown(w, QStringLiteral("1/4"), QStringLiteral("T1")), QString::fromLatin1(c.price)) << c.why;
        EXPECT_TRUE(w.isVisible()) << c.why;
        w.close();
    }

    // The counter window prices in local currency with no branch rule, even
    // after a dollar series of branch H with its detailed tax was used.
    frmPE &counter = openCounterOrder();
    EXPECT_EQ(ctx().OrderCurrency, QStringLiteral("USD"));
    EXPECT_EQ(ctx().OrderBranchCode, QStringLiteral("H"));
    EXPECT_EQ(priceShown(counter, QStringLiteral("1/4"), QStringLiteral("T1")), QStringLiteral("75.00"));
    counter.tEscala->setText(QStringLiteral("2"));
    EXPECT_EQ(priceShown(counter, QStringLiteral("1/4"), QStringLiteral("T1")), QStringLiteral("80.00"));
}

TEST_F(OrderQuery, SearchListsSellableArticlesAndPicksIntoTheLineDialog)
{
    article("R1", "REDONDEO", Money::fromRaw(123460), Money(1));
    article("R2", "MILES", Money::fromRaw(12345000), Money(1));
    ctx().AgencyCashRate = Money(1);
    frmPE2 &w = openOrder();
    test::pressKey(w.dgData, Qt::Key_F2);
    frmPECON &q = queryDialog();
    EXPECT_EQ(q.windowTitle(), QStringLiteral("CONSULTA DE ARTICULOS"));
    EXPECT_FALSE(q.dgBusca->isEnabled());

    // An empty text lists every sellable article; the search ignores letter
    // case and takes a quote as typed.
    QStringList all = searchQuery(QString());
    all.sort();
    EXPECT_EQ(all, (QStringList{"C1", "R1", "R2", "T1", "T2"}));
    EXPECT_EQ(searchQuery(QStringLiteral("d'angelo")), QStringList{"T2"});
    // Prices as the grid shows them.
    searchQuery(QStringLiteral("REDONDEO"));
    EXPECT_EQ(q.dgBusca->item(0, 3)->text(), QStringLiteral("12.35"));
    searchQuery(QStringLiteral("MILES"));
    EXPECT_EQ(q.dgBusca->item(0, 3)->text(), QStringLiteral("1,234.50"));
    EXPECT_EQ(q.dgBusca->item(0, 2)->text(), QStringLiteral("UNIDAD"));
    EXPECT_TRUE(q.dgBusca->isColumnHidden(4));

    // Nothing found: the message, and the grid stays shut.
    ui::Messages::clear();
    EXPECT_TRUE(searchQuery(QStringLiteral("CLAVOS")).isEmpty());
    EXPECT_EQ(ui::Messages::texts(), QStringList{QStringLiteral("NO HAY REGISTROS CON ESE FILTRO")});
    EXPECT_EQ(ui::Messages::shown().value(0).icon, ui::Icon::Information);
    test::pressKey(q.tConsulta, Qt::Key_Down);
    EXPECT_FALSE(q.dgBusca->isEnabled());

    // Typing after a search shuts the grid until the text is searched again.
    searchQuery(QStringLiteral("TORNILLO"));
    test::typeText(q.tConsulta, QStringLiteral(" "));
    EXPECT_FALSE(q.dgBusca->isEnabled());
    EXPECT_TRUE(q.tConsulta->hasFocus());

    // A pick hands the line dialog the price as shown, quantity 1.00, no
    // discount, and the unit cost ("0" when the article has none).
    struct Case {
        const char *code;
        const char *price;
        const char *cost;
    } cases[] = {{"T1", "10.00", "3.5"}, {"T2", "2.00", "0"}};
    for (const Case &c : cases) {
        if (!q.isVisible()) test::pressKey(w.dgData, Qt::Key_F2);
        searchQuery(QStringLiteral("TORNILLO"));
        pickRow(QString::fromLatin1(c.code));
        frmPEDET &d = lineDialog();
        EXPECT_FALSE(q.isVisible());
        ASSERT_TRUE(d.isVisible());
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ((QStringList{d.lCodigo->text(), d.lPrecio->text(), d.tCantidad->text(), d.tDescuento->text(),
                               d.lCosto->text()}),
                  (QStringList{c.code, c.price, "1.00", "0.00", c.cost}))
            << c.code;
        EXPECT_EQ(d.lDescripcion->text().left(8), QStringLiteral("TORNILLO"));
        EXPECT_EQ(d.tCantidad->selectedText(), QStringLiteral("1.00"));
        test::pressKey(d.tCantidad, Qt::Key_Escape);
        EXPECT_TRUE(w.isVisible());
    }
    // A double click picks as well, once the grid is open.
    test::pressKey(w.dgData, Qt::Key_F2);
    searchQuery(QStringLiteral("CLAVEL"));
    test::pressKey(q.tConsulta, Qt::Key_Down);
    const QPoint cell = q.dgBusca->visualRect(q.dgBusca->model()->index(0, 1)).center();
    QTest::mouseClick(q.dgBusca->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(q.dgBusca->viewport(), Qt::LeftButton, {}, cell);
    EXPECT_TRUE(lineDialog().isVisible());
    EXPECT_EQ(lineDialog().lCodigo->text(), QStringLiteral("C1"));
}

// No key the clerk types is lost: a Down typed at once after the search's
// letters, before their Enter, searches them and selects the first row; a
// second Down the row after it; Enter picks what the grid shows.
TEST_F(OrderQuery, ADownTypedAtOnceAfterTheTextSelectsTheRows)
{
    frmPE2 &w = openOrder();
    w.dgData->setFocus();
    test::pressKey(w.dgData, Qt::Key_F2);
    frmPECON &q = queryDialog();
    ASSERT_TRUE(tv::test::waitActive(&q));
    ASSERT_TRUE(q.tConsulta->hasFocus());
    QTest::keyClicks(q.tConsulta, QStringLiteral("o"));
    QTest::keyClick(q.tConsulta, Qt::Key_Down);
    ASSERT_TRUE(q.dgBusca->isEnabled());
    EXPECT_TRUE(q.dgBusca->hasFocus());
    EXPECT_EQ(q.dgBusca->rowCount(), 2);  // the two sellable screws
    EXPECT_EQ(q.dgBusca->currentRow(), 0);
    QTest::keyClick(q.dgBusca, Qt::Key_Down);
    EXPECT_EQ(q.dgBusca->currentRow(), 1);

    // The same after a search: letters typed over it and a Down at once.
    q.tConsulta->setFocus();
    QTest::keyClicks(q.tConsulta, QStringLiteral("tornillo d"));
    QTest::keyClick(q.tConsulta, Qt::Key_Down);
    ASSERT_TRUE(q.dgBusca->hasFocus());
    EXPECT_EQ(q.dgBusca->rowCount(), 1);
    EXPECT_EQ(q.dgBusca->item(q.dgBusca->currentRow(), 0)->text(), QStringLiteral("T2"));
    QTest::keyClick(q.dgBusca, Qt::Key_Return);
    EXPECT_EQ(lineDialog().lCodigo->text(), QStringLiteral("T2"));
    EXPECT_TRUE(ui::Messages::texts().isEmpty()) << ui::Messages::texts().join(u'\n').toStdString();
}

TEST_F(OrderQuery, PrefixKeysServeTheCounterArticleQueryOnly)
{
    frmPE &counter = openCounterOrder();
    test::pressKey(counter.dgData, Qt::Key_F2);
    frmPECON &q = queryDialog();
    EXPECT_EQ(ctx().OrderLookupMode, QStringLiteral("P"));
    const std::pair<Qt::Key, const char *> prefixes[] = {{Qt::Key_F6, "AC. ES. "},
                                                         {Qt::Key_F7, "ES. DE PERF. "},
                                                         {Qt::Key_F8, "CONTRATIPO DE "}};
    for (const auto &[key, text] : prefixes) {
        test::typeText(q.tConsulta, QStringLiteral("XYZ"));
        test::pressKey(q.tConsulta, key);
        EXPECT_EQ(q.tConsulta->text(), QString::fromLatin1(text));
        EXPECT_EQ(q.tConsulta->cursorPosition(), q.tConsulta->text().size());
    }
    test::pressKey(q.tConsulta, Qt::Key_F6);
    test::typeText(q.tConsulta, QStringLiteral("CLAVEL"));
    test::pressKey(q.tConsulta, Qt::Key_Return);
    ASSERT_EQ(q.dgBusca->rowCount(), 1);
    EXPECT_EQ(q.dgBusca->item(0, 0)->text(), QStringLiteral("C1"));
    // Esc returns to the counter window.
    test::pressKey(q.tConsulta, Qt::Key_Escape);
    EXPECT_TRUE(counter.isVisible());
    counter.close();

    // Neither in the registered-client article query nor in a client query.
    frmPE2 &w = openOrder();
    test::pressKey(w.dgData, Qt::Key_F2);
    test::typeText(q.tConsulta, QStringLiteral("XYZ"));
    test::pressKey(q.tConsulta, Qt::Key_F6);
    EXPECT_EQ(q.tConsulta->text(), QStringLiteral("XYZ"));
    test::pressKey(q.tConsulta, Qt::Key_Escape);
    storeLine(w.lSerie->text(), w.lNumero->text().toInt(), "A1", 1, 1);
    reactivate(w);
    test::pressKey(w.dgData, Qt::Key_F12);
    test::keyStroke(w.tCliente, Qt::Key_F1);
    ASSERT_TRUE(q.isVisible());
    EXPECT_EQ(ctx().OrderLookupMode, QStringLiteral("C2"));
    test::typeText(q.tConsulta, QStringLiteral("XYZ"));
    test::pressKey(q.tConsulta, Qt::Key_F7);
    EXPECT_EQ(q.tConsulta->text(), QStringLiteral("XYZ"));
}

TEST_F(OrderQuery, ClientPicksFillTheCallingWindow)
{
    db.exec(QStringLiteral("INSERT INTO CLIENTES_MOSTRADOR(CODIGO, NIT, NOMBRE, DIRECCION) "
                           "VALUES(78, '666-6', 'MARIO CHAVEZ', 'VILLA NUEVA')"));
    struct Case {
        const char *why;
        bool counter;
        const char *text;
        QStringList found;   // codes, in any order
        QStringList picked;  // code, NIT, name, address of the first row
    } cases[] = {
        {"counter clients", true, "mar", {"77", "78"}, {"77", "555-5", "MARTA CHOC", "MIXCO"}},
        {"registered clients", false, "esperanza", {"00123"}, {"00123", "111-1", "TIENDA LA ESPERANZA", "ZONA 5"}},
    };
    for (const Case &c : cases) {
        OrderEntryWindow *w = c.counter ? static_cast<OrderEntryWindow *>(&openCounterOrder())
                                        : static_cast<OrderEntryWindow *>(&openOrder());
        storeLine(w->lSerie->text(), w->lNumero->text().toInt(), "A1", 1, 1);
        reactivate(*w);
        test::pressKey(w->dgData, Qt::Key_F12);
        QTest::mouseDClick(w->tCliente, Qt::LeftButton);
        frmPECON &q = queryDialog();
        ASSERT_TRUE(q.isVisible()) << c.why;
        EXPECT_EQ(ctx().OrderLookupMode, QString::fromLatin1(c.counter ? "C" : "C2")) << c.why;
        // The caption changes with the first search.
        EXPECT_EQ(q.windowTitle(), QStringLiteral("CONSULTA DE ARTICULOS")) << c.why;
        QStringList found = searchQuery(QString::fromLatin1(c.text));
        found.sort();
        EXPECT_EQ(found, c.found) << c.why;
        EXPECT_EQ(q.windowTitle(), QStringLiteral("CONSULTA DE CLIENTES")) << c.why;
        pickRow(c.picked[0]);
        EXPECT_FALSE(q.isVisible()) << c.why;
        EXPECT_FALSE(lineDialog().isVisible()) << c.why;
        EXPECT_TRUE(w->isVisible()) << c.why;
        EXPECT_EQ((QStringList{w->tCliente->text(), w->tNit->text(), w->tNombreCliente->text(), w->tDireccion->text()}),
                  c.picked)
            << c.why;
        w->close();
    }
}
