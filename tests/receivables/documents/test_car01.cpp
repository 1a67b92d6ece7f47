// The charge entry: numbering, the field rules at "Grabar" and on leaving a
// box, what a charge writes, the currency rule and the client search.
#include "platform/db/clock.h"
#include "receivables/documents/car01_window.h"
#include "receivables/documents/documents.h"
#include "receivables/documents/entrylayout.h"
#include "search/frmbusquedas.h"
#include "tests/receivables/documents/fixture.h"
#include "tests/support/widgets.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <memory>

using namespace tv;
using namespace tv::receivables;
using tv::core::ctx;
using ui::Messages;

namespace {
// Expected both when the number is found in use before writing and when the insert itself collides
// with an existing key.
const QString kTaken =
    QStringLiteral("EL NUMERO DE TRANSACCION QUE DESEA INGRESAR YA EXISTE, POR FAVOR INGRESE OTRO NUMERO");
const QString kBadNumber = QStringLiteral("INGRESE UN CORRELATIVO CORRECTO");
// Raised only after a charge has been written, so the tests read it as the sign of a successful
// save.
const QString kAnother = QStringLiteral("DESEA INGRESAR OTRO REGISTRO?");

// Each test sets up its own types and then opens the window through open, because the window takes
// the type chosen beforehand and not an argument.
class Charges : public test::ReceivableTest {
protected:
    void TearDown() override
    {
        w.reset();
        ReceivableTest::TearDown();
    }
    /// The charge window for `code`, as the selection opens it.
    frmCXC_Car01 &open(const char *code, const char *description)
    {
        // An earlier window is destroyed before the shared selection changes, so two windows never
        // exist side by side and a second call starts afresh.
        w.reset();
        // Must be set before the window is constructed, as the constructor is given nothing that
        // names the type.
        ChosenReceivableType() = {QString::fromLatin1(code), QString::fromLatin1(description), QStringLiteral("CARGO")};
        w = std::make_unique<frmCXC_Car01>();
        w->show();
        w->activateWindow();
        EXPECT_TRUE(tv::test::waitActive(w.get()));
        // Drops whatever opening and activating may have raised, so a test sees only its own
        // messages.
        clearShown();
        return *w;
    }
    void fill(const QString &client, const QString &amount)
    {
        // Sets the texts without keystrokes or a change of focus, which lets unchecked values
        // reach the save. Tests of the checks on leaving a box use typeInto instead.
        w->tCliente->setText(client);
        w->tValor->setText(amount);
    }
    /// "Grabar"; a charge that is written is answered `another` to "DESEA INGRESAR OTRO REGISTRO?".
    void save(ui::Answer another = ui::Answer::Yes)
    {
        // The answer has to be waiting before the click, since the question is asked while the
        // click is handled.
        clearShown();
        Messages::answerNext(another);
        w->btActualizar->click();
    }
    std::unique_ptr<frmCXC_Car01> w;
};
}  // namespace

