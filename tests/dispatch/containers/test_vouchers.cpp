// Container vouchers: the issue window's checks and save, the voucher as it
// prints, the reprint, and the road from the main menu.
#include "core/mainmenu.h"
#include "core/security.h"
#include "platform/format/format.h"
#include "tests/dispatch/containers/fixture.h"
#include "tests/support/printqueues.h"
#include "tests/support/widgets.h"

using namespace tv;
using namespace tv::containers;
using namespace Qt::StringLiterals;
using tv::core::ctx;
using ui::Messages;

namespace {
// Drives the container voucher windows as a user would and checks what they leave behind: messages
// shown, rows in VALES_ENC (one per voucher) and VALES_DET (one per line), and the pages printed.
// A test fills a window through its widgets, clicks, then compares all three. An answer to a
// question has to be queued with Messages::answerNext before the click that raises it, and
// recorded messages pile up until Messages::clear. The tests built on VoucherQueues do the same
// against print queues, where saving and printing must succeed or fail together.
class Vouchers : public test::ContainerTest {};

// Collects the cells of row i in column order, so one comparison covers the whole row. The row
// must exist, because topLevelItem gives null past the end; check the row count first.
QStringList row(const QTreeWidget *list, int i)
{
    QStringList out;
    for (int c = 0; c < list->columnCount(); ++c) out << list->topLevelItem(i)->text(c);
    return out;
}
}  // namespace

