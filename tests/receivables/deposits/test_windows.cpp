// The slip windows driven as a clerk drives them: the list and its filters,
// a new slip, its detail with payments attached one by one or through the
// picker, and the printed slip.
#include "core/mainmenu.h"
#include "core/security.h"
#include "core/windowregistry.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/entryfields.h"
#include "receivables/deposits/depositoscon_window.h"
#include "receivables/deposits/depositosdet_window.h"
#include "receivables/deposits/depositosnew_window.h"
#include "receivables/deposits/procedures.h"
#include "receivables/deposits/register.h"
#include "tests/receivables/deposits/fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

using namespace tv;
using namespace tv::deposits;
using test::pressKey;
using tv::core::ctx;
using ui::Answer;
using ui::Messages;

namespace {
// The list is expected to open on this day, so it has to agree with the day the base fixture works
// on.
const QDate kToday(2026, 3, 16);

// The windows are fetched by name, as the program does, and not built by the test. Each test
// therefore registers them first and forgets them afterwards, and a pointer taken once stays
// usable while its window is hidden and shown again.
class Windows : public test::DepositTest {
protected:
    void SetUp() override
    {
        DepositTest::SetUp();
        RegisterDepositWindows();
    }
    void TearDown() override
    {
        // Windows left open by a test, or by one of its failed assertions, are hidden first; then
        // the registrations go, and the database fixture last.
        for (QWidget *w : QApplication::topLevelWidgets()) w->hide();
        core::ForgetRegistrations();
        DepositTest::TearDown();
    }
    template <class W>
    static W *window(const char *name)
    {
        return core::Window<W>(QString::fromLatin1(name));
    }
    static frmCXC_DepositosCon *list() { return window<frmCXC_DepositosCon>("frmCXC_DepositosCon"); }
    static frmCXC_DepositosDet *detail() { return window<frmCXC_DepositosDet>("frmCXC_DepositosDet"); }
    static QStringList column(const QTableWidget *g, int c)
    {
        QStringList out;
        // A cell without an item counts as an empty string, so the result has exactly one entry
        // per row.
        for (int r = 0; r < g->rowCount(); ++r) out << (g->item(r, c) ? g->item(r, c)->text() : QString());
        return out;
    }
    /// The detail window of slip `numero`, as "Modificar" opens it.
    frmCXC_DepositosDet *openDetail(int numero)
    {
        frmCXC_DepositosCon *l = list();
        l->show();
        // Searching by slip number bypasses the date, state and currency filters, so the slip is
        // found whatever the list was showing. Row 0 is then taken, which needs the number to be
        // unique among the test's slips.
        l->Boleta->setText(
            scalar(QStringLiteral("SELECT BOLETA FROM CXC_DEPOSITOS_ENC WHERE NUMERO = %1").arg(numero)).toString());
        l->Consultar();
        l->dgData->setCurrentCell(0, 1);
        l->Modificar();
        frmCXC_DepositosDet *d = detail();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->tNumero->text(), QString::number(numero));
        return d;
    }
    static void attach(frmCXC_DepositosDet *d, const QString &typed)
    {
        // Messages are not cleared here, so a test can attach several times and compare all the
        // refusals at once.
        typeInto(d->cNumero, typed);
        d->cAdd->click();
    }
    // This colour marks a payment total that differs from the bank's figure on the slip.
    static bool red(const QLabel *l) { return l->palette().color(QPalette::WindowText) == QColor(192, 0, 0); }
    static QStringList printed(const drCXC_Depositos *r)
    {
        QStringList out;
        if (!r || !r->output()) return out;
        // The lines of all pages go into one list, so a heading printed on each page appears once
        // per page.
        for (const auto &page : r->output()->document().pages) out << page.textLines();
        return out;
    }
};
}  // namespace

