// The detailed payment entry: its means (conversion, totals, storing), the
// payment stored and applied with the net balances and the invoice behind a
// charge, the deposit block, closing, and the reversal window.
#include "core/codecombo.h"
#include "core/mainmenu.h"
#include "core/security.h"
#include "core/windowregistry.h"
#include "platform/settings/inifile.h"
#include "platform/ui/entryfields.h"
#include "receivables/documents/abo02_window.h"
#include "receivables/documents/abo02ex_window.h"
#include "receivables/documents/movselect_window.h"
#include "receivables/documents/register.h"
#include "receivables/documents/reversiones_window.h"
#include "search/frmbusquedas.h"
#include "tests/receivables/documents/fixture.h"
#include "tests/support/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <functional>
#include <memory>

using namespace tv;
using namespace tv::receivables;
using tv::core::ctx;
using ui::Answer;
using ui::Messages;

namespace {
// The question a successful save asks first. Tests compare it with the exact text shown, and
// storeCash() queues the answer to it.
const QString kOperate = QStringLiteral("DESEA OPERAR ABONOS?");
const QString kAnother = QStringLiteral("DESEA INGRESAR OTRO REGISTRO?");

// Fixture for the payment window held in `w`. A test opens a type, fills the means dialog that
// belongs to the window, and then reads the result both from the widgets and from the tables. The
// helpers work on whatever `w` holds at that moment, so open() comes before them; only charge(),
// stored() and balances() need nothing but the database.
class Detailed : public test::ReceivableTest {
protected:
    void SetUp() override
    {
        ReceivableTest::SetUp();
        ini = dir.filePath(QStringLiteral("DATA.INI"));
        // The settings file sits in a temporary folder of this fixture, so a test that finds the
        // file missing or reads a value from it sees just what its own saves wrote.
        ctx().DataIniPath = ini;
        // The charge types appear in the window's document list with FC at index 0 and ND at index
        // 1, although ND is created first. document() selects by that index, so a further charge
        // type here could shift the positions the tests rely on.
        type("ND", "NOTA DE DEBITO", "C", "M");
        type("FC", "FACTURA CREDITO", "C", "M");
        // The 7 is the first number a payment of this type receives, which is why the tests look
        // for AD-7 after the first save.
        type("AD", "ABONO DETALLADO", "A", "A", 7, 2);
        type("AU", "ABONO EN DOLARES", "A", "M", 1, 2, "M", "USD");
        // The dialog offers these two banks in this order: index 0 is BANCO AGRICOLA, which a
        // deposit line gets when no bank is picked, and index 1 is BANCO CENTRAL, which cheque()
        // picks.
        exec("INSERT INTO BANCOS_SISTEMA(NOMBRE) VALUES('BANCO AGRICOLA')");
        exec("INSERT INTO BANCOS_SISTEMA(NOMBRE) VALUES('BANCO CENTRAL')");
        agency01();
    }
    void TearDown() override
    {
        // The window goes before the base fixture is torn down. As a member it would otherwise
        // live on until the fixture object is destroyed, after the base has finished its own
        // cleanup.
        w.reset();
        ReceivableTest::TearDown();
    }
    // A test may open several types in turn through the same pointer. Take means() again after
    // each call; a reference kept from before belongs to the earlier opening.
    frmCXC_Abo02 &open(const char *code, const char *description) { return openEntry(w, code, description); }
    frmCXC_Abo02Ex &means() { return *w->means(); }
    /// F7 (cash) or F8 (cheque) in the amount box.
    frmCXC_Abo02Ex &press(Qt::Key key)
    {
        // The key goes to the amount box, and the checks state the rule for the dialog: while it
        // is visible the payment window is disabled. They must also hold when the dialog is
        // already open, since one test presses F7, adds cash and presses F8 without leaving in
        // between.
        w->tValor->setFocus();
        QTest::keyClick(w->tValor, key);
        EXPECT_TRUE(means().isVisible());
        EXPECT_FALSE(w->isEnabled());
        return means();
    }
    /// A cash line: currency entry `currency` (0 QTZ, 1 USD), typed rate and amount.
    void cash(int currency, const char *rate, const char *amount)
    {
        // An empty rate is enough only for a line in the type's own currency, where the window
        // fills in 1. For another currency the rate must be given, and "0" adds no line.
        auto &m = means();
        m.tMonedaEF->setCurrentIndex(currency);
        m.tTasaEF->setText(QString::fromLatin1(rate));
        m.tValorEF->setText(QString::fromLatin1(amount));
        m.cAddEF->click();
    }
    void cheque(int currency, const char *rate, const char *number, const char *amount)
    {
        auto &m = means();
        // The second bank rather than the first, so an expected row with BANCO CENTRAL proves that
        // the chosen bank was taken and not the default one.
        m.tBancoCH->setCurrentIndex(1);
        m.tMonedaCH->setCurrentIndex(currency);
        m.tTasaCH->setText(QString::fromLatin1(rate));
        m.tNumeroCH->setText(QString::fromLatin1(number));
        m.tValorCH->setText(QString::fromLatin1(amount));
        m.cAddCH->click();
    }
    /// Esc in the dialog: the total lands in the amount box.
    void back()
    {
        // Esc must reach a field on the tab in front, so the target follows the current tab: the
        // cash currency on tab 0, otherwise the cheque bank. The cast gives both branches of the
        // conditional the same pointer type.
        QWidget *field =
            means().TBPagos->currentIndex() == 0 ? static_cast<QWidget *>(means().tMonedaEF) : means().tBancoCH;
        QTest::keyClick(field, Qt::Key_Escape);
        EXPECT_FALSE(means().isVisible());
        EXPECT_TRUE(w->isEnabled());
    }
    static QStringList lines(const QTreeWidget *list)
    {
        // Cells are compared as displayed, with padded currency codes and thousands separators.
        // The same cheque total reads 7,751.20 here and 7751.20 in stored(), which formats the
        // database value instead.
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < list->columnCount(); ++c) cells << list->topLevelItem(i)->text(c);
            out << cells.join(u'|');
        }
        return out;
    }
    /// The stored means, "TIPO|MONEDA|TASA|VALOR|TOTAL|MONTRAN|BANCO|NUMERO_EX|NUMERO_DEPOSITO", in order.
    QStringList stored(const char *movId)
    {
        db::Query q(db, QStringLiteral("SELECT * FROM CXC_PAGOS WHERE MOV_ID = :id ORDER BY IDTABLA"));
        q.bind(QStringLiteral(":id"), movId).exec();
        QStringList out;
        while (q.next())
            out << QStringList{q.text(QStringLiteral("TIPO_PAGO")),
                               q.text(QStringLiteral("MONEDA")),
                               q.money(QStringLiteral("TASA")).toString(2),
                               q.money(QStringLiteral("VALOR")).toString(2),
                               q.money(QStringLiteral("TOTAL")).toString(2),
                               q.text(QStringLiteral("MONTRAN")),
                               q.text(QStringLiteral("BANCO")),
                               q.text(QStringLiteral("NUMERO_EX")),
                               q.text(QStringLiteral("NUMERO_DEPOSITO"))}
                       .join(u'|');
        return out;
    }
    // Inserts an unpaid charge of client c01 directly, with the key "type-number" and a balance
    // equal to its value. `postfe` is an amount held back: a charge of 100 with 30 held keeps a
    // balance of 100 in the table but is offered in the window as 70.00.
    void charge(const char *type, int numero, int saldo, int postfe = 0, const char *origen = nullptr,
                int origenNumero = 0)
    {
        db::Query q(db, QStringLiteral("INSERT INTO CXC_ENC(MOV_ID, CXC_TRANSACCION, NUMERO, CLIENTE, FECHA, TIPO, "
                                       "VALOR, ABONO, SALDO, POSTFE_VAL, ORIGENTRAN, NUMEROTRAN) "
                                       "VALUES(:id, :t, :n, 'c01', :f, 'C', :v, 0, :s, :p, :o, :on)"));
        q.bind(QStringLiteral(":id"), QStringLiteral("%1-%2").arg(QLatin1String(type)).arg(numero))
            .bind(QStringLiteral(":t"), type)
            .bind(QStringLiteral(":n"), numero)
            .bind(QStringLiteral(":f"), QDate(2026, 3, 2))
            .bind(QStringLiteral(":v"), saldo)
            .bind(QStringLiteral(":s"), saldo)
            .bind(QStringLiteral(":p"), postfe);
        // The statement names both origin parameters, so each branch has to bind both. Without an
        // origin they are stored as NULL, the number with an explicit integer type, and the test
        // of the detail rows expects NULL there as well.
        if (origen) q.bind(QStringLiteral(":o"), origen).bind(QStringLiteral(":on"), origenNumero);
        else q.bindNull(QStringLiteral(":o")).bindNull(QStringLiteral(":on"), QMetaType(QMetaType::LongLong));
        q.exec();
    }
    QString balances(const char *movId)
    {
        db::Query q(db, QStringLiteral("SELECT ABONO, SALDO FROM CXC_ENC WHERE MOV_ID = :id"));
        q.bind(QStringLiteral(":id"), movId).exec();
        // A marker no pair of amounts can equal, so a test can assert that a refused save left no
        // header.
        if (!q.next()) return QStringLiteral("<none>");
        return q.money(QStringLiteral("ABONO")).toString(2) + u'|' + q.money(QStringLiteral("SALDO")).toString(2);
    }
    /// Picks the document to pay, leaves its number and enters the amount box.
    void document(int typeIndex, const char *number)
    {
        // The type is set before the number because the two together identify the document. Moving
        // the focus to the amount then leaves the number box, which looks the document up and
        // fills the balance and the proposed amount.
        w->tTransaccion->setCurrentIndex(typeIndex);
        typeInto(w->tNumeroAbono, QString::fromLatin1(number));
        w->tAbono->setFocus();
    }
    void add()
    {
        // Messages are cleared first, so whatever shown() returns afterwards came from this one
        // click.
        clearShown();
        w->cAdd->click();
    }
    /// Stores a payment of client c01 with a cash line of `amount` in the type's currency.
    void storeCash(const char *amount, Answer operate)
    {
        typeInto(w->tCliente, QStringLiteral("c01"));
        press(Qt::Key_F7);
        cash(0, "", amount);
        back();
        clearShown();
        // The answer is queued before the click because the question comes up while the click is
        // being handled. Only one answer is queued: after Answer::No the window goes on to ask
        // about another record, and a caller that wants that path has to queue the later answers
        // itself.
        Messages::answerNext(operate);
        w->btActualizar->click();
    }
    // Owns the folder behind `ini` and removes it, with the settings file, when the fixture is
    // destroyed.
    QTemporaryDir dir;
    QString ini;
    std::unique_ptr<frmCXC_Abo02> w;
};
}  // namespace

