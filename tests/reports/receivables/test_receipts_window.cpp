// The receipts report window: the summary (kavGetRecibos) and the detailed
// list of the receipts of one currency and one day, each receipt with the
// documents it paid.
#include "platform/db/clock.h"
#include "platform/format/format.h"
#include "platform/reports/preview.h"
#include "reports/receivables/movtip.h"
#include "reports/receivables/movtip_window.h"
#include "reports/receivables/receipts_window.h"
#include "tests/reports/receivables/movtip_fixture.h"
#include "tests/support/widgets.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>

using namespace tv;
using namespace Qt::StringLiterals;
namespace rr = tv::receivables_reports;

namespace {

// Adds to the base fixture's data receipts on both sides of the filter for 10 March in Q. The two
// amounts given to doc() are the value and the open balance, so RC 1 with 100 and 20 has 80 paid.
// The 999 amounts belong to documents that must stay out and would upset the totals if one slipped
// in.
class ReceiptsWindow : public test::MovTipFixture {
protected:
    void SetUp() override
    {
        MovTipFixture::SetUp();
        exec("INSERT INTO CXC_TRANSACCIONES(CODIGO, DESCRIPCION, TIPO, MONEDA, TIPO2, SERIE) "
             "VALUES('RD', 'RECIBO US', 'A', 'USDOL', 'R', 'D')");
        // The receipts of 10 March: RC-1 paid two invoices, RC-2 nothing yet.
        doc("RC", 1, QDateTime({2026, 3, 10}, {0, 0}), 100, 20);
        doc("RC", 2, QDateTime({2026, 3, 10}, {23, 59}), 50, 50, "002");
        doc("RC", 3, QDateTime({2026, 3, 10}, {23, 59, 30}), 999, 999);  // after 23:59
        doc("RC", 4, QDateTime({2026, 3, 9}, {23, 59}), 999, 999);       // the day before
        doc("RD", 5, QDateTime({2026, 3, 10}, {9, 0}), 999, 999);        // another currency
        doc("FC", 6, QDateTime({2026, 3, 10}, {9, 0}), 999, 999);        // no receipt
        // 50 + 30 gives the 80 that RC 1 has applied. The applications of RC 3 and RD 5 hang from
        // excluded receipts, so the detailed list must not show them.
        apply("RC", 1, "FC", 10, 50);
        apply("RC", 1, "FC", 11, 30);
        apply("RC", 3, "FC", 12, 999);
        apply("RD", 5, "FC", 13, 999);
        // The movements window is created only when something asks for it.
        core::RegisterWindow(u"frCxc_MovTip"_s, [this] {
            // Counts creations, so a test can tell that printing the shared layout did not load
            // this window.
            ++movTipLoads_;
            return new rr::frCxc_MovTip;
        });
    }
    rr::frmCXC_RecibosRe &openWindow()
    {
        // The clock is frozen before the window is created, because the window takes its starting
        // dates from it; the day is the one the seeded receipts are on.
        Clock::freeze(QDateTime({2026, 3, 10}, {9, 0}));
        auto &w = test::openRegistered<rr::frmCXC_RecibosRe>("frmCXC_RecibosRe");
        EXPECT_EQ(w.mDel->date(), QDate(2026, 3, 10));
        EXPECT_EQ(w.mAl->date(), QDate(2026, 3, 10));
        EXPECT_EQ(w.tMoneda->currentText(), u"Q    -Quetzal"_s);
        EXPECT_EQ(w.tTipo->currentText(), u"R - Resumido"_s);
        return w;
    }
    static QString rangeLine()
    {
        const QString day = fmt::ShortDateText({2026, 3, 10});
        return u"DEL: "_s + day + u"  AL: "_s + day + u"  MONEDA: Q    -Quetzal"_s;
    }
    int movTipLoads_ = 0;
};

TEST_F(ReceiptsWindow, SummaryListsTheDaysReceiptsOfTheCurrency)
{
    auto &w = openWindow();
    w.btImprimir->click();
    // A QPointer, because closing the preview deletes the report and a plain pointer would be left
    // dangling.
    QPointer<rr::ReceivableReport> r = w.report();
    ASSERT_TRUE(qobject_cast<rr::drCXC_RecibosRes *>(r.data()));
    EXPECT_FALSE(w.isEnabled());
    EXPECT_EQ(r->Controls(u"lTitulo"_s).caption, rangeLine());
    const QStringList lines = test::bandRows(r);
    EXPECT_EQ(lines.first(), u"DISTRIBUIDORA TRALVIO"_s);
    EXPECT_TRUE(lines.contains(u"RC|A|1|10-Mar-2026|001|BETA|100.00|80.00|20.00"_s)) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(u"RC|A|2|10-Mar-2026|002|ALFA|50.00|0.00|50.00"_s));
    // 100 + 50, 80 + 0 and 20 + 50: the two listed receipts and nothing of the 999 ones.
    EXPECT_TRUE(lines.contains(u"150.00|80.00|70.00"_s));
    EXPECT_EQ(lines.filter(QRegularExpression(u"\\|ana$"_s)).size(), 1);
    r->preview()->close();
    // The test runs no event loop here, so the deletions that closing posts are delivered by hand
    // before the window is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isEnabled());
}

