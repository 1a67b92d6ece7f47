// The goods-out window: number proposal, opening new and existing documents
// under the read-only rules, the special types, the header chain and the
// client and seller lookups.
#include "tests/inventory/entry/fixture.h"
#include "tests/support/widgets.h"

#include <QRadioButton>
#include <QTableView>

using namespace tv;
using namespace tv::test;
using namespace tv::inventory;
using core::ctx;
using namespace Qt::StringLiterals;

namespace {

// Drives a goods-out window by setting fields, pressing keys and clicking, then compares its
// widgets, ctx(), the recorded messages and sometimes a database row with what is expected. Cases
// that need stored documents write them with header() and line() first, get a window from window()
// for a type code, and enter a number with openNumber() or fillHeader(). ui::Messages accumulates
// texts, so it is cleared right before the step under test. ctx() is shared with the window: cases
// set its work date and read back printers, payment data, tax mode and search kind. The last cases
// send press and release apart, since the widget that gets the release can differ from the one
// that got the press.
class GoodsOut : public EntryTest {};

// Type 001 has a counter at 120 and proposes 120; type 003 has none and falls back to 0 instead of
// leaving the box empty. The window is closed inside the loop so that the second type starts from
// a fresh opening.
TEST_F(GoodsOut, NumberBoxProposesTheCounterOfTheType)
{
    struct Case {
        const char *why;
        const char *type;
        const char *proposed;
    };
    for (const Case c : {Case{"counter row", "001", "120"}, Case{"no counter row", "003", "0"}}) {
        frmAbo &w = window(QString::fromLatin1(c.type));
        EXPECT_EQ(w.mNumero->text(), QString::fromLatin1(c.proposed)) << c.why;
        // The proposal comes up fully selected, so typing a number replaces it instead of being
        // appended to it.
        EXPECT_EQ(w.mNumero->selectedText(), w.mNumero->text()) << c.why;
        w.close();
    }
    // Proposing only reads the counter: after opening and closing the window the row still holds
    // 120, so looking at the window uses up no number.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CORRELATIVO FROM CORRE01 WHERE CODIGO = '001'")).toInt(), 120);
}

// Unlike the counter types, this type takes its number on arrival. The stored PEDIDO moves along
// with the box, so after the second arrival both are at 42, and 41 is skipped although no document
// was saved under it.
TEST_F(GoodsOut, OrderNumberedTypeTakesTheNextOrderNumberAtEveryArrival)
{
    frmAbo &w = window(QStringLiteral("005"));
    EXPECT_EQ(w.mNumero->text(), QStringLiteral("41"));
    EXPECT_EQ(ctx().InvoicePrinterName, QStringLiteral("EPSON FACT"));
    EXPECT_EQ(ctx().OrderPrinterName, QStringLiteral("EPSON PED"));
    // Back at the number after a clear: the next one, whether or not a
    // document followed.
    QTest::keyClick(w.mNumero, Qt::Key_Return);
    // Return has opened 41 and moved on to the date; Esc there drops the document and goes back to
    // the number, which counts as a new arrival.
    QTest::keyClick(w.mFecha, Qt::Key_Escape);
    EXPECT_EQ(w.mNumero->text(), QStringLiteral("42"));
    EXPECT_TRUE(w.mNumero->hasFocus());
    EXPECT_EQ(scalar(QStringLiteral("SELECT PEDIDO FROM TRANSACCIONES WHERE CODIGO = '005'")).toInt(), 42);
}

// Each row stores its own document, opens it in a new window and compares the messages and the
// enabled state of the controls. The two halves of a row must agree: a message means read-only, a
// null message means editable.
TEST_F(GoodsOut, OpeningAnExistingDocumentAppliesTheReadOnlyRulesInOrder)
{
    struct Case {
        const char *why;
        int contcred;
        // Kept as text so that an amount such as 0.01 is handed over exactly, without passing
        // through a binary double.
        const char *abono;
        int envio;
        QDate fecha;
        const char *message;  // nullptr: editable
    };
    const char *paid = "Documento ya posee abonos, solo puede ser consultado, no se grabaran cambios";
    const char *invoiced = "Documento ya fue facturado, solo puede ser consultado";
    // The rows hold this same pointer, and the icon check further down compares addresses, not
    // text. A row written with its own copy of the literal would be taken for one of the critical
    // messages.
    const char *closed = ClosedPeriodMessage;
    const QDate march(2026, 3, 10), february(2026, 2, 27);
    // The rows differ in as little as possible. One cent paid on credit is enough to lock, while
    // 80 paid in cash is not, so the payment rule looks at CONTCRED as well. The row with both
    // ABONO 5 and ENVIO 1 expects just the payment message, which shows that the first rule that
    // matches ends the checks.
    const Case cases[] = {
        {"credit without payments", 2, "0", 0, march, nullptr},
        {"credit with a cent paid", 2, "0.01", 0, march, paid},
        {"cash with an amount paid", 1, "80", 0, march, nullptr},
        {"invoiced", 1, "0", 1, march, invoiced},
        {"payments are tested before the invoiced mark", 2, "5", 1, march, paid},
        {"dated before the open period", 2, "0", 0, february, closed},
    };
    // Incremented before use, so the six documents get 501 to 506 and no row opens the document of
    // another.
    int number = 500;
    for (const Case &c : cases) {
        header(QStringLiteral("001"), ++number, QStringLiteral("c1"),
               {{QStringLiteral("CONTCRED"), c.contcred},
                {QStringLiteral("ABONO"), QString::fromLatin1(c.abono)},
                {QStringLiteral("ENVIO"), c.envio},
                {QStringLiteral("FECHA"), c.fecha}});
        frmAbo &w = window(QStringLiteral("001"));
        // Cleared after the window is up, so that the comparison below sees just what opening the
        // number reports.
        ui::Messages::clear();
        openNumber(w, QString::number(number));
        // The notice that a stored document is being changed comes first even when a refusal
        // follows. For the invoiced row the list is that notice and then the invoiced text; for an
        // editable row it is the notice alone.
        QStringList expected = {QStringLiteral("Modificacion de Documento")};
        if (c.message) expected << QString::fromLatin1(c.message);
        EXPECT_EQ(texts(), expected) << c.why;
        EXPECT_EQ(w.DocumentReadOnly, c.message != nullptr) << c.why;
        EXPECT_EQ(w.btActualizar->isEnabled(), c.message == nullptr) << c.why;
        EXPECT_EQ(w.mFecha->isEnabled(), c.message == nullptr) << c.why;
        // The number box goes the opposite way from the other fields: an editable document locks
        // it, so the number cannot change under the work in progress, while a read-only one leaves
        // it free for typing another number.
        EXPECT_EQ(w.mNumero->isEnabled(), c.message != nullptr) << c.why;
        EXPECT_TRUE(w.dgDetalle->isEnabled()) << c.why;  // F9 still works on a read-only document
        if (c.message) {
            const ui::Message m = ui::Messages::shown().last();
            EXPECT_EQ(m.title, QStringLiteral("ERROR")) << c.why;
            // A closed period is reported as information, payments and invoicing as critical
            // errors, though the three share the title ERROR.
            EXPECT_EQ(m.icon, c.message == closed ? ui::Icon::Information : ui::Icon::Critical) << c.why;
        }
        w.close();
    }
}

// The client c3 has another seller than the stored document, so a lookup that ran on opening and
// overwrote the field would show v02 here instead of v01.
TEST_F(GoodsOut, ExistingDocumentShowsItsStoredValuesAndKeepsItsSeller)
{
    // c3's own seller is v02; the document was sold by v01.
    header(QStringLiteral("001"), 77, QStringLiteral("c3"),
           {{QStringLiteral("CONTCRED"), 1},
            {QStringLiteral("DIAS"), 8},
            {QStringLiteral("ORDEN"), 2},
            {QStringLiteral("PAGO"), 2},
            {QStringLiteral("EMISOR"), QStringLiteral("BANCO UNO")}});
    line(QStringLiteral("001"), 77, QStringLiteral("A1"), Money(100));
    frmAbo &w = window(QStringLiteral("001"));
    openNumber(w, QStringLiteral("77"));
    EXPECT_FALSE(w.NewDocument);
    EXPECT_EQ(w.tNombre->text(), QStringLiteral("ALMACEN ROCA"));
    EXPECT_EQ(w.mVendedor->text(), QStringLiteral("v01"));
    EXPECT_EQ(w.tNomVen->text(), QStringLiteral("JUAN PEREZ"));
    EXPECT_TRUE(w.oContado->isChecked());
    EXPECT_EQ(w.mDias->text(), QStringLiteral("8"));
    EXPECT_EQ(w.mOrden->text(), QStringLiteral("2"));
    EXPECT_EQ(w.mFecha->date(), QDate(2026, 3, 10));
    // How the document was paid has no field checked here; opening it loads that part of the
    // header into ctx(), where the other windows can read it.
    EXPECT_EQ(ctx().PaymentType, 2);
    EXPECT_EQ(ctx().PaymentIssuer.toString(), QStringLiteral("BANCO UNO"));
    EXPECT_EQ(w.lines().size(), 1);
    // The header built back from the screen must give the stored seller too, so that reading and
    // rebuilding a document does not swap v01 for v02.
    EXPECT_EQ(w.HeaderFromScreen().vendedor, QStringLiteral("v01"));

    // Entering a client for a new document fills in the client's seller.
    w.close();
    frmAbo &n = window(QStringLiteral("001"));
    openNumber(n, QStringLiteral("78"));
    QTest::keyClick(n.mFecha, Qt::Key_Return);
    n.mCliente->setText(QStringLiteral("c3"));
    QTest::keyClick(n.mCliente, Qt::Key_Return);
    EXPECT_EQ(n.mVendedor->text(), QStringLiteral("v02"));
}

TEST_F(GoodsOut, VoidDocumentCannotBeOpened)
{
    // The client code "**" is also that of the occasional client used further down, so the row
    // carries ANULADO as the client name as well.
    header(QStringLiteral("001"), 60, QStringLiteral("**"), {{QStringLiteral("TCLIENTE"), QStringLiteral("ANULADO")}});
    frmAbo &w = window(QStringLiteral("001"));
    ui::Messages::clear();
    openNumber(w, QStringLiteral("60"));
    // The notice for an existing document comes before the refusal, as with the read-only rules,
    // but here the document is not left on the screen at all.
    EXPECT_EQ(texts(), QStringList({"Modificacion de Documento", "Registro Anulado, no puede ser operado"}));
    EXPECT_EQ(ui::Messages::shown().last().title, QStringLiteral("Anulado"));
    EXPECT_FALSE(w.documentOpen());
    EXPECT_TRUE(w.mNumero->hasFocus());
    EXPECT_EQ(w.mNumero->text(), QStringLiteral("120"));  // proposed again
    EXPECT_EQ(w.tNombre->text(), QString());
}

TEST_F(GoodsOut, NewDocumentBeforeTheOpenPeriodIsReadOnlyAtOnceAndActualizarStaysOff)
{
    // Set before the window is created, because a new document is dated from the work date. With
    // 20 February it falls before the open period as soon as its number is entered.
    ctx().WorkDate = QDate(2026, 2, 20);
    frmAbo &w = window(QStringLiteral("001"));
    ui::Messages::clear();
    openNumber(w, QStringLiteral("120"));
    EXPECT_TRUE(w.NewDocument);
    // There is no "Modificacion de Documento" here, since nothing is stored under 120; the refusal
    // is the sole message.
    EXPECT_EQ(texts(), QStringList({QString::fromLatin1(ClosedPeriodMessage)}));
    EXPECT_TRUE(w.DocumentReadOnly);
    EXPECT_FALSE(w.btActualizar->isEnabled());

    // A later, editable document of the same window: "Actualizar" stays off.
    ctx().WorkDate = QDate(2026, 3, 16);
    click(&w, QStringLiteral("btCancelar"));  // "Esta seguro de Cancelar": Yes
    openNumber(w, QStringLiteral("121"));
    EXPECT_FALSE(w.DocumentReadOnly);
    EXPECT_TRUE(w.mFecha->isEnabled());
    EXPECT_FALSE(w.btActualizar->isEnabled());
    EXPECT_FALSE(w.btFacturar->isEnabled());

    // A new opening of the window brings it back.
    w.close();
    EXPECT_TRUE(window(QStringLiteral("001")).btActualizar->isEnabled());
}

// The first half tries a number with no stored document, the second one that exists. A refused
// number stays in the box as typed, with its zeros, whereas the void document above puts the
// proposal back.
TEST_F(GoodsOut, TypeOrderPostedRefusesNewDocumentsAndOnlyShowsExistingOnes)
{
    frmAbo &w = window(QStringLiteral("002"));
    ui::Messages::clear();
    openNumber(w, QStringLiteral("0007"));
    EXPECT_EQ(texts(), QStringList({"ESTE MOVIMIENTO SOLO PUEDE SER EFECTUADO VIA PEDIDOS"}));
    EXPECT_EQ(ui::Messages::shown().last().icon, ui::Icon::Critical);
    EXPECT_EQ(w.mNumero->text(), QStringLiteral("0007"));
    EXPECT_FALSE(w.documentOpen());
    EXPECT_FALSE(w.dgDetalle->isEnabled());

    header(QStringLiteral("002"), 3, QStringLiteral("c1"));
    line(QStringLiteral("002"), 3, QStringLiteral("A1"), Money(10));
    openNumber(w, QStringLiteral("3"));
    // The stored line is loaded even though the grid stays disabled: the document can be seen, but
    // the grid takes no key on it.
    EXPECT_EQ(w.lines().size(), 1);
    EXPECT_FALSE(w.dgDetalle->isEnabled());
    EXPECT_TRUE(w.mNumero->isEnabled());
    // The fields are of different widget classes, so they are cast to QWidget * to give the
    // initializer list one element type.
    for (QWidget *f :
         {static_cast<QWidget *>(w.mFecha), static_cast<QWidget *>(w.mVendedor), static_cast<QWidget *>(w.oContado),
          static_cast<QWidget *>(w.oCredito), static_cast<QWidget *>(w.mDias), static_cast<QWidget *>(w.mOrden)})
        EXPECT_FALSE(f->isEnabled()) << f->objectName().toStdString();
}

TEST_F(GoodsOut, NewDocumentOfATaxModeTypeAsksTheModeAndKeepsItForTheRun)
{
    frmAbo &w = window(QStringLiteral("006"));
    openNumber(w, QStringLiteral("1"));
    frmSelHonduras *d = w.taxModeDialog();
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(w.isEnabled());
    // The mode is already 1 while the question is still open. Choosing the option with index 2
    // gives 3, so the stored mode is the index plus one.
    EXPECT_EQ(ctx().TaxMode, 1);
    click(d, QStringLiteral("cForma(2)"));
    EXPECT_EQ(ctx().TaxMode, 3);
    EXPECT_FALSE(d->isVisible());
    EXPECT_TRUE(w.isEnabled());

    // An existing "H" document and other types leave the mode as chosen.
    header(QStringLiteral("006"), 2, QStringLiteral("c1"));
    // Esc in the date clears document 1, which unlocks the number box for the next one.
    QTest::keyClick(w.mFecha, Qt::Key_Escape);
    openNumber(w, QStringLiteral("2"));
    EXPECT_FALSE(d->isVisible());
    w.close();
    // The mode lives in ctx() and not in the window, so it has to survive both the closing of this
    // window and the opening of another type.
    openNumber(window(QStringLiteral("001")), QStringLiteral("120"));
    EXPECT_EQ(ctx().TaxMode, 3);
}

// The box is read as a number, not as text: "0015" finds document 15, and the id is built as
// 001-15. An id of 001-0015 would match no stored row.
TEST_F(GoodsOut, LeadingZerosOpenTheDocumentAndBuildTheIntegerId)
{
    header(QStringLiteral("001"), 15, QStringLiteral("c1"));
    frmAbo &w = window(QStringLiteral("001"));
    openNumber(w, QStringLiteral("0015"));
    EXPECT_FALSE(w.NewDocument);
    EXPECT_EQ(w.HeaderFromScreen().movid, QStringLiteral("001-15"));
    EXPECT_EQ(w.HeaderFromScreen().numero, 15);
}

// The empty text replaces the proposal first. It must not be taken as document 0, which is what
// QString::toInt() gives for an empty string.
TEST_F(GoodsOut, EnterOnAnEmptyNumberDoesNothing)
{
    frmAbo &w = window(QStringLiteral("001"));
    ui::Messages::clear();
    openNumber(w, QString());
    EXPECT_TRUE(texts().isEmpty());
    EXPECT_FALSE(w.documentOpen());
    EXPECT_TRUE(w.mNumero->isEnabled());
}

TEST_F(GoodsOut, GridTakesNoLinesBeforeANumberIsOpenedThenShowsTheDocumentsLines)
{
    // Lines without a header: number 120 still counts as new, yet it already has rows, which is
    // the case checked after openNumber().
    line(QStringLiteral("001"), 120, QStringLiteral("A1"), Money(100), Money(10));
    line(QStringLiteral("001"), 120, QStringLiteral("B2"), Money(50));
    frmAbo &w = window(QStringLiteral("001"));
    EXPECT_FALSE(w.dgDetalle->isEnabled());
    EXPECT_EQ(w.dgDetalle->model()->rowCount(), 0);
    // Hidden for type 001 and shown for type 014 at the end of the case, so the button depends on
    // the type and not on the state of the document.
    EXPECT_FALSE(w.btFacturar->isVisible());

    // A new document shows the lines already stored under its number.
    openNumber(w, QStringLiteral("120"));
    QTableView *g = w.dgDetalle;
    EXPECT_TRUE(g->isEnabled());
    // Fatal on a mismatch, since the cells read below need both rows to exist.
    ASSERT_EQ(g->model()->rowCount(), 2);
    EXPECT_EQ(g->currentIndex().row(), 1);  // on the last line
    QStringList shown;
    // Walks the model's columns and keeps the headings of those the view does not hide, so the
    // list fails both when a column disappears and when an internal one becomes visible.
    for (int c = 0; c < g->model()->columnCount(); ++c)
        if (!g->isColumnHidden(c)) shown << g->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(shown, QStringList({"CODIGO", "ARTICULO", "CANTIDAD", "PRECIO", "DESCUENTO", "VALOR"}));
    // Model indexes count the hidden columns as well, so 10 and 9 are not positions on the screen,
    // where just six columns appear.
    EXPECT_EQ(g->model()->index(0, 10).data().toString(), QStringLiteral("100.00"));
    EXPECT_EQ(g->model()->index(0, 9).data().toString(), QStringLiteral("10.00"));

    // Cleared, the grid lets go of the document.
    QTest::keyClick(w.mFecha, Qt::Key_Escape);
    EXPECT_FALSE(w.dgDetalle->isEnabled());
    EXPECT_EQ(w.dgDetalle->model()->rowCount(), 0);
    w.close();
    EXPECT_TRUE(window(QStringLiteral("014")).btFacturar->isVisible());
}

// Walks the header as a clerk does, one Enter per field, and checks after each step where the
// focus landed. A field further on may still be disabled until the one before it is left, as the
// client is before the Enter in the date.
TEST_F(GoodsOut, HeaderChainFromTheDateToTheGrid)
{
    frmAbo &w = window(QStringLiteral("001"));
    openNumber(w, QStringLiteral("120"));
    EXPECT_TRUE(w.mFecha->hasFocus());
    EXPECT_FALSE(w.mCliente->isEnabled());
    QTest::keyClick(w.mFecha, Qt::Key_Return);
    EXPECT_TRUE(w.mCliente->hasFocus());
    // The key is the month without a leading zero followed by the year: March 2026 gives "3" and
    // "2026", so "32026".
    EXPECT_EQ(w.periodKey(), QStringLiteral("32026"));

    w.mCliente->setText(QStringLiteral("c1"));
    QTest::keyClick(w.mCliente, Qt::Key_Return);
    EXPECT_EQ(w.tNombre->text(), QStringLiteral("FERRETERIA LUNA"));
    EXPECT_EQ(w.tNit->text(), QStringLiteral("123-4"));
    EXPECT_EQ(w.tDir->text(), QStringLiteral("CALLE 1"));
    EXPECT_EQ(w.tTel->text(), QStringLiteral("5550101"));
    EXPECT_EQ(ctx().ClientExportFlag, QStringLiteral("V"));
    // A client with credit: both options offered, credit shown as it will
    // be stored until cash is chosen.
    EXPECT_TRUE(w.oCredito->isEnabled() && w.oContado->isEnabled());
    EXPECT_TRUE(w.oCredito->isChecked());
    EXPECT_FALSE(w.oContado->isChecked());
    EXPECT_EQ(w.mDias->text(), QStringLiteral("30"));
    EXPECT_TRUE(w.oCredito->hasFocus());

    QTest::keyClick(w.oCredito, Qt::Key_Return);
    EXPECT_TRUE(w.mDias->hasFocus());
    QTest::keyClick(w.mDias, Qt::Key_Return);
    EXPECT_TRUE(w.mVendedor->hasFocus());
    // An unknown seller writes ERROR in the name and holds the focus, so the chain cannot go on to
    // the order field until a valid code is entered.
    w.mVendedor->setText(QStringLiteral("zz"));
    QTest::keyClick(w.mVendedor, Qt::Key_Return);
    EXPECT_EQ(w.tNomVen->text(), QStringLiteral("ERROR"));
    EXPECT_TRUE(w.mVendedor->hasFocus());
    w.mVendedor->setText(QStringLiteral("v02"));
    QTest::keyClick(w.mVendedor, Qt::Key_Return);
    EXPECT_EQ(w.tNomVen->text(), QStringLiteral("ROSA ALBA"));
    EXPECT_TRUE(w.mOrden->hasFocus());
    // The Enter that leaves the scale comes up in the grid and opens nothing.
    keyStroke(w.mOrden, Qt::Key_Return);
    EXPECT_TRUE(w.dgDetalle->hasFocus());
    EXPECT_FALSE(w.lineDialog() && w.lineDialog()->isVisible());

    // Days that do not read as a number are stored as 0.
    w.mDias->setText(QStringLiteral("abc"));
    EXPECT_EQ(w.HeaderFromScreen().dias, 0);
    // Credit is stored as 2 and cash as 1. Bad text in the days does not turn the sale into cash.
    EXPECT_EQ(w.HeaderFromScreen().contcred, 2);
}

TEST_F(GoodsOut, EscMovesBackFromTheGridThroughTheHeaderToTheNumber)
{
    frmAbo &w = window(QStringLiteral("001"));
    fillHeader(w, QStringLiteral("120"), QStringLiteral("c1"), false);
    ASSERT_TRUE(w.dgDetalle->hasFocus());
    // An unknown seller is not looked up on the way back.
    w.mVendedor->setText(QStringLiteral("zz"));
    ui::Messages::clear();
    // The key goes to whatever has the focus, not to a named field, so every stop depends on the
    // one before, and one wrong step back makes the rest fail too.
    for (QWidget *back : std::initializer_list<QWidget *>{w.mOrden, w.mVendedor, w.mDias, w.oCredito, w.mCliente}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_EQ(QApplication::focusWidget(), back) << back->objectName().toStdString();
    }
    EXPECT_TRUE(texts().isEmpty());
    // Esc in the client clears the document back to its number.
    QTest::keyClick(w.mCliente, Qt::Key_Escape);
    EXPECT_TRUE(w.mNumero->hasFocus());
    EXPECT_TRUE(w.mCliente->text().isEmpty());
    EXPECT_TRUE(texts().isEmpty());
}

TEST_F(GoodsOut, ClientsWithoutCreditOccasionalAndUnknownClients)
{
    frmAbo &w = window(QStringLiteral("001"));
    openNumber(w, QStringLiteral("120"));
    QTest::keyClick(w.mFecha, Qt::Key_Return);

    // c2 has no credit: that option is disabled, cash is chosen and takes the focus, and Enter
    // goes straight to the seller. The days are skipped, whereas the credit client above passes
    // through them.
    w.mCliente->setText(QStringLiteral("c2"));
    QTest::keyClick(w.mCliente, Qt::Key_Return);
    EXPECT_FALSE(w.oCredito->isEnabled());
    EXPECT_TRUE(w.oContado->isChecked());
    EXPECT_TRUE(w.oContado->hasFocus());
    EXPECT_EQ(ctx().ClientExportFlag, QStringLiteral("C"));
    QTest::keyClick(w.oContado, Qt::Key_Return);
    EXPECT_TRUE(w.mVendedor->hasFocus());

    ui::Messages::clear();
    // The chain has already moved on to the seller, so the focus is put back by hand before trying
    // another code.
    w.mCliente->setFocus();
    w.mCliente->setText(QStringLiteral("nadie"));
    QTest::keyClick(w.mCliente, Qt::Key_Return);
    EXPECT_EQ(texts(), QStringList({"Cliente no encontrado"}));
    EXPECT_EQ(ui::Messages::shown().last().title, QStringLiteral("No Encontrado"));
    // A failed lookup overwrites all four fields, so the data of c2 cannot stay on the screen next
    // to a code that was not found.
    for (QLineEdit *e : {w.tNombre, w.tNit, w.tTel, w.tDir}) EXPECT_EQ(e->text(), QStringLiteral("ERROR"));
    EXPECT_TRUE(w.mCliente->hasFocus());

    // The occasional client types his data and buys for cash.
    w.mCliente->setText(QStringLiteral("**"));
    QTest::keyClick(w.mCliente, Qt::Key_Return);
    for (QWidget *f :
         {static_cast<QWidget *>(w.tNombre), static_cast<QWidget *>(w.tNit), static_cast<QWidget *>(w.tDir),
          static_cast<QWidget *>(w.tTel), static_cast<QWidget *>(w.mVendedor)})
        EXPECT_TRUE(f->isEnabled()) << f->objectName().toStdString();
    EXPECT_TRUE(w.tNombre->hasFocus());
    EXPECT_TRUE(w.oContado->isChecked());
    EXPECT_FALSE(w.oCredito->isEnabled());
    // keyClick() sends to the widget it is given, wherever the focus is, so the order in this list
    // stands for the clerk's path and the check after it covers its last step, from the telephone
    // to the seller.
    for (QLineEdit *e : {w.tNombre, w.tNit, w.tDir, w.tTel}) QTest::keyClick(e, Qt::Key_Return);
    EXPECT_TRUE(w.mVendedor->hasFocus());
}

// The period is checked twice. Opening 120 passes with the work date in March; moving the date to
// 28 February afterwards must be caught on leaving the field. The whole document is then dropped
// and the date returns to 16 March.
TEST_F(GoodsOut, ClientFieldRefusesADateMovedIntoAClosedMonth)
{
    frmAbo &w = window(QStringLiteral("001"));
    openNumber(w, QStringLiteral("120"));
    w.mFecha->setDate(QDate(2026, 2, 28));
    ui::Messages::clear();
    QTest::keyClick(w.mFecha, Qt::Key_Return);
    EXPECT_EQ(texts(), QStringList({"No se puede operar con esa fecha, por que el mes ya ha sido cerrado"}));
    EXPECT_FALSE(w.documentOpen());
    EXPECT_TRUE(w.mNumero->hasFocus());
    EXPECT_EQ(w.mFecha->date(), QDate(2026, 3, 16));
}

TEST_F(GoodsOut, F1OnTheClientAndSellerAsksTheSearchDialogWhichWritesBack)
{
    frmAbo &w = window(QStringLiteral("001"));
    EXPECT_TRUE(search::MissingTargets(&w).isEmpty()) << search::MissingTargets(&w).join(u' ').toStdString();
    openNumber(w, QStringLiteral("120"));
    QTest::keyClick(w.mFecha, Qt::Key_Return);
    QTest::keyClick(w.mCliente, Qt::Key_F1);
    // The dialog is reached through a shared instance, and ctx().SearchKind tells which search it
    // was opened for; here the client field asks for kind 2.
    search::frmBusquedas *s = search::frmBusquedas::instance();
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(ctx().SearchKind, 2);
    // The window under the dialog is disabled while the search is open and must be enabled again
    // by the pick, or no further key would reach it.
    EXPECT_FALSE(w.isEnabled());
    s->cConsulta->setText(QStringLiteral("ROCA"));
    s->search();
    s->pick();
    EXPECT_TRUE(w.isEnabled());
    // The code is in the field as soon as pick() returns, but the lookup of the client may finish
    // later, so the name below is waited for.
    EXPECT_EQ(w.mCliente->text(), QStringLiteral("c3"));
    // The pick lands as the code typed with Enter: the client is looked up.
    EXPECT_TRUE(tv::test::waitFor([&] { return w.tNombre->text() == QStringLiteral("ALMACEN ROCA"); }));
}

}  // namespace

