// The demo's counter clerk at work, from the login through the main menu:
// an express order with its invoice, then a receipt applied to what a client
// owes. Every step goes through the windows and rights the clerk has.
#include "core/agencychoice.h"
#include "core/login.h"
#include "core/mainmenu.h"
#include "core/schema/demo.h"
#include "core/workcontext.h"
#include "platform/printing/printer.h"
#include "platform/printing/spooler.h"
#include "platform/ui/messages.h"
#include "receivables/documents/abo02_window.h"
#include "receivables/documents/abo02ex_window.h"
#include "receivables/documents/movselect_window.h"
#include "sales/orders/pe2_window.h"
#include "sales/orders/pecon_window.h"
#include "sales/orders/pedet_window.h"
#include "sales/orders/selserieped_window.h"
#include "tests/support/widgets.h"
#include "tests/support/worktest.h"
#include "tests/windows/subsystems.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

using namespace tv;
using namespace Qt::StringLiterals;

namespace {
// Fixture with the demo data, every window registered and both print jobs and message boxes
// captured. Its helpers send keys to whatever has the focus, not to a named control, so a test has
// to bring up the right window, or set the focus, before it types.
class DemoClerk : public test::WorkTest {
protected:
    void SetUp() override
    {
        // The base comes first: the demo data needs the database and schema it makes.
        WorkTest::SetUp();
        core::FillDemoData(db);
        test::RegisterEverySubsystem();
        print::ResetPrinter();
        print::Spooler::startCapture();
        ui::Messages::startRecording();
    }
    void TearDown() override
    {
        // Hidden, not closed, so that no close handler runs; this comes before the base empties
        // the work context.
        for (QWidget *w : QApplication::topLevelWidgets()) w->hide();
        print::Spooler::stopCapture();
        print::ResetPrinter();
        ui::Messages::stopRecording();
        core::ForgetRegistrations();
        WorkTest::TearDown();
    }
    // Null while no window of the program is active, which is why the test waits for a window
    // before typing into it.
    static QWidget *focused() { return QApplication::focusWidget(); }
    /// The value `select` reads for document `number` (the statement ends in "NUMERO = ").
    QVariant stored(const QString &select, const QVariant &number) { return db.scalar(select + number.toString()); }
    static void type(const QString &text) { QTest::keyClicks(focused(), text); }
    /// A key where the focus is, and what the window left for the event loop.
    static void key(int k)
    {
        // The events the key leaves behind are handled here, so the next line of a test already
        // sees the window opened or the focus moved.
        QTest::keyClick(focused(), Qt::Key(k));
        QCoreApplication::processEvents();
    }
    /// Picks the menu entry `name` as the clerk does: only an entry the
    /// clerk's rights enable runs.
    static void pick(const char *name)
    {
        // The enabled check is what tests the clerk's rights, since trigger() does nothing on a
        // disabled action. A failed ASSERT leaves only this helper, not the test that called it.
        QAction *a = core::MainMenuWindow().entry(QString::fromLatin1(name));
        ASSERT_TRUE(a && a->isEnabled()) << name;
        a->trigger();
    }
    // Finds a registered window by name and waits until it is active, so that the keys sent next
    // reach it.
    template <class W>
    static W &active(const char *name)
    {
        auto *w = core::Window<W>(QString::fromLatin1(name));
        EXPECT_TRUE(w && w->isVisible()) << name;
        EXPECT_TRUE(tv::test::waitActive(w)) << name;
        return *w;
    }
};
}  // namespace

