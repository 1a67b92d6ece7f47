// The year-end count: generating a year's tables, the count entry with its
// keys and the adjustment into the stock table, and the two count reports.
#include "catalogs/articles/conart.h"
#include "closing/count/fisico_window.h"
#include "closing/count/menufisico_window.h"
#include "platform/db/dialect.h"
#include "platform/reports/headingfit.h"
#include "platform/reports/preview.h"
#include "tests/closing/count/fixture.h"
#include "tests/support/reportwindows.h"
#include "tests/support/widgets.h"

#include <QDir>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <atomic>
#include <thread>

using namespace tv;
using namespace Qt::StringLiterals;
using namespace tv::test;
using namespace tv::closing;
using ui::Messages;

namespace {
// The refusal for an answer that is cancelled or falls outside the allowed years. The text below
// it answers a year that passes that check but has no generated tables.
const QString kYearError = u"Error en ingreso de año"_s;
const QString kNotGenerated = u"Archivo de invetario no ha sido generado"_s;

// Drives the year-count windows the way a user would: an answer is queued with typeNext, a button
// is clicked, and the test then looks at the messages, the widgets and the tables. The tests
// assume three articles in the stock at the start: A1 TORNILLO at cost 2.5, A2 TUERCA and A3
// ARANDELA. Articles and stock rows that a test needs in the book must be inserted before
// generate(), which copies the balances at that moment.
class YearCount : public CountTest {
protected:
    // The window is fetched by its name, so a reference kept by a test and the one used inside
    // generate() or entry() are the same window. Tests rely on this when they check the menu's
    // state after entry() has returned.
    frmMenuFisico &menu()
    {
        auto *w = core::Window<frmMenuFisico>(u"frmMenuFisico"_s);
        w->show();
        return *w;
    }
    /// "Generar" answered with `year`; the messages it showed.
    QStringList generate(const QString &year)
    {
        // Clearing first makes the returned list hold just the messages of this click. The answer
        // has to be queued before the click, because the prompt is asked and answered while the
        // click is being handled.
        Messages::clear();
        Messages::typeNext(year);
        test::click(&menu(), u"btProrra"_s);
        return Messages::texts();
    }
    /// The agency's open month, in its row and at the workstation alike.
    void openMonth(const char *key, int mes, int ano)
    {
        // The key is the month followed by the year without padding: "12006" is January 2006 and
        // "122005" is December 2005. The caller passes key, month and year separately and must
        // keep them in agreement.
        db.exec(u"UPDATE Agencias SET Mes = %1, Ano = %2, MesCon = '%3' WHERE NUMERO = '01'"_s.arg(mes).arg(ano).arg(
            QString::fromLatin1(key)));
        core::ctx().OpenPeriodKey = QString::fromLatin1(key);
    }
    /// "Ingreso" answered with `year`.
    frmFisico &entry(const QString &year)
    {
        Messages::typeNext(year);
        test::click(&menu(), u"btActualizar"_s);
        auto *w = core::Window<frmFisico>(u"frmFisico"_s);
        // After a refused year the window stays hidden, and waiting for it to become active would
        // fail, so callers expecting a refusal check isVisible() themselves. A visible window must
        // be active before keys are sent, since QApplication::focusWidget() reports the focus of
        // the active window.
        if (w->isVisible()) {
            w->activateWindow();
            EXPECT_TRUE(tv::test::waitActive(w));
        }
        return *w;
    }
    void lookUp(frmFisico &w, const char *code)
    {
        w.cCodigo->setText(QString::fromLatin1(code));
        QTest::keyClick(w.cCodigo, Qt::Key_Return);
    }
    /// Types `quantity` into cConteo and presses `key` (Enter, "+" or "-").
    void countKey(frmFisico &w, const char *quantity, int key)
    {
        // setText puts the text in without key presses, so a filter on typed keys does not see it.
        // That is how values such as "1e99" get into the box. The key then arrives either as a Qt
        // key code or as a plain character, both carried in the same int.
        w.cConteo->setText(QString::fromLatin1(quantity));
        if (key == Qt::Key_Return) QTest::keyClick(w.cConteo, Qt::Key_Return);
        else QTest::keyClick(w.cConteo, char(key));
    }
    // Returned as a QVariant so that a test can tell a null column from a stored 0.
    QVariant cell(const char *sql) { return db.scalar(QString::fromUtf8(sql)); }
    /// A count row written directly.
    void counted(const char *code, double conteo, double nSaldo, double cost)
    {
        // Goes round the entry window, so it can stand for another workstation's count. The table
        // is fixed to 2005, which must have been generated. The difference is count minus book
        // balance: 8 counted against 10 gives -2.
        db::Query(db, u"INSERT INTO ConFIS012005(CODIGO, DESCRIPCION, nSaldo, PRECOSTO, Conteo, "
                      "Diferencia) VALUES(:c, 'X', :s, :k, :n, :f)"_s)
            .bind(u":c"_s, QString::fromLatin1(code))
            .bind(u":s"_s, nSaldo)
            .bind(u":k"_s, cost)
            .bind(u":n"_s, conteo)
            .bind(u":f"_s, conteo - nSaldo)
            .exec();
    }
};
}  // namespace

