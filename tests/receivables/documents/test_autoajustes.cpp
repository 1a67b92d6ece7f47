// Automatic adjustment notes: the operations offered, the refusals before any
// generation, and the notes written and applied in one run.
#include "receivables/documents/autoajustes.h"
#include "receivables/documents/autoajustes_window.h"
#include "tests/receivables/documents/fixture.h"
#include "tests/support/widgets.h"

#include <QComboBox>
#include <QPushButton>
#include <memory>
#include <optional>

using namespace tv;
using namespace tv::receivables;
using ui::Answer;
using ui::Messages;

namespace {
// Also the answer when the range holds nothing but settled documents, since a balance of zero is
// not a candidate.
const QString kNone = QStringLiteral("No hay transacciones dentro de este rango");
// The count belongs to the seeded rows: between 0.01 and 1 lie ND-1 with 0.50 and ND-2 with 0.75,
// so a new charge in that range changes this text.
const QString kHowMany = QStringLiteral("Hay 2 transacciones en este criterio, desea proceder?");
// The second question, raised after a Yes to the first; nothing is written until both are answered
// Yes.
const QString kNoWayBack =
    QStringLiteral("Este proceso no tiene reversion, al proceder el sistema tomara el ultimo correlativo ingresado y "
                   "procedera automaticamente por cada ajuste.");

// Runs each test on a shown window over the same seeded types and balances. The expected numbers
// and counts in the tests follow from these rows, so a change here has to be carried through the
// tests.
class Adjustments : public test::ReceivableTest {
protected:
    void SetUp() override
    {
        ReceivableTest::SetUp();
        // The third argument is the kind, C for charges and A for credits; the fourth is M for
        // typed numbers or A for numbers drawn from the counter that follows.
        type("ND", "NOTA DE DEBITO", "C", "M");       // typed numbers
        type("NC", "NOTA DE CREDITO", "A", "A", 50);  // its counter
        // Differs from NC by its currency, so it may appear only once dollars are chosen.
        type("NCD", "NOTA DE CREDITO DOLARES", "A", "A", 1, 1, "M", "USD");
        // Shares kind and currency with NC, so only its origin can keep it out of the offered
        // operations.
        type("SYS", "ABONO DEL SISTEMA", "A", "A", 1, 1, "A");  // made by the system
        // The charges surround the range 0.01 to 1: 0.50 and 0.75 fall inside, 5 lies above it and
        // 0 below. They belong to two clients, which lets a test see that a note takes the client
        // of its own charge.
        balance("ND", 1, "C", "c01", 0.5);
        balance("ND", 2, "C", "c02", 0.75);
        balance("ND", 3, "C", "c01", 5);
        balance("ND", 4, "C", "c01", 0);
        // The one open credit, adjusted by the debit note test. Its number 7 is well below the
        // counter's 50, so generated notes do not collide with it.
        balance("NC", 7, "A", "c01", 0.3);
        w = std::make_unique<frmCxC_AutoAjustes>();
        w->show();
        w->activateWindow();
        // Keyboard focus needs an active window, and both pick and the typing into the range boxes
        // work through focus.
        EXPECT_TRUE(tv::test::waitActive(w.get()));
    }
    void TearDown() override
    {
        // The window is destroyed first, so it is gone before the base fixture takes down what it
        // set up.
        w.reset();
        ReceivableTest::TearDown();
    }
    // Inserts a document directly, without any entry window. The value is fixed at 10 and the paid
    // part is derived, so that paid plus balance equals the value: a balance of 0.75 gives a paid
    // amount of 9.25.
    void balance(const char *type, int numero, const char *tipo, const char *client, double saldo)
    {
        db::Query q(db, QStringLiteral("INSERT INTO CXC_ENC(MOV_ID, CXC_TRANSACCION, NUMERO, CLIENTE, FECHA, TIPO, "
                                       "VALOR, ABONO, SALDO) VALUES(:id, :t, :n, :c, '2026-03-01', :k, 10, :a, :s)"));
        q.bind(QStringLiteral(":id"), QString::fromLatin1(type) + u'-' + QString::number(numero))
            .bind(QStringLiteral(":t"), type)
            .bind(QStringLiteral(":n"), numero)
            .bind(QStringLiteral(":c"), client)
            .bind(QStringLiteral(":k"), tipo)
            .bind(QStringLiteral(":a"), Money(10) - Money::fromDouble(saldo))
            .bind(QStringLiteral(":s"), Money::fromDouble(saldo))
            .exec();
    }
    /// Chooses entry `index` of a list with the arrow keys, as the user would.
    static void pick(QComboBox *box, int index)
    {
        // Key presses make the box emit its user activation signal as well, which setCurrentIndex
        // would not. The index must be an existing entry, because the loops end only when the box
        // reaches it.
        box->setFocus();
        while (box->currentIndex() < index) QTest::keyClick(box, Qt::Key_Down);
        while (box->currentIndex() > index) QTest::keyClick(box, Qt::Key_Up);
    }
    QStringList operations() const
    {
        QStringList out;
        for (int i = 0; i < w->cbTran->count(); ++i) out << w->cbTran->itemText(i);
        return out;
    }
    /// "Generar" over the range; `answers` answer the two questions, as far as they come.
    void generate(const char *from, const char *to, std::initializer_list<Answer> answers = {})
    {
        // The messages are cleared after the typing, so shown() holds only what the click raises.
        // The answers are queued before the click because the questions come up while it is being
        // handled.
        typeInto(w->De, QString::fromLatin1(from));
        typeInto(w->A, QString::fromLatin1(to));
        clearShown();
        for (Answer a : answers) Messages::answerNext(a);
        w->cGenerar->click();
    }
    /// Balance, paid amount and value of a document as "saldo|abono|valor".
    QString figures(const char *type, int numero)
    {
        db::Query q(db, QStringLiteral("SELECT SALDO, ABONO, VALOR FROM CXC_ENC WHERE CXC_TRANSACCION = :t AND "
                                       "NUMERO = :n"));
        q.bind(QStringLiteral(":t"), type).bind(QStringLiteral(":n"), numero).exec();
        // A missing document gives a text that no set of figures can equal, so the comparison
        // fails readably instead of reading from an empty result.
        if (!q.next()) return QStringLiteral("none");
        return q.money(QStringLiteral("SALDO")).toString(2) + u'|' + q.money(QStringLiteral("ABONO")).toString(2) + u'|'
               + q.money(QStringLiteral("VALOR")).toString(2);
    }
    int count(const char *sql) { return db.scalar(QString::fromLatin1(sql)).toInt(); }
    std::unique_ptr<frmCxC_AutoAjustes> w;
};
}  // namespace

