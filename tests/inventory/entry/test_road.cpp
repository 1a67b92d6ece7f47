// The whole goods-out road as a clerk walks it from the main menu: type,
// number, header, lines added, changed and deleted, payment data, save,
// reopen, save again.
#include "core/mainmenu.h"
#include "inventory/entry/seledoc_window.h"
#include "tests/inventory/entry/fixture.h"
#include "tests/support/widgets.h"

#include <QListWidget>

using namespace tv;
using namespace tv::test;
using namespace tv::inventory;
using core::ctx;

namespace {

TEST_F(EntryTest, FromTheMenuAClerkEntersSavesReopensAndSavesAgain)
{
    ctx().SessionUserCode = QStringLiteral("zumbek");
    core::frmMenu &menu = core::MainMenuWindow();
    core::ShowMainMenu();
    menu.runEntry(QStringLiteral("mnMovimientos(1)"));
    auto *chooser = core::Window<frmSeleDoc>(QStringLiteral("frmSeleDoc"));
    chooser->lCodigo->setCurrentRow(0);  // 001 FACTURA
    QTest::keyClick(chooser->lCodigo, Qt::Key_Return);
    auto *w = core::Window<frmAbo>(QStringLiteral("frmAbo"));
    ASSERT_TRUE(tv::test::waitActive(w));

    fillHeader(*w, w->mNumero->text(), QStringLiteral("c1"), false);
    auto addLine = [&](const char *code, const char *qty, const char *price) {
        gridKey(*w, Qt::Key_Insert);
        frmAbo2 *d = w->lineDialog();
        EXPECT_TRUE(tv::test::waitActive(d));
        typeLine(*d, QString::fromLatin1(code), QString::fromLatin1(qty), QString::fromLatin1(price),
                 QStringLiteral("0"));
    };
    addLine("A1", "2", "56");
    addLine("A2", "1", "100");
    addLine("**", "1", "1");  // a free line
    EXPECT_EQ(w->dgDetalle->model()->rowCount(), 3);

    // Change the last line (the grid stands on it), delete the free one.
    gridKey(*w, Qt::Key_Return);
    frmAbo2 *d = w->lineDialog();
    ASSERT_TRUE(tv::test::waitActive(d));
    typeLine(*d, QString(), QStringLiteral("1"), QStringLiteral("12"), QStringLiteral("0"));
    w->dgDetalle->setCurrentIndex(w->dgDetalle->model()->index(2, 5));
    gridKey(*w, Qt::Key_Delete);
    EXPECT_EQ(w->dgDetalle->model()->rowCount(), 2);

    // Cheque data, then save.
    QTest::keyClick(w->dgDetalle, Qt::Key_F8);
    frmPago *p = w->paymentDialog();
    p->tEmisor->setText(QStringLiteral("BANCO UNO"));
    p->tNumero->setText(QStringLiteral("77"));
    QTest::keyClick(p->tAutorizacion, Qt::Key_Return);
    ASSERT_TRUE(tv::test::waitActive(w));
    click(w, QStringLiteral("btActualizar"));

    auto h = FindMovementHeader(db, QStringLiteral("001"), 120);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->valor, Money(212));
    EXPECT_EQ(h->pago, 2);
    EXPECT_EQ(h->emisor, QStringLiteral("BANCO UNO"));
    EXPECT_EQ(h->numpago, QStringLiteral("77"));
    EXPECT_EQ(h->saldo, Money(212));
    EXPECT_EQ(w->mNumero->text(), QStringLiteral("121"));

    // Reopen it, add a line, pay cash, save again.
    openNumber(*w, QStringLiteral("120"));
    EXPECT_FALSE(w->NewDocument);
    EXPECT_EQ(w->dgDetalle->model()->rowCount(), 2);
    w->oContado->setChecked(true);
    w->dgDetalle->setFocus();
    addLine("A2", "1", "100");
    click(w, QStringLiteral("btActualizar"));
    h = FindMovementHeader(db, QStringLiteral("001"), 120);
    EXPECT_EQ(h->valor, Money(312));
    EXPECT_EQ(h->contcred, 1);        // now cash...
    EXPECT_EQ(h->saldo, Money(212));  // ...but the balance stays as first stored
    EXPECT_EQ(h->abono, Money());
    EXPECT_EQ(scalar(QStringLiteral("SELECT CORRELATIVO FROM CORRE01 WHERE CODIGO = '001'")).toInt(), 121);

    w->close();
    EXPECT_TRUE(menu.isVisible());
}

}  // namespace
