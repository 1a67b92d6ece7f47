// A post-dated cheque from the main menu: registered from the list, earmarked
// against an invoice through the document search, listed and reported.
#include "core/mainmenu.h"
#include "core/security.h"
#include "receivables/cheques/postcon_window.h"
#include "receivables/cheques/postdet_window.h"
#include "receivables/cheques/postnew_window.h"
#include "receivables/cheques/postre.h"
#include "search/frmbusquedas.h"
#include "tests/receivables/cheques/fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>

using namespace tv;
using namespace tv::cheques;
using namespace Qt::StringLiterals;
using tv::core::ctx;

namespace {
using Road = test::ChequeTest;

TEST_F(Road, APostDatedChequeRegisteredProvisionedListedAndReported)
{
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

    auto *det = window<frmCXC_ChequesPostDet>("frmCXC_ChequesPostDet");
    ASSERT_TRUE(det->isVisible());
    activate(det);
    det->dgData->setFocus();
    QTest::keyClick(det->dgData, Qt::Key_Insert);
    auto *dialog = search::frmBusquedas::instance();
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_FALSE(det->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->hasSearched(); }, 5000));
    ASSERT_EQ(dialog->result().rowCount(), 1);
    dialog->pick();
    auto *ex = window<frmCXC_ChequesPostEx>("frmCXC_ChequesPostEx");
    ASSERT_TRUE(ex->isVisible());
    EXPECT_FALSE(det->isVisible());
    EXPECT_EQ(ex->tSaldo->text(), u"800.00"_s);
    EXPECT_EQ(ex->tSaldoChe->text(), u"500.00"_s);
    ex->cProvision->setText(u"350"_s);
    ex->btActualizar->click();
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u'|').toStdString();
    ASSERT_TRUE(det->isVisible());
    EXPECT_TRUE(det->isEnabled());
    EXPECT_EQ(det->tSaldo->text(), u"150.00"_s);
    EXPECT_EQ(det->dgData->rowCount(), 1);
    EXPECT_EQ(money(u"SELECT POSTFE_VAL FROM CXC_ENC WHERE NUMERO = 11"_s), u"350.00"_s);

    det->close();
    ASSERT_TRUE(list->isVisible());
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
    r->generate();
    EXPECT_EQ(r->data() ? 1 : 0, 1);
    r->Unload();
    EXPECT_TRUE(report->isEnabled());
    report->btRegresar->click();
    EXPECT_TRUE(menu.isVisible());
    menu.hide();
}

}  // namespace
