// The lines grid and the line dialog: adding, changing and deleting lines,
// the line limit, prices by document type, free lines, the article picker.
#include "tests/inventory/entry/fixture.h"
#include "tests/support/widgets.h"

#include <QComboBox>

using namespace tv;
using namespace tv::test;
using namespace tv::inventory;
using core::ctx;

namespace {

// Fixture for tests that drive the goods-out window by keyboard and then read the written lines
// back from the database. document() opens the window with its header filled, insertKey() opens
// the line dialog from the grid, and stored() shows what reached MOV01B, so a check on stored()
// does not depend on what the grid displays.
class Lines : public EntryTest {
protected:
    /// The goods-out window of `type` with number 120 opened for client c1.
    frmAbo &document(const QString &type, bool cash = false)
    {
        // The price kind decides which price the code lookup proposes: with 0 the article's cost
        // of 40, with 1 the sale price without tax. It lives in the shared context, so it is set
        // before the window opens; a test that calls window() directly has to set it itself.
        ctx().TransTypePriceKind = type == QStringLiteral("003") ? 0 : 1;
        frmAbo &w = window(type);
        fillHeader(w, QStringLiteral("120"), QStringLiteral("c1"), cash);
        return w;
    }
    // Returns the dialog only after it has become the active window, because Qt gives keyboard
    // focus to widgets of the active window and the tests check hasFocus() right afterwards. Use
    // it where the dialog must open; tests that expect a refusal send the Ins key through
    // gridKey() instead.
    frmAbo2 &insertKey(frmAbo &w)
    {
        gridKey(w, Qt::Key_Insert);
        frmAbo2 *d = w.lineDialog();
        EXPECT_TRUE(d && d->isVisible());
        EXPECT_TRUE(tv::test::waitActive(d));
        return *d;
    }
    // Filled by position from the brace list in stored(), so the order of these members and of
    // that list must change together. Most members are Money, and two of them swapped would still
    // compile.
    struct Stored {
        QString codigo;
        Money cantidad, precio, descuento, valor, iva, total, pordesc, costo;
        QString tipotran, movid, cliente;
    };
    // Queries the document's lines afresh on every call, so a test can call it again after each
    // step. The client code is trimmed here, so expected values are written without padding.
    QList<Stored> stored(const QString &type = QStringLiteral("001"), int number = 120)
    {
        QList<Stored> out;
        for (const MovementLine &l : DocumentLines(db, type, number))
            out.append({l.codigo, l.cantidad, l.precio, l.descuento, l.valor, l.iva, l.total, l.pordesc, l.costo,
                        l.tipotran, l.movid, l.cliente.trimmed()});
        return out;
    }
    // For expected amounts with decimals such as 160.7143, which the whole-number form Money(20)
    // cannot express.
    static Money m(const char *t)
    {
        Money v;
        Money::parse(QString::fromLatin1(t), v);
        return v;
    }
};

TEST_F(Lines, NewLineIsLookedUpPricedAndWrittenAtOnce)
{
    // A goods-in movement of 7 pieces gives A1 a balance, which the lookup must show as 7.00
    // further down.
    exec("INSERT INTO MOV01B(MOVID, TRANSACCION, NUMERO, CODIGO, CANTIDAD, TIPOTRAN) VALUES('010-1', '010', 1, 'A1', "
         "7, 'C')");
    frmAbo &w = document(QStringLiteral("001"));
    frmAbo2 &d = insertKey(w);
    EXPECT_EQ(d.xRef->text(), QStringLiteral("A"));
    EXPECT_TRUE(search::MissingTargets(&d).isEmpty());
    EXPECT_TRUE(d.mCodigo->hasFocus());
    EXPECT_FALSE(d.tNomProd->isEnabled());
    d.mCodigo->setText(QStringLiteral("A1"));
    QTest::keyClick(d.mCodigo, Qt::Key_Return);
    EXPECT_EQ(d.tNomProd->text(), QStringLiteral("TORNILLO"));
    EXPECT_EQ(d.mPrecio->text(), QStringLiteral("8.93"));  // 10 x 1 / 1.12
    EXPECT_EQ(d.mSaldo->text(), QStringLiteral("7.00"));
    EXPECT_TRUE(d.mCantidad->hasFocus());

    // The code stays empty here because the lookup above has already accepted A1. The line is 2 x
    // 100 = 200; 10 percent of it is the discount of 20, which leaves a value of 180.
    typeLine(d, QString(), QStringLiteral("2"), QStringLiteral("100"), QStringLiteral("10"));
    EXPECT_FALSE(d.isVisible());
    const QList<Stored> lines = stored();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].descuento, Money(20));
    EXPECT_EQ(lines[0].valor, Money(180));
    // The value of 180 includes the tax: 180 / 1.12 = 160.7143 is the total and the remaining
    // 19.2857 is the tax, so the two add up to the value again.
    EXPECT_EQ(lines[0].total, m("160.7143"));
    EXPECT_EQ(lines[0].iva, m("19.2857"));
    EXPECT_EQ(lines[0].pordesc, Money(10));
    // The cost is quantity times the article's cost, 2 x 40, whatever price was typed.
    EXPECT_EQ(lines[0].costo, Money(80));
    EXPECT_EQ(lines[0].tipotran, QStringLiteral("A"));
    EXPECT_EQ(lines[0].movid, QStringLiteral("001-120"));
    EXPECT_EQ(lines[0].cliente, QStringLiteral("c1"));
    EXPECT_EQ(w.dgDetalle->model()->rowCount(), 1);

    // The Enter that closed the dialog comes up in the grid and is not a grid
    // key there; the next one is.
    QTest::keyRelease(w.dgDetalle, Qt::Key_Return);
    EXPECT_FALSE(d.isVisible());
    gridKey(w, Qt::Key_Return);
    EXPECT_TRUE(d.isVisible());
}

