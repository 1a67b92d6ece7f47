// Clients by seller: the window's defaults and name lookups, the report's
// grouping and order, text comparison of the codes, and the menu entry.
#include "core/mainmenu.h"
#include "core/windowregistry.h"
#include "core/workcontext.h"
#include "reports/inventory/clientsbyseller.h"
#include "reports/inventory/register.h"
#include "tests/support/reportwindows.h"
#include "tests/support/widgets.h"

#include <QLineEdit>
#include <QPushButton>

using namespace tv;
using namespace tv::inventory_reports;
using namespace Qt::StringLiterals;

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class ClientsBySellerTest : public test::ReportWindowTest {
protected:
    void SetUp() override
    {
        ReportWindowTest::SetUp();
        core::ctx().AgencyName = u"AGENCIA CENTRAL"_s;
        for (const char *s : {"('1', 'UNO')", "('10', 'DIEZ')", "('2', 'DOS')", "('3', 'TRES SIN CLIENTES')"})
            exec(QByteArray(QByteArray("INSERT INTO VENDEDORES(CODIGO, NOMBRE) VALUES") + s).constData());
        for (const char *c :
             {"('C1', 'ZETA', '1', 30, 1000)", "('C2', 'ALFA', '1', 15, 2500.5)", "('C3', 'BETA', '10', 0, 0)",
              "('C4', 'GAMA', '2', 60, 100)", "('C5', 'HUERFANO', '9', 0, 0)"})
            exec(QByteArray(QByteArray("INSERT INTO CLIENTES(CODIGO, NOMBRE, VENDEDOR, DIAS, LIMITE) VALUES") + c)
                     .constData());
    }
    void TearDown() override
    {
        if (w) w->close();
        ReportWindowTest::TearDown();
    }
    /// The detail rows' client codes and the seller headings, in print order.
    QStringList printed()
    {
        QStringList t;
        for (const print::Page &p : w->report()->output()->document().pages) t << p.textLines();
        QStringList out;
        for (const QString &s : t)
            if (s.startsWith(u'C') && s.size() == 2) out << s;
            else if (s == u"UNO"_s || s == u"DIEZ"_s || s == u"DOS"_s || s.startsWith(u"TRES"_s)) out << s;
        return out;
    }
    QPointer<frmCliexVen> w;
};

}  // namespace

TEST_F(ClientsBySellerTest, TheWholeRangeGroupsClientsBySellerInTextOrder)
{
    w = new frmCliexVen;
    w->show();
    EXPECT_EQ(w->vInicial->text(), u"1"_s);
    EXPECT_EQ(w->vFinal->text(), u"3"_s);
    EXPECT_EQ(w->iNombre->text(), u"UNO"_s);
    EXPECT_EQ(w->fNombre->text(), u"TRES SIN CLIENTES"_s);
    w->btImprimir->click();
    ASSERT_TRUE(w->report() && w->report()->preview());
    EXPECT_TRUE(w->isEnabled());
    // "10" sorts between "1" and "2"; within a seller by name; no seller "3"
    // (no clients) and no client of an unknown seller.
    EXPECT_EQ(printed(), (QStringList{u"UNO"_s, u"C2"_s, u"C1"_s, u"DIEZ"_s, u"C3"_s, u"DOS"_s, u"C4"_s}));
    QStringList texts;
    for (const print::Page &p : w->report()->output()->document().pages) texts << p.textLines();
    EXPECT_TRUE(texts.contains(u"REPORTE DE CLIENTES POR VENDEDOR"_s));
    EXPECT_TRUE(texts.contains(u"AGENCIA CENTRAL"_s));
    EXPECT_TRUE(texts.contains(u"2,500.50"_s));
    EXPECT_TRUE(texts.contains(u"ana"_s));
    EXPECT_TRUE(w->report()->tools().isEmpty());

    // Narrowed to "10".."2": the names follow, a code of no seller clears its name but still bounds.
    w->vInicial->setText(u"10"_s);
    Q_EMIT w->vInicial->editingFinished();
    EXPECT_EQ(w->iNombre->text(), u"DIEZ"_s);
    w->vFinal->setText(u"15"_s);
    Q_EMIT w->vFinal->editingFinished();
    EXPECT_EQ(w->fNombre->text(), QString());
    reports::PreviewWindow *first = w->report()->preview();
    w->btImprimir->click();
    EXPECT_EQ(w->report()->preview(), first) << "the open preview is refilled";
    EXPECT_EQ(printed(), (QStringList{u"DIEZ"_s, u"C3"_s}));

    // A reversed range prints no group.
    w->vInicial->setText(u"2"_s);
    w->vFinal->setText(u"1"_s);
    w->btImprimir->click();
    EXPECT_TRUE(printed().isEmpty());
    EXPECT_FALSE(w->report()->output()->document().pages.empty()) << "header and footer still print";
}

TEST_F(ClientsBySellerTest, TheDetailFieldsAlternateWhiteAndLightGrey)
{
    w = new frmCliexVen;
    w->btImprimir->click();
    ASSERT_TRUE(w->report());
    QList<QColor> bands;
    for (const print::Page &p : w->report()->output()->document().pages)
        for (const print::Item &item : p.items)
            if (const auto *t = std::get_if<print::TextItem>(&item);
                t && t->text.size() == 2 && t->text.startsWith(u'C'))
                bands << t->background;
    EXPECT_EQ(bands, (QList<QColor>{tv::core::kBandWhite, tv::core::kGreyE0, tv::core::kBandWhite, tv::core::kGreyE0}));
}

// By keyboard: the codes typed over their selected text, Enter from one to
// the next past the name boxes (read-only, out of the Tab chain), Enter from
// the last reaches "Imprimir" and prints the range typed.
TEST_F(ClientsBySellerTest, EnterGoesFromCodeToCodeToImprimir)
{
    w = new frmCliexVen;
    w->show();
    w->activateWindow();
    ASSERT_TRUE(tv::test::waitActive(w));
    for (QLineEdit *name : {w->iNombre, w->fNombre}) {
        EXPECT_TRUE(name->isReadOnly()) << name->objectName().toStdString();
        EXPECT_EQ(name->focusPolicy(), Qt::NoFocus) << name->objectName().toStdString();
    }
    w->vInicial->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(w->vInicial, u"10"_s);
    QTest::keyClick(w->vInicial, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->vFinal);
    EXPECT_EQ(w->iNombre->text(), u"DIEZ"_s);
    QTest::keyClicks(w->vFinal, u"2"_s);
    QTest::keyClick(w->vFinal, Qt::Key_Return);
    EXPECT_EQ(w->vFinal->text(), u"2"_s);
    EXPECT_EQ(w->fNombre->text(), u"DOS"_s);
    ASSERT_EQ(QApplication::focusWidget(), w->btImprimir);
    QTest::keyClick(w->btImprimir, Qt::Key_Return);
    ASSERT_TRUE(w->report() && w->report()->preview());
    EXPECT_EQ(printed(), (QStringList{u"DIEZ"_s, u"C3"_s, u"DOS"_s, u"C4"_s}));
}

TEST_F(ClientsBySellerTest, TheMenuEntryOpensTheWindow)
{
    RegisterInventoryReportWindows();
    test::ExpectMenuOpens({{"mnCatalogos(7)", "frmCliexVen"}});
}
