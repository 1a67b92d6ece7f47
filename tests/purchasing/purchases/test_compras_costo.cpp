// The costing review and the authorisation: the lookup and its refusals, the
// company-wide stock and the averages, posting into a warehouse's tables with
// its numbering, the costs written back, and the annulment.
#include "core/mainmenu.h"
#include "platform/db/clock.h"
#include "tests/purchasing/purchases/fixture.h"
#include "tests/support/widgets.h"

#include <QProgressBar>

using namespace tv;
using namespace tv::purchasing;
using tv::core::ctx;
using ui::Messages;
using C = tv::purchasing::frmCompras_Costo;

namespace {
// Adds nothing to the fixture; it gives the tests below their suite name, and the unnamed
// namespace keeps that name local to this source.
class Costing : public test::PurchaseTest {};
}  // namespace

TEST_F(Costing, StockOfEveryAgencyAveragesTheNewCosts)
{
    stock("MOV01B", "A1", 6);
    stock("MOV02B", "A1", 4);  // 10 in the company at cost 5.00 (4.00 on the purchase side)
    stock("MOV01B", "A2", -3);
    // A1: 10 at 8.75 with tax included (1.25): net 70.00. A2: 2 at 3.00.
    const int n = purchase("P1", {{"A1", 10, Money::fromRaw(87500)}, {"A2", 2, Money(3)}});
    auto &w = lookUp(n);
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    ASSERT_EQ(w.lvData->topLevelItemCount(), 2);
    const QStringList a1 = {"A1",   "TORNILLO", "10.00", "8.75", "7.00", "1.00000",
                            "7.00", "10.00",    "4.00",  "5.00", "5.50", "6.00"};
    // a1 lists the cells in column order and must hold ColumnCount texts, otherwise a1[c] reads
    // past its end. When a column is added to the window, its expected text belongs here too.
    for (int c = 0; c < C::ColumnCount; ++c) EXPECT_EQ(cell(w.lvData, 0, c), a1[c]) << "A1 column " << c + 1;
    // Negative stock and Null costs: the new costs are the net unit costs.
    EXPECT_EQ(cell(w.lvData, 1, C::ColSaldo), QStringLiteral("-3.00"));
    EXPECT_EQ(cell(w.lvData, 1, C::ColCostoA), QStringLiteral("0.00"));
    // 2.40 is 3.00 / 1.25. Averaging would divide by -3 + 2 = -1 and turn the cost negative, so a
    // negative balance takes no part in the new cost.
    EXPECT_EQ(cell(w.lvData, 1, C::ColCostoP), QStringLiteral("2.40"));
    EXPECT_EQ(cell(w.lvData, 1, C::ColCostoPL), QStringLiteral("2.40"));
    EXPECT_EQ(w.lvData->headerItem()->text(C::ColNetoL), QStringLiteral("P/NETO USD"));
    EXPECT_EQ(w.lvData->headerItem()->text(C::ColCostoP), QStringLiteral("COSTO/P USD"));
    EXPECT_EQ(w.pbItems->value(), w.pbItems->maximum());
    EXPECT_EQ(w.pbItems->maximum(), 2);
    EXPECT_EQ(w.pbSaldos->maximum(), 2);
    EXPECT_EQ(w.pbSaldos->value(), 2);
    // Entry 0 is warehouse 01 and entry 1 is 02; the tests below choose the warehouse by these
    // positions.
    EXPECT_EQ(w.tBodega->itemText(1), QStringLiteral("02 - NORTE"));
    EXPECT_EQ(w.tCosto->currentText(), QStringLiteral("P - Costo Promedio"));
}

