// The purchase-order reports (filters, shapes, headings and sums, the preview
// life cycle), the proration layout and the requisition list.
#include "core/mainmenu.h"
#include "core/reportenv.h"
#include "core/windowregistry.h"
#include "core/workcontext.h"
#include "platform/reports/preview.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/messages.h"
#include "purchasing/reports/detcompras.h"
#include "purchasing/reports/drprorra.h"
#include "purchasing/reports/ordenes.h"
#include "purchasing/reports/register.h"
#include "purchasing/reports/requisiciones.h"
#include "search/frmbusquedas.h"
#include "tests/support/reportwindows.h"
#include "tests/support/widgets.h"
#include "tests/support/worktest.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTreeWidget>

using namespace tv;
using namespace Qt::StringLiterals;
using core::ctx;

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the global
// namespace where QString is declared. With it, a failed comparison prints readable quoted text.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// The six orders sit on and around 16 March 2026, so that a wrong state, type or date filter lets
// in or loses a recognisable order number. The tests don't set the dates of the windows; they
// expect them to open on that day.
class PurchaseReports : public test::ReportWindowTest {
protected:
    void SetUp() override
    {
        ReportWindowTest::SetUp();
        ctx().AgencyName = u"AGENCIA CENTRAL"_s;
        exec("INSERT INTO PROVEEDORES(CODIGO, NOMBRE) VALUES('P1', 'ACME LOCAL')");
        exec("INSERT INTO PROVEEDORES(CODIGO, NOMBRE) VALUES('P2', 'IMPORTADORA')");
        // The factors differ so that the detail report's weight column can be told from the plain
        // quantity: 3 pieces of A1 at factor 2 give 6.00.
        exec("INSERT INTO ARTICULOS(CODIGO, DESCRIPCION, FACTOR) VALUES('A1', 'TORNILLO', 2)");
        exec("INSERT INTO ARTICULOS(CODIGO, DESCRIPCION, FACTOR) VALUES('A2', 'TUERCA', 1)");
        // number, OC, date, state, type, supplier, price terms
        order(1, "L-100", "2026-03-16 00:00:00", "OC", "L", "P1", "CIF");
        // Half a minute before midnight, so a range ending on the 16th must cover the whole day,
        // not stop at 00:00. The null price terms are what the order report prints as "N/A".
        order(2, "E-200", "2026-03-16 23:59:30", "HC", "E", "P2", nullptr);
        order(3, "L-300", "2026-03-16 12:00:00", "AN", "L", "P1", "CIF");
        order(4, "X-400", "2026-03-16 12:00:00", "OC", "L", "P1", "CIF");  // type by TIPO only
        order(5, "L-500", "2026-03-17 00:00:00", "OC", "L", "P1", "CIF");  // the next day
        order(6, "L-600", "2026-03-15 23:59:59", "OC", "L", "P1", "CIF");  // the day before
        line(1, "A1", "3", "10.50");
        line(1, "A2", "2", "5");
        // If this line were counted, order 1 would total 41.50 + 81.00 = 122.50, so a wrong join
        // shows in the sums as well as in the texts.
        line(1, "ZZ", "9", "9");  // an article not in the catalogue
        line(2, "A1", "1", "100");
        line(3, "A1", "5", "1");
        line(4, "A1", "1", "7");
        // The large prices here and on order 6 make any leak from a neighbouring day plain in the
        // totals.
        line(5, "A1", "1", "1000");
        line(6, "A1", "1", "2000");
        purchasing::RegisterPurchaseReportWindows();
    }
    // The values are bound by position, so the calls to add must keep the order of the column
    // list. `when` has to carry seconds, since a text that does not match the format gives an
    // invalid date. A null `terms` is stored as NULL.
    void order(int n, const char *oc, const char *when, const char *state, const char *type, const char *supplier,
               const char *terms)
    {
        db.prepare(u"INSERT INTO COT_ENC(NUMERO, OC, FECHA_OC, ESTADO, TIPO, PROVEEDOR, MONEDA, TIPO_PRECIO, "
                   "USUARIO) VALUES(?, ?, ?, ?, ?, ?, 'GTQ', ?, 'pedro')"_s)
            .add(n)
            .add(QString::fromLatin1(oc))
            .add(QDateTime::fromString(QString::fromLatin1(when), u"yyyy-MM-dd hh:mm:ss"_s))
            .add(QString::fromLatin1(state))
            .add(QString::fromLatin1(type))
            .add(QString::fromLatin1(supplier))
            .add(terms ? QVariant(QString::fromLatin1(terms)) : QVariant())
            .exec();
    }
    // Quantity and price come as decimal texts and are turned into Money before binding.
    void line(int n, const char *code, const char *qty, const char *price)
    {
        db.prepare(u"INSERT INTO COT_DET(NUMERO, CODIGO, CANTIDAD, PRECIO) VALUES(?, ?, ?, ?)"_s)
            .add(n)
            .add(QString::fromLatin1(code))
            .add(QVariant::fromValue(Money::fromDouble(QString::fromLatin1(qty).toDouble())))
            .add(QVariant::fromValue(Money::fromDouble(QString::fromLatin1(price).toDouble())))
            .exec();
    }
    template <class W>
    static W &open(const char *name)
    {
        return test::openRegistered<W>(name);
    }
    // Keeps the order of the rows, so comparing the result checks the sorting together with the
    // filter.
    static QStringList ordersOf(const reports::DataSet &d)
    {
        QStringList oc;
        for (int i = 0; i < d.rows.rowCount(); ++i) oc << d.rows.value(i, u"OC"_s).toString();
        return oc;
    }
};

