// The credit authorisation of waiting "PC" orders with the client's aging,
// driven from its menu item on the fixed tables of agencies 01 and 02.
#include "tests/sales/orders/fixture.h"
#include "tests/support/widgets.h"

#include "platform/db/clock.h"
#include "platform/format/format.h"
#include "platform/reports/preview.h"
#include "sales/orders/aging.h"
#include "sales/orders/authorisation.h"
#include "sales/orders/autorizaciones_window.h"
#include "sales/orders/drantik.h"

#include <QPushButton>
#include <QTimer>

using namespace tv;
using namespace Qt::StringLiterals;
using tv::core::ctx;

namespace {

// Adds a second agency with its own tables, and a second seller, to the base fixture's data. The
// helpers write orders and invoices straight into the tables, open the window from the menu and
// look a number up through key presses; the tests then compare the window with the database.
class Authorisation : public test::OrderTest {
protected:
    void SetUp() override
    {
        // The base set-up must come first, because the statements below write through its db.
        // Agency 02 needs its tables as well as its row: the aging gathers invoices from MOV01A
        // and MOV02A alike.
        OrderTest::SetUp();
        core::AgencyRow second;
        second.numero = u"02"_s;
        second.nombre = u"AGENCIA 02"_s;
        second.tables = core::DefaultAgencyTableNames(second.numero);
        core::InsertAgencyRow(db, second);
        core::CreateAgencyTables(db, second.numero);
        db.exec(u"INSERT INTO VENDEDORES(CODIGO, NOMBRE) VALUES('V02', 'ANA RUIZ')"_s);
    }

    void order(const char *serie, int numero, const char *estado, const char *cliente = "00123",
               const char *vendedor = "V01")
    {
        db::Query q(db, u"INSERT INTO PED01A(SERIE, NUMERO, FECHA, CLIENTE, VENDEDOR, ESTADO) "
                        "VALUES(:s, :n, :f, :c, :v, :e)"_s);
        q.bind(u":s"_s, serie)
            .bind(u":n"_s, numero)
            .bind(u":f"_s, QDate(2026, 3, 15))
            .bind(u":c"_s, cliente)
            .bind(u":v"_s, vendedor)
            .bind(u":e"_s, estado)
            .exec();
    }
    /// An open credit invoice of client `cliente` in `table`, dated `age` before now.
    void credit(const char *table, int numero, qint64 ageSeconds, Money saldo, const char *cliente = "00123",
                const char *tipo = "002", int contcred = 2)
    {
        db::Query q(db, u"INSERT INTO "_s + QString::fromLatin1(table)
                            + u"(TRANSACCION, NUMERO, FECHA, FVENCIMIENTO, CLIENTE, CONTCRED, SALDO, MOVID) "
                              "VALUES(:t, :n, :f, :v, :c, :k, :s, :m)"_s);
        const QDateTime fecha = Clock::now().addSecs(-ageSeconds);
        q.bind(u":t"_s, tipo)
            .bind(u":n"_s, numero)
            .bind(u":f"_s, fecha)
            .bind(u":v"_s, fecha.addDays(30))
            .bind(u":c"_s, cliente)
            .bind(u":k"_s, contcred)
            .bind(u":s"_s, saldo)
            .bind(u":m"_s, QString::number(numero))
            .exec();
    }
    static constexpr qint64 kDay = 24 * 3600;

    // Counts the work rows of one run, or of all runs when the stamp is empty. The -1 for a
    // missing result row keeps a failed read from passing as an empty table.
    qlonglong workRows(const QString &stamp = {})
    {
        db::Query q(db, stamp.isEmpty() ? u"SELECT COUNT(*) AS N FROM WArt04"_s
                                        : u"SELECT COUNT(*) AS N FROM WArt04 WHERE idTabla = :s"_s);
        if (!stamp.isEmpty()) q.bind(u":s"_s, stamp);
        q.exec();
        return q.next() ? q.integer(u"N"_s) : -1;
    }

