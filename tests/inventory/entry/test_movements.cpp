// The movement records without windows: document id and period key, the
// header found by type and number, the lines in entry order and their sums.
#include "inventory/entry/movements.h"
#include "tests/inventory/entry/fixture.h"

using namespace tv;
using namespace tv::test;
using namespace tv::inventory;

namespace {

TEST(MovementIds, DocumentIdUsesTheNumbersIntegerValue)
{
    struct Case {
        const char *why;
        const char *type;
        qlonglong number;
        const char *id;
    };
    // The number arrives as an integer, so zeros typed in front are gone before the id is built;
    // the blanks around the type are dropped by DocumentId itself.
    for (const Case c :
         {Case{"plain", "002", 1534, "002-1534"}, Case{"typed with leading zeros (0015)", "002", 15, "002-15"},
          Case{"code with blanks around it", " 014 ", 7, "014-7"}})
        EXPECT_EQ(DocumentId(QString::fromLatin1(c.type), c.number), QString::fromLatin1(c.id)) << c.why;
}

TEST(MovementIds, PeriodKeyHasNoLeadingZero)
{
    // The key is the month unpadded followed by the year, and the day plays no part. As text such
    // keys don't sort by date: "112026" comes before "32026".
    EXPECT_EQ(PeriodKey(QDate(2026, 3, 5)), QStringLiteral("32026"));
    EXPECT_EQ(PeriodKey(QDate(2026, 11, 30)), QStringLiteral("112026"));
    EXPECT_EQ(PeriodKey(QDate(2027, 1, 1)), QStringLiteral("12027"));
}

TEST_F(EntryTest, HeaderIsFoundByTypeAndNumberWithNullsReadAsTheWindowReadsThem)
{
    // A null QVariant stores a null in that column; the expectations below fix what each null is
    // read as: 1 for PAGO, 0 for ENVIO, empty text for ORDEN.
    header(QStringLiteral("001"), 15, QStringLiteral("c1"),
           {{QStringLiteral("PAGO"), QVariant()},
            {QStringLiteral("ENVIO"), QVariant()},
            {QStringLiteral("ORDEN"), QVariant()},
            {QStringLiteral("ABONO"), QStringLiteral("12.5")}});
    header(QStringLiteral("001"), 16, QStringLiteral("**"),
           {{QStringLiteral("TCLIENTE"), QStringLiteral("ANULADO")},
            {QStringLiteral("ORDEN"), 2},
            {QStringLiteral("PAGO"), 3}});
    // Same number under another type: a lookup by number alone could return c2.
    header(QStringLiteral("003"), 15, QStringLiteral("c2"));

    const auto h = FindMovementHeader(db, QStringLiteral("001"), 15);
    // Stops the test here when nothing is found, since the lines below dereference the result.
    ASSERT_TRUE(h);
    EXPECT_EQ(h->cliente, QStringLiteral("c1"));
    EXPECT_EQ(h->fecha, QDate(2026, 3, 10));
    EXPECT_EQ(h->pago, 1);
    EXPECT_EQ(h->envio, 0);
    EXPECT_EQ(h->orden, QString());
    // The raw value counts ten-thousandths: 12.5 x 10000 = 125000.
    EXPECT_EQ(h->abono, Money::fromRaw(125000));
    EXPECT_FALSE(IsVoidHeader(*h));

    // The blank after the type must not keep the header from being found.
    const auto v = FindMovementHeader(db, QStringLiteral("001 "), 16);
    ASSERT_TRUE(v);
    EXPECT_TRUE(IsVoidHeader(*v));
    // ORDEN was stored as the integer 2 and is read back as text.
    EXPECT_EQ(v->orden, QStringLiteral("2"));
    EXPECT_EQ(v->pago, 3);
    EXPECT_FALSE(FindMovementHeader(db, QStringLiteral("001"), 17));
}

TEST_F(EntryTest, LinesComeInEntryOrderAndSumOnlyTheirDocument)
{
    const QDateTime same(QDate(2026, 3, 10), QTime(9, 0));
    // B2 goes in before A1 at the same time, and C3 last but a minute earlier, so sorting by code
    // or by insertion alone would fail.
    line(QStringLiteral("001"), 15, QStringLiteral("B2"), Money(50), Money(), same);
    line(QStringLiteral("001"), 15, QStringLiteral("A1"), Money(100), Money(10), same);
    line(QStringLiteral("001"), 15, QStringLiteral("C3"), Money(7), Money(), same.addSecs(-60));
    // These two share only the type or only the number with document 001-15; their 999 would show
    // in the sums if either condition were dropped.
    line(QStringLiteral("001"), 16, QStringLiteral("X9"), Money(999));
    line(QStringLiteral("003"), 15, QStringLiteral("X9"), Money(999));

    const QList<MovementLine> lines = DocumentLines(db, QStringLiteral("001"), 15);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].codigo, QStringLiteral("C3"));  // earliest first
    EXPECT_EQ(lines[1].codigo, QStringLiteral("B2"));  // same second: as entered
    EXPECT_EQ(lines[2].codigo, QStringLiteral("A1"));

    const LineSums s = SumDocumentLines(db, QStringLiteral("001"), 15);
    // 50 + 100 + 7 = 157: the discount of 10 is summed apart and not taken off.
    EXPECT_EQ(s.valor, Money(157));
    EXPECT_EQ(s.descuento, Money(10));
    EXPECT_EQ(s.costo, Money(3));
    // A document without lines gives zero sums, not an error.
    const LineSums none = SumDocumentLines(db, QStringLiteral("001"), 99);
    EXPECT_TRUE(none.valor.isZero() && none.descuento.isZero() && none.costo.isZero());
}

}  // namespace
