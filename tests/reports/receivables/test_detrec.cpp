// "Detalle de Recibos": the receipts of a client or of all clients in a date
// range, of a range of numbers (drRecibos over RecibosCab), and the payments
// applied to one document (drRecFac).
#include "platform/reports/preview.h"
#include "platform/ui/datepicker.h"
#include "reports/receivables/detrec.h"
#include "tests/reports/receivables/historia_fixture.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace tv;
using namespace Qt::StringLiterals;
using core::ctx;
using receivables_reports::frmDetRec;

namespace {

// Exercises the receipt report window through its three listings: by client and dates, by receipt
// numbers, and by the payments of one document. A test fills the tables first, then opens the
// window, because the number boxes and the transaction list are loaded at opening. It then sets
// the controls, clicks the print button and reads the printed texts back from the report. While a
// report is on screen the window is disabled, so a report has to be closed before the same window
// can print again.
class DetRec : public test::HistoryTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, since the inserts below need the database it prepares.
        HistoryTest::SetUp();
        exec("INSERT INTO CLIENTES(CODIGO, NOMBRE) VALUES('C1', 'FERRETERIA SOL')");
        exec("INSERT INTO CLIENTES(CODIGO, NOMBRE) VALUES('C2', 'LIBRERIA LUNA')");
        exec("INSERT INTO TRANSACCIONES(CODIGO, NOMBRE, TIPO) VALUES('002', 'FACTURA', 1)");
        exec("INSERT INTO TRANSACCIONES(CODIGO, NOMBRE, TIPO) VALUES('001', 'CONTADO', 1)");
        // The one type with TIPO 2, there to prove that the window's list leaves it out. The two
        // before it are inserted as 002, 001 so that a list sorted by code differs from one in
        // insertion order.
        exec("INSERT INTO TRANSACCIONES(CODIGO, NOMBRE, TIPO) VALUES('050', 'ENTRADA', 2)");
    }
    static QDateTime at(int day) { return {QDate(2026, 3, day), QTime(10, 0)}; }
    void receipt(int numero, int day, const char *client) { receiptHeader(numero, at(day), client); }
    void line(int numero, int day, const char *client, int factura, double saldo, double abono)
    {
        receiptLine(numero, at(day), client, factura, saldo, abono);
    }
    // 101 (C1, the 2nd) pays invoices 15 and 16; 102 (C2, the 3rd) pays 17;
    // 103 (X9, no client, the 3rd); 104 (C1, the 9th) pays 15 again.
    void typical()
    {
        // The balances are those before each payment, so the new balance is the difference:
        // invoice 16 owes 300, pays 222 and is left with 78. Invoice 15 goes from 500 to 389 here,
        // which is the balance receipt 104 starts from.
        receipt(101, 2, "C1");
        line(101, 2, "C1", 15, 500, 111);
        line(101, 2, "C1", 16, 300, 222);
        receipt(102, 3, "C2");
        line(102, 3, "C2", 17, 400, 333);
        receipt(103, 3, "X9");
        line(103, 3, "X9", 18, 90, 44);
        receipt(104, 9, "C1");
        line(104, 9, "C1", 15, 389, 55);
    }
    frmDetRec &open() { return test::openRegistered<frmDetRec>("frmDetRec"); }
    static void range(frmDetRec &w, int first, int last)
    {
        w.FechaDel->setDate(QDate(2026, 3, first));
        w.FechaAl->setDate(QDate(2026, 3, last));
    }
    static void closeReport(reports::Report *r)
    {
        r->preview()->close();
        // No event loop runs in the test, so deletions postponed by the close would stay pending.
        // Delivering them here lets the next check see the window and the command as they are once
        // the report is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static std::string joined(const QStringList &t) { return t.join(u'|').toStdString(); }
};

TEST_F(DetRec, LoadsTheOptionsNumbersAndGoodsOutTypes)
{
    typical();
    auto &w = open();
    EXPECT_TRUE(w.Option1->isChecked());
    EXPECT_TRUE(w.fxCliente->isEnabled());
    EXPECT_FALSE(w.fxNumero->isEnabled() || w.fxFactura->isEnabled());
    // The boxes are prefilled with the lowest and highest receipt number on file, 103 included
    // although its client is unknown.
    EXPECT_EQ(w.NumDel->text(), u"101"_s);
    EXPECT_EQ(w.NumAl->text(), u"104"_s);
    // Three types exist, but 050 has TIPO 2, which leaves two.
    ASSERT_EQ(w.mTransac->count(), 2);
    EXPECT_EQ(w.mTransac->itemText(0), u"001   - CONTADO"_s);
    EXPECT_EQ(w.mTransac->currentIndex(), 0);
    w.Option3->setChecked(true);
    EXPECT_TRUE(w.fxFactura->isEnabled());
    EXPECT_FALSE(w.fxCliente->isEnabled() || w.fxNumero->isEnabled());
    EXPECT_TRUE(search::MissingTargets(&w).isEmpty());
}

