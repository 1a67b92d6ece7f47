// The article movement report: the article lookup (typed, left, or picked in
// the search), the lines listed for a range, the balances before and at the
// end of it, and the window waiting while the stock card is open.
#include "platform/db/clock.h"
#include "platform/reports/headingfit.h"
#include "platform/reports/preview.h"
#include "platform/ui/datepicker.h"
#include "reports/inventory/movart_window.h"
#include "tests/reports/inventory/stock_fixture.h"
#include "tests/support/widgets.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace tv;
using namespace Qt::StringLiterals;
using core::ctx;
using inventory_reports::frmMovArt;

namespace {

// Drives the article movement window from its criteria to the printed page. The fixture supplies
// the types and articles; a test adds movement lines to MOV01B, fills the criteria, clicks
// "Imprimir" and reads the texts of the report back in print order. The lookup ties the window
// together: it fills the description and decides whether "Imprimir" is enabled. The type ZZZ is
// left out of TRANSACCIONES on purpose, for the lines of an unknown type.
class MovArt : public test::StockReportTest {
protected:
    void SetUp() override
    {
        StockReportTest::SetUp();
        exec("INSERT INTO TRANSACCIONES(CODIGO, NOMBRE) VALUES('COM', 'COMPRA LOCAL')");
        exec("INSERT INTO TRANSACCIONES(CODIGO, NOMBRE) VALUES('FAC', 'FACTURA CONTADO')");
        exec("INSERT INTO TRANSACCIONES(CODIGO, NOMBRE) VALUES('AJX', 'AJUSTE SIN TIPO')");
        exec("INSERT INTO ARTICULOS(CODIGO, DESCRIPCION, ACTIVO) VALUES('A1', 'AGUA PURA 600ML', 1)");
        exec("INSERT INTO ARTICULOS(CODIGO, DESCRIPCION, ACTIVO) VALUES('A2', 'GALLETA SALADA', 1)");
        // The doubled quote is SQL escaping; the stored code is A'3, used to check that the lookup
        // copes with an apostrophe.
        exec("INSERT INTO ARTICULOS(CODIGO, DESCRIPCION, ACTIVO) VALUES('A''3', 'COMILLA', 1)");
    }
    // Hides the base class's line, hence the qualified call inside. Passing "MOV02B" as the table
    // puts the movement where this report must not look.
    void line(const char *codigo, const char *tran, int numero, const char *tipo, int cantidad, const QDateTime &fecha,
              const char *table = "MOV01B")
    {
        StockReportTest::line({codigo, tran, numero, tipo, cantidad, fecha, table});
    }
    static QDateTime at(int day, int h = 10, int m = 0, int s = 0) { return {QDate(2026, 3, day), QTime(h, m, s)}; }
    frmMovArt &open() { return test::openRegistered<frmMovArt>("frmMovArt"); }
    // Runs the lookup directly, so the tests of the report do not depend on focus changes. It also
    // sets the state of "Imprimir": an unknown code leaves the button disabled.
    static void criteria(frmMovArt &w, const QString &codigo, int first, int last)
    {
        w.mCodigo->setText(codigo);
        w.BuscarArticulo();
        w.cDel->setDate(QDate(2026, 3, first));
        w.cAl->setDate(QDate(2026, 3, last));
    }
    // The text right after `caption` on the printed lines.
    static QString after(const QStringList &t, const QString &caption)
    {
        // Matches a whole printed text, not a part of one. A caption that is missing or comes last
        // gives an empty string, which fails the comparison instead of reading past the end.
        const auto i = t.indexOf(caption);
        return i >= 0 && i + 1 < t.size() ? t[i + 1] : QString();
    }
};

TEST_F(MovArt, ListsTheRangesLinesWithTheBalancesBeforeAndAfter)
{
    line("A1", "COM", 1, "C", 10, at(1));
    // The last second before the range opens on the 3rd: it belongs to the opening balance, 10 - 3
    // = 7.
    line("A1", "FAC", 2, "A", 3, at(2, 23, 59, 59));
    line("A1", "FAC", 3, "A", 4, at(6));
    // Inserted after the line of the 6th though dated before it, so that the order of the listing
    // has to come from the date.
    line("A1", "COM", 4, "C", 20, at(5));
    line("A1", "AJX", 5, "X", 99, at(7));                // listed 0/0, no balance moved
    line("A1", "ZZZ", 6, "C", 5, at(8));                 // type unknown: counted, not listed
    line("A1", "COM", 7, "C", 100, at(10, 23, 59, 30));  // after 23:59 of the last day
    line("A2", "COM", 8, "C", 70, at(5));
    line("A1", "COM", 9, "C", 60, at(5), "MOV02B");
    auto &w = open();
    criteria(w, u"A1"_s, 3, 10);
    w.btImprimir->click();
    EXPECT_TRUE(ui::Messages::shown().isEmpty());
    // A QPointer turns null when the report is deleted, which is how the end of the test sees that
    // closing it destroyed it.
    QPointer<inventory_reports::drMovProd> r = w.report();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->preview()->windowTitle(), u"Movimientos de Articulos"_s);
    const QStringList t = test::printedLines(r);
    const QString all = t.join(u'|');
    for (const QString &s : {u"CENTRAL"_s, u"REPORTE DE MOVIMIENTOS DEL ARTICULO:"_s, u"AGUA PURA 600ML"_s,
                             u"DE: 03-Mar-2026  AL: 10-Mar-2026"_s, u"Transacción"_s, u"1 - 1"_s})
        EXPECT_TRUE(t.contains(s)) << s.toStdString() << "\n" << all.toStdString();
    // By date: the purchase of the 5th, the invoice of the 6th, the adjustment with 0 in both columns.
    const QStringList listed = {u"05-Mar-2026"_s, u"COMPRA LOCAL"_s,    u"4"_s, u"20.00"_s, u"0.00"_s,
                                u"06-Mar-2026"_s, u"FACTURA CONTADO"_s, u"3"_s, u"0.00"_s,  u"4.00"_s,
                                u"07-Mar-2026"_s, u"AJUSTE SIN TIPO"_s, u"5"_s, u"0.00"_s,  u"0.00"_s};
    const auto first = t.indexOf(u"05-Mar-2026"_s);
    ASSERT_GE(first, 0) << all.toStdString();
    // The fifteen texts are compared as one run, so an extra or misplaced row among them fails
    // too.
    EXPECT_EQ(t.mid(first, listed.size()), listed) << all.toStdString();
    // One text more than the listing is taken, so that a further row would show by its date right
    // after the last expected one.
    for (const QString &s : {u"08-Mar-2026"_s, u"10-Mar-2026"_s, u"100.00"_s, u"60.00"_s, u"70.00"_s})
        EXPECT_FALSE(t.mid(first, listed.size() + 1).contains(s)) << s.toStdString();
    // Opening 10 - 3; the sums of the listed lines; closing 7 + 20 - 4 + 5 (the unknown type counts).
    EXPECT_EQ(after(t, u"SALDO AL 02-Mar-2026"_s), u"7.00"_s) << all.toStdString();
    // The two sums cover the listed lines only: 7 + 20 - 4 is 23, and the 5 of the unlisted ZZZ
    // line brings the closing balance to 28.
    EXPECT_EQ(after(t, u" (+) Mas Entradas:"_s), u"20.00"_s);
    EXPECT_EQ(after(t, u" (-) Menos Salidas:"_s), u"4.00"_s);
    EXPECT_EQ(after(t, u"SALDO AL 10-Mar-2026"_s), u"28.00"_s);
    // The window waits for the stock card.
    EXPECT_FALSE(w.isEnabled());
    // The window is released by the end of the report, and its criteria are still there.
    test::closeReport(r);
    EXPECT_FALSE(r);
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(w.mCodigo->text(), u"A1"_s);
}

