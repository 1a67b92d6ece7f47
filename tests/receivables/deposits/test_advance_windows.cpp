// The advance windows driven as a cashier would: the list and its filters,
// deleting and applying from it, recording a new advance, applying one to a
// client, and the pending-advance report with its workbook.
#include "core/mainmenu.h"
#include "core/security.h"
#include "core/windowregistry.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/entryfields.h"
#include "receivables/deposits/advancereport.h"
#include "receivables/deposits/advances.h"
#include "receivables/deposits/advances_window.h"
#include "receivables/deposits/register.h"
#include "search/frmbusquedas.h"
#include "tests/receivables/deposits/advancefixture.h"
#include "tests/support/widgets.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

using namespace tv;
using namespace tv::deposits;
using tv::core::ctx;
using ui::Answer;
using ui::Messages;

namespace {
// Drives the advance windows through their buttons, keys and boxes and compares what they show
// with what they store. The list is the starting point: it leads to the account choice and its
// entry window, or to the application window, and the tests reach these through accountChoice(),
// entry() and application(), which can return null. Replies and file names are queued in Messages
// before the click that asks for them. Windows that close may be destroyed a little later, so the
// tests wait for their pointers to become null.
const QString kApplyQuestion = QStringLiteral("DESEA ACTUALIZAR ESTE ANTICIPO, SE GENERARA RECIBO");

class AdvanceWindows : public test::AdvanceTest {
protected:
    void SetUp() override
    {
        AdvanceTest::SetUp();
        // Needed for each test, because TearDown forgets the registrations.
        search::RegisterSearchWindows();
    }
    void TearDown() override
    {
        // The pointer is null if the window has already destroyed itself, and deleting null does
        // nothing. Both windows go before the base class tears down its part.
        delete list.data();
        delete report.data();
        // The search dialog is shared between tests; one left open by a failed test would disturb
        // the next.
        if (search::frmBusquedas::instance()->isVisible()) search::frmBusquedas::instance()->close();
        core::ForgetRegistrations();
        AdvanceTest::TearDown();
    }
    // Stores the window in the member that the helpers and TearDown use. It is activated because
    // the focus and key steps need an active window, and messages from opening are dropped.
    frmCXC_AnticiposCon &openList()
    {
        list = new frmCXC_AnticiposCon;
        list->show();
        activate(list);
        clearShown();
        return *list;
    }
    // Waits until the window really is active; focus changes sent earlier might not reach its
    // boxes.
    static void activate(QWidget *w)
    {
        w->activateWindow();
        EXPECT_TRUE(tv::test::waitActive(w));
    }
    /// The advance numbers the list shows, in order.
    QList<int> listed() const
    {
        // The number is read from column 0, which is hidden from the user but filled for each row.
        QList<int> out;
        for (int r = 0; r < list->dgData->rowCount(); ++r) out << list->dgData->item(r, 0)->text().toInt();
        return out;
    }
    // Sets the current cell in column 1, since column 0 is hidden. If the number is not listed the
    // current row stays as it was, so callers should know that the advance is shown.
    void select(int numero)
    {
        for (int r = 0; r < list->dgData->rowCount(); ++r)
            if (list->dgData->item(r, 0)->text().toInt() == numero) list->dgData->setCurrentCell(r, 1);
    }
    /// "Aplicar" on advance `numero`: the application window when it opened.
    frmCXC_AnticiposApli *applyFromList(int numero)
    {
        select(numero);
        list->cActualizar->click();
        // A refusal may leave no window or one that is not visible; both are returned as null.
        frmCXC_AnticiposApli *a = list->application();
        if (a && a->isVisible()) activate(a);
        return a && a->isVisible() ? a : nullptr;
    }
    // Becomes null by itself when the window is destroyed, which the tests wait for and which
    // keeps TearDown from deleting it twice.
    QPointer<frmCXC_AnticiposCon> list;
    QPointer<frmCXC_AnticiposRe> report;
};
}  // namespace