TEST_F(YearCount, TheYearAnswerIsReadAsAnAmountFromTwoThousandToTheCurrentYear)
{
    // The answer goes through amount parsing, so "2,005" names 2005 and "2010.5" goes to the even
    // neighbour 2010. An empty answer is treated like a year out of range. The accepted years all
    // differ, so no case meets tables left by an earlier one; a new case must keep to that.
    // Refused cases have no table name, and that field is not read for them.
    struct Case {
        const char *why, *answer;
        bool accepted;
        const char *table;
    } cases[] = {
        {"a thousands comma", "2,005", true, "FIS012005"},
        {"the first year", "2000", true, "FIS012000"},
        {"a year before the current one", "2020", true, "FIS012020"},
        {"the current year (the clock's 2021)", "2021", true, "FIS012021"},
        {"a half rounds to the even year", "2010.5", true, "FIS012010"},
        {"before the first", "1999", false, nullptr},
        {"after the current year", "2022", false, nullptr},
        {"cancelled", "", false, nullptr},
    };
    for (const Case &c : cases) {
        const QStringList shown = generate(QString::fromLatin1(c.answer));
        if (c.accepted) {
            EXPECT_EQ(shown, QStringList{u"El Archivo fue generado con exito"_s}) << c.why;
            EXPECT_EQ(Messages::shown().value(0).title, u"Exito"_s) << c.why;
            EXPECT_TRUE(db::tableExists(db, QString::fromLatin1(c.table))) << c.why;
            EXPECT_TRUE(db::tableExists(db, u"Con"_s + QString::fromLatin1(c.table))) << c.why;
        } else {
            EXPECT_EQ(shown, QStringList{kYearError}) << c.why;
            EXPECT_EQ(Messages::shown().value(0).icon, ui::Icon::Critical) << c.why;
        }
        EXPECT_EQ(Messages::prompts().value(0), u"Ingrese año: "_s) << c.why;
    }
    // Five accepted years with a book table and a count table each make ten, so the three refused
    // answers have created nothing. The match ignores case because database servers differ in how
    // they store table names.
    EXPECT_EQ(db::tableNames(db)
                  .filter(QRegularExpression(u"^(con)?fis01\\d{4}$"_s, QRegularExpression::CaseInsensitiveOption))
                  .size(),
              10);
}

TEST_F(YearCount, ARefusedYearGivesTheKeyboardBackToTheButtonThatAsked)
{
    // The window is made active first, since otherwise no widget in it could be reported as
    // holding the focus.
    frmMenuFisico &m = menu();
    m.activateWindow();
    ASSERT_TRUE(tv::test::waitActive(&m));
    for (const char *name : {"btProrra", "btActualizar"}) {
        auto *b = m.findChild<QPushButton *>(QString::fromLatin1(name));
        b->setFocus();
        Messages::clear();
        Messages::typeNext(u"2022"_s);  // the year after the clock's
        QTest::keyClick(b, Qt::Key_Return);
        EXPECT_EQ(Messages::texts(), QStringList{kYearError}) << name;
        EXPECT_TRUE(m.isEnabled()) << name;
        // Activation and focus may come back from the window system after the key press has been
        // handled, so this waits for both instead of checking once.
        EXPECT_TRUE(tv::test::waitFor([&] { return m.isActiveWindow() && QApplication::focusWidget() == b; })) << name;
    }
}

TEST_F(YearCount, TheEntryOpensCentredAndShowsEveryColumnWhole)
{
    generate(u"2005"_s);
    // Values chosen for their width: the difference column has to show 9999999.99 - (-9999999.99)
    // = 19999999.98, wider than either operand.
    counted("A1", 9999999.99, -9999999.99, 2.5);
    frmMenuFisico &m = menu();
    frmFisico &w = entry(u"2005"_s);
    ASSERT_TRUE(w.isVisible());
    // Gives posted layout and resize events a few rounds to settle before the geometry is
    // measured.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    // A few pixels are allowed, as halving odd sizes rounds the centre points. The streamed
    // geometry helps to explain a failure on another desktop.
    EXPECT_LE((w.frameGeometry().center() - m.frameGeometry().center()).manhattanLength(), 4)
        << w.frameGeometry().x() << "," << w.frameGeometry().y() << " " << w.frameGeometry().width() << "x"
        << w.frameGeometry().height() << " menu " << m.frameGeometry().x() << "," << m.frameGeometry().y() << " "
        << m.frameGeometry().width() << "x" << m.frameGeometry().height();
    // Every shown column lies within the grid, the last one up to its edge.
    QHeaderView *h = w.dgData->horizontalHeader();
    int right = 0;
    for (int c = 0; c < h->count(); ++c) {
        if (h->isSectionHidden(c)) continue;
        // The cast is needed because QTableView makes sizeHintForColumn protected while
        // QAbstractItemView has it public. The call is virtual, so the grid's own measurement is
        // still the one used.
        EXPECT_GE(h->sectionSize(c), static_cast<QAbstractItemView *>(w.dgData)->sizeHintForColumn(c)) << c;
        right = std::max(right, h->sectionViewportPosition(c) + h->sectionSize(c));
    }
    // Equality checks both sides: a smaller value would leave an empty strip after the last
    // column, a larger one would push part of it out of view.
    EXPECT_EQ(right, w.dgData->viewport()->width());
    EXPECT_FALSE(w.dgData->horizontalScrollBar()->isVisible());
}