TEST_F(Detailed, MeansConvertIntoTheTypesCurrency)
{
    // A type kept in dollars (not the cost currency) divides by the rate.
    open("AU", "ABONO EN DOLARES");
    // Opening the entry publishes the type's currency in the shared context, here the USD given to
    // AU in SetUp().
    EXPECT_EQ(ctx().ReceivableTxCurrency, QStringLiteral("USD"));
    auto &m = press(Qt::Key_F7);
    EXPECT_TRUE(m.TBPagos->isTabVisible(0));
    EXPECT_FALSE(m.TBPagos->isTabVisible(1));
    EXPECT_EQ(m.tMonedaEF->itemText(0), QStringLiteral("QTZ   - QUETZALES"));
    EXPECT_EQ(m.focusWidget(), m.tMonedaEF);
    // Quetzales into a dollar type: 775 / 7.75 = 100.00. The next line is already in dollars and
    // adds its 20 unchanged, giving the total of 120.00.
    cash(0, "7.75", "775");
    EXPECT_EQ(lines(m.lvDataEF), QStringList{QStringLiteral("QTZ   - QUETZALES|775.00|7.75|100.00")});
    cash(1, "", "20");  // its own currency: rate 1
    EXPECT_EQ(m.tTasaEF->text(), QStringLiteral("1.0000"));
    EXPECT_EQ(m.tTotalEF->text(), QStringLiteral("120.00"));
    cash(0, "0", "10");  // no rate, no line
    EXPECT_EQ(shown(), QStringList{QStringLiteral("DEBE INGRESAR UNA TASA DE CAMBIO")});
    clearShown();
    m.tValorEF->clear();  // no amount: no message, back to the amount
    m.cAddEF->click();
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(m.focusWidget(), m.tValorEF);
    EXPECT_EQ(m.lvDataEF->topLevelItemCount(), 2);
    back();
    // What returns to the amount box is the converted total in the type's currency, not the sum of
    // the typed amounts, 775 and 20.
    EXPECT_EQ(w->tValor->text(), QStringLiteral("120.00"));

    // A type kept in the cost currency multiplies.
    open("AD", "ABONO DETALLADO");
    press(Qt::Key_F8);
    EXPECT_TRUE(means().TBPagos->isTabVisible(1));
    EXPECT_EQ(means().focusWidget(), means().tBancoCH);
    cheque(1, "7.75", "A-1", "100");
    // The rate has four decimals on purpose: 1000 x 7.7512 = 7,751.20, while the list shows the
    // rate as 7.75. The conversion therefore uses the typed rate and only the display is rounded.
    cheque(1, "7.7512", "A-2", "1000");
    EXPECT_EQ(lines(means().lvDataCh), (QStringList{QStringLiteral("BANCO CENTRAL|USD  |A-1|100.00|7.75|775.00"),
                                                    QStringLiteral("BANCO CENTRAL|USD  |A-2|1,000.00|7.75|7,751.20")}));
    // A missing number and a zero amount are reported together, number first; the check does not
    // stop at the first problem, and no line is added.
    clearShown();
    means().tNumeroCH->clear();
    means().tValorCH->setText(QStringLiteral("0"));
    means().cAddCH->click();
    EXPECT_EQ(shown(),
              (QStringList{QStringLiteral("INGRESE UN NUMERO VALIDO"), QStringLiteral("INGRESE UN VALOR VALIDO")}));
    EXPECT_EQ(means().lvDataCh->topLevelItemCount(), 2);
    // Delete takes a line off its total.
    means().lvDataCh->setCurrentItem(means().lvDataCh->topLevelItem(0));
    // The key works on the current line of the list. The total falls from 8,526.20 (775.00 +
    // 7,751.20) to 7,751.20, and the focus goes back to the first field of the cheque tab.
    means().lvDataCh->setFocus();
    QTest::keyClick(means().lvDataCh, Qt::Key_Delete);
    EXPECT_EQ(means().tTotalCH->text(), QStringLiteral("7,751.20"));
    EXPECT_EQ(means().focusWidget(), means().tBancoCH);

    // A deposit converts with the stored rate; without one nothing is added.
    means().tMonedaDP->setCurrentIndex(1);
    means().tNumeroDP->setText(QStringLiteral("8899"));
    means().tValorDP->setText(QStringLiteral("10"));
    clearShown();
    means().AddDeposit();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("NO HAY TASA DE COMPRA PARA ESTA MONEDA, CONSULTAR A CONTABILIDAD")});
    EXPECT_EQ(means().lvDataDP->topLevelItemCount(), 0);
    // The two rates differ so the result shows which one is used: 10 x 7.8 = 78.00 comes from
    // COMPRA, while VENTA would give 79.00. The fields still hold the refused deposit, so adding
    // again is enough.
    exec("INSERT INTO MONEDAS_TASAS(MONEDA_A, COMPRA, VENTA) VALUES('USD', 7.8, 7.9)");
    means().AddDeposit();
    EXPECT_EQ(lines(means().lvDataDP), QStringList{QStringLiteral("BANCO AGRICOLA|USD  |8899|10.00|7.80|78.00")});
    back();
    // The amount box sums the different kinds of means: 7,751.20 of cheques and 78.00 of deposits.
    EXPECT_EQ(w->tValor->text(), QStringLiteral("7,829.20"));

    // Stored as the lists show them: the rate with two decimals. Leaving
    // after the save asks about what is left to apply.
    typeInto(w->tCliente, QStringLiteral("c01"));
    clearShown();
    // Answers are used up in the order they are queued, and the messages appear in the same order,
    // so value(2) below is the third question, the one about leaving.
    Messages::answerNext(Answer::No);   // operate?
    Messages::answerNext(Answer::No);   // another?
    Messages::answerNext(Answer::Yes);  // leave with 7,829.20 to apply?
    w->btActualizar->click();
    EXPECT_EQ(shown().value(2), QStringLiteral("EL ABONO AUN TIENE 7,829.20 POR APLICAR, DESEA SALIR?"));
    EXPECT_FALSE(w->isVisible());
    // The stored TOTAL keeps the result of the full rate while TASA keeps two decimals, so it
    // cannot be recomputed from the row: 7.75 x 1000 is 7750.00, not 7751.20. The deleted cheque
    // A-1 leaves no row, and the deposit row has an empty MONTRAN.
    EXPECT_EQ(stored("AD-7"), (QStringList{QStringLiteral("CH|USD|7.75|1000.00|7751.20|QTZ|BANCO CENTRAL|A-2|0"),
                                           QStringLiteral("DP|USD|7.80|10.00|78.00||BANCO AGRICOLA|8899|0")}));
}

