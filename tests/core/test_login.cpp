/*
 * Drives the login window as a clerk would, by typing, pressing keys and clicking, and then reads
 * the session, the windows and the recorded messages. A successful login fills the shared work
 * context, labels the main menu and opens the agency choice; a refused one must leave all of that
 * as it was. Windows, context and startup hooks are shared by the whole process, so each test has
 * to set them up and put them back. The last test goes the whole way from program start to the
 * main menu on a demo database of its own.
 */
#include "core/agencychoice.h"
#include "core/login.h"
#include "core/mainmenu.h"
#include "core/passwords.h"
#include "core/schema/demo.h"
#include "core/startup.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/ui/messages.h"
#include "tests/support/testdb.h"
#include "tests/support/widgets.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace tv;
using namespace tv::core;

namespace {
class Login : public test::DbTest {
protected:
    StartupHooks saved;
    // Exit codes the program asked to end with. The replaced hook only records them, so the test
    // process keeps running.
    QList<int> ends;

    void SetUp() override
    {
        DbTest::SetUp();
        // The context is reset before it receives the connection, so nothing of an earlier test
        // stays in it.
        resetContext();
        ctx().MainConnection = db;
        // The copy must be taken before endProgram is replaced, or TearDown would put the test's
        // own hook back.
        saved = startupHooks();
        startupHooks().endProgram = [this](int code) { ends << code; };
        addUser("ana", "Ana Lopez", HashPassword(QStringLiteral("secreta")));
        // The null QString stands for a user who has no stored password.
        addUser("beto", "Beto Sin Clave", QString());
        addUser("carla", "Carla Antigua", QStringLiteral("plana"));  // a plain password left over
        ShowLoginWindow();
    }
    void TearDown() override
    {
        LoginWindow().hide();
        LoginErrorWindow().hide();
        AgencyChoiceWindow().hide();
        MainMenuWindow().hide();
        // The replaced hook captures this, so it must be gone before the fixture is destroyed; a
        // later call would reach a dead object.
        startupHooks() = saved;
        resetContext();
        DbTest::TearDown();
    }
    void addUser(const char *code, const char *name, const QString &password)
    {
        db::Query q(db, QStringLiteral("INSERT INTO USUARIOS (CODIGO, NOMBRE, PASSWORD) VALUES (:c, :n, :p)"));
        q.bind(QStringLiteral(":c"), code).bind(QStringLiteral(":n"), name).bind(QStringLiteral(":p"), password).exec();
    }
    frmLogin &w() { return LoginWindow(); }
    // Types code and password and presses "Aceptar".
    void logIn(const QString &code, const QString &password)
    {
        w().txtCodigo->setText(code);
        w().txtPass->setText(password);
        test::click(&w(), QStringLiteral("cmdAceptar"));
    }
    // Tells whether the two menu entries reserved for the maker login are shown. They must change
    // together, so a difference between them fails here and one answer serves for both.
    bool makerItemsVisible()
    {
        auto *a3 = MainMenuWindow().findChild<QAction *>(QStringLiteral("mnOtros(3)"));
        auto *a5 = MainMenuWindow().findChild<QAction *>(QStringLiteral("mnOtros(5)"));
        EXPECT_TRUE(a3 && a5);
        EXPECT_EQ(a3->isVisible(), a5->isVisible());
        return a3->isVisible();
    }
};
}  // namespace