TEST_F(Costing, LookupRefusals)
{
    // The three purchases get the numbers 1, 2 and 3 and differ in state, so that each refusal can
    // be told from a normal load.
    const int costed = purchase("P1", {{"A1", 1, Money(1)}});
    const int annulled = purchase("P1", {{"A1", 1, Money(1)}});
    const int pending = purchase("P1", {{"A2", 1, Money(2)}});
    // The state is written by hand, without a posting, so that each field quoted in the message
    // has a known value that differs from what the session would produce (luis, 02, 4).
    exec(QStringLiteral("UPDATE COMPRAS_ENC SET ESTADO = 'C', FECHA_COSTEO = '2026-03-10 09:00:00', USUARIO_COSTEO = "
                        "'luis', REF_TRANSACCION = '010', REF_NUMERO = 4, BODEGA = '02' WHERE NUMERO = %1")
             .arg(costed));
    AnnulPurchase(db, annulled, QStringLiteral("rosa"));

    // A good purchase is loaded first. The cases can then show whether a refusal leaves the
    // earlier grid standing or empties it.
    auto &w = lookUp(pending);
    ASSERT_EQ(w.lvData->topLevelItemCount(), 1);
    struct Case {
        QString typed;
        QString message;
        QString title;
        bool gridKept;
    };
    // The order matters: the cases share one window, and the number 0 empties the grid. A case
    // that expects the pending purchase to be kept has to come before it.
    const Case cases[] = {
        {QString::number(costed),
         QStringLiteral("ESTA COMPRA YA FUE INVENTARIADA\nFECHA: 10-Mar-2026\nUSUARIO: luis\nTRANSACCION: 010\n"
                        "NUMERO: 4\nBODEGA: 02"),
         QStringLiteral("COMPRAS"), true},
        {QString::number(annulled), QStringLiteral("ESTA COMPRA FUE ANULADA\nFECHA: 16-Mar-2026\nUSUARIO: rosa"),
         QStringLiteral("COMPRAS"), true},
        {QStringLiteral("99"), QStringLiteral("NUMERO DE ORDEN INVALIDO"), QStringLiteral("ERROR"), true},
        // An empty or zero number leaves no purchase in the grid for the buttons.
        {QStringLiteral("0"), QStringLiteral("INGRESE UN NUMERO VALIDO"), QStringLiteral("ERROR"), false},
    };
    for (const Case &c : cases) {
        clearShown();
        w.tNumero->setText(c.typed);
        QTest::keyClick(w.tNumero, Qt::Key_Return);
        // Stops the test here when the count differs, because the next lines index the first
        // message.
        ASSERT_EQ(Messages::shown().size(), 1) << c.typed.toStdString();
        EXPECT_EQ(Messages::shown()[0].text, c.message);
        EXPECT_EQ(Messages::shown()[0].title, c.title);
        EXPECT_EQ(w.lvData->topLevelItemCount(), c.gridKept ? 1 : 0) << c.typed.toStdString();
        EXPECT_EQ(w.loadedPurchase(), c.gridKept ? pending : 0);
    }
    // Letters do not reach the box.
    w.tNumero->clear();
    w.tNumero->setFocus();
    // Keys are sent one by one because setText() bypasses the filtering of a line edit: of "1x2"
    // the x is dropped and 12 remains.
    QTest::keyClicks(w.tNumero, QStringLiteral("1x2"));
    EXPECT_EQ(w.tNumero->text(), QStringLiteral("12"));

    // A line of quantity 0 refuses the load.
    exec(QStringLiteral("UPDATE COMPRAS_DET SET CANTIDAD = 0 WHERE NUMERO = %1").arg(pending));
    clearShown();
    w.tNumero->setText(QString::number(pending));
    QTest::keyClick(w.tNumero, Qt::Key_Return);
    // A unit cost is an amount divided by the quantity, so a quantity of 0 has none. The message
    // names the article of the offending line, and the purchase is refused as a whole.
    EXPECT_EQ(texts(), QStringList{QStringLiteral("LA COMPRA TIENE UNA LINEA CON CANTIDAD CERO: A2")});
    EXPECT_EQ(w.lvData->topLevelItemCount(), 0);
    EXPECT_EQ(w.loadedPurchase(), 0);
}

