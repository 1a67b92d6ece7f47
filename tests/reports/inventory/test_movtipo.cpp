// Movements by type: the figures of kavRepMovTipo and STO_CXCDIA, the window's
// options and which layout and call each print makes, the three layouts'
// pages, the export and a PDF read back, the older layouts and the menu entry.
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/reports/headingfit.h"
#include "platform/reports/preview.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/keyboard.h"
#include "reports/inventory/movtipo.h"
#include "reports/inventory/movtipo_window.h"
#include "reports/inventory/register.h"
#include "tests/support/printqueues.h"
#include "tests/support/reportwindows.h"
#include "tests/support/widgets.h"
#include "tests/support/workbook.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

using namespace tv;
using namespace Qt::StringLiterals;
using core::ctx;
namespace ir = tv::inventory_reports;

// GoogleTest finds PrintTo through the namespace of the argument's type. QString lives in the
// global one, so this stays outside the unnamed namespace below; with it, a failed comparison of
// strings or string lists shows readable text.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// The range printed by default, two days long. The fixture's headers are dated relative to it, so
// moving these dates moves the data, but not the dates written out in the expected texts.
const QDate kFrom(2026, 3, 2), kTo(2026, 3, 3);

// Checks movements by type at three levels over one set of headers: the rows of kavRepMovTipo and
// STO_CXCDIA, the window's choice of layout and call, and the printed, PDF and Excel output.
// Direct calls name their agency, while the window takes it from the shared context, which SetUp
// fills with agency 01. The same figures recur at each level, so a change to one header here
// changes the expected rows, totals and page texts of many tests.
class MovTipoTest : public test::ReportWindowTest {
protected:
    void SetUp() override
    {
        ReportWindowTest::SetUp();
        addAgency(u"01"_s, u"CENTRAL"_s);
        addAgency(u"02"_s, u"NORTE"_s);
        ctx().AgencyNumber = u"01"_s;
        ctx().AgencyName = u"AGENCIA CENTRAL"_s;
        // Only 002 and 003 have both TIPO 1 and TIPO_A 'F', the pair that general sales gathers. 5
        // has the mark without the TIPO, ABCDE the TIPO without the mark and 001 neither, so each
        // condition is tested apart.
        for (const char *t :
             {"('003', 'FACTURA DE CONTADO', 1, 'F')", "('002', 'FACTURA AL CREDITO', 1, 'F')",
              "('001', 'INGRESO', 0, NULL)", "('5', 'DEVOLUCION', 0, 'F')", "('ABCDE', 'CODIGO LARGO', 1, NULL)"})
            exec(QByteArray(QByteArray("INSERT INTO TRANSACCIONES(CODIGO, NOMBRE, TIPO, TIPO_A) VALUES") + t)
                     .constData());
        // Agency 01: credit, cash (exempt) and credit invoices of 002 over two days, one the day after the
        // range, a cash invoice of 003, goods in and a goods-in type marked as invoice.
        header(u"MOV01A"_s, u"002"_s, 10, {kFrom, {9, 0}}, u"C1"_s, u"ALFA"_s, 2, 100, 12, u"77"_s);
        // No tax makes this the only 002 document in the range that the exempt option keeps, and
        // no customer name makes the report fall back to the code C2.
        header(u"MOV01A"_s, u"002"_s, 11, {kFrom, {17, 0}}, u"C2"_s, QString(), 1, 50, 0, QString());
        // The last second of the last day belongs to this report, and midnight of the next day,
        // just below, does not.
        header(u"MOV01A"_s, u"002"_s, 12, {kTo, {23, 59, 59}}, u"C1"_s, u"ALFA"_s, 2, 200, 24, QString());
        header(u"MOV01A"_s, u"002"_s, 13, {kTo.addDays(1), {0, 0}}, u"C1"_s, u"ALFA"_s, 1, 1000, 0, QString());
        header(u"MOV01A"_s, u"003"_s, 5, {kFrom, {8, 0}}, u"C3"_s, u"GAMA"_s, 1, 10, 1.2, QString());
        header(u"MOV01A"_s, u"001"_s, 1, {kFrom, {8, 0}}, QString(), QString(), 1, 999, 0, QString());
        header(u"MOV01A"_s, u"5"_s, 1, {kFrom, {8, 0}}, QString(), QString(), 1, 888, 0, QString());
        // Agency 02 keeps its headers in a table of its own; this row shows up if the wrong agency
        // is read.
        header(u"MOV02A"_s, u"002"_s, 90, {kFrom, {8, 0}}, u"C9"_s, u"OTRA"_s, 1, 7, 0, QString());
        ir::RegisterInventoryReportWindows();
    }
    // CONTCRED 1 puts the amounts in the cash columns and 2 in the credit ones. TOTAL is computed
    // as VALOR plus IVA, so a header cannot contradict itself, and MOVID joins type and number, as
    // in 00210.
    void header(const QString &table, const QString &type, int number, const QDateTime &fecha, const QString &cliente,
                const QString &tcliente, int contcred, double valor, double iva, const QString &pedido)
    {
        // A table name cannot be bound as a parameter, so it is joined into the text. The values
        // are bound by position: the add calls have to keep the order of the column list.
        db.prepare(u"INSERT INTO "_s + table
                   + u"(TRANSACCION, NUMERO, FECHA, CLIENTE, TCLIENTE, CONTCRED, VALOR, IVA, TOTAL, PEDIDO, MOVID) "
                     "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s)
            .add(type)
            .add(number)
            .add(fecha)
            .add(cliente)
            .add(tcliente)
            .add(contcred)
            .add(QVariant::fromValue(Money::fromDouble(valor)))
            .add(QVariant::fromValue(Money::fromDouble(iva)))
            .add(QVariant::fromValue(Money::fromDouble(valor + iva)))
            .add(pedido)
            .add(QString(type + QString::number(number)))
            .exec();
    }
    // Sets both dates on each call, so a test starts from the two-day range whatever the window
    // itself proposes.
    ir::frmMovTip &window()
    {
        auto &w = test::openRegistered<ir::frmMovTip>("frmMovTip");
        w.mDel->setDate(kFrom);
        w.mAl->setDate(kTo);
        return w;
    }
    // An ASSERT leaves only this helper, not the calling test: after a prefix that is not found,
    // the test goes on with the earlier choice and the failure already recorded.
    static void choose(ir::frmMovTip &w, const QString &prefix)
    {
        const int i = w.cTipos->findText(prefix, Qt::MatchStartsWith);
        ASSERT_GE(i, 0) << prefix.toStdString();
        w.cTipos->setCurrentIndex(i);
    }
};

// Each row as "column=value" pairs of the columns named, values as text.
QStringList rowsOf(const reports::RowSet &rows, const QStringList &columns)
{
    QStringList out;
    for (int r = 0; r < rows.rowCount(); ++r) {
        QStringList cells;
        for (const QString &c : columns) {
            const QVariant v = rows.value(r, c);
            // Money is written with two decimals and a date with time as its day only, so the
            // expected rows need neither the money type nor the hour of each document.
            cells << (v.metaType() == QMetaType::fromType<Money>() ? v.value<Money>().toString(2)
                      : v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime
                          ? v.toDate().toString(Qt::ISODate)
                          : v.toString());
        }
        out << cells.join(u'|');
    }
    return out;
}

// The texts that print on the same line as `text` on the pages of `r`, left to right.
QString lineWith(const reports::Report *r, const QString &text)
{
    // Takes the first page with a hit. The tests rely on findText matching a whole text: "12" must
    // not hit a tax of 12.00, nor "TOTAL" the caption "TOTALES:".
    for (const print::Page &p : r->output()->document().pages)
        if (const print::TextItem *hit = p.findText(text)) {
            QStringList line;
            std::vector<const print::TextItem *> items = p.texts();
            // Sorted by position, since the order in which items were put on the page need not be
            // the order in which they are read.
            std::sort(items.begin(), items.end(), [](auto *a, auto *b) { return a->x < b->x; });
            // Coordinates are fractional, so texts of one line are matched within a small
            // tolerance instead of by equality.
            for (const print::TextItem *i : items)
                if (std::abs(i->y - hit->y) < 0.05) line << i->text;
            return line.join(u'|');
        }
    // An empty result means that the text is printed nowhere, and several tests use it to prove
    // that a document is absent.
    return {};
}

}  // namespace

