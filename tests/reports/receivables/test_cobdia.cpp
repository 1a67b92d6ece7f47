// The collections due by day: which clients a weekday lists, the charges under
// them (open after post-dated cheques, due by the day), and the layout.
#include "core/reportenv.h"
#include "core/workcontext.h"
#include "platform/db/money.h"
#include "platform/reports/headingfit.h"
#include "platform/reports/preview.h"
#include "reports/receivables/cobdia.h"
#include "reports/receivables/register.h"
#include "tests/support/reportwindows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>

using namespace tv;
using namespace Qt::StringLiterals;
namespace rr = tv::receivables_reports;

// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in the global
// namespace with QString, outside the unnamed one below. Being inline lets other test files of the
// same program hold the same definition.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// SetUp loads one set of charges in which each row differs from its neighbours in one respect: due
// date, cheque cover, kind, currency or client. The first test runs the shape directly through
// listed() and compares text. The second drives the window over the same rows, so a change to one
// row can shift the expected values of both.
class CollectionsByDay : public test::ReportWindowTest {
protected:
    void SetUp() override
    {
        ReportWindowTest::SetUp();
        core::ctx().AgencyName = u"AGENCIA CENTRAL"_s;
        exec("INSERT INTO MONEDAS(CODIGO, MONEDA) VALUES('Q', 'Quetzal')");
        exec("INSERT INTO MONEDAS(CODIGO, MONEDA) VALUES('USDOL', 'Dolares')");
        // A charge carries no currency in these inserts. It comes from the transaction type, so
        // document 6 is in dollars only because FD is.
        exec("INSERT INTO CXC_TRANSACCIONES(CODIGO, DESCRIPCION, TIPO, MONEDA) VALUES('FC', 'FACTURA', 'C', 'Q')");
        exec("INSERT INTO CXC_TRANSACCIONES(CODIGO, DESCRIPCION, TIPO, MONEDA) VALUES('NC', 'NOTA CREDITO', 'A', 'Q')");
        exec("INSERT INTO CXC_TRANSACCIONES(CODIGO, DESCRIPCION, TIPO, MONEDA) VALUES('FD', 'FACTURA US', 'C', "
             "'USDOL')");
        // DIA_PAGO holds weekday digits with Monday as 1: '135' lists the client on Monday the
        // 16th and Wednesday the 18th but not on Tuesday the 17th.
        exec("INSERT INTO CLIENTES(CODIGO, NOMBRE, TELEFONO, PAGOS, DIA_PAGO) "
             "VALUES('001', 'ALFA', '2222-0001', 'LUISA', '135')");
        exec("INSERT INTO CLIENTES(CODIGO, NOMBRE) VALUES('002', 'BETA')");  // no payment days
        exec("INSERT INTO CLIENTES(CODIGO, NOMBRE, DIA_PAGO) VALUES('003', 'GAMMA', '2')");
        // The JURIDICO mark keeps 004 out even when the whole portfolio is asked for.
        exec("INSERT INTO CLIENTES(CODIGO, NOMBRE, DIA_PAGO, JURIDICO) VALUES('004', 'DELTA', '', 'S')");
        doc("FC", 1, "001", {2026, 3, 10}, 100);
        // Due on the Monday under test, which counts as due. It prints 200 - 50 = 150 with the
        // mark CPF.
        doc("FC", 2, "001", {2026, 3, 16}, 200, 50);  // partly covered by cheques
        doc("FC", 3, "001", {2026, 3, 17}, 300);
        doc("FC", 4, "001", {2026, 3, 1}, 80, 80);  // wholly covered
        doc("NC", 5, "001", {2026, 3, 1}, 40);      // a credit
        doc("FD", 6, "001", {2026, 3, 1}, 50);      // another currency
        doc("FC", 7, "002", {2026, 3, 1}, 70);
        doc("FC", 8, "003", {2026, 3, 1}, 60);
        doc("FC", 9, "004", {2026, 3, 1}, 90);   // legal collection
        // Without a client row there are no payment days either, so 099 is listed on each tested
        // day, ahead of the named clients.
        doc("FC", 10, "099", {2026, 3, 1}, 25);  // not in CLIENTES
    }
    // Books one unpaid document: `saldo` fills both VALOR and SALDO. The cheque amount goes to
    // POSTFE_VAL and is not taken off SALDO, so the subtraction is left to the report. `n` must be
    // unique within a test because MOV_ID is built from it.
    void doc(const char *type, int n, const char *client, const QDate &due, int saldo, int postfechado = 0)
    {
        // The QByteArray makes this a comparison of text; two plain char pointers would compare
        // addresses. "NC" gives A, while "FC" and "FD" give C.
        const char *tipo = QByteArray(type) == "NC" ? "A" : "C";
        db.prepare(u"INSERT INTO CXC_ENC(MOV_ID, CXC_TRANSACCION, NUMERO, CLIENTE, FECHA, VENCE, TIPO, VALOR, ABONO, "
                   "SALDO, POSTFE_VAL) VALUES(?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?)"_s)
            .add(u"M%1"_s.arg(n))
            .add(QString::fromLatin1(type))
            .add(n)
            .add(QString::fromLatin1(client))
            .add(QDateTime(due.addDays(-30), {9, 0}))
            .add(QDateTime(due, {}))
            .add(QString::fromLatin1(tipo))
            .add(QVariant::fromValue(Money(saldo)))
            .add(QVariant::fromValue(Money(saldo)))
            .add(QVariant::fromValue(Money(postfechado)))
            .exec();
    }
    // "client: number saldo mark, ..." per listed client, in the report's order.
    QStringList listed(const QDate &day, bool all, const QString &currency = u"Q"_s)
    {
        const auto data = reports::runShape(db, rr::CollectionsByDayShape(day, currency, all));
        QStringList out;
        for (int p = 0; p < data->rows.rowCount(); ++p) {
            QStringList docs;
            // childRows runs parallel to the client rows: entry p holds the row numbers of that
            // client's charges within the child row set.
            for (int c : data->childRows.at(size_t(p))) {
                const reports::RowSet &d = data->child->rows;
                const QString mark = d.value(c, u"CP"_s).toString().trimmed();
                docs << d.value(c, u"NUMERO"_s).toString() + u' '
                            + QString::number(Money::fromVariant(d.value(c, u"SALDO"_s)).toDouble())
                            + (mark.isEmpty() ? QString() : u' ' + mark);
            }
            out << data->rows.value(p, u"CLIENTE"_s).toString().trimmed() + u": "_s + docs.join(u", "_s).trimmed();
        }
        return out;
    }
};

