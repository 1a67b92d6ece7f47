// The balance dialog: the current agency's figures, every listed agency's
// balance through the work rows, and their reserved stamp.
#include "catalogs/articles/conart_register.h"
#include "catalogs/articles/saldos.h"
#include "core/runids.h"
#include "tests/catalogs/articles/fixture.h"

#include <QLabel>
#include <QTableView>

using namespace tv;
using namespace tv::test;
using articles::frmSaldos;

namespace {
// Opens the balance dialog for an article and checks its two halves: the figures of the current
// agency, and a grid with one balance for each listed agency. The grid's rows are kept in WArt03
// under a stamp taken from the clock, and they are removed when the dialog closes. The opener is
// disabled while the dialog is up and enabled again afterwards. The tests therefore look at the
// labels, the grid, the stored work rows and the opener's state.
class Balances : public ArticleTest {
protected:
    void SetUp() override
    {
        // The table name is set after the base setup, so it applies to the context the dialog will
        // read.
        ArticleTest::SetUp();
        core::ctx().AgencyBalanceTable = QStringLiteral("qrSal01");
        opener = std::make_unique<QWidget>();
    }
    void TearDown() override
    {
        // Dialogs a test left open are deleted before their opener and before the base fixture is
        // torn down.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == "frmSaldos") delete w;
        opener.reset();
        ArticleTest::TearDown();
    }

    QStringList figures(frmSaldos *d) const
    {
        return {d->lSalAnt->text(), d->lEntradas->text(), d->lSalidas->text(), d->lSaldo->text()};
    }
    static QStringList grid(frmSaldos *d)
    {
        QStringList out;
        // Column 0 is hidden in the dialog, so each entry pairs the name in column 1 with the
        // balance in column 2.
        for (int r = 0; r < d->grid().rowCount(); ++r) out << d->grid().text(r, 1) + "=" + d->grid().text(r, 2);
        return out;
    }
    qlonglong workRows(const QString &stamp)
    {
        db::Query q(db, QStringLiteral("SELECT COUNT(*) FROM WArt03 WHERE idTabla = :s"));
        q.bind(":s", stamp).exec();
        q.next();
        return q.value(0).toLongLong();
    }

    std::unique_ptr<QWidget> opener;
};
}  // namespace

TEST_F(Balances, CurrentAgencyFiguresAndTheBalanceOfEveryListedAgency)
{
    addAgency(QStringLiteral("03"), QStringLiteral("AGENCIA 03"), false);
    // "C" lines count as entries and "A" lines as issues: 10 in and 3 out leave 7.00. The 99 of
    // article B must not show up in any figure.
    line("01", "A", "C", 10, "2.50");
    line("01", "A", "A", 3, "2.50");
    line("01", "B", "C", 99, "1.00");
    line("02", "A", "C", 1250, "2.50");
    line("03", "A", "C", 7, "2.50");

    QPointer<frmSaldos> d = articles::OpenBalanceDialog(opener.get(), "A", "TORNILLO");
    ASSERT_TRUE(d);
    EXPECT_FALSE(opener->isEnabled());
    EXPECT_EQ(d->windowTitle(), "Saldos");
    EXPECT_EQ(d->lArt->text(), "TORNILLO");
    EXPECT_EQ(figures(d), QStringList({"0.00", "10.00", "3.00", "7.00"}));
    EXPECT_EQ(grid(d), QStringList({"AGENCIA 01=7.00", "AGENCIA 02=1,250.00"}));  // 03 is not listed
    EXPECT_TRUE(d->dgSaldos->isColumnHidden(0));
    EXPECT_EQ(d->grid().headerData(1, Qt::Horizontal, Qt::DisplayRole), "Nombre");
    EXPECT_EQ(d->grid().headerData(2, Qt::Horizontal, Qt::DisplayRole), "Saldo");

    const QString stamp = d->WorkRowStamp();
    EXPECT_EQ(stamp, "260316103000");  // yyMMdd and hhmmss of the (frozen) clock
    // One work row for each listed agency; agency 03 is left out here as well.
    EXPECT_EQ(workRows(stamp), 2);
    click(d, "btRegresar");
    EXPECT_EQ(workRows(stamp), 0);
    EXPECT_TRUE(opener->isEnabled());
}

TEST_F(Balances, AnArticleWithoutBalanceRowsShowsZeros)
{
    line("02", "B", "C", 4, "1.00");
    // A known article without lines, an empty code and an unknown code all give zeros, and the
    // listed agencies still appear.
    for (const char *code : {"A", "", "NUEVO"}) {
        QPointer<frmSaldos> d = articles::OpenBalanceDialog(opener.get(), code, {});
        EXPECT_EQ(figures(d), QStringList({"0.00", "0.00", "0.00", "0.00"})) << code;
        EXPECT_EQ(grid(d), QStringList({"AGENCIA 01=0.00", "AGENCIA 02=0.00"})) << code;
        d->close();
    }
    exec("UPDATE Agencias SET Listar = 0");
    QPointer<frmSaldos> d = articles::OpenBalanceDialog(opener.get(), "B", "TUERCA");
    EXPECT_TRUE(grid(d).isEmpty());
    // Zero rows also shows that the three dialogs closed above took theirs with them.
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM WArt03").toInt(), 0);
}

TEST_F(Balances, DialogsOpenedInTheSameSecondKeepTheirOwnRows)
{
    line("01", "A", "C", 5, "2.50");
    line("01", "B", "C", 8, "1.00");
    // A stamp another workstation reserved this very second.
    core::ReserveRunStamp(db, Clock::now(), "otro");

    QPointer<frmSaldos> first = articles::OpenBalanceDialog(opener.get(), "A", "TORNILLO");
    QPointer<frmSaldos> second = articles::OpenBalanceDialog(opener.get(), "B", "TUERCA");
    // The clock stands still at 10:30:00 and that stamp is already reserved, so the first dialog
    // moves on to ...001 and the second to ...002.
    EXPECT_EQ(first->WorkRowStamp(), "260316103001");
    EXPECT_EQ(second->WorkRowStamp(), "260316103002");
    EXPECT_EQ(grid(first), QStringList({"AGENCIA 01=5.00", "AGENCIA 02=0.00"}));
    EXPECT_EQ(grid(second), QStringList({"AGENCIA 01=8.00", "AGENCIA 02=0.00"}));

    const QString secondStamp = second->WorkRowStamp();
    first->close();
    // Closing the first dialog deletes by its own stamp, so the second keeps both of its rows.
    EXPECT_EQ(workRows(secondStamp), 2);
    second->close();
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM WArt03").toInt(), 0);
}

TEST_F(Balances, TheArticleMastersSaldosShowsItsArticle)
{
    line("02", "A", "C", 3, "2.50");
    articles::RegisterArticleWindows();
    QPointer<articles::fMaeInvArticulos> m = open(false, "A");
    ASSERT_TRUE(m);
    click(m, "btSaldos");
    // The click does not hand back the dialog, so it is looked up among the top-level windows. The
    // cast relies on the object name alone.
    frmSaldos *d = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == "frmSaldos" && w->isVisible()) d = static_cast<frmSaldos *>(w);
    ASSERT_TRUE(d);
    EXPECT_FALSE(m->isEnabled());
    EXPECT_EQ(d->lArt->text(), "TORNILLO");
    EXPECT_EQ(grid(d), QStringList({"AGENCIA 01=0.00", "AGENCIA 02=3.00"}));
    d->close();
    EXPECT_TRUE(m->isEnabled());
}
