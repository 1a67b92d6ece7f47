// Deposit reversal: the lookup, the refusals, and what a reversal changes.
#include "platform/ui/messages.h"
#include "receivables/deposits/reversal.h"
#include "receivables/deposits/reversal_window.h"
#include "tests/receivables/documents/fixture.h"
#include "tests/support/widgets.h"

#include <QLabel>
#include <QPushButton>
#include <memory>
#include <optional>

using namespace tv;
using namespace tv::deposits;
using ui::Answer;
using ui::Messages;

namespace {
const QString kNotFound = QStringLiteral("NUMERO DE DEPOSITO NO ENCONTRADO");

// Each test gets one slip printed for good (12, 'I') and one pending (13, 'P'), with one payment
// line apiece, so a reversal of one can be checked against the other staying whole.
class Reversal : public test::ReceivableTest {
protected:
    void SetUp() override
    {
        ReceivableTest::SetUp();
        exec("INSERT INTO BANCOS(CODIGO, BANCO) VALUES('02', 'BANRURAL')");
        slip(12, "02", "I");
        slip(13, "09", "P");  // a bank without a name in BANCOS
        exec("INSERT INTO CXC_DEPOSITOS_DET(NUMERO, CXC_TRANSACCION, CXC_NUMERO, TOTAL) VALUES(12, 'RC', 7, 50)");
        exec("INSERT INTO CXC_DEPOSITOS_DET(NUMERO, CXC_TRANSACCION, CXC_NUMERO, TOTAL) VALUES(13, 'RC', 8, 20)");
        w = std::make_unique<frmCXC_DepositosRev>();
        w->show();
        w->activateWindow();
        // The focus checks below hold only in an active window, so the setup waits for activation
        // before any key is sent.
        EXPECT_TRUE(tv::test::waitActive(w.get()));
    }
    void TearDown() override
    {
        // The window goes before the base fixture is torn down, so it never outlives what that
        // fixture set up.
        w.reset();
        ReceivableTest::TearDown();
    }
    void slip(int numero, const char *bank, const char *state)
    {
        db::Query q(db, QStringLiteral("INSERT INTO CXC_DEPOSITOS_ENC(NUMERO, BANCO, CUENTA, MONEDA, BOLETA, FECHA, "
                                       "FECHA_OP, USUARIO, ESTADO) VALUES(:n, :b, '3-033-11', 'QTZ', :bol, :f, :op, "
                                       "'luis', :e)"));
        // The slip text follows from the number, 12 giving B12. The operation time is in the
        // afternoon so that the label has to show a 12-hour clock: 15:04:05 becomes 03:04:05 PM.
        q.bind(QStringLiteral(":n"), numero)
            .bind(QStringLiteral(":b"), bank)
            .bind(QStringLiteral(":bol"), QStringLiteral("B%1").arg(numero))
            .bind(QStringLiteral(":f"), QDateTime(QDate(2026, 3, 9), QTime(0, 0)))
            .bind(QStringLiteral(":op"), QDateTime(QDate(2026, 3, 9), QTime(15, 4, 5)))
            .bind(QStringLiteral(":e"), state)
            .exec();
    }
    void lookup(const QString &number)
    {
        typeInto(w->Numero, number);
        // Cleared after typing and before Enter, so what shown() returns next comes from the
        // lookup alone.
        clearShown();
        QTest::keyClick(w->Numero, Qt::Key_Return);
    }
    void anular(std::optional<Answer> answer = Answer::Yes)
    {
        clearShown();
        // The answer has to be queued before the click, because the question is asked and answered
        // inside it. Passing nullopt queues nothing.
        if (answer) Messages::answerNext(*answer);
        w->btAnular->click();
    }
    QStringList labels() const
    {
        QStringList out;
        // The order matters: tests compare the whole list and read index 0 as the bank.
        for (QLabel *l : {w->lBanco, w->lCuenta, w->lBoleta, w->lFecha, w->lFecha_Op, w->lUsuario, w->lEstado})
            out << l->text();
        return out;
    }
    QString state(int numero)
    {
        // A slip that does not exist gives an empty string, which is how the tests recognise a
        // deleted one.
        return db.scalar(QStringLiteral("SELECT ESTADO FROM CXC_DEPOSITOS_ENC WHERE NUMERO = %1").arg(numero))
            .toString();
    }
    int logs() { return db.scalar(QStringLiteral("SELECT COUNT(*) FROM SQL_LOGS")).toInt(); }
    int lines(int numero)
    {
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM CXC_DEPOSITOS_DET WHERE NUMERO = %1").arg(numero)).toInt();
    }
    std::unique_ptr<frmCXC_DepositosRev> w;
};
}  // namespace

