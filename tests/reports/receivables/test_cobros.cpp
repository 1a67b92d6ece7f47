// The collections of the day: the receipts of the day and currency with their
// slip and payment means (kavGetCobros) and the layout with its totals.
#include "core/workcontext.h"
#include "platform/db/money.h"
#include "platform/reports/headingfit.h"
#include "platform/reports/preview.h"
#include "reports/receivables/cobros.h"
#include "reports/receivables/register.h"
#include "tests/support/reportwindows.h"
#include "tests/support/widgets.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>

using namespace tv;
using namespace Qt::StringLiterals;
namespace rr = tv::receivables_reports;

// Lets a failed comparison show the text in quotes. It has to be in the namespace of its
// argument's type, here the global one, for GoogleTest to pick it up.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Of the seven documents SetUp books, three belong to the report of 16 March in quetzales. The
// other four each miss one condition and carry 999, an amount that would stand out in a row or
// total if one slipped in. The first test reads the rows of kavGetCobros; the second prints the
// same day through the window and into a PDF.
class CollectionsOfTheDay : public test::ReportWindowTest {
protected:
    void SetUp() override
    {
        ReportWindowTest::SetUp();
        exec("INSERT INTO MONEDAS(CODIGO, MONEDA) VALUES('Q', 'Quetzal')");
        exec("INSERT INTO MONEDAS(CODIGO, MONEDA) VALUES('USDOL', 'Dolares')");
        exec("INSERT INTO BANCOS(CODIGO, BANCO) VALUES('B1', 'BANCO INDUSTRIAL')");
        exec("INSERT INTO BANCOS(CODIGO, BANCO) VALUES('B2', 'BANRURAL')");
        exec("INSERT INTO CXC_TRANSACCIONES(CODIGO, DESCRIPCION, TIPO, MONEDA, TIPO2, SERIE) "
             "VALUES('RC', 'RECIBO', 'A', 'Q', 'R', 'A')");
        exec("INSERT INTO CXC_TRANSACCIONES(CODIGO, DESCRIPCION, TIPO, MONEDA, TIPO2, SERIE) "
             "VALUES('RD', 'RECIBO US', 'A', 'USDOL', 'R', 'D')");
        // The credit note shares TIPO 'A' with the receipts, so TIPO alone can't keep it out;
        // TIPO2 is N here and R for them.
        exec("INSERT INTO CXC_TRANSACCIONES(CODIGO, DESCRIPCION, TIPO, MONEDA, TIPO2) "
             "VALUES('NC', 'NOTA CREDITO', 'A', 'Q', 'N')");
        // Receipts point to a slip by NUMERO (1 or 2), while the report prints its BOLETA (5001 or
        // 7001).
        exec("INSERT INTO CXC_DEPOSITOS_ENC(NUMERO, BANCO, CUENTA, MONEDA, BOLETA) VALUES(1, 'B1', '01', 'Q', '5001')");
        exec("INSERT INTO CXC_DEPOSITOS_ENC(NUMERO, BANCO, CUENTA, MONEDA, BOLETA) VALUES(2, 'B2', '02', 'Q', '7001')");
        receipt("RC", 1, {2026, 3, 16}, 150, {{"EF", 100}, {"CH", 50}}, 1);
        receipt("RC", 2, {2026, 3, 16}, 80, {{"CH", 80}});  // not deposited yet
        // DP is neither cash nor cheque: the 40 shows up in the total only.
        receipt("RC", 8, {2026, 3, 16}, 40, {{"DP", 40}}, 2);
        receipt("RC", 3, {2026, 3, 15}, 999, {{"EF", 999}});          // the day before
        receipt("RC", 4, {2026, 3, 16}, 999, {{"EF", 999}}, 0, "A");  // voided
        receipt("RD", 5, {2026, 3, 16}, 999, {{"EF", 999}});          // another currency
        receipt("NC", 6, {2026, 3, 16}, 999, {});                     // not a receipt
    }
    // Writes the header, one payment row per entry of `means` and, for a nonzero `slip`, the link
    // to the deposit. Nothing checks that the means add up to `valor`, so the caller has to keep
    // them equal where the totals matter.
    void receipt(const char *type, int n, const QDate &day, int valor, QList<std::pair<const char *, int>> means,
                 int slip = 0, const char *estado = nullptr)
    {
        // Type and number together, such as RC1, tie the payments to their header, so the pair
        // must be unique within a test.
        const QString mov = QString::fromLatin1(type) + QString::number(n);
        // Without `estado` the column gets a typed NULL, not an empty text, which is how a live
        // receipt is stored here.
        db.prepare(u"INSERT INTO CXC_ENC(MOV_ID, CXC_TRANSACCION, NUMERO, CLIENTE, FECHA, TIPO, VALOR, SALDO, ESTADO) "
                   "VALUES(?, ?, ?, '001', ?, 'A', ?, 0, ?)"_s)
            .add(mov)
            .add(QString::fromLatin1(type))
            .add(n)
            .add(QDateTime(day, {11, 0}))
            .add(QVariant::fromValue(Money(valor)))
            .add(estado ? QVariant(QString::fromLatin1(estado)) : QVariant(QMetaType(QMetaType::QString)))
            .exec();
        for (const auto &[kind, total] : means)
            db.prepare(u"INSERT INTO CXC_PAGOS(MOV_ID, CXC_TRANSACCION, NUMERO, TIPO_PAGO, VALOR, TOTAL) "
                       "VALUES(?, ?, ?, ?, ?, ?)"_s)
                .add(mov)
                .add(QString::fromLatin1(type))
                .add(n)
                .add(QString::fromLatin1(kind))
                .add(QVariant::fromValue(Money(total)))
                .add(QVariant::fromValue(Money(total)))
                .exec();
        // The deposit line refers to the receipt by type and number, not by MOV_ID. Slip 0 stands
        // for not deposited.
        if (slip)
            db.prepare(u"INSERT INTO CXC_DEPOSITOS_DET(NUMERO, CXC_TRANSACCION, CXC_NUMERO) VALUES(?, ?, ?)"_s)
                .add(slip)
                .add(QString::fromLatin1(type))
                .add(n)
                .exec();
    }
};

