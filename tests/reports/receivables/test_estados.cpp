// The current-account window: the client lookup, the history and statement
// of a client's goods-out documents (drHistorial), and the fixed statement
// layout drEstCta over cSaldos.
#include "core/helpers.h"
#include "platform/db/clock.h"
#include "platform/format/format.h"
#include "platform/reports/preview.h"
#include "platform/ui/datepicker.h"
#include "reports/receivables/estados.h"
#include "reports/receivables/estados_window.h"
#include "tests/reports/receivables/historia_fixture.h"
#include "tests/support/widgets.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

using namespace tv;
using namespace Qt::StringLiterals;
using core::ctx;
using receivables_reports::frmEstados;

namespace {

// Exercises one window that prints different reports according to a mode kept in the shared
// context: 1 is the history, 2 the statement of owing documents and 3 the receipts, while 0 prints
// nothing. A test stores documents, opens the window with its mode, looks the client up, sets the
// dates and clicks print, in that order, because the lookup is what enables the button. The
// derived fixtures reuse these steps for receipts and for the fixed statement, which is fed by a
// command run beforehand. Reports are checked through their printed texts, and closing one gives
// the window back.
class Estados : public test::HistoryTest {
protected:
    void SetUp() override
    {
        HistoryTest::SetUp();
        exec("INSERT INTO CLIENTES(CODIGO, NOMBRE) VALUES('C1', 'FERRETERIA SOL')");
        exec("INSERT INTO CLIENTES(CODIGO, NOMBRE) VALUES('001', 'PRIMER CLIENTE')");
        exec("INSERT INTO TRANSACCIONES(CODIGO, NOMBRE) VALUES('002', 'FACTURA')");
    }
    // A header of `table`: goods out ('A') or in ('C').
    void doc(const char *client, const char *tran, int numero, const char *tipo, int contcred, const QDateTime &fecha,
             double valor, double abono, double saldo, const char *table = "MOV01A")
    {
        // A table name can't be a bound parameter, so it is joined into the statement, while the
        // values are bound in the order of the column list. MOVID is built from type and number,
        // such as 002-5.
        db.prepare(u"INSERT INTO "_s + QString::fromLatin1(table)
                   + u"(TRANSACCION, NUMERO, MOVID, CLIENTE, FECHA, TIPOTRAN, CONTCRED, VALOR, ABONO, SALDO) "
                     "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s)
            .add(QString::fromLatin1(tran))
            .add(numero)
            .add(QString(QString::fromLatin1(tran) + u'-' + QString::number(numero)))
            .add(QString::fromLatin1(client))
            .add(fecha)
            .add(QString::fromLatin1(tipo))
            .add(contcred)
            .add(valor)
            .add(abono)
            .add(saldo)
            .exec();
    }
    static QDateTime at(int day, int h = 10, int m = 0, int s = 0) { return {QDate(2026, 3, day), QTime(h, m, s)}; }
    // C1 in March: a credit invoice owing 300, a cash sale fully paid, a cash
    // sale still owing 40, an overpaid credit note (balance -25), a goods-in
    // document, one in the last second of the 10th, one in agency 02.
    void typical()
    {
        // Arguments run value, paid, balance, and the balance is always value less paid, as in 500
        // - 200 = 300. Keep that when changing a row, because the expected totals are sums of
        // these columns.
        doc("C1", "002", 5, "A", 2, at(2), 500, 200, 300);
        doc("C1", "001", 6, "A", 1, at(3), 120, 120, 0);
        doc("C1", "001", 7, "A", 1, at(4), 90, 50, 40);
        doc("C1", "009", 8, "A", 2, at(5), 100, 125, -25);
        doc("C1", "002", 9, "C", 2, at(6), 700, 0, 700);
        doc("C1", "002", 10, "A", 2, at(10, 23, 59, 30), 55, 0, 55);
        doc("C1", "002", 11, "A", 2, at(7), 66, 0, 66, "MOV02A");
    }
    frmEstados &open(int mode)
    {
        // The mode must be in place before the window opens, since its title and the visibility of
        // cMes already depend on it.
        ctx().CurrentAccountReportMode = mode;
        return test::openRegistered<frmEstados>("frmEstados");
    }
    static void lookUp(frmEstados &w, const QString &code)
    {
        w.mCodigo->setText(code);
        // Calls the lookup directly, so these tests don't depend on focus or keys; the keyboard
        // path has tests of its own.
        w.BuscarCliente();
    }
    static void range(frmEstados &w, int first, int last)
    {
        w.mDel->setDate(QDate(2026, 3, first));
        w.mAl->setDate(QDate(2026, 3, last));
    }
    static void closeReport(reports::Report *r)
    {
        r->preview()->close();
        // Delivers the postponed deletions at once, as no event loop runs here to do it before the
        // next check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static QString joined(const QStringList &t) { return t.join(u'|'); }
};

TEST_F(Estados, TheHistoryListsCashAndCreditGoodsOutWithNegativeBalancesAsZero)
{
    typical();
    auto &w = open(1);
    EXPECT_FALSE(w.cMes->isVisible());
    EXPECT_EQ(w.mDel->date(), Clock::today());
    // With neither option chosen the listing goes by date, which the order of the 2nd and the 5th
    // confirms further down.
    EXPECT_FALSE(w.opNumero->isChecked() || w.opFecha->isChecked());
    lookUp(w, u"C1"_s);
    EXPECT_EQ(w.mNombre->text(), u"FERRETERIA SOL"_s);
    EXPECT_TRUE(w.btImprimir->isEnabled());
    range(w, 1, 10);
    w.btImprimir->click();
    EXPECT_TRUE(ui::Messages::shown().isEmpty());
    QPointer<receivables_reports::ReceivableReport> r = w.report();
    ASSERT_TRUE(r);
    EXPECT_FALSE(w.isEnabled());
    EXPECT_EQ(r->preview()->windowTitle(), u"Historial de Movimientos por Cliente"_s);
    const QStringList t = test::printedLines(r);
    // The totals come from documents 5, 6, 7 and 8. Values give 500 + 120 + 90 + 100 = 810,
    // payments give 200 + 120 + 50 + 125 = 495, and balances give 340 because the -25 counts as 0.
    for (const QString &s :
         {u"CENTRAL"_s, u"HISTORIAL DE MOVIMIENTOS DEL CLIENTE:"_s, u"FERRETERIA SOL"_s,
          core::LongDateText(QDate(2026, 3, 1)), core::LongDateText(QDate(2026, 3, 10)), u"02-Mar-2026"_s, u"FACTURA"_s,
          u"CREDITO"_s, u"CONTADO"_s, u"TOTALES:"_s, u"810.00"_s, u"495.00"_s, u"340.00"_s, u"Pagina #"_s, u"1 - 1"_s})
        EXPECT_TRUE(t.contains(s)) << s.toStdString() << "\n" << joined(t).toStdString();
    // Four documents: the goods-in one, the one at 23:59:30 and agency 02's are out.
    EXPECT_EQ(t.count(u"CONTADO"_s) + t.count(u"CREDITO"_s), 4);
    for (const QString &s : {u"700.00"_s, u"55.00"_s, u"66.00"_s}) EXPECT_FALSE(t.contains(s)) << s.toStdString();
    // Negative balance prints 0 and adds 0: 300 + 0 + 40 + 0.
    EXPECT_EQ(t.count(u"0.00"_s), 2);
    EXPECT_LT(t.indexOf(u"02-Mar-2026"_s), t.indexOf(u"05-Mar-2026"_s));
    closeReport(r);
    EXPECT_TRUE(w.isEnabled());
}

TEST_F(Estados, TheStatementKeepsOwingDocumentsCashIncluded)
{
    typical();
    auto &w = open(2);
    EXPECT_EQ(w.windowTitle(), u"Estados de Cta. de Clientes"_s);
    lookUp(w, u"C1"_s);
    range(w, 1, 10);
    w.btImprimir->click();
    ASSERT_TRUE(w.report());
    const QStringList t = test::printedLines(w.report());
    EXPECT_TRUE(t.contains(u"ESTADO DE CUENTA DEL CLIENTE"_s)) << joined(t).toStdString();
    EXPECT_FALSE(t.contains(u"HISTORIAL DE MOVIMIENTOS DEL CLIENTE:"_s));
    // Only invoice 5 is left on credit: the credit note is also CONTCRED 2, but its balance of -25
    // is not owed by the client.
    EXPECT_EQ(t.count(u"CREDITO"_s), 1);
    EXPECT_EQ(t.count(u"CONTADO"_s), 1) << "the cash sale still owing 40";
    EXPECT_TRUE(t.contains(u"40.00"_s));
    EXPECT_TRUE(t.contains(u"590.00"_s)) << "500 + 90";
    EXPECT_FALSE(t.contains(u"(25.00)"_s));
}

TEST_F(Estados, EmptyRangesShowTheModesMessage)
{
    typical();
    for (const auto &[mode, text] :
         {std::pair{1, u"Cliente Sin Movimientos"_s}, std::pair{2, u"Cliente Sin Movimientos al Credito"_s}}) {
        auto &w = open(mode);
        lookUp(w, u"C1"_s);
        // The first day is later than the last, so no document can fall within the range and the
        // message appears although C1 has movements.
        range(w, 10, 1);
        w.btImprimir->click();
        ASSERT_EQ(ui::Messages::shown().size(), 1) << mode;
        EXPECT_EQ(ui::Messages::shown().first().text, text);
        EXPECT_EQ(w.report(), nullptr);
        // With nothing to print the window must stay usable, since there is no report whose
        // closing would enable it again.
        EXPECT_TRUE(w.isEnabled());
        // Closed so that the next round opens the window afresh in the other mode.
        w.close();
    }
    // Only the paid cash sale on the 3rd: listed in the history, not in the statement.
    auto &w = open(2);
    lookUp(w, u"C1"_s);
    range(w, 3, 3);
    // Document 6 has 120 paid of 120, so its balance of 0 keeps it out of the statement.
    w.btImprimir->click();
    ASSERT_EQ(ui::Messages::shown().size(), 1);
    EXPECT_EQ(w.report(), nullptr);
}

TEST_F(Estados, TheLookupFindsCodesAsTypedAndStarsOnlyListAllInReceipts)
{
    // The doubled quote is SQL's way of writing one, so the stored code is C'1. Looking it up
    // proves that a quote in the typed text doesn't break the query.
    exec("INSERT INTO CLIENTES(CODIGO, NOMBRE) VALUES('C''1', 'COMILLA')");
    auto &w = open(1);
    // The print button follows the result of each lookup, so the failing codes after the good ones
    // also show that it is switched off again. The two stars are an ordinary unknown code in this
    // mode.
    for (const auto &[code, name, enabled] :
         {std::tuple{u"C1"_s, u"FERRETERIA SOL"_s, true}, std::tuple{u"C'1"_s, u"COMILLA"_s, true},
          std::tuple{u"**"_s, u"ERROR, CLIENTE NO ENCONTRADO"_s, false},
          std::tuple{u"ZZ"_s, u"ERROR, CLIENTE NO ENCONTRADO"_s, false},
          std::tuple{QString(), u"ERROR, CLIENTE NO ENCONTRADO"_s, false}}) {
        lookUp(w, code);
        EXPECT_EQ(w.mNombre->text(), name) << code.toStdString();
        EXPECT_EQ(w.btImprimir->isEnabled(), enabled) << code.toStdString();
    }
    w.close();

    auto &r = open(3);
    EXPECT_TRUE(r.cMes->isVisible());
    // An unknown code comes first so that the button is off, and the stars then have to switch it
    // on themselves.
    lookUp(r, u"ZZ"_s);
    EXPECT_FALSE(r.btImprimir->isEnabled());
    lookUp(r, u"**"_s);
    EXPECT_EQ(r.mNombre->text(), u"LISTAR TODOS LOS CLIENTES"_s);
    EXPECT_TRUE(r.btImprimir->isEnabled());
}

// Enter in the client's code looks it up: none typed, or a code of no
// client, keeps the clerk in the code, its text selected (Tab too for a code
// of no client); a client goes on to the dates.
TEST_F(Estados, AnEmptyOrUnknownCodeKeepsTheClerkInIt)
{
    auto &w = open(1);
    w.mCodigo->setFocus(Qt::TabFocusReason);
    for (const QString &typed : {QString(), u"ZZ"_s}) {
        w.mCodigo->clear();
        // Real key strokes are used instead of setText, so the field goes through the same editing
        // as with a clerk at the keyboard.
        QTest::keyClicks(w.mCodigo, typed);
        // Enter is pressed twice because a second one on unchanged text must not slip through to
        // the dates. The third key is Tab for ZZ, but Enter again for the empty code, as the rule
        // on Tab covers only codes of no client.
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Return, typed.isEmpty() ? Qt::Key_Return : Qt::Key_Tab}) {
            QTest::keyClick(w.mCodigo, key);
            EXPECT_EQ(QApplication::focusWidget(), w.mCodigo) << typed.toStdString() << " " << key;
            // The whole text has to be selected so that the next typing replaces it. For the empty
            // code both sides are empty.
            EXPECT_EQ(w.mCodigo->selectedText(), typed);
        }
        EXPECT_EQ(w.mNombre->text(), u"ERROR, CLIENTE NO ENCONTRADO"_s);
        EXPECT_FALSE(w.btImprimir->isEnabled());
    }
    // Without the selection the new code would be added to the ZZ still in the field.
    w.mCodigo->selectAll();
    QTest::keyClicks(w.mCodigo, u"C1"_s);
    QTest::keyClick(w.mCodigo, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.mDel);
    EXPECT_EQ(w.mNombre->text(), u"FERRETERIA SOL"_s);
    EXPECT_TRUE(w.btImprimir->isEnabled());
}

TEST_F(Estados, LeavingTheCodeOrComingBackFromTheSearchLooksTheClientUp)
{
    auto &w = open(1);
    w.mCodigo->setFocus();
    w.mCodigo->setText(u"C1"_s);
    // The code had the focus, so moving to the date makes it lose it, and that alone runs the
    // lookup; setText did not.
    w.mDel->setFocus();
    EXPECT_EQ(w.mNombre->text(), u"FERRETERIA SOL"_s);

    // The search dialog's return: the lookup runs at the next focus, once.
    w.mCodigo->setText(u"001"_s);
    // The flag has to be raised before the focus returns, because the focus is what makes the
    // window read it. The focus is still on the date here, so setFocus below is a real change.
    ctx().SearchReturnedFlag = true;
    w.mCodigo->setFocus();
    EXPECT_EQ(w.mNombre->text(), u"PRIMER CLIENTE"_s);
    // Lowered by the lookup, so a later focus doesn't repeat it.
    EXPECT_FALSE(ctx().SearchReturnedFlag);
    EXPECT_TRUE(search::MissingTargets(&w).isEmpty()) << search::MissingTargets(&w).join(u' ').toStdString();

    w.btBuscar->click();
    EXPECT_EQ(ctx().SearchKind, 22);
    // The window waits disabled while the search is open.
    EXPECT_FALSE(w.isEnabled());
}

TEST_F(Estados, OtherModesPrintNothing)
{
    typical();
    auto &w = open(0);
    lookUp(w, u"C1"_s);
    // The same client and range give a full history in mode 1, so the silence here is due to the
    // mode and not to missing data.
    range(w, 1, 10);
    w.btImprimir->click();
    EXPECT_EQ(w.report(), nullptr);
    EXPECT_TRUE(ui::Messages::shown().isEmpty());
}

TEST_F(Estados, TheMenuOpensTheWindowInItsModes)
{
    test::ExpectMenuOpens({{"mnClRep(1)", "frmEstados"}, {"mnClRep(4)", "frmEstados"}});
}

// Adds receipts to the fixture for mode 3. All clients and one client are two different listings:
// the first picks by the receipt's header, the second by the client and date of each line.
class Recibos : public Estados {
protected:
    void receipt(int numero, const QDateTime &fecha, const char *client) { receiptHeader(numero, fecha, client); }
    void line(int numero, const QDateTime &fecha, const char *client, int factura, double saldo, double abono)
    {
        receiptLine(numero, fecha, client, factura, saldo, abono);
    }
    // Receipt 30 (the 4th, C1) pays three invoices; 20 (the 5th) is of a
    // client CLIENTES lacks, its line coded C1; 10 (the 6th) has no lines;
    // 40 (the 2nd, C1) pays invoice 7 again with a line dated the 12th.
    void typicalReceipts()
    {
        // The lines are stored as invoices 9, 7, 8 and the receipts out of number and date order,
        // so a listing that merely kept the insertion order would fail the checks.
        receipt(30, at(4), "C1");
        line(30, at(4), "C1", 9, 100, 10);
        line(30, at(4), "C1", 7, 200, 20);
        line(30, at(4), "C1", 8, 300, 30);
        receipt(20, at(5), "X9");
        line(20, at(5), "C1", 5, 50, 5);
        receipt(10, at(6), "C1");
        receipt(40, at(2), "C1");
        line(40, at(12), "C1", 7, 180, 17);
        // A client really coded with two stars, to prove that the stars mean all clients and are
        // not looked up as a code.
        exec("INSERT INTO CLIENTES(CODIGO, NOMBRE) VALUES('**', 'ESTRELLAS')");
    }
};

TEST_F(Recibos, AllClientsListEveryLineOfTheRangesReceiptsWithATotal)
{
    typicalReceipts();
    auto &w = open(3);
    lookUp(w, u"**"_s);
    range(w, 1, 6);
    w.btImprimir->click();
    QPointer<receivables_reports::ReceivableReport> r = w.report();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->preview()->windowTitle(), u"Reporte de Cobros Diarios"_s);
    const QStringList t = test::printedLines(r);
    const QString rango =
        u"RANGO: "_s + fmt::ShortDateText(QDate(2026, 3, 1)) + u"  AL: "_s + fmt::ShortDateText(QDate(2026, 3, 6));
    // The total adds every line: 10 + 20 + 30 from receipt 30, 5 from receipt 20 and 17 from
    // receipt 40 make 82. The last one counts although its line is dated the 12th, because its
    // header is of the 2nd.
    for (const QString &s :
         {u"CENTRAL"_s, u"REPORTE DE RECIBOS"_s, rango, u"FERRETERIA SOL"_s, u"TOTAL"_s, u"82.00"_s, u"02-Mar-2026"_s})
        EXPECT_TRUE(t.contains(s)) << s.toStdString() << "\n" << joined(t).toStdString();
    // Whole items are compared, so the payment printed as 30.00 isn't counted and the three hits
    // are receipt 30 repeated on each of its lines.
    EXPECT_EQ(t.count(u"30"_s), 3);
    EXPECT_EQ(t.count(u"04-Mar-2026"_s), 3);
    // Three lines of receipt 30 and one of receipt 40. Receipt 20 prints no such name, since the
    // name follows the header's client X9 and not the line's C1.
    EXPECT_EQ(t.count(u"FERRETERIA SOL"_s), 4);
    EXPECT_FALSE(t.contains(u"ESTRELLAS"_s));
    EXPECT_FALSE(t.contains(u"10"_s)) << "a receipt without lines";
    // By date (neither option): 40, 30, 20; the header's date, not the line's.
    EXPECT_LT(t.indexOf(u"40"_s), t.indexOf(u"30"_s));
    EXPECT_LT(t.indexOf(u"30"_s), t.indexOf(u"20"_s));
    closeReport(r);
    EXPECT_TRUE(w.isEnabled());

