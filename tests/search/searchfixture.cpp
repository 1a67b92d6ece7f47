#include "tests/search/searchfixture.h"

#include "tests/support/widgets.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tv::test {

StandInWindow::StandInWindow(const QString &name, const QStringList &controls) : ui::Form(name)
{
    auto *layout = new QVBoxLayout(this);
    for (const QString &entry : controls) {
        // "cbTipo:combo" gives the name "cbTipo" and the kind "combo". A plain "mCodigo" has an
        // empty kind and falls through to the text box, as does an unknown kind.
        const QString n = entry.section(u':', 0, 0);
        const QString kind = entry.section(u':', 1, 1);
        QWidget *w = nullptr;
        if (kind == QLatin1String("label")) {
            w = new QLabel(this);
        } else if (kind == QLatin1String("combo") || kind == QLatin1String("editcombo")) {
            auto *c = new QComboBox(this);
            c->setEditable(kind == QLatin1String("editcombo"));
            w = c;
        } else if (kind == QLatin1String("list")) {
            w = new QListWidget(this);
        } else if (kind == QLatin1String("tree")) {
            auto *t = new QTreeWidget(this);
            t->setColumnCount(2);
            w = t;
        } else if (kind == QLatin1String("tabs")) {
            auto *t = new QTabWidget(this);
            t->addTab(new QWidget, QStringLiteral("Competencia"));
            t->addTab(new QWidget, QStringLiteral("Reemplazos"));
            t->addTab(new QWidget, QStringLiteral("Formula"));
            w = t;
        } else {
            w = new QLineEdit(this);
        }
        w->setObjectName(n);
        layout->addWidget(w);
    }
}

QWidget *StandInWindow::operator[](const QString &name) const
{
    return control<QWidget>(const_cast<StandInWindow *>(this), name);
}

QString StandInWindow::text(const QString &name) const { return search::ControlText((*this)[name]); }

void SearchTest::SetUp()
{
    DbTest::SetUp();
    // The connection goes in after the reset, so that the reset cannot undo it.
    core::resetContext();
    core::ctx().MainConnection = db;
}

void SearchTest::TearDown()
{
    // The dialog is one instance shared by the tests, so one left open would still be showing in
    // the next.
    if (search::frmBusquedas::instance()->isVisible()) search::frmBusquedas::instance()->hide();
    core::resetContext();
    DbTest::TearDown();
}

void SearchTest::insert(const QString &table, const QVariantMap &values)
{
    QStringList cols, marks;
    // Both loops walk the map in key order. CODIGO and NOMBRE give "(CODIGO, NOMBRE) VALUES
    // (:CODIGO, :NOMBRE)"; table and column names go into the SQL as they are, only values are
    // bound.
    for (auto it = values.begin(); it != values.end(); ++it) {
        cols << it.key();
        marks << u':' + it.key();
    }
    db::Query q(db, QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + cols.join(QStringLiteral(", "))
                        + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + u')');
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (it.value().isNull()) q.bindNull(u':' + it.key());
        else q.bind(u':' + it.key(), it.value());
    }
    q.exec();
}

search::frmBusquedas *SearchTest::request(QWidget *w, int kind, const QVariant &tag)
{
    dlg = search::RequestSearch(w, kind, tag);
    // EXPECT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(tv::test::waitActive(dlg));
    return dlg;
}

void SearchTest::searchFor(const QString &criterion)
{
    // The box may still hold an earlier criterion, which the typed text would be added to.
    dlg->cConsulta->clear();
    typeText(dlg->cConsulta, criterion);
    pressKey(dlg->cConsulta, Qt::Key_Return);
}

QStringList SearchTest::shown(int column) const
{
    QStringList out;
    const QAbstractItemModel *m = dlg->dgConsulta->model();
    for (int r = 0; r < m->rowCount(); ++r) out << m->index(r, column).data().toString();
    return out;
}

void SearchTest::pickRow(int row)
{
    const QAbstractItemModel *m = dlg->dgConsulta->model();
    // The cursor goes to the first visible column: with column 0 hidden, that is column 1.
    int col = 0;
    while (col < m->columnCount() && dlg->dgConsulta->isColumnHidden(col)) ++col;
    dlg->dgConsulta->setCurrentIndex(m->index(row, col));
    pressKey(dlg->dgConsulta, Qt::Key_Return);
}

void SearchTest::waitForTimerSearch()
{
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(tv::test::waitFor([this] { return dlg->hasSearched(); }));
}

}  // namespace tv::test
