// The article browser: listing, searching, opening the master, the menu entry.
#include "catalogs/articles/conart.h"
#include "catalogs/articles/conart_register.h"
#include "core/menucommands.h"
#include "core/windowregistry.h"
#include "tests/catalogs/articles/fixture.h"
#include "tests/support/widgets.h"

#include <QTableView>

using namespace tv;
using namespace tv::test;
using articles::frmConArt;
using ui::Messages;

namespace {
class Browser : public ArticleTest {
protected:
    void SetUp() override
    {
        ArticleTest::SetUp();
        exec("UPDATE ARTICULOS SET PRECOSDOL = 1234.5, PREVENDOL = 2000 WHERE CODIGO = 'A'");
        exec("INSERT INTO ARTICULOS (CODIGO, DESCRIPCION, MEDIDA, ACTIVO, PRECOSDOL, PREVENDOL) "
             "VALUES ('C', 'ARANDELA', 'CAJA', NULL, NULL, NULL)");
        exec("INSERT INTO ARTICULOS (CODIGO, DESCRIPCION, ACTIVO) VALUES ('D', 'TORNILLO VIEJO', 0)");
        w = std::make_unique<frmConArt>();
        w->show();
        w->activateWindow();
        EXPECT_TRUE(tv::test::waitActive(w.get()));
    }
    void TearDown() override
    {
        w.reset();
        ArticleTest::TearDown();
    }

    QStringList codes() const
    {
        QStringList out;
        for (int r = 0; r < w->result().rowCount(); ++r) out << w->result().text(r, 0);
        return out;
    }
    void search(const QString &text, int key = Qt::Key_Return)
    {
        w->cConsulta->setText(text);
        keyStroke(w->cConsulta, key);
    }

    std::unique_ptr<frmConArt> w;
};
}  // namespace

