// The banded report frame: page setup, the three banding variants across
// groups and pages, the opener's state, and the "Excel" export.
#include "core/bandedframe.h"
#include "platform/reports/preview.h"
#include "platform/ui/messages.h"
#include "tests/support/reportwindows.h"
#include "tests/support/widgets.h"
#include "tests/support/workbook.h"

#include <QDir>
#include <QFile>
#include <QWidget>
#include <stdexcept>

using namespace tv;
using namespace tv::core;
using namespace tv::reports;
using namespace Qt::StringLiterals;

// Lets gtest print a QString as readable text when a check fails. It stands in the global
// namespace because gtest finds it through the namespace of its argument.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

constexpr int kRows = 70;  // more than one page

// A small report with one of each section: group header and footer on G, a detail with a
// full-width shape behind two fields, and a group total summing V. The shape and field names are
// the ones the banding setup and the tests refer to.
Layout sampleLayout()
{
    Layout l;
    l.name = u"arMuestra"_s;
    l.title = u"Muestra"_s;
    AddReportHeaderBlock(l, 10800, u"lTitulo"_s, {u"lRangos"_s}, true);
    Section &ph = l.add(pageHeader(u"PageHeader"_s, 260));
    ph.add(label(u"lCol"_s, {0, 0, 3000, 240}, u"COLUMNA"_s));
    Section &gh = l.add(groupHeader(u"ghGrupo"_s, 260, {u"G"_s}));
    gh.add(field(u"fGrupo"_s, {0, 0, 3000, 240}, u"G"_s));
    Section &d = l.add(detail(u"Detail"_s, 260));
    d.add(shape(u"shBack"_s, {0, 0, 10800, 260}, kGreyC0));
    d.add(field(u"fA"_s, {0, 0, 3000, 240}, u"A"_s));
    d.add(field(u"fV"_s, {3000, 0, 3000, 240}, u"V"_s, u"#,##0.00"_s));
    Section &gf = l.add(groupFooter(u"gfGrupo"_s, 260, u"ghGrupo"_s));
    gf.add(label(u"lTotGrupo"_s, {0, 0, 3000, 240}, u"TOTAL GRUPO"_s));
    gf.add(field(u"fTotGrupo"_s, {3000, 0, 3000, 240}, u"V"_s, u"#,##0.00"_s)).sum();
    AddPageFooterBlock(l, 10800);
    Section &rf = l.add(reportFooter(u"ReportFooter"_s, 260));
    rf.add(label(u"lGran"_s, {0, 0, 3000, 240}, u"GRAN TOTAL"_s));
    return l;
}

// Rows 0-24 are GRUPO 0, 25-49 GRUPO 1 and 50-69 GRUPO 2, so the last group is shorter. The keys
// run from R000 to R069, padded to three digits.
RowSet sampleRows()
{
    RowSet rows({u"G"_s, u"A"_s, u"V"_s, u"REPORTDATE"_s});
    for (int i = 0; i < kRows; ++i)
        rows.addRow(
            {u"GRUPO %1"_s.arg(i / 25), u"R%1"_s.arg(i, 3, 10, QChar(u'0')), 1.5, QDateTime(QDate(2026, 3, 1), {})});
    return rows;
}

class Sample : public BandedFrame {
public:
    Sample(BandedSetup s, QWidget *opener) : BandedFrame(sampleLayout(), std::move(s), opener)
    {
        dcRepo.setSource(sampleRows);
        Controls(u"NomCorp"_s).caption = u"AGENCIA CENTRAL"_s;
        Controls(u"lTitulo"_s).caption = u"TITULO DE MUESTRA"_s;
        // In the other two variants the shape would add a filled box to each row and spoil the
        // count of coloured boxes in the banding test.
        if (setup().banding != Banding::BandShape) Controls(u"shBack"_s).visible = false;
    }
};

// Starts reports against a visible opener window. The report is held by a QPointer, which turns
// null when the report is destroyed, so a test can watch it close and TearDown() can tell whether
// one is left. The opener is deleted after the report, which was given a pointer to it.
class BandedFrameTest : public test::ReportWindowTest {
protected:
    void SetUp() override
    {
        ReportWindowTest::SetUp();
        opener = new QWidget;
        opener->show();
    }
    void TearDown() override
    {
        if (r) r->Unload();
        delete opener;
        ReportWindowTest::TearDown();
    }
    // For runs that must succeed: a false result from Start() fails the test. The new report
    // replaces the one in `r`, so an earlier one has to be unloaded first.
    Sample *start(BandedSetup s)
    {
        r = new Sample(std::move(s), opener);
        EXPECT_TRUE(r->Start(u"NO SE PUDO GENERAR EL REPORTE"_s));
        return r;
    }
    QStringList texts() const
    {
        QStringList t;
        for (const print::Page &p : r->output()->document().pages) t << p.textLines();
        return t;
    }
    QWidget *opener = nullptr;
    QPointer<Sample> r;
};

}  // namespace