TEST_F(Vouchers, IssueSavesAndPrintsTheVoucherThenStartsAnother)
{
    auto &w = issue();
    EXPECT_EQ(w.windowTitle(), u"Ingreso de Vales de Envases a Canje"_s);
    EXPECT_EQ(w.tNumero->text(), u"Automatico...."_s);
    EXPECT_EQ(w.tFecha->text(), u"16-03-2026"_s);
    EXPECT_EQ(w.tTran->currentText(), u"001 - FACTURA CONTADO"_s);
    EXPECT_TRUE(search::MissingTargets(&w).isEmpty()) << search::MissingTargets(&w).join(u' ').toStdString();

    // Four lines go in and a code may repeat: the second E2 is a line of its own and is not merged
    // into the first. Row 2, counted from 0, is therefore the E2 with quantity 9, and deleting it
    // leaves E1 3, E2 1, E1 2.
    w.tCliente->setText(u"C1"_s);
    addLine(w, u"E1"_s, u"3"_s);
    addLine(w, u"E2"_s, u"1"_s);
    addLine(w, u"E2"_s, u"9"_s);
    addLine(w, u"E1"_s, u"2"_s);
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    w.lvData->setCurrentItem(w.lvData->topLevelItem(2));
    // Held down, unmarked repeats and all, Del deletes the one line.
    test::holdKey(w.lvData, Qt::Key_Delete, 10, test::Repeats::Mixed);
    // An assertion that stops the test, since the row reads below would meet null items in a
    // shorter list.
    ASSERT_EQ(w.lvData->topLevelItemCount(), 3);
    // The unit value is 12.3456, shown as 12.35. Times 3 it gives 37.0368, shown as 37.04;
    // multiplying the rounded 12.35 would give 37.05 and fail here.
    EXPECT_EQ(row(w.lvData, 0), (QStringList{u"E1"_s, u"CAJA PLASTICA"_s, u"3"_s, u"12.35"_s, u"37.04"_s}))
        << "the line value is the unrounded unit value times the quantity";
    EXPECT_EQ(row(w.lvData, 1), (QStringList{u"E2"_s, u"BOTELLON"_s, u"1"_s, u"1,234.50"_s, u"1,234.50"_s}));
    // Adding a line empties the entry boxes, so the next line starts from nothing.
    EXPECT_TRUE(w.tCodigo->text().isEmpty() && w.tCantidad->text().isEmpty() && w.tDescripcion->text().isEmpty());

    // The question comes up inside the click, so its answer must already be waiting.
    Messages::answerNext(ui::Answer::Yes);
    w.btImprimir->click();
    EXPECT_EQ(texts(), QStringList{u"VALE INGRESADO EXITOSAMENTE, DESEA AGREGAR OTRO REGISTRO?"_s});
    EXPECT_EQ(scalar("SELECT NUMERO FROM VALES_ENC").toInt(), 1) << "the first voucher";
    EXPECT_EQ(scalar("SELECT ESTADO || CLIENTE || USUARIO FROM VALES_ENC").toString(), u"IC1ana"_s);
    // The issue moment to the second; the stored dates are compared with the time included, not
    // just the day.
    const QDateTime now(QDate(2026, 3, 16), QTime(10, 30, 15));
    db::Query h(db, u"SELECT FECHA_VALE, FECHA_ENTREGA, FECHA_DEVOLUCION, TRANSACCION, FACTURA FROM VALES_ENC"_s);
    h.exec();
    ASSERT_TRUE(h.next());
    EXPECT_EQ(h.dateTime(u"FECHA_VALE"_s), now);
    EXPECT_EQ(h.dateTime(u"FECHA_ENTREGA"_s), now);
    // March has 31 days, so 16 March plus 30 days is 15 April, the return date the printed voucher
    // shows below.
    EXPECT_EQ(h.dateTime(u"FECHA_DEVOLUCION"_s), now.addDays(30)) << "30 days later at the same time";
    // No invoice was typed, so the transaction is stored as null too, although its combo box shows
    // 001.
    EXPECT_TRUE(h.isNull(u"TRANSACCION"_s) && h.isNull(u"FACTURA"_s));
    // Ordering by ID gives the lines in the order they were stored, which must be the order on
    // screen.
    db::Query l(db, u"SELECT CODIGO, CANTIDAD, PRECIO, TOTAL, DEVUELTOS FROM VALES_DET ORDER BY ID"_s);
    l.exec();
    QStringList stored;
    while (l.next())
        stored << l.text(u"CODIGO"_s) + u' ' + l.money(u"CANTIDAD"_s).toString(0) + u' '
                      + l.money(u"PRECIO"_s).toString(2) + u' ' + l.money(u"TOTAL"_s).toString(2) + u' '
                      + l.money(u"DEVUELTOS"_s).toString(0);
    // The third line is 2 x 12.3456 = 24.6912, stored as a total that shows as 24.69. The deleted
    // E2 line with 9 must not appear, and nothing has been returned yet, hence the closing zeros.
    EXPECT_EQ(stored, (QStringList{u"E1 3 12.35 37.04 0"_s, u"E2 1 1234.50 1234.50 0"_s, u"E1 2 12.35 24.69 0"_s}));

    // The voucher as printed, read back from the database.
    ASSERT_EQ(jobs().size(), 1);
    EXPECT_EQ(jobs().first().document.title, QString::fromLatin1(VoucherJobTitle));
    const print::Page page = lastPage();
    // 5.5 inches x 2.54 = 13.97 cm.
    EXPECT_NEAR(page.setup.heightCm(), 5.5 * 2.54, 0.01) << "continuous paper 5.5 inches long";
    const QString rule(134, u'-');
    // Each entry is a label for the failure message, the exact text with its padding, and its x
    // and y. Lines start at y 5 and step by 0.38, so three of them put the closing rule at 5 + 3 x
    // 0.38 = 6.14, the total 0.4 lower at 6.54 and the conditions from 7.34. A change to the step
    // moves everything below the lines. The total is 37.0368 + 1,234.50 + 24.6912 = 1,296.228,
    // printed as 1,296.23.
    test::ExpectPlaced(page, {
                                 {"company line", u"VELMORCA"_s, 1, 0.6},
                                 {"title", u"      VALE DE ENVASES A CONSIGNACION"_s, 1, 0.9},
                                 {"number and today", u"     NUMERO: 1 DE FECHA: 16-Mar-2026"_s, 1, 1.4},
                                 {"delivery", u"FECHA ENTREGA        : 16-Mar-2026"_s, 1, 2.3},
                                 {"seller", u"VENDEDOR             : [V1] [JUAN PEREZ]"_s, 12, 2.3},
                                 {"return", u"FECHA DEVOLUCION     : 15-Abr-2026"_s, 1, 2.7},
                                 {"client", u"CLIENTE              : [C1] [TIENDA LUNA]"_s, 1, 3.1},
                                 {"address", u"DIRECCION            : CALLE 1"_s, 1, 3.5},
                                 {"first line's quantity", u"3.00"_s, 1, 5},
                                 {"its unit value in 12", u"       12.35"_s, 14, 5},
                                 {"its value", u"       37.04"_s, 16, 5},
                                 {"second line", u"BOTELLON"_s, 7, 5.38},
                                 {"third line", u"2.00"_s, 1, 5.76},
                                 {"total caption", u"TOTAL: "_s, 14, 6.54},
                                 {"total", u"    1,296.23"_s, 16, 6.54},
                                 {"first condition",
                                  u"1.- LOS ENVASES SE ENTREGAN EN CALIDAD DE PRESTAMO Y EN "
                                  "PERFECTAS CONDICIONES."_s,
                                  1, 7.34},
                             });
    // The 22 leading blanks are part of the text searched for, so the indentation is checked as
    // well.
    const print::TextItem *post = test::Starting(page, QString(22, u' ') + u"PUESTO:"_s);
    ASSERT_TRUE(post);
    EXPECT_NEAR(post->y, 10.34, 1e-4);
    const QList<double> rules = test::RowsOf(page, rule);
    // One rule above the lines and one below; the count is asserted before rules[1] is read.
    ASSERT_EQ(rules.size(), 2);
    EXPECT_NEAR(rules[1], 6.14, 1e-4) << "the closing rule";
    const print::TextItem *fourth = test::Starting(page, u"4.- "_s);
    ASSERT_TRUE(fourth);
    // The return date written out in Spanish with its weekday: 16 March 2026 is a Monday, and 30
    // days on is a Wednesday.
    EXPECT_EQ(fourth->text, u"4.- DE NO DEVOLVERLOS A MAS TARDAR EL DIA MIERCOLES, 15 DE ABRIL DE 2026 SE PROCEDERA A "
                            "LA FACTURACION DE LOS MISMOS."_s);
    EXPECT_EQ(page.findText(u"VELMORCA"_s)->font.name, u"Draft 6cpi"_s);
    EXPECT_EQ(page.findText(u"3.00"_s)->font, (print::Font{u"Draft 20cpi"_s, 8}));

    // "Yes": an empty voucher; "+" looks the empty code up rather than adding a stale price.
    EXPECT_EQ(w.tNumero->text(), u"Automatico..."_s);
    // After "Yes" the same window is reused, so whatever is not emptied here would leak into the
    // next voucher.
    EXPECT_EQ(w.lvData->topLevelItemCount(), 0);
    EXPECT_TRUE(w.tCliente->text().isEmpty());
    // The flag left set here is what makes the first departure from the code box skip its lookup
    // further down.
    EXPECT_TRUE(ctx().NewRecordFlag);
    // The raw value counts ten-thousandths: 123456 is 12.3456. It outlives the saved voucher, so
    // adding a line has to check the code itself and cannot rely on a unit value being present.
    EXPECT_EQ(w.unitValue(), Money::fromRaw(123456)) << "the last container's value stays";
    Messages::clear();
    w.tCantidad->setText(u"2"_s);
    w.cAdd->click();
    EXPECT_EQ(texts(), QStringList{u"INGRESE UN CODIGO VALIDO"_s});
    EXPECT_EQ(w.lvData->topLevelItemCount(), 0);

    // The skipped leave check: the first departure from the code box looks nothing up.
    w.tCodigo->setText(u"E1"_s);
    // This departure only uses up the flag: the description stays empty although E1 exists, and
    // the flag is off afterwards. The second departure below does the lookup.
    test::ContainerTest::leave(w.tCodigo, w.tCantidad);
    EXPECT_TRUE(w.tDescripcion->text().isEmpty());
    EXPECT_FALSE(ctx().NewRecordFlag);
    test::ContainerTest::leave(w.tCodigo, w.tCantidad);
    EXPECT_EQ(w.tDescripcion->text(), u"CAJA PLASTICA"_s);
}

