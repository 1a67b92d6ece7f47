// Client balances, collections versus sales and annual collections: the
// procedures' figures over the receivable documents, the three windows'
// criteria and messages, and their layouts' pages.
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/reports/preview.h"
#include "platform/ui/messages.h"
#include "reports/receivables/balance_window.h"
#include "reports/receivables/balances.h"
#include "reports/receivables/cobrosanuales_window.h"
#include "reports/receivables/register.h"
#include "reports/receivables/relacioncv_window.h"
#include "tests/support/reportwindows.h"
#include "tests/support/widgets.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>
#include <functional>

using namespace tv;
using namespace Qt::StringLiterals;
using core::ctx;
namespace rr = tv::receivables_reports;

// GoogleTest finds PrintTo through the argument's namespace. QString is a global type, so this
// overload has to stay outside the unnamed namespace below; without it a failed comparison would
// not show the string as plain quoted text.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// The clients' codes and names sort differently: by code BETA comes before ALFA, by name after it.
// The expected tables and pages therefore also pin the order by code.
class ClientBalances : public test::ReportWindowTest {
protected:
    void SetUp() override
    {
        ReportWindowTest::SetUp();
        exec("INSERT INTO MONEDAS(CODIGO, MONEDA) VALUES('Q', 'Quetzal')");
        exec("INSERT INTO MONEDAS(CODIGO, MONEDA) VALUES('USDOL', 'Dolares')");
        exec("INSERT INTO CXC_TRANSACCIONES(CODIGO, DESCRIPCION, TIPO, MONEDA) VALUES('FC', 'FACTURA', 'C', 'Q')");
        // The currency is padded here and plain in the other types, so the receipts only show up
        // if the procedures ignore trailing blanks on the stored side as well. TIPO2 tells a
        // receipt, R, from a credit note, N, although both have TIPO A.
        exec("INSERT INTO CXC_TRANSACCIONES(CODIGO, DESCRIPCION, TIPO, MONEDA, TIPO2) "
             "VALUES('RC', 'RECIBO', 'A', 'Q  ', 'R')");
        exec("INSERT INTO CXC_TRANSACCIONES(CODIGO, DESCRIPCION, TIPO, MONEDA, TIPO2) "
             "VALUES('NC', 'NOTA DE CREDITO', 'A', 'Q', 'N')");
        exec("INSERT INTO CXC_TRANSACCIONES(CODIGO, DESCRIPCION, TIPO, MONEDA) VALUES('FD', 'FACTURA US', 'C', "
             "'USDOL')");
        exec("INSERT INTO CLIENTES(CODIGO, NOMBRE, VENDEDOR) VALUES('001', 'BETA', 'V1')");
        exec("INSERT INTO CLIENTES(CODIGO, NOMBRE, VENDEDOR) VALUES('002', 'ALFA', 'V2')");
        exec("INSERT INTO CLIENTES(CODIGO, NOMBRE, VENDEDOR) VALUES('003', 'GAMMA', 'V1')");
        // The tests open the windows by name, so the registration has to be done before a test
        // body runs.
        rr::RegisterReceivableReportWindows();
    }
    void doc(const char *type, const char *client, const QDateTime &date, const char *tipo, int valor,
             const char *estado = nullptr)
    {
        ++n_;
        // MOV_ID joins the type and the running number, as in "FC-1", which keeps it unique within
        // a test. VALOR and SALDO get the same amount. Without an estado, a null string variant is
        // bound, so the column gets NULL and not an empty text.
        db.prepare(u"INSERT INTO CXC_ENC(MOV_ID, CXC_TRANSACCION, NUMERO, CLIENTE, FECHA, TIPO, VALOR, SALDO, ESTADO) "
                   "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)"_s)
            .add(QString(QString::fromLatin1(type) + u'-' + QString::number(n_)))
            .add(QString::fromLatin1(type))
            .add(n_)
            .add(QString::fromLatin1(client))
            .add(date)
            .add(QString::fromLatin1(tipo))
            .add(QVariant::fromValue(Money(valor)))
            .add(QVariant::fromValue(Money(valor)))
            .add(estado ? QVariant(QString::fromLatin1(estado)) : QVariant(QMetaType(QMetaType::QString)))
            .exec();
    }
    // March 2026: 001 has 100.00 before the range, a 50.00 charge and a 30.00
    // receipt in it; 002 a 20.00 credit note in it; 003 nets to zero before it.
    void marchDocuments()
    {
        // This time is past 23:59 of its day but before 1 March, so the 100.00 belongs to the
        // opening balance; a cut at 23:59 of the previous day would lose it.
        doc("FC", "001", QDateTime({2026, 2, 28}, {23, 59, 30}), "C", 100);
        doc("FC", "001", QDateTime({2026, 3, 1}, {0, 0}), "C", 50);
        // Exactly 23:59 still counts. With the next invoice, half a minute later and left out,
        // this fixes the end of the range at 23:59:00 of the last day.
        doc("RC", "001", QDateTime({2026, 3, 31}, {23, 59}), "A", 30);
        doc("FC", "001", QDateTime({2026, 3, 31}, {23, 59, 30}), "C", 999);  // after 23:59 of the last day
        doc("FC", "001", QDateTime({2026, 3, 10}, {0, 0}), "C", 400, "A");   // voided
        // The document row carries no currency: it comes from the type FD, which is set up in
        // USDOL, so the procedure has to look at the type to leave this one out.
        doc("FD", "001", QDateTime({2026, 3, 10}, {0, 0}), "C", 700);        // other currency
        doc("NC", "002", QDateTime({2026, 3, 10}, {0, 0}), "A", 20);
        doc("FC", "003", QDateTime({2026, 1, 10}, {0, 0}), "C", 10);
        doc("RC", "003", QDateTime({2026, 1, 20}, {0, 0}), "A", 10);
    }
    template <class W>
    static W &open(const char *name)
    {
        return test::openRegistered<W>(name);
    }
    // Deferred deletions normally wait for the event loop, so they are delivered here by hand. The
    // next check or print then starts with the old report already cleared away, and a caller must
    // not use r afterwards.
    static void closeReport(reports::Report *r)
    {
        r->preview()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A row set of `clients` clients with `columns` after CLIENTE and NOMBRE,
    // every amount 1.00: enough lines for several pages.
    static std::shared_ptr<const reports::DataSet> manyClients(int clients, const QStringList &amounts)
    {
        // The row values below are added in this column order: code, name, then one amount for
        // each entry of amounts. Since each amount is 1.00, the sum of a column equals the number
        // of clients.
        reports::RowSet rows(QStringList{u"CLIENTE"_s, u"NOMBRE"_s} + amounts);
        for (int i = 1; i <= clients; ++i) {
            QList<QVariant> row{u"C%1"_s.arg(i, 3, 10, QChar(u'0')), u"CLIENTE %1"_s.arg(i)};
            for (qsizetype a = 0; a < amounts.size(); ++a) row << QVariant::fromValue(Money(1));
            rows.addRow(row);
        }
        return reports::flatData(std::move(rows));
    }
    // GoogleTest builds a new fixture for each test, so the document numbers start again at 1
    // every time.
    int n_ = 0;
};

// The rows as "CLIENTE|amount|amount..." (amounts with two decimals).
QStringList table(const reports::RowSet &rows, const QStringList &columns)
{
    QStringList out;
    for (int r = 0; r < rows.rowCount(); ++r) {
        QStringList cells{rows.value(r, u"CLIENTE"_s).toString()};
        // The double serves only to write the text with two decimals, 120 becoming "120.00"; the
        // small whole amounts used in these tests pass through it exactly.
        for (const QString &c : columns) cells << QString::number(rows.value(r, c).value<Money>().toDouble(), 'f', 2);
        out << cells.join(u'|');
    }
    return out;
}

// Counts lines equal to the whole text, not lines containing it, so "90.00" does not match
// "190.00". The cast lets the result be compared with plain int values.
int countOf(const QStringList &lines, const QString &text) { return int(lines.count(text)); }

// ---- Balances.

TEST_F(ClientBalances, KavBalanceSaldosGivesOpeningChargesPaymentsAndClosingPerClient)
{
    marchDocuments();
    const QStringList columns{u"INICIAL"_s, u"COMPRAS"_s, u"PAGOS"_s, u"FINAL"_s};
    // Closing is opening plus charges minus payments: 100 + 50 - 30 = 120 for 001, and 0 + 0 - 20
    // = -20 for 002, whose credit note counts as a payment. The voided 400, the dollar 700 and the
    // late 999 must not appear.
    const QStringList expected{u"001|100.00|50.00|30.00|120.00"_s, u"002|0.00|0.00|20.00|-20.00"_s};
    // The padded and the trimmed code select the same documents; 003's four zeros are left out.
    for (const QString &currency : {u"Q    "_s, u"Q"_s}) {
        SCOPED_TRACE(currency.toStdString());
        EXPECT_EQ(table(rr::kavBalanceSaldos(db, currency, u"001"_s, u"003"_s, {2026, 3, 1}, {2026, 3, 31}), columns),
                  expected);
    }
    EXPECT_EQ(table(rr::kavBalanceSaldos(db, u"Q"_s, u"002"_s, u"003"_s, {2026, 3, 1}, {2026, 3, 31}), columns),
              QStringList{expected[1]});
    EXPECT_EQ(rr::kavBalanceSaldos(db, u"Q"_s, u"001"_s, u"003"_s, {2026, 3, 1}, {2026, 3, 31}).value(0, u"NOMBRE"_s),
              u"BETA"_s);
    // The only dollar document belongs to 001, so the range from 002 to 003 has nothing to return
    // in that currency.
    EXPECT_TRUE(rr::kavBalanceSaldos(db, u"USDOL"_s, u"002"_s, u"003"_s, {2026, 3, 1}, {2026, 3, 31}).isEmpty());
}

TEST_F(ClientBalances, BalanceWindowPrintsTheRangesTheFiguresAndTheSums)
{
    marchDocuments();
    auto &w = open<rr::frmCXC_BalanceSaldos>("frmCXC_BalanceSaldos");
    // The window opens with the first and the last client code as its range, so the test sets only
    // the dates.
    EXPECT_EQ(w.cInicial->text(), u"001"_s);
    EXPECT_EQ(w.cFinal->text(), u"003"_s);
    w.fInicial->setDate({2026, 3, 1});
    w.fFinal->setDate({2026, 3, 31});
    w.btImprimir->click();
    // A QPointer turns null when the report is destroyed, so it cannot be left dangling once the
    // preview closes.
    QPointer<rr::drCXC_BalanceSaldos> r = w.report();
    ASSERT_TRUE(r);
    EXPECT_FALSE(w.isEnabled());
    const QStringList t = test::printedLines(r);
    for (const char *s : {"DISTRIBUIDORA TRALVIO", "BALANCE DE SALDOS DE CUENTAS POR COBRAR",
                          "RANGO DE FECHAS - DE: 1 DE MARZO DE 2026  A: 31 DE MARZO DE 2026",
                          "RANGO DE CLIENTES - DE: 001  A: 003", "CODIGO", "CLIENTE", "INICIAL", "CARGOS", "ABONOS",
                          "FINAL", "BETA", "ALFA", "100.00", "50.00", "30.00", "120.00", "-20.00", "ana", "PAGINA"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.join(u'|').toStdString();
    EXPECT_FALSE(t.contains(u"GAMMA"_s));
    // The sums after the last client: 100.00, 50.00, 50.00 (30 + 20), 100.00.
    const qsizetype last = t.indexOf(u"ALFA"_s);
    // BETA's own 100.00 and 50.00 are printed before ALFA, and ALFA has neither figure, so
    // counting from ALFA's line finds only the sums.
    EXPECT_EQ(t.mid(last).count(u"100.00"_s), 2) << t.join(u'|').toStdString();
    EXPECT_EQ(t.mid(last).count(u"50.00"_s), 2);

    const QString pdf = QDir(tdb->folder()).filePath(u"balance.pdf"_s);
    ASSERT_TRUE(r->preview()->savePdf(pdf));
    QProcess p;
    // The printed lines only show that each text is somewhere on the page. With -layout, pdftotext
    // keeps the cells of a row on one line, so the patterns below can check that the figures stand
    // beside their client. The program must be installed where the test runs.
    p.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    ASSERT_TRUE(p.waitForFinished(tv::test::kProgramWaitMs));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QRegularExpression(u"001 +BETA +100\\.00 +50\\.00 +30\\.00 +120\\.00"_s)))
        << text.toStdString();
    EXPECT_TRUE(
        text.contains(QRegularExpression(u"RANGO DE FECHAS - DE: 1 DE MARZO DE 2026 +A: 31 DE MARZO DE 2026"_s)));

    closeReport(r);
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(w.fInicial->date(), QDate(2026, 3, 1));  // the criteria stay
}

TEST_F(ClientBalances, BalanceWindowWithBothPickersAtTodayReadsTheDayTwice)
{
    // The clock is frozen before the window opens because the pickers take their starting dates
    // from it.
    Clock::freeze(QDateTime({2026, 12, 10}, {9, 0}));
    auto &w = open<rr::frmCXC_BalanceSaldos>("frmCXC_BalanceSaldos");
    EXPECT_EQ(w.fInicial->date(), QDate(2026, 12, 10));
    EXPECT_EQ(w.fFinal->date(), QDate(2026, 12, 10));
    w.btImprimir->click();
    ASSERT_TRUE(w.report());
    EXPECT_EQ(w.report()->Controls(u"lTitulo"_s).caption,
              u"RANGO DE FECHAS - DE: 10 DE DICIEMBRE DE 2026  A: 10 DE DICIEMBRE DE 2026"_s);
    EXPECT_TRUE(ui::Messages::texts().isEmpty());  // an empty result shows the layout, no message
}

TEST_F(ClientBalances, AFailingProcedureShowsTheErrorAndLeavesEachWindowEnabled)
{
    // With the table of document types renamed, the procedures' queries fail in the database,
    // which is the error path each window has to survive.
    exec("ALTER TABLE CXC_TRANSACCIONES RENAME TO CXC_TIPOS_APARTE");
    auto &balance = open<rr::frmCXC_BalanceSaldos>("frmCXC_BalanceSaldos");
    balance.btImprimir->click();
    EXPECT_EQ(balance.report(), nullptr);
    auto &annual = open<rr::frmCXC_CobrosAnuales>("frmCXC_CobrosAnuales");
    annual.btImprimir->click();
    EXPECT_EQ(annual.report(), nullptr);
    auto &relation = open<rr::frmCXC_RelacionCV>("frmCXC_RelacionCV");
    // Without a chosen pair the click would stop at the message asking for a month and would not
    // reach the failing query.
    relation.cAdd->click();
    relation.btImprimir->click();
    EXPECT_EQ(relation.report(), nullptr);
    for (QWidget *w :
         {static_cast<QWidget *>(&balance), static_cast<QWidget *>(&annual), static_cast<QWidget *>(&relation)}) {
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    }
    ASSERT_EQ(ui::Messages::shown().size(), 1);  // each open() clears the record
    // The wording may be in the main text or in the informative text of the message, so either
    // place is accepted.
    EXPECT_TRUE(ui::Messages::shown()[0].text.contains(u"NO SE PUDO GENERAR EL REPORTE"_s)
                || ui::Messages::shown()[0].informative.contains(u"NO SE PUDO GENERAR EL REPORTE"_s));
    // The override cursor belongs to the whole application; one left behind by a failed print
    // would stay on in the other windows too.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// ---- Collections versus sales.

TEST_F(ClientBalances, KavRelacionCVComparesSalesAndReceiptsOfTheChosenMonths)
{
    doc("FC", "001", QDateTime({2024, 9, 5}, {0, 0}), "C", 100);
    // Months are taken whole: this receipt at 23:59:30 on the last day still counts for September,
    // whereas the balance procedure stops at 23:59 of its last day.
    doc("RC", "001", QDateTime({2024, 9, 30}, {23, 59, 30}), "A", 60);
    doc("NC", "001", QDateTime({2024, 9, 21}, {0, 0}), "A", 5);  // a credit note is no collection
    doc("FC", "002", QDateTime({2024, 10, 1}, {0, 0}), "C", 40);
    doc("FC", "003", QDateTime({2024, 11, 1}, {0, 0}), "C", 70);  // no chosen month
    // The V columns hold sales, the C columns collections and the R columns collections minus
    // sales, so 60 - 100 gives -40. The group ending in T adds up the three months.
    const QStringList columns{u"VMES1"_s, u"CMES1"_s, u"RMES1"_s, u"VMES2"_s, u"CMES2"_s, u"RMES2"_s,
                              u"VMES3"_s, u"CMES3"_s, u"RMES3"_s, u"VMEST"_s, u"CMEST"_s, u"RMEST"_s};
    // The empty third pair selects nothing and leaves its columns at zero. Client 003 has only a
    // November invoice, so no row appears for it.
    const reports::RowSet rows = rr::kavRelacionCV(db, u"001"_s, u"003"_s, u"Q    "_s, {9, 2024}, {10, 2024}, {});
    EXPECT_EQ(table(rows, columns),
              (QStringList{u"001|100.00|60.00|-40.00|0.00|0.00|0.00|0.00|0.00|0.00|100.00|60.00|-40.00"_s,
                           u"002|0.00|0.00|0.00|40.00|0.00|-40.00|0.00|0.00|0.00|40.00|0.00|-40.00"_s}));
    EXPECT_EQ(rows.value(0, u"VENDEDOR"_s), u"V1"_s);
    EXPECT_EQ(rows.value(1, u"NOMBRE"_s), u"ALFA"_s);
    // With no month chosen the procedure returns no rows at all, not a row of zeros for each
    // client.
    EXPECT_TRUE(rr::kavRelacionCV(db, u"001"_s, u"003"_s, u"Q"_s, {}, {}, {}).isEmpty());
}

TEST_F(ClientBalances, RelationWindowTakesUpToThreePairsOfFourDigitYears)
{
    auto &w = open<rr::frmCXC_RelacionCV>("frmCXC_RelacionCV");
    EXPECT_EQ(w.cbMes->count(), 12);
    EXPECT_EQ(w.cbMes->itemText(0), u"01 Enero"_s);
    EXPECT_EQ(w.cbMes->itemText(8), u"09 Septiembre"_s);
    EXPECT_EQ(w.cbMes->itemText(11), u"12 Diciembre"_s);
    EXPECT_EQ(w.cbMes->currentText(), u"01 Enero"_s);
    EXPECT_EQ(w.tAno->text(), u"2026"_s);

    // Nothing chosen: the message, nothing runs.
    w.btImprimir->click();
    EXPECT_EQ(ui::Messages::texts(), QStringList{u"DEBE SELECCIONAR AL MENOS UN MES PARA COMPARAR"_s});
    EXPECT_EQ(ui::Messages::shown()[0].title, u"ERROR"_s);
    EXPECT_EQ(w.report(), nullptr);

    // The year box keeps digits only; Enter adds; fewer than four characters are refused.
    const auto rows = [&] {
        // Reads the list back as "month/year" texts in the order shown, so one comparison checks
        // both the contents and the order.
        QStringList out;
        for (int i = 0; i < w.lvData->topLevelItemCount(); ++i)
            out << w.lvData->topLevelItem(i)->text(0) + u'/' + w.lvData->topLevelItem(i)->text(1);
        return out;
    };
    ui::Messages::clear();
    w.tAno->clear();
    // Real key events are needed here, because the box filters what is typed: the x is dropped and
    // "202" remains, one character short of the minimum.
    QTest::keyClicks(w.tAno, u"2x02"_s);
    EXPECT_EQ(w.tAno->text(), u"202"_s);
    QTest::keyClick(w.tAno, Qt::Key_Return);
    EXPECT_EQ(ui::Messages::texts(), QStringList{u"Debe de ingresar el año en formato de cuatro digitos."_s});
    EXPECT_EQ(ui::Messages::shown()[0].title, u"Error"_s);
    EXPECT_TRUE(rows().isEmpty());
    // The digits go after the "202" still in the box, which the refusal did not clear. Only a
    // minimum length is enforced, so 20245 is taken as a year.
    QTest::keyClicks(w.tAno, u"45"_s);  // five digits: accepted
    EXPECT_EQ(w.tAno->text(), u"20245"_s);
    QTest::keyClick(w.tAno, Qt::Key_Return);
    w.tAno->setText(u"2024"_s);
    w.cbMes->setCurrentIndex(8);
    w.cAdd->click();
    w.cbMes->setCurrentIndex(0);
    w.cAdd->click();
    EXPECT_EQ(rows(), (QStringList{u"01 Enero/20245"_s, u"09 Septiembre/2024"_s, u"01 Enero/2024"_s}));
    ui::Messages::clear();
    // The list already holds three pairs, so this fourth click must give the message and leave the
    // list as it was.
    w.cAdd->click();
    EXPECT_EQ(ui::Messages::texts(), QStringList{u"El maximo de meses a comparar es tres."_s});
    EXPECT_EQ(rows().size(), 3);

    // Delete removes the selected row; a new pair goes last.
    w.lvData->setCurrentItem(w.lvData->topLevelItem(0));
    w.lvData->setFocus();
    QTest::keyClick(w.lvData, Qt::Key_Delete);
    w.cbMes->setCurrentIndex(11);
    w.cAdd->click();
    EXPECT_EQ(rows(), (QStringList{u"09 Septiembre/2024"_s, u"01 Enero/2024"_s, u"12 Diciembre/2024"_s}));
    // pairs() follows the list from top to bottom and gives numbers: "09 Septiembre/2024" becomes
    // 9 and 2024. After the deletion the second pair has moved up to index 0.
    const auto p = w.pairs();
    EXPECT_EQ(std::make_pair(p[0].month, p[0].year), std::make_pair(9, 2024));
    EXPECT_EQ(std::make_pair(p[2].month, p[2].year), std::make_pair(12, 2024));

    // "-" and "+" step the year's number.
    w.tAno->setText(u"2024"_s);
    w.cMenos->click();
    EXPECT_EQ(w.tAno->text(), u"2023"_s);
    // An empty year box counts as zero, so one step up gives 1 and not the current year.
    w.tAno->clear();
    w.cMas->click();
    EXPECT_EQ(w.tAno->text(), u"1"_s);
}

// By keyboard alone: Enter walks the range, the currency and the month to the
// year, passing its "-" and "+" by; Enter in the year adds the pair and goes
// on to "Imprimir", which prints it.
TEST_F(ClientBalances, RelationByKeyboardReachesImprimirWithTheYearAsTyped)
{
    // The pair that the keyboard adds is January 2026, so this invoice is what puts BETA on the
    // printed page.
    doc("FC", "001", QDateTime({2026, 1, 5}, {0, 0}), "C", 100);
    auto &w = open<rr::frmCXC_RelacionCV>("frmCXC_RelacionCV");
    // Both helpers ask for the focused widget at each call, so every key goes where the previous
    // one left the focus; a break in the chain shows up at the next check.
    const auto focused = [] { return QApplication::focusWidget(); };
    const auto enter = [&] { QTest::keyClick(focused(), Qt::Key_Return); };
    // A line edit entered with the tab reason selects its text, so the code typed next replaces
    // what was there instead of adding to it.
    w.cInicial->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    QTest::keyClicks(focused(), u"001"_s);
    enter();
    QTest::keyClicks(focused(), u"003"_s);
    enter();
    EXPECT_EQ(focused(), w.tMoneda);
    enter();
    EXPECT_EQ(focused(), w.cbMes);
    enter();
    EXPECT_EQ(focused(), w.tAno);
    EXPECT_EQ(w.tAno->text(), u"2026"_s);
    enter();
    EXPECT_EQ(focused(), w.btImprimir);
    // The year is checked again after Enter, because a key press that reached "-" or "+" would
    // have changed it to 2025 or 2027.
    EXPECT_EQ(w.tAno->text(), u"2026"_s);
    ASSERT_EQ(w.lvData->topLevelItemCount(), 1);
    EXPECT_EQ(w.lvData->topLevelItem(0)->text(1), u"2026"_s);
    enter();
    QPointer<rr::drCXC_RelacionCV> r = w.report();
    ASSERT_TRUE(r);
    const QStringList t = test::printedLines(r);
    for (const char *s : {"DEL CLIENTE: 001", "AL CLIENTE: 003", "ENERO  2026", "BETA"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.join(u'|').toStdString();
    closeReport(r);
    // Tab passes the steps by too.
    w.cbMes->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w.cbMes, Qt::Key_Tab);
    EXPECT_EQ(focused(), w.tAno);
    QTest::keyClick(w.tAno, Qt::Key_Tab);
    EXPECT_NE(focused(), w.cMas);
    EXPECT_EQ(w.tAno->text(), u"2026"_s);
}

TEST_F(ClientBalances, RelationWithOnePairSendsTheOthersAsZeroAndTitlesOnlyItsGroup)
{
    doc("FC", "001", QDateTime({2024, 9, 5}, {0, 0}), "C", 100);
    doc("RC", "001", QDateTime({2024, 9, 20}, {0, 0}), "A", 60);
    auto &w = open<rr::frmCXC_RelacionCV>("frmCXC_RelacionCV");
    w.cbMes->setCurrentIndex(8);
    w.tAno->setText(u"2024"_s);
    w.cAdd->click();
    // pairs() has three places whatever the list holds; those without a row are 0 and 0, which the
    // procedure takes as no month.
    const auto p = w.pairs();
    for (int n : {1, 2}) EXPECT_EQ(std::make_pair(p[size_t(n)].month, p[size_t(n)].year), std::make_pair(0, 0));
    w.btImprimir->click();
    QPointer<rr::drCXC_RelacionCV> r = w.report();
    ASSERT_TRUE(r);
    EXPECT_FALSE(w.isEnabled());
    EXPECT_EQ(r->layout().orientation, QPageLayout::Landscape);
    EXPECT_EQ(r->output()->document().pages[0].setup.orientation, QPageLayout::Landscape);
    EXPECT_EQ(r->Controls(u"lMes1"_s).caption, u"SEPTIEMBRE  2024"_s);
    // A group without a month gets an empty title, not a month name made from the zeros sent for
    // it.
    EXPECT_EQ(r->Controls(u"lMes2"_s).caption, QString());
    EXPECT_EQ(r->Controls(u"lMes3"_s).caption, QString());
    const QStringList t = test::printedLines(r);
    for (const char *s :
         {"Reporte Comparativo de Compra vrs Cobro", "DEL CLIENTE: 001", "AL CLIENTE: 003", "SEPTIEMBRE  2024",
          "TOTAL COMPARATIVO", "VEND.", "VENTA", "COBRO", "VARIACION", "BETA", "V1", "100.00", "60.00", "-40.00"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.join(u'|').toStdString();
    // Detail and sums: 100.00, 60.00 and -40.00 each in the month and in the total.
    EXPECT_EQ(t.count(u"100.00"_s), 4);
    EXPECT_EQ(t.count(u"-40.00"_s), 4);
    closeReport(r);
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(w.lvData->topLevelItemCount(), 1);  // the pairs stay
}

// ---- Annual collections.

TEST_F(ClientBalances, KavCobrosAnualesSumsTheReceiptsByMonthOfTheYear)
{
    doc("RC", "001", QDateTime({2026, 1, 15}, {0, 0}), "A", 10);
    doc("RC", "001", QDateTime({2026, 3, 1}, {0, 0}), "A", 20);
    // The year runs to the end of 31 December, so 23:59:30 is still inside it, while the receipt
    // of the previous 31 December falls outside.
    doc("RC", "001", QDateTime({2026, 12, 31}, {23, 59, 30}), "A", 30);
    doc("RC", "001", QDateTime({2025, 12, 31}, {23, 59}), "A", 40);  // the year before
    doc("NC", "001", QDateTime({2026, 3, 1}, {0, 0}), "A", 50);      // no receipt
    doc("FC", "001", QDateTime({2026, 3, 1}, {0, 0}), "C", 60);      // a charge
    doc("RC", "002", QDateTime({2026, 6, 1}, {0, 0}), "A", 5);
    // For 001 the months hold 10, 20 and 30, so TOTAL is 60. The credit note is a payment by TIPO,
    // but its TIPO2 is not R, so it adds nothing.
    const QStringList columns = rr::MonthColumns() + QStringList{u"TOTAL"_s};
    EXPECT_EQ(table(rr::kavCobrosAnuales(db, 2026, u"001"_s, u"003"_s, u"Q    "_s), columns),
              (QStringList{u"001|10.00|0.00|20.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|30.00|60.00"_s,
                           u"002|0.00|0.00|0.00|0.00|0.00|5.00|0.00|0.00|0.00|0.00|0.00|0.00|5.00"_s}));
    EXPECT_TRUE(rr::kavCobrosAnuales(db, 0, u"001"_s, u"003"_s, u"Q"_s).isEmpty());
    // An empty result still has its columns: code, name, twelve months and the total make 15. The
    // layout can therefore be shown without rows, as the window does for year 0.
    EXPECT_EQ(rr::kavCobrosAnuales(db, 0, u"001"_s, u"003"_s, u"Q"_s).columnCount(), 15);
}

TEST_F(ClientBalances, AnnualWindowSendsTheYearsNumberAndPrintsItAsTyped)
{
    doc("RC", "001", QDateTime({2026, 1, 15}, {0, 0}), "A", 10);
    auto &w = open<rr::frmCXC_CobrosAnuales>("frmCXC_CobrosAnuales");
    EXPECT_EQ(w.tAno->text(), u"2026"_s);
    struct Case {
        QString typed;
        int year;
        QString header;
        int rows;
    };
    // The number is read from the start of the text: leading blanks are skipped and reading stops
    // at the first character that is no digit, so "20x6" gives 20 and an empty text gives 0. The
    // heading repeats the text untouched, hence the two blanks before 2026.
    const Case cases[] = {
        {u""_s, 0, u"AÑO: "_s, 0},
        {u" 2026"_s, 2026, u"AÑO:  2026"_s, 1},
        {u"20x6"_s, 20, u"AÑO: 20x6"_s, 0},
    };
    // The same window prints all three cases, so closing each report has to enable it again before
    // the next click can work.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // setText puts the text in directly, so blanks and letters reach the window without
        // depending on what the keyboard would let through.
        w.tAno->setText(c.typed);
        EXPECT_EQ(w.year(), c.year);
        w.btImprimir->click();
        QPointer<rr::drCXC_CobrosAnuales> r = w.report();
        ASSERT_TRUE(r);
        EXPECT_EQ(r->data()->rows.rowCount(), c.rows);
        EXPECT_EQ(r->Controls(u"tAno"_s).caption, c.header);
        EXPECT_EQ(r->output()->document().pages[0].setup.orientation, QPageLayout::Landscape);
        const QStringList t = test::printedLines(r);
        EXPECT_TRUE(t.contains(u"Reporte de Cobros Anuales por Cliente"_s));
        EXPECT_TRUE(t.contains(u"DEL CLIENTE: 001"_s));
        EXPECT_TRUE(t.contains(u"AL CLIENTE: 003"_s));
        closeReport(r);
        EXPECT_TRUE(w.isEnabled());
    }
}

TEST_F(ClientBalances, LayoutsPrintTitlesOnceHeadingsAndFooterOnEveryPageAndTheSumsAfterTheLastClient)
{
    QStringList relation;
    // Builds the names in the order the layout's groups use: VMES1, CMES1, RMES1, then the same
    // for 2, 3 and T, twelve in all.
    for (const QString &n : {u"1"_s, u"2"_s, u"3"_s, u"T"_s})
        relation << u"VMES"_s + n << u"CMES"_s + n << u"RMES"_s + n;
    struct Case {
        const char *name;
        std::function<rr::ReceivableReport *(QWidget *)> make;
        QStringList amounts;
        QString title, heading;
        QPageLayout::Orientation orientation;
    };
    const Case cases[] = {
        {"balance",
         [](QWidget *o) { return new rr::drCXC_BalanceSaldos(o); },
         {u"INICIAL"_s, u"COMPRAS"_s, u"PAGOS"_s, u"FINAL"_s},
         u"BALANCE DE SALDOS DE CUENTAS POR COBRAR"_s,
         u"CARGOS"_s,
         QPageLayout::Portrait},
        {"annual", [](QWidget *o) { return new rr::drCXC_CobrosAnuales(o); },
         rr::MonthColumns() + QStringList{u"TOTAL"_s}, u"Reporte de Cobros Anuales por Cliente"_s, u"SEPTIEMBRE"_s,
         QPageLayout::Landscape},
        {"relation", [](QWidget *o) { return new rr::drCXC_RelacionCV(o); }, relation,
         u"Reporte Comparativo de Compra vrs Cobro"_s, u"TOTAL COMPARATIVO"_s, QPageLayout::Landscape},
    };
    // Ninety clients at 1.00 make each column sum 90.00, a figure that no detail row shows. A
    // change here must also be made in sum and in the "CLIENTE 90" looked for below, and must
    // still fill at least two pages in all three layouts.
    constexpr int kClients = 90;
    const QString sum = u"90.00"_s;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The opener is declared before the report and lives until the end of the pass, so it
        // still exists when closeReport runs.
        QWidget opener;
        rr::ReceivableReport *r = c.make(&opener);
        r->setRows(manyClients(kClients, c.amounts));
        // The report is shown without its criteria window, so whatever that window normally fills
        // in, such as the user's name, stays off the pages.
        rr::ShowReport(&opener, r);
        const auto &pages = r->output()->document().pages;
        ASSERT_GE(pages.size(), 2u);
        for (size_t i = 0; i < pages.size(); ++i) {
            SCOPED_TRACE(i);
            const QStringList t = pages[i].textLines();
            EXPECT_EQ(pages[i].setup.orientation, c.orientation);
            EXPECT_EQ(countOf(t, c.title), i == 0 ? 1 : 0);
            EXPECT_EQ(countOf(t, c.heading), 1);
            EXPECT_EQ(countOf(t, u"PAGINA"_s), 1);
            EXPECT_EQ(countOf(t, u"ana"_s), 0);  // lUsuario is the window's to set
            // On the last page the sum appears once for each amount column: 4 times in the
            // balance, 13 in the annual report and 12 in the comparison. Earlier pages must not
            // show it, so there are no page subtotals with that figure.
            EXPECT_EQ(countOf(t, sum), i + 1 == pages.size() ? int(c.amounts.size()) : 0);
        }
        const QStringList last = pages.back().textLines();
        EXPECT_LT(last.indexOf(u"CLIENTE 90"_s), last.indexOf(sum));
        closeReport(r);
    }
}

TEST_F(ClientBalances, MenuOpensTheThreeWindowsAndTheirCloseShowsTheMenu)
{
    // Each entry pairs a menu item with the name of the window it must open, the same names under
    // which the other tests open these windows, so renaming one means changing both places.
    test::ExpectMenuOpens({{"rptCxC(15)", "frmCXC_BalanceSaldos"},
                           {"rptCxC(16)", "frmCXC_CobrosAnuales"},
                           {"rptCxC(17)", "frmCXC_RelacionCV"}});
}

}  // namespace
