// The receivable movements by type: the documents of a type in a range of
// days (plain list) and the applications each made (detailed list), the
// window frCxc_MovTip and both layouts.
#include "core/codecombo.h"
#include "platform/db/clock.h"
#include "platform/format/format.h"
#include "platform/reports/headingfit.h"
#include "platform/reports/preview.h"
#include "reports/receivables/movtip.h"
#include "reports/receivables/movtip_window.h"
#include "reports/receivables/register.h"
#include "tests/reports/receivables/movtip_fixture.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace tv;
using namespace Qt::StringLiterals;
namespace rr = tv::receivables_reports;
using tv::core::ctx;
using tv::test::bandRows;

namespace {

// Adds two movement types to those of the base fixture, one that the window must list and one that
// it must leave out. The tests work at two levels: some call MovTipRows() or the layout functions
// directly, while others go through openWindow(), pick() and the print button and then read the
// printed bands.
class MovTip : public test::MovTipFixture {
protected:
    void SetUp() override
    {
        MovTipFixture::SetUp();
        exec("INSERT INTO CXC_TRANSACCIONES(CODIGO, DESCRIPCION, TIPO, CONDICION, SERIE) "
             "VALUES('NB', 'NOTA AUTOMATICA', 'A', 'A', 'N')");
        exec("INSERT INTO CXC_TRANSACCIONES(CODIGO, DESCRIPCION, TIPO, CONDICION, SERIE) "
             "VALUES('005', 'ABC', 'C', 'M', 'C')");
    }
    // Sets all of March 2026 but leaves the type unpicked, so a test that needs one must call
    // pick() before printing.
    rr::frCxc_MovTip &openWindow()
    {
        auto &w = test::openRegistered<rr::frCxc_MovTip>("frCxc_MovTip");
        w.mDel->setDate({2026, 3, 1});
        w.mAl->setDate({2026, 3, 31});
        return w;
    }
    // Changing the index from code does not emit activated(), which Qt reserves for a choice by
    // the user, so the signal is sent by hand to run the window's reaction to a pick. A failed
    // ASSERT leaves only this helper, and the calling test carries on.
    static void pick(rr::frCxc_MovTip &w, const QString &code)
    {
        const int row = w.Cxc_Transaccion->findData(code);
        ASSERT_GE(row, 0) << code.toStdString();
        w.Cxc_Transaccion->setCurrentIndex(row);
        Q_EMIT w.Cxc_Transaccion->activated(row);
    }
};

// Keeps the order of the rows, so comparing the result checks the sorting as well as the
// selection.
QStringList numbers(const reports::RowSet &rows)
{
    QStringList out;
    for (int r = 0; r < rows.rowCount(); ++r) out << rows.value(r, u"NUMERO"_s).toString();
    return out;
}

TEST_F(MovTip, PlainListSelectsTheTypeTheDaysAndTheBalance)
{
    // The last two arguments are valor and saldo. A saldo of 0.01 is the smallest that still
    // counts as a balance, while documents 2 and 5, with 0 and -5, must drop out once the balance
    // is asked for.
    doc("FC", 1, QDateTime({2026, 3, 1}, {0, 0}), 100, 0.01);
    doc("FC", 2, QDateTime({2026, 3, 31}, {23, 59}), 100, 0);
    doc("FC", 3, QDateTime({2026, 3, 31}, {23, 59, 30}), 100, 100);  // after 23:59 of the last day
    doc("FC", 4, QDateTime({2026, 2, 28}, {23, 59}), 100, 100);      // the day before
    doc("FC", 5, QDateTime({2026, 3, 10}, {8, 0}), 100, -5);
    // Shares its date and time with document 1 but is inserted after the later ones, so the
    // expected 1, 6, 5, 2 holds only if the rows are sorted by date first and by number within it.
    doc("FC", 6, QDateTime({2026, 3, 1}, {0, 0}), 100, 60);
    doc("RC", 7, QDateTime({2026, 3, 10}, {8, 0}), 100, 100);  // another type
    struct Case {
        const char *why;
        const char *type;
        QDate from, to;
        bool withBalance;
        QStringList expected;
    };
    const Case cases[] = {
        {"every document of the days, by date then number",
         "FC",
         {2026, 3, 1},
         {2026, 3, 31},
         false,
         {u"1"_s, u"6"_s, u"5"_s, u"2"_s}},
        {"with a balance: 0.01 in, zero and negative out", "FC", {2026, 3, 1}, {2026, 3, 31}, true, {u"1"_s, u"6"_s}},
        {"a code typed with trailing blanks", "FC   ", {2026, 3, 10}, {2026, 3, 10}, false, {u"5"_s}},
        {"no type picked", "", {2026, 3, 1}, {2026, 3, 31}, false, {}},
        {"first day after the last", "FC", {2026, 3, 31}, {2026, 3, 1}, false, {}},
    };
    // The reasons are printed with a failure, which tells the cases apart, and EXPECT lets the
    // remaining cases run after one has failed.
    for (const Case &c : cases)
        EXPECT_EQ(numbers(rr::MovTipRows(db, QString::fromLatin1(c.type), c.from, c.to, c.withBalance)), c.expected)
            << c.why;
}

TEST_F(MovTip, WindowListsTheUsersTypesAndPicksNone)
{
    // The clock must be frozen before the window opens, because both date boxes start on the
    // current day.
    Clock::freeze(QDateTime({2026, 12, 10}, {9, 0}));
    auto &w = test::openRegistered<rr::frCxc_MovTip>("frCxc_MovTip");
    QStringList entries, keys;
    for (int i = 0; i < w.Cxc_Transaccion->count(); ++i) {
        entries << w.Cxc_Transaccion->itemText(i);
        keys << w.Cxc_Transaccion->key(i);
    }
    // NB is in the table but not in the list. The entries come out by code although NB and 005
    // were inserted last, and each shows its code joined to its description.
    EXPECT_EQ(entries, (QStringList{u"005-ABC"_s, u"FC-FACTURA"_s, u"RC-RECIBO"_s}));
    EXPECT_EQ(keys, (QStringList{u"005"_s, u"FC"_s, u"RC"_s}));
    // Nothing is preselected and Tag is empty, so printing straight away runs without a type; the
    // next test covers that.
    EXPECT_EQ(w.Cxc_Transaccion->currentIndex(), -1);
    EXPECT_TRUE(w.Cxc_Transaccion->Tag.isEmpty());
    EXPECT_EQ(w.mDel->date(), QDate(2026, 12, 10));
    EXPECT_EQ(w.mAl->date(), QDate(2026, 12, 10));
    EXPECT_TRUE(w.oFecha->isChecked());
    EXPECT_FALSE(w.oCorre->isChecked());
    EXPECT_TRUE(w.fxTipo->isEnabled());
    EXPECT_TRUE(w.cInicial->text().isEmpty());
    // Typed key by key so that the box can refuse characters: the letter and the dash are dropped
    // and 123 remains.
    QTest::keyClicks(w.cInicial, u"12a-3"_s);
    EXPECT_EQ(w.cInicial->text(), u"123"_s);
}

TEST_F(MovTip, PrintingBeforeATypeIsPicked)
{
    // This document lies within the days, so the empty results below come from the missing type
    // and not from an empty table.
    doc("FC", 1, QDateTime({2026, 3, 10}, {}), 100, 100);
    auto &w = openWindow();

    // The plain list refuses to print with no rows: it shows a message, creates no report and
    // leaves the window enabled.
    w.btImprimir->click();
    ASSERT_EQ(ui::Messages::shown().size(), 1);
    EXPECT_EQ(ui::Messages::shown()[0].text, u"No hay movimientos para reporte"_s);
    EXPECT_EQ(ui::Messages::shown()[0].title, u"Info"_s);
    EXPECT_EQ(ui::Messages::shown()[0].icon, ui::Icon::Information);
    EXPECT_FALSE(w.report());
    EXPECT_TRUE(w.isEnabled());

    // The detailed list behaves differently with the same empty selection: it opens a report that
    // holds just the zero totals, and the window is disabled while that report is shown.
    w.cDetallado->setChecked(true);
    w.btImprimir->click();
    ASSERT_TRUE(qobject_cast<rr::drCxc_MovTipDet *>(w.report()));
    EXPECT_FALSE(w.isEnabled());
    const QStringList lines = bandRows(w.report());
    EXPECT_TRUE(lines.contains(u"TOTAL INGRESADO:|0.00"_s)) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(u"TOTAL ABONADO:|0.00"_s));
    EXPECT_TRUE(lines.contains(u"DIFERENCIA:|0.00"_s));
    EXPECT_FALSE(lines.contains(u"TOTAL:|0.00"_s));  // no document, no block
}

