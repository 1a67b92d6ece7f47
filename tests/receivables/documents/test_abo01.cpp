// The simple payment entry: storing a payment (numbering, date order, the
// field checks), opening a stored one by its number, and applying it to the
// client's documents with the balances and CXC_DET rows that follow.
#include "core/helpers.h"
#include "platform/db/clock.h"
#include "receivables/documents/abo01_window.h"
#include "receivables/documents/entrylayout.h"
#include "search/frmbusquedas.h"
#include "tests/receivables/documents/fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <memory>

using namespace tv;
using namespace tv::receivables;
using tv::core::ctx;
using ui::Answer;
using ui::Messages;

namespace {
// Put after a save made with "Grabar": Yes goes on to the applications tab, No leads to kAnother.
const QString kOperate = QStringLiteral("DESEA OPERAR ABONOS?");
const QString kAnother = QStringLiteral("DESEA INGRESAR OTRO REGISTRO?");
// Numbers and dates of one type must rise together: number 6 dated 16 March is refused while
// number 2 is dated 20 March.
const QString kDateOrder =
    QStringLiteral("EXISTE UN CORRELATIVO MENOR CON FECHA MAYOR A LA ACTUAL, REVISE LA FECHA INGRESADA");
const QString kTaken =
    QStringLiteral("EL NUMERO DE TRANSACCION QUE DESEA INGRESAR YA EXISTE, POR FAVOR INGRESE OTRO NUMERO");
const QString kFull = QStringLiteral("DOCUMENTO ABONADO COMPLETAMENTE");

// Payment entry tests on four types: ND and FC are charges (kind C) a payment can be applied to,
// AB and AM are payments (kind A). AB takes its number from a counter, AM has it typed. A test
// stores documents, opens the window, saves a payment and then checks both the boxes and the rows
// in the database.
class Payments : public test::ReceivableTest {
protected:
    void SetUp() override
    {
        // The base opens the database and fills the context, so it has to run before type() can
        // insert anything.
        ReceivableTest::SetUp();
        type("ND", "NOTA DE DEBITO", "C", "M");
        type("FC", "FACTURA CREDITO", "C", "M");
        // The counter starts at 5, so the first AB payment saved becomes AB-5 and leaves the
        // counter at 6.
        type("AB", "ABONO A CUENTA", "A", "A", 5, 1);
        type("AM", "ABONO MANUAL", "A", "M", 1, 1);
    }
    void TearDown() override
    {
        // The window goes first, while the connection and the context it was opened with still
        // exist; the base then resets both.
        w.reset();
        ReceivableTest::TearDown();
    }
    frmCXC_Abo01 &open(const char *code, const char *description) { return openEntry(w, code, description); }
    /// A stored document of `client` with its balance.
    void stored(const char *type, int numero, const char *movId, const char *saldo, const char *client = "c01",
                const char *tipo = "C", QDate fecha = QDate(2026, 3, 10))
    {
        // The amount goes into both VALOR and SALDO with ABONO at 0, so the document starts wholly
        // unpaid. The default date, 10 March, lies before the 16 March the window proposes, so a
        // stored payment trips the date order only when a test gives it a later date.
        db::Query q(db,
                    QStringLiteral("INSERT INTO CXC_ENC(MOV_ID, CXC_TRANSACCION, NUMERO, CLIENTE, FECHA, TIPO, VALOR, "
                                   "ABONO, SALDO) VALUES(:id, :t, :n, :c, :f, :tipo, :v, 0, :v2)"));
        q.bind(QStringLiteral(":id"), movId).bind(QStringLiteral(":t"), type).bind(QStringLiteral(":n"), numero);
        q.bind(QStringLiteral(":c"), client).bind(QStringLiteral(":f"), fecha).bind(QStringLiteral(":tipo"), tipo);
        q.bind(QStringLiteral(":v"), core::ParseAmount(saldo))
            .bind(QStringLiteral(":v2"), core::ParseAmount(saldo))
            .exec();
    }
    /// "ABONO|SALDO" of a document.
    QString balances(const char *movId)
    {
        db::Query q(db, QStringLiteral("SELECT ABONO, SALDO FROM CXC_ENC WHERE MOV_ID = :id"));
        q.bind(QStringLiteral(":id"), movId).exec();
        // A missing row gives a text no balance can equal, so a comparison fails visibly instead
        // of reading as zero.
        if (!q.next()) return QStringLiteral("<none>");
        return q.money(QStringLiteral("ABONO")).toString(2) + u'|' + q.money(QStringLiteral("SALDO")).toString(2);
    }
    /// Fills the header and saves, answering `operate` to "DESEA OPERAR ABONOS?".
    void storePayment(const char *client, const char *amount, Answer operate = Answer::Yes)
    {
        // Moving from box to box may record messages of its own; they are cleared before the
        // click, so shown() holds only what the save says. The answer has to be queued before the
        // click, because the question is put while the click is handled.
        typeInto(w->tCliente, QString::fromLatin1(client));
        typeInto(w->tValor, QString::fromLatin1(amount));
        clearShown();
        Messages::answerNext(operate);
        w->btActualizar->click();
    }
    /// Picks the document type and number to pay and leaves the number box.
    void document(int typeIndex, const QString &number)
    {
        // The list holds the charge types by code: index 0 is FC, index 1 is ND.
        w->tTransaccion->setCurrentIndex(typeIndex);
        typeInto(w->tNumeroAbono, number);
        // Leaving the number box is what looks the document up and fills its balance and the
        // offered amount.
        w->tAbono->setFocus();
    }
    void add()
    {
        clearShown();
        // click() presses the button without moving the focus, so a number box that still has the
        // focus is not left first.
        w->cAdd->click();
    }
    QStringList grid() const
    {
        QStringList out;
        for (int r = 0; r < w->dgData->rowCount(); ++r) {
            QStringList cells;
            // The five columns are type code, type description, document number, date and amount
            // applied.
            for (int c = 0; c < 5; ++c) cells << w->dgData->item(r, c)->text();
            out << cells.join(u'|');
        }
        return out;
    }
    std::unique_ptr<frmCXC_Abo01> w;
};
}  // namespace