// Follows one charge from the opened window to the stored row, then checks both answers to the
// question about another charge.
TEST_F(Charges, AutomaticTypeWritesTheChargeUnderItsCounter)
{
    // The counter holds the next number to give out: the first charge gets 120 and the second 121.
    type("ND", "NOTA DE DEBITO", "C", "A", 120);
    open("ND", "NOTA DE DEBITO");
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Cargos a Clientes"));
    EXPECT_EQ(w->lTran->text(), QStringLiteral("NOTA DE DEBITO"));
    EXPECT_EQ(w->tOperacion->text(), QStringLiteral("16-Mar-2026"));
    EXPECT_EQ(w->tUsuario->text(), QStringLiteral("ana"));
    EXPECT_EQ(w->tFecha->date(), QDate(2026, 3, 16));
    EXPECT_EQ(w->tFecha->text(), QStringLiteral("16-Mar-2026"));  // shown so while it has no focus
    EXPECT_EQ(w->tVence->date(), QDate(2026, 3, 16));
    ASSERT_EQ(w->tConcepto->count(), 2);
    // The code is padded to five characters before the separator, the same form in which the
    // document stores it.
    EXPECT_EQ(w->tConcepto->currentText(), QStringLiteral("01    - VENTAS"));

    typeInto(w->tNumero, QStringLiteral("99"));  // ignored by an automatic type
    typeInto(w->tCliente, QStringLiteral("c01"));
    // Typing here moves the focus out of the client box, and leaving that box is what looks up the
    // name checked below.
    typeInto(w->tValor, QStringLiteral("1500"));
    EXPECT_EQ(w->tNomClie->text(), QStringLiteral("ACME"));  // the client box was left
    // The quotes must come back from the table unchanged. Moving to this box also leaves the
    // amount box, which then formats 1500 as 1,500.00.
    typeInto(w->tNotas, QStringLiteral("O'HARA 'PAGA'"));
    EXPECT_EQ(w->tValor->text(), QStringLiteral("1,500.00"));
    // A due date different from the issue date, so that a mix-up of the two columns would show.
    w->tVence->setDate(QDate(2026, 4, 15));
    w->tConcepto->setCurrentIndex(1);
    save(ui::Answer::Yes);
    EXPECT_EQ(shown(), QStringList{kAnother});
    EXPECT_EQ(Messages::shown()[0].title, QStringLiteral("INGRESAR OTRO?"));

    db::Query q(db, QStringLiteral("SELECT * FROM CXC_ENC"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(QStringLiteral("MOV_ID")), QStringLiteral("ND-120"));
    EXPECT_EQ(q.text(QStringLiteral("CXC_TRANSACCION")), QStringLiteral("ND"));
    // The counter's number, not the 99 typed into the box.
    EXPECT_EQ(q.integer(QStringLiteral("NUMERO")), 120);
    EXPECT_EQ(q.text(QStringLiteral("CLIENTE")), QStringLiteral("c01"));
    EXPECT_EQ(q.date(QStringLiteral("FECHA")), QDate(2026, 3, 16));
    EXPECT_EQ(q.date(QStringLiteral("VENCE")), QDate(2026, 4, 15));
    EXPECT_EQ(q.text(QStringLiteral("TIPO")), QStringLiteral("C"));
    EXPECT_EQ(q.text(QStringLiteral("DESCRIPCION")), QStringLiteral("O'HARA 'PAGA'"));
    EXPECT_EQ(q.money(QStringLiteral("VALOR")), Money(1500));
    EXPECT_EQ(q.money(QStringLiteral("ABONO")), Money(0));
    // A new charge is wholly unpaid, so its balance starts equal to its value.
    EXPECT_EQ(q.money(QStringLiteral("SALDO")), Money(1500));
    EXPECT_EQ(q.text(QStringLiteral("USUARIO")), QStringLiteral("ana"));
    // The moment of entry with its time, unlike FECHA, which is the document's day. The exact
    // comparison needs a test clock that does not advance between the save and this check.
    EXPECT_EQ(q.dateTime(QStringLiteral("FECHA_INGRESO")), Clock::now());
    // Padded to five characters; the concept catalogue has to match this form when it looks for
    // documents using a code.
    EXPECT_EQ(q.text(QStringLiteral("CONCEPTO")), QStringLiteral("02   "));
    EXPECT_FALSE(q.next());
    EXPECT_EQ(counter("ND"), 121);

    // Yes: another charge of the same type on a cleared window.
    EXPECT_TRUE(w->isVisible());
    // The client's name is included because it is only derived from the code and would otherwise
    // outlast it.
    for (QLineEdit *e : {w->tCliente, w->tNomClie, w->tNotas, w->tValor, w->tNumero})
        EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
    // The dates and the concept return to their opening values instead of keeping those of the
    // last charge.
    EXPECT_EQ(w->tVence->date(), QDate(2026, 3, 16));
    EXPECT_EQ(w->tConcepto->currentIndex(), 0);
    EXPECT_EQ(w->lTran->text(), QStringLiteral("NOTA DE DEBITO"));

    // No closes the window.
    fill(QStringLiteral("c02"), QStringLiteral("10"));
    save(ui::Answer::No);
    // Each entry is the MOV_ID and the stored number, so the two can be compared where they
    // differ.
    EXPECT_EQ(documents("ND"), (QStringList{QStringLiteral("ND-120|120"), QStringLiteral("ND-121|121")}));
    EXPECT_FALSE(w->isVisible());
}

// The counter may point at a number that a document already has. The save is refused, but the
// counter moves past it, so a repeated save succeeds.
TEST_F(Charges, ACounterOnAUsedNumberIsRefusedAndMovesOn)
{
    type("ND", "NOTA DE DEBITO", "C", "A", 15);
    // Occupies exactly the number the counter will give out next.
    document("ND", 15, "ND-15");
    open("ND", "NOTA DE DEBITO");
    fill(QStringLiteral("c01"), QStringLiteral("100"));
    // Shows that the box is overwritten: 99 is free, so a save that used it would not be refused.
    w->tNumero->setText(QStringLiteral("99"));
    save();
    EXPECT_EQ(shown(), QStringList{kTaken});
    EXPECT_EQ(Messages::shown()[0].title, QStringLiteral("ERROR"));
    EXPECT_EQ(w->tNumero->text(), QStringLiteral("15"));  // the box received the counter
    EXPECT_EQ(documents("ND"), QStringList{QStringLiteral("ND-15|15")});
    // If the counter stayed at 15, each new attempt would meet the same document again.
    EXPECT_EQ(counter("ND"), 16);  // the refused number stays used

    // Nothing is filled in again: the refusal kept the client and the amount, and only the drawn
    // number differs.
    save(ui::Answer::No);
    EXPECT_EQ(shown(), QStringList{kAnother});
    EXPECT_EQ(documents("ND"), (QStringList{QStringLiteral("ND-15|15"), QStringLiteral("ND-16|16")}));
    EXPECT_EQ(counter("ND"), 17);
}

// The text typed forms the MOV_ID while its numeric value goes to NUMERO, so 007 is stored as
// NM-007 with number 7.
TEST_F(Charges, TypedNumbersAreKeptAsShownAndTestedForUse)
{
    type("NM", "NOTA MANUAL", "C", "M", 1);
    open("NM", "NOTA MANUAL");
    // The order matters: the last case is refused because of the row written by the one before it.
    // NM-7 is not the same key as NM-007, so the clash is found through the number.
    struct Case {
        const char *why;
        const char *typed;
        QString message;
    } cases[] = {
        {"empty box", "", kBadNumber},
        {"zero", "0", kBadNumber},
        {"leading zeros stay in MOV_ID", "007", kAnother},
        {"the same number written plainly", "7", kTaken},
    };
    for (const Case &c : cases) {
        // Filled on each turn, since a successful save empties the window.
        fill(QStringLiteral("c01"), QStringLiteral("25.5"));
        w->tNumero->setText(QString::fromLatin1(c.typed));
        // Starts the focus elsewhere, so finding it in the number box afterwards shows that the
        // refusal moved it there.
        w->tCliente->setFocus();
        save();
        EXPECT_EQ(shown(), QStringList{c.message}) << c.why;
        if (c.message == kBadNumber) {
            EXPECT_TRUE(w->tNumero->hasFocus()) << c.why;
        }
    }
    EXPECT_EQ(documents("NM"), QStringList{QStringLiteral("NM-007|7")});
    EXPECT_EQ(counter("NM"), 1);  // typed numbers leave the counter alone
}

// Saves with one faulty field at a time and ends with a valid charge, which proves that the
// earlier attempts left neither a row nor a used number.
TEST_F(Charges, EveryFieldRuleRunsBeforeAnythingIsWritten)
{
    type("ND", "NOTA DE DEBITO", "C", "A", 15);
    open("ND", "NOTA DE DEBITO");
    // The window is still empty. Two messages come from one save, so a bad client does not stop
    // the amount from being checked.
    save();
    EXPECT_EQ(shown(),
              (QStringList{QStringLiteral("CODIGO DE CLIENTE INVALIDO"), QStringLiteral("INGRESE UN VALOR CORRECTO")}));
    EXPECT_EQ(Messages::shown()[0].icon, ui::Icon::Information);
    // The empty box is rewritten as a formatted zero although the save was refused.
    EXPECT_EQ(w->tValor->text(), QStringLiteral("0.00"));

    // Kept by name because the loop singles out this message: it carries the critical icon, while
    // the client message above is only information.
    const QString due = QStringLiteral("LA FECHA DE VENCIMIENTO DEBE SER MAYOR O IGUAL A LA DE EMISION");
    // The dates are given as day, month, year. The rows start from a valid charge dated 16 March
    // and spoil one thing each. The row that is written must stay last, as it draws the number and
    // clears the window.
    struct Case {
        const char *why;
        const char *fecha;
        const char *vence;
        const char *amount;
        QString message;  // empty: written
    } cases[] = {
        {"due date one day early", "16-03-2026", "15-03-2026", "1", due},
        {"not a date", "31-02-2026", "16-03-2026", "1", QStringLiteral("INGRESE UNA FECHA DE EMISION CORRECTA")},
        {"no due date", "16-03-2026", "", "1", QStringLiteral("INGRESE UNA FECHA DE VENCIMIENTO CORRECTA")},
        {"closed month", "16-02-2026", "16-03-2026", "1",
         QStringLiteral("LA FECHA DEL DOCUMENTO A OPERAR SE ENCUENTRA EN UN MES CERRADO, CONSULTE CON CONTABILIDAD")},
        {"no period", "16-04-2026", "16-04-2026", "1",
         QStringLiteral("NO EXISTE UN PERIDO CONTABLE PARA LA FECHA INGRESADA, CONSULTE CON CONABILIDAD")},
        {"amount zero", "16-03-2026", "16-03-2026", "0.00", QStringLiteral("INGRESE UN VALOR CORRECTO")},
        {"due date on the day", "16-03-2026", "16-03-2026", "1", {}},
    };
    for (const Case &c : cases) {
        fill(QStringLiteral("c01"), QString::fromLatin1(c.amount));
        // Set as text so that an impossible day such as 31-02 reaches the save as it stands.
        w->tFecha->setText(QString::fromLatin1(c.fecha));
        w->tVence->setText(QString::fromLatin1(c.vence));
        save(ui::Answer::Yes);
        // Exactly one message is expected for each row, so a fault in one field must not set off
        // the rule of another.
        EXPECT_EQ(shown(), QStringList{c.message.isEmpty() ? kAnother : c.message}) << c.why;
        if (c.message == due) {
            EXPECT_EQ(Messages::shown()[0].icon, ui::Icon::Critical);
        }
    }
    EXPECT_EQ(documents("ND"), QStringList{QStringLiteral("ND-15|15")});
    // One step from 15, made by the last row alone.
    EXPECT_EQ(counter("ND"), 16);  // refused saves drew no number
}

TEST_F(Charges, LeavingABoxChecksItAndKeepsTheFocusOnAFailure)
{
    type("ND", "NOTA DE DEBITO", "C", "A", 15);
    open("ND", "NOTA DE DEBITO");
    // No client has this code. Moving on returns the focus to the box with a single message, so
    // the return itself must not set off another check.
    typeInto(w->tCliente, QStringLiteral("zz"));
    w->tNotas->setFocus();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("CODIGO DE CLIENTE INVALIDO")});
    EXPECT_TRUE(w->tCliente->hasFocus());
    // It cannot be left until it holds a client.
    clearShown();
    w->tValor->setFocus();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("CODIGO DE CLIENTE INVALIDO")});
    EXPECT_TRUE(w->tCliente->hasFocus());
    typeInto(w->tCliente, QStringLiteral("c01"));

    clearShown();
    // Typing here leaves the client box, which now passes because it holds c01.
    typeInto(w->tValor, QStringLiteral("1500"));
    w->tNotas->setFocus();
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(w->tValor->text(), QStringLiteral("1,500.00"));
    // The second point is dropped as it is typed, so the digits after it join the decimals: 1.23.
    typeInto(w->tValor, QStringLiteral("1.2.3"));  // one decimal point only
    EXPECT_EQ(w->tValor->text(), QStringLiteral("1.23"));

    // A date box is typed digit by digit and shows the month's name once left.
    w->tVence->setFocus();
    // With the focus the month turns into digits, so the date can be overtyped; without it the box
    // shows the month's name.
    EXPECT_EQ(w->tVence->text(), QStringLiteral("16-03-2026"));
    // The whole date is replaced, and only digits are sent because the box keeps its own
    // separators.
    w->tVence->selectAll();
    QTest::keyClicks(w->tVence, QStringLiteral("10032026"));
    w->tNotas->setFocus();
    // 10 March lies before the issue date of 16 March; the later attempt with 20 March passes.
    EXPECT_EQ(shown(), QStringList{QStringLiteral("LA FECHA DE VENCIMIENTO DEBE SER MAYOR O IGUAL A LA DE EMISION")});
    EXPECT_TRUE(w->tVence->hasFocus());
    clearShown();
    w->tVence->selectAll();
    QTest::keyClicks(w->tVence, QStringLiteral("20032026"));
    w->tNotas->setFocus();
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(w->tVence->text(), QStringLiteral("20-Mar-2026"));

    // Read-only boxes take no typing.
    QTest::keyClicks(w->tNomClie, QStringLiteral("X"));
    EXPECT_EQ(w->tNomClie->text(), QStringLiteral("ACME"));
    // "Imprimir" does nothing.
    w->btImprimir->click();
    EXPECT_TRUE(shown().isEmpty());
}

