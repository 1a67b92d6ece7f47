// The deposit reports on a fresh database: which slips and payments each
// option of kavGetDepositos gives, and the two report windows driven as a
// supervisor would, down to the printed pages.
#include "core/mainmenu.h"
#include "core/security.h"
#include "core/windowregistry.h"
#include "platform/ui/datepicker.h"
#include "receivables/deposits/depositreports_window.h"
#include "receivables/deposits/procedures.h"
#include "receivables/deposits/register.h"
#include "tests/receivables/deposits/fixture.h"
#include "tests/support/widgets.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>

using namespace tv;
using namespace tv::deposits;
using tv::core::ctx;

namespace {
// Both windows are expected to open with this day in their date pickers, and the footers to print
// it, so it has to be the day the test clock gives.
const QDate kToday(2026, 3, 16);

// Joins the texts of all pages in the order of their items and drops the blank ones. Tests that
// index into the result therefore count printed texts only: an empty cell holds no place, it moves
// what follows one position up.
QStringList texts(const reports::Output &out)
{
    QStringList all;
    for (const print::Page &p : out.document().pages)
        for (const QString &t : p.textLines())
            if (!t.trimmed().isEmpty()) all << t;
    return all;
}

/// Slips of two banks in quetzales and one in dollars:
///  1 bank 01 account 100-1, printed, carrying RC-1, RC-2 and RC-3 (105.00)
///  2 bank 02 account 200-2, pending, carrying RC-4 (40.00)
///  3 bank 01 account 100-1, pending, without documents
///  4 bank 01 account 100-9 in dollars, printed, carrying RD-1 (70.00)
///  5 bank 01 account 100-1, printed, without documents, dated the day before
///  6 bank 02 account 200-2, printed, without documents
/// and, pending deposit, RC-5 (35.00 of cash and cheques, 5.00 deposited),
/// RC-6 (15.00) and RE-1 (12.00); RC-7 was paid by deposit only, RC-8 the
/// day before, AB-1 in the simple entry.
class DepositReports : public test::DepositTest {
protected:
    // The order of the calls matters. Slips are numbered as they are created, so B-1 to B-6 become
    // 1 to 6, the numbers the expected rows name. Payments recorded after the attachments stay
    // without a slip.
    void SetUp() override
    {
        DepositTest::SetUp();
        type("RE", "RECIBO ESPECIAL", "A", "A", 1, 2, "M", "QTZ");
        payment("RC", 1, kToday, "c01", Money(50), Money());
        payment("RC", 2, kToday, "c02", Money(), Money(20));
        payment("RC", 3, kToday, "c01", Money(30), Money(5));
        payment("RC", 4, kToday, "c02", Money(40), Money());
        payment("RD", 1, kToday, "c01", Money(70), Money());
        const int s1 = slip("B-1");
        const int s2 = slip("B-2", "02", "200-2");
        // The number is not kept because nothing is attached to this slip and it is never printed:
        // it serves as the pending slip without documents.
        slip("B-3");
        const int s4 = slip("B-4", "01", "100-9", "USD");
        // Printed and without documents, this slip would fit options A, C and Y. Only its date,
        // one day before the range the tests ask for, keeps it out.
        const int s5 = slip("B-5", "01", "100-1", "QTZ", Money(100), Money(), kToday.addDays(-1));
        const int s6 = slip("B-6", "02", "200-2");
        // The three payments add up to 105.00: 50 of cash, 20 of cheques, and 30 plus 5 of both.
        // The report tests look for that sum at several levels.
        for (int n : {1, 2, 3}) attach("RC", n, s1, "QTZ");
        attach("RC", 4, s2, "QTZ");
        attach("RD", 1, s4, "USD");
        // Printing comes after attaching, since a printed slip answers "I" instead of "S" to an
        // attachment and attach() would fail.
        for (int s : {s1, s4, s5, s6}) MarkSlipPrinted(db, s);

        // The last amount is the part paid by deposit. The payment is worth 25 + 10 + 5 = 40.00,
        // but only the cash and cheques, 35.00, are pending deposit.
        payment("RC", 5, kToday, "c01", Money(25), Money(10), Money(5));
        payment("RC", 6, kToday, "c02", Money(15), Money());
        payment("RE", 1, kToday, "c01", Money(12), Money());
        // Nothing but the deposit means here, so no cash or cheque is left to take to the bank and
        // the pending list has to skip it.
        payment("RC", 7, kToday, "c01", Money(), Money(), Money(9));
        payment("RC", 8, kToday.addDays(-1), "c01", Money(8), Money());
        payment("AB", 1, kToday, "c01", Money(6), Money());
    }
    void TearDown() override
    {
        // A test opens one of the windows, or none, and the other pointer is then null, which
        // delete accepts. The casts give both elements the one type the braced list needs. The
        // windows go before the base fixture is torn down.
        for (QWidget *w : {static_cast<QWidget *>(slips.data()), static_cast<QWidget *>(pending.data())}) delete w;
        // The unloaded layouts go before the database they read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        core::ForgetRegistrations();
        DepositTest::TearDown();
    }
    void attach(const char *type, int numero, int slip, const char *moneda)
    {
        // A failed ASSERT leaves only this helper, not the SetUp that called it, so the remaining
        // attachments are still tried and reported.
        ASSERT_EQ(kavSetDepositosDetA(db, QString::fromLatin1(type), numero, slip, QString::fromLatin1(moneda)).RES,
                  QStringLiteral("S"));
    }
    /// The rows of an option as "column|column|...".
    QStringList rows(char option, const char *moneda, const QStringList &columns)
    {
        // The same day is both ends of the range, so the cases cover a range of a single day.
        const reports::RowSet r = kavGetDepositos(db, {option, kToday, kToday, QString::fromLatin1(moneda)});
        QStringList out;
        for (int i = 0; i < r.rowCount(); ++i) {
            QStringList values;
            for (const QString &c : columns) {
                const QVariant v = r.value(i, c);
                // Amounts are written with two decimals whatever their scale, and a column without
                // a value becomes an empty text. A slip without documents thus reads "6|||" in the
                // document columns.
                values << (v.metaType() == QMetaType::fromType<Money>() ? v.value<Money>().toString(2) : v.toString());
            }
            out << values.join(u'|');
        }
        return out;
    }
    // The window has no parent. The fixture's pointer keeps track of it, and TearDown deletes it
    // even when the test stops at a failed ASSERT.
    frmCXC_DepositosRe &openSlips()
    {
        slips = new frmCXC_DepositosRe;
        slips->show();
        return *slips;
    }
    /// Runs kind `index` of the slip window to its end; its pages' texts.
    QStringList runKind(int index)
    {
        slips->tTipo->setCurrentIndex(index);
        // The click starts the report but does not finish it: the window is still disabled when
        // click() returns, and the events processed below bring the end of the layout, which
        // enables it again.
        slips->btImprimir->click();
        EXPECT_TRUE(slips->report());
        // The function returns a value, so it cannot use ASSERT. It reports the failure with
        // EXPECT and leaves here, before the null report would be dereferenced.
        if (!slips->report()) return {};
        EXPECT_FALSE(slips->isEnabled()) << "while the report runs";
        QCoreApplication::processEvents();
        EXPECT_TRUE(slips->isEnabled()) << "the layout's end enables the window again";
        return texts(*slips->report()->output());
    }
    // QPointer turns null by itself when the window is destroyed, so TearDown cannot delete a
    // window twice.
    QPointer<frmCXC_DepositosRe> slips;
    QPointer<frmCXC_PendienteDeposito> pending;
};
}  // namespace

