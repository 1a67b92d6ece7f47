/*
 * Drives the preview window as a user would, through its buttons, keys and zoom box, and checks
 * what leaves it: print jobs, PDF files and workbooks. Small reports over sixty fixed rows feed
 * it, so page counts and sums are known beforehand. Print jobs are captured by the spooler and
 * file names are prepared before the click, while PDFs and workbooks are read back by outside
 * programs. Closing the window also ends its report, but the objects go only when the pending
 * deletions are run, so tests send those before they look at what is left.
 */
#include "fixture.h"
#include "platform/printing/printer.h"
#include "platform/printing/spooler.h"
#include "platform/reports/preview.h"
#include "platform/reports/report.h"
#include "platform/reports/xlsx.h"
#include "platform/ui/messages.h"
#include "tests/support/testdb.h"
#include "tests/support/widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTest>

using namespace tv;
using namespace tv::reports;
using namespace tv::test;

namespace {
// Reports its Terminate through a flag owned by the test, because the report itself is deleted
// after the window closes and could not be asked any more. The flag therefore has to outlive the
// report.
class drPrueba : public DataReport {
public:
    explicit drPrueba(bool *terminated) : DataReport(groupedLayout()), terminated_(terminated) {}

protected:
    void Terminate() override { *terminated_ = true; }

private:
    bool *terminated_;
};

class arPrueba : public BandedReport {
public:
    arPrueba() : BandedReport(groupedLayout()) {}
    QStringList clicked;

protected:
    // The tool is added when the run starts, so its button exists only after Run(); the test finds
    // it under the name toolExcel and its caption comes back in ToolbarClick.
    void ReportStart() override { addTool(QStringLiteral("Excel")); }
    void ToolbarClick(const QString &caption) override { clicked << caption; }
};

// Codes 001 to 060, the first thirty under A and the rest under B, with the row number as amount.
// The sums follow from that: 465 for A, 1365 for B and 1830 in all.
RowSet sixtyRows()
{
    QList<QList<QVariant>> values;
    for (int i = 1; i <= 60; ++i)
        values.append(
            {i <= 30 ? "A" : "B", QString::number(i).rightJustified(3, u'0'), QDate(2026, 3, 1).addDays(i % 28), i});
    return rows(values);
}

// Runs a program to its end and returns what it printed. A missing program or an error code fails
// the test, with the program's own message, but the caller still goes on with the text it gets.
QString output(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(tv::test::kProgramWaitMs));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Objects given to deleteLater() wait for an event loop, which these tests do not return to.
// Sending the pending deletions by hand makes the checks on QPointer meaningful.
void deleteLaterNow() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

class PreviewTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        print::ResetPrinter();
        // Capturing starts before each test and stops before the database is taken down, so jobs
        // are kept in memory for the test to inspect.
        print::Spooler::startCapture();
    }
    void TearDown() override
    {
        print::Spooler::stopCapture();
        DbTest::TearDown();
    }
};
}  // namespace