TEST_F(MovArt, OneDayFromItsFirstMinuteToItsLastWithNothingBefore)
{
    // The four lines sit on the edges of one day: 00:00 and 23:59:00 are inside, 23:59:30 and the
    // next midnight are outside. The closing balance is therefore 8 - 3 = 5.
    line("A2", "COM", 1, "C", 8, at(5, 0, 0));
    line("A2", "FAC", 2, "A", 3, at(5, 23, 59));
    line("A2", "FAC", 3, "A", 1, at(5, 23, 59, 30));
    line("A2", "FAC", 4, "A", 2, at(6, 0, 0));
    auto &w = open();
    criteria(w, u"A2"_s, 5, 5);
    w.btImprimir->click();
    ASSERT_TRUE(w.report());
    const QStringList t = test::printedLines(w.report());
    // Only the date cells of the two rows count here, since the range heading and the balance
    // caption are longer texts that merely contain the date.
    EXPECT_EQ(t.count(u"05-Mar-2026"_s), 2) << t.join(u'|').toStdString();
    EXPECT_EQ(after(t, u"SALDO AL 04-Mar-2026"_s), u"0.00"_s) << t.join(u'|').toStdString();
    EXPECT_EQ(after(t, u"SALDO AL 05-Mar-2026"_s), u"5.00"_s);
}

