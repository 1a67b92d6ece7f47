/*
 * Follows the transaction log from SQL_LOGS to paper: the query that selects rows, the window that
 * asks for area and dates, the report with its preview, and the print job. Expected dates rest on
 * a current time of 16 March 2026, 10:30, which is in force once WorkTest::SetUp has run. The
 * window and its report delete themselves after closing, so tests hold them in QPointer and run
 * the pending deletions before checking for null.
 */
#include "core/bitacora.h"
#include "core/workcontext.h"
#include "platform/printing/printer.h"
#include "platform/printing/spooler.h"
#include "platform/reports/preview.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/messages.h"
#include "tests/support/printqueues.h"
#include "tests/support/testdb.h"
#include "tests/support/widgets.h"
#include "tests/support/worktest.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QPointer>

using namespace tv;
using namespace tv::core;
using namespace tv::test;

// Lets GoogleTest print a QString as readable text when a check fails. It is found by
// argument-dependent lookup, so it must stay in the global namespace, where QString lives.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {
class BitacoraTest : public WorkTest {
protected:
    void SetUp() override
    {
        WorkTest::SetUp();
        // The company name heads the report and the user code appears in each page footer.
        ctx().CorporateName = QStringLiteral("DISTRIBUIDORA DE PRUEBA, S.A.");
        ctx().SessionUserCode = QStringLiteral("ana");
    }
    // Rows are logged by "luis" while the session belongs to "ana", so the user column and the
    // page footer can't be mistaken for each other. Values are bound by position: the add calls
    // must keep the order of the column list.
    void log(const QString &ref1, const QString &ref2, const QDateTime &when, const QString &isql)
    {
        db.prepare(QStringLiteral("INSERT INTO SQL_LOGS (REF1, REF2, USUARIO, FECHA, ISQL) VALUES (?, ?, ?, ?, ?)"))
            .add(ref1)
            .add(ref2)
            .add(QStringLiteral("luis"))
            .add(when)
            .add(isql)
            .exec();
    }
    static QDateTime at(int month, int day, int h, int m, int s = 0)
    {
        return QDateTime(QDate(2026, month, day), QTime(h, m, s));
    }
};

// Pages count from 0 here, although the printed page numbers start at 1.
QStringList pageTexts(const reports::Report &r, int page) { return r.output()->page(page).textLines(); }
}  // namespace

// Both days count in full: 23:59:30 on the 16th is in, midnight of the 17th is out. D1 lies within
// the dates but belongs to another area. C0003 was inserted after C0002 and still comes first,
// since rows are ordered by date.
TEST_F(BitacoraTest, ProcedureTakesWholeDaysOfOneArea)
{
    log(QStringLiteral("CHEPOS"), QStringLiteral("C0001"), at(2, 28, 23, 59), QStringLiteral("antes"));
    log(QStringLiteral("CHEPOS"), QStringLiteral("C0002"), at(3, 16, 23, 59, 30), QStringLiteral("ultimo dia, tarde"));
    log(QStringLiteral("CHEPOS"), QStringLiteral("C0003"), at(3, 1, 8, 0), QStringLiteral("primer dia"));
    log(QStringLiteral("CHEPOS"), QStringLiteral("C0004"), at(3, 17, 0, 0), QStringLiteral("despues"));
    log(QStringLiteral("DEPOSITOS"), QStringLiteral("D1"), at(3, 10, 12, 0), QStringLiteral("otra area"));

    const reports::RowSet r = kavGetLogs(db, QDate(2026, 3, 1), QDate(2026, 3, 16), QStringLiteral("CHEPOS"));
    EXPECT_EQ(r.columns(), (QStringList{"FECHA", "REF2", "USUARIO", "ISQL", "REPORTDATE"}));
    ASSERT_EQ(r.rowCount(), 2);
    EXPECT_EQ(r.value(0, QStringLiteral("REF2")).toString(), QStringLiteral("C0003"));
    EXPECT_EQ(r.value(1, QStringLiteral("ISQL")).toString(), QStringLiteral("ultimo dia, tarde"));
    EXPECT_EQ(r.value(1, QStringLiteral("FECHA")).toDateTime(), at(3, 16, 23, 59, 30));
    // REPORTDATE is the time of the run, not of the entry, which was logged on 1 March at 08:00.
    EXPECT_EQ(r.value(0, QStringLiteral("REPORTDATE")).toDateTime(), at(3, 16, 10, 30));
    // A first day after the last is sent as it is and finds nothing.
    EXPECT_EQ(kavGetLogs(db, QDate(2026, 3, 16), QDate(2026, 3, 1), QStringLiteral("CHEPOS")).rowCount(), 0);
}