TEST_F(YearCount, GenerationTakesEveryArticleWithItsBookBalance)
{
    exec("INSERT INTO EART01(CODIGO, SALDO) VALUES('A1', -3)");
    exec("INSERT INTO EART01(CODIGO, SALDO) VALUES('A3', 7.5)");
    exec("INSERT INTO EART01(CODIGO, SALDO) VALUES('ZZ', 9)");    // no article: left out
    exec("UPDATE ARTICULOS SET ACTIVO = 0 WHERE CODIGO = 'A3'");  // inactive articles too
    generate(u"2005"_s);
    EXPECT_EQ(count("SELECT COUNT(*) FROM FIS012005"), count("SELECT COUNT(*) FROM ARTICULOS"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM ConFIS012005"), 0);
    // A negative book balance of -3 is taken into the year as zero. An article without a stock
    // row, A2 below, keeps a null balance instead, so the two cases stay distinguishable.
    EXPECT_EQ(money("SELECT nSaldo FROM FIS012005 WHERE CODIGO = 'A1'"), Money());
    EXPECT_TRUE(cell("SELECT nSaldo FROM FIS012005 WHERE CODIGO = 'A2'").isNull());
    EXPECT_EQ(money("SELECT nSaldo FROM FIS012005 WHERE CODIGO = 'A3'"), Money::fromDouble(7.5));
    EXPECT_EQ(money("SELECT PRECOSTO FROM FIS012005 WHERE CODIGO = 'A1'"), Money::fromDouble(2.5));
    EXPECT_EQ(count("SELECT COUNT(*) FROM FIS012005 WHERE Conteo IS NULL AND Diferencia IS NULL"), 3);
    // The columns take fractions of a count.
    exec("UPDATE FIS012005 SET Conteo = 0.125");
    EXPECT_DOUBLE_EQ(cell("SELECT Conteo FROM FIS012005 WHERE CODIGO = 'A1'").toDouble(), 0.125);
}

TEST_F(YearCount, AnExistingBookOrCountTableRefusesTheYearAndCreatesNothing)
{
    generate(u"2005"_s);
    // A count that would be lost if the second generation recreated or emptied the table. It must
    // still be there after the refusal.
    exec("INSERT INTO ConFIS012005(CODIGO, Conteo) VALUES('A1', 4)");
    EXPECT_EQ(generate(u"2005"_s), QStringList{u"Error el archivo ya existe en la base de datos"_s});
    EXPECT_EQ(Messages::shown().value(0).title, u"Error"_s);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ConFIS012005"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM FIS012005"), 3);

    // A lone count table: no book table is left behind.
    exec("CREATE TABLE ConFIS012006 (CODIGO VARCHAR(20))");
    EXPECT_EQ(generate(u"2006"_s), QStringList{u"Error el archivo ya existe en la base de datos"_s});
    EXPECT_FALSE(db::tableExists(db, u"FIS012006"_s));
}

TEST_F(YearCount, TheMenuWindowShowsStatusTextsAndComesBackAfterItsWindows)
{
    frmMenuFisico &w = menu();
    EXPECT_EQ(w.windowTitle(), u"Inventario Fisico"_s);
    EXPECT_FALSE(w.btEliminar->isEnabled());
    w.activateWindow();
    ASSERT_TRUE(tv::test::waitActive(&w));
    w.btImprimir->setFocus();
    EXPECT_EQ(w.lMess->text(), u"Imprime reporte de difirencias y costos"_s);
    w.btProrra->setFocus();
    EXPECT_EQ(w.lMess->text(), u"Genera archivo para registrar diferencias de inventario"_s);
    // Moving the mouse over the background picture clears the help text that the focused button
    // had set. sendEvent delivers at once, so the label can be read on the next line.
    QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.Picture1, &move);
    EXPECT_TRUE(w.lMess->text().isEmpty());

    // The entry refused: cancelled, or a year without tables; the window is usable again.
    for (const char *year : {"", "2005"}) {
        Messages::clear();
        frmFisico &f = entry(QString::fromLatin1(year));
        EXPECT_FALSE(f.isVisible()) << year;
        EXPECT_TRUE(w.isEnabled()) << year;
        EXPECT_EQ(Messages::texts(), QStringList{*year ? kNotGenerated : kYearError}) << year;
    }
    generate(u"2005"_s);
    frmFisico &f = entry(u"2005"_s);
    EXPECT_TRUE(f.isVisible());
    // The menu is disabled for as long as the window it opened is showing, and that window's
    // return button enables it again. The report window below follows the same rule.
    EXPECT_FALSE(w.isEnabled());
    EXPECT_EQ(f.year(), 2005);
    test::click(&f, u"btRegresar"_s);
    EXPECT_TRUE(w.isEnabled());

    test::click(&w, u"btImprimir"_s);
    auto *reports = core::Window<frmMenuFisico2>(u"frmMenuFisico2"_s);
    EXPECT_TRUE(reports->isVisible());
    EXPECT_TRUE(reports->opInv01[0]->isChecked());
    EXPECT_FALSE(w.isEnabled());
    test::click(reports, u"btRegresar"_s);
    EXPECT_TRUE(w.isEnabled());

    test::click(&w, u"btRegresar"_s);
    EXPECT_TRUE(core::MainMenuWindow().isVisible());
}