// Both entry checks run on each try to add a line, so a bad code and a bad quantity give two
// messages, code first. Saving differs: it stops at the first thing it finds missing.
TEST_F(Vouchers, AddAndSaveRefuseWhatIsMissing)
{
    auto &w = issue();
    // An unknown code and an empty one get the same message, and a quantity of 0 counts as no
    // quantity.
    const struct {
        const char *code, *quantity;
        QStringList messages;
    } cases[] = {
        {"XX", "", {u"INGRESE UN CODIGO VALIDO"_s, u"INGRESE UNA CANTIDAD VALIDA"_s}},
        {"E1", "", {u"INGRESE UNA CANTIDAD VALIDA"_s}},
        {"E1", "0", {u"INGRESE UNA CANTIDAD VALIDA"_s}},
        {"", "3", {u"INGRESE UN CODIGO VALIDO"_s}},
    };
    for (const auto &c : cases) {
        // Without this, the messages of earlier cases would still be in texts() and the comparison
        // would fail.
        Messages::clear();
        addLine(w, QString::fromLatin1(c.code), QString::fromLatin1(c.quantity));
        EXPECT_EQ(texts(), c.messages) << c.code << "/" << c.quantity;
        EXPECT_EQ(w.lvData->topLevelItemCount(), 0);
    }
    for (const auto &m : Messages::shown()) EXPECT_EQ(m.title, u"ERROR"_s);

    // Save: the client first, then the lines.
    Messages::clear();
    // The voucher has no lines either, yet an unknown client gives only the client message. With
    // C1 in place the second click gets as far as the check on the lines.
    w.tCliente->setText(u"ZZ"_s);
    w.btImprimir->click();
    w.tCliente->setText(u"C1"_s);
    w.btImprimir->click();
    EXPECT_EQ(texts(), (QStringList{u"CODIGO DE CLIENTE INVALIDO"_s, u"ERROR NO HA INDGRESADO ENVASES"_s}));
    // Neither refused click may leave a header row or a print job.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM VALES_ENC").toInt(), 0);
    EXPECT_TRUE(jobs().isEmpty());
}