TEST_F(Detailed, TotallingForTheDepositReportsMixedCurrencies)
{
    open("AD", "ABONO DETALLADO");
    // With no means entered the totalling succeeds and leaves an empty currency and a zero total,
    // so an empty payment does not count as a mixed one.
    EXPECT_TRUE(w->Contabilizar());
    EXPECT_TRUE(w->meansTotals().MeansCurrency.isEmpty());
    EXPECT_EQ(w->meansTotals().ConvertedMeansTotal, Money());
    press(Qt::Key_F7);
    // The order of the currencies matters. Read in sequence with the cheque, the lines are USD,
    // QTZ, USD, USD: two changes from one line to the next, matching the two messages expected
    // below.
    cash(1, "7", "10");
    cash(0, "", "30");
    cash(1, "7", "20");
    back();
    press(Qt::Key_F8);
    cheque(1, "7", "C-9", "5");
    back();
    clearShown();
    EXPECT_FALSE(w->Contabilizar());
    EXPECT_EQ(shown(), (QStringList(2, QStringLiteral("No se puede contabilizar pagos de monedas mixtas"))));
    const MeansTotals &t = w->meansTotals();
    EXPECT_EQ(t.MeansCurrency, QStringLiteral("USD"));
    // The totals per kind add the typed amounts whatever their currency, 10 + 30 + 20 = 60. Only
    // the converted total applies the rates: 10 x 7 + 20 x 7 + 30 + 5 x 7 = 275. All of them are
    // filled in even though the call returned false.
    EXPECT_EQ(t.CashMeansTotal, Money(60));
    EXPECT_EQ(t.ChequeMeansTotal, Money(5));
    EXPECT_EQ(t.ConvertedMeansTotal, Money(70 + 140 + 30 + 35));
    // Mixed means choose no account.
    clearShown();
    // Choosing the account runs the same check again, hence the two messages. The window staying
    // enabled shows that no search was opened over it.
    w->ChooseAccount();
    EXPECT_EQ(shown().size(), 2);
    EXPECT_TRUE(w->isEnabled());
}