TEST_F(Costing, AuthorisingPostsIntoTheChosenWarehouseWithTheLoginTaxFactor)
{
    stock("MOV01B", "A1", 10);
    // The lines come to 87.50 + 6.00 = 93.50 with tax, the amount followed through the posted
    // header below.
    const int n = purchase("P1", {{"A1", 10, Money::fromRaw(87500)}, {"A2", 2, Money(3)}});
    auto &w = lookUp(n);
    // No warehouse chosen yet.
    w.btAutorizar->click();
    EXPECT_EQ(texts(), QStringList{QStringLiteral("SELECCIONE LA BODEGA DONDE INGRESARA LA COMPRA")});
    // The refusal must leave the purchase pending; the same loaded grid is authorised a few lines
    // further on, without another lookup.
    EXPECT_EQ(scalar("SELECT ESTADO FROM COMPRAS_ENC").toString(), QStringLiteral("P"));

    clearShown();
    w.tBodega->setCurrentIndex(1);  // 02, whatever agency the user works in
    w.btAutorizar->click();
    EXPECT_EQ(texts(), QStringList{QStringLiteral("LA COMPRA HA SIDO COSTEADA E INGRESADA")});

    EXPECT_EQ(scalar("SELECT COUNT(*) FROM MOV01A").toInt(), 0);
    // MOVID is the transaction and the number joined by a dash, the supplier goes into CLIENTE,
    // and MESCON is month and year without padding: 3 and 2026 give 32026.
    EXPECT_EQ(scalar("SELECT MOVID || '|' || TRANSACCION || '|' || NUMERO || '|' || CLIENTE || '|' || TIPOTRAN || '|' "
                     "|| MESCON FROM MOV02A")
                  .toString(),
              QStringLiteral("010-1|010|1|P1|C|32026"));
    // The number comes from the counter of the receiving warehouse. The row of 01 must stay at 1
    // even though 01 is the agency of the session.
    EXPECT_EQ(scalar("SELECT CORRELATIVO FROM CORRE02 WHERE CODIGO = '010'").toInt(), 2);
    EXPECT_EQ(scalar("SELECT CORRELATIVO FROM CORRE01 WHERE CODIGO = '010'").toInt(), 1);
    // TOTALL 93.50 with tax included, at the login agency's 1.25.
    EXPECT_EQ(money("SELECT VALOR FROM MOV02A"), Money::fromRaw(935000));
    // 93.50 / 1.25 = 74.80 net, and the remaining 18.70 is the tax. The factor 1.12 of warehouse
    // 02 would give about 83.48, so these figures also show which agency's factor was used.
    EXPECT_EQ(money("SELECT TOTAL FROM MOV02A"), Money::fromRaw(748000));
    EXPECT_EQ(money("SELECT COSTO FROM MOV02A"), Money::fromRaw(748000));
    EXPECT_EQ(money("SELECT IVA FROM MOV02A"), Money::fromRaw(187000));
    EXPECT_EQ(db::parseDateTime(scalar("SELECT FECHA FROM MOV02A")), QDateTime(QDate(2026, 3, 16), QTime(10, 30)));
    // The lines carry the new average cost (column 12) and their quantity.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM MOV02B WHERE MOVID = '010-1' AND TIPOTRAN = 'C'").toInt(), 2);
    EXPECT_EQ(money("SELECT PRECIO FROM MOV02B WHERE CODIGO = 'A1'"), Money(6));
    // Line amounts are quantity times new cost, not the purchase price: 10 x 6.00 = 60.00 for A1,
    // and 2 x 2.40 = 4.80 for A2.
    EXPECT_EQ(money("SELECT TOTAL FROM MOV02B WHERE CODIGO = 'A1'"), Money(60));
    EXPECT_EQ(money("SELECT VALOR FROM MOV02B WHERE CODIGO = 'A2'"), Money::fromRaw(48000));
    EXPECT_EQ(scalar("SELECT ARTICULO FROM MOV02B WHERE CODIGO = 'A1'").toString(), QStringLiteral("TORNILLO"));
    // Purchase lines, history and articles.
    EXPECT_EQ(money("SELECT SALDO FROM COMPRAS_DET WHERE CODIGO = 'A1'"), Money(10));
    EXPECT_EQ(money("SELECT NUEVO_COSTOL FROM COMPRAS_DET WHERE CODIGO = 'A1'"), Money(6));
    // Two costs run side by side. The columns ending in an extra L go with PRECOSTO, from 5.00 to
    // 6.00; the others go with PRECOSDOL, from 4.00 to 5.50. Swapping them in an update would show
    // here.
    EXPECT_EQ(money("SELECT NUEVO_COSTO FROM COMPRAS_DET WHERE CODIGO = 'A1'"), Money::fromRaw(55000));
    EXPECT_EQ(money("SELECT COSTO_ANTERIORL FROM COMPRAS_DET WHERE CODIGO = 'A1'"), Money(5));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM HISTORIAL_COSTOS WHERE USUARIO = 'ana'").toInt(), 2);
    EXPECT_EQ(money("SELECT COSTO_ACTUALL FROM HISTORIAL_COSTOS WHERE CODIGO = 'A1'"), Money(6));
    EXPECT_EQ(money("SELECT PRECOSTO FROM ARTICULOS WHERE CODIGO = 'A1'"), Money(6));
    EXPECT_EQ(money("SELECT PRECOSDOL FROM ARTICULOS WHERE CODIGO = 'A1'"), Money::fromRaw(55000));
    // Read the joined text as C, P, 02, 010, 1 and ana: costed, average cost, warehouse,
    // transaction, number and user.
    EXPECT_EQ(scalar("SELECT ESTADO || COSTO || BODEGA || REF_TRANSACCION || REF_NUMERO || USUARIO_COSTEO FROM "
                     "COMPRAS_ENC")
                  .toString(),
              QStringLiteral("CP020101ana"));
    // The goods count as stock in that warehouse.
    EXPECT_EQ(money("SELECT SALDO FROM qrSal02 WHERE CODIGO = 'A1'"), Money(10));
    // The window is reset.
    EXPECT_EQ(w.lvData->topLevelItemCount(), 0);
    EXPECT_TRUE(w.tNumero->text().isEmpty());
    // After the reset the combo stands on entry 0, which is why the next purchase has to choose 02
    // again.
    EXPECT_EQ(w.tBodega->currentIndex(), 0);
    EXPECT_EQ(w.pbItems->value(), 0);

    // A second purchase from abroad into 02 posts under the foreign transaction, numbered 1 there too.
    const int m = purchase("P2", {{"A1", 1, Money(2)}});
    // The returned reference is ignored because the lookup works in the same window that w already
    // refers to.
    lookUp(m);
    w.tBodega->setCurrentIndex(1);
    w.btAutorizar->click();
    // Each transaction code has its own counter row, so 011 starts at 1 although 010 has already
    // used that number in this warehouse.
    EXPECT_EQ(scalar("SELECT NUMERO FROM MOV02A WHERE TRANSACCION = '011'").toInt(), 1);
    EXPECT_EQ(scalar("SELECT CORRELATIVO FROM CORRE02 WHERE CODIGO = '011'").toInt(), 2);
}