TEST_F(MovTip, PlainListShowsTheDocumentsWithTotalsOnItsLastPage)
{
    // Enough documents for two pages; one with a zero balance left out by the box.
    for (int n = 1; n <= 70; ++n) doc("FC", n, QDateTime({2026, 3, 2}, {8, 0}), 10, n == 70 ? 0 : 4);
    ctx().AgencyName = u"AGENCIA CENTRAL"_s;
    int movTipLoads = 0;
    // Puts a counting factory under a similar window name, so that opening the wrong window would
    // show in the counter. The factory refers to a local variable and must not run after this test
    // has ended.
    core::RegisterWindow(u"frmMovTip"_s, [&movTipLoads] {
        ++movTipLoads;
        return new ui::Form(u"frmMovTip"_s);
    });
    auto &w = openWindow();
    pick(w, u"FC"_s);
    // Tag receives the bare code from the activated() that pick() emits; the list text FC-FACTURA
    // is used for the report's caption instead.
    EXPECT_EQ(w.Cxc_Transaccion->Tag, u"FC"_s);
    w.chkSaldo->setChecked(true);
    w.btImprimir->click();
    // QPointer turns null when the report is destroyed, which is how the test sees below that
    // closing the preview also frees it.
    QPointer<rr::ReceivableReport> r = w.report();
    ASSERT_TRUE(qobject_cast<rr::drCxc_MovTip *>(r.data()));
    EXPECT_FALSE(w.isEnabled());
    EXPECT_EQ(r->Controls(u"lTipo"_s).caption, u"FC-FACTURA"_s);
    EXPECT_EQ(r->Controls(u"lFechas"_s).caption,
              u"Del: "_s + fmt::ShortDateText({2026, 3, 1}) + u" Al: "_s + fmt::ShortDateText({2026, 3, 31}));

    const auto &doc = r->output()->document();
    // The loop and the last page checks index two pages, so a different count has to stop the test
    // here.
    ASSERT_EQ(doc.pages.size(), 2u);
    for (int p = 0; p < 2; ++p) {
        EXPECT_EQ(doc.pages[size_t(p)].setup.orientation, QPageLayout::Portrait);
        const QStringList lines = bandRows(r, p);
        EXPECT_EQ(lines.first(), u"AGENCIA CENTRAL"_s) << p;
        EXPECT_TRUE(lines.contains(u"Numero|Fecha|Codigo|Cliente|Valor|Abono|Saldo"_s)) << p;
        EXPECT_TRUE(lines.contains(u"PAGINA|"_s + QString::number(p + 1) + u"|DE|2"_s)) << p;
    }
    const QStringList last = bandRows(r, 1);
    EXPECT_TRUE(last.contains(u"69|02-Mar-26|001|BETA|10.00|6.00|4.00"_s)) << last.join(u'\n').toStdString();
    EXPECT_FALSE(last.contains(u"70|02-Mar-26|001|BETA|10.00|10.00|0.00"_s));
    // Sixty-nine documents remain: 69 x 10 = 690 valor, 69 x 6 = 414 abono and 69 x 4 = 276 saldo.
    // Had number 70 slipped in, the first two would read 700 and 424.
    EXPECT_TRUE(last.contains(u"  TOTALES:|690.00|414.00|276.00"_s));
    EXPECT_FALSE(bandRows(r, 0).contains(u"  TOTALES:|690.00|414.00|276.00"_s));

    r->preview()->close();
    // A deferred delete waits for an event loop, which the test does not run, so it is delivered
    // by hand; otherwise the report would still exist at the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(r);
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(movTipLoads, 0);  // the inventory movements window is never touched
}

