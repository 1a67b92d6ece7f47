#pragma once
// A logged-in session for the main menu and the windows it opens: the test
// database as the main connection, the core windows registered, the program's
// end recorded instead of done.
#include "core/mainmenu.h"
#include "core/startup.h"
#include "core/workcontext.h"
#include "platform/db/database.h"
#include "tests/support/testdb.h"

#include <QAction>

namespace tv::test {

class MenuSession : public DbTest {
protected:
    QList<int> ends;
    int logins = 0;
    core::StartupHooks saved;

    void SetUp() override
    {
        DbTest::SetUp();
        core::resetContext();
        core::ctx().MainConnection = db;
        saved = core::startupHooks();
        core::startupHooks() = {[](const QString &) {}, [this] { ++logins; }, [this](int c) { ends << c; }};
        core::RegisterCoreWindows();
    }
    void TearDown() override
    {
        core::startupHooks() = saved;
        core::resetContext();
        DbTest::TearDown();
    }
    void login(const QString &code) { core::ctx().SessionUserCode = code; }
    void exec(const QString &sql) { db.exec(sql); }
    void grant(const QString &user, const QString &menuId)
    {
        db::Query q(db, QStringLiteral("INSERT INTO PERMISOS (ID, USUARIO) VALUES (:i, :u)"));
        q.bind(QStringLiteral(":i"), menuId).bind(QStringLiteral(":u"), user).exec();
    }
    /// The MENU.ID of the entry named "array(index)".
    QString menuId(const QString &name)
    {
        const int open = int(name.indexOf(u'('));
        db::Query q(db, QStringLiteral("SELECT ID FROM MENU WHERE Menu = :m AND Indice = :i"));
        q.bind(QStringLiteral(":m"), name.left(open))
            .bind(QStringLiteral(":i"), name.mid(open + 1).chopped(1).toInt())
            .exec();
        EXPECT_TRUE(q.next()) << "no MENU row for " << name.toStdString();
        return q.trimmed(QStringLiteral("ID"));
    }
};

}  // namespace tv::test