TEST_F(YearCount, CountsAreLookedUpStoredAndCorrected)
{
    exec("INSERT INTO EART01(CODIGO, SALDO) VALUES('A1', 10)");
    generate(u"2005"_s);
    // Added after generation, so A4 is a known article without a row in FIS012005. Its look-up
    // further down has to fall back on the article itself.
    exec("INSERT INTO ARTICULOS(CODIGO, DESCRIPCION, PRECOSTO) VALUES('A4', 'CLAVO', 3)");  // after the book
    frmFisico &w = entry(u"2005"_s);
    EXPECT_EQ(w.dgData->model()->rowCount(), 0);

    Messages::clear();
    lookUp(w, "NADA");
    EXPECT_EQ(Messages::texts(), QStringList{u"Codigo Invalido"_s});
    countKey(w, "5", Qt::Key_Return);  // no article looked up: nothing stored
    EXPECT_EQ(count("SELECT COUNT(*) FROM ConFIS012005"), 0);

    lookUp(w, "A1");
    EXPECT_EQ(w.cDescripcion->text(), u"TORNILLO"_s);
    EXPECT_EQ(QApplication::focusWidget(), w.cConteo);
    // The thousands comma is accepted on input, and the difference is taken against the book
    // balance of 10: 1250.5 - 10 = 1240.5. Storing empties the code box and puts the focus back
    // there, ready for the next article.
    countKey(w, "1,250.5", Qt::Key_Return);
    EXPECT_DOUBLE_EQ(cell("SELECT Conteo FROM ConFIS012005 WHERE CODIGO = 'A1'").toDouble(), 1250.5);
    EXPECT_DOUBLE_EQ(cell("SELECT Diferencia FROM ConFIS012005 WHERE CODIGO = 'A1'").toDouble(), 1240.5);
    EXPECT_EQ(money("SELECT PRECOSTO FROM ConFIS012005 WHERE CODIGO = 'A1'"), Money::fromDouble(2.5));
    EXPECT_TRUE(w.cCodigo->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), w.cCodigo);
    ASSERT_EQ(w.dgData->model()->rowCount(), 1);
    EXPECT_EQ(w.dgData->model()->index(0, 4).data().toString(), u"1,250.50"_s);
    // A second Enter with the box emptied stores nothing more.
    countKey(w, "3", Qt::Key_Return);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ConFIS012005"), 1);

    // Counted already: the stored count shows and the keys correct it.
    struct Case {
        const char *why, *typed;
        int key;
        double stored;
    } cases[] = {
        {"Enter replaces", "4", Qt::Key_Return, 4},
        {"+ adds", "4", '+', 14},
        {"- subtracts", "4", '-', 6},
        {"- stops at zero", "12", '-', 0},
        {"+ keeps the stored decimals", "1", '+', 11.125},
    };
    for (const Case &c : cases) {
        exec(c.stored == 11.125 ? "UPDATE ConFIS012005 SET Conteo = 10.125" : "UPDATE ConFIS012005 SET Conteo = 10");
        Messages::clear();
        lookUp(w, "A1");
        EXPECT_EQ(Messages::texts(), QStringList{u"Ya existe el registro"_s}) << c.why;
        EXPECT_EQ(w.cExtra->text(), c.stored == 11.125 ? u"10.13"_s : u"10.00"_s) << c.why;
        countKey(w, c.typed, c.key);
        EXPECT_DOUBLE_EQ(cell("SELECT Conteo FROM ConFIS012005 WHERE CODIGO = 'A1'").toDouble(), c.stored) << c.why;
        EXPECT_DOUBLE_EQ(cell("SELECT Diferencia FROM ConFIS012005 WHERE CODIGO = 'A1'").toDouble(), c.stored - 10)
            << c.why;
        EXPECT_EQ(count("SELECT COUNT(*) FROM ConFIS012005"), 1) << c.why;
    }

    // Not counted yet: "+" and "-" store nothing; Enter does.
    lookUp(w, "A2");  // null book balance
    // Neither key drops the looked-up article, which is why the Enter that follows can store 7
    // without a new look-up. The null book balance is stored as 0, so the difference is the whole
    // count.
    countKey(w, "7", '+');
    countKey(w, "7", '-');
    EXPECT_EQ(count("SELECT COUNT(*) FROM ConFIS012005 WHERE CODIGO = 'A2'"), 0);
    countKey(w, "7", Qt::Key_Return);
    EXPECT_EQ(money("SELECT nSaldo FROM ConFIS012005 WHERE CODIGO = 'A2'"), Money());
    EXPECT_DOUBLE_EQ(cell("SELECT Diferencia FROM ConFIS012005 WHERE CODIGO = 'A2'").toDouble(), 7);

    lookUp(w, "A4");  // missing from the book table
    countKey(w, "3", Qt::Key_Return);
    EXPECT_EQ(money("SELECT nSaldo FROM ConFIS012005 WHERE CODIGO = 'A4'"), Money());
    // With no book row the description and cost come from the article and the balance counts as 0,
    // giving a difference of 3 - 0 = 3.
    EXPECT_EQ(money("SELECT PRECOSTO FROM ConFIS012005 WHERE CODIGO = 'A4'"), Money(3));
    EXPECT_EQ(cell("SELECT DESCRIPCION FROM ConFIS012005 WHERE CODIGO = 'A4'").toString(), u"CLAVO"_s);
    EXPECT_DOUBLE_EQ(cell("SELECT Diferencia FROM ConFIS012005 WHERE CODIGO = 'A4'").toDouble(), 3);
    EXPECT_EQ(w.dgData->model()->rowCount(), 3);
    // The row just stored becomes the current one: A4 is the third count after A1 and A2.
    EXPECT_EQ(w.dgData->currentIndex().row(), 2);
}

