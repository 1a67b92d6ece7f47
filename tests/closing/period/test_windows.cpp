// The closing windows: opened by number from the main menu, the close, the
// reopening and the update driven through their buttons.
#include "closing/period/actualizar_window.h"
#include "closing/period/cierre_window.h"
#include "closing/period/reabrir_window.h"
#include "tests/closing/period/fixture.h"
#include "tests/support/widgets.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

using namespace tv;
using namespace tv::closing;
using test::PeriodTest;
using ui::Answer;
using ui::Messages;

namespace {
class Windows : public PeriodTest {
protected:
    template <class W>
    W *window(const char *name)
    {
        // The name picks the registered window and W the type it is handled as, so the two must
        // agree; the tests assert the pointer before they use it.
        return core::Window<W>(QString::fromLatin1(name));
    }
};
}  // namespace

TEST_F(Windows, TheMenuOpensThemByNumber)
{
    struct Case {
        int number;
        const char *window;  // nullptr: none opens
    };
    // 0 and 4 lie just outside the valid numbers 1 to 3: nothing opens and the menu has to stay.
    const Case cases[] = {{0, nullptr}, {1, "frmActualizar"}, {2, "frmCierre"}, {3, "frmReabrir"}, {4, nullptr}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number);
        // Each pass starts with the menu visible, otherwise the check that opening a window hides
        // it could pass on what the previous case left.
        core::ShowMainMenu();
        core::OpenClosingWindow(c.number);
        for (const char *name : {"frmActualizar", "frmCierre", "frmReabrir"}) {
            const bool open = c.window && QString::fromLatin1(name) == QString::fromLatin1(c.window);
            // All three windows are checked, so a number that opens the wrong one, or a second one
            // as well, fails.
            EXPECT_EQ(core::RegisteredWindow(QString::fromLatin1(name))->isVisible(), open) << name;
        }
        EXPECT_EQ(core::MainMenuWindow().isVisible(), c.window == nullptr);
        if (c.window) {
            core::RegisteredWindow(QString::fromLatin1(c.window))->close();
            EXPECT_TRUE(core::MainMenuWindow().isVisible());  // closing shows the menu again
        }
    }
    // The windows were closed in the loop but stay registered, so their titles can still be read.
    EXPECT_EQ(core::RegisteredWindow(QStringLiteral("frmCierre"))->windowTitle(),
              QStringLiteral("Cierre Mensual de Operaciones"));
    EXPECT_EQ(core::RegisteredWindow(QStringLiteral("frmReabrir"))->windowTitle(),
              QStringLiteral("Reabrir Mes Cerrado"));
    EXPECT_EQ(core::RegisteredWindow(QStringLiteral("frmActualizar"))->windowTitle(),
              QStringLiteral("Actualizacion de Movimientos"));
}

TEST_F(Windows, CierreOpensOnRegresarSoThatEnterClosesNoMonth)
{
    core::OpenClosingWindow(2);
    auto *w = window<frmCierre>("frmCierre");
    ASSERT_TRUE(w && w->isVisible());
    w->activateWindow();
    // focusWidget() is null while no window of the application is active, so both the focus check
    // and the key click below depend on this wait.
    ASSERT_TRUE(tv::test::waitActive(w));
    EXPECT_EQ(QApplication::focusWidget(), w->btSalir);
    // A default or auto-default button can take an Enter typed elsewhere in a dialog. On btActua
    // that would close the month, so both properties must be off.
    for (QPushButton *b : {w->btActua, w->btSalir})
        EXPECT_FALSE(b->isDefault() || b->autoDefault()) << b->text().toStdString();
    const QString open = core::ctx().OpenPeriodKey;
    Messages::startRecording();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(core::ctx().OpenPeriodKey, open);
    // A close reports its success or its refusal in a message, so an empty list shows that none
    // was tried.
    EXPECT_TRUE(Messages::texts().isEmpty());
    EXPECT_FALSE(w->isVisible());  // Enter on "Regresar" closes the window
}