// Stores five advances that differ in one filter value or another, then tries deletion and
// application on pending, applied and outdated rows.
TEST_F(AdvanceWindows, TheListFiltersDeletesAndRefuses)
{
    const QDate today = march(16);
    // Under the opening filters 2 drops out as applied, 3 as dollars and 4 by its date. Advance 5
    // stays although its agency is ABC, because no agency is set.
    advance(1, "01", "111", "B-1", today, "1234.5", "0", "P", "01");
    advance(2, "02", "221", "B-2", today, "20", "0", "A", "01");
    advance(3, "01", "119", "B-3", today, "30", "0", "P", "01", "USD");
    advance(4, "01", "111", "B-4", march(10), "40");
    advance(5, "02", "222", "B-5", today, "50", "5", "P", "ABC");
    frmCXC_AnticiposCon &w = openList();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Anticipos"));
    EXPECT_EQ(w.tMoneda->itemText(0), QStringLiteral("QTZ  -QUETZALES"));
    EXPECT_EQ(w.tMoneda->count(), 2);
    EXPECT_EQ(w.tEstado->itemText(0), QStringLiteral("P - Pendiente"));
    EXPECT_EQ(w.tFechaInicial->date(), today);
    // Today's pending advances of the first currency, every agency.
    EXPECT_EQ(listed(), (QList<int>{1, 5}));
    EXPECT_TRUE(w.dgData->isColumnHidden(0));
    EXPECT_EQ(w.dgData->columnCount(), 11);
    QStringList first;
    // Starts at 1 to skip the hidden number. Cheques come before cash, so 0.00 precedes 1,234.50,
    // followed by the total.
    for (int c = 1; c < 11; ++c) first << w.dgData->item(0, c)->text();
    EXPECT_EQ(first, (QStringList{"16-Mar-2026", "BANCO UNO", "01", "111", "B-1", "0.00", "1,234.50", "1,234.50",
                                  "luis", "P"}));

    // Typed lower case, shown and sent upper case, without its blanks.
    w.Agencia->setFocus();
    QTest::keyClicks(w.Agencia, QStringLiteral(" abc "));
    EXPECT_EQ(w.Agencia->text(), QStringLiteral(" ABC "));
    // Return runs the query. The box keeps the typed blanks, but the filter ignores them and finds
    // agency ABC.
    QTest::keyClick(w.Agencia, Qt::Key_Return);
    EXPECT_EQ(listed(), QList<int>{5});
    // An empty agency box means no agency filter, so advances 1 and 2 of agency 01 can return.
    w.Agencia->clear();
    w.tEstado->setCurrentIndex(2);  // T - Todos
    w.cConsultar->click();
    EXPECT_EQ(listed(), (QList<int>{1, 2, 5}));

    // An applied advance is neither applied nor deleted.
    select(2);
    w.cActualizar->click();
    w.cEliminar->click();
    EXPECT_EQ(shown(), (QStringList{"NO SE PUEDE APLICAR UN ANTICIPO YA APLICADO",
                                    "NO SE PUEDE ELIMINAR UN ANTICIPO APLICADO"}));
    EXPECT_EQ(Messages::shown()[0].title, QStringLiteral("ERROR"));
    EXPECT_FALSE(w.application() && w.application()->isVisible());

    // A pending one goes without a question, leaving its audit row.
    clearShown();
    select(1);
    w.cEliminar->click();
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(listed(), (QList<int>{2, 5}));
    // The deletion's log row carries the account number, 111, in REF2.
    EXPECT_EQ(count("SELECT COUNT(*) FROM SQL_LOGS WHERE REF1 = 'ANTICIPOS' AND REF2 = '111'"), 1);

    // Applied from another workstation since the list was read: nothing written.
    exec("UPDATE CXC_ANTICIPOS SET ESTADO = 'A' WHERE NUMERO = 5");
    // The grid still shows 5 as pending, so the refusal must come from the stored state and not
    // from the row on screen.
    select(5);
    w.cEliminar->click();
    EXPECT_EQ(shown(), QStringList{"NO SE PUEDE ELIMINAR UN ANTICIPO APLICADO"});
    // Still the one row of the earlier deletion; a refused deletion logs nothing.
    EXPECT_EQ(count("SELECT COUNT(*) FROM SQL_LOGS"), 1);
    EXPECT_EQ(state(5), QStringLiteral("A"));

    // "Imprimir" does nothing; an empty list has nothing to act on.
    clearShown();
    w.cImprimir->click();
    EXPECT_TRUE(shown().isEmpty());
    // No advance falls in January, so the grid has no row to be current.
    w.tFechaInicial->setDate(QDate(2026, 1, 1));
    w.tFechaFinal->setDate(QDate(2026, 1, 31));
    w.cConsultar->click();
    EXPECT_TRUE(listed().isEmpty());
    w.cActualizar->click();
    w.cEliminar->click();
    EXPECT_EQ(shown(), (QStringList{"DEBE SELECCIONAR UN REGISTRO", "DEBE SELECCIONAR UN REGISTRO"}));
}

