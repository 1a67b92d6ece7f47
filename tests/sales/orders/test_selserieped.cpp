/*
 * Drives the choice of an order series and checks which order window follows, what the shared
 * context records and when a number is used up. Each test starts from the series list, then reads
 * the registered windows, the context and the stored next number. An order number is taken when
 * the order window opens, not when the order is saved, so closing without saving leaves a gap.
 * Series without a window, or an empty list, must lead back to the main menu.
 */
#include "tests/sales/orders/fixture.h"
#include "tests/support/widgets.h"

using namespace tv;
using tv::core::ctx;

namespace {
using SeriesChoice = test::OrderTest;

// The result is the base form type. Callers downcast it with static_cast, which checks nothing, so
// the name and the target type must be changed together.
ui::Form *registered(const char *name) { return core::RegisteredWindow(QString::fromLatin1(name)); }
}  // namespace

TEST_F(SeriesChoice, ChosenSeriesOpensItsOrderWindowWithAFreshNumber)
{
    // Set beforehand so that finding it false later proves the choice resets it.
    ctx().OrderLinesChanged = true;
    ui::Form *choice = choose(QStringLiteral("PC"));
    auto *list = test::control<QListWidget>(choice, QStringLiteral("lSeries"));
    EXPECT_EQ(choice->windowTitle(), QStringLiteral("Seleccione serie a utilizar"));
    EXPECT_EQ(list->count(), 6);  // the express series only
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("PC    - CLIENTES REGISTRADOS"));
    EXPECT_EQ(ctx().OrderSeriesKind, 2);
    // The code is kept padded with blanks to five characters, so a comparison with a bare "PC"
    // would fail.
    EXPECT_EQ(ctx().OrderSeriesCode, QStringLiteral("PC   "));
    EXPECT_FALSE(ctx().OrderLinesChanged);
    EXPECT_FALSE(choice->isVisible());

    auto *w = static_cast<orders::frmPE2 *>(registered("frmPE2"));
    ASSERT_TRUE(w->isVisible());
    EXPECT_FALSE(core::MainMenuWindow().isVisible());
    EXPECT_EQ(w->lSerie->text(), QStringLiteral("PC   "));
    EXPECT_EQ(w->lNumero->text(), QStringLiteral("41"));
    EXPECT_EQ(nextNumber("PC"), 42);

    // Closed unsaved: the number stays used, no header; the menu is back and
    // the next opening takes the next number.
    w->close();
    EXPECT_TRUE(core::MainMenuWindow().isVisible());
    EXPECT_EQ(nextNumber("PC"), 42);
    EXPECT_EQ(headers(), 0);
    choose(QStringLiteral("PC"));
    // The pointer from the first opening is used again: closing hides the window without
    // destroying it, and the next choice reuses the same object.
    EXPECT_EQ(w->lNumero->text(), QStringLiteral("42"));
    EXPECT_EQ(nextNumber("PC"), 43);
    w->close();

    // The counter series opens the counter window.
    ctx().OrderLinesChanged = true;
    choose(QStringLiteral("PA"));
    auto *counter = static_cast<orders::frmPE *>(registered("frmPE"));
    ASSERT_TRUE(counter->isVisible());
    EXPECT_FALSE(ctx().OrderLinesChanged);
    EXPECT_EQ(counter->lSerie->text(), QStringLiteral("PA   "));
    EXPECT_EQ(counter->lNumero->text(), QStringLiteral("1"));
    EXPECT_EQ(nextNumber("PA"), 2);
    counter->close();
    EXPECT_TRUE(core::MainMenuWindow().isVisible());
}

TEST_F(SeriesChoice, SeriesWithoutAnOrderWindowCloseBackToTheMenu)
{
    // "XX" is served by no order window.
    ui::Form *choice = choose(QStringLiteral("XX"));
    EXPECT_FALSE(choice->isVisible());
    EXPECT_TRUE(core::MainMenuWindow().isVisible());
    EXPECT_EQ(ctx().OrderSeriesCode, QStringLiteral("XX   "));
    EXPECT_FALSE(registered("frmPE")->isVisible());
    EXPECT_FALSE(registered("frmPE2")->isVisible());
    // A number taken here would have moved the counter on, as opening PA moves it from 1 to 2.
    EXPECT_EQ(nextNumber("XX"), 1);
    EXPECT_TRUE(ui::Messages::texts().isEmpty());
}

TEST_F(SeriesChoice, OnlyCreditSeriesShowTheMessageAndReturnToTheMenu)
{
    db.exec(QStringLiteral("DELETE FROM SERIES_PEDIDOS WHERE TIPO_PEDIDO = 'E'"));
    core::frmMenu &menu = core::MainMenuWindow();
    menu.show();
    menu.runEntry(QStringLiteral("mnMovimientos(5)"));
    ui::Form *choice = registered("frmSelSeriePed");
    EXPECT_EQ(ui::Messages::texts(), QStringList{QStringLiteral("GENERE AL MENOS UNA SERIE DE PEDIDOS")});
    EXPECT_EQ(ui::Messages::shown().value(0).title, QStringLiteral("ERROR"));
    // Polled, because the list may still be closing itself when runEntry returns.
    EXPECT_TRUE(tv::test::waitFor([&] { return !choice->isVisible(); }));
    EXPECT_TRUE(menu.isVisible());
}
