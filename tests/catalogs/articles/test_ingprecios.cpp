// Exchange rates and margin: refused answers, the rates of the agency row, and
// every article's sale prices from its cost.
#include "catalogs/articles/ingprecios.h"
#include "tests/catalogs/articles/fixture.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

using namespace tv;
using namespace tv::test;
using articles::frmIngPrecios;
using ui::Messages;

namespace {
// The context rates of 8 and 9 differ from the rates of 1 in the agency row, so a test can tell
// which of the two was read or written.
class Prices : public ArticleTest {
protected:
    void SetUp() override
    {
        ArticleTest::SetUp();
        // The rates are set before the window is built, because its labels show them as soon as it
        // opens.
        auto &c = core::ctx();
        c.AgencyNumber = "01";
        c.AgencyCashRate = Money(8);
        c.AgencyCreditRate = Money(9);
        c.AgencyExchangeRate = Money(8);
        // C has prices but no cost, to show what a margin does with a NULL cost. D is inactive and
        // has a cost, to show that it is not skipped.
        exec("INSERT INTO ARTICULOS (CODIGO, DESCRIPCION, PRECOSTO, PREVENTA, PREVENDOL) VALUES ('C', 'SIN COSTO', "
             "NULL, 5, 1)");
        exec("INSERT INTO ARTICULOS (CODIGO, DESCRIPCION, PRECOSTO, ACTIVO) VALUES ('D', 'INACTIVO', 4, 0)");
        w = std::make_unique<frmIngPrecios>();
        w->show();
        Messages::clear();
    }
    void TearDown() override
    {
        w.reset();
        ArticleTest::TearDown();
    }
    // The menu entries are found by index: 3 is the cash rate, 4 the credit rate, 5 the margin and
    // 6 closes the window.
    QAction *item(int index) { return control<QAction>(w.get(), QStringLiteral("mnAcPr01(%1)").arg(index)); }
    // The typed text must be queued before the entry is triggered, since the prompt opens during
    // the trigger. Old messages go first, so the list afterwards belongs to this answer alone.
    void answer(int index, const QString &typed)
    {
        Messages::clear();
        Messages::typeNext(typed);
        item(index)->trigger();
    }
    Money agency(const char *column)
    {
        return money(qPrintable(QStringLiteral("SELECT %1 FROM Agencias WHERE NUMERO = '01'").arg(column)));
    }
    // Returns the raw variant, so that a test can tell a NULL price from zero.
    QVariant price(const char *code, const char *column)
    {
        return value(qPrintable(QStringLiteral("SELECT %1 FROM ARTICULOS WHERE CODIGO = '%2'").arg(column, code)));
    }

    std::unique_ptr<frmIngPrecios> w;
};
}  // namespace

// Tries the same bad answers on both rates and the margin, then a good value for each rate.
TEST_F(Prices, RatesRefuseAnythingButANumberAboveZero)
{
    EXPECT_EQ(w->windowTitle(), "Ingreso de Precios");
    EXPECT_EQ(w->lTasa1->text(), "Tasa Contado: Q. 8.00 x $. 1.00");
    EXPECT_EQ(w->lTasa2->text(), "Tasa Credito: Q. 9.00 x $. 1.00");
    EXPECT_EQ(control<QMenu>(w.get(), "mnAcPr(0)")->title(), "Actualizaciones");

    // 0.00001 is above zero as typed but smaller than 0.0001, the smallest step an amount can
    // hold, and it is refused like a zero.
    for (const char *bad : {"0", "-1", "abc", "", "0.00001"}) {
        for (int index : {3, 4}) {
            answer(index, QString::fromLatin1(bad));
            ASSERT_EQ(Messages::shown().size(), 1) << bad;
            EXPECT_EQ(Messages::shown()[0].text, "Error en Datos, Ingrese un dato numérico mayor que 0");
            EXPECT_EQ(Messages::shown()[0].title, "ERROR");
            EXPECT_EQ(Messages::prompts(),
                      QStringList({index == 3 ? "Ingrese Nueva Tasa Contado" : "Ingrese Nueva Tasa Credito"}));
        }
        answer(5, QString::fromLatin1(bad));
        // The margin's message differs from the one for the rates in its capitals, so the two are
        // compared separately.
        EXPECT_EQ(Messages::texts(), QStringList({"Error en Datos, Ingrese un dato numérico Mayor Que 0"}));
    }
    // The agency row still has its first rates, so none of the refused answers was written.
    EXPECT_EQ(agency("Tasa1"), Money(1));
    EXPECT_EQ(agency("Tasa2"), Money(1));
    EXPECT_EQ(price("A", "GANANCIA").toInt(), 1);

    answer(3, "7.85");
    EXPECT_EQ(Messages::texts(), QStringList({"OPERACION REALIZADA SATISFACTORIAMENTE"}));
    EXPECT_EQ(Messages::shown()[0].title, "Atencion");
    // The cash rate goes to two columns, Tasa1 and TasaCambio.
    EXPECT_EQ(agency("Tasa1"), Money::fromRaw(78500));
    EXPECT_EQ(agency("TasaCambio"), Money::fromRaw(78500));
    EXPECT_EQ(w->lTasa1->text(), "Tasa Contado: Q. 7.85 x $. 1.00");
    // The cash rate in the context follows at once, but the exchange rate there does not. The
    // margin divides by that second one.
    EXPECT_EQ(core::ctx().AgencyCashRate, Money::fromRaw(78500));
    EXPECT_EQ(core::ctx().AgencyExchangeRate, Money(8));  // until the next agency choice

    // A thousands separator is accepted in the answer: 1,250.5 is stored as 1250.5.
    answer(4, "1,250.5");
    EXPECT_EQ(agency("Tasa2"), Money::fromRaw(12505000));
    EXPECT_EQ(w->lTasa2->text(), "Tasa Credito: Q. 1,250.50 x $. 1.00");
    // A new credit rate leaves the cash rate alone.
    EXPECT_EQ(agency("Tasa1"), Money::fromRaw(78500));
    EXPECT_TRUE(w->isEnabled());
}