TEST_F(MovArt, NoLinesInTheRangeIsReportedAndNothingOpens)
{
    line("A1", "COM", 1, "C", 10, at(1));
    line("A1", "ZZZ", 2, "C", 10, at(4));  // a line whose type is unknown is not listed
    auto &w = open();
    // Three ways to have nothing to list: only an unknown type inside the range, a code of no
    // article, and a first day after the last. All three end in the same message.
    for (const auto &[codigo, first, last] :
         {std::tuple{u"A1"_s, 2, 9}, std::tuple{u"ZZ"_s, 1, 9}, std::tuple{u"A1"_s, 9, 1}}) {
        ui::Messages::clear();
        criteria(w, codigo, first, last);
        // The lookup of "ZZ" disables the button, and click() does nothing on a disabled button,
        // so it is enabled by hand to reach the check made when printing.
        w.btImprimir->setEnabled(true);
        w.btImprimir->click();
        ASSERT_EQ(ui::Messages::shown().size(), 1) << codigo.toStdString();
        EXPECT_EQ(ui::Messages::shown().first().text, u"El Articulo No Tiene Movimientos en ese Año"_s);
        EXPECT_EQ(ui::Messages::shown().first().title, u"Información"_s);
        EXPECT_EQ(ui::Messages::shown().first().icon, ui::Icon::Information);
        EXPECT_EQ(w.report(), nullptr);
        EXPECT_TRUE(w.isEnabled());
    }
}

TEST_F(MovArt, AnEmptyCodeIsAskedForWithTheFocusInIt)
{
    line("A1", "COM", 1, "C", 10, at(1));
    auto &w = open();
    // Blanks count as no code, and are answered with a request for one instead of the message
    // about missing movements.
    criteria(w, u"  "_s, 1, 9);
    w.btImprimir->setEnabled(true);
    // The focus starts on the button, so finding it in the code afterwards proves that the window
    // moved it.
    w.btImprimir->setFocus();
    w.btImprimir->click();
    ASSERT_EQ(ui::Messages::texts(), QStringList{u"Escriba el código del artículo."_s});
    EXPECT_EQ(w.report(), nullptr);
    // This asks for the window's own focus child, which does not need the window to be the active
    // one.
    EXPECT_EQ(w.focusWidget(), w.mCodigo);
}

TEST_F(MovArt, TheLookupFindsTheCodeAsTyped)
{
    auto &w = open();
    EXPECT_EQ(w.windowTitle(), u"Movimiento de Articulos"_s);
    EXPECT_EQ(w.cDel->date(), Clock::today());
    EXPECT_EQ(w.cAl->date(), Clock::today());
    // "Imprimir" is enabled before any lookup, so the disabled states below come from the lookup
    // itself.
    EXPECT_TRUE(w.btImprimir->isEnabled());
    // An apostrophe is an ordinary character of the code: A'3 is found, while A1' is another code
    // and must not fall back to A1.
    for (const auto &[codigo, nombre, enabled] :
         {std::tuple{u"A1"_s, u"AGUA PURA 600ML"_s, true}, std::tuple{u"A'3"_s, u"COMILLA"_s, true},
          std::tuple{u"A1'"_s, u"No Encontrado, Chequear"_s, false},
          std::tuple{QString(), u"No Encontrado, Chequear"_s, false}}) {
        w.mCodigo->setText(codigo);
        w.BuscarArticulo();
        EXPECT_EQ(w.mNombre->text(), nombre) << codigo.toStdString();
        EXPECT_EQ(w.btImprimir->isEnabled(), enabled) << codigo.toStdString();
    }
}