TEST_F(Payments, APaymentIsStoredAndAppliedToTwoCharges)
{
    // The two charges of c01 add up to 230 against a payment of 100, so the first is paid in full
    // and the second only in part.
    stored("ND", 1, "ND-1", "30");
    stored("FC", 2, "FC-2", "200");
    stored("ND", 3, "ND-3", "50", "c02");  // another client's
    open("AB", "ABONO A CUENTA");
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Ingreso de Abonos a Clientes"));
    EXPECT_EQ(w->lTran->text(), QStringLiteral("ABONO A CUENTA"));
    EXPECT_EQ(w->tOperacion->text(), QStringLiteral("16-03-2026"));
    EXPECT_EQ(w->tUsuario->text(), QStringLiteral("ana"));
    // The type's currency and the cost currency are both QTZ, so the rate is fixed at 1.00 and
    // can't be edited.
    EXPECT_FALSE(w->TasaC->isEnabled());
    EXPECT_EQ(w->TasaC->text(), QStringLiteral("1.00"));
    // For this automatically numbered type the applications tab stays hidden until a payment is
    // stored.
    EXPECT_FALSE(w->tbAbonos->isTabVisible(1));
    EXPECT_EQ(w->tTransaccion->count(), 2);
    EXPECT_EQ(w->tTransaccion->itemText(0), QStringLiteral("FC    - FACTURA CREDITO"));
    EXPECT_TRUE(search::MissingTargets(w.get()).isEmpty());

    // The apostrophe would end the SQL text early if the note were pasted into the statement.
    typeInto(w->tNotas, QStringLiteral("PAGO D'ACME"));
    storePayment("c01", "100");
    EXPECT_EQ(shown(), QStringList{kOperate});
    EXPECT_EQ(w->tNumero->text(), QStringLiteral("5"));
    EXPECT_EQ(counter("AB"), 6);
    // A new payment has its whole amount as balance. Each application then moves the same sum from
    // SALDO to ABONO on both the payment and the charge.
    EXPECT_EQ(balances("AB-5"), QStringLiteral("0.00|100.00"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT TIPO FROM CXC_ENC WHERE MOV_ID = 'AB-5'")).toString(),
              QStringLiteral("A"));
    EXPECT_EQ(w->tbAbonos->currentIndex(), 1);
    EXPECT_TRUE(w->entry().operated());
    EXPECT_EQ(w->lSaldo->text(), QStringLiteral("100.00"));

    // The smaller of the balance and what is left is offered.
    document(1, QStringLiteral("1"));
    EXPECT_EQ(w->tSaldo->text(), QStringLiteral("30.00"));
    EXPECT_EQ(w->tAbono->text(), QStringLiteral("30.00"));
    add();
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(balances("ND-1"), QStringLiteral("30.00|0.00"));
    EXPECT_EQ(balances("AB-5"), QStringLiteral("30.00|70.00"));
    EXPECT_EQ(w->lSaldo->text(), QStringLiteral("70.00"));
    EXPECT_TRUE(w->tNumeroAbono->text().isEmpty());

    document(0, QStringLiteral("2"));
    EXPECT_EQ(w->tSaldo->text(), QStringLiteral("200.00"));
    // The charge owes 200 but the payment has 100 - 30 = 70 left, so 70 is offered.
    EXPECT_EQ(w->tAbono->text(), QStringLiteral("70.00"));
    add();
    EXPECT_EQ(balances("FC-2"), QStringLiteral("70.00|130.00"));
    EXPECT_EQ(balances("AB-5"), QStringLiteral("100.00|0.00"));
    EXPECT_EQ(w->lSaldo->text(), QStringLiteral("0.00"));
    EXPECT_EQ(grid(), (QStringList{"ND|NOTA DE DEBITO|1|16-Mar-2026|30.00", "FC|FACTURA CREDITO|2|16-Mar-2026|70.00"}));

    // IDTABLA gives the order of insertion, so the first row read is the application to ND-1.
    db::Query q(db, QStringLiteral("SELECT * FROM CXC_DET ORDER BY IDTABLA"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(QStringLiteral("MOV_ID")), QStringLiteral("AB-5"));
    EXPECT_EQ(q.text(QStringLiteral("CXC_TRANSACCION")), QStringLiteral("AB"));
    EXPECT_EQ(q.integer(QStringLiteral("NUMERO")), 5);
    EXPECT_EQ(q.text(QStringLiteral("CLIENTE")), QStringLiteral("c01"));
    // Exact equality works because the test clock stands still; it is also where the 16 March on
    // the screen comes from.
    EXPECT_EQ(q.dateTime(QStringLiteral("FECHA")), Clock::now());
    EXPECT_EQ(q.text(QStringLiteral("CXC_TRANSACCION_ABO")), QStringLiteral("ND"));
    EXPECT_EQ(q.integer(QStringLiteral("NUMERO_ABO")), 1);
    EXPECT_EQ(q.text(QStringLiteral("ORIGEN_TRANSACCION")), QStringLiteral("ND"));  // the paid document again
    EXPECT_EQ(q.integer(QStringLiteral("ORIGEN_NUMERO")), 1);
    EXPECT_EQ(q.money(QStringLiteral("VALOR")), Money(30));

    // Nothing is left: "+" says so; another client's document is no document here.
    document(1, QStringLiteral("3"));
    // ND-3 exists but belongs to c02, and the lookup takes only documents of the payment's client.
    EXPECT_EQ(shown(), QStringList{QStringLiteral("NUMERO DE DOCUMENTO INVALIDO!")});
    EXPECT_EQ(w->focusWidget(), w->tNumeroAbono);
    // The number just refused would be refused again, yet only the spent payment is reported: what
    // is left is checked before the document.
    add();
    EXPECT_EQ(shown(), QStringList{kFull});

    // "Grabar" on an operated payment offers another one; No closes.
    clearShown();
    Messages::answerNext(Answer::No);
    w->btActualizar->click();
    EXPECT_EQ(shown(), QStringList{kAnother});
    EXPECT_FALSE(w->isVisible());
}

TEST_F(Payments, WhatIsOfferedAndAppliedFollowsTheBalances)
{
    stored("ND", 1, "ND-1", "40");
    stored("ND", 2, "ND-2", "0");
    stored("ND", 3, "ND-3", "10");
    stored("ND", 4, "ND-4", "10");
    open("AM", "ABONO MANUAL");
    typeInto(w->tNumero, QStringLiteral("8"));
    // The 40 is used up step by step: 20 to ND-1, 0 to ND-2, 15 to ND-3 and 5 to ND-4.
    storePayment("c01", "40");
    ASSERT_EQ(balances("AM-8"), QStringLiteral("0.00|40.00"));

    document(1, QStringLiteral("1"));  // equal to what is left: offered whole
    EXPECT_EQ(w->tAbono->text(), QStringLiteral("40.00"));
    typeInto(w->tAbono, QStringLiteral("20"));
    add();
    EXPECT_EQ(w->lSaldo->text(), QStringLiteral("20.00"));

    document(1, QStringLiteral("2"));  // no balance: 0.00, and "+" records 0
    EXPECT_EQ(w->tSaldo->text(), QStringLiteral("0.00"));
    EXPECT_EQ(w->tAbono->text(), QStringLiteral("0.00"));
    add();
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(balances("ND-2"), QStringLiteral("0.00|0.00"));
    // An application of zero changes no balance but still leaves its row in CXC_DET.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM CXC_DET WHERE NUMERO_ABO = 2")).toInt(), 1);

    document(1, QStringLiteral("3"));  // more than its balance, within what is left
    // Only 20 is left on the payment, so 25 is refused and neither document changes.
    typeInto(w->tAbono, QStringLiteral("25"));
    add();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("NO PUEDE ABONAR MAS QUE EL SALDO DISPONIBLE")});
    EXPECT_EQ(balances("ND-3"), QStringLiteral("0.00|10.00"));
    // The limit is what the payment has left, 20, not the 10 the charge owes. So 15 is accepted
    // and the charge ends at 10 - 15 = -5.
    typeInto(w->tAbono, QStringLiteral("15"));
    add();
    EXPECT_EQ(balances("ND-3"), QStringLiteral("15.00|-5.00"));
    EXPECT_EQ(w->lSaldo->text(), QStringLiteral("5.00"));

    // Typed and "+" pressed without leaving the box: the document is found first.
    w->tTransaccion->setCurrentIndex(1);
    typeInto(w->tNumeroAbono, QStringLiteral("4"));
    add();
    // The button did the lookup itself and offered the smaller of 10 and the 5 left, which uses up
    // the payment.
    EXPECT_EQ(balances("ND-4"), QStringLiteral("5.00|5.00"));
    EXPECT_EQ(w->lSaldo->text(), QStringLiteral("0.00"));
    add();
    EXPECT_EQ(shown(), QStringList{kFull});
    EXPECT_EQ(balances("AM-8"), QStringLiteral("40.00|0.00"));
}