TEST_F(Detailed, APaymentIsStoredWithItsMeansAndAppliedNetOfProvisions)
{
    exec("INSERT INTO sysIGNORA(CXC_TRANSACCION) VALUES('AD')");
    // The invoice behind charge FC-9 starts with the same 200 open, so a payment applied to the
    // charge can be followed in both tables.
    exec("INSERT INTO MOV01A(MOVID, TRANSACCION, NUMERO, CLIENTE, VALOR, ABONO, SALDO) "
         "VALUES('001-9', '001', 9, 'c01', 200, 0, 200)");
    charge("FC", 9, 200, 0, "001", 9);  // made from invoice 001-9
    charge("ND", 1, 100, 30);           // 30 held by post-dated cheques
    charge("ND", 2, 100, 30);
    open("AD", "ABONO DETALLADO");
    // The deposit controls stay hidden here because this test does not set SiblingClientId; the
    // deposit test sets it to 1 before opening and finds them visible.
    EXPECT_FALSE(w->TasaC->isVisible());
    EXPECT_FALSE(w->Cuenta->isVisible());
    EXPECT_FALSE(w->Label22->isVisible());
    EXPECT_TRUE(w->Check1->isVisible());
    EXPECT_EQ(w->Label14->text(), QStringLiteral("[F7] - Efectivo         [F8] - Cheque"));
    EXPECT_EQ(w->tOperacion->text(), QStringLiteral("16-Mar-2026"));
    EXPECT_TRUE(search::MissingTargets(w.get()).isEmpty());

    // A lower number of the type dated later stops the save, sysIGNORA or not.
    db::Query later(db, QStringLiteral("INSERT INTO CXC_ENC(MOV_ID, CXC_TRANSACCION, NUMERO, CLIENTE, FECHA, TIPO, "
                                       "VALOR, SALDO) VALUES('AD-3', 'AD', 3, 'c01', :f, 'A', 5, 5)"));
    // Number 3 is below the 7 about to be given, and 20 March is after the payment's 16 March.
    // Together the two conditions trigger the refusal.
    later.bind(QStringLiteral(":f"), QDate(2026, 3, 20)).exec();
    typeInto(w->tCliente, QStringLiteral("c01"));
    press(Qt::Key_F7);
    cash(0, "", "100");
    press(Qt::Key_F8);
    cheque(0, "", "55", "50");
    back();
    EXPECT_EQ(w->tValor->text(), QStringLiteral("150.00"));
    clearShown();
    w->btActualizar->click();
    EXPECT_EQ(shown(), QStringList{QStringLiteral(
                           "EXISTE UN CORRELATIVO MENOR CON FECHA MAYOR A LA ACTUAL, REVISE LA FECHA INGRESADA")});
    // The refusal leaves neither the header nor any of its means behind.
    EXPECT_EQ(balances("AD-7"), QStringLiteral("<none>"));
    EXPECT_TRUE(stored("AD-7").isEmpty());
    exec("DELETE FROM CXC_ENC WHERE MOV_ID = 'AD-3'");

    // The same window is saved again without retyping anything, which shows that a refused save
    // keeps the client and the means entered.
    clearShown();
    Messages::answerNext(Answer::Yes);
    w->btActualizar->click();
    EXPECT_EQ(shown(), QStringList{kOperate});
    EXPECT_EQ(w->tNumero->text(), QStringLiteral("8"));  // 7 was spent by the refused save
    EXPECT_EQ(balances("AD-8"), QStringLiteral("0.00|150.00"));
    EXPECT_EQ(stored("AD-8"), (QStringList{QStringLiteral("EF|QTZ|1.00|100.00|100.00|QTZ|||0"),
                                           QStringLiteral("CH|QTZ|1.00|50.00|50.00|QTZ|BANCO CENTRAL|55|0")}));
    // With the deposit block hidden, the save neither registers a deposit nor writes the settings
    // file.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM BANCOS_DEPOSITOS")).toInt(), 0);
    EXPECT_FALSE(QFile::exists(ini));
    // The means went with the payment: the lists and their totals start again.
    EXPECT_EQ(means().lvDataEF->topLevelItemCount(), 0);
    EXPECT_TRUE(means().tTotalEF->text().isEmpty());
    EXPECT_TRUE(means().tTotalCH->text().isEmpty());

    // 40.00 on the charge made from an invoice: the invoice is paid too.
    document(0, "9");
    // The proposed amount is the smaller of what the payment has left and what the document owes:
    // 150.00 against 200.00 gives 150.00.
    EXPECT_EQ(w->tSaldo->text(), QStringLiteral("200.00"));
    EXPECT_EQ(w->tAbono->text(), QStringLiteral("150.00"));
    typeInto(w->tAbono, QStringLiteral("40"));
    add();
    EXPECT_EQ(balances("FC-9"), QStringLiteral("40.00|160.00"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT ABONO FROM MOV01A WHERE MOVID = '001-9'")).toDouble(), 40.0);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT SALDO FROM MOV01A WHERE MOVID = '001-9'")).toDouble(), 160.0);
    // A second payment on the same charge adds to the first instead of replacing it. 40 + 30 are
    // now applied, so 150 - 70 = 80.00 is left.
    document(0, "9");
    typeInto(w->tAbono, QStringLiteral("30"));
    add();
    EXPECT_EQ(w->lSaldo->text(), QStringLiteral("80.00"));

    // Net of provisions: 70.00 shown; 80.00 left offers 70.00, 50.00 left offers 50.00.
    document(1, "1");
    // The charge owes 100 with 30 held, so 70.00 can be paid. With 80.00 left the document is the
    // limit; on ND-2, with 50.00 left, the payment is.
    EXPECT_EQ(w->tSaldo->text(), QStringLiteral("70.00"));
    EXPECT_EQ(w->tAbono->text(), QStringLiteral("70.00"));
    typeInto(w->tAbono, QStringLiteral("30"));
    add();
    EXPECT_EQ(w->lSaldo->text(), QStringLiteral("50.00"));
    document(1, "2");
    EXPECT_EQ(w->tAbono->text(), QStringLiteral("50.00"));
    add();
    // The table keeps the full balance, 100 - 50 = 50, without taking off the 30 held; the net
    // figure exists only in the window. The total applied is 40 + 30 + 30 + 50 = 150.00.
    EXPECT_EQ(balances("ND-2"), QStringLiteral("50.00|50.00"));
    EXPECT_EQ(w->lTotalAbo->text(), QStringLiteral("150.00"));

    db::Query det(db, QStringLiteral("SELECT CXC_TRANSACCION_ABO, ORIGEN_TRANSACCION, ORIGEN_NUMERO FROM CXC_DET "
                                     "ORDER BY IDTABLA"));
    det.exec();
    ASSERT_TRUE(det.next());
    EXPECT_EQ(det.text(1), QStringLiteral("001"));
    EXPECT_EQ(det.integer(2), 9);
    // Steps over the second FC-9 row. The rows come in the order they were applied, so the third
    // is the first ND one.
    det.next();
    ASSERT_TRUE(det.next());
    EXPECT_EQ(det.text(0), QStringLiteral("ND"));
    EXPECT_TRUE(det.isNull(QStringLiteral("ORIGEN_TRANSACCION")));
    EXPECT_TRUE(det.isNull(QStringLiteral("ORIGEN_NUMERO")));

    // "+" right after another type was chosen: the document is looked up first.
    w->tTransaccion->setCurrentIndex(0);
    add();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("INGRESE UN NUMERO VALIDO")});
    // Still the four rows of the earlier additions: the refused one wrote nothing.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM CXC_DET")).toInt(), 4);
}