// With price kind 0 the lookup proposes the cost and the dialog keeps it. The line is therefore 2
// x 40 = 80, with no tax split off, so value and total are equal.
TEST_F(Lines, CostPricedDocumentKeepsTheProposedCostAndTakesNoTax)
{
    frmAbo &w = document(QStringLiteral("003"));
    frmAbo2 &d = insertKey(w);
    d.mCodigo->setText(QStringLiteral("A1"));
    QTest::keyClick(d.mCodigo, Qt::Key_Return);
    EXPECT_EQ(d.mPrecio->text(), QStringLiteral("40.00"));
    d.mPrecio->setFocus();
    // Real key presses are sent because setText() would change the box even if it refuses typing.
    // Neither the 99 nor the discount of 5 may leave a trace.
    QTest::keyClicks(d.mPrecio, QStringLiteral("99"));
    QTest::keyClicks(d.mDescuento, QStringLiteral("5"));
    EXPECT_EQ(d.mPrecio->text(), QStringLiteral("40.00"));
    EXPECT_EQ(d.mDescuento->text(), QString());
    typeLine(d, QString(), QStringLiteral("2"), QString(), QString());
    const QList<Stored> lines = stored(QStringLiteral("003"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].valor, Money(80));
    EXPECT_EQ(lines[0].iva, Money());
    EXPECT_EQ(lines[0].total, Money(80));
    EXPECT_EQ(lines[0].descuento, Money());
}

TEST_F(Lines, DollarDocumentPricesInDollarsAndCostsAtTheCashRate)
{
    // The mark on the type is what makes this a dollar document. It is set, together with the cash
    // rate, before the window opens and the article is looked up.
    exec("UPDATE TRANSACCIONES SET ESPECIAL = 'D' WHERE CODIGO = '014'");
    ctx().AgencyCashRate = Money(8);
    frmAbo &w = document(QStringLiteral("014"));
    frmAbo2 &d = insertKey(w);
    d.mCodigo->setText(QStringLiteral("A1"));
    QTest::keyClick(d.mCodigo, Qt::Key_Return);
    EXPECT_EQ(d.mPrecio->text(), QStringLiteral("8.93"));  // PreVenDol / factor
    typeLine(d, QString(), QStringLiteral("2"), QString(), QStringLiteral("0"));
    const QList<Stored> lines = stored(QStringLiteral("014"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].iva, Money());
    // A dollar line splits off no tax although its proposed price was divided by the tax factor:
    // 10 / 1.12 gives 8.93, and from there value and total stay the same amount.
    EXPECT_EQ(lines[0].total, lines[0].valor);
    EXPECT_EQ(lines[0].costo, Money(10));  // 2 x 40 / 8
}