// One session from login to receipt, each step relying on the focus and the data the step before
// left. Results are checked in the database as well as on screen, against numbers read before each
// document is made.
TEST_F(DemoClerk, EntersAnExpressOrderWithItsInvoiceAndAReceipt)
{
    // Login and agency, by keyboard.
    core::ShowLoginWindow();
    core::frmLogin &login = core::LoginWindow();
    ASSERT_TRUE(tv::test::waitActive(&login));
    // Only the first box is given the focus; the second text lands wherever Return has moved it.
    login.txtCodigo->setFocus();
    type(u"cajero"_s);
    key(Qt::Key_Return);
    type(u"cajero"_s);
    key(Qt::Key_Return);
    ASSERT_TRUE(core::AgencyChoiceWindow().isVisible()) << ui::Messages::texts().join(u'\n').toStdString();
    ASSERT_TRUE(tv::test::waitActive(&core::AgencyChoiceWindow()));
    key(Qt::Key_Return);
    core::frmMenu &menu = core::MainMenuWindow();
    ASSERT_TRUE(menu.isVisible());
    EXPECT_EQ(core::ctx().SessionUserCode, u"cajero"_s);

    // The express order: series, seller, one line, the client, "Imprimir".
    const int invoice = db.scalar(u"SELECT CORRELATIVO FROM CORRE01 WHERE CODIGO = '002'"_s).toInt();
    pick("mnMovimientos(5)");
    auto &series = active<orders::frmSelSeriePed>("frmSelSeriePed");
    const auto pc = series.lSeries->findItems(u"PC"_s, Qt::MatchStartsWith);
    ASSERT_EQ(pc.size(), 1);
    series.lSeries->setCurrentItem(pc[0]);
    key(Qt::Key_Return);
    auto &order = active<orders::frmPE2>("frmPE2");
    // Kept for the check on the stored invoice, which must name its order as "PC-" and this
    // number.
    const QString number = order.lNumero->text();
    ASSERT_EQ(focused(), order.tVendedor);
    type(u"V01"_s);
    key(Qt::Key_Return);
    EXPECT_EQ(order.lNombreVendedor->text(), u"CARLOS MENDEZ"_s);
    order.dgData->setFocus();
    key(Qt::Key_F2);
    auto &query = active<orders::frmPECON>("frmPECON");
    ASSERT_EQ(focused(), query.tConsulta);
    type(u"ARROZ"_s);
    key(Qt::Key_Return);
    // Any match will do: the checks further on look at the line count and the quantity, not at
    // which article was picked.
    ASSERT_GE(query.dgBusca->rowCount(), 1);
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    auto &line = active<orders::frmPEDET>("frmPEDET");
    ASSERT_EQ(focused(), line.tCantidad);
    type(u"2"_s);
    key(Qt::Key_Return);
    key(Qt::Key_Return);  // no discount
    ASSERT_TRUE(tv::test::waitActive(&order));
    // Lines are counted, not units: one line of 2 units shows 1.
    EXPECT_EQ(order.lProductos->text(), u"1"_s);
    order.dgData->setFocus();
    key(Qt::Key_F12);
    ASSERT_EQ(focused(), order.tCliente);
    type(u"00001"_s);
    key(Qt::Key_Return);
    EXPECT_EQ(order.tNombreCliente->text(), u"TIENDA LA ESPERANZA"_s);
    order.cAceptar->setFocus();
    key(Qt::Key_Return);
    // Nothing has cleared the recording since SetUp, so this covers every message from the login
    // on, and prints them if there are any.
    EXPECT_TRUE(ui::Messages::texts().isEmpty()) << ui::Messages::texts().join(u'\n').toStdString();
    QStringList titles;
    for (const print::SentJob &j : print::Spooler::captured()) titles << j.document.title;
    // The invoice takes the counter's value read before the order began: a counter at 15 gives the
    // title "002-15". Other jobs may have been printed beside it.
    EXPECT_TRUE(titles.contains(u"002-"_s + QString::number(invoice))) << titles.join(u", "_s).toStdString();
    EXPECT_EQ(stored(u"SELECT PEDIDO FROM MOV01A WHERE TRANSACCION = '002' AND NUMERO = "_s, invoice).toString(),
              u"PC-"_s + number);
    EXPECT_EQ(stored(u"SELECT CANTIDAD FROM MOV01B WHERE TRANSACCION = '002' AND NUMERO = "_s, invoice).toDouble(),
              2.0);
    order.close();
    ASSERT_TRUE(menu.isVisible());

    // A cash receipt of 20.00 applied to the client's oldest invoice.
    ASSERT_TRUE(tv::test::waitActive(&menu));
    // The lowest number stands for the oldest document.
    const int owed = db.scalar(u"SELECT MIN(NUMERO) FROM CXC_ENC WHERE CLIENTE = '00001' AND TIPO = 'C'"_s).toInt();
    const QString balanceOf = u"SELECT SALDO FROM CXC_ENC WHERE CXC_TRANSACCION = '002' AND NUMERO = "_s;
    // Read before the receipt exists, so that the later check is on the difference and not on a
    // figure of the demo data.
    const double balance = stored(balanceOf, owed).toDouble();
    pick("mnCxc(0)");
    auto &select = active<receivables::frmCXC_MovSelect>("frmCXC_MovSelect");
    const auto rc = select.lvData->findItems(u"RC"_s, Qt::MatchExactly, 0);
    ASSERT_EQ(rc.size(), 1);
    select.lvData->setCurrentItem(rc[0]);
    key(Qt::Key_Return);
    auto &pay = active<receivables::frmCXC_Abo02>("frmCXC_Abo02");
    pay.tCliente->setFocus();
    type(u"00001"_s);
    pay.tValor->setFocus();
    key(Qt::Key_F7);
    // The payment window is reached through the receipt that opened it, not through the registry
    // as the others are.
    receivables::frmCXC_Abo02Ex *means = pay.means();
    ASSERT_TRUE(means && tv::test::waitActive(means));
    means->tValorEF->setFocus();
    type(u"20"_s);
    means->cAddEF->setFocus();
    key(Qt::Key_Return);
    // The 20 has already been added by the button, so Escape only leaves the window; the receipt
    // must be active again before its own button is used.
    means->tValorEF->setFocus();
    key(Qt::Key_Escape);
    ASSERT_TRUE(tv::test::waitActive(&pay));
    // Cleared so that the list compared below holds this one question. The answer is queued before
    // the key, because the question comes up while the key is being handled.
    ui::Messages::clear();
    ui::Messages::answerNext(ui::Answer::Yes);
    pay.btActualizar->setFocus();
    key(Qt::Key_Return);
    EXPECT_EQ(ui::Messages::texts(), QStringList{u"DESEA OPERAR ABONOS?"_s});
    // Tabs count from 0, so this is the second one, where the receipt is applied to documents.
    ASSERT_EQ(pay.tbAbonos->currentIndex(), 1);
    pay.tTransaccion->setCurrentIndex(pay.tTransaccion->findText(u"002"_s, Qt::MatchStartsWith));
    pay.tNumeroAbono->setFocus();
    type(QString::number(owed));
    key(Qt::Key_Return);
    EXPECT_EQ(focused(), pay.tAbono);
    // Nothing is typed in the amount: Return accepts what stands there, which has to be the 20
    // received for the balance check to hold.
    key(Qt::Key_Return);
    key(Qt::Key_Return);  // "+"
    const QString receipt = pay.tNumero->text();
    // A balance of 150 before the receipt must now be 130.
    EXPECT_EQ(stored(balanceOf, owed).toDouble(), balance - 20);
    // The receipt must carry the user who logged in, and the next check wants exactly one detail
    // row for the one invoice paid.
    EXPECT_EQ(stored(u"SELECT USUARIO FROM CXC_ENC WHERE CXC_TRANSACCION = 'RC' AND NUMERO = "_s, receipt).toString(),
              u"cajero"_s);
    EXPECT_EQ(stored(u"SELECT COUNT(*) FROM CXC_DET WHERE CXC_TRANSACCION = 'RC' AND NUMERO = "_s, receipt).toInt(), 1);
    pay.btRegresar->click();
    select.close();
    EXPECT_TRUE(menu.isVisible());
}