// Calls the query function directly, so a failure here lies in the rows and not in the window or
// layout.
TEST_F(CollectionsOfTheDay, TheDaysReceiptsOfTheCurrencyWithTheirSlipAndMeans)
{
    const reports::RowSet rows = rr::kavGetCobros(db, {{2026, 3, 16}, u"A"_s, u"Q"_s});
    // Stops the test on a mismatch, because the loop below tells amounts from texts by column
    // position.
    ASSERT_EQ(rows.columns(),
              (QStringList{u"BANCO"_s, u"BOLETA"_s, u"SERIE"_s, u"NUMERO"_s, u"EFECTIVO"_s, u"CHEQUES"_s, u"TOTAL"_s}));
    QStringList got;
    for (int r = 0; r < rows.rowCount(); ++r) {
        QStringList l;
        // Columns 4 to 6 are the amounts; they become plain numbers, so 150.00 reads as 150.
        for (int c = 0; c < rows.columnCount(); ++c)
            l << (c >= 4 ? QString::number(Money::fromVariant(rows.value(r, c)).toDouble())
                         : rows.value(r, c).toString());
        got << l.join(u'|');
    }
    // Rows come by bank, not by receipt number: 2 without a slip first, then 1, then 8.
    EXPECT_EQ(got, (QStringList{u"||A|2|0|80|80"_s, u"BANCO INDUSTRIAL|5001|A|1|100|50|150"_s,
                                u"BANRURAL|7001|A|8|0|0|40"_s}));
}