TEST_F(Windows, CerrarClosesTheMonthAndSaysWhichIsOpen)
{
    // One stock row means one archive row for each close, which the count after the refused close
    // relies on.
    stockRow("A1", Money(10), Money(25));
    core::OpenClosingWindow(2);
    auto *w = window<frmCierre>("frmCierre");
    ASSERT_TRUE(w);
    Messages::startRecording();
    test::click(w, QStringLiteral("btActua"));
    // The month name is padded to 11 characters before the year: Enero takes six spaces, Diciembre
    // two.
    ASSERT_EQ(Messages::texts(), QStringList{QStringLiteral("Proceso finalizado, Mes Contable [Enero      2021]")});
    EXPECT_EQ(Messages::shown().front().icon, ui::Icon::None);
    EXPECT_EQ(w->Label1->text(), QStringLiteral("INICIALIZANDO PROCESO"));
    EXPECT_EQ(w->Label2->text(), QStringLiteral("FINALIZANDO TAREA"));
    // The bars are back at 0 after the run, while the labels keep their last texts.
    EXPECT_EQ(w->pbInic->value(), 0);
    EXPECT_EQ(w->pbActua->value(), 0);
    EXPECT_EQ(core::MainMenuWindow().lMesCon->text(), QStringLiteral("Enero      2021"));
    EXPECT_TRUE(w->isVisible());  // the window stays open

    // A refused close: the message, and the month stays.
    Messages::clear();
    // Only the context is changed; the agency row keeps rate 2. The refusal therefore comes from
    // the rate held in the context.
    core::ctx().AgencyCashRate = Money(0);
    test::click(w, QStringLiteral("btActua"));
    ASSERT_EQ(Messages::shown().size(), 1);
    EXPECT_EQ(Messages::shown().front().text, QStringLiteral("LA TASA DE CAMBIO DE LA AGENCIA ES CERO"));
    // The one row is December's from the first click; a January close would have added a second.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Cierre01")), 1);
    EXPECT_EQ(core::ctx().OpenPeriodKey, QStringLiteral("12021"));
}

TEST_F(Windows, AMonthClosedOrReopenedMeanwhileAtAnotherWorkstationIsNotClosedHere)
{
    stockRow("A1", Money(10), Money(25));
    // This gives December something to count: if the close ran by mistake, A1 would go from 10 to
    // 12 units and the stock comparison would fail.
    line({.fecha = QDate(2020, 12, 10), .mescon = QStringLiteral("122020"), .cantidad = 2, .precio = 5});
    struct Case {
        const char *why;
        const char *archive;  // what the other workstation's work left in the archive
        int mes, ano;         // and the month it left open
        const char *shown;
    } cases[] = {
        {"December closed there",
         "INSERT INTO Cierre01(CODIGO, MESCON, PRIORIDAD, SALDO) VALUES('A1', '122020', 1, 12)", 1, 2021,
         "Enero      2021"},
        {"November reopened there", "DELETE FROM Cierre01", 11, 2020, "Noviembre  2020"},
    };
    core::OpenClosingWindow(2);
    auto *w = window<frmCierre>("frmCierre");
    ASSERT_TRUE(w);
    Messages::startRecording();
    for (const Case &c : cases) {
        // Puts both the row and the context back to December, since the previous case left the
        // context on the other workstation's month.
        period(12, 2020);
        exec(c.archive);
        // Both snapshots are taken after the other workstation's archive change, so that only what
        // the click does can make a difference.
        const QStringList archive = rows(QStringLiteral("SELECT * FROM Cierre01 ORDER BY PRIORIDAD, CODIGO"));
        const QStringList stockRows = rows(QStringLiteral("SELECT * FROM EART01 ORDER BY CODIGO"));
        // The other workstation's period; this one still shows December.
        db::Query q(db, QStringLiteral("UPDATE Agencias SET Mes = :m, Ano = :a, MesCon = :k WHERE NUMERO = '01'"));
        // Written directly and not through period(), which would reload the context and remove the
        // very mismatch under test.
        q.bind(QStringLiteral(":m"), c.mes)
            .bind(QStringLiteral(":a"), c.ano)
            .bind(QStringLiteral(":k"), QString::number(c.mes) + QString::number(c.ano))
            .exec();
        ASSERT_EQ(core::ctx().OpenPeriodKey, QStringLiteral("122020"));
        Messages::clear();
        test::click(w, QStringLiteral("btActua"));
        ASSERT_EQ(Messages::shown().size(), 1) << c.why;
        EXPECT_EQ(Messages::shown().front().text, QStringLiteral("EL MES CONTABLE CAMBIO EN OTRA ESTACION")) << c.why;
        EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Cierre01 ORDER BY PRIORIDAD, CODIGO")), archive) << c.why;
        EXPECT_EQ(rows(QStringLiteral("SELECT * FROM EART01 ORDER BY CODIGO")), stockRows) << c.why;
        // The refused close must leave the other workstation's month in the row, not write its own
        // over it.
        EXPECT_EQ(scalar(QStringLiteral("SELECT Mes FROM Agencias WHERE NUMERO = '01'")).toInt(), c.mes) << c.why;
        // The month open now is the one shown, and the next click closes it.
        EXPECT_EQ(core::ctx().OpenPeriodKey, QString::number(c.mes) + QString::number(c.ano)) << c.why;
        EXPECT_EQ(core::MainMenuWindow().lMesCon->text(), QString::fromLatin1(c.shown)) << c.why;
    }
    Messages::clear();
    test::click(w, QStringLiteral("btActua"));
    EXPECT_EQ(Messages::texts(), QStringList{QStringLiteral("Proceso finalizado, Mes Contable [Diciembre  2020]")});
    // The last case left November open and the archive empty, so this click archives the single
    // stock row under 112020 and opens December.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Cierre01 WHERE MESCON = '112020'")), 1);
}