TEST_F(Payments, EnterWalksTheApplicationsAndOnPastThemWhenTheNumberIsLeftEmpty)
{
    stored("ND", 1, "ND-1", "30");
    open("AB", "ABONO A CUENTA");
    storePayment("c01", "100");
    ASSERT_EQ(w->focusWidget(), w->tNumeroAbono);
    clearShown();
    // The key goes to whichever widget has the focus at that moment, so the calls follow the real
    // path and a wrong stop shows up in the next check.
    auto enter = [&] { QTest::keyClick(w->focusWidget(), Qt::Key_Return); };

    // A number: checked on the way to the amount; "+" applies it and the
    // focus is back on the number for the next document.
    w->tTransaccion->setCurrentIndex(1);
    w->tNumeroAbono->setFocus();
    QTest::keyClicks(w->tNumeroAbono, QStringLiteral("1"));
    enter();
    EXPECT_EQ(w->focusWidget(), w->tAbono);
    EXPECT_EQ(w->tAbono->text(), QStringLiteral("30.00"));
    enter();
    EXPECT_EQ(w->focusWidget(), w->cAdd);
    enter();
    EXPECT_EQ(balances("ND-1"), QStringLiteral("30.00|0.00"));
    EXPECT_EQ(w->focusWidget(), w->tNumeroAbono);

    // Nothing typed: Enter goes on through the tab to "Grabar", unchecked
    // and applying nothing, and "Grabar" offers another payment.
    for (QWidget *next : std::initializer_list<QWidget *>{w->tAbono, w->cAdd, w->dgData, w->btActualizar}) {
        // The walk starts on the empty number box. Enter on "+" must pass on as well, without the
        // message an invalid number would give.
        enter();
        EXPECT_EQ(w->focusWidget(), next) << next->objectName().toStdString();
    }
    EXPECT_TRUE(shown().isEmpty());
    // The one row is the application to ND-1 made above.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM CXC_DET")).toInt(), 1);
    // Queued ahead because the next Enter presses "Grabar", which asks at once on an operated
    // payment.
    Messages::answerNext(Answer::No);
    enter();
    EXPECT_EQ(shown(), QStringList{kAnother});
}

