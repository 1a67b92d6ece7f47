// The receivable procedures: the deposit slip check and registration, the
// question when a payment entry closes, and the reversal of a document with
// everything a payment's applications had moved.
#include "platform/db/clock.h"
#include "receivables/documents/procedures.h"
#include "tests/receivables/documents/fixture.h"

using namespace tv;
using namespace tv::receivables;

namespace {

// Calls the procedures directly on the database, without windows. The helpers write raw rows and
// do not keep balances in step with each other, so a test has to give documents and applications
// matching amounts. An empty Error means that the procedure raised no objection.
class Procedures : public test::ReceivableTest {
protected:
    void SetUp() override
    {
        ReceivableTest::SetUp();
        type("ND", "NOTA DE DEBITO", "C", "M");
        type("FC", "FACTURA CREDITO", "C", "M");
        type("AB", "ABONO", "A", "M", 1, 2);
        // The reversal checks the user's permission on the type; without these grants the
        // reversals made as ana would stop there.
        allow("ND", "ana");
        allow("FC", "ana");
        allow("AB", "ana");
        exec("INSERT INTO BANCOS(CODIGO, BANCO) VALUES('B1', 'BANCO UNO')");
        // Two accounts at one bank let the tests use the same slip number on both.
        exec("INSERT INTO BANCOS_CUENTAS(BANCO, CUENTA, MONEDA) VALUES('B1', '100-1', 'QTZ')");
        exec("INSERT INTO BANCOS_CUENTAS(BANCO, CUENTA, MONEDA) VALUES('B1', '100-2', 'QTZ')");
        // The procedures take this row ID, while the slip rows written by slip() name the account
        // by its text, so the ID is read back after the insert.
        account1 = db.scalar(QStringLiteral("SELECT IDTABLA FROM BANCOS_CUENTAS WHERE CUENTA = '100-1'")).toLongLong();
        account2 = db.scalar(QStringLiteral("SELECT IDTABLA FROM BANCOS_CUENTAS WHERE CUENTA = '100-2'")).toLongLong();
    }
    /// A document with its amounts; `applied` already taken off its balance.
    void doc(const char *type, int numero, const char *tipo, int valor, int applied = 0, const char *client = "c01",
             const char *origen = nullptr, int origenNumero = 0)
    {
        // MOV_ID joins type and number, and SALDO is the value less what was applied: AB 1 with
        // 100 and 75 becomes AB-1 with 25 left. ESTADO is not set here. The fixed March date lies
        // in a month that is still open for the reversal.
        db::Query q(db, QStringLiteral("INSERT INTO CXC_ENC(MOV_ID, CXC_TRANSACCION, NUMERO, CLIENTE, FECHA, TIPO, "
                                       "VALOR, ABONO, SALDO, ORIGENTRAN, NUMEROTRAN) "
                                       "VALUES(:id, :t, :n, :c, :f, :tipo, :v, :a, :s, :o, :on)"));
        q.bind(QStringLiteral(":id"), QStringLiteral("%1-%2").arg(QLatin1String(type)).arg(numero))
            .bind(QStringLiteral(":t"), type)
            .bind(QStringLiteral(":n"), numero)
            .bind(QStringLiteral(":c"), client)
            .bind(QStringLiteral(":f"), QDate(2026, 3, 10))
            .bind(QStringLiteral(":tipo"), tipo)
            .bind(QStringLiteral(":v"), valor)
            .bind(QStringLiteral(":a"), applied)
            .bind(QStringLiteral(":s"), valor - applied);
        // A document without an origin gets explicit nulls, so both placeholders are bound on
        // either path.
        if (origen) q.bind(QStringLiteral(":o"), origen).bind(QStringLiteral(":on"), origenNumero);
        else q.bindNull(QStringLiteral(":o")).bindNull(QStringLiteral(":on"), QMetaType(QMetaType::LongLong));
        q.exec();
    }
    /// An application row of payment AB-`payment` to `type`-`numero`.
    void applied(int payment, const char *type, int numero, int valor, const char *origen = nullptr,
                 int origenNumero = 0)
    {
        // Writes the application row alone and leaves the balances of the payment and the charge
        // untouched; doc() must have been given the same amounts already.
        db::Query q(db, QStringLiteral("INSERT INTO CXC_DET(MOV_ID, CXC_TRANSACCION, NUMERO, CLIENTE, "
                                       "CXC_TRANSACCION_ABO, NUMERO_ABO, ORIGEN_TRANSACCION, ORIGEN_NUMERO, VALOR) "
                                       "VALUES(:id, 'AB', :n, 'c01', :t, :tn, :o, :on, :v)"));
        q.bind(QStringLiteral(":id"), QStringLiteral("AB-%1").arg(payment))
            .bind(QStringLiteral(":n"), payment)
            .bind(QStringLiteral(":t"), type)
            .bind(QStringLiteral(":tn"), numero)
            .bind(QStringLiteral(":v"), valor);
        // Without an origin the charge is recorded as its own origin: applied(4, "ND", 1, 30)
        // stores ND and 1 in both pairs of columns. doc() stores nulls in that case.
        if (origen) q.bind(QStringLiteral(":o"), origen).bind(QStringLiteral(":on"), origenNumero);
        else q.bind(QStringLiteral(":o"), type).bind(QStringLiteral(":on"), numero);
        q.exec();
    }
    /// "VALOR|ABONO|SALDO|ESTADO" of a document.
    QString amounts(const char *movId)
    {
        db::Query q(db, QStringLiteral("SELECT VALOR, ABONO, SALDO, ESTADO FROM CXC_ENC WHERE MOV_ID = :id"));
        q.bind(QStringLiteral(":id"), movId).exec();
        // A missing document yields a text no real row can give, so the comparison fails readably
        // instead of reading fields without a row.
        if (!q.next()) return QStringLiteral("<none>");
        return q.money(QStringLiteral("VALOR")).toString(2) + u'|' + q.money(QStringLiteral("ABONO")).toString(2) + u'|'
               + q.money(QStringLiteral("SALDO")).toString(2) + u'|' + q.text(QStringLiteral("ESTADO"));
    }
    int count(const char *sql) { return db.scalar(QString::fromUtf8(sql)).toInt(); }
    void slip(int numero, const char *cuenta, const char *boleta, const char *estado)
    {
        db::Query q(db, QStringLiteral("INSERT INTO CXC_DEPOSITOS_ENC(NUMERO, BANCO, CUENTA, MONEDA, BOLETA, ESTADO) "
                                       "VALUES(:n, 'B1', :c, 'QTZ', :b, :e)"));
        q.bind(QStringLiteral(":n"), numero)
            .bind(QStringLiteral(":c"), cuenta)
            .bind(QStringLiteral(":b"), boleta)
            .bind(QStringLiteral(":e"), estado)
            .exec();
    }
    QString reverse(const char *type, qlonglong numero, const char *user = "ana")
    {
        // Action 01 is the reversal, and MOV01A is the table holding the invoices whose balances
        // it gives back.
        return kavSetCxC(db, QStringLiteral("01"), QString::fromLatin1(type), numero, QString::fromLatin1(user),
                         QStringLiteral("MOV01A"))
            .Error;
    }
    // Filled by SetUp. A lookup that found nothing would leave 0 here, which the slip check
    // refuses as no account.
    qlonglong account1 = 0, account2 = 0;
};

}  // namespace

