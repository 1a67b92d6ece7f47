// Container returns: the client's pending lines, the quantity check, partial
// returns recorded on the exact voucher line in one transaction, and the
// receipt note as printed.
#include "core/mainmenu.h"
#include "core/schema/schema.h"
#include "core/security.h"
#include "platform/db/dialect.h"
#include "tests/dispatch/containers/fixture.h"

#include <QCloseEvent>
#include <QWindow>
#include <algorithm>

using namespace tv;
using namespace tv::containers;
using namespace Qt::StringLiterals;
using tv::core::ctx;
using ui::Messages;

namespace {
// Exercises the container returns window against vouchers saved through the module itself. Looking
// up a client fills the pending list, giving back a quantity moves it to the list of returns on
// screen only, and the print button then writes the note, raises DEVUELTOS on the voucher lines,
// prints and asks whether to enter another. The steps depend on that order: the lookup comes
// before the returns, and the answer to a question is queued before the click that raises it.
// Recorded messages build up until cleared, so a test clears them before checking an exact list.
class Returns : public test::ContainerTest {
protected:
    frmDes_DevolucionVales &returns() { return open<frmDes_DevolucionVales>("frmDes_DevolucionVales"); }
    // Enter in the client box starts the search. A client that is found gets a freshly read
    // pending list, an empty list of returns and an enabled print button, so tests also use this
    // to start the next note.
    static void lookUp(frmDes_DevolucionVales &w, const QString &client)
    {
        w.tCliente->setText(client);
        QTest::keyClick(w.tCliente, Qt::Key_Return);
    }
    /// Picks pending row `i` and returns `quantity` of it by Enter.
    static void giveBack(frmDes_DevolucionVales &w, int i, const QString &quantity)
    {
        w.lvPen->setCurrentItem(w.lvPen->topLevelItem(i));
        // Enter on the list makes the row the one being returned; Enter in the quantity box then
        // runs the check and records the quantity.
        QTest::keyClick(w.lvPen, Qt::Key_Return);
        w.tCantidad->setText(quantity);
        QTest::keyClick(w.tCantidad, Qt::Key_Return);
    }
    // Column 5 holds what is still pending on the row, after the returns already entered on
    // screen.
    static QString pending(const frmDes_DevolucionVales &w, int i) { return w.lvPen->topLevelItem(i)->text(5); }
    // `line` is the ID of the voucher line, given in the order of saving: a first voucher with two
    // lines takes 1 and 2, and the next voucher starts at 3. The result has no decimals, such as
    // "5".
    QString returned(int line)
    {
        return money(qPrintable(u"SELECT DEVUELTOS FROM VALES_DET WHERE ID = "_s + QString::number(line))).toString(0);
    }
};
}  // namespace