TEST_F(Detailed, LeavingTheNumberAndClosing)
{
    charge("ND", 1, 100);
    open("AD", "ABONO DETALLADO");
    // No message for 0; a half goes to the even number.
    for (const auto &[typed, shownNumber] : {std::pair{"", "0"}, {"0", "0"}, {"12.5", "12"}, {"13.5", "14"}}) {
        typeInto(w->tNumero, QString::fromLatin1(typed));
        w->tFecha->setFocus();
        EXPECT_EQ(w->tNumero->text(), QString::fromLatin1(shownNumber)) << typed;
    }
    EXPECT_TRUE(shown().isEmpty());

    // Closing with nothing stored asks nothing (the number given is 0).
    typeInto(w->tNumero, QString());
    w->btRegresar->click();
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_FALSE(w->isVisible());

    open("AD", "ABONO DETALLADO");
    storeCash("100", Answer::Yes);
    document(1, "1");
    typeInto(w->tAbono, QStringLiteral("60"));
    add();
    clearShown();
    // Of the 100 stored, 60 went to ND-1, so 40.00 is still unapplied and closing asks first. No
    // keeps the window open, and the next attempt asks again.
    Messages::answerNext(Answer::No);
    w->btRegresar->click();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("EL ABONO AUN TIENE 40.00 POR APLICAR, DESEA SALIR?")});
    EXPECT_EQ(Messages::shown().value(0).title, QStringLiteral("Salir"));
    EXPECT_TRUE(w->isVisible());
    Messages::answerNext(Answer::Yes);
    w->btRegresar->click();
    EXPECT_FALSE(w->isVisible());
}

TEST_F(Detailed, TheDepositIsCheckedBeforeAndRegisteredAfterThePayment)
{
    // Must be set before the entry is opened, since the deposit controls are expected to be
    // visible straight after that.
    ctx().SiblingClientId = 1;
    exec("INSERT INTO BANCOS(CODIGO, BANCO) VALUES('B1', 'BANCO UNO')");
    exec("INSERT INTO BANCOS_CUENTAS(BANCO, CUENTA, MONEDA) VALUES('B1', '100-1', 'QTZ')");
    // The row id of the account. The window identifies the chosen account by this id in the "Tag"
    // property, not by the text in the box.
    const QString account = db.scalar(QStringLiteral("SELECT IDTABLA FROM BANCOS_CUENTAS")).toString();
    // Slip 555 is already on file for this account in state 'I', so using it again must be
    // refused.
    exec("INSERT INTO CXC_DEPOSITOS_ENC(NUMERO, BANCO, CUENTA, MONEDA, BOLETA, ESTADO) "
         "VALUES(1, 'B1', '100-1', 'QTZ', '555', 'I')");
    open("AD", "ABONO DETALLADO");
    EXPECT_TRUE(w->Cuenta->isVisible());
    EXPECT_TRUE(w->TasaC->isVisible());
    EXPECT_FALSE(w->TasaC->isEnabled());
    EXPECT_EQ(w->TasaC->text(), QStringLiteral("1.00"));

    // Returns the first message of one save attempt, or an empty string if there was none.
    const auto save = [this] {
        clearShown();
        w->btActualizar->click();
        return shown().value(0);
    };
    typeInto(w->tCliente, QStringLiteral("c01"));
    press(Qt::Key_F7);
    cash(0, "", "25");
    back();
    // Empty, blank, fractional, non-numeric and negative slips all get the same refusal. The means
    // are entered once, before the loop, because a refused save keeps them.
    for (const char *slip : {"", "   ", "12.5", "abc", "-3"}) {
        w->Boleta->setText(QString::fromLatin1(slip));
        EXPECT_EQ(save(), QStringLiteral("Debe ingresar un numero de boleta")) << slip;
    }
    w->Boleta->setText(QStringLiteral("555"));
    w->Cuenta->setText(QStringLiteral("100-1"));  // typed by hand: no account row
    EXPECT_EQ(save(), QStringLiteral("Debe seleccionar una cuenta para el deposito"));
    // The means empty the account; the slip stays.
    press(Qt::Key_F7);
    back();
    EXPECT_TRUE(w->Cuenta->text().isEmpty());
    EXPECT_EQ(w->Boleta->text(), QStringLiteral("555"));
    // Text and row id are both set this time, as a search would leave them, so the check gets past
    // the account and reaches the slip itself.
    w->Cuenta->setText(QStringLiteral("100-1"));
    w->Cuenta->setProperty("Tag", account);
    EXPECT_TRUE(save().startsWith(QStringLiteral("LA BOLETA 555 YA FUE CERRADA")));
    EXPECT_EQ(Messages::shown().value(0).title, QStringLiteral("Error"));
    // None of the refusals stored a payment. They did not spend a number either: the accepted save
    // below is still AD-7, unlike the refusal over the date in the earlier test, which used one
    // up.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM CXC_ENC")).toInt(), 0);
    EXPECT_FALSE(QFile::exists(ini));

    w->Boleta->setText(QStringLiteral("777"));
    Messages::answerNext(Answer::No);   // operate?
    Messages::answerNext(Answer::Yes);  // another?
    save();
    EXPECT_EQ(balances("AD-7"), QStringLiteral("0.00|25.00"));
    // The registered deposit links the account's row id and the slip to the payment by type and
    // number.
    db::Query reg(db,
                  QStringLiteral("SELECT IDBANCOCUENTA, NUMERO, CXC_TRANSACCION, CXC_NUMERO FROM BANCOS_DEPOSITOS"));
    reg.exec();
    ASSERT_TRUE(reg.next());
    EXPECT_EQ(reg.text(0), account);
    EXPECT_EQ(reg.text(1), QStringLiteral("777"));
    EXPECT_EQ(reg.text(2), QStringLiteral("AD"));
    EXPECT_EQ(reg.integer(3), 7);
    // The account id, its text and the slip are remembered in the CC section once the payment is
    // accepted; after the refusals above the file did not exist yet.
    EXPECT_EQ(ReadIni(ini, QStringLiteral("CC"), QStringLiteral("Tag"), {}), account);
    EXPECT_EQ(ReadIni(ini, QStringLiteral("CC"), QStringLiteral("TEXT"), {}), QStringLiteral("100-1"));
    EXPECT_EQ(ReadIni(ini, QStringLiteral("CC"), QStringLiteral("num"), {}), QStringLiteral("777"));
    // The next payment starts with the same account and slip.
    EXPECT_TRUE(w->tCliente->text().isEmpty());
    EXPECT_EQ(w->Cuenta->text(), QStringLiteral("100-1"));
    EXPECT_EQ(w->Cuenta->property("Tag").toString(), account);
    EXPECT_EQ(w->Boleta->text(), QStringLiteral("777"));
}

