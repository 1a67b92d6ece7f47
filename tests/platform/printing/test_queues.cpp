// The printer object's jobs through real named queues of the test spooler,
// read back from the PDF each queue wrote.
#include "platform/printing/printandstore.h"
#include "platform/printing/printer.h"
#include "platform/printing/spooler.h"
#include "platform/settings/inifile.h"
#include "tests/support/printqueues.h"

using namespace tv;
using namespace tv::print;
using tv::test::PrintQueues;

// Each test fills the shared `Printer()` object with text, ends the job under a title and then
// asks `queues` for what was printed under that title. The printer's name travels through the
// printer ini file: `namePrinter` writes it, `printerFor` reads it back and
// `SelectPrinterByDeviceName` applies it. The choice of printer comes first, because it brings the
// queue's own paper; length, fonts, copies and text follow, and `endJob` closes the job. Titles
// differ within a test, since they are what tells one job from another.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {
using Queues = test::PrintQueueTest<>;

// Reads any key of the section, so the paper length comes through here too. A missing key gives
// the empty default, which is how a case with no printer named reaches the selection.
QString printerFor(const QString &code, const QString &key) { return ReadIni(PrinterIniPath(), code, key, {}); }

/// Ends the printer object's job under `title`; returns where it went.
QString endJob(const QString &title)
{
    // The title has to be in place before `EndDoc`, as the job is looked up by it afterwards.
    Printer().DocumentTitle = title;
    return Printer().EndDoc();
}
}  // namespace

TEST_F(Queues, TheTypesPrinterIsChosenByNameAndAnUnknownNameKeepsTheCurrentOne)
{
    struct Case {
        const char *why;
        QString earlier;  // the printer an earlier layout chose
        // `nullopt` leaves the ini file without the key, which is not the same as writing an empty
        // name.
        std::optional<QString> named;
        QString queue;
    };
    const Case cases[] = {
        {"the named queue", {}, PrintQueues::kInvoiceQueue, PrintQueues::kInvoiceQueue},
        {"blanks around the name do not count", {}, QStringLiteral("  Tickets_Pedidos "), PrintQueues::kTicketQueue},
        {"letter case counts: the default printer stays",
         {},
         QStringLiteral("epson_lx-300"),
         PrintQueues::kDefaultQueue},
        {"no printer named in the file: the default printer stays", {}, std::nullopt, PrintQueues::kDefaultQueue},
        {"a printer not installed: the one chosen before stays", PrintQueues::kTicketQueue,
         QStringLiteral("Epson FX-890"), PrintQueues::kTicketQueue},
    };
    QStringList titles;
    for (const Case &c : cases) {
        // The printer object outlives a case, so without this the queue chosen by one case would
        // be the starting point of the next.
        ResetPrinter();
        if (!c.earlier.isEmpty()) {
            ASSERT_TRUE(Printer().SelectPrinterByDeviceName(c.earlier));
        }
        // One title is added per case, so the codes run T0, T1, T2 and no case reads a name
        // written for another.
        const QString code = QStringLiteral("T%1").arg(titles.size());
        if (c.named) PrintQueues::namePrinter(code, QStringLiteral("FACTURAS"), *c.named);
        // Selection should succeed just when the trimmed name is the expected queue. The padded
        // ticket name trims to a match, so true; "Epson FX-890" differs from the ticket queue that
        // stays, so false; no name becomes an empty string, also false.
        const bool found = c.queue == c.named.value_or(QString()).trimmed();
        EXPECT_EQ(Printer().SelectPrinterByDeviceName(printerFor(code, QStringLiteral("FACTURAS"))), found) << c.why;
        Printer().Print(QStringLiteral("FACTURA DEL CASO ") + code);
        titles << QStringLiteral("Factura ") + code;
        EXPECT_EQ(endJob(titles.back()), c.queue) << c.why;
    }
    // Titles and cases share an index. The text is checked as well as the queue, so a job mixed up
    // with another case's would show.
    for (qsizetype i = 0; i < titles.size(); ++i) {
        const auto job = queues->printed(titles[i]);
        ASSERT_TRUE(job) << cases[i].why;
        EXPECT_EQ(job->queue, cases[i].queue) << cases[i].why;
        EXPECT_TRUE(job->text().contains(QStringLiteral("FACTURA DEL CASO T%1").arg(i))) << cases[i].why;
    }
}

TEST_F(Queues, PaperLengthBecomesThePageSizeOfTheJob)
{
    PrintQueues::namePrinter(QStringLiteral("FAC"), QStringLiteral("FACTURAS"), PrintQueues::kInvoiceQueue);
    WriteIniValue(PrinterIniPath(), QStringLiteral("FAC"), QStringLiteral("FACSIZE"), QStringLiteral("5.5"));
    ASSERT_TRUE(Printer().SelectPrinterByDeviceName(printerFor(QStringLiteral("FAC"), QStringLiteral("FACTURAS"))));
    // Has to follow the selection, which would otherwise put the queue's own paper back. The ini
    // text "5.5" becomes 5.5 inches, or 5.5 × 72 = 396 points.
    SetPrinterPaperLength(printerFor(QStringLiteral("FAC"), QStringLiteral("FACSIZE")).toDouble());
    Printer().Print(QStringLiteral("PRIMERA HOJA"));
    Printer().NewPage();
    Printer().Print(QStringLiteral("SEGUNDA HOJA"));
    endJob(QStringLiteral("Factura continua"));
    // Choosing the printer again gives back its own paper.
    ASSERT_TRUE(Printer().SelectPrinterByDeviceName(PrintQueues::kInvoiceQueue));
    Printer().Print(QStringLiteral("HOJA CARTA"));
    endJob(QStringLiteral("Factura en hoja carta"));

    const auto continuous = queues->printed(QStringLiteral("Factura continua"));
    ASSERT_TRUE(continuous);
    ASSERT_EQ(continuous->pageCount(), 2);
    // Pages of a printed job count from 1. The second is checked too, because `NewPage` must keep
    // the length set before the first.
    for (int page : {1, 2}) {  // 8 inches wide, 5.5 long
        const QSizeF s = continuous->pageSizePt(page);
        EXPECT_NEAR(s.width(), 576, 1) << page;
        EXPECT_NEAR(s.height(), 396, 1) << page;
    }
    const auto letter = queues->printed(QStringLiteral("Factura en hoja carta"));
    ASSERT_TRUE(letter);
    EXPECT_EQ(letter->pageSizePt(), QSizeF(612, 792));
}

