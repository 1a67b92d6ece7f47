/*
 * Pins the exact results of the small text, key, date and number helpers, mostly through tables of
 * input and expected output. Blanks, padding and odd punctuation in the expected strings are part
 * of what is checked, so a tidier result counts as a failure. The key filters work on a key code
 * passed by reference, and are tried first directly and then through a real line edit.
 */
#include "core/helpers.h"
#include "tests/support/widgets.h"

#include <QLineEdit>
#include <gtest/gtest.h>

using namespace tv;
using namespace tv::core;

namespace {
// Builds the expected amounts of the tables. The check inside makes a mistyped literal fail with
// its own text instead of passing as some other amount.
Money m(const char *text)
{
    Money out;
    EXPECT_TRUE(Money::parse(QString::fromLatin1(text), out)) << text;
    return out;
}
}  // namespace

TEST(Helpers, ParseAmountReadsTheLeadingNumber)
{
    struct Case {
        const char *in;
        const char *out;
    };
    // Commas and blanks are dropped, then reading stops at the first character that cannot
    // continue the number: "  - 1 2.5" gives -12.5 and "1.2.3" gives 1.2. Text with no number in
    // front gives zero, and so does 1e30. Four decimals are kept, with halves rounded away from
    // zero, so 0.00005 becomes 0.0001.
    const Case cases[] = {
        {"1,234.50", "1234.5"},
        {"", "0"},
        {"12abc", "12"},
        {"1,000,000", "1000000"},
        {"  - 1 2.5", "-12.5"},
        {"1.2.3", "1.2"},
        {"\t7\n", "7"},
        {"abc", "0"},
        {"1.5e3", "1500"},
        {"2E-2", "0.02"},
        {"12e", "12"},
        {".5", "0.5"},
        {"0.00005", "0.0001"},
        {"0.00004", "0"},
        {"-0.00005", "-0.0001"},
        {"1e30", "0"},
        {"+3", "3"},
        {"--3", "0"},
        {"0001.10", "1.1"},
        {"123456789012.3456", "123456789012.3456"},
    };
    for (const auto &c : cases) EXPECT_EQ(ParseAmount(QString::fromLatin1(c.in)), m(c.out)) << '"' << c.in << '"';
    EXPECT_EQ(ParseAmount(QVariant()), Money());
    EXPECT_EQ(ParseAmount(QVariant(QString())), Money());
    EXPECT_EQ(ParseAmount(QVariant(2.5)), m("2.5"));
}

TEST(Helpers, KeyFilters)
{
    struct Case {
        int key;
        bool numeric;
        bool digit;
        bool enterEsc;
        int upper;
    };
    // Codes 8, 13 and 27 are backspace, Enter and Esc. Backspace has to pass both number filters
    // or typing could not be corrected. 0xF1 to 0xD1 is ñ to Ñ, so upper-casing reaches beyond
    // plain ASCII.
    const Case cases[] = {
        {'5', true, true, false, '5'},   {'.', true, false, false, '.'},    {8, true, true, false, 8},
        {13, false, false, true, 13},    {27, false, false, true, 27},      {'a', false, false, false, 'A'},
        {'z', false, false, false, 'Z'}, {0xF1, false, false, false, 0xD1}, {',', false, false, false, ','},
    };
    for (const auto &c : cases) {
        // The filters overwrite their argument, setting a refused key to 0, so k is loaded again
        // before each one.
        int k = c.key;
        EXPECT_EQ(FilterNumericKey(k), c.numeric) << c.key;
        EXPECT_EQ(k, c.numeric ? c.key : 0) << c.key;
        k = c.key;
        EXPECT_EQ(FilterDigitKey(k), c.digit) << c.key;
        EXPECT_EQ(k, c.digit ? c.key : 0) << c.key;
        k = c.key;
        FilterEnterEscKey(k);
        EXPECT_EQ(k, c.enterEsc ? c.key : 0) << c.key;
        k = c.key;
        UpperCaseKey(k);
        EXPECT_EQ(k, c.upper) << c.key;
    }

    int key = '.';
    EXPECT_EQ(GuardDecimalPoint(QStringLiteral("12"), key), 0);
    EXPECT_EQ(key, '.');
    // A second point is refused by setting the key to 0; the text that already holds one is left
    // alone.
    EXPECT_EQ(GuardDecimalPoint(QStringLiteral("12.5"), key), 3);
    EXPECT_EQ(key, 0);
    key = '7';
    // Only the point is guarded: a digit passes even though the text already has a point.
    GuardDecimalPoint(QStringLiteral("12.5"), key);
    EXPECT_EQ(key, '7');

    // An amount box drops letters and a second point as they are typed.
    QLineEdit box;
    InstallAmountKeys(&box);
    // The minus is dropped along with the letter and the second point, which leaves 12.345.
    test::typeText(&box, QStringLiteral("1a2.3.4-5"));
    EXPECT_EQ(box.text(), QStringLiteral("12.345"));
}