    // Opens the window by its menu entry, as a user would, and checks that the menu hides while
    // the window is shown.
    orders::frmAutorizaciones &openAuthorisation()
    {
        core::frmMenu &menu = core::MainMenuWindow();
        menu.show();
        menu.runEntry(u"mnSuper(1)"_s);
        auto *w = core::Window<orders::frmAutorizaciones>(u"frmAutorizaciones"_s);
        EXPECT_TRUE(w->isVisible());
        EXPECT_FALSE(menu.isVisible());
        return *w;
    }
    // Uses keys rather than setText so that the box's own filtering and change handling run. The
    // old number is erased first, so an empty numero presses Return on an empty box.
    static void lookUp(orders::frmAutorizaciones &w, const QString &numero)
    {
        w.cNumero->setFocus();
        w.cNumero->selectAll();
        test::pressKey(w.cNumero, Qt::Key_Backspace);
        test::typeText(w.cNumero, numero);
        test::pressKey(w.cNumero, Qt::Key_Return);
    }
    static orders::frmVerPedido &orderView() { return *core::Window<orders::frmVerPedido>(u"frmVerPedido"_s); }
};

TEST_F(Authorisation, LookupAgesTheClientAndTheReportShowsTheRunUntilItsRowsGo)
{
    order("PC", 105, "U");
    // Ages of 10, 45, 75 and 120 days fall into d30, d60, d90 and dMas in turn, and the four
    // amounts add up to the balance of 1,000.00.
    credit("MOV01A", 1, 10 * kDay, Money(100));
    credit("MOV01A", 2, 45 * kDay, Money(200));
    credit("MOV02A", 3, 75 * kDay, Money(300));
    credit("MOV02A", 4, 120 * kDay, Money(400));
    orders::frmAutorizaciones &w = openAuthorisation();
    EXPECT_FALSE(w.cAntik->isEnabled());
    EXPECT_FALSE(w.cAutoriza->isEnabled());
    EXPECT_EQ(w.lSaldo->text(), u"..."_s);

    lookUp(w, u"1a05"_s);  // letters are dropped
    EXPECT_EQ(w.cNumero->text(), u"105"_s);
    EXPECT_TRUE(ui::Messages::texts().isEmpty());
    EXPECT_EQ(w.lCodigo->text(), u"00123"_s);
    EXPECT_EQ(w.lNombre->text(), u"TIENDA LA ESPERANZA"_s);
    EXPECT_EQ(w.lSaldo->text(), u"1,000.00"_s);
    EXPECT_TRUE(w.cAntik->isEnabled());
    EXPECT_TRUE(w.cAutoriza->isEnabled());
    const orders::AgingRun &run = w.agingRun();
    // The stamp is the clock's time with two digits each for year, month, day, hour, minute and
    // second, here 16 March 2026 at 10:30:00. It is also the idTabla value that marks the run's
    // rows in WArt04.
    EXPECT_EQ(run.stamp, u"260316103000"_s);
    EXPECT_EQ(run.d30, Money(100));
    EXPECT_EQ(run.d60, Money(200));
    EXPECT_EQ(run.d90, Money(300));
    EXPECT_EQ(run.dMas, Money(400));
    EXPECT_EQ(workRows(run.stamp), 4);

    test::click(&w, u"cAntik"_s);
    orders::drAntik *report = w.agingReport();
    ASSERT_TRUE(report);
    ASSERT_TRUE(report->preview());
    EXPECT_EQ(report->preview()->windowTitle(), u"Reporte de Saldos x Antiguedad"_s);
    EXPECT_EQ(report->Controls(u"lNomCom"_s).caption, u"SALDO POR ANTIGÜEDAD, CONSOLIDADO ZONAS 1 Y 11"_s);
    EXPECT_EQ(report->Controls(u"lClie"_s).caption, u"TIENDA LA ESPERANZA"_s);
    EXPECT_EQ(report->Controls(u"lFecha"_s).caption, u"DE FECHA: "_s + fmt::ShortDateText(QDate(2026, 3, 16)));
    EXPECT_EQ(report->Controls(u"L60"_s).caption, u"200.00"_s);
    EXPECT_EQ(report->Controls(u"LMAS"_s).caption, u"400.00"_s);
    EXPECT_EQ(report->Controls(u"gTotal"_s).caption, u"1,000.00"_s);
    // One detail line per invoice, in the order aged: agency 01 first.
    QStringList numbers;
    for (const reports::Band &b : report->output()->bands())
        if (b.kind == reports::SectionKind::Detail) {
            // The first item of a detail band is the invoice number. An item that is not text adds
            // an empty string, so a changed layout fails the comparison below.
            const print::Page page = report->output()->page(b.page);
            const auto *first = std::get_if<print::TextItem>(&page.items[b.firstItem]);
            numbers << (first ? first->text : QString());
        }
    EXPECT_EQ(numbers, (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s}));
    // The rows may go a little after the report is shown, so the event loop has to run until they
    // are gone. By then Timer1 has stopped.
    EXPECT_TRUE(tv::test::waitFor([&] { return workRows(run.stamp) == 0; }));
    EXPECT_FALSE(w.Timer1->isActive());
    report->Unload();
    EXPECT_TRUE(w.isVisible() && w.isEnabled());