TEST_F(PurchaseReports, OrderReportFiltersByStateListAndFirstLetterOfTheOrder)
{
    struct Case {
        QStringList states, types, expected;
    };
    // In the first case order 3 falls out by its state, order 4 by its first letter, and orders 5
    // and 6 by their dates, which leaves L-100 and E-200. The last case is empty because the only
    // AN order, L-300, begins with L.
    const Case cases[] = {
        {{"OC", "HC"}, {"L", "E"}, {"L-100", "E-200"}},
        {{"OC", "AN", "HC"}, {"L"}, {"L-100", "L-300"}},  // X-400 has type L but its number starts with X
        {{"HC"}, {"E"}, {"E-200"}},
        {{"AN"}, {"E"}, {}},
    };
    for (const Case &c : cases) {
        // Both ends are the same day, so the range must take in order 1 at 00:00:00 and order 2 at
        // 23:59:30.
        purchasing::OrderFilter f{QDate(2026, 3, 16), QDate(2026, 3, 16), u"P1"_s, u"P2"_s, c.states, c.types};
        // The shape has to be set before the run under the same name; each pass replaces the one
        // of the case before.
        core::DEMain().setShape(u"COT_ENC"_s, purchasing::PurchaseOrdersShape(f));
        const auto rows = core::DEMain().run(u"COT_ENC"_s);
        EXPECT_EQ(ordersOf(*rows), c.expected) << c.states.join(u',').toStdString() << c.types.join(u',').toStdString();
    }
}