TEST_F(Costing, LastCostWithoutTaxAndTheServerMonthKey)
{
    // Has to come before the purchase and the posting, which take their dates from this clock. The
    // agency row is moved to the same month, while the session was loaded in SetUp from a row that
    // still said month 3.
    Clock::freeze(QDateTime(QDate(2025, 1, 3), QTime(8, 0)));
    exec("UPDATE Agencias SET Mes = 1, Ano = 2025, MesCon = '12025' WHERE NUMERO = '01'");
    stock("MOV01B", "A1", 10);
    // A document 7 already exists while the counter row still says 1. The posting must go past it:
    // it takes 8 and leaves the counter at 9, as checked below.
    exec("INSERT INTO MOV01A(MOVID, TRANSACCION, NUMERO, TIPOTRAN) VALUES('010-7', '010', 7, 'C')");
    const int n = purchase("P1", {{"A1", 4, Money(3)}}, "N");
    auto &w = lookUp(n);
    w.tCosto->setCurrentIndex(1);  // U
    w.tBodega->setCurrentIndex(0);
    w.btAutorizar->click();
    EXPECT_EQ(scalar("SELECT MESCON FROM MOV01A WHERE NUMERO = 8").toString(), QStringLiteral("12025"));
    EXPECT_EQ(scalar("SELECT CORRELATIVO FROM CORRE01 WHERE CODIGO = '010'").toInt(), 9);
    // The purchase is 4 x 3.00 = 12.00 with tax mode N, so no factor is applied: IVA is 0 and the
    // other three amounts are the full 12.00.
    for (const char *column : {"IVA", "TOTAL", "COSTO", "VALOR"})
        EXPECT_EQ(
            money(QStringLiteral("SELECT %1 FROM MOV01A WHERE NUMERO = 8").arg(QString::fromLatin1(column)).toUtf8()),
            column == QStringLiteral("IVA") ? Money(0) : Money(12))
            << column;
    // Last cost: the net unit costs, whatever the stock.
    EXPECT_EQ(money("SELECT PRECOSTO FROM ARTICULOS WHERE CODIGO = 'A1'"), Money(3));
    // The 10 in stock must not count here. An average would give (10 x 4 + 12) / 14, about 3.71,
    // on this side and (10 x 5 + 12) / 14, about 4.43, for PRECOSTO.
    EXPECT_EQ(money("SELECT PRECOSDOL FROM ARTICULOS WHERE CODIGO = 'A1'"), Money(3));
    EXPECT_EQ(scalar("SELECT COSTO FROM COMPRAS_ENC").toString(), QStringLiteral("U"));
}

