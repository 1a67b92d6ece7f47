// The inventory valuation: the live balances per article (present in the
// balance view, or every article with zeros) and per department, valued at
// the articles' current cost, printed portrait while the window stays usable.
#include "platform/reports/headingfit.h"
#include "platform/reports/preview.h"
#include "reports/inventory/inventario_window.h"
#include "tests/reports/inventory/stock_fixture.h"
#include "tests/support/widgets.h"

#include <QCheckBox>
#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>

using namespace tv;
using namespace Qt::StringLiterals;
using core::ctx;
using inventory_reports::frmInv;

namespace {

// Checks the inventory valuation by printing it from its window and comparing runs of printed
// cells with balances worked out by hand. SetUp builds one article for each kind of balance,
// line() writes the stock movements behind them, print() sets the two check boxes and clicks, and
// row() cuts one article's cells out of the printed lines. The balances are read at each print, so
// a test may change stock or cost between two prints and expect new figures. Unlike a modal
// report, the window stays enabled, which lets the tests print again with the preview open.
class Inventario : public test::StockReportTest {
protected:
    void SetUp() override
    {
        StockReportTest::SetUp();
        exec("INSERT INTO DEPARTAMENTOS(CODIGO, NOMBRE) VALUES('D1', 'BEBIDAS')");
        exec("INSERT INTO DEPARTAMENTOS(CODIGO, NOMBRE) VALUES('D2', 'SNACKS')");
        exec("INSERT INTO DEPARTAMENTOS(CODIGO, NOMBRE) VALUES('D3', 'LIMPIEZA')");
        // A1 4 at 2.50; A2 -3 at 3; A3 0; A4 never moved; A5 -1 (all of D2 at
        // zero or below); A6 2 in a department that does not exist; A7 only
        // moved in agency 02.
        for (const char *a : {"('A1', 'AGUA PURA', 'D1', 2.5)", "('A2', 'JUGO NARANJA', 'D1', 3)",
                              "('A3', 'PAPAS', 'D2', 5)", "('A4', 'REFRESCO', 'D1', 8)", "('A5', 'MANI', 'D2', 4)",
                              "('A6', 'SUELTO', 'DX', 1)", "('A7', 'JABON', 'D3', 6)"})
            exec(QByteArray(QByteArray("INSERT INTO ARTICULOS(CODIGO, DESCRIPCION, DEPARTAMENTO, PRECOSTO) VALUES") + a)
                     .constData());
        // C brings stock in and A takes it out. A3 has lines that cancel out, 2 - 2, so it is in
        // the balance view with 0, while A4 has no line and is missing from it. That difference is
        // what the check box for zeros acts on.
        line("A1", "C", 6);
        line("A1", "A", 2);
        line("A2", "C", 1);
        line("A2", "A", 4);
        line("A3", "C", 2);
        line("A3", "A", 2);
        line("A5", "A", 1);
        line("A6", "C", 2);
        // Goes to the table of agency 02, so agency 01 must not see these 9 units.
        line("A7", "C", 9, "MOV02B");
    }
    // Hides the base method of the same name, hence the qualified call inside. It fills in what
    // these tests do not vary: document type, date and a fresh number for each line.
    void line(const char *codigo, const char *tipo, int cantidad, const char *table = "MOV01B")
    {
        StockReportTest::line({codigo, "001", ++numero_, tipo, cantidad, QDateTime({2026, 3, 10}, {10, 0}), table});
    }
    frmInv &open() { return test::openRegistered<frmInv>("frmInv"); }
    // Sets both boxes on each call, so no choice carries over from an earlier print, and returns
    // the lines of the report the window holds after the click.
    static QStringList print(frmInv &w, bool ceros, bool resumido)
    {
        w.chkCeros->setChecked(ceros);
        w.cResumido->setChecked(resumido);
        w.btImprimir->click();
        return test::printedLines(w.report());
    }
    // The printed lines from the row of `codigo` on, `count` of them.
    static QStringList row(const QStringList &t, const QString &codigo, int count)
    {
        // Matches a whole printed line, not part of one, and takes the first match. A missing code
        // gives an empty list, so the comparison fails with a readable message instead of reading
        // out of range.
        const auto i = t.indexOf(codigo);
        return i < 0 ? QStringList() : t.mid(i, count);
    }
    // Raised before each use, so the first movement gets number 1.
    int numero_ = 0;
};

TEST_F(Inventario, PerArticleListsTheArticlesOfTheViewWithAnyBalance)
{
    auto &w = open();
    EXPECT_EQ(w.windowTitle(), u"Reporte de Inventarios"_s);
    EXPECT_FALSE(w.chkCeros->isChecked() || w.cResumido->isChecked());
    const QStringList t = print(w, false, false);
    const QString all = t.join(u'|');
    // Kept to prove later that the second print reuses this report rather than making another.
    QPointer<receivables_reports::ReceivableReport> r = w.report();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->preview()->windowTitle(), u"Reporte de Inventarios"_s);
    EXPECT_EQ(r->layout().orientation, QPageLayout::Portrait);
    EXPECT_TRUE(w.isEnabled());
    for (const QString &s :
         {u"CENTRAL"_s, u"REPORTE DE INVENTARIOS"_s, u"CORRESPONDIENTE A:"_s, u"S/ACTUAL"_s, u"C/ACTUAL"_s, u"1 - 1"_s})
        EXPECT_TRUE(t.contains(s)) << s.toStdString() << "\n" << all.toStdString();
    // The cells after the description are units in, units out, balance and value at cost. For A2
    // that is 1 - 4 = -3, and -3 x 3 = -9.00.
    for (const auto &[codigo, cells] : {
             std::pair{u"A1"_s, QStringList{u"AGUA PURA"_s, u"6.00"_s, u"2.00"_s, u"4.00"_s, u"10.00"_s}},
             std::pair{u"A2"_s, QStringList{u"JUGO NARANJA"_s, u"1.00"_s, u"4.00"_s, u"-3.00"_s, u"-9.00"_s}},
             std::pair{u"A3"_s, QStringList{u"PAPAS"_s, u"2.00"_s, u"2.00"_s, u"0.00"_s, u"0.00"_s}},
             std::pair{u"A5"_s, QStringList{u"MANI"_s, u"0.00"_s, u"1.00"_s, u"-1.00"_s, u"-4.00"_s}},
         })
        EXPECT_EQ(row(t, codigo, 6), QStringList{codigo} + cells) << all.toStdString();
    // Agency 01 has no movement of either article, so both are missing as long as zeros are not
    // asked for.
    EXPECT_FALSE(t.contains(u"REFRESCO"_s)) << "not in the balance view";
    EXPECT_FALSE(t.contains(u"JABON"_s)) << "another agency's stock";
    // The totals add every listed row, negative ones included: value 10 - 9 + 0 - 4 + 2.
    EXPECT_EQ(row(t, u"TOTALES"_s, 5), (QStringList{u"TOTALES"_s, u"11.00"_s, u"9.00"_s, u"2.00"_s, u"-1.00"_s}))
        << all.toStdString();