TEST_F(Login, CodesAndPasswords)
{
    struct Case {
        const char *code;
        const char *password;
        const char *message;
        const char *session;
    };
    // A null message marks a row that gets in. Its session is the stored code and not the typed
    // one: "ANA  " must leave "ana".
    const Case cases[] = {
        {"ana", "secreta", nullptr, "ana"},
        {"ANA  ", "  SeCrEtA ", nullptr, "ana"},  // letter case and blanks never mattered
        {"ana", "secret", "Password Incorrecto", nullptr},
        {"beto", "", "Password Incorrecto", nullptr},        // no stored password: never gets in
        {"carla", "plana", "Password Incorrecto", nullptr},  // not a hash: never gets in
        {"nadie", "x", "Usuario Invalido", nullptr},
        {"", "", "Usuario Invalido", nullptr},
        {"ZumBek", " tolvenraq", nullptr, "zumbek"},  // the maker login in any letter case
        {"zumbek", "otra", "Password Incorrecto", nullptr},
        {" zumbek", "TOLVENRAQ", "Usuario Invalido", nullptr},  // a leading blank is a USUARIOS code
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.code) + " / " + c.password);
        // A successful row hides the login and opens the agency choice. Both are put back to the
        // starting state, so the visibility checks below speak of this row alone.
        ShowLoginWindow();
        AgencyChoiceWindow().hide();
        ui::Messages::clear();
        // A marker no row can produce: finding it afterwards proves that a refused login wrote
        // nothing, and a success has to replace it.
        ctx().SessionUserCode = QStringLiteral("previo");
        logIn(QString::fromLatin1(c.code), QString::fromLatin1(c.password));
        if (c.message) {
            ASSERT_EQ(ui::Messages::shown().size(), 1);
            const auto m = ui::Messages::shown().first();
            EXPECT_EQ(m.text, QString::fromLatin1(c.message));
            EXPECT_EQ(m.title, QStringLiteral("LOG-IN"));
            EXPECT_EQ(m.icon, ui::Icon::Critical);
            // Nothing of the session changes before the password matches.
            EXPECT_EQ(ctx().SessionUserCode, QStringLiteral("previo"));
            EXPECT_TRUE(w().isVisible());
            EXPECT_FALSE(AgencyChoiceWindow().isVisible());
        } else {
            EXPECT_TRUE(ui::Messages::shown().isEmpty());
            EXPECT_EQ(ctx().SessionUserCode, QString::fromLatin1(c.session));
            EXPECT_FALSE(w().isVisible());
            EXPECT_TRUE(AgencyChoiceWindow().isVisible());
            // The window is reused for the next login, so the code, password and name of this user
            // must not stay in it.
            EXPECT_TRUE(w().txtCodigo->text().isEmpty());
            EXPECT_TRUE(w().txtPass->text().isEmpty());
            EXPECT_TRUE(w().lblNombre->text().isEmpty());
        }
    }
}

TEST_F(Login, SuccessWritesTheMenuLabelsAndTheWorkDate)
{
    // The work date and the menu label both come from the clock, so it is frozen to give them a
    // known day.
    Clock::freeze(QDateTime(QDate(2026, 10, 5), QTime(8, 0)));
    logIn(QStringLiteral("zumbek"), QStringLiteral("TOLVENRAQ"));
    EXPECT_EQ(ctx().WorkDate, QDate(2026, 10, 5));
    // Day without a leading zero, month without the table's trailing blanks.
    EXPECT_EQ(MainMenuWindow().lblFecha->text(), QStringLiteral("Guatemala, 5 de Octubre de 2026"));
    EXPECT_EQ(MainMenuWindow().lblNombre->text(), QStringLiteral("Tobesco Rinelt Vashull"));
    EXPECT_TRUE(makerItemsVisible());

    // Logging in again: a failed password leaves the maker's session as it was...
    Clock::freeze(QDateTime(QDate(2026, 10, 6), QTime(8, 0)));
    // The clock has moved one day on, so the successful login further down must also bring a new
    // work date.
    ShowLoginWindow();
    logIn(QStringLiteral("ana"), QStringLiteral("mala"));
    EXPECT_EQ(ctx().SessionUserCode, QStringLiteral("zumbek"));
    EXPECT_TRUE(makerItemsVisible());
    EXPECT_EQ(MainMenuWindow().lblNombre->text(), QStringLiteral("Tobesco Rinelt Vashull"));
    // ...and the right one replaces user, date, name and the maker's items.
    logIn(QStringLiteral("Ana"), QStringLiteral("secreta"));
    EXPECT_EQ(ctx().SessionUserCode, QStringLiteral("ana"));
    EXPECT_EQ(ctx().WorkDate, QDate(2026, 10, 6));
    EXPECT_EQ(MainMenuWindow().lblNombre->text(), QStringLiteral("Ana Lopez"));
    EXPECT_EQ(MainMenuWindow().lblFecha->text(), QStringLiteral("Guatemala, 6 de Octubre de 2026"));
    // An ordinary user must lose the entries that the maker's session had made visible in the same
    // menu window.
    EXPECT_FALSE(makerItemsVisible());
}