TEST_F(Detailed, FromTheMenuADetailedPaymentIsStoredAndApplied)
{
    // The windows are registered before the menu entry runs, since the test reaches them through
    // the menu and looks them up by name. `w` stays empty here, so the helpers that work on it
    // cannot be used, and the steps are written out on `pay`.
    RegisterReceivableWindows();
    charge("ND", 1, 100);
    ctx().SessionUserCode = core::MakerLoginCode().toLower();
    core::frmMenu &menu = core::MainMenuWindow();
    menu.show();
    menu.runEntry(QStringLiteral("mnCxc(0)"));
    auto *select = core::Window<frmCXC_MovSelect>(QStringLiteral("frmCXC_MovSelect"));
    ASSERT_TRUE(select && select->isVisible());
    select->lvData->setCurrentItem(select->lvData->findItems(QStringLiteral("AD"), Qt::MatchExactly).value(0));
    QTest::keyClick(select->lvData, Qt::Key_Return);
    auto *pay = core::Window<frmCXC_Abo02>(QStringLiteral("frmCXC_Abo02"));
    ASSERT_TRUE(pay && pay->isVisible());
    pay->activateWindow();
    // Leaving a field triggers its lookup, and Qt moves the keyboard focus only within an active
    // window, so the test waits for activation before typing.
    ASSERT_TRUE(tv::test::waitActive(pay));
    typeInto(pay->tCliente, QStringLiteral("c01"));
    pay->tValor->setFocus();
    QTest::keyClick(pay->tValor, Qt::Key_F7);
    // Currency and rate are left at their defaults; the stored row below shows QTZ at 1.00.
    pay->means()->tValorEF->setText(QStringLiteral("60"));
    pay->means()->cAddEF->click();
    QTest::keyClick(pay->means()->tValorEF, Qt::Key_Escape);
    clearShown();
    Messages::answerNext(Answer::Yes);
    pay->btActualizar->click();
    pay->tTransaccion->setCurrentIndex(1);
    typeInto(pay->tNumeroAbono, QStringLiteral("1"));
    pay->tAbono->setFocus();
    // The amount is not typed: the proposal is the smaller of 60 left and 100 owed, so the whole
    // payment goes to ND-1.
    pay->cAdd->click();
    EXPECT_EQ(balances("ND-1"), QStringLiteral("60.00|40.00"));
    EXPECT_EQ(balances("AD-7"), QStringLiteral("60.00|0.00"));
    EXPECT_EQ(stored("AD-7"), QStringList{QStringLiteral("EF|QTZ|1.00|60.00|60.00|QTZ|||0")});
    // Nothing is left to apply, so closing asks nothing and no answer is queued. Control goes back
    // to the list of types, and closing that leads back to the menu.
    pay->btRegresar->click();
    EXPECT_TRUE(select->isVisible());
    select->close();
    EXPECT_TRUE(menu.isVisible());
    menu.hide();
}

TEST_F(Detailed, TheReversalWindowConfirmsAndReportsTheProceduresAnswer)
{
    allow("AD", "ana");
    charge("ND", 1, 100);
    open("AD", "ABONO DETALLADO");
    storeCash("100", Answer::Yes);
    document(1, "1");
    // Applies the full 100 proposed by the lookup. The payment then has no balance, so the window
    // closes below without a question.
    add();
    ASSERT_EQ(balances("ND-1"), QStringLiteral("100.00|0.00"));
    w->btRegresar->click();

    frmCXC_Reversiones r;
    r.show();
    r.activateWindow();
    ASSERT_TRUE(tv::test::waitActive(&r));
    EXPECT_EQ(r.windowTitle(), QStringLiteral("Reversion de Movimientos"));
    EXPECT_TRUE(r.CCTran->currentText().isEmpty());
    // A valid number is typed first, so the message that follows can only come from the missing
    // transaction.
    typeInto(r.tNumero, QStringLiteral("7"));
    clearShown();
    r.btAnular->click();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("Debe seleccionar una transaccion")});

    const int ad = r.CCTran->findText(QStringLiteral("AD - ABONO DETALLADO"));
    ASSERT_GE(ad, 0);
    r.CCTran->setCurrentIndex(ad);
    // Setting the index from code does not emit activated(), which Qt sends only when the user
    // picks an entry, so the test emits it to run whatever depends on the user's choice.
    Q_EMIT r.CCTran->activated(ad);
    // A fraction is refused here, whereas the number box of the payment entry rounds it.
    for (const char *bad : {"", "0", "1.5"}) {
        typeInto(r.tNumero, QString::fromLatin1(bad));
        clearShown();
        r.btAnular->click();
        EXPECT_EQ(shown(), QStringList{QStringLiteral("Debe ingresar un numero valido")}) << bad;
    }
    typeInto(r.tNumero, QStringLiteral("7"));
    clearShown();
    Messages::answerNext(Answer::No);
    r.btAnular->click();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("ESTA OPERACION NO TIENE REVERSION, DESEA REVERTIR EL MOVIMIENTO?")});
    EXPECT_EQ(balances("AD-7"), QStringLiteral("100.00|0.00"));

    clearShown();
    Messages::answerNext(Answer::Yes);
    QTest::keyClick(r.tNumero, Qt::Key_Return);  // Enter acts as "Anular"
    EXPECT_EQ(shown().value(1), QStringLiteral("Movimiento Eliminado/Anulado"));
    // The reversal gives the charge its 100 back and deletes the means, but the payment's header
    // stays with both amounts at zero. That remaining row is what lets the second attempt answer
    // that the document is already annulled.
    EXPECT_EQ(balances("ND-1"), QStringLiteral("0.00|100.00"));
    EXPECT_EQ(balances("AD-7"), QStringLiteral("0.00|0.00"));
    EXPECT_TRUE(stored("AD-7").isEmpty());

    clearShown();
    Messages::answerNext(Answer::Yes);
    r.btAnular->click();
    // The confirmation is asked again before the procedure refuses, so its answer is the second
    // message, not the first.
    EXPECT_EQ(shown().value(1), QStringLiteral("EL DOCUMENTO YA ESTA ANULADO"));
    EXPECT_EQ(Messages::shown().value(1).title, QStringLiteral("Error"));
}