    // A second print shows its rows in the same preview.
    const QStringList z = print(w, true, false);
    // The pointer is unchanged and the lines read through it are the new ones, so the preview was
    // refilled in place.
    ASSERT_EQ(w.report(), r.data());
    EXPECT_EQ(test::printedLines(r), z);
    EXPECT_EQ(row(z, u"A4"_s, 6), (QStringList{u"A4"_s, u"REFRESCO"_s, u"0.00"_s, u"0.00"_s, u"0.00"_s, u"0.00"_s}))
        << z.join(u'|').toStdString();
    EXPECT_EQ(row(z, u"A3"_s, 2), (QStringList{u"A3"_s, u"PAPAS"_s}));
    // Its stock in agency 02 neither shows here nor adds a second row.
    EXPECT_EQ(z.count(u"JABON"_s), 1) << "listed with zeros here";
    // The articles added with zeros leave the totals as they were.
    EXPECT_EQ(row(z, u"TOTALES"_s, 5), row(t, u"TOTALES"_s, 5));
}

TEST_F(Inventario, TheSummaryValuesPositiveBalancesOfExistingDepartments)
{
    auto &w = open();
    // Both passes expect the same figures: the box for zeros makes no difference to the summary.
    for (const bool ceros : {false, true}) {
        const QStringList t = print(w, ceros, true);
        QPointer<receivables_reports::ReceivableReport> r = w.report();
        ASSERT_TRUE(r);
        EXPECT_EQ(r->preview()->windowTitle(), u"Reporte de Inventario resumido"_s);
        EXPECT_EQ(r->layout().orientation, QPageLayout::Portrait);
        EXPECT_TRUE(w.isEnabled());
        // Only D1, only A1's 4 x 2.50; D2 (zero and negative) and DX (no department) absent.
        EXPECT_EQ(row(t, u"D1"_s, 4), (QStringList{u"D1"_s, u"BEBIDAS"_s, u"10.00"_s, u"10.00"_s}))
            << t.join(u'|').toStdString();
        // A2's -9.00 must be left out rather than netted, which would bring D1 down to 1.00. D3
        // has stock only in agency 02.
        for (const QString &s : {u"D2"_s, u"SNACKS"_s, u"DX"_s, u"D3"_s, u"(9.00)"_s})
            EXPECT_FALSE(t.contains(s)) << s.toStdString();
        // Closed so that the next pass does not start with this preview still open.
        test::closeReport(r);
    }
}

