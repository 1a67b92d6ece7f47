// Printing a goods-in document: the goods-in format 1 read back from its page
// model, the layout each print format chooses in frmCar followed by the save,
// and one goods-in document read back from a real print queue.
#include "core/mainmenu.h"
#include "inventory/entry/seledoc_window.h"
#include "inventory/printing/invoices.h"
#include "tests/inventory/printing/fixture.h"
#include "tests/support/printqueues.h"
#include "tests/support/widgets.h"

#include <QListWidget>
#include <algorithm>
#include <cmath>

using namespace tv;
using namespace tv::test;
using namespace tv::inventory;
using core::ctx;

namespace {

// Runs goods-in printing on two paths: some tests hand a PrintedDocument straight to the layout,
// others drive frmCar up to its print button. Both end in the captured jobs, so one set of
// position checks serves for either. prepared() writes its stored line directly to MOV01B, while
// goodsIn() builds everything in memory and touches no table.
class GoodsInPrint : public PrintingTest {
protected:
    void SetUp() override
    {
        // The base goes first: it sets up the entry session the goods-in data are added to,
        // registers the layouts and starts the capture.
        PrintingTest::SetUp();
        addGoodsInData();
    }
    /// The document as frmCar hands it over: a supplier, no cash mark, no
    /// days, reference or seller; TOTAL of a goods-in line is its VALOR.
    static PrintedDocument goodsIn(QList<MovementLine> lines)
    {
        // lineOf() fills VALOR but not TOTAL, and this layout prints TOTAL + DESCUENTO as the line
        // amount. For 2 x 50 less 10 that is 90 + 10 = 100. The list is a copy, so the caller's
        // lines stay as they were.
        for (MovementLine &l : lines) l.total = l.valor;
        // The header sums come from VALOR and DESCUENTO: the same line gives total 90, discount 10
        // and sub-total 100. An empty list still counts as open lines, unlike nullopt.
        PrintedDocument d = document(lines);
        d.transaccion = QStringLiteral("010");
        d.nombre = QStringLiteral("DISTRIBUIDORA NORTE");
        d.dias.clear();
        d.orden.clear();
        d.vendedor.clear();
        return d;
    }
    // Takes a QVariant so that a case can store a fraction such as 1.5 as well as a whole number.
    void setFormat(const QVariant &format)
    {
        db::Query q(db, QStringLiteral("UPDATE CORRE01 SET IMPRESION = ? WHERE CODIGO = '010'"));
        q.add(format).exec();
    }
    /// Goods-in 30 opened for p1 with one stored line of 2 x 50 less 10.
    frmCar &prepared()
    {
        frmCar &w = car();
        // Typed, so that the line stored here is this document's.
        typeNumber(w, QStringLiteral("30"));
        // The number must be typed before this walk and must be 30, because the row inserted below
        // carries MOVID 010-30.
        walkGoodsIn(w);
        insert(QStringLiteral("MOV01B"), {{QStringLiteral("MOVID"), QStringLiteral("010-30")},
                                          {QStringLiteral("TRANSACCION"), QStringLiteral("010")},
                                          {QStringLiteral("NUMERO"), 30},
                                          {QStringLiteral("CODIGO"), QStringLiteral("A1")},
                                          {QStringLiteral("ARTICULO"), QStringLiteral("TORNILLO")},
                                          {QStringLiteral("CANTIDAD"), QVariant::fromValue(Money(2))},
                                          {QStringLiteral("PRECIO"), QVariant::fromValue(Money(50))},
                                          {QStringLiteral("DESCUENTO"), QVariant::fromValue(Money(10))},
                                          {QStringLiteral("VALOR"), QVariant::fromValue(Money(90))},
                                          {QStringLiteral("TOTAL"), QVariant::fromValue(Money(90))},
                                          {QStringLiteral("TIPOTRAN"), QStringLiteral("C")}});
        // The row went into the table without the window taking part, so the window is activated
        // only after the insert. VALOR and TOTAL are 2 x 50 - 10 = 90, the amount the save is
        // later checked against.
        w.Activate();
        return w;
    }
    // Counts whole texts that are equal; a text that merely contains the wanted one does not
    // count.
    static int count(const print::Page &page, const QString &text)
    {
        int n = 0;
        for (const print::TextItem *t : page.texts()) n += t->text == text;
        return n;
    }
};

TEST_F(GoodsInPrint, FormatOnePrintsTheStoredValuesAndTheWindowsTotalsAtAbsolutePlaces)
{
    // If the layout added this origin, the number would stand at 1.8 + 2 = 3.8.
    origin(QStringLiteral("010"), 2);  // ignored by this layout
    ASSERT_TRUE(PrintGoodsInFormat1(goodsIn({lineOf("A1", Money(2), Money(50), Money(10))})));
    const print::Page page = onlyPage();
    ExpectPlaced(page, {
                           {"number at 1.8 whatever the origin", QStringLiteral("120"), 17.15, 1.8},
                           {"supplier", QStringLiteral("DISTRIBUIDORA NORTE"), 1.85, 3.0},
                           {"credit box, always", QStringLiteral("XXX"), 17.15, 4.15},
                           {"quantity", QStringLiteral("2.00"), 4.55, 6.0},
                           {"price", QStringLiteral("50.00"), 15.2, 6.0},
                           {"line amount TOTAL + DESCUENTO", QStringLiteral("100.00"), 17.55, 6.0},
                           {"discount label", QStringLiteral("DESCUENTO:"), 14, 13.8},
                           {"discount", QStringLiteral("10.00"), 17.7, 13.8},
                           {"total", QStringLiteral("90.00"), 17.7, 14.7},
                           {"words of the total", core::AmountInWords(Money(90)), 1.85, 14},
                       });
    EXPECT_EQ(count(page, QStringLiteral("XXX")), 1) << "nothing in the cash box";
    const auto texts = page.texts();
    // The line amount is also 100.00, at y 6.0, and findText() stops at the first equal text. The
    // sub-total therefore has to be looked for by text and position together.
    const bool subTotal = std::any_of(texts.begin(), texts.end(), [](const print::TextItem *t) {
        return t->text == QStringLiteral("100.00") && std::abs(t->x - 17.55) < 1e-4 && std::abs(t->y - 13.4) < 1e-4;
    });
    EXPECT_TRUE(subTotal) << "sub-total V + D at 13.4";

    // The price as stored, formatted alone.
    print::Spooler::clear();
    // The half cent goes up: 2.125 prints as 2.13, where rounding half to even would give 2.12.
    // The capture is cleared first because onlyPage() expects a single job.
    ASSERT_TRUE(PrintGoodsInFormat1(goodsIn({lineOf("A2", Money(1), core::ParseAmount(QStringLiteral("2.125")))})));
    EXPECT_TRUE(onlyPage().findText(QStringLiteral("2.13")));

    // No lines: the header, 0.00 twice, no discount, the words for zero.
    print::Spooler::clear();
    ASSERT_TRUE(PrintGoodsInFormat1(goodsIn({})));
    const print::Page empty = onlyPage();
    EXPECT_TRUE(empty.findText(QStringLiteral("DISTRIBUIDORA NORTE")));
    EXPECT_EQ(count(empty, QStringLiteral("0.00")), 2);
    EXPECT_FALSE(empty.findText(QStringLiteral("DESCUENTO:")));
    EXPECT_TRUE(empty.findText(core::AmountInWords(Money())));
}

TEST_F(GoodsInPrint, EachPrintFormatPrintsItsLayoutAndTheDocumentIsSaved)
{
    struct Case {
        const char *why;
        QVariant format;
        QString marker;  // a text only that layout prints, at x, y
        double x, y;
    };
    // The label is built with DotLabel() itself, so the expected text follows the padding the
    // listing uses.
    const QString listingClient = DotLabel(QStringLiteral("CLIENTE")) + QStringLiteral("DISTRIBUIDORA NORTE");
    // Format 1.5 must not be cut down to 1: its marker belongs to the listing, not to the goods-in
    // form. Formats 0 and 4 share the listing's client line.
    const Case cases[] = {
        {"1: the goods-in form", 1, QStringLiteral("Tel.: 5550199"), 1.85, 4.2},
        {"4: no form of its own, the listing", 4, listingClient, 0.5, 3.1},
        {"9: the ticket", 9, QStringLiteral("Codigo"), 0.5, 4.8},
        {"1.5: a fraction, the listing", 1.5, QStringLiteral("PAGINA [1]"), 0.5, 4.3},
        {"0: the listing", 0, listingClient, 0.5, 3.1},
    };
    for (const Case &c : cases) {
        // Each pass stores goods-in 30 again. Rows left by the pass before would repeat the line
        // and let the header check below succeed on an old save.
        exec("DELETE FROM MOV01A");
        exec("DELETE FROM MOV01B");
        setFormat(c.format);
        print::Spooler::clear();
        frmCar &w = prepared();
        // One click does both jobs under test: it sends the print job and saves the header.
        click(&w, QStringLiteral("btImprimir"));
        // The lines below take the first job unchecked, so a missing job has to end the test here.
        ASSERT_EQ(jobs().size(), 1) << c.why;
        ExpectPlaced(jobs().first().document.pages.front(), {{c.why, c.marker, c.x, c.y}});
        EXPECT_EQ(jobs().first().document.title, QStringLiteral("010-30")) << c.why;
        const auto saved = FindMovementHeader(db, QStringLiteral("010"), 30);
        ASSERT_TRUE(saved) << c.why;
        EXPECT_EQ(saved->valor, Money(90)) << c.why;
        EXPECT_EQ(saved->tipotran, QStringLiteral("C")) << c.why;
        // Closed so that the next pass does not start from this pass's window.
        w.close();
    }
}

using GoodsInOnPaper = PrintQueueTest<GoodsInPrint>;

TEST_F(GoodsInOnPaper, FromTheMenuAGoodsInDocumentIsPrintedOnAQueueAndSaved)
{
    setFormat(1);
    ctx().SessionUserCode = QStringLiteral("zumbek");  // every menu item
    core::ShowMainMenu();
    core::MainMenuWindow().runEntry(QStringLiteral("mnMovimientos(1)"));
    auto *chooser = core::Window<frmSeleDoc>(QStringLiteral("frmSeleDoc"));
    // value(0) yields null instead of reading past the end when the code is not in the list.
    chooser->lCodigo->setCurrentItem(chooser->lCodigo->findItems(QStringLiteral("010"), Qt::MatchExactly).value(0));
    QTest::keyClick(chooser->lCodigo, Qt::Key_Return);
    auto &w = *core::Window<frmCar>(QStringLiteral("frmCar"));
    // The keys that follow need the window to be active, so the test waits for it.
    ASSERT_TRUE(tv::test::waitActive(&w));
    openGoodsIn(w, w.mNumero->text());
    gridKey(w, Qt::Key_Insert);
    ASSERT_TRUE(w.lineDialog() && w.lineDialog()->isVisible());
    typeLine(*w.lineDialog(), QStringLiteral("A1"), QStringLiteral("2"), QStringLiteral("50"), QStringLiteral("10"));
    ASSERT_TRUE(tv::test::waitFor([&] { return !w.lineDialog()->isVisible(); }));

    // The choice of queue has to be in place before the click, since the printer dialog is
    // answered during it.
    print::PrinterDialogs::chooseNext(PrintQueues::kInvoiceQueue);
    click(&w, QStringLiteral("btImprimir"));
    // The job is found on the queue by its title, type and number, which also proves that the
    // window proposed 30.
    const auto job = queues->printed(QStringLiteral("010-30"));
    ASSERT_TRUE(job);
    EXPECT_EQ(job->queue, PrintQueues::kInvoiceQueue);
    const QString text = job->text();
    // Only the texts are compared here; positions are covered by the page model tests. NOVENTA CON
    // is how the words for 90.00 begin.
    for (const char *printed :
         {"DISTRIBUIDORA NORTE", "Tel.: 5550199", "XXX", "TORNILLO", "100.00", "DESCUENTO:", "90.00", "NOVENTA CON"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(printed))) << printed;
    const auto saved = FindMovementHeader(db, QStringLiteral("010"), 30);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->valor, Money(90));
    EXPECT_EQ(saved->descuento, Money(10));
    // After the save the window stands on the next number, 30 + 1.
    EXPECT_EQ(w.mNumero->text(), QStringLiteral("31"));
}

}  // namespace