// Each of the other three slips fails just one of the opening filters: B-2 by date, B-3 by
// currency and B-4 by state. Only B-1 may be listed.
TEST_F(Windows, TheListFiltersAndActsOnlyOnPendingSlips)
{
    const int today = slip("B-1");
    slip("B-2", "01", "100-1", "QTZ", Money(5), Money(0), kToday.addDays(-1));
    slip("B-3", "01", "100-9", "USD");
    const int printed = slip("B-4");
    MarkSlipPrinted(db, printed);

    frmCXC_DepositosCon *l = list();
    l->show();
    // Today to today, pending, the first currency by code.
    EXPECT_EQ(l->tMoneda->itemText(0), QStringLiteral("QTZ  -QUETZALES"));
    EXPECT_EQ(l->tEstado->currentText(), QStringLiteral("P - Pendiente"));
    EXPECT_EQ(l->tFechaInicial->date(), kToday);
    EXPECT_EQ(column(l->dgData, 0), QStringList{QString::number(today)});
    EXPECT_EQ(column(l->dgData, 1), QStringList{QStringLiteral("BANCO INDUSTRIAL")});
    EXPECT_EQ(column(l->dgData, 6), QStringList{QStringLiteral("100.00")});
    EXPECT_EQ(column(l->dgData, 4), QStringList{QStringLiteral("16-Mar-2026")});
    EXPECT_TRUE(l->dgData->isColumnHidden(8));

    // A slip number replaces every other filter; blanks around it do not count.
    l->Boleta->setText(QStringLiteral(" B-4 "));
    // B-4 is printed while the state filter still says pending, so finding it proves that the
    // filter was set aside.
    pressKey(l->Boleta, Qt::Key_Return);
    EXPECT_EQ(column(l->dgData, 3), QStringList{QStringLiteral("B-4")});
    l->dgData->setCurrentCell(0, 1);
    clearShown();
    // Both buttons are pressed after a single clear, so the two refusals are compared together and
    // in order.
    l->cModificar->click();
    l->cEliminar->click();
    EXPECT_EQ(shown(), (QStringList{"NO SE PUEDE MODIFICAR UNA BOLETA YA AUTORIZADA",
                                    "NO SE PUEDE ELIMINAR UNA BOLETA YA AUTORIZADA"}));
    EXPECT_EQ(slipState(printed), QStringLiteral("I"));
    EXPECT_FALSE(detail()->isVisible());

    // A pending slip goes at once, without a question, and the list follows.
    l->Boleta->clear();
    l->cConsultar->click();
    l->dgData->setCurrentCell(0, 1);
    clearShown();
    l->cEliminar->click();
    EXPECT_TRUE(shown().isEmpty());
    // The other three slips still exist; the list is empty because the filters keep them out.
    EXPECT_EQ(l->dgData->rowCount(), 0);
    EXPECT_TRUE(kavGetDepositosG(db, today).isEmpty());

    // Nothing listed: every action asks for a row.
    for (QPushButton *b : {l->cModificar, l->cEliminar, l->cImprimir}) b->click();
    // Three buttons, three equal messages, and no row is needed to press them.
    EXPECT_EQ(shown(), (QStringList(3, QStringLiteral("DEBE SELECCIONAR UN REGISTRO"))));
}