    // Each lookup ends the run before it; closing ends the last one.
    for (int i = 0; i < 3; ++i) lookUp(w, u"105"_s);
    // Three lookups of the same four invoices leave 4 rows and not 12, since a new run removes the
    // rows of the one before.
    EXPECT_EQ(workRows(), 4);
    w.close();
    EXPECT_EQ(workRows(), 0);
    EXPECT_TRUE(core::MainMenuWindow().isVisible());
}

TEST_F(Authorisation, AgesByTheFractionOfADayAndLeavesOutWhatIsNotAnOpenCreditInvoice)
{
    credit("MOV01A", 1, 30 * kDay + 3600, Money(10));         // 30 days and an hour: over 30
    credit("MOV01A", 2, 29 * kDay + 23 * 3600, Money(20));    // 29 days and 23 hours
    credit("MOV01A", 3, kDay, Money(1));                      // a balance of 1.00 is left out
    credit("MOV01A", 4, 2 * kDay, Money::fromRaw(10100));     // 1.01 is aged
    credit("MOV01A", 5, kDay, Money(50), "00123", "002", 1);  // cash
    credit("MOV01A", 6, kDay, Money(50), "00123", "001");     // another type
    credit("MOV01A", 7, kDay, Money(50), "00999");            // another client
    // The upper edge belongs to the bucket: exactly 90 days is still D90, and one second more is
    // DMAS.
    credit("MOV02A", 8, 90 * kDay, Money(30));
    credit("MOV02A", 9, 90 * kDay + 1, Money(40));
    const orders::AgingRun run = orders::BuildClientAging(db, u"00123"_s, u"rezozer"_s);
    QStringList rows;
    for (int r = 0; r < run.rows.rowCount(); ++r) {
        QString bucket;
        for (const char *c : {"D30", "D60", "D90", "DMAS"})
            if (!run.rows.value(r, QString::fromLatin1(c)).isNull()) bucket = QString::fromLatin1(c);
        rows << run.rows.value(r, u"NUMERO"_s).toString() + u' ' + bucket;
    }
    // Agency 01 comes before agency 02, and within each the youngest invoice is first: 2 days, 29
    // days 23 hours and 30 days 1 hour, then the two of agency 02. Invoices 3, 5, 6 and 7 are left
    // out for their balance, CONTCRED, type and client.
    EXPECT_EQ(rows, (QStringList{u"4 D30"_s, u"2 D30"_s, u"1 D60"_s, u"8 D90"_s, u"9 DMAS"_s}));
    // Raw money has four decimals, so 210100 is 21.01, the 1.01 and 20.00 of invoices 4 and 2. The
    // balance adds 10.00, 30.00 and 40.00 to reach 101.01.
    EXPECT_EQ(run.d30, Money::fromRaw(210100));
    EXPECT_EQ(run.balance(), Money::fromRaw(1010100));
    EXPECT_EQ(workRows(run.stamp), 5);

    // A second run in the same second gets a stamp of its own; it ends the first.
    const orders::AgingRun next = orders::BuildClientAging(db, u"00123"_s, u"rezozer"_s, run.stamp);
    EXPECT_NE(next.stamp, run.stamp);
    EXPECT_EQ(workRows(run.stamp), 0);
    EXPECT_EQ(workRows(next.stamp), 5);

    // A one-agency installation has no Mov02a: its invoices are simply not there.
    db.exec(db.isSQLite() ? u"DROP TABLE MOV02A"_s : u"DROP TABLE MOV02A CASCADE"_s);
    EXPECT_EQ(orders::BuildClientAging(db, u"00123"_s, u"rezozer"_s).rows.rowCount(), 3);
}