// Leaving the invoice box looks the invoice up by transaction and number in the table named by the
// context, then fills in the client code and name. The lookup takes over whatever client the
// invoice carries; whether that client may have a voucher is decided when saving.
TEST_F(Vouchers, AnInvoiceFillsTheClientFromTheAgencysHeaderTable)
{
    // The agency chosen is 02: its own header table is read, never MOV01A.
    addAgency(u"02"_s, u"NORTE"_s);
    ctx().AgencyMovHeaderTable = u"MOV02A"_s;
    exec("INSERT INTO MOV02A(MOVID, TRANSACCION, NUMERO, CLIENTE, TCLIENTE) VALUES('002-77', '002', 77, 'C1', "
         "'LUNA S.A.')");
    exec("INSERT INTO MOV02A(MOVID, TRANSACCION, NUMERO, CLIENTE, TCLIENTE) VALUES('002-78', '002', 78, 'OCA', "
         "'CLIENTE OCASIONAL')");
    // A decoy: invoice 5 of transaction 001 exists only in MOV01A. A lookup in that table would
    // fill in C2, so the empty client box below shows that it was not read.
    exec("INSERT INTO MOV01A(MOVID, TRANSACCION, NUMERO, CLIENTE, TCLIENTE) VALUES('001-5', '001', 5, 'C2', 'X')");
    auto &w = issue();

    w.tFactura->setText(u"5"_s);
    test::ContainerTest::leave(w.tFactura, w.tTran);
    EXPECT_TRUE(w.tCliente->text().isEmpty()) << "not found: silent, nothing changes";
    // Moves to the second transaction, under which invoices 77 and 78 are stored; the number alone
    // does not identify an invoice.
    w.tTran->setCurrentIndex(1);
    w.tFactura->setText(u"77"_s);
    test::ContainerTest::leave(w.tFactura, w.tTran);
    EXPECT_EQ(w.tCliente->text(), u"C1"_s);
    // The invoice says LUNA S.A. while the client's own record says TIENDA LUNA, so this tells the
    // two sources apart.
    EXPECT_EQ(w.tNomclie->text(), u"LUNA S.A."_s) << "the name printed on the invoice";
    w.tFactura->setText(u"78"_s);
    test::ContainerTest::leave(w.tFactura, w.tTran);
    EXPECT_EQ(w.tCliente->text(), u"OCA"_s);
    EXPECT_TRUE(texts().isEmpty());

    // With a valid line present, the client is the only reason left to refuse the save.
    addLine(w, u"E1"_s, u"1"_s);
    w.btImprimir->click();
    EXPECT_EQ(texts(), QStringList{u"CODIGO DE CLIENTE INVALIDO"_s}) << "an occasional client is no client";
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM VALES_ENC").toInt(), 0);
}