TEST_F(Reversal, ShowsTheSlipAndReversesIt)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Reversion de Depositos"));
    // Joining with nothing between the texts gives an empty string only if every label is empty.
    EXPECT_EQ(labels().join(QString()), QString());
    lookup(QStringLiteral("12"));
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(labels(),
              (QStringList{"BANRURAL", "3-033-11", "B12", "09-Mar-2026", "09-Mar-2026  03:04:05 PM", "luis", "I"}));
    EXPECT_TRUE(w->btAnular->hasFocus());
    EXPECT_EQ(w->Numero->text(), QStringLiteral("12")) << "the Enter itself is not typed";

    // Declining must leave slip and labels as they were; only the focus moves, from the button
    // back to the number.
    anular(Answer::No);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("DESEA REVERSAR EL DEPOSITO")});
    EXPECT_EQ(Messages::shown()[0].title, QStringLiteral("REVERSAR?"));
    EXPECT_EQ(state(12), QStringLiteral("I"));
    EXPECT_EQ(labels()[0], QStringLiteral("BANRURAL")) << "No keeps the slip shown";
    EXPECT_TRUE(w->Numero->hasFocus());

    anular();
    EXPECT_EQ(shown(), (QStringList{"DESEA REVERSAR EL DEPOSITO", "DEPOSITO REVERSADO"}));
    EXPECT_EQ(Messages::shown()[1].title, QStringLiteral("INFO"));
    EXPECT_TRUE(state(12).isEmpty()) << "the slip is gone";
    EXPECT_EQ(lines(12), 0) << "and its lines: its payments are pending deposit again";
    // Slip 13 keeps its line, so the delete is limited to the number reversed.
    EXPECT_EQ(lines(13), 1);
    EXPECT_EQ(labels().join(QString()), QString());
    EXPECT_EQ(w->Numero->text(), QStringLiteral("12"));
    db::Query q(db, QStringLiteral("SELECT REF1, REF2, USUARIO, ISQL FROM SQL_LOGS"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(QStringLiteral("REF1")), QStringLiteral("DEPOSITOS"));
    EXPECT_EQ(q.text(QStringLiteral("REF2")), QStringLiteral("BOLETA B12"));
    EXPECT_EQ(q.text(QStringLiteral("USUARIO")), QStringLiteral("ana"));
    EXPECT_EQ(q.text(QStringLiteral("ISQL")),
              QStringLiteral("REVERSION DEL DEPOSITO No. 12, BOLETA B12, ESTADO ANTERIOR I"));
    // The row is written under the session's user 'ana', not 'luis' who made the slip, and keeps
    // the earlier state because the slip itself can no longer tell it.
    EXPECT_FALSE(q.next());  // one audit row, read through before the next write

    // The number typed after a lookup is the one reversed; a pending slip too.
    slip(12, "02", "I");
    // Slip 12 was put back just above without lines, so both numbers exist and the wrong one could
    // be reversed.
    lookup(QStringLiteral("13"));
    EXPECT_EQ(labels()[0], QStringLiteral("09")) << "a bank without a name shows its code";
    lookup(QStringLiteral("12"));
    // The labels still describe slip 12 while the box says 13, and no Enter follows. The reversal
    // must read the box, not the last slip looked up.
    typeInto(w->Numero, QStringLiteral("13"));
    anular();
    EXPECT_TRUE(state(13).isEmpty());
    EXPECT_EQ(lines(13), 0);
    EXPECT_EQ(state(12), QStringLiteral("I"));
}

TEST_F(Reversal, RefusesAnEmptyOrUnknownNumber)
{
    // Letters and the hyphen are dropped as they are typed, so 1a2-b leaves 12.
    typeInto(w->Numero, QStringLiteral("1a2-b"));
    EXPECT_EQ(w->Numero->text(), QStringLiteral("12"));
    lookup(QString());
    EXPECT_EQ(shown(), QStringList{QStringLiteral("INGRESE UN NUMERO VALIDO")});
    EXPECT_EQ(Messages::shown()[0].buttons, ui::Buttons::OkCancel);
    lookup(QStringLiteral("99"));
    EXPECT_EQ(shown(), QStringList{kNotFound});
    EXPECT_TRUE(w->Numero->hasFocus());
    EXPECT_EQ(labels().join(QString()), QString());

    // "Anular" on a number no slip has reverses nothing.
    anular();
    // The question comes before the slip is searched for, so a number that matches nothing is
    // still asked about first.
    EXPECT_EQ(shown(), (QStringList{"DESEA REVERSAR EL DEPOSITO", kNotFound}));
    typeInto(w->Numero, QString());
    anular();
    // An empty box on this path gets the same question and the same refusal, not the "INGRESE UN
    // NUMERO VALIDO" of the lookup.
    EXPECT_EQ(shown(), (QStringList{"DESEA REVERSAR EL DEPOSITO", kNotFound}));
    // A refused reversal leaves no audit row either.
    EXPECT_EQ(logs(), 0);
    EXPECT_EQ(state(12), QStringLiteral("I"));
}