TEST_F(DetRec, WithoutReceiptsTheNumberBoxesStayEmpty)
{
    auto &w = open();
    // An empty receipts table must not raise a message at opening.
    EXPECT_TRUE(ui::Messages::shown().isEmpty());
    EXPECT_TRUE(w.NumDel->text().isEmpty());
    EXPECT_TRUE(w.NumAl->text().isEmpty());
    // Empty boxes read as 0 to 0: the layout shows no receipt.
    w.Option2->setChecked(true);
    w.btImprimir->click();
    ASSERT_TRUE(w.report());
    EXPECT_FALSE(test::printedLines(w.report()).contains(u"NUMERO"_s));
}

TEST_F(DetRec, TheClientListingPrintsTheRangesReceiptsOfKnownClients)
{
    typical();
    auto &w = open();
    w.mCliente->setText(u"**"_s);
    // Days 1 to 3 leave out receipt 104 of the 9th. Receipt 103 falls inside the range and is
    // dropped only because X9 has no row in CLIENTES.
    range(w, 1, 3);
    w.btImprimir->click();
    EXPECT_EQ(w.lCliente->text(), u"LISTAR TODOS LOS CLIENTES"_s);
    QPointer<receivables_reports::ReceivableReport> r = w.report();
    ASSERT_TRUE(r);
    EXPECT_FALSE(w.isEnabled());
    EXPECT_EQ(r->preview()->windowTitle(), u"Reporte de Recibos"_s);
    const QStringList t = test::printedLines(r);
    // A text matches only when a whole printed item equals it, so 15 cannot be found inside a
    // longer number. The 78.00 is worked out by the report: 300 owed less 222 paid.
    for (const QString &s :
         {u"Velmorca, S.A."_s, u"CENTRAL"_s, u"DETALLE DE RECIBOS"_s, u"101"_s, u"102"_s, u"FERRETERIA SOL"_s,
          u"LIBRERIA LUNA"_s, u"15"_s, u"111.00"_s, u"78.00"_s, u"NUEVO SALDO"_s})
        EXPECT_TRUE(t.contains(s)) << s.toStdString() << "\n" << joined(t);
    for (const QString &s : {u"103"_s, u"44.00"_s, u"104"_s, u"55.00"_s})
        EXPECT_FALSE(t.contains(s)) << s.toStdString();
    closeReport(r);
    EXPECT_TRUE(w.isEnabled());
    // Closing the report must also close its command, not just free the window.
    EXPECT_FALSE(core::DEMain().isOpen(u"RecibosCab"_s));

    // One client over the whole month, then an unknown one.
    w.mCliente->setText(u"C1"_s);
    // The wider range brings in both receipts of C1, the 2nd and the 9th, while 102 stays out
    // because it belongs to C2.
    range(w, 1, 31);
    w.btImprimir->click();
    ASSERT_TRUE(w.report());
    const QStringList c = test::printedLines(w.report());
    EXPECT_TRUE(c.contains(u"104"_s) && c.contains(u"101"_s)) << joined(c);
    EXPECT_FALSE(c.contains(u"102"_s));
    // Needed before the next print: a click on a button of a disabled window does nothing.
    closeReport(w.report());

    w.mCliente->setText(u"ZZ"_s);
    w.btImprimir->click();
    ASSERT_EQ(ui::Messages::shown().size(), 1);
    EXPECT_EQ(ui::Messages::shown().first().text, u"Ingrese un codigo cliente válido"_s);
    EXPECT_EQ(ui::Messages::shown().first().title, u"Error"_s);
    // A failed lookup leaves the label as it was, so the name still shown is that of C1 and not of
    // the rejected code.
    EXPECT_EQ(w.lCliente->text(), u"FERRETERIA SOL"_s);
    EXPECT_EQ(w.report(), nullptr);
}