// Records one advance by way of the account choice, passing each refusal of the entry window
// first. The same entry window stays open throughout, so values accepted earlier remain in their
// boxes.
TEST_F(AdvanceWindows, ANewAdvanceIsCheckedRecordedAndListed)
{
    // Provides the slip number for the duplicate check, on the same account that is chosen below.
    // Its date keeps it off the list of today.
    advance(900, "01", "112", "B-9", march(10), "10");
    frmCXC_AnticiposCon &w = openList();
    EXPECT_TRUE(listed().isEmpty());
    w.cNuevo->click();
    EXPECT_FALSE(w.isVisible());
    frmCXC_AnticiposNew *choice = w.accountChoice();
    ASSERT_TRUE(choice && choice->isVisible());
    EXPECT_EQ(choice->windowTitle(), QStringLiteral("Nuevo Ingreso"));
    // The choice offers the accounts of both currencies: four in QTZ and one in USD.
    ASSERT_EQ(choice->lvData->topLevelItemCount(), 5);
    QTreeWidgetItem *line = choice->lvData->topLevelItem(1);
    EXPECT_EQ(line->text(0), QStringLiteral("112"));
    EXPECT_EQ(line->text(3), QStringLiteral("BANCO UNO"));
    choice->lvData->setCurrentItem(line);
    // Return on the line has the same effect as choosing it, and opens the entry for account 112.
    QTest::keyClick(choice->lvData, Qt::Key_Return);
    frmCXC_AnticiposEnc *e = choice->entry();
    ASSERT_TRUE(e && e->isVisible());
    EXPECT_FALSE(choice->isEnabled());
    activate(e);
    EXPECT_EQ(e->tFecha->date(), march(16));

    e->btActualizar->click();
    // The slip number is empty too, but the missing amount is the one message given.
    EXPECT_EQ(shown(), QStringList{"DEBE INGRESAR AL MENOS UN VALOR EN CHEQUES O EFECTIVO"});
    // Digits and one point only; leaving the box formats it and the total follows.
    typeInto(e->tEfectivo, QStringLiteral("1a2-34.5."));
    // The letter, the minus sign and the second point are dropped: 1a2-34.5. becomes 1234.5.
    EXPECT_EQ(e->tEfectivo->text(), QStringLiteral("1234.5"));
    EXPECT_EQ(e->tTotal->text(), QStringLiteral("1,234.50"));
    // Moving the focus away is what formats the amount; the total had already followed the typing.
    e->tCheques->setFocus();
    EXPECT_EQ(e->tEfectivo->text(), QStringLiteral("1,234.50"));
    EXPECT_EQ(e->tTotal->text(), QStringLiteral("1,234.50"));

    clearShown();
    // Blanks alone count as no slip number, and the blanks around B-9 do not make it a different
    // one.
    typeInto(e->tBoleta, QStringLiteral("   "));
    e->btActualizar->click();
    typeInto(e->tBoleta, QStringLiteral(" B-9 "));
    e->btActualizar->click();
    EXPECT_EQ(shown(), (QStringList{"DEBE INGRESAR UN NUMERO DE BOLETA VALIDO",
                                    "ESE NUMERO DE BOLETA YA EXISTE, INGRESE OTRO NUMERO"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM CXC_ANTICIPOS"), 1);

    clearShown();
    typeInto(e->tBoleta, QStringLiteral("B-10"));
    typeInto(e->Agencia, QStringLiteral("ag1"));
    EXPECT_EQ(e->Agencia->text(), QStringLiteral("AG1"));
    e->btActualizar->click();
    EXPECT_TRUE(shown().isEmpty());
    db::Query q(db, QStringLiteral("SELECT NUMERO, BANCO, CUENTA, MONEDA, BOLETA, EFECTIVO, TOTAL, ESTADO, AGENCIA, "
                                   "USUARIO FROM CXC_ANTICIPOS WHERE BOLETA = 'B-10'"));
    q.exec();
    ASSERT_TRUE(q.next());
    // The number is 1 although 900 is already stored, so it is not taken from the highest existing
    // advance.
    EXPECT_EQ(q.integer(QStringLiteral("NUMERO")), 1);
    // Joined to check three columns at once: bank 01, account 112 and currency QTZ, which come
    // from the chosen line.
    EXPECT_EQ(q.text(QStringLiteral("BANCO")) + q.text(QStringLiteral("CUENTA")) + q.text(QStringLiteral("MONEDA")),
              QStringLiteral("01112QTZ"));
    // The raw value counts ten-thousandths: 1,234.50 * 10,000 = 12,345,000.
    EXPECT_EQ(q.money(QStringLiteral("TOTAL")), Money::fromRaw(12345000));
    EXPECT_EQ(q.text(QStringLiteral("ESTADO")), QStringLiteral("P"));
    EXPECT_EQ(q.text(QStringLiteral("AGENCIA")), QStringLiteral("AG1"));
    EXPECT_EQ(q.text(QStringLiteral("USUARIO")), QStringLiteral("ana"));
    // Both windows closed; the list is back and shows it.
    EXPECT_TRUE(tv::test::waitFor([&] { return !w.accountChoice(); }));
    EXPECT_TRUE(w.isVisible());
    // The list has read its rows again without a click on its query button.
    EXPECT_EQ(listed(), QList<int>{1});
}

// Checks an impossible date and a date in a closed month when the box loses the focus, then again
// when recording, and finally the way back through the windows.
TEST_F(AdvanceWindows, TheEntryTestsItsDateOnLeavingAndGoesBackToTheChoice)
{
    frmCXC_AnticiposCon &w = openList();
    w.cNuevo->click();
    frmCXC_AnticiposNew *choice = w.accountChoice();
    ASSERT_TRUE(choice);
    choice->Choose();
    EXPECT_TRUE(shown().isEmpty()) << "no line chosen: nothing happens";
    EXPECT_FALSE(choice->entry());
    choice->lvData->setCurrentItem(choice->lvData->topLevelItem(0));
    choice->Choose();
    frmCXC_AnticiposEnc *e = choice->entry();
    ASSERT_TRUE(e);
    activate(e);

    // The check runs on leaving the box, so the focus has to be in it before the text is changed.
    e->tFecha->setFocus();
    e->tFecha->setText(QStringLiteral("31-02-2026"));
    e->tCheques->setFocus();
    EXPECT_EQ(shown(), QStringList{"INGRESE UNA FECHA VALIDA"});
    // The focus is put back into the box, and its date falls back to the last valid one, 16 March.
    EXPECT_TRUE(e->tFecha->hasFocus());
    EXPECT_EQ(e->tFecha->date(), march(16));
    clearShown();
    e->tFecha->setText(QStringLiteral("10-02-2026"));
    e->tCheques->setFocus();
    EXPECT_EQ(shown(), QStringList{"LA FECHA DEL DOCUMENTO A OPERAR SE ENCUENTRA EN UN MES CERRADO, CONSULTE CON "
                                   "CONTABILIDAD"});
    EXPECT_TRUE(e->tFecha->hasFocus());
    // A click on "Grabar" leaves the box too: nothing is recorded in a closed month.
    e->tFecha->setText(QStringLiteral("12-03-2026"));
    // Slip and amount are made valid, so that the date is the one thing that can stop the
    // recording.
    typeInto(e->tBoleta, QStringLiteral("B-1"));
    typeInto(e->tCheques, QStringLiteral("5"));
    e->tFecha->setFocus();
    e->tFecha->setText(QStringLiteral("10-02-2026"));
    clearShown();
    e->btActualizar->click();
    // Exactly one message is expected: leaving the box and recording must not both complain about
    // the same date.
    EXPECT_EQ(shown().size(), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CXC_ANTICIPOS"), 0);

    // "Salida" goes back to the choice, closing it back to the list.
    e->btRegresar->click();
    // Leaving the entry enables the account choice again, and closing that in turn shows the list.
    EXPECT_TRUE(choice->isEnabled());
    EXPECT_TRUE(choice->isVisible());
    choice->close();
    EXPECT_TRUE(w.isVisible());
}

// Applies one advance after passing its refusals: already applied, question declined, no client
// and closed month. Each must leave the advance pending, since the last attempt is made on the
// same window.
TEST_F(AdvanceWindows, ApplyingAnAdvanceMakesItsReceipt)
{
    advance(1, "01", "111", "B-1", march(16), "100");
    advance(2, "01", "112", "B-2", march(16), "200");
    frmCXC_AnticiposCon &w = openList();
    ASSERT_EQ(listed(), (QList<int>{1, 2}));

    // Applied from elsewhere since the list was read: the window never opens.
    exec("UPDATE CXC_ANTICIPOS SET ESTADO = 'A' WHERE NUMERO = 2");
    // The list was read before the update, so the stored state is checked when the button is
    // pressed.
    EXPECT_FALSE(applyFromList(2));
    EXPECT_EQ(shown(), QStringList{"EL ANTICIPO YA FUE APLICADO"});
    clearShown();

    frmCXC_AnticiposApli *a = applyFromList(1);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->windowTitle(), QStringLiteral("Aplicacion de Anticipos"));
    EXPECT_TRUE(search::MissingTargets(a).isEmpty());
    // The advance number travels in this box, which the user does not see.
    EXPECT_EQ(a->Ref->text(), QStringLiteral("1"));
    EXPECT_FALSE(a->Ref->isVisible());
    // Receipts of type AN are numbered by the system, so the box shows a placeholder and cannot be
    // edited.
    EXPECT_EQ(a->NUMERO->text(), QStringLiteral("Auto..."));
    EXPECT_FALSE(a->NUMERO->isEnabled());
    EXPECT_EQ(a->Fecha->date(), march(16));

    // No ends the attempt after the question. Yes goes on to the client check, which makes three
    // messages for the two clicks.
    Messages::answerNext(Answer::No);
    a->cActualizar->click();
    Messages::answerNext(Answer::Yes);
    a->cActualizar->click();
    EXPECT_EQ(shown(), (QStringList{kApplyQuestion, kApplyQuestion, "DEBE SELECCIONAR UN CLIENTE VALIDO"}));
    EXPECT_EQ(Messages::shown()[0].title, QStringLiteral("ACTUALIZAR?"));

    // The client comes from the search, and the date goes back to today.
    a->Fecha->setDate(march(10));
    QTest::keyClick(a->CLIENTE, Qt::Key_F1);
    EXPECT_EQ(ctx().SearchKind, 68);
    search::frmBusquedas *d = search::frmBusquedas::instance();
    ASSERT_TRUE(d->isVisible());
    // The application window is disabled while its search is open and enabled again by the pick.
    EXPECT_FALSE(a->isEnabled());
    d->cConsulta->setText(QStringLiteral("ACME"));
    // Return runs the search for the typed name; pick() then takes the line found.
    QTest::keyClick(d->cConsulta, Qt::Key_Return);
    d->pick();
    EXPECT_TRUE(a->isEnabled());
    EXPECT_EQ(a->CLIENTE->text(), QStringLiteral("c01"));
    EXPECT_EQ(a->NOMBRE->text(), QStringLiteral("ACME"));
    // The date changed to 10 March returns to today shortly after the pick, so the test waits
    // instead of comparing at once.
    EXPECT_TRUE(tv::test::waitFor([&] { return a->Fecha->date() == march(16); }));

    clearShown();
    a->Fecha->setDate(QDate(2026, 2, 10));
    Messages::answerNext(Answer::Yes);
    a->cActualizar->click();
    // The question comes first and the refusal second, so the date is checked after the user has
    // confirmed.
    EXPECT_EQ(shown().size(), 2) << "the closed month stops it";
    EXPECT_EQ(count("SELECT COUNT(*) FROM CXC_ENC"), 0);

    clearShown();
    a->Fecha->setDate(march(12));
    Messages::answerNext(Answer::Yes);
    a->cActualizar->click();
    // The fixture starts AN at 50, which gives the first receipt its number.
    EXPECT_EQ(shown(), (QStringList{kApplyQuestion, "EL ANTICIPO FUE APLICADO, SE GENERO EL RECIBO AN-50"}));
    EXPECT_EQ(Messages::shown()[1].title, QStringLiteral("ERROR"));
    EXPECT_TRUE(tv::test::waitFor([&] { return !w.application(); }));
    EXPECT_EQ(state(1), QStringLiteral("A"));
    // The receipt takes the date entered in the application window, 12 March, not the 16 March of
    // the advance. Ten characters are compared to leave out a time of day.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT FECHA FROM CXC_ENC WHERE MOV_ID = 'AN-50'")).toString().left(10),
              QStringLiteral("2026-03-12"));
    // The list read again: no longer pending; listed as applied.
    EXPECT_TRUE(listed().isEmpty());
    w.tEstado->setCurrentIndex(2);
    w.cConsultar->click();
    // Both are now applied: 1 through the window and 2 through the direct update above.
    ASSERT_EQ(listed(), (QList<int>{1, 2}));
    EXPECT_EQ(w.dgData->item(0, 10)->text(), QStringLiteral("A"));
}

// Uses a dollar advance, whose receipt type AND takes a typed number, and retries in one window
// until a number is accepted.
TEST_F(AdvanceWindows, ATypedReceiptNumberIsSentAndARefusalKeepsTheWindow)
{
    advance(3, "01", "119", "B-3", march(16), "75", "0", "P", "01", "USD");
    // Takes number 8, so that typing it later meets an existing document.
    document("AND", 8, "AND-8");
    frmCXC_AnticiposCon &w = openList();
    w.tMoneda->setCurrentIndex(1);  // USD
    w.cConsultar->click();
    frmCXC_AnticiposApli *a = applyFromList(3);
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->NUMERO->isEnabled());
    EXPECT_TRUE(a->NUMERO->text().isEmpty());
    typeInto(a->NUMERO, QStringLiteral("8x"));
    // The box accepts digits only, so the letter is dropped.
    EXPECT_EQ(a->NUMERO->text(), QStringLiteral("8"));
    // Code and name are set directly here, since the search has its own check in the test above.
    a->CLIENTE->setText(QStringLiteral("c02"));
    a->NOMBRE->setText(QStringLiteral("FERRETERIA KAPPA"));
    clearShown();
    // One attempt: the number typed, the message that follows the question, and whether the window
    // closes afterwards.
    struct Step {
        const char *numero, *message;
        bool closes;
    };
    // The accepted number has to come last, because it closes the window that the attempts share.
    const Step steps[] = {
        {"8", "EL NUMERO DE TRANSACCION QUE DESEA INGRESAR YA EXISTE, POR FAVOR INGRESE OTRO NUMERO", false},
        {"", "INGRESE UN CORRELATIVO CORRECTO", false},
        {"12", "EL ANTICIPO FUE APLICADO, SE GENERO EL RECIBO AND-12", true},
    };
    for (const Step &s : steps) {
        a->NUMERO->setText(QString::fromLatin1(s.numero));
        clearShown();
        Messages::answerNext(Answer::Yes);
        a->cActualizar->click();
        EXPECT_EQ(shown(), (QStringList{kApplyQuestion, QString::fromLatin1(s.message)})) << s.numero;
        if (!s.closes) {
            EXPECT_TRUE(a->isVisible()) << s.numero;
            // A refused number must not mark the advance as applied, or the next attempt would be
            // refused for that reason.
            EXPECT_EQ(state(3), QStringLiteral("P"));
        }
    }
    EXPECT_TRUE(tv::test::waitFor([&] { return !w.application(); }));
    EXPECT_EQ(count("SELECT COUNT(*) FROM CXC_ENC WHERE MOV_ID = 'AND-12' AND CLIENTE = 'c02'"), 1);
}

namespace {
// Runs a program to its end and returns what it printed. A timeout or a non-zero exit code fails
// the test but does not stop it, so the caller may still receive empty or partial output. The
// arguments go to the program without a shell, so they need no quoting.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(tv::test::kProgramWaitMs));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}
}  // namespace

// Prints five pending QTZ advances spread over four accounts at two banks, checks the page, then
// exports and reads the workbook back with a separate program. Advance 6 is applied and 7 is in
// dollars, so neither may appear.
TEST_F(AdvanceWindows, ThePendingReportGroupsByBankAndAccountAndSavesAWorkbook)
{
    advance(1, "01", "111", "B-1", march(2), "10");
    advance(2, "01", "111", "B-2", march(3), "20", "1");
    advance(3, "01", "112", "B-3", march(4), "30");
    advance(4, "02", "221", "B-4", march(5), "40");
    advance(5, "02", "222", "B-5", march(6), "50");
    advance(6, "02", "222", "B-6", march(6), "60", "0", "A");
    advance(7, "01", "119", "B-7", march(6), "70", "0", "P", "01", "USD");
    report = new frmCXC_AnticiposRe;
    report->show();
    EXPECT_EQ(report->tMoneda->currentText(), QStringLiteral("QTZ  -QUETZALES"));
    EXPECT_EQ(report->Fecha->date(), march(16));
    report->btImprimir->click();
    // Held through a QPointer because the report is destroyed when its viewer closes after the
    // export.
    QPointer<arCxC_AnticiposRe> r = report->report();
    ASSERT_TRUE(r && r->preview());
    EXPECT_TRUE(report->isEnabled());
    const print::Document doc = r->output()->document();
    QStringList texts;
    int grey = 0, white = 0;
    for (const print::Page &p : doc.pages) {
        texts << p.textLines();
        for (const print::Item &item : p.items)
            if (const auto *box = std::get_if<print::BoxItem>(&item)) {
                // The stripes are recognised by their fill colour. Of five rows the first, third
                // and fifth are grey and the other two white.
                if (box->fill == QColor(192, 192, 192)) ++grey;
                if (box->fill == QColor(255, 255, 255)) ++white;
            }
    }
    EXPECT_EQ(texts.count(QStringLiteral("TOTAL CUENTA:")), 4);
    EXPECT_EQ(texts.count(QStringLiteral("TOTAL BANCO:")), 2);
    EXPECT_EQ(texts.count(QStringLiteral("GRAN TOTAL:")), 1);
    EXPECT_EQ(grey, 3) << "the first row and every second one after it";
    EXPECT_EQ(white, 2);
    EXPECT_TRUE(texts.contains(QStringLiteral("MONEDA: QTZ  -QUETZALES")));
    EXPECT_TRUE(texts.contains(QStringLiteral("REPORTE DE ANTICIPOS AL: 16/03/2026")));
    EXPECT_TRUE(texts.contains(QStringLiteral("AGENCIA CENTRAL")));
    // 10 + 21 + 30 + 40 + 50 = 151, where advance 2 counts 20 in cash and 1 in cheques.
    EXPECT_TRUE(texts.contains(QStringLiteral("151.00"))) << "the grand total";
    // Account 111 holds advances 1 and 2: 10 + 21 = 31.
    EXPECT_TRUE(texts.contains(QStringLiteral("31.00"))) << "account 111";
    EXPECT_FALSE(texts.contains(QStringLiteral("B-6")) || texts.contains(QStringLiteral("B-7")));
    QCoreApplication::processEvents();  // the run's end: nothing to export

    const QString chosen = QDir(tdb->folder()).filePath(QStringLiteral("anticipos"));
    // The name is queued before the export asks for it. It has no extension, and the export adds
    // .xlsx.
    Messages::chooseFileNext(chosen);
    test::click(r->preview(), QStringLiteral("toolExcel"));
    EXPECT_TRUE(tv::test::waitFor([&] { return r.isNull(); })) << "the viewer closes after the export";
    ASSERT_EQ(Messages::fileRequests().size(), 1);
    EXPECT_EQ(Messages::fileRequests()[0].defaultName, QStringLiteral("Anticipos"));
    EXPECT_EQ(Messages::fileRequests()[0].filter, QStringLiteral("Archivo de Excel (*.xlsx)"));
    const QString file = chosen + QStringLiteral(".xlsx");
    ASSERT_TRUE(QFile::exists(file));
    // Prints each filled cell on its own line, so the output can be split into a list of cell
    // values.
    const QString script = QStringLiteral("import sys, openpyxl\n"
                                          "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                                          "for row in ws.iter_rows():\n"
                                          "    for c in row:\n"
                                          "        if c.value is not None: print(c.value)\n");
    const QStringList cells =
        run(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, file}).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(cells.count(QStringLiteral("TOTAL CUENTA:")), 4);
    EXPECT_EQ(cells.count(QStringLiteral("TOTAL BANCO:")), 2);
    EXPECT_TRUE(cells.contains(QStringLiteral("B-5")));
    // The grand total and the texts of the page's head and foot belong to the printed page and
    // stay out of the workbook.
    for (const char *absent : {"GRAN TOTAL:", "AGENCIA CENTRAL", "PAGINA:", "ana"})
        EXPECT_FALSE(cells.contains(QString::fromLatin1(absent))) << absent;

    // Salida shows whatever opened it; the window goes with it.
    report->btRegresar->click();
    EXPECT_TRUE(tv::test::waitFor([&] { return report.isNull(); }));
}