// Tab from the number agrees with Enter: left empty (typed and rubbed out
// too) it passes without a word; a typed zero is refused either way.
TEST_F(Payments, TabFromTheApplicationNumberAgreesWithEnter)
{
    open("AB", "ABONO A CUENTA");
    storePayment("c01", "100");
    ASSERT_EQ(w->focusWidget(), w->tNumeroAbono);
    for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Return}) {
        for (const char *typed : {"", "5"}) {
            clearShown();
            w->tNumeroAbono->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(w->tNumeroAbono, QString::fromLatin1(typed));
            // Typing 5 and erasing it leaves the box empty but edited, which must count the same
            // as never touched.
            if (*typed) QTest::keyClick(w->tNumeroAbono, Qt::Key_Backspace);
            QTest::keyClick(w->tNumeroAbono, key);
            EXPECT_NE(w->focusWidget(), w->tNumeroAbono) << key << " after '" << typed << "'";
            EXPECT_TRUE(shown().isEmpty()) << key << " after '" << typed << "'";
        }
        clearShown();
        w->tNumeroAbono->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(w->tNumeroAbono, QStringLiteral("0"));
        QTest::keyClick(w->tNumeroAbono, key);
        EXPECT_EQ(w->focusWidget(), w->tNumeroAbono) << key;
        EXPECT_EQ(shown(), QStringList{QStringLiteral("INGRESE UN NUMERO VALIDO")}) << key;
        // The refused zero stays in the box; without this the next key's empty case would start
        // with "0" in it and be refused.
        w->tNumeroAbono->clear();
    }
}

