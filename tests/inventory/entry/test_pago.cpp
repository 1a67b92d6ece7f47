// The payment and change dialogs of the lines grid, and the totals they show.
#include "tests/inventory/entry/fixture.h"

using namespace tv;
using namespace tv::test;
using namespace tv::inventory;
using core::ctx;

namespace {

// Opens the payment and change dialogs from the lines grid by function key and checks what they
// show and what they leave in the shared context. The helper stores two lines and then opens the
// window with its header filled, so the amounts are fixed before a key is pressed. Results travel
// through ctx(): F8, F7 and F9 set the payment type to 2, 3 and 1, and Return in the authorisation
// field ends the payment dialog with its data readable there.
class Payment : public EntryTest {
protected:
    frmAbo &document()
    {
        line(QStringLiteral("001"), 120, QStringLiteral("A1"), Money(100), Money(10));
        line(QStringLiteral("001"), 120, QStringLiteral("A2"), Money(50));
        frmAbo &w = window(QStringLiteral("001"));
        fillHeader(w, QStringLiteral("120"), QStringLiteral("c1"), true);
        return w;
    }
};

TEST_F(Payment, TotalsOfTheStoredLines)
{
    frmAbo &w = document();
    w.iTotals();
    EXPECT_EQ(ctx().PaymentTotal, Money(150));
    EXPECT_EQ(ctx().PaymentDiscount, Money(10));
    // The line amounts are already net of discount, so the subtotal adds it back: 100 + 50 = 150,
    // and 150 + 10 = 160.
    EXPECT_EQ(ctx().PaymentSubTotal, Money(160));
}

TEST_F(Payment, ChequeDataComeBackForTheSameKindOnlyAndLeaveOnlyThroughTheAuthorisation)
{
    frmAbo &w = document();
    gridKey(w, Qt::Key_F8);
    frmPago *p = w.paymentDialog();
    ASSERT_TRUE(p && p->isVisible());
    EXPECT_FALSE(w.isEnabled());
    EXPECT_EQ(ctx().PaymentType, 2);
    EXPECT_EQ(p->lTipox->text(), QStringLiteral("Datos del Cheque"));
    EXPECT_EQ(p->lTipoz->text(), QStringLiteral("Banco:"));
    EXPECT_EQ(p->lSTotal->text(), QStringLiteral("160.00"));
    EXPECT_EQ(p->lTotal->text(), QStringLiteral("150.00"));
    p->tEmisor->setText(QStringLiteral("BANCO UNO"));
    QTest::keyClick(p->tEmisor, Qt::Key_Return);
    p->tNumero->setText(QStringLiteral("000123"));
    QTest::keyClick(p->tNumero, Qt::Key_Return);
    p->tAutorizacion->setText(QStringLiteral("OK1"));
    // Both ways out are tried with all three fields filled, so a refusal cannot be put down to
    // missing data.
    QTest::keyClick(p->tAutorizacion, Qt::Key_Escape);
    p->close();
    EXPECT_TRUE(p->isVisible());  // neither Esc nor closing leaves it
    QTest::keyClick(p->tAutorizacion, Qt::Key_Return);
    EXPECT_FALSE(p->isVisible());
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(ctx().PaymentIssuer.toString(), QStringLiteral("BANCO UNO"));
    EXPECT_EQ(ctx().PaymentNumber, QStringLiteral("000123"));
    EXPECT_EQ(ctx().PaymentAuthorisation.toString(), QStringLiteral("OK1"));

    gridKey(w, Qt::Key_F8);
    EXPECT_EQ(p->tEmisor->text(), QStringLiteral("BANCO UNO"));
    EXPECT_EQ(p->tNumero->text(), QStringLiteral("000123"));
    QTest::keyClick(p->tAutorizacion, Qt::Key_Return);
    // Going from cheque to card must empty the fields, or the bank's name would pass for card
    // data.
    gridKey(w, Qt::Key_F7);
    EXPECT_EQ(p->tEmisor->text(), QString());
    EXPECT_EQ(p->lTipox->text(), QStringLiteral("Datos de Tarjeta"));
    EXPECT_EQ(ctx().PaymentType, 3);
}

TEST_F(Payment, ChangeDialogShowsTheChangeAndStoresNothing)
{
    line(QStringLiteral("001"), 121, QStringLiteral("A1"), Money(1250));
    frmAbo &w = window(QStringLiteral("001"));
    fillHeader(w, QStringLiteral("121"), QStringLiteral("c1"), true);
    // Starts from the card type so that the 1 expected below can only come from F9.
    ctx().PaymentType = 3;
    gridKey(w, Qt::Key_F9);
    frmCal *c = w.changeDialog();
    ASSERT_TRUE(c && c->isVisible());
    EXPECT_EQ(ctx().PaymentType, 1);
    EXPECT_EQ(c->lTotal->text(), QStringLiteral("1,250.00"));
    EXPECT_EQ(c->mPago->text(), QStringLiteral("0.00"));
    struct Case {
        const char *paid;
        const char *shown;
        const char *change;
    };
    // The change is paid minus total: 2000 - 1250 = 750, and 0 - 1250 = -1250. Too small a payment
    // is shown as negative change, not refused.
    for (const Case k : {Case{"2000", "2,000.00", "750.00"}, Case{"0", "0.00", "-1,250.00"}}) {
        c->mPago->setText(QString::fromLatin1(k.paid));
        QTest::keyClick(c->mPago, Qt::Key_Return);
        EXPECT_EQ(c->mPago->text(), QString::fromLatin1(k.shown));
        EXPECT_EQ(c->lCambio->text(), QString::fromLatin1(k.change));
    }
    click(c, QStringLiteral("btAC"));
    EXPECT_FALSE(c->isVisible());
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM MOV01A")).toInt(), 0);
}

}  // namespace
