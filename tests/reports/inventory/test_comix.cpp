// The seller commission report: which documents earn what, the seller lookup
// and pick list, the work rows' life, and the menu entry.
#include "core/reportenv.h"
#include "core/workcontext.h"
#include "platform/reports/headingfit.h"
#include "reports/inventory/comix_window.h"
#include "reports/inventory/register.h"
#include "search/frmconsultas.h"
#include "tests/reports/inventory/agency_fixture.h"
#include "tests/support/widgets.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace tv;
using namespace Qt::StringLiterals;
using core::ctx;
namespace ir = tv::inventory_reports;

namespace {

// Drives the seller commission window against a small seeded database and reads back what its
// report prints. march() adds documents that count towards a commission and others that must stay
// out, and window() opens the form on 1 to 10 March. Printing takes two steps, which the tests run
// in order: the click on btImprimir writes work rows and starts Timer1, then Timer1_Timer() builds
// the report and deletes the rows. LookUp() has to come before the click for the seller's rate to
// apply. The form stays disabled until the preview closes.
class Comix : public test::AgencyReportTest {
protected:
    void SetUp() override
    {
        AgencyReportTest::SetUp();
        // The two rates differ, 3 and 4 percent, so a commission worked out with the wrong
        // seller's rate would print another amount.
        exec("INSERT INTO VENDEDORES(CODIGO, NOMBRE, COMISION) VALUES('V1', 'ANA VENTAS', 3)");
        exec("INSERT INTO VENDEDORES(CODIGO, NOMBRE, COMISION) VALUES('V2', 'BETO VENTAS', 4)");
        exec("INSERT INTO CLIENTES(CODIGO, NOMBRE, VENDEDOR) VALUES('C1', 'ALFA', 'V1')");
        ir::RegisterInventoryReportWindows();
    }
    // Writes one document header into MOV01A. The discount is fixed at 100 and the tax at 12, so a
    // total of 1000 stores a VALOR of 888, and value plus discount prints as 988.00. comision is
    // the document's own rate; tcliente stays NULL unless given.
    void document(const char *type, int number, const QDateTime &fecha, const char *seller, const char *cliente,
                  int total, int saldo, int comision, const char *tcliente = nullptr)
    {
        db.prepare(u"INSERT INTO MOV01A(TRANSACCION, NUMERO, FECHA, CLIENTE, VENDEDOR, VALOR, DESCUENTO, IVA, TOTAL, "
                   "SALDO, COMISION, TCLIENTE, MOVID) VALUES(?, ?, ?, ?, ?, ?, 100, 12, ?, ?, ?, ?, ?)"_s)
            .add(QString::fromLatin1(type))
            .add(number)
            .add(fecha)
            .add(QString::fromLatin1(cliente))
            .add(QString::fromLatin1(seller))
            .add(QVariant::fromValue(Money(total - 112)))
            .add(QVariant::fromValue(Money(total)))
            .add(QVariant::fromValue(Money(saldo)))
            .add(QVariant::fromValue(Money(comision)))
            .add(tcliente ? QVariant(QString::fromLatin1(tcliente)) : QVariant())
            .add(QString(QString::fromLatin1(type) + u'-' + QString::number(number)))
            .exec();
    }
    // V1's documents of 1-10 March 2026 and those that do not count.
    void march()
    {
        // Documents 1 to 3 count. The first two sit on the edges of the range, the first minute of
        // 1 March and the last of 10 March. Number 2 also has an unknown client and a negative
        // balance, which still counts as paid. The other five total 500 each, so one amount
        // missing from the print shows that they all stayed out.
        document("002", 1, QDateTime({2026, 3, 1}, {0, 0}), "V1", "C1", 1000, 0, 5);      // own 5 %: 50.00
        document("001", 2, QDateTime({2026, 3, 10}, {23, 59}), "V1", "ZZ", 1000, -5, 0);  // seller's 3 %
        document("002", 3, QDateTime({2026, 3, 5}, {9, 0}), "V1", "C1", 200, 0, -1);      // below 0: seller's
        document("002", 4, QDateTime({2026, 3, 5}, {9, 0}), "V1", "C1", 500, 10, 0);      // a balance left
        document("002", 5, QDateTime({2026, 3, 5}, {9, 0}), "V1", "C1", 500, 0, 0, "ANULADO");
        document("002", 6, QDateTime({2026, 3, 11}, {0, 0}), "V1", "C1", 500, 0, 0);    // after the range
        document("002", 7, QDateTime({2026, 2, 28}, {23, 59}), "V1", "C1", 500, 0, 0);  // before it
        document("002", 8, QDateTime({2026, 3, 5}, {9, 0}), "V2", "C1", 500, 0, 0);     // another seller
    }
    // Sets both dates itself, because the defaults run from the first to the last document and
    // would take in numbers 6 and 7 of march().
    ir::frmComix &window()
    {
        auto &w = test::openRegistered<ir::frmComix>("frmComix");
        w.mDel->setDate({2026, 3, 1});
        w.mAl->setDate({2026, 3, 10});
        return w;
    }
    // Counts the whole table, whatever print wrote the rows, so leftovers of an earlier print
    // would show too.
    int workRows() { return int(db.scalar(u"SELECT COUNT(*) FROM WArt02"_s).toLongLong()); }
};

}  // namespace