TEST_F(BitacoraTest, ReportFromTheWindow)
{
    // The afternoon hour matters: 15:04:05 must be printed as 03:04:05 PM.
    log(QStringLiteral("DEPOSITOS"), QStringLiteral("BOLETA 77"), at(3, 10, 15, 4, 5),
        QStringLiteral("DELETE FROM CXC_DEPOSITOS_ENC WHERE NUMERO = 77"));
    log(QStringLiteral("CHEPOS"), QStringLiteral("C0001"), at(3, 11, 9, 0),
        QStringLiteral("EL USUARIO ELIMINO EL CHEQUE 5"));
    QString longText;
    // Forty words of eight characters, less the last blank, make 319 characters, too many for one
    // line of the column.
    for (int i = 0; i < 40; ++i) longText += QStringLiteral("PALABRA ");
    log(QStringLiteral("DEPOSITOS"), QStringLiteral("BOLETA 78"), at(3, 12, 8, 0), longText.trimmed());
    // Brings the deposits to 72 rows, enough to spill onto a second page. The remainder keeps the
    // minutes valid: row 60 starts again at minute 0.
    for (int i = 0; i < 70; ++i)
        log(QStringLiteral("DEPOSITOS"), QStringLiteral("B%1").arg(i), at(3, 13, 8, i % 60), QStringLiteral("fila"));

    QWidget menu;
    // Shown first, so that being hidden by OpenBitacora and coming back when the window closes can
    // both be observed.
    menu.show();
    QPointer<frmBitacora> w = OpenBitacora(&menu);
    EXPECT_FALSE(menu.isVisible());
    EXPECT_EQ(w->objectName(), QStringLiteral("frmBitacora"));
    // The range offered runs from the first of the current month to today.
    EXPECT_EQ(control<ui::DatePicker>(w, QStringLiteral("fInicial"))->date(), QDate(2026, 3, 1));
    EXPECT_EQ(control<ui::DatePicker>(w, QStringLiteral("fFinal"))->date(), QDate(2026, 3, 16));
    EXPECT_EQ(control<ui::DatePicker>(w, QStringLiteral("fInicial"))->text(), QStringLiteral("01-Mar-2026"));
    auto *kind = control<QComboBox>(w, QStringLiteral("cbTran"));
    ASSERT_EQ(kind->count(), 2);
    EXPECT_EQ(kind->currentText(), QStringLiteral("1.- CHEQUES POSTFECHADOS"));
    kind->setCurrentIndex(1);

    click(w, QStringLiteral("btImprimir"));
    QPointer<drBitacora> r = w->report();
    ASSERT_TRUE(r);
    EXPECT_FALSE(w->isEnabled()) << "disabled until the run ends";
    // The run ends in the event loop, not inside the click. Without this call the window would
    // still be disabled and the preview not yet there.
    QCoreApplication::processEvents();
    EXPECT_TRUE(w->isEnabled());
    ASSERT_TRUE(r->preview() && r->preview()->isVisible());
    EXPECT_EQ(r->preview()->windowTitle(), QStringLiteral("Bitacora de Transacciones"));

    // Kept in a local because p1 below refers into it.
    const print::Document doc = r->output()->document();
    ASSERT_EQ(doc.pageCount(), 2);
    const print::Page &p1 = doc.pages[0];
    const print::TextItem *company = p1.findText(QStringLiteral("DISTRIBUIDORA DE PRUEBA, S.A."));
    ASSERT_TRUE(company);
    EXPECT_NEAR(company->x, 1.27, 1e-9) << "half-inch margins";
    EXPECT_NEAR(company->y, 1.27, 1e-9);
    EXPECT_TRUE(p1.findText(QStringLiteral("TRANSACCION: 2.- DEPOSITOS")));
    EXPECT_TRUE(p1.findText(QStringLiteral("DEL: 01-Mar-2026  AL: 16-Mar-2026")));
    // Skips the four lines of the report header; the next eight are the four captions and the four
    // cells of the first row.
    EXPECT_EQ(pageTexts(*r, 0).mid(4, 8),
              (QStringList{"FECHA", "REFERENCIA", "USUARIO", "BITACORA", "10-Mar-2026  03:04:05  PM", "BOLETA 77",
                           "luis", "DELETE FROM CXC_DEPOSITOS_ENC WHERE NUMERO = 77"}));
    EXPECT_FALSE(p1.findTextContaining(QStringLiteral("CHEQUE 5"))) << "only the chosen area";
    const print::TextItem *wrapped = p1.findText(longText.trimmed());
    ASSERT_TRUE(wrapped);
    // A twip is 1/1440 inch, so 500 twips are about 0.88 cm.
    EXPECT_GT(wrapped->height, print::twipsToCm(500)) << "a long statement wraps and its row grows";
    // Page footer: run time, user, page n of m.
    for (int page = 0; page < 2; ++page) {
        const QStringList t = pageTexts(*r, page);
        EXPECT_TRUE(t.contains(QStringLiteral("16-Mar-2026   10:30:00")));
        EXPECT_TRUE(t.contains(QStringLiteral("ana")));
        // Label, number, "DE:" and total are separate neighbouring texts, so finding the label is
        // enough to locate the other three.
        const int at = int(t.indexOf(QStringLiteral("PAGINA:")));
        ASSERT_GE(at, 0);
        EXPECT_EQ(t.mid(at, 4), (QStringList{"PAGINA:", QString::number(page + 1), "DE:", "2"}));
    }
    // The second page repeats the column captions, not the report header.
    EXPECT_EQ(pageTexts(*r, 1).first(), QStringLiteral("FECHA"));

    r->preview()->close();
    // Closing only schedules the deletion, and an ordinary processEvents would not carry it out
    // here. Asking for DeferredDelete events by type runs it now, and the QPointer turns null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(r.isNull());
    click(w, QStringLiteral("btRegresar"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull()) << "unloaded on close";
    EXPECT_TRUE(menu.isVisible());
}

TEST_F(BitacoraTest, DatabaseErrorIsShownAndTheWindowStaysUsable)
{
    // With the table gone the query fails when the report is run. One message must appear, no
    // report may remain, and the window must be enabled again for another try.
    db.exec(QStringLiteral("DROP TABLE SQL_LOGS"));
    QPointer<frmBitacora> w = OpenBitacora(nullptr);
    click(w, QStringLiteral("btImprimir"));
    EXPECT_EQ(ui::Messages::texts(), QStringList{"ERROR EN LA BASE DE DATOS"});
    EXPECT_TRUE(w->isEnabled());
    EXPECT_FALSE(w->report());
    w->close();
}

using BitacoraPrinting = PrintQueueTest<BitacoraTest>;

// The first btImprimir belongs to the window and builds the preview; the second belongs to the
// preview and sends the job. That job must go to the queue selected earlier.
TEST_F(BitacoraPrinting, ThePreviewPrintsEveryPageOnThePrinterChosenBefore)
{
    log(QStringLiteral("DEPOSITOS"), QStringLiteral("BOLETA 77"), at(3, 10, 15, 4, 5),
        QStringLiteral("BORRADO DEL DEPOSITO 77"));
    for (int i = 0; i < 70; ++i)
        log(QStringLiteral("DEPOSITOS"), QStringLiteral("B%1").arg(i), at(3, 13, 8, i % 60), QStringLiteral("fila"));
    // The selection is made on a temporary Printer and still has to hold for the later job, so it
    // is kept outside that object.
    ASSERT_TRUE(print::Printer().SelectPrinterByDeviceName(PrintQueues::kInvoiceQueue))
        << "as an invoice printed before leaves it";
    QPointer<frmBitacora> w = OpenBitacora(nullptr);
    control<QComboBox>(w, QStringLiteral("cbTran"))->setCurrentIndex(1);
    click(w, QStringLiteral("btImprimir"));
    ASSERT_TRUE(w->report() && w->report()->preview());
    click(w->report()->preview(), QStringLiteral("btImprimir"));

    const auto job = queues->printed(QStringLiteral("Bitacora de Transacciones"));
    ASSERT_TRUE(job);
    EXPECT_EQ(job->queue, PrintQueues::kInvoiceQueue);
    ASSERT_EQ(job->pageCount(), 2);
    // The job's text has single blanks where the page has two, as between the dates, hence the
    // different spelling from the preview test. "B69" is the last row logged, so finding it shows
    // that the end of the list was printed too.
    const QString text = job->text();
    for (const char *t : {"Bitacora de Transacciones", "TRANSACCION: 2.- DEPOSITOS", "DEL: 01-Mar-2026 AL: 16-Mar-2026",
                          "BOLETA 77", "BORRADO DEL DEPOSITO 77", "B69", "16-Mar-2026 10:30:00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t;
    EXPECT_EQ(text.count(QStringLiteral("REFERENCIA")), 2) << "the column captions head both pages";
    w->report()->preview()->close();
    w->close();
}
