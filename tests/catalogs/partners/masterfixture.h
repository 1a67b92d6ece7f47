#pragma once
// Shared set-up of the supplier, seller and transaction-type window tests: a
// fresh database with agencies 01 and 02, the work context on agency 01, the
// search dialog registered as at start-up, and the window under test shown and
// active.
#include "core/schema/agency.h"
#include "core/workcontext.h"
#include "platform/ui/forms.h"
#include "platform/ui/messages.h"
#include "search/frmbusquedas.h"
#include "tests/support/widgets.h"
#include "tests/support/worktest.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <memory>

namespace tv::test {

class PartnerTest : public WorkTest {
protected:
    void SetUp() override
    {
        WorkTest::SetUp();
        core::ctx().SessionUserCode = QStringLiteral("cajero");
        for (const QString &n : {QStringLiteral("01"), QStringLiteral("02")})
            addAgency(n, QStringLiteral("Agencia ") + n);
        core::ctx().AgencyCorrelativeTable = QStringLiteral("CORRE01");
        search::RegisterSearchWindows();
    }
    void TearDown() override
    {
        window.reset();
        WorkTest::TearDown();
    }

    /// Shows the window as the menu does and waits until it is active, so
    /// focus changes reach its controls.
    template <class W>
    W &open()
    {
        auto *w = new W;
        window.reset(w);
        w->show();
        w->activateWindow();
        EXPECT_TRUE(tv::test::waitActive(w));
        return *w;
    }

    /// Types a code and presses Enter in the code box.
    template <class W>
    void lookUp(W &w, const QString &code)
    {
        w.mCodigo->setFocus();
        w.mCodigo->setText(code);
        pressKey(w.mCodigo, Qt::Key_Return);
    }

    /// Replaces a box's text as the user would (select all, type) and leaves it.
    static void retype(QLineEdit *box, const QString &text)
    {
        box->setFocus();
        box->selectAll();
        if (text.isEmpty()) pressKey(box, Qt::Key_Backspace);
        else typeText(box, text);
    }

    /// One row of a table as column (upper case) to value; empty when none.
    QVariantMap row(const QString &table, const QString &code) const
    {
        db::Query q(db, QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE CODIGO = :c"));
        q.bind(QStringLiteral(":c"), code).exec();
        QVariantMap m;
        if (q.next())
            for (int i = 0; i < q.columnCount(); ++i) m[q.columnName(i).toUpper()] = q.value(i);
        return m;
    }
    qlonglong count(const QString &table) const
    {
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toLongLong();
    }

    std::unique_ptr<ui::Form> window;
};

}  // namespace tv::test