TEST_F(Comix, PaidDocumentsOfTheRangeEarnTheirOwnRateOrTheSellersAndTheWorkRowsGoOnceShown)
{
    march();
    auto &w = window();
    w.mCodigo->setText(u"V1"_s);
    // Fills in the name and takes the seller's 3 percent, which documents 2 and 3 need because
    // they have no usable rate of their own.
    w.LookUp();
    EXPECT_EQ(w.mNombre->text(), u"ANA VENTAS"_s);
    w.btImprimir->click();
    ASSERT_FALSE(w.stamp().isEmpty());
    EXPECT_TRUE(w.Timer1->isActive());
    EXPECT_EQ(w.Timer1->interval(), 500);
    // One row for each document that counts: numbers 1, 2 and 3.
    EXPECT_EQ(workRows(), 3);

    // Called by hand, so the test need not wait for the 500 ms interval.
    w.Timer1_Timer();
    ir::drComix *r = w.report();
    ASSERT_TRUE(r && r->preview());
    EXPECT_FALSE(w.isEnabled());
    EXPECT_FALSE(w.Timer1->isActive());
    EXPECT_EQ(workRows(), 0) << "deleted once the layout has them";
    // Read after the work rows are gone, so the report must print from what it has already loaded.
    // The totals to find are 1000 + 1000 + 200 = 2,200.00 and 50 + 30 + 6 = 86.00.
    const QStringList printed = test::printedLines(r);
    // Number, client, Valor (value plus discount), commission; totals of Total and Comision.
    for (const QString &text :
         {u"AGENCIA CENTRAL"_s, u"ANA VENTAS"_s, u"1 de Marzo de 2026"_s, u"10 de Marzo de 2026"_s, u"ALFA"_s,
          u"ERROR, CLIENTE NO ENCONTRADO"_s, u"50.00"_s, u"30.00"_s, u"6.00"_s, u"988.00"_s, u"2,200.00"_s, u"86.00"_s,
          u"01-Mar-26"_s, u"Num."_s, u"DESC."_s, u"COMISION"_s})
        EXPECT_TRUE(printed.contains(text)) << text.toStdString();
    // 500.00 would be the total of a document that does not count, and 15.00 its commission at the
    // seller's 3 percent.
    for (const QString &absent : {u"500.00"_s, u"15.00"_s})
        EXPECT_FALSE(printed.contains(absent)) << absent.toStdString();

    // Closing the preview gives the form back to the clerk and leaves cComix closed in the report
    // environment.
    r->preview()->close();
    EXPECT_TRUE(w.isEnabled());
    EXPECT_FALSE(core::DEMain().isOpen(u"cComix"_s));
}

// Enter in the seller's code looks it up at once: none typed, or a code of
// no seller, keeps the clerk in the code, its text selected, however often
// Enter is pressed; a seller goes on to "Imprimir".
TEST_F(Comix, EnterKeepsTheClerkInTheCodeUntilItNamesASeller)
{
    auto &w = window();
    w.mCodigo->setFocus(Qt::TabFocusReason);
    // The empty text goes first and XX second, which leaves XX selected in the box for the step
    // after the loop.
    for (const QString &typed : {QString(), u"XX"_s}) {
        w.mCodigo->clear();
        QTest::keyClicks(w.mCodigo, typed);
        // The second Enter starts from a code that was already refused and must not slip past it
        // to the button.
        for (int i = 0; i < 2; ++i) {
            QTest::keyClick(w.mCodigo, Qt::Key_Return);
            EXPECT_EQ(QApplication::focusWidget(), w.mCodigo) << typed.toStdString();
            EXPECT_EQ(w.mCodigo->selectedText(), typed);
        }
        EXPECT_TRUE(w.isVisible());
        EXPECT_FALSE(w.btImprimir->isEnabled());
    }
    // No clear() here: XX is still selected, so typing V1 replaces it. Without the selection the
    // two codes would run together and name no seller.
    QTest::keyClicks(w.mCodigo, u"V1"_s);
    QTest::keyClick(w.mCodigo, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.btImprimir);
    EXPECT_TRUE(w.btImprimir->isEnabled());
    EXPECT_EQ(w.mNombre->text(), u"ANA VENTAS"_s);
}