// The client's export flag chooses between two prices in a dollar document: 40 / 8 = 5.00 with the
// flag, 10 / 1.12 = 8.93 without it. The flagged client comes first and the window is reused, so a
// flag left over from c2 would show up as a wrong price for c1.
TEST_F(Lines, DollarDocumentPricesAClientFlaggedCAtCostAndAnyOtherAtTheDollarPrice)
{
    exec("UPDATE TRANSACCIONES SET ESPECIAL = 'D' WHERE CODIGO = '014'");
    ctx().AgencyCashRate = Money(8);
    ctx().TransTypePriceKind = 1;
    struct Case {
        const char *why;
        const char *client;  ///< c2 carries the export flag "C" and buys for cash only
        bool cash;
        const char *price;
    } cases[] = {
        {"client flagged C: the cost 40 at the cash rate 8", "c2", true, "5.00"},
        {"client without the flag: the dollar price 10 without the tax of 1.12", "c1", false, "8.93"},
    };
    frmAbo &w = window(QStringLiteral("014"));
    int number = 120;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // Each case takes its own number, 120 and then 121, so the second header is a new document
        // and not the first one reopened.
        fillHeader(w, QString::number(number++), QString::fromLatin1(c.client), c.cash);
        EXPECT_EQ(ctx().ClientExportFlag == QStringLiteral("C"), qstrcmp(c.client, "c2") == 0);
        frmAbo2 &d = insertKey(w);
        d.mCodigo->setText(QStringLiteral("A1"));
        QTest::keyClick(d.mCodigo, Qt::Key_Return);
        EXPECT_EQ(d.mPrecio->text(), QString::fromLatin1(c.price));
        // Esc leaves the dialog without writing a line, so the next pass can fill a new header in
        // the same window.
        QTest::keyClick(d.mCodigo, Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
    }
}

// Runs three lookups in one open dialog: a refused article, an accepted one and a free line. The
// order matters, since each step checks that nothing of the lookup before it remains.
TEST_F(Lines, CodeLookupRefusesInactiveArticlesAndFreeLinesCostNothing)
{
    frmAbo &w = document(QStringLiteral("001"));
    frmAbo2 &d = insertKey(w);
    // A valid article first fills the boxes; without it, the check below that the refused code A3
    // empties them would pass on boxes that were never filled.
    d.mCodigo->setText(QStringLiteral("A1"));
    QTest::keyClick(d.mCodigo, Qt::Key_Return);
    ui::Messages::clear();
    d.mCodigo->setText(QStringLiteral("A3"));
    QTest::keyClick(d.mCodigo, Qt::Key_Return);
    EXPECT_EQ(texts(), QStringList({QString::fromUtf8("Codigo Inválido")}));
    EXPECT_EQ(ui::Messages::shown().last().title, QStringLiteral("Error"));
    for (QLineEdit *e : {d.mPrecio, d.tNomProd, d.mDescuento, d.mSaldo}) EXPECT_EQ(e->text(), QString());

    d.mCodigo->setText(QStringLiteral("A2"));  // ACTIVO null counts as active
    QTest::keyClick(d.mCodigo, Qt::Key_Return);
    EXPECT_EQ(d.tNomProd->text(), QStringLiteral("TUERCA"));
    EXPECT_EQ(d.mSaldo->text(), QStringLiteral("0.00"));

    // A free line after that lookup: its own description, no cost.
    d.mCodigo->setText(QStringLiteral("**"));
    QTest::keyClick(d.mCodigo, Qt::Key_Return);
    // The code ** has no article behind it, so the balance box shows this fixed figure, and the
    // description box is opened and takes the focus instead of the quantity.
    EXPECT_EQ(d.mSaldo->text(), QStringLiteral("9,999,999.99"));
    EXPECT_TRUE(d.tNomProd->isEnabled());
    EXPECT_TRUE(d.tNomProd->hasFocus());
    d.tNomProd->setText(QStringLiteral("SERVICIO DE CORTE"));
    QTest::keyClick(d.tNomProd, Qt::Key_Return);
    EXPECT_TRUE(d.mCantidad->hasFocus());
    ui::Messages::clear();
    d.mCantidad->setText(QStringLiteral("1"));
    QTest::keyClick(d.mCantidad, Qt::Key_Return);
    // A price of zero is refused when Enter is pressed in the price box: one message, and the
    // focus stays there so that the price can be corrected.
    d.mPrecio->setText(QStringLiteral("0"));
    QTest::keyClick(d.mPrecio, Qt::Key_Return);
    EXPECT_EQ(texts(), QStringList({QString::fromUtf8("Ingrese un precio válido")}));
    EXPECT_TRUE(d.mPrecio->hasFocus());
    d.mPrecio->setText(QStringLiteral("25"));
    QTest::keyClick(d.mPrecio, Qt::Key_Return);
    QTest::keyClick(d.mDescuento, Qt::Key_Return);
    const QList<Stored> lines = stored();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].codigo, QStringLiteral("**"));
    EXPECT_EQ(lines[0].valor, Money(25));
    // A1 and A2 were looked up in this same dialog before the free line; the cost of neither may
    // be carried into it.
    EXPECT_EQ(lines[0].costo, Money());
}

