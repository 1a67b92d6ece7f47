// Credit limits and analysis: the figures per client, the padded currency,
// the layout's banding and totals, and the refill of an open preview.
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/db/money.h"
#include "reports/receivables/analisis.h"
#include "reports/receivables/register.h"
#include "tests/support/reportwindows.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>

using namespace tv;
using namespace tv::receivables_reports;
using namespace Qt::StringLiterals;

// googletest finds this through argument-dependent lookup, so it has to sit in QString's own
// global namespace, outside the anonymous one below. Failed comparisons then show readable text.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class CreditAnalysis : public test::ReportWindowTest {
protected:
    void SetUp() override
    {
        ReportWindowTest::SetUp();
        core::ctx().AgencyName = u"AGENCIA CENTRAL"_s;
        exec("INSERT INTO MONEDAS(CODIGO, MONEDA) VALUES('Q', 'Quetzal')");
        // The documents inserted below carry no currency of their own; their only link to 'Q' is
        // the transaction type they name.
        exec("INSERT INTO CXC_TRANSACCIONES(CODIGO, DESCRIPCION, TIPO, MONEDA) VALUES('FC', 'FACTURA', 'C', 'Q')");
        exec("INSERT INTO CXC_TRANSACCIONES(CODIGO, DESCRIPCION, TIPO, MONEDA, TIPO2) "
             "VALUES('RC', 'RECIBO', 'A', 'Q', 'R')");
        exec("INSERT INTO CLIENTES(CODIGO, NOMBRE, LIMITE, DIAS) VALUES('001', 'BETA', 5000, 30)");
        exec("INSERT INTO CLIENTES(CODIGO, NOMBRE, LIMITE, DIAS) VALUES('002', 'ALFA', 1000, 15)");
        // 001: 100 charged in January (due in February, 40 still owed), 300
        // charged in March (due in April, all owed), 60 received in March.
        doc("FC", "001", {2026, 1, 10}, {2026, 2, 9}, "C", 100, 40);
        doc("FC", "001", {2026, 3, 5}, {2026, 4, 4}, "C", 300, 300);
        doc("RC", "001", {2026, 3, 6}, {}, "A", 60, 0);
        // 002: a charge after the range only.
        doc("FC", "002", {2026, 4, 5}, {2026, 5, 5}, "C", 80, 80);
    }
    void doc(const char *type, const char *client, QDate date, QDate due, const char *tipo, int valor, int saldo)
    {
        ++n_;
        // Placeholders are positional, so the add() calls must keep the order of the column list.
        // An invalid due date, which the receipt passes as {}, is bound as a typed null instead of
        // a date.
        db.prepare(u"INSERT INTO CXC_ENC(MOV_ID, CXC_TRANSACCION, NUMERO, CLIENTE, FECHA, VENCE, TIPO, VALOR, SALDO) "
                   "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)"_s)
            .add(u"M%1"_s.arg(n_))
            .add(QString::fromLatin1(type))
            .add(n_)
            .add(QString::fromLatin1(client))
            .add(QDateTime(date, {10, 0}))
            .add(due.isValid() ? QVariant(QDateTime(due, {})) : QVariant(QMetaType(QMetaType::QDateTime)))
            .add(QString::fromLatin1(tipo))
            .add(QVariant::fromValue(Money(valor)))
            .add(QVariant::fromValue(Money(saldo)))
            .exec();
    }
    // Flattens every page into one list. contains() on it matches whole text lines, so "80.00" is
    // not satisfied by "180.00".
    QStringList texts() const
    {
        QStringList t;
        for (const print::Page &p : w->report()->output()->document().pages) t << p.textLines();
        return t;
    }
    // Numbers the documents within one test, giving both MOV_ID (M1, M2...) and NUMERO. Each test
    // gets a fresh fixture, so it restarts at 0.
    int n_ = 0;
    QPointer<frmCxC_RepAnalisisSaldo> w;
};

}  // namespace