// The list of operations depends on two choices: it holds types of the kind opposite to the
// documents being adjusted, in the chosen currency. The test walks through the four combinations
// of kind and currency.
TEST_F(Adjustments, OffersTheUserTypesOfTheOppositeKindInTheCurrency)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Ajustes Automaticos"));
    EXPECT_EQ(w->cbMoneda->currentText(), QStringLiteral("QTZ  -QUETZALES"));
    EXPECT_EQ(w->cAjustar->currentText(), QStringLiteral("C - Cargos"));
    EXPECT_EQ(w->De->text(), QStringLiteral("0.00"));
    EXPECT_EQ(w->A->text(), QStringLiteral("0.00"));
    // NCD is left out by its currency, SYS because the system makes it, and ND because it is
    // itself a charge.
    EXPECT_EQ(operations(), QStringList{QStringLiteral("NC - NOTA DE CREDITO")});

    pick(w->cAjustar, 1);
    EXPECT_EQ(operations(), QStringList{QStringLiteral("ND - NOTA DE DEBITO")});
    pick(w->cAjustar, 0);
    // The kind is back on charges here, so the change to NCD comes from the currency alone.
    pick(w->cbMoneda, 1);
    EXPECT_EQ(operations(), QStringList{QStringLiteral("NCD - NOTA DE CREDITO DOLARES")});
    // The refilled list has its first entry selected, so an operation is chosen without a further
    // step by the user.
    EXPECT_EQ(w->cbTran->currentIndex(), 0);

    // No operation for debit notes in dollars: "Generar" refuses.
    pick(w->cAjustar, 1);
    // ND is the only charge type and it is not in dollars, which leaves the list empty.
    EXPECT_TRUE(operations().isEmpty());
    generate("0", "1");
    EXPECT_EQ(shown(), QStringList{QStringLiteral("Debe seleccionar una operacion valida")});

    // The comma and the second point are dropped as they are typed: 1, 2, point, 3, 4 remain.
    typeInto(w->De, QStringLiteral("1,2.3.4"));
    EXPECT_EQ(w->De->text(), QStringLiteral("12.34"));
}

