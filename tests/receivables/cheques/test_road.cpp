// A post-dated cheque from the main menu: registered from the list, earmarked
// against an invoice through the document search, listed and reported.
#include "core/mainmenu.h"
#include "core/security.h"
#include "platform/ui/datepicker.h"
#include "receivables/cheques/post2_window.h"
#include "receivables/cheques/postcon_window.h"
#include "receivables/cheques/postdet_window.h"
#include "receivables/cheques/postnew_window.h"
#include "receivables/cheques/postre.h"
#include "receivables/cheques/rechazados_window.h"
#include "search/frmbusquedas.h"
#include "tests/receivables/cheques/fixture.h"
#include "tests/support/widgets.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTreeWidget>

using namespace tv;
using namespace tv::cheques;
using namespace Qt::StringLiterals;
using tv::core::ctx;

namespace {
using Road = test::ChequeTest;

// Walks through the cheque windows from the main menu with clicks and keys, checking the windows
// and the balances stored behind them. A menu entry hides the menu and opens its window, and that
// window's exit button brings the menu back. Each test stores its receivable data first, sets the
// session user before the menu is shown, and hides the shared menu at the end. Saving without a
// message counts as success, so an empty shown() is expected and any unexpected text is printed
// with the failure.
TEST_F(Road, APostDatedChequeRegisteredProvisionedListedAndReported)
{
    // The one open document, so the document search later finds exactly one row to pick.
    charge("FC", 11, "800");
    ctx().SessionUserCode = core::MakerLoginCode().toLower();
    core::frmMenu &menu = core::MainMenuWindow();
    menu.show();

    menu.runEntry(u"mnCxc(5)"_s);
    auto *list = window<frmCXC_ChequesPostCon>("frmCXC_ChequesPostCon");
    ASSERT_TRUE(list && list->isVisible());
    EXPECT_FALSE(menu.isVisible());
    list->cNuevo->click();
    auto *add = window<frmCXC_ChequesPostNew>("frmCXC_ChequesPostNew");
    ASSERT_TRUE(add->isVisible());
    activate(add);
    typeInto(add->tCliente, u"c01"_s);
    typeInto(add->tNumChe, u"556677"_s);
    typeInto(add->tValor, u"500"_s);
    clearShown();
    add->btActualizar->click();
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();

    // Saving the new cheque leads straight to its detail window; nothing has to be chosen in the
    // list.
    auto *det = window<frmCXC_ChequesPostDet>("frmCXC_ChequesPostDet");
    ASSERT_TRUE(det->isVisible());
    activate(det);
    // Insert is handled by the grid, so the grid needs the focus before the key is sent.
    det->dgData->setFocus();
    QTest::keyClick(det->dgData, Qt::Key_Insert);
    auto *dialog = search::frmBusquedas::instance();
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_FALSE(det->isEnabled());
    // The search delivers its rows after the dialog appears; reading the result earlier could find
    // it empty.
    ASSERT_TRUE(tv::test::waitFor([&] { return dialog->hasSearched(); }));
    ASSERT_EQ(dialog->result().rowCount(), 1);
    dialog->pick();
    auto *ex = window<frmCXC_ChequesPostEx>("frmCXC_ChequesPostEx");
    ASSERT_TRUE(ex->isVisible());
    // The detail is hidden while the amount is entered and comes back after saving.
    EXPECT_FALSE(det->isVisible());
    EXPECT_EQ(ex->tSaldo->text(), u"800.00"_s);
    EXPECT_EQ(ex->tSaldoChe->text(), u"500.00"_s);
    ex->cProvision->setText(u"350"_s);
    ex->btActualizar->click();
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    ASSERT_TRUE(det->isVisible());
    EXPECT_TRUE(det->isEnabled());
    // The cheque has 500 - 350 = 150 left to earmark, and the invoice records the 350 in
    // POSTFE_VAL.
    EXPECT_EQ(det->tSaldo->text(), u"150.00"_s);
    EXPECT_EQ(det->dgData->rowCount(), 1);
    EXPECT_EQ(money(u"SELECT POSTFE_VAL FROM CXC_ENC WHERE NUMERO = 11"_s), u"350.00"_s);

    det->close();
    ASSERT_TRUE(list->isVisible());
    // The list shows the new cheque without being asked to search again.
    ASSERT_EQ(list->list().rowCount(), 1);
    EXPECT_EQ(list->dgData->item(0, 4)->text(), u"556677"_s);
    EXPECT_EQ(list->dgData->item(0, 6)->text(), u"500.00"_s);
    list->cSalida->click();
    EXPECT_TRUE(menu.isVisible());

    menu.runEntry(u"rptCxC(10)"_s);
    auto *report = window<frmCXC_ChequesPostRe>("frmCXC_ChequesPostRe");
    ASSERT_TRUE(report && report->isVisible());
    report->cTipo->setCurrentIndex(1);
    drCXC_ChequesPostRe *r = report->Imprimir();
    ASSERT_TRUE(r);
    // Printing only creates the report here; generate() is run before its data is checked.
    r->generate();
    EXPECT_EQ(r->data() ? 1 : 0, 1);
    // Unload ends the report and enables its window, without which the exit button could not be
    // clicked.
    r->Unload();
    EXPECT_TRUE(report->isEnabled());
    report->btRegresar->click();
    EXPECT_TRUE(menu.isVisible());
    // The menu is obtained by reference and outlives the test, so it is hidden and not deleted.
    menu.hide();
}

// Follows one cheque from its application to its rejection: the receipt and deposit made in the
// first half are what the second half finds and rejects.
TEST_F(Road, DueChequesAppliedAndOneRejected)
{
    applying();
    type("CR", "CARGO POR CHEQUE RECHAZADO", "C", "A", 40);
    exec("UPDATE MONEDAS SET CH_RECHAZADOS = 'CR' WHERE CODIGO = 'QTZ'");
    exec("INSERT INTO CXC_MOTIVOS_RECHAZOS(IDMOTIVO_RECHAZO, DESCRIPCION) VALUES('01', 'FONDOS INSUFICIENTES')");
    charge("FC", 1, "700");
    cheque(1, "500");
    // The whole cheque is earmarked for FC-1, so applying it must leave 700 - 500 = 200 on the
    // invoice.
    provision(1, "FC", 1, "500");
    ctx().SessionUserCode = core::MakerLoginCode().toLower();
    core::frmMenu &menu = core::MainMenuWindow();
    menu.show();

    menu.runEntry(u"mnCxc(6)"_s);
    auto *apply = window<frmCXC_ChequesPost2>("frmCXC_ChequesPost2");
    ASSERT_TRUE(apply && apply->isVisible());
    activate(apply);
    apply->cBuscar->click();
    ASSERT_EQ(apply->vsData->rowCount(), 1);
    // The deposit account through the account search of the currency.
    QTest::mouseDClick(apply->Cuenta, Qt::LeftButton);
    auto *dialog = search::frmBusquedas::instance();
    ASSERT_TRUE(dialog->isVisible());
    ASSERT_TRUE(tv::test::waitFor([&] { return dialog->hasSearched(); }));
    // The fixture's one account in the cheque's currency is the single result, so pick() needs no
    // selection.
    ASSERT_EQ(dialog->result().rowCount(), 1);
    dialog->pick();
    EXPECT_EQ(apply->Cuenta->text(), u"001-1"_s);
    using C = frmCXC_ChequesPost2;
    // The receipt number, slip and date are typed into the row itself; the check mark in Operar
    // selects the row for processing.
    apply->vsData->item(0, C::Recibo)->setText(u"15"_s);
    apply->vsData->item(0, C::Boleta)->setText(u"4711"_s);
    apply->vsData->item(0, C::FechaRec)->setText(u"16-03-2026"_s);
    apply->vsData->item(0, C::Operar)->setCheckState(Qt::Checked);
    clearShown();
    apply->btActualizar->click();
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    // An applied cheque is no longer due and leaves the grid.
    EXPECT_EQ(apply->vsData->rowCount(), 0);
    EXPECT_EQ(money(u"SELECT SALDO FROM CXC_ENC WHERE MOV_ID = 'FC-1'"_s), u"200.00"_s);
    apply->btRegresar->click();
    EXPECT_TRUE(menu.isVisible());

    menu.runEntry(u"mnCxc(8)"_s);
    auto *list = window<frmCXC_Rechazados2>("frmCXC_Rechazados2");
    ASSERT_TRUE(list && list->isVisible());
    activate(list);
    typeInto(list->Cliente, u"c01"_s);
    // Return in the client box loads the list, and Return on the list opens the detail of its
    // line.
    QTest::keyClick(list->Cliente, Qt::Key_Return);
    ASSERT_EQ(list->lvData->topLevelItemCount(), 1);
    QTest::keyClick(list->lvData, Qt::Key_Return);
    auto *det = window<frmCxC_RechazadosDet>("frmCxC_RechazadosDet");
    ASSERT_TRUE(det->isVisible());
    // The slip typed while applying reaches the detail through the stored deposit.
    EXPECT_EQ(det->Boleta->text(), u"4711"_s);
    clearShown();
    // The reason and date stay as the window proposed them.
    det->btActualizar->click();
    EXPECT_EQ(shown(), QStringList{u"CHEQUE RECHAZADO, SE GENERO EL DOCUMENTO CR-40"_s});
    // The rejection raises a new charge for the full 500, apart from the 200 still open on FC-1.
    EXPECT_EQ(money(u"SELECT SALDO FROM CXC_ENC WHERE MOV_ID = 'CR-40'"_s), u"500.00"_s);
    list->btRegresar->click();
    EXPECT_TRUE(menu.isVisible());
    menu.hide();
}

}  // namespace
