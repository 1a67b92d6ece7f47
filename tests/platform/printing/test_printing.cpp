/*
 * Checks the way from printed text to finished output: paper lengths, the printer object that
 * places texts on pages, the choice of fonts, the PDF and PNG renderers, and the spooler. Tests
 * that go through the shared printer object reset it before and after and capture the jobs in
 * memory. The spooler tests have no printers and let jobs become PDF files under a temporary
 * folder, which they name in TRALVIO_HOME just for the time of the call. One of them starts a test
 * of this program as a separate process and kills it, to see what an interrupted write leaves
 * behind.
 */
#include "platform/printing/fonts.h"
#include "platform/printing/printer.h"
#include "platform/printing/render.h"
#include "platform/printing/spooler.h"
#include "tests/support/helperprocess.h"
#include "tests/support/printqueues.h"
#include "tests/support/widgets.h"

#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>
#include <memory>
#include <sys/file.h>

using namespace tv;
using namespace tv::print;

// The test framework finds this function through the namespace of its argument. QString is in the
// global one, so it must stand outside the unnamed namespace below to be used for readable failure
// messages.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {
// Printer() gives one object for the whole program, so its font, position and paper would pass
// from test to test. TearDown also runs after a failed ASSERT, so capturing ends in that case too.
class PrintingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetPrinter();
        Spooler::startCapture();
    }
    void TearDown() override
    {
        Spooler::stopCapture();
        ResetPrinter();
    }
};
}  // namespace

TEST(PaperLength, CustomLengthInTenthsOfAMillimetre)
{
    struct Case {
        double inches;
        int tenths;
    };
    // An inch is 254 tenths of a millimetre, so 5.5 gives 1397. Halves go up: 2.25 is 571.5 and
    // becomes 572. 1000 inches would be 254000 and stops at 32767, the largest signed 16-bit
    // number.
    const Case cases[] = {{5.5, 1397}, {11, 2794}, {2.25, 572}, {0.25, 64}, {0, 0}, {1000, 32767}};
    for (const auto &c : cases) {
        DevModePaper named;
        named.fields = DevModePaper::FormName | 0x1;  // a named form and the orientation flag
        const DevModePaper d = customPaperLength(named, c.inches);
        EXPECT_EQ(d.paperLength, c.tenths) << c.inches;
        EXPECT_EQ(d.paperWidth, 2032);
        EXPECT_EQ(d.paperSize, 511);
        // The orientation bit that was set before must survive: 0x1 and 0xE together make 0xF, and
        // nothing else may be left.
        EXPECT_EQ(d.fields, 0x1u | 0xEu) << "form name cleared, size, length and width set";
    }
}

TEST_F(PrintingTest, PaperLengthAppliesToTheNextPages)
{
    // The call returns false here, and yet the length applies to the page that follows, as the
    // height of 13.97 cm shows: 5.5 times 2.54.
    EXPECT_FALSE(SetPrinterPaperLength(5.5));
    PrinterObject &p = Printer();
    p.Print(QStringLiteral("uno"));
    EXPECT_NEAR(p.document().pages[0].setup.widthCm(), 20.32, 1e-6);
    EXPECT_NEAR(p.document().pages[0].setup.heightCm(), 13.97, 1e-6);
    // A length of 0 (a missing key in the printer file) cannot make a page: the size stays.
    SetPrinterPaperLength(0);
    p.NewPage();
    p.Print(QStringLiteral("dos"));
    // 27.94 cm is 11 inches, so after a length of 0 the new page does not have the 13.97 cm of the
    // first.
    EXPECT_NEAR(p.document().pages[1].setup.heightCm(), 27.94, 1e-6);
}