TEST_F(MovTipoTest, TheRoutinesSplitCashAndCreditPerDocumentPerDayAndPerInvoiceType)
{
    // Three groups of gross, tax and net: cash, credit, then both together. Credit document 10
    // gives 0.00 three times, then 100.00, 12.00 and 112.00 twice, once as credit and once in the
    // total.
    const QStringList money{u"VBCO"_s, u"ICO"_s,    u"VNCO"_s,     u"VBCR"_s, u"ICR"_s,
                            u"VNCR"_s, u"VBRUTA"_s, u"IMPUESTO"_s, u"VNETA"_s};
    const QStringList documents = QStringList{u"NUMERO"_s, u"FECHA"_s, u"PEDIDO"_s, u"CLIENTE"_s} + money;
    const QStringList general = QStringList{u"FECHA"_s, u"DESCRIPCION"_s, u"INICIAL"_s, u"FINAL"_s} + money;
    struct Case {
        const char *why;
        QString agency, type;
        QStringList columns;
        QStringList rows;
    };
    // The first case sends the type with trailing blanks, which must not keep it from matching. In
    // the SV case the row of 002 for the 2nd joins numbers 10 and 11: 50 in cash and 112 on credit
    // make 162.
    const Case cases[] = {
        {"an agency: its documents of the type, cash and credit apart, by date",
         u"01"_s,
         u"002  "_s,
         documents,
         {u"10|2026-03-02|77|ALFA|0.00|0.00|0.00|100.00|12.00|112.00|100.00|12.00|112.00"_s,
          u"11|2026-03-02||C2|50.00|0.00|50.00|0.00|0.00|0.00|50.00|0.00|50.00"_s,
          u"12|2026-03-03||ALFA|0.00|0.00|0.00|200.00|24.00|224.00|200.00|24.00|224.00"_s}},
        {"another agency reads its own headers", u"02"_s, u"002"_s, documents.mid(0, 2), {u"90|2026-03-02"_s}},
        {"EX: the documents without tax of the chosen agency",
         u"EX"_s,
         u"002"_s,
         documents.mid(0, 2),
         {u"11|2026-03-02"_s}},
        {"SV: per day the goods-out invoice types, whatever the type sent",
         u"SV"_s,
         u"SV "_s,
         general,
         {u"2026-03-02|FACTURA AL CREDITO|10|11|50.00|0.00|50.00|100.00|12.00|112.00|150.00|12.00|162.00"_s,
          u"2026-03-02|FACTURA DE CONTADO|5|5|10.00|1.20|11.20|0.00|0.00|0.00|10.00|1.20|11.20"_s,
          u"2026-03-03|FACTURA AL CREDITO|12|12|0.00|0.00|0.00|200.00|24.00|224.00|200.00|24.00|224.00"_s}},
        {"a code cut to three characters matches no longer code", u"01"_s, u"ABC"_s, documents.mid(0, 1), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // The last argument is the agency chosen in the window. It matters when the agency
        // argument holds a marker: EX names no agency, so its headers are read from 01. With 02 as
        // the agency the last argument does not interfere.
        const reports::RowSet rows = ir::kavRepMovTipo(db, kFrom, kTo, c.agency, c.type, u"01"_s);
        EXPECT_EQ(rowsOf(rows, c.columns), c.rows);
        if (rows.rowCount()) {
            // Equality with the present moment holds because the test clock does not advance
            // between the call and this line.
            EXPECT_EQ(rows.value(0, u"REPORTDATE"_s).toDateTime(), Clock::now());
        }
    }
    // A range that ends before it begins gives no rows and no error.
    EXPECT_EQ(ir::kavRepMovTipo(db, kTo, kFrom, u"01"_s, u"002"_s, u"01"_s).rowCount(), 0) << "reversed dates";

    // Per day of one type.
    EXPECT_EQ(rowsOf(ir::STO_CXCDIA(db, kFrom, kTo, u"002"_s, u"01"_s),
                     QStringList{u"FECHA"_s, u"INICIAL"_s, u"FINAL"_s} + money),
              (QStringList{u"2026-03-02|10|11|50.00|0.00|50.00|100.00|12.00|112.00|150.00|12.00|162.00"_s,
                           u"2026-03-03|12|12|0.00|0.00|0.00|200.00|24.00|224.00|200.00|24.00|224.00"_s}));
    // The agency is part of the table name, so an unknown one makes the statement itself fail
    // instead of giving an empty result.
    EXPECT_THROW(ir::STO_CXCDIA(db, kFrom, kTo, u"002"_s, u"99"_s), db::DbError) << "no such agency";
}

TEST_F(MovTipoTest, TheWindowListsTheTypesAndKeepsTheCorrelativeRangeInDetail)
{
    auto &w = window();
    QStringList items;
    for (int i = 0; i < w.cTipos->count(); ++i) items << w.cTipos->itemText(i);
    // Codes are padded to three characters, which is why "5" and "SV" carry blanks. The SV entry
    // has no row in TRANSACCIONES: the window adds it after the types it reads.
    EXPECT_EQ(items, (QStringList{u"001 - INGRESO"_s, u"002 - FACTURA AL CREDITO"_s, u"003 - FACTURA DE CONTADO"_s,
                                  u"5   - DEVOLUCION"_s, u"ABCDE - CODIGO LARGO"_s, u"SV  - GENERAL VENTA"_s}));
    EXPECT_EQ(w.cTipos->currentIndex(), 0);
    EXPECT_TRUE(w.oFecha->isChecked());
    EXPECT_TRUE(w.opDeta->isChecked());
    EXPECT_FALSE(w.chkEx->isChecked());

    // The correlative range forces "Detallado" and greys the choice; the date range enables it again.
    w.opRes->click();
    // The summary was chosen just before, so finding "Detallado" checked afterwards proves that
    // the range option forced it.
    w.oCorre->click();
    EXPECT_TRUE(w.opDeta->isChecked());
    EXPECT_FALSE(w.fxTipo->isEnabled());
    w.oFecha->click();
    EXPECT_TRUE(w.fxTipo->isEnabled());
    // Going back to dates frees the choice but does not bring back the summary chosen earlier.
    EXPECT_TRUE(w.opDeta->isChecked());

    // Only digits reach the correlative boxes, and they do not narrow the report.
    w.oCorre->click();
    // Letters and the dash are lost, leaving 12 as the first number and 11 as the last. Even this
    // reversed range prints documents 10 to 12.
    test::typeText(w.cInicial, u"a1b2-"_s);
    test::typeText(w.cFinal, u"11x"_s);
    EXPECT_EQ(w.cInicial->text(), u"12"_s);
    EXPECT_EQ(w.cFinal->text(), u"11"_s);
    choose(w, u"002"_s);
    w.btImprimir->click();
    ASSERT_TRUE(w.report());
    for (const char *n : {"10", "11", "12"}) EXPECT_FALSE(lineWith(w.report(), QString::fromLatin1(n)).isEmpty()) << n;
}

TEST_F(MovTipoTest, EachPrintChoosesItsLayoutAndCall)
{
    // One print: the options to set, then the layout, routine, arguments and title they must lead
    // to.
    struct Case {
        const char *why;
        const char *item;
        bool detailed, exempt;
        const char *layout, *procedure, *agency, *type, *title;
    };
    const char *plain = "REPORTE DE MOVIMIENTOS POR TIPO";
    // General sales wins over both options, and the summary wins over the exempt box. Only a
    // detailed print of an ordinary type turns the box into the agency EX and the longer title.
    const Case cases[] = {
        {"detail of the agency", "002", true, false, "arMovTip", "kavRepMovTipo", "01", "002", plain},
        {"detail of the exempt", "002", true, true, "arMovTip", "kavRepMovTipo", "EX", "002",
         "REPORTE DE MOVIMIENTOS POR TIPO (EXCENTOS)"},
        {"summary ignores the exempt box", "002", false, true, "arMovTip2", "STO_CXCDIA", "01", "002", plain},
        {"general sales in detail with exempt", "SV", true, true, "arMovTip3", "kavRepMovTipo", "SV", "SV ", plain},
        {"general sales in summary", "SV", false, false, "arMovTip3", "kavRepMovTipo", "SV", "SV ", plain},
        {"a long code is cut", "ABCDE", true, false, "arMovTip", "kavRepMovTipo", "01", "ABC", plain},
    };
    // One window serves all the cases, so each has to set every option; whatever it left out would
    // carry over from the case before.
    auto &w = window();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        choose(w, QString::fromLatin1(c.item));
        (c.detailed ? w.opDeta : w.opRes)->setChecked(true);
        w.chkEx->setChecked(c.exempt);
        w.btImprimir->click();
        ASSERT_TRUE(w.report());
        EXPECT_EQ(w.report()->layout().name, QString::fromLatin1(c.layout));
        EXPECT_EQ(w.lastRun().procedure, QString::fromLatin1(c.procedure));
        EXPECT_EQ(w.lastRun().agency, QString::fromLatin1(c.agency));
        // The comparison includes the blank in "SV ": the type sent is the first three characters
        // of the entry, which also cuts ABCDE to ABC.
        EXPECT_EQ(w.lastRun().type, QString::fromLatin1(c.type));
        const QStringList texts = test::printedLines(w.report());
        EXPECT_TRUE(texts.contains(QString::fromLatin1(c.title)));
        // The heading keeps the full entry although the routine got the cut code. The ABCDE case
        // finds no rows, and its page is still printed with title, type and dates.
        EXPECT_TRUE(texts.contains(u"TRANSACCION: "_s + w.cTipos->currentText())) << "the whole entry";
        EXPECT_TRUE(texts.contains(u"FECHA INICIAL: 02/03/2026  FECHA FINAL: 03/03/2026"_s));
        EXPECT_TRUE(w.isEnabled()) << "the window stays usable while a preview is open";
    }
}