TEST_F(YearCount, WhatAnotherWorkstationCountedMeanwhileIsKept)
{
    generate(u"2005"_s);
    frmFisico &w = entry(u"2005"_s);

    // Looked up as not counted, then counted at another workstation: Enter
    // adds no second row and shows that count instead.
    lookUp(w, "A1");
    // Written after the look-up, so the window still believes A1 is uncounted when Enter is
    // pressed.
    counted("A1", 20, 10, 2.5);
    Messages::clear();
    countKey(w, "7", Qt::Key_Return);
    EXPECT_EQ(Messages::texts(), QStringList{u"Ya existe el registro"_s});
    EXPECT_EQ(count("SELECT COUNT(*) FROM ConFIS012005 WHERE CODIGO = 'A1'"), 1);
    EXPECT_DOUBLE_EQ(cell("SELECT Conteo FROM ConFIS012005 WHERE CODIGO = 'A1'").toDouble(), 20);
    EXPECT_EQ(w.cExtra->text(), u"20.00"_s);

    // "+" and "-" add to what is stored when the key is pressed, not to what
    // the look-up showed.
    exec("UPDATE ConFIS012005 SET Conteo = 30, Diferencia = 20 WHERE CODIGO = 'A1'");
    // No new look-up is needed, as the refused Enter left A1 loaded. The window shows 20 but the
    // table holds 30, so the result must be 30 + 4 = 34 and the difference 34 - 10 = 24. Using the
    // displayed count would give 24 and 14 and lose the other workstation's change.
    countKey(w, "4", '+');
    EXPECT_DOUBLE_EQ(cell("SELECT Conteo FROM ConFIS012005 WHERE CODIGO = 'A1'").toDouble(), 34);
    EXPECT_DOUBLE_EQ(cell("SELECT Diferencia FROM ConFIS012005 WHERE CODIGO = 'A1'").toDouble(), 24);
    lookUp(w, "A1");
    // The window has read 34 while the table now holds 3, so subtracting 5 ends at 0 and not at
    // 29. Diferencia is left at its old value on purpose: it has to be worked out again from the
    // count and the balance, 0 - 10 = -10.
    exec("UPDATE ConFIS012005 SET Conteo = 3 WHERE CODIGO = 'A1'");
    countKey(w, "5", '-');
    EXPECT_DOUBLE_EQ(cell("SELECT Conteo FROM ConFIS012005 WHERE CODIGO = 'A1'").toDouble(), 0);
    EXPECT_DOUBLE_EQ(cell("SELECT Diferencia FROM ConFIS012005 WHERE CODIGO = 'A1'").toDouble(), -10);
}

TEST_F(YearCount, TheArticleBrowserGivesTheWindowBackAndItsPickIsLookedUp)
{
    generate(u"2005"_s);
    frmFisico &w = entry(u"2005"_s);
    w.activateWindow();
    QTest::keyClick(w.cCodigo, Qt::Key_F1);
    EXPECT_FALSE(w.isEnabled());
    articles::frmConArt *browser = nullptr;
    // The browser is found among the top-level windows by its type. The visibility check passes
    // over one that exists but is hidden.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *b = qobject_cast<articles::frmConArt *>(top); b && b->isVisible()) browser = b;
    ASSERT_TRUE(browser);
    browser->cConsulta->setText(u"TUERCA"_s);
    browser->query(articles::BrowseOrder::ByDescription);
    browser->openRow();
    EXPECT_TRUE(w.isEnabled());
    // Picking a row does more than fill in the code: the description shows that the look-up has
    // run, as if Enter had been pressed.
    EXPECT_EQ(w.cCodigo->text(), u"A2"_s);
    EXPECT_EQ(w.cDescripcion->text(), u"TUERCA"_s);
}