// The two Sunday cases differ only in `all`: with it 001 and 003 come in although their payment
// days don't match. Due dates still apply, so document 3, due on the 17th, is absent on Monday and
// present on Wednesday.
TEST_F(CollectionsByDay, TheWeekdayPicksTheClientsAndTheDayTheCharges)
{
    struct Case {
        const char *why;
        QDate day;
        bool all;
        QStringList expected;
    } cases[] = {
        {"Monday: 135 and no days; the wholly covered charge out, the partly covered one CPF",
         {2026, 3, 16},
         false,
         {u"099: 10 25"_s, u"001: 1 100, 2 150 CPF"_s, u"002: 7 70"_s}},
        {"Tuesday: not 135, but 2", {2026, 3, 17}, false, {u"099: 10 25"_s, u"002: 7 70"_s, u"003: 8 60"_s}},
        {"Wednesday: 135 again, the charge due on the 17th now in, by due date",
         {2026, 3, 18},
         false,
         {u"099: 10 25"_s, u"001: 1 100, 2 150 CPF, 3 300"_s, u"002: 7 70"_s}},
        {"Sunday: only the clients without payment days", {2026, 3, 22}, false, {u"099: 10 25"_s, u"002: 7 70"_s}},
        {"Sunday with the whole portfolio: still no legal collection",
         {2026, 3, 22},
         true,
         {u"099: 10 25"_s, u"001: 1 100, 2 150 CPF, 3 300"_s, u"002: 7 70"_s, u"003: 8 60"_s}},
    };
    // EXPECT rather than ASSERT lets the remaining cases run after a failure, and `why` names the
    // one that failed.
    for (const Case &c : cases) EXPECT_EQ(listed(c.day, c.all), c.expected) << c.why;
    // Clients whose charges are all in quetzales drop out altogether instead of appearing with
    // nothing under them.
    EXPECT_EQ(listed({2026, 3, 16}, true, u"USDOL"_s), (QStringList{u"001: 6 50"_s})) << "the type's currency";
}

