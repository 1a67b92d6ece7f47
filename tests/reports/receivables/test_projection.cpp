// The collection projection: the weekly figures of kavGetProyeccion, the
// overall margin text and the window's two layouts.
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/format/format.h"
#include "platform/reports/preview.h"
#include "reports/receivables/projection.h"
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

namespace {

// Builds a small ledger whose projection can be worked out by hand. marchDocuments() stores
// charges, receipts and postdated cheques, most of them meant to be left out, and the tests then
// compare kavGetProyeccion() with the expected weeks, first directly and then through the window,
// its preview and a PDF.
class Projection : public test::ReportWindowTest {
protected:
    void SetUp() override
    {
        ReportWindowTest::SetUp();
        exec("INSERT INTO MONEDAS(CODIGO, MONEDA) VALUES('Q', 'Quetzal')");
        exec("INSERT INTO MONEDAS(CODIGO, MONEDA) VALUES('USDOL', 'Dolares')");
        exec("INSERT INTO CXC_TRANSACCIONES(CODIGO, DESCRIPCION, TIPO, MONEDA) VALUES('FC', 'FACTURA', 'C', 'Q')");
        // The currency is stored with trailing blanks on purpose: the receipts of this type must
        // still be found under Q. TIPO2 is what separates it from the credit note below, as both
        // have TIPO A.
        exec("INSERT INTO CXC_TRANSACCIONES(CODIGO, DESCRIPCION, TIPO, MONEDA, TIPO2) "
             "VALUES('RC', 'RECIBO', 'A', 'Q  ', 'R')");
        exec("INSERT INTO CXC_TRANSACCIONES(CODIGO, DESCRIPCION, TIPO, MONEDA, TIPO2) "
             "VALUES('NC', 'NOTA DE CREDITO', 'A', 'Q', 'N')");
        exec("INSERT INTO CXC_TRANSACCIONES(CODIGO, DESCRIPCION, TIPO, MONEDA) VALUES('FD', 'FACTURA US', 'C', "
             "'USDOL')");
        exec("INSERT INTO CLIENTES(CODIGO, NOMBRE) VALUES('001', 'BETA')");
        // The window test opens its window by name, so the registration has to be done before any
        // test body runs.
        rr::RegisterReceivableReportWindows();
    }
    // A document of `type`: charges are dated on the first of March, due on
    // `vence`, with a payment password's date `pago` when given.
    void doc(const char *type, const char *tipo, int saldo, const QDateTime &fecha, const QDateTime &vence = {},
             const QDateTime &pago = {}, int postfe = 0, const char *estado = nullptr)
    {
        // One counter serves every type, so NUMERO and the MOV_ID built from it, such as FC-1,
        // stay unique within a test.
        ++n_;
        // VALOR and SALDO get the same amount, so each document starts unpaid. Dates that were not
        // given and a missing estado are bound as typed nulls, which keeps them apart from an
        // empty text or a real date.
        db.prepare(u"INSERT INTO CXC_ENC(MOV_ID, CXC_TRANSACCION, NUMERO, CLIENTE, FECHA, VENCE, FECHA_PAGO, TIPO, "
                   "VALOR, SALDO, POSTFE_VAL, ESTADO) VALUES(?, ?, ?, '001', ?, ?, ?, ?, ?, ?, ?, ?)"_s)
            .add(QString(QString::fromLatin1(type) + u'-' + QString::number(n_)))
            .add(QString::fromLatin1(type))
            .add(n_)
            .add(fecha)
            .add(vence.isValid() ? QVariant(vence) : QVariant(QMetaType(QMetaType::QDateTime)))
            .add(pago.isValid() ? QVariant(pago) : QVariant(QMetaType(QMetaType::QDateTime)))
            .add(QString::fromLatin1(tipo))
            .add(QVariant::fromValue(Money(saldo)))
            .add(QVariant::fromValue(Money(saldo)))
            .add(QVariant::fromValue(Money(postfe)))
            .add(estado ? QVariant(QString::fromLatin1(estado)) : QVariant(QMetaType(QMetaType::QString)))
            .exec();
    }
    void cheque(int numero, const QDate &fecha, int valor, const char *estado, const char *moneda)
    {
        db.prepare(u"INSERT INTO CXC_CHEQUESPOST_ENC(NUMERO, CLIENTE, NUMERO_CH, FECHA, VALOR, ESTADO, MONEDA) "
                   "VALUES(?, '001', 'CH', ?, ?, ?, ?)"_s)
            .add(numero)
            .add(QDateTime(fecha, {}))
            .add(QVariant::fromValue(Money(valor)))
            .add(QString::fromLatin1(estado))
            .add(QString::fromLatin1(moneda))
            .exec();
    }
    // Wednesday 4 to Sunday 22 March 2026: three weeks (from Monday 2 March).
    void marchDocuments()
    {
        const QDateTime march1({2026, 3, 1}, {});
        // Due on the 20th, in week 3, but with a pago on the 5th it is projected in week 1, for
        // 100 - 30 = 70 once the postdated part is taken off.
        doc("FC", "C", 100, march1, QDateTime({2026, 3, 20}, {}), QDateTime({2026, 3, 5}, {}), 30);  // pago wins
        doc("FC", "C", 50, march1, QDateTime({2026, 3, 10}, {}));
        doc("FC", "C", 40, march1, QDateTime({2026, 3, 10}, {}), {}, 40);       // wholly earmarked
        doc("FC", "C", 20, march1, QDateTime({2026, 3, 3}, {}));                // due before the range
        doc("FC", "C", 500, march1, QDateTime({2026, 3, 10}, {}), {}, 0, "A");  // voided
        doc("FD", "C", 700, march1, QDateTime({2026, 3, 10}, {}));              // other currency
        doc("RC", "A", 80, QDateTime({2026, 3, 22}, {23, 59}));
        doc("RC", "A", 900, QDateTime({2026, 3, 22}, {23, 59, 30}));  // after 23:59 of the last day
        doc("NC", "A", 10, QDateTime({2026, 3, 16}, {}));             // a credit note is no receipt
        // Only this cheque counts, with 30 in week 1. The next has another estado and the third
        // another currency, though all three share the same date.
        cheque(1, {2026, 3, 6}, 30, "P", "Q");
        cheque(2, {2026, 3, 6}, 99, "A", "Q");
        cheque(3, {2026, 3, 6}, 77, "P", "USDOL");
    }
    int n_ = 0;
};

// Writes each week as one line of text, so that a failure shows whole rows. Types A and B return
// different columns; the optional ones are added only when present, giving six cells for A and
// nine for B. Dates shrink to the day, money has two decimals and the margins four.
QStringList table(const reports::RowSet &rows)
{
    QStringList out;
    for (int r = 0; r < rows.rowCount(); ++r) {
        QStringList cells{rows.value(r, u"SEMANA"_s).toString(), rows.value(r, u"MINI"_s).toDate().toString(u"dd"_s),
                          rows.value(r, u"MAXI"_s).toDate().toString(u"dd"_s)};
        for (const QString &c : {u"COBROS"_s, u"CHEQUES"_s, u"TOTAL"_s, u"RECIBOS"_s})
            if (rows.hasColumn(c)) cells << QString::number(rows.value(r, c).value<Money>().toDouble(), 'f', 2);
        for (const QString &c : {u"MARGEN"_s, u"TMARGEN"_s})
            if (rows.hasColumn(c)) cells << QString::number(rows.value(r, c).toDouble(), 'f', 4);
        out << cells.join(u'|');
    }
    return out;
}

TEST_F(Projection, WeeksCountPasswordsChequesAndReceiptsOfTheCurrency)
{
    marchDocuments();
    // The first week is cut short at Wednesday the 4th and the others run from Monday to Sunday.
    // Week 1 has 70 + 30 = 100 and week 2 just the charge of 50, while week 3 still gets a row
    // although nothing is projected in it.
    EXPECT_EQ(table(rr::kavGetProyeccion(db, {2026, 3, 4}, {2026, 3, 22}, u"Q"_s, u"A"_s)),
              (QStringList{u"1|04|08|70.00|30.00|100.00"_s, u"2|09|15|50.00|0.00|50.00"_s,
                           u"3|16|22|0.00|0.00|0.00"_s}));
    // Type B: week 3 collects 80.00 against nothing projected (margin 0, not a division by zero).
    EXPECT_EQ(table(rr::kavGetProyeccion(db, {2026, 3, 4}, {2026, 3, 22}, u"Q    "_s, u"B"_s)),
              (QStringList{u"1|04|08|70.00|30.00|100.00|0.00|0.0000|0.5333"_s,
                           u"2|09|15|50.00|0.00|50.00|0.00|0.0000|0.5333"_s,
                           u"3|16|22|0.00|0.00|0.00|80.00|0.0000|0.5333"_s}));
    // A range of one day still makes one week. The dollar charge is due on the 10th and the dollar
    // cheque is dated the 6th, so every figure is zero, and the overall margin is 0 rather than a
    // division by zero.
    EXPECT_EQ(table(rr::kavGetProyeccion(db, {2026, 3, 4}, {2026, 3, 4}, u"USDOL"_s, u"B"_s)),
              QStringList{u"1|04|04|0.00|0.00|0.00|0.00|0.0000|0.0000"_s});
    // A first day after the last gives no rows at all, not one row of zeros.
    EXPECT_TRUE(rr::kavGetProyeccion(db, {2026, 3, 22}, {2026, 3, 4}, u"Q"_s, u"B"_s).isEmpty());
}

TEST_F(Projection, OverallMarginFormatsTheFirstRowsFraction)
{
    // The margin is stored as a fraction and shown as a percentage with two decimals: 0.8512
    // becomes 85.12%, and 12.3456 also gains a thousands separator.
    const std::pair<double, const char *> cases[] = {{0.8512, "85.12%"},
                                                     {12.3456, "1,234.56%"},
                                                     {1, "100.00%"},
                                                     {-0.05, "-5.00%"}};
    for (const auto &[tmargen, text] : cases) {
        reports::RowSet rows(QStringList{u"SEMANA"_s, u"TMARGEN"_s});
        rows.addRow({1, tmargen});
        // The second row holds another value, so a result taken from the last row, or from a sum
        // or average that involved both, could not pass every case.
        rows.addRow({2, 0.0});
        EXPECT_EQ(rr::OverallMargin(*reports::flatData(rows)), QString::fromLatin1(text)) << tmargen;
    }
    // With no first row to read, the text falls back to 0.00%.
    EXPECT_EQ(rr::OverallMargin(*reports::flatData(reports::RowSet(QStringList{u"TMARGEN"_s}))), u"0.00%"_s);
}

TEST_F(Projection, WindowPrintsTypeAThenTypeBInOneVisit)
{
    marchDocuments();
    // Both date boxes start on the current day, so the clock is fixed before the window is
    // created.
    Clock::freeze(QDateTime({2026, 12, 10}, {9, 0}));
    auto &w = test::openRegistered<rr::frmCXC_ProyeccionRe>("frmCXC_ProyeccionRe");
    EXPECT_EQ(w.mDel->date(), QDate(2026, 12, 10));
    EXPECT_EQ(w.mAl->date(), QDate(2026, 12, 10));
    EXPECT_EQ(w.tTipo->currentText(), u"A - Proyeccion"_s);
    // The code is padded to five characters in front of the dash, and the report's title repeats
    // the entry with its blanks.
    EXPECT_EQ(w.tMoneda->currentText(), u"Q    -Quetzal"_s);
    w.mDel->setDate({2026, 3, 4});
    w.mAl->setDate({2026, 3, 22});

    w.btImprimir->click();
    QPointer<rr::ReceivableReport> a = w.report();
    ASSERT_TRUE(qobject_cast<rr::drCXC_ProyeccionRe *>(a.data()));
    EXPECT_FALSE(w.isEnabled());
    EXPECT_EQ(a->Controls(u"lTitulo"_s).caption, u"DEL: "_s + fmt::ShortDateText({2026, 3, 4}) + u"  AL: "_s
                                                     + fmt::ShortDateText({2026, 3, 22})
                                                     + u"  MONEDA: Q    -Quetzal"_s);
    const QStringList t = test::printedLines(a);
    // 150.00 is the sum of the weekly totals, 100 + 50 + 0. The texts are read as UTF-8 because of
    // the Ñ, which a Latin-1 conversion would turn into two wrong characters.
    for (const char *s : {"DISTRIBUIDORA TRALVIO", "REPORTE DE PROYECCION DE COBROS", "SEMANA", "CONTRASEÑAS",
                          "CHEQUES/P", "TOTAL", "04-Mar-2026", "08-Mar-2026", "70.00", "150.00", "ana"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.join(u'|').toStdString();
    // The collected column belongs to type B and must not appear on this layout.
    EXPECT_FALSE(t.contains(u"COBRADO"_s));
    a->preview()->close();
    // Delivers the pending delete of the first report, after which the window is enabled again and
    // can print the second type without being reopened.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isEnabled());

    w.tTipo->setCurrentIndex(1);
    w.btImprimir->click();
    QPointer<rr::ReceivableReport> b = w.report();
    ASSERT_TRUE(qobject_cast<rr::drCXC_ProyeccionDe *>(b.data()));
    // The overall margin is 80 collected against 150 projected, 0.5333, shown as 53.33%.
    EXPECT_EQ(b->Controls(u"fMargen"_s).caption, u"53.33%"_s);
    const QString pdf = QDir(tdb->folder()).filePath(u"proyeccion.pdf"_s);
    // The second report is checked through a saved PDF, so the text is read from what is really
    // written to the file. The test needs the pdftotext program on the path; if it cannot start,
    // the wait below fails and ends the test.
    ASSERT_TRUE(b->preview()->savePdf(pdf));
    QProcess p;
    // The -layout option keeps the cells of a printed row on one line of text, which the row
    // patterns below depend on; they accept any number of blanks between columns.
    p.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    ASSERT_TRUE(p.waitForFinished(tv::test::kProgramWaitMs));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains(u"REPORTE DE PROYECCION Y CUMPLIMIENTO DE COBROS"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(u"PROYECTADO +COBRADO +MARGEN \\(%\\)"_s))) << text.toStdString();
    // Week 3 collects 80.00 with nothing projected, so its own margin prints as 0.00% while the
    // total line still counts the money.
    EXPECT_TRUE(
        text.contains(QRegularExpression(u"3 +16-Mar-2026 +22-Mar-2026 +0\\.00 +0\\.00 +0\\.00 +80\\.00 +0\\.00%"_s)))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(u"150\\.00 +80\\.00 +53\\.33%"_s))) << text.toStdString();
    b->preview()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A range without weeks: type B shows the layout with the margin 0.00%.
    w.mDel->setDate({2026, 3, 22});
    w.mAl->setDate({2026, 3, 4});
    w.btImprimir->click();
    // An empty projection does not block printing: the report is created all the same and its
    // margin caption takes the fallback for no rows.
    ASSERT_TRUE(w.report());
    EXPECT_EQ(w.report()->Controls(u"fMargen"_s).caption, u"0.00%"_s);
}