TEST_F(DepositReports, EachOptionChoosesItsSlipsOrPayments)
{
    const QStringList slip{"BANCO", "CUENTA", "NUMERO", "BOLETA", "TOTALTRAN"};
    const QStringList document{"NUMERO", "SERIE", "CXC_NUMERO", "TOTAL"};
    // One call and the rows it must give, compared in order as well as content. The currency comes
    // both padded, "QTZ  ", and bare, "USD", and either form has to find its slips.
    struct Case {
        const char *why;
        char option;
        const char *moneda;
        QStringList columns;
        QStringList rows;
    } cases[] = {
        {"printed slips of the currency, by bank",
         'A',
         "QTZ  ",
         slip,
         {"BANCO INDUSTRIAL|100-1|1|B-1|105.00", "BANRURAL|200-2|6|B-6|0.00"}},
        {"the same slips with their documents; one without documents keeps its line",
         'B',
         "QTZ  ",
         document,
         {"1|RC|1|50.00", "1|RC|2|20.00", "1|RC|3|35.00", "6|||"}},
        {"pending slips with their documents, by bank", 'X', "QTZ  ", document, {"3|||", "2|RC|4|40.00"}},
        {"slips without documents in any state",
         'Y',
         "QTZ  ",
         slip,
         {"BANCO INDUSTRIAL|100-1|3|B-3|0.00", "BANRURAL|200-2|6|B-6|0.00"}},
        {"a currency of its own", 'A', "USD", slip, {"BANCO INDUSTRIAL|100-9|4|B-4|70.00"}},
        {"every slip of the range, whatever the currency, by number",
         'C',
         "",
         {"NUMERO", "MONEDA"},
         {"1|QTZ", "2|QTZ", "3|QTZ", "4|USD", "6|QTZ"}},
        {"payments pending deposit, by type; deposited, dollar, simple and earlier ones left out",
         '2',
         "QTZ  ",
         {"CXC_TRANSACCION", "DESCRIPCION", "NUMERO", "CLIENTE", "NOMBRE", "VALOR", "PENDIENTE"},
         {"RC|RECIBO DE CAJA|5|c01|ACME|40.00|35.00", "RC|RECIBO DE CAJA|6|c02|FERRETERIA KAPPA|15.00|15.00",
          "RE|RECIBO ESPECIAL|1|c01|ACME|12.00|12.00"}},
    };
    // For option A, slip 5 falls out by its date, 4 by its currency, and 2 and 3 because they are
    // pending, which leaves 1 and 6. Option X lists slip 3 before slip 2 because bank 01 comes
    // before bank 02: the bank decides before the number.
    for (const Case &c : cases) EXPECT_EQ(rows(c.option, c.moneda, c.columns), c.rows) << c.why;

    // Columns in the order the layouts read them, the run's time in each row.
    auto columnsOf = [&](char option) {
        DepositosCall call{option, kToday, kToday, QStringLiteral("QTZ")};
        return kavGetDepositos(db, call).columns();
    };
    const QStringList summary{"BANCO", "CUENTA", "NUMERO", "BOLETA", "FECHA", "TOTALTRAN", "USUARIO", "REPORTDATE"};
    EXPECT_EQ(columnsOf('A'), summary);
    EXPECT_EQ(columnsOf('Y'), summary);
    // The detail is the summary's columns with the document's added, so a slip's own amount is
    // repeated in each of its document rows. The layout has to allow for that when it adds up.
    EXPECT_EQ(columnsOf('B'), summary + QStringList({"SERIE", "CXC_NUMERO", "TOTAL"}));
    EXPECT_EQ(columnsOf('X'), columnsOf('B'));
    EXPECT_EQ(columnsOf('C'), (QStringList{"NUMERO", "BANCO", "CUENTA", "BOLETA", "FECHA", "MONEDA", "TOTALTRAN",
                                           "USUARIO", "REPORTDATE"}));
    EXPECT_EQ(columnsOf('2'), (QStringList{"CXC_TRANSACCION", "DESCRIPCION", "NUMERO", "FECHA", "CLIENTE", "NOMBRE",
                                           "VALOR", "PENDIENTE", "REPORTDATE"}));
    const reports::RowSet a = kavGetDepositos(db, {'A', kToday, kToday, QStringLiteral("QTZ")});
    // The row's time is compared with a second reading of the clock, so the check depends on a
    // test clock that stands still between the two.
    EXPECT_EQ(a.value(0, QStringLiteral("REPORTDATE")).toDateTime(), Clock::now());
    EXPECT_EQ(a.value(0, QStringLiteral("FECHA")).toDate(), kToday);
    EXPECT_EQ(a.value(0, QStringLiteral("USUARIO")).toString(), QStringLiteral("ana"));
}