// With nothing pending the report still reads as the others do: its title,
// criteria and column captions, no bank, account or total of anything, on
// the page and in the workbook.
TEST_F(AdvanceWindows, ThePendingReportWithNothingToShowPrintsItsTitleAndCaptions)
{
    // The one stored advance is already applied, so the pending report has no rows.
    advance(1, "01", "111", "B-1", march(2), "10", "0", "A");
    report = new frmCXC_AnticiposRe;
    report->show();
    report->btImprimir->click();
    QPointer<arCxC_AnticiposRe> r = report->report();
    ASSERT_TRUE(r && r->preview());
    const print::Document doc = r->output()->document();
    ASSERT_EQ(doc.pages.size(), 1U);
    const QStringList texts = doc.pages[0].textLines();
    for (const char *text : {"AGENCIA CENTRAL", "REPORTE DE ANTICIPOS AL: 16/03/2026", "MONEDA: QTZ  -QUETZALES",
                             "FECHA", "BOLETA", "AGENCIA", "USUARIO", "EFECTIVO", "CHEQUES", "TOTAL"})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(text))) << text << "\n" << texts.join(u'\n').toStdString();
    for (const char *absent : {"B-1", "BANCO:", "CUENTA:", "TOTAL CUENTA:"})
        EXPECT_FALSE(texts.contains(QString::fromLatin1(absent))) << absent;
    // Lets the report's run finish before the export is requested.
    QCoreApplication::processEvents();

    const QString chosen = QDir(tdb->folder()).filePath(QStringLiteral("anticipos"));
    Messages::chooseFileNext(chosen);
    test::click(r->preview(), QStringLiteral("toolExcel"));
    EXPECT_TRUE(tv::test::waitFor([&] { return r.isNull(); }));
    const QString file = chosen + QStringLiteral(".xlsx");
    ASSERT_TRUE(QFile::exists(file));
    // Prints one line per row with its cells joined by a bar, so the order of the captions is
    // checked as well as their presence.
    const QString script = QStringLiteral("import sys, openpyxl\n"
                                          "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                                          "for row in ws.iter_rows():\n"
                                          "    print('|'.join(str(c.value) for c in row if c.value is not None))\n");
    const QStringList rows =
        run(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, file}).split(u'\n', Qt::SkipEmptyParts);
    // The caption row is the whole workbook. The blank before FECHA OPERACION is part of the
    // caption and has to match.
    EXPECT_EQ(rows,
              QStringList{QStringLiteral("FECHA|BOLETA|AGENCIA|USUARIO| FECHA OPERACION|EFECTIVO|CHEQUES|TOTAL")});
}

