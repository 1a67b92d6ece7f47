// Whether a registered client may take an order on credit: overdue invoices
// of agencies 01 and 02, then the credit left under the limit.
#include "tests/sales/invoicing/fixture.h"

#include "sales/invoicing/credit.h"

#include <QLabel>

using namespace tv;
using namespace Qt::StringLiterals;
using namespace tv::invoicing;

namespace {
// Runs ClientCreditCheck on movement rows written straight into the tables of both agencies, with
// one fixed day, 2026-03-16, as today, so those answers do not hang on the machine's clock. Rows
// pile up within a test, and a later expected answer takes in the earlier rows. The last test goes
// through the order window instead, where the answer comes out as a message box.
class Credit : public test::InvoicingTest {
protected:
    void SetUp() override
    {
        InvoicingTest::SetUp();
        // Agency 02's tables, whatever agency is chosen.
        addAgency02();
        db.exec(u"UPDATE CLIENTES SET LIMITE = 5000 WHERE CODIGO = '00123'"_s);
    }
    /// A movement header of client 00123 in `table`, due `due` days from today.
    void movement(const char *table, int contcred, int due, Money saldo)
    {
        // All rows share one MOVID and TRANSACCION; the number gives each its own identity, and
        // the static counter keeps rising from one test to the next within a run.
        static int numero = 0;
        db::Query q(db, u"INSERT INTO "_s + QString::fromLatin1(table)
                            + u"(MOVID, TRANSACCION, NUMERO, CLIENTE, CONTCRED, FVENCIMIENTO, SALDO) "
                              "VALUES('002-1', '002', :n, '00123', :c, :f, :s)"_s);
        q.bind(u":n"_s, ++numero)
            .bind(u":c"_s, contcred)
            .bind(u":f"_s, QDate(2026, 3, 16).addDays(due))
            .bind(u":s"_s, saldo)
            .exec();
    }
    CreditCheckResult check(Money total, const QString &cliente = u"00123"_s)
    {
        return ClientCreditCheck(db, cliente, total, QDate(2026, 3, 16));
    }
};

const QString kNoTiene = u"NO TIENE"_s;
}  // namespace

TEST_F(Credit, OverdueCreditInvoicesOfAgencies01And02RefuseTheOrder)
{
    struct Case {
        const char *why;
        const char *table;
        int contcred, due;
        Money saldo;
        int overdue;  ///< the count after this row
    } cases[] = {
        {"agency 02 due today is not overdue yet", "MOV02A", 2, 0, Money(10), 0},
        {"no balance left", "MOV01A", 2, -5, Money(), 0},
        {"a cash invoice", "MOV01A", 1, -5, Money(10), 0},
        {"agency 01 due today is overdue", "MOV01A", 2, 0, Money(10), 1},
        {"agency 02 due yesterday", "MOV02A", 2, -1, Money(10), 2},
    };
    // Rows stay in the tables, so the count is cumulative: the first three add nothing, the fourth
    // makes 1 and the fifth 2. On the due day itself agency 01's row counts and agency 02's does
    // not.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        movement(c.table, c.contcred, c.due, c.saldo);
        // An order of 1 is far under the 5,000 limit, so only overdue rows can refuse it.
        const CreditCheckResult r = check(Money(1));
        if (c.overdue == 0) {
            EXPECT_EQ(r.text, kNoTiene);
        } else {
            EXPECT_EQ(r.text, u"EL CLIENTE TIENE -->"_s + QString::number(c.overdue)
                                  + u".00<-- FACTURAS VENCIDAS, NO SE PUEDE EFECTUAR PEDIDO"_s);
            EXPECT_TRUE(r.refused);
        }
    }
}

TEST_F(Credit, TheCreditLeftUnderTheLimitMustCoverTheOrder)
{
    // 2,500 + 1,500 = 4,000 open in both agencies, which leaves 1,000 of the 5,000 limit. Were the
    // cash row counted too, only 100 would be left and the order of 1,000 would be refused.
    movement("MOV01A", 2, 30, Money(2500));
    movement("MOV02A", 2, 30, Money(1500));
    movement("MOV01A", 1, 30, Money(900));  // cash: not open credit
    EXPECT_EQ(check(Money(1000)).text, kNoTiene);
    EXPECT_FALSE(check(Money(1000)).refused);
    // Raw amounts count ten-thousandths: 10000100 is 1,000.01, one cent over what is left.
    EXPECT_EQ(check(Money::fromRaw(10000100)).text,
              u"EL CLIENTE TIENE Q.: 1,000.00 DE CREDITO DISPONIBLE, NO SE PUEDE OPERAR PEDIDO"_s);
    db.exec(u"UPDATE CLIENTES SET LIMITE = NULL"_s);
    EXPECT_EQ(check(Money(1000000)).text, kNoTiene) << "no limit, nothing known to be short";
    EXPECT_EQ(check(Money(1), u"99999"_s).text, u"CODIGO DE CLIENTE INVALIDO"_s);
}

TEST_F(Credit, TheOrderWindowShowsTheCheckInABox)
{
    movement("MOV01A", 2, 30, Money(4000));
    orders::frmPE2 &w = openOrder();
    w.tCliente->setText(u"00123"_s);
    w.lTotal->setText(u"1,000.01"_s);
    CheckClientCredit(w);
    ASSERT_EQ(ui::Messages::shown().size(), 1);
    const ui::Message m = ui::Messages::shown().at(0);
    EXPECT_EQ(m.text, u"EL CLIENTE TIENE Q.: 1,000.00 DE CREDITO DISPONIBLE, NO SE PUEDE OPERAR PEDIDO"_s);
    EXPECT_EQ(m.title, u"FACTURACION"_s);
    EXPECT_EQ(m.icon, ui::Icon::Information);
    // The messages are not cleared, so this second answer is at index 1. A box comes up even when
    // the order is accepted, but without an icon.
    w.lTotal->setText(u"1,000.00"_s);
    CheckClientCredit(w);
    EXPECT_EQ(ui::Messages::shown().at(1).text, kNoTiene);
    EXPECT_EQ(ui::Messages::shown().at(1).icon, ui::Icon::None);
    EXPECT_EQ(count("PED01A"), 0) << "nothing is written";
}
