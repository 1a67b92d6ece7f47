// "Imprimir" and "Facturar" of the goods-out window: the layout each print
// format chooses, then the save; what stops the command before the save; the
// printer settings and the copies of format 5; and one invoice read back from
// a real print queue.
#include "core/mainmenu.h"
#include "inventory/entry/abo_print.h"
#include "inventory/entry/seledoc_window.h"
#include "inventory/printing/register.h"
#include "platform/settings/inifile.h"
#include "tests/inventory/entry/desk.h"
#include "tests/inventory/printing/fixture.h"
#include "tests/support/printqueues.h"
#include "tests/support/widgets.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QScopeGuard>

using namespace tv;
using namespace tv::test;
using namespace tv::inventory;
using core::ctx;

namespace {

// Drives the goods-out window as a clerk would and checks both ends of each command: the jobs that
// reached the spooler and the rows left in the database. A test usually sets the print format in
// CORRE01, calls prepare to leave an unsaved document with one line in the window, clicks the
// button, then reads the jobs, the messages, the header and the counter. The order matters,
// because the format, the dialog's answer and a refusing queue have to be in place before the
// click. The later tests send their jobs to print queues and find them again by title.
class Imprimir : public PrintingTest {
protected:
    // Bound as a parameter, so any variant fits. An UPDATE changes an existing row only: once the
    // 001 row has been deleted, a call here has no effect.
    void setFormat(const QVariant &format)
    {
        db::Query q(db, QStringLiteral("UPDATE CORRE01 SET IMPRESION = ? WHERE CODIGO = '001'"));
        q.add(format).exec();
    }
    /// Opens `number` with `client`, stores one line of 50.00 and shows it.
    /// `number` typed and its header walked, with a line stored under it.
    void prepare(frmAbo &w, const QString &number, const QString &client, bool cash)
    {
        typeNumber(w, number);
        walkHeader(w, client, cash);
        // Stored directly, not typed into the window, which is why Activate follows. A test that
        // stores a further line after prepare has to call Activate again.
        line(w.transactionCode(), number.toInt(), QStringLiteral("A1"), Money(50));
        w.Activate();
    }
    // Looks for the header, not the lines: prepare has already stored a line, so only the header
    // tells that the document itself was saved.
    bool saved(const QString &type, int number) { return FindMovementHeader(db, type, number).has_value(); }
    // Follows type 001 only; the tests of type 014 need counter014.
    int counter() { return scalar(QStringLiteral("SELECT CORRELATIVO FROM CORRE01 WHERE CODIGO = '001'")).toInt(); }
};

TEST_F(Imprimir, FromTheMenuEachPrintFormatPrintsItsLayoutAndTheDocumentIsSaved)
{
    ctx().SessionUserCode = QStringLiteral("zumbek");  // every menu item
    core::ShowMainMenu();
    core::MainMenuWindow().runEntry(QStringLiteral("mnMovimientos(1)"));
    auto *chooser = core::Window<frmSeleDoc>(QStringLiteral("frmSeleDoc"));
    chooser->lCodigo->setCurrentRow(0);  // 001 FACTURA
    QTest::keyClick(chooser->lCodigo, Qt::Key_Return);
    auto &w = *core::Window<frmAbo>(QStringLiteral("frmAbo"));
    ASSERT_TRUE(tv::test::waitActive(&w));

    struct Case {
        const char *why;
        QVariant format;  // invalid: the type has no counter row
        const char *client;
        QString marker;  // a text only that layout prints, at x
        double x;
        int jobs;
    };
    // The case without counter row must stay last. It deletes the 001 row, and setFormat's UPDATE
    // would find nothing to change for a case placed after it.
    const Case cases[] = {
        {"0: the default listing", 0, "c1", QStringLiteral("PAGINA [1]"), 0.5, 1},
        {"1: invoice format 1", 1, "c1", QStringLiteral("Tel.: 5550101"), 1.85, 1},
        {"2: format 2, then the receipt of a cash document", 2, "c2", QStringLiteral("16 de Marzo de 2026"), 14, 2},
        {"3: invoice format 3", 3, "c1", QStringLiteral("16 de Marzo de 2026"), 8.5, 1},
        {"4: invoice format 4", 4, "c1", QStringLiteral("Tel.: 5550101"), 1.25, 1},
        {"6: the dot-matrix invoice, then the order copy", 6, "c1", QStringLiteral("XXX"), 7, 2},
        {"9: the ticket", 9, "c1", QStringLiteral("Codigo"), 0.5, 1},
        {"10: the dollar cost list of the 014 number", 10, "c1", QStringLiteral("ARTICULO A2"), 6, 1},
        {"7 has no layout: the listing", 7, "c1", QStringLiteral("PAGINA [1]"), 0.5, 1},
        {"8 has no layout: the listing", 8, "c1", QStringLiteral("PAGINA [1]"), 0.5, 1},
        {"11 has no layout: the listing", 11, "c1", QStringLiteral("PAGINA [1]"), 0.5, 1},
        {"a type without counter row: the listing", QVariant(), "c1", QStringLiteral("PAGINA [1]"), 0.5, 1},
    };
    // One window serves all the cases. Each save clears it for the next number, so a case that
    // failed to save would also upset the cases after it.
    for (const Case &c : cases) {
        print::Spooler::clear();
        // Taken from the window, so that each case goes on with the number the previous save left
        // there.
        QString number = w.mNumero->text();
        if (c.format.isValid()) {
            setFormat(c.format);
        } else {
            exec("DELETE FROM CORRE01 WHERE CODIGO = '001'");
            // Typed, since the type has no counter row now. It also lies well clear of the numbers
            // the earlier cases used, as the counter rises by only one per case.
            number = QStringLiteral("500");
        }
        // Read just before the command, so the check below measures this save alone and needs no
        // fixed starting number.
        const int before = counter();
        // Stored under type 014 with the same number, although the document is a 001. Only this
        // line holds A2, so finding ARTICULO A2 on the page proves that the list was read from the
        // 014 number.
        if (c.format == 10) line(QStringLiteral("014"), number.toInt(), QStringLiteral("A2"), Money(3));
        // Wrapping one side in a QByteArray compares the characters; two plain char pointers would
        // compare addresses. Client c2 is the cash one, which is what makes format 2 add its
        // receipt.
        prepare(w, number, QString::fromLatin1(c.client), c.client == QByteArray("c2"));
        click(&w, QStringLiteral("btImprimir"));

        const auto sent = jobs();
        // Has to be an ASSERT: the lines below take the first job and its front page, which an
        // empty list does not have.
        ASSERT_EQ(sent.size(), c.jobs) << c.why;
        const print::TextItem *t = sent.first().document.pages.front().findText(c.marker);
        ASSERT_TRUE(t) << c.why;
        EXPECT_NEAR(t->x, c.x, 1e-4) << c.why;
        // The ticket's marker stands at 0.5, the same column as the listing's, so the ticket must
        // also be shown not to be the listing that formats without a layout fall back to.
        if (c.format == 9) {
            EXPECT_FALSE(sent.first().document.pages.front().findText(QStringLiteral("PAGINA [1]")));
        }
        // The first job was identified by its marker; this identifies the second. Format 6 ends
        // with the order copy, format 2 with the receipt, whose EFECTIVO shows the payment in
        // cash.
        if (c.jobs == 2) {
            const QString last = c.format == 6 ? QStringLiteral("VELMORCA, S.A.") : QStringLiteral("EFECTIVO");
            EXPECT_TRUE(sent.last().document.pages.front().findText(last)) << c.why;
        }
        EXPECT_TRUE(saved(QStringLiteral("001"), number.toInt())) << c.why;
        if (c.format.isValid()) {
            EXPECT_EQ(counter(), before + 1) << c.why;
        }
        EXPECT_TRUE(w.mNumero->isEnabled()) << c.why << ": the window is cleared for the next number";
    }
    // One dialog for each document, not for each job: the twelve cases send fourteen jobs, because
    // formats 2 and 6 send two each.
    EXPECT_EQ(print::PrinterDialogs::shown(), int(std::size(cases)));
}

TEST_F(Imprimir, ACancelledPrinterDialogPrintsAndSavesNothing)
{
    frmAbo &w = window(QStringLiteral("001"));
    prepare(w, QStringLiteral("120"), QStringLiteral("c1"), false);
    // Queued before the click, since the answer applies to the next dialog that opens.
    print::PrinterDialogs::cancelNext();
    click(&w, QStringLiteral("btImprimir"));
    EXPECT_TRUE(jobs().isEmpty());
    EXPECT_FALSE(saved(QStringLiteral("001"), 120));
    // Still the number being entered: the counter moves with the save, and a cancelled command
    // must not use up a number.
    EXPECT_EQ(counter(), 120);
    EXPECT_EQ(w.mNumero->text(), QStringLiteral("120")) << "the document stays in the window";
    EXPECT_TRUE(w.documentOpen());
}

TEST_F(Imprimir, AJobThatCannotBeSentIsReportedAndTheDocumentIsNotSaved)
{
    // No printer at all, and no folder for the PDF that stands in for one.
    print::Spooler::stopCapture();
    // Held in a named object so that it lasts to the end of the test; a temporary would be gone
    // before the click.
    const NoPrinters none;
    print::ResetPrinter();
    // An ordinary file that takes the folder's name. Opening it for writing creates it, and while
    // it exists no folder of that name can be made, so the PDF has nowhere to go.
    QFile blocker(QDir(ProgramFolder()).filePath(QStringLiteral("Impresiones")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    frmAbo &w = window(QStringLiteral("001"));
    prepare(w, QStringLiteral("120"), QStringLiteral("c1"), false);
    click(&w, QStringLiteral("btImprimir"));
    EXPECT_TRUE(texts().contains(QString::fromLatin1(PrintFailedMessage)));
    EXPECT_FALSE(saved(QStringLiteral("001"), 120));
    EXPECT_EQ(counter(), 120);
}

TEST_F(Imprimir, AReadOnlyDocumentIsPrintedButNotSaved)
{
    // Invoiced: opened for reading only, with a stored value its lines no
    // longer match.
    header(QStringLiteral("001"), 90, QStringLiteral("c1"),
           {{QStringLiteral("ENVIO"), 1}, {QStringLiteral("VALOR"), 7}});
    line(QStringLiteral("001"), 90, QStringLiteral("A1"), Money(50));
    frmAbo &w = window(QStringLiteral("001"));
    // The header is already stored, so the number is only opened; prepare would walk the header
    // and add another line.
    openNumber(w, QStringLiteral("90"));
    ASSERT_TRUE(w.DocumentReadOnly);
    ASSERT_TRUE(w.btImprimir->isEnabled());
    click(&w, QStringLiteral("btImprimir"));
    ASSERT_EQ(jobs().size(), 1);
    EXPECT_TRUE(jobs().first().document.pages.front().findText(QStringLiteral("FERRETERIA LUNA")));
    // A save would have replaced the value with one worked out from the line of 50.00. The 7 still
    // being there shows that the header was not rewritten.
    EXPECT_EQ(FindMovementHeader(db, QStringLiteral("001"), 90)->valor, Money(7));
}

TEST_F(Imprimir, PrinterSettingsAndTheCopiesOfFormatFive)
{
    // Type 005 works with two numbers: the document takes 41 from the order counter, while
    // CORRELATIVO, here 300, supplies the number printed on the invoice.
    exec("INSERT INTO CORRE01(CODIGO, CORRELATIVO, IMPRESION) VALUES('005', 300, 5)");
    const QString ini = PrinterIniPath();
    // The type's code is the section, and the keys must be written before the command that reads
    // them. PEDSIZE is left out on purpose, to see what a missing length gives.
    WriteIniValue(ini, QStringLiteral("005"), QStringLiteral("FACTURAS"), QStringLiteral("EPSON FACT"));
    WriteIniValue(ini, QStringLiteral("005"), QStringLiteral("PEDIDOS"), QStringLiteral("EPSON PED"));
    WriteIniValue(ini, QStringLiteral("005"), QStringLiteral("FACSIZE"), QStringLiteral("5.5"));

    frmAbo &w = window(QStringLiteral("005"));
    const QString number = w.mNumero->text();  // from the type's order counter
    ASSERT_EQ(number, QStringLiteral("41"));
    prepare(w, number, QStringLiteral("c1"), false);
    click(&w, QStringLiteral("btImprimir"));
    EXPECT_EQ(ctx().InvoicePrinterName, QStringLiteral("EPSON FACT"));
    EXPECT_EQ(ctx().OrderPrinterName, QStringLiteral("EPSON PED"));
    EXPECT_EQ(ctx().InvoicePaperLength, 5.5);
    EXPECT_EQ(ctx().OrderPaperLength, 0) << "a missing PEDSIZE is 0";
    const auto sent = jobs();
    ASSERT_EQ(sent.size(), 2) << "a new document: order copy, then invoice";
    // Both jobs put their number at the same spot, so only the text tells them apart: 41 on the
    // order copy, 300 between blanks on the invoice.
    ExpectPlaced(sent[0].document.pages.front(), {{"the order copy: the number typed", number, 15.5, 1.3}});
    ExpectPlaced(sent[1].document.pages.front(),
                 {{"the invoice: the counter's number", QStringLiteral(" 300 "), 15.5, 1.3}});
    // The length in the settings is in inches and the page is measured in centimetres: 5.5 x 2.54
    // = 13.97.
    EXPECT_NEAR(sent[1].document.pages.front().setup.heightCm(), 5.5 * 2.54, 0.01);
    EXPECT_TRUE(saved(QStringLiteral("005"), 41));

    print::Spooler::clear();
    // The save has cleared the window, so the document is opened again by its number. NewDocument
    // is then false, and that alone drops the invoice from the second print.
    openNumber(w, number);
    ASSERT_FALSE(w.NewDocument);
    click(&w, QStringLiteral("btImprimir"));
    ASSERT_EQ(jobs().size(), 1) << "an existing document prints the order copy only";
    EXPECT_TRUE(jobs().first().document.pages.front().findText(number));
}

// Adds the two figures that invoicing changes besides the header: the number of charges in CXC_ENC
// and the counter of type 014. Everything else, prepare and saved included, comes from the
// printing tests.
class Facturar : public Imprimir {
protected:
    int charges() { return scalar(QStringLiteral("SELECT COUNT(*) FROM CXC_ENC")).toInt(); }
    // The tests that compare this counter insert the 014 row themselves, with the number they
    // start from.
    int counter014() { return scalar(QStringLiteral("SELECT CORRELATIVO FROM CORRE01 WHERE CODIGO = '014'")).toInt(); }
};

TEST_F(Facturar, FromTheMenuADollarDocumentIsInvoicedChargedAndThenReadOnly)
{
    exec("INSERT INTO CORRE01(CODIGO, CORRELATIVO, IMPRESION) VALUES('014', 7, 6)");
    ctx().SessionUserCode = QStringLiteral("zumbek");  // every menu item
    core::ShowMainMenu();
    core::MainMenuWindow().runEntry(QStringLiteral("mnMovimientos(1)"));
    auto *chooser = core::Window<frmSeleDoc>(QStringLiteral("frmSeleDoc"));
    // Found by the start of its text, so the test does not depend on the row where 014 is listed.
    // The single match is asserted before first() is used.
    const auto found = chooser->lCodigo->findItems(QStringLiteral("014"), Qt::MatchStartsWith);
    ASSERT_EQ(found.size(), 1);
    chooser->lCodigo->setCurrentItem(found.first());
    QTest::keyClick(chooser->lCodigo, Qt::Key_Return);
    auto &w = *core::Window<frmAbo>(QStringLiteral("frmAbo"));
    ASSERT_TRUE(tv::test::waitActive(&w));
    ASSERT_TRUE(w.btFacturar->isVisible());
    ASSERT_EQ(w.mNumero->text(), QStringLiteral("7"));

    prepare(w, QStringLiteral("7"), QStringLiteral("c1"), false);
    // Brings the document to 50.00 + 1,184.50 = 1,234.50, the figure expected in words on the
    // invoice and as the value of the charge. The second Activate makes the window show this line
    // too.
    line(QStringLiteral("014"), 7, QStringLiteral("A2"), m("1184.50"));
    w.Activate();
    click(&w, QStringLiteral("btFacturar"));

    const auto sent = jobs();
    ASSERT_EQ(sent.size(), 1);
    const print::Page &invoice = sent.first().document.pages.front();
    EXPECT_TRUE(invoice.findText(QStringLiteral("30 DIAS")));
    EXPECT_TRUE(invoice.findText(core::AmountInWords(QStringLiteral("1,234.50")) + QStringLiteral(" DOLARES")));
    db::Query q(db, QStringLiteral("SELECT * FROM CXC_ENC"));
    q.exec();
    ASSERT_TRUE(q.next());
    // The charge has its own type, 019, joined to the document's number: document 7 of type 014
    // becomes 019-7.
    EXPECT_EQ(q.text(QStringLiteral("MOV_ID")), QStringLiteral("019-7"));
    EXPECT_EQ(q.date(QStringLiteral("FECHA")), QDate(2026, 3, 16));
    // The 30 days of credit counted from the 16th of March: 15 days reach the 31st and 15 more
    // reach the 15th of April.
    EXPECT_EQ(q.date(QStringLiteral("VENCE")), QDate(2026, 4, 15));
    EXPECT_EQ(q.money(QStringLiteral("VALOR")), m("1234.5"));
    EXPECT_EQ(q.trimmed(QStringLiteral("USUARIO")), QStringLiteral("zumbek"));
    EXPECT_FALSE(q.next()) << "one charge";
    EXPECT_EQ(FindMovementHeader(db, QStringLiteral("014"), 7)->envio, 1);
    EXPECT_EQ(counter014(), 8) << "a new document's counter is raised";
    EXPECT_TRUE(w.mNumero->isEnabled()) << "the window is cleared";

    // Emptied first, so that the message found below can only come from opening the number again.
    ui::Messages::clear();
    openNumber(w, QStringLiteral("7"));
    EXPECT_TRUE(texts().contains(QString::fromLatin1(InvoicedMessage)));
    EXPECT_TRUE(w.DocumentReadOnly);
    EXPECT_FALSE(w.btFacturar->isEnabled());
}

TEST_F(Facturar, RefusalsComeBeforeAnythingIsPrintedOrWritten)
{
    struct Case {
        const char *why;
        const char *seller;
        bool charged;
        QString message;
    };
    const Case cases[] = {
        {"the charge exists", "v01", true, QString::fromLatin1(InvoicedMessage)},
        {"the seller is not valid", "v99", false, QStringLiteral("Ingrese un vendedor Valido")},
    };
    // Raised before use, so the cases work on 21 and 22. With a number each, the line stored by
    // the first case does not turn up in the second.
    int number = 20;
    for (const Case &c : cases) {
        ++number;
        // Removes the charge of the previous case, so the count below is exactly one when this
        // case inserts its own and zero otherwise.
        exec("DELETE FROM CXC_ENC");
        if (c.charged) {
            db::Query q(db, QStringLiteral("INSERT INTO CXC_ENC(MOV_ID, CXC_TRANSACCION, NUMERO, CLIENTE, TIPO, VALOR) "
                                           "VALUES(?, '019', ?, 'c1', 'C', 5)"));
            q.add(QString(QStringLiteral("019-") + QString::number(number))).add(number).exec();
        }
        frmAbo &w = window(QStringLiteral("014"));
        // The header is filled by hand here because prepare has no parameter for the seller.
        fillHeader(w, QString::number(number), QStringLiteral("c1"), false, QString::fromLatin1(c.seller));
        line(QStringLiteral("014"), number, QStringLiteral("A1"), Money(50));
        w.Activate();
        ui::Messages::clear();
        // The count of dialogs runs on from case to case, so only its value before and after the
        // click can be compared.
        const int dialogs = print::PrinterDialogs::shown();
        click(&w, QStringLiteral("btFacturar"));
        EXPECT_TRUE(texts().contains(c.message)) << c.why;
        EXPECT_EQ(print::PrinterDialogs::shown(), dialogs) << c.why;
        EXPECT_TRUE(jobs().isEmpty()) << c.why;
        EXPECT_EQ(charges(), c.charged ? 1 : 0) << c.why;
        EXPECT_FALSE(saved(QStringLiteral("014"), number)) << c.why;
        EXPECT_TRUE(w.documentOpen()) << c.why;
        w.close();
    }

    frmAbo &w = window(QStringLiteral("014"));
    prepare(w, QStringLiteral("30"), QStringLiteral("c1"), false);
    print::PrinterDialogs::cancelNext();
    click(&w, QStringLiteral("btFacturar"));
    EXPECT_TRUE(jobs().isEmpty()) << "a cancelled dialog";
    // Zero holds because the last case of the table leaves no charge. A case with a charge added
    // at the end would need another DELETE before this part.
    EXPECT_EQ(charges(), 0);
}

// A new document still on the counter's proposal, with no line: while its
// clerk walks the header another clerk takes the number shown with his first
// line. "Facturar" stores, charges and prints the number the document takes,
// and the other clerk's document under the number shown is then invoiced as
// its own.
TEST_F(Facturar, TheChargeAndTheInvoiceCarryTheNumberTheDocumentTakes)
{
    exec("INSERT INTO CORRE01(CODIGO, CORRELATIVO, IMPRESION) VALUES('014', 7, 6)");
    frmAbo &w = window(QStringLiteral("014"));
    ASSERT_EQ(w.mNumero->text(), QStringLiteral("7"));
    // Return accepts the proposal without typing it. That matters here: the number is still only
    // proposed, so the document can move to 8 when 7 turns out to be taken.
    QTest::keyClick(w.mNumero, Qt::Key_Return);  // the proposal as shown
    walkHeader(w, QStringLiteral("c1"), false);
    // A second clerk with a database connection of his own, working on the same type. His first
    // line is what takes number 7 while the window still shows it.
    Desk b{db::Database::open(tdb->settings()), false, QStringLiteral("014"), QStringLiteral("A2")};
    b.propose();
    b.addLine(Money(3));
    ASSERT_EQ(b.numero, 7);

    ui::Messages::clear();
    click(&w, QStringLiteral("btFacturar"));
    EXPECT_TRUE(texts().contains(u"EL NUMERO 7 FUE TOMADO EN OTRA ESTACION, EL DOCUMENTO QUEDA CON EL NUMERO 8"_s))
        << texts().join(u'|').toStdString();
    ASSERT_EQ(jobs().size(), 1);
    // From here on 8 has to appear everywhere: job title, charge identifier, both number columns
    // and header. A 7 in any of them would tie the invoice to the other clerk's document.
    EXPECT_EQ(jobs().first().document.title, QStringLiteral("014-8"));
    db::Query q(db, QStringLiteral("SELECT MOV_ID, NUMERO, NUMEROTRAN FROM CXC_ENC"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(QStringLiteral("MOV_ID")), QStringLiteral("019-8"));
    EXPECT_EQ(q.integer(QStringLiteral("NUMERO")), 8);
    EXPECT_EQ(q.integer(QStringLiteral("NUMEROTRAN")), 8);
    EXPECT_FALSE(q.next()) << "one charge";
    EXPECT_EQ(FindMovementHeader(db, QStringLiteral("014"), 8)->envio, 1);

    // B's document 7, saved, is invoiced from the window.
    b.save();
    ui::Messages::clear();
    openNumber(w, QStringLiteral("7"));
    EXPECT_FALSE(w.DocumentReadOnly) << texts().join(u'|').toStdString();
    walkHeader(w, QStringLiteral("c1"), false);
    click(&w, QStringLiteral("btFacturar"));
    EXPECT_FALSE(texts().contains(QString::fromLatin1(InvoicedMessage))) << texts().join(u'|').toStdString();
    // The charge of document 8 and now that of document 7, which was not refused as already
    // invoiced.
    EXPECT_EQ(charges(), 2);
    EXPECT_EQ(FindMovementHeader(db, QStringLiteral("014"), 7)->envio, 1);
}

TEST_F(Facturar, ASaveThatFailsPrintsNoInvoiceAndLeavesNoChargeBehind)
{
    frmAbo &w = window(QStringLiteral("014"));
    prepare(w, QStringLiteral("40"), QStringLiteral("c1"), true);
    // Another workstation stores document 40 before this one invoices it.
    header(QStringLiteral("014"), 40, QStringLiteral("c3"));
    click(&w, QStringLiteral("btFacturar"));
    EXPECT_TRUE(jobs().isEmpty()) << "nothing printed without its rows";
    EXPECT_TRUE(texts().contains(QString::fromLatin1(DocumentTakenMessage)));
    EXPECT_EQ(charges(), 0) << "the charge went with the refused save";
    // The header found is the other workstation's, and it must not have been marked as invoiced by
    // the refused command.
    EXPECT_EQ(FindMovementHeader(db, QStringLiteral("014"), 40)->envio, 0);
    EXPECT_FALSE(w.documentOpen()) << "the document was taken: back to the number";
}

TEST_F(Imprimir, AnUnregisteredLayoutIsRefusedAndNothingIsSaved)
{
    setFormat(1);
    // The registration outlives the test, so the layouts are put back on any way out, including an
    // ASSERT that returns early. The guard is created before the layout is removed.
    const auto restore = qScopeGuard([] { RegisterGoodsOutLayouts(); });
    RegisterAboLayout(AboLayout::InvoiceFormat1, nullptr);
    frmAbo &w = window(QStringLiteral("001"));
    prepare(w, QStringLiteral("120"), QStringLiteral("c1"), false);
    click(&w, QStringLiteral("btImprimir"));
    EXPECT_TRUE(texts().contains(
        QStringLiteral("NO ESTA DISPONIBLE EL FORMATO DE IMPRESION DE ESTE DOCUMENTO, NO SE IMPRIMIO NI SE GRABO")))
        << texts().join(u'|').toStdString();
    EXPECT_TRUE(jobs().isEmpty());
    EXPECT_FALSE(saved(QStringLiteral("001"), 120));
    EXPECT_EQ(counter(), 120);
    EXPECT_TRUE(w.documentOpen());
}

using ImprimirOnPaper = PrintQueueTest<Imprimir>;

TEST_F(ImprimirOnPaper, AFormatOneInvoiceComesOutOfThePrinterChosenInTheDialog)
{
    setFormat(1);
    frmAbo &w = window(QStringLiteral("001"));
    prepare(w, QStringLiteral("120"), QStringLiteral("c1"), false);
    print::PrinterDialogs::chooseNext(PrintQueues::kInvoiceQueue);
    click(&w, QStringLiteral("btImprimir"));
    // Jobs are found by title, made of type and number, so two tests that really print need
    // different numbers.
    const auto job = queues->printed(QStringLiteral("001-120"));
    ASSERT_TRUE(job);
    EXPECT_EQ(job->queue, PrintQueues::kInvoiceQueue);
    const QString text = job->text();
    for (const char *printed : {"FERRETERIA LUNA", "Tel.: 5550101", "XXX", "ARTICULO A1", "50.00", "CINCUENTA CON"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(printed))) << printed;
    EXPECT_TRUE(saved(QStringLiteral("001"), 120));
}

TEST_F(ImprimirOnPaper, AFormatSixInvoiceComesOutOfTheDotMatrixQueueAndTheOrderCopyOutOfItsOwn)
{
    setFormat(6);
    // The queues are named for the type before the window prints. The dialog stays on the default
    // printer, so a job arriving in either queue was sent there by name.
    PrintQueues::namePrinter(QStringLiteral("001"), QStringLiteral("FACTURAS"), PrintQueues::kInvoiceQueue);
    PrintQueues::namePrinter(QStringLiteral("001"), QStringLiteral("PEDIDOS"), PrintQueues::kTicketQueue);
    frmAbo &w = window(QStringLiteral("001"));
    // A number of its own: the format 1 test's job is titled 001-120.
    prepare(w, QStringLiteral("126"), QStringLiteral("c1"), false);
    click(&w, QStringLiteral("btImprimir"));  // the dialog keeps the default printer

    const auto invoice = queues->printed(QStringLiteral("001-126"));
    ASSERT_TRUE(invoice);
    EXPECT_EQ(invoice->queue, PrintQueues::kInvoiceQueue) << "the type's invoice printer, chosen by name";
    const QString text = invoice->text();
    for (const char *printed : {"FERRETERIA LUNA", "XXX", "30 DIAS", "ARTICULO A1", "50.00", "CINCUENTA CON"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(printed))) << printed;
    const auto copy = queues->printed(QStringLiteral("PEDIDO 001-126"));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->queue, PrintQueues::kTicketQueue);
    EXPECT_TRUE(copy->text().contains(QStringLiteral("VELMORCA, S.A.")));
    // Exactly the one line that prepare stored.
    EXPECT_TRUE(copy->text().contains(QStringLiteral("TOTAL LINEAS: 1")));
    EXPECT_TRUE(saved(QStringLiteral("001"), 126));
}

// Printed and stored together, through the spooler: a job a queue refuses
// stores nothing, and a save that fails sends no job.
using FacturarOnPaper = PrintQueueTest<Facturar>;

TEST_F(FacturarOnPaper, ARefusedInvoiceStoresNeitherChargeNorHeader)
{
    exec("INSERT INTO CORRE01(CODIGO, CORRELATIVO, IMPRESION) VALUES('014', 60, 6)");
    frmAbo &w = window(QStringLiteral("014"));
    prepare(w, QStringLiteral("60"), QStringLiteral("c1"), false);
    {
        // Both queues refuse, the one the dialog keeps and the invoice queue, so the job fails
        // whichever it goes to. The inner block ends the refusal before the second attempt.
        const RefusingQueue office(PrintQueues::kDefaultQueue), invoices(PrintQueues::kInvoiceQueue);
        click(&w, QStringLiteral("btFacturar"));  // the dialog keeps the default printer
    }
    EXPECT_TRUE(texts().contains(QString::fromLatin1(PrintFailedMessage))) << texts().join(u'|').toStdString();
    EXPECT_EQ(queues->jobsSent(), 0);
    EXPECT_EQ(charges(), 0);
    EXPECT_FALSE(saved(QStringLiteral("014"), 60));
    EXPECT_EQ(counter014(), 60) << "the counter is not raised";
    EXPECT_TRUE(w.documentOpen());

    // Accepted: printed and stored.
    ui::Messages::clear();
    // Nothing is typed again: the refused print left the document open, and the same click now
    // goes through on number 60.
    click(&w, QStringLiteral("btFacturar"));
    EXPECT_TRUE(queues->printed(QStringLiteral("014-60")));
    EXPECT_EQ(charges(), 1);
    EXPECT_EQ(FindMovementHeader(db, QStringLiteral("014"), 60)->envio, 1);
}

TEST_F(FacturarOnPaper, AFailedSaveSendsNoJob)
{
    frmAbo &w = window(QStringLiteral("014"));
    prepare(w, QStringLiteral("61"), QStringLiteral("c1"), false);
    // Stored once the window already holds 61 as a new document, so the clash appears only at the
    // save.
    header(QStringLiteral("014"), 61, QStringLiteral("c3"));  // stored meanwhile elsewhere
    click(&w, QStringLiteral("btFacturar"));
    EXPECT_TRUE(texts().contains(QString::fromLatin1(DocumentTakenMessage)));
    EXPECT_EQ(queues->jobsSent(), 0);
    EXPECT_EQ(charges(), 0);
}

TEST_F(ImprimirOnPaper, ARefusedJobSavesNothing)
{
    setFormat(1);
    frmAbo &w = window(QStringLiteral("001"));
    // No job of this test reaches a queue, so it can share the number of
    // the format 1 test.
    prepare(w, QStringLiteral("120"), QStringLiteral("c1"), false);
    {
        const RefusingQueue office(PrintQueues::kDefaultQueue), invoices(PrintQueues::kInvoiceQueue);
        click(&w, QStringLiteral("btImprimir"));
    }
    EXPECT_TRUE(texts().contains(QString::fromLatin1(PrintFailedMessage)));
    EXPECT_EQ(queues->jobsSent(), 0);
    // Neither half may survive alone: with the job refused there is no header, and the counter
    // stays at 120 for the next attempt.
    EXPECT_FALSE(saved(QStringLiteral("001"), 120));
    EXPECT_EQ(counter(), 120);
    EXPECT_TRUE(w.documentOpen());
}

TEST_F(ImprimirOnPaper, AFailedSaveSendsNoJob)
{
    setFormat(1);
    frmAbo &w = window(QStringLiteral("001"));
    // A number typed past the counter's proposal keeps its lines under it.
    prepare(w, QStringLiteral("125"), QStringLiteral("c1"), false);
    header(QStringLiteral("001"), 125, QStringLiteral("c3"));  // stored meanwhile elsewhere
    click(&w, QStringLiteral("btImprimir"));
    EXPECT_TRUE(texts().contains(QString::fromLatin1(DocumentTakenMessage)));
    EXPECT_EQ(queues->jobsSent(), 0);
    // saved() would say nothing here, since the other workstation's header exists anyway. The
    // client still being c3, not the c1 of this window, shows that it was not overwritten.
    EXPECT_EQ(FindMovementHeader(db, QStringLiteral("001"), 125)->cliente.trimmed(), QStringLiteral("c3"));
}

}  // namespace