TEST_F(ReceiptsWindow, DetailedListsWhatEachReceiptPaidAndReadsBackFromPdf)
{
    auto &w = openWindow();
    w.tTipo->setCurrentIndex(1);
    w.btImprimir->click();
    QPointer<rr::ReceivableReport> r = w.report();
    ASSERT_TRUE(qobject_cast<rr::drCxc_MovTipDet *>(r.data()));
    EXPECT_FALSE(w.isEnabled());
    EXPECT_EQ(r->Controls(u"lNomCom"_s).caption, u"DISTRIBUIDORA TRALVIO"_s);
    EXPECT_EQ(r->Controls(u"lTitulo"_s).caption, rangeLine());
    // RC 2 has paid nothing and still gets its heading and a zero total. The closing lines are 100
    // + 50 received, 80 applied and 150 - 80 = 70.
    const QStringList expected{
        u"A|1|10-Mar-2026|001|BETA"_s,
        u"Transaccion|Numero|Abono"_s,
        u"FC|FACTURA|10|50.00"_s,
        u"FC|FACTURA|11|30.00"_s,
        u"TOTAL:|80.00"_s,
        u"A|2|10-Mar-2026|002|ALFA"_s,
        u"Transaccion|Numero|Abono"_s,
        u"TOTAL:|0.00"_s,
        u"TOTAL INGRESADO:|150.00"_s,
        u"TOTAL ABONADO:|80.00"_s,
        u"DIFERENCIA:|70.00"_s,
    };
    const QStringList lines = test::bandRows(r);
    const qsizetype first = lines.indexOf(expected.first());
    ASSERT_GE(first, 0) << lines.join(u'\n').toStdString();
    // The slice starts at the first receipt and must match line for line, so an extra or missing
    // band in between fails too.
    EXPECT_EQ(lines.mid(first, expected.size()), expected) << lines.join(u'\n').toStdString();

    const QString pdf = QDir(tdb->folder()).filePath(u"recibos.pdf"_s);
    ASSERT_TRUE(r->preview()->savePdf(pdf));
    QProcess p;
    // With -layout the columns of a row stay on one text line, and the dash sends the text to
    // standard output. The patterns allow one or more blanks because the spacing follows the page.
    p.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    ASSERT_TRUE(p.waitForFinished(tv::test::kProgramWaitMs));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    for (const char *pattern : {"A +1 +10-Mar-2026 +001 +BETA", "FC +FACTURA +11 +30\\.00", "TOTAL: +80\\.00",
                                "TOTAL INGRESADO: +150\\.00", "DIFERENCIA: +70\\.00", "PAGINA +1 +DE +1"})
        EXPECT_TRUE(text.contains(QRegularExpression(QString::fromLatin1(pattern)))) << pattern << "\n"
                                                                                     << text.toStdString();

    r->preview()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isEnabled());
    EXPECT_FALSE(core::DEMain().isOpen(rr::kMovTipDetCommand));
    EXPECT_EQ(movTipLoads_, 0);  // the other window that shows the layout is left alone
}

TEST_F(ReceiptsWindow, ClosingTheLayoutDoesNotBringBackAClosedWindow)
{
    auto &w = openWindow();
    w.tTipo->setCurrentIndex(1);
    w.btImprimir->click();
    QPointer<rr::ReceivableReport> r = w.report();
    ASSERT_TRUE(r);
    // Closing the window first leaves the report open; when that closes later it must not show its
    // window again. The window object outlives its closing, so it can still be asked.
    w.close();
    r->preview()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(movTipLoads_, 0);
}

}  // namespace