// Joins the steps of the other tests under the main menu: two advances are recorded, the first is
// applied, and the report must show the second alone.
TEST_F(AdvanceWindows, FromTheMenuAnAdvanceIsRecordedAppliedAndReported)
{
    // The menu and core::Window find windows by their registered names, so this must come before
    // the first menu entry.
    RegisterDepositWindows();
    ctx().SessionUserCode = core::MakerLoginCode().toLower();
    core::frmMenu &menu = core::MainMenuWindow();
    menu.show();
    menu.runEntry(QStringLiteral("mnCxc(7)"));
    // Stored in the member so that listed(), applyFromList() and TearDown work on the window that
    // the menu opened.
    list = core::Window<frmCXC_AnticiposCon>(QStringLiteral("frmCXC_AnticiposCon"));
    ASSERT_TRUE(list && list->isVisible());
    EXPECT_FALSE(menu.isVisible());

    // Two advances recorded.
    for (const char *slip : {"A-1", "A-2"}) {
        list->cNuevo->click();
        frmCXC_AnticiposNew *choice = list->accountChoice();
        ASSERT_TRUE(choice);
        choice->lvData->setCurrentItem(choice->lvData->topLevelItem(0));
        choice->Choose();
        frmCXC_AnticiposEnc *e = choice->entry();
        ASSERT_TRUE(e);
        activate(e);
        typeInto(e->tBoleta, QString::fromLatin1(slip));
        typeInto(e->tCheques, QStringLiteral("300"));
        e->btActualizar->click();
        // The next pass must not start while the old account choice still exists, or
        // accountChoice() could return that one.
        ASSERT_TRUE(tv::test::waitFor([&] { return list->isVisible() && !list->accountChoice(); }));
    }
    activate(list);
    ASSERT_EQ(listed(), (QList<int>{1, 2}));

    // The first applied.
    frmCXC_AnticiposApli *a = applyFromList(1);
    ASSERT_TRUE(a);
    a->CLIENTE->setText(QStringLiteral("c01"));
    a->NOMBRE->setText(QStringLiteral("ACME"));
    clearShown();
    Messages::answerNext(Answer::Yes);
    a->cActualizar->click();
    // The first message is the question, so the result is at index 1; value() gives an empty
    // string if it never came.
    EXPECT_EQ(shown().value(1), QStringLiteral("EL ANTICIPO FUE APLICADO, SE GENERO EL RECIBO AN-50"));
    EXPECT_TRUE(tv::test::waitFor([&] { return !list->application(); }));
    EXPECT_EQ(listed(), QList<int>{2});
    list->cSalida->click();
    // Leaving the list destroys it, and the menu is shown again.
    EXPECT_TRUE(tv::test::waitFor([&] { return list.isNull(); }));
    EXPECT_TRUE(menu.isVisible());

    // The report lists the one still pending.
    menu.runEntry(QStringLiteral("rptCxC(13)"));
    report = core::Window<frmCXC_AnticiposRe>(QStringLiteral("frmCXC_AnticiposRe"));
    ASSERT_TRUE(report && report->isVisible());
    report->btImprimir->click();
    ASSERT_TRUE(report->report());
    QStringList texts;
    for (const print::Page &p : report->report()->output()->document().pages) texts << p.textLines();
    EXPECT_TRUE(texts.contains(QStringLiteral("A-2")));
    EXPECT_FALSE(texts.contains(QStringLiteral("A-1")));
    EXPECT_EQ(texts.count(QStringLiteral("300.00")), 8)
        << "cheques and total of the row, the account, the bank, the report";
    // The report is ended before its window is closed, after which the menu returns.
    report->report()->Unload();
    report->close();
    EXPECT_TRUE(tv::test::waitFor([&] { return menu.isVisible(); }));
    menu.hide();
}

