// The count sheets: selection by code range or department, the balance
// column, the messages, the page model and one PDF.
#include "closing/count/hojainv_window.h"
#include "platform/reports/preview.h"
#include "search/frmconsultas.h"
#include "tests/closing/count/fixture.h"
#include "tests/support/reportwindows.h"

#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

using namespace tv;
using namespace tv::test;
using namespace tv::closing;
using ui::Messages;

namespace {
// Drives the count sheet window against a small set of articles in two departments and checks what
// it selects, prints and reports. SetUp adds departments and balances to the data CountTest has
// prepared, and sheets() fetches the registered window and shows it. The tests set a selection and
// press btImprimir, then read the report or the recorded messages. Messages stay recorded until
// cleared, so a test clears them before the press it wants to judge.
class HojaInv : public CountTest {
protected:
    void SetUp() override
    {
        CountTest::SetUp();
        exec("INSERT INTO DEPARTAMENTOS(CODIGO, NOMBRE) VALUES('D1', 'FERRETERIA')");
        exec("INSERT INTO DEPARTAMENTOS(CODIGO, NOMBRE) VALUES('D2', 'PINTURA')");
        // By department A2 and A3 (D1) come before A1 (D2).
        exec("UPDATE ARTICULOS SET DEPARTAMENTO = 'D2', PARTE = 'P-1', MEDIDA = 'UND' WHERE CODIGO = 'A1'");
        exec("UPDATE ARTICULOS SET DEPARTAMENTO = 'D1', PARTE = 'P-2', MEDIDA = 'CAJ' WHERE CODIGO IN ('A2', 'A3')");
        // A1 has a positive balance, A2 a negative one and A3 no row at all, so one report run
        // shows the three ways the SALDO column can come out.
        exec("INSERT INTO EART01(CODIGO, SALDO) VALUES('A1', 12.5)");
        exec("INSERT INTO EART01(CODIGO, SALDO) VALUES('A2', -5)");
    }
    frmHojaInv &sheets()
    {
        auto *w = core::Window<frmHojaInv>(QStringLiteral("frmHojaInv"));
        w->show();
        return *w;
    }
};
}  // namespace

