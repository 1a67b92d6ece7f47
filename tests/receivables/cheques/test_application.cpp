// Applying due post-dated cheques: the window's grid, ticks and checks, and
// the run that turns each ticked cheque into a receipt.
#include "core/workcontext.h"
#include "platform/ui/datepicker.h"
#include "receivables/cheques/post2_window.h"
#include "search/frmbusquedas.h"
#include "tests/receivables/cheques/fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace tv;
using namespace tv::cheques;
using namespace Qt::StringLiterals;
using tv::core::ctx;
using C = tv::cheques::frmCXC_ChequesPost2;

namespace {

// Each test seeds cheques and documents through the base fixture, opens the window with open(),
// fills rows with tick() and runs them with btActualizar. Results are then read in three places:
// the messages in shown(), the rows left in the grid, and the tables. The member account holds the
// value the account box carries in its tag while a test works in quetzales.
class Application : public test::ChequeTest {
protected:
    void SetUp() override
    {
        ChequeTest::SetUp();
        account = applying();
    }
    frmCXC_ChequesPost2 *open()
    {
        // The day is set before Buscar() because the search reads it; 31 March lets cheques due on
        // 16 or 20 March into the grid. The account is then set as text plus tag, and the messages
        // of opening are dropped. Without clearShown() a test that seeds no cheque would start
        // with the notice of an empty search.
        auto *w = window<frmCXC_ChequesPost2>("frmCXC_ChequesPost2");
        w->show();
        w->tFecha->setDate(QDate(2026, 3, 31));
        w->Buscar();
        w->Cuenta->setText(u"001-1"_s);
        w->Cuenta->setProperty(search::TagProperty, account);
        clearShown();
        return w;
    }
    /// Ticks the grid row of cheque `numero` and types its receipt, slip and date.
    static void tick(frmCXC_ChequesPost2 *w, int numero, const char *recibo, const char *boleta,
                     const char *fecha = "20-03-2026")
    {
        // The row is found by cheque number and not by position, since applied rows leave the grid
        // and the others move up.
        for (int r = 0; r < w->vsData->rowCount(); ++r) {
            if (w->vsData->item(r, C::Numero)->text() != QString::number(numero)) continue;
            // These writes set off the grid's own checks. A slip already closed for the tagged
            // account is emptied at once, and a date that can't exist becomes blank, so a cell may
            // hold something else than what was passed in.
            w->vsData->item(r, C::Recibo)->setText(QString::fromLatin1(recibo));
            w->vsData->item(r, C::Boleta)->setText(QString::fromLatin1(boleta));
            w->vsData->item(r, C::FechaRec)->setText(QString::fromLatin1(fecha));
            w->vsData->item(r, C::Operar)->setCheckState(Qt::Checked);
            return;
        }
        // This marks the test as failed but does not stop it, so later expectations still report.
        ADD_FAILURE() << "no row for cheque " << numero;
    }
    static QStringList rows(frmCXC_ChequesPost2 *w)
    {
        QStringList out;
        for (int r = 0; r < w->vsData->rowCount(); ++r) out << w->vsData->item(r, C::Numero)->text();
        return out;
    }
    QString account;
};

// A cheque of 1,000.00 with provisions of 600.00 on FC-1 and 300.00 on FC-2 becomes receipt RP-15.
// The documents are credited 900.00 together, and the remaining 100.00 stays as the balance of the
// receipt.
TEST_F(Application, TheWorkedExample)
{
    charge("FC", 1, "900");
    charge("FC", 2, "300");
    cheque(1, "1000");
    provision(1, "FC", 1, "600");
    provision(1, "FC", 2, "300");
    auto *w = open();
    ASSERT_EQ(rows(w), QStringList{u"1"_s});
    EXPECT_EQ(w->lTran->text(), u"RP"_s);
    // In quetzales the rate is fixed at 1.00 and its box is closed to typing.
    EXPECT_EQ(w->TasaC->text(), u"1.00"_s);
    EXPECT_FALSE(w->TasaC->isEnabled());
    tick(w, 1, "15", "4711");
    w->btActualizar->click();
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    EXPECT_TRUE(rows(w).isEmpty());

    // Each provision becomes one detail line of the receipt, tied to its document through
    // NUMERO_ABO.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CXC_DET WHERE MOV_ID = 'RP-15'"_s), 2);
    EXPECT_EQ(money(u"SELECT VALOR FROM CXC_DET WHERE NUMERO_ABO = 1"_s), u"600.00"_s);
    EXPECT_EQ(money(u"SELECT VALOR FROM CXC_DET WHERE NUMERO_ABO = 2"_s), u"300.00"_s);
    // FC-1 goes from 900.00 to 900.00 - 600.00 = 300.00. The provisioned amount moves from
    // POSTFE_VAL to ABONO, so the mirror drops to zero; left standing, it would count the same
    // money twice.
    EXPECT_EQ(money(u"SELECT ABONO FROM CXC_ENC WHERE MOV_ID = 'FC-1'"_s), u"600.00"_s);
    EXPECT_EQ(money(u"SELECT SALDO FROM CXC_ENC WHERE MOV_ID = 'FC-1'"_s), u"300.00"_s);
    EXPECT_EQ(money(u"SELECT POSTFE_VAL FROM CXC_ENC WHERE MOV_ID = 'FC-1'"_s), u"0.00"_s);
    EXPECT_EQ(money(u"SELECT ABONO FROM CXC_ENC WHERE MOV_ID = 'FC-2'"_s), u"300.00"_s);
    EXPECT_EQ(money(u"SELECT SALDO FROM CXC_ENC WHERE MOV_ID = 'FC-2'"_s), u"0.00"_s);
    db::Query pago(db, u"SELECT * FROM CXC_PAGOS"_s);
    pago.exec();
    ASSERT_TRUE(pago.next());
    EXPECT_EQ(pago.text(u"TIPO_PAGO"_s), u"CH"_s);
    EXPECT_EQ(pago.text(u"MOV_ID"_s), u"RP-15"_s);
    // The payment keeps the number of the cheque as its outside reference. TOTAL is VALOR times
    // TASA, here 1,000.00 x 1.00.
    EXPECT_EQ(pago.text(u"NUMERO_EX"_s), u"CH-1"_s);
    EXPECT_EQ(pago.money(u"TASA"_s).toString(2), u"1.00"_s);
    EXPECT_EQ(pago.money(u"VALOR"_s).toString(2), u"1000.00"_s);
    EXPECT_EQ(pago.money(u"TOTAL"_s).toString(2), u"1000.00"_s);
    EXPECT_FALSE(pago.next());
    db::Query rec(db, u"SELECT * FROM CXC_ENC WHERE MOV_ID = 'RP-15'"_s);
    rec.exec();
    ASSERT_TRUE(rec.next());
    EXPECT_EQ(rec.text(u"TIPO"_s), u"A"_s);
    EXPECT_EQ(rec.text(u"CLIENTE"_s), u"c01"_s);
    // The receipt takes the day typed in the row, not the 31 March used for the search.
    EXPECT_EQ(rec.date(u"FECHA"_s), QDate(2026, 3, 20));
    EXPECT_EQ(rec.money(u"VALOR"_s).toString(2), u"1000.00"_s);
    // ABONO is the sum of the provisions, 600.00 + 300.00, and SALDO is what the cheque leaves
    // over, 1,000.00 - 900.00.
    EXPECT_EQ(rec.money(u"ABONO"_s).toString(2), u"900.00"_s);
    EXPECT_EQ(rec.money(u"SALDO"_s).toString(2), u"100.00"_s);
    EXPECT_EQ(rec.text(u"USUARIO"_s), u"ana"_s);
    EXPECT_EQ(db.scalar(u"SELECT ESTADO FROM CXC_CHEQUESPOST_ENC WHERE NUMERO = 1"_s).toString(), u"D"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CXC_CHEQUESPOST_DET"_s), 2);  // provisions stay
    EXPECT_EQ(db.scalar(u"SELECT NUMERO FROM BANCOS_DEPOSITOS WHERE CXC_TRANSACCION = 'RP' AND CXC_NUMERO = 15"_s)
                  .toString(),
              u"4711"_s);
}

// Each ticked row is checked by itself, from the top down. A refused row gives one message and the
// run goes on, so cheque 4 is applied between the refusals of 3 and 5.
TEST_F(Application, RowsThatFailTheirChecksStayWhileTheOthersAreApplied)
{
    cheque(1, "100");
    cheque(2, "200");
    cheque(3, "300");
    cheque(4, "400");
    cheque(5, "500");
    // Receipt 5 exists; receipt 9 of RP is dated after 20-03-2026.
    exec("INSERT INTO CXC_ENC(MOV_ID, CXC_TRANSACCION, NUMERO, CLIENTE, FECHA, TIPO, VALOR, ABONO, SALDO) "
         "VALUES('RP-5', 'RP', 5, 'c02', '2026-03-01', 'A', 1, 0, 1)");
    exec("INSERT INTO CXC_ENC(MOV_ID, CXC_TRANSACCION, NUMERO, CLIENTE, FECHA, TIPO, VALOR, ABONO, SALDO) "
         "VALUES('RP-9', 'RP', 9, 'c02', '2026-03-21 08:00:00', 'A', 1, 0, 1)");
    auto *w = open();
    tick(w, 1, "5", "10");                  // number in use
    tick(w, 2, "6", "");                    // no slip
    tick(w, 3, "7", "11", "");              // no date
    tick(w, 4, "8", "12");                  // a lower number dated later exists? no: 9 is higher
    tick(w, 5, "8.5", "13", "19-03-2026");  // 8.5 rounds to 8, already taken by row 4 by then
    w->btActualizar->click();
    // Four messages in grid order, for cheques 1, 2, 3 and 5. Cheque 4 passes without one.
    EXPECT_EQ(shown(),
              (QStringList{u"Ya existe un registro con este numero de movimiento, esta linea no se operara"_s,
                           u"Error, debe ingresar un numero de boleta de deposito, esta linea no se operara"_s,
                           u"Error, debe ingresar una fecha valida, esta linea no se operara"_s,
                           u"Ya existe un registro con este numero de movimiento, esta linea no se operara"_s}));
    EXPECT_EQ(rows(w), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"5"_s}));
    // Refused rows keep their tick, so they can be corrected and run again without being picked
    // anew.
    for (int r = 0; r < w->vsData->rowCount(); ++r) EXPECT_EQ(w->vsData->item(r, C::Operar)->checkState(), Qt::Checked);
    // The two seeded receipts, RP-5 and RP-9, plus the new RP-8.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CXC_ENC WHERE CXC_TRANSACCION = 'RP'"_s), 3);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CXC_CHEQUESPOST_ENC WHERE ESTADO = 'D'"_s), 1);