// The same keys are tried on two lines, A1 and A2, in a document being typed and in one already
// stored. The first pass makes the lines with Ins and the second seeds them, so that from the line
// count check on both passes share one path.
TEST_F(GoodsOut, GridKeysPressedAndReleasedDoWhatTheWindowSays)
{
    // "[Ins] Agregar - [Del] Eliminar - [Enter] Modificar", by a keyboard's
    // press and release: the press of Enter moves nothing before its release
    // opens the line.
    for (const bool saved : {false, true}) {
        SCOPED_TRACE(saved ? "a saved document opened for a change" : "a new document");
        // Both passes use the same database, so the movement tables are emptied to keep what the
        // first pass entered out of the second.
        exec("DELETE FROM MOV01A");
        exec("DELETE FROM MOV01B");
        frmAbo &w = window(QStringLiteral("001"));
        if (saved) {
            header(QStringLiteral("001"), 77, QStringLiteral("c1"));
            line(QStringLiteral("001"), 77, QStringLiteral("A1"), Money(10));
            line(QStringLiteral("001"), 77, QStringLiteral("A2"), Money(20));
            openNumber(w, QStringLiteral("77"));
            ASSERT_FALSE(w.NewDocument);
            ASSERT_FALSE(w.DocumentReadOnly);
            // A stored document is not walked through its header with Enter, so the grid has to be
            // given the focus directly.
            w.dgDetalle->setFocus();
        } else {
            fillHeader(w, QStringLiteral("120"), QStringLiteral("c1"), false);
            ASSERT_TRUE(w.NewDocument);
        }
        ASSERT_TRUE(w.dgDetalle->hasFocus());
        const QString number = w.mNumero->text();
        const auto lineDialog = [&]() -> frmAbo2 * {
            // A dialog object can exist while it is hidden, so the pointer alone does not tell
            // that a line is open; this helper gives null unless it is on the screen.
            frmAbo2 *d = w.lineDialog();
            return d && d->isVisible() ? d : nullptr;
        };
        // The Enter that ends a line dialog comes up in the grid and opens nothing.
        const auto finishLine = [&](frmAbo2 &d, const char *code, const char *qty) {
            // A fatal check inside a lambda leaves just the lambda, not the test, so the caller
            // goes on after a failure here and its own checks report what follows.
            ASSERT_TRUE(waitActive(&d));
            // The code is enabled for a new line and locked for a change. `code` is read in this
            // branch alone, which is why the change below can pass nullptr.
            if (d.mCodigo->isEnabled()) {
                d.mCodigo->setText(QString::fromLatin1(code));
                keyStroke(d.mCodigo, Qt::Key_Return);
            }
            d.mCantidad->setText(QString::fromLatin1(qty));
            keyStroke(d.mCantidad, Qt::Key_Return);
            keyStroke(d.mPrecio, Qt::Key_Return);
            d.mDescuento->setText(QStringLiteral("0"));
            keyStroke(d.mDescuento, Qt::Key_Return);
            ASSERT_FALSE(lineDialog());
            ASSERT_TRUE(waitActive(&w));
            EXPECT_EQ(w.focusWidget(), w.dgDetalle);
        };
        const auto quantityOf = [&](const char *code) {
            for (const MovementLine &l : w.lines())
                if (l.codigo == QLatin1String(code)) return l.cantidad;
            // No line entered in this case has a negative quantity, so -1 cannot be mistaken for a
            // match.
            return Money(-1);
        };
        if (!saved)
            for (const char *code : {"A1", "A2"}) {
                keyStroke(w.dgDetalle, Qt::Key_Insert);
                // Fatal, because the next statement dereferences the dialog.
                ASSERT_TRUE(lineDialog());
                finishLine(*lineDialog(), code, "1");
            }
        ASSERT_EQ(w.lines().size(), 2);

        // Up to the first line; Enter opens it for a change.
        keyStroke(w.dgDetalle, Qt::Key_Up);
        EXPECT_EQ(w.dgDetalle->currentIndex().row(), 0);
        keyStroke(w.dgDetalle, Qt::Key_Return);
        frmAbo2 *d = lineDialog();
        ASSERT_TRUE(d) << "Enter on a line opens it";
        // The window under the dialog takes no key; the grid has the focus
        // again once the dialog closes.
        EXPECT_FALSE(w.isEnabled());
        EXPECT_EQ(d->mCodigo->text(), w.lines().first().codigo);
        EXPECT_FALSE(d->mCodigo->isEnabled());
        // Copied before the line changes, because w.lines() is different after the change and the
        // deletion, and constData() needs an owner that stays alive. It also avoids assuming which
        // code comes first.
        const QByteArray first = w.lines().first().codigo.toLatin1();
        // The code is locked, so the quantity is the sole change: 3 replaces the 1 typed in a new
        // document or the quantity the seeded line had.
        finishLine(*d, nullptr, "3");
        EXPECT_EQ(quantityOf(first.constData()), Money(3));

        // Down to the second line; Del takes it away.
        keyStroke(w.dgDetalle, Qt::Key_Down);
        EXPECT_EQ(w.dgDetalle->currentIndex().row(), 1);
        keyStroke(w.dgDetalle, Qt::Key_Delete);
        ASSERT_EQ(w.lines().size(), 1);
        // The survivor must be the line edited before, which proves that Del acted on the current
        // row and not just on some row.
        EXPECT_EQ(w.lines().first().codigo, QString::fromLatin1(first));
        EXPECT_EQ(w.focusWidget(), w.dgDetalle);

        // Ins opens an empty line.
        keyStroke(w.dgDetalle, Qt::Key_Insert);
        d = lineDialog();
        ASSERT_TRUE(d);
        EXPECT_TRUE(d->mCodigo->isEnabled());
        EXPECT_TRUE(d->mCodigo->text().isEmpty());
        d->close();
        ASSERT_TRUE(waitActive(&w));

        // Nothing was saved on the way: the document is still open.
        EXPECT_EQ(w.mNumero->text(), number);
        EXPECT_FALSE(w.mNumero->hasFocus());
        w.close();
    }
}