TEST_F(Procedures, TheSlipCheckRefusesWhatCannotCarryAPayment)
{
    slip(1, "100-1", "555", "I");  // closed on the first account
    slip(2, "100-1", "556", "P");  // still pending
    struct Case {
        const char *why;
        qlonglong account;
        qlonglong slip;
        bool refused;
    } cases[] = {
        {"a free slip", account1, 777, false},
        {"a pending slip takes more payments", account1, 556, false},
        {"closed on this account", account1, 555, true},
        {"the same number on another account", account2, 555, false},
        {"an unknown account", 9999, 777, true},
        {"no account at all", 0, 777, true},
        {"slip 0", account1, 0, true},
        {"a negative slip", account1, -5, true},
    };
    for (const Case &c : cases) {
        // Action 01 checks and writes nothing, so the cases do not affect each other and slip 777
        // can be used several times.
        const QString error = kavGetBancosDepositos(db, QStringLiteral("01"), c.account, c.slip).Error;
        EXPECT_EQ(!error.isEmpty(), c.refused) << c.why << ": " << error.toStdString();
    }
    // An unknown action is an error even with an account and slip that action 01 accepts.
    EXPECT_FALSE(kavGetBancosDepositos(db, QStringLiteral("09"), account1, 777).Error.isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM BANCOS_DEPOSITOS"), 0);
}

TEST_F(Procedures, RegisteringASlipKeepsOneRowPerPayment)
{
    slip(1, "100-1", "555", "I");
    // Action 02 runs the check and then stores the slip for payment AB-`payment`; true means it
    // was accepted.
    const auto registers = [this](qlonglong account, qlonglong slip, int payment) {
        return kavGetBancosDepositos(db, QStringLiteral("02"), account, slip, QStringLiteral("AB"), payment,
                                     QStringLiteral("ana"))
            .Error.isEmpty();
    };
    // Four calls leave two rows: payment 4 ends on slip 778 instead of 777, payment 5 shares that
    // slip, and payment 6 gets none.
    EXPECT_TRUE(registers(account1, 777, 4));
    EXPECT_TRUE(registers(account2, 778, 4));  // moves payment 4 to the other slip
    EXPECT_TRUE(registers(account2, 778, 5));
    EXPECT_FALSE(registers(account1, 555, 6));  // refused: nothing written
    // Sorting by payment number fixes the order in which the two rows are read below.
    db::Query q(db, QStringLiteral("SELECT IDBANCOCUENTA, NUMERO, CXC_TRANSACCION, CXC_NUMERO, USUARIO, FECHA "
                                   "FROM BANCOS_DEPOSITOS ORDER BY CXC_NUMERO"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.integer(QStringLiteral("IDBANCOCUENTA")), account2);
    EXPECT_EQ(q.text(QStringLiteral("NUMERO")), QStringLiteral("778"));
    EXPECT_EQ(q.text(QStringLiteral("CXC_TRANSACCION")), QStringLiteral("AB"));
    EXPECT_EQ(q.integer(QStringLiteral("CXC_NUMERO")), 4);
    EXPECT_EQ(q.text(QStringLiteral("USUARIO")), QStringLiteral("ana"));
    // The exact comparison holds only because the clock stands still between the registration and
    // this line.
    EXPECT_EQ(q.dateTime(QStringLiteral("FECHA")), Clock::now());
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.integer(QStringLiteral("CXC_NUMERO")), 5);
    // A third row would be either the old 777 row of payment 4 or the refused payment 6.
    EXPECT_FALSE(q.next());
}

TEST_F(Procedures, ClosingAsksOnlyWhileSomethingIsLeftToApply)
{
    // 100 less 75 applied leaves 25, the amount quoted in the question. AB-2 is fully applied and
    // closes without one.
    doc("AB", 1, "A", 100, 75);
    doc("AB", 2, "A", 100, 100);
    // Here Error carries a question for the user, not a failure.
    EXPECT_EQ(kavSetCXCDet(db, QStringLiteral("A"), QStringLiteral("AB"), 1).Error,
              QStringLiteral("EL ABONO AUN TIENE 25.00 POR APLICAR, DESEA SALIR?"));
    EXPECT_TRUE(kavSetCXCDet(db, QStringLiteral("A"), QStringLiteral("AB"), 2).Error.isEmpty());
    // Number 0 matches no document, so there is nothing to ask about.
    EXPECT_TRUE(kavSetCXCDet(db, QStringLiteral("A"), QStringLiteral("AB"), 0).Error.isEmpty());
    // AB-1 still has 25.00 left, but ND-1 does not exist: the type counts in the lookup as well as
    // the number.
    EXPECT_TRUE(kavSetCXCDet(db, QStringLiteral("A"), QStringLiteral("ND"), 1).Error.isEmpty());
}

TEST_F(Procedures, ReversingAPaymentGivesBackEveryBalanceItMoved)
{
    agency01();
    // Invoice 001-9 carries the same 40 applied as its charge FC-9 below, because a payment on the
    // charge also moves the invoice's balance.
    exec("INSERT INTO MOV01A(MOVID, TRANSACCION, NUMERO, CLIENTE, VALOR, ABONO, SALDO) VALUES('001-9', '001', 9, "
         "'c01', 200, 40, 160)");
    exec("INSERT INTO MOV01A(MOVID, TRANSACCION, NUMERO, CLIENTE, VALOR, ABONO, SALDO) VALUES('001-8', '001', 8, "
         "'c02', 90, 0, 90)");
    doc("ND", 1, "C", 30, 30);
    doc("FC", 9, "C", 200, 40, "c01", "001", 9);  // a charge made from invoice 001-9
    doc("FC", 8, "C", 90, 15, "c01", "001", 8);   // its invoice is another client's
    doc("AB", 4, "A", 100, 85);
    // The three applications add up to 30 + 40 + 15 = 85, the applied amount given to AB-4 above.
    applied(4, "ND", 1, 30);
    applied(4, "FC", 9, 40, "001", 9);
    applied(4, "FC", 8, 15, "001", 8);
    doc("AB", 5, "A", 50, 0);
    // Worth nothing, yet it matters twice: it must survive the reversal of payment 4, and it later
    // blocks the reversal of ND-1.
    applied(5, "ND", 1, 0);
    exec("INSERT INTO CXC_PAGOS(MOV_ID, CXC_TRANSACCION, NUMERO, TIPO_PAGO, VALOR, TOTAL) "
         "VALUES('AB-4', 'AB', 4, 'EF', 100, 100)");
    exec("INSERT INTO BANCOS_DEPOSITOS(IDBANCOCUENTA, NUMERO, CXC_TRANSACCION, CXC_NUMERO) VALUES(1, '7', 'AB', 4)");

    EXPECT_EQ(reverse("AB", 4), QString());
    // The 30 returns from ABONO to SALDO. The state stays empty because the charge itself is still
    // live.
    EXPECT_EQ(amounts("ND-1"), QStringLiteral("30.00|0.00|30.00|"));
    EXPECT_EQ(amounts("FC-9"), QStringLiteral("200.00|0.00|200.00|"));
    // The charge gets its 15 back even though its invoice, which belongs to c02, is left alone.
    EXPECT_EQ(amounts("FC-8"), QStringLiteral("90.00|0.00|90.00|"));
    // The reversed payment keeps its row, with all three amounts at zero and state A.
    EXPECT_EQ(amounts("AB-4"), QStringLiteral("0.00|0.00|0.00|A"));
    // 160 + 40 = 200: the invoice is reached through the origin stored in the application row.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT SALDO FROM MOV01A WHERE NUMERO = 9")).toDouble(), 200.0);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT ABONO FROM MOV01A WHERE NUMERO = 9")).toDouble(), 0.0);
    // Not the payment's client: untouched.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT SALDO FROM MOV01A WHERE NUMERO = 8")).toDouble(), 90.0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CXC_DET WHERE NUMERO = 4"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CXC_DET WHERE NUMERO = 5"), 1);  // another payment's stays
    EXPECT_EQ(count("SELECT COUNT(*) FROM CXC_PAGOS"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM BANCOS_DEPOSITOS"), 0);

    // The refusal keeps a second run from giving the same balances back twice.
    EXPECT_EQ(reverse("AB", 4), QStringLiteral("EL DOCUMENTO YA ESTA ANULADO"));
    // A charge without applications left is voided too.
    EXPECT_EQ(reverse("FC", 8), QStringLiteral("EL DOCUMENTO FUE GENERADO DE UNA FACTURA, DEBE ANULAR LA FACTURA"));
    // ND-1 has nothing applied in its amounts any more; the zero application of payment 5 is
    // enough to refuse it. Once the rows are deleted below, the same call succeeds.
    EXPECT_EQ(reverse("ND", 1), QStringLiteral("EL DOCUMENTO TIENE ABONOS APLICADOS, REVIERTA PRIMERO LOS ABONOS"));
    exec("DELETE FROM CXC_DET");
    EXPECT_EQ(reverse("ND", 1), QString());
    EXPECT_EQ(amounts("ND-1"), QStringLiteral("0.00|0.00|0.00|A"));
}

TEST_F(Procedures, AReversalIsRefusedWithoutChangingAnything)
{
    // Not granted to ana, which gives the permission case; zumbek reverses the same document at
    // the end.
    type("XX", "OTRA", "C", "M");
    doc("XX", 1, "C", 10);
    doc("ND", 2, "C", 10);
    // doc() dates everything in March, so this document is moved back to a month that is closed.
    db::Query feb(db, QStringLiteral("UPDATE CXC_ENC SET FECHA = :f WHERE MOV_ID = 'ND-2'"));
    feb.bind(QStringLiteral(":f"), QDate(2026, 2, 10)).exec();
    doc("AB", 3, "A", 10);
    // A payment can be tied to a slip in two ways: AB-3 through a slip detail row, AB-4 through
    // the deposit number on its payment row. Both refer to the slip's NUMERO, 11 and 12, not to
    // the BOLETA.
    slip(11, "100-1", "555", "I");
    exec("INSERT INTO CXC_DEPOSITOS_DET(NUMERO, CXC_TRANSACCION, CXC_NUMERO) VALUES(11, 'AB', 3)");
    doc("AB", 4, "A", 10);
    slip(12, "100-1", "556", "P");
    exec("INSERT INTO CXC_PAGOS(MOV_ID, CXC_TRANSACCION, NUMERO, TIPO_PAGO, NUMERO_DEPOSITO) "
         "VALUES('AB-4', 'AB', 4, 'EF', 12)");
    doc("ND", 5, "C", 10);
    // Post-dated cheques are also found in two ways: ND-5 has an amount on the document itself,
    // while ND-6 has only a pending cheque with a detail row naming it. Both give the same
    // refusal.
    exec("UPDATE CXC_ENC SET POSTFE_VAL = 4 WHERE MOV_ID = 'ND-5'");
    doc("ND", 6, "C", 10);
    exec("INSERT INTO CXC_CHEQUESPOST_ENC(NUMERO, CLIENTE, NUMERO_CH, ESTADO) VALUES(1, 'c01', '88', 'P')");
    exec("INSERT INTO CXC_CHEQUESPOST_DET(NUMERO, CXC_TRANSACCION, CXC_NUMERO, VALOR) VALUES(1, 'ND', 6, 3)");
    struct Case {
        const char *why;
        const char *type;
        int numero;
        const char *user;
        const char *starts;
    } cases[] = {
        {"no such document", "ND", 99, "ana", "NO EXISTE EL DOCUMENTO"},
        {"a type the user may not operate", "XX", 1, "ana", "NO TIENE PERMISO"},
        {"a closed month", "ND", 2, "ana", "LA FECHA DEL DOCUMENTO SE ENCUENTRA EN UN MES CERRADO"},
        {"a payment on a printed slip", "AB", 3, "ana", "EL DOCUMENTO ESTA EN UNA BOLETA DE DEPOSITO IMPRESA"},
        {"a payment on a pending slip", "AB", 4, "ana", "EL DOCUMENTO ESTA EN UNA BOLETA DE DEPOSITO, RETIRELO"},
        {"provisions counted on it", "ND", 5, "ana", "EL DOCUMENTO TIENE CHEQUES POST FECHADOS"},
        {"a pending cheque provisioned on it", "ND", 6, "ana", "EL DOCUMENTO TIENE CHEQUES POST FECHADOS"},
    };
    // Only the start of each message is compared, which is enough to tell which check refused the
    // document.
    for (const Case &c : cases)
        EXPECT_TRUE(reverse(c.type, c.numero, c.user).startsWith(QString::fromUtf8(c.starts))) << c.why;
    // One count covers all the cases above. It has to come before the reversal of XX-1 below,
    // which does void a document.
    EXPECT_EQ(count("SELECT COUNT(*) FROM CXC_ENC WHERE ESTADO = 'A'"), 0);
    // The maker login operates every type.
    EXPECT_EQ(reverse("XX", 1, "zumbek"), QString());
    // An action other than 01 has to come back with an error; the document named here does not
    // exist either.
    EXPECT_FALSE(
        kavSetCxC(db, QStringLiteral("02"), QStringLiteral("ND"), 99, QStringLiteral("ana"), {}).Error.isEmpty());
}
