// Line amounts and the price proposal, without windows.
#include "inventory/entry/lines.h"

#include <gtest/gtest.h>

using namespace tv;
using namespace tv::inventory;

namespace {

// Text that doesn't parse is recorded as a failure naming that text, but the test goes on with the
// value as it stands.
Money m(const char *text)
{
    Money v;
    EXPECT_TRUE(Money::parse(QString::fromLatin1(text), v)) << text;
    return v;
}

TEST(LineAmounts, DiscountTaxAndCostByDocumentKind)
{
    // The rows are filled by position, so the order of the three flags matters: swapping two of
    // them still compiles and silently tests another case.
    struct Case {
        const char *why;
        bool taxIncluded, goodsIn, dollars;
        const char *discount;
        const char *descuento, *valor, *iva, *total, *costo;
    };
    // Quantity 2, price 100.00, unit cost 40, cash rate 8, factor 1.12; four decimals kept.
    for (const Case c : {
             // Worked through: 2 x 100 = 200, less 20 is 180; the tax contained in it is 180 - 180
             // / 1.12 = 19.2857, which leaves 160.7143. Cost is 2 x 40 = 80, or 80 / 8 = 10 on the
             // dollar line.
             Case{"sale-priced local line", true, false, false, "10", "20", "180", "19.2857", "160.7143", "80"},
             Case{"cost-priced line", false, false, false, "10", "20", "180", "0", "180", "80"},
             Case{"dollar line costs in dollars", false, false, true, "0", "0", "200", "0", "200", "10"},
             Case{"goods-in line costs nothing", true, true, false, "0", "0", "200", "21.4286", "178.5714", "0"},
             Case{"empty discount", true, false, false, "", "0", "200", "21.4286", "178.5714", "80"},
         }) {
        // An empty discount becomes a default Money here, so m() is not asked to parse an empty
        // text.
        const Money r = *c.discount ? m(c.discount) : Money();
        const LineAmounts a =
            ComputeLine(Money(2), Money(100), r, c.taxIncluded, m("1.12"), c.goodsIn, Money(40), c.dollars, Money(8));
        EXPECT_EQ(a.descuento, m(c.descuento)) << c.why;
        EXPECT_EQ(a.valor, m(c.valor)) << c.why;
        EXPECT_EQ(a.iva, m(c.iva)) << c.why;
        // Tax and total add up to the discounted value again: 19.2857 + 160.7143 = 180.
        EXPECT_EQ(a.total, m(c.total)) << c.why;
        EXPECT_EQ(a.costo, m(c.costo)) << c.why;
    }
}

TEST(LinePrice, ProposalFollowsTypeScaleTaxModeAndClient)
{
    // Cost 40 and dollar price 10 make both dollar rows come to 8 (40 / 5 and 10 / 1.25), so they
    // don't tell the two prices apart; the next test does, with a dollar price of 20.
    const LineArticle a{QStringLiteral("A1"), QStringLiteral("TORNILLO"), Money(40), Money(10)};
    struct Case {
        const char *why;
        bool dollars, sale, exportAtCost, creditScale, taxMode1;
        const char *price;
    };
    // Cash rate 5, credit rate 8, factor 1.25.
    for (const Case c : {
             // On the credit scale 10 x 8 = 80, and without tax 80 / 1.25 = 64; the cash scale
             // gives 50 and 40 the same way. The cost-priced row stays at 40 although its scale
             // and tax flags are set.
             Case{"credit scale, tax mode unset", false, true, false, true, false, "64"},
             Case{"credit scale, tax included", false, true, false, true, true, "80"},
             Case{"cash scale, tax mode unset", false, true, false, false, false, "40"},
             Case{"cash scale, tax included", false, true, false, false, true, "50"},
             Case{"cost-priced type", false, false, false, true, true, "40"},
             Case{"dollar document, client priced at cost", true, true, true, true, true, "8"},
             Case{"dollar document, other client", true, false, false, false, false, "8"},
         }) {
        PriceRules r;
        r.dollarDocument = c.dollars;
        r.salePriced = c.sale;
        r.exportAtCost = c.exportAtCost;
        r.creditScale = c.creditScale;
        r.taxModeIncluded = c.taxMode1;
        r.cashRate = Money(5);
        r.creditRate = Money(8);
        r.taxFactor = m("1.25");
        EXPECT_EQ(ProposePrice(a, r), m(c.price)) << c.why;
    }
}

TEST(LinePrice, OnDollarDocumentsTheExportFlagChoosesBetweenTwoDifferentPrices)
{
    // Cost 40 and dollar price 20 at cash rate 5 and factor 1.25: at cost
    // 40 / 5 = 8, at the dollar price 20 / 1.25 = 16.
    const LineArticle a{QStringLiteral("A2"), QStringLiteral("TUERCA"), Money(40), Money(20)};
    struct Case {
        const char *why;
        bool dollars, exportAtCost;
        const char *price;
    };
    // The local rows expect 20 x 5 / 1.25 = 80 whether the export flag is set or not.
    for (const Case c : {
             Case{"dollar document, client flagged C: the cost at the cash rate", true, true, "8"},
             Case{"dollar document, any other client: the dollar price without tax", true, false, "16"},
             Case{"local document: the flag does not count", false, true, "80"},
             Case{"local document, no flag", false, false, "80"},
         }) {
        // creditScale and taxModeIncluded keep their defaults, and the local rows depend on it:
        // the credit rate would give 128, and tax left in would give 100.
        PriceRules r;
        r.dollarDocument = c.dollars;
        r.salePriced = true;
        r.exportAtCost = c.exportAtCost;
        r.cashRate = Money(5);
        r.creditRate = Money(8);
        r.taxFactor = m("1.25");
        EXPECT_EQ(ProposePrice(a, r), m(c.price)) << c.why;
    }
}

}  // namespace