TEST_F(MovTipoTest, AFailingReadShowsTheErrorAndLeavesTheWindowUsable)
{
    auto &w = window();
    // Set after the window is open, which works because the agency is read from the context at the
    // moment of printing.
    ctx().AgencyNumber = u"99"_s;  // no such agency: its tables cannot be named
    choose(w, u"002"_s);
    w.btImprimir->click();
    ASSERT_EQ(ui::Messages::shown().size(), 1);
    EXPECT_EQ(ui::Messages::shown()[0].informative, u"NO SE PUDO GENERAR EL REPORTE"_s);
    EXPECT_TRUE(w.isEnabled());
    // A report object may remain after the failure; what must not happen is a preview on screen.
    EXPECT_FALSE(w.report() && w.report()->preview() && w.report()->preview()->isVisible());
}

TEST_F(MovTipoTest, TheDetailedLayoutPrintsRowsTotalsAndTheSummaryOnBandedLandscapePages)
{
    auto &w = window();
    choose(w, u"002"_s);
    w.btImprimir->click();
    core::BandedFrame *r = w.report();
    ASSERT_TRUE(r && r->preview());
    EXPECT_EQ(r->layout().orientation, QPageLayout::Landscape);
    EXPECT_EQ(r->layout().margins.left, 720);
    EXPECT_EQ(r->tools(), QStringList{u"Excel"_s});
    EXPECT_EQ(lineWith(r, u"ALFA"_s), u"10|02-Mar-26|77|ALFA|0.00|0.00|0.00|100.00|12.00|112.00"_s);
    // Sums of the three documents: 50 in cash from number 11, and on credit 100 + 200 = 300 with
    // 12 + 24 = 36 of tax, 336 in all.
    EXPECT_EQ(lineWith(r, u"TOTALES:"_s), u"TOTALES:|50.00|0.00|50.00|300.00|36.00|336.00"_s);
    EXPECT_EQ(lineWith(r, u"VENTAS AL CONTADO"_s), u"VENTAS AL CONTADO|50.00|0.00|50.00"_s);
    EXPECT_EQ(lineWith(r, u"VENTAS AL CREDITO"_s), u"VENTAS AL CREDITO|300.00|36.00|336.00"_s);
    // The closing summary adds cash and credit: 50 + 300, 0 + 36 and 50 + 336.
    EXPECT_EQ(lineWith(r, u"TOTAL"_s), u"TOTAL|350.00|36.00|386.00"_s);
    const QStringList texts = test::printedLines(r);
    EXPECT_TRUE(texts.contains(u"AGENCIA CENTRAL"_s));
    EXPECT_TRUE(texts.contains(u"ana"_s));
    // The band shape: white, grey, white.
    QList<QColor> bands;
    // Only boxes with a fill are collected, so plain frames do not disturb the count: three rows,
    // three bands.
    for (const print::Page &p : r->output()->document().pages)
        for (const print::Item &item : p.items)
            if (const auto *b = std::get_if<print::BoxItem>(&item); b && b->fill.isValid()) bands << b->fill;
    EXPECT_EQ(bands, (QList<QColor>{core::kBandWhite, core::kGreyC0, core::kBandWhite}));

    // A second print refills the same preview.
    reports::PreviewWindow *first = r->preview();
    // Narrowing the range to the 2nd drops document 12, so its absence shows that the preview, the
    // same object as before, was really filled again.
    w.mAl->setDate(kFrom);
    w.btImprimir->click();
    EXPECT_EQ(w.report()->preview(), first);
    EXPECT_TRUE(lineWith(w.report(), u"12"_s).isEmpty());
}