TEST_F(Login, EnterInTheCodeLooksItUp)
{
    // Qt gives keyboard focus only inside the active window, so the hasFocus check below would
    // fail without this wait.
    w().activateWindow();
    ASSERT_TRUE(tv::test::waitActive(&w()));
    w().txtCodigo->setFocus();
    test::typeText(w().txtCodigo, QStringLiteral("nadie"));
    test::pressKey(w().txtCodigo, Qt::Key_Return);
    EXPECT_EQ(w().lblNombre->text(), QStringLiteral("[No Existe]"));
    // The unknown code stays selected, so the next thing typed replaces it.
    EXPECT_EQ(w().txtCodigo->selectedText(), QStringLiteral("nadie"));

    // The found name must take the place of "[No Existe]", and this time the focus moves on to the
    // password.
    w().txtCodigo->setText(QStringLiteral("ANA"));
    test::pressKey(w().txtCodigo, Qt::Key_Return);
    EXPECT_EQ(w().lblNombre->text(), QStringLiteral("Ana Lopez"));
    EXPECT_TRUE(w().txtPass->hasFocus());
    EXPECT_EQ(ctx().SessionUserCode, QString());  // only a lookup so far

    // Enter in the password box accepts.
    test::typeText(w().txtPass, QStringLiteral("secreta"));
    test::pressKey(w().txtPass, Qt::Key_Return);
    EXPECT_EQ(ctx().SessionUserCode, QStringLiteral("ana"));
}

TEST_F(Login, LeavingTheCodeLooksItUp)
{
    w().activateWindow();
    ASSERT_TRUE(tv::test::waitActive(&w()));
    struct Case {
        const char *code;
        const char *shown;
    };
    const Case cases[] = {{"ANA", "Ana Lopez"}, {"nadie", "[No Existe]"}};
    for (const Case &c : cases) {
        w().txtCodigo->setFocus();
        // Setting the text alone is not what is tested: the Tab key takes the focus away, and
        // leaving the box starts the lookup. The second row must also overwrite the name the first
        // one left.
        w().txtCodigo->setText(QString::fromLatin1(c.code));
        QTest::keyClick(w().txtCodigo, Qt::Key_Tab);
        EXPECT_EQ(w().lblNombre->text(), QString::fromLatin1(c.shown)) << c.code;
    }
    // An unknown code is reported in the label alone; a message box here would interrupt the clerk
    // on the way to the next field.
    EXPECT_TRUE(ui::Messages::shown().isEmpty());
    EXPECT_EQ(ctx().SessionUserCode, QString());  // a lookup alone logs nobody in
}

TEST_F(Login, EscOrClosingEndsTheProgram)
{
    // Esc works from the password box too. It must close the main connection and end with code 0.
    test::pressKey(w().txtPass, Qt::Key_Escape);
    EXPECT_EQ(ends, QList<int>{0});
    EXPECT_FALSE(ctx().MainConnection.isOpen());

    ends.clear();
    // The first ending closed the context's connection, so it is given one again before the window
    // is reopened.
    ctx().MainConnection = db;
    ShowLoginWindow();
    test::click(&w(), QStringLiteral("cmdCancelar"));
    EXPECT_EQ(ends, QList<int>{0});
}

TEST_F(Login, DatabaseErrorShowsTheNoticeWindow)
{
    // A default-constructed Database is not open, so looking up the user fails as a database error
    // and not as an unknown user.
    ctx().MainConnection = db::Database();  // the connection is gone
    logIn(QStringLiteral("ana"), QStringLiteral("secreta"));
    frmError &notice = LoginErrorWindow();
    EXPECT_TRUE(notice.isVisible());
    EXPECT_EQ(notice.windowTitle(), QStringLiteral("Ha Ocurrido un ERROR!"));
    EXPECT_FALSE(notice.lblMess->text().isEmpty());
    // The login stays disabled while the notice is up, and the notice's own button has to enable
    // it again. If it did not, the clerk would be left with a window that takes no input.
    EXPECT_FALSE(w().isEnabled());
    EXPECT_TRUE(ui::Messages::shown().isEmpty());
    EXPECT_EQ(ctx().SessionUserCode, QString());

    test::click(&notice, QStringLiteral("cmdAceptarLog"));
    EXPECT_FALSE(notice.isVisible());
    EXPECT_TRUE(w().isEnabled());
}

