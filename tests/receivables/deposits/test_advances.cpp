// The advance procedure and postings without windows: the list and report
// selections, the application that makes a receipt, recording and deleting.
#include "receivables/deposits/advances.h"
#include "tests/receivables/deposits/advancefixture.h"
#include "tests/support/dates.h"

using namespace tv;
using namespace tv::deposits;
using reports::RowSet;

namespace {
using Advances = test::AdvanceTest;

// Collects the first column of the rows in the order they came back, so comparing the result with
// a list checks the sort order as well as the selection. An empty row set gives an empty list.
QList<int> numbers(const RowSet &r)
{
    QList<int> out;
    for (int i = 0; i < r.rowCount(); ++i) out << r.value(i, 0).toInt();
    return out;
}
}  // namespace

// Six advances differ in one or more of day, state, currency and agency, so each filter of the 'C'
// selection has a row it must drop.
TEST_F(Advances, ListSelectsByDaysStateCurrencyAndAgency)
{
    advance(1, "01", "111", "B1", march(1), "10", "0", "P", "01");
    // The agency is stored with a trailing blank on purpose; the case asking for "02" must still
    // find this row. Its two amounts, 20 and 5, make the TOTAL of 25 checked at the end.
    advance(2, "01", "111", "B2", march(16), "20", "5", "P", "02 ");
    advance(3, "02", "221", "B3", march(16), "30", "0", "A", "01");
    advance(4, "01", "119", "B4", march(16), "40", "0", "P", "01", "USD");
    advance(5, "02", "222", "B5", march(17), "50", "0", "P", "01");
    // The day before the earliest March range, so this number appears in none of the expected
    // lists.
    advance(6, "02", "222", "B6", QDate(2026, 2, 28), "60", "0", "P", "01");

    struct Case {
        const char *why;
        QDate from, to;
        const char *estado, *moneda, *agencia;
        QList<int> expected;
    };
    // An empty agency means no agency filter. In the first case 3 drops out as applied, 4 as USD,
    // 5 because the 17th is past the end, and 6 as too early, which leaves 1 and 2. State "T"
    // brings 3 back, while 4 still needs its own currency.
    const Case cases[] = {
        {"both ends of the range are whole days", march(1), march(16), "P", "QTZ", "", {1, 2}},
        {"applied only", march(1), march(31), "A", "QTZ", "", {3}},
        {"T lists every state", march(1), march(31), "T", "QTZ", "", {1, 2, 3, 5}},
        {"another currency", march(1), march(31), "T", "USD", "", {4}},
        {"one agency, stored blanks ignored", march(1), march(31), "T", "QTZ", "02", {2}},
        {"an agency sent with blanks around it", march(1), march(31), "T", "QTZ", " 01 ", {1, 3, 5}},
        {"a range before every advance", QDate(2026, 1, 1), QDate(2026, 1, 31), "T", "QTZ", "", {}},
    };
    for (const Case &c : cases) {
        AnticiposCall call;
        call.parametro = 'C';
        call.fechaInicial = c.from;
        call.fechaFinal = c.to;
        call.estado = QString::fromLatin1(c.estado);
        call.moneda = QString::fromLatin1(c.moneda);
        call.agencia = QString::fromLatin1(c.agencia);
        EXPECT_EQ(numbers(kavGetAnticipos(db, call)), c.expected) << c.why;
    }

    // parametro and agencia keep their defaults here: the call must still produce the list, and
    // with no agency given it must find advance 2 of agency "02 ". A range that starts and ends on
    // the 16th covers that whole day.
    AnticiposCall call;
    call.fechaInicial = march(16);
    call.fechaFinal = march(16);
    call.estado = QStringLiteral("P");
    call.moneda = QStringLiteral("QTZ");
    const RowSet r = kavGetAnticipos(db, call);
    EXPECT_EQ(r.columns(), (QStringList{"NUMERO", "FECHA", "BANCO", "AGENCIA", "CUENTA", "BOLETA", "CHEQUES",
                                        "EFECTIVO", "TOTAL", "USUARIO", "ESTADO"}));
    // Advances 3 and 4 share the day but fail on state and currency. The assertion stops the test
    // before row 0 is read from an unexpected result.
    ASSERT_EQ(r.rowCount(), 1);
    // The list shows the bank's name, although the advance was stored with the code "01".
    EXPECT_EQ(r.value(0, QStringLiteral("BANCO")).toString(), QStringLiteral("BANCO UNO"));
    EXPECT_EQ(Money::fromVariant(r.value(0, QStringLiteral("TOTAL"))), Money(25));
    EXPECT_EQ(r.value(0, QStringLiteral("FECHA")).toDate(), march(16));
}