TEST_F(MovTipoTest, TheDayLayoutsPrintDaysTheirNumbersAndSums)
{
    auto &w = window();
    choose(w, u"002"_s);
    // The summary of one type goes through STO_CXCDIA, one row per day with the first and last
    // number; general sales, further down, also splits each day by type.
    w.opRes->setChecked(true);
    w.btImprimir->click();
    ASSERT_TRUE(w.report());
    EXPECT_EQ(lineWith(w.report(), u"02-Mar-2026"_s),
              u"02-Mar-2026|10|11|50.00|0.00|50.00|100.00|12.00|112.00|150.00|12.00|162.00"_s);
    EXPECT_EQ(lineWith(w.report(), u"TOTALES:"_s),
              u"TOTALES:|50.00|0.00|50.00|300.00|36.00|336.00|350.00|36.00|386.00"_s);

    choose(w, u"SV"_s);
    w.btImprimir->click();
    core::BandedFrame *r = w.report();
    ASSERT_TRUE(r);
    EXPECT_EQ(lineWith(r, u"FACTURA DE CONTADO"_s),
              u"02-Mar-2026|FACTURA DE CONTADO|5|5|10.00|1.20|11.20|0.00|0.00|0.00|10.00|1.20|11.20"_s);
    // Each day opens with its heading and closes with its sums; then the grand totals.
    QStringList flow;
    // Keeps only a few telling texts in print order, enough to show where a day opens and closes
    // without listing every cell.
    for (const QString &t : test::printedLines(r))
        if (t == u"02-Mar-2026"_s || t == u"03-Mar-2026"_s || t == u"FACTURA AL CREDITO"_s || t == u"160.00"_s
            || t == u"173.20"_s || t == u"224.00"_s || t == u"397.20"_s)
            flow << t;
    // The first day gives its heading, the dates of its two rows and its sums: 150 + 10 = 160.00
    // and 162 + 11.20 = 173.20. The second has a single row, so 224.00 comes four times, as credit
    // net and total net in the row and again in the sums. The grand total is 173.20 + 224 =
    // 397.20.
    EXPECT_EQ(flow, (QStringList{u"02-Mar-2026"_s, u"02-Mar-2026"_s, u"FACTURA AL CREDITO"_s, u"02-Mar-2026"_s,
                                 u"160.00"_s, u"173.20"_s, u"03-Mar-2026"_s, u"03-Mar-2026"_s, u"FACTURA AL CREDITO"_s,
                                 u"224.00"_s, u"224.00"_s, u"224.00"_s, u"224.00"_s, u"397.20"_s}));
}