// The lookup takes a number if its series is PC and its state is U. 106 to 108 fail on the state,
// 109 on the series, and 999 has no order.
TEST_F(Authorisation, OnlyAWaitingPcOrderIsFoundAndEditingTheNumberPutsTheDecisionOutOfReach)
{
    order("PC", 105, "U");
    order("PC", 106, "I");
    order("PC", 107, "P");
    order("PC", 108, "D");
    order("PF", 109, "U");
    orders::frmAutorizaciones &w = openAuthorisation();
    lookUp(w, u"105"_s);
    ASSERT_TRUE(w.cAutoriza->isEnabled());
    for (const QString &numero : {u"106"_s, u"107"_s, u"108"_s, u"109"_s, u"999"_s}) {
        SCOPED_TRACE(numero.toStdString());
        ui::Messages::clear();
        // Finding 105 again turns both buttons on, so each refused number has to turn them off
        // itself. This lookup adds no message, which is why exactly one is expected below.
        lookUp(w, u"105"_s);
        lookUp(w, numero);
        EXPECT_EQ(ui::Messages::texts(), QStringList{u"NUMERO INVALIDO"_s});
        EXPECT_EQ(ui::Messages::shown().value(0).title, ui::applicationTitle());
        EXPECT_FALSE(w.cAntik->isEnabled());
        EXPECT_FALSE(w.cAutoriza->isEnabled());
        EXPECT_EQ(w.lCodigo->text(), u"00123"_s);  // what was shown stays
    }
    ui::Messages::clear();
    lookUp(w, QString());
    EXPECT_TRUE(ui::Messages::texts().isEmpty());

    lookUp(w, u"105"_s);
    w.cNumero->setFocus();
    // A typed digit is enough, even without Return; otherwise the buttons would act on 105 while
    // the box shows another number.
    test::typeText(w.cNumero, u"7"_s);
    EXPECT_FALSE(w.cAutoriza->isEnabled());
    EXPECT_FALSE(w.cAntik->isEnabled());
}

TEST_F(Authorisation, TheOrderViewShowsTheTotalsAndTheDecisionStandsOnce)
{
    order("PC", 105, "U");
    order("PC", 111, "U");
    // The lines are stored under the padded series and the header under PC, and the view must
    // still join them. 2 × 117.28 is 234.56, which makes the subtotal 1,234.56; the discounts
    // 30.00 + 4.56 bring it down to 1,200.00.
    storeLine(u"PC   "_s, 105, "A1", Money(1), Money(1000), Money(30));
    storeLine(u"PC   "_s, 105, "B2", Money(2), Money::fromRaw(1172800), Money::fromRaw(45600));
    orders::frmAutorizaciones &w = openAuthorisation();
    lookUp(w, u"105"_s);
    test::click(&w, u"cAutoriza"_s);
    orders::frmVerPedido &v = orderView();
    ASSERT_TRUE(v.isVisible());
    EXPECT_FALSE(w.isEnabled());
    ASSERT_EQ(v.dgData->rowCount(), 2);
    EXPECT_EQ(v.dgData->item(1, 4)->text(), u"234.56"_s);
    EXPECT_EQ(v.lSubTotal->text(), u"1,234.56"_s);
    EXPECT_EQ(v.lDescuento->text(), u"34.56"_s);
    EXPECT_EQ(v.lTotal->text(), u"1,200.00"_s);

    // No: nothing changes, the dialog closes.
    ui::Messages::answerNext(ui::Answer::No);
    test::click(&v, u"cOk"_s);
    EXPECT_FALSE(v.isVisible());
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(header(u"PC"_s, 105).value(u"ESTADO"_s).toString(), u"U"_s);
    EXPECT_TRUE(w.cAutoriza->isEnabled());

    // Yes: authorised and stamped; the window shows no order any more.
    ui::Messages::clear();
    test::click(&w, u"cAutoriza"_s);
    // No answer is queued this time, and the question counts as confirmed. The reference v is
    // still good, because closing hides the view and the next opening uses the same object.
    test::click(&v, u"cOk"_s);
    EXPECT_EQ(ui::Messages::texts(),
              QStringList{u"SE AUTORIZARA PEDIDO Y SE GUARDARA FECHA, HORA Y USUARIO QUE AUTORIZA"_s});
    EXPECT_EQ(ui::Messages::shown().value(0).title, u"AUTORIZAR"_s);
    QVariantMap h = header(u"PC"_s, 105);
    EXPECT_EQ(h.value(u"ESTADO"_s).toString(), u"P"_s);
    EXPECT_EQ(h.value(u"AUTORIZA"_s).toString(), u"rezozer"_s);
    EXPECT_EQ(db::parseDateTime(h.value(u"FECHAAUTORIZA"_s)), Clock::now());
    EXPECT_EQ(w.lCodigo->text(), u"..."_s);
    EXPECT_EQ(w.lSaldo->text(), u"..."_s);
    EXPECT_FALSE(w.cAutoriza->isEnabled());
    EXPECT_EQ(w.cNumero->text(), u"105"_s);

    // A decided order is no longer found; a later decision would change nothing.
    lookUp(w, u"105"_s);
    EXPECT_TRUE(ui::Messages::texts().contains(u"NUMERO INVALIDO"_s));
    Clock::freeze(Clock::now().addSecs(60));
    // The order is already P, so DecideOrder finds nothing waiting and returns false. The other
    // user name would show in AUTORIZA had it written.
    EXPECT_FALSE(orders::DecideOrder(db, 105, u"D"_s, u"otro"_s));
    EXPECT_EQ(header(u"PC"_s, 105).value(u"AUTORIZA"_s).toString(), u"rezozer"_s);

    // Denying; an order without lines shows 0.00 three times.
    lookUp(w, u"111"_s);
    test::click(&w, u"cAutoriza"_s);
    for (QLabel *l : {v.lSubTotal, v.lDescuento, v.lTotal}) EXPECT_EQ(l->text(), u"0.00"_s);
    // cCancel is the denial and not a way out of the dialog: it sets state D and records the user
    // just as an authorisation does.
    test::click(&v, u"cCancel"_s);
    EXPECT_EQ(header(u"PC"_s, 111).value(u"ESTADO"_s).toString(), u"D"_s);
    EXPECT_EQ(header(u"PC"_s, 111).value(u"AUTORIZA"_s).toString(), u"rezozer"_s);
}