TEST_F(PurchaseReports, OrderReportWindowChecksItsBoxesAndPrintsTheOrdersInLandscape)
{
    auto &w = open<purchasing::frComprasOrdenes>("frComprasOrdenes");
    // Nothing has been typed yet: the range opens on the lowest and the highest supplier code.
    EXPECT_EQ(w.pInicial->text(), u"P1"_s);
    EXPECT_EQ(w.pFinal->text(), u"P2"_s);
    EXPECT_EQ(w.nInicial->text(), u"ACME LOCAL"_s);
    EXPECT_EQ(w.nFinal->text(), u"IMPORTADORA"_s);
    EXPECT_EQ(w.mDel->date(), QDate(2026, 3, 16));
    for (QCheckBox *b : w.chkEstado) EXPECT_TRUE(b->isChecked());
    for (QCheckBox *b : w.chkTipo) EXPECT_TRUE(b->isChecked());

    // A code that does not exist empties the name and stays in the range.
    w.pFinal->setText(u"P9"_s);
    // QLineEdit::setText does not emit editingFinished, so the test calls the lookup itself. P9
    // stays in the box, and the range P1 to P9 still covers P2, which is why E-200 prints further
    // down.
    w.LookUpName(w.pFinal, w.nFinal);
    EXPECT_EQ(w.nFinal->text(), QString());

    // The state check comes before the type check.
    for (QCheckBox *b : w.chkEstado) b->setChecked(false);
    for (QCheckBox *b : w.chkTipo) b->setChecked(false);
    // With both groups empty only the state message may appear. The second click, with one state
    // ticked, gets past that check and reaches the type message, so two clicks leave exactly two
    // messages.
    w.btImprimir->click();
    w.chkEstado[0]->setChecked(true);
    w.btImprimir->click();
    EXPECT_EQ(ui::Messages::texts(),
              (QStringList{u"DEBE SELECCIONAR AL MENOS UN ESTADO"_s, u"DEBE SELECCIONAR AL MENOS UN TIPO"_s}));
    EXPECT_EQ(ui::Messages::shown().value(0).title, u"REPORTES"_s);
    // A refused print must not leave a report behind.
    EXPECT_EQ(w.report(), nullptr);

    // The state boxes not ticked here keep out L-300, whose state is AN.
    w.chkEstado[2]->setChecked(true);  // "Aprobada" and "En Historial"
    for (QCheckBox *b : w.chkTipo) b->setChecked(true);
    w.btImprimir->click();
    ASSERT_NE(w.report(), nullptr);
    // QPointer turns null when the report is destroyed, which lets the end of the test see the
    // deletion without touching a dead object.
    QPointer<purchasing::drComprasOrdenes> r = w.report();
    // The window stays disabled for as long as the preview is open.
    EXPECT_FALSE(w.isEnabled());
    EXPECT_EQ(r->layout().orientation, QPageLayout::Landscape);
    EXPECT_EQ(r->preview()->windowTitle(), u"Reporte de Ordenes de Compra"_s);
    // Looking up a text in this list matches a whole printed entry, so "3.00" must stand in a
    // field of its own and is not found inside "13.00". The sums follow from the lines: 3 x 10.50
    // = 31.50 and 2 x 5 = 10.00 make 41.50 for L-100, and E-200 adds 1 x 100 for a grand total of
    // 141.50.
    const QStringList t = test::printedLines(r);
    for (const char *s :
         {"AGENCIA CENTRAL", "L-100", "16-Mar-2026", "APROBADA", "ACME LOCAL", "CIF", "N/A", "pedro", "TORNILLO",
          "3.00", "10.50", "31.50", "TUERCA", "10.00", "41.50", "E-200", "100.00", "GRAN TOTAL:", "141.50"})
        EXPECT_TRUE(t.contains(QString::fromLatin1(s))) << s << "\n" << t.join(u'|').toStdString();
    // The state wider than its column prints cut with the mark, never over
    // the user beside it.
    EXPECT_EQ(t.filter(QRegularExpression(u"^HISTORIAL PRE.*\u2026$"_s)).size(), 1) << t.join(u'|').toStdString();
    EXPECT_TRUE(t.filter(u"ORDENES DE COMPRA    DEL: "_s).size() == 1) << t.join(u'|').toStdString();
    for (const char *s : {"L-300", "X-400", "L-500", "L-600", "DENEGADA"})
        EXPECT_FALSE(t.contains(QString::fromLatin1(s))) << s;
    // The entries are joined here so that the code would be found even as part of a longer text.
    EXPECT_FALSE(t.join(u'|').contains(u"ZZ"_s)) << "a line of an unknown article";
    // indexOf gives -1 for a text that is absent, so this comparison relies on the presence checks
    // above.
    EXPECT_LT(t.indexOf(u"L-100"_s), t.indexOf(u"E-200"_s));  // by supplier, then number

    r->preview()->close();
    // Objects given to deleteLater die only when their event is delivered, and no event loop is
    // running here. Without this call the pointer could still be set on the next line.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(r.isNull());
    EXPECT_TRUE(w.isEnabled());
    // Closing the preview must also release the data set, which is shared under its name.
    EXPECT_FALSE(core::DEMain().isOpen(u"COT_ENC"_s));
}