TEST_F(YearCount, TheAdjustmentReplacesTheStockInJanuaryOfTheNextYearOnly)
{
    // A stock row for an article that is never counted here. While it exists the adjustment has
    // not replaced the stock, so the refused attempts below check for it.
    exec("INSERT INTO EART01(CODIGO, SALDO, SALDOQ) VALUES('A3', 50, 300)");
    generate(u"2005"_s);
    frmFisico &w = entry(u"2005"_s);

    // Nothing counted: the stock stays.
    openMonth("12006", 1, 2006);
    Messages::clear();
    test::click(&w, u"btImportar"_s);
    EXPECT_EQ(Messages::texts(), QStringList{u"NO HAY CONTEO REGISTRADO PARA ESE AÑO"_s});
    EXPECT_EQ(count("SELECT COUNT(*) FROM EART01"), 1);

    counted("A1", 4, 0, 2.5);
    counted("A2", 3, 1, 0);
    // A count without cost must give a stock value of zero; multiplying by the null would
    // otherwise leave the value null.
    exec("UPDATE ConFIS012005 SET PRECOSTO = NULL WHERE CODIGO = 'A2'");
    // One near miss for each way of being wrong: the month before the right one, the month after
    // it, and January of the year before and of the year after. For a 2005 count only "12006" may
    // pass.
    const struct {
        const char *key;
        int mes, ano;
    } wrong[] = {{"122005", 12, 2005}, {"22006", 2, 2006}, {"12005", 1, 2005}, {"12007", 1, 2007}};
    for (const auto &[key, mes, ano] : wrong) {
        openMonth(key, mes, ano);
        Messages::clear();
        test::click(&w, u"btImportar"_s);
        EXPECT_EQ(Messages::texts(), QStringList{u"Mes Invalido para ejecutar Ajustes"_s}) << key;
        EXPECT_EQ(count("SELECT COUNT(*) FROM EART01 WHERE CODIGO = 'A3'"), 1) << key;
    }

    // January was closed at another workstation after this one chose the
    // agency: the row's month holds, and the workstation is shown it.
    openMonth("22006", 2, 2006);
    // Puts the old key back at the workstation only, so that row and workstation disagree. If the
    // adjustment trusted the workstation's key it would run in a month that is no longer January.
    core::ctx().OpenPeriodKey = u"12006"_s;
    Messages::clear();
    test::click(&w, u"btImportar"_s);
    EXPECT_EQ(Messages::texts(), QStringList{u"Mes Invalido para ejecutar Ajustes"_s});
    EXPECT_EQ(count("SELECT COUNT(*) FROM EART01 WHERE CODIGO = 'A3'"), 1);
    EXPECT_EQ(core::ctx().OpenPeriodKey, u"22006"_s);

    openMonth("12006", 1, 2006);
    Messages::clear();
    test::click(&w, u"btImportar"_s);
    EXPECT_EQ(Messages::texts(), QStringList{u"Ajustes realizados con exito"_s});
    EXPECT_TRUE(w.isEnabled());
    // The stock is rebuilt from the counted articles rather than updated row by row, so the
    // uncounted A3 loses its row. Quantities come from the count and values from count times cost:
    // 4 at 2.5 gives 10, in the opening and the current balance alike.
    EXPECT_EQ(count("SELECT COUNT(*) FROM EART01"), 2);  // A3 was not counted
    for (const char *column : {"SALDOANTERIOR", "SALDO"})
        EXPECT_EQ(money(("SELECT " + std::string(column) + " FROM EART01 WHERE CODIGO = 'A1'").c_str()), Money(4));
    for (const char *column : {"SALDOANTERIORQ", "SALDOQ"})
        EXPECT_EQ(money(("SELECT " + std::string(column) + " FROM EART01 WHERE CODIGO = 'A1'").c_str()), Money(10));
    EXPECT_EQ(money("SELECT SALDOQ FROM EART01 WHERE CODIGO = 'A2'"), Money());
    EXPECT_EQ(money("SELECT ENTRADAS + SALIDAS + PEDIDO FROM EART01 WHERE CODIGO = 'A2'"), Money());
}

TEST_F(YearCount, TwoAdjustmentsAtOnceLeaveOneStockRowPerCountedArticle)
{
    generate(u"2005"_s);
    counted("A1", 4, 0, 2.5);
    counted("A2", 1, 0, 4);
    const YearCountTables t = YearCountTableNames(u"FIS01"_s, 2005);
    openMonth("12006", 1, 2006);
    QString failure;
    // Atomic because it is read while the other thread is still running. The failure text can be a
    // plain QString, as it is read after join().
    std::atomic<bool> done{false};
    {
        // Keeps the first adjustment uncommitted while the second one starts on its own
        // connection. Without waiting, the second would not see the first one's rows and could
        // insert each article again.
        db::Transaction tx(db);
        EXPECT_EQ(AdjustStockFromYearCount(db, t, u"EART01"_s, u"12006"_s, 2005), YearAdjustResult::Adjusted);
        std::thread other([&] {
            try {
                db::Database conn = db::Database::open(tdb->settings());
                AdjustStockFromYearCount(conn, t, u"EART01"_s, u"12006"_s, 2005);
                done = true;
                conn.close();
            } catch (const db::DbError &e) {
                failure = e.message() + u' ' + e.detail();
            }
        });
        QTest::qWait(300);
        EXPECT_FALSE(done.load());  // the other workstation waits for this one
        // The commit must come before join(): the other thread is waiting for this transaction, so
        // joining first would never return. Use EXPECT, not ASSERT, while the thread runs, since
        // leaving the scope with it unjoined ends the whole program.
        tx.commit();
        other.join();
    }
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM EART01"), 2);
}