TEST_F(HojaInv, ByCodeRangeAllArticlesGroupedByDepartment)
{
    frmHojaInv &w = sheets();
    // The window starts on the code range, already filled with the lowest and the highest code.
    // The department box and its search button stay disabled until that option is chosen.
    EXPECT_TRUE(w.oCodigo->isChecked());
    EXPECT_EQ(w.mDel->text(), QStringLiteral("A1"));
    EXPECT_EQ(w.mAl->text(), QStringLiteral("A3"));
    EXPECT_FALSE(w.mDepto->isEnabled());
    EXPECT_FALSE(w.btBuscar->isEnabled());
    EXPECT_TRUE(w.mDel->isEnabled());
    test::click(&w, QStringLiteral("btImprimir"));
    ASSERT_TRUE(w.report());
    EXPECT_EQ(w.report()->layout().title, QStringLiteral("Reporte de Hojas de Inventario"));
    const QStringList lines = printedLines(w.report());
    // Joined into one string, the pieces can be checked for order and adjacency with a single
    // contains(), which separate lookups per piece would not show.
    const QString text = lines.join(u'|');
    EXPECT_TRUE(text.contains(QStringLiteral("HOJA DE INVENTARIO"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Pagina #"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("1 - 1"))) << text.toStdString();
    for (const char *heading : {"CODIGO", "UBICACION", "DESCRIPCION", "MEDIDA", "SALDO"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(heading))) << heading;
    // D1 first (A2, A3), then D2; -5 prints 0.00, no stock row prints nothing.
    EXPECT_TRUE(text.contains(
        QStringLiteral("SALDO|A2|P-2|TUERCA|CAJ|0.00|A3|P-2|ARANDELA|CAJ|A1|P-1|TORNILLO|UND|12.50|Pagina #")))
        << text.toStdString();

    // The PDF is written to the test database's folder and its text read back. The pattern accepts
    // any run of spaces because the gaps between columns depend on the layout.
    const QString printed = test::pdfText(w.report(), QDir(tdb->folder()).filePath(QStringLiteral("hojas.pdf")));
    EXPECT_TRUE(printed.contains(QRegularExpression(QStringLiteral("A1 +P-1 +TORNILLO +UND +12\\.50"))))
        << printed.toStdString();
}

TEST_F(HojaInv, ByDepartmentAndTheMessages)
{
    frmHojaInv &w = sheets();
    w.oDepto->setChecked(true);
    EXPECT_TRUE(w.mDepto->isEnabled());
    EXPECT_FALSE(w.mDel->isEnabled());

    w.mDepto->setText(QStringLiteral("ZZ"));
    // A marker text in the name box shows that a failed lookup leaves the old name standing
    // instead of blanking it.
    w.tDepto->setText(QStringLiteral("antes"));
    Messages::clear();
    test::click(&w, QStringLiteral("btImprimir"));
    ASSERT_EQ(Messages::shown().size(), 1);
    EXPECT_EQ(Messages::shown().front().text, QStringLiteral("El Departamento no existe"));
    EXPECT_EQ(Messages::shown().front().title, QStringLiteral("Información"));
    EXPECT_EQ(w.tDepto->text(), QStringLiteral("antes"));
    EXPECT_FALSE(w.report());

    w.mDepto->setText(QStringLiteral("D1"));
    test::click(&w, QStringLiteral("btImprimir"));
    EXPECT_EQ(w.tDepto->text(), QStringLiteral("FERRETERIA"));
    ASSERT_TRUE(w.report());
    QStringList rows;
    // Keeps the article codes and drops the other cells: "A2" has two characters and starts with
    // A, while "ARANDELA" and "CAJ" fail one of the conditions.
    for (const QString &l : printedLines(w.report()))
        if (l.size() == 2 && l.startsWith(u'A')) rows << l;
    EXPECT_EQ(rows, (QStringList{QStringLiteral("A2"), QStringLiteral("A3")}));

    // A department without articles, and a reversed code range: nothing to print.
    exec("INSERT INTO DEPARTAMENTOS(CODIGO, NOMBRE) VALUES('D3', 'VACIO')");
    w.mDepto->setText(QStringLiteral("D3"));
    Messages::clear();
    test::click(&w, QStringLiteral("btImprimir"));
    EXPECT_EQ(Messages::texts(), QStringList{QStringLiteral("No hay datos para efectuar reporte")});
    w.oCodigo->setChecked(true);
    // No code is both at least A3 and at most A1, so the reversed range selects nothing; the
    // bounds are not swapped.
    w.mDel->setText(QStringLiteral("A3"));
    w.mAl->setText(QStringLiteral("A1"));
    Messages::clear();
    test::click(&w, QStringLiteral("btImprimir"));
    EXPECT_EQ(Messages::texts(), QStringList{QStringLiteral("No hay datos para efectuar reporte")});
}

TEST_F(HojaInv, TheDepartmentPickListFillsTheCode)
{
    frmHojaInv &w = sheets();
    w.oDepto->setChecked(true);
    test::click(&w, QStringLiteral("btBuscar"));
    // The window is disabled while the pick list is open and must be enabled again when the list
    // closes, even if nothing was chosen.
    EXPECT_FALSE(w.isEnabled());
    search::frmConsultas *list = search::frmConsultas::instance();
    ASSERT_TRUE(list && list->isVisible());
    EXPECT_EQ(core::ctx().PickSourceRows.size(), 2);
    // The list learns through the shared context which box receives the choice, so the button has
    // to set the target before the list is used.
    EXPECT_EQ(core::ctx().PickTargetTextBox.data(), w.mDepto);
    list->close();
    EXPECT_TRUE(w.isEnabled());
}