TEST_F(PrintingTest, PrinterObjectPlacesTextsAndSendsTheJob)
{
    PrinterObject &p = Printer();
    p.setFont(QStringLiteral("Courier New"), 12, true);
    p.Print();  // the empty line that opens the job
    p.CurrentX = 0.5;
    p.CurrentY = 1.0;
    p.Print(QStringLiteral("AGENCIA"));
    // Print moves down by one line of the current font and returns to the left edge, so a caller
    // that wants a column has to set CurrentX before each text.
    EXPECT_NEAR(p.CurrentY, 1.0 + p.TextHeight(), 1e-9);
    EXPECT_DOUBLE_EQ(p.CurrentX, 0);
    // The font belongs to each text as it is printed. This change must not reach AGENCIA, which is
    // checked below to be still at 12 points and bold.
    p.setFontSize(8);
    p.setFontBold(false);
    p.CurrentX = 14;
    p.CurrentY = 4.2;
    p.Print(16);
    p.CurrentY = 4.5;
    p.Print(-2.5);
    p.NewPage();
    p.CurrentY = 5.2;
    p.Print(QStringLiteral("pagina dos"));
    EXPECT_EQ(p.Page(), 2);
    // The title is set after all the printing and still names the job, since it is taken when the
    // document ends.
    p.DocumentTitle = QStringLiteral("Factura");
    p.EndDoc();

    const QList<SentJob> jobs = Spooler::captured();
    ASSERT_EQ(jobs.size(), 1);
    const Document &d = jobs[0].document;
    EXPECT_EQ(d.title, QStringLiteral("Factura"));
    ASSERT_EQ(d.pageCount(), 2);
    const TextItem *agency = d.pages[0].findText(QStringLiteral("AGENCIA"));
    ASSERT_TRUE(agency);
    EXPECT_DOUBLE_EQ(agency->x, 0.5);
    EXPECT_DOUBLE_EQ(agency->y, 1.0);
    EXPECT_EQ(agency->font, (Font{QStringLiteral("Courier New"), 12, true}));
    // Numbers print with a blank in place of the plus sign and a blank after them.
    EXPECT_TRUE(d.pages[0].findText(QStringLiteral(" 16 ")));
    // A negative number has its sign where the blank would be, so just the blank after it is
    // added.
    EXPECT_TRUE(d.pages[0].findText(QStringLiteral("-2.5 ")));
    EXPECT_DOUBLE_EQ(d.pages[1].findText(QStringLiteral("pagina dos"))->y, 5.2);

    // Nothing printed since: nothing is sent.
    p.EndDoc();
    EXPECT_EQ(Spooler::captured().size(), 1);
}

TEST_F(PrintingTest, UnknownPrinterKeepsTheCurrentOne)
{
    const QString before = Printer().DeviceName();
    EXPECT_FALSE(Printer().SelectPrinterByDeviceName(QStringLiteral("  IMPRESORA QUE NO EXISTE ")));
    EXPECT_EQ(Printer().DeviceName(), before);
    // Blanks around a name are ignored, and the result is the name as installed. On a machine
    // without printers this loop checks nothing.
    for (const QString &name : InstalledPrinters())
        EXPECT_EQ(FindPrinter(QStringLiteral("  ") + name + QStringLiteral(" ")), name);
}

TEST(Fonts, OldNamesMapToInstalledFaces)
{
    struct Case {
        const char *name;
        const char *family;
    };
    const Case cases[] = {{"Arial", "Liberation Sans"},
                          {"Arial Narrow", "Liberation Sans Narrow"},
                          {"Courier New", "Liberation Mono"},
                          {"Tahoma", "Liberation Sans"},
                          {"Draft 20cpi", "Liberation Mono"}};
    // QFontInfo reports the face that is really used and not the one asked for, so this needs the
    // Liberation fonts on the machine.
    for (const auto &c : cases)
        EXPECT_EQ(QFontInfo(resolveFont({QString::fromLatin1(c.name), 10})).family(), QString::fromLatin1(c.family))
            << c.name;
}

TEST(Fonts, DraftFontsPrintAtTheirPitch)
{
    const QString ten = QStringLiteral("0123456789");
    for (double cpi : {20.0, 17.0, 6.0}) {
        const QString name = QStringLiteral("Draft %1cpi").arg(cpi);
        // Ten characters at 20 to the inch take 10 times 2.54 divided by 20, which is 1.27 cm, at
        // either size. The tolerance is one per cent of that.
        for (double size : {8.0, 10.0})  // the asked size does not change the pitch
            EXPECT_NEAR(textWidthCm({name, size}, ten), 10 * 2.54 / cpi, 0.01 * 10 * 2.54 / cpi) << name.toStdString();
    }
    // A pitch of 0 stands for a font whose name sets none.
    EXPECT_DOUBLE_EQ(fontPitch(QStringLiteral("Arial")), 0);
}