TEST_F(Returns, PartialReturnsOfOneLineMakeOneNoteAndTheLineIsGone)
{
    voucher(u"C1"_s, {{"E1", 5}, {"E2", 2}});
    // Runs before the second voucher is saved, so only the first gets an invoice. The blank after
    // 001 must not show in the list, which expects "001-44".
    exec("UPDATE VALES_ENC SET TRANSACCION = '001 ', FACTURA = 44");
    voucher(u"C2"_s, {{"E1", 9}});
    auto &w = returns();
    EXPECT_EQ(w.windowTitle(), u"Devolucion de Envases en Consignacion"_s);
    EXPECT_TRUE(search::MissingTargets(&w).isEmpty());

    lookUp(w, u"C1"_s);
    EXPECT_EQ(w.tNombreCliente->text(), u"TIENDA LUNA"_s);
    ASSERT_EQ(w.lvPen->topLevelItemCount(), 2);
    QStringList first;
    for (int c = 0; c < 6; ++c) first << w.lvPen->topLevelItem(0)->text(c);
    // The return date shown, 15 April, is 30 days after the 16 March of the frozen clock.
    EXPECT_EQ(first, (QStringList{u"1"_s, u"15-Abr-2026"_s, u"001-44"_s, u"E1"_s, u"CAJA PLASTICA"_s, u"5"_s}));

    // Takes the 5 pending down in steps: 3 leaves 2, then 2 leaves 0, and one more is refused. The
    // check therefore has to count what was already entered on screen, since nothing is saved yet.
    giveBack(w, 0, u"3"_s);
    EXPECT_EQ(pending(w, 0), u"2"_s);
    EXPECT_EQ(QApplication::focusWidget(), w.lvPen);
    EXPECT_TRUE(w.tCantidad->text().isEmpty());
    giveBack(w, 0, u"2"_s);
    EXPECT_EQ(pending(w, 0), u"0"_s) << "the row stays at 0";
    Messages::clear();
    giveBack(w, 0, u"1"_s);
    EXPECT_EQ(texts(), QStringList{u"NO PUEDE DEVOLVER MAS DE LO PENDIENTE POR LINEA"_s});
    // Each partial return keeps its own row, 3 and then 2; they are not merged into one of 5.
    ASSERT_EQ(w.lvDev->topLevelItemCount(), 2);
    EXPECT_EQ(w.lvDev->topLevelItem(1)->text(4), u"2"_s);

    Messages::clear();
    // The question comes up inside the click, so its answer has to be waiting beforehand.
    Messages::answerNext(ui::Answer::No);
    w.btImprimir->click();
    EXPECT_EQ(texts(), QStringList{u"DESEA INGRESAR ONTRA DEVOLUCION"_s});
    EXPECT_EQ(w.tNumero->text(), u"1"_s) << "the first note";
    EXPECT_FALSE(w.tFecha->text().isEmpty());
    // Both partial returns are stored as separate rows under one note number.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM VALES_DEV WHERE NUMERO = 1 AND CODIGO = 'E1' AND CLIENTE = 'C1'").toInt(),
              2);
    EXPECT_EQ(money("SELECT SUM(CANTIDAD) FROM VALES_DEV"), Money(5));
    {  // read through before the window writes again
        db::Query f(db, u"SELECT FECHA FROM VALES_DEV"_s);
        f.exec();
        ASSERT_TRUE(f.next());
        EXPECT_EQ(f.dateTime(u"FECHA"_s), QDateTime(QDate(2026, 3, 16), QTime(10, 30, 15))) << "the clock's value";
    }
    EXPECT_EQ(returned(1), u"5"_s);
    EXPECT_EQ(returned(3), u"0"_s) << "another client's voucher is untouched";

    // "No" keeps the note on screen, but it cannot be recorded twice.
    EXPECT_FALSE(w.btImprimir->isEnabled());
    lookUp(w, u"C1"_s);
    EXPECT_TRUE(w.btImprimir->isEnabled());
    // E1 has 5 out and 5 returned, so a fresh lookup leaves it out, whereas before saving its row
    // stayed in the list at 0.
    ASSERT_EQ(w.lvPen->topLevelItemCount(), 1) << "the returned line is no longer pending";
    EXPECT_EQ(w.lvPen->topLevelItem(0)->text(3), u"E2"_s);
    EXPECT_EQ(w.lvDev->topLevelItemCount(), 0);

    // The next note takes the next number; "Yes" empties the window.
    giveBack(w, 0, u"2"_s);
    Messages::answerNext(ui::Answer::Yes);
    w.btImprimir->click();
    EXPECT_EQ(scalar("SELECT MAX(NUMERO) FROM VALES_DEV").toInt(), 2);
    for (QLineEdit *e : {w.tNumero, w.tFecha, w.tCliente, w.tNombreCliente, w.tCantidad})
        EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
    // Neither count can be negative, so a sum of 0 means that both lists are empty.
    EXPECT_EQ(w.lvPen->topLevelItemCount() + w.lvDev->topLevelItemCount(), 0);
    EXPECT_EQ(QApplication::focusWidget(), w.tCliente);
}

TEST_F(Returns, TheQuantityCheck)
{
    voucher(u"C1"_s, {{"E1", 5}});
    auto &w = returns();
    Messages::clear();
    // With no client looked up there is no row to measure the quantity against, so Enter must do
    // nothing.
    QTest::keyClick(w.tCantidad, Qt::Key_Return);
    EXPECT_TRUE(texts().isEmpty()) << "an empty pending list: nothing happens";

    lookUp(w, u"C1"_s);
    giveBack(w, 0, u"6"_s);
    EXPECT_EQ(texts(), QStringList{u"NO PUEDE DEVOLVER MAS DE LO PENDIENTE POR LINEA"_s});
    EXPECT_EQ(w.tCantidad->text(), u"5"_s) << "the box is set back to what is pending";
    EXPECT_EQ(w.lvDev->topLevelItemCount(), 0);
    Messages::clear();
    // An empty box, zero and text that is no number are all turned down silently and add no row;
    // only too large a quantity gives a message.
    for (const QString &q : {QString(), u"0"_s, u"abc"_s}) {
        w.tCantidad->setText(q);
        QTest::keyClick(w.tCantidad, Qt::Key_Return);
    }
    EXPECT_TRUE(texts().isEmpty()) << "refused without a message";
    EXPECT_EQ(w.lvDev->topLevelItemCount(), 0);

    // Leaving the box with too much keeps the focus there.
    w.tCantidad->setText(u"7"_s);
    leave(w.tCantidad, w.lvPen);
    EXPECT_EQ(QApplication::focusWidget(), w.tCantidad);
    EXPECT_EQ(w.tCantidad->text(), u"5"_s);

    Messages::clear();
    lookUp(w, u"NADIE"_s);
    EXPECT_EQ(texts(), QStringList{u"INGRESE UN CLIENTE VALIDO"_s});
    // The row left is still C1's: an unknown client code must not clear the list already on
    // screen.
    EXPECT_EQ(w.lvPen->topLevelItemCount(), 1) << "nothing else changes";
}