// The list shows the PF order 109, although the lookup refuses that series. 110 and 112 drop out
// because their seller or client is not found, and 113 because it is not waiting.
TEST_F(Authorisation, ThePendingListOffersWaitingOrdersOfKnownClientsAndSellers)
{
    order("PC", 105, "U");
    order("PC", 110, "U", "00123", "V99");  // its seller is unknown
    order("PC", 112, "U", "00999");         // its client is unknown
    order("PC", 113, "I");
    order("PF", 109, "U", "00123", "V02");
    orders::frmAutorizaciones &w = openAuthorisation();
    test::click(&w, u"btBuscar"_s);
    auto *list = core::Window<orders::frmPedPend>(u"frmPedPend"_s);
    ASSERT_TRUE(list->isVisible());
    EXPECT_TRUE(w.isEnabled());
    ASSERT_EQ(list->dgData->rowCount(), 2);
    EXPECT_EQ(list->dgData->item(0, 0)->text(), u"105"_s);
    EXPECT_EQ(list->dgData->item(0, 3)->text(), u"TIENDA LA ESPERANZA"_s);
    EXPECT_EQ(list->dgData->item(1, 0)->text(), u"109"_s);
    EXPECT_EQ(list->dgData->item(1, 4)->text(), u"ANA RUIZ"_s);

    // Enter fills the number box only; the list closes a moment later.
    list->dgData->setCurrentCell(0, 0);
    test::pressKey(list->dgData, Qt::Key_Return);
    EXPECT_EQ(w.cNumero->text(), u"105"_s);
    EXPECT_EQ(w.lCodigo->text(), u"..."_s);
    EXPECT_TRUE(tv::test::waitFor([&] { return !list->isVisible(); }));

    // An empty list gives nothing on Enter; Esc closes it.
    db.exec(u"UPDATE PED01A SET ESTADO = 'P'"_s);
    w.cNumero->clear();
    // The list is read again on opening: with no order left in state U, it comes up empty.
    test::click(&w, u"btBuscar"_s);
    EXPECT_EQ(list->dgData->rowCount(), 0);
    test::pressKey(list->dgData, Qt::Key_Return);
    EXPECT_TRUE(w.cNumero->text().isEmpty());
    test::pressKey(list->dgData, Qt::Key_Escape);
    EXPECT_TRUE(tv::test::waitFor([&] { return !list->isVisible(); }));
}

}  // namespace
