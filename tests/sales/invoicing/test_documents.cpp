// The order ticket and the standard invoice as pages, and the run that
// prints them when an order is saved.
#include "tests/sales/invoicing/fixture.h"

#include "inventory/entry/lines.h"
#include "platform/settings/inifile.h"
#include "tests/support/printqueues.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

using namespace tv;
using namespace Qt::StringLiterals;
using namespace tv::invoicing;

namespace {
using Documents = test::InvoicingTest;
using Payment = OrderOnScreen::Payment;

// Reads page 0 alone, so text on a second page would go unnoticed. Duplicates are kept, in the
// order the page gives them.
QStringList texts(const print::SentJob &job)
{
    QStringList out;
    for (const print::TextItem *t : job.document.pages.at(0).texts()) out << t->text;
    return out;
}
}  // namespace

// One order is printed once per kind and branch code, and each ticket is checked for what that
// combination shows or leaves out. Branch H drops the prices and closing totals but keeps the
// column titles; the kind without prices drops the titles as well. Vertical positions are worked
// out from the number of lines, so changing the lines stored means changing them too.
TEST_F(Documents, TheTicketPlacesLinesAndClosingBlockByKind)
{
    for (const char *code : {"A1", "B2", "C3", "D4"}) storeLine(u"PC"_s, 41, code, 2, 10);
    storeLine(u"PC"_s, 41, "E5", Money::fromRaw(12345000), 1);  // 1,234.50
    // Lines start at 4.7 and step by 0.38, so with five lines Y is 6.6, where a sixth would go.
    // The fifth is at 4.7 + 0.38 * 4 = 6.22, the line count at Y + 1 = 7.6, and the seller at Y +
    // 2.3 = 8.9, or Y + 2 = 8.6 on the counter ticket.
    const double Y = 4.7 + 0.38 * 5;
    struct Case {
        const char *why;
        TicketKind kind;
        const char *branch;
        bool prices, titles;
        double seller;
        QStringList present, absent;
    } cases[] = {
        {"registered, priced",
         TicketKind::Registered,
         "",
         true,
         true,
         Y + 2.3,
         {u"(+) IMPUESTOS: "_s, u"(-) DESCUENTO: "_s, QString(133, u'-')},
         {}},
        {"registered, branch \"H \" is not branch H", TicketKind::Registered, "H ", true, true, Y + 2.3, {}, {}},
        {"registered, branch H: titles only",
         TicketKind::Registered,
         "H",
         false,
         true,
         Y + 2.3,
         {},
         {u"(-) DESCUENTO: "_s, u"TOTAL: "_s}},
        {"counter",
         TicketKind::Counter,
         "",
         true,
         true,
         Y + 2,
         {u"DESCUENTO: "_s, QString(116, u'-')},
         {u"(+) IMPUESTOS: "_s, u"(-) DESCUENTO: "_s}},
        {"without prices", TicketKind::NoPrices, "", false, false, Y + 2.3, {}, {u"SUB TOTAL: "_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // The spooler keeps earlier jobs, so without this the check for exactly one job would fail
        // from the second case on.
        print::Spooler::clear();
        OrderOnScreen o = order();
        o.productos = u"5"_s;
        o.descuento = u"0.00"_s;
        o.branch = QString::fromLatin1(c.branch);
        PrintOrderTicket(o, c.kind);
        ASSERT_EQ(jobs().size(), 1);
        const print::SentJob &job = jobs().at(0);
        EXPECT_EQ(job.document.title, u"PC-41"_s);
        const QStringList t = texts(job);
        EXPECT_TRUE(t.contains(u"PEDIDO NUMERO: PC-41"_s));
        EXPECT_TRUE(t.contains(u"FECHA        : 05/03/2005"_s)) << "the short date whatever the machine's locale";
        EXPECT_TRUE(t.contains(u"CLIENTE      : [00123] [TIENDA LA ESPERANZA]"_s));
        const print::TextItem *company = textStarting(job, u"VELMORCA"_s);
        ASSERT_TRUE(company);
        EXPECT_EQ(company->font.name, u"Draft 6cpi"_s);
        EXPECT_EQ(t.contains(u"PRECIO/U"_s), c.titles);
        // The big quantity with its thousands separator; the last line at 6.22.
        const print::TextItem *qty = textStarting(job, u"1,234.50"_s);
        ASSERT_TRUE(qty);
        EXPECT_EQ(qty->font.size, 8);
        double last = 0;
        // Four lines carry the same quantity text, 2.00, so the last line is found as the greatest
        // y among the quantities.
        for (const print::TextItem *i : job.document.pages.at(0).texts())
            if (i->text == u"2.00"_s || i->text == u"1,234.50"_s) last = std::max(last, i->y);
        EXPECT_NEAR(last, 6.22, 0.001);
        EXPECT_EQ(t.contains(u"       10.00"_s), c.prices) << "unit price right-aligned in 12";
        const print::TextItem *lines = textStarting(job, u"TOTAL LINEAS: "_s);
        // Only the registered ticket without prices, that is branch H, loses the line count; the
        // kind without prices still prints it.
        if (c.kind == TicketKind::Registered && !c.prices) {
            EXPECT_FALSE(lines);
        } else {
            ASSERT_TRUE(lines);
            EXPECT_NEAR(lines->y, 7.6, 0.001);
        }
        if (c.kind != TicketKind::NoPrices && c.prices) {
            EXPECT_TRUE(t.contains(u"        0.00"_s)) << "a discount of 0.00 padded to 12";
        }
        const print::TextItem *seller = textStarting(job, u"LE ATENDIO: [V01] [CARLOS MENDEZ]"_s);
        ASSERT_TRUE(seller);
        EXPECT_NEAR(seller->y, c.seller, 0.001);
        const print::TextItem *time = textStarting(job, u"HORA: "_s);
        EXPECT_EQ(time != nullptr, c.kind == TicketKind::Registered);
        if (time) {
            EXPECT_EQ(time->text, u"HORA: 10:30:00"_s);
        }
        for (const QString &p : c.present) EXPECT_TRUE(t.contains(p)) << p.toStdString();
        for (const QString &a : c.absent) EXPECT_FALSE(t.contains(a)) << a.toStdString();
    }
}

// Calls PrintPostInvoice directly, with no window, so both results of the one call can be seen:
// the page sent and the rows posted. The returned number is the one put in the counter row, 57.
TEST_F(Documents, TheStandardInvoicePrintsAtTheFormsOrigin)
{
    counterRow(57, 2.0, 1.5);
    storeLine(u"PC"_s, 41, "A1", 3, Money::fromRaw(33334));  // value 10.00 after rounding
    storeLine(u"PC"_s, 41, "B2", 1, 5, Money::fromRaw(5000));
    storeLine(u"PC"_s, 41, "ZZ", 1, 1);                     // no article: posted, not printed
    storeLine(u"PC"_s, 41, "C3", Money::fromRaw(40), 100);  // 0.004: no unit price
    // 3 * 3.3334 is 10.0002, so the value is set by hand to the rounded 10.00. The unit price
    // shown is 3.33, from 3.3334 or from 10 / 3 alike.
    db.exec(u"UPDATE PED01B SET VALOR = 10 WHERE CODIGO = 'A1'"_s);
    OrderOnScreen o = order();
    o.pago = Payment::Credit;
    o.dias = u"30"_s;
    o.creditFlag = 2;
    EXPECT_EQ(PrintPostInvoice(o), 57);
    ASSERT_EQ(jobs().size(), 1);
    const print::SentJob &job = jobs().at(0);
    EXPECT_EQ(job.document.title, u"002-57"_s);
    const print::TextItem *number = textStarting(job, u" 57"_s);
    ASSERT_TRUE(number);
    EXPECT_NEAR(number->x, 15.8, 0.001);
    EXPECT_NEAR(number->y, 4.1, 0.001);
    EXPECT_EQ(number->font.name, u"Draft 6cpi"_s);
    const QStringList t = texts(job);
    // The date comes out in three pieces: a day with a leading blank, the month padded to ten
    // characters and the year written like any other number, with a thousands separator, hence
    // 2,005.
    for (const QString &s : {u" 5"_s, u"Marzo     "_s, u"2,005"_s, u"CREDITO 30 DIAS"_s, u"PC-41"_s, u"BODEGA NORTE"_s,
                             u"        3.33"_s, u"       34.50"_s})
        EXPECT_TRUE(t.contains(s)) << s.toStdString();
    EXPECT_FALSE(t.contains(u"ZZ"_s));
    // The quantities 3.00 and 1.00 find the rows of A1 and B2, which are 0.85 apart. ZZ has
    // quantity 1 as well but does not reach the page.
    const print::TextItem *first = textStarting(job, u"3.00"_s);
    const print::TextItem *second = textStarting(job, u"1.00"_s);
    ASSERT_TRUE(first && second);
    EXPECT_NEAR(first->y, 10.4, 0.001);
    EXPECT_NEAR(second->y, 11.25, 0.001);
    EXPECT_NEAR(first->x, 2.1, 0.001);
    // The line whose quantity rounds to 0 prints without a unit price.
    const print::TextItem *tiny = textStarting(job, u"0.00"_s);
    ASSERT_TRUE(tiny);
    for (const print::TextItem *i : job.document.pages.at(0).texts())
        EXPECT_FALSE(near(i->y, tiny->y) && near(i->x, 15.0)) << i->text.toStdString();
    const print::TextItem *words = textStarting(job, u"TREINTA Y CUATRO CON"_s);
    ASSERT_TRUE(words);
    EXPECT_NEAR(words->y, 19.8, 0.001);
    EXPECT_EQ(count("MOV01B"), 4);
}

// Each case saves an order through the window's own button and then looks at the jobs sent,
// whether a new order number came up, the invoice header with its line, and the receivable charge.
// The cases share one database and nothing is undone between them, so invoice numbers run on from
// one to the next.
TEST_F(Documents, SavingRunsTicketAndInvoiceByBranchAndSeries)
{
    QString size = u"1,1"_s;
    // The comma is read as a thousands separator: "1,1" has to come back as 11.0 below, not 1.1.
    // No size is written here for invoices, and their length is expected to be 0.0.
    WriteIni(PrinterIniPath(), u"002"_s, u"PEDSIZE"_s, size);
    struct Case {
        const char *why;
        const char *series;
        const char *shownAs;  ///< the series caption at the save
        const char *branch;
        bool credit;
        QStringList titles;  ///< the jobs sent
        bool next;           ///< a new order started
        int contcred;        ///< CONTCRED of the invoice posted (0: none posted)
        const char *charge;  ///< the receivable charge opened
    } cases[] = {
        {"standard branch, the caption with blanks as the series list shows it",
         "PC",
         " PC ",
         "",
         false,
         {u"PC-"_s, u"002"_s},
         true,
         2,
         ""},
        {"a series in lower case is not served", "PC", "pc", "", false, {}, false, 0, ""},
        {"\"H \" as stored takes the standard path", "PC", "PC", "H ", false, {u"PC-"_s, u"002"_s}, true, 2, ""},
        {"branch H: ticket and invoice", "PF", "PF", "H", true, {u"PF-"_s, u"002"_s}, true, 2, "003"},
        {"branch S: the invoice alone", "PD", "PD", "S", false, {u"002"_s}, true, 1, ""},
        {"branch Z: the invoice alone, a charge for cash too", "PR", "PR", "Z", false, {u"002"_s}, true, 2, "006"},
    };
    // The number the next posted invoice should take. It rises only in cases that post one, so the
    // lower-case series leaves it alone and the last case ends on 61.
    int numero = 57;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        print::Spooler::clear();
        orders::frmPE2 &w = openOrder(QString::fromLatin1(c.series));
        const int number = fillOrder(w, u"00123"_s);
        if (c.credit) {
            w.opCred->setChecked(true);
            w.cDias->setText(u"30"_s);
        }
        // Branch and caption are changed only after the order is filled, so filling works with the
        // plain series and the save is what meets these values.
        core::ctx().OrderBranchCode = QString::fromLatin1(c.branch);
        w.lSerie->setText(QString::fromLatin1(c.shownAs));
        test::click(&w, u"cAceptar"_s);
        QStringList titles;
        for (const print::SentJob &j : jobs()) {
            titles << j.document.title.left(3);
            EXPECT_TRUE(texts(j).join(u'\n').contains(u"ARTICULO A1"_s))
                << "the order's line on " << j.document.title.toStdString();
        }
        EXPECT_EQ(titles, c.titles);
        EXPECT_EQ(w.lNumero->text().toInt() != number, c.next);
        // The series that is not served is turned away without a word: no job, no message, and the
        // same order number.
        EXPECT_TRUE(ui::Messages::texts().isEmpty());
        if (!jobs().isEmpty()) {
            EXPECT_EQ(core::ctx().OrderPaperLength, 11.0);
            EXPECT_EQ(core::ctx().InvoicePaperLength, 0.0);
        }
        if (c.contcred) {
            const QVariantMap h = invoice(numero);
            EXPECT_EQ(h.value(u"CONTCRED"_s).toInt(), c.contcred);
            // The invoice names the order by its plain series, without the blanks of the caption:
            // order 41 is PC-41 even when the window shows " PC ".
            EXPECT_EQ(h.value(u"PEDIDO"_s).toString(), QString::fromLatin1(c.series) + u'-' + QString::number(number));
            EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM MOV01B WHERE NUMERO = "_s + QString::number(numero)).toInt(), 1);
            // All three transactions are asked each time, so a charge under the wrong one fails
            // too. An empty expected charge matches none of them, which demands that no charge
            // exists.
            for (const char *t : {"002", "003", "006"})
                EXPECT_EQ(!charge(QString::fromLatin1(t), numero).isEmpty(), qstrcmp(t, c.charge) == 0) << t;
            ++numero;
        }
        w.close();
    }
    EXPECT_EQ(count("MOV01A"), 5);
}

// The counter window's path: the invoice is stored under the client code ** with the client's name
// in TCLIENTE, and *** stands on the page. After a good save the window moves to the next order
// number and puts the focus in tVendedor.
TEST_F(Documents, ACounterOrderPrintsItsTicketAndInvoice)
{
    orders::frmPE &w = openCounterOrder();
    const int number = fillOrder(w, u"77"_s);
    test::click(&w, u"cAceptar"_s);
    ASSERT_EQ(jobs().size(), 2);
    EXPECT_TRUE(texts(jobs().at(0)).contains(u"DESCUENTO: "_s));
    EXPECT_EQ(jobs().at(1).document.title, u"002-57"_s);
    EXPECT_TRUE(texts(jobs().at(1)).contains(u"***"_s));
    EXPECT_EQ(invoice(57)[u"CLIENTE"_s].toString(), u"**"_s);
    EXPECT_EQ(invoice(57)[u"TCLIENTE"_s].toString(), u"MARTA CHOC"_s);
    EXPECT_EQ(count("MOV01B"), 1);
    EXPECT_EQ(w.lNumero->text().toInt(), number + 1);
    EXPECT_TRUE(w.tVendedor->hasFocus());
}

// With no counter row the invoice number comes out as 0, and a header 002-0 is there already, so
// the invoice is refused. The ticket has been sent by then and is not taken back; the order number
// stays, so the clerk can try again.
TEST_F(Documents, ARefusedInvoiceIsShownAndTheOrderStaysOnScreen)
{
    db.exec(u"DELETE FROM CORRE01"_s);
    db.exec(u"INSERT INTO MOV01A(TRANSACCION, NUMERO, MOVID) VALUES('002', 0, '002-0')"_s);
    orders::frmPE2 &w = openOrder();
    const int number = fillOrder(w, u"00123"_s);
    test::click(&w, u"cAceptar"_s);
    EXPECT_EQ(ui::Messages::texts(), QStringList{u"YA EXISTE LA FACTURA 002-0, NO SE IMPRIMIO"_s});
    EXPECT_EQ(ui::Messages::shown().value(0).informative, u"NO SE PUDO IMPRIMIR LA FACTURA"_s);
    EXPECT_EQ(jobs().size(), 1) << "the ticket only";
    EXPECT_EQ(w.lNumero->text().toInt(), number);
}

// A refused invoice leaves nothing of the save: no counter client, no order
// header, no invoice row, no stock taken, no number. The clerk presses
// "Imprimir" again from the keyboard, "CLIENTE NUEVO" still ticked, and the
// order is invoiced.
TEST_F(Documents, ACounterOrderWhoseInvoiceWasRefusedIsInvoicedOnTheNextTry)
{
    // Kept here because the second cause upsets this name in the shared context, and its mend puts
    // the name back.
    const QString lineTable = core::ctx().AgencyMovLineTable;
    // refuse sets up the failure before the window opens; mend takes it away between the two
    // tries. The second cause expects 002-58 because the first has by then used 57, so the order
    // of the causes matters.
    struct Cause {
        const char *why;
        std::function<void()> refuse, mend;
        const char *message;
    } causes[] = {
        {"a number in use, and no counter row to pass over it",
         [&] {
             db.exec(u"DELETE FROM CORRE01"_s);
             db.exec(u"INSERT INTO MOV01A(TRANSACCION, NUMERO, MOVID) VALUES('002', 0, '002-0')"_s);
         },
         [&] { db.exec(u"INSERT INTO CORRE01(CODIGO, CORRELATIVO) VALUES('002', 57)"_s); },
         "YA EXISTE LA FACTURA 002-0, NO SE IMPRIMIO"},
        {"the booking failed", [&] { breakLineCopy(); }, [&] { core::ctx().AgencyMovLineTable = lineTable; },
         "NO SE PUDO REGISTRAR LA FACTURA 002-58, NO SE IMPRIMIO"},
    };
    db.exec(u"INSERT INTO EART01(CODIGO, SALDO) VALUES('A1', 10)"_s);
    // A snapshot of what a save may touch: four row counts, the stock and the counter. Taken
    // before and after the refused try, the two must be equal. When CORRE01 is empty, MAX is null
    // and the last entry is an empty text both times.
    const auto rows = [&] {
        QStringList r;
        for (const char *t : {"CLIENTES_MOSTRADOR", "PED01A", "MOV01A", "MOV01B"}) r << QString::number(count(t));
        r << db.scalar(u"SELECT SALDO FROM EART01"_s).toString();
        r << db.scalar(u"SELECT COUNT(*) || '/' || MAX(CORRELATIVO) FROM CORRE01"_s).toString();
        return r;
    };
    int invoiced = 0;
    for (const Cause &c : causes) {
        SCOPED_TRACE(c.why);
        c.refuse();
        orders::frmPE &w = openCounterOrder();
        const int number = fillOrder(w, QString());
        w.chkNuevo->click();
        // The code the window shows once the box is ticked. It is kept to check that the second
        // try stores the client under the same code, not a fresh one.
        const QString code = w.tCliente->text();
        typeAndLeave(w.tNombreCliente, u"ROSA PEREZ"_s);
        const QStringList before = rows();
        print::Spooler::clear();
        ui::Messages::clear();
        w.cAceptar->setFocus();
        test::pressKey(w.cAceptar, Qt::Key_Return);
        EXPECT_EQ(ui::Messages::texts().join(u'|'), QString::fromLatin1(c.message));
        EXPECT_EQ(ui::Messages::shown().value(0).informative, u"NO SE PUDO IMPRIMIR LA FACTURA"_s);
        EXPECT_EQ(rows().join(u' '), before.join(u' ')) << "nothing of the refused save stays";
        EXPECT_EQ(w.lNumero->text().toInt(), number) << "the order stays on screen";
        EXPECT_TRUE(w.chkNuevo->isChecked());
        EXPECT_TRUE(w.cAceptar->hasFocus());

        c.mend();
        ui::Messages::clear();
        // The same button is pressed again with no field touched in between; only the cause is
        // gone. The spooler is not cleared, which is why three jobs are counted below.
        test::pressKey(w.cAceptar, Qt::Key_Return);
        EXPECT_TRUE(ui::Messages::texts().isEmpty()) << ui::Messages::texts().join(u',').toStdString();
        const QVariantMap inv = invoice(57 + invoiced);
        EXPECT_EQ(inv[u"PEDIDO"_s].toString(), u"PA-"_s + QString::number(number));
        EXPECT_EQ(inv[u"TCLIENTE"_s].toString(), u"ROSA PEREZ"_s);
        EXPECT_EQ(header(u"PA"_s, number)[u"CLIENTE"_s].toString(), code);
        EXPECT_EQ(db.scalar(u"SELECT NOMBRE FROM CLIENTES_MOSTRADOR WHERE CODIGO = "_s + code).toString(),
                  u"ROSA PEREZ"_s);
        ++invoiced;
        // Each invoiced order takes 3 of A1: 10 - 3 = 7 after the first cause, 4 after the second.
        // Had a refused try taken stock as well, the figure would be lower.
        EXPECT_EQ(db.scalar(u"SELECT SALDO FROM EART01"_s).toDouble(), 10.0 - 3 * invoiced);
        // The refused try's ticket, then the order's ticket and invoice.
        EXPECT_EQ(jobs().size(), 3);
        EXPECT_EQ(w.lNumero->text().toInt(), number + 1);
        w.close();
    }
}

// A goods-out document of the transaction the counter's invoices take (one
// counter for both), typed ahead of the counter, holds its number from its
// first stored line on, and while a workstation is entering it: the counter
// passes over it and the invoice takes the next one.
TEST_F(Documents, TheInvoiceCounterPassesOverAGoodsDocumentsNumberInUse)
{
    // The counter's series PA is moved to transaction 003, whose counter stands at 6, the very
    // number the goods document holds.
    db.exec(u"UPDATE SERIES_PEDIDOS SET TRANSACCION = '003' WHERE SERIE_PEDIDO = 'PA'"_s);
    db.exec(u"INSERT INTO CORRE01(CODIGO, CORRELATIVO) VALUES('003', 6)"_s);
    // A second connection to the same database plays the other workstation, so the hold on number
    // 6 is not this connection's own.
    const db::Database other = db::Database::open(tdb->settings());
    const auto goodsLine = [&] {
        db.exec(
            u"INSERT INTO MOV01B(MOVID, TRANSACCION, NUMERO, CODIGO, CANTIDAD) VALUES('003-6', '003', 6, 'B2', 4)"_s);
    };
    struct Case {
        const char *why;
        std::function<void()> inUse;
    } cases[] = {
        {"saved, header and line",
         [&] {
             db.exec(u"INSERT INTO MOV01A(MOVID, TRANSACCION, NUMERO, CLIENTE) VALUES('003-6', '003', 6, '00123')"_s);
             goodsLine();
         }},
        {"a line stored, the header not yet", goodsLine},
        {"nothing stored, another workstation entering it", [&] { inventory::HoldAgencyDocument(other, u"003"_s, 6); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // The cases reuse numbers 6 and 7, so rows and holds of the case before must go and the
        // counter must return to 6.
        for (const char *table : {"MOV01A", "MOV01B", "DOCUMENTOS_EN_USO"})
            db.exec(u"DELETE FROM "_s + QString::fromLatin1(table));
        db.exec(u"UPDATE CORRE01 SET CORRELATIVO = 6 WHERE CODIGO = '003'"_s);
        c.inUse();
        // Headers, lines and total quantity of document 6 in one text, such as 1/1/4 when saved
        // and 0/0/0 when only held. COALESCE is needed because SUM over no rows is null and would
        // make the whole text null.
        const auto goods = [&] {
            return db
                .scalar(u"SELECT (SELECT COUNT(*) FROM MOV01A WHERE NUMERO = 6) || '/' || COUNT(*) || '/' || "
                        "COALESCE(SUM(CANTIDAD), 0) FROM MOV01B WHERE NUMERO = 6"_s)
                .toString();
        };
        const QString before = goods();
        orders::frmPE &w = openCounterOrder();
        const int number = fillOrder(w, u"77"_s);
        ui::Messages::clear();
        test::click(&w, u"cAceptar"_s);
        EXPECT_TRUE(ui::Messages::texts().isEmpty()) << ui::Messages::texts().join(u',').toStdString();
        EXPECT_EQ(invoice(7, u"003"_s)[u"PEDIDO"_s].toString(), u"PA-"_s + QString::number(number));
        EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM MOV01B WHERE NUMERO = 7"_s).toInt(), 1);
        EXPECT_EQ(goods(), before) << "the goods document as it was";
        // 6 was passed over and 7 taken by the invoice, which leaves 8 as the next number.
        EXPECT_EQ(db.scalar(u"SELECT CORRELATIVO FROM CORRE01 WHERE CODIGO = '003'"_s).toInt(), 8);
        w.close();
    }
}

namespace {
using OnPaper = test::PrintQueueTest<test::InvoicingTest>;
}  // namespace

TEST_F(OnPaper, AnOrderSavedFromTheMenuComesOutAsTicketAndInvoiceAndIsPosted)
{
    // With capture stopped, the jobs are looked up by title in the test's print queues instead of
    // in the spooler's own list.
    print::Spooler::stopCapture();
    // The name carries a trailing blank, and the ticket must still reach the queue.
    test::PrintQueues::namePrinter(u"002"_s, u"PEDIDOS"_s, test::PrintQueues::kTicketQueue + u' ');
    test::PrintQueues::namePrinter(u"002"_s, u"FACTURAS"_s, u"NO EXISTE"_s);
    orders::frmPE2 &w = openOrder();
    const int number = fillOrder(w, u"00123"_s);
    test::click(&w, u"cAceptar"_s);
    EXPECT_TRUE(ui::Messages::texts().isEmpty());

    const auto ticket = queues->printed(u"PC-"_s + QString::number(number));
    ASSERT_TRUE(ticket);
    EXPECT_EQ(ticket->queue, test::PrintQueues::kTicketQueue);
    EXPECT_TRUE(ticket->text().contains(u"PEDIDO NUMERO: PC-"_s + QString::number(number)));
    EXPECT_TRUE(ticket->text().contains(u"TIENDA LA ESPERANZA"_s));
    // An invoice printer that is not installed: the invoice follows the ticket.
    const auto inv = queues->printed(u"002-57"_s);
    ASSERT_TRUE(inv);
    EXPECT_EQ(inv->queue, test::PrintQueues::kTicketQueue);
    EXPECT_TRUE(inv->text().contains(u"TREINTA CON "_s)) << inv->text().toStdString();
    EXPECT_EQ(invoice(57)[u"PEDIDO"_s].toString(), u"PC-"_s + QString::number(number));
    EXPECT_EQ(count("MOV01B"), 1);
    EXPECT_EQ(w.lNumero->text().toInt(), number + 1);
}

// Here both printers exist, so ticket and invoice have to land on different queues, unlike the
// test above where one queue took both. The stock check ties the paper to the booking: 10 of A1
// less the 3 ordered leaves 7.
TEST_F(OnPaper, ACounterOrderComesOutAsTicketAndInvoiceAndTakesItsStock)
{
    print::Spooler::stopCapture();
    test::PrintQueues::namePrinter(u"002"_s, u"PEDIDOS"_s, test::PrintQueues::kTicketQueue);
    test::PrintQueues::namePrinter(u"002"_s, u"FACTURAS"_s, test::PrintQueues::kInvoiceQueue);
    db.exec(u"INSERT INTO EART01(CODIGO, SALDO) VALUES('A1', 10)"_s);
    counterRow(300);  // a title no other test's job takes on the shared queues
    orders::frmPE &w = openCounterOrder();
    const int number = fillOrder(w, u"77"_s);
    test::click(&w, u"cAceptar"_s);
    EXPECT_TRUE(ui::Messages::texts().isEmpty());

    const auto ticket = queues->printed(u"PA-"_s + QString::number(number));
    ASSERT_TRUE(ticket);
    EXPECT_EQ(ticket->queue, test::PrintQueues::kTicketQueue);
    const auto inv = queues->printed(u"002-300"_s);
    ASSERT_TRUE(inv);
    EXPECT_EQ(inv->queue, test::PrintQueues::kInvoiceQueue);
    EXPECT_TRUE(inv->text().contains(u"MARTA CHOC"_s)) << inv->text().toStdString();
    EXPECT_TRUE(inv->text().contains(u"TREINTA CON "_s)) << inv->text().toStdString();
    EXPECT_EQ(invoice(300)[u"CLIENTE"_s].toString(), u"**"_s);
    EXPECT_EQ(db.scalar(u"SELECT SALDO FROM EART01 WHERE CODIGO = 'A1'"_s).toDouble(), 7.0);
}

// Printed and stored together, through the spooler, for every invoice path:
// an invoice the printer refuses books nothing; a booking that fails sends no
// invoice. The ticket before it is the order's own and prints either way.
TEST_F(OnPaper, AnInvoiceIsBookedOnlyWhenThePrinterTookIt)
{
    test::PrintQueues::namePrinter(u"002"_s, u"PEDIDOS"_s, test::PrintQueues::kTicketQueue);
    test::PrintQueues::namePrinter(u"002"_s, u"FACTURAS"_s, test::PrintQueues::kInvoiceQueue);
    db.exec(u"INSERT INTO EART01(CODIGO, SALDO) VALUES('A1', 10)"_s);
    const QString lineTable = core::ctx().AgencyMovLineTable;
    // tickets is how many jobs must still go out: 1 where the path prints a ticket first, 0 for
    // branches S and Z, which print the invoice alone. The same number holds for both failures.
    struct Path {
        const char *why;
        const char *series;
        const char *branch;  ///< nullptr: the counter order window
        bool credit;
        int tickets;
    } paths[] = {
        {"standard", "PC", "", false, 1},
        {"branch H", "PF", "H", true, 1},
        {"branch S", "PD", "S", false, 0},
        {"branch Z", "PR", "Z", false, 0},
        {"counter invoice", "PA", nullptr, false, 1},
    };
    for (const Path &p : paths) {
        // Five paths with two failures each make ten saves on one database. None may leave a row,
        // so the zero counts and the stock of 10 hold every time with no cleaning in between; one
        // leak would fail the later rounds too.
        for (const bool refused : {true, false}) {
            SCOPED_TRACE(std::string(p.why) + (refused ? ": refused by the printer" : ": booking failed"));
            const test::PrintQueues sent;
            ui::Messages::clear();
            orders::OrderEntryWindow *w = nullptr;
            if (p.branch) {
                orders::frmPE2 &pe2 = openOrder(QString::fromLatin1(p.series));
                core::ctx().OrderBranchCode = QString::fromLatin1(p.branch);
                w = &pe2;
            } else {
                w = &openCounterOrder();
            }
            const int number = fillOrder(*w, p.branch ? u"00123"_s : u"77"_s);
            if (p.credit) {
                // The cast holds because credit is set only on a path with a branch, and those
                // open frmPE2.
                static_cast<orders::frmPE2 *>(w)->opCred->setChecked(true);
                static_cast<orders::frmPE2 *>(w)->cDias->setText(u"30"_s);
            }
            // The queue refuses for as long as this object lives. It is made after the order is
            // filled and reset right after the click, so that only the save meets it.
            std::optional<test::RefusingQueue> refusing;
            if (refused) refusing.emplace(test::PrintQueues::kInvoiceQueue);
            else breakLineCopy();
            test::click(w, u"cAceptar"_s);
            refusing.reset();
            // Put back in both rounds, or the broken table name would carry over and fail the next
            // path for the wrong reason.
            core::ctx().AgencyMovLineTable = lineTable;

            const QString message = ui::Messages::texts().value(0);
            EXPECT_TRUE(message.startsWith(refused ? u"NO SE PUDO ENVIAR LA FACTURA "_s
                                                   : u"NO SE PUDO REGISTRAR LA FACTURA "_s))
                << message.toStdString();
            EXPECT_EQ(sent.jobsSent(), p.tickets) << "no invoice reached the spooler";
            EXPECT_EQ(count("MOV01A"), 0);
            EXPECT_EQ(count("MOV01B"), 0);
            EXPECT_EQ(count("CXC_ENC"), 0);
            EXPECT_EQ(db.scalar(u"SELECT SALDO FROM EART01 WHERE CODIGO = 'A1'"_s).toDouble(), 10.0);
            EXPECT_EQ(w->lNumero->text().toInt(), number) << "the order stays on screen";
            w->close();
        }
    }
}