TEST_F(Payments, ATypedNumberWithLeadingZerosPaysTheDocumentItNames)
{
    // The id keeps the zeros while NUMERO is plain 7, so an update aimed at an id rebuilt from the
    // number, ND-7, would miss the row.
    stored("ND", 7, "ND-007", "50");
    open("AM", "ABONO MANUAL");
    typeInto(w->tNumero, QStringLiteral("3"));
    storePayment("c01", "20");
    document(1, QStringLiteral("007"));
    EXPECT_EQ(w->tSaldo->text(), QStringLiteral("50.00"));
    add();
    EXPECT_EQ(balances("ND-007"), QStringLiteral("20.00|30.00"));
    EXPECT_EQ(balances("AM-3"), QStringLiteral("20.00|0.00"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT NUMERO_ABO FROM CXC_DET")).toInt(), 7);
}

TEST_F(Payments, ADocumentGoneBeforeTheApplyLeavesEveryBalanceAlone)
{
    stored("ND", 1, "ND-1", "30");
    open("AM", "ABONO MANUAL");
    typeInto(w->tNumero, QStringLiteral("6"));
    storePayment("c01", "50");
    document(1, QStringLiteral("1"));
    // Proves the charge was found while the payment still existed, so the refusal below can only
    // come from the deleted payment.
    ASSERT_EQ(w->tAbono->text(), QStringLiteral("30.00"));
    // The payment goes (another workstation) after the charge is lowered in the same transaction.
    exec("DELETE FROM CXC_ENC WHERE MOV_ID = 'AM-6'");
    add();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("NUMERO DE DOCUMENTO INVALIDO!")});
    // The charge had already been lowered when the payment turned out to be missing; the rollback
    // brings back its 30 and no CXC_DET row remains.
    EXPECT_EQ(balances("ND-1"), QStringLiteral("0.00|30.00"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM CXC_DET")).toInt(), 0);
}

TEST_F(Payments, AStoredPaymentsNumberOpensItsApplications)
{
    // Kind A makes this a payment, stored for c02 before the window opens.
    stored("AM", 4, "AM-4", "80", "c02", "A");
    stored("ND", 9, "ND-9", "30", "c02");
    open("AM", "ABONO MANUAL");
    for (const char *typed : {"", "0"}) {
        SCOPED_TRACE(typed);
        typeInto(w->tNumero, QString::fromLatin1(typed));
        clearShown();
        // Moving the focus to the date is what makes the window check the typed number.
        w->tFecha->setFocus();
        EXPECT_EQ(shown(), QStringList{QStringLiteral("Ingrese un numero valido")});
        EXPECT_EQ(Messages::shown()[0].title, QStringLiteral("Error"));
        EXPECT_EQ(w->focusWidget(), w->tNumero);
        EXPECT_TRUE(w->tbAbonos->isTabVisible(1));
    }
    typeInto(w->tNumero, QStringLiteral("4"));
    clearShown();
    w->tFecha->setFocus();
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(w->tbAbonos->currentIndex(), 1);
    EXPECT_EQ(w->tCliente->text(), QStringLiteral("c02"));
    // Opening a stored payment brings only its client code and balance; the name and amount boxes
    // stay empty.
    EXPECT_TRUE(w->tNomclie->text().isEmpty());
    EXPECT_TRUE(w->tValor->text().isEmpty());
    EXPECT_EQ(w->lSaldo->text(), QStringLiteral("80.00"));
    EXPECT_EQ(w->focusWidget(), w->tNumeroAbono);

    document(1, QStringLiteral("9"));  // the stored payment's client
    add();
    EXPECT_EQ(balances("ND-9"), QStringLiteral("30.00|0.00"));
    EXPECT_EQ(balances("AM-4"), QStringLiteral("30.00|50.00"));

    // Back to the header: refused, the applications shown again.
    clearShown();
    // Once operated, the header can't be reached again: the window switches back to the
    // applications and refreshes the balance, 80 - 30 = 50.
    w->tbAbonos->setCurrentIndex(0);
    EXPECT_EQ(w->tbAbonos->currentIndex(), 1);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("UN REGISTRO YA OPERADO NO PUEDE SER MODIFICADO SOLO ANULADO")});
    EXPECT_EQ(w->lSaldo->text(), QStringLiteral("50.00"));
}