    // A higher number than a receipt dated after its day.
    clearShown();
    // Row 0 is cheque 1, which still has its slip and its date of 20 March. Number 10 is free but
    // follows receipt 9 of 21 March, and numbers must not run against dates. The other rows are
    // unticked so that they add no messages.
    w->vsData->item(0, C::Recibo)->setText(u"10"_s);
    w->vsData->item(1, C::Operar)->setCheckState(Qt::Unchecked);
    w->vsData->item(2, C::Operar)->setCheckState(Qt::Unchecked);
    w->vsData->item(3, C::Operar)->setCheckState(Qt::Unchecked);
    w->btActualizar->click();
    EXPECT_EQ(shown(), QStringList{u"Existen registros con fecha mayor a esta, esta linea no se operara"_s});
}

TEST_F(Application, NoProvisionsTheSixteenBitReceiptAndTheRate)
{
    cheque(1, "100", "P", "USD");
    cheque(2, "250", "P", "USD");
    cheque(3, "300", "P", "USD");
    auto *w = open();
    // Changing the currency empties both the text and the tag of the account, since an account
    // belongs to one currency, and switches the applying transaction from RP to RD. The grid needs
    // a new search afterwards.
    w->tMoneda->setCurrentIndex(1);  // USD: the account empties, the rate is typed
    EXPECT_TRUE(w->Cuenta->text().isEmpty());
    EXPECT_TRUE(w->Cuenta->property(search::TagProperty).toString().isEmpty());
    EXPECT_EQ(w->lTran->text(), u"RD"_s);
    w->Buscar();
    ASSERT_EQ(rows(w), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    // 32767 is the highest value of a signed 16-bit integer, so cheque 1 is still applied and
    // 32768 on cheque 2 overflows.
    tick(w, 1, "32767", "1");
    tick(w, 2, "32768", "2");
    tick(w, 3, "3", "3");
    EXPECT_EQ(w->TasaC->text(), u"1.00"_s);  // kept, now open to typing
    EXPECT_TRUE(w->TasaC->isEnabled());
    w->TasaC->clear();
    clearShown();
    // Preconditions, in order.
    w->btActualizar->click();
    // Rate and account are both missing here, yet one message appears: the rate is checked first
    // and ends the run.
    EXPECT_EQ(shown(), QStringList{u"Debe ingresar una tasa de cambio"_s});
    w->TasaC->setText(u"7.5"_s);
    clearShown();
    w->btActualizar->click();
    EXPECT_EQ(shown(), QStringList{u"Debe seleccionar una cuenta para depositar"_s});
    // The tag alone satisfies the check; the visible text of the account is still empty.
    w->Cuenta->setProperty(search::TagProperty,
                           db.scalar(u"SELECT IDTABLA FROM BANCOS_CUENTAS WHERE CUENTA = '002-2'"_s).toString());
    clearShown();
    w->btActualizar->click();
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].startsWith(u"Desbordamiento"_s));
    // Unlike a failed row check, the overflow stops the whole run. Cheque 1 stays applied, and
    // cheque 3 is not reached although its number 3 would fit.
    EXPECT_EQ(rows(w), (QStringList{u"2"_s, u"3"_s}));  // the run ended at 32768
    db::Query rec(db, u"SELECT ABONO, SALDO FROM CXC_ENC WHERE MOV_ID = 'RD-32767'"_s);
    rec.exec();
    ASSERT_TRUE(rec.next());
    // Without provisions nothing is credited, so the full 100.00 remains as balance and no detail
    // line is written.
    EXPECT_EQ(rec.money(u"ABONO"_s).toString(2), u"0.00"_s);
    EXPECT_EQ(rec.money(u"SALDO"_s).toString(2), u"100.00"_s);
    EXPECT_FALSE(rec.next());  // one receipt, read through before the next write
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CXC_DET"_s), 0);
    // 100.00 dollars at the typed rate of 7.5 give a TOTAL of 750.00.
    EXPECT_EQ(money(u"SELECT TOTAL FROM CXC_PAGOS WHERE NUMERO = 32767"_s), u"750.00"_s);
    EXPECT_EQ(money(u"SELECT TASA FROM CXC_PAGOS WHERE NUMERO = 32767"_s), u"7.50"_s);

    // Without an applying transaction nothing runs.
    exec("UPDATE MONEDAS SET CH_POSTFECHADOS = NULL WHERE CODIGO = 'USD'");
    // The index goes to 0 and back because a combo box signals only a real change, and the window
    // must read the changed currency again. That also empties the account, so the tag is set once
    // more to keep a missing account from being the reason for the refusal.
    w->tMoneda->setCurrentIndex(0);
    w->tMoneda->setCurrentIndex(1);
    w->Cuenta->setProperty(search::TagProperty, account);
    clearShown();
    w->btActualizar->click();
    EXPECT_EQ(shown(), QStringList{u"No se ha parametrizado el modulo, consulte al amdinistrdor"_s});
}

