// The client aging window frmAntik: its load gives way to the general report;
// its print cycle ages the agency's open credit invoices at the report date
// into WArt04 rows that its timer deletes while the layout keeps showing them.
#include "core/windowregistry.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/reports/preview.h"
#include "platform/ui/messages.h"
#include "reports/receivables/aging_window.h"
#include "reports/receivables/antik_window.h"
#include "reports/receivables/register.h"
#include "tests/support/reportwindows.h"
#include "tests/support/widgets.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace tv;
using namespace Qt::StringLiterals;
using core::ctx;
namespace rr = tv::receivables_reports;

namespace {

// Invoice dates count back from this day, and the aging test puts the same day in mFecha; if the
// two differed, invoices would move to other age columns.
const QDate kReportDate(2026, 6, 30);

class ClientAging : public test::ReportWindowTest {
protected:
    void SetUp() override
    {
        ReportWindowTest::SetUp();
        addAgency(u"01"_s, u"AGENCIA 01"_s);
        // The movements table is chosen through the context, while invoice() inserts into Mov01a
        // by its literal name, so the two must name the same table.
        ctx().AgencyMovHeaderTable = u"Mov01a"_s;
        ctx().AgencyName = u"AGENCIA CENTRAL"_s;
        exec("INSERT INTO CLIENTES(CODIGO, NOMBRE) VALUES('00123', 'TIENDA LUNA')");
        exec("INSERT INTO CLIENTES(CODIGO, NOMBRE) VALUES('00200', 'SIN FACTURAS')");
        rr::RegisterReceivableReportWindows();
    }
    // An invoice of `cliente` dated `age` days before the report date (00:00).
    void invoice(int numero, int age, const char *saldo, const char *cliente = "00123", const char *tipo = "002",
                 int contcred = 2)
    {
        Money m;
        // A failed ASSERT leaves only this helper, not the test: the invoice is not inserted and
        // the test goes on, already marked as failed.
        ASSERT_TRUE(Money::parse(QString::fromLatin1(saldo), m));
        db::Query q(db,
                    u"INSERT INTO Mov01a(TRANSACCION, NUMERO, FECHA, FVENCIMIENTO, CLIENTE, CONTCRED, SALDO, MOVID) "
                    "VALUES(:t, :n, :f, :v, :c, :k, :s, :m)"_s);
        // A negative age gives a date after the report date: -5 becomes 5 July 2026, while 30
        // becomes 31 May 2026.
        const QDateTime fecha(kReportDate.addDays(-age), QTime(0, 0));
        q.bind(u":t"_s, QString::fromLatin1(tipo))
            .bind(u":n"_s, numero)
            .bind(u":f"_s, fecha)
            .bind(u":v"_s, fecha.addDays(30))
            .bind(u":c"_s, QString::fromLatin1(cliente))
            .bind(u":k"_s, contcred)
            .bind(u":s"_s, m)
            .bind(u":m"_s, QString::number(numero))
            .exec();
    }
    // Returns -1 when the query gives no row, so that a failed count cannot pass for the 0 that
    // the wait for the timer's deletion looks for.
    qlonglong workRows(const QString &stamp)
    {
        db::Query q(db, u"SELECT COUNT(*) AS N FROM WArt04 WHERE idTabla = :s"_s);
        q.bind(u":s"_s, stamp).exec();
        return q.next() ? q.integer(u"N"_s) : -1;
    }
    static void lookUp(rr::frmAntik &w, const QString &code)
    {
        w.mCodigo->setText(code);
        w.LookUp();
    }
};

TEST_F(ClientAging, OpeningSaysTheGeneralReportReplacedItAndCloses)
{
    auto *w = core::Window<rr::frmAntik>(u"frmAntik"_s);
    ASSERT_TRUE(w);
    ui::Messages::clear();
    w->show();
    EXPECT_EQ(ui::Messages::texts(), QStringList{rr::kAntikReplaced});
    // The close is checked after the posted events are delivered, so the load may queue it instead
    // of closing in the middle of show().
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(w->isVisible());
}

TEST_F(ClientAging, InvoicesFallIntoTheirAgeColumnsAndTheTimerDeletesTheRunsRows)
{
    // The ages sit on both sides of each limit, and the distinct amounts show in a column's sum
    // which invoices it took: D60 is 2 + 4 = 6, D90 is 8 + 16 = 24, DMAS is 32 and D30 is 100 + 64
    // + 1.01 = 165.01, together 227.01.
    const std::pair<int, const char *> ages[] = {{30, "100"}, {31, "2"},  {60, "4"},  {61, "8"},
                                                 {90, "16"},  {91, "32"}, {-5, "64"}, {10, "1.01"}};
    int n = 0;
    for (const auto &[age, saldo] : ages) invoice(++n, age, saldo);
    // None of invoices 20 to 23 may reach the client's aging. The 1.00 here pairs with the 1.01 of
    // invoice 8, which does count, so the limit lies strictly above 1.
    invoice(20, 10, "1");                       // a balance of 1 is not open
    invoice(21, 10, "500", "00200", "002", 1);  // cash
    invoice(22, 10, "500", "00123", "003", 2);  // not an invoice
    invoice(23, 10, "500", "00300");            // another client

    rr::frmAntik w;
    w.mFecha->setDate(kReportDate);
    lookUp(w, u"00999"_s);
    EXPECT_EQ(w.mNombre->text(), u"ERROR, CLIENTE NO ENCONTRADO"_s);
    EXPECT_FALSE(w.btImprimir->isEnabled());
    lookUp(w, u"00123"_s);
    EXPECT_EQ(w.mNombre->text(), u"TIENDA LUNA"_s);
    ASSERT_TRUE(w.btImprimir->isEnabled());
    w.btImprimir->click();

    const orders::AgingRun &run = w.run();
    ASSERT_FALSE(run.stamp.isEmpty());
    // Newest first: 7 (a later invoice), 8, 1, 2, ...; the bucket columns D30, D60, D90, DMAS.
    QStringList rows;
    for (int r = 0; r < run.rows.rowCount(); ++r) {
        QString bucket;
        // Columns 3 to 6 are the buckets; the name of the one holding a value is appended to the
        // invoice number, as in "1:D30".
        for (int b = 3; b < 7; ++b)
            if (run.rows.value(r, b).isValid() && !run.rows.value(r, b).isNull()) bucket = run.rows.columns()[b];
        rows << run.rows.value(r, u"NUMERO"_s).toString() + u':' + bucket;
    }
    EXPECT_EQ(rows, (QStringList{u"7:D30"_s, u"8:D30"_s, u"1:D30"_s, u"2:D60"_s, u"3:D60"_s, u"4:D90"_s, u"5:D90"_s,
                                 u"6:DMAS"_s}));
    // The timer needs the event loop to fire, so the rows are counted here, before waitFor below
    // gives it the chance to delete them.
    EXPECT_EQ(workRows(run.stamp), 8);
    reports::Report *r = w.report();
    ASSERT_TRUE(r);
    EXPECT_FALSE(w.isEnabled());
    EXPECT_EQ(r->Controls(u"l30"_s).caption, u"165.01"_s);
    EXPECT_EQ(r->Controls(u"l60"_s).caption, u"6.00"_s);
    EXPECT_EQ(r->Controls(u"l90"_s).caption, u"24.00"_s);
    EXPECT_EQ(r->Controls(u"lMas"_s).caption, u"32.00"_s);
    EXPECT_EQ(r->Controls(u"gTotal"_s).caption, u"227.01"_s);
    EXPECT_EQ(r->Controls(u"lNomCom"_s).caption, u"AGENCIA CENTRAL"_s);
    EXPECT_EQ(r->Controls(u"lClie"_s).caption, u"TIENDA LUNA"_s);

    // The lines are read only once the work rows are gone, which proves that the layout prints
    // from data it already holds and not from WArt04.
    EXPECT_TRUE(tv::test::waitFor([&] { return workRows(run.stamp) == 0; }));
    const QStringList t = test::printedLines(r);
    for (const char *s : {"TIENDA LUNA", "165.01", "227.01", "64.00", "1.01"})
        EXPECT_TRUE(t.contains(QString::fromLatin1(s))) << s << "\n" << t.join(u'|').toStdString();
    r->Unload();
    EXPECT_TRUE(w.isEnabled());

    // A client without open invoices: a message, no stamp reserved, no layout.
    ui::Messages::clear();
    lookUp(w, u"00200"_s);
    // A copy of the stamp, so that the comparison after the click is with the earlier value even
    // if run follows the window's current one.
    const QString before = run.stamp;
    w.btImprimir->click();
    EXPECT_EQ(ui::Messages::texts(), QStringList{u"No tiene movimientos"_s});
    EXPECT_EQ(w.run().stamp, before);
    db::Query ids(db, u"SELECT COUNT(*) AS N FROM IDREPORTES"_s);
    ids.exec();
    ASSERT_TRUE(ids.next());
    EXPECT_EQ(ids.integer(u"N"_s), 1);
}

TEST_F(ClientAging, AllClientsShowTheGeneralAging)
{
    ctx().AgencyAgingHeaderTable = u"qrAnt01b"_s;
    ctx().AgencyAgingDetailTable = u"qrAnt01a"_s;
    rr::frmAntik w;
    lookUp(w, u"**"_s);
    EXPECT_EQ(w.mNombre->text(), u"TODOS LOS CLIENTES"_s);
    EXPECT_TRUE(w.btImprimir->isEnabled());
    w.btImprimir->click();
    // The cast gives null for any other kind of report, so the assertion checks both that a layout
    // opened and that it is the general one; the messages explain a failure.
    auto *r = qobject_cast<rr::drAntik2 *>(w.report());
    ASSERT_TRUE(r) << ui::Messages::texts().join(u'|').toStdString();
    EXPECT_TRUE(r->Controls(u"lTitulo"_s).caption.startsWith(u"REPORTE GENERAL DE CUENTAS POR COBAR AL : "_s));
    EXPECT_EQ(r->Controls(u"lNomCom"_s).caption, u"AGENCIA CENTRAL"_s);
    EXPECT_FALSE(w.isEnabled());
}

}  // namespace
