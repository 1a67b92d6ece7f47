// The count window: opening documents by number, the lines through the line
// dialog, and the adjustment of the differences.
#include "closing/period/period.h"
#include "core/counters.h"
#include "core/menucommands.h"
#include "platform/ui/typeahead.h"
#include "tests/closing/count/fixture.h"
#include "tests/support/dates.h"
#include "tests/support/helperprocess.h"
#include "tests/support/widgets.h"

#include <QPushButton>
#include <QTextStream>
#include <functional>
#include <vector>

using namespace tv;
using namespace tv::test;
using namespace tv::closing;
using namespace Qt::StringLiterals;
using ui::Messages;

namespace {
// Exercises stock counts from opening a document number to posting its differences, comparing the
// window with the tables behind it. Tests store lines directly with countLine or enter them
// through the line dialog, open the number, and press btAjustar or call AdjustCountDocument.
// Adjusting compares the counted quantity with the stored balance, writes shortages as AS and
// surpluses as AE movements to MOV01B, takes their numbers from CORRE01 and marks the lines in
// INVENTARIOS. Once a line is marked, the document can only be read. A helper test at the end runs
// as a separate process to put two programs on one database.
class Inventario : public CountTest {};
}  // namespace

TEST_F(Inventario, TheMenuItemOpensIt)
{
    const core::MenuCommand *cmd = core::FindMenuCommand(QStringLiteral("mnInv(3)"));
    ASSERT_TRUE(cmd);
    core::ctx().SessionUserCode = QStringLiteral("zumbek");  // every menu item enabled
    EXPECT_TRUE(core::MenuCommandAvailable(*cmd));
    core::ShowMainMenu();
    core::RunMenuCommand(*cmd, core::MainMenuWindow(), 3);
    QWidget *w = core::RegisteredWindow(QStringLiteral("frmInventario"));
    ASSERT_TRUE(w && w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Inventarios"));
    EXPECT_EQ(w->findChild<QLabel *>(QStringLiteral("lNomCom"))->text(), QStringLiteral("CENTRAL"));
    w->close();
    // Closing the count window must leave the user at the main menu, not without a window.
    EXPECT_TRUE(core::MainMenuWindow().isVisible());
}

TEST_F(Inventario, NewNumbersFollowTheHighestOfAllAgencies)
{
    frmInventario &w = window();
    // The typed 7 is not kept: a number that is not stored opens a new document under the highest
    // stored number plus one, which is 1 for an empty table.
    open(w, QStringLiteral("7"));  // empty table
    EXPECT_EQ(Messages::texts(), QStringList{QStringLiteral("NUEVO INGRESO")});
    EXPECT_EQ(w.mNumero->text(), QStringLiteral("1"));
    EXPECT_FALSE(w.mNumero->isEnabled());
    EXPECT_TRUE(w.documentOpen());
    EXPECT_FALSE(w.readOnly());

    countLine("02", 4, "A1", 1, 1);  // number 4 exists only in agency 02
    // Continue() lets go of the open document and enables the number box again, which the next
    // open() needs.
    w.Continue();
    EXPECT_TRUE(w.mNumero->isEnabled());
    Messages::clear();
    open(w, QStringLiteral("4"));
    EXPECT_EQ(Messages::texts(), QStringList{QStringLiteral("NUEVO INGRESO")});
    // The typed 4 exists in agency 02 but not in this one, so it counts as new. The highest number
    // over the agencies is 4, hence 5, with no lines taken over from the other agency.
    EXPECT_EQ(w.mNumero->text(), QStringLiteral("5"));
    EXPECT_EQ(w.dgData->model()->rowCount(), 0);

    // Another workstation stores number 5 meanwhile: the first line takes 6.
    countLine("02", 5, "A1", 1, 1);
    // The number shown since opening is provisional until a line is stored. The number box and the
    // stored row must then agree on 6.
    addLine(w, "A1", "3");
    EXPECT_EQ(w.mNumero->text(), QStringLiteral("6"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM INVENTARIOS WHERE AGENCIA = '01' AND NUMERO = 6"), 1);
}

TEST_F(Inventario, AnAdjustedLineAnywhereMakesTheDocumentReadOnly)
{
    countLine("01", 3, "A1", 5, 5);
    // The sixth argument marks the line as adjusted. The first line is left unmarked to show that
    // one marked line is enough to lock the document.
    countLine("01", 3, "A2", 1, 2, 1);
    frmInventario &w = window();
    open(w, QStringLiteral("3"));
    EXPECT_EQ(Messages::texts(), (QStringList{QStringLiteral("MODIFICACION DE DATOS"),
                                              QStringLiteral("EL INVENTARIO YA FUE AJUSTADO SOLO PUEDE CONSULTAR")}));
    EXPECT_EQ(w.mFecha->date(), QDate(2021, 3, 1));
    EXPECT_TRUE(w.readOnly());
    EXPECT_EQ(w.dgData->model()->rowCount(), 2);
    // Keys and "Ajustar" do nothing.
    test::keyStroke(w.dgData, Qt::Key_Insert);
    test::keyStroke(w.dgData, Qt::Key_Delete);
    // lineDialog() may still be null when no dialog was ever opened, so it is tested before
    // isVisible().
    EXPECT_FALSE(w.lineDialog() && w.lineDialog()->isVisible());
    EXPECT_EQ(count("SELECT COUNT(*) FROM INVENTARIOS"), 2);
    Messages::clear();
    test::click(&w, QStringLiteral("btAjustar"));
    EXPECT_TRUE(Messages::texts().isEmpty());

    // A new document after it is editable.
    w.Continue();
    open(w, QStringLiteral("99"));
    // The highest stored number is 3, so 99 turns into 4. The read-only state of the previous
    // document must not carry over to it.
    EXPECT_EQ(w.mNumero->text(), QStringLiteral("4"));
    EXPECT_FALSE(w.readOnly());
    test::keyStroke(w.dgData, Qt::Key_Delete);  // empty grid: nothing
    EXPECT_EQ(count("SELECT COUNT(*) FROM INVENTARIOS"), 2);
    // Ins has to open the line dialog here, in contrast to the read-only document above where the
    // same key did nothing.
    insertKey(w);
}

TEST_F(Inventario, ADocumentAdjustedMeanwhileAtAnotherWorkstationIsOnlyRead)
{
    countLine("01", 3, "A1", 5, 3);
    countLine("01", 3, "A2", 1, 2);
    struct Case {
        // Each case is one way of writing to the document; why names it in a failure message and
        // act performs it on the window.
        const char *why;
        std::function<void(frmInventario &)> act;
    } cases[] = {
        {"Supr", [](frmInventario &w) { test::keyStroke(w.dgData, Qt::Key_Delete); }},
        {"a new line", [this](frmInventario &w) { addLine(w, "A3", "4"); }},
        {"a changed quantity",
         [](frmInventario &w) {
             // ASSERT_TRUE leaves just this lambda when it fails. The loop then goes on to its own
             // checks, so a dialog that did not open still shows up there.
             test::keyStroke(w.dgData, Qt::Key_Return);
             ASSERT_TRUE(w.lineDialog() && w.lineDialog()->isVisible());
             w.lineDialog()->mCantidad->setText(QStringLiteral("9"));
             QTest::keyClick(w.lineDialog()->mCantidad, Qt::Key_Return);
         }},
        {"Ajustar", [](frmInventario &w) { test::click(&w, QStringLiteral("btAjustar")); }},
    };
    frmInventario &w = window();
    for (const Case &c : cases) {
        // The order matters: the flags are cleared and the document reopened as editable, and the
        // lines are marked after that. The window therefore holds an outdated state, and the
        // action has to read the flag from the database again to notice.
        exec("UPDATE INVENTARIOS SET AJUSTADO = 0");
        w.Continue();
        open(w, QStringLiteral("3"));
        ASSERT_FALSE(w.readOnly()) << c.why;
        exec("UPDATE INVENTARIOS SET AJUSTADO = 1");  // the other workstation's adjustment
        Messages::clear();
        c.act(w);
        // Exactly one message is expected, so an action must stop at the refusal and not report
        // success or a second error after it.
        EXPECT_EQ(Messages::texts(), QStringList{QStringLiteral("EL INVENTARIO YA FUE AJUSTADO SOLO PUEDE CONSULTAR")})
            << c.why;
        EXPECT_TRUE(w.readOnly()) << c.why;
        // An enabled window shows that the line dialog has gone as well, since the window is
        // disabled while that dialog is open.
        EXPECT_TRUE(w.isEnabled()) << c.why;
        EXPECT_EQ(count("SELECT COUNT(*) FROM INVENTARIOS"), 2) << c.why;
        // The quantity 5 belongs to A1. Together with the row count it shows that the refused
        // action neither deleted, added nor changed a line, and the next check shows that it
        // posted nothing.
        EXPECT_EQ(count("SELECT COUNT(*) FROM INVENTARIOS WHERE CANTIDAD = 5"), 1) << c.why;
        EXPECT_EQ(count("SELECT COUNT(*) FROM MOV01B WHERE TRANSACCION IN ('AS', 'AE')"), 0) << c.why;
    }
}

// Follows lines through the dialog: a refused code, adding, changing and deleting. The line copies
// the balance and cost at the moment it is added, and later changes to the article must not alter
// them.
TEST_F(Inventario, LinesAreAddedChangedAndDeleted)
{
    balance("A1", 10);
    frmInventario &w = window();
    // Without an open document the grid keys do nothing.
    test::keyStroke(w.dgData, Qt::Key_Insert);
    EXPECT_FALSE(w.lineDialog());
    open(w, QStringLiteral("1"));

    frmInve2 &d = insertKey(w);
    EXPECT_FALSE(w.isEnabled());
    d.mCodigo->setText(QStringLiteral("ZZ"));
    Messages::clear();
    QTest::keyClick(d.mCodigo, Qt::Key_Return);
    ASSERT_EQ(Messages::shown().size(), 1);
    EXPECT_EQ(Messages::shown().front().text, QStringLiteral("Codigo Inválido"));
    EXPECT_EQ(Messages::shown().front().title, QStringLiteral("Error"));
    // Quantity Enter on an unknown code stores nothing.
    QTest::keyClick(d.mCantidad, Qt::Key_Return);
    // The dialog stays open after the refused code, so the user can correct it without starting
    // the line again.
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(count("SELECT COUNT(*) FROM INVENTARIOS"), 0);

    d.mCodigo->setText(QStringLiteral("A1"));
    QTest::keyClick(d.mCodigo, Qt::Key_Return);
    EXPECT_EQ(d.tNomProd->text(), QStringLiteral("TORNILLO"));
    EXPECT_EQ(d.mSaldo->text(), QStringLiteral("10.00"));
    QTest::keyClick(d.mCantidad, Qt::Key_Return);  // empty quantity: 0
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(w.isEnabled());
    ASSERT_EQ(w.lines().size(), 1);
    EXPECT_EQ(w.lines()[0].cantidad, Money());
    // The new line takes the book balance of 10, the article's cost of 2.5 and the document's
    // date, which is today because the date box was left alone.
    EXPECT_EQ(w.lines()[0].saldo, Money(10));
    EXPECT_EQ(w.lines()[0].costo, Money::fromDouble(2.5));
    EXPECT_EQ(w.lines()[0].fecha, Clock::today());

    addLine(w, "A1", "7");  // the same article again: a row of its own
    addLine(w, "A2", "1.5");
    ASSERT_EQ(w.lines().size(), 3);
    EXPECT_EQ(w.lines()[2].saldo, Money());  // no balance row: 0
    auto *model = w.dgData->model();
    EXPECT_EQ(model->headerData(4, Qt::Horizontal).toString(), QStringLiteral("DIFERENCIA"));
    // The difference is quantity minus stored balance: 7 - 10 = -3.00, so a shortage shows as a
    // negative figure.
    EXPECT_EQ(model->index(1, 4).data().toString(), QStringLiteral("-3.00"));
    // Columns 0 to 4 are shown and 5 to 8 are hidden. DIFERENCIA, column 4, is the last visible
    // one.
    for (int c = 0; c < 9; ++c) EXPECT_EQ(w.dgData->isColumnHidden(c), c >= 5) << c;

    // Esc saves nothing.
    frmInve2 &e = insertKey(w);
    e.mCodigo->setText(QStringLiteral("A3"));
    QTest::keyClick(e.mCodigo, Qt::Key_Escape);
    EXPECT_FALSE(e.isVisible());
    EXPECT_EQ(count("SELECT COUNT(*) FROM INVENTARIOS"), 3);

    // A change keeps the stored balance and cost, whatever they are now.
    exec("UPDATE ARTICULOS SET PRECOSTO = 9 WHERE CODIGO = 'A1'");
    balance("A1", 5);
    w.dgData->setCurrentIndex(model->index(1, 0));
    test::keyStroke(w.dgData, Qt::Key_Return);
    ASSERT_TRUE(w.lineDialog()->isVisible());
    // The dialog shows the balance as it is now, 10 + 5 = 15, while the line keeps the 10 it was
    // counted against. Saving must therefore not write the displayed balance back.
    EXPECT_EQ(w.lineDialog()->mSaldo->text(), QStringLiteral("15.00"));
    // A change applies to the quantity; the article of a stored line stays fixed.
    EXPECT_FALSE(w.lineDialog()->mCodigo->isEnabled());
    w.lineDialog()->mCantidad->setText(QStringLiteral("8"));
    QTest::keyClick(w.lineDialog()->mCantidad, Qt::Key_Return);
    EXPECT_EQ(w.lines()[1].cantidad, Money(8));
    EXPECT_EQ(w.lines()[1].saldo, Money(10));
    EXPECT_EQ(w.lines()[1].costo, Money::fromDouble(2.5));

    // A line whose article is gone is not listed.
    countLine("01", 1, "GONE", 1, 0);
    w.dgData->setCurrentIndex(model->index(0, 0));
    test::keyStroke(w.dgData, Qt::Key_Delete);
    // The deletion reloads the grid. The table had 3 lines, gained GONE and lost one, so it holds
    // 3 again, but GONE is left out of the list and 2 remain.
    EXPECT_EQ(w.lines().size(), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM INVENTARIOS"), 3);
}

// Ins and Del held down act once, whether the repeats come marked or as a
// release and a press at one time stamp.
TEST_F(Inventario, AGridKeyHeldDownActsOnce)
{
    // Three lines leave something to delete in each pass: the first goes from 3 to 2, the second
    // from 2 to 1.
    for (const char *code : {"A1", "A2", "A3"}) countLine("01", 3, code, 1, 1);
    frmInventario &w = window();
    open(w, QStringLiteral("3"));
    for (const Repeats how : {Repeats::Unmarked, Repeats::Mixed}) {
        SCOPED_TRACE(how == Repeats::Mixed ? "mixed" : "unmarked");
        const qsizetype before = w.lines().size();
        w.dgData->setCurrentIndex(w.dgData->model()->index(0, 0));
        // Ten repeats would empty the grid if each one counted as a press of its own.
        holdKey(w.dgData, Qt::Key_Delete, 10, how);
        EXPECT_EQ(w.lines().size(), before - 1) << "one line deleted";
        EXPECT_EQ(count("SELECT COUNT(*) FROM INVENTARIOS"), before - 1);

        holdKey(w.dgData, Qt::Key_Insert, 10, how);
        frmInve2 *d = w.lineDialog();
        ASSERT_TRUE(d && d->isVisible());
        // Repeats that arrive after the dialog has opened must be swallowed, not passed on to its
        // code box.
        EXPECT_TRUE(d->mCodigo->text().isEmpty()) << "nothing of the repeats reached it";
        QTest::keyClick(d->mCodigo, Qt::Key_Escape);
        EXPECT_FALSE(d->isVisible()) << "one dialog, gone with one Esc";
        EXPECT_TRUE(w.isEnabled());
    }
}

// Counts without the mouse. Each step sends keys to whatever has the focus, so a wrong focus move
// makes the following step fail instead of going unnoticed.
TEST_F(Inventario, LinesAreCountedWithTheKeyboardAlone)
{
    balance("A1", 10);
    frmInventario &w = window();
    w.activateWindow();
    // Focus can be relied on only in an active window, so the test waits for activation before it
    // sends a key.
    ASSERT_TRUE(tv::test::waitActive(&w));
    const auto focusIs = [](QWidget *expected) {
        // Focus changes may need events to be processed first, so the check waits for the expected
        // widget instead of comparing once.
        return tv::test::waitFor([expected] { return QApplication::focusWidget() == expected; });
    };
    // Keys go where the focus is; a box selects its text once events run.
    const auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
    const auto type = [](const char *text) {
        QCoreApplication::processEvents();
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(text));
    };
    ASSERT_TRUE(focusIs(w.mNumero));
    type("1");
    press(Qt::Key_Return);  // a new document
    press(Qt::Key_Return);  // the date as it is: on to the grid
    ASSERT_TRUE(focusIs(w.dgData));

    // Ins, code, Enter, quantity, Enter: the grid has the keyboard again, on
    // the line just saved, and Ins starts the next one.
    const std::pair<const char *, const char *> typed[] = {{"A1", "7"}, {"A2", "3"}};
    for (const auto &[code, quantity] : typed) {
        press(Qt::Key_Insert);
        ASSERT_TRUE(w.lineDialog() && w.lineDialog()->isVisible()) << code;
        ASSERT_TRUE(focusIs(w.lineDialog()->mCodigo)) << code;
        type(code);
        press(Qt::Key_Return);
        ASSERT_TRUE(focusIs(w.lineDialog()->mCantidad)) << code;
        type(quantity);
        press(Qt::Key_Return);
        EXPECT_FALSE(w.lineDialog()->isVisible()) << code;
        ASSERT_TRUE(focusIs(w.dgData)) << code;
        // After a save the current row is the last one, where the new line was added, so the
        // cursor follows the entry.
        EXPECT_EQ(w.dgData->currentIndex().row(), w.lines().size() - 1) << code;
    }
    ASSERT_EQ(w.lines().size(), 2);
    EXPECT_EQ(w.lines()[0].cantidad, Money(7));
    EXPECT_EQ(w.lines()[1].cantidad, Money(3));

    // Enter changes the line under the cursor, and the grid stays on it.
    press(Qt::Key_Up);
    press(Qt::Key_Return);
    ASSERT_TRUE(w.lineDialog()->isVisible());
    EXPECT_EQ(w.lineDialog()->xRef->text(), QString::number(w.lines()[0].id));
    ASSERT_TRUE(focusIs(w.lineDialog()->mCantidad));
    // The box holds the old 7 with its text selected, so typing replaces it: the result is 9, not
    // 79.
    type("9");
    press(Qt::Key_Return);
    ASSERT_TRUE(focusIs(w.dgData));
    EXPECT_EQ(w.dgData->currentIndex().row(), 0);
    EXPECT_EQ(w.lines()[0].cantidad, Money(9));
    EXPECT_EQ(w.lines()[1].cantidad, Money(3));
    EXPECT_EQ(count("SELECT COUNT(*) FROM INVENTARIOS"), 2);

    // Esc leaves the line as it was and the grid on it.
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    ASSERT_TRUE(focusIs(w.lineDialog()->mCantidad));
    press(Qt::Key_Escape);
    ASSERT_TRUE(focusIs(w.dgData));
    EXPECT_EQ(w.dgData->currentIndex().row(), 1);

    // Tab leaves the grid for "Ajustar"; Shift+Tab comes back to it.
    press(Qt::Key_Tab);
    ASSERT_TRUE(focusIs(w.btAjustar));
    // Qt delivers Shift+Tab as Key_Backtab with the Shift modifier, so sending Key_Tab with Shift
    // would not be the same key event.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(focusIs(w.dgData));
    EXPECT_EQ(w.dgData->currentIndex().row(), 1);
}

// Covers one full adjustment: two shortages, a surplus, a line without difference and one whose
// article is gone. It checks the movements, the counters and the marks on the lines, and then that
// a second press adds nothing.
TEST_F(Inventario, AdjustingPostsShortagesThenSurplusesAndLocksTheDocument)
{
    countLine("01", 1, "A1", 7, 10, 0, 2.5);  // shortage 3
    countLine("01", 1, "A2", 0, 1, 0, 4);     // shortage 1
    countLine("01", 1, "A3", 12, 10, 0, 6);   // surplus 2
    countLine("01", 1, "A1", 4, 4);           // no difference
    countLine("01", 1, "GONE", 1, 3);         // no article: marked, not posted
    frmInventario &w = window();
    open(w, QStringLiteral("1"));
    Messages::clear();
    test::click(&w, QStringLiteral("btAjustar"));
    ASSERT_EQ(Messages::shown().size(), 1);
    EXPECT_EQ(Messages::shown().front().text, QStringLiteral("AJUSTADO"));
    EXPECT_EQ(Messages::shown().front().title, QStringLiteral("INFO"));
    EXPECT_TRUE(w.readOnly());

    struct Row {
        QString movid, transaccion, cliente, codigo, articulo, tipotran;
        qlonglong numero;
        Money cantidad, precio, costo;
        QDateTime fecha;
    };
    QList<Row> rows;
    // Ordering by ID gives the movements in the order they were written, which is how the test
    // sees shortages posted before surpluses.
    db::Query q(db, QStringLiteral("SELECT * FROM MOV01B WHERE TRANSACCION <> '010' ORDER BY ID"));
    q.exec();
    while (q.next())
        rows.append(
            {q.text(QStringLiteral("MOVID")), q.text(QStringLiteral("TRANSACCION")), q.text(QStringLiteral("CLIENTE")),
             q.text(QStringLiteral("CODIGO")), q.text(QStringLiteral("ARTICULO")), q.text(QStringLiteral("TIPOTRAN")),
             q.integer(QStringLiteral("NUMERO")), q.money(QStringLiteral("CANTIDAD")),
             q.money(QStringLiteral("PRECIO")), q.money(QStringLiteral("COSTO")), q.dateTime(QStringLiteral("FECHA"))});
    // Five lines give three movements: the line with 4 counted against 4 has nothing to post, and
    // GONE has no article to post to.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].movid, QStringLiteral("AS-5"));
    EXPECT_EQ(rows[0].transaccion, QStringLiteral("AS"));
    EXPECT_EQ(rows[0].numero, 5);
    EXPECT_EQ(rows[0].cliente, QStringLiteral("**"));
    EXPECT_EQ(rows[0].codigo, QStringLiteral("A1"));
    EXPECT_EQ(rows[0].articulo, QStringLiteral("TORNILLO"));
    EXPECT_EQ(rows[0].cantidad, Money(3));
    EXPECT_EQ(rows[0].precio, Money::fromDouble(2.5));
    EXPECT_EQ(rows[0].costo, Money::fromDouble(7.5));  // the quantity at the count's cost
    EXPECT_EQ(rows[0].tipotran, QStringLiteral("A"));
    EXPECT_EQ(rows[0].fecha, Clock::now());  // the adjustment's moment, not the count date
    // Both shortages share the document number AS-5; a number is taken per transaction code, not
    // per line.
    EXPECT_EQ(rows[1].movid, QStringLiteral("AS-5"));
    EXPECT_EQ(rows[1].cantidad, Money(1));
    EXPECT_EQ(rows[1].costo, Money(4));
    // The surplus goes under its own code and counter: 12 - 10 = 2 units, priced at 6, for a total
    // cost of 12. TIPOTRAN is C for this entry and A for the exits above.
    EXPECT_EQ(rows[2].movid, QStringLiteral("AE-9"));
    EXPECT_EQ(rows[2].cantidad, Money(2));
    EXPECT_EQ(rows[2].precio, Money(6));
    EXPECT_EQ(rows[2].costo, Money(12));
    EXPECT_EQ(rows[2].tipotran, QStringLiteral("C"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM MOV01A"), 0);  // no header row
    EXPECT_EQ(count("SELECT COUNT(*) FROM MOV01B WHERE MESCON IS NOT NULL"), 0);
    // A counter holds the next number to give out. AS gave out 5 and stands at 6, raised once
    // although two lines were posted, and AE went from 9 to 10.
    EXPECT_EQ(count("SELECT CORRELATIVO FROM CORRE01 WHERE CODIGO = 'AS'"), 6);
    EXPECT_EQ(count("SELECT CORRELATIVO FROM CORRE01 WHERE CODIGO = 'AE'"), 10);
    // The three lines are A1, A2 and GONE. GONE is marked with the shortages although no movement
    // was written for it.
    EXPECT_EQ(count("SELECT COUNT(*) FROM INVENTARIOS WHERE AJUSTADO = 1 AND TRAN_AJUSTA = 'AS' AND NUM_AJUSTA = 5"),
              3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM INVENTARIOS WHERE AJUSTADO = 1 AND TRAN_AJUSTA = 'AE' AND NUM_AJUSTA = 9"),
              1);
    // The line without a difference stays unmarked. The document is read-only all the same,
    // because the other lines are marked.
    EXPECT_EQ(count("SELECT COUNT(*) FROM INVENTARIOS WHERE COALESCE(AJUSTADO, 0) = 0"), 1);

    // A second press does nothing.
    Messages::clear();
    test::click(&w, QStringLiteral("btAjustar"));
    EXPECT_TRUE(Messages::texts().isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM MOV01B"), 3);
}

TEST_F(Inventario, TheMonthCloseValuesAnAdjustmentExitAtItsCost)
{
    exec("UPDATE Agencias SET Mes = 3, Ano = 2021, MesCon = '32021', Tasa1 = 1 WHERE NUMERO = '01'");
    // The context was loaded before the agency row changed, so it is loaded again; CloseMonth
    // works from the context it is given.
    core::LoadAgency(core::ctx(), db, QStringLiteral("01"));
    countLine("01", 1, "A1", 7, 10, 0, 3.1);  // 3 short at 3.10
    countLine("01", 1, "A3", 12, 10, 0, 6);   // 2 over at 6
    frmInventario &w = window();
    open(w, QStringLiteral("1"));
    Messages::clear();
    test::click(&w, QStringLiteral("btAjustar"));
    ASSERT_EQ(Messages::texts(), QStringList{QStringLiteral("AJUSTADO")});

    CloseMonth(db, core::ctx());
    EXPECT_EQ(money("SELECT SALIDAS FROM Cierre01 WHERE CODIGO = 'A1'"), Money(3));
    // The movement's COSTO is already a total, 3 * 3.10 = 9.30. If the close multiplied it by the
    // quantity again, the exit would be valued at 27.90.
    EXPECT_EQ(money("SELECT SALIDASQ FROM Cierre01 WHERE CODIGO = 'A1'"), Money::fromDouble(9.3));
    EXPECT_EQ(money("SELECT ENTRADASQ FROM Cierre01 WHERE CODIGO = 'A3'"), Money(12));
}

// Each stored figure fits its column and it is the arithmetic of the adjustment that overflows.
// The refusal has to come before anything is kept, so movements, marks and counters are checked
// after every case.
TEST_F(Inventario, AnAdjustmentTheMovementColumnsCannotHoldWritesNothing)
{
    // Figures stored as another workstation (or an older program) may have
    // left them: CODIGO, then CANTIDAD, SALDO and COSTO of each line.
    struct Line {
        // The figures stay text because they go into the SQL as written; a double could not carry
        // so many digits exactly.
        const char *code, *figures;
    };
    // The first case subtracts a negative balance, which adds 1000 to a figure near the limit. The
    // second multiplies 10^12 by 10^6. In the third each shortage of 5 * 10^14 fits but their sum,
    // 10^15, does not; the cost of 0 keeps the product out of play.
    const struct {
        const char *why;
        std::vector<Line> lines;
    } cases[] = {
        {"a difference past the range", {{"A1", "922337203685477.5, -1000, 1"}}},
        {"a quantity times its cost past the range", {{"A1", "1000000000000, 0, 1000000"}}},
        {"two shortages whose sum is past the range",
         {{"A1", "0, 500000000000000, 0"}, {"A2", "0, 500000000000000, 0"}}},
    };
    int number = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        // Every case gets a document number of its own, because the refused lines of earlier cases
        // remain in the table.
        ++number;
        for (const Line &l : c.lines) {
            // countLine creates the row with harmless figures, and the UPDATE then puts in the
            // extreme ones.
            countLine("01", number, l.code, 0, 0);
            const QStringList f = QString::fromLatin1(l.figures).split(QStringLiteral(", "));
            exec(QStringLiteral("UPDATE INVENTARIOS SET CANTIDAD = %1, SALDO = %2, COSTO = %3 "
                                "WHERE NUMERO = %4 AND CODIGO = '%5'")
                     .arg(f[0], f[1], f[2], QString::number(number), QLatin1String(l.code)));
        }
        // Stays empty if nothing is thrown, so an adjustment that went through fails the
        // comparison below.
        QString refusal;
        try {
            AdjustCountDocument(QStringLiteral("01"), number);
        } catch (const db::DbError &e) {
            refusal = e.message();
        }
        EXPECT_EQ(refusal, QString::fromUtf16(Money::OutOfRangeMessage));
        EXPECT_EQ(count("SELECT COUNT(*) FROM MOV01B"), 0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM INVENTARIOS WHERE COALESCE(AJUSTADO, 0) <> 0"), 0);
        // The counters still stand at 5 and 9: a refused adjustment must not use up a number.
        EXPECT_EQ(count("SELECT CORRELATIVO FROM CORRE01 WHERE CODIGO = 'AS'"), 5);
        EXPECT_EQ(count("SELECT CORRELATIVO FROM CORRE01 WHERE CODIGO = 'AE'"), 9);
    }
}

// Runs the adjustment through the window for special settings and figures. The cases share one
// database, so each round first restores the movements, counters and agency codes that an earlier
// setup may have changed.
TEST_F(Inventario, AdjustmentEdges)
{
    struct Case {
        const char *name;
        double cantidad, saldo;
        const char *setup;  // run before the adjustment
        // posted tells whether a movement and a mark are expected; movid is null where no movement
        // should exist.
        bool posted;
        const char *movid;
        const char *message;
    };
    const Case cases[] = {
        {"no difference writes nothing", 10, 10, nullptr, false, nullptr, "AJUSTADO"},
        {"only a surplus raises only eAjuste", 12, 10, nullptr, true, "AE-9", "AJUSTADO"},
        {"a code without counter row numbers 0", 7, 10, "DELETE FROM CORRE01 WHERE CODIGO = 'AS'", true, "AS-0",
         "AJUSTADO"},
        {"no shortage code stops it", 7, 10, "UPDATE Agencias SET sAjuste = NULL WHERE NUMERO = '01'", false, nullptr,
         "LA AGENCIA NO TIENE DEFINIDA LA TRANSACCION DE AJUSTE"},
        {"an unused missing code does not matter", 7, 10, "UPDATE Agencias SET eAjuste = '' WHERE NUMERO = '01'", true,
         "AS-5", "AJUSTADO"},
        {"a number typed ahead of the counter is passed over", 7, 10,
         "INSERT INTO MOV01A(TRANSACCION, NUMERO, MOVID) VALUES('AS', 5, 'AS-5')", true, "AS-6", "AJUSTADO"},
    };
    int number = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM MOV01B");
        exec("DELETE FROM MOV01A");
        // Puts AS back to 5 and every other counter to 9.
        exec("UPDATE CORRE01 SET CORRELATIVO = CASE WHEN CODIGO = 'AS' THEN 5 ELSE 9 END");
        // One case deletes the AS counter, and the UPDATE above cannot bring back a missing row,
        // so it is inserted again when absent.
        exec("INSERT INTO CORRE01(CODIGO, CORRELATIVO) SELECT 'AS', 5 WHERE NOT EXISTS "
             "(SELECT 1 FROM CORRE01 WHERE CODIGO = 'AS')");
        exec("UPDATE Agencias SET sAjuste = 'AS', eAjuste = 'AE' WHERE NUMERO = '01'");
        if (c.setup) exec(c.setup);
        ++number;
        countLine("01", number, "A1", c.cantidad, c.saldo);
        frmInventario &w = window();
        // The same window may still hold the previous round's document, which must be let go
        // before another number can be opened.
        w.Continue();
        open(w, QString::number(number));
        Messages::clear();
        test::click(&w, QStringLiteral("btAjustar"));
        EXPECT_EQ(Messages::texts(), QStringList{QString::fromLatin1(c.message)});
        EXPECT_EQ(count("SELECT COUNT(*) FROM MOV01B"), c.posted ? 1 : 0);
        if (c.movid) {
            EXPECT_EQ(db.scalar(QStringLiteral("SELECT MOVID FROM MOV01B")).toString(), c.movid);
        }
        EXPECT_EQ(count(
                      QStringLiteral("SELECT COUNT(*) FROM INVENTARIOS WHERE AJUSTADO = 1 AND NUMERO = %1").arg(number)),
                  c.posted ? 1 : 0);
        // A count without differences reports AJUSTADO yet marks no line, so it stays editable.
        // Read-only therefore follows what was posted, not the message.
        EXPECT_EQ(w.readOnly(), c.posted);
        // AS stands at 6 only after giving out 5. In the AS-6 case number 6 was itself used, so
        // the counter must not be found there.
        EXPECT_EQ(count("SELECT COUNT(*) FROM CORRE01 WHERE CODIGO = 'AS' AND CORRELATIVO = 6"),
                  c.posted && QByteArray(c.movid) == "AS-5" ? 1 : 0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM CORRE01 WHERE CODIGO = 'AE' AND CORRELATIVO = 10"),
                  c.posted && QByteArray(c.movid) == "AE-9" ? 1 : 0);
        // Adjusting with a missing counter uses number 0 and does not create the row. A null movid
        // becomes an empty QByteArray, which does not equal "AS-0".
        EXPECT_EQ(count("SELECT COUNT(*) FROM CORRE01 WHERE CODIGO = 'AS'"), QByteArray(c.movid) == "AS-0" ? 0 : 1);
    }
}

TEST_F(Inventario, AQuantityBeyondTheColumnIsRefusedAndStoresNothing)
{
    frmInventario &w = window();
    open(w, QStringLiteral("1"));
    // Pasted past the key filter: numbers the quantity column cannot hold.
    for (const char *typed : {"1e99", "9e15", "99999e14"}) {
        frmInve2 &d = insertKey(w);
        d.mCodigo->setText(QStringLiteral("A1"));
        QTest::keyClick(d.mCodigo, Qt::Key_Return);
        d.mCantidad->setText(QString::fromLatin1(typed));
        Messages::clear();
        QTest::keyClick(d.mCantidad, Qt::Key_Return);
        EXPECT_EQ(Messages::texts(), QStringList{QString::fromUtf16(Money::OutOfRangeMessage)}) << typed;
        // After the refusal the dialog stays open with the line unsaved; Esc then closes it so
        // that the next round can open it again.
        EXPECT_TRUE(d.isVisible()) << typed;
        EXPECT_EQ(count("SELECT COUNT(*) FROM INVENTARIOS"), 0) << typed;
        QTest::keyClick(d.mCantidad, Qt::Key_Escape);
    }
    // A changed line keeps its quantity.
    addLine(w, "A1", "4");
    ASSERT_EQ(w.lines().size(), 1);
    test::keyStroke(w.dgData, Qt::Key_Return);
    w.lineDialog()->mCantidad->setText(QStringLiteral("1e99"));
    Messages::clear();
    QTest::keyClick(w.lineDialog()->mCantidad, Qt::Key_Return);
    EXPECT_EQ(Messages::texts(), QStringList{QString::fromUtf16(Money::OutOfRangeMessage)});
    // The refused change leaves the 4 stored before it, so the range check must come before the
    // row is updated.
    EXPECT_EQ(money("SELECT CANTIDAD FROM INVENTARIOS"), Money(4));
}

TEST_F(Inventario, TheChangeDialogBelongsToTheOpenDocument)
{
    countLine("01", 5, "A1", 3, 0);
    countLine("01", 6, "A2", 1, 0);
    frmInventario &w = window();
    open(w, QStringLiteral("5"));
    test::keyStroke(w.dgData, Qt::Key_Return);
    frmInve2 *d = w.lineDialog();
    ASSERT_TRUE(d && d->isVisible());
    // The window under it takes no click: "Continuar" and "Ajustar" wait for
    // the dialog to close, so no line of a document is left open for
    // changing while another shows or after it was adjusted.
    EXPECT_FALSE(w.isEnabled());
    // The children of a disabled window are disabled with it and drop mouse clicks. The dialog is
    // therefore still visible, and the document has not been adjusted.
    QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("btContinuar")), Qt::LeftButton);
    QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("btAjustar")), Qt::LeftButton);
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(w.readOnly());
    d->close();
    EXPECT_TRUE(w.isEnabled());
    test::click(&w, QStringLiteral("btContinuar"));
    open(w, QStringLiteral("6"));
    EXPECT_FALSE(d->isVisible());
    // Closing the dialog is no save, so document 5 keeps its quantity of 3 after the move to
    // document 6.
    EXPECT_EQ(money("SELECT CANTIDAD FROM INVENTARIOS WHERE NUMERO = 5"), Money(3));

    // The line being changed is deleted meanwhile: nothing is stored and the
    // grid shows what is left.
    test::keyStroke(w.dgData, Qt::Key_Return);
    d = w.lineDialog();
    ASSERT_TRUE(d->isVisible());
    // Removes the line behind the open dialog, so the save finds no row to change.
    exec("DELETE FROM INVENTARIOS WHERE NUMERO = 6");
    d->mCantidad->setText(QStringLiteral("9"));
    QTest::keyClick(d->mCantidad, Qt::Key_Return);
    EXPECT_FALSE(d->isVisible());
    // The remaining row belongs to document 5. A save that inserted the missing line again would
    // make this 2.
    EXPECT_EQ(count("SELECT COUNT(*) FROM INVENTARIOS"), 1);
    EXPECT_TRUE(w.lines().isEmpty());
}

TEST_F(Inventario, ALineWithoutBalanceOrQuantityCountsThemAsZero)
{
    // Lines stored without a book balance or a counted quantity: the grid
    // shows 0 for them, and the difference it shows is the one adjusted.
    exec("INSERT INTO INVENTARIOS(AGENCIA, NUMERO, FECHA, CODIGO, CANTIDAD, SALDO, COSTO) "
         "VALUES('01', 4, NULL, 'A1', 5, NULL, 2.5)");
    exec("INSERT INTO INVENTARIOS(AGENCIA, NUMERO, FECHA, CODIGO, CANTIDAD, SALDO, COSTO) "
         "VALUES('01', 4, NULL, 'A2', NULL, 3, NULL)");
    frmInventario &w = window();
    open(w, QStringLiteral("4"));
    ASSERT_EQ(w.lines().size(), 2);
    // With NULL read as 0, the first line gives 5 - 0 = 5.00, a surplus, and the second 0 - 3 =
    // -3.00, a shortage.
    EXPECT_EQ(w.dgData->model()->index(0, 4).data().toString(), QStringLiteral("5.00"));
    EXPECT_EQ(w.dgData->model()->index(1, 4).data().toString(), QStringLiteral("-3.00"));
    test::click(&w, QStringLiteral("btAjustar"));
    // The movements carry the size of the difference without its sign; TIPOTRAN tells the entry of
    // 5 from the exit of 3. The NULL cost of A2 does not stop its posting.
    EXPECT_EQ(money("SELECT CANTIDAD FROM MOV01B WHERE TIPOTRAN = 'C' AND CODIGO = 'A1'"), Money(5));
    EXPECT_EQ(money("SELECT CANTIDAD FROM MOV01B WHERE TIPOTRAN = 'A' AND CODIGO = 'A2'"), Money(3));
    EXPECT_EQ(count("SELECT COUNT(*) FROM INVENTARIOS WHERE AJUSTADO = 1"), 2);
}

TEST_F(Inventario, WhileALineIsBeingChangedTheWindowTakesNoKey)
{
    countLine("01", 5, "A1", 3, 0);
    frmInventario &w = window();
    open(w, QStringLiteral("5"));
    test::keyStroke(w.dgData, Qt::Key_Return);
    frmInve2 *d = w.lineDialog();
    ASSERT_TRUE(d->isVisible());
    // The dialog must be active before keys are struck at the window beneath it, as those keys are
    // expected to end up in the dialog.
    ASSERT_TRUE(test::waitActive(d));
    EXPECT_FALSE(d->mCodigo->isEnabled());
    EXPECT_FALSE(w.isEnabled());
    // Ins and Enter struck in the window under the dialog go to the dialog:
    // it stays on its line, and Enter in its quantity stores that line.
    test::keyStroke(w.dgData, Qt::Key_Insert);
    // Keys struck early are held and passed on later. Checking while some are still held would
    // pass before the Ins had any chance to do harm.
    ASSERT_TRUE(test::waitFor([] { return !ui::HoldingKeys(); }));
    EXPECT_FALSE(d->mCodigo->isEnabled());
    EXPECT_EQ(d->mCodigo->text(), QStringLiteral("A1"));
    d->mCantidad->setText(QStringLiteral("4"));
    test::keyStroke(w.dgData, Qt::Key_Return);
    // Waits for both conditions: the dialog closes through the forwarded Enter, and no held key
    // may remain that could act on the window afterwards.
    ASSERT_TRUE(test::waitFor([&] { return !d->isVisible() && !ui::HoldingKeys(); }));
    EXPECT_TRUE(w.isEnabled());
    ASSERT_EQ(w.lines().size(), 1);
    EXPECT_EQ(money("SELECT CANTIDAD FROM INVENTARIOS WHERE CODIGO = 'A1'"), Money(4));
}

TEST_F(Inventario, ReopeningTheWindowStartsWithoutADocument)
{
    countLine("01", 5, "A1", 3, 0);
    frmInventario &w = window();
    open(w, QStringLiteral("5"));
    ASSERT_EQ(w.lines().size(), 1);
    w.close();
    // The window is kept between openings: the next one shows no document,
    // so no line can be added to one the grid does not show.
    frmInventario &again = window();
    EXPECT_FALSE(again.documentOpen());
    EXPECT_TRUE(again.mNumero->isEnabled());
    EXPECT_TRUE(again.mNumero->text().isEmpty());
    EXPECT_EQ(again.mFecha->date(), Clock::today());
    QTest::keyClick(again.dgData, Qt::Key_Insert);
    EXPECT_FALSE(again.lineDialog() && again.lineDialog()->isVisible());
    // Closing cleared the window, not the data: the stored line is there again when its number is
    // opened.
    open(again, QStringLiteral("5"));
    EXPECT_EQ(again.lines().size(), 1);
}

// A count date that is no date is refused by the save: no line is stored.
TEST_F(Inventario, ACountLineWhoseDateIsNoDateIsRefused)
{
    for (const test::NoDate &d : test::DatesThatAreNoDate()) {
        // Tries each date both as the first line of a new document and as a further line of an
        // existing one, so the check cannot hold for just one of the two.
        for (const bool newDocument : {true, false}) {
            QString said;
            try {
                InsertCountLine(db, QStringLiteral("01"), 1, newDocument, d.date, QStringLiteral("A1"), Money(3),
                                Money(3), Money(1));
            } catch (const db::DbError &e) {
                said = e.message();
            }
            EXPECT_EQ(said, QStringLiteral("LA FECHA NO ES VALIDA")) << d.why;
        }
    }
    // Checked once after the loops, so it covers every combination of date and document state
    // tried above.
    EXPECT_EQ(count("SELECT COUNT(*) FROM INVENTARIOS"), 0);
}

// Two programs on one database, each storing count documents and adjusting
// them between postings of its own: no adjustment fails for the other
// program's writes, and each is posted under a number of its own.
TEST_F(Inventario, TwoProgramsAdjustingBesidePostingsNeverFail)
{
    constexpr int kDocuments = 150;
    // The helpers number their goods-in lines from this counter, so it must exist before they
    // start.
    exec("INSERT INTO CORRE01(CODIGO, CORRELATIVO) VALUES('010', 1)");
    // The programs start at 1 and 1001 with 150 documents each, so they use numbers 1 to 150 and
    // 1001 to 1150 and never write to the same count. What they compete for are the counters and
    // the movement table.
    std::unique_ptr<QProcess> programs[] = {
        test::StartHelper(u"InventarioHelper.DISABLED_AdjustsBesidePostings"_s, tdb->settings(),
                          {{u"FIRST"_s, u"1"_s}, {u"DOCUMENTS"_s, QString::number(kDocuments)}}),
        test::StartHelper(u"InventarioHelper.DISABLED_AdjustsBesidePostings"_s, tdb->settings(),
                          {{u"FIRST"_s, u"1001"_s}, {u"DOCUMENTS"_s, QString::number(kDocuments)}}),
    };
    int adjusted = 0;
    QStringList errors;
    for (auto &p : programs) {
        // Allows each program up to ten minutes; the time is given in milliseconds.
        ASSERT_TRUE(p->waitForFinished(600000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        for (const QString &line : QString::fromUtf8(p->readAllStandardOutput()).split(u'\n')) {
            // The helper's output is a small line protocol: AJUSTADO for each adjusted document,
            // and ERROR followed by the message for each failure.
            if (line.startsWith(u"AJUSTADO"_s)) ++adjusted;
            if (line.startsWith(u"ERROR "_s)) errors << line;
        }
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    EXPECT_EQ(adjusted, 2 * kDocuments);
    // 300 distinct numbers for 300 adjustments show that the two programs never shared one. The
    // counter at 5 + 300 = 305 shows that none was skipped either.
    EXPECT_EQ(count("SELECT COUNT(DISTINCT NUMERO) FROM MOV01B WHERE TRANSACCION = 'AS'"), 2 * kDocuments);
    EXPECT_EQ(count("SELECT CORRELATIVO FROM CORRE01 WHERE CODIGO = 'AS'"), 5 + 2 * kDocuments);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MOV01B WHERE TRANSACCION = '010'"), 2 * kDocuments);
}

// The other program of the test above: DOCUMENTS count documents from
// number FIRST, each stored (a shortage of A1), adjusted, and followed by a
// goods-in line posted under a number of its own.
TEST(InventarioHelper, DISABLED_AdjustsBesidePostings)
{
    const auto settings = test::HelperSettings();
    // Without the settings passed on by the starting test there is no database to work on, so a
    // run on its own is skipped.
    if (!settings) GTEST_SKIP() << "run by the test of two programs";
    const db::Database db = db::Database::open(*settings);
    // AdjustCountDocument is not given a database, so the connection and the agency must be in
    // this process's context before the loop starts.
    core::ctx().MainConnection = db;
    core::LoadAgency(core::ctx(), db, u"01"_s);
    Clock::freeze(QDateTime(QDate(2021, 3, 15), QTime(11, 30)));
    const int first = test::HelperValue(u"FIRST"_s).toInt();
    const int documents = test::HelperValue(u"DOCUMENTS"_s).toInt();
    QTextStream out(stdout);
    for (int number = first; number < first + documents; ++number) {
        try {
            db::Query(db, u"INSERT INTO INVENTARIOS(AGENCIA, NUMERO, FECHA, CODIGO, CANTIDAD, SALDO, COSTO) "
                          "VALUES('01', :n, :f, 'A1', 7, 10, 2.5)"_s)
                .bind(u":n"_s, number)
                .bind(u":f"_s, QDate(2021, 3, 1))
                .exec();
            // With 7 counted against 10, every document is 3 short and needs one AS number.
            // Qt::endl also flushes, so the lines are out even if the process ends early.
            if (AdjustCountDocument(u"01"_s, number) == AdjustResult::Adjusted) out << "AJUSTADO" << Qt::endl;
            // Taking the number and writing the line belong to one transaction, so that the
            // counter and the movement that uses its number are committed together.
            db::Transaction t(db);
            const int n = core::TakeCorrelative(db, u"010"_s);
            db::Query(db, u"INSERT INTO MOV01B(MOVID, TRANSACCION, NUMERO, FECHA, CODIGO, CANTIDAD, TIPOTRAN) "
                          "VALUES(:m, '010', :n, :f, 'A1', 1, 'C')"_s)
                .bind(u":m"_s, u"010-"_s + QString::number(n))
                .bind(u":n"_s, n)
                .bind(u":f"_s, Clock::now())
                .exec();
            t.commit();
        } catch (const db::DbError &e) {
            // A failure is reported and the loop goes on with the next document. The exit code can
            // thus still be 0, which is why the starting test also looks for ERROR lines.
            out << "ERROR " << e.message() << ' ' << e.detail() << Qt::endl;
        }
    }
}
