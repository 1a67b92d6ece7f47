// The transaction-type choice: the visible types in four linked lists, the
// pick that hands a type to the goods-out or goods-in window, the way back to
// the main menu.
#include "core/mainmenu.h"
#include "inventory/entry/seledoc_window.h"
#include "tests/inventory/entry/fixture.h"
#include "tests/support/widgets.h"

#include <QListWidget>

using namespace tv;
using namespace tv::test;
using namespace tv::inventory;

namespace {

// Tests reach windows by registered name, and the same name gives the same object again: a pointer
// taken before a window opens can be asked later whether it opened.
class Chooser : public EntryTest {
protected:
    // Shows the window and waits until it is active, because keyboard focus needs an active
    // window. The wait uses EXPECT, since a gtest ASSERT cannot return from a function that yields
    // a reference.
    frmSeleDoc &chooser()
    {
        auto *w = core::Window<frmSeleDoc>(QStringLiteral("frmSeleDoc"));
        w->show();
        w->activateWindow();
        EXPECT_TRUE(tv::test::waitActive(w));
        return *w;
    }
    // The row must exist in the list. visualItemRect answers in viewport coordinates, so the
    // events go to the viewport and not to the list itself. The plain click comes first and makes
    // the row current.
    static void doubleClick(QListWidget *list, int row)
    {
        const QPoint at = list->visualItemRect(list->item(row)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
    static QStringList items(QListWidget *l)
    {
        QStringList out;
        for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
        return out;
    }
};

TEST_F(Chooser, ListsTheVisibleTypesInFourLinkedLists)
{
    frmSeleDoc &w = chooser();
    // The other tests address rows by this order: row 0 is 001, row 2 is 003 and row 5 is 010.
    const QStringList codes = {"001", "002", "003", "005", "006", "010", "014"};
    EXPECT_EQ(items(w.lCodigo), codes);  // "020" is not visible
    // value() gives an empty string when the list is too short, so a missing row fails the
    // comparison without an out-of-range access.
    EXPECT_EQ(items(w.lDocum).value(5), QStringLiteral("COMPRA"));
    // Only row 5, code 010, is a CARGO; the goods-in test relies on that.
    EXPECT_EQ(items(w.lTipo), QStringList({"ABONO", "ABONO", "ABONO", "ABONO", "ABONO", "CARGO", "ABONO"}));
    EXPECT_EQ(items(w.lPrecio).value(2), QStringLiteral("0"));
    EXPECT_FALSE(w.lPrecio->isVisible());

    // A click on a name selects the same row everywhere, the hidden list too.
    QTest::mouseClick(w.lDocum->viewport(), Qt::LeftButton, {}, w.lDocum->visualItemRect(w.lDocum->item(2)).center());
    for (QListWidget *l : {w.lCodigo, w.lDocum, w.lTipo, w.lPrecio}) EXPECT_EQ(l->currentRow(), 2);
}

TEST_F(Chooser, EnterHandsTheTypeToTheGoodsOutWindowWithItsPriceKind)
{
    frmSeleDoc &w = chooser();
    w.lCodigo->setCurrentRow(2);  // 003, priced at cost
    QTest::keyClick(w.lCodigo, Qt::Key_Return);
    auto *abo = core::Window<frmAbo>(QStringLiteral("frmAbo"));
    EXPECT_TRUE(abo->isVisible());
    // Handing over the type hides the chooser, so a test that picks again must show it first.
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(abo->mTransac->text(), QStringLiteral("003"));
    EXPECT_EQ(abo->mTNombre->text(), QStringLiteral("CONSUMO"));
    EXPECT_EQ(core::ctx().TransTypePriceKind.toInt(), 0);

    // Shown again, the hidden chooser keeps the rows it loaded.
    exec("UPDATE TRANSACCIONES SET VISIBLE = 0 WHERE CODIGO = '001'");
    // hide() and not close(), because closing the document window brings the main menu back.
    abo->hide();
    w.show();
    // Still 7 rows, 001 among them, although the table now has only six visible types.
    EXPECT_EQ(w.lCodigo->count(), 7);
}

TEST_F(Chooser, ChargeTypesGoToTheGoodsInWindowAndOnlyFromTheCodeList)
{
    // Fetched before the first double-click, so that its staying hidden can be checked.
    auto *car = core::Window<frmCar>(QStringLiteral("frmCar"));
    frmSeleDoc &w = chooser();
    // A double-click on "CARGO" in the type list does nothing; on an
    // "ABONO" row it opens like the code list.
    doubleClick(w.lTipo, 5);
    EXPECT_FALSE(car->isVisible());
    EXPECT_TRUE(w.isVisible());
    doubleClick(w.lTipo, 0);
    auto *abo = core::RegisteredWindow(QStringLiteral("frmAbo"));
    EXPECT_TRUE(abo->isVisible());
    abo->hide();
    w.show();

    // Row 5 again, the one that did nothing in the type list: from the code list it opens goods-in
    // with 010.
    doubleClick(w.lCodigo, 5);
    EXPECT_TRUE(car->isVisible());
    EXPECT_EQ(car->mTransac->text(), QStringLiteral("010"));
    EXPECT_EQ(car->mTNombre->text(), QStringLiteral("COMPRA"));
    EXPECT_EQ(core::ctx().TransTypePriceKind.toInt(), 0);
}

TEST_F(Chooser, WithoutVisibleTypesNothingOpens)
{
    // Must run before the chooser is first shown, since rows once loaded are kept.
    exec("UPDATE TRANSACCIONES SET VISIBLE = 0");
    frmSeleDoc &w = chooser();
    EXPECT_EQ(w.lCodigo->count(), 0);
    QTest::keyClick(w.lCodigo, Qt::Key_Return);
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(core::RegisteredWindow(QStringLiteral("frmAbo"))->isVisible());
}

TEST_F(Chooser, FromTheMenuToTheGridOfANewDocumentAndBack)
{
    core::ctx().SessionUserCode = QStringLiteral("zumbek");
    core::frmMenu &menu = core::MainMenuWindow();
    core::ShowMainMenu();
    ASSERT_TRUE(menu.entry(QStringLiteral("mnMovimientos(1)"))->isEnabled());
    menu.runEntry(QStringLiteral("mnMovimientos(1)"));
    auto *w = core::Window<frmSeleDoc>(QStringLiteral("frmSeleDoc"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(menu.isVisible());

    // Row 0 is type 001, whose proposed number is expected to be 120 below.
    w->lCodigo->setCurrentRow(0);
    QTest::keyClick(w->lCodigo, Qt::Key_Return);
    auto *abo = core::Window<frmAbo>(QStringLiteral("frmAbo"));
    ASSERT_TRUE(tv::test::waitActive(abo));
    EXPECT_EQ(abo->mNumero->text(), QStringLiteral("120"));
    // Enter walks the header field by field, and the order of these calls is the order of the
    // walk. Only the customer is filled in; the other fields keep what they hold. The last Enter,
    // in mOrden, enables the grid and moves the focus there.
    QTest::keyClick(abo->mNumero, Qt::Key_Return);
    QTest::keyClick(abo->mFecha, Qt::Key_Return);
    abo->mCliente->setText(QStringLiteral("c1"));
    QTest::keyClick(abo->mCliente, Qt::Key_Return);
    QTest::keyClick(abo->oCredito, Qt::Key_Return);
    QTest::keyClick(abo->mDias, Qt::Key_Return);
    QTest::keyClick(abo->mVendedor, Qt::Key_Return);
    QTest::keyClick(abo->mOrden, Qt::Key_Return);
    EXPECT_TRUE(abo->dgDetalle->isEnabled());
    EXPECT_TRUE(abo->dgDetalle->hasFocus());
    EXPECT_FALSE(menu.isVisible());

    // Closing the document window shows the menu again; so does closing the
    // chooser.
    abo->close();
    EXPECT_TRUE(menu.isVisible());
    menu.runEntry(QStringLiteral("mnMovimientos(1)"));
    // The pointer from the first opening is used again: the menu shows the same chooser and does
    // not build a second one.
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(menu.isVisible());
    w->close();
    EXPECT_TRUE(menu.isVisible());
}

}  // namespace