TEST_F(Costing, TwoLinesOfOneArticleEndWithTheSecondFigures)
{
    // A2 has neither stock nor costs, so each line's new cost is its own price, 5 and then 10. The
    // lines are not merged: together they would average 50 / 6, about 8.33.
    const int n = purchase("P1", {{"A2", 2, Money(5)}, {"A2", 4, Money(10)}}, "N");
    auto &w = lookUp(n);
    w.tBodega->setCurrentIndex(0);
    w.btAutorizar->click();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM HISTORIAL_COSTOS WHERE CODIGO = 'A2'").toInt(), 2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM MOV01B WHERE CODIGO = 'A2'").toInt(), 2);
    // The cost is written back by article and not by line, so the second line's 10 also replaces
    // the 5 on the first. Postings and history still keep one row per line.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM COMPRAS_DET WHERE CODIGO = 'A2' AND NUEVO_COSTOL = 10").toInt(), 2);
    EXPECT_EQ(money("SELECT PRECOSTO FROM ARTICULOS WHERE CODIGO = 'A2'"), Money(10));
}

TEST_F(Costing, ALineAddedMeanwhileRefusesTheAuthorisationAndStoresNothing)
{
    const int n = purchase("P1", {{"A1", 1, Money(5)}});
    auto &w = lookUp(n);
    w.tBodega->setCurrentIndex(0);
    // Another workstation's line the grid does not show.
    db::Query add(db,
                  QStringLiteral("INSERT INTO COMPRAS_DET(NUMERO, CODIGO, CANTIDAD, PRECIO) VALUES(:n, 'A2', 1, 1)"));
    // Goes straight into the table after the lookup, so the grid still holds one line while the
    // purchase has two. Authorising compares both counts before anything is kept.
    add.bind(QStringLiteral(":n"), n).exec();
    clearShown();
    w.btAutorizar->click();
    ASSERT_EQ(Messages::shown().size(), 1);
    EXPECT_EQ(Messages::shown()[0].text, QStringLiteral("LA COMPRA TIENE 2 LINEAS Y SE COSTEARON 1, NO SE INGRESO"));
    // A posting touches several tables, so each is checked: a refusal must not leave a header,
    // lines or history behind, nor change the state.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM MOV01A").toInt(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM MOV01B").toInt(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM HISTORIAL_COSTOS").toInt(), 0);
    EXPECT_EQ(scalar("SELECT ESTADO FROM COMPRAS_ENC").toString(), QStringLiteral("P"));
}

