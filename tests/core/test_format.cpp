/*
 * Runs FormatAmount over a table of raw amounts and digit patterns, and compares the text for
 * rounding, thousands commas, decimals and sign.
 */
#include "core/format.h"

#include <gtest/gtest.h>

using tv::Money;
using tv::core::FormatAmount;

TEST(FormatAmount, OldNumericPatterns)
{
    struct Case {
        // Raw values count ten-thousandths: 305000 is 30.5, which "##0" rounds to 31, and -12345
        // is -1.2345, shown as -1.23.
        std::int64_t raw;
        const char *pattern;
        const char *shown;
    } cases[] = {
        {15005000, "##,##0.00", "1,500.50"},
        {0, "##,##0.00", "0.00"},
        {12345678900000, "##,##0.00", "1,234,567,890.00"},
        {9995, "##,##0.00", "1.00"},  // halves away from zero
        {-12345, "##,##0.00", "-1.23"},
        {-10050000, "##,##0.00", "-1,005.00"},
        {305000, "##0", "31"},
        {3040000, "##0", "304"},
        {123450000, "##0", "12345"},  // no commas without one in the pattern
        {12345678, "#,###0.00000", "1,234.56780"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatAmount(Money::fromRaw(c.raw), QString::fromLatin1(c.pattern)).toStdString(), c.shown)
            << c.raw << " " << c.pattern;
}