TEST_F(Adjustments, RefusesBeforeGeneratingAndNoSendsNothing)
{
    // ND-4 has a balance of exactly 0 and still is not counted, so the range is accepted but finds
    // nothing.
    generate("0.00", "0.00");
    EXPECT_EQ(shown(), QStringList{kNone}) << "0 and 0 form a valid range";
    EXPECT_EQ(Messages::shown()[0].title, QStringLiteral("No Hay"));
    generate("1", "0.99");
    EXPECT_EQ(shown(), QStringList{QStringLiteral("El rango 'A' debe ser mayor o igual a 'De'")});
    // Only ND-2 has exactly 0.75, which shows that both bounds are inclusive. After the No the
    // second question is not asked.
    generate("0.75", "0.75", {Answer::No});
    EXPECT_EQ(shown(), QStringList{QStringLiteral("Hay 1 transacciones en este criterio, desea proceder?")})
        << "equal bounds are accepted";
    generate("0.01", "1", {Answer::Yes, Answer::No});
    EXPECT_EQ(shown(), (QStringList{kHowMany, kNoWayBack}));
    // The one credit note is the seeded NC-7. Together with the empty detail table and the unmoved
    // counter it shows that a No at the last question leaves no trace.
    EXPECT_EQ(count("SELECT COUNT(*) FROM CXC_ENC WHERE CXC_TRANSACCION = 'NC'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CXC_DET"), 0);
    EXPECT_EQ(counter("NC"), 50);

    // Today in a closed month: refused before anything is written.
    exec("UPDATE VoduroravOru.ContaPeriodosDet SET Estado = 'C'");
    // Two charges match and no answers are queued: the closed month is reported before the first
    // question.
    generate("0.01", "1");
    EXPECT_EQ(shown(),
              QStringList{QStringLiteral(
                  "LA FECHA DEL DOCUMENTO A OPERAR SE ENCUENTRA EN UN MES CERRADO, CONSULTE CON CONTABILIDAD")});
    EXPECT_EQ(count("SELECT COUNT(*) FROM CXC_ENC WHERE CXC_TRANSACCION = 'NC'"), 1);
    // The procedure refuses it on its own as well.
    EXPECT_THROW(kavAutoAjustesGenerar(db, Money(0), Money(1), QStringLiteral("C"), QStringLiteral("QTZ"),
                                       QStringLiteral("ana"), QStringLiteral("NC")),
                 db::DbError);
    // Neither the window's refusal nor the procedure's exception leaves a detail row or uses up a
    // number.
    EXPECT_EQ(count("SELECT COUNT(*) FROM CXC_DET"), 0);
    EXPECT_EQ(counter("NC"), 50);
}