TEST_F(Application, TicksMakeTheTotalAndBadDatesAreEmptied)
{
    cheque(1, "1000");
    cheque(2, "250.50");
    auto *w = open();
    w->vsData->item(0, C::Operar)->setCheckState(Qt::Checked);
    w->vsData->item(1, C::Operar)->setCheckState(Qt::Checked);
    // 1,000.00 + 250.50. The total follows each tick as it changes, and a ticked row is coloured
    // until its tick is removed.
    EXPECT_EQ(w->lTotal->text(), u"1,250.50"_s);
    EXPECT_EQ(w->vsData->item(0, C::Cliente)->background().color(), QColor(255, 192, 128));
    w->vsData->item(0, C::Operar)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(w->lTotal->text(), u"250.50"_s);
    EXPECT_NE(w->vsData->item(0, C::Cliente)->background().color(), QColor(255, 192, 128));
    // February has no 31st, so the cell is emptied instead of rolling over into March. A real date
    // is rewritten with slashes.
    w->vsData->item(0, C::FechaRec)->setText(u"31-02-2026"_s);
    EXPECT_TRUE(w->vsData->item(0, C::FechaRec)->text().isEmpty());
    w->vsData->item(0, C::FechaRec)->setText(u"28-02-2026"_s);
    EXPECT_EQ(w->vsData->item(0, C::FechaRec)->text(), u"28/02/2026"_s);
    EXPECT_FALSE(w->vsData->item(0, C::Valor)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(w->vsData->item(0, C::Recibo)->flags() & Qt::ItemIsEditable);
    // A search starts over.
    w->Buscar();
    EXPECT_EQ(w->lTotal->text(), u"0"_s);
    // With both cheques marked as applied the search finds none, which gives a message and clears
    // the old rows.
    exec("UPDATE CXC_CHEQUESPOST_ENC SET ESTADO = 'D'");
    clearShown();
    w->Buscar();
    EXPECT_EQ(shown(), QStringList{u"NO HAY CHEQUES PARA ESA FECHA"_s});
    EXPECT_EQ(w->vsData->rowCount(), 0);
}

TEST_F(Application, AClosedSlipIsRefusedAndTheRowWritesNothing)
{
    charge("FC", 1, "900");
    cheque(1, "1000");
    provision(1, "FC", 1, "600");
    exec("INSERT INTO CXC_DEPOSITOS_ENC(NUMERO, BANCO, CUENTA, MONEDA, BOLETA, ESTADO) "
         "VALUES(1, '01', '001-1', 'QTZ', '4800', 'I')");
    auto *w = open();
    const QString closed = u"LA BOLETA 4800 YA FUE CERRADA EN ESTA CUENTA (DEPOSITO 1)"_s;
    // With the account tagged, the slip is checked while it is typed: one message, and the cell is
    // emptied.
    w->vsData->item(0, C::Boleta)->setText(u"4800"_s);
    EXPECT_EQ(shown(), QStringList{closed});
    EXPECT_TRUE(w->vsData->item(0, C::Boleta)->text().isEmpty());
    // Typed before an account was chosen, the slip is refused by the run: nothing of the row stays written.
    w->Cuenta->setProperty(search::TagProperty, QString());
    tick(w, 1, "15", "4800");
    w->Cuenta->setProperty(search::TagProperty, account);
    clearShown();
    w->btActualizar->click();
    EXPECT_EQ(shown(), QStringList{closed});
    EXPECT_EQ(rows(w), QStringList{u"1"_s});
    // The slip is refused during the run, yet no receipt, detail or payment remains. The document
    // keeps its provision of 600.00 and the cheque stays pending, so the row can be run again with
    // another slip.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CXC_ENC WHERE CXC_TRANSACCION = 'RP'"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CXC_DET"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CXC_PAGOS"_s), 0);
    EXPECT_EQ(money(u"SELECT POSTFE_VAL FROM CXC_ENC WHERE MOV_ID = 'FC-1'"_s), u"600.00"_s);
    EXPECT_EQ(db.scalar(u"SELECT ESTADO FROM CXC_CHEQUESPOST_ENC WHERE NUMERO = 1"_s).toString(), u"P"_s);
}

TEST_F(Application, TheStartingNumberDialog)
{
    auto *w = open();
    auto *d = window<frmCXC_ChequesPost3>("frmCXC_ChequesPost3");
    // The main window is disabled by hand, standing in for its caller, so that the check further
    // down can show that accepting enables it again.
    w->setEnabled(false);
    d->show();
    EXPECT_EQ(d->tTran->text(), u"RP - RECIBO CHEQUE POST FECHADO"_s);
    EXPECT_TRUE(d->tCorre->isEnabled());
    // An untouched number box counts as not above zero: the dialog gives its message and stays
    // open.
    d->cAceptar->click();
    EXPECT_EQ(shown(), QStringList{u"Ingrese un numero mayor a cero"_s});
    d->tCorre->setText(u"100"_s);
    d->cAceptar->click();
    EXPECT_FALSE(d->isVisible());
    // The dialog hands its answer over through three fields of the main window: the starting
    // number, the day, and SI in tGo as the sign that it was accepted.
    EXPECT_EQ(w->lCorre->text(), u"100"_s);
    EXPECT_EQ(w->lFecha->text(), u"16/03/2026"_s);
    EXPECT_EQ(w->tGo->text(), u"SI"_s);
    EXPECT_TRUE(w->isEnabled());
    // A currency without an applying transaction.
    exec("UPDATE MONEDAS SET CH_POSTFECHADOS = NULL");
    clearShown();
    // The transaction is looked up again on each show, so the change in MONEDAS takes effect on
    // the same dialog object. Accepting is then disabled.
    d->show();
    EXPECT_EQ(shown(), QStringList{u"NO HAY TRANSACCION DEFINIDA PARA ESTA OPERACION, NO SE APLICARAN DOCUMENTOS"_s});
    EXPECT_FALSE(d->cAceptar->isEnabled());
}

}  // namespace