TEST_F(BandedFrameTest, EachBandingVariantAlternatesAcrossGroupsAndPages)
{
    struct Case {
        Banding banding;
        QColor grey;
        QColor first;
    };
    // Each case names its grey and the colour of the very first row. The shape and field variants
    // begin with white, the section variant with grey.
    const Case cases[] = {{Banding::BandShape, kGreyC0, kBandWhite},
                          {Banding::FieldColours, kGreyE0, kBandWhite},
                          {Banding::SectionColour, kGreyC0, kGreyC0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.banding));
        BandedSetup s;
        s.banding = c.banding;
        s.grey = c.grey;
        s.bandFields = {u"fA"_s, u"fV"_s};
        start(s);
        const auto &pages = r->output()->document().pages;
        // With a single page the test would say nothing about alternation across a page break.
        ASSERT_GE(pages.size(), 2u);
        // The colour of each detail row, in printing order.
        QList<QColor> bands;
        for (const print::Page &p : pages)
            for (const print::Item &item : p.items) {
                // Here the colour is the background of the text itself. Just the fA values start
                // with 'R', so each row is counted once and its fV cell is left out.
                if (c.banding == Banding::FieldColours) {
                    if (const auto *t = std::get_if<print::TextItem>(&item); t && t->text.startsWith(u'R'))
                        bands << t->background;
                } else if (const auto *b = std::get_if<print::BoxItem>(&item); b && b->fill.isValid()) {
                    // In the other variants the colour is the fill of a box, and boxes without a
                    // valid fill are passed over.
                    bands << b->fill;
                }
            }
        // Exactly one colour per row was collected. This must hold before the loop below indexes
        // the list by row number.
        ASSERT_EQ(bands.size(), kRows);
        // The colour depends on the row's number in the whole report. Row 25 opens GRUPO 1 and is
        // odd, so it must have the second colour: neither a new group nor a new page restarts the
        // pattern.
        for (int i = 0; i < kRows; ++i)
            EXPECT_EQ(bands[i], i % 2 == 0 ? c.first : (c.first == kBandWhite ? c.grey : kBandWhite)) << i;
        r->Unload();
    }
}

TEST_F(BandedFrameTest, PageSetupAndTheOpenerFollowTheLayout)
{
    BandedSetup s;
    s.landscape = true;
    s.leftMargin = 670;
    s.disablesOpener = true;
    start(s);
    EXPECT_EQ(r->layout().orientation, QPageLayout::Landscape);
    // The setup replaces the left margin alone; the others keep the 720 of the layout.
    EXPECT_EQ(r->layout().margins.left, 670);
    EXPECT_EQ(r->layout().margins.top, 720);
    EXPECT_EQ(r->layout().margins.right, 720);
    EXPECT_TRUE(r->tools().isEmpty()) << "no export, no tool";
    EXPECT_FALSE(opener->isEnabled()) << "until the run ends";
    // The opener is disabled from the start of the run until it ends, and finishRun() brings that
    // end about here.
    r->finishRun();
    EXPECT_TRUE(opener->isEnabled());
    EXPECT_TRUE(r->preview() && r->preview()->isVisible());

    // A portrait layout stays as designed; a failing source reports and leaves the opener usable.
    r->Unload();
    ui::Messages::clear();
    BandedSetup portrait;
    portrait.disablesOpener = true;
    r = new Sample(portrait, opener);
    // start() is not used because it expects success. The source throws, so Start() must return
    // false, and the text passed to it becomes the informative part of the one message shown.
    r->dcRepo.setSource([]() -> RowSet { throw std::runtime_error("no such table"); });
    EXPECT_FALSE(r->Start(u"NO SE PUDO GENERAR EL REPORTE"_s));
    EXPECT_EQ(r->layout().orientation, QPageLayout::Portrait);
    EXPECT_TRUE(opener->isEnabled());
    ASSERT_EQ(ui::Messages::shown().size(), 1);
    EXPECT_EQ(ui::Messages::shown()[0].informative, u"NO SE PUDO GENERAR EL REPORTE"_s);
    // The failed report is deleted directly. The QPointer then turns null and TearDown() leaves it
    // alone.
    delete r;
}

