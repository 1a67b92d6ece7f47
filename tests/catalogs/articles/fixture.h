/*
 * Gives the article tests a freshly filled catalogue and short ways to act on it. SetUp adds the
 * rows through the base class's database, tests then write articles or movement lines, open the
 * master or drive the search dialog, and read results back with SQL. TearDown removes the windows
 * first and the base environment last. The search dialog is one shared instance, so it is hidden
 * between tests and not destroyed.
 */
#pragma once
// A small catalogue for the article master's tests: two agencies with their
// table sets, a department, a supplier, countries, product types, a few
// articles, and the helpers that write movement lines and read rows back.
#include "catalogs/articles/maeinvarticulos.h"
#include "catalogs/articles/maeinvarticulosex1.h"
#include "core/schema/agency.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/ui/messages.h"
#include "search/frmbusquedas.h"
#include "tests/support/widgets.h"
#include "tests/support/worktest.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

namespace tv::test {

class ArticleTest : public WorkTest {
protected:
    void SetUp() override
    {
        // Must come first: the lines below already use the database and the work context.
        WorkTest::SetUp();
        core::ctx().SessionUserCode = QStringLiteral("ana");
        core::ctx().AgencyCashRate = Money(8);
        for (const QString &n : {QStringLiteral("01"), QStringLiteral("02")})
            addAgency(n, QStringLiteral("AGENCIA ") + n);
        exec("INSERT INTO DEPARTAMENTOS (CODIGO, NOMBRE) VALUES ('D1', 'FERRETERIA')");
        exec("INSERT INTO PROVEEDORES (CODIGO, NOMBRE) VALUES ('P1', 'ACEROS DEL SUR')");
        for (const char *p : {"ALEMANIA", "CHINA", "GUATEMALA"})
            exec(QStringLiteral("INSERT INTO PAISES (PAIS) VALUES ('%1')").arg(QString::fromLatin1(p)));
        exec("INSERT INTO ARTICULOS_CLASIFICACIONES (ID_CLASIFICACION, DESCRIPCION) VALUES ('01', 'TERMINADO')");
        exec("INSERT INTO ARTICULOS_CLASIFICACIONES (ID_CLASIFICACION, DESCRIPCION) VALUES ('02', 'MATERIA PRIMA')");
        article("A", "TORNILLO", "2.50");
        article("B", "TUERCA", "1.00");
        browser = std::make_unique<QWidget>();
    }
    void TearDown() override
    {
        // Windows closed during the test may still be waiting for deletion; deleting them now
        // keeps them out of the list gathered below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A master takes its line dialog with it, so the list is taken first.
        QList<QPointer<QWidget>> masters;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("fMaeInvArticulos")) masters << w;
        // Deleting one master can destroy another widget of the list. Its QPointer then turns
        // null, and deleting null does nothing.
        for (const auto &w : masters) delete w.data();
        search::frmBusquedas::instance()->hide();
        browser.reset();
        WorkTest::TearDown();
    }

    void exec(const QString &sql) { db.exec(sql); }
    void exec(const char *sql) { db.exec(QString::fromUtf8(sql)); }

    void article(const char *code, const char *description, const char *cost)
    {
        db::Query q(db, QStringLiteral("INSERT INTO ARTICULOS (CODIGO, DESCRIPCION, PRECOSTO) VALUES (:c, :d, :p)"));
        q.bind(QStringLiteral(":c"), code).bind(QStringLiteral(":d"), description);
        // The cost goes from text straight to Money, so "2.50" never passes through a
        // floating-point number.
        q.bind(QStringLiteral(":p"), Money::fromVariant(QString::fromLatin1(cost))).exec();
    }

    /// A movement line of agency `agency` ("01", "02"): goods in "C", goods out "A".
    void line(const char *agency, const char *code, const char *tipotran, int quantity, const char *price)
    {
        // The agency number is part of the table name: "01" writes to MOV01B. That agency must
        // have been added before, as SetUp does for 01 and 02.
        db::Query q(db, QStringLiteral("INSERT INTO MOV%1B (MOVID, TRANSACCION, NUMERO, CODIGO, TIPOTRAN, CANTIDAD, "
                                       "PRECIO, VALOR) VALUES ('001-1', '001', 1, :c, :t, :q, :p, :v)")
                            .arg(QString::fromLatin1(agency)));
        // VALOR is derived from the other two figures: a price of "2.50" and a quantity of 4 store
        // 10.00.
        const Money p = Money::fromVariant(QString::fromLatin1(price));
        q.bind(QStringLiteral(":c"), code)
            .bind(QStringLiteral(":t"), tipotran)
            .bind(QStringLiteral(":q"), Money(quantity));
        q.bind(QStringLiteral(":p"), p).bind(QStringLiteral(":v"), p * Money(quantity)).exec();
    }

    // Returns the first column of the first row. Without a row it gives an invalid QVariant, which
    // count() turns into 0, so there a missing row and a stored 0 look alike.
    QVariant value(const QString &sql)
    {
        db::Query q(db, sql);
        q.exec();
        return q.next() ? q.value(0) : QVariant();
    }
    QVariant value(const char *sql) { return value(QString::fromUtf8(sql)); }
    Money money(const char *sql) { return Money::fromVariant(value(sql)); }
    qlonglong count(const QString &sql) { return value(sql).toLongLong(); }
    qlonglong count(const char *sql) { return value(sql).toLongLong(); }

    /// Opens the master as the browser does.
    articles::fMaeInvArticulos *open(bool isNew, const QString &code = {})
    {
        // Messages left from earlier steps are dropped, so a test sees only those shown from the
        // opening on.
        ui::Messages::clear();
        QPointer<articles::fMaeInvArticulos> w = articles::OpenArticleMaster(browser.get(), isNew, code);
        EXPECT_TRUE(w);
        return w;
    }

    /// True once a master window has closed (and so been deleted).
    static bool closed(const QPointer<articles::fMaeInvArticulos> &w)
    {
        // Qt carries out deleteLater when the deferred-delete events are delivered; sending them
        // here lets the pointer turn null without returning to an event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return w.isNull();
    }

    /// In the open search dialog: types the criterion, searches, picks the first row.
    static void pickFirst(const QString &criterion)
    {
        search::frmBusquedas *s = search::frmBusquedas::instance();
        // A failed ASSERT leaves only this function; the calling test goes on unless it checks for
        // the failure itself.
        ASSERT_TRUE(s->isVisible());
        s->cConsulta->clear();
        typeText(s->cConsulta, criterion);
        pressKey(s->cConsulta, Qt::Key_Return);
        const QAbstractItemModel *m = s->dgConsulta->model();
        ASSERT_GT(m->rowCount(), 0) << criterion.toStdString();
        // Finds the first visible column, so the current cell is one a user could select: with
        // column 0 hidden and 1 shown, col ends at 1.
        int col = 0;
        while (col < m->columnCount() && s->dgConsulta->isColumnHidden(col)) ++col;
        s->dgConsulta->setCurrentIndex(m->index(0, col));
        pressKey(s->dgConsulta, Qt::Key_Return);
    }
    // An index without an item gives an empty list, so a comparison fails instead of crashing.
    static QStringList row(QTreeWidget *l, int i)
    {
        QStringList out;
        if (QTreeWidgetItem *it = l->topLevelItem(i))
            for (int c = 0; c < l->columnCount(); ++c) out << it->text(c);
        return out;
    }

    // A plain widget passed to OpenArticleMaster in place of the real browser window.
    std::unique_ptr<QWidget> browser;
};

}  // namespace tv::test