// The Enter that ends a dialog of the grid (or leaves the header for it) does
// that and nothing more, however soon its release follows and wherever it
// lands; the next Enter on a line opens the line at once, as fast as a
// barcode scanner or a quick clerk types it.
TEST_F(GoodsOut, AnEnterRightAfterTheEnterThatEndedADialogOpensTheLineAtOnce)
{
    // Four ways to end times four ways to release make 16 rounds on a single window, so a round
    // has to close what it opened and leave the grid with the focus for the next one.
    enum class Ends { LineDialog, ChequeDialog, ChangeDialog, Header };
    // The grid opens a line on the release of Enter, so a release that belongs to an earlier press
    // must not count. InTheGrid waits until the window is active again, AtOnce goes to whatever
    // has the focus at that moment, and Nowhere leaves a press without its partner.
    enum class Release { WherePressed, InTheGrid, Nowhere, AtOnce };
    const std::pair<Ends, const char *> ends[] = {
        {Ends::LineDialog, "a new line written by the line dialog"},
        {Ends::ChequeDialog, "the cheque's data confirmed"},
        {Ends::ChangeDialog, "the change accepted"},
        {Ends::Header, "the scale left for the grid"},
    };
    const std::pair<Release, const char *> releases[] = {
        {Release::WherePressed, "released where it was pressed (the dialog has closed)"},
        {Release::InTheGrid, "released in the grid"},
        {Release::Nowhere, "its release never delivered"},
        {Release::AtOnce, "released at once, before anything else happens"},
    };
    // Stored before the number is opened, so that the grid has a line for the final Enter of a
    // round even when nothing was added.
    line(u"001"_s, 120, u"A1"_s, Money(100));
    line(u"001"_s, 120, u"A2"_s, Money(50));
    frmAbo &w = window(u"001"_s);
    fillHeader(w, u"120"_s, u"c1"_s, true);
    const auto lineDialogShown = [&] { return w.lineDialog() && w.lineDialog()->isVisible(); };
    for (const auto &[end, endWhy] : ends)
        for (const auto &[release, releaseWhy] : releases) {
            SCOPED_TRACE(std::string(endWhy) + ", " + releaseWhy);
            ASSERT_TRUE(waitActive(&w));
            w.dgDetalle->setFocus();
            QWidget *last = nullptr;
            // The dialog the grid's `key` brings up, once it is active.
            const auto opened = [&](Qt::Key key, auto dialog) {
                keyStroke(w.dgDetalle, key);
                // `dialog` is a pointer to one of the getters of frmAbo, so the lambda returns the
                // matching dialog type. The getter is called after the key, because the key is
                // what brings the dialog up.
                auto *d = (w.*dialog)();
                return d && waitActive(d) ? d : nullptr;
            };
            switch (end) {
            case Ends::LineDialog: {
                frmAbo2 *d = opened(Qt::Key_Insert, &frmAbo::lineDialog);
                ASSERT_TRUE(d);
                d->mCodigo->setText(u"A1"_s);
                QTest::keyClick(d->mCodigo, Qt::Key_Return);
                d->mCantidad->setText(u"1"_s);
                QTest::keyClick(d->mCantidad, Qt::Key_Return);
                QTest::keyClick(d->mPrecio, Qt::Key_Return);
                d->mDescuento->setText(u"0"_s);
                // The fields before this one get complete key clicks; the Enter in the discount
                // writes the line, so it is held back for the separate press below.
                last = d->mDescuento;
                break;
            }
            case Ends::ChequeDialog:
                // If the dialog does not come up, `last` stays null and the check after the switch
                // reports it instead of crashing here.
                if (frmPago *p = opened(Qt::Key_F8, &frmAbo::paymentDialog)) last = p->tAutorizacion;
                break;
            case Ends::ChangeDialog:
                if (frmCal *c = opened(Qt::Key_F9, &frmAbo::changeDialog)) last = c->btAC;
                break;
            case Ends::Header:
                // A disabled widget takes neither the focus nor keys, so the field is enabled
                // first in case the header is locked at this point.
                w.mOrden->setEnabled(true);
                last = w.mOrden;
                break;
            }
            ASSERT_TRUE(last) << "the dialog came up";
            last->setFocus();
            // The press alone ends the dialog or leaves the header. Its release is sent apart
            // below, which is the gap this case is about.
            QTest::keyPress(last, Qt::Key_Return);
            switch (release) {
            // The dialog has closed by now, so this relies on its widgets outliving the closing; a
            // dialog that deleted itself would leave `last` dangling.
            case Release::WherePressed: QTest::keyRelease(last, Qt::Key_Return); break;
            case Release::InTheGrid:
                ASSERT_TRUE(waitActive(&w));
                QTest::keyRelease(w.dgDetalle, Qt::Key_Return);
                break;
            case Release::Nowhere: break;
            case Release::AtOnce:
                // focusWidget() is null while no window of the program has the focus; the release
                // is then dropped, as in the Nowhere round.
                if (QWidget *f = QApplication::focusWidget()) QTest::keyRelease(f, Qt::Key_Return);
                break;
            }
            ASSERT_TRUE(waitActive(&w));
            EXPECT_EQ(w.focusWidget(), w.dgDetalle);
            EXPECT_FALSE(lineDialogShown()) << "one Enter, one action";

            // A full stroke straight after. If the window were still waiting to swallow the
            // earlier release, as it could be in the Nowhere round, this one would be lost and no
            // line would open.
            keyStroke(w.dgDetalle, Qt::Key_Return);
            ASSERT_TRUE(lineDialogShown()) << "the next Enter on a line opens it";
            // A locked code tells a line opened for a change from the empty one that Ins brings
            // up.
            EXPECT_FALSE(w.lineDialog()->mCodigo->isEnabled()) << "a line to change";
            w.lineDialog()->close();
        }
}