TEST_F(MovTipoTest, EveryLayoutPrintsItsHeadingsWhole)
{
    // Declared before the three reports that are made with it, so that it outlives them.
    QWidget opener;
    ir::arMovTip a(&opener);
    ir::arMovTip2 b(&opener);
    ir::arMovTip3 c(&opener);
    // The first three layouts come from report objects; the last two, of the older reports, are
    // built by functions and need no window.
    for (const reports::Layout &l : {a.layout(), b.layout(), c.layout(), ir::MovTipLayout(), ir::TipMovLayout()})
        EXPECT_EQ(reports::HeadingsCut(l), QStringList()) << l.name.toStdString();
}

TEST_F(MovTipoTest, ExcelWritesTheRowsUnderTheProposedNameAndAPdfReadsBack)
{
    auto &w = window();
    choose(w, u"002"_s);
    w.btImprimir->click();
    // The Excel export closes the preview and destroys the report, so a plain pointer would dangle
    // by the end of this test.
    QPointer<core::BandedFrame> r = w.report();
    ASSERT_TRUE(r);

    const QString pdf = QDir(tdb->folder()).filePath(u"movimientos.pdf"_s);
    ASSERT_TRUE(r->preview()->savePdf(pdf));
    const test::PdfFile file{pdf};
    const QSizeF page = file.pageSizePt();
    EXPECT_GT(page.width(), page.height()) << "landscape";
    // Read back with the columns where they print.
    QProcess p;
    // The -layout option keeps the columns side by side, and "-" sends the text to standard
    // output. The program has to be installed on the machine that runs the test.
    p.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    ASSERT_TRUE(p.waitForFinished(tv::test::kProgramWaitMs));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // The gaps between columns depend on the page, so any number of blanks is accepted; only the
    // values and their order are fixed.
    EXPECT_TRUE(text.contains(QRegularExpression(u"10 +02-Mar-26 +77 +ALFA +0\\.00 +0\\.00 +0\\.00 +100\\.00 +12\\.00 "
                                                 "+112\\.00"_s)))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(u"CONTADO +CREDITO"_s))) << text.toStdString();

    r->finishRun();
    const QString chosen = QDir(tdb->folder()).filePath(u"mov"_s);
    ui::Messages::clear();
    // The answer to the file dialog is queued before the click, because the dialog asks for it
    // while the click is being handled.
    ui::Messages::chooseFileNext(chosen);
    test::click(r->preview(), u"toolExcel"_s);
    // The report is not necessarily gone when the click returns, so its end is awaited.
    EXPECT_TRUE(tv::test::waitFor([&] { return r.isNull(); })) << "the preview closes";
    ASSERT_EQ(ui::Messages::fileRequests().size(), 1);
    EXPECT_EQ(ui::Messages::fileRequests()[0].defaultName, u"Movimientos por tipo"_s);
    // The chosen name had no extension; the export adds .xlsx.
    ASSERT_TRUE(QFile::exists(chosen + u".xlsx"_s));
    const QStringList cells = test::ReadWorkbookCells(chosen + u".xlsx"_s);
    EXPECT_TRUE(cells.contains(u"ALFA"_s));
    // The workbook takes the rows and the column headings, while the page heading and the closing
    // summary stay out of it.
    EXPECT_TRUE(cells.contains(u"CREDITO"_s));
    for (const QString &absent : {u"AGENCIA CENTRAL"_s, u"REPORTE DE MOVIMIENTOS POR TIPO"_s, u"VENTAS AL CONTADO"_s})
        EXPECT_FALSE(cells.contains(absent)) << absent.toStdString();
}