TEST_F(CreditAnalysis, FiguresPerClientFromThePaddedCurrency)
{
    // February to March: two months; "Q" as the list pads it.
    const reports::RowSet rows = kavCxCAnalisisCredito(db, {2026, 2, 1}, {2026, 3, 31}, u"Q    "_s);
    ASSERT_EQ(rows.rowCount(), 1) << "002's only document is after the range's end";
    const auto m = [&](const char *c) { return Money::fromVariant(rows.value(0, QString::fromLatin1(c))); };
    EXPECT_EQ(rows.value(0, u"CODIGO"_s).toString(), u"001"_s);
    EXPECT_EQ(m("LIMITE"), Money(5000));
    // 40 + 300: the January charge counts although it precedes the range.
    EXPECT_EQ(m("SALDO"), Money(340));
    EXPECT_EQ(m("VENCIDO"), Money(40)) << "only the charge due before the end";
    // Only the March charge lies in the range: 300 / 2 months. The receipt gives 60 / 2 = 30 in
    // the same way, and the difference is 150 - 30.
    EXPECT_EQ(m("PROMEDIO_COMPRA"), Money(150));
    EXPECT_EQ(m("PROMEDIO_PAGO"), Money(30));
    EXPECT_EQ(m("DIFERENCIA"), Money(120));
    EXPECT_TRUE(rows.value(0, u"REPORTDATE"_s).toDateTime().isValid());
}

TEST_F(CreditAnalysis, TheReportBandsFromGreyTotalsTheAmountsAndRefillsItsPreview)
{
    RegisterReceivableReportWindows();
    test::ExpectMenuOpens({{"rptCxC(23)", "frmCxC_RepAnalisisSaldo"}});
    w = new frmCxC_RepAnalisisSaldo;
    w->show();
    w->fInicial->setDate({2026, 1, 1});
    // Ending in April brings in 002's charge of 5 April, so both clients print.
    w->fFinal->setDate({2026, 4, 30});
    w->btImprimir->click();
    // Checked straight after the click, so the preview has to exist by the time click() returns.
    // ASSERT stops the test before the pointers are used below.
    ASSERT_TRUE(w->report() && w->report()->preview());
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(w->report()->layout().margins.left, 670);
    const QStringList t = texts();
    EXPECT_TRUE(t.contains(u"REPORTE DE ANALISIS DE COBROS"_s));
    EXPECT_TRUE(t.contains(u"Q    -Quetzal"_s)) << "the whole list item";
    EXPECT_TRUE(t.contains(u"30.00"_s)) << "credit days as an amount";
    EXPECT_TRUE(t.contains(u"340.00"_s) && t.contains(u"80.00"_s));
    // 340 for BETA plus 80 for ALFA.
    EXPECT_TRUE(t.contains(u"420.00"_s)) << "the total of the balances";
    // 5,000 + 1,000 would give this figure, just as 30 + 15 days would give the 45.00 below.
    EXPECT_FALSE(t.contains(u"6,000.00"_s)) << "no total of the limits";
    EXPECT_FALSE(t.contains(u"45.00"_s)) << "no total of the days";
    // Collects filled boxes in document order. One band per client is expected, grey first, and
    // any other filled box would break the comparison.
    QList<QColor> bands;
    for (const print::Page &p : w->report()->output()->document().pages)
        for (const print::Item &item : p.items)
            if (const auto *b = std::get_if<print::BoxItem>(&item); b && b->fill.isValid()) bands << b->fill;
    EXPECT_EQ(bands, (QList<QColor>{core::kGreyE0, core::kBandWhite}));

    reports::PreviewWindow *first = w->report()->preview();
    // Pulling the end back before 5 April drops ALFA. The same window pointer with changed text
    // shows that the open preview was refilled; texts() is called again because t still holds the
    // first run.
    w->fFinal->setDate({2026, 3, 31});
    w->btImprimir->click();
    EXPECT_EQ(w->report()->preview(), first);
    EXPECT_FALSE(texts().contains(u"ALFA"_s));
    EXPECT_TRUE(texts().contains(u"BETA"_s));
}
