// "Imprimir" and "Facturar" of the goods-out window: the layout each print
// format chooses, then the save; what stops the command before the save; the
// printer settings and the copies of format 5; and one invoice read back from
// a real print queue.
#include "core/mainmenu.h"
#include "inventory/entry/abo_print.h"
#include "inventory/entry/seledoc_window.h"
#include "platform/settings/inifile.h"
#include "tests/inventory/printing/fixture.h"
#include "tests/support/printqueues.h"

#include <QDir>
#include <QFile>
#include <QListWidget>

using namespace tv;
using namespace tv::test;
using namespace tv::inventory;
using core::ctx;

namespace {

class Imprimir : public PrintingTest {
protected:
    void setFormat(const QVariant &format)
    {
        db::Query q(db, QStringLiteral("UPDATE CORRE01 SET IMPRESION = ? WHERE CODIGO = '001'"));
        q.add(format).exec();
    }
    /// Opens `number` with `client`, stores one line of 50.00 and shows it.
    void prepare(frmAbo &w, const QString &number, const QString &client, bool cash)
    {
        fillHeader(w, number, client, cash);
        line(w.transactionCode(), number.toInt(), QStringLiteral("A1"), Money(50));
        w.Activate();
    }
    bool saved(const QString &type, int number) { return FindMovementHeader(db, type, number).has_value(); }
    int counter() { return scalar(QStringLiteral("SELECT CORRELATIVO FROM CORRE01 WHERE CODIGO = '001'")).toInt(); }
};

TEST_F(Imprimir, FromTheMenuEachPrintFormatPrintsItsLayoutAndTheDocumentIsSaved)
{
    ctx().SessionUserCode = QStringLiteral("zumbek");  // every menu item
    core::ShowMainMenu();
    core::MainMenuWindow().runEntry(QStringLiteral("mnMovimientos(1)"));
    auto *chooser = static_cast<frmSeleDoc *>(core::RegisteredWindow(QStringLiteral("frmSeleDoc")));
    chooser->lCodigo->setCurrentRow(0);  // 001 FACTURA
    QTest::keyClick(chooser->lCodigo, Qt::Key_Return);
    auto &w = *static_cast<frmAbo *>(core::RegisteredWindow(QStringLiteral("frmAbo")));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

    struct Case {
        const char *why;
        QVariant format;  // invalid: the type has no counter row
        const char *client;
        QString marker;   // a text only that layout prints, at x
        double x;
        int jobs;
    };
    const Case cases[] = {
        {"0: the default listing", 0, "c1", QStringLiteral("PAGINA [1]"), 0.5, 1},
        {"1: invoice format 1", 1, "c1", QStringLiteral("Tel.: 5550101"), 1.85, 1},
        {"2: format 2, then the receipt of a cash document", 2, "c2", QStringLiteral("16 de Marzo de 2026"), 14, 2},
        {"3: invoice format 3", 3, "c1", QStringLiteral("16 de Marzo de 2026"), 8.5, 1},
        {"4: invoice format 4", 4, "c1", QStringLiteral("Tel.: 5550101"), 1.25, 1},
        {"9: the ticket", 9, "c1", QStringLiteral("Codigo"), 0.5, 1},
        {"7 has no layout: the listing", 7, "c1", QStringLiteral("PAGINA [1]"), 0.5, 1},
        {"8 has no layout: the listing", 8, "c1", QStringLiteral("PAGINA [1]"), 0.5, 1},
        {"11 has no layout: the listing", 11, "c1", QStringLiteral("PAGINA [1]"), 0.5, 1},
        {"a type without counter row: the listing", QVariant(), "c1", QStringLiteral("PAGINA [1]"), 0.5, 1},
    };
    for (const Case &c : cases) {
        print::Spooler::clear();
        QString number = w.mNumero->text();
        if (c.format.isValid()) {
            setFormat(c.format);
        } else {
            exec("DELETE FROM CORRE01 WHERE CODIGO = '001'");
            number = QStringLiteral("500");
        }
        const int before = counter();
        prepare(w, number, QString::fromLatin1(c.client), c.client == QByteArray("c2"));
        click(&w, QStringLiteral("btImprimir"));

        const auto sent = jobs();
        ASSERT_EQ(sent.size(), c.jobs) << c.why;
        const print::TextItem *t = sent.first().document.pages.front().findText(c.marker);
        ASSERT_TRUE(t) << c.why;
        EXPECT_NEAR(t->x, c.x, 1e-4) << c.why;
        if (c.format == 9) {
            EXPECT_FALSE(sent.first().document.pages.front().findText(QStringLiteral("PAGINA [1]")));
        }
        if (c.jobs == 2) {
            EXPECT_TRUE(sent.last().document.pages.front().findText(QStringLiteral("EFECTIVO")));
        }
        EXPECT_TRUE(saved(QStringLiteral("001"), number.toInt())) << c.why;
        if (c.format.isValid()) {
            EXPECT_EQ(counter(), before + 1) << c.why;
        }
        EXPECT_TRUE(w.mNumero->isEnabled()) << c.why << ": the window is cleared for the next number";
    }
    EXPECT_EQ(print::PrinterDialogs::shown(), int(std::size(cases)));
}

TEST_F(Imprimir, ACancelledPrinterDialogPrintsAndSavesNothing)
{
    frmAbo &w = window(QStringLiteral("001"));
    prepare(w, QStringLiteral("120"), QStringLiteral("c1"), false);
    print::PrinterDialogs::cancelNext();
    click(&w, QStringLiteral("btImprimir"));
    EXPECT_TRUE(jobs().isEmpty());
    EXPECT_FALSE(saved(QStringLiteral("001"), 120));
    EXPECT_EQ(counter(), 120);
    EXPECT_EQ(w.mNumero->text(), QStringLiteral("120")) << "the document stays in the window";
    EXPECT_TRUE(w.documentOpen());
}

TEST_F(Imprimir, AJobThatCannotBeSentIsReportedAndTheDocumentIsNotSaved)
{
    // No printer at all, and no folder for the PDF that stands in for one.
    print::Spooler::stopCapture();
    const NoPrinters none;
    print::ResetPrinter();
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
    header(QStringLiteral("001"), 90, QStringLiteral("c1"), {{QStringLiteral("ENVIO"), 1}, {QStringLiteral("VALOR"), 7}});
    line(QStringLiteral("001"), 90, QStringLiteral("A1"), Money(50));
    frmAbo &w = window(QStringLiteral("001"));
    openNumber(w, QStringLiteral("90"));
    ASSERT_TRUE(w.DocumentReadOnly);
    ASSERT_TRUE(w.btImprimir->isEnabled());
    click(&w, QStringLiteral("btImprimir"));
    ASSERT_EQ(jobs().size(), 1);
    EXPECT_TRUE(jobs().first().document.pages.front().findText(QStringLiteral("FERRETERIA LUNA")));
    EXPECT_EQ(FindMovementHeader(db, QStringLiteral("001"), 90)->valor, Money(7));
}

TEST_F(Imprimir, PrinterSettingsAndTheCopiesOfFormatFive)
{
    // Format 5's layout belongs to the dot-matrix printing; a stand-in notes
    // what the command hands it.
    struct Copy {
        QString letter;
        qlonglong number;
    };
    QList<Copy> copies;
    RegisterAboLayout(AboLayout::DotMatrixFormat5, [&](frmAbo &w, const QString &copy) {
        copies << Copy{copy, w.documentNumber()};
        return true;
    });
    exec("INSERT INTO CORRE01(CODIGO, CORRELATIVO, IMPRESION) VALUES('005', 300, 5)");
    const QString ini = PrinterIniPath();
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
    ASSERT_EQ(copies.size(), 2) << "a new document: order copy, then invoice";
    EXPECT_EQ(copies[0].letter, QStringLiteral("P"));
    EXPECT_EQ(copies[1].letter, QStringLiteral("F"));
    EXPECT_EQ(copies[1].number, 300) << "the invoice copy takes the counter's number";
    EXPECT_TRUE(saved(QStringLiteral("005"), 41));

    copies.clear();
    openNumber(w, number);
    ASSERT_FALSE(w.NewDocument);
    click(&w, QStringLiteral("btImprimir"));
    ASSERT_EQ(copies.size(), 1) << "an existing document prints the order copy only";
    EXPECT_EQ(copies[0].letter, QStringLiteral("P"));
}

TEST_F(Imprimir, FacturarShowsThePrinterDialogAndHandsOnTheTotals)
{
    QList<Money> totals;
    RegisterAboLayout(AboLayout::DollarInvoiceAndCharge, [&](frmAbo &, const QString &) {
        totals << ctx().PaymentTotal;
        return true;
    });
    frmAbo &w = window(QStringLiteral("014"));
    prepare(w, QStringLiteral("7"), QStringLiteral("c1"), false);
    print::PrinterDialogs::cancelNext();
    click(&w, QStringLiteral("btFacturar"));
    EXPECT_TRUE(totals.isEmpty()) << "cancelled: nothing";
    click(&w, QStringLiteral("btFacturar"));
    EXPECT_EQ(totals, QList<Money>{Money(50)});
    EXPECT_EQ(print::PrinterDialogs::shown(), 2);
}

using ImprimirOnPaper = PrintQueueTest<Imprimir>;

TEST_F(ImprimirOnPaper, AFormatOneInvoiceComesOutOfThePrinterChosenInTheDialog)
{
    setFormat(1);
    frmAbo &w = window(QStringLiteral("001"));
    prepare(w, QStringLiteral("120"), QStringLiteral("c1"), false);
    print::PrinterDialogs::chooseNext(PrintQueues::kInvoiceQueue);
    click(&w, QStringLiteral("btImprimir"));
    const auto job = queues->printed(QStringLiteral("001-120"));
    ASSERT_TRUE(job);
    EXPECT_EQ(job->queue, PrintQueues::kInvoiceQueue);
    const QString text = job->text();
    for (const char *printed : {"FERRETERIA LUNA", "Tel.: 5550101", "XXX", "ARTICULO A1", "50.00", "CINCUENTA CON"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(printed))) << printed;
    EXPECT_TRUE(saved(QStringLiteral("001"), 120));
}

} // namespace