TEST_F(Costing, NothingPostsTwiceAndAnnulmentAsks)
{
    const int n = purchase("P1", {{"A1", 1, Money(5)}});
    auto &w = lookUp(n);
    w.tBodega->setCurrentIndex(0);
    // Another workstation annuls it meanwhile: the authorisation writes nothing.
    ASSERT_TRUE(AnnulPurchase(db, n, QStringLiteral("rosa")).isEmpty());
    clearShown();
    w.btAutorizar->click();
    ASSERT_EQ(Messages::shown().size(), 1);
    // The grid was loaded while the purchase was pending, so the state has to be read again when
    // authorising. Just the beginning is compared, since date and user follow it.
    EXPECT_TRUE(Messages::shown()[0].text.startsWith(QStringLiteral("ESTA COMPRA FUE ANULADA")));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM MOV01A").toInt(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM HISTORIAL_COSTOS").toInt(), 0);
    // A refused authorisation uses up no number, which would leave a gap in the numbering.
    EXPECT_EQ(scalar("SELECT CORRELATIVO FROM CORRE01 WHERE CODIGO = '010'").toInt(), 1);
    EXPECT_EQ(scalar("SELECT ESTADO FROM COMPRAS_ENC").toString(), QStringLiteral("A"));

    // Rechazar asks; No leaves purchase and window as they were.
    const int m = purchase("P1", {{"A1", 1, Money(5)}});
    lookUp(m);
    clearShown();
    // The answer is queued before the click, because the question is asked and answered inside it.
    Messages::answerNext(ui::Answer::No);
    w.btRechazar->click();
    ASSERT_EQ(Messages::shown().size(), 1);
    EXPECT_EQ(Messages::shown()[0].text, QStringLiteral("ESTA SEGURO DE ANULAR ESTA COMPRA"));
    EXPECT_EQ(Messages::shown()[0].title, QStringLiteral("ANULAR?"));
    EXPECT_EQ(scalar("SELECT ESTADO FROM COMPRAS_ENC WHERE NUMERO = 2").toString(), QStringLiteral("P"));
    EXPECT_EQ(w.lvData->topLevelItemCount(), 1);
    Messages::answerNext(ui::Answer::Yes);
    w.btRechazar->click();
    // The annulment is stamped with the session's user, ana, where the direct call above passed
    // its own name.
    EXPECT_EQ(scalar("SELECT ESTADO || USUARIO_ANULA FROM COMPRAS_ENC WHERE NUMERO = 2").toString(),
              QStringLiteral("Aana"));
    EXPECT_EQ(w.lvData->topLevelItemCount(), 0);
    // With no purchase in the grid the buttons do nothing.
    clearShown();
    w.btRechazar->click();
    w.btAutorizar->click();
    EXPECT_TRUE(Messages::shown().isEmpty());
}

