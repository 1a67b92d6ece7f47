// The invoice layouts on pre-printed forms (formats 1 to 4) and the cash
// receipt, read back from their page models.
#include "core/helpers.h"
#include "inventory/printing/invoices.h"
#include "inventory/printing/listings.h"
#include "tests/inventory/printing/fixture.h"

using namespace tv;
using namespace tv::test;
using namespace tv::inventory;

namespace {

// Calls the layout functions directly with a hand-made document, without window or database save,
// and compares each text with the place where the pre-printed form expects it. A test may set the
// origin of the type first, which shifts the rows, then prints, takes the single page sent and
// checks texts, positions and fonts. The spooler has to be cleared between two layouts in one
// test, because onlyPage expects one job. The amounts are chosen so that rounding and column
// placement show in the result.
class Invoices : public PrintingTest {
protected:
    /// Quantity 2 at 50.00 less 10.00, and one unit at 2.125 (a half in the
    /// third decimal).
    static QList<MovementLine> boxLines()
    {
        // Before discount the lines come to 100.00 + 2.125 = 102.125, and less 10.00 to 92.125.
        // Line, sub-total and total therefore all end in half a cent, which brings out how each
        // layout rounds.
        return {lineOf("A1", Money(2), Money(50), Money(10)), lineOf("A2", Money(1), m("2.125"))};
    }
};

TEST_F(Invoices, FormatOneRoundsItsOwnLinesAndFormatFourTakesTheWindowsTotals)
{
    // The 2 is Y0, added to each row of the form: the number stands at 2 + 1.8 = 3.8, the first
    // line at 2 + 6 = 8.0 and the total at 2 + 14.7 = 16.7.
    origin(QStringLiteral("001"), 2);
    ASSERT_TRUE(PrintInvoiceFormat1(document(boxLines())));
    const print::Page f1 = onlyPage();
    // Format 1 adds up what it has printed: 100.00 + 2.12 = 102.12, less 10.00 gives 92.12.
    // Rounding the exact sum instead could leave a total that does not match the lines above it.
    ExpectPlaced(f1, {
                         {"number at Y0 + 1.8", QStringLiteral("120"), 17.15, 3.8},
                         {"client", QStringLiteral("FERRETERIA LUNA"), 1.85, 5.0},
                         {"the day prints as a number", QStringLiteral(" 5 "), 14, 5.4},
                         {"the month keeps its blanks", QStringLiteral("Marzo     "), 15.05, 5.4},
                         {"the year through #,###", QStringLiteral("2,004"), 17.9, 5.4},
                         {"telephone", QStringLiteral("Tel.: 5550101"), 1.85, 6.2},
                         {"credit mark", QStringLiteral("XXX"), 17.15, 6.15},
                         {"credit days", QStringLiteral("30"), 18.5, 6.15},
                         {"NIT", QStringLiteral("123-4"), 9.65, 6.45},
                         {"first line at Y0 + 6", QStringLiteral("A1"), 1.7, 8.0},
                         {"quantity", QStringLiteral("2.00"), 4.55, 8.0},
                         {"line value before discount", QStringLiteral("100.00"), 17.55, 8.0},
                         {"second line", QStringLiteral("A2"), 1.7, 8.3},
                         {"2.125 rounds to the even 2.12", QStringLiteral("2.12"), 15.35, 8.3},
                         {"sub-total of the printed values", QStringLiteral("102.12"), 17.55, 15.4},
                         {"discount label", QStringLiteral("DESCUENTO:"), 14, 15.8},
                         {"discount", QStringLiteral("10.00"), 17.7, 15.8},
                         {"total at Y0 + 14.7", QStringLiteral("92.12"), 17.7, 16.7},
                         {"amount in words", core::AmountInWords(m("92.12")), 1.85, 16.0},
                         {"seller", QStringLiteral("v01"), 16.5, 18.5},
                     });
    EXPECT_EQ(f1.findText(QStringLiteral("120"))->font, (print::Font{QStringLiteral("Arial"), 10}));
    EXPECT_EQ(f1.findText(QStringLiteral("A1"))->font, (print::Font{QStringLiteral("Arial"), 8}));

    // Without this the first layout's job would still be there and onlyPage would find two.
    print::Spooler::clear();
    ASSERT_TRUE(PrintInvoiceFormat4(document(boxLines())));
    // Here the figures come from the document's own totals: 102.125 and 92.125 print as 102.13 and
    // 92.13. The words are rounded separately, half to even, so they say 92.12, one cent below the
    // printed total.
    ExpectPlaced(onlyPage(), {
                                 {"number", QStringLiteral("120"), 17.05, 3.8},
                                 {"client", QStringLiteral("FERRETERIA LUNA"), 1.25, 5.0},
                                 {"day", QStringLiteral(" 5 "), 13.4, 5.4},
                                 {"credit mark", QStringLiteral("XXX"), 16.55, 6.15},
                                 {"credit days", QStringLiteral("30"), 17.9, 6.15},
                                 {"first line at Y0 + 6.2", QStringLiteral("A1"), 1.1, 8.2},
                                 {"second line 0.65 below", QStringLiteral("A2"), 1.1, 8.85},
                                 {"2.125 formatted alone gives 2.13", QStringLiteral("2.13"), 14.75, 8.85},
                                 {"line amount before discount", QStringLiteral("100.00"), 16.95, 8.2},
                                 {"the window's sub-total", QStringLiteral("102.13"), 16.95, 15.4},
                                 {"discount label", QStringLiteral("DESCUENTO:"), 13.4, 15.8},
                                 {"the window's total", QStringLiteral("92.13"), 17.1, 16.7},
                                 {"words of the total rounded half-even", core::AmountInWords(m("92.12")), 1.25, 16.0},
                                 {"seller", QStringLiteral("v01"), 15.9, 18.5},
                             });
}

TEST_F(Invoices, CashDocumentsMarkTheCashBoxAndNoDiscountPrintsNoDiscountLine)
{
    struct Case {
        const char *why;
        bool (*layout)(const PrintedDocument &);
        double cashX;
    };
    // The cash box lies 2.1 to the left of the credit box in both formats: 15.05 against 17.15,
    // and 14.45 against 16.55. With no origin set the row is 4.15, not the 6.15 seen with an
    // origin of 2.
    const Case cases[] = {{"format 1", PrintInvoiceFormat1, 15.05}, {"format 4", PrintInvoiceFormat4, 14.45}};
    for (const Case &c : cases) {
        print::Spooler::clear();
        PrintedDocument d = document(QList<MovementLine>{lineOf("A1", Money(1), Money(50))});
        d.contado = true;
        ASSERT_TRUE(c.layout(d));
        const print::Page page = onlyPage();
        ExpectPlaced(page, {{c.why, QStringLiteral("XXX"), c.cashX, 4.15}});
        int marks = 0, totals = 0;
        // Goes through every text on the page, since finding one XXX would not show that the
        // credit box stayed empty.
        for (const print::TextItem *t : page.texts()) {
            marks += t->text == QStringLiteral("XXX");
            totals += t->text == QStringLiteral("50.00");
        }
        EXPECT_EQ(marks, 1) << c.why;
        // One unit at 50.00 without discount makes price, line value, sub-total and total the same
        // figure, hence four.
        EXPECT_EQ(totals, 4) << c.why << ": price, line, and a total equal to its sub-total";
        EXPECT_FALSE(page.findText(QStringLiteral("30"))) << c.why << ": no credit days";
        EXPECT_FALSE(page.findText(QStringLiteral("DESCUENTO:"))) << c.why;
    }
}

class SentenceInvoices : public Invoices {
protected:
    /// 10 % off quantity 2 at 50.00, and 2 at 617.25 without discount.
    static PrintedDocument sentenceDocument()
    {
        // The first line gives 100.00 less 10.00, the second 2 x 617.25 = 1,234.50, so the total
        // is 1,324.50. Both large figures have eight characters with the comma, which matters
        // where the position depends on the length.
        return document(QList<MovementLine>{lineOf("A1", Money(2), Money(50), Money(10), Money(10)),
                                            lineOf("A2", Money(2), m("617.25"))});
    }
};

TEST_F(SentenceInvoices, FormatTwoWritesTheDateAsASentenceAndTheDiscountPercentage)
{
    // Checked on its own with a two-digit day; the invoice below covers a one-digit day, written
    // without a leading zero.
    EXPECT_EQ(DateSentence(QDate(2004, 10, 15)), QStringLiteral("15 de Octubre de 2004"));
    ASSERT_TRUE(PrintInvoiceFormat2(sentenceDocument()));
    const print::Page page = onlyPage();
    ExpectPlaced(page, {
                           {"number", QStringLiteral("120"), 15.5, 0.65},
                           {"date sentence", QStringLiteral("5 de Marzo de 2004"), 14, 2.0},
                           {"seller code", QStringLiteral("v01"), 16, 5.8},
                           {"code and description", QStringLiteral("A1 ARTICULO A1"), 2.6, 9.0},
                           {"the percentage placed by its number", QStringLiteral("10.00 %"), 11.4, 9.0},
                           {"8-character value", QStringLiteral("1,234.50"), 16.925, 9.4},
                           {"total", QStringLiteral("1,324.50"), 16.925, 17.8},
                       });
    int percentages = 0;
    // Adds one for each text ending in a blank and a percent sign. Only A1 has a discount, so A2
    // must add nothing.
    for (const print::TextItem *t : page.texts()) percentages += t->text.endsWith(QStringLiteral(" %"));
    EXPECT_EQ(percentages, 1) << "a line without discount shows no percentage";
    EXPECT_EQ(page.findText(QStringLiteral("A1 ARTICULO A1"))->font, (print::Font{QStringLiteral("Arial"), 10}));
}

TEST_F(SentenceInvoices, FormatThreePutsTheSellersNameBesideTheTotal)
{
    // Y0 is 1 here, which puts the first line at 1 + 5.7 = 6.7.
    origin(QStringLiteral("001"), 1);
    ASSERT_TRUE(PrintInvoiceFormat3(sentenceDocument()));
    const print::Page page = onlyPage();
    ExpectPlaced(page, {
                           {"number", QStringLiteral("120"), 17, 2.0},
                           {"date sentence", QStringLiteral("5 de Marzo de 2004"), 8.5, 2.6},
                           {"first line at Y0 + 5.7", QStringLiteral("A1"), 1.5, 6.7},
                           {"seller's name", QStringLiteral("JUAN PEREZ"), 1.5, 13.5},
                           {"total on the same row", QStringLiteral("1,324.50"), 17.775, 13.5},
                       });
    EXPECT_EQ(page.findText(QStringLiteral("A1"))->font, (print::Font{QStringLiteral("Arial"), 8}));
}

TEST_F(Invoices, TheReceiptIsAlwaysAskedAndPrintedOnlyOnYesForACashDocument)
{
    struct Case {
        const char *why;
        bool cash;
        ui::Answer answer;
        int paymentType;
        bool linesOpen;
        bool printed;
    };
    // Each No-print case differs from a printed one in a single point, the answer or the cash
    // flag, so each condition is shown to stop the receipt by itself.
    const Case cases[] = {
        {"cash paid by cheque", true, ui::Answer::Yes, 2, true, true},
        {"cash paid in cash", true, ui::Answer::Yes, 1, true, true},
        {"the receipt needs no open lines", true, ui::Answer::Yes, 1, false, true},
        {"answered No", true, ui::Answer::No, 1, true, false},
        {"a credit document", false, ui::Answer::Yes, 1, true, false},
    };
    for (const Case &c : cases) {
        print::Spooler::clear();
        ui::Messages::clear();
        // Passing nullopt stands for a document whose lines are not open. The receipt still prints
        // then, unlike the layouts in the last test, as it uses only the header data and the
        // total.
        PrintedDocument d = document(c.linesOpen ? std::optional(boxLines()) : std::nullopt);
        d.contado = c.cash;
        d.paymentType = c.paymentType;
        d.paymentNumber = QStringLiteral("77");
        d.paymentIssuer = QStringLiteral("BANCO UNO");
        // Queued before the call, because the question is asked inside it.
        ui::Messages::answerNext(c.answer);
        // True even when nothing is printed: answering No or having a credit document is not a
        // failure, so the jobs have to be counted separately.
        ASSERT_TRUE(PrintCashReceipt(nullptr, d)) << c.why;
        const auto asked = ui::Messages::shown();
        ASSERT_EQ(asked.size(), 1) << c.why;
        EXPECT_EQ(asked[0].text, QStringLiteral("Imprime Recibo de Caja"));
        EXPECT_EQ(asked[0].title, QStringLiteral("RECIBO"));
        EXPECT_EQ(asked[0].buttons, ui::Buttons::YesNo);
        EXPECT_EQ(asked[0].icon, ui::Icon::None);
        ASSERT_EQ(jobs().size(), c.printed ? 1 : 0) << c.why;
        if (!c.printed) continue;
        const print::Page page = onlyPage();
        ExpectPlaced(page, {{c.why, QStringLiteral(" 5 "), 10.2, 1.0},
                            {"the month as its number", QStringLiteral(" 3 "), 11.2, 1.0},
                            {"year", QStringLiteral(" 2004 "), 12.2, 1.0},
                            {"words", core::AmountInWords(d.total), 9, 2.5},
                            {"concept", QStringLiteral("FACTURA NO. 120"), 1, 5.0},
                            {"zero", QStringLiteral("   0.00"), 6, 12.3}});
        // The cheque number and the bank are set in every case, yet payment type 1 prints
        // EFECTIVO. Type 2 puts the cheque number in that same place and the bank beside it.
        if (c.paymentType == 1) {
            ExpectPlaced(page, {{c.why, QStringLiteral("EFECTIVO"), 9.7, 10.9}});
        } else {
            ExpectPlaced(page, {{"cheque number", QStringLiteral("77"), 9.7, 10.9},
                                {"bank", QStringLiteral("BANCO UNO"), 14.3, 10.9}});
            EXPECT_FALSE(page.findText(QStringLiteral("EFECTIVO")));
        }
    }
}

TEST_F(Invoices, WithoutOpenLinesNoLayoutOpensAJob)
{
    // No lines at all, which is not the same as an empty list; the latter is not covered here.
    const PrintedDocument closed = document(std::nullopt);
    for (auto layout : {PrintDefaultListing, PrintTicketLayout, PrintInvoiceFormat1, PrintInvoiceFormat2,
                        PrintInvoiceFormat3, PrintInvoiceFormat4})
        EXPECT_TRUE(layout(closed));
    EXPECT_TRUE(jobs().isEmpty());
    // An empty list of jobs would also result from a job begun and never ended; page 0 rules that
    // out.
    EXPECT_EQ(print::Printer().Page(), 0) << "no job left open either";
}

}  // namespace