// Enter held down on a line opens its dialog once, at the last release; no
// repeat walks the dialog or writes the line, however the platform sends them.
TEST_F(GoodsOut, EnterHeldDownOnALineOpensItOnce)
{
    line(u"001"_s, 120, u"A1"_s, Money(100));
    frmAbo &w = window(u"001"_s);
    fillHeader(w, u"120"_s, u"c1"_s, true);
    const auto lineDialogShown = [&] { return w.lineDialog() && w.lineDialog()->isVisible(); };
    // The field the dialog opens on.
    keyStroke(w.dgDetalle, Qt::Key_Return);
    ASSERT_TRUE(lineDialogShown());
    ASSERT_TRUE(waitActive(w.lineDialog()));
    // Compared by address in later rounds, so the window has to bring up the same dialog object at
    // every opening.
    const QWidget *opensOn = QApplication::focusWidget();
    w.lineDialog()->close();
    // Unmarked pairs look like quick separate strokes, so a repeat flag alone cannot tell them
    // apart; the mixed form catches handling that copes with just one kind at a time.
    const std::pair<test::Repeats, const char *> hows[] = {
        {test::Repeats::Marked, "repeats marked"},
        {test::Repeats::Unmarked, "repeats as unmarked release and press pairs"},
        {test::Repeats::Mixed, "both in turn"},
    };
    for (const auto &[how, why] : hows) {
        SCOPED_TRACE(why);
        ASSERT_TRUE(waitActive(&w));
        holdKey(w.dgDetalle, Qt::Key_Return, 9, how);
        // The key has been let go by now, so the dialog must be up; the focus check after it shows
        // that no leftover press or release reached its fields as an Enter.
        ASSERT_TRUE(lineDialogShown());
        ASSERT_TRUE(waitActive(w.lineDialog()));
        EXPECT_EQ(QApplication::focusWidget(), opensOn) << "no repeat walked the dialog";
        // Closed without confirming, so the next way of repeating starts on the same unchanged
        // line.
        w.lineDialog()->close();
    }
    ASSERT_TRUE(waitActive(&w));
    EXPECT_EQ(w.focusWidget(), w.dgDetalle);
}