// Goes through the search as a user would: F1 in the client box, a text, Enter and a pick.
TEST_F(Charges, AClientPickedInTheSearchIsNamedAtOnce)
{
    type("ND", "NOTA DE DEBITO", "C", "A", 15);
    open("ND", "NOTA DE DEBITO");
    EXPECT_TRUE(search::MissingTargets(w.get()).isEmpty());
    w->tCliente->setFocus();
    QTest::keyClick(w->tCliente, Qt::Key_F1);
    EXPECT_EQ(ctx().SearchKind, 29);
    search::frmBusquedas *d = search::frmBusquedas::instance();
    ASSERT_TRUE(d->isVisible());
    // The charge window is disabled while the search is open and enabled again by the pick.
    EXPECT_FALSE(w->isEnabled());
    d->cConsulta->setText(QStringLiteral("KAPPA"));
    QTest::keyClick(d->cConsulta, Qt::Key_Return);
    d->pick();
    EXPECT_TRUE(w->isEnabled());
    // The code is in the box when pick returns. The name is waited for, because it arrives only
    // when the box has been left.
    EXPECT_EQ(w->tCliente->text(), QStringLiteral("c02"));
    // The pick lands as the code typed with Enter, which leaves the box.
    EXPECT_TRUE(tv::test::waitFor([&] { return w->tNomClie->text() == QStringLiteral("FERRETERIA KAPPA"); }));
}