TEST_F(MovTip, DetailedListShowsEachDocumentsApplications)
{
    doc("RC", 1, QDateTime({2026, 3, 5}, {}), 100, 20);
    doc("RC", 2, QDateTime({2026, 3, 6}, {}), 40, 0);                // balance 0: still listed
    doc("RC", 3, QDateTime({2026, 3, 31}, {23, 59, 30}), 999, 999);  // outside
    doc("FC", 4, QDateTime({2026, 3, 7}, {}), 999, 999);             // another type
    doc("RC", 5, QDateTime({2026, 3, 8}, {}), 25, 25, "002");        // paid nothing
    // The applied amounts agree with the documents: 50 + 30 = 80 is what RC 1 has used of its 100,
    // leaving the saldo of 20.
    apply("RC", 1, "FC", 10, 50);
    apply("RC", 1, "FC", 11, 30);
    apply("RC", 2, "FC", 12, 40);
    // Belongs to a document outside the days, as the next one belongs to another type. The amounts
    // of 999 would stand out in the totals if either were let in.
    apply("RC", 3, "FC", 13, 999);
    apply("FC", 4, "RC", 14, 999);
    ctx().AgencyName = u"AGENCIA CENTRAL"_s;
    auto &w = openWindow();
    pick(w, u"RC"_s);
    w.chkSaldo->setChecked(true);  // does not restrict the detailed list
    w.cDetallado->setChecked(true);
    w.btImprimir->click();
    QPointer<rr::ReceivableReport> r = w.report();
    ASSERT_TRUE(qobject_cast<rr::drCxc_MovTipDet *>(r.data()));
    EXPECT_EQ(r->Controls(u"lTitulo"_s).caption, u"DETALLE DE: RC-RECIBO    DEL: "_s + fmt::ShortDateText({2026, 3, 1})
                                                     + u" AL: "_s + fmt::ShortDateText({2026, 3, 31}));
    // The command stays open as long as the report is shown and must be closed again once the
    // report is gone, as the end of the test checks.
    EXPECT_TRUE(core::DEMain().isOpen(rr::kMovTipDetCommand));

    const QStringList lines = bandRows(r);
    // The totals add up over the three listed documents: 100 + 40 + 25 = 165 received, 80 + 40 + 0
    // = 120 applied, and 45 between them, which equals their saldos of 20, 0 and 25. RC 5 has no
    // applications but still prints its headings and a zero total.
    const QStringList expected{
        u"A|1|05-Mar-2026|001|BETA"_s,
        u"Transaccion|Numero|Abono"_s,
        u"FC|FACTURA|10|50.00"_s,
        u"FC|FACTURA|11|30.00"_s,
        u"TOTAL:|80.00"_s,
        u"A|2|06-Mar-2026|001|BETA"_s,
        u"Transaccion|Numero|Abono"_s,
        u"FC|FACTURA|12|40.00"_s,
        u"TOTAL:|40.00"_s,
        u"A|5|08-Mar-2026|002|ALFA"_s,
        u"Transaccion|Numero|Abono"_s,
        u"TOTAL:|0.00"_s,
        u"TOTAL INGRESADO:|165.00"_s,
        u"TOTAL ABONADO:|120.00"_s,
        u"DIFERENCIA:|45.00"_s,
    };
    const qsizetype first = lines.indexOf(expected.first());
    ASSERT_GE(first, 0) << lines.join(u'\n').toStdString();
    // Compares one unbroken run of lines, so an extra, missing or misplaced line anywhere between
    // the first document and the last total fails the test.
    EXPECT_EQ(lines.mid(first, expected.size()), expected) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.filter(u"AGENCIA CENTRAL"_s).size() == 1);

    r->preview()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isEnabled());
    EXPECT_FALSE(core::DEMain().isOpen(rr::kMovTipDetCommand));
}