// Follows one slip from the account choice through each refusal to the saved record. The same
// windows are used throughout, so every step starts from what the one before left in the fields.
TEST_F(Windows, ANewSlipIsSavedOnceAndOpensInItsDetail)
{
    frmCXC_DepositosCon *l = list();
    l->show();
    l->cNuevo->click();
    auto *chooser = window<frmCXC_DepositosNew>("frmCXC_DepositosNew");
    ASSERT_TRUE(chooser->isVisible());
    EXPECT_FALSE(l->isVisible());
    ASSERT_EQ(chooser->lvData->topLevelItemCount(), 3);
    EXPECT_EQ(chooser->lvData->topLevelItem(0)->text(0), QStringLiteral("100-1"));
    chooser->lvData->setCurrentItem(chooser->lvData->topLevelItem(0));
    chooser->Choose();
    auto *enc = window<frmCXC_DepositosEnc>("frmCXC_DepositosEnc");
    ASSERT_TRUE(enc->isVisible());
    // The account choice stays visible but disabled, so the account cannot change under an open
    // entry.
    EXPECT_FALSE(chooser->isEnabled());

    // A day that does not exist: the message and today's date.
    QApplication::setActiveWindow(enc);
    enc->tFecha->setFocus();
    enc->tFecha->setText(QStringLiteral("31-02-2026"));
    clearShown();
    // Leaving the date field sets off the check, which then takes the focus back.
    enc->tCheques->setFocus();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("INGRESE UNA FECHA VALIDA")});
    EXPECT_EQ(enc->tFecha->date(), kToday);
    EXPECT_EQ(QApplication::focusWidget(), enc->tFecha);
    // A day of a closed month: the period's message, and the focus stays.
    enc->tFecha->setText(QStringLiteral("10-02-2026"));
    clearShown();
    enc->tCheques->setFocus();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("LA FECHA DEL DOCUMENTO A OPERAR SE ENCUENTRA EN UN MES CERRADO, "
                                                  "CONSULTE CON CONTABILIDAD")});
    EXPECT_EQ(QApplication::focusWidget(), enc->tFecha);
    // A date in the open month lets the focus leave the field, so the steps after this one are not
    // held up by the check.
    enc->tFecha->setText(QStringLiteral("16-03-2026"));
    enc->tCheques->setFocus();

    // "Salida" goes back to the account choice, which can be used again.
    enc->btRegresar->click();
    EXPECT_TRUE(chooser->isEnabled());
    chooser->Choose();
    ASSERT_TRUE(enc->isVisible());

    // Nothing to deposit.
    typeInto(enc->tBoleta, QStringLiteral("555"));
    // The slip number is filled in, so the missing amounts are the only thing left to refuse.
    clearShown();
    enc->btActualizar->click();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("DEBE INGRESAR AL MENOS UN VALOR EN CHEQUES O EFECTIVO")});

    // The slip number is taken on this account and currency.
    slip("555", "01", "100-1", "QTZ");
    typeInto(enc->tEfectivo, QStringLiteral("1500.5"));
    // Cash alone makes up the total, and the field shows it with a thousands separator and two
    // decimals: 1500.5 becomes 1,500.50.
    EXPECT_EQ(enc->tTotal->text(), QStringLiteral("1,500.50"));
    clearShown();
    enc->btActualizar->click();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("ESE NUMERO DE BOLETA YA EXISTE, INGRESE OTRO NUMERO")});
    // The one slip is the row inserted above; the refused entry added none.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM CXC_DEPOSITOS_ENC").toInt(), 1);

    typeInto(enc->tBoleta, QStringLiteral("556"));
    typeInto(enc->tEfectivo, QStringLiteral("100"));
    // An emptied cheques field must be saved as 0, not as a missing amount. It is read back as
    // CHEBCO below.
    enc->tCheques->clear();
    clearShown();
    enc->btActualizar->click();
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    db::Query q(db, QStringLiteral("SELECT NUMERO, EFEBCO, CHEBCO, TOTALBCO, ESTADO, USUARIO FROM CXC_DEPOSITOS_ENC "
                                   "WHERE BOLETA = '556'"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.money(QStringLiteral("EFEBCO")), Money(100));
    EXPECT_EQ(q.money(QStringLiteral("CHEBCO")), Money(0));
    EXPECT_EQ(q.money(QStringLiteral("TOTALBCO")), Money(100));
    EXPECT_EQ(q.text(QStringLiteral("ESTADO")), QStringLiteral("P"));
    EXPECT_EQ(q.text(QStringLiteral("USUARIO")), QStringLiteral("ana"));

    // Both windows close; the detail shows the new slip, and the list waits behind it.
    EXPECT_FALSE(enc->isVisible());
    EXPECT_FALSE(chooser->isVisible());
    EXPECT_FALSE(l->isVisible());
    frmCXC_DepositosDet *d = detail();
    ASSERT_TRUE(d->isVisible());
    // The detail must open on the number the new slip received, which the test can learn only from
    // the table.
    EXPECT_EQ(d->tNumero->text(), q.text(QStringLiteral("NUMERO")));
    EXPECT_EQ(d->tEfeBco->text(), QStringLiteral("100.00"));
    EXPECT_EQ(d->tEfeTran->text(), QStringLiteral("0.00"));
    EXPECT_EQ(d->dgData->rowCount(), 0);
    // The slip says 100.00 in cash and no payment is attached, so cash and total differ while
    // cheques agree at 0.00.
    EXPECT_TRUE(red(d->tEfeTran));
    EXPECT_TRUE(red(d->tTotalTran));
    EXPECT_FALSE(red(d->tCheTran));  // 0.00 on both sides
    // The new-record mark must be down by now, or it would still stand after the slip has been
    // saved.
    EXPECT_FALSE(ctx().NewRecordFlag);
    d->btRegresar->click();
    EXPECT_TRUE(l->isVisible());
}