TEST_F(DetRec, TheNumberListingIgnoresDatesAndClient)
{
    typical();
    auto &w = open();
    w.Option2->setChecked(true);
    // Only the lower bound is changed; the upper one keeps the 104 loaded at opening, so the range
    // is 102 to 104.
    w.NumDel->setText(u"102"_s);
    // This code stops the client listing with an error, so getting a report here proves that the
    // number listing doesn't check it.
    w.mCliente->setText(u"ZZ"_s);
    w.btImprimir->click();
    ASSERT_TRUE(w.report());
    const QStringList t = test::printedLines(w.report());
    EXPECT_TRUE(t.contains(u"102"_s) && t.contains(u"104"_s)) << joined(t);
    // 101 lies below the range, while 103 lies within it and is left out for its unknown client.
    EXPECT_FALSE(t.contains(u"101"_s) || t.contains(u"103"_s));
}

TEST_F(DetRec, TheDocumentListingShowsItsPaymentsFromTheDocumentsDate)
{
    typical();
    // The amounts agree with the receipts: 111 from 101 and 55 from 104 make 166 paid, and 500
    // less 166 leaves the 334 expected in print.
    test::MovementHeader h{"C1", "002", 15, 2, at(2), 500, 166, 334};
    movement(h);
    line(100, 1, "C1", 15, 600, 100);  // before the document: not its payment
    auto &w = open();
    w.Option3->setChecked(true);
    // The list is sorted by code, so index 1 is 002, the type the document was stored with.
    w.mTransac->setCurrentIndex(1);
    w.mFactura->setText(u"15"_s);
    w.btImprimir->click();
    QPointer<receivables_reports::ReceivableReport> r = w.report();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->preview()->windowTitle(), u"Detalle de Recibos"_s);
    const QStringList t = test::printedLines(r);
    for (const QString &s : {u"DETALLE DE ABONOS A:"_s, u"002   - FACTURA No. 15"_s, u"RECIBO"_s, u"101"_s, u"104"_s,
                             u"111.00"_s, u"55.00"_s, u"334.00"_s})
        EXPECT_TRUE(t.contains(s)) << s.toStdString() << "\n" << joined(t);
    EXPECT_FALSE(t.contains(u"100"_s));
    EXPECT_LT(t.indexOf(u"101"_s), t.indexOf(u"104"_s));
    closeReport(r);
    EXPECT_TRUE(w.isEnabled());

    for (const auto &[number, text] : {std::pair{u"99"_s, u"Documento no encontrado o numero invalido"_s},
                                       std::pair{u""_s, u"Documento no encontrado o numero invalido"_s}}) {
        // Messages pile up, so each round starts from none and the count of one belongs to this
        // click alone.
        ui::Messages::clear();
        w.mFactura->setText(number);
        w.btImprimir->click();
        ASSERT_EQ(ui::Messages::shown().size(), 1);
        EXPECT_EQ(ui::Messages::shown().first().text, text);
        EXPECT_EQ(ui::Messages::shown().first().title, u"Error"_s);
    }
    // This document exists but no receipt line pays it, so the search succeeds and the outcome is
    // a notice titled Informacion instead of an error.
    movement({"C2", "002", 20, 2, at(2), 50, 0, 50});
    ui::Messages::clear();
    w.mFactura->setText(u"20"_s);
    w.btImprimir->click();
    ASSERT_EQ(ui::Messages::shown().size(), 1);
    EXPECT_EQ(ui::Messages::shown().first().text, u"Documento no posee abonos"_s);
    EXPECT_EQ(ui::Messages::shown().first().title, u"Informacion"_s);
}

TEST_F(DetRec, APickChangesTheNameOnlyAtEnter)
{
    auto &w = open();
    w.mCliente->setText(u"C1"_s);
    QTest::keyClick(w.mCliente, Qt::Key_Return);
    EXPECT_EQ(w.lCliente->text(), u"FERRETERIA SOL"_s);
    // The dialog writes the pick while the window waits disabled, then lands it with Enter.
    w.setEnabled(false);
    w.mCliente->setText(u"C2"_s);
    w.setEnabled(true);
    // The first Enter after the window is enabled again only completes the pick and leaves the old
    // name. The second one does the lookup, as the label shows.
    QTest::keyClick(w.mCliente, Qt::Key_Return);
    EXPECT_EQ(w.lCliente->text(), u"FERRETERIA SOL"_s);
    QTest::keyClick(w.mCliente, Qt::Key_Return);
    EXPECT_EQ(w.lCliente->text(), u"LIBRERIA LUNA"_s);
}

TEST_F(DetRec, TheMenuOpensTheWindow) { test::ExpectMenuOpens({{"mnClRep(6)", "frmDetRec"}}); }

}  // namespace