TEST_F(Adjustments, CreditNotesClearTheChargesInTheRange)
{
    generate("0.01", "1", {Answer::Yes, Answer::Yes});
    EXPECT_EQ(shown(), (QStringList{kHowMany, kNoWayBack, QStringLiteral("Proceso ejecutado exitosamente")}));
    EXPECT_EQ(Messages::shown()[2].title, QStringLiteral("Info"));
    // The paid part grows by the old balance: 9.50 plus 0.50 for ND-1, and 9.25 plus 0.75 for
    // ND-2.
    EXPECT_EQ(figures("ND", 1), QStringLiteral("0.00|10.00|10.00"));
    EXPECT_EQ(figures("ND", 2), QStringLiteral("0.00|10.00|10.00"));
    EXPECT_EQ(figures("ND", 3), QStringLiteral("5.00|5.00|10.00")) << "outside the range";
    // One note per charge from the type's counter, dated today, fully applied.
    EXPECT_EQ(figures("NC", 50), QStringLiteral("0.00|0.50|0.50"));
    EXPECT_EQ(figures("NC", 51), QStringLiteral("0.00|0.75|0.75"));
    // Two notes drew 50 and 51, so the counter now stands on the next free number.
    EXPECT_EQ(counter("NC"), 52);
    // The second note is the telling one: its client and description must come from ND-2, not from
    // the first charge handled.
    db::Query n(db, QStringLiteral("SELECT MOV_ID, CLIENTE, FECHA, TIPO, USUARIO, DESCRIPCION FROM CXC_ENC "
                                   "WHERE MOV_ID = 'NC-51'"));
    n.exec();
    ASSERT_TRUE(n.next());
    EXPECT_EQ(n.text(QStringLiteral("CLIENTE")), QStringLiteral("c02"));
    // The day of the run, not the 1 March of the charge being adjusted.
    EXPECT_EQ(n.date(QStringLiteral("FECHA")), QDate(2026, 3, 16));
    EXPECT_EQ(n.text(QStringLiteral("TIPO")), QStringLiteral("A"));
    EXPECT_EQ(n.text(QStringLiteral("USUARIO")), QStringLiteral("ana"));
    EXPECT_EQ(n.text(QStringLiteral("DESCRIPCION")), QStringLiteral("AJUSTE AUTOMATICO DE ND-2"));
    // Each detail row links a credit, in MOV_ID, CXC_TRANSACCION and NUMERO, to the charge it
    // pays, in the two ABO columns. Sorting by the credit's number makes the expected order fixed.
    db::Query d(db, QStringLiteral("SELECT MOV_ID, CXC_TRANSACCION, NUMERO, CXC_TRANSACCION_ABO, NUMERO_ABO, VALOR "
                                   "FROM CXC_DET ORDER BY NUMERO"));
    d.exec();
    QStringList applied;
    while (d.next())
        applied << d.text(QStringLiteral("MOV_ID")) + u' ' + d.text(QStringLiteral("CXC_TRANSACCION_ABO")) + u'-'
                       + d.text(QStringLiteral("NUMERO_ABO")) + u' ' + d.money(QStringLiteral("VALOR")).toString(2);
    EXPECT_EQ(applied, (QStringList{"NC-50 ND-1 0.50", "NC-51 ND-2 0.75"}));
}

TEST_F(Adjustments, DebitNotesTakeUpTheCreditsInTheRange)
{
    pick(w->cAjustar, 1);
    // The upper bound equals the balance of NC-7, so the credit is found only if 0.30 is compared
    // exactly and inclusively.
    generate("0", "0.30", {Answer::Yes, Answer::Yes});
    EXPECT_EQ(shown().last(), QStringLiteral("Proceso ejecutado exitosamente"));
    // Typed numbering: the highest number plus one.
    EXPECT_EQ(figures("ND", 5), QStringLiteral("0.00|0.30|0.30"));
    // The credit's 9.70 already used plus the 0.30 taken up now.
    EXPECT_EQ(figures("NC", 7), QStringLiteral("0.00|10.00|10.00"));
    // The columns keep their roles although the generated note is the charge this time: the credit
    // NC-7 stays on the MOV_ID side and the new ND-5 on the ABO side.
    EXPECT_EQ(db.scalar(
                    QStringLiteral("SELECT MOV_ID FROM CXC_DET WHERE CXC_TRANSACCION_ABO = 'ND' AND NUMERO_ABO = 5"))
                  .toString(),
              QStringLiteral("NC-7"));
}