// One detail window goes through refusals, attaching, removing and a change made elsewhere. The
// totals and their colours are checked as lines come and go.
TEST_F(Windows, TheDetailAttachesRemovesAndComparesOnTheShownCents)
{
    payment("RC", 1234, kToday, "c01", Money(60), Money(40));
    payment("RC", 7, kToday, "c02", Money(0), Money(10));
    payment("RD", 8, kToday, "c02", Money(3), Money(0));
    // The bank slip says 60.004 cash and 40 in cheques: 60.00 shown, no difference to the cent.
    const int n = slip("B-1", "01", "100-1", "QTZ", Money::fromRaw(600040), Money(40));
    frmCXC_DepositosDet *d = openDetail(n);
    EXPECT_EQ(d->tRec->itemText(0), QStringLiteral("RC    - RECIBO DE CAJA"));
    ASSERT_EQ(d->tRec->count(), 2);  // RC and RD: the simple entry's type carries no slip

    // Nothing to print or remove yet.
    clearShown();
    // With no lines, printing and deleting both do nothing, without even a message.
    d->btImprimir->click();
    pressKey(d->dgData, Qt::Key_Delete);
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(d->report(), nullptr);

    attach(d, QStringLiteral("abc"));
    attach(d, QStringLiteral("8"));  // a dollar payment under RC: no such RC
    EXPECT_EQ(shown(), (QStringList{"INGRESE UN NUMERO VALIDO", "NUMERO DE DOCUMENTO INVALIDO"}));
    // A refused number stays in the box for correction, while an accepted one is cleared, as the
    // next step shows.
    EXPECT_EQ(d->cNumero->text(), QStringLiteral("8"));

    clearShown();
    // The thousands comma is accepted on input, so 1,234 finds payment 1234.
    attach(d, QStringLiteral("1,234"));
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(d->cNumero->text(), QString());
    EXPECT_EQ(column(d->dgData, 2), QStringList{QStringLiteral("1234")});
    // 60.00 against the slip's 60.004 is not red, because both sides are compared as shown, to the
    // cent.
    EXPECT_EQ(d->tEfeTran->text(), QStringLiteral("60.00"));
    EXPECT_EQ(d->tTotalTran->text(), QStringLiteral("100.00"));
    for (const QLabel *l : {d->tCheTran, d->tEfeTran, d->tTotalTran})
        EXPECT_FALSE(red(l)) << l->objectName().toStdString();

    // This payment adds 10 in cheques: 50 against the slip's 40 turns cheques red, while cash
    // stays equal at 60.00.
    attach(d, QStringLiteral("7"));
    EXPECT_EQ(d->dgData->rowCount(), 2);
    EXPECT_EQ(d->dgData->currentRow(), 1);  // the last line is current
    EXPECT_TRUE(red(d->tCheTran));
    EXPECT_FALSE(red(d->tEfeTran));

    // The same payment again, on this or another slip.
    clearShown();
    // The message speaks of another deposit even when the payment is already on this very slip.
    attach(d, QStringLiteral("7"));
    EXPECT_EQ(shown(), QStringList{QStringLiteral("ESTE DOCUMENTO YA FUE OPERADO EN OTRO DEPOSITO")});
    EXPECT_EQ(d->cNumero->text(), QStringLiteral("7"));
    EXPECT_EQ(d->dgData->rowCount(), 2);

    // Delete removes the current line, the last one.
    pressKey(d->dgData, Qt::Key_Delete);
    EXPECT_EQ(column(d->dgData, 2), QStringList{QStringLiteral("1234")});
    EXPECT_FALSE(red(d->tCheTran));
    // The totals are also stored on the slip. The removal must bring the stored cheques down from
    // 50 to 40, not only the label.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CHETRAN FROM CXC_DEPOSITOS_ENC WHERE NUMERO = %1").arg(n)).toDouble(), 40);

    // Printed at another workstation meanwhile: this stale window changes nothing.
    MarkSlipPrinted(db, n);
    clearShown();
    attach(d, QStringLiteral("7"));
    pressKey(d->dgData, Qt::Key_Delete);
    EXPECT_EQ(shown(), (QStringList(2, QStringLiteral("NO SE PUEDE MODIFICAR UNA BOLETA YA AUTORIZADA"))));
    // Payment 1234 is still attached: the refused Delete removed nothing, and the refused attach
    // added nothing.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CXC_DEPOSITOS_DET WHERE NUMERO = %1").arg(n)).toInt(), 1);
}