TEST_F(DepositReports, TheSlipWindowRunsEachKindOnItsLayout)
{
    frmCXC_DepositosRe &w = openSlips();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Reporte de Depositos"));
    EXPECT_EQ(w.mDel->date(), kToday);
    EXPECT_EQ(w.mAl->date(), kToday);
    EXPECT_EQ(w.tMoneda->currentText(), QStringLiteral("QTZ  -QUETZALES"));
    EXPECT_EQ(w.tMoneda->count(), 2);
    EXPECT_EQ(w.tTipo->currentText(), QStringLiteral("R - Resumido"));
    EXPECT_EQ(w.tTipo->count(), 5);

    const QString range = QStringLiteral("DEL: 16/03/2026   AL: 16/03/2026   MONEDA: QTZ  -QUETZALES");
    // One entry per item of the type list, in the list's order, because the loop uses the same
    // index for the combo box and for this table.
    struct Case {
        const char *text;
        char option;
        const char *moneda;
        const char *layout;
        const char *title;
        const char *subtitle;  // null: the layout has none
        const char *shown;     // a slip number it lists
        const char *notShown;  // one it leaves out
    } cases[] = {
        {"R - Resumido", 'A', "QTZ  ", "drCXC_DepositosRes", "Resumen de Depositos Operados en Sistema",
         "DEPOSITOS CON IMPRESION DEFINITIVA", "B-1", "B-3"},
        {"D - Detallado", 'B', "QTZ  ", "drCXC_DepositosDet", "Detalle de Depositos Operados en Sistema",
         "DEPOSITOS CON IMPRESION DEFINITIVA", "B-1", "B-2"},
        {"C - Correlativo", 'C', "", "drCXC_DepositosCor", "Correlativo de Depositos Operados en Sistema", nullptr,
         "B-4", "B-5"},
        {"P - Pendientes", 'X', "QTZ  ", "drCXC_DepositosDet", "Detalle de Depositos Operados en Sistema",
         "DEPOSITOS PENDIENTES DE IMPRESION O PRE IMPRESION", "B-2", "B-1"},
        {"S - Sin Documentos", 'Y', "QTZ  ", "drCXC_DepositosRes", "Resumen de Depositos Operados en Sistema",
         "DEPOSITOS SIN DOCUMENTOS APLICADOS", "B-3", "B-1"},
    };
    QMap<QString, DepositSlipReport *> instances;
    // Each kind runs in the same window, one after another, so the title, subtitle and rows left
    // by the previous kind must not show up in the next.
    for (int i = 0; i < 5; ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.text);
        EXPECT_EQ(w.tTipo->itemText(i), QString::fromLatin1(c.text));
        const QStringList t = runKind(i);
        // runKind() only records a failure and returns an empty list, so the test stops here
        // before it follows a null report.
        ASSERT_TRUE(w.report());
        EXPECT_EQ(w.call().parametro, c.option);
        EXPECT_EQ(w.call().moneda, QString::fromLatin1(c.moneda)) << "the code padded to five, or none";
        EXPECT_EQ(w.call().fechaInicial, kToday);
        const QString layout = QString::fromLatin1(c.layout);
        EXPECT_EQ(w.report()->layout().name, layout);
        EXPECT_EQ(w.report()->layout().margins.left, 720);
        EXPECT_EQ(w.report()->layout().margins.bottom, 720);
        ASSERT_TRUE(w.report()->preview());
        EXPECT_EQ(w.report()->preview()->windowTitle(), QStringLiteral("Reporte de Depositos Operados en Sistema"));
        // One instance per layout: the kinds sharing one set it anew.
        EXPECT_EQ(instances.value(layout, w.report()), w.report());
        // The first run of a layout passes the check above through the default value. The real
        // comparison comes with the second kind on a layout: P against the instance of D, and S
        // against that of R.
        instances[layout] = w.report();

        EXPECT_EQ(t.value(0), QStringLiteral("DISTRIBUIDORA TRALVIO"));
        EXPECT_EQ(t.value(1), QString::fromLatin1(c.title));
        EXPECT_EQ(t.value(2), range) << "kind C names the currency too";
        // Kind C has no subtitle, so the text after the range is already "#", the first column
        // heading. An empty subtitle field would not be noticed here, as blank texts are dropped.
        const QString afterRange = c.subtitle ? QString::fromLatin1(c.subtitle) : QStringLiteral("#");
        EXPECT_EQ(t.value(3), afterRange) << "the subtitle, or the headings where the layout has none";
        // contains() compares whole texts, so "B-1" is found only as a slip number of its own and
        // not as part of a longer one.
        EXPECT_TRUE(t.contains(QString::fromLatin1(c.shown)));
        EXPECT_FALSE(t.contains(QString::fromLatin1(c.notShown)));
        for (const char *footer : {"16-Mar-2026   10:30:00", "ana", "PAGINA:", "DE:"})
            EXPECT_TRUE(t.contains(QString::fromLatin1(footer))) << footer;
    }
    // Five kinds share three layouts: R and S the summary, D and P the detail, and C the
    // correlative list.
    EXPECT_EQ(instances.size(), 3);

    // The correlative list shows each slip's currency in a column of its own.
    const QStringList cor = runKind(2);
    const qsizetype heading = cor.indexOf(QStringLiteral("#"));
    EXPECT_EQ(cor.mid(heading, 8),
              (QStringList{"#", "BANCO", "CUENTA", "No. BOLETA", "FECHA", "MONEDA", "VALOR", "USUARIO"}));
    const qsizetype dollars = cor.indexOf(QStringLiteral("B-4"));
    // The slip number is the fourth text of its line, after the number, bank and account, hence
    // the step back of three to where the line begins.
    EXPECT_EQ(cor.mid(dollars - 3, 8),
              (QStringList{"4", "BANCO INDUSTRIAL", "100-9", "B-4", "16-Mar-26", "USD", "70.00", "ana"}));
    // The map holds each instance once, although two of them served two kinds, so none is unloaded
    // twice. TearDown then carries out the deferred deletions while the database is still there.
    for (DepositSlipReport *r : instances) r->Unload();
}