    // By number the order becomes 20, 30, 40, the reverse of the order by date, so the two sorts
    // can't be confused.
    w.opNumero->setChecked(true);
    w.btImprimir->click();
    ASSERT_TRUE(w.report());
    const QStringList n = test::printedLines(w.report());
    EXPECT_LT(n.indexOf(u"20"_s), n.indexOf(u"30"_s)) << joined(n).toStdString();
    EXPECT_LT(n.indexOf(u"30"_s), n.indexOf(u"40"_s));
    closeReport(w.report());

    // No receipt header falls on these days. The line of the 12th couldn't help either, being
    // outside the range as well.
    range(w, 7, 9);
    w.btImprimir->click();
    ASSERT_EQ(ui::Messages::shown().size(), 1);
    EXPECT_EQ(ui::Messages::shown().first().text, u"No hay movimientos en este dia"_s);
    EXPECT_EQ(ui::Messages::shown().first().title, u"Cobros por dia"_s);
    EXPECT_EQ(ui::Messages::shown().first().icon, ui::Icon::Information);
}

TEST_F(Recibos, OneClientListsItsLinesByInvoiceThenReceipt)
{
    typicalReceipts();
    auto &w = open(3);
    lookUp(w, u"C1"_s);
    // Lines are chosen by their own date here: receipt 40 has its header on the 2nd, outside the
    // range, but its line of the 12th is in. The 163.00 expected below is that line's new balance,
    // 180 - 17.
    range(w, 4, 12);
    w.btImprimir->click();
    ASSERT_TRUE(w.report());
    EXPECT_EQ(w.report()->preview()->windowTitle(), u"Reporte de Recibos"_s);
    const QStringList t = test::printedLines(w.report());
    for (const QString &s : {u"ESTADO DE CUENTA DEL CLIENTE"_s, u"FERRETERIA SOL"_s, u"SALDO/A"_s, u"N/SALDO"_s,
                             core::LongDateText(QDate(2026, 3, 12)), u"163.00"_s, u"5.00"_s})
        EXPECT_TRUE(t.contains(s)) << s.toStdString() << "\n" << joined(t).toStdString();
    EXPECT_FALSE(t.contains(u"REPORTE DE RECIBOS DEL CLIENTE:"_s));
    // Invoice 5 (receipt 20, by the line's client), then 7 twice by receipt, 8, 9.
    EXPECT_LT(t.indexOf(u"5.00"_s), t.indexOf(u"20.00"_s));
    // Each payment is unique and so stands for its line. 20.00 and 17.00 both pay invoice 7, and
    // receipt 30 comes before receipt 40.
    EXPECT_LT(t.indexOf(u"20.00"_s), t.indexOf(u"17.00"_s));
    EXPECT_LT(t.indexOf(u"17.00"_s), t.indexOf(u"30.00"_s));
    EXPECT_LT(t.indexOf(u"30.00"_s), t.indexOf(u"10.00"_s));
    closeReport(w.report());

    // The latest line is of the 12th, so nothing remains to list.
    range(w, 13, 14);
    w.btImprimir->click();
    ASSERT_EQ(ui::Messages::shown().size(), 1);
    EXPECT_EQ(ui::Messages::shown().first().text, u"Cliente Sin Movimientos al Credito"_s);
}