// A line is identified by its article code, so a change made on one A1 line reaches the other A1
// line of the document as well. That is why the code box is locked while a line is being changed.
TEST_F(Lines, ChangingALineReproposesThePriceLocksTheCodeAndChangesEveryLineOfTheArticle)
{
    frmAbo &w = document(QStringLiteral("001"));
    for (int i = 0; i < 2; ++i)
        typeLine(insertKey(w), QStringLiteral("A1"), QStringLiteral("1"), QStringLiteral("50"), QString());
    // Both lines must exist before the change, or the loop at the end could not show that the
    // second one is changed too.
    ASSERT_EQ(stored().size(), 2);
    gridKey(w, Qt::Key_Return);
    frmAbo2 *d = w.lineDialog();
    ASSERT_TRUE(d->isVisible());
    ASSERT_TRUE(tv::test::waitActive(d));
    EXPECT_FALSE(d->mCodigo->isEnabled());
    EXPECT_EQ(d->mPrecio->text(), QStringLiteral("8.93"));  // the typed 50 gives way to the proposal
    EXPECT_TRUE(d->mCantidad->hasFocus());
    // The new line is 3 x 10 = 30 without discount, and both stored lines must carry it
    // afterwards.
    typeLine(*d, QString(), QStringLiteral("3"), QStringLiteral("10"), QStringLiteral("0"));
    for (const Stored &s : stored()) {
        EXPECT_EQ(s.cantidad, Money(3));
        EXPECT_EQ(s.valor, Money(30));
    }
}

TEST_F(Lines, DeleteRemovesTheArticlesLinesAtOnce)
{
    // The lines are stored before the document is opened, so the grid shows them from the start.
    // A2 stands between the two A1 lines, so deleting only the current row or only neighbouring
    // rows would leave an A1 behind.
    line(QStringLiteral("001"), 120, QStringLiteral("A1"), Money(10));
    line(QStringLiteral("001"), 120, QStringLiteral("A2"), Money(20));
    line(QStringLiteral("001"), 120, QStringLiteral("A1"), Money(30));
    frmAbo &w = document(QStringLiteral("001"));
    w.dgDetalle->setCurrentIndex(w.dgDetalle->model()->index(0, 5));
    ui::Messages::clear();
    gridKey(w, Qt::Key_Delete);
    // Del asks for no confirmation and shows no message; the lines are gone at once.
    EXPECT_TRUE(texts().isEmpty());
    ASSERT_EQ(stored().size(), 1);
    EXPECT_EQ(stored()[0].codigo, QStringLiteral("A2"));
    EXPECT_EQ(w.dgDetalle->model()->rowCount(), 1);
    gridKey(w, Qt::Key_Delete);
    gridKey(w, Qt::Key_Delete);  // an empty grid: nothing
    EXPECT_TRUE(stored().isEmpty());
}