TEST_F(DepositReports, TheDetailShowsEachSlipOnceWithItsDocumentsAndAddsTheDocuments)
{
    // Should the layout add the slips' amount per document line, a slip of
    // three documents would count three times.
    frmCXC_DepositosRe &w = openSlips();
    const QStringList t = runKind(1);
    // The rows of option B carry this slip number three times, once per document, so a single text
    // shows that the layout prints the slip's line per group and not per row.
    EXPECT_EQ(t.count(QStringLiteral("B-1")), 1) << "the slip's line once";
    const qsizetype slipLine = t.indexOf(QStringLiteral("B-1"));
    // The 19 texts are five of the slip's line, three for each of three documents, the slip's sum,
    // three of the account's total and the first text of the bank's total.
    EXPECT_EQ(t.mid(slipLine - 1, 19),
              (QStringList{"1", "B-1", "16-Mar-26", "105.00", "ana", "RC", "1", "50.00", "RC", "2", "20.00", "RC", "3",
                           "35.00", "105.00", "TOTAL", "100-1", "105.00", "TOTAL"}))
        << "slip line, three document lines, the slip's sum, the account's total";
    // The search starts at the slip's line, so that a mention of the bank higher up on the page is
    // not taken for its total.
    const qsizetype bank = t.indexOf(QStringLiteral("BANCO INDUSTRIAL"), slipLine);
    EXPECT_EQ(t.mid(bank, 2), (QStringList{"BANCO INDUSTRIAL", "105.00"}));
    const qsizetype general = t.indexOf(QStringLiteral("TOTAL GENERAL"));
    ASSERT_GE(general, 0);
    // Slip 6 is in this report too but has no documents and adds nothing. Adding the slip's amount
    // once per document row would give 3 x 105.00 = 315.00 instead.
    EXPECT_EQ(t.value(general + 1), QStringLiteral("105.00"));
    // The last of the 11 texts is the number of the first slip, which shows that no other text
    // comes between the headings and the first line.
    EXPECT_EQ(t.mid(t.indexOf(QStringLiteral("CUENTA:")), 11),
              (QStringList{"CUENTA:", "100-1", "CORRELATIVO", "No. BOLETA", "FECHA", "VALOR", "USUARIO", "SERIE",
                           "NUMERO", "VALOR", "1"}));
    w.report()->Unload();
}