// Prints from rows put straight into the tables, without the issue window, to show that the page
// depends on stored data alone and how it copes with rows that have no match.
TEST_F(Vouchers, ThePrintReadsTheStoredVoucher)
{
    // Return date Thursday 15 September 2005; no line whose code is an article.
    exec("INSERT INTO VALES_ENC(NUMERO, FECHA_VALE, FECHA_ENTREGA, FECHA_DEVOLUCION, CLIENTE, ESTADO) "
         "VALUES(7, '2005-08-16 08:00:00', '2005-08-16 08:00:00', '2005-09-15 08:00:00', 'C1', 'I')");
    // GONE matches no article, so the line is left off the page and its 10 is left out of the
    // total, which prints as 0.00.
    exec("INSERT INTO VALES_DET(NUMERO, CODIGO, CANTIDAD, PRECIO, TOTAL) VALUES(7, 'GONE', 2, 5, 10)");
    // Its client's seller is missing: no header row.
    voucher(u"C2"_s, {{"E1", 1}});

    ASSERT_TRUE(PrintContainerVoucher(db, u"7"_s, QString()));
    const print::Page page = lastPage();
    const print::TextItem *fourth = test::Starting(page, u"4.- "_s);
    ASSERT_TRUE(fourth);
    EXPECT_TRUE(fourth->text.contains(u"EL DIA JUEVES, 15 DE SEPTIEMBRE DE 2005 SE PROCEDERA"_s))
        << fourth->text.toStdString();
    const QList<double> rules = test::RowsOf(page, QString(134, u'-'));
    ASSERT_EQ(rules.size(), 2);
    EXPECT_NEAR(rules[1], 5, 1e-4) << "no lines: the rule at 5";
    // The total keeps its distance of 0.4 below the closing rule: 5.4 here, 6.54 under a rule at
    // 6.14 on a voucher with three lines.
    test::ExpectPlaced(page, {{"total of nothing", u"        0.00"_s, 16, 5.4},
                              {"delivery stays the issue date", u"FECHA ENTREGA        : 16-Ago-2005"_s, 1, 2.3}});

    // Not a voucher with client and seller, or no number at all: refused, nothing printed.
    for (const QString &n : {u"8"_s, u"99"_s, QString(), u"abc"_s})
        EXPECT_FALSE(PrintContainerVoucher(db, n, QString())) << n.toStdString();
    // Still the one job of voucher 7; the four refusals added none.
    EXPECT_EQ(jobs().size(), 1);
}

