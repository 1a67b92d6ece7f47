#include "platform/db/money.h"

#include <gtest/gtest.h>

using tv::Money;

TEST(Money, ParsesAndPrintsExactly)
{
    struct Case {
        const char *in;
        bool ok;
        const char *out;
    };
    const Case cases[] = {
        {"1234.5", true, "1234.5000"}, {"-0.0001", true, "-0.0001"}, {"12", true, "12.0000"},
        {"0.00005", true, "0.0001"},   {"  7.25 ", true, "7.2500"},  {"+3", true, "3.0000"},
        {"1,000", false, ""},          {"abc", false, ""},           {"", false, ""},
        {"1.2.3", false, ""},
    };
    for (const auto &c : cases) {
        Money m;
        EXPECT_EQ(Money::parse(QString::fromLatin1(c.in), m), c.ok) << c.in;
        if (c.ok) {
            EXPECT_EQ(m.toString(), QString::fromLatin1(c.out)) << c.in;
        }
    }
}

TEST(Money, ArithmeticAndRounding)
{
    Money a, b;
    Money::parse(QStringLiteral("10.10"), a);
    Money::parse(QStringLiteral("3"), b);
    EXPECT_EQ((a * b).toString(2), QStringLiteral("30.30"));
    EXPECT_EQ((a / b).toString(), QStringLiteral("3.3667"));
    EXPECT_EQ(Money::fromDouble(0.1 + 0.2).toString(), QStringLiteral("0.3000"));
    // Display rounding: halves away from zero; posting rounding: halves to even.
    EXPECT_EQ(Money::fromDouble(2.345).rounded(2).toString(2), QStringLiteral("2.35"));
    EXPECT_EQ(Money::fromDouble(-2.345).rounded(2).toString(2), QStringLiteral("-2.35"));
    EXPECT_EQ(Money::fromDouble(2.345).roundedEven(2).toString(2), QStringLiteral("2.34"));
    EXPECT_EQ(Money::fromDouble(2.355).roundedEven(2).toString(2), QStringLiteral("2.36"));
    EXPECT_THROW(a / Money(), std::domain_error);
}

TEST(Money, FromDatabaseValues)
{
    EXPECT_EQ(Money::fromVariant(QVariant()).raw(), 0);
    EXPECT_EQ(Money::fromVariant(QVariant(12.34999999)).toString(), QStringLiteral("12.3500"));
    EXPECT_EQ(Money::fromVariant(QVariant(QStringLiteral("99.1200"))).toString(), QStringLiteral("99.1200"));
    EXPECT_EQ(Money::fromVariant(QVariant(qlonglong(5))).toString(0), QStringLiteral("5"));
}