// Adds nothing to the fixture; a type of its own gives the tests of the fixed layout their own
// suite name.
class EstCta : public Estados {};

TEST_F(EstCta, ListsClient001sOpenCreditInvoicesOfAgency01WithThreeTotals)
{
    // The agency in use becomes 02, while the invoices expected in print sit in MOV01A. This shows
    // that the layout's rows don't follow the current agency, although the name printed does.
    core::LoadAgency(ctx(), db, u"02"_s);
    doc("001", "002", 1, "A", 2, at(2), 500, 200, 300);
    doc("001", "002", 2, "A", 2, at(3), 100, 99.5, 0.5);
    // The first two invoices qualify. From this one on each row misses a single condition: paid in
    // full, cash, another type, another client, another agency's table.
    doc("001", "002", 3, "A", 2, at(4), 80, 80, 0);
    doc("001", "002", 4, "A", 1, at(4), 70, 0, 70);
    doc("001", "001", 5, "A", 2, at(4), 60, 0, 60);
    doc("C1", "002", 6, "A", 2, at(4), 50, 0, 50);
    doc("001", "002", 7, "A", 2, at(4), 40, 0, 40, "MOV02A");
    auto &w = open(2);
    // Runs before the layout is created, so that cSaldos already holds the rows to print.
    receivables_reports::RunSaldosCommand(db);
    auto *r = new receivables_reports::drEstCta;
    // Creating the layout is enough to disable the open window; it isn't shown yet.
    EXPECT_FALSE(w.isEnabled());
    // The caption is filled by the caller and must be set before Show for the page to carry it.
    r->Controls(u"lAgencia"_s).caption = ctx().AgencyName;
    r->Show();
    ASSERT_TRUE(r->preview());
    EXPECT_EQ(r->preview()->windowTitle(), u"Estados de Cuenta de Clientes"_s);
    const QStringList t = test::printedLines(r);
    // Only invoices 1 and 2 add up: 500 + 100 = 600, 200 + 99.5 = 299.50 and 300 + 0.5 = 300.50.
    for (const QString &s : {u"Velmorca, S.A."_s, u"OCCIDENTE"_s, u"ESTADO DE CUENTA DEL CLIENTE:"_s, u"NUMERO"_s,
                             u"02/Mar/26"_s, u"TOTAL"_s, u"600.00"_s, u"299.50"_s, u"300.50"_s, u"1 - 1"_s})
        EXPECT_TRUE(t.contains(s)) << s.toStdString() << "\n" << joined(t).toStdString();
    for (const QString &s : {u"80.00"_s, u"70.00"_s, u"60.00"_s, u"50.00"_s, u"40.00"_s})
        EXPECT_FALSE(t.contains(s)) << s.toStdString();

    const QString pdf = QDir(tdb->folder()).filePath(u"estcta.pdf"_s);
    ASSERT_TRUE(r->preview()->savePdf(pdf));
    QProcess p;
    // The layout option keeps texts of one row on one line. That lets the pattern below check that
    // the three totals stand beside TOTAL in the right order, which the separate printed items
    // can't show. The test needs pdftotext on the machine.
    p.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    ASSERT_TRUE(p.waitForFinished(tv::test::kProgramWaitMs));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QRegularExpression(u"TOTAL +600\\.00 +299\\.50 +300\\.50"_s))) << text.toStdString();

    closeReport(r);
    EXPECT_TRUE(w.isEnabled());
    EXPECT_FALSE(core::DEMain().isOpen(u"cSaldos"_s));
}