TEST_F(PurchaseReports, DetailReportGroupsSuppliersAndArticlesByTypeColumnAndReplacesAnOpenPreview)
{
    auto &w = open<purchasing::frmCompras_Det>("frmCompras_Det");
    EXPECT_EQ(w.pInicial->text(), u"P1"_s);
    EXPECT_EQ(w.pFinal->text(), u"P2"_s);
    EXPECT_EQ(w.cTipo->currentText(), u"L - Local"_s);

    w.btImprimir->click();
    QPointer<purchasing::drCom_DetCompras> first = w.report();
    ASSERT_NE(first, nullptr);
    // Unlike the order report, this window stays enabled while its preview is open; that is what
    // makes a second "Imprimir" possible.
    EXPECT_TRUE(w.isEnabled());
    const QStringList t = test::printedLines(first);
    // P1's two articles by name; TORNILLO's lines of orders 1 and 4 (type by
    // TIPO), with the weight per unit (factor 2) and the sums.
    for (const char *s :
         {"DISTRIBUIDORA TRALVIO", "Detalle de Ordenes de Compra", "DEL: 16 DE MARZO DE 2026   AL: 16 DE MARZO DE 2026",
          "DEL PROVEEDOR: P1    AL PROVEEDOR: P2", "ACME LOCAL", "TORNILLO", "L-100", "X-400", "PESO/UNI", "6.00",
          "31.50", "7.00", "38.50", "TUERCA", "10.00", "48.50", "GRAN TOTAL", "ana"})
        EXPECT_TRUE(t.contains(QString::fromLatin1(s))) << s << "\n" << t.join(u'|').toStdString();
    // L-300 is missing because of its state and E-200 because of its type, while X-400 prints,
    // since this report goes by the TIPO column. TORNILLO therefore sums 31.50 + 7.00 = 38.50, and
    // TUERCA's 10.00 brings the supplier to 48.50.
    for (const char *s : {"L-300", "E-200", "IMPORTADORA", "L-500", "L-600"})
        EXPECT_FALSE(t.contains(QString::fromLatin1(s))) << s;
    EXPECT_FALSE(t.join(u'|').contains(u"ZZ"_s));
    EXPECT_LT(t.indexOf(u"TORNILLO"_s), t.indexOf(u"TUERCA"_s));
    EXPECT_EQ(t.count(u"ACME LOCAL"_s), 2) << "the supplier's heading and its total line";
    EXPECT_LT(t.indexOf(u"L-100"_s), t.indexOf(u"X-400"_s));

    // A second "Imprimir" closes the preview still open and shows the new run.
    w.cTipo->setCurrentIndex(1);
    w.btImprimir->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    ASSERT_NE(w.report(), nullptr);
    const QStringList e = test::printedLines(w.report());
    EXPECT_TRUE(e.contains(u"E-200"_s));
    EXPECT_FALSE(e.contains(u"L-100"_s));
    // Both runs use the name COMPRAS, so the end of the first preview must not close the data set
    // that the second one has opened.
    EXPECT_TRUE(core::DEMain().isOpen(u"COMPRAS"_s));
    w.report()->preview()->close();
    // Checked without delivering deferred deletes: the data set has to close together with the
    // preview, not when the report object is destroyed later.
    EXPECT_FALSE(core::DEMain().isOpen(u"COMPRAS"_s));
}