TEST_F(Comix, TheSellerDecidesTheRateAndWhetherImprimirIsEnabled)
{
    march();
    auto &w = window();
    // Before any lookup the seller's rate is 0: only the document with its own rate earns.
    w.mCodigo->setText(u"V1"_s);
    // At rate 0, document 1 still earns 5 percent of 1000, while documents 2 and 3 fall back on
    // the seller's rate and earn nothing.
    w.btImprimir->click();
    w.Timer1_Timer();
    ASSERT_TRUE(w.report());
    QStringList printed = test::printedLines(w.report());
    EXPECT_TRUE(printed.contains(u"50.00"_s));
    EXPECT_FALSE(printed.contains(u"30.00"_s));
    // The open preview keeps the form disabled, and click() on a disabled button does nothing, so
    // it has to close before the next print.
    w.report()->preview()->close();

    w.mCodigo->setText(u"XX"_s);
    w.LookUp();
    EXPECT_EQ(w.mNombre->text(), u"No Encontrado, Chequear"_s);
    EXPECT_FALSE(w.btImprimir->isEnabled());

    // A seller without documents in the range: nothing is written and nothing shown.
    ui::Messages::clear();
    w.mCodigo->setText(u"V2"_s);
    w.LookUp();
    EXPECT_TRUE(w.btImprimir->isEnabled());
    // V2's one document is of 5 March, so starting on the 6th empties the range while the seller
    // stays valid.
    w.mDel->setDate({2026, 3, 6});
    w.btImprimir->click();
    ASSERT_EQ(ui::Messages::shown().size(), 1);
    EXPECT_EQ(ui::Messages::shown()[0].text, u"No Tiene Movimientos"_s);
    EXPECT_EQ(ui::Messages::shown()[0].title, u"INFO"_s);
    // The stamp of the first print is gone as well, and with the timer idle no report follows.
    EXPECT_TRUE(w.stamp().isEmpty());
    EXPECT_FALSE(w.Timer1->isActive());
    EXPECT_EQ(workRows(), 0);
}

TEST_F(Comix, TheDatesStartAtTheAgencysFirstAndLastDocumentAndThePickListLooksTheSellerUp)
{
    march();
    // Opened without window(), which would overwrite the default dates. These come from documents
    // 7 and 6 of march(), before a seller is chosen.
    auto &w = test::openRegistered<ir::frmComix>("frmComix");
    EXPECT_EQ(w.mDel->date(), QDate(2026, 2, 28));
    EXPECT_EQ(w.mAl->date(), QDate(2026, 3, 11));

    w.btBuscar->click();
    search::frmConsultas *list = search::frmConsultas::instance();
    ASSERT_TRUE(list && list->isVisible());
    EXPECT_FALSE(w.isEnabled());
    // One row for each of the two sellers SetUp inserted.
    ASSERT_EQ(ctx().PickSourceRows.size(), 2);
    EXPECT_EQ(ctx().PickTargetTextBox.data(), w.mCodigo);
    list->listByCode();
    // An entry is the code padded to six characters, a dash and the name. The padding must not
    // reach mCodigo.
    list->Combo1->edit->setText(u"V2    - BETO VENTAS"_s);
    list->pick();
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(w.mCodigo->text(), u"V2"_s);
    // The name is checked once the code box has the focus again and pending events have run; by
    // then the search flag must be cleared too.
    w.mCodigo->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.mNombre->text(), u"BETO VENTAS"_s);
    EXPECT_FALSE(ctx().SearchReturnedFlag);
}

TEST_F(Comix, TheMenuEntryOpensTheWindowAndTheLayoutPrintsItsHeadingsWhole)
{
    // Relies on the registration done in SetUp. HeadingsCut() gives the headings that do not fit,
    // so an empty list passes and a failure names them.
    test::ExpectMenuOpens({{"mnReportes(7)", "frmComix"}});
    EXPECT_TRUE(reports::HeadingsCut(ir::ComixLayout()).isEmpty())
        << reports::HeadingsCut(ir::ComixLayout()).join(u", "_s).toStdString();
}