TEST_F(Returns, AReturnRaisesOnlyItsOwnLineAndNeverBeyondWhatIsOut)
{
    // The same container twice on one voucher.
    voucher(u"C1"_s, {{"E1", 4}, {"E1", 6}});
    auto &w = returns();
    lookUp(w, u"C1"_s);
    ASSERT_EQ(w.lvPen->topLevelItemCount(), 2);
    // This return of 6 fits its own line. It is entered first to show later that a failure on the
    // other line undoes it too.
    giveBack(w, 1, u"6"_s);
    // Meanwhile another workstation takes back 2 of the first line.
    exec("UPDATE VALES_DET SET DEVUELTOS = 3 WHERE ID = 1");
    // The window still shows 4 pending, so 2 is accepted on screen. The database now has 3 of the
    // 4 returned, and 3 + 2 = 5 would exceed the quantity, so the save has to check against the
    // stored row and not the list.
    giveBack(w, 0, u"2"_s);
    Messages::clear();
    w.btImprimir->click();
    // The refusal is the only message: the question about another return comes only after a note
    // that was saved.
    EXPECT_EQ(texts(), QStringList{u"NO PUEDE DEVOLVER MAS DE LO PENDIENTE POR LINEA"_s});
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM VALES_DEV").toInt(), 0) << "the whole note is undone";
    EXPECT_EQ(returned(2), u"0"_s);
    EXPECT_TRUE(jobs().isEmpty());

    lookUp(w, u"C1"_s);
    giveBack(w, 1, u"6"_s);
    Messages::answerNext(ui::Answer::No);
    w.btImprimir->click();
    EXPECT_EQ(returned(1), u"3"_s);
    EXPECT_EQ(returned(2), u"6"_s) << "only the line the return was taken from";
}

TEST_F(Returns, TheReceiptNoteAsPrinted)
{
    voucher(u"C1"_s, {{"E1", 3}, {"E2", 4}});
    auto &w = returns();
    lookUp(w, u"C1"_s);
    giveBack(w, 0, u"3"_s);
    giveBack(w, 1, u"4"_s);
    Messages::answerNext(ui::Answer::No);
    w.btImprimir->click();
    ASSERT_EQ(jobs().size(), 1);
    EXPECT_EQ(jobs().first().document.pageCount(), 1);
    const print::Page page = lastPage();
    // The page is five and a half inches high, given here in centimetres: 5.5 x 2.54 = 13.97.
    EXPECT_NEAR(page.setup.heightCm(), 5.5 * 2.54, 0.01);
    // The last two figures of each entry are the position across and down. Rows start at 4 and are
    // 0.38 apart, so the second is at 4.38. After two rows the next position is 4.76, and the
    // total stands 0.4 below that, at 5.16. The total is 3 + 4 = 7.
    test::ExpectPlaced(page, {
                                 {"company line", u"VELMORCA, S.A."_s, 1, 0.5},
                                 {"title", u"     NOTA DE RECEPCION DE ENVASES"_s, 1, 0.9},
                                 {"number", u"             NUMERO: 1"_s, 1, 1.4},
                                 {"date", u"FECHA    : 16-Mar-2026"_s, 1, 2},
                                 {"client", u"CLIENTE  : [C1] [TIENDA LUNA]"_s, 1, 2.4},
                                 {"heading", u"DECRIPCION"_s, 8, 3.5},
                                 {"first row's code", u"E1"_s, 5, 4},
                                 {"second row's quantity", u"4"_s, 13, 4.38},
                                 {"total caption", u"TOTAL ENVASES: "_s, 11, 5.16},
                                 {"total", u"7"_s, 13, 5.16},
                                 {"user", u"ana"_s, 1, 7.56},
                             });
    const QList<double> rules = test::RowsOf(page, QString(134, u'-'));
    ASSERT_EQ(rules.size(), 2);
    // The second rule closes the rows, directly after the last one: 4 + 2 x 0.38 = 4.76.
    EXPECT_NEAR(rules[1], 4.76, 1e-4);
    EXPECT_EQ(page.findText(u"E1"_s)->font, (print::Font{u"Draft 20cpi"_s, 8}));
    EXPECT_EQ(page.findText(u"             NUMERO: 1"_s)->font.name, u"Draft 6cpi"_s);
}

