// The placement primitives and the two listings: the default listing's pages
// and totals, its header and amounts, and the ticket.
#include "inventory/printing/listings.h"
#include "tests/inventory/printing/fixture.h"

using namespace tv;
using namespace tv::test;
using namespace tv::inventory;

namespace {

// The expected x is the start plus the unused characters times the character width. In a field of
// 13, "1,234.56" leaves 5 unused, and being longer than 6 characters it counts each as 0.165, so
// 16.5 + 5 * 0.165 = 17.325. "123.45" leaves 7 at the plain 0.15, which gives 17.55.
TEST(RightAlignedX, EndsTheTrimmedTextAtTheFieldsRightEdge)
{
    struct Case {
        const char *why;
        double start;
        int width;
        QString text;
        double charWidth, x;
    };
    // The unused count may go negative: 14 characters in a field of 13 give 16.5 - 0.165 = 16.335.
    // Trimming comes before counting, so "  5.00  " is 4 characters and lands at 3 + 6 * 0.2 =
    // 4.2.
    const Case cases[] = {
        {"more than 6 characters are 0.015 wider", 16.5, 13, QStringLiteral("1,234.56"), 0.15, 17.325},
        {"exactly 6 characters are not", 16.5, 13, QStringLiteral("123.45"), 0.15, 17.55},
        {"a full field starts at its start", 16.5, 13, QStringLiteral("1,234,567.891"), 0.15, 16.5},
        {"a text wider than the field starts left of it", 16.5, 13, QStringLiteral("12,345,678.912"), 0.15, 16.335},
        {"blanks around the text do not count", 3, 10, QStringLiteral("  5.00  "), 0.2, 4.2},
    };
    for (const Case &c : cases) EXPECT_NEAR(RightAlignedX(c.start, c.width, c.text, c.charWidth), c.x, 1e-9) << c.why;
}

class Listing : public PrintingTest {
protected:
    /// `n` lines of one unit at 1.00.
    static QList<MovementLine> lines(int n)
    {
        QList<MovementLine> out;
        // Codes run from L1 to Ln, so a test can find the nth line by its text. The temporary byte
        // array lives until the end of the statement, which keeps the pointer valid while lineOf
        // runs.
        for (int i = 1; i <= n; ++i)
            out << lineOf(QByteArray("L" + QByteArray::number(i)).constData(), Money(1), Money(1));
        return out;
    }
};

// Lines start at y 5.2 and step by 0.3, so the 55th sits at 5.2 + 54 * 0.3 = 21.4, and the
// sub-total follows 0.6 below the last line. The 56th starts again at 5.2 on the next page. An
// empty listing keeps the same arithmetic, as if its last line were at 4.9.
TEST_F(Listing, FiftyFiveLinesFillAPageAndTheTotalsFollowTheLastLine)
{
    struct Case {
        const char *why;
        int lines;
        int pages;
        double lastLineY;  // on the last page
        double subTotalY;
    };
    const Case cases[] = {
        {"no lines: one header, totals under the titles", 0, 1, 0, 5.5},
        {"55 lines: one page", 55, 1, 21.4, 22.0},
        {"the 56th line opens page 2", 56, 2, 5.2, 5.8},
    };
    for (const Case &c : cases) {
        // Jobs left from the previous case would break the count of one below.
        print::Spooler::clear();
        ASSERT_TRUE(PrintDefaultListing(document(lines(c.lines)))) << c.why;
        const auto sent = jobs();
        ASSERT_EQ(sent.size(), 1) << c.why << ": one job for all pages";
        const print::Document &doc = sent.first().document;
        ASSERT_EQ(doc.pageCount(), c.pages) << c.why;
        // Printed page numbers start at 1, the pages vector at 0.
        for (int p = 1; p <= c.pages; ++p)
            EXPECT_TRUE(doc.pages[size_t(p - 1)].findText(QStringLiteral("PAGINA [%1]").arg(p))) << c.why;
        const print::Page &last = doc.pages.back();
        // An empty document has no line to look for, so the 0 in its row is never compared.
        if (c.lines > 0) {
            const print::TextItem *l = last.findText(QStringLiteral("L%1").arg(c.lines));
            ASSERT_TRUE(l) << c.why;
            EXPECT_NEAR(l->y, c.lastLineY, 1e-4) << c.why;
        }
        ExpectPlaced(last, {{c.why, QStringLiteral("SUB-TOTAL.: "), 14, c.subTotalY},
                            {c.why, QStringLiteral("DESCUENTO.:"), 14, c.subTotalY + 0.3},
                            {c.why, QStringLiteral("TOTAL.....:"), 14, c.subTotalY + 0.6}});
    }
}

// The sub-total adds the undiscounted line totals, 100.00 + 12,345,678.00 = 12,345,778.00, and the
// 10.00 discount comes off only in the total. With two lines the last is at 5.5, which puts the
// sub-total at 6.1.
TEST_F(Listing, HeaderLabelsAndAmounts)
{
    // This code must be set before printing, because the IMPRESION line shows it between brackets.
    core::ctx().SessionUserCode = QStringLiteral("ana");
    // Quantity 2 at 50.00 with 10.00 off; an amount too wide for its column.
    PrintedDocument d =
        document(QList<MovementLine>{lineOf("A1", Money(2), m("50"), m("10")), lineOf("A2", Money(1), m("12345678"))});
    ASSERT_TRUE(PrintDefaultListing(d));
    const print::Page page = onlyPage();
    // Amounts are matched with their leading blanks, so the padding is tested too: 12 characters
    // for quantity and price, 15 for totals. The price 12,345,678.00 has 13 characters and must
    // not be cut.
    ExpectPlaced(page,
                 {
                     {"agency", QStringLiteral("CENTRAL"), 0.5, 1.0},
                     {"type name", QStringLiteral("FACTURA"), 0.5, 1.5},
                     {"number", QStringLiteral("NUMERO....: 120"), 0.5, 2.5},
                     {"client", QStringLiteral("CLIENTE...: FERRETERIA LUNA"), 0.5, 3.1},
                     {"NIT", QStringLiteral("NIT.......: 123-4"), 0.5, 3.4},
                     {"address", QStringLiteral("DIRECCION.: CALLE 1"), 0.5, 3.7},
                     {"who printed and when", QStringLiteral("IMPRESION.: USUARIO[ana] 16-Mar-2026  10:30"), 0.5, 4.0},
                     {"column title", QStringLiteral("Precio/U"), 14, 4.8},
                     {"quantity in 12 characters", QStringLiteral("        2.00"), 3, 5.2},
                     {"price in 12 characters", QStringLiteral("       50.00"), 14, 5.2},
                     {"Total is quantity by price, before the discount", QStringLiteral("         100.00"), 17, 5.2},
                     {"a price wider than its column prints whole", QStringLiteral("12,345,678.00"), 14, 5.5},
                     {"sub-total", QStringLiteral("  12,345,778.00"), 17, 6.1},
                     {"discount", QStringLiteral("          10.00"), 17, 6.4},
                     {"total", QStringLiteral("  12,345,768.00"), 17, 6.7},
                 });
    // Only the label is checked here, not the date that follows it.
    EXPECT_TRUE(page.findTextContaining(QStringLiteral("FECHA.....: ")));
    const print::Font agency = page.findText(QStringLiteral("CENTRAL"))->font;
    EXPECT_EQ(agency, (print::Font{QStringLiteral("Courier New"), 12, true}));
    EXPECT_EQ(page.findText(QStringLiteral("A1"))->font, (print::Font{QStringLiteral("Courier New"), 8, false}));
    EXPECT_TRUE(page.findText(QStringLiteral("TOTAL.....:"))->font.bold);
}

TEST_F(Listing, TheTicketListsCodesAndQuantitiesOnlyWithoutPageBreaks)
{
    QList<MovementLine> many = lines(60);
    // The first line gets amounts of its own, so the strings checked as absent below are ones the
    // default listing does print for it.
    many.first() = lineOf("A1", Money(2), m("50"), m("10"));
    ASSERT_TRUE(PrintTicketLayout(document(many)));
    const print::Page page = onlyPage();
    // Sixty lines pass the 55 that fill a listing page, yet the step stays the same: 5.2 + 59 *
    // 0.3 = 22.9.
    ExpectPlaced(page, {{"number line as in the listing", QStringLiteral("NUMERO....: 120"), 0.5, 2.5},
                        {"the titles stay", QStringLiteral("Total"), 17, 4.8},
                        {"quantity", QStringLiteral("        2.00"), 3, 5.2},
                        {"the 60th line stays on the page", QStringLiteral("L60"), 0.5, 22.9}});
    for (const char *absent : {"PAGINA [1]", "       50.00", "         100.00", "SUB-TOTAL.: ", "TOTAL.....:"})
        EXPECT_FALSE(page.findText(QString::fromLatin1(absent))) << absent;
}

}  // namespace