// Runs the running total, the date filter and the save on one picker window, then opens it again
// to leave without saving.
TEST_F(Windows, ThePickerTotalsTheTickedPaymentsAndAttachesThem)
{
    payment("RC", 1, kToday, "c01", Money(100), Money(0));
    payment("RC", 2, kToday, "c02", Money(0), Money::fromRaw(505000));
    // Three days earlier than the others, so it stays out until the range is widened.
    payment("RC", 3, kToday.addDays(-3), "c02", Money(9), Money(0));
    const int n = slip("B-1");
    frmCXC_DepositosDet *d = openDetail(n);
    d->OpenPicker();
    auto *p = window<frmCXC_DepositosSel>("frmCXC_DepositosSel");
    ASSERT_TRUE(p->isVisible());
    EXPECT_FALSE(d->isEnabled());
    EXPECT_EQ(p->lTran->text(), QStringLiteral("RC    - RECIBO DE CAJA"));
    EXPECT_EQ(p->fInicial->date(), kToday);
    ASSERT_EQ(p->lvData->topLevelItemCount(), 2);  // today's only
    EXPECT_EQ(p->lTotal->text(), QStringLiteral("0.00"));
    EXPECT_EQ(p->lvData->topLevelItem(1)->text(4), QStringLiteral("50.50"));
    EXPECT_EQ(p->lvData->topLevelItem(0)->text(3), QStringLiteral("ACME"));

    // Ticks in code go through the same check state as a click, so the total must follow without
    // any button.
    auto tick = [&](int row, bool on) {
        p->lvData->topLevelItem(row)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    };
    tick(0, true);
    tick(1, true);
    // 100 in cash plus 50.50 in cheques: the picker adds both parts of each payment into one
    // total.
    EXPECT_EQ(p->lTotal->text(), QStringLiteral("150.50"));
    tick(0, false);
    EXPECT_EQ(p->lTotal->text(), QStringLiteral("50.50"));
    p->cMarcar->click();
    EXPECT_EQ(p->lTotal->text(), QStringLiteral("150.50"));
    p->cDesmarcar->click();
    EXPECT_EQ(p->lTotal->text(), QStringLiteral("0.00"));

    // A wider range, then "Grabar" with the second and third ticked.
    p->fInicial->setDate(kToday.addDays(-5));
    p->cFiltro->click();
    ASSERT_EQ(p->lvData->topLevelItemCount(), 3);
    // The rows come oldest first, so the list is now 3, 1, 2 and payment 3 has moved to the top.
    EXPECT_EQ(p->lvData->topLevelItem(0)->text(0), QStringLiteral("3"));
    tick(0, true);
    // Row 2 is payment 2 in the new order; payment 1, in the middle, is left unticked.
    tick(2, true);
    p->btActualizar->click();
    EXPECT_FALSE(p->isVisible());
    EXPECT_TRUE(d->isEnabled());
    EXPECT_EQ(column(d->dgData, 2), (QStringList{"3", "2"}));
    // 9 from payment 3 and 50.50 from payment 2.
    EXPECT_EQ(d->tTotalTran->text(), QStringLiteral("59.50"));

    // "Salida" attaches nothing.
    d->OpenPicker();
    // Payments 3 and 2 are on the slip now, so only payment 1 is still offered.
    ASSERT_EQ(p->lvData->topLevelItemCount(), 1);
    p->cMarcar->click();
    p->btRegresar->click();
    EXPECT_EQ(d->dgData->rowCount(), 2);
}