TEST_F(PurchaseReports, SupplierSearchFromTheFinalBoxLeavesTheFirstBox)
{
    auto &w = open<purchasing::frmCompras_Det>("frmCompras_Det");
    // The first box holds P2 beforehand, so a pick of P1 that landed in the wrong box would show.
    w.pInicial->setText(u"P2"_s);
    w.pFinal->setFocus();
    test::pressKey(w.pFinal, Qt::Key_F1);
    auto *s = search::frmBusquedas::instance();
    ASSERT_TRUE(s->isVisible());
    // Each window asks for its own kind of search; the order report below uses another number.
    EXPECT_EQ(ctx().SearchKind, 65);
    EXPECT_FALSE(w.isEnabled());
    s->cConsulta->setText(u"ACME"_s);
    s->search();
    s->pick();
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(w.pFinal->text(), u"P1"_s);
    EXPECT_EQ(w.pInicial->text(), u"P2"_s);

    // The order report's search writes the name as well.
    auto &o = open<purchasing::frComprasOrdenes>("frComprasOrdenes");
    o.pInicial->setFocus();
    // The same search window instance now serves another caller, so the pick must go to the box
    // that opened it last.
    test::pressKey(o.pInicial, Qt::Key_F1);
    EXPECT_EQ(ctx().SearchKind, 71);
    s->cConsulta->setText(u"IMPORT"_s);
    s->search();
    s->pick();
    EXPECT_EQ(o.pInicial->text(), u"P2"_s);
    EXPECT_EQ(o.nInicial->text(), u"IMPORTADORA"_s);
}

TEST_F(PurchaseReports, OrderReportSavedAsPdfReadsBack)
{
    auto &w = open<purchasing::frComprasOrdenes>("frComprasOrdenes");
    w.btImprimir->click();
    ASSERT_NE(w.report(), nullptr);
    const QString pdf = QDir(tdb->folder()).filePath(u"ordenes.pdf"_s);
    ASSERT_TRUE(w.report()->preview()->savePdf(pdf));
    QProcess p;
    // Needs the pdftotext program on the path. "-layout" keeps the columns of a row on one line,
    // which the pattern below relies on, and the final "-" sends the text to standard output.
    p.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    // Also false when the program could not be started, so the test stops here and does not go on
    // to search an empty text.
    ASSERT_TRUE(p.waitForFinished(tv::test::kProgramWaitMs));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains(u"GRAN TOTAL:"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(u"3\\.00 +A1 +TORNILLO +10\\.50 +31\\.50"_s))) << text.toStdString();
}

TEST_F(PurchaseReports, ProrationLayoutShowsItsFixedTextsWithoutData)
{
    // No data set is opened first: the layout must show with its fixed texts alone. The report is
    // not touched again after Unload.
    auto *r = new purchasing::drProrra;
    r->Show();
    const QStringList t = test::printedLines(r);
    EXPECT_EQ(r->preview()->windowTitle(), u"Prorrateo de Importaciones"_s);
    for (const char *s : {"Prorrateo de Imporaciones", "Cantidad", "Nuevo PC", "TOTALES:", "Pagina # 1 - 1"})
        EXPECT_TRUE(t.contains(QString::fromLatin1(s))) << s << "\n" << t.join(u'|').toStdString();
    r->Unload();
}

TEST_F(PurchaseReports, MenuOpensBothReportWindowsAndTheirCloseShowsTheMenu)
{
    // Each pair is a menu entry and the registered name of the window it must open.
    test::ExpectMenuOpens({{"rptCompras(1)", "frComprasOrdenes"}, {"rptCompras(2)", "frmCompras_Det"}});
}