TEST_F(MovTipoTest, TheOlderLayoutsHoldTheWindowDisabledWhileTheyLive)
{
    auto &w = window();
    for (int kind = 0; kind < 2; ++kind) {
        SCOPED_TRACE(kind);
        // The cast gives both branches of the conditional a common type, as the two report classes
        // are unrelated to each other.
        QPointer<reports::DataReport> r =
            kind == 0 ? static_cast<reports::DataReport *>(new ir::drMovTip(&w)) : new ir::drTipMov(&w);
        // Making the report is enough to disable the window, before anything is shown.
        EXPECT_FALSE(w.isEnabled());
        // A row set with one column and no rows is enough here: only the lifetime of the report
        // matters.
        r->setRows(reports::RowSet({u"FECHA"_s}));
        r->Show();
        r->preview()->close();
        // The window is enabled again with the destruction of the report, which may come after
        // close() has returned.
        EXPECT_TRUE(tv::test::waitFor([&] { return r.isNull(); }));
        EXPECT_TRUE(w.isEnabled());
    }
}

// By keyboard: Enter walks the type, the kind of report and the range's option,
// the dates, then the correlatives under their own option only: from the last
// box one Enter reaches "Imprimir" and the next prints. Under either option
// the dates typed decide what prints; the correlatives narrow nothing.
TEST_F(MovTipoTest, EnterWalksTheDatesAndTheChosenOptionsBoxesAndTheDatesTypedDecideThePrint)
{
    auto &w = window();
    const auto focused = [] { return QApplication::focusWidget(); };
    // Asks for the focused widget at each press, so the same call follows the focus from field to
    // field.
    const auto enter = [&] { QTest::keyClick(focused(), Qt::Key_Return); };
    // The stops of Enter from the focused field to "Imprimir".
    const auto walk = [&] {
        QStringList path;
        // The limit of twelve stops ends the walk when Enter goes round in circles, and the path
        // recorded so far then shows where. A lost focus ends it as well.
        for (int i = 0; i < 12 && focused() && focused() != w.btImprimir; ++i) {
            path << focused()->objectName();
            enter();
        }
        return path;
    };
    w.cTipos->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    // The list opens on its first entry, 001, so one step down selects 002.
    QTest::keyClick(w.cTipos, Qt::Key_Down);  // "002 - FACTURA AL CREDITO"
    ASSERT_EQ(w.cTipos->currentText().left(3), u"002"_s);
    // Of each pair of options only the checked one is a stop, and under the date range the
    // correlative boxes are left out.
    EXPECT_EQ(walk(), (QStringList{u"cTipos"_s, u"opDeta"_s, u"chkEx"_s, u"oFecha"_s, u"mDel"_s, u"mAl"_s}));

    // The dates typed, then Enter, Enter from "Al" prints them: one report.
    w.mDel->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    QTest::keyClicks(focused(), u"02/03/2026"_s);
    enter();
    ASSERT_EQ(focused(), w.mAl);
    QTest::keyClicks(focused(), u"02/03/2026"_s);
    enter();
    EXPECT_EQ(focused(), w.btImprimir);
    // Enter in the last date only moves to "Imprimir"; the report must not exist until the next
    // Enter.
    ASSERT_FALSE(w.report());
    enter();
    ASSERT_TRUE(w.report());
    EXPECT_EQ(w.mDel->date(), kFrom);
    EXPECT_EQ(w.mAl->date(), kFrom);
    for (const char *n : {"10", "11"}) EXPECT_FALSE(lineWith(w.report(), QString::fromLatin1(n)).isEmpty()) << n;
    EXPECT_TRUE(lineWith(w.report(), u"12"_s).isEmpty()) << "document 12 is of the next day";

    // "POR RANGO CORRELATIVO" chosen with the arrow from "POR RANGO DE
    // FECHAS": Enter walks the dates, then the correlatives.
    w.activateWindow();
    w.oFecha->setFocus(Qt::TabFocusReason);
    // In an exclusive group of radio buttons the arrow moves both the focus and the check mark, so
    // no click is needed.
    QTest::keyClick(w.oFecha, Qt::Key_Right);
    ASSERT_TRUE(w.oCorre->isChecked());
    ASSERT_EQ(focused(), w.oCorre);
    EXPECT_EQ(walk(), (QStringList{u"oCorre"_s, u"mDel"_s, u"mAl"_s, u"cInicial"_s, u"cFinal"_s}));
    w.cTipos->setFocus(Qt::TabFocusReason);
    // The same walk from the top: opDeta is missing now because the correlative range disables its
    // group, while the exempt box remains a stop.
    EXPECT_EQ(walk(), (QStringList{u"cTipos"_s, u"chkEx"_s, u"oCorre"_s, u"mDel"_s, u"mAl"_s, u"cInicial"_s,
                                   u"cFinal"_s}))
        << "the kind of report is greyed";

    // The next day typed over the dates, and numbers 10 to 12: Enter, Enter
    // from the last correlative prints the next day's document 12 alone.
    w.mDel->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    // The four entries follow the stops just walked: first date, last date, first number, last
    // number. Each Enter carries the next entry to its box.
    for (const char *typed : {"03/03/2026", "03/03/2026", "10", "12"}) {
        QTest::keyClicks(focused(), QString::fromLatin1(typed));
        enter();
    }
    EXPECT_EQ(focused(), w.btImprimir);
    EXPECT_EQ(w.mDel->date(), kTo);
    EXPECT_EQ(w.mAl->date(), kTo);
    EXPECT_EQ(w.cInicial->text() + u'-' + w.cFinal->text(), u"10-12"_s);
    enter();
    ASSERT_TRUE(w.report());
    EXPECT_FALSE(lineWith(w.report(), u"12"_s).isEmpty());
    // Numbers 10 and 11 lie within the typed 10 to 12 but are dated the day before, so their
    // absence shows that the dates alone decide.
    for (const char *n : {"10", "11"}) EXPECT_TRUE(lineWith(w.report(), QString::fromLatin1(n)).isEmpty()) << n;
    EXPECT_TRUE(test::printedLines(w.report()).contains(u"FECHA INICIAL: 03/03/2026  FECHA FINAL: 03/03/2026"_s));
}

// The menu entry must open the window under the same registered name that the fixture uses.
TEST_F(MovTipoTest, TheMenuEntryOpensTheWindow) { test::ExpectMenuOpens({{"mnReportes(3)", "frmMovTip"}}); }