// The conflict is placed on the middle one of three ticked payments, so the save has one valid
// payment before the failure and one after it.
TEST_F(Windows, ThePickerAttachesAllTheTickedPaymentsOrNone)
{
    payment("RC", 1, kToday, "c01", Money(100), Money(0));
    payment("RC", 2, kToday, "c02", Money(0), Money(30));
    payment("RC", 3, kToday, "c02", Money(7), Money(0));
    const int n = slip("B-1");
    const int other = slip("B-2");
    frmCXC_DepositosDet *d = openDetail(n);
    d->OpenPicker();
    auto *p = window<frmCXC_DepositosSel>("frmCXC_DepositosSel");
    ASSERT_EQ(p->lvData->topLevelItemCount(), 3);
    p->cMarcar->click();

    // Meanwhile another workstation puts payment 2 on its own slip.
    {
        // A second connection plays the other workstation. Its block ends before the save, so it
        // is closed by then.
        const db::Database second = db::Database::open(tdb->settings());
        EXPECT_EQ(kavSetDepositosDetA(second, QStringLiteral("RC"), 2, other, QStringLiteral("QTZ")).RES,
                  QStringLiteral("S"));
    }
    clearShown();
    p->btActualizar->click();
    EXPECT_EQ(shown(), QStringList{QStringLiteral(
                           "EL DOCUMENTO RC-2 YA FUE OPERADO EN OTRO DEPOSITO, NO SE AGREGO NINGUN DOCUMENTO")});
    // Payment 1 comes before the conflict and was free, so a count of 0 shows that the save is
    // undone as a whole.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CXC_DEPOSITOS_DET WHERE NUMERO = %1").arg(n)).toInt(), 0)
        << "neither the payment before it nor the one after";
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CXC_DEPOSITOS_DET WHERE NUMERO = %1").arg(other)).toInt(), 1);
    EXPECT_TRUE(p->isVisible()) << "the picker stays, its list read again";
    // Payment 2 now belongs to the other slip, which leaves 1 and 3 to offer.
    EXPECT_EQ(p->lvData->topLevelItemCount(), 2);

    // What is left goes on the slip together.
    p->cMarcar->click();
    p->btActualizar->click();
    EXPECT_FALSE(p->isVisible());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CXC_DEPOSITOS_DET WHERE NUMERO = %1").arg(n)).toInt(), 2);
}

// Takes a slip without lines and one long enough for two pages through the list's print button,
// with each answer to the question about a definitive print.
TEST_F(Windows, PrintingAPreprintADefinitivePrintAndTwoPages)
{
    const int empty = slip("B-0");
    const int n = slip("B-1", "01", "100-1", "QTZ", Money(100), Money(5));
    // Sixty lines are enough to run onto a second page. At 1.00 each they total 60.00 against the
    // slip's 105.00, so the two printed totals cannot be confused.
    for (int i = 1; i <= 60; ++i) {
        payment("RC", i, kToday, "c01", Money(1), Money(0));
        kavSetDepositosDetA(db, QStringLiteral("RC"), i, n, QStringLiteral("QTZ"));
    }
    frmCXC_DepositosCon *l = list();
    l->show();
    ASSERT_EQ(l->dgData->rowCount(), 2);

    // No lines: nothing printed, even definitively, and the slip stays pending.
    l->dgData->setCurrentCell(0, 1);
    clearShown();
    // Yes is the answer that would mark the slip as printed, so it is the one to try on a slip
    // without lines.
    Messages::answerNext(Answer::Yes);
    l->cImprimir->click();
    EXPECT_EQ(shown(), (QStringList{"ES IMPRESION DEFINITIVA", "NO HAY INFORMACION PARA EFECTUAR REPORTE"}));
    EXPECT_EQ(l->report(), nullptr);
    // The state may change only when there is something to print; otherwise the empty slip would
    // be locked as 'I'.
    EXPECT_EQ(slipState(empty), QStringLiteral("P"));

    // A pre-print changes nothing.
    l->dgData->setCurrentCell(1, 1);
    Messages::answerNext(Answer::No);
    l->cImprimir->click();
    // Asserted because the pointer is used on the next line; it was null after the empty print.
    ASSERT_NE(l->report(), nullptr);
    EXPECT_EQ(l->report()->preview()->windowTitle(), QStringLiteral("Integracion de Depositos  Bancarios"));
    QStringList t = printed(l->report());
    for (const char *expected : {"DISTRIBUIDORA TRALVIO", "INTEGRACION DE DEPOSITOS BANCARIOS", "PRE IMPRESION",
                                 "01 - BANCO INDUSTRIAL", "16-Mar-2026", "16-Mar-26", "PAGINA 1 DE 2", "PAGINA 2 DE 2",
                                 "TOTAL REPORTADO EN SISTEMA:", "TOTAL INGRESADO EN BOLETA:", "60.00", "105.00", "ana"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(expected))) << expected << "\n" << t.join(u'|').toStdString();
    EXPECT_EQ(t.count(QStringLiteral("INTEGRACION DE DEPOSITOS BANCARIOS")), 2);  // the header on every page
    EXPECT_EQ(slipState(n), QStringLiteral("P"));
    // The report is closed before the next print, so the later checks look at a new one.
    l->report()->Unload();

    // Definitive: printed 'I' before the preview, and the list no longer shows it as pending.
    Messages::answerNext(Answer::Yes);
    // The row is chosen again before the second print, so the action does not rely on a selection
    // left from the first.
    l->dgData->setCurrentCell(1, 1);
    l->cImprimir->click();
    ASSERT_NE(l->report(), nullptr);
    EXPECT_TRUE(printed(l->report()).contains(QStringLiteral("IMPRESION DEFINITIVA")));
    EXPECT_EQ(slipState(n), QStringLiteral("I"));
    // The slip without lines is the one still pending.
    EXPECT_EQ(l->dgData->rowCount(), 1);
    l->report()->Unload();

    // A printed slip prints again as definitive without a question.
    l->tEstado->setCurrentIndex(1);
    l->cConsultar->click();
    ASSERT_EQ(l->dgData->rowCount(), 1);
    l->dgData->setCurrentCell(0, 1);
    clearShown();
    // No answer is queued, since a slip already in state 'I' leaves nothing to ask.
    l->cImprimir->click();
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    ASSERT_NE(l->report(), nullptr);
    EXPECT_TRUE(printed(l->report()).contains(QStringLiteral("IMPRESION DEFINITIVA")));
    l->report()->Unload();
}