// Selection 'A' is asked about an advance before it is applied: one row says whether it can be
// applied and, through CORR, who supplies the receipt number.
TEST_F(Advances, ReadingForApplication)
{
    advance(1, "01", "111", "B1", march(10), "100");
    advance(2, "01", "111", "B2", march(10), "100", "0", "A");
    advance(3, "01", "119", "B3", march(10), "100", "0", "P", "01", "USD");
    exec("INSERT INTO MONEDAS(CODIGO, MONEDA) VALUES('EUR', 'EUROS')");
    // EUR now exists as a currency but has no advance type, so this pending advance has to be
    // refused for that reason and not for its state.
    advance(4, "01", "111", "B4", march(10), "100", "0", "P", "01", "EUR");

    struct Case {
        const char *why;
        int numero;
        int error;
        // "A" when the type numbers its own receipts, "M" when the cashier must type the number,
        // and empty when the advance is refused.
        const char *corr;
    };
    const Case cases[] = {{"pending, the type numbers its receipts", 1, 0, "A"},
                          {"already applied", 2, 1, ""},
                          {"pending, the cashier types the number", 3, 0, "M"},
                          {"a currency without an advance type", 4, 1, ""},
                          {"no such advance", 99, 1, ""}};
    for (const Case &c : cases) {
        AnticiposCall call;
        call.parametro = 'A';
        call.numero = c.numero;
        const RowSet r = kavGetAnticipos(db, call);
        ASSERT_EQ(r.columns(), (QStringList{"ERROR", "ERRDESC", "CORR"}));
        EXPECT_EQ(r.value(0, QStringLiteral("ERROR")).toInt(), c.error) << c.why;
        EXPECT_EQ(r.value(0, QStringLiteral("CORR")).toString(), QString::fromLatin1(c.corr)) << c.why;
        // Checks both directions: a refusal must carry a text, and a success must leave it empty.
        EXPECT_EQ(r.value(0, QStringLiteral("ERRDESC")).toString().isEmpty(), c.error == 0) << c.why;
    }
}