TEST_F(Payments, ASaveThatStopsKeepsTheHeaderAndSpendsOnlyTheAutomaticNumber)
{
    stored("AB", 5, "AB-5", "10", "c01", "A", QDate(2026, 3, 10));  // the counter's number is taken
    stored("AB", 2, "AB-2", "10", "c01", "A", QDate(2026, 3, 20));  // a lower number dated later
    open("AB", "ABONO A CUENTA");
    // AB is numbered by its counter, so a typed number has no effect: no AB-99 ever appears.
    typeInto(w->tNumero, QStringLiteral("99"));  // replaced by the counter

    // Field checks first: nothing numbered.
    storePayment("zz", "0");
    // Both field errors come from one save, and the counter is still 5 because the fields are
    // checked before a number is taken.
    EXPECT_EQ(shown(),
              (QStringList{QStringLiteral("CODIGO DE CLIENTE INVALIDO"), QStringLiteral("INGRESE UN VALOR CORRECTO")}));
    EXPECT_EQ(counter("AB"), 5);

    // The order matters, since each refused save still spends a number. The first takes 5, which
    // AB-5 holds, and leaves the counter at 6; the second takes 6, conflicts with AB-2 dated 20
    // March, and leaves it at 7.
    struct Case {
        const char *why;
        QString message;
        qlonglong counterAfter;
    } cases[] = {{"the number is in use", kTaken, 6}, {"a lower number carries a later date", kDateOrder, 7}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        storePayment("c01", "10");
        EXPECT_EQ(shown(), QStringList{c.message});
        EXPECT_EQ(counter("AB"), c.counterAfter);
        EXPECT_EQ(w->tbAbonos->currentIndex(), 0);
        EXPECT_FALSE(w->entry().operated());
    }
    EXPECT_EQ(documents("AB"), (QStringList{"AB-2|2", "AB-5|5"}));

    // The same day as that document passes.
    w->tFecha->setDate(QDate(2026, 3, 20));
    w->tVence->setDate(QDate(2026, 3, 20));
    clearShown();
    // The answers are used in the order they are queued, one for each question.
    Messages::answerNext(Answer::No);   // no applications
    Messages::answerNext(Answer::Yes);  // another payment
    w->btActualizar->click();
    EXPECT_EQ(shown(), (QStringList{kOperate, kAnother}));
    EXPECT_EQ(documents("AB"), (QStringList{"AB-2|2", "AB-5|5", "AB-7|7"}));
    EXPECT_TRUE(w->isVisible());
    // Yes to another payment keeps the window open with the number cleared for the next one.
    EXPECT_TRUE(w->tNumero->text().isEmpty());
}