TEST_F(EstCta, WithoutAgency01sTableNothingIsListed)
{
    // The views go before the table, so that none is left reading a table that is gone.
    for (const char *view : {"QRANT01B", "QRANT01A", "QRMOV01A"})
        db.exec(u"DROP VIEW IF EXISTS "_s + QString::fromLatin1(view));
    exec("DROP TABLE MOV01A");
    // A missing table must end in an empty listing: the layout still opens and prints its total as
    // 0.00.
    receivables_reports::RunSaldosCommand(db);
    auto *r = new receivables_reports::drEstCta;
    r->Show();
    const QStringList t = test::printedLines(r);
    EXPECT_TRUE(t.contains(u"TOTAL"_s)) << joined(t).toStdString();
    EXPECT_TRUE(t.contains(u"0.00"_s));
    closeReport(r);
}

TEST_F(Estados, TheLayoutsFitTheirPage)
{
    for (const reports::Layout &l : {receivables_reports::HistorialLayout(), receivables_reports::EstCtaLayout()}) {
        // Points become twips, 20 to the point, to match the units of margins and controls. A
        // Letter page is 612 points or 12240 twips wide, so margins of 720 on both sides would
        // leave 10800.
        const int width = l.paper.sizePoints().width() * 20 - l.margins.left - l.margins.right;
        // The right edge of each control, left plus width, is held against the printable width in
        // every section.
        for (const auto &s : l.sections)
            for (const auto &c : s.controls) EXPECT_LE(c.rect.left + c.rect.width, width) << c.name.toStdString();
    }
}

}  // namespace
