// The dot-matrix layouts (formats 5 and 6, the order copy), the dollar
// invoice with its charge and the dollar cost list, read back from their page
// models.
#include "core/helpers.h"
#include "core/workcontext.h"
#include "inventory/printing/dollar.h"
#include "inventory/printing/dotmatrix.h"
#include "platform/db/clock.h"
#include "platform/format/format.h"
#include "tests/inventory/printing/fixture.h"

using namespace tv;
using namespace tv::test;
using namespace tv::inventory;
using core::ctx;

namespace {

// Calls each layout directly with a PrintedDocument and reads the captured pages back. Formats 5
// and 6 print the lines carried by the document, while the order copy, the dollar invoice and the
// cost list read theirs from the tables, so those tests store rows with line() first. A test
// prints, calls capture() and only then uses pageOf(); clearing the spooler between cases keeps
// the job indexes starting at 0.
class DotMatrix : public PrintingTest {
protected:
    void SetUp() override
    {
        PrintingTest::SetUp();
        // Article A1 gets the measure that the order copy and the dollar invoice print, and the
        // dollar cost that the cost list shows.
        exec("UPDATE ARTICULOS SET MEDIDA = 'CAJA', PRECOSDOL = 3.25 WHERE CODIGO = 'A1'");
    }
    /// The print origin of type 001 (null for an invalid value).
    void origin001(const QVariant &x, const QVariant &y)
    {
        // An invalid QVariant is bound as null, which is how the tests blank one coordinate and
        // keep the other.
        db::Query q(db, QStringLiteral("UPDATE CORRE01 SET XINICIAL = ?, YINICIAL = ? WHERE CODIGO = '001'"));
        q.add(x).add(y).exec();
    }
    // Returns a reference into `captured`, valid until the next capture(). Neither the job index
    // nor the page list is checked, so tests assert the number of jobs first.
    static const print::Page &pageOf(int job) { return captured[job].document.pages.front(); }
    static void capture() { captured = jobs(); }
    // Static, so it outlives a single test: a test that reads pages without calling capture()
    // would see the jobs of an earlier one.
    static inline QList<print::SentJob> captured;
    // An amount padded to the 12 characters of the amount columns. Texts are compared whole, so
    // the padding is part of what is checked.
    static QString col(const char *amount) { return core::PadText(QString::fromLatin1(amount), 12, false); }
};

TEST_F(DotMatrix, FormatFivePrintsOrderAndInvoiceCopiesAtTheTypesOrigin)
{
    // Every position expected below includes this origin: the number stands at 1 + 15.5 and 2 +
    // 1.3, the name at 1 + 0.5 and 2 + 4.3.
    origin001(1, 2);
    // Paper lengths are in inches and the page height is checked in centimetres: 5.5 gives 13.97
    // and 7 gives 17.78. The two differ so that a copy on the wrong paper shows.
    ctx().OrderPaperLength = 5.5;
    ctx().InvoicePaperLength = 7;
    // Eleven lines of 2 × 50.00, the first less a discount of 10.00.
    QList<MovementLine> eleven;
    // Codes run from B0 to B10. Only B0 has a discount, so the sums are total 1090, discount 10
    // and sub-total 1100.
    for (int i = 0; i < 11; ++i)
        eleven << lineOf(QByteArray("B" + QByteArray::number(i)).constData(), Money(2), Money(50),
                         i == 0 ? Money(10) : Money());
    const PrintedDocument d = document(eleven);
    ASSERT_EQ(d.subTotal, Money(1100));
    // The order copy prints the document's own number as text and leaves the last argument unused,
    // here 0. The invoice copy below prints that argument, 300, instead.
    ASSERT_TRUE(PrintDotMatrixFormat5(d, QStringLiteral("P"), 0));
    ASSERT_TRUE(PrintDotMatrixFormat5(d, QStringLiteral("F"), 300));
    capture();
    ASSERT_EQ(captured.size(), 2);

    EXPECT_NEAR(pageOf(0).setup.heightCm(), 5.5 * 2.54, 0.01) << "the order paper";
    EXPECT_NEAR(pageOf(1).setup.heightCm(), 7 * 2.54, 0.01) << "the invoice paper";
    // Lines are 0.38 apart: the first stands at 8.7 and the eleventh at 8.7 + 10 x 0.38 = 12.5.
    // Amounts are before the discount, so B0 shows 100.00 and the words spell 1,100.00, not
    // 1,090.00.
    ExpectPlaced(pageOf(0), {
                                {"order copy: the number as typed", QStringLiteral("120"), 16.5, 3.3},
                                {"day as a number", QStringLiteral(" 5 "), 11.5, 4.8},
                                {"month", QStringLiteral("Marzo     "), 13.5, 4.8},
                                {"year through #,###", QStringLiteral("2,004"), 16.5, 4.8},
                                {"name", QStringLiteral("FERRETERIA LUNA"), 1.5, 6.3},
                                {"NIT", QStringLiteral("123-4"), 15.5, 6.3},
                                {"price scale", QStringLiteral("1"), 16.4, 6.45},
                                {"address", QStringLiteral("CALLE 1"), 1.5, 6.7},
                                {"telephone", QStringLiteral("5550101"), 15.5, 6.7},
                                {"client", QStringLiteral("c1"), 1.5, 7.1},
                                {"seller", QStringLiteral("v01"), 15.5, 7.1},
                                {"first line's quantity", QStringLiteral("2.00"), 1.1, 8.7},
                                {"code", QStringLiteral("B0"), 4.7, 8.7},
                                {"description", QStringLiteral("ARTICULO B0"), 7, 8.7},
                                {"unit price", col("50.00"), 14, 8.7},
                                {"amount before the discount", col("100.00"), 16, 8.7},
                                {"the eleventh line ends at Y + 10.5", QStringLiteral("B10"), 4.7, 12.5},
                                {"sub-total in words", core::AmountInWords(QStringLiteral("1,100.00")), 2.25, 13},
                                {"sub-total", col("1,100.00"), 16, 13},
                            });
    EXPECT_EQ(pageOf(0).findText(QStringLiteral("120"))->font, (print::Font{QStringLiteral("Draft 20cpi"), 10}));
    EXPECT_EQ(pageOf(0).findText(QStringLiteral("B0"))->font, (print::Font{QStringLiteral("Draft 20cpi"), 8}));
    // The number goes through a numeric format, which leaves a space on either side; the expected
    // text must keep both.
    ExpectPlaced(pageOf(1), {{"invoice copy: the window's number, as a number", QStringLiteral(" 300 "), 16.5, 3.3},
                             {"the same total", col("1,100.00"), 16, 13}});
    EXPECT_FALSE(pageOf(1).findText(QStringLiteral("120")));
}

TEST_F(DotMatrix, OriginsFromMissingOrNullCountersAreZeroAndNoOpenLinesPrintNothing)
{
    struct Case {
        const char *why;
        const char *type;
        QVariant x, y;
        double x0, y0;
    };
    // In the first case type 001 holds 5 and 5 while the document is of type 007, so borrowing
    // another type's origin would show. In the other two only the null coordinate becomes 0: with
    // XINICIAL null and YINICIAL 2 the number stands at 15.5, 3.3.
    const Case cases[] = {
        {"a type without counter row", "007", 5, 5, 0, 0},
        {"XINICIAL null", "001", QVariant(), 2, 0, 2},
        {"YINICIAL null", "001", 1, QVariant(), 1, 0},
    };
    for (const Case &c : cases) {
        print::Spooler::clear();
        origin001(c.x, c.y);
        // An empty list, not nullopt: the document counts as open, so both layouts print their
        // header.
        PrintedDocument d = document();
        d.transaccion = QString::fromLatin1(c.type);
        ASSERT_TRUE(PrintDotMatrixFormat5(d, QStringLiteral("F"), 0));
        ASSERT_TRUE(PrintInvoiceFormat6(d, {}, 0));
        capture();
        ASSERT_EQ(captured.size(), 2) << c.why;
        ExpectPlaced(pageOf(0), {{c.why, QStringLiteral(" 0 "), c.x0 + 15.5, c.y0 + 1.3},
                                 {c.why, QStringLiteral("FERRETERIA LUNA"), c.x0 + 0.5, c.y0 + 4.3}});
        ExpectPlaced(pageOf(1), {{c.why, QStringLiteral("120"), c.x0 + 15.5, c.y0 + 1.3},
                                 {"no lines: the totals all the same", col("0.00"), c.x0 + 15, c.y0 + 18.3}});
    }

    print::Spooler::clear();
    // With nullopt the layouts still return true, so a caller cannot tell from the result that no
    // job was sent. This also holds for the dollar invoice, although it takes its lines from the
    // table.
    ASSERT_TRUE(PrintDotMatrixFormat5(document(std::nullopt), QStringLiteral("P"), 0));
    ASSERT_TRUE(PrintInvoiceFormat6(document(std::nullopt), {}, 0));
    ASSERT_TRUE(PrintDollarInvoice(document(std::nullopt)));
    EXPECT_TRUE(jobs().isEmpty()) << "no document open: nothing printed";
}

TEST_F(DotMatrix, FormatSixPlacesItsPaymentMarksAtFixedPlacesAndDividesTheNetAmount)
{
    origin001(1, 2);
    // 2 × 50.00 less 10.00 (net 45.00 a unit), and a line of quantity 0.
    const QList<MovementLine> lines = {lineOf("A1", Money(2), Money(50), Money(10)), lineOf("A2", Money(), Money(5))};
    PrintedDocument credit = document(lines);
    PrintedDocument cash = document(lines);
    // Only the cash flag differs; the 30 credit days stay in the document, so the check at the end
    // shows that the flag alone keeps them off the page.
    cash.contado = true;
    ASSERT_TRUE(PrintInvoiceFormat6(credit, {}, 0));
    ASSERT_TRUE(PrintInvoiceFormat6(cash, {}, 0));
    capture();
    ASSERT_EQ(captured.size(), 2);
    // Most places move with the origin 1, 2: the words stand at 1 + 1 and 2 + 18.3. The payment
    // mark and the credit days keep their x of 7 and 8 whatever XINICIAL is.
    ExpectPlaced(pageOf(0),
                 {
                     {"number", QStringLiteral("120"), 16.5, 3.3},
                     {"day", QStringLiteral(" 5 "), 12.5, 6.2},
                     {"month", QStringLiteral("Marzo     "), 14.5, 6.2},
                     {"year", QStringLiteral("2,004"), 17.5, 6.2},
                     {"name", QStringLiteral("FERRETERIA LUNA"), 1.5, 7.2},
                     {"NIT", QStringLiteral("123-4"), 15.5, 7.2},
                     {"address", QStringLiteral("CALLE 1"), 1.5, 8.1},
                     {"telephone", QStringLiteral("5550101"), 15.5, 8.1},
                     {"client", QStringLiteral("c1"), 1.5, 9},
                     {"seller", QStringLiteral("v01"), 15.5, 9},
                     {"credit mark at a fixed 7", QStringLiteral("XXX"), 7, 9},
                     {"credit days at a fixed 8", QStringLiteral("30 DIAS"), 8, 9},
                     {"first line", QStringLiteral("A1"), 4.7, 10.2},
                     {"net unit price", col("45.00"), 14, 10.2},
                     {"net amount", col("90.00"), 16, 10.2},
                     {"second line 0.85 below", QStringLiteral("A2"), 4.7, 11.05},
                     {"the words of a type other than H", core::AmountInWords(QStringLiteral("90.00")), 2, 20.3},
                 });
    // RowsOf() returns the stored coordinates and the lists are compared exactly, so expected
    // values pass through float to take the same rounding. 9 needs no cast because float holds it
    // exactly.
    EXPECT_EQ(RowsOf(pageOf(0), col("90.00")), (QList<double>{double(float(10.2)), double(float(20.3))}))
        << "the total below the line";
    EXPECT_EQ(RowsOf(pageOf(0), QStringLiteral("120")), (QList<double>{double(float(3.3)), 9}))
        << "the number again beside the client";
    // Looks at the place where the second line's unit price would stand, 0.85 below the first
    // line; a text item found there has to be empty.
    for (const print::TextItem *t : pageOf(0).texts())
        if (std::abs(t->y - 11.05) < 1e-4 && std::abs(t->x - 14) < 1e-4) {
            EXPECT_EQ(t->text, QString()) << "quantity 0 has no unit price";
        }
    ExpectPlaced(pageOf(1), {{"cash mark at a fixed 11.5", QStringLiteral("XXX"), 11.5, 9}});
    EXPECT_FALSE(pageOf(1).findText(QStringLiteral("30 DIAS")));
}

TEST_F(DotMatrix, FormatSixTotalBlockFollowsTheSpecialCodeAndTheTaxMode)
{
    // The factor includes the whole: 100.00 x 1.12 = 112.00, of which 12.00 is tax.
    ctx().AgencyTaxFactor = m("1.12");
    const QString v = col("100.00");
    const QString wordsV = core::AmountInWords(QStringLiteral("100.00"));
    struct Case {
        const char *why;
        QString special;
        int taxMode;
        QList<Placed> expected;
    };
    // No origin is set in this test, so the places are those of an origin of 0, 0. For H the block
    // ends at 19.52: tax modes 1 and 3 put V there, while mode 2 puts V at 18, the tax at 18.76
    // and the sum at 19.52. The words follow the last amount, 112.00 in mode 2. For a code other
    // than H the tax mode of 2 does not move V.
    const QList<Case> cases = {
        {"not H: V on Y + 18.3", QStringLiteral("S"), 2, {{"V", v, 15, 18.3}, {"words", wordsV, 1, 18.3}}},
        {"H, tax included", QStringLiteral("H"), 1, {{"V", v, 15, 19.52}, {"words", wordsV, 1.25, 18}}},
        {"H, exempt", QStringLiteral("H"), 3, {{"V", v, 15, 19.52}, {"words", wordsV, 1.25, 18}}},
        {"H, itemised",
         QStringLiteral("H"),
         2,
         {{"V", v, 15, 18},
          {"tax", col("12.00"), 15, 18.76},
          {"V + tax", col("112.00"), 15, 19.52},
          {"words of V + tax", core::AmountInWords(QStringLiteral("112.00")), 1.25, 18}}},
    };
    for (const Case &c : cases) {
        print::Spooler::clear();
        ASSERT_TRUE(PrintInvoiceFormat6(document({{lineOf("A1", Money(1), Money(100))}}), c.special, c.taxMode));
        capture();
        ASSERT_EQ(captured.size(), 1);
        // V also appears as the line's price and amount, so a search for the first equal text
        // would stop at the line. Each expected text is matched together with its place.
        for (const Placed &p : c.expected) {
            bool there = false;
            for (const print::TextItem *t : pageOf(0).texts())
                there = there || (t->text == p.text && std::abs(t->x - p.x) < 1e-4 && std::abs(t->y - p.y) < 1e-4);
            EXPECT_TRUE(there) << c.why << ": " << p.why;
        }
        // Quantity 1 without discount makes price, amount and V all 100.00: two on the line and
        // one in the totals. A fourth would mean that V was printed twice in the block.
        EXPECT_EQ(RowsOf(pageOf(0), v).size(), 3) << c.why << ": V once below the line's price and amount";
    }

    print::Spooler::clear();
    // Tax mode 0 with H matches none of the total blocks, so only the two texts of the line remain
    // and the words are missing too.
    ASSERT_TRUE(PrintInvoiceFormat6(document({{lineOf("A1", Money(1), Money(100))}}), QStringLiteral("H"), 0));
    capture();
    EXPECT_EQ(RowsOf(pageOf(0), v).size(), 2) << "no tax mode this run: the line, no totals";
    EXPECT_FALSE(pageOf(0).findText(wordsV));
}

TEST_F(DotMatrix, TheOrderCopyListsTheStoredLinesWithTheirMeasure)
{
    ctx().OrderPaperLength = 6;
    // Price 40 with a discount of 5: the copy shows the price as 40.00 and the amount as 40 + 5 =
    // 45.00.
    line(QStringLiteral("001"), 120, QStringLiteral("A1"), Money(40), Money(5));
    line(QStringLiteral("001"), 120, QStringLiteral("ZZ"), Money(9));  // no such article: left out
    PrintedDocument d = document();
    // Deliberately unlike the stored line, so that the page proves where each part comes from:
    // lines from the table, totals from the document.
    d.subTotal = Money(300), d.discount = Money(30), d.total = Money(270);
    ASSERT_TRUE(PrintOrderCopy(d));
    // The number selects the stored lines. With 121 none are found, yet the copy is still sent
    // with its header and footer.
    d.numero = QStringLiteral("121");  // nothing stored
    ASSERT_TRUE(PrintOrderCopy(d));
    capture();
    ASSERT_EQ(captured.size(), 2);
    const QString rule(116, u'-');
    // Where the list ends after one line: the first row at 4.7 plus one step of 0.38, so 5.08. The
    // closing rule and the footer are placed relative to it.
    const double e = 4.7 + 0.38;
    ExpectPlaced(pageOf(0),
                 {
                     {"the fixed company line", QStringLiteral("VELMORCA, S.A."), 1, 0.5},
                     {"document", QStringLiteral("PEDIDO NUMERO: 001-120"), 1, 1.3},
                     {"date", QStringLiteral("FECHA        : ") + fmt::ShortDateText(QDate(2004, 3, 5)), 1, 1.8},
                     {"client", QStringLiteral("CLIENTE      : [c1] [FERRETERIA LUNA]"), 1, 2.3},
                     {"address", QStringLiteral("DIRECCION    : CALLE 1"), 1, 2.8},
                     {"NIT", QStringLiteral("NIT          : 123-4"), 1, 3.3},
                     {"column title", QStringLiteral("PRECIO/U"), 14, 4},
                     {"quantity", QStringLiteral("1.00"), 1, 4.7},
                     {"measure", QStringLiteral("CAJA"), 2.5, 4.7},
                     {"code", QStringLiteral("A1"), 4.3, 4.7},
                     {"list price", col("40.00"), 14, 4.7},
                     {"amount before discount", col("45.00"), 16, 4.7},
                     {"lines printed", QStringLiteral("TOTAL LINEAS: 1"), 1, e + 1},
                     {"sub-total", col("300.00"), 16, e + 1},
                     {"discount", col("30.00"), 16, e + 1.3},
                     {"total", col("270.00"), 16, e + 1.6},
                     {"seller", QStringLiteral("LE ATENDIO: [v01] [JUAN PEREZ]"), 1, e + 2},
                 });
    // The first rule closes the column titles; the second stands 0.2 below the end of the list, at
    // 5.28. The line without an article takes no row, or this would be 5.66.
    EXPECT_EQ(RowsOf(pageOf(0), rule), (QList<double>{double(float(4.2)), double(float(e + 0.2))}));
    EXPECT_FALSE(pageOf(0).findText(QStringLiteral("ZZ")));
    EXPECT_EQ(pageOf(0).findText(QStringLiteral("VELMORCA, S.A."))->font,
              (print::Font{QStringLiteral("Draft 17cpi"), 10}));
    EXPECT_NEAR(pageOf(0).setup.heightCm(), 6 * 2.54, 0.01);

    // Without lines the list ends where it starts, so the second rule is at 4.7 + 0.2 = 4.9 and
    // the line count at 4.7 + 1 = 5.7.
    EXPECT_EQ(RowsOf(pageOf(1), rule), (QList<double>{double(float(4.2)), double(float(4.9))})) << "without lines";
    ExpectPlaced(pageOf(1), {{"no lines", QStringLiteral("TOTAL LINEAS: 0"), 1, 5.7}});
}

TEST_F(DotMatrix, TheDollarInvoicePrintsDollarsAndMarksOnlyCash)
{
    origin001(1, 2);
    // One line of 2 × 617.25 with a discount: printed before it.
    line(QStringLiteral("001"), 120, QStringLiteral("A1"), m("617.25"), m("0.50"));
    // The quantity is changed in the table so that price and amount differ: 2 x 617.25 = 1,234.50,
    // with the discount of 0.50 not taken off.
    exec("UPDATE MOV01B SET CANTIDAD = 2 WHERE CODIGO = 'A1'");
    line(QStringLiteral("001"), 120, QStringLiteral("ZZ"), Money(9));
    PrintedDocument credit = document();
    // The document carries no lines to sum, so its total is set by hand to match the stored line.
    credit.total = m("1234.5");
    PrintedDocument cash = credit;
    cash.contado = true;
    // Cleared to show that empty days print nothing at all, not the bare word DIAS; the last check
    // of this test looks for that.
    cash.dias.clear();
    ASSERT_TRUE(PrintDollarInvoice(credit));
    ASSERT_TRUE(PrintDollarInvoice(cash));
    capture();
    ASSERT_EQ(captured.size(), 2);
    ExpectPlaced(pageOf(0),
                 {
                     {"number", QStringLiteral("120"), 16.5, 3.3},
                     {"credit days at a fixed 8.3", QStringLiteral("30 DIAS"), 8.3, 9},
                     {"quantity", QStringLiteral("2.00"), 1.1, 10.2},
                     {"measure", QStringLiteral("CAJA"), 2.6, 10.2},
                     {"code", QStringLiteral("A1"), 4.7, 10.2},
                     {"price in dollars", QStringLiteral("$ ") + col("617.25"), 14.1, 10.2},
                     {"quantity × price, before the discount", QStringLiteral("$ ") + col("1,234.50"), 16.4, 10.2},
                     {"words in dollars", core::AmountInWords(QStringLiteral("1,234.50")) + QStringLiteral(" DOLARES"),
                      2, 20.3},
                 });
    // The line amount and the total are the same text, so both rows are expected: 10.2 for the
    // line and 2 + 18.3 = 20.3 for the total.
    EXPECT_EQ(RowsOf(pageOf(0), QStringLiteral("$ ") + col("1,234.50")),
              (QList<double>{double(float(10.2)), double(float(20.3))}))
        << "the total on Y + 18.3";
    EXPECT_FALSE(pageOf(0).findText(QStringLiteral("XXX"))) << "credit has no mark";
    EXPECT_FALSE(pageOf(0).findText(QStringLiteral("ZZ"))) << "a line without article is left out";
    ExpectPlaced(pageOf(1), {{"cash mark at a fixed 13", QStringLiteral("XXX"), 13, 9}});
    EXPECT_FALSE(pageOf(1).findText(QStringLiteral(" DIAS")));
}

TEST_F(DotMatrix, TheChargeOfADollarInvoiceIsDueAfterTheCreditDays)
{
    // The clock is frozen so that the entry time can be compared exactly. It stands five days
    // after the document date, so a due date counted from today would be noticed.
    Clock::freeze(QDateTime(QDate(2024, 3, 20), QTime(10, 30)));
    struct Case {
        const char *why;
        const char *numero;
        const char *dias;
        QDate vence;
    };
    // The due date is counted from the document date: 15 March plus 30 days is 14 April. The cases
    // use different numbers, so each query finds its own charge without clearing the table.
    const Case cases[] = {
        {"30 days", "120", "30", QDate(2024, 4, 14)},
        {"empty days: due on the date", "121", "", QDate(2024, 3, 15)},
    };
    for (const Case &c : cases) {
        PrintedDocument d = document();
        d.transaccion = QStringLiteral("014");
        d.numero = QString::fromLatin1(c.numero);
        d.fecha = QDate(2024, 3, 15);
        d.dias = QString::fromLatin1(c.dias);
        d.total = m("1234.504");
        InsertInvoiceCharge(db, ChargeOf(d, QStringLiteral("ana")));
        db::Query q(db, QStringLiteral("SELECT * FROM CXC_ENC WHERE NUMERO = ?"));
        q.add(d.numero.toInt()).exec();
        ASSERT_TRUE(q.next()) << c.why;
        // The charge is booked under type 019 with the invoice's number. The invoice's own type,
        // 014, is kept in ORIGENTRAN and its number in NUMEROTRAN, which link the charge back to
        // it.
        EXPECT_EQ(q.text(QStringLiteral("MOV_ID")), QStringLiteral("019-") + d.numero);
        EXPECT_EQ(q.trimmed(QStringLiteral("CXC_TRANSACCION")), QStringLiteral("019"));
        EXPECT_EQ(q.trimmed(QStringLiteral("CLIENTE")), QStringLiteral("c1"));
        EXPECT_EQ(q.date(QStringLiteral("FECHA")), QDate(2024, 3, 15)) << c.why;
        EXPECT_EQ(q.date(QStringLiteral("VENCE")), c.vence) << c.why;
        EXPECT_EQ(q.text(QStringLiteral("TIPO")), QStringLiteral("C"));
        EXPECT_EQ(q.text(QStringLiteral("DESCRIPCION")), QStringLiteral("GENERACION AUTOMATICA"));
        EXPECT_EQ(q.money(QStringLiteral("VALOR")), m("1234.5")) << "rounded to cents";
        // A new charge is wholly unpaid: the balance equals the rounded value and the payments are
        // zero.
        EXPECT_EQ(q.money(QStringLiteral("SALDO")), m("1234.5"));
        EXPECT_EQ(q.money(QStringLiteral("ABONO")), Money());
        EXPECT_EQ(q.trimmed(QStringLiteral("ORIGENTRAN")), QStringLiteral("014"));
        EXPECT_EQ(q.integer(QStringLiteral("NUMEROTRAN")), d.numero.toInt());
        EXPECT_EQ(q.text(QStringLiteral("USUARIO")), QStringLiteral("ana"));
        EXPECT_EQ(q.dateTime(QStringLiteral("FECHA_INGRESO")), Clock::now()) << "the clock's time";
    }
}

TEST_F(DotMatrix, TheCostListShowsTheDollarDocumentOfTheNumberWithPresentCosts)
{
    ctx().InvoicePaperLength = 12;
    // 38 lines one second apart, enough to fill a long page: at 0.7 a row the last one stands at 2
    // + 37 x 0.7 = 27.9, inside the 30.48 cm of the 12 inch paper.
    for (int i = 0; i < 38; ++i)
        line(QStringLiteral("014"), 120, QStringLiteral("A1"), Money(7), Money(),
             QDateTime(QDate(2026, 3, 10), QTime(9, 0)).addSecs(i));
    line(QStringLiteral("001"), 120, QStringLiteral("A2"), Money(7));  // another type: not listed
    // The layout looks for type 014 under this number whatever type the document has, which is why
    // the A2 line of type 001 must stay off the page.
    PrintedDocument d = document();  // of type 001: its number names the dollar document
    ASSERT_TRUE(PrintDollarCostList(d));
    d.numero = QStringLiteral("999");
    ASSERT_TRUE(PrintDollarCostList(d));
    capture();
    ASSERT_EQ(captured.size(), 2);
    const QList<double> rows = RowsOf(pageOf(0), QStringLiteral("A1"));
    ASSERT_EQ(rows.size(), 38);
    EXPECT_NEAR(rows.first(), 2, 1e-4);
    EXPECT_NEAR(rows.last(), 27.9, 1e-4) << "no page break";
    EXPECT_EQ(captured[0].document.pageCount(), 1);
    // The sale price comes from the stored line, while the cost of 3.25 is the one SetUp() wrote
    // to the article, so it is the cost at the time of printing.
    ExpectPlaced(pageOf(0), {{"description", QStringLiteral("ARTICULO A1"), 6, 2},
                             {"sale price", QStringLiteral("$ ") + col("7.00"), 13.1, 2},
                             {"present dollar cost", QStringLiteral("$ ") + col("3.25"), 15.4, 2}});
    EXPECT_EQ(pageOf(0).findText(QStringLiteral("A1"))->font, (print::Font{QStringLiteral("Arial Narrow"), 8}));
    EXPECT_FALSE(pageOf(0).findText(QStringLiteral("A2")));
    EXPECT_NEAR(pageOf(0).setup.heightCm(), 12 * 2.54, 0.01);
    // A number without a dollar document still sends a job, and its page has no amounts.
    EXPECT_TRUE(pageOf(1).findTextContaining(QStringLiteral("$")) == nullptr) << "no such document: an empty page";
}

}  // namespace