TEST_F(Browser, ListsActiveArticlesByDescriptionOrByCode)
{
    EXPECT_FALSE(w->hasQueried());
    EXPECT_EQ(w->result().rowCount(), 0);  // nothing runs at loading

    search("");  // Enter: by description; an empty text lists every active article
    EXPECT_EQ(codes(), QStringList({"C", "A", "B"}));  // ACTIVO Null is active, 0 is not
    search("", Qt::Key_F10);                           // F10: by code
    EXPECT_EQ(codes(), QStringList({"A", "B", "C"}));

    const auto &g = w->result();
    EXPECT_EQ(g.headerData(0, Qt::Horizontal, Qt::DisplayRole), "CODIGO");
    EXPECT_EQ(g.headerData(3, Qt::Horizontal, Qt::DisplayRole), "COSTO $");
    EXPECT_EQ(g.headerData(4, Qt::Horizontal, Qt::DisplayRole), "VENTA $");
    EXPECT_EQ(QStringList({g.text(0, 1), g.text(0, 3), g.text(0, 4)}),
              QStringList({"TORNILLO", "1,234.50", "2,000.00"}));
    EXPECT_EQ(QStringList({g.text(2, 2), g.text(2, 3), g.text(2, 4)}), QStringList({"CAJA", "0.00", "0.00"}));
    EXPECT_EQ(g.data(g.index(0, 3), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight, Qt::AlignRight);
    EXPECT_EQ(w->dgConsulta->columnWidth(1), 6000 / 15);
}

TEST_F(Browser, MatchesAnywhereInCodeOrDescriptionWithTheServersWildcards)
{
    exec("INSERT INTO ARTICULOS (CODIGO, DESCRIPCION) VALUES ('X9', 'CLAVO 100% ACERO')");
    const struct {
        const char *text;
        QStringList codes;
    } cases[] = {
        {"ORNI", {"A"}},  {"orni", {"A"}},  // letter case does not matter
        {"x9", {"X9"}},                     // the code too
        {"T_E", {"B"}},                     // "_" is any one character
        {"O%ER", {"X9"}},                   // "%" any run
        {"100%", {"X9"}}, {"VIEJO", {}},    // the inactive article never
        {" TUERCA", {}},                    // the text is not trimmed
    };
    for (const auto &c : cases) {
        search(QString::fromLatin1(c.text));
        EXPECT_EQ(codes(), c.codes) << c.text;
    }
}

TEST_F(Browser, KeysOfTheSearchBox)
{
    EXPECT_EQ(w->cConsulta->maxLength(), 50);
    w->cConsulta->setFocus();
    keyStroke(w->cConsulta, Qt::Key_Down);  // before any query the focus stays
    EXPECT_TRUE(w->cConsulta->hasFocus());
    w->dgConsulta->setFocus();
    pressKey(w->dgConsulta, Qt::Key_Return);  // no query yet: nothing opens, the focus stays
    EXPECT_FALSE(w->master());
    EXPECT_TRUE(w->dgConsulta->hasFocus());

    search("NADA");
    pressKey(w->dgConsulta, Qt::Key_Return);  // an empty result: nothing opens either
    EXPECT_FALSE(w->master());
    EXPECT_TRUE(w->isEnabled());
    keyStroke(w->cConsulta, Qt::Key_Down);
    EXPECT_TRUE(w->dgConsulta->hasFocus());

    pressKey(w->dgConsulta, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    w->show();  // opened again: empty, no query
    EXPECT_FALSE(w->hasQueried());
    EXPECT_EQ(w->result().rowCount(), 0);
    EXPECT_EQ(w->cConsulta->text(), "");
    pressKey(w->cConsulta, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
}

// F10 and Down held down in the search box act once, at the last release:
// the repeats neither query again nor, once the grid has the focus, move
// down its rows.
TEST_F(Browser, ASearchBoxKeyHeldDownActsOnce)
{
    for (const Repeats how : {Repeats::Unmarked, Repeats::Mixed}) {
        SCOPED_TRACE(how == Repeats::Mixed ? "mixed" : "unmarked");
        w->cConsulta->clear();
        holdKey(w->cConsulta, Qt::Key_F10, 10, how);
        EXPECT_EQ(codes(), QStringList({"A", "B", "C"}));
        EXPECT_TRUE(w->cConsulta->hasFocus());
        w->dgConsulta->setCurrentIndex(w->dgConsulta->model()->index(0, 0));
        holdKey(w->cConsulta, Qt::Key_Down, 10, how);
        EXPECT_TRUE(w->dgConsulta->hasFocus());
        EXPECT_EQ(w->dgConsulta->currentIndex().row(), 0) << "the grid's first row still";
        w->cConsulta->setFocus();
    }
}

TEST_F(Browser, ARowOpensTheMasterAndClosingItEnablesTheBrowserWithoutRefreshing)
{
    search("");
    w->dgConsulta->setCurrentIndex(w->result().index(1, 0));
    pressKey(w->dgConsulta, Qt::Key_Return);
    QPointer<articles::fMaeInvArticulos> m = w->master();
    ASSERT_TRUE(m);
    EXPECT_FALSE(core::ctx().NewRecordFlag);
    EXPECT_FALSE(m->IsNewArticle());
    EXPECT_EQ(m->tCodigo->text(), "A");
    EXPECT_FALSE(w->isEnabled());

    exec("UPDATE ARTICULOS SET DESCRIPCION = 'ZAPATO' WHERE CODIGO = 'A'");
    Messages::answerNext(ui::Answer::No);  // closing without saving
    m->close();
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(w->result().text(1, 1), "TORNILLO");  // the old result until a new query

    // A double-click does what Enter does.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w->master());
    Q_EMIT w->dgConsulta->doubleClicked(w->result().index(2, 0));
    ASSERT_TRUE(w->master());
    EXPECT_EQ(w->master()->tCodigo->text(), "B");
}

TEST_F(Browser, AgregarOpensOneNewMasterThatARowOnlyBringsForward)
{
    click(w.get(), "cmdConsulta(0)");
    QPointer<articles::fMaeInvArticulos> m = w->master();
    ASSERT_TRUE(m);
    EXPECT_TRUE(core::ctx().NewRecordFlag);
    EXPECT_TRUE(m->IsNewArticle());
    EXPECT_TRUE(w->isEnabled());  // a new article leaves the browser usable

    click(w.get(), "cmdConsulta(0)");  // no second master
    EXPECT_EQ(w->master(), m.data());
    int masters = 0;
    for (QWidget *t : QApplication::topLevelWidgets())
        if (t->objectName() == "fMaeInvArticulos" && t->isVisible()) ++masters;
    EXPECT_EQ(masters, 1);

    search("");
    pressKey(w->dgConsulta, Qt::Key_Return);
    EXPECT_EQ(w->master(), m.data());
    EXPECT_FALSE(core::ctx().NewRecordFlag);
    EXPECT_EQ(m->tCodigo->text(), "");  // the row is not loaded
    EXPECT_FALSE(w->isEnabled());
}

TEST_F(Browser, TheMenuOpensTheBrowserAndTheDepartments)
{
    articles::RegisterArticleWindows();
    for (const auto &[item, window] : {std::pair{"MaeInv(1)", "frmConArt"}, std::pair{"MaeInv(2)", "frmDepa"}}) {
        const core::MenuCommand *cmd = core::FindMenuCommand(QString::fromLatin1(item));
        ASSERT_TRUE(cmd) << item;
        EXPECT_TRUE(core::MenuCommandAvailable(*cmd)) << item;
        ui::Form *f = core::RegisteredWindow(QString::fromLatin1(window));
        ASSERT_TRUE(f);
        EXPECT_EQ(f->objectName(), QString::fromLatin1(window));
    }
}

TEST_F(Browser, OpensShowingEveryColumn)
{
    search("");
    int columns = 0;
    for (int c = 0; c < w->dgConsulta->model()->columnCount(); ++c)
        if (!w->dgConsulta->isColumnHidden(c)) columns += w->dgConsulta->columnWidth(c);
    EXPECT_GE(w->dgConsulta->viewport()->width(), columns);
}