// Feeds rows from the procedure straight into the simpler report layout, without its criteria
// window, and checks the text and the way it ends.
TEST_F(AdvanceWindows, TheDataBoundLayoutListsThePendingRows)
{
    advance(1, "01", "111", "B-1", march(2), "10", "2.5");
    AnticiposCall call;
    call.parametro = 'X';
    call.moneda = QStringLiteral("QTZ");
    call.fechaFinal = march(16);
    QWidget window;
    // Disabled beforehand, so that the final check can show that Unload enabled it.
    window.setEnabled(false);
    QPointer<drCXC_AnticiposRe> r = new drCXC_AnticiposRe(&window);
    r->setRows(kavGetAnticipos(db, call));
    const QStringList texts = r->generate().page(0).textLines();
    // The title and the five captions come first, so the seventh text is the first cell of the
    // data.
    EXPECT_EQ(texts.mid(0, 7), (QStringList{"REPORTE DE ANTICIPOS PENDIENTES DE OPERAR", "FECHA", "BANCO", "CUENTA",
                                            "BOLETA", "VALOR", "02-Mar-2026"}));
    // VALOR joins cash and cheques: 10 + 2.50 = 12.50.
    EXPECT_TRUE(texts.contains(QStringLiteral("12.50")));
    // Were it closed, its window would be enabled again.
    r->Unload();
    // The report is destroyed by a deferred delete, and no event loop is running here to carry it
    // out, so it is delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(r.isNull());
    EXPECT_TRUE(window.isEnabled());
}