// Ins is refused as soon as the document holds as many lines as LINEAS allows: with a limit of 2,
// one line still lets the dialog open and two do not. A limit of 0 means that there is none.
TEST_F(Lines, LineLimitOfTheType)
{
    struct Case {
        const char *why;
        int limit;
        int lines;
        bool opens;
    };
    for (const Case c :
         {Case{"limit reached", 2, 2, false}, Case{"below the limit", 2, 1, true}, Case{"no limit", 0, 3, true}}) {
        // The cases share document 120, so lines of an earlier case would otherwise count towards
        // the limit of the next.
        exec("DELETE FROM MOV01B");
        db.exec(QStringLiteral("UPDATE CORRE01 SET LINEAS = %1 WHERE CODIGO = '001'").arg(c.limit));
        for (int i = 0; i < c.lines; ++i) line(QStringLiteral("001"), 120, QStringLiteral("A%1").arg(i), Money(1));
        frmAbo &w = document(QStringLiteral("001"));
        ui::Messages::clear();
        gridKey(w, Qt::Key_Insert);
        // lineDialog() may be null when Ins was refused, so the pointer is tested before its
        // visibility; null counts as not opened.
        EXPECT_EQ(w.lineDialog() && w.lineDialog()->isVisible(), c.opens) << c.why;
        EXPECT_EQ(texts(),
                  c.opens ? QStringList() : QStringList({QString::fromUtf8("Items exceden el máximo establecido")}))
            << c.why;
        if (w.lineDialog()) w.lineDialog()->close();
        // Closed so that the next case opens the document again, with its own limit and lines.
        w.close();
    }
}

TEST_F(Lines, ReadOnlyDocumentTakesOnlyTheCashKey)
{
    // The ENVIO mark on the stored header is what makes the document read-only when its number is
    // opened.
    header(QStringLiteral("001"), 50, QStringLiteral("c1"), {{QStringLiteral("ENVIO"), 1}});
    line(QStringLiteral("001"), 50, QStringLiteral("A1"), Money(10));
    frmAbo &w = window(QStringLiteral("001"));
    openNumber(w, QStringLiteral("50"));
    ASSERT_TRUE(w.DocumentReadOnly);
    for (Qt::Key k : {Qt::Key_Insert, Qt::Key_Delete, Qt::Key_F7, Qt::Key_F8, Qt::Key_Return}) gridKey(w, k);
    // The refused keys must not even create the dialogs, hence the check for null and not merely
    // for hidden. The line count after it covers Del, which would open no dialog.
    EXPECT_FALSE(w.lineDialog());
    EXPECT_FALSE(w.paymentDialog());
    EXPECT_EQ(stored(QStringLiteral("001"), 50).size(), 1);
    gridKey(w, Qt::Key_F9);
    ASSERT_TRUE(w.changeDialog());
    EXPECT_TRUE(w.changeDialog()->isVisible());
}

// The picker only puts the code into the box. The lookup, and with it the refusal of inactive
// articles, still waits for Enter there, so an inactive article can be picked and is turned down
// afterwards.
TEST_F(Lines, ArticlePickerWritesTheCodeWithoutLookingItUp)
{
    frmAbo &w = document(QStringLiteral("001"));
    frmAbo2 &d = insertKey(w);
    keyStroke(d.mCodigo, Qt::Key_F2);
    frmConProd *p = d.articlePicker();
    ASSERT_TRUE(p && p->isVisible());
    EXPECT_EQ(p->cProducto->count(), 3);  // inactive articles too
    keyStroke(p->cProducto, Qt::Key_F7);
    EXPECT_EQ(p->cProducto->currentText(), QStringLiteral("ES. DE PERF. "));
    // The prefix is 13 characters long, so the cursor stands behind it and typing goes on from
    // there.
    EXPECT_EQ(p->cProducto->lineEdit()->cursorPosition(), 13);
    // Part of a description in lower case is enough to find the article A3.
    p->cProducto->setEditText(QStringLiteral("cla"));
    QTest::keyClick(p->cProducto, Qt::Key_Return);
    EXPECT_FALSE(p->isVisible());
    EXPECT_EQ(d.mCodigo->text(), QStringLiteral("A3"));
    EXPECT_EQ(d.tNomProd->text(), QString());  // until Enter in the code box
    ui::Messages::clear();
    QTest::keyClick(d.mCodigo, Qt::Key_Return);
    EXPECT_EQ(texts(), QStringList({QString::fromUtf8("Codigo Inválido")}));

    // No matching description: nothing happens, the picker stays.
    keyStroke(d.mCodigo, Qt::Key_F2);
    p->cProducto->setEditText(QStringLiteral("ZZZ"));
    QTest::keyClick(p->cProducto, Qt::Key_Return);
    EXPECT_TRUE(p->isVisible());
}

}  // namespace