TEST_F(Payments, ATypeListedAsExemptSkipsTheDateOrder)
{
    stored("AM", 2, "AM-2", "10", "c01", "A", QDate(2026, 3, 20));
    // Without this row number 3 of 16 March would be refused, because AM-2 is dated 20 March.
    exec("INSERT INTO sysIGNORA(CXC_TRANSACCION) VALUES('AM')");
    open("AM", "ABONO MANUAL");
    typeInto(w->tNumero, QStringLiteral("3"));
    // Leaving the header tab stores the payment and operates it.
    typeInto(w->tCliente, QStringLiteral("c01"));
    typeInto(w->tValor, QStringLiteral("10"));
    // Leaves the amount box before the messages are cleared, so what is recorded afterwards comes
    // from the tab change alone.
    w->tNumero->setFocus();
    clearShown();
    w->tbAbonos->setCurrentIndex(1);
    // Changing tabs saves without asking whether to operate; choosing the applications tab already
    // answers that.
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(documents("AM"), (QStringList{"AM-2|2", "AM-3|3"}));
    EXPECT_TRUE(w->entry().operated());
    EXPECT_EQ(w->tbAbonos->currentIndex(), 1);
    EXPECT_EQ(w->lSaldo->text(), QStringLiteral("10.00"));
}

TEST_F(Payments, TheClientBoxOpensTheSearch)
{
    open("AM", "ABONO MANUAL");
    w->tCliente->setFocus();
    // Enter on the empty client box opens the search instead of moving on.
    QTest::keyClick(w->tCliente, Qt::Key_Return);
    EXPECT_EQ(ctx().SearchKind, 31);
    // The entry window is disabled while the search is open and must be usable again once it
    // closes.
    EXPECT_FALSE(w->isEnabled());
    search::frmBusquedas::instance()->close();
    EXPECT_TRUE(w->isEnabled());
}
