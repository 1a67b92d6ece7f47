// The clients with credit balance report: the rebuild of every client's
// balance from the chosen agency's open credit documents, the timer, and the
// clients and documents drDetMov prints.
#include "core/helpers.h"
#include "platform/db/clock.h"
#include "platform/reports/preview.h"
#include "reports/receivables/detmov.h"
#include "reports/receivables/detmov_window.h"
#include "tests/reports/receivables/historia_fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace tv;
using namespace Qt::StringLiterals;
using core::ctx;
using receivables_reports::frmDetMov;

namespace {

// Printing takes two steps: the button rebuilds CLIENTES.SALDO and starts Timer1, and the timer's
// handler then prints from the new balances. The tests call Timer1_Timer() themselves instead of
// waiting, which also lets them look at the state between the steps. The balance counts credit
// documents of every type, while the paper lists only some types, so the two figures for a client
// can differ.
class DetMov : public test::HistoryTest {
protected:
    void SetUp() override
    {
        HistoryTest::SetUp();
        // The starting balance of 999 matches no expected result, so a client still holding it was
        // not touched by the rebuild.
        for (const char *c : {"C1", "C2", "C3", "C4", "C5"})
            db.prepare(u"INSERT INTO CLIENTES(CODIGO, NOMBRE, SALDO) VALUES(?, ?, 999)"_s)
                .add(QString::fromLatin1(c))
                .add(QString(u"CLIENTE "_s + QString::fromLatin1(c)))
                .exec();
    }
    // `table` selects the agency, and `contcred` is 2 for credit and 1 for cash. The value is
    // fixed at 1000 and the paid part derived from it: an open 300 goes in as 1000, 700 and 300,
    // so `saldo` should not exceed 1000.
    void document(const char *table, const char *client, const char *tran, int numero, int contcred, double saldo,
                  const QDate &fecha = QDate(2026, 3, 1))
    {
        movement({client, tran, numero, contcred, QDateTime(fecha, QTime(0, 0)), 1000, 1000 - saldo, saldo}, table);
    }
    // C1 owes 300 on an invoice, 0.50 on a credit note of type 003 (listed,
    // too small to count) and 200 on another type (counted, not listed); C2's
    // only invoice holds 1.00; C3 owes on another type only; C4 owes in cash
    // here and on credit in the other agency; X9 is no client.
    void typicalDocuments()
    {
        // For C1 the balance becomes 300 + 10 + 200 = 510, but the paper shows 10 + 0.50 + 300 =
        // 310.50.
        document("MOV01A", "C1", "002", 5, 2, 300);
        // A lower number with a later date, inserted second, so that order by number can be told
        // from order by date or by insertion.
        document("MOV01A", "C1", "002", 3, 2, 10, QDate(2026, 3, 4));
        document("MOV01A", "C1", "003", 4, 2, 0.5);
        document("MOV01A", "C1", "007", 7, 2, 200);
        document("MOV01A", "C2", "002", 8, 2, 1);
        document("MOV01A", "C3", "005", 9, 2, 50);
        document("MOV01A", "C4", "002", 10, 1, 100);
        document("MOV02A", "C4", "002", 10, 2, 700);
        document("MOV01A", "X9", "002", 11, 2, 80);
    }
    // Returns all clients, so comparing the whole map also shows that the rebuild added no client
    // for X9.
    QMap<QString, Money> balances()
    {
        QMap<QString, Money> out;
        db::Query q = db.prepare(u"SELECT CODIGO, SALDO FROM CLIENTES"_s);
        q.exec();
        while (q.next()) out[q.trimmed(u"CODIGO"_s)] = q.money(u"SALDO"_s);
        return out;
    }
    frmDetMov &open() { return test::openRegistered<frmDetMov>("frmDetMov"); }
    // The deferred deletions are flushed here because no event loop runs them; callers check the
    // window's state right after this.
    static void closeReport(reports::Report *r)
    {
        r->preview()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// Checks the state after each of the two steps, then the paper, then the release on closing.
TEST_F(DetMov, RebuildsEveryBalanceFromTheAgencyAndPrintsTheRangesClientsAboveOne)
{
    typicalDocuments();
    auto &w = open();
    EXPECT_EQ(w.windowTitle(), u"Detalle de Movimientos"_s);
    EXPECT_EQ(w.mDel->text(), u"C1"_s);
    EXPECT_EQ(w.mAl->text(), u"C5"_s);
    EXPECT_FALSE(w.Timer1->isActive());
    EXPECT_EQ(w.Timer1->interval(), 3000);

    w.btImprimir->click();
    EXPECT_TRUE(ui::Messages::shown().isEmpty());
    // C3 gets 50 although its document type is not listed. C4 gets 0, since cash and the other
    // agency don't count, and C5 is cleared although it has no documents.
    const QMap<QString, Money> want{{u"C1"_s, Money(510)},
                                    {u"C2"_s, Money(0)},
                                    {u"C3"_s, Money(50)},
                                    {u"C4"_s, Money(0)},
                                    {u"C5"_s, Money(0)}};
    EXPECT_EQ(balances(), want);
    EXPECT_TRUE(w.Timer1->isActive());
    EXPECT_TRUE(w.isEnabled());
    // After the click there are new balances and a running timer but no report yet, and the window
    // is still usable.
    EXPECT_EQ(w.report(), nullptr);

    w.Timer1_Timer();
    EXPECT_FALSE(w.Timer1->isActive());
    QPointer<receivables_reports::drDetMov> r = w.report();
    ASSERT_TRUE(r);
    EXPECT_FALSE(w.isEnabled());
    EXPECT_EQ(r->preview()->windowTitle(), u"Detalle de Movimientos"_s);
    const QStringList t = test::printedLines(r);
    const QString date = u"DE FECHA: "_s + core::LongDateText(QDate(2026, 3, 16));
    for (const QString &s : {u"AGENCIA:"_s,
                             u"CENTRAL"_s,
                             u"REPORTE GENERAL DE MOVIMIENTOS"_s,
                             date,
                             u"Codigo:"_s,
                             u"C1"_s,
                             u"Nombre:"_s,
                             u"CLIENTE C1"_s,
                             u"Numero"_s,
                             u"Fecha"_s,
                             u"Saldo"_s,
                             u"3"_s,
                             u"04-Mar-2026"_s,
                             u"10.00"_s,
                             u"5"_s,
                             u"300.00"_s,
                             u"0.50"_s,
                             u"TOTAL:"_s,
                             u"310.50"_s,
                             u"CLIENTE C3"_s,
                             u"GRAN TOTAL:"_s,
                             u"Pagina #"_s,
                             u"1 - 1"_s})
        EXPECT_TRUE(t.contains(s)) << s.toStdString() << "\n" << t.join(u'|').toStdString();
    // C2 is left out because its 1.00 is not above the limit, and C4 and C5 have nothing to count.
    // The 200.00 belongs to type 007, which counts in the balance but is not listed.
    for (const QString &s : {u"CLIENTE C2"_s, u"CLIENTE C4"_s, u"CLIENTE C5"_s, u"200.00"_s, u"X9"_s})
        EXPECT_FALSE(t.contains(s)) << s.toStdString();
    // Documents by number; C3 shows its heading and a zero total.
    EXPECT_LT(t.indexOf(u"10.00"_s), t.indexOf(u"300.00"_s));
    EXPECT_LT(t.indexOf(u"310.50"_s), t.indexOf(u"CLIENTE C3"_s));
    // C3 adds nothing to the listed amounts, so both totals are equal.
    EXPECT_EQ(t.count(u"310.50"_s), 2) << "the client's total and the grand total";
    // One for C1 and one for C3. The count matches whole texts, so "GRAN TOTAL:" is not among
    // them.
    EXPECT_EQ(t.count(u"TOTAL:"_s), 2);

    closeReport(r);
    EXPECT_TRUE(w.isEnabled());
    EXPECT_FALSE(core::DEMain().isOpen(u"cTest"_s));
}

// The range limits only what is printed. The rebuild ignores it, so the balances change even when
// no client falls between the two codes.
TEST_F(DetMov, AReversedRangePrintsNoClientAfterTheRebuild)
{
    typicalDocuments();
    auto &w = open();
    w.mDel->setText(u"C5"_s);
    w.mAl->setText(u"C1"_s);
    w.btImprimir->click();
    EXPECT_EQ(balances().value(u"C1"_s), Money(510));
    EXPECT_EQ(balances().value(u"C5"_s), Money(0));
    w.Timer1_Timer();
    ASSERT_TRUE(w.report());
    const QStringList t = test::printedLines(w.report());
    EXPECT_FALSE(t.contains(u"Codigo:"_s)) << t.join(u'|').toStdString();
    EXPECT_FALSE(t.contains(u"300.00"_s));
}

TEST_F(DetMov, WithoutAnOpenCreditDocumentAboveOneNothingChanges)
{
    // Three near misses: exactly 1.00 is not above one, the second is cash, and the third is in
    // the other agency.
    document("MOV01A", "C1", "002", 1, 2, 1);
    document("MOV01A", "C2", "002", 2, 1, 500);
    document("MOV02A", "C3", "002", 3, 2, 500);
    auto &w = open();
    w.btImprimir->click();
    ASSERT_EQ(ui::Messages::shown().size(), 1);
    EXPECT_EQ(ui::Messages::shown().first().text, u"No Hay Movimientos para el reporte"_s);
    EXPECT_EQ(ui::Messages::shown().first().title, u"Info"_s);
    EXPECT_EQ(ui::Messages::shown().first().icon, ui::Icon::Information);
    // The search for documents comes before any update; a rebuild that cleared first would leave
    // zeros here.
    for (const Money &m : balances()) EXPECT_EQ(m, Money(999));
    EXPECT_FALSE(w.Timer1->isActive());
}

TEST_F(DetMov, ARangeWithAQuoteIsPlainTextAndClosingStopsTheTimer)
{
    typicalDocuments();
    auto &w = open();
    // The quote is part of the code to compare. "C1' O" sorts after C1 and before C2, so the range
    // loses C1 and still holds C3.
    w.mDel->setText(u"C1' O"_s);
    w.btImprimir->click();
    w.Timer1_Timer();
    ASSERT_TRUE(w.report());
    const QStringList t = test::printedLines(w.report());
    EXPECT_FALSE(t.contains(u"CLIENTE C1"_s));
    EXPECT_TRUE(t.contains(u"CLIENTE C3"_s)) << t.join(u'|').toStdString();
    closeReport(w.report());

    w.btImprimir->click();
    ASSERT_TRUE(w.Timer1->isActive());
    // Closing between the two steps must cancel the pending print, or the handler would run for a
    // window that is no longer open.
    w.close();
    EXPECT_FALSE(w.Timer1->isActive());
}

}  // namespace