TEST_F(Windows, ReAbrirAsksAndReopens)
{
    period(5, 2020);
    stockRow("A1", Money(10), Money(25));
    stockRow("A2", Money(1), Money(3));
    // Closes May and then June, two stock rows each, so the archive holds four rows and July is
    // open.
    CloseMonth(db, core::ctx());
    CloseMonth(db, core::ctx());
    core::OpenClosingWindow(3);
    auto *w = window<frmReabrir>("frmReabrir");
    ASSERT_TRUE(w);
    Messages::startRecording();
    const auto reopen = [&](const char *mes, const char *ano) {
        // Emptied first, so that a second call does not type after the text of the first.
        w->mMes->clear();
        w->mAno->clear();
        test::typeText(w->mMes, QString::fromLatin1(mes));
        test::typeText(w->mAno, QString::fromLatin1(ano));
        // Clears only what was shown: the answers queued before reopen() is called must still be
        // there for the click.
        Messages::clear();
        test::click(w, QStringLiteral("btReAbrir"));
    };

    // 05 makes the key 052020, which does not match the archived 52020, so the search ends before
    // any question is asked.
    reopen("05", "2020");
    EXPECT_EQ(Messages::texts(), QStringList{QStringLiteral("No existe mes cerrado")});

    // Answering No changes nothing.
    const QStringList archive = rows(QStringLiteral("SELECT * FROM Cierre01 ORDER BY PRIORIDAD, CODIGO"));
    // Answers are used in the order the boxes appear: Ok for the row count, then No for the
    // question.
    Messages::answerNext(Answer::Ok);
    Messages::answerNext(Answer::No);
    reopen("5", "2020");
    // The 2 matches May's archived rows, A1 and A2.
    EXPECT_EQ(Messages::texts(), (QStringList{QStringLiteral("2"), QStringLiteral("Desea re abrir mes")}));
    EXPECT_EQ(Messages::shown().at(1).buttons, ui::Buttons::YesNo);
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Cierre01 ORDER BY PRIORIDAD, CODIGO")), archive);
    EXPECT_EQ(core::ctx().OpenPeriodKey, QStringLiteral("72020"));

    Messages::answerNext(Answer::Ok);
    Messages::answerNext(Answer::Yes);
    reopen("5", "2020");
    EXPECT_EQ(Messages::texts(), (QStringList{QStringLiteral("2"), QStringLiteral("Desea re abrir mes"),
                                              QStringLiteral("Mes ha sido Re Abierto")}));
    // Reopening May drops June as well, so all four archive rows go, while the stock table gets
    // May's two rows back.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Cierre01")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM EART01")), 2);
    EXPECT_EQ(core::ctx().OpenPeriodKey, QStringLiteral("52020"));
    // The window must be usable again afterwards, with its progress bar hidden.
    EXPECT_FALSE(w->pb1->isVisible());
    EXPECT_TRUE(w->isEnabled());
}

TEST_F(Windows, ActualizarRecomputesAndSaysSo)
{
    stockRow("A1", Money(10), Money(25));
    line({.fecha = QDate(2020, 6, 2), .cantidad = 4});
    core::OpenClosingWindow(1);
    auto *w = window<frmActualizar>("frmActualizar");
    ASSERT_TRUE(w);
    Messages::startRecording();
    test::click(w, QStringLiteral("btActua"));
    ASSERT_EQ(Messages::texts(), QStringList{QStringLiteral("ACTUALIZACION FINALIZADA")});
    EXPECT_EQ(Messages::shown().front().icon, ui::Icon::Information);
    EXPECT_EQ(w->Label2->text(), QStringLiteral("FINALIZANDO TAREA"));
    EXPECT_EQ(w->pbActua->value(), 0);
    // No dated balance exists, so the line of 4 is not counted and the balance stays at the
    // opening 10 instead of rising to 14.
    EXPECT_EQ(stock("A1", "SALDO"), Money(10));
}