TEST_F(YearCount, TheMenuRoutineOpensTheEntryAndTheMenuComesBack)
{
    generate(u"2005"_s);
    // generate() left the count menu showing. It is hidden here so that the entry is opened from
    // the main menu, and closing the entry must bring that one back.
    menu().hide();
    core::ShowMainMenu();
    Messages::typeNext(u"2005"_s);
    core::OpenPhysicalCountComparison();
    auto *w = core::Window<frmFisico>(u"frmFisico"_s);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(core::MainMenuWindow().isVisible());
    w->close();
    EXPECT_TRUE(core::MainMenuWindow().isVisible());
}

TEST_F(YearCount, TheCheckWindowListsTheCountView)
{
    // Two count lines for one article come out as a single row: 5 + 2 = 7 counted, and a variation
    // of (5 - 3) + (2 - 3) = 1.
    countLine("01", 1, "A1", 5, 3);
    countLine("01", 2, "A1", 2, 3);
    auto *w = core::Window<frmCHK>(u"frmCHK"_s);
    w->show();
    EXPECT_EQ(w->windowTitle(), u"Chequeo de Datos"_s);
    QAbstractItemModel *m = w->DataGrid1->model();
    ASSERT_EQ(m->rowCount(), 1);
    EXPECT_EQ(m->headerData(3, Qt::Horizontal).toString(), u"Variacion"_s);
    EXPECT_EQ(m->index(0, 1).data().toString(), u"TORNILLO"_s);
    EXPECT_EQ(m->index(0, 2).data().toString(), u"7.00"_s);
    EXPECT_EQ(m->index(0, 3).data().toString(), u"1.00"_s);
}

namespace {
// Sets up one article for each way a report can include or drop it: A1 is counted, A2 has a zero
// balance, A3 has stock but no count, A4 has no balance, and A9 has a count but no article. The
// stock rows and A4 must be in place before generate(), which takes the balances into the book
// table.
class CountReports : public YearCount {
protected:
    void SetUp() override
    {
        YearCount::SetUp();
        exec("INSERT INTO EART01(CODIGO, SALDO) VALUES('A1', 10)");
        exec("INSERT INTO EART01(CODIGO, SALDO) VALUES('A2', 0)");
        exec("INSERT INTO EART01(CODIGO, SALDO) VALUES('A3', 5)");
        exec("INSERT INTO ARTICULOS(CODIGO, DESCRIPCION, PRECOSTO) VALUES('A4', 'CLAVO', 1)");  // no stock row
        generate(u"2005"_s);
        counted("A1", 8, 10, 2.5);  // a shortage: -2 at 2.5
        counted("A9", 1, 0, 100);   // no article
        exec("DELETE FROM ARTICULOS WHERE CODIGO = 'A9'");
    }
    // Option 0 prints the costed count and option 1 the articles with stock that were not counted.
    frmMenuFisico2 &reports(int option)
    {
        auto *w = core::Window<frmMenuFisico2>(u"frmMenuFisico2"_s);
        w->show();
        w->opInv01[option]->setChecked(true);
        return *w;
    }
    drFisico *print(frmMenuFisico2 &w, const char *year)
    {
        Messages::clear();
        Messages::typeNext(QString::fromLatin1(year));
        test::click(&w, u"btImprimir"_s);
        // After a refused year this is still the report printed before, so a test has to compare
        // the pointer or read the messages to know whether a new one was made.
        return w.report();
    }
};
}  // namespace