TEST_F(MovArt, LeavingTheCodeOrPickingAnArticleShowsItsDescription)
{
    auto &w = open();
    w.mCodigo->setFocus();
    QTest::keyClicks(w.mCodigo, u"ZZ"_s);
    // Moving the focus away is what triggers the lookup here; nothing calls BuscarArticulo
    // directly.
    w.cDel->setFocus();
    EXPECT_EQ(w.mNombre->text(), u"No Encontrado, Chequear"_s);
    EXPECT_FALSE(w.btImprimir->isEnabled());
    EXPECT_TRUE(search::MissingTargets(&w).isEmpty()) << search::MissingTargets(&w).join(u' ').toStdString();

    // The search: the window waits, the pick fills the code and the description follows.
    w.btBuscar->click();
    // The kind of search is passed through the shared context, not as an argument, so it is
    // checked there.
    EXPECT_EQ(ctx().SearchKind, 28);
    EXPECT_FALSE(w.isEnabled());
    search::frmBusquedas *d = search::frmBusquedas::instance();
    d->cConsulta->setText(u"GALLETA"_s);
    d->search();
    ASSERT_EQ(d->result().rowCount(), 1);
    d->dgConsulta->setCurrentIndex(d->dgConsulta->model()->index(0, 0));
    // Picking the row fills the code and enables the window again; the description is checked only
    // after the focus is back in the code.
    d->pick();
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(w.mCodigo->text(), u"A2"_s);
    // Focus events reach a window only while it is active, so the activation is awaited before the
    // focus is set.
    w.activateWindow();
    ASSERT_TRUE(tv::test::waitActive(&w));
    w.mCodigo->setFocus();
    EXPECT_EQ(w.mNombre->text(), u"GALLETA SALADA"_s);
    EXPECT_TRUE(w.btImprimir->isEnabled());
    // The flag in the shared context has to be down once the pick is taken up, or a later entry
    // into the code could take it for a new one.
    EXPECT_FALSE(ctx().SearchReturnedFlag);
}

// Enter on a code of no article (or none at all) says so in the description
// and keeps the clerk in the code, its text selected; the right code and
// Enter enable "Imprimir" and move on to it.
TEST_F(MovArt, EnterOnAnUnknownCodeKeepsTheFocusInTheCodeWithItsTextSelected)
{
    auto &w = open();
    for (const QString &typed : {u"ZZ"_s, QString()}) {
        w.mCodigo->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(w.mCodigo, typed);
        QTest::keyClick(w.mCodigo, Qt::Key_Return);
        EXPECT_EQ(w.mNombre->text(), u"No Encontrado, Chequear"_s) << typed.toStdString();
        EXPECT_FALSE(w.btImprimir->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), w.mCodigo) << typed.toStdString();
        EXPECT_EQ(w.mCodigo->selectedText(), w.mCodigo->text());
    }
    // The old text is selected so that "A1" replaces it; otherwise the keys would add to "ZZ".
    w.mCodigo->setText(u"ZZ"_s);
    w.mCodigo->selectAll();
    QTest::keyClicks(w.mCodigo, u"A1"_s);
    QTest::keyClick(w.mCodigo, Qt::Key_Return);
    EXPECT_EQ(w.mCodigo->text(), u"A1"_s);
    EXPECT_EQ(w.mNombre->text(), u"AGUA PURA 600ML"_s);
    EXPECT_TRUE(w.btImprimir->isEnabled());
    // A disabled button cannot take the focus, so the lookup has to enable "Imprimir" before Enter
    // moves on.
    EXPECT_EQ(QApplication::focusWidget(), w.btImprimir);
}

TEST_F(MovArt, TheMenuOpensTheWindowAndItsHeadingsFit)
{
    // The menu entry has to lead to the same registered name that open() uses.
    test::ExpectMenuOpens({{"mnReportes(1)", "frmMovArt"}});
    EXPECT_TRUE(reports::HeadingsCut(inventory_reports::MovProdLayout()).isEmpty())
        << reports::HeadingsCut(inventory_reports::MovProdLayout()).join(u", "_s).toStdString();
}

}  // namespace