TEST_F(Costing, FromTheMenuEnterPrintCostAuthoriseAndAnnul)
{
    ctx().SessionUserCode = QStringLiteral("zumbek");  // every menu item enabled
    core::frmMenu &menu = core::MainMenuWindow();
    core::ShowMainMenu();
    menu.runEntry(QStringLiteral("mnCompras(1)"));
    auto *e = core::Window<frmCompras_Enc>(QStringLiteral("frmCompras_Enc"));
    ASSERT_TRUE(tv::test::waitActive(e));
    EXPECT_FALSE(menu.isVisible());
    // "Imprimir" saves before it prints and clears the window, so each pass fills the header anew
    // and makes one more purchase: 1 to be authorised, 2 to be annulled.
    for (int i = 0; i < 2; ++i) {
        header(*e, QStringLiteral("P1"), QStringLiteral("USD"), QString());
        lines(*e, {{QStringLiteral("A1"), QStringLiteral("2"), QStringLiteral("12.5")}});
        e->btImprimir->click();
        ASSERT_NE(e->report(), nullptr);
        e->report()->Unload();
    }
    e->btRegresar->click();
    EXPECT_TRUE(menu.isVisible());

    menu.runEntry(QStringLiteral("mnCompras(2)"));
    auto *c = core::Window<frmCompras_Costo>(QStringLiteral("frmCompras_Costo"));
    ASSERT_TRUE(tv::test::waitActive(c));
    c->tNumero->setText(QStringLiteral("1"));
    QTest::keyClick(c->tNumero, Qt::Key_Return);
    c->tBodega->setCurrentIndex(0);
    c->btAutorizar->click();
    c->tNumero->setText(QStringLiteral("2"));
    QTest::keyClick(c->tNumero, Qt::Key_Return);
    // No answer is queued for the question this time; the test counts on an unanswered one going
    // through as a yes.
    c->btRechazar->click();
    EXPECT_EQ(scalar("SELECT ESTADO FROM COMPRAS_ENC WHERE NUMERO = 1").toString(), QStringLiteral("C"));
    EXPECT_EQ(scalar("SELECT ESTADO FROM COMPRAS_ENC WHERE NUMERO = 2").toString(), QStringLiteral("A"));
    EXPECT_EQ(money("SELECT PRECOSTO FROM ARTICULOS WHERE CODIGO = 'A1'"),
              Money(10));  // 2 at 12.50 with tax: 20.00 net, 10.00 each (no stock)
    c->btRegresar->click();
    EXPECT_TRUE(menu.isVisible());
}

TEST_F(Costing, APurchasePickedInTheSearchLoadsAsTypedWithEnter)
{
    // A second purchase from another supplier and with another article, so that a search that
    // ignored the text would not pass unnoticed: "ACME" matches the name of P1 alone.
    purchase("P2", {{"A1", 1, Money(5)}});
    const int n = purchase("P1", {{"A2", 2, Money(5)}});
    auto &w = costing();
    EXPECT_TRUE(search::MissingTargets(&w).isEmpty()) << search::MissingTargets(&w).join(u' ').toStdString();
    w.tNumero->setFocus();
    QTest::keyClick(w.tNumero, Qt::Key_F1);
    EXPECT_EQ(ctx().SearchKind, C::PurchaseSearch);
    search::frmBusquedas *d = search::frmBusquedas::instance();
    ASSERT_TRUE(d->isVisible());
    // The window that asked stays disabled while the search is open, and the pick has to enable it
    // again.
    EXPECT_FALSE(w.isEnabled());
    d->cConsulta->setText(QStringLiteral("ACME"));
    QTest::keyClick(d->cConsulta, Qt::Key_Return);
    d->pick();
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(w.tNumero->text(), QString::number(n));
    // The pick lands as the number typed with Enter: the purchase loads.
    ASSERT_TRUE(tv::test::waitFor([&] { return w.lvData->topLevelItemCount() == 1; }));
    // A2 shows that the picked purchase was loaded; the other one holds A1.
    EXPECT_EQ(cell(w.lvData, 0, C::ColCodigo), QStringLiteral("A2"));
}