TEST(Renderers, PdfAndPngReadBack)
{
    QTemporaryDir dir;
    Document doc;
    doc.title = QStringLiteral("Prueba");
    Page letter;
    letter.addText(2, 2, QStringLiteral("PRIMERA PAGINA"), {QStringLiteral("Arial"), 12});
    letter.addLine(2, 3, 10, 3);
    Page wide;
    wide.setup.orientation = QPageLayout::Landscape;
    wide.addText(2, 2, QStringLiteral("SEGUNDA HORIZONTAL"), {QStringLiteral("Courier New"), 10});
    doc.pages = {letter, wide};

    const QString pdf = dir.filePath(QStringLiteral("prueba.pdf"));
    ASSERT_TRUE(writePdf(doc, pdf));
    const test::PdfFile read{pdf};
    const QString text = read.text();
    EXPECT_TRUE(text.contains(QStringLiteral("PRIMERA PAGINA")));
    EXPECT_TRUE(text.contains(QStringLiteral("SEGUNDA HORIZONTAL")));
    // Letter paper is 8.5 by 11 inches, and at 72 points to the inch that is 612 by 792. The
    // landscape page has the sides swapped, so each page keeps its own setup within one file.
    EXPECT_EQ(read.pageSizePt(1), QSizeF(612, 792));
    EXPECT_EQ(read.pageSizePt(2), QSizeF(792, 612));

    // At 100 dots per inch, 8.5 by 11 inches gives 850 by 1100 pixels. There is one file for each
    // page, in page order.
    const QStringList pngs = writePng(doc, dir.filePath(QStringLiteral("pag")), 100);
    ASSERT_EQ(pngs.size(), 2);
    EXPECT_EQ(QImageReader(pngs[0]).size(), QSize(850, 1100));
    EXPECT_EQ(QImageReader(pngs[1]).size(), QSize(1100, 850));
}