TEST(Helpers, PadText)
{
    // The text is trimmed before it is padded, so "  ab " counts as two characters. True fills on
    // the right, false on the left.
    EXPECT_EQ(PadText(QStringLiteral("  ab "), 5, true), QStringLiteral("ab   "));
    EXPECT_EQ(PadText(QStringLiteral("  ab "), 5, false), QStringLiteral("   ab"));
    EXPECT_EQ(PadText(QStringLiteral("abcde"), 5, false), QStringLiteral("abcde"));
    EXPECT_EQ(PadText(QString(), 3, true), QStringLiteral("   "));
    // Longer than the column: kept whole rather than cut.
    EXPECT_EQ(PadText(QStringLiteral(" 1,234.00 "), 5, false), QStringLiteral("1,234.00"));
}

TEST(Helpers, NamesAndDates)
{
    // Spanish names carry trailing blanks, but not to one width: "Octubre  " has nine characters
    // and "Marzo     " ten. A month outside 1 to 12 gives an empty string.
    EXPECT_EQ(MonthNameText(10, true), QStringLiteral("Octubre  "));
    EXPECT_EQ(MonthNameText(3, true), QStringLiteral("Marzo     "));
    EXPECT_EQ(MonthNameText(9, true), QStringLiteral("Septiembre"));
    EXPECT_EQ(MonthNameText(1, false), QStringLiteral("January"));
    EXPECT_EQ(MonthNameText(13, true), QString());
    EXPECT_EQ(MonthNameText(0, false), QString());
    EXPECT_EQ(WeekdayNameText(1), QStringLiteral("Domingo  "));
    EXPECT_EQ(WeekdayNameText(4), QStringLiteral("Miercoles"));
    EXPECT_EQ(WeekdayNameText(8), QString());
    // The padding of the month name must be trimmed here, or the sentence would show a gap before
    // "de".
    EXPECT_EQ(LongDateText(QDate(2020, 3, 5)), QStringLiteral("5 de Marzo de 2020"));
    EXPECT_EQ(LongDateText(QDate(2005, 9, 15)), QStringLiteral("15 de Septiembre de 2005"));

    struct Case {
        int month;
        int year;
        const char *days;
    };
    const Case cases[] = {{2, 2023, "28"}, {2, 2024, "29"}, {2, 1900, "29"}, {2, 2100, "29"}, {2, 1899, "0"},
                          {13, 2024, "0"}, {0, 2024, "0"},  {4, 2024, "30"}, {12, 1850, "31"}};
    for (const auto &c : cases)
        EXPECT_EQ(DaysInMonth(c.month, c.year), QString::fromLatin1(c.days)) << c.month << '/' << c.year;
}

TEST(Helpers, AmountInWords)
{
    struct Case {
        const char *amount;
        const char *words;
    };
    // In each row the cents take three characters before the slash: 56 is written "56.", 5 is
    // "5.0" and none is "0.0". The double blank after "UN MILLON" is expected too. The last row is
    // the largest signed 32-bit integer.
    const Case cases[] = {
        {"1", "UN CON 0.0/100"},
        {"16", "DIECISEIS CON 0.0/100"},
        {"21", "VEINTIUN CON 0.0/100"},
        {"20", "VEINTE CON 0.0/100"},
        {"35", "TREINTA Y CINCO CON 0.0/100"},
        {"100", "CIEN CON 0.0/100"},
        {"101", "CIENTO UN CON 0.0/100"},
        {"115", "CIENTO QUINCE CON 0.0/100"},
        {"1000", "UN MIL CON 0.0/100"},
        {"1001", "UN MIL UN CON 0.0/100"},
        {"2500000", "DOS MILLONES QUINIENTOS MIL CON 0.0/100"},
        {"1000000", "UN MILLON  CON 0.0/100"},
        {"1234.56", "UN MIL DOSCIENTOS TREINTA Y CUATRO CON 56./100"},
        {"0.05", "CERO CON 5.0/100"},
        {"0.75", "CERO CON 75./100"},
        {"999999.99", "NOVECIENTOS NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE CON 99./100"},
        {"2147483647", "DOS MIL CIENTO CUARENTA Y SIETE MILLONES CUATROCIENTOS OCHENTA Y TRES MIL "
                       "SEISCIENTOS CUARENTA Y SIETE CON 0.0/100"},
    };
    for (const auto &c : cases) EXPECT_EQ(AmountInWords(m(c.amount)), QString::fromLatin1(c.words)) << c.amount;
    // Callers hand the amount as "##,##0.00" text.
    EXPECT_EQ(AmountInWords(QStringLiteral("1,234.56")),
              QStringLiteral("UN MIL DOSCIENTOS TREINTA Y CUATRO CON 56./100"));
}

TEST(Helpers, SmallNumericHelpers)
{
    EXPECT_TRUE(IsEven(4));
    EXPECT_TRUE(IsEven(-2));
    EXPECT_FALSE(IsEven(3));
    // A fraction is not rounded first: 2.5 taken as 2 would count as even.
    EXPECT_FALSE(IsEven(2.5));
    EXPECT_DOUBLE_EQ(FractionPart(2.75), 0.75);
    // The fraction is measured from the whole number below, so -1.25 is taken from -2 and gives
    // 0.75, never a negative part.
    EXPECT_DOUBLE_EQ(FractionPart(-1.25), 0.75);
    EXPECT_EQ(FractionPart(m("-1.25")), m("0.75"));
    EXPECT_EQ(IIfValue(true, 1, 2), QVariant(1));
    // A null condition counts as false and picks the second value.
    EXPECT_EQ(IIfValue(QVariant(), 1, 2), QVariant(2));
}