TEST_F(BandedFrameTest, ExcelExportsTheGeneratedPagesWithoutHeaderFooterOrTotals)
{
    struct Case {
        const char *chosen;  // empty: cancelled
        const char *written;
    };
    const QDir dir(tdb->folder());
    // The extension is added when it is missing, so x becomes x.xlsx, and is kept in any case of
    // letters, so y.XLSX stays as typed. An empty choice stands for a cancelled file dialog and
    // writes nothing.
    const Case cases[] = {{"x", "x.xlsx"}, {"y.XLSX", "y.XLSX"}, {"", nullptr}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.chosen);
        BandedSetup s;
        s.banding = Banding::BandShape;
        s.exportFile = u"Muestra"_s;
        start(s);
        EXPECT_EQ(r->tools(), QStringList{u"Excel"_s});
        r->finishRun();
        ASSERT_TRUE(r) << "a preview run leaves the preview open";
        // The files of the earlier cases are still in the folder, so the cancelled case compares
        // the listing before and after instead of expecting an empty folder.
        const QStringList before = QDir(dir).entryList(QDir::Files);
        ui::Messages::clear();
        ui::Messages::chooseFileNext(*c.chosen ? dir.filePath(QString::fromLatin1(c.chosen)) : QString());
        test::click(r->preview(), u"toolExcel"_s);
        // The report goes away with its preview, after a cancelled choice as well. From here on
        // `r` is null and must not be used in this pass.
        EXPECT_TRUE(tv::test::waitFor([&] { return r.isNull(); })) << "the preview closes";
        ASSERT_EQ(ui::Messages::fileRequests().size(), 1);
        EXPECT_EQ(ui::Messages::fileRequests()[0].filter, u"Archivo de Excel (*.xlsx)"_s);
        EXPECT_EQ(ui::Messages::fileRequests()[0].defaultName, u"Muestra"_s);
        EXPECT_TRUE(ui::Messages::shown().isEmpty());
        if (!c.written) {
            EXPECT_EQ(QDir(dir).entryList(QDir::Files), before);
            continue;
        }
        const QString file = dir.filePath(QString::fromLatin1(c.written));
        ASSERT_TRUE(QFile::exists(file));
        const QStringList cells = test::ReadWorkbookCells(file);
        EXPECT_GE(cells.count(u"COLUMNA"_s), 2) << "the column titles of every page";
        // One total for each of the three groups: group footers are exported, while the page
        // header block, the page footer and the report footer are not.
        EXPECT_EQ(cells.count(u"TOTAL GRUPO"_s), 3);
        EXPECT_TRUE(cells.contains(u"GRUPO 2"_s));
        EXPECT_TRUE(cells.contains(u"R069"_s));
        for (const QString &absent : {u"AGENCIA CENTRAL"_s, u"TITULO DE MUESTRA"_s, u"PAGINA:"_s, u"GRAN TOTAL"_s})
            EXPECT_FALSE(cells.contains(absent)) << absent.toStdString();
    }
    EXPECT_FALSE(QFile::exists(dir.filePath(u"x.xlsx.xlsx"_s)));
}

TEST_F(BandedFrameTest, AFailedExportSaysSoAndLeavesNoFile)
{
    BandedSetup s;
    s.exportFile = u"Muestra"_s;
    start(s);
    r->finishRun();
    // The folder does not exist, so the file cannot be created.
    const QString target = QDir(tdb->folder()).filePath(u"no-existe/z"_s);
    ui::Messages::clear();
    ui::Messages::chooseFileNext(target);
    test::click(r->preview(), u"toolExcel"_s);
    // A failed export closes the preview just as a successful one does.
    EXPECT_TRUE(tv::test::waitFor([&] { return r.isNull(); }));
    EXPECT_EQ(ui::Messages::texts(), QStringList{u"NO SE PUDO EXPORTAR EL ARCHIVO"_s});
    // The name had no extension, so the file to look for is z.xlsx.
    EXPECT_FALSE(QFile::exists(target + u".xlsx"_s));
}

TEST_F(BandedFrameTest, ARunWhileThePreviewIsOpenRefillsTheSamePreview)
{
    start({});
    PreviewWindow *first = r->preview();
    r->Controls(u"lTitulo"_s).caption = u"SEGUNDA CORRIDA"_s;
    // The second source gives one row with a key the first did not use, so old and new content can
    // be told apart.
    r->dcRepo.setSource([] {
        RowSet rows({u"G"_s, u"A"_s, u"V"_s, u"REPORTDATE"_s});
        rows.addRow({u"UNICO"_s, u"R999"_s, 2.0, QDateTime()});
        return rows;
    });
    ASSERT_TRUE(r->Start(u"NO SE PUDO GENERAR EL REPORTE"_s));
    // The same window object must be kept, with its content replaced: R999 is there and R000 from
    // the first run is gone.
    EXPECT_EQ(r->preview(), first);
    EXPECT_TRUE(texts().contains(u"SEGUNDA CORRIDA"_s));
    EXPECT_TRUE(texts().contains(u"R999"_s));
    EXPECT_FALSE(texts().contains(u"R000"_s));
}