TEST_F(Detailed, TheDocumentAndAccountSearchesLandInTheirBoxes)
{
    charge("ND", 4, 100, 30);
    open("AD", "ABONO DETALLADO");
    storeCash("100", Answer::Yes);
    // F1 in the number to pay: the client's open documents in the type's currency.
    w->tNumeroAbono->setFocus();
    QTest::keyClick(w->tNumeroAbono, Qt::Key_F1);
    EXPECT_EQ(ctx().SearchKind, 63);
    EXPECT_FALSE(w->isEnabled());
    search::frmBusquedas *dlg = search::frmBusquedas::instance();
    // The search finishes later than the key press, so the test waits before reading rows. Only
    // ND-4 is expected: the payment just stored also has an open balance for this client but is
    // not offered.
    ASSERT_TRUE(tv::test::waitFor([dlg] { return dlg->hasSearched(); }));
    ASSERT_EQ(dlg->result().rowCount(), 1);
    dlg->pick();
    // Picking the row sets type and number and also runs the lookup; the balance filling in is the
    // sign that it has finished.
    ASSERT_TRUE(tv::test::waitFor([this] { return !w->tSaldo->text().isEmpty(); }));
    EXPECT_EQ(w->tTransaccion->currentText(), QStringLiteral("ND    - NOTA DE DEBITO"));
    EXPECT_EQ(w->tNumeroAbono->text(), QStringLiteral("4"));
    EXPECT_EQ(w->tSaldo->text(), QStringLiteral("70.00"));

    // A double-click in the account: the company's accounts; the pick carries its row id.
    exec("INSERT INTO BANCOS_CUENTAS(BANCO, CUENTA, MONEDA) VALUES('B1', '100-1', 'QTZ')");
    ctx().SiblingClientId = 1;
    open("AD", "ABONO DETALLADO");
    QTest::mouseDClick(w->Cuenta, Qt::LeftButton);
    EXPECT_EQ(ctx().SearchKind, 81);
    ASSERT_TRUE(tv::test::waitFor([dlg] { return dlg->hasSearched(); }));
    dlg->pick();
    EXPECT_EQ(w->Cuenta->text(), QStringLiteral("100-1"));
    // The pick must set the row id along with the text, because a save with the text alone is
    // refused for having no account.
    EXPECT_EQ(w->Cuenta->property("Tag").toString(),
              db.scalar(QStringLiteral("SELECT IDTABLA FROM BANCOS_CUENTAS")).toString());
    EXPECT_TRUE(w->isEnabled());
}

namespace {
const QString kSlipRecorded = QStringLiteral("Ya existe una boleta de depostito con este numero en esta cuenta");

/// Payment AD 15 of 14 March with cash 500 and a cheque of 250, its means
/// totalled, a ledger whose chart knows the bank accounts B01 and B02.
class Deposit : public Detailed {
protected:
    void SetUp() override
    {
        // The base setup creates type AD and the bank tables' surroundings that the statements
        // below build on, so it has to run first.
        Detailed::SetUp();
        folder = ledgerFolder();
        exec("UPDATE CXC_TRANSACCIONES SET CUENTA = '1105', SERIE = 'A' WHERE CODIGO = 'AD'");
        exec("INSERT INTO BANCOS_CUENTAS(BANCO, CUENTA, MONEDA, CODIGO_BCT) VALUES('BI', '100-1', 'QTZ', 'B01')");
        exec("INSERT INTO BANCOS_CUENTAS(BANCO, CUENTA, MONEDA, CODIGO_BCT) VALUES('BI', '100-2', 'QTZ', 'B02')");
        // The chart rows added below cover B01 and B02 but not B03, which makes 100-3 the account
        // whose deposit must fail in the external ledger.
        exec("INSERT INTO BANCOS_CUENTAS(BANCO, CUENTA, MONEDA, CODIGO_BCT) VALUES('BI', '100-3', 'QTZ', 'B03')");
        dbf::Table chart = ledgerTable(folder, "bcatalogocuentas");
        chart.append({{QStringLiteral("CODIGO_BCT"), QStringLiteral("B01")},
                      {QStringLiteral("CODCUE_BCT"), QStringLiteral("1102")}});
        chart.append({{QStringLiteral("CODIGO_BCT"), QStringLiteral("B02")},
                      {QStringLiteral("CODCUE_BCT"), QStringLiteral("1103")}});
        open("AD", "ABONO DETALLADO");
        press(Qt::Key_F7);
        cash(0, "", "500");
        back();
        press(Qt::Key_F8);
        cheque(0, "", "CH-1", "250");
        back();
        // Depositar() works with the totals this call computes, so it follows the last change to
        // the means. Both lines are in QTZ, so it succeeds.
        EXPECT_TRUE(w->Contabilizar());
        w->tNumero->setText(QStringLiteral("15"));
        // Different from the operation date of 16 March, so the expected rows can tell the
        // payment's date from the moment of recording.
        w->tFecha->setDate(QDate(2026, 3, 14));
        w->tNotas->setText(QStringLiteral("PAGO"));
        choose("100-1", "123");
        clearShown();
    }
    /// The account (its row id in the tag) and the slip of the deposit block.
    void choose(const char *account, const char *slip)
    {
        db::Query q(db, QStringLiteral("SELECT IDTABLA FROM BANCOS_CUENTAS WHERE CUENTA = :c"));
        q.bind(QStringLiteral(":c"), account).exec();
        // An account that is not found, such as "", leaves an empty id, which is how a test sets
        // up "no account chosen". The id is read now, so deleting the row afterwards leaves the
        // window with an id that no longer matches anything.
        w->Cuenta->setProperty("Tag", q.next() ? q.text(QStringLiteral("IDTABLA")) : QString());
        w->Cuenta->setText(QString::fromLatin1(account));
        w->Boleta->setText(QString::fromLatin1(slip));
    }
    // The number the next deposit will get: 1 before the first one and 2 after it.
    int depoCounter()
    {
        return db.scalar(QStringLiteral("SELECT CORRELATIVO FROM CORRELATIVOS WHERE TIPO = 'DEPO'")).toInt();
    }
    QStringList slips()
    {
        db::Query q(db, QStringLiteral("SELECT * FROM CXC_DEPOSITOS_ENC ORDER BY NUMERO"));
        q.exec();
        QStringList out;
        while (q.next()) {
            QStringList cells{q.text(QStringLiteral("NUMERO")),
                              q.text(QStringLiteral("BANCO")),
                              q.text(QStringLiteral("CUENTA")),
                              q.text(QStringLiteral("BOLETA")),
                              q.date(QStringLiteral("FECHA")).toString(Qt::ISODate),
                              q.dateTime(QStringLiteral("FECHA_OP")).toString(Qt::ISODate),
                              q.text(QStringLiteral("USUARIO")),
                              q.text(QStringLiteral("ESTADO")),
                              q.text(QStringLiteral("MONEDA"))};
            // First the three amounts on the bank's side, then the three of the transaction, each
            // as cash, cheque and total; for the fixture's payment both groups read 500.00, 250.00
            // and 750.00.
            for (const char *c : {"EFEBCO", "CHEBCO", "TOTALBCO", "EFETRAN", "CHETRAN", "TOTALTRAN"})
                cells << q.money(QString::fromLatin1(c)).toString(2);
            out << cells.join(u'|');
        }
        return out;
    }
    QStringList bankRows()
    {
        return ledgerRows(folder, "BTransacciones",
                          {QStringLiteral("sistema_btr"), QStringLiteral("tipotr_btr"), QStringLiteral("codcuen_btr"),
                           QStringLiteral("numdoc_btr"), QStringLiteral("fecha_btr"), QStringLiteral("monto_btr"),
                           QStringLiteral("tasacam_btr"), QStringLiteral("nombre_btr"), QStringLiteral("grupol_btr"),
                           QStringLiteral("quiengrabo"), QStringLiteral("horagrabado")});
    }
    QStringList journal()
    {
        return ledgerRows(folder, "CoDetallePolizasContables",
                          {QStringLiteral("sistema_dpc"), QStringLiteral("modulo_dpc"), QStringLiteral("numpol_dpc"),
                           QStringLiteral("fecha_dpc"), QStringLiteral("codcue_dpc"), QStringLiteral("monto_dpc"),
                           QStringLiteral("grupol_dpc")});
    }
    QStringList explanations() { return ledgerExplanations(folder); }
    QString folder;
};
}  // namespace