TEST_F(Charges, TheRateBoxFollowsTheTypesCurrency)
{
    type("ND", "NOTA DE DEBITO", "C", "A", 15, 1, "M", "QTZ");
    // The blanks around the currency are deliberate: the type must still be recognised as a dollar
    // type and the shared context must hold the bare code.
    type("DD", "DEBITO DOLARES", "C", "A", 15, 1, "M", " USD ");
    open("DD", "DEBITO DOLARES");
    EXPECT_TRUE(w->TasaC->isEnabled());
    EXPECT_EQ(ctx().ReceivableTxCurrency, QStringLiteral("USD"));
    // A rate other than 1, so that the 1.00 expected next cannot be a value carried over from this
    // window.
    typeInto(w->TasaC, QStringLiteral("7.85"));
    open("ND", "NOTA DE DEBITO");
    // A type in quetzales needs no rate, so the box is locked at 1.00, and the shared currency
    // follows the newly opened type.
    EXPECT_FALSE(w->TasaC->isEnabled());
    EXPECT_EQ(w->TasaC->text(), QStringLiteral("1.00"));
    EXPECT_EQ(ctx().ReceivableTxCurrency, QStringLiteral("QTZ"));
}

TEST_F(Charges, ANumberAnotherStationJustWroteIsRefusedNotAnError)
{
    // A document already holds MOV_ID "NM-7" under another number, as a
    // station that wrote between the test and the insert leaves it.
    type("NM", "NOTA MANUAL", "C", "M", 1);
    // Number 7 looks free because the row carries number 8, but its key NM-7 is what the save will
    // try to insert. The collision therefore appears only at the insert and must be reported like
    // any taken number.
    document("NM", 8, "NM-7");
    open("NM", "NOTA MANUAL");
    fill(QStringLiteral("c01"), QStringLiteral("5"));
    w->tNumero->setText(QStringLiteral("7"));
    save();
    EXPECT_EQ(shown(), QStringList{kTaken});
    EXPECT_EQ(documents("NM"), QStringList{QStringLiteral("NM-7|8")});
    // The connection is usable afterwards.
    w->tNumero->setText(QStringLiteral("9"));
    // The client and the amount are still in their boxes, so only the number was changed. The
    // failed insert must not have left the connection in a state that blocks this one.
    save();
    EXPECT_EQ(shown(), QStringList{kAnother});
}