TEST_F(Vouchers, ReprintPrintsAgainWithItsOwnDayAndWritesNothing)
{
    voucher(u"C1"_s, {{"E1", 10}});
    // Four days after the issue, so the day of printing (20 March) and the delivery date (16
    // March) can be told apart on the page.
    Clock::freeze(QDateTime(QDate(2026, 3, 20), QTime(9, 0)));
    auto &w = open<frmDes_ReImpVales>("frmDes_ReImpVales");
    EXPECT_EQ(w.windowTitle(), u"Re Impresion de Vales de Envases"_s);
    EXPECT_TRUE(search::MissingTargets(&w).isEmpty());
    // Typed key by key, because text set by the program would not show what the box does with a
    // letter.
    QTest::keyClicks(w.tNumero, u"1x"_s);
    EXPECT_EQ(w.tNumero->text(), u"1"_s) << "digits only";
    w.btImprimir->click();
    w.btImprimir->click();
    // Each click prints and reports again; a voucher may be reprinted any number of times running.
    EXPECT_EQ(texts(), QStringList(2, u"VALE ENVIADO A LA IMPRESORA SELECCIONADA"_s));
    EXPECT_EQ(Messages::shown().first().title, u"RE IMPRESION"_s);
    ASSERT_EQ(jobs().size(), 2);
    // Both copies must match line for line, so the first reprint changes nothing that the second
    // one reads.
    EXPECT_EQ(jobs()[0].document.pages.front().textLines(), jobs()[1].document.pages.front().textLines());
    const print::Page page = lastPage();
    EXPECT_TRUE(page.findText(u"     NUMERO: 1 DE FECHA: 20-Mar-2026"_s)) << "the reprint's own day";
    EXPECT_TRUE(page.findText(u"FECHA ENTREGA        : 16-Mar-2026"_s));
    EXPECT_TRUE(page.findText(u"10.00"_s));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM VALES_ENC").toInt(), 1);

    Messages::clear();
    // Only voucher 1 exists. An unknown number gives one critical message, and the job count stays
    // at 2.
    w.tNumero->setText(u"5"_s);
    w.btImprimir->click();
    ASSERT_EQ(Messages::shown().size(), 1);
    EXPECT_EQ(Messages::shown().first().text, u"NUMERO DE VALE INVALIDO"_s);
    EXPECT_EQ(Messages::shown().first().title, u"VALES"_s);
    EXPECT_EQ(Messages::shown().first().icon, ui::Icon::Critical);
    EXPECT_EQ(jobs().size(), 2);
}

// One voucher goes through its whole life from the menu: issued for 5, reprinted, then returned in
// full. Each entry hides or gives way to its window, and leaving that window must bring the menu
// back before the next entry is run.
TEST_F(Vouchers, IssueReprintAndReturnFromTheMainMenu)
{
    ctx().SessionUserCode = core::MakerLoginCode().toLower();
    core::frmMenu &menu = core::MainMenuWindow();
    menu.show();

    menu.runEntry(u"mnDespachos(5)"_s);
    auto *vales = core::Window<frmDes_Vales>(u"frmDes_Vales"_s);
    ASSERT_TRUE(vales && vales->isVisible());
    EXPECT_FALSE(menu.isVisible());
    vales->tCliente->setText(u"C1"_s);
    addLine(*vales, u"E1"_s, u"5"_s);
    // "No" to adding another voucher closes the window, where "Yes" would empty it and keep it
    // open.
    Messages::answerNext(ui::Answer::No);
    vales->btImprimir->click();
    EXPECT_FALSE(vales->isVisible()) << "No closes the window";
    EXPECT_TRUE(menu.isVisible());

    menu.runEntry(u"mnDespachos(6)"_s);
    auto *reprint = core::Window<frmDes_ReImpVales>(u"frmDes_ReImpVales"_s);
    ASSERT_TRUE(reprint && reprint->isVisible());
    // The voucher just issued is the first in the database, hence number 1.
    reprint->tNumero->setText(u"1"_s);
    reprint->btImprimir->click();
    reprint->btRegresar->click();
    EXPECT_TRUE(menu.isVisible());

    menu.runEntry(u"mnDespachos(7)"_s);
    auto *returns = core::Window<frmDes_DevolucionVales>(u"frmDes_DevolucionVales"_s);
    ASSERT_TRUE(returns && returns->isVisible());
    returns->tCliente->setText(u"C1"_s);
    // Return drives each step here: in the client box it lists the pending vouchers, on the list
    // it brings the pending quantity 5 into the quantity box, and in that box it accepts the
    // quantity.
    QTest::keyClick(returns->tCliente, Qt::Key_Return);
    ASSERT_EQ(returns->lvPen->topLevelItemCount(), 1);
    QTest::keyClick(returns->lvPen, Qt::Key_Return);
    EXPECT_EQ(returns->tCantidad->text(), u"5"_s);
    QTest::keyClick(returns->tCantidad, Qt::Key_Return);
    Messages::answerNext(ui::Answer::No);
    returns->btImprimir->click();
    // The query has no condition; it relies on the single line stored above. All 5 containers are
    // now returned.
    EXPECT_EQ(money("SELECT DEVUELTOS FROM VALES_DET"), Money(5));
    Messages::answerNext(ui::Answer::Yes);
    returns->btRegresar->click();
    EXPECT_EQ(Messages::shown().last().text, u"DESEA REGRESAR AL MENU PRINCIPAL?"_s);
    EXPECT_FALSE(returns->isVisible());
    EXPECT_TRUE(menu.isVisible());
    // One job each for the issue, the reprint and the return.
    EXPECT_EQ(jobs().size(), 3);
}