// A program killed while it writes a job's PDF (a long one, so that the kill
// comes mid-file) leaves no PDF that is not whole: the file appears under its
// name only once complete.
TEST(Spooler, APdfAppearsWholeOrNotAtAll)
{
    QTemporaryDir home;
    std::unique_ptr<QProcess> program = test::StartHelper(QStringLiteral("SpoolerHelper.DISABLED_WritesALongPdf"), {},
                                                          {{QStringLiteral("HOME"), home.path()}});
    QDir folder(QDir(home.path()).filePath(QStringLiteral("Impresiones")));
    // Hidden files have to be listed too, because the unfinished PDF has a name that starts with a
    // dot.
    const auto entries = [&] { return folder.entryList(QDir::Files | QDir::Hidden); };
    // Waiting also ends when the program stops by itself, so a helper that fails early does not
    // use up the whole wait.
    ASSERT_TRUE(test::waitFor([&] { return !entries().isEmpty() || program->state() == QProcess::NotRunning; }))
        << "the program wrote nothing";
    program->kill();
    ASSERT_TRUE(program->waitForFinished(60000));
    for (const QString &name : entries()) {
        if (!name.endsWith(QStringLiteral(".pdf"))) continue;
        QFile f(folder.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // A PDF closes with the %%EOF mark, so a file cut off in the middle lacks it. A newline
        // may follow, hence the trimming.
        EXPECT_TRUE(f.readAll().trimmed().endsWith("%%EOF")) << name.toStdString() << " is not whole";
    }

    // The next job removes the hidden file the killed program left, and
    // leaves its own PDF whole beside what was there.
    const test::NoPrinters none;
    qputenv("TRALVIO_HOME", home.path().toLocal8Bit());
    // The list is taken before the next job runs: everything there except the unfinished files
    // must still be there afterwards, plus the new PDF.
    QStringList expected;
    for (const QString &name : entries())
        if (!name.endsWith(QStringLiteral(".parcial"))) expected << name;
    Document doc;
    doc.pages.emplace_back().addText(1, 1, QStringLiteral("RUTA 7"));
    const QString where = Spooler::send(doc, QString());
    // The variable is cleared before any check, so a failed ASSERT cannot leave later tests
    // writing to a folder that is gone.
    qunsetenv("TRALVIO_HOME");
    expected << QFileInfo(where).fileName();
    expected.sort();
    QStringList left = entries();
    left.sort();
    EXPECT_EQ(left, expected);
}

// A hidden file whose writer is gone (nobody holds its lock) is removed when
// the fallback next writes; one whose writer still holds it is kept, as is
// every other file.
TEST(Spooler, TheNextPdfRemovesOnlyTheHiddenFilesOfWritersThatAreGone)
{
    const test::NoPrinters none;
    QTemporaryDir home;
    QDir folder(QDir(home.path()).filePath(QStringLiteral("Impresiones")));
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    const auto file = [&](const QString &name) {
        auto f = std::make_unique<QFile>(folder.filePath(name));
        EXPECT_TRUE(f->open(QIODevice::WriteOnly));
        f->write("%PDF-1.4\n");
        // The file may stay open for the whole test, so its bytes are flushed to disk now.
        f->flush();
        return f;
    };
    // The returned pointer is not kept, so the file is closed at once and nobody holds a lock on
    // it.
    file(QStringLiteral(".Ab3xZ9.pdf.parcial"));  // its writer was killed
    const std::unique_ptr<QFile> live = file(QStringLiteral(".Qw7rT2.pdf.parcial"));
    // The lock lasts as long as this QFile is open, so it has to outlive the send below. The
    // spooler runs in this same process, but a file it opens itself still meets the lock.
    ASSERT_EQ(::flock(live->handle(), LOCK_EX | LOCK_NB), 0) << "its writer holds it";
    file(QStringLiteral("Ruta-20260316.pdf"));
    // The suffix alone does not make a file a leftover: without the leading dot it has to be kept.
    file(QStringLiteral("notas.parcial"));

    qputenv("TRALVIO_HOME", home.path().toLocal8Bit());
    Document doc;
    doc.title = QStringLiteral("Hoja");
    doc.pages.emplace_back().addText(1, 1, QStringLiteral("RUTA 7"));
    const QString where = Spooler::send(doc, QString());
    qunsetenv("TRALVIO_HOME");
    ASSERT_FALSE(where.isEmpty());
    QStringList expected{QStringLiteral(".Qw7rT2.pdf.parcial"), QStringLiteral("Ruta-20260316.pdf"),
                         QStringLiteral("notas.parcial"), QFileInfo(where).fileName()};
    expected.sort();
    QStringList left = folder.entryList(QDir::Files | QDir::Hidden);
    left.sort();
    EXPECT_EQ(left, expected);
    EXPECT_TRUE(test::PdfFile{where}.text().contains(QStringLiteral("RUTA 7")));
}

// The program the test above kills: a job of many pages to no printer.
TEST(SpoolerHelper, DISABLED_WritesALongPdf)
{
    // The DISABLED_ prefix keeps this test out of normal runs, and this line stops it when
    // disabled tests are run without the settings of the parent test.
    if (!test::HelperSettings()) GTEST_SKIP() << "run by the test of a killed program";
    const test::NoPrinters none;
    qputenv("TRALVIO_HOME", test::HelperValue(QStringLiteral("HOME")).toLocal8Bit());
    Document doc;
    doc.title = QStringLiteral("Largo");
    for (int i = 0; i < 20000; ++i) doc.pages.emplace_back().addText(1, 1, QStringLiteral("PAGINA %1").arg(i + 1));
    QTextStream(stdout) << Spooler::send(doc, QString()) << Qt::endl;
}

TEST(Spooler, WithoutPrintersTheJobBecomesAPdf)
{
    const test::NoPrinters none;
    ASSERT_TRUE(InstalledPrinters().isEmpty());
    QTemporaryDir home;
    qputenv("TRALVIO_HOME", home.path().toLocal8Bit());
    Document doc;
    doc.title = QStringLiteral("Hoja de ruta");
    doc.pages.emplace_back().addText(1, 1, QStringLiteral("RUTA 7"));
    // A printer is named here, but with none installed the job still becomes a file, and the path
    // of that file is returned.
    const QString where = Spooler::send(doc, QStringLiteral("EPSON FX"));
    qunsetenv("TRALVIO_HOME");
    EXPECT_TRUE(where.startsWith(QDir(home.path()).filePath(QStringLiteral("Impresiones"))));
    EXPECT_TRUE(where.endsWith(QStringLiteral(".pdf")));
    EXPECT_TRUE(test::PdfFile{where}.text().contains(QStringLiteral("RUTA 7")));
    EXPECT_TRUE(Spooler::send(Document(), {}).isEmpty()) << "an empty job is not sent";
}