TEST_F(CountReports, TheCostedCountWithItsTotalsAndOnePdf)
{
    frmMenuFisico2 &w = reports(0);
    EXPECT_EQ(w.windowTitle(), u"Reportes de Invenario Fisico"_s);
    drFisico *r = print(w, "2005");
    ASSERT_TRUE(r);
    EXPECT_TRUE(Messages::texts().isEmpty());
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(r->layout().title, u"Reporte de Inventarios"_s);
    // Joining the printed fields with a bar lets one search check their values and their order
    // together, and the bars at both ends keep "A1" from matching part of a longer field.
    const QString text = printedLines(r).join(u'|');
    EXPECT_TRUE(text.contains(u"Inventario Fisico Correspondiente al 31 de Diciembre de |2005|"_s))
        << text.toStdString();
    EXPECT_TRUE(text.contains(u"CENTRAL"_s)) << text.toStdString();
    // A1 only (A9 has no article): 10 at 25.00, counted 8 at 20.00, -2 at -5.00.
    EXPECT_TRUE(text.contains(u"|A1|TORNILLO|10.00|25.00|8.00|20.00|-2.00|-5.00|TOTALES:|25.00|20.00|-5.00|"_s))
        << text.toStdString();
    EXPECT_FALSE(text.contains(u"A9"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Pagina #|1 - 1"_s)) << text.toStdString();
    EXPECT_TRUE(reports::HeadingsCut(r->layout()).isEmpty())
        << reports::HeadingsCut(r->layout()).join(u',').toStdString();

    // The PDF text is matched with one or more spaces between columns, since the gaps depend on
    // how the text is laid out on the page.
    const QString printed = test::pdfText(r, QDir(tdb->folder()).filePath(u"fisico.pdf"_s));
    EXPECT_TRUE(printed.contains(QRegularExpression(u"Diciembre de +2005"_s)));
    EXPECT_TRUE(
        printed.contains(QRegularExpression(u"A1 +TORNILLO +10\\.00 +25\\.00 +8\\.00 +20\\.00 +-2\\.00 +-5\\.00"_s)))
        << printed.toStdString();
}

TEST_F(CountReports, TheArticlesNotCountedAndTheRefusedYears)
{
    frmMenuFisico2 &w = reports(1);
    drFisico *r = print(w, "2005");
    ASSERT_TRUE(r);
    const QString text = printedLines(r).join(u'|');
    EXPECT_TRUE(text.contains(u"Reporte de Productos NO Contados en Inventario del Año |2005|"_s))
        << text.toStdString();
    // A3 only: A1 was counted, A2 has 0 and A4 no balance; its count columns are empty.
    EXPECT_TRUE(text.contains(u"|A3|ARANDELA|5.00|30.00|TOTALES:|30.00|0.00|0.00|Pagina #"_s)) << text.toStdString();
    EXPECT_TRUE(reports::HeadingsCut(r->layout()).isEmpty())
        << reports::HeadingsCut(r->layout()).join(u',').toStdString();

    // Unlike generation, which rounds 2010.5 to 2010, a report asked for "2005.5" is not turned
    // into 2005: it passes the range check and then finds no tables, although those of 2005 exist.
    struct Case {
        const char *why, *answer;
        QString message;
    } cases[] = {
        {"cancelled", "", kYearError},
        {"after the current year", "2022", kYearError},
        {"no tables for the year", "2006", kNotGenerated},
        {"a year with decimals names no table", "2005.5", kNotGenerated},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(print(w, c.answer), r) << c.why;  // no new report
        EXPECT_EQ(Messages::texts(), QStringList{c.message}) << c.why;
    }
}

TEST_F(YearCount, ACountBeyondTheStockColumnsIsRefusedAndNothingChanges)
{
    generate(u"2005"_s);
    frmFisico &w = entry(u"2005"_s);
    // Pasted past the key filter: a count the stock table cannot hold.
    lookUp(w, "A1");
    Messages::clear();
    countKey(w, "1e99", Qt::Key_Return);
    EXPECT_EQ(Messages::texts(), QStringList{QString::fromUtf16(Money::OutOfRangeMessage)});
    EXPECT_EQ(count("SELECT COUNT(*) FROM ConFIS012005"), 0);

    // "+" past the range, from the largest count the box takes.
    lookUp(w, "A1");
    // A1 has no book balance here, so count and difference are both 9e14 and still fit. Adding the
    // same again gives 1.8e15, which does not, and the stored count must stay as it was.
    countKey(w, "9e14", Qt::Key_Return);
    ASSERT_EQ(count("SELECT COUNT(*) FROM ConFIS012005"), 1);
    lookUp(w, "A1");
    Messages::clear();
    countKey(w, "9e14", '+');
    EXPECT_EQ(Messages::texts(), QStringList{QString::fromUtf16(Money::OutOfRangeMessage)});
    EXPECT_DOUBLE_EQ(cell("SELECT Conteo FROM ConFIS012005 WHERE CODIGO = 'A1'").toDouble(), 9e14);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.dgData->model()->rowCount(), 1);

    // A count against a negative balance whose difference passes the range.
    exec("UPDATE ConFIS012005 SET nSaldo = -900000000000000");
    lookUp(w, "A1");
    Messages::clear();
    countKey(w, "9e14", Qt::Key_Return);
    EXPECT_EQ(Messages::texts(), QStringList{QString::fromUtf16(Money::OutOfRangeMessage)});
    EXPECT_DOUBLE_EQ(cell("SELECT Conteo FROM ConFIS012005 WHERE CODIGO = 'A1'").toDouble(), 9e14);
}

TEST_F(YearCount, ACountRowWithoutCountGivesAStockOfZeroNotAnEmptyOne)
{
    // The look-up reads a count row without count as 0: so does the
    // adjustment, and no stock row is left without balance.
    generate(u"2005"_s);
    counted("A1", 4, 0, 2.5);
    exec("UPDATE ConFIS012005 SET Conteo = NULL, Diferencia = NULL");
    frmFisico &w = entry(u"2005"_s);
    openMonth("12006", 1, 2006);
    test::click(&w, u"btImportar"_s);
    // In SQL a null never equals 0, so this single query fails both for a wrong balance and for
    // one left empty.
    EXPECT_EQ(count("SELECT COUNT(*) FROM EART01 WHERE CODIGO = 'A1' AND SALDO = 0 AND SALDOQ = 0 "
                    "AND SALDOANTERIOR = 0 AND SALDOANTERIORQ = 0"),
              1);
}