// Follows one print from the window's defaults through the call parameters and layout to the PDF
// text, then repeats it for a day without receipts.
TEST_F(CollectionsOfTheDay, TheWindowTitlesTheDayTotalsTheMeansAndSignsOnce)
{
    rr::RegisterReceivableReportWindows();
    test::ExpectMenuOpens({{"rptCxC(9)", "frmCXC_Cobros"}});
    core::ctx().SessionUserCode = u"ana"_s;
    auto &w = test::openRegistered<rr::frmCXC_Cobros>("frmCXC_Cobros");
    EXPECT_EQ(w.windowTitle(), u"Reporte de Cobros del Dia"_s);
    EXPECT_EQ(w.tFecha->date(), QDate(2026, 3, 16));
    w.btImprimir->click();
    QPointer<rr::drCXC_Cobros> r = w.report();
    ASSERT_TRUE(r && r->preview());
    EXPECT_FALSE(w.isEnabled());
    EXPECT_EQ(w.lastCall().fecha, QDate(2026, 3, 16));
    EXPECT_EQ(w.lastCall().parametro, u"A"_s);
    EXPECT_EQ(w.lastCall().moneda, u"Q"_s) << "without the blanks of the list";
    // The controls are bound by column name, so these names have to match the columns that
    // kavGetCobros returns.
    EXPECT_EQ(r->Sections(u"DETALLE"_s).control(u"cBoleta"_s).dataField, u"BOLETA"_s);
    EXPECT_EQ(r->Sections(u"TOTALES"_s).control(u"fCheques"_s).dataField, u"CHEQUES"_s);
    const QStringList t = test::printedLines(r);
    // Cheques are 50 + 80 = 130.00 and the total is 150 + 80 + 40 = 270.00. Cash and cheques add
    // up to only 230; the missing 40 is the DP receipt.
    for (const char *s : {"DISTRIBUIDORA TRALVIO", "DEPARTAMENTO DE CREDITOS Y COBROS",
                          "COBROS DEL DIA: 16-MAR-2026     MONEDA: Q    -Quetzal", "BANCO", "BOLETA",
                          "BANCO INDUSTRIAL", "5001", "130.00", "270.00", "TOTAL:", "REVISADO POR:", "ana"})
        EXPECT_TRUE(t.contains(QString::fromLatin1(s))) << s << "\n" << t.join(u'|').toStdString();
    // Receipt 1 is the only one with cash, so its row and the day's total show the same figure.
    EXPECT_EQ(t.count(u"100.00"_s), 2) << "the cash of the receipt and of the day";
    EXPECT_EQ(t.count(u"FIRMA:"_s), 1);
    EXPECT_TRUE(reports::HeadingsCut(r->layout()).isEmpty())
        << reports::HeadingsCut(r->layout()).join(u", "_s).toStdString();

    const QString pdf = QDir(tdb->folder()).filePath(u"cobros.pdf"_s);
    ASSERT_TRUE(r->preview()->savePdf(pdf));
    QProcess p;
    // Needs the pdftotext program on the machine. The -layout option keeps the printed columns of
    // a row on one text line, and the final dash sends the text to standard output, where the test
    // reads it.
    p.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    ASSERT_TRUE(p.waitForFinished(tv::test::kProgramWaitMs));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // printedLines only shows that each text is somewhere on the page. This pattern proves that
    // the values of receipt 1 share a line in the right order, whatever the spacing.
    EXPECT_TRUE(text.contains(QRegularExpression(u"BANCO INDUSTRIAL +5001 +A +1 +100\\.00 +50\\.00 +150\\.00"_s)))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(u"TOTAL: +100\\.00 +130\\.00 +270\\.00"_s))) << text.toStdString();

    r->preview()->close();
    // Runs the pending deferred deletions now, as no event loop does it, so that the window's
    // release can be checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isEnabled());

    // A day without collections: zero totals, the signature lines once.
    w.tFecha->setDate({2026, 3, 17});
    w.btImprimir->click();
    r = w.report();
    ASSERT_TRUE(r);
    const QStringList empty = test::printedLines(r);
    // One zero each for cash, cheques and total.
    EXPECT_EQ(empty.count(u"0.00"_s), 3) << empty.join(u'|').toStdString();
    EXPECT_EQ(empty.count(u"FIRMA:"_s), 1);
    EXPECT_TRUE(empty.contains(u"COBROS DEL DIA: 17-MAR-2026     MONEDA: Q    -Quetzal"_s));
}

}  // namespace
