// The slip procedures on a fresh database: which payments a slip takes, the
// sums it keeps, the lists, and the refusals of a slip no longer pending.
#include "receivables/deposits/procedures.h"
#include "tests/receivables/deposits/fixture.h"

using namespace tv;
using namespace tv::deposits;

namespace {
using Procedures = test::DepositTest;

const QDate kToday(2026, 3, 16);

// Texts are trimmed, so codes padded with blanks compare equal to the plain ones in the expected
// lists.
QStringList column(const reports::RowSet &rows, const char *name)
{
    QStringList out;
    for (int r = 0; r < rows.rowCount(); ++r) out << rows.value(r, QString::fromLatin1(name)).toString().trimmed();
    return out;
}
// Rounds to two decimals, so that a sum's further digits do not make an equal amount differ.
Money money(const reports::RowSet &rows, int row, const char *name)
{
    return Money::fromVariant(rows.value(row, QString::fromLatin1(name))).rounded(2);
}
}  // namespace

TEST_F(Procedures, AttachTakesOnlyAPendingDetailedPaymentOfTheSlipsCurrency)
{
    // The raw form counts ten-thousandths: 505000 is 50.50.
    payment("RC", 1, kToday, "c01", Money(100), Money::fromRaw(505000));  // 100 cash, 50.50 cheque
    payment("RC", 2, kToday, "c02", Money(0), Money(20), Money(7));       // the deposit means is no cash or cheque
    payment("RD", 1, kToday, "c01", Money(10), Money(0));
    payment("AB", 1, kToday, "c01", Money(10), Money(0));
    payment("RC", 3, kToday, "c01", Money(10), Money(0));
    payment("RC", 4, kToday, "c01", Money(10), Money(0));
    const int a = slip("B-1");
    const int b = slip("B-2");
    // RC-3 is voided; RC-4's means were recorded with the slip they went into.
    db.exec(QStringLiteral("UPDATE CXC_ENC SET ESTADO = 'A' WHERE MOV_ID = 'RC-3'"));
    // RC-4 gets no line in the slip's detail, only the slip number on its means of payment. That
    // alone must count as deposited, both in the list below and when it is attached.
    db.exec(QStringLiteral("UPDATE CXC_PAGOS SET NUMERO_DEPOSITO = %1 WHERE MOV_ID = 'RC-4'").arg(b));
    // RC-3 is left out as voided and RC-4 as deposited; RD and AB are other types.
    EXPECT_EQ(column(kavGetPagos(db, QStringLiteral("RC"), QStringLiteral("QTZ"), kToday, kToday), "NUMERO"),
              (QStringList{"1", "2"}));

    DepositDetAnswer r = kavSetDepositosDetA(db, QStringLiteral("RC"), 1, a, QStringLiteral("QTZ"));
    EXPECT_EQ(r.RES, QStringLiteral("S"));
    EXPECT_EQ(r.TEFE, Money(100));
    EXPECT_EQ(r.TCHE, Money::fromRaw(505000));
    r = kavSetDepositosDetA(db, QStringLiteral("RC  "), 2, a,
                            QStringLiteral("QTZ"));  // the code as a padded entry gives it
    EXPECT_EQ(r.RES, QStringLiteral("S"));
    // The answer holds the slip's running sums and not the payment's own: 50.50 + 20.00 = 70.50 in
    // cheques. The 7.00 paid by deposit is in neither sum.
    EXPECT_EQ(r.TCHE, Money::fromRaw(705000));

    struct Case {
        const char *why;
        const char *type;
        qlonglong number;
        int slip;
        const char *res;
    };
    // "O" stands for a payment that already went into a slip, this one or another, and "N" for one
    // that cannot be found or does not qualify. The second group covers the wrong currency, the
    // simple entry and voided payments.
    const Case refused[] = {
        {"already on this slip", "RC", 1, a, "O"},
        {"already on another slip", "RC", 1, b, "O"},
        {"a dollar payment on a quetzal slip", "RD", 1, b, "N"},
        {"a type of the simple entry", "AB", 1, b, "N"},
        {"no such payment", "RC", 99, b, "N"},
        {"cut to three characters the code names another type", "RCX", 1, b, "N"},
        {"a voided payment", "RC", 3, b, "N"},
        {"deposited with its means", "RC", 4, a, "O"},
    };
    for (const Case &c : refused) {
        // The answer is kept in the outer variable, so after the loop it still holds the last
        // refusal, the one on slip a, for the check of the sums.
        r = kavSetDepositosDetA(db, QString::fromLatin1(c.type), c.number, c.slip, QStringLiteral("QTZ"));
        EXPECT_EQ(r.RES, QString::fromLatin1(c.res)) << c.why;
    }
    // Refusals change nothing and answer the slip's current sums.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM CXC_DEPOSITOS_DET").toInt(), 2);
    EXPECT_EQ(r.TCHE, Money::fromRaw(705000));  // the last refusal was on slip a

    // The lines, in the order the grid shows them, and the sums they keep.
    const reports::RowSet lines = kavGetDepositosD(db, a);
    EXPECT_EQ(lines.columns().join(u',').toUpper(),
              QStringLiteral("IDTABLA,TRANSACCION,CXC_NUMERO,FECHA,CLIENTE,EFECTIVO,CHEQUES,TOTAL"));
    EXPECT_EQ(column(lines, "CXC_NUMERO"), (QStringList{"1", "2"}));
    EXPECT_EQ(column(lines, "CLIENTE"), (QStringList{"c01", "c02"}));
    // 100.00 of cash and 50.50 of cheques make 150.50 for RC-1.
    EXPECT_EQ(money(lines, 0, "TOTAL"), Money::fromRaw(1505000));
    EXPECT_EQ(money(lines, 1, "EFECTIVO"), Money(0));
    EXPECT_EQ(money(lines, 1, "TOTAL"), Money(20));
    const reports::RowSet head = kavGetDepositosG(db, a);
    ASSERT_EQ(head.rowCount(), 1);
    EXPECT_EQ(head.columns().join(u',').toUpper(),
              QStringLiteral("NUMERO,FECHA,CUENTA,BANCO,NOMBAN,BOLETA,MONEDA,CHEBCO,EFEBCO,TOTALBCO,CHETRAN,EFETRAN,"
                             "TOTALTRAN"));
    EXPECT_EQ(head.value(0, QStringLiteral("NOMBAN")).toString(), QStringLiteral("BANCO INDUSTRIAL"));
    EXPECT_EQ(money(head, 0, "EFETRAN"), Money(100));
    EXPECT_EQ(money(head, 0, "CHETRAN"), Money::fromRaw(705000));
    EXPECT_EQ(money(head, 0, "TOTALTRAN"), Money::fromRaw(1705000));
    // The slip carries two sets of amounts: those entered for the bank, 100.00 here, and those of
    // its documents, 100.00 + 70.50 = 170.50. Attaching payments changes only the second set, and
    // the two need not agree.
    EXPECT_EQ(money(head, 0, "TOTALBCO"), Money(100));
}