TEST_F(Queues, DraftFontsPrintAtTheirPitch)
{
    ASSERT_TRUE(Printer().SelectPrinterByDeviceName(PrintQueues::kInvoiceQueue));
    // Both fonts are asked for at size 10, so the difference in character width can come only from
    // the pitch in the name.
    Printer().setFont(QStringLiteral("Draft 20cpi"), 10);
    Printer().Print(QStringLiteral("01234567890123456789"));
    Printer().setFont(QStringLiteral("Draft 6cpi"), 10);
    Printer().Print(QStringLiteral("ABCDEF"));
    endJob(QStringLiteral("Paso de letra"));

    const auto job = queues->printed(QStringLiteral("Paso de letra"));
    ASSERT_TRUE(job);
    EXPECT_TRUE(job->fonts().contains(QStringLiteral("LiberationMono"))) << job->fonts().join(u' ').toStdString();
    // Twenty characters at 20 per inch, six at 6 per inch: one inch each.
    EXPECT_NEAR(job->wordWidthPt(QStringLiteral("01234567890123456789")), 72, 1.5);
    EXPECT_NEAR(job->wordWidthPt(QStringLiteral("ABCDEF")), 72, 1.5);
}

TEST_F(Queues, CopiesPrintTheWholeDocumentAgain)
{
    ASSERT_TRUE(Printer().SelectPrinterByDeviceName(PrintQueues::kTicketQueue));
    Printer().Copies = 2;
    Printer().Print(QStringLiteral("HOJA UNO"));
    Printer().NewPage();
    Printer().Print(QStringLiteral("HOJA DOS"));
    endJob(QStringLiteral("Ticket por duplicado"));

    const auto job = queues->printed(QStringLiteral("Ticket por duplicado"));
    ASSERT_TRUE(job);
    // Two pages twice make four. The text counts below are needed as well, since four pages could
    // also be one sheet three times and the other once.
    EXPECT_EQ(job->pageCount(), 4);
    EXPECT_EQ(job->text().count(QStringLiteral("HOJA UNO")), 2);
    EXPECT_EQ(job->text().count(QStringLiteral("HOJA DOS")), 2);
}

// A document printed and stored together: the rows stay only when the queue
// took the job; a failed write sends nothing.
TEST_F(Queues, ARowStaysOnlyWithAJobTheQueueTook)
{
    db.exec(QStringLiteral("CREATE TABLE PRUEBA_DOC (N INTEGER)"));
    const auto store = [&] { db.exec(QStringLiteral("INSERT INTO PRUEBA_DOC (N) VALUES (1)")); };
    const auto page = [](const QString &title) {
        // The callable keeps its own copy of the title, so it does not depend on the argument's
        // lifetime. It reports success when `EndDoc` names a queue; an empty name means the job
        // was not taken.
        return [title] {
            Printer().Print(QStringLiteral("DOCUMENTO ") + title);
            return !endJob(title).isEmpty();
        };
    };
    const auto rows = [&] { return db.scalar(QStringLiteral("SELECT COUNT(*) FROM PRUEBA_DOC")).toInt(); };
    ASSERT_TRUE(Printer().SelectPrinterByDeviceName(PrintQueues::kInvoiceQueue));

    {
        // The refusal lasts as long as this object, hence the inner block: the accepted job
        // further down goes to the same queue.
        const test::RefusingQueue refusing(PrintQueues::kInvoiceQueue);
        EXPECT_FALSE(PrintAndStore(db, store, page(QStringLiteral("Documento rechazado"))));
        EXPECT_FALSE(Spooler::lastRefusal().isEmpty());
    }
    EXPECT_EQ(rows(), 0) << "a refused job stores nothing";
    // Text left over from the refused job would otherwise come out at the head of the next one.
    EXPECT_TRUE(Printer().document().isEmpty());

    EXPECT_THROW(PrintAndStore(
                     db, [&] { db.exec(QStringLiteral("INSERT INTO NO_EXISTE (N) VALUES (1)")); },
                     page(QStringLiteral("Documento sin filas"))),
                 db::DbError);
    // The count is still zero after both attempts, so the refused job is not counted as sent
    // either.
    EXPECT_EQ(queues->jobsSent(), 0) << "a failed write prints nothing";

    EXPECT_TRUE(PrintAndStore(db, store, page(QStringLiteral("Documento aceptado"))));
    // One row, not two: the insert of the refused attempt has not come back with this one.
    EXPECT_EQ(rows(), 1);
    const auto job = queues->printed(QStringLiteral("Documento aceptado"));
    ASSERT_TRUE(job);
    EXPECT_TRUE(job->text().contains(QStringLiteral("DOCUMENTO Documento aceptado")));
    EXPECT_EQ(queues->jobsSent(), 1);
}