// Calls the save without the window, so none of the window's field rules can catch the bad values
// first.
TEST_F(Charges, TheSaveItselfRefusesWhatTheStoreCouldNotGiveBack)
{
    ReceivableDocument doc;
    doc.movId = QStringLiteral("ND-7");
    doc.transaccion = QStringLiteral("ND");
    doc.numero = 7;
    doc.cliente = QStringLiteral("c01");
    // Both dates start out valid, so each refusal below can come only from the value changed for
    // it.
    doc.fecha = doc.vence = QDate(2026, 3, 16);
    doc.tipo = QStringLiteral("C");
    doc.valor = Money(10);
    doc.usuario = QStringLiteral("ana");
    // Turns the outcome into a text: the error's message, or an empty string when the document was
    // written.
    const auto refusal = [&](const ReceivableDocument &d) {
        try {
            SaveReceivableDocument(db, d);
        } catch (const db::DbError &e) {
            return e.message();
        }
        return QString();
    };
    // 31-02 reaches a save as an invalid date.
    for (QDate ReceivableDocument::*date : {&ReceivableDocument::fecha, &ReceivableDocument::vence}) {
        // A fresh copy on each turn keeps the other date valid and leaves the original intact for
        // the amount check.
        ReceivableDocument d = doc;
        // Qt builds an invalid date from a day that does not exist; it does not roll over into
        // March.
        d.*date = QDate(2026, 2, 31);
        EXPECT_EQ(refusal(d), QStringLiteral("LA FECHA NO ES VALIDA"));
        EXPECT_TRUE(documents("ND").isEmpty());
    }
    // The largest amount is either refused unwritten or read back whole.
    doc.valor = Money::fromRaw(Money::MaxRaw);
    const QString refused = refusal(doc);
    // Either outcome is accepted, depending on what the column can hold. What must not happen is
    // an amount that is stored but comes back changed.
    if (refused.isEmpty()) {
        EXPECT_EQ(Money::fromVariant(db.scalar(QStringLiteral("SELECT VALOR FROM CXC_ENC"))), doc.valor);
    } else {
        EXPECT_EQ(refused, QString::fromUtf16(Money::OutOfRangeMessage));
        EXPECT_TRUE(documents("ND").isEmpty());
    }
}
