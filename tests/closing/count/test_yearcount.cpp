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

#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

using namespace tv;
using namespace tv::test;
using namespace tv::closing;
using ui::Messages;

namespace {
const QString kYearError = QStringLiteral("Error en ingreso de año");
const QString kNotGenerated = QStringLiteral("Archivo de invetario no ha sido generado");

class YearCount : public CountTest {
protected:
    frmMenuFisico &menu()
    {
        auto *w = core::Window<frmMenuFisico>(QStringLiteral("frmMenuFisico"));
        w->show();
        return *w;
    }
    /// "Generar" answered with `year`; the messages it showed.
    QStringList generate(const QString &year)
    {
        Messages::clear();
        Messages::typeNext(year);
        test::click(&menu(), QStringLiteral("btProrra"));
        return Messages::texts();
    }
    /// "Ingreso" answered with `year`.
    frmFisico &entry(const QString &year)
    {
        Messages::typeNext(year);
        test::click(&menu(), QStringLiteral("btActualizar"));
        auto *w = core::Window<frmFisico>(QStringLiteral("frmFisico"));
        if (w->isVisible()) {
            w->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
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
        w.cConteo->setText(QString::fromLatin1(quantity));
        if (key == Qt::Key_Return) QTest::keyClick(w.cConteo, Qt::Key_Return);
        else QTest::keyClick(w.cConteo, char(key));
    }
    QVariant cell(const char *sql) { return db.scalar(QString::fromUtf8(sql)); }
    /// A count row written directly.
    void counted(const char *code, double conteo, double nSaldo, double cost)
    {
        db::Query(db, QStringLiteral("INSERT INTO ConFIS012005(CODIGO, DESCRIPCION, nSaldo, PRECOSTO, Conteo, "
                                     "Diferencia) VALUES(:c, 'X', :s, :k, :n, :f)"))
            .bind(QStringLiteral(":c"), QString::fromLatin1(code))
            .bind(QStringLiteral(":s"), nSaldo)
            .bind(QStringLiteral(":k"), cost)
            .bind(QStringLiteral(":n"), conteo)
            .bind(QStringLiteral(":f"), conteo - nSaldo)
            .exec();
    }
};
}  // namespace

TEST_F(YearCount, TheYearAnswerIsReadAsAnAmountWithinTwoThousandToTwentyTwenty)
{
    struct Case {
        const char *why, *answer;
        bool accepted;
        const char *table;
    } cases[] = {
        {"a thousands comma", "2,005", true, "FIS012005"},
        {"the first year", "2000", true, "FIS012000"},
        {"the last year", "2020", true, "FIS012020"},
        {"a half rounds to the even year", "2010.5", true, "FIS012010"},
        {"before the first", "1999", false, nullptr},
        {"after the last", "2021", false, nullptr},
        {"cancelled", "", false, nullptr},
    };
    for (const Case &c : cases) {
        const QStringList shown = generate(QString::fromLatin1(c.answer));
        if (c.accepted) {
            EXPECT_EQ(shown, QStringList{QStringLiteral("El Archivo fue generado con exito")}) << c.why;
            EXPECT_EQ(Messages::shown().value(0).title, QStringLiteral("Exito")) << c.why;
            EXPECT_TRUE(db::tableExists(db, QString::fromLatin1(c.table))) << c.why;
            EXPECT_TRUE(db::tableExists(db, QStringLiteral("Con") + QString::fromLatin1(c.table))) << c.why;
        } else {
            EXPECT_EQ(shown, QStringList{kYearError}) << c.why;
            EXPECT_EQ(Messages::shown().value(0).icon, ui::Icon::Critical) << c.why;
        }
        EXPECT_EQ(Messages::prompts().value(0), QStringLiteral("Ingrese año: ")) << c.why;
    }
    EXPECT_EQ(db::tableNames(db)
                  .filter(QRegularExpression(QStringLiteral("^(con)?fis01\\d{4}$"),
                                             QRegularExpression::CaseInsensitiveOption))
                  .size(),
              8);
}

TEST_F(YearCount, GenerationTakesEveryArticleWithItsBookBalance)
{
    exec("INSERT INTO EART01(CODIGO, SALDO) VALUES('A1', -3)");
    exec("INSERT INTO EART01(CODIGO, SALDO) VALUES('A3', 7.5)");
    exec("INSERT INTO EART01(CODIGO, SALDO) VALUES('ZZ', 9)");    // no article: left out
    exec("UPDATE ARTICULOS SET ACTIVO = 0 WHERE CODIGO = 'A3'");  // inactive articles too
    generate(QStringLiteral("2005"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM FIS012005"), count("SELECT COUNT(*) FROM ARTICULOS"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM ConFIS012005"), 0);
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
    generate(QStringLiteral("2005"));
    exec("INSERT INTO ConFIS012005(CODIGO, Conteo) VALUES('A1', 4)");
    EXPECT_EQ(generate(QStringLiteral("2005")),
              QStringList{QStringLiteral("Error el archivo ya existe en la base de datos")});
    EXPECT_EQ(Messages::shown().value(0).title, QStringLiteral("Error"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM ConFIS012005"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM FIS012005"), 3);

    // A lone count table: no book table is left behind.
    exec("CREATE TABLE ConFIS012006 (CODIGO VARCHAR(20))");
    EXPECT_EQ(generate(QStringLiteral("2006")),
              QStringList{QStringLiteral("Error el archivo ya existe en la base de datos")});
    EXPECT_FALSE(db::tableExists(db, QStringLiteral("FIS012006")));
}

TEST_F(YearCount, TheMenuWindowShowsStatusTextsAndComesBackAfterItsWindows)
{
    frmMenuFisico &w = menu();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Inventario Fisico"));
    EXPECT_FALSE(w.btEliminar->isEnabled());
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.btImprimir->setFocus();
    EXPECT_EQ(w.lMess->text(), QStringLiteral("Imprime reporte de difirencias y costos"));
    w.btProrra->setFocus();
    EXPECT_EQ(w.lMess->text(), QStringLiteral("Genera archivo para registrar diferencias de inventario"));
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
    generate(QStringLiteral("2005"));
    frmFisico &f = entry(QStringLiteral("2005"));
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(w.isEnabled());
    EXPECT_EQ(f.year(), 2005);
    test::click(&f, QStringLiteral("btRegresar"));
    EXPECT_TRUE(w.isEnabled());

    test::click(&w, QStringLiteral("btImprimir"));
    auto *reports = core::Window<frmMenuFisico2>(QStringLiteral("frmMenuFisico2"));
    EXPECT_TRUE(reports->isVisible());
    EXPECT_TRUE(reports->opInv01[0]->isChecked());
    EXPECT_FALSE(w.isEnabled());
    test::click(reports, QStringLiteral("btRegresar"));
    EXPECT_TRUE(w.isEnabled());

    test::click(&w, QStringLiteral("btRegresar"));
    EXPECT_TRUE(core::MainMenuWindow().isVisible());
}

TEST_F(YearCount, CountsAreLookedUpStoredAndCorrected)
{
    exec("INSERT INTO EART01(CODIGO, SALDO) VALUES('A1', 10)");
    generate(QStringLiteral("2005"));
    exec("INSERT INTO ARTICULOS(CODIGO, DESCRIPCION, PRECOSTO) VALUES('A4', 'CLAVO', 3)");  // after the book
    frmFisico &w = entry(QStringLiteral("2005"));
    EXPECT_EQ(w.dgData->model()->rowCount(), 0);

    Messages::clear();
    lookUp(w, "NADA");
    EXPECT_EQ(Messages::texts(), QStringList{QStringLiteral("Codigo Invalido")});
    countKey(w, "5", Qt::Key_Return);  // no article looked up: nothing stored
    EXPECT_EQ(count("SELECT COUNT(*) FROM ConFIS012005"), 0);

    lookUp(w, "A1");
    EXPECT_EQ(w.cDescripcion->text(), QStringLiteral("TORNILLO"));
    EXPECT_EQ(QApplication::focusWidget(), w.cConteo);
    countKey(w, "1,250.5", Qt::Key_Return);
    EXPECT_DOUBLE_EQ(cell("SELECT Conteo FROM ConFIS012005 WHERE CODIGO = 'A1'").toDouble(), 1250.5);
    EXPECT_DOUBLE_EQ(cell("SELECT Diferencia FROM ConFIS012005 WHERE CODIGO = 'A1'").toDouble(), 1240.5);
    EXPECT_EQ(money("SELECT PRECOSTO FROM ConFIS012005 WHERE CODIGO = 'A1'"), Money::fromDouble(2.5));
    EXPECT_TRUE(w.cCodigo->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), w.cCodigo);
    ASSERT_EQ(w.dgData->model()->rowCount(), 1);
    EXPECT_EQ(w.dgData->model()->index(0, 4).data().toString(), QStringLiteral("1,250.50"));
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
        EXPECT_EQ(Messages::texts(), QStringList{QStringLiteral("Ya existe el registro")}) << c.why;
        EXPECT_EQ(w.cExtra->text(), c.stored == 11.125 ? QStringLiteral("10.13") : QStringLiteral("10.00")) << c.why;
        countKey(w, c.typed, c.key);
        EXPECT_DOUBLE_EQ(cell("SELECT Conteo FROM ConFIS012005 WHERE CODIGO = 'A1'").toDouble(), c.stored) << c.why;
        EXPECT_DOUBLE_EQ(cell("SELECT Diferencia FROM ConFIS012005 WHERE CODIGO = 'A1'").toDouble(), c.stored - 10)
            << c.why;
        EXPECT_EQ(count("SELECT COUNT(*) FROM ConFIS012005"), 1) << c.why;
    }

    // Not counted yet: "+" and "-" store nothing; Enter does.
    lookUp(w, "A2");  // null book balance
    countKey(w, "7", '+');
    countKey(w, "7", '-');
    EXPECT_EQ(count("SELECT COUNT(*) FROM ConFIS012005 WHERE CODIGO = 'A2'"), 0);
    countKey(w, "7", Qt::Key_Return);
    EXPECT_EQ(money("SELECT nSaldo FROM ConFIS012005 WHERE CODIGO = 'A2'"), Money());
    EXPECT_DOUBLE_EQ(cell("SELECT Diferencia FROM ConFIS012005 WHERE CODIGO = 'A2'").toDouble(), 7);

    lookUp(w, "A4");  // missing from the book table
    countKey(w, "3", Qt::Key_Return);
    EXPECT_EQ(money("SELECT nSaldo FROM ConFIS012005 WHERE CODIGO = 'A4'"), Money());
    EXPECT_EQ(money("SELECT PRECOSTO FROM ConFIS012005 WHERE CODIGO = 'A4'"), Money(3));
    EXPECT_EQ(cell("SELECT DESCRIPCION FROM ConFIS012005 WHERE CODIGO = 'A4'").toString(), QStringLiteral("CLAVO"));
    EXPECT_DOUBLE_EQ(cell("SELECT Diferencia FROM ConFIS012005 WHERE CODIGO = 'A4'").toDouble(), 3);
    EXPECT_EQ(w.dgData->model()->rowCount(), 3);
    EXPECT_EQ(w.dgData->currentIndex().row(), 2);
}