namespace {

// F2 in the code box and the picker's prefix keys, held down, act once.
TEST_F(Lines, APickerKeyHeldDownActsOnce)
{
    frmAbo &w = document(QStringLiteral("001"));
    frmAbo2 &d = insertKey(w);
    const struct {
        int key;
        const char *prefix;
    } prefixes[] = {{Qt::Key_F6, "AC. ES. "}, {Qt::Key_F7, "ES. DE PERF. "}, {Qt::Key_F8, "CONTRATIPO DE "}};
    // Both ways in which holdKey() can repeat a key must have the same effect as a single press.
    for (const Repeats how : {Repeats::Unmarked, Repeats::Mixed}) {
        SCOPED_TRACE(how == Repeats::Mixed ? "mixed" : "unmarked");
        holdKey(d.mCodigo, Qt::Key_F2, 10, how);
        frmConProd *p = d.articlePicker();
        ASSERT_TRUE(p && p->isVisible());
        EXPECT_TRUE(p->isActiveWindow() || waitActive(p));
        for (const auto &c : prefixes) {
            // Emptied before each key, so that a prefix written twice or left over from the
            // previous key would make the comparison fail.
            p->cProducto->setEditText(QString());
            holdKey(p->cProducto, c.key, 10, how);
            EXPECT_EQ(p->cProducto->currentText(), QString::fromLatin1(c.prefix));
        }
        QTest::keyClick(p->cProducto, Qt::Key_Escape);
        EXPECT_FALSE(p->isVisible()) << "one picker, gone with one Esc";
    }
}

TEST_F(Lines, GoodsInLinesTakeNoGoodsOutLeftoversAndCostNothing)
{
    // What an earlier goods-out document left behind: a dollar type, a client
    // priced at cost, scale 2 in the goods-out window.
    frmAbo &w = document(QStringLiteral("001"));
    // These leftovers would show in the proposed price. In the dollar tests the type mark D gives
    // 10 / 1.12 = 8.93, and the client flag C gives the cost at the cash rate, here 40 / 5 = 8.00;
    // a goods-in line must propose neither.
    w.mOrden->setText(QStringLiteral("2"));
    ctx().TransTypeSpecial = QStringLiteral("D");
    ctx().ClientExportFlag = QStringLiteral("C");
    ctx().AgencyCashRate = Money(5);
    ctx().TransTypePriceKind = 1;
    // A dialog of its own, not the one belonging to the goods-out window: it learns its document
    // through setDocument() alone, and the stored line must show type 010, number 8 and P1 from
    // there, not document 120 of client c1.
    frmAbo2 d;
    OpenDocumentNumber eight;
    eight.number = 8;
    d.setDocument({QStringLiteral("C"), QStringLiteral("010"), eight, QStringLiteral("P1"), QStringLiteral("2"),
                   QDate(2026, 3, 16)});
    // The dialog is shown directly and not through the grid's Ins key, so the test sets the
    // new-line mark itself before showing it.
    ctx().LineDialogNewLine = true;
    d.show();
    d.mCodigo->setText(QStringLiteral("A1"));
    QTest::keyClick(d.mCodigo, Qt::Key_Return);
    EXPECT_EQ(d.mPrecio->text(), QStringLiteral("44.64"));  // 10 x 5 / 1.12, at the cash scale
    typeLine(d, QString(), QStringLiteral("1"), QStringLiteral("30"), QString());
    const QList<Stored> lines = stored(QStringLiteral("010"), 8);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].tipotran, QStringLiteral("C"));
    EXPECT_EQ(lines[0].precio, Money(30));
    EXPECT_EQ(lines[0].costo, Money());
    EXPECT_EQ(lines[0].cliente, QStringLiteral("P1"));
    EXPECT_EQ(lines[0].movid, QStringLiteral("010-8"));
}

TEST_F(Lines, EscClosesTheLineDialogWithoutWriting)
{
    frmAbo &w = document(QStringLiteral("001"));
    // One pass for each input box, because Esc has to work from wherever the focus is. Code and
    // quantity are filled in first, so there is an entry that could have been written by mistake.
    for (int field = 0; field < 4; ++field) {
        frmAbo2 &d = insertKey(w);
        d.mCodigo->setText(QStringLiteral("A1"));
        QTest::keyClick(d.mCodigo, Qt::Key_Return);
        d.mCantidad->setText(QStringLiteral("1"));
        QLineEdit *boxes[] = {d.mCodigo, d.mCantidad, d.mPrecio, d.mDescuento};
        QTest::keyClick(boxes[field], Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible()) << field;
    }
    EXPECT_TRUE(stored().isEmpty());
}

}  // namespace