// Selection 'B' writes in three tables: the receipt in CXC_ENC, its deposit in CXC_PAGOS and the
// new state of the advance in CXC_ANTICIPOS. Each is read back, then the same call is repeated.
TEST_F(Advances, ApplicationMakesTheReceiptWithItsDepositInOneStep)
{
    // The blanks around the slip must be gone in the receipt's description and in the payment. The
    // two amounts add up to 150.25.
    advance(7, "02", "221", " B-77 ", march(10), "100", "50.25");
    AnticiposCall call;
    call.parametro = 'B';
    call.cliente = QStringLiteral("c02");
    // Later than the deposit day, the 10th, so the check on FECHA proves that the receipt takes
    // the day of the call.
    call.fecha = march(16);
    // Zero is accepted because this type numbers its own receipts: the series supplies 50 and then
    // stands at 51.
    call.correlativo = 0;
    call.numero = 7;
    call.usuario = QStringLiteral("ana");
    const RowSet r = kavGetAnticipos(db, call);
    EXPECT_EQ(r.value(0, QStringLiteral("ERROR")).toInt(), 0);
    EXPECT_EQ(r.value(0, QStringLiteral("ERRDESC")).toString(),
              QStringLiteral("EL ANTICIPO FUE APLICADO, SE GENERO EL RECIBO AN-50"));

    db::Query enc(db, QStringLiteral("SELECT CLIENTE, FECHA, TIPO, VALOR, ABONO, SALDO, USUARIO, DESCRIPCION "
                                     "FROM CXC_ENC WHERE MOV_ID = 'AN-50'"));
    enc.exec();
    ASSERT_TRUE(enc.next());
    EXPECT_EQ(enc.text(QStringLiteral("CLIENTE")), QStringLiteral("c02"));
    EXPECT_EQ(enc.date(QStringLiteral("FECHA")), march(16));
    EXPECT_EQ(enc.text(QStringLiteral("TIPO")), QStringLiteral("A"));
    // Raw money counts ten-thousandths, so 150.25 is 1502500.
    EXPECT_EQ(enc.money(QStringLiteral("VALOR")), Money::fromRaw(1502500));
    EXPECT_EQ(enc.money(QStringLiteral("SALDO")), Money::fromRaw(1502500)) << "left to apply to the client's documents";
    EXPECT_EQ(enc.text(QStringLiteral("DESCRIPCION")), QStringLiteral("ANTICIPO No. 7 BOLETA B-77"));
    EXPECT_FALSE(enc.next());  // one receipt, read through before the next write
    // The payment is tied to its receipt by the transaction type and the number, AN and 50, not by
    // the joined MOV_ID.
    db::Query pag(db, QStringLiteral("SELECT TIPO_PAGO, BANCO, NUMERO_EX, MONEDA, TOTAL FROM CXC_PAGOS "
                                     "WHERE CXC_TRANSACCION = 'AN' AND NUMERO = 50"));
    pag.exec();
    ASSERT_TRUE(pag.next());
    EXPECT_EQ(pag.text(QStringLiteral("TIPO_PAGO")), QStringLiteral("DP"));
    EXPECT_EQ(pag.text(QStringLiteral("BANCO")), QStringLiteral("02"));
    EXPECT_EQ(pag.text(QStringLiteral("NUMERO_EX")), QStringLiteral("B-77"));
    EXPECT_EQ(pag.money(QStringLiteral("TOTAL")), Money::fromRaw(1502500));
    EXPECT_FALSE(pag.next());
    // The advance keeps the client, the receipt's type and number and the user who applied it, so
    // it can be traced to the receipt it produced.
    db::Query adv(db, QStringLiteral("SELECT ESTADO, CLIENTE, CXC_TRANSACCION, CXC_NUMERO, USUARIO_APLICA "
                                     "FROM CXC_ANTICIPOS WHERE NUMERO = 7"));
    adv.exec();
    ASSERT_TRUE(adv.next());
    EXPECT_EQ(adv.text(QStringLiteral("ESTADO")), QStringLiteral("A"));
    EXPECT_EQ(adv.text(QStringLiteral("CLIENTE")), QStringLiteral("c02"));
    EXPECT_EQ(adv.text(QStringLiteral("CXC_TRANSACCION")), QStringLiteral("AN"));
    EXPECT_EQ(adv.integer(QStringLiteral("CXC_NUMERO")), 50);
    EXPECT_EQ(adv.text(QStringLiteral("USUARIO_APLICA")), QStringLiteral("ana"));
    EXPECT_FALSE(adv.next());  // one advance, read through before the next write
    EXPECT_EQ(counter("AN"), 51);

    // A second application finds it applied and writes nothing.
    const RowSet again = kavGetAnticipos(db, call);
    EXPECT_EQ(again.value(0, QStringLiteral("ERROR")).toInt(), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CXC_ENC"), 1);
    EXPECT_EQ(counter("AN"), 51);
}

// The advance is in USD, whose type expects a typed number, so the correlativo of the call matters
// here.
TEST_F(Advances, RefusedApplicationsWriteNothing)
{
    advance(3, "01", "119", "B3", march(10), "100", "0", "P", "01", "USD");
    // Takes number 8 for the first case. It is also the one CXC_ENC row that the counts below
    // expect, so a count of 1 means that nothing was added.
    document("AND", 8, "AND-8");
    struct Case {
        const char *why;
        const char *cliente;
        qlonglong correlativo;
        const char *text;
    };
    // Each case breaks one condition. The unknown client comes with the free number 9, so the
    // refusal cannot be due to the number.
    const Case cases[] = {
        {"a receipt number in use", "c01", 8,
         "EL NUMERO DE TRANSACCION QUE DESEA INGRESAR YA EXISTE, POR FAVOR INGRESE OTRO NUMERO"},
        {"no number typed for a typed-number type", "c01", 0, "INGRESE UN CORRELATIVO CORRECTO"},
        {"no such client", "zz9", 9, "CODIGO DE CLIENTE INVALIDO"},
    };
    // All cases reuse advance 3, so it must still be pending after every refusal; otherwise a
    // later case would fail for the wrong reason.
    for (const Case &c : cases) {
        AnticiposCall call;
        call.parametro = 'B';
        call.cliente = QString::fromLatin1(c.cliente);
        call.fecha = march(16);
        call.correlativo = c.correlativo;
        call.numero = 3;
        call.usuario = QStringLiteral("ana");
        const RowSet r = kavGetAnticipos(db, call);
        EXPECT_EQ(r.value(0, QStringLiteral("ERROR")).toInt(), 1) << c.why;
        EXPECT_EQ(r.value(0, QStringLiteral("ERRDESC")).toString(), QString::fromLatin1(c.text)) << c.why;
        EXPECT_EQ(state(3), QStringLiteral("P")) << c.why;
        EXPECT_EQ(count("SELECT COUNT(*) FROM CXC_ENC"), 1) << c.why;
        EXPECT_EQ(count("SELECT COUNT(*) FROM CXC_PAGOS"), 0) << c.why;
    }
}

// Selection 'X' takes an end day and no start day. Advance 4 falls after the 16th, 5 is applied
// and 6 is in USD, which leaves 1, 2 and 3.
TEST_F(Advances, PendingReportUpToTheDayByBankAndAccount)
{
    advance(1, "02", "222", "B1", march(2), "10");
    advance(2, "01", "112", "B2", march(16), "20", "1");
    advance(3, "01", "111", "B3", march(5), "30");
    advance(4, "01", "111", "B4", march(17), "40");
    advance(5, "01", "111", "B5", march(3), "50", "0", "A");
    advance(6, "01", "119", "B6", march(3), "60", "0", "P", "01", "USD");
    AnticiposCall call;
    call.parametro = 'X';
    call.moneda = QStringLiteral("QTZ");
    call.fechaFinal = march(16);
    const RowSet r = kavGetAnticipos(db, call);
    EXPECT_EQ(r.columns(), (QStringList{"BANCO", "CUENTA", "FECHA", "BOLETA", "EFECTIVO", "CHEQUES", "TOTAL", "USUARIO",
                                        "AGENCIA", "FECHA_OP", "REPORTDATE"}));
    QStringList got;
    for (int i = 0; i < r.rowCount(); ++i)
        got << r.value(i, QStringLiteral("BANCO")).toString() + u'/' + r.value(i, QStringLiteral("CUENTA")).toString()
                   + u'/' + r.value(i, QStringLiteral("BOLETA")).toString();
    // Rows sort by bank name and then by account: BANCO DOS comes first although its code 02 is
    // the higher one, and account 111 precedes 112 although its advance has the higher number.
    EXPECT_EQ(got, (QStringList{"BANCO DOS/222/B1", "BANCO UNO/111/B3", "BANCO UNO/112/B2"}));
    EXPECT_EQ(r.value(0, QStringLiteral("REPORTDATE")).toDateTime(), QDateTime(march(16), QTime(10, 30)));
    EXPECT_EQ(r.value(2, QStringLiteral("FECHA_OP")).toDateTime(), QDateTime(march(16), QTime(15, 5)));
}

TEST_F(Advances, RecordingTakesTheSeriesAndRefusesAUsedSlip)
{
    // Past what a 16-bit number could hold.
    exec("UPDATE CORRELATIVOS SET CORRELATIVO = 40000 WHERE TIPO = 'ANTI'");
    // Occupies slip B-9 on account 111, the pair that the first attempt below collides with.
    advance(1, "01", "111", "B-9", march(10), "10");
    ClientAdvance a;
    a.banco = QStringLiteral("01");
    a.cuenta = QStringLiteral("111");
    a.moneda = QStringLiteral("QTZ");
    // Blanks do not make a slip different: this one still counts as the stored B-9, yet it is
    // saved with its blanks once accepted.
    a.boleta = QStringLiteral("  B-9 ");
    a.fecha = march(12);
    a.efectivo = Money(5);
    a.agencia = QStringLiteral("AG ");
    a.usuario = QStringLiteral("ana");
    EXPECT_EQ(RecordAdvance(db, a), Recorded::SlipUsed);
    // A slip is unique within its bank and account, so changing the account alone is enough for
    // the same advance to be accepted.
    a.cuenta = QStringLiteral("112");
    ASSERT_EQ(RecordAdvance(db, a), Recorded::Yes) << "the same slip on another account";
    // RecordAdvance writes the number it took back into the advance. Getting 40000 here also shows
    // that the refused attempt did not use up a number.
    EXPECT_EQ(a.numero, 40000);
    db::Query q(db, QStringLiteral("SELECT BOLETA, FECHA, TOTAL, ESTADO, AGENCIA FROM CXC_ANTICIPOS WHERE NUMERO = "
                                   "40000"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(QStringLiteral("BOLETA")), QStringLiteral("  B-9 ")) << "kept as typed";
    EXPECT_EQ(q.date(QStringLiteral("FECHA")), march(12));
    EXPECT_EQ(q.money(QStringLiteral("TOTAL")), Money(5));
    EXPECT_EQ(q.text(QStringLiteral("ESTADO")), QStringLiteral("P"));
    EXPECT_EQ(q.text(QStringLiteral("AGENCIA")), QStringLiteral("AG "));
    // The helper returns the single number a query selects, here the series itself rather than a
    // row count. One recorded advance moves it from 40000 to 40001.
    EXPECT_EQ(count("SELECT CORRELATIVO FROM CORRELATIVOS WHERE TIPO = 'ANTI'"), 40001);
}

TEST_F(Advances, DeletingLeavesItsAuditRowOnlyWhenPending)
{
    advance(1, "01", "111", "B-1", march(10), "1234.5");
    advance(2, "01", "112", "B-2", march(10), "10", "0", "A");
    // The two refusals are told apart: Applied for an advance that is no longer pending, Gone for
    // a number that does not exist. Neither may leave an audit row, so they run before the
    // successful deletion.
    EXPECT_EQ(DeleteAdvance(db, 2, QStringLiteral("ana")), Deleted::Applied);
    EXPECT_EQ(DeleteAdvance(db, 9, QStringLiteral("ana")), Deleted::Gone);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SQL_LOGS"), 0);
    EXPECT_EQ(DeleteAdvance(db, 1, QStringLiteral("ana")), Deleted::Yes);
    // The row left is the applied advance 2.
    EXPECT_EQ(count("SELECT COUNT(*) FROM CXC_ANTICIPOS"), 1);
    db::Query q(db, QStringLiteral("SELECT REF1, REF2, USUARIO, FECHA, ISQL FROM SQL_LOGS"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(QStringLiteral("REF1")), QStringLiteral("ANTICIPOS"));
    // The second reference holds the account of the deleted advance, not its number. The slip and
    // the value survive only in the text of ISQL.
    EXPECT_EQ(q.text(QStringLiteral("REF2")), QStringLiteral("111"));
    EXPECT_EQ(q.text(QStringLiteral("USUARIO")), QStringLiteral("ana"));
    EXPECT_EQ(q.dateTime(QStringLiteral("FECHA")), QDateTime(march(16), QTime(10, 30)));
    EXPECT_EQ(q.text(QStringLiteral("ISQL")),
              QStringLiteral("EL USUARIO ELIMINO EL ANTICIPO CON BOLETA B-1 Y VALOR 1234.5"));
}

// A deposit day that is no date (an impossible day arrives invalid, an empty
// box too) is refused before the advance takes a number or a row.
TEST_F(Advances, AnAdvanceWhoseDayIsNoDateIsRefusedAndTakesNoNumber)
{
    // The series and the row count are read before the attempts, so the test compares against
    // whatever the fixture set up.
    const int series = db.scalar(QStringLiteral("SELECT CORRELATIVO FROM CORRELATIVOS WHERE TIPO = 'ANTI'")).toInt();
    const int stored = db.scalar(QStringLiteral("SELECT COUNT(*) FROM CXC_ANTICIPOS")).toInt();
    for (const test::NoDate &d : test::DatesThatAreNoDate()) {
        ClientAdvance a;
        a.banco = QStringLiteral("01");
        a.cuenta = QStringLiteral("111");
        a.moneda = QStringLiteral("QTZ");
        a.boleta = QStringLiteral("B-31");
        a.fecha = d.date;
        a.efectivo = Money(5);
        a.agencia = QStringLiteral("AG");
        a.usuario = QStringLiteral("ana");
        // Stays empty if RecordAdvance does not throw, so an accepted date fails the comparison
        // below instead of passing unnoticed.
        QString said;
        try {
            RecordAdvance(db, a);
        } catch (const db::DbError &e) {
            said = e.message();
        }
        EXPECT_EQ(said, QStringLiteral("LA FECHA NO ES VALIDA")) << d.why;
    }
    // Checked once after the loop: a number or a row taken by any of the attempts would show up
    // here.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT CORRELATIVO FROM CORRELATIVOS WHERE TIPO = 'ANTI'")).toInt(), series);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM CXC_ANTICIPOS")).toInt(), stored);
}