// Builds on the purchase fixture for its database and its window registration; the orders stored
// there play no part in the list.
class Requisitions : public PurchaseReports {
protected:
    // `when` goes without seconds here, unlike in order(). A null client or delivery date is
    // stored as NULL, which the list shows as "N/A".
    void req(int n, const char *when, const char *user, const char *client, const char *delivery)
    {
        db.prepare(u"INSERT INTO REQ_ENC(NUMERO, FECHA, USUARIO, ESTADO, CLIENTE, FECHA_ENTREGA) "
                   "VALUES(?, ?, ?, 'P', ?, ?)"_s)
            .add(n)
            .add(QDateTime::fromString(QString::fromLatin1(when), u"yyyy-MM-dd hh:mm"_s))
            .add(QString::fromLatin1(user))
            .add(client ? QVariant(QString::fromLatin1(client)) : QVariant())
            .add(delivery ? QVariant(QDate::fromString(QString::fromLatin1(delivery), u"yyyy-MM-dd"_s)) : QVariant())
            .exec();
    }
    // Reads the shown texts from top to bottom, so a comparison checks the row order too.
    static QStringList column(const QTreeWidget *l, int c)
    {
        QStringList out;
        for (int i = 0; i < l->topLevelItemCount(); ++i) out << l->topLevelItem(i)->text(c);
        return out;
    }
};

TEST_F(Requisitions, TheMonthsRequisitionsInNumberOrderSortedByShownTexts)
{
    // Stored out of number order, so the list has to sort by itself. The last evening of March
    // belongs to the month, while midnight of 1 April does not.
    req(4, "2026-03-31 23:30", "PEDRO", "B01", "2026-04-02");
    req(2, "2026-03-05 08:00", "Ana", nullptr, nullptr);
    req(3, "2026-03-10 08:00", "luis", "B02", "2026-02-20");
    req(5, "2026-04-01 00:00", "ana", "B01", nullptr);  // next month
    req(1, "2026-02-28 23:59", "ana", "B01", nullptr);  // last month
    auto &w = open<purchasing::frmTraslados_Req>("frmTraslados_Req");
    EXPECT_EQ(column(w.lvData, 0), (QStringList{u"2"_s, u"3"_s, u"4"_s}));
    EXPECT_EQ(column(w.lvData, 1), (QStringList{u"05-Mar-2026"_s, u"10-Mar-2026"_s, u"31-Mar-2026"_s}));
    // The users were stored as "Ana", "luis" and "PEDRO"; the list shows them in lower case.
    EXPECT_EQ(column(w.lvData, 2), (QStringList{u"ana"_s, u"luis"_s, u"pedro"_s}));
    EXPECT_EQ(column(w.lvData, 4), (QStringList{u"N/A"_s, u"B02"_s, u"B01"_s}));
    // The delivery date of 20 February lies outside the month, yet the row stays: the month is
    // matched against FECHA alone.
    EXPECT_EQ(column(w.lvData, 5), (QStringList{u"N/A"_s, u"20-Feb-2026"_s, u"02-Abr-2026"_s}));

    // Three clicks on one title: ascending, descending, ascending, on the texts
    // (day number first).
    w.ColumnClick(5);
    // As texts, "02-Abr" comes before "20-Feb" although April is later, and "N/A" goes last
    // because digits sort before letters.
    EXPECT_EQ(column(w.lvData, 5), (QStringList{u"02-Abr-2026"_s, u"20-Feb-2026"_s, u"N/A"_s}));
    w.ColumnClick(5);
    EXPECT_EQ(column(w.lvData, 5), (QStringList{u"N/A"_s, u"20-Feb-2026"_s, u"02-Abr-2026"_s}));
    w.ColumnClick(5);
    EXPECT_EQ(column(w.lvData, 5), (QStringList{u"02-Abr-2026"_s, u"20-Feb-2026"_s, u"N/A"_s}));
    // "NUMERO" restores number order.
    QTest::mouseClick(w.lvData->header()->viewport(), Qt::LeftButton, {},
                      QPoint(w.lvData->header()->sectionViewportPosition(0) + 5, 5));
    // The sort before this click had left the numbers as 4, 3, 2, so this order can only come from
    // the click.
    EXPECT_EQ(column(w.lvData, 0), (QStringList{u"2"_s, u"3"_s, u"4"_s}));

    // Closing shows the menu although no menu item opened the window.
    core::MainMenuWindow().hide();
    w.cSalida->click();
    // The menu was hidden just before, so it can be visible only because the close showed it.
    EXPECT_TRUE(core::MainMenuWindow().isVisible());
}

}  // namespace
