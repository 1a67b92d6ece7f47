/*
 * Checks the text that numbers, dates and loosely typed values become under a pattern, and the
 * locale the program runs with. FormatNumber and FormatDateTime are run over tables of value,
 * pattern and expected text, while FormatValue takes a QVariant and has to work out from value and
 * pattern which kind it holds. The last test changes the default QLocale, which the whole process
 * shares, so it has to end by setting the usual one again.
 */
#include "platform/format/format.h"
#include "platform/ui/language.h"

#include <QLocale>
#include <gtest/gtest.h>

// GoogleTest finds PrintTo by argument-dependent lookup, so it must stand in QString's own
// namespace, the global one. Failed comparisons then print readable text.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

using namespace tv;
using namespace tv::fmt;

TEST(Format, NumberPatterns)
{
    struct Case {
        double value;
        const char *pattern;
        const char *out;
    };
    // Semicolons part the sections for positive, negative and zero values, and a negative section
    // brings its own sign, here brackets. A percent sign multiplies by 100, so 0.125 gives 12.50%.
    // Groups are of three digits wherever the comma stands. Without a 0 in the pattern, zero shows
    // nothing.
    const Case cases[] = {
        {1234.5, "#,##0.00", "1,234.50"},
        {0, "#,##0.00", "0.00"},
        {-1234.5, "#,##0.00", "-1,234.50"},
        {1234567.891, "##,##0.00", "1,234,567.89"},
        {0.005, "#,##0.00", "0.01"},  // halves away from zero
        {-0.005, "#,##0.00", "-0.01"},
        {2.125, "#,##0.00", "2.13"},
        {-0.001, "#,##0.00", "0.00"},  // no minus on a value that rounds to zero
        {-1234.5, "#,##0.00;(#,##0.00)", "(1,234.50)"},
        {1234.5, "#,##0.00;(#,##0.00)", "1,234.50"},
        {0.125, "0.00%", "12.50%"},
        {-0.5, "0.00%", "-50.00%"},
        {1234.5, "#,##0", "1,235"},
        {999.5, "#,##0", "1,000"},
        {12, "###0", "12"},
        {2024, "#,###", "2,024"},
        {0, "#,###", ""},
        {1.5, "#,###0.00000", "1.50000"},
        {12345.6789, "#,###0.00000", "12,345.67890"},
        {5, "Q #,##0.00", "Q 5.00"},
        {0, "#,##0.00;(#,##0.00);\"-\"", "-"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatNumber(Money::fromDouble(c.value), QString::fromLatin1(c.pattern)), QString::fromLatin1(c.out))
            << c.value << " " << c.pattern;
    // Doubles round the way their decimal text reads, and beyond Money's range too.
    EXPECT_EQ(FormatNumber(1.005, QStringLiteral("#,##0.00")), QStringLiteral("1.01"));
    EXPECT_EQ(FormatNumber(12345.67891, QStringLiteral("#,###0.00000")), QStringLiteral("12,345.67891"));
    EXPECT_EQ(FormatNumber(1e15, QStringLiteral("#,##0.00")), QStringLiteral("1,000,000,000,000,000.00"));
}

TEST(Format, DatePatterns)
{
    const QDateTime pm(QDate(2026, 3, 16), QTime(15, 4, 5));
    // Midnight and one-digit parts: the hour 0 must read 12 AM, and 5, 7 and 9 need their leading
    // zeros.
    const QDateTime am(QDate(2024, 3, 5), QTime(0, 7, 9));
    struct Case {
        QDateTime value;
        const char *pattern;
        const char *out;
    };
    // Case does not matter, so MM is told by its place: after the hours it means minutes,
    // elsewhere the month. "DDMMYYYYHHMMSS" thus gives 03 for its first MM and 07 for its second.
    // AMPM turns the hours to the 12-hour clock, 15 becoming 03. Quoted text is copied as it
    // stands.
    const Case cases[] = {
        {pm, "dd-MMM-yyyy", "16-Mar-2026"},
        {pm, "dd-mmm-yy", "16-Mar-26"},
        {pm, "dd-MMM-yyyy  HH:MM:SS  AMPM", "16-Mar-2026  03:04:05  PM"},
        {am, "dd-MMM-yyyy  HH:MM:SS  AMPM", "05-Mar-2024  12:07:09  AM"},
        {pm, "dd-MMM-yyyy   HH:MM:SS", "16-Mar-2026   15:04:05"},
        {pm, "dd-MMM-yyyy  HH:MM", "16-Mar-2026  15:04"},
        {QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)), "DDMMYYYYHHMMSS", "05032024140709"},
        {pm, "yyyy-MM-dd", "2026-03-16"},
        {pm, "dd/MM/yyyy", "16/03/2026"},
        {pm, "dd-mm-yyyy", "16-03-2026"},
        {pm, "d \"de\" mmmm \"de\" yyyy", "16 de Marzo de 2026"},
        {QDateTime(QDate(2025, 9, 1), QTime(0, 0)), "dd-MMM-yyyy", "01-Sep-2025"},
        {QDateTime(QDate(2025, 12, 31), QTime(0, 0)), "dd-mmm-yy", "31-Dic-25"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatDateTime(c.value, QString::fromLatin1(c.pattern)), QString::fromLatin1(c.out)) << c.pattern;
}