TEST_F(DepositReports, TheFooterCountsThePages)
{
    // With the five slips of today from SetUp, the correlative list gets 75 lines, enough to need
    // a second page. The temporary byte array lives until the call ends, so the pointer passed to
    // slip() stays valid.
    for (int n = 0; n < 70; ++n) slip(QByteArray("C-" + QByteArray::number(n)).constData());
    frmCXC_DepositosRe &w = openSlips();
    runKind(2);
    ASSERT_TRUE(w.report());
    const reports::Output &out = *w.report()->output();
    // On a single page the page number and the count are both 1, and swapping them would go
    // unnoticed.
    ASSERT_GE(out.pageCount(), 2);
    const QString count = QString::number(out.pageCount());
    for (int p = 0; p < out.pageCount(); ++p) {
        const QStringList t = out.page(p).textLines();
        const qsizetype at = t.indexOf(QStringLiteral("PAGINA:"));
        ASSERT_GE(at, 0);
        // The first page must already show the final count, which is known only once the last page
        // is laid out.
        EXPECT_EQ(t.mid(at, 4), (QStringList{"PAGINA:", QString::number(p + 1), "DE:", count}));
    }
    w.report()->Unload();
}

TEST_F(DepositReports, PendingDepositGroupsByTypeOnAlternatingBands)
{
    // Set before the report runs, because this layout prints the agency's name as its first line
    // where the slip reports print the company's.
    ctx().AgencyName = QStringLiteral("AGENCIA CENTRAL");
    pending = new frmCXC_PendienteDeposito;
    pending->show();
    EXPECT_EQ(pending->windowTitle(), QStringLiteral("Documentos Pendientes de Depositar"));
    EXPECT_EQ(pending->fInicial->date(), kToday);
    EXPECT_EQ(pending->fFinal->date(), kToday);
    EXPECT_EQ(pending->tMoneda->currentText(), QStringLiteral("QTZ  -QUETZALES"));

    // The second run shows whether the band colour starts afresh. Three rows end on white, so a
    // colour carried over would make the first row of the next run silver.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        pending->btImprimir->click();
        QPointer<arCXC_PendienteDeposito> r = pending->report();
        ASSERT_TRUE(r && r->preview());
        EXPECT_TRUE(pending->isEnabled()) << "the window stays enabled";
        EXPECT_EQ(pending->call().parametro, '2');
        EXPECT_EQ(pending->call().moneda, QStringLiteral("QTZ  "));
        EXPECT_EQ(r->layout().margins.top, 720);
        EXPECT_EQ(r->preview()->windowTitle(), QStringLiteral("Documentos Pendientes de Deposito"));
        const print::Document doc = r->output()->document();
        // The bands are read from the first page alone, so the report has to fit on it.
        ASSERT_EQ(doc.pages.size(), 1u);
        QList<QColor> bands;
        // The boxes on the page are the row bands, one each for RC-5, RC-6 and RE-1. The third is
        // white, so the alternation goes on across the change of type.
        for (const print::Item &item : doc.pages[0].items)
            if (const auto *box = std::get_if<print::BoxItem>(&item)) bands << box->fill;
        EXPECT_EQ(bands, (QList<QColor>{QColor(255, 255, 255), QColor(192, 192, 192), QColor(255, 255, 255)}))
            << "white, silver, white through the whole report, from the first row of every run";
        const QStringList t = texts(*r->output());
        EXPECT_EQ(t.mid(0, 4),
                  (QStringList{"AGENCIA CENTRAL", "REPORTE DE TRANSACCIONES PENDIENTES DE DEPOSITAR",
                               "MONEDA: QTZ  -QUETZALES", "FECHA INICIAL: 16/03/2026  FECHA FINAL: 16/03/2026"}));
        EXPECT_EQ(t.mid(4, 7),
                  (QStringList{"RC", "RECIBO DE CAJA", "NUMERO", "FECHA", "CLIENTE", "VALOR", "PENDIENTE"}));
        // After the two RC rows come the sums of the type: 40.00 + 15.00 = 55.00 in value and
        // 35.00 + 15.00 = 50.00 pending. Then the next type begins with its own headings.
        EXPECT_EQ(t.mid(11, 18), (QStringList{"5", "16-Mar-2026", "c01", "ACME", "40.00", "35.00", "6", "16-Mar-2026",
                                              "c02", "FERRETERIA KAPPA", "15.00", "15.00", "55.00", "50.00", "RE",
                                              "RECIBO ESPECIAL", "NUMERO", "FECHA"}));
        const qsizetype re = t.indexOf(QStringLiteral("RECIBO ESPECIAL"));
        // Six texts are skipped: the description itself and the five column headings. The report's
        // sums are those of both types, 55.00 + 12.00 = 67.00 and 50.00 + 12.00 = 62.00.
        EXPECT_EQ(t.mid(re + 6, 10), (QStringList{"1", "16-Mar-2026", "c01", "ACME", "12.00", "12.00", "12.00", "12.00",
                                                  "67.00", "62.00"}))
            << "the type's sums, then the report's";
        EXPECT_TRUE(t.contains(QStringLiteral("PAGINA:")));
        // Unlike the slip reports, this footer gives the page number without the count of pages.
        EXPECT_FALSE(t.contains(QStringLiteral("DE:")));
        EXPECT_TRUE(t.contains(QStringLiteral("16-Mar-2026   10:30:00")));
        EXPECT_TRUE(t.contains(QStringLiteral("ana")));
    }
    pending->report()->Unload();
}

TEST_F(DepositReports, BothWindowsOpenFromTheMenu)
{
    RegisterDepositWindows();
    ctx().SessionUserCode = core::MakerLoginCode().toLower();
    core::frmMenu &menu = core::MainMenuWindow();
    menu.show();
    for (const char *entry : {"rptCxC(19)", "rptCxC(22)"}) {
        SCOPED_TRACE(entry);
        menu.runEntry(QString::fromLatin1(entry));
        ui::Form *w = core::RegisteredWindow(QString::fromLatin1(entry) == QStringLiteral("rptCxC(19)")
                                                 ? QStringLiteral("frmCXC_DepositosRe")
                                                 : QStringLiteral("frmCXC_PendienteDeposito"));
        ASSERT_TRUE(w && w->isVisible());
        EXPECT_FALSE(menu.isVisible());
        test::click(w, QStringLiteral("btRegresar"));
        // The menu may come back only after further events, so the test waits for it instead of
        // checking right after the click.
        EXPECT_TRUE(tv::test::waitFor([&] { return menu.isVisible(); }));
    }
    // The menu is held by reference and does not belong to the test, so it is hidden and not
    // deleted.
    menu.hide();
}