// The whole path in one run, from the menu entry to the definitive print and back, with each
// window opened by the one before it.
TEST_F(Windows, FromTheMenuANewSlipItsPaymentsAndItsDefinitivePrint)
{
    payment("RC", 10, kToday, "c01", Money(70), Money(0));
    payment("RC", 11, kToday, "c02", Money(0), Money(30));
    // The session user is set before the menu is fetched and shown, so the entry runs under it.
    ctx().SessionUserCode = core::MakerLoginCode().toLower();
    core::frmMenu &menu = core::MainMenuWindow();
    menu.show();
    menu.runEntry(QStringLiteral("mnCxc(2)"));
    frmCXC_DepositosCon *l = list();
    ASSERT_TRUE(l->isVisible());
    EXPECT_FALSE(menu.isVisible());

    l->cNuevo->click();
    auto *chooser = window<frmCXC_DepositosNew>("frmCXC_DepositosNew");
    chooser->lvData->setCurrentItem(chooser->lvData->topLevelItem(0));
    // Enter on an account does the same as Choose(), which the earlier test calls directly.
    pressKey(chooser->lvData, Qt::Key_Return);
    auto *enc = window<frmCXC_DepositosEnc>("frmCXC_DepositosEnc");
    ASSERT_TRUE(enc->isVisible());
    typeInto(enc->tBoleta, QStringLiteral("9001"));
    // The amounts match the two payments exactly, 30 in cheques and 70 in cash, so no total may be
    // red at the end.
    typeInto(enc->tCheques, QStringLiteral("30"));
    typeInto(enc->tEfectivo, QStringLiteral("70"));
    clearShown();
    enc->btActualizar->click();
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();

    frmCXC_DepositosDet *d = detail();
    ASSERT_TRUE(d->isVisible());
    d->OpenPicker();
    auto *p = window<frmCXC_DepositosSel>("frmCXC_DepositosSel");
    // Both payments are of today and of the type the picker opens with, so marking everything is
    // enough.
    p->cMarcar->click();
    p->btActualizar->click();
    EXPECT_EQ(d->dgData->rowCount(), 2);
    EXPECT_EQ(d->tTotalTran->text(), QStringLiteral("100.00"));
    for (const QLabel *x : {d->tCheTran, d->tEfeTran, d->tTotalTran}) EXPECT_FALSE(red(x));

    // Queued before the click, which asks whether the print is definitive.
    Messages::answerNext(Answer::Yes);
    d->btImprimir->click();
    ASSERT_NE(d->report(), nullptr);
    // Printing from the detail closes it and brings the list back, unlike printing from the list,
    // which stays where it is.
    EXPECT_FALSE(d->isVisible());
    EXPECT_TRUE(l->isVisible());
    // The number was assigned on saving, so it is looked up by the slip text typed above.
    const int numero = scalar("SELECT NUMERO FROM CXC_DEPOSITOS_ENC WHERE BOLETA = '9001'").toInt();
    EXPECT_EQ(slipState(numero), QStringLiteral("I"));
    d->report()->Unload();

    l->cSalida->click();
    EXPECT_TRUE(menu.isVisible());
}
