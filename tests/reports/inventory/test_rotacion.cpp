// The inventory rotation: a month closed by the monthly close, read back from
// agency 01's archive by the month as typed.
#include "closing/period/period.h"
#include "platform/db/clock.h"
#include "platform/format/format.h"
#include "platform/reports/headingfit.h"
#include "platform/reports/preview.h"
#include "reports/inventory/rotacion_window.h"
#include "tests/reports/inventory/stock_fixture.h"

#include <QLineEdit>
#include <QPushButton>

using namespace tv;
using namespace Qt::StringLiterals;
using core::ctx;
using inventory_reports::frmRotacion;

namespace {

// Drives the rotation window over a database in which March 2005 is posted, closed and then
// listed. The fixture first sets agency 01's month and loads the agency, then closeMarch posts
// movements, closes the month and removes one article, so the report reads from an archive while
// the catalogue has already changed. The tests type a month and year, click print, and check
// either the printed texts of the report or the single message that replaces it. A window is
// disabled while its report is open, so a test closes the report before it prints again.
class Rotacion : public test::StockReportTest {
protected:
    void SetUp() override
    {
        StockReportTest::SetUp();
        exec("INSERT INTO SYSDATA(VERSION, NOMCORP, TRASLADOS_SALIDA, TRASLADOS_ENTRADA) "
             "VALUES('3.1.0.0', 'DISTRIBUIDORA TRALVIO', '030', '031')");
        exec("UPDATE Agencias SET Mes = 3, Ano = 2005, MesCon = '32005', Tasa1 = 2 WHERE NUMERO = '01'");
        for (const char *a :
             {"('A1', 'AGUA PURA', 4.5)", "('A2', 'GALLETA', 2)", "('A3', 'QUIETO', 1)", "('A9', 'DESCONTINUADO', 7)"})
            exec(QByteArray(QByteArray("INSERT INTO ARTICULOS(CODIGO, DESCRIPCION, PREVENTA) VALUES") + a).constData());
        // Loaded after the update above, so the context is read from an agency row that already
        // stands at month 3 of 2005.
        core::LoadAgency(ctx(), db, u"01"_s);
    }
    // Puts each movement at 10:00 on 10 March 2005 under the key 32005, inside the month that
    // closeMarch closes. The base method has the same name and is hidden by this one, so the call
    // has to be qualified.
    void line(const char *codigo, const char *tipo, int cantidad, int numero)
    {
        StockReportTest::line(
            {codigo, "001", numero, tipo, cantidad, QDateTime({2005, 3, 10}, {10, 0}), "MOV01B", "32005"});
    }
    // March 2005 closed: A1 in and out, A2 only in, A9 out and later removed
    // from the catalogue; A3 carried a balance without moving.
    void closeMarch()
    {
        line("A1", "C", 10, 1);
        line("A1", "A", 4, 2);
        line("A2", "C", 5, 3);
        line("A9", "A", 3, 4);
        exec("INSERT INTO EART01(CODIGO, SALDOANTERIOR, SALDO) VALUES('A3', 6, 6)");
        closing::CloseMonth(db, ctx());
        // Comes after the close: A9 must still be in the catalogue while the month is archived and
        // be gone when the report looks up its name and price.
        exec("DELETE FROM ARTICULOS WHERE CODIGO = 'A9'");
    }
    frmRotacion &open() { return test::openRegistered<frmRotacion>("frmRotacion"); }
    static void type(frmRotacion &w, const char *mes, const char *ano)
    {
        w.mMes->setText(QString::fromLatin1(mes));
        w.mAno->setText(QString::fromLatin1(ano));
    }
    // Clears earlier messages first, so that the one counted belongs to this click. No report may
    // be open when it is called, since it expects report() to be null.
    void expectNothing(frmRotacion &w)
    {
        ui::Messages::clear();
        w.btImprimir->click();
        ASSERT_EQ(ui::Messages::shown().size(), 1);
        EXPECT_EQ(ui::Messages::shown().first().text, u"No hay movimientos"_s);
        EXPECT_EQ(ui::Messages::shown().first().title, u"INFO"_s);
        EXPECT_EQ(ui::Messages::shown().first().icon, ui::Icon::Information);
        EXPECT_EQ(w.report(), nullptr);
        EXPECT_TRUE(w.isEnabled());
    }
};

TEST_F(Rotacion, ListsTheClosedMonthsArticlesThatMovedByCode)
{
    closeMarch();
    auto &w = open();
    EXPECT_EQ(w.windowTitle(), u"Rotacion de Inventarios"_s);
    EXPECT_TRUE(w.mMes->text().isEmpty() && w.mAno->text().isEmpty());
    type(w, "3", "2005");
    w.btImprimir->click();
    EXPECT_TRUE(ui::Messages::shown().isEmpty());
    QPointer<inventory_reports::drRotacion> r = w.report();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->preview()->windowTitle(), u"Rotacion de Inventario"_s);
    EXPECT_FALSE(w.isEnabled());
    const QStringList t = test::printedLines(r);
    const QString all = t.join(u'|');
    for (const QString &s : {u"CENTRAL"_s, u"Reporte de Rotacion de Inventarios"_s, u"De: 3 - 2005"_s,
                             QString(u"DE FECHA: "_s + fmt::ShortDateText(Clock::today())), u"Precio"_s, u"1 - 1"_s})
        EXPECT_TRUE(t.contains(s)) << s.toStdString() << "\n" << all.toStdString();
    // A1 in and out; A2 only in (0 out); A9 removed: no description, no price; A3 did not move.
    const QStringList rows = {u"A1"_s,   u"AGUA PURA"_s, u"10.00"_s, u"4.00"_s, u"4.50"_s, u"A2"_s,  u"GALLETA"_s,
                              u"5.00"_s, u"0.00"_s,      u"2.00"_s,  u"A9"_s,   u"0.00"_s, u"3.00"_s};
    // The thirteen texts are compared as one unbroken run from the first A1: five for A1, five for
    // A2 and three for A9, whose missing name and price print no text. A changed order or an extra
    // article in between breaks the match.
    const auto first = t.indexOf(u"A1"_s);
    ASSERT_GE(first, 0) << all.toStdString();
    EXPECT_EQ(t.mid(first, rows.size()), rows) << all.toStdString();
    EXPECT_FALSE(t.contains(u"QUIETO"_s));
    test::closeReport(r);
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(w.mMes->text(), u"3"_s);
}