TEST_F(PreviewTest, PagesPrintSaveAndCloseHook)
{
    bool terminated = false;
    // A guarded pointer, since closing the window deletes the report: it turns null instead of
    // dangling, and the test's last line checks just that.
    QPointer<drPrueba> r = new drPrueba(&terminated);
    r->setDataMember([] { return flatData(sixtyRows()); });
    bool unloaded = false;
    QObject::connect(r, &Report::unloaded, [&] { unloaded = true; });
    PreviewWindow *w = r->Show();
    ASSERT_TRUE(w && w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Reporte de Prueba"));
    EXPECT_EQ(w->pageCount(), 2);
    EXPECT_EQ(control<QLabel>(w, QStringLiteral("lPagina"))->text(), QStringLiteral("Página 1 de 2"));
    EXPECT_FALSE(control<QPushButton>(w, QStringLiteral("btAnterior"))->isEnabled());
    click(w, QStringLiteral("btSiguiente"));
    EXPECT_EQ(w->currentPage(), 2);
    EXPECT_FALSE(control<QPushButton>(w, QStringLiteral("btUltima"))->isEnabled());
    click(w, QStringLiteral("btPrimera"));
    EXPECT_EQ(w->currentPage(), 1);
    const int width100 = control<QLabel>(w, QStringLiteral("pagina"))->width();
    control<QComboBox>(w, QStringLiteral("cbZoom"))->setCurrentIndex(5);  // 200%
    EXPECT_EQ(w->zoom(), 200);
    // Widths are whole pixels, so doubling the rounded width at 100% may miss the real one by a
    // pixel or two.
    EXPECT_NEAR(control<QLabel>(w, QStringLiteral("pagina"))->width(), 2 * width100, 2);

    // Print: the job goes to the current printer with every page.
    click(w, QStringLiteral("btImprimir"));
    const QList<print::SentJob> jobs = print::Spooler::captured();
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(jobs[0].printer, print::Printer().DeviceName());
    EXPECT_EQ(jobs[0].document.pageCount(), 2);

    // Save as PDF, read back by an independent reader.
    const QString pdf = QDir(tdb->folder()).filePath(QStringLiteral("reporte"));
    // Prepares the answer to one file dialog and has to come before the click that opens it.
    ui::Messages::chooseFileNext(pdf);
    click(w, QStringLiteral("btPdf"));
    ASSERT_EQ(ui::Messages::fileRequests().size(), 1);
    EXPECT_EQ(ui::Messages::fileRequests()[0].defaultName, QStringLiteral("Reporte de Prueba.pdf"));
    const QString text = output(QStringLiteral("pdftotext"),
                                {QStringLiteral("-layout"), pdf + QStringLiteral(".pdf"), QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("PAGINA 1 DE 2")));
    EXPECT_TRUE(text.contains(QStringLiteral("PAGINA 2 DE 2")));
    // Looks for row 42 on one line: its code, a date of any form and its amount. The sum after it,
    // 1,830.00, is 60 * 61 / 2.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("042 +\\S+ +42.00")))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("1,830.00")));
    // Cancelling the dialog writes nothing.
    click(w, QStringLiteral("btPdf"));
    // No answer was prepared for the second click, which counts as a cancelled dialog; the one
    // file is that of the first.
    EXPECT_EQ(QDir(tdb->folder()).entryList({QStringLiteral("*.pdf")}).size(), 1);

    // Esc closes the preview, wherever the focus is; closing runs the
    // layout's Terminate and unloads the report.
    w->show();
    w->activateWindow();
    ASSERT_TRUE(tv::test::waitActive(w));
    // Puts the focus on a control that handles keys itself, so that Escape has to reach the window
    // from there.
    control<QComboBox>(w, QStringLiteral("cbZoom"))->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    deleteLaterNow();
    EXPECT_TRUE(terminated);
    EXPECT_TRUE(unloaded);
    EXPECT_TRUE(r.isNull());
}

// Every report ends in the preview: Enter on its focused "Imprimir" prints
// the report once, as Enter on a criteria window's "Imprimir" runs it.
TEST_F(PreviewTest, EnterOnTheFocusedImprimirPrintsOneJob)
{
    bool terminated = false;
    QPointer<drPrueba> r = new drPrueba(&terminated);
    r->setDataMember([] { return flatData(sixtyRows()); });
    PreviewWindow *w = r->Show();
    ASSERT_TRUE(w);
    w->activateWindow();
    ASSERT_TRUE(tv::test::waitActive(w));
    auto *print = control<QPushButton>(w, QStringLiteral("btImprimir"));
    // The key goes to a button that has the focus, where it could act both as a click and as the
    // window's default action; a single job shows that it acted once.
    print->setFocus(Qt::TabFocusReason);
    QTest::keyClick(print, Qt::Key_Return);
    const QList<print::SentJob> jobs = print::Spooler::captured();
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(jobs[0].document.pageCount(), 2);
    EXPECT_TRUE(w->isVisible());
    w->close();
    deleteLaterNow();
}

TEST_F(PreviewTest, CerrarClosesThePreview)
{
    bool terminated = false;
    QPointer<drPrueba> r = new drPrueba(&terminated);
    r->setDataMember([] { return flatData(sixtyRows()); });
    // The window is held by a guarded pointer here, to see that the button destroys it and does
    // not merely hide it.
    QPointer<PreviewWindow> w = r->Show();
    ASSERT_TRUE(w);
    click(w, QStringLiteral("btCerrar"));
    deleteLaterNow();
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(terminated);
}

TEST_F(PreviewTest, SpreadsheetReadBackAndLayoutTools)
{
    QPointer<arPrueba> r = new arPrueba;
    // The function itself is the source, so the rows are built when the report asks for them.
    r->dcRepo.setSource(sixtyRows);
    r->Run();
    PreviewWindow *w = r->Show();
    click(w, QStringLiteral("toolExcel"));
    EXPECT_EQ(r->clicked, QStringList{"Excel"});

    const QString file = QDir(tdb->folder()).filePath(QStringLiteral("Movimientos por tipo.xlsx"));
    ASSERT_TRUE(w->exportSpreadsheet(file));
    // Each cell comes back as column, type, value and number format, and the indexes 0 to 3 below
    // follow that order. Dates are turned into text because JSON has no type for them.
    const QString script = QStringLiteral("import sys, json, datetime, openpyxl\n"
                                          "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                                          "rows = []\n"
                                          "for row in ws.iter_rows():\n"
                                          "    cells = [[c.column, type(c.value).__name__, c.value.isoformat() if "
                                          "isinstance(c.value, datetime.datetime) else c.value, c.number_format]"
                                          " for c in row if c.value is not None]\n"
                                          "    rows.append(cells)\n"
                                          "print(json.dumps({'title': ws.title, 'rows': rows}))\n");
    const QJsonObject sheet =
        QJsonDocument::fromJson(
            output(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, file}).toUtf8())
            .object();
    EXPECT_EQ(sheet.value(QStringLiteral("title")).toString(), QStringLiteral("Reporte de Prueba"));
    const QJsonArray sheetRows = sheet.value(QStringLiteral("rows")).toArray();
    // Report header, then per page its header, the group rows and the detail rows.
    ASSERT_GE(sheetRows.size(), 60);
    EXPECT_EQ(sheetRows[0].toArray()[0].toArray()[2].toString(), QStringLiteral("PRUEBA"));
    EXPECT_EQ(sheetRows[1].toArray()[0].toArray()[2].toString(), QStringLiteral("CODIGO"));
    EXPECT_EQ(sheetRows[2].toArray()[0].toArray()[2].toString(), QStringLiteral("A"));
    // The sheet begins with the report header, the page header and the header of group A, so the
    // first detail is at index 3. Its date is 1 March plus one day.
    const QJsonArray first = sheetRows[3].toArray();  // row 001
    ASSERT_EQ(first.size(), 3);
    EXPECT_EQ(first[0].toArray()[2].toString(), QStringLiteral("001"));
    EXPECT_EQ(first[1].toArray()[1].toString(), QStringLiteral("datetime"));
    EXPECT_EQ(first[1].toArray()[2].toString(), QStringLiteral("2026-03-02T00:00:00"));
    // The reader gives a whole number as int or float depending on how it is written in the file;
    // either will do, but text would not add up in a spreadsheet.
    EXPECT_TRUE(QStringList({"int", "float"}).contains(first[2].toArray()[1].toString())) << "a number, not text";
    EXPECT_EQ(first[2].toArray()[2].toDouble(), 1.0);
    EXPECT_EQ(first[2].toArray()[3].toString(), QStringLiteral("#,##0.00"));
    // The amounts stand in one column all the way down, under the heading "MONTO".
    const int amountColumn = first[2].toArray()[0].toInt();
    EXPECT_EQ(sheetRows[1].toArray()[1].toArray()[0].toInt(), amountColumn);
    EXPECT_EQ(sheetRows[1].toArray()[1].toArray()[2].toString(), QStringLiteral("MONTO"));
    double groupA = 0;
    // Text cells convert to 0 and no single amount exceeds 60, so they cannot be taken for the sum
    // of group A.
    for (const auto &row : sheetRows)
        for (const auto &cell : row.toArray())
            if (cell.toArray()[2].toDouble() == 465.0) groupA = 465.0;  // 1 + ... + 30
    EXPECT_EQ(groupA, 465.0);
    w->close();
    deleteLaterNow();
    EXPECT_TRUE(r.isNull());
}

TEST(Spreadsheet, DateFormatsKeepSpanishMonths)
{
    // With true the text is read as a date format: the prefix fixes the language of the month
    // names, the letters become small and AMPM gets its slash. With false, as in the next check, a
    // number format comes back unchanged.
    EXPECT_EQ(spreadsheetFormat(QStringLiteral("dd-MMM-yyyy  HH:MM:SS  AMPM"), true),
              QStringLiteral("[$-100A]dd-mmm-yyyy  hh:mm:ss  AM/PM"));
    EXPECT_EQ(spreadsheetFormat(QStringLiteral("#,##0.00;(#,##0.00)"), false), QStringLiteral("#,##0.00;(#,##0.00)"));
}