TEST_F(Projection, LayoutsPlaceTheirColumns)
{
    reports::Layout a = rr::ProyeccionReLayout(), b = rr::ProyeccionDeLayout();
    EXPECT_EQ(a.name, u"drCXC_ProyeccionRe"_s);
    EXPECT_EQ(b.name, u"drCXC_ProyeccionDe"_s);
    EXPECT_EQ(a.title, u"Reporte de Proyeccion de Cobros"_s);
    EXPECT_EQ(b.title, a.title);
    // Both layouts must share the positions of their common columns; only the columns added by
    // type B are checked apart.
    for (reports::Layout *l : {&a, &b}) {
        EXPECT_EQ(l->margins.left, 150);
        EXPECT_EQ(l->margins.top, 300);
        // findControl() gives null for an unknown name, as the check on tRecibos below shows, so
        // renaming one of these controls would crash the test instead of failing it.
        EXPECT_EQ(l->findControl(u"tCobros"_s)->rect.left, 3456);
        EXPECT_EQ(l->findControl(u"tTotal"_s)->rect.left, 5760);
    }
    EXPECT_EQ(a.findControl(u"tRecibos"_s), nullptr);
    // The added columns continue the row at even steps of 1152: tTotal at 5760, tRecibos at 6912
    // and tMargen at 8064.
    EXPECT_EQ(b.findControl(u"tRecibos"_s)->rect.left, 6912);
    EXPECT_EQ(b.findControl(u"tMargen"_s)->rect.left, 8064);
    // The percent format turns the weekly fraction into a percentage when it is printed, so the
    // rows must keep supplying fractions and not values already multiplied by 100.
    EXPECT_EQ(b.findControl(u"tMargen"_s)->format, u"0.00%"_s);
}

}  // namespace