TEST(Format, AnyValue)
{
    // A null value shows as nothing, not as "0.00".
    EXPECT_EQ(FormatValue(QVariant(), QStringLiteral("#,##0.00")), QString());
    // Text that reads as a number is formatted like one, its extra decimals dropped.
    EXPECT_EQ(FormatValue(QStringLiteral("1234.5000"), QStringLiteral("#,##0.00")), QStringLiteral("1,234.50"));
    EXPECT_EQ(FormatValue(1234.5, QStringLiteral("#,##0.00")), QStringLiteral("1,234.50"));
    EXPECT_EQ(FormatValue(QVariant::fromValue(Money::fromDouble(7.25)), QStringLiteral("#,##0.00")),
              QStringLiteral("7.25"));
    // Dates as SQLite keeps them (ISO text) and as PostgreSQL returns them.
    EXPECT_EQ(FormatValue(QStringLiteral("2026-03-16 15:04:05"), QStringLiteral("dd-MMM-yyyy")),
              QStringLiteral("16-Mar-2026"));
    EXPECT_EQ(FormatValue(QDate(2026, 3, 16), QStringLiteral("dd-mmm-yy")), QStringLiteral("16-Mar-26"));
    // Text that is no number or date stays as it is.
    EXPECT_EQ(FormatValue(QStringLiteral("ABC"), QStringLiteral("#,##0.00")), QStringLiteral("ABC"));
    EXPECT_EQ(FormatValue(QStringLiteral("ABC"), QStringLiteral("dd-MMM-yyyy")), QStringLiteral("ABC"));
    // Without a pattern, text is not read as a number, so a code keeps its leading zeros.
    EXPECT_EQ(FormatValue(QStringLiteral("00012"), QString()), QStringLiteral("00012"));
    // A date without a pattern still gets a form, day/month/year.
    EXPECT_EQ(FormatValue(QDate(2026, 3, 16), QString()), QStringLiteral("16/03/2026"));
}

// A QLocale made without arguments copies the default one, so these checks see what the rest of
// the program gets.
TEST(Format, TheDefaultLocaleIsSpanishWhateverTheMachineSays)
{
    // The test program sets it as the program does (run it under LANG=C).
    const QLocale l;
    EXPECT_EQ(l.language(), QLocale::Spanish);
    EXPECT_EQ(l.toString(QDate(2026, 12, 13), QStringLiteral("d 'de' MMMM 'de' yyyy")),
              QStringLiteral("13 de diciembre de 2026"));
    EXPECT_EQ(l.toString(QDate(2026, 12, 13), QStringLiteral("dddd")), QStringLiteral("domingo"));
    EXPECT_EQ(l.territory(), QLocale::Guatemala);
    EXPECT_EQ(l.toString(1234.5, 'f', 2), QStringLiteral("1,234.50"));  // Guatemala groups as the program does
    // Another country's variant by its code.
    ui::InstallSpanishLocale(QStringLiteral("sv"));
    // The code is taken in small letters too.
    EXPECT_EQ(QLocale().territory(), QLocale::ElSalvador);
    ui::InstallSpanishLocale(QStringLiteral("??"));
    // The unknown code comes while El Salvador is set, which proves that it falls back to
    // Guatemala and does not just leave the locale alone.
    EXPECT_EQ(QLocale().territory(), QLocale::Guatemala);
    ui::InstallSpanishLocale();
}