// The sale price is the cost times the margin, and the dollar price is that result divided by the
// exchange rate in the context.
TEST_F(Prices, AMarginSetsEverySalePriceFromTheCost)
{
    // Dividing by this 5 would give A a dollar price of 0.65 instead of 0.4063.
    answer(3, "5");  // a new cash rate does not change the rate the margin divides by
    answer(5, "1.3");
    EXPECT_EQ(Messages::texts(), QStringList({"OPERACION REALIZADA SATISFACTORIAMENTE"}));
    // B costs 1.00, which gives 1.30 and 0.1625. D costs 4, which gives 5.20 and 0.65.
    const struct {
        const char *code;
        Money venta, dolares;
    } expected[] = {
        {"A", Money::fromRaw(32500), Money::fromRaw(4063)},  // 2.50 x 1.3 = 3.25; / 8 = 0.40625
        {"B", Money::fromRaw(13000), Money::fromRaw(1625)},
        {"D", Money::fromRaw(52000), Money::fromRaw(6500)},  // inactive articles too
    };
    for (const auto &e : expected) {
        // Rounding to four decimals comes before the comparison, because a result such as 0.40625
        // has five.
        EXPECT_EQ(Money::fromVariant(price(e.code, "PREVENTA")).rounded(4), e.venta) << e.code;
        EXPECT_EQ(Money::fromVariant(price(e.code, "PREVENDOL")).rounded(4), e.dolares) << e.code;
        EXPECT_EQ(Money::fromVariant(price(e.code, "GANANCIA")).rounded(4), Money::fromRaw(13000)) << e.code;
    }
    // C had a price of 5 and a dollar price of 1. The margin replaces both with NULL, so an
    // article without a cost loses the prices it had.
    EXPECT_TRUE(price("C", "PREVENTA").isNull());  // no cost, no price
    EXPECT_TRUE(price("C", "PREVENDOL").isNull());
    // The list shows the new prices.
    ASSERT_EQ(w->grid().rowCount(), 4);
    // The columns read are the code, the cost, the margin and the sale price of the first row.
    EXPECT_EQ(QStringList({w->grid().text(0, 0), w->grid().text(0, 2), w->grid().text(0, 3), w->grid().text(0, 4)}),
              QStringList({"A", "2.50", "1.30", "3.25"}));

    // A margin of 1 brings the price back to the cost. The 2.50 shows that it starts from the cost
    // again and not from the last price of 3.25.
    answer(5, "1");
    EXPECT_EQ(Money::fromVariant(price("A", "PREVENTA")).rounded(4), Money::fromRaw(25000));
    EXPECT_EQ(Money::fromVariant(price("B", "PREVENTA")).rounded(4), Money(1));
}

// The refusal must come before the margin is stored, or GANANCIA would no longer match the prices.
TEST_F(Prices, AZeroExchangeRateIsRefusedBeforeAnythingIsWritten)
{
    // The rate is changed after the window was built, so the margin has to read it when the entry
    // is used.
    core::ctx().AgencyExchangeRate = Money();
    answer(5, "2");
    ASSERT_EQ(Messages::shown().size(), 1);
    EXPECT_EQ(Messages::shown()[0].title, "ERROR");
    EXPECT_EQ(Money::fromVariant(price("A", "GANANCIA")), Money(1));
    EXPECT_TRUE(price("A", "PREVENTA").toDouble() == 0);
    // C is the telling row: had the price statement run, its NULL cost would have wiped this 5.
    EXPECT_EQ(Money::fromVariant(price("C", "PREVENTA")), Money(5));

    // The rule itself, without the window.
    EXPECT_EQ(articles::ApplyMargin(db, Money(2), Money(-1)), articles::MarginOutcome::ZeroRate);
    EXPECT_EQ(Money::fromVariant(price("C", "PREVENDOL")), Money(1));
}

TEST_F(Prices, RegresarCloses)
{
    click(w.get(), "btRegresar");
    EXPECT_FALSE(w->isVisible());
    // Closing hides the window without destroying it, as w still owns it, so it can be shown again
    // to try the menu entry.
    w->show();
    item(6)->trigger();
    EXPECT_FALSE(w->isVisible());
}