// From the program's start on the demo installation to the main menu.
TEST(Session, DemoFromStartToTheMainMenu)
{
    // This test uses no fixture: it creates its database through the program's own demo code,
    // which only applies to the embedded engine.
    if (test::TestDatabase::onPostgres()) GTEST_SKIP() << "the demo database is the embedded one";
    Clock::freeze(QDateTime(QDate(2026, 3, 16), QTime(9, 0)));
    ui::Messages::startRecording();
    QTemporaryDir home;
    // The home must point to the temporary directory before the demo is created, so that the run
    // works there; the directory is deleted when home goes out of scope.
    qputenv("TRALVIO_HOME", home.path().toLocal8Bit());
    resetContext();
    ASSERT_EQ(CreateDemoDatabase(), QString());
    // Creating the demo may use the context, so it is reset once more and Main starts from an
    // empty one, as a fresh program would.
    resetContext();
    const StartupHooks saved = startupHooks();
    QList<int> ends;
    startupHooks().endProgram = [&ends](int code) { ends << code; };

    // Main brings up the login window, so the windows are registered before it runs.
    RegisterCoreWindows();
    Main();
    frmLogin &login = LoginWindow();
    ASSERT_TRUE(login.isVisible());
    test::typeText(login.txtCodigo, QStringLiteral("admin"));
    test::pressKey(login.txtCodigo, Qt::Key_Return);
    test::typeText(login.txtPass, QStringLiteral("admin"));
    test::pressKey(login.txtPass, Qt::Key_Return);
    ASSERT_TRUE(AgencyChoiceWindow().isVisible());
    // Enter is pressed without choosing first, so the agency already current in the list is taken.
    test::pressKey(AgencyChoiceWindow().lCodigo, Qt::Key_Return);

    EXPECT_TRUE(MainMenuWindow().isVisible());
    EXPECT_EQ(MainMenuWindow().lblNombre->text(), QStringLiteral("ADMINISTRADOR DEL SISTEMA"));
    EXPECT_EQ(MainMenuWindow().lblFecha->text(), QStringLiteral("Guatemala, 16 de Marzo de 2026"));
    EXPECT_EQ(MainMenuWindow().lblNomCom->text(), QStringLiteral("AGENCIA CENTRAL"));
    // The padded month name is kept here: "Marzo" filled to ten characters, one blank, then the
    // year. The date label above trims it.
    EXPECT_EQ(MainMenuWindow().lMesCon->text(), QStringLiteral("Marzo      2026"));
    EXPECT_EQ(ctx().SessionUserCode, QStringLiteral("admin"));
    // The open period is the month of the frozen date, given by its first day.
    EXPECT_EQ(ctx().OpenPeriodFirstDay, QDate(2026, 3, 1));
    EXPECT_TRUE(db::tableExists(mainDb(), ctx().AgencyCorrelativeTable));
    EXPECT_TRUE(db::tableExists(mainDb(), ctx().AgencyMovHeaderTable));
    EXPECT_TRUE(ui::Messages::shown().isEmpty());
    EXPECT_TRUE(ends.isEmpty());
    // The demo administrator holds the rights to every menu entry.
    for (const char *entry : {"MenuMaestros(1)", "MenuMovimientos(1)", "mnMaestros(10)"}) {
        QAction *a = MainMenuWindow().entry(QString::fromLatin1(entry));
        ASSERT_TRUE(a) << entry;
        EXPECT_TRUE(a->isEnabled()) << entry;
    }

    MainMenuWindow().hide();
    // The hook refers to the local list ends, so it must be replaced before the function returns.
    startupHooks() = saved;
    resetContext();
    qunsetenv("TRALVIO_HOME");
    ui::Messages::stopRecording();
    Clock::freeze({});
}
