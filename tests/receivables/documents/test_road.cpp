// A clerk's afternoon from the main menu: a new payment type in the type
// catalogue, a payment of that type applied to two charges, and a payment
// password for what the client still owes.
#include "core/mainmenu.h"
#include "core/security.h"
#include "core/windowregistry.h"
#include "receivables/documents/abo01_window.h"
#include "receivables/documents/contra_window.h"
#include "receivables/documents/movselect_window.h"
#include "receivables/documents/register.h"
#include "receivables/documents/transacciones_window.h"
#include "tests/receivables/documents/fixture.h"
#include "tests/support/widgets.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

using namespace tv;
using namespace tv::receivables;
using tv::core::ctx;
using ui::Answer;
using ui::Messages;

namespace {
using Road = test::ReceivableTest;

// Runs a menu entry, then fetches the window it should have opened from the registry under its
// name. The checks are EXPECT because gtest's ASSERT macros need a function returning void, so a
// null pointer can come back. The caller must ASSERT on the result before using it.
template <class W>
W *opened(core::frmMenu &menu, const char *item, const char *window)
{
    menu.runEntry(QString::fromLatin1(item));
    auto *w = core::Window<W>(QString::fromLatin1(window));
    EXPECT_TRUE(w && w->isVisible()) << window;
    EXPECT_FALSE(menu.isVisible());
    return w;
}

// Focus events reach a widget only while its window is active. The steps below rely on a field
// noticing that it was left, so a window is activated before anything is typed into it.
void activate(QWidget *w)
{
    w->activateWindow();
    EXPECT_TRUE(tv::test::waitActive(w));
}
}  // namespace