TEST_F(Deposit, DepositarRecordsThePrintedSlipAndBooksItOutside)
{
    EXPECT_TRUE(w->Depositar());
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'\n').toStdString();
    EXPECT_EQ(means().PaymentDepositNumber, 1);
    EXPECT_EQ(
        slips(),
        QStringList{QStringLiteral(
            "1|BI|100-1|123|2026-03-14|2026-03-16T10:30:00|ana|I|QTZ|500.00|250.00|750.00|500.00|250.00|750.00")});
    // The voucher number is the bank's code followed by the slip padded with zeros to 11 digits:
    // B01 and 123 give B01 + 00000000123. That width is also the limit beyond which a slip is
    // refused.
    const QString v = QStringLiteral("B0100000000123");
    EXPECT_EQ(bankRows(),
              QStringList{QStringLiteral("B|1|B01|00000000123|2026-03-14|750|1|DEPOSITO|001|SYSTEMCXC|2026-03-16")});
    // The entry balances: 750 on the bank's account 1102 from the chart and -750 on 1105, the
    // account of type AD.
    EXPECT_EQ(journal(),
              (QStringList{u"B|1|" + v + u"|2026-03-14|1102|750|001", u"B|1|" + v + u"|2026-03-14|1105|-750|001"}));
    EXPECT_EQ(explanations(), QStringList{u"B|1|" + v + u"|PAGO  TRANSACCION: AD, A-15"});

    // The same slip on the same account: refused before a number is drawn.
    EXPECT_FALSE(w->Depositar());
    EXPECT_EQ(shown(), QStringList{kSlipRecorded});
    // The first deposit moved the counter from 1 to 2. The refused repeat leaves it there, and the
    // dialog keeps the number of the deposit that succeeded.
    EXPECT_EQ(depoCounter(), 2);
    EXPECT_EQ(means().PaymentDepositNumber, 1);
    EXPECT_EQ(slips().size(), 1);
    EXPECT_EQ(journal().size(), 2);

    // On another account of the same bank it passes; a type without series
    // leaves the comma and blank before the number.
    exec("UPDATE CXC_TRANSACCIONES SET SERIE = NULL WHERE CODIGO = 'AD'");
    choose("100-2", "123");
    clearShown();
    EXPECT_TRUE(w->Depositar());
    EXPECT_EQ(means().PaymentDepositNumber, 2);
    EXPECT_EQ(explanations().value(1), QStringLiteral("B|1|B0200000000123|PAGO  TRANSACCION: AD, -15"));
}

TEST_F(Deposit, DepositarRefusesBeforeAnythingIsWrittenAndWritesAllOrNothing)
{
    struct Case {
        const char *why;
        const char *account;
        const char *slip;
        std::function<void()> make;  // breaks something before the deposit
        QString message;             // shown; empty: the error box
    };
    // The cases run from checks made before any writing to failures inside the external ledger.
    // The last one is the strictest: its 300 characters fail only when the header is already
    // written, so it shows that earlier writes are undone too.
    const Case cases[] = {
        {"no slip", "100-1", " ", [] {}, QStringLiteral("Debe ingresar un numero de boleta")},
        {"no account chosen", "", "123", [] {}, QStringLiteral("Debe seleccionar una cuenta para el deposito")},
        {"the account's row is gone", "100-1", "123",
         [&] { exec("DELETE FROM BANCOS_CUENTAS WHERE CUENTA = '100-1'"); },
         QStringLiteral("Debe seleccionar una cuenta para el deposito")},
        {"a slip of 12 characters", "100-1", "123456789012", [] {},
         QStringLiteral("El numero de boleta no puede tener mas de 11 caracteres")},
        {"a type without ledger account", "100-1", "123",
         [&] { exec("UPDATE CXC_TRANSACCIONES SET CUENTA = '' WHERE CODIGO = 'AD'"); },
         QStringLiteral("La transaccion no tiene cuentas contables")},
        {"an account the external chart lacks", "100-3", "123", [] {}, {}},
        {"a row the external explanation cannot take, after the header is written",
         "100-1",
         "123",
         [&] { w->tNotas->setText(QString(300, u'x')); },
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        choose(c.account, c.slip);
        // Runs after choose(), because the case of the deleted account needs its id to be in the
        // window before the row disappears.
        c.make();
        clearShown();
        EXPECT_FALSE(w->Depositar());
        // Where no message is given, the text comes from the failing operation itself, so only the
        // number of boxes is checked.
        if (c.message.isEmpty()) EXPECT_EQ(shown().size(), 1);
        else EXPECT_EQ(shown(), QStringList{c.message});
        EXPECT_TRUE(slips().isEmpty());
        // The deposit number is part of what is undone: even the late failure leaves the counter
        // at 1.
        EXPECT_EQ(depoCounter(), 1);
        EXPECT_EQ(means().PaymentDepositNumber, 0);
        EXPECT_TRUE(bankRows().isEmpty());
        EXPECT_TRUE(journal().isEmpty());
        EXPECT_TRUE(explanations().isEmpty());
        // What the case broke is put back.
        exec("UPDATE CXC_TRANSACCIONES SET CUENTA = '1105' WHERE CODIGO = 'AD'");
        // Only one case deletes the account, so the insert is conditional; otherwise the others
        // would end up with a duplicate. The new row may have another id, which is why choose()
        // looks it up again each time.
        if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM BANCOS_CUENTAS WHERE CUENTA = '100-1'")).toInt() == 0)
            exec("INSERT INTO BANCOS_CUENTAS(BANCO, CUENTA, MONEDA, CODIGO_BCT) VALUES('BI', '100-1', 'QTZ', 'B01')");
        w->tNotas->setText(QStringLiteral("PAGO"));
    }
    // Once nothing is broken the slip is recorded.
    choose("100-1", "123");
    // Proves that the refusals came from the broken conditions and left nothing behind that blocks
    // a later deposit with the same account and slip.
    EXPECT_TRUE(w->Depositar());
    EXPECT_EQ(slips().size(), 1);
}