TEST_F(MovTip, LayoutsKeepTheirSectionsAndHeadingsWhole)
{
    const reports::Layout plain = rr::MovTipLayout(), det = rr::MovTipDetLayout();
    EXPECT_EQ(plain.title, u"Reporte de Movimientos Por Tipo"_s);
    EXPECT_EQ(det.title, u"Detalle de Movimientos por Tipo"_s);
    for (const char *s : {"Cabecera", "Datos", "Totales"}) EXPECT_TRUE(plain.findSection(QString::fromLatin1(s))) << s;
    for (const char *s : {"ReportHeader", "PageHeader", "Cxc_Enc_Header", "Cxc_Det_Detail", "Cxc_Enc_Footer",
                          "PageFooter", "ReportFooter"})
        EXPECT_TRUE(det.findSection(QString::fromLatin1(s))) << s;
    // An empty list means that no heading is cut; otherwise its entries are printed with the
    // failure.
    EXPECT_TRUE(reports::HeadingsCut(plain).isEmpty()) << reports::HeadingsCut(plain).join(u", "_s).toStdString();
    EXPECT_TRUE(reports::HeadingsCut(det).isEmpty()) << reports::HeadingsCut(det).join(u", "_s).toStdString();
}

TEST_F(MovTip, MenuOpensBothWindows)
{
    // Each pair is a menu entry and the name of the window it has to open.
    test::ExpectMenuOpens({{"rptCxC(3)", "frCxc_MovTip"}, {"rptCxC(12)", "frmCXC_RecibosRe"}});
}

}  // namespace