TEST_F(Procedures, RemovalAndDeletionKeepTheSumsAndSparePrintedSlips)
{
    payment("RC", 1, kToday, "c01", Money(100), Money(0));
    payment("RC", 2, kToday, "c01", Money(0), Money(40));
    payment("RC", 3, kToday, "c01", Money(5), Money(0));
    const int a = slip("B-1");
    kavSetDepositosDetA(db, QStringLiteral("RC"), 1, a, QStringLiteral("QTZ"));
    kavSetDepositosDetA(db, QStringLiteral("RC"), 2, a, QStringLiteral("QTZ"));
    // Lines are removed by the key in the first column, IDTABLA, and not by document number. Row 0
    // is RC-1, the first one attached.
    const qlonglong first = kavGetDepositosD(db, a).value(0, 0).toLongLong();

    DepositDetAnswer r = kavSetDepositosDetD(db, first);
    EXPECT_EQ(r.RES, QStringLiteral("S"));
    // Taking out RC-1 removes its 100.00 of cash and leaves the 40.00 of cheques from RC-2.
    EXPECT_EQ(r.TEFE, Money(0));
    EXPECT_EQ(r.TCHE, Money(40));
    EXPECT_EQ(money(kavGetDepositosG(db, a), 0, "TOTALTRAN"), Money(40));
    // Removing the same line again is answered with "N" and is no error.
    EXPECT_EQ(kavSetDepositosDetD(db, first).RES, QStringLiteral("N"));  // gone already
    // The removed payment is pending deposit again.
    EXPECT_EQ(column(kavGetPagos(db, QStringLiteral("RC"), QStringLiteral("QTZ"), kToday, kToday), "NUMERO"),
              (QStringList{"1", "3"}));

    // Printed: nothing is attached, removed or deleted any more.
    MarkSlipPrinted(db, a);
    // Read again because the first line is gone: row 0 is now RC-2.
    const qlonglong second = kavGetDepositosD(db, a).value(0, 0).toLongLong();
    EXPECT_EQ(kavSetDepositosDetA(db, QStringLiteral("RC"), 3, a, QStringLiteral("QTZ")).RES, QStringLiteral("I"));
    r = kavSetDepositosDetD(db, second);
    EXPECT_EQ(r.RES, QStringLiteral("I"));
    // A refusal for a printed slip still answers the slip's current sums, as a successful removal
    // does.
    EXPECT_EQ(r.TCHE, Money(40));
    EXPECT_FALSE(kavSetDepositosDetX(db, a));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM CXC_DEPOSITOS_DET").toInt(), 1);
    EXPECT_EQ(slipState(a), QStringLiteral("I"));

    // A pending slip goes with its lines, and its payments are pending deposit again.
    const int b = slip("B-2");
    // The same payment the printed slip refused is accepted here, so that refusal left no mark on
    // it.
    kavSetDepositosDetA(db, QStringLiteral("RC"), 3, b, QStringLiteral("QTZ"));
    EXPECT_TRUE(kavSetDepositosDetX(db, b));
    EXPECT_TRUE(kavGetDepositosG(db, b).isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CXC_DEPOSITOS_DET WHERE NUMERO = %1").arg(b)).toInt(), 0);
    // RC-3 comes back with the deletion of its slip, while RC-2 stays out because its printed slip
    // still holds it.
    EXPECT_EQ(column(kavGetPagos(db, QStringLiteral("RC"), QStringLiteral("QTZ"), kToday, kToday), "NUMERO"),
              (QStringList{"1", "3"}));
    // A number that belongs to no slip gives false, the same answer as a printed slip.
    EXPECT_FALSE(kavSetDepositosDetX(db, 999));
}

TEST_F(Procedures, ListsTakeBothEndDaysTheStateAndTheCurrency)
{
    // The slips sit on the edges of the range 1 to 16 March: B-1 on the first day, B-2 on the last
    // and B-3 one day past it. B-4 differs in currency and B-5 in state.
    const int first = slip("B-1", "01", "100-1", "QTZ", Money(100), Money(0), QDate(2026, 3, 1));
    const int last = slip("B-2", "02", "200-2", "QTZ", Money(30), Money(5), QDate(2026, 3, 16));
    slip("B-3", "01", "100-1", "QTZ", Money(1), Money(0), QDate(2026, 3, 17));
    slip("B-4", "01", "100-9", "USD", Money(1), Money(0), QDate(2026, 3, 10));
    const int printed = slip("B-5", "01", "100-1", "QTZ", Money(1), Money(0), QDate(2026, 3, 10));
    MarkSlipPrinted(db, printed);
    // A slip written with a time of day (as another program may) still falls on its day.
    db.exec(QStringLiteral("UPDATE CXC_DEPOSITOS_ENC SET FECHA = '2026-03-16 18:45:00' WHERE BOLETA = 'B-2'"));

    const reports::RowSet e =
        kavGetDepositosE(db, QDate(2026, 3, 1), QDate(2026, 3, 16), QStringLiteral("P"), QStringLiteral("QTZ"));
    EXPECT_EQ(e.columns().join(u',').toUpper(),
              QStringLiteral("NUMERO,BANCO,CUENTA,BOLETA,FECHA,MONEDA,VALOR,USUARIO,ESTADO"));
    // B-2 now carries 18:45 on the last day. Comparing its date with midnight of that day would
    // drop it from the list.
    EXPECT_EQ(column(e, "NUMERO"), (QStringList{QString::number(first), QString::number(last)}));
    EXPECT_EQ(column(e, "BANCO"), (QStringList{"BANCO INDUSTRIAL", "BANRURAL"}));
    // The value is the cash and cheques entered for the slip, 30.00 + 5.00.
    EXPECT_EQ(money(e, 1, "VALOR"), Money(35));
    EXPECT_EQ(column(kavGetDepositosE(db, QDate(2026, 3, 1), QDate(2026, 3, 31), QStringLiteral("I"),
                                      QStringLiteral("QTZ")),
                     "BOLETA"),
              QStringList{"B-5"});
    // A range whose end lies before its start gives no rows and is no error.
    EXPECT_TRUE(kavGetDepositosE(db, QDate(2026, 3, 17), QDate(2026, 3, 1), QStringLiteral("P"), QStringLiteral("QTZ"))
                    .isEmpty());

    // By slip number: any state, currency or date; blanks around it do not count.
    EXPECT_EQ(column(kavGetDepositos3(db, QStringLiteral(" B-5 ")), "ESTADO"), QStringList{"I"});
    EXPECT_EQ(kavGetDepositos3(db, QStringLiteral("B-4")).rowCount(), 1);
    // The whole slip number has to match; a beginning shared by several slips finds none of them.
    EXPECT_TRUE(kavGetDepositos3(db, QStringLiteral("B")).isEmpty());
}

TEST_F(Procedures, ANewSlipNumberIsUniquePerBankAccountAndCurrency)
{
    // The leading blanks are stored as entered, as the next check shows, and are left aside only
    // when numbers are compared.
    const int a = slip("  777", "01", "100-1", "QTZ", Money(100), Money(0));
    EXPECT_GT(a, 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT BOLETA FROM CXC_DEPOSITOS_ENC WHERE NUMERO = %1").arg(a)).toString(),
              QStringLiteral("  777"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT ESTADO FROM CXC_DEPOSITOS_ENC WHERE NUMERO = %1").arg(a)).toString(),
              QStringLiteral("P"));
    deposits::NewDepositSlip s{QStringLiteral("01"),
                               QStringLiteral("100-1"),
                               QStringLiteral("QTZ"),
                               QStringLiteral("777"),
                               QDate(2026, 3, 16),
                               QStringLiteral("ana"),
                               Money(5),
                               Money(0)};
    EXPECT_FALSE(SaveDepositSlip(db, s).has_value());  // compared without the blanks
    // The same slip number "777" is accepted once the bank and account differ, since the number is
    // unique only within them and the currency.
    s.cuenta = QStringLiteral("200-2");
    s.banco = QStringLiteral("02");
    const std::optional<int> other = SaveDepositSlip(db, s);
    ASSERT_TRUE(other.has_value());
    // The refused save in between used up no number, so the series goes on without a gap.
    EXPECT_EQ(*other, a + 1);  // the next number of the series
    // The counter holds the next number to give out: after a and a + 1 were used it stands at a +
    // 2.
    EXPECT_EQ(scalar("SELECT CORRELATIVO FROM CORRELATIVOS WHERE TIPO = 'DEPO'").toInt(), a + 2);

    // A slip another workstation wrote: refused with the message's answer, never a database error.
    db.exec(QStringLiteral("INSERT INTO CXC_DEPOSITOS_ENC (NUMERO, BANCO, CUENTA, MONEDA, BOLETA, ESTADO) "
                           "VALUES (900, '01', '100-9', 'USD', '888', 'P')"));
    s = {QStringLiteral("01"),
         QStringLiteral("100-9"),
         QStringLiteral("USD"),
         QStringLiteral("888"),
         QDate(2026, 3, 16),
         QStringLiteral("ana"),
         Money(5),
         Money(0)};
    EXPECT_FALSE(SaveDepositSlip(db, s).has_value());
    // The two saved slips and the one inserted directly; the refused saves added no row.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM CXC_DEPOSITOS_ENC").toInt(), 3);

    // An impossible day (31-02 arrives as an invalid date) is refused by the save itself.
    s.boleta = QStringLiteral("889");
    // QDate does not move the day on to March. It yields an invalid date, which reaches the save
    // as such.
    s.fecha = QDate(2026, 2, 31);
    QString said;
    // Should the save throw nothing, the text stays empty and the comparison below fails, so a
    // missing exception does not pass unnoticed.
    try {
        SaveDepositSlip(db, s);
    } catch (const db::DbError &e) {
        said = e.message();
    }
    EXPECT_EQ(said, QStringLiteral("LA FECHA NO ES VALIDA"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM CXC_DEPOSITOS_ENC").toInt(), 3);
    // The refusal for the date must leave the series as it was, with no number spent on a slip
    // that was not written.
    EXPECT_EQ(scalar("SELECT CORRELATIVO FROM CORRELATIVOS WHERE TIPO = 'DEPO'").toInt(), a + 2);
}