// Adds the print queues, reached through `queues`, to the container fixture, so a test can look at
// what arrived in a queue or make the queue refuse.
class VoucherQueues : public test::PrintQueueTest<test::ContainerTest> {};

TEST_F(VoucherQueues, TheVoucherReachesTheChosenQueueOnShortPaper)
{
    // With capture off, the job goes on to the queue chosen in the window and is read back from
    // there.
    print::Spooler::stopCapture();
    voucher(u"C1"_s, {{"E1", 4}});
    auto &w = open<frmDes_ReImpVales>("frmDes_ReImpVales");
    const int queue = w.cPrinter->findText(test::PrintQueues::kInvoiceQueue);
    // findText gives -1 for a missing name, which would select no printer at all; stop before
    // using it.
    ASSERT_GE(queue, 0);
    w.cPrinter->setCurrentIndex(queue);
    w.tNumero->setText(u"1"_s);
    w.btImprimir->click();
    const auto job = queues->printed(QString::fromLatin1(VoucherJobTitle));
    ASSERT_TRUE(job);
    EXPECT_EQ(job->queue, test::PrintQueues::kInvoiceQueue);
    EXPECT_EQ(job->pageCount(), 1);
    // 5.5 inches x 72 points = 396 points, with 1.5 allowed for rounding of the paper size.
    EXPECT_NEAR(job->pageSizePt().height(), 5.5 * 72, 1.5);
    const QString text = job->text();
    EXPECT_TRUE(text.contains(u"VALE DE ENVASES A CONSIGNACION"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"CAJA PLASTICA"_s));
}

// Printed and stored together: a voucher the queue refuses is not kept, and
// one that cannot be stored is not printed.
TEST_F(VoucherQueues, ARefusedVoucherIsNotKeptAndAFailedSaveSendsNoJob)
{
    auto &w = issue();
    w.cPrinter->setCurrentIndex(w.cPrinter->findText(test::PrintQueues::kInvoiceQueue));
    w.tCliente->setText(u"C1"_s);
    addLine(w, u"E1"_s, u"3"_s);
    {
        // The refusal lasts only to the end of this block, so the second save below meets a queue
        // that accepts again.
        const test::RefusingQueue refusing(test::PrintQueues::kInvoiceQueue);
        w.btImprimir->click();
    }
    ASSERT_EQ(texts().size(), 1);
    EXPECT_TRUE(texts().first().startsWith(u"LA IMPRESORA NO ACEPTO EL DOCUMENTO"_s)) << texts().first().toStdString();
    EXPECT_EQ(queues->jobsSent(), 0);
    // Header and lines are both checked: a refused print has to leave neither table with a row.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM VALES_ENC").toInt(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM VALES_DET").toInt(), 0);
    // Keeping the entry lets the user try again, and the second half of this test depends on it by
    // clicking print with the same voucher.
    EXPECT_EQ(w.lvData->topLevelItemCount(), 1) << "the voucher stays on screen";

    Messages::clear();
    // Renaming a column of the lines table makes the save fail while the queue is willing, the
    // reverse of the case above.
    db.exec(u"ALTER TABLE VALES_DET RENAME COLUMN DEVUELTOS TO DEVUELTOSX"_s);
    w.btImprimir->click();
    ASSERT_EQ(Messages::shown().size(), 1);
    EXPECT_EQ(Messages::shown().first().informative, u"NO SE PUDO GUARDAR EL VALE"_s);
    EXPECT_EQ(queues->jobsSent(), 0);
    // The failure lies with the lines, yet no header may remain: the two are stored together or
    // not at all.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM VALES_ENC").toInt(), 0);
}