// Prints the Monday case through the window, then a day before all the due dates, and checks what
// is locked and released around the preview.
TEST_F(CollectionsByDay, TheWindowShowsTheDayInWordsAndTheClientsWithTheirTotals)
{
    rr::RegisterReceivableReportWindows();
    // Two menu entries lead to the same window.
    test::ExpectMenuOpens({{"rptCxC(4)", "frmCobDia"}, {"mnClRep(7)", "frmCobDia"}});
    core::ctx().SessionUserCode = u"ana"_s;
    auto &w = test::openRegistered<rr::frmCobDia>("frmCobDia");
    EXPECT_EQ(w.windowTitle(), u"Reporte de Cobros por Dia"_s);
    // The defaults give a Monday, the first currency and no whole portfolio, so the print below
    // covers the first case of the table above.
    EXPECT_EQ(w.tFecha->date(), QDate(2026, 3, 16));
    EXPECT_FALSE(w.Todos->isChecked());
    EXPECT_EQ(w.tMoneda->currentIndex(), 0);
    w.btImprimir->click();
    QPointer<rr::drCobDia> r = w.report();
    ASSERT_TRUE(r && r->preview());
    EXPECT_FALSE(w.isEnabled());
    // The recordset stays open for as long as the preview does; closing the preview has to release
    // it.
    EXPECT_TRUE(core::DEMain().isOpen(u"COB_ENC"_s));
    const QStringList t = test::printedLines(r);
    // ALFA comes to 100 + 150 = 250.00, and the grand total to 250 + 70 + 25 = 345.00.
    for (const char *s : {"AGENCIA CENTRAL", "REPORTE DE COBROS POR DIA", "AL: 16 DE MARZO DE 2026",
                          "MONEDA: Q    -Quetzal", "CLIENTE:", "ALFA", "2222-0001", "LUISA", "135", "F/CONTRA.", "CPF",
                          "150.00", "250.00", "TOTAL GENERAL:", "345.00", "ana"})
        EXPECT_TRUE(t.contains(QString::fromLatin1(s))) << s << "\n" << t.join(u'|').toStdString();
    // One heading each for 099, 001 and 002. GAMMA pays on Tuesdays.
    EXPECT_EQ(t.count(u"CLIENTE:"_s), 3);
    EXPECT_FALSE(t.contains(u"GAMMA"_s));
    EXPECT_TRUE(reports::HeadingsCut(r->layout()).isEmpty())
        << reports::HeadingsCut(r->layout()).join(u", "_s).toStdString();

    r->preview()->close();
    // No event loop runs here, so deferred deletions have to be flushed by hand before their
    // effects can be checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isEnabled());
    EXPECT_FALSE(core::DEMain().isOpen(u"COB_ENC"_s));

    // A day with nothing due still shows the layout.
    w.tFecha->setDate({2024, 3, 5});
    // All the charges fall due in 2026, so the run finds no clients, yet the date heading and a
    // zero total must still print.
    w.btImprimir->click();
    r = w.report();
    ASSERT_TRUE(r && r->preview());
    const QStringList empty = test::printedLines(r);
    EXPECT_TRUE(empty.contains(u"AL: 5 DE MARZO DE 2024"_s)) << empty.join(u'|').toStdString();
    EXPECT_FALSE(empty.contains(u"CLIENTE:"_s));
    EXPECT_TRUE(empty.contains(u"0.00"_s));
}

}  // namespace
