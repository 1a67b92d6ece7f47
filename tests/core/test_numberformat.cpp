/*
 * Checks FormatAmount with a table of amounts, patterns and expected texts, covering rounding,
 * signs, grouping, optional digits and a literal prefix.
 */
#include "core/format.h"

#include <gtest/gtest.h>

using namespace tv;
using tv::core::FormatAmount;

TEST(NumberFormat, OldPatterns)
{
    // fromRaw counts ten-thousandths, so 123450 is 12.345 and rounds to 12.35. A # leaves out a
    // digit that is not needed but the point stays: 3 under 0.#### gives "3.", and 0.5 under #.##
    // gives ".5".
    struct Case {
        Money value;
        const char *pattern;
        const char *expected;
    } cases[] = {
        {Money(5), "##,##0.00", "5.00"},
        {Money::fromRaw(12345000), "##,##0.00", "1,234.50"},
        {Money(999999), "##,##0.00", "999,999.00"},
        {Money::fromRaw(123450), "##,##0.00", "12.35"},  // halves away from zero
        {Money::fromRaw(-123450), "##,##0.00", "-12.35"},
        {Money::fromRaw(-40), "##,##0.00", "0.00"},  // no sign once rounded to zero
        {Money(0), "##,##0.00", "0.00"},
        {Money::fromRaw(127000), "##0", "13"},
        {Money::fromRaw(125000), "##0", "13"},
        {Money(1234567), "##0", "1234567"},
        {Money(1234567), "#,##0", "1,234,567"},
        {Money::fromRaw(25000), "0.####", "2.5"},
        {Money(3), "0.####", "3."},
        {Money::fromRaw(15000), "Q#,##0.00", "Q1.50"},
        {Money::fromRaw(12345), "#,###0.00000", "1.23450"},
        {Money::fromRaw(5000), "#.##", ".5"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatAmount(c.value, QString::fromLatin1(c.pattern)), QString::fromLatin1(c.expected))
            << c.pattern << " " << c.value.toString().toStdString();
}