TEST_F(YearCount, TheArticleBrowserGivesTheWindowBackAndItsPickIsLookedUp)
{
    generate(QStringLiteral("2005"));
    frmFisico &w = entry(QStringLiteral("2005"));
    w.activateWindow();
    QTest::keyClick(w.cCodigo, Qt::Key_F1);
    EXPECT_FALSE(w.isEnabled());
    articles::frmConArt *browser = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *b = qobject_cast<articles::frmConArt *>(top); b && b->isVisible()) browser = b;
    ASSERT_TRUE(browser);
    browser->cConsulta->setText(QStringLiteral("TUERCA"));
    browser->query(articles::BrowseOrder::ByDescription);
    browser->openRow();
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(w.cCodigo->text(), QStringLiteral("A2"));
    EXPECT_EQ(w.cDescripcion->text(), QStringLiteral("TUERCA"));
}

TEST_F(YearCount, TheAdjustmentReplacesTheStockInJanuaryOfTheNextYearOnly)
{
    exec("INSERT INTO EART01(CODIGO, SALDO, SALDOQ) VALUES('A3', 50, 300)");
    generate(QStringLiteral("2005"));
    frmFisico &w = entry(QStringLiteral("2005"));

    // Nothing counted: the stock stays.
    core::ctx().OpenPeriodKey = QStringLiteral("12006");
    Messages::clear();
    test::click(&w, QStringLiteral("btImportar"));
    EXPECT_EQ(Messages::texts(), QStringList{QStringLiteral("NO HAY CONTEO REGISTRADO PARA ESE AÑO")});
    EXPECT_EQ(count("SELECT COUNT(*) FROM EART01"), 1);

    counted("A1", 4, 0, 2.5);
    counted("A2", 3, 1, 0);
    exec("UPDATE ConFIS012005 SET PRECOSTO = NULL WHERE CODIGO = 'A2'");
    for (const char *key : {"122005", "22006", "12005", "12007"}) {
        core::ctx().OpenPeriodKey = QString::fromLatin1(key);
        Messages::clear();
        test::click(&w, QStringLiteral("btImportar"));
        EXPECT_EQ(Messages::texts(), QStringList{QStringLiteral("Mes Invalido para ejecutar Ajustes")}) << key;
        EXPECT_EQ(count("SELECT COUNT(*) FROM EART01 WHERE CODIGO = 'A3'"), 1) << key;
    }

    core::ctx().OpenPeriodKey = QStringLiteral("12006");
    Messages::clear();
    test::click(&w, QStringLiteral("btImportar"));
    EXPECT_EQ(Messages::texts(), QStringList{QStringLiteral("Ajustes realizados con exito")});
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(count("SELECT COUNT(*) FROM EART01"), 2);  // A3 was not counted
    for (const char *column : {"SALDOANTERIOR", "SALDO"})
        EXPECT_EQ(money(("SELECT " + std::string(column) + " FROM EART01 WHERE CODIGO = 'A1'").c_str()), Money(4));
    for (const char *column : {"SALDOANTERIORQ", "SALDOQ"})
        EXPECT_EQ(money(("SELECT " + std::string(column) + " FROM EART01 WHERE CODIGO = 'A1'").c_str()), Money(10));
    EXPECT_EQ(money("SELECT SALDOQ FROM EART01 WHERE CODIGO = 'A2'"), Money());
    EXPECT_EQ(money("SELECT ENTRADAS + SALIDAS + PEDIDO FROM EART01 WHERE CODIGO = 'A2'"), Money());
}