TEST_F(Returns, AnEmptyNoteIsNumberedAndPrintedAndALongOneGoesOn)
{
    auto &w = returns();
    lookUp(w, u"C1"_s);
    Messages::answerNext(ui::Answer::No);
    // Nothing was given back, yet the note is still numbered and printed. It stores no rows, and
    // its total of 0 stands at 4 + 0.4 = 4.4.
    w.btImprimir->click();
    EXPECT_EQ(w.tNumero->text(), u"1"_s);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM VALES_DEV").toInt(), 0);
    ASSERT_EQ(jobs().size(), 1);
    test::ExpectPlaced(lastPage(), {{"numbered", u"             NUMERO: 1"_s, 1, 1.4}, {"no total", u"0"_s, 13, 4.4}});

    // Twenty rows: eighteen on the first page, two more under the heading of a second.
    QList<std::pair<const char *, int>> lines;
    for (int i = 0; i < 20; ++i) lines.append({"E1", 1});
    voucher(u"C1"_s, lines);
    lookUp(w, u"C1"_s);
    // A row given back in full stays in the list at 0, so the positions do not shift and `i`
    // reaches each line once.
    for (int i = 0; i < 20; ++i) giveBack(w, i, u"1"_s);
    Messages::answerNext(ui::Answer::No);
    w.btImprimir->click();
    ASSERT_EQ(jobs().size(), 2);
    // The next number follows from the rows in VALES_DEV. The empty note left none there, so this
    // note is number 1 again.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM VALES_DEV WHERE NUMERO = 1").toInt(), 20)
        << "the empty note used no number of the table";
    const print::Document doc = jobs().last().document;
    ASSERT_EQ(doc.pageCount(), 2);
    const print::Page &second = doc.pages[1];
    // The total covers all 20 rows and not just this page's two. Its position depends on the rows
    // of the page, so with two rows it is at 5.16, as on a note of two lines.
    test::ExpectPlaced(second, {{"heading again", u"             NUMERO: 1"_s, 1, 1.4},
                                {"titles again", u"DECRIPCION"_s, 8, 3.5},
                                {"total of all rows", u"20"_s, 13, 5.16}});
    EXPECT_EQ(test::RowsOf(doc.pages[0], u"E1"_s).size(), 18);
    EXPECT_EQ(test::RowsOf(second, u"E1"_s).size(), 2);
    // The line for the receiver's name belongs to the end of the note, so it prints on the last
    // page only.
    EXPECT_TRUE(test::Starting(second, u"NOMBRE DE PERSONA QUE RECIBE:"_s));
    EXPECT_FALSE(test::Starting(doc.pages[0], u"NOMBRE DE PERSONA QUE RECIBE:"_s));
}

TEST_F(Returns, VoucherLinesStoredBeforeTheLineIdsGetOne)
{
    // The voucher lines as an older database holds them, without ids.
    db.exec(u"DROP TABLE VALES_DET"_s);
    // The table has no ID column, which is what the migration has to add. %MONEY% is a placeholder
    // that execDdl must replace before the database sees the statement.
    db::execDdl(db, u"CREATE TABLE VALES_DET (NUMERO INTEGER NOT NULL, CODIGO VARCHAR(20) NOT NULL, CANTIDAD %MONEY% "
                    "DEFAULT 0, PRECIO %MONEY% DEFAULT 0, TOTAL %MONEY% DEFAULT 0, DEVUELTOS %MONEY% NOT NULL "
                    "DEFAULT 0)"_s);
    exec("INSERT INTO VALES_ENC(NUMERO, CLIENTE, ESTADO) VALUES(4, 'C1', 'I')");
    // Two lines with the same voucher and container, which only an ID can tell apart. They have 5
    // - 1 = 4 and 3 - 0 = 3 pending, 7 together.
    exec("INSERT INTO VALES_DET(NUMERO, CODIGO, CANTIDAD, DEVUELTOS) VALUES(4, 'E1', 5, 1)");
    exec("INSERT INTO VALES_DET(NUMERO, CODIGO, CANTIDAD, DEVUELTOS) VALUES(4, 'E1', 3, 0)");
    const auto &all = core::allMigrations();
    // The migration is found by its version number, so renumbering it breaks this test.
    const auto m = std::find_if(all.begin(), all.end(), [](const db::Migration &x) { return x.version == 1310; });
    ASSERT_NE(m, all.end());
    m->apply(db);
    m->apply(db);  // a second run changes nothing

    // COUNT(DISTINCT ID) skips NULL and counts a repeated value once, so 2 means that both old
    // lines got an ID and that the two differ.
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT ID) FROM VALES_DET").toInt(), 2);
    EXPECT_EQ(money("SELECT SUM(CANTIDAD - DEVUELTOS) FROM VALES_DET"), Money(7));
    voucher(u"C1"_s, {{"E2", 1}});
    // A voucher saved after the migration must get an ID as well, and one that does not clash with
    // those given to the old lines.
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT ID) FROM VALES_DET").toInt(), 3);
    auto &w = returns();
    lookUp(w, u"C1"_s);
    ASSERT_EQ(w.lvPen->topLevelItemCount(), 3);
    giveBack(w, 1, u"3"_s);
    Messages::answerNext(ui::Answer::No);
    w.btImprimir->click();
    // The old lines had 1 and 0 returned, and 3 more on one of them makes 4. An update by voucher
    // and container would raise both, giving 1 + 3 + 3 = 7.
    EXPECT_EQ(money("SELECT SUM(DEVUELTOS) FROM VALES_DET WHERE CODIGO = 'E1'"), Money(4)) << "one line raised";
    // Only the line of 3 is now fully returned. The other old line stands at 1 of 5 and the new
    // one at 0 of 1.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM VALES_DET WHERE CANTIDAD = DEVUELTOS").toInt(), 1);
}

