/*
 * Checks an amount type that keeps four decimals as a scaled integer, first alone and then through
 * a database. The pure tests cover text parsing, arithmetic, rounding and reading of database
 * values; the range test then pushes each route into the type past its limit and expects one fixed
 * message. The fixture tests store amounts in a scratch table and read them back through queries,
 * so both the write and the read are checked. Out-of-range work passes through a helper that turns
 * the database exception into text, where an empty string means nothing was refused.
 */
#include "platform/db/money.h"
#include "tests/support/testdb.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using tv::Money;

TEST(Money, ParsesAndPrintsExactly)
{
    struct Case {
        const char *in;
        bool ok;
        const char *out;
    };
    // Blanks around the number and a leading plus are accepted, a thousands comma is not. A fifth
    // decimal is rounded: 0.00005 lies halfway between 0.0000 and 0.0001 and becomes 0.0001.
    const Case cases[] = {
        {"1234.5", true, "1234.5000"}, {"-0.0001", true, "-0.0001"}, {"12", true, "12.0000"},
        {"0.00005", true, "0.0001"},   {"  7.25 ", true, "7.2500"},  {"+3", true, "3.0000"},
        {"1,000", false, ""},          {"abc", false, ""},           {"", false, ""},
        {"1.2.3", false, ""},
    };
    for (const auto &c : cases) {
        Money m;
        EXPECT_EQ(Money::parse(QString::fromLatin1(c.in), m), c.ok) << c.in;
        // Refused rows carry an empty `out`, so the printed text is compared only after a
        // successful parse.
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
    // 10.10 / 3 is 3.36666..., which rounds to 3.3667 at the fourth decimal instead of being cut
    // to 3.3666.
    EXPECT_EQ((a / b).toString(), QStringLiteral("3.3667"));
    EXPECT_EQ(Money::fromDouble(0.1 + 0.2).toString(), QStringLiteral("0.3000"));
    // Display rounding: halves away from zero; posting rounding: halves to even.
    EXPECT_EQ(Money::fromDouble(2.345).rounded(2).toString(2), QStringLiteral("2.35"));
    EXPECT_EQ(Money::fromDouble(-2.345).rounded(2).toString(2), QStringLiteral("-2.35"));
    // A double cannot hold 2.345 exactly. The tie exists only because fromDouble first settles on
    // 2.3450; from there the even neighbour is 2.34, while 2.355 goes to 2.36.
    EXPECT_EQ(Money::fromDouble(2.345).roundedEven(2).toString(2), QStringLiteral("2.34"));
    EXPECT_EQ(Money::fromDouble(2.355).roundedEven(2).toString(2), QStringLiteral("2.36"));
    // Division by zero raises a standard exception, not DbError, so the refusal helper below would
    // not catch it.
    EXPECT_THROW(a / Money(), std::domain_error);
}

TEST(Money, FromDatabaseValues)
{
    // A null column reads as zero rather than as an error.
    EXPECT_EQ(Money::fromVariant(QVariant()).raw(), 0);
    EXPECT_EQ(Money::fromVariant(QVariant(12.34999999)).toString(), QStringLiteral("12.3500"));
    EXPECT_EQ(Money::fromVariant(QVariant(QStringLiteral("99.1200"))).toString(), QStringLiteral("99.1200"));
    EXPECT_EQ(Money::fromVariant(QVariant(qlonglong(5))).toString(0), QStringLiteral("5"));
}

namespace {
// The message of the db::DbError `work` throws, or "" when it throws none.
template <class F>
std::string refusal(F &&work)
{
    // Only DbError is turned into text; other exceptions escape and fail the test. Comparing the
    // result with the expected message therefore checks the exception type too.
    try {
        work();
        return {};
    } catch (const tv::db::DbError &e) {
        return e.message().toStdString();
    }
}
Money m(const char *text)
{
    Money out;
    // EXPECT is needed here because gtest's ASSERT macros return without a value, which a function
    // returning Money cannot do.
    EXPECT_TRUE(Money::parse(QString::fromLatin1(text), out)) << text;
    return out;
}
const std::string kTooLarge = "EL VALOR EXCEDE EL MAXIMO PERMITIDO";
}  // namespace

TEST(Money, ValuesBeyondTheRangeAreRefusedNeverWrapped)
{
    // The range is symmetric: the smallest amount is minus the largest, and -922337203685477.5808
    // is refused below although a signed 64-bit integer could hold its scaled value.
    const Money max = Money::fromRaw(Money::MaxRaw), min = -max;
    EXPECT_EQ(max.toString(), QStringLiteral("922337203685477.5807"));
    EXPECT_EQ(max.toString(0), QStringLiteral("922337203685478"));  // the text may round beyond
    EXPECT_EQ(min.toString(2), QStringLiteral("-922337203685477.58"));

    // Text: parse refuses, a value read from text throws.
    for (const char *text :
         {"1000000000000000", "922337203685477.5808", "-922337203685477.5808", "99999999999999999999999"}) {
        SCOPED_TRACE(text);
        // The starting 7 is a marker: it must still be there after a failed parse, which proves
        // that parse leaves its output alone.
        Money out = Money(7);
        EXPECT_FALSE(Money::parse(QString::fromLatin1(text), out));
        EXPECT_EQ(out, Money(7));
        EXPECT_EQ(refusal([&] { Money::fromVariant(QString::fromLatin1(text)); }), kTooLarge);
    }
    EXPECT_EQ(m("922337203685477.5807"), max);
    EXPECT_EQ(m("-922337203685477.5807"), min);

    // Products, quotients, sums, differences, whole units, roundings, stored
    // values read back (SQLite returns REAL, PostgreSQL decimal text or a double).
    struct Case {
        const char *name;
        // The work is deferred so that it runs, and throws, inside refusal and not while the table
        // is being built.
        std::function<Money()> work;
    };
    // The product would be 10^18 units against a limit near 9.2 x 10^14. Rounding the maximum to
    // units gives ...478 in both modes, since .5807 is past the half; toString(0) may print that,
    // but no Money can hold it.
    const Case cases[] = {
        {"product", [] { return Money(1000000000) * Money(1000000000); }},
        {"negative product", [] { return Money(-1000000000) * Money(1000000000); }},
        {"quotient", [&] { return max / m("0.5"); }},
        {"sum", [&] { return max + m("0.0001"); }},
        {"sum of negatives", [&] { return min + m("-0.0001"); }},
        {"difference", [&] { return min - Money(1); }},
        {"running total",
         [&] {
             Money t = max;
             t += Money(1);
             return t;
         }},
        {"running difference",
         [&] {
             Money t = min;
             t -= Money(1);
             return t;
         }},
        {"whole units", [] { return Money(1000000000000000LL); }},
        {"rounded to units", [&] { return max.rounded(0); }},
        {"rounded to even", [&] { return max.roundedEven(0); }},
        {"stored REAL read back", [] { return Money::fromVariant(QVariant(922337203685477.6)); }},
        {"stored text read back", [] { return Money::fromVariant(QVariant(QStringLiteral("922337203685477.6000"))); }},
        {"huge double", [] { return Money::fromDouble(1e300); }},
        {"not a number", [] { return Money::fromDouble(std::nan("")); }},
        {"integer beyond", [] { return Money::fromVariant(QVariant(qulonglong(1) << 63)); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(refusal(c.work), kTooLarge);
    }
    // The edges themselves are values.
    EXPECT_EQ(m("922337203685477.5806") + m("0.0001"), max);
    EXPECT_EQ(Money::fromVariant(QVariant(9.2e14)).toString(0), QStringLiteral("920000000000000"));
    EXPECT_EQ(Money::fromVariant(QVariant(qlonglong(-40))), Money(-40));
    EXPECT_EQ(Money::fromVariant(QVariant(qlonglong(-922337203685477))), Money(-922337203685477LL));
    // Each factor is 10^10 when scaled, so their raw product is 10^20, beyond 64 bits, although
    // the result fits. The intermediate product needs more room than the stored value.
    EXPECT_EQ(m("1000000").rounded(0) * m("1000000"), m("1000000000000"));
}

namespace {
class MoneyDb : public tv::test::DbTest {};
}  // namespace

TEST_F(MoneyDb, AStoredValueBeyondTheRangeIsRefusedWhenRead)
{
    // The column is wider than Money, so the database can hold amounts that the type must refuse
    // on reading.
    db.exec(QStringLiteral("CREATE TABLE T_MONTO (ID INTEGER PRIMARY KEY, V NUMERIC(24, 4))"));
    // Row 1 is just above the limit and row 2 just below. Rows 3 and 4 fit one by one, but their
    // sum of 10^15 does not.
    db.exec(QStringLiteral("INSERT INTO T_MONTO (ID, V) VALUES (1, 922337203685477.6), (2, 922337203685477.5), "
                           "(3, 500000000000000), (4, 500000000000000)"));
    tv::db::Query q(db, QStringLiteral("SELECT V FROM T_MONTO WHERE ID = 1"));
    q.exec();
    ASSERT_TRUE(q.next());
    // The row has already been fetched, so the refusal comes from converting the column, not from
    // running the query.
    EXPECT_EQ(refusal([&] { q.money(QStringLiteral("V")); }), kTooLarge);
    // A sum the database makes is read back the same way.
    tv::db::Query s(db, QStringLiteral("SELECT SUM(V) AS T FROM T_MONTO WHERE ID > 2"));
    s.exec();
    ASSERT_TRUE(s.next());
    EXPECT_EQ(refusal([&] { s.money(QStringLiteral("T")); }), kTooLarge);
    tv::db::Query ok(db, QStringLiteral("SELECT V FROM T_MONTO WHERE ID = 2"));
    ok.exec();
    ASSERT_TRUE(ok.next());
    EXPECT_EQ(ok.money(QStringLiteral("V")).toString(1), QStringLiteral("922337203685477.5"));
}

TEST_F(MoneyDb, AnAmountTheStoreTakesReadsBackExactlyAndOneItCannotHoldIsRefusedUnwritten)
{
    db.exec(QStringLiteral("CREATE TABLE T_MONTO (ID INTEGER PRIMARY KEY, V NUMERIC(19, 4))"));
    const struct {
        const char *why, *amount;
        // False allows either outcome: an exact round trip, or a refusal that leaves no row.
        // Storing a nearby amount passes in neither case. A double near 12345678901234 moves in
        // steps of about 0.002, too coarse for four decimals.
        bool mustFit;  // held by both engines
    } cases[] = {
        {"the smallest step", "0.0001", true},
        {"a price", "-12345.6789", true},
        {"eleven whole digits and four decimals", "99999999999.9999", true},
        {"the largest amount", "922337203685477.5807", false},
        {"the smallest amount", "-922337203685477.5807", false},
        {"fifteen whole digits and one decimal", "123456789012345.6", false},
        {"fourteen whole digits and four decimals", "12345678901234.5678", false},
    };
    int id = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        const Money amount = m(c.amount);
        tv::db::Query ins(db, QStringLiteral("INSERT INTO T_MONTO (ID, V) VALUES (:i, :v)"));
        // The id advances before the amount is bound, so the SELECT below looks for this case's
        // row even when the amount is refused.
        const std::string refused =
            refusal([&] { ins.bind(QStringLiteral(":i"), ++id).bind(QStringLiteral(":v"), amount).exec(); });
        tv::db::Query q(db, QStringLiteral("SELECT V FROM T_MONTO WHERE ID = :i"));
        q.bind(QStringLiteral(":i"), id).exec();
        if (refused.empty()) {
            ASSERT_TRUE(q.next());
            EXPECT_EQ(q.money(QStringLiteral("V")), amount);
        } else {
            EXPECT_FALSE(c.mustFit);
            EXPECT_EQ(refused, kTooLarge);
            EXPECT_FALSE(q.next());
        }
    }
}