TEST_F(Inventario, AnEmptyViewShowsTheHeadingsAndTheCostIsTodays)
{
    // Switches the context before the window opens. Deleting the one line SetUp gave this agency
    // then leaves its view empty.
    core::LoadAgency(ctx(), db, u"02"_s);
    exec("DELETE FROM MOV02B");
    auto &w = open();
    QStringList t = print(w, false, false);
    ASSERT_TRUE(w.report());
    EXPECT_TRUE(t.contains(u"OCCIDENTE"_s));
    EXPECT_FALSE(t.contains(u"A1"_s));
    // The report still prints its heading and a total of zero instead of refusing.
    EXPECT_EQ(row(t, u"TOTALES"_s, 2), (QStringList{u"TOTALES"_s, u"0.00"_s}));
    // The cost of the moment of printing; a null cost values at 0.
    line("A7", "C", 3, "MOV02B");
    // SetUp gave A7 a cost of 6, which would make 18.00. The new cost gives 3 x 7 = 21.00, so the
    // cost is read when printing and not when the movement was written.
    exec("UPDATE ARTICULOS SET PRECOSTO = 7 WHERE CODIGO = 'A7'");
    // Index 5 is the value cell. value() gives an empty string if the row is missing, so the check
    // fails without a crash.
    EXPECT_EQ(row(print(w, false, false), u"A7"_s, 6).value(5), u"21.00"_s);
    exec("UPDATE ARTICULOS SET PRECOSTO = NULL WHERE CODIGO = 'A7'");
    EXPECT_EQ(row(print(w, false, false), u"A7"_s, 6).value(5), u"0.00"_s);
}

TEST_F(Inventario, ThePdfReadsBackTheRowsAndTotals)
{
    auto &w = open();
    print(w, false, false);
    ASSERT_TRUE(w.report());
    // Written to the test database's own folder.
    const QString pdf = QDir(tdb->folder()).filePath(u"inventario.pdf"_s);
    ASSERT_TRUE(w.report()->preview()->savePdf(pdf));
    QProcess p;
    // Needs the pdftotext program on the machine. With -layout the cells of a row stay on one text
    // line, and the final dash sends the text to standard output.
    p.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    ASSERT_TRUE(p.waitForFinished(tv::test::kProgramWaitMs));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // The gaps between columns vary in width, so the pattern accepts one or more spaces and fixes
    // just the order of the cells.
    EXPECT_TRUE(text.contains(QRegularExpression(u"A2 +JUGO NARANJA +1\\.00 +4\\.00 +-3\\.00 +-9\\.00"_s)))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(u"TOTALES +11\\.00 +9\\.00 +2\\.00 +-1\\.00"_s)))
        << text.toStdString();
}

TEST_F(Inventario, TheMenuOpensTheWindowAndTheHeadingsFit)
{
    test::ExpectMenuOpens({{"mnReportes(5)", "frmInv"}});
    // Covers both layouts, the list per article and the summary; a failure names the layout and
    // the headings cut.
    for (const reports::Layout &l : {inventory_reports::InvLayout(), inventory_reports::InvResLayout()})
        EXPECT_TRUE(reports::HeadingsCut(l).isEmpty())
            << l.name.toStdString() << ": " << reports::HeadingsCut(l).join(u", "_s).toStdString();
}

}  // namespace