// The title bar's close pressed while the window asks whether to go back to
// the menu closes nothing by itself: the answer decides, and the clerk is
// left with a window either way (the window on "No", the menu on "Yes").
TEST_F(Returns, ACloseWhileTheQuestionIsUpLeavesTheAnswerToDecide)
{
    ctx().SessionUserCode = core::MakerLoginCode().toLower();
    core::frmMenu &menu = core::MainMenuWindow();
    menu.show();
    // What a window manager sends when its title-bar button is pressed.
    const auto titleBarClose = [](QWidget *w) {
        QCloseEvent e;
        // The event goes to the native window behind the widget, not to QWidget::close(), so it
        // takes the path of a real title-bar press. sendEvent delivers it before returning, which
        // is why it can live on the stack.
        QCoreApplication::sendEvent(w->windowHandle(), &e);
    };
    struct Case {
        const char *why;
        bool bySalida;
        ui::Answer answer;
    };
    // Both ways of leaving are paired with both answers. The loop shares one menu, so each case
    // has to end with the menu showing, ready to open the window again.
    for (const Case &c :
         {Case{"Salida, then No", true, ui::Answer::No}, Case{"Salida, then Yes", true, ui::Answer::Yes},
          Case{"the title bar, then No", false, ui::Answer::No},
          Case{"the title bar, then Yes", false, ui::Answer::Yes}}) {
        menu.runEntry(u"mnDespachos(7)"_s);
        auto *w = core::Window<frmDes_DevolucionVales>(u"frmDes_DevolucionVales"_s);
        ASSERT_TRUE(w && w->isVisible()) << c.why;
        Messages::clear();
        Messages::answerNext(c.answer);
        // The callback runs while the question is on screen, so this close arrives inside the one
        // already being handled. It captures `w` by reference, which holds because the question
        // comes up within this pass of the loop.
        Messages::duringNext([&] { titleBarClose(w); });
        if (c.bySalida) w->btRegresar->click();
        else titleBarClose(w);
        QCoreApplication::processEvents();
        // One question only: the second close must neither ask again nor answer the first.
        EXPECT_EQ(Messages::texts(), QStringList{u"DESEA REGRESAR AL MENU PRINCIPAL?"_s}) << c.why;
        const bool stays = c.answer == ui::Answer::No;
        EXPECT_EQ(w->isVisible(), stays) << c.why;
        // The native window is checked apart from the widget, because the inner close could hide
        // it while the widget still counts as visible, leaving the clerk with nothing on screen.
        EXPECT_EQ(w->windowHandle() && w->windowHandle()->isVisible(), stays) << c.why;
        EXPECT_EQ(menu.isVisible(), !stays) << c.why;
        // After "Yes" the menu is already back and the case is done; only a window that stayed
        // open has to be closed below.
        if (!stays) continue;
        // The window kept is whole: "Salida" and "Yes" bring the menu back.
        Messages::answerNext(ui::Answer::Yes);
        w->btRegresar->click();
        EXPECT_FALSE(w->isVisible()) << c.why;
        EXPECT_TRUE(menu.isVisible()) << c.why;
    }
}