TEST_F(YearCount, TheMenuRoutineOpensTheEntryAndTheMenuComesBack)
{
    generate(QStringLiteral("2005"));
    menu().hide();
    core::ShowMainMenu();
    Messages::typeNext(QStringLiteral("2005"));
    core::OpenPhysicalCountComparison();
    auto *w = core::Window<frmFisico>(QStringLiteral("frmFisico"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(core::MainMenuWindow().isVisible());
    w->close();
    EXPECT_TRUE(core::MainMenuWindow().isVisible());
}

TEST_F(YearCount, TheCheckWindowListsTheCountView)
{
    countLine("01", 1, "A1", 5, 3);
    countLine("01", 2, "A1", 2, 3);
    auto *w = core::Window<frmCHK>(QStringLiteral("frmCHK"));
    w->show();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Chequeo de Datos"));
    QAbstractItemModel *m = w->DataGrid1->model();
    ASSERT_EQ(m->rowCount(), 1);
    EXPECT_EQ(m->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Variacion"));
    EXPECT_EQ(m->index(0, 1).data().toString(), QStringLiteral("TORNILLO"));
    EXPECT_EQ(m->index(0, 2).data().toString(), QStringLiteral("7.00"));
    EXPECT_EQ(m->index(0, 3).data().toString(), QStringLiteral("1.00"));
}

namespace {
class CountReports : public YearCount {
protected:
    void SetUp() override
    {
        YearCount::SetUp();
        exec("INSERT INTO EART01(CODIGO, SALDO) VALUES('A1', 10)");
        exec("INSERT INTO EART01(CODIGO, SALDO) VALUES('A2', 0)");
        exec("INSERT INTO EART01(CODIGO, SALDO) VALUES('A3', 5)");
        exec("INSERT INTO ARTICULOS(CODIGO, DESCRIPCION, PRECOSTO) VALUES('A4', 'CLAVO', 1)");  // no stock row
        generate(QStringLiteral("2005"));
        counted("A1", 8, 10, 2.5);  // a shortage: -2 at 2.5
        counted("A9", 1, 0, 100);   // no article
        exec("DELETE FROM ARTICULOS WHERE CODIGO = 'A9'");
    }
    frmMenuFisico2 &reports(int option)
    {
        auto *w = core::Window<frmMenuFisico2>(QStringLiteral("frmMenuFisico2"));
        w->show();
        w->opInv01[option]->setChecked(true);
        return *w;
    }
    drFisico *print(frmMenuFisico2 &w, const char *year)
    {
        Messages::clear();
        Messages::typeNext(QString::fromLatin1(year));
        test::click(&w, QStringLiteral("btImprimir"));
        return w.report();
    }
};
}  // namespace

TEST_F(CountReports, TheCostedCountWithItsTotalsAndOnePdf)
{
    frmMenuFisico2 &w = reports(0);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Reportes de Invenario Fisico"));
    drFisico *r = print(w, "2005");
    ASSERT_TRUE(r);
    EXPECT_TRUE(Messages::texts().isEmpty());
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(r->layout().title, QStringLiteral("Reporte de Inventarios"));
    const QString text = printedLines(r).join(u'|');
    EXPECT_TRUE(text.contains(QStringLiteral("Inventario Fisico Correspondiente al 31 de Diciembre de |2005|")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("CENTRAL"))) << text.toStdString();
    // A1 only (A9 has no article): 10 at 25.00, counted 8 at 20.00, -2 at -5.00.
    EXPECT_TRUE(
        text.contains(QStringLiteral("|A1|TORNILLO|10.00|25.00|8.00|20.00|-2.00|-5.00|TOTALES:|25.00|20.00|-5.00|")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("A9"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Pagina #|1 - 1"))) << text.toStdString();
    EXPECT_TRUE(reports::HeadingsCut(r->layout()).isEmpty())
        << reports::HeadingsCut(r->layout()).join(u',').toStdString();

    const QString pdf = QDir(tdb->folder()).filePath(QStringLiteral("fisico.pdf"));
    ASSERT_TRUE(r->preview()->savePdf(pdf));
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString printed = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(printed.contains(QRegularExpression(QStringLiteral("Diciembre de +2005"))));
    EXPECT_TRUE(printed.contains(QRegularExpression(QStringLiteral("A1 +TORNILLO +10\\.00 +25\\.00 +8\\.00 +20\\.00 "
                                                                   "+-2\\.00 +-5\\.00"))))
        << printed.toStdString();
}

TEST_F(CountReports, TheArticlesNotCountedAndTheRefusedYears)
{
    frmMenuFisico2 &w = reports(1);
    drFisico *r = print(w, "2005");
    ASSERT_TRUE(r);
    const QString text = printedLines(r).join(u'|');
    EXPECT_TRUE(text.contains(QStringLiteral("Reporte de Productos NO Contados en Inventario del Año |2005|")))
        << text.toStdString();
    // A3 only: A1 was counted, A2 has 0 and A4 no balance; its count columns are empty.
    EXPECT_TRUE(text.contains(QStringLiteral("|A3|ARANDELA|5.00|30.00|TOTALES:|30.00|0.00|0.00|Pagina #")))
        << text.toStdString();

    struct Case {
        const char *why, *answer;
        QString message;
    } cases[] = {
        {"cancelled", "", kYearError},
        {"after the last year", "2021", kYearError},
        {"no tables for the year", "2006", kNotGenerated},
        {"a year with decimals names no table", "2005.5", kNotGenerated},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(print(w, c.answer), r) << c.why;  // no new report
        EXPECT_EQ(Messages::texts(), QStringList{c.message}) << c.why;
    }
}