TEST_F(Rotacion, TheMonthIsReadAsTypedFromAgency01sArchive)
{
    closeMarch();
    auto &w = open();
    // March is closed, yet 03 finds nothing: the month is matched as text, and the movements carry
    // 32005 without a leading zero. Empty boxes and an unclosed April end in the same message.
    for (const auto &[mes, ano] : {std::pair{"03", "2005"}, std::pair{"", ""}, std::pair{"4", "2005"}}) {
        type(w, mes, ano);
        expectNothing(w);
    }
    w.close();

    // Another agency chosen: the same archive, the header names the agency.
    core::LoadAgency(ctx(), db, u"02"_s);
    auto &o = open();
    type(o, "3", "2005");
    o.btImprimir->click();
    ASSERT_TRUE(o.report());
    const QStringList t = test::printedLines(o.report());
    EXPECT_TRUE(t.contains(u"OCCIDENTE"_s)) << t.join(u'|').toStdString();
    EXPECT_TRUE(t.contains(u"AGUA PURA"_s));
    // Must be closed before expectNothing below, which requires a window without a report.
    test::closeReport(o.report());

    // Without agency 01's archive there is nothing to list.
    exec("DROP TABLE Cierre01");
    expectNothing(o);
}

TEST_F(Rotacion, TheBoxesTakeDigitsOnlyAndTheHeadingsFit)
{
    auto &w = open();
    w.mMes->setFocus();
    QTest::keyClicks(w.mMes, u"1a2b"_s);
    EXPECT_EQ(w.mMes->text(), u"12"_s);
    w.mAno->setFocus();
    // The dash is dropped, which leaves 20055, and the box stops at four digits, so 2005 remains.
    QTest::keyClicks(w.mAno, u"20-055"_s);
    EXPECT_EQ(w.mAno->text(), u"2005"_s);
    EXPECT_TRUE(reports::HeadingsCut(inventory_reports::RotacionLayout()).isEmpty())
        << reports::HeadingsCut(inventory_reports::RotacionLayout()).join(u", "_s).toStdString();
}

}  // namespace