TEST_F(Road, ATypeAPaymentOnTwoChargesAndAPassword)
{
    RegisterReceivableWindows();
    type("ND", "NOTA DE DEBITO", "C", "M");
    // The two charges come to 180. The payment of 150 made below covers ND-1 in full (100) and 50
    // of ND-2, which leaves 30 owed for the last part.
    exec("INSERT INTO CXC_ENC(MOV_ID, CXC_TRANSACCION, NUMERO, CLIENTE, FECHA, TIPO, VALOR, ABONO, SALDO) "
         "VALUES('ND-1', 'ND', 1, 'c01', '2026-03-02', 'C', 100, 0, 100)");
    exec("INSERT INTO CXC_ENC(MOV_ID, CXC_TRANSACCION, NUMERO, CLIENTE, FECHA, TIPO, VALOR, ABONO, SALDO) "
         "VALUES('ND-2', 'ND', 2, 'c01', '2026-03-05', 'C', 80, 0, 80)");
    ctx().SessionUserCode = core::MakerLoginCode().toLower();
    core::frmMenu &menu = core::MainMenuWindow();
    menu.show();

    // The type.
    auto *types = opened<frmCXC_Transacciones>(menu, "MaeCxc(2)", "frmCXC_Transacciones");
    ASSERT_TRUE(types);
    types->cNuevo->click();
    frmCXC_TransaccionesData *editor = types->editor();
    ASSERT_TRUE(editor && editor->isVisible());
    activate(editor);
    typeInto(editor->tCodigo, QStringLiteral("RC"));
    typeInto(editor->tDescripcion, QStringLiteral("RECIBO DE CAJA"));
    editor->tTipo->setCurrentIndex(1);             // ABONO
    editor->tTipoCorrelativo->setCurrentIndex(1);  // AUTOMATICO
    typeInto(editor->tCorrelativo, QStringLiteral("100"));
    editor->tMoneda->setCurrentIndex(1);  // QTZ
    // Empties the recorded messages, so the next check sees just what saving says.
    clearShown();
    editor->cAceptar->click();
    EXPECT_TRUE(shown().isEmpty());
    // The two rows are ND, inserted above, and the new RC.
    EXPECT_EQ(types->lvData->topLevelItemCount(), 2);
    types->cSalida->click();
    EXPECT_TRUE(menu.isVisible());

    // The payment, applied to both charges.
    auto *select = opened<frmCXC_MovSelect>(menu, "mnCxc(0)", "frmCXC_MovSelect");
    ASSERT_TRUE(select);
    const auto rc = select->lvData->findItems(QStringLiteral("RC"), Qt::MatchExactly, 0);
    ASSERT_EQ(rc.size(), 1);
    select->lvData->setCurrentItem(rc[0]);
    // Return on the chosen type opens the payment window. It is fetched from the registry here,
    // since opened() covers windows started from the menu.
    QTest::keyClick(select->lvData, Qt::Key_Return);
    auto *pay = core::Window<frmCXC_Abo01>(QStringLiteral("frmCXC_Abo01"));
    ASSERT_TRUE(pay && pay->isVisible());
    activate(pay);
    EXPECT_EQ(pay->lTran->text(), QStringLiteral("RECIBO DE CAJA"));
    typeInto(pay->tNumero, QStringLiteral("1"));
    typeInto(pay->tCliente, QStringLiteral("c01"));
    typeInto(pay->tValor, QStringLiteral("150"));
    clearShown();
    // The answer has to be queued before the click, because the question is asked and answered
    // while click() is still running.
    Messages::answerNext(Answer::Yes);
    pay->btActualizar->click();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("DESEA OPERAR ABONOS?")});
    // No amount is typed. Moving the focus to tAbono leaves the number field, and the window works
    // out the amount itself: 100 for ND-1, then the 50 that remain of 150 for ND-2.
    for (const char *number : {"1", "2"}) {
        typeInto(pay->tNumeroAbono, QString::fromLatin1(number));
        pay->tAbono->setFocus();
        pay->cAdd->click();
    }
    EXPECT_EQ(pay->lSaldo->text(), QStringLiteral("0.00"));
    // 80 - 50 = 30.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT SALDO FROM CXC_ENC WHERE MOV_ID = 'ND-2'")).toDouble(), 30.0);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM CXC_DET WHERE MOV_ID = 'RC-100'")).toInt(), 2);
    // RC numbers automatically from 100, so the movement is RC-100 in spite of the 1 typed in
    // tNumero, and the counter moves on to 101.
    EXPECT_EQ(counter("RC"), 101);
    // With the answer No, the same button now closes the payment and gives back the type
    // selection. The menu returns after that window is closed too.
    Messages::answerNext(Answer::No);
    pay->btActualizar->click();
    EXPECT_FALSE(pay->isVisible());
    EXPECT_TRUE(select->isVisible());
    select->close();
    EXPECT_TRUE(menu.isVisible());

    // The password for what is still owed.
    auto *contra = opened<frmCXC_Contra>(menu, "mnCxc(1)", "frmCXC_Contra");
    ASSERT_TRUE(contra);
    activate(contra);
    typeInto(contra->tNumero, QStringLiteral("3001"));
    typeInto(contra->tCliente, QStringLiteral("c01"));
    // Leaving the client field fills the list. ND-1 has no balance left, so ND-2 is the single
    // row.
    contra->tNumero->setFocus();
    ASSERT_EQ(contra->lvData->topLevelItemCount(), 1);
    contra->lvData->topLevelItem(0)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(contra->tTotal->text(), QStringLiteral("30.00"));
    clearShown();
    contra->btActualizar->click();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("LOS CAMBIOS FUERON GUARDADOS EXITOSAMENTE")});
    // The number typed in tNumero is what gets stored as the password on the ticked charge.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT CONTRASENA FROM CXC_ENC WHERE MOV_ID = 'ND-2'")).toInt(), 3001);
    contra->btRegresar->click();
    EXPECT_TRUE(menu.isVisible());
    // The menu is held by reference and not owned by the test, so it is hidden, not deleted.
    menu.hide();
}
