/*
 * Exercises the windows for users, password change and SQL entry by setting their boxes, pressing
 * keys and clicking buttons, then checks the outcome in the database and in the recorded messages.
 * Three fixtures build on MenuSession, which supplies the database, the login and the menu ids;
 * each adds one window and a helper that drives it. A window reads the login and the stored rows,
 * so users are saved and logged in before the action under test. Messages pile up in ui::Messages
 * until cleared, so a test that counts them clears them just before the step it checks.
 */
#include "core/cambioclave.h"
#include "core/passwords.h"
#include "core/sqltool.h"
#include "core/users.h"
#include "core/usuarios.h"
#include "core/windowregistry.h"
#include "platform/ui/messages.h"
#include "tests/core/menu_fixture.h"
#include "tests/support/widgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeWidget>

using namespace tv;
using namespace tv::core;
using tv::test::click;
using tv::test::MenuSession;
using tv::test::pressKey;

namespace {
// Keeps one user window per test, filled and read through the helpers below. The window is shown
// only after the base set-up has run, and showing it is enough for lvMenu to hold the grantable
// entries.
class Users : public MenuSession {
protected:
    frmUsuarios w;
    void SetUp() override
    {
        MenuSession::SetUp();
        w.show();
    }
    // Finds the entry whose column 0 is exactly this id. EXPECT is used because ASSERT cannot
    // stand in a function that returns a value; with no match, value(0) yields null instead of
    // reading past the end of the list.
    QTreeWidgetItem *row(const QString &id)
    {
        const auto found = w.lvMenu->findItems(id, Qt::MatchExactly, 0);
        EXPECT_EQ(found.size(), 1) << id.toStdString();
        return found.value(0);
    }
    // Walks only the top-level items, which is enough because the tree is flat: ancestors and
    // leaves are rows side by side, and only their ids tell the level. The ids come in row order,
    // so callers expecting several sort both sides.
    QStringList ticked()
    {
        QStringList ids;
        for (int i = 0; i < w.lvMenu->topLevelItemCount(); ++i)
            if (w.lvMenu->topLevelItem(i)->checkState(0) == Qt::Checked) ids << w.lvMenu->topLevelItem(i)->text(0);
        return ids;
    }
    // Sets the three boxes without pressing a key, so the lookup that Return starts does not run
    // and cannot overwrite the name or the ticks.
    void fill(const QString &code, const QString &name, const QString &pass)
    {
        w.mCodigo->setText(code);
        w.mNombre->setText(name);
        w.mPass->setText(pass);
    }
    // The marker makes a user without a row differ from one whose stored hash is empty.
    QString storedHash(const QString &code) { return StoredPasswordHash(db, code).value_or(QStringLiteral("<none>")); }
};

// Takes its list by value, so the caller's stays as it was; comparing two sorted lists checks the
// same ids whatever order they were read in.
QStringList sorted(QStringList l)
{
    l.sort();
    return l;
}
}  // namespace

// Follows one user through create, lookup, edit and a new password. The steps depend on each
// other: each save clears the name and the ticks, so the next edit has to start with a lookup.
TEST_F(Users, UsersAndTheirEntriesRoundTrip)
{
    // An id carries its ancestors as prefixes, three characters a level. A leaf such as 001002003
    // would have 001002 as its parent and 001 as its top entry, which is what left(6) and left(3)
    // cut out.
    const QString leaf = menuId(QStringLiteral("mnCatalogos(7)"));
    ASSERT_EQ(leaf.size(), 9);
    const QString sub = leaf.left(6), top = leaf.left(3);
    EXPECT_EQ(w.lvMenu->topLevelItemCount(), int(GrantableEntries(db).size()));

    // A new user typed in capitals: the code is kept in lower case, the password only as a hash.
    fill(QStringLiteral("ANA"), QStringLiteral("Ana Lopez"), QStringLiteral("Secreta"));
    // Only the leaf is ticked here; the window itself ticks the two ancestors, and the save below
    // stores all three ids.
    row(leaf)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(sorted(ticked()), sorted({top, sub, leaf}));
    click(&w, QStringLiteral("btActualizar"));
    EXPECT_TRUE(ui::Messages::texts().isEmpty());
    EXPECT_EQ(UserName(db, QStringLiteral("ana")).value_or(QString()), QStringLiteral("Ana Lopez"));
    const QString firstHash = storedHash(QStringLiteral("ana"));
    // Typed as "Secreta" and checked as " SECRETA ": neither letter case nor blanks at the ends
    // count when a password is verified.
    EXPECT_TRUE(VerifyPassword(firstHash, QStringLiteral(" SECRETA ")));
    EXPECT_FALSE(firstHash.contains(QStringLiteral("ecreta"), Qt::CaseInsensitive));
    EXPECT_EQ(sorted(UserGrants(db, QStringLiteral("ana"))), sorted({top, sub, leaf}));
    // The window is cleared, the code stays.
    EXPECT_TRUE(ticked().isEmpty());
    EXPECT_TRUE(w.mNombre->text().isEmpty());
    EXPECT_EQ(w.mCodigo->text(), QStringLiteral("ANA"));

    // Looking the user up shows the name and the entries, never the password.
    pressKey(w.mCodigo, Qt::Key_Return);
    // The box still reads ANA while the row is stored as ana, so the lookup has to fold the code
    // to lower case just as the save does.
    EXPECT_EQ(w.mNombre->text(), QStringLiteral("Ana Lopez"));
    EXPECT_TRUE(w.mPass->text().isEmpty());
    EXPECT_EQ(sorted(ticked()), sorted({top, sub, leaf}));

    // Unticking leaves the ancestors; an empty password box keeps the password.
    row(leaf)->setCheckState(0, Qt::Unchecked);
    // Ticking spreads upwards but unticking does not: with the leaf gone, its parent and top entry
    // stay ticked and are saved as grants of their own.
    EXPECT_EQ(sorted(ticked()), sorted({top, sub}));
    w.mNombre->setText(QStringLiteral("Ana Lopez Ruiz"));
    click(&w, QStringLiteral("btActualizar"));
    // Compares the hash text itself, not just whether the password still verifies, so the test
    // fails even if the same password were hashed and written again.
    EXPECT_EQ(storedHash(QStringLiteral("ana")), firstHash);
    EXPECT_EQ(UserName(db, QStringLiteral("ana")).value_or(QString()), QStringLiteral("Ana Lopez Ruiz"));
    EXPECT_EQ(sorted(UserGrants(db, QStringLiteral("ana"))), sorted({top, sub}));

    // A typed password replaces it.
    pressKey(w.mCodigo, Qt::Key_Return);
    // The lookup just before is needed because the last save cleared the name and the ticks.
    // Without it this save would be refused for lack of a name.
    w.mPass->setText(QStringLiteral("otra"));
    click(&w, QStringLiteral("btActualizar"));
    EXPECT_TRUE(VerifyPassword(storedHash(QStringLiteral("ana")), QStringLiteral("OTRA")));
    EXPECT_FALSE(VerifyPassword(storedHash(QStringLiteral("ana")), QStringLiteral("secreta")));

    // The main menu finds the grants with the login's lower-case code.
    frmMenu m;
    // Log in before ApplyPermissions, which takes the grants of the current login. What is left to
    // ana is the top entry and its child, since the last lookup ticked them again and the last
    // save wrote them back.
    login(QStringLiteral("ana"));
    m.ApplyPermissions();
    EXPECT_TRUE(m.entry(QStringLiteral("MenuSubRep(1)"))->isEnabled());
    EXPECT_FALSE(m.entry(QStringLiteral("MenuSubRep(2)"))->isEnabled());
}

// Runs the checks made on saving, with a password always typed so that only the code or the name
// can be at fault.
TEST_F(Users, SavingChecksTheCodeAndTheName)
{
    struct Case {
        const char *code;
        const char *name;
        const char *message;
    };
    // A code of blanks counts as empty. The name needs six characters: "12345" is refused and
    // "123456" passes. A null message marks the case that must save, and it comes last because the
    // checks after the loop rely on its row and on the cleared name.
    const Case cases[] = {{"", "Nombre Largo", "INGRESE UN CODIGO VALIDO"},
                          {"   ", "Nombre Largo", "INGRESE UN CODIGO VALIDO"},
                          {"pepe", "12345", "INGRESE UN NOMBRE VALIDO"},
                          {"pepe", "123456", nullptr}};
    for (const Case &c : cases) {
        ui::Messages::clear();
        fill(QString::fromLatin1(c.code), QString::fromLatin1(c.name), QStringLiteral("clave"));
        click(&w, QStringLiteral("btActualizar"));
        if (c.message) {
            // ASSERT rather than EXPECT, because the lines below read element 0 and an empty list
            // has none.
            ASSERT_EQ(ui::Messages::shown().size(), 1) << c.code << c.name;
            EXPECT_EQ(ui::Messages::shown()[0].text, QString::fromLatin1(c.message));
            EXPECT_EQ(ui::Messages::shown()[0].title, QStringLiteral("ERROR"));
            EXPECT_EQ(ui::Messages::shown()[0].icon, ui::Icon::Information);
        } else {
            EXPECT_TRUE(ui::Messages::texts().isEmpty());
        }
    }
    EXPECT_EQ(UserName(db, QStringLiteral("pepe")).value_or(QString()), QStringLiteral("123456"));
    // Pressed again right after a save: the name was cleared.
    ui::Messages::clear();
    // The save kept the code but cleared the name, so the complaint is now about the name and not
    // the code.
    click(&w, QStringLiteral("btActualizar"));
    EXPECT_EQ(ui::Messages::texts(), QStringList{QStringLiteral("INGRESE UN NOMBRE VALIDO")});
    // The lookup's own message has no title of its own.
    ui::Messages::clear();
    w.mCodigo->clear();
    pressKey(w.mCodigo, Qt::Key_Return);
    ASSERT_EQ(ui::Messages::shown().size(), 1);
    EXPECT_EQ(ui::Messages::shown()[0].text, QStringLiteral("INGRESE UN CODIGO VALIDO"));
    EXPECT_TRUE(ui::Messages::shown()[0].title.isEmpty() || ui::Messages::shown()[0].title == ui::applicationTitle());
}

// Looking up a code without a row leaves the name and password boxes alone and clears only the
// ticks, so a new user can start from another's data without inheriting the grants.
TEST_F(Users, UnknownCodeKeepsTheBoxesAndClearsTheTicks)
{
    const QString top = menuId(QStringLiteral("MenuMaestros(1)"));
    SaveUser(db, QStringLiteral("luis"), QStringLiteral("Luis Perez"), QStringLiteral("x"), {top});
    w.mCodigo->setText(QStringLiteral("luis"));
    pressKey(w.mCodigo, Qt::Key_Return);
    EXPECT_EQ(ticked(), QStringList{top});
    w.mPass->setText(QStringLiteral("nueva"));
    w.mCodigo->setText(QStringLiteral("marta"));
    pressKey(w.mCodigo, Qt::Key_Return);
    // The name still comes from luis and the password from the box, while the ticks are gone.
    // Saving now creates marta with exactly that mix.
    EXPECT_EQ(w.mNombre->text(), QStringLiteral("Luis Perez"));
    EXPECT_EQ(w.mPass->text(), QStringLiteral("nueva"));
    EXPECT_TRUE(ticked().isEmpty());
    click(&w, QStringLiteral("btActualizar"));
    EXPECT_EQ(UserName(db, QStringLiteral("marta")).value_or(QString()), QStringLiteral("Luis Perez"));
    EXPECT_TRUE(VerifyPassword(storedHash(QStringLiteral("marta")), QStringLiteral("nueva")));
    EXPECT_TRUE(UserGrants(db, QStringLiteral("marta")).isEmpty());
    // Clearing the ticks touched only the window: the grants stored for luis are still there after
    // marta was saved.
    EXPECT_EQ(UserGrants(db, QStringLiteral("luis")), QStringList{top});
}

// An empty password box means "keep the stored one" only when the code has a row. For a new code
// there is nothing to keep and the save is refused; lblPassActual shows which of the two applies.
TEST_F(Users, ANewUserNeedsAPasswordAndAStoredOneKeepsItsOwn)
{
    SaveUser(db, QStringLiteral("luis"), QStringLiteral("Luis Perez"), QStringLiteral("x"), {});
    EXPECT_FALSE(w.lblPassActual->isVisible());
    w.mCodigo->setText(QStringLiteral("luis"));
    pressKey(w.mCodigo, Qt::Key_Return);
    EXPECT_TRUE(w.mPass->text().isEmpty());
    EXPECT_TRUE(w.lblPassActual->isVisible());  // the window says an empty box keeps the password

    // The looked-up user's boxes stay for a code that has no row, with the
    // password box empty: such a user would log in without a password.
    w.mCodigo->setText(QStringLiteral("marta"));
    pressKey(w.mCodigo, Qt::Key_Return);
    EXPECT_FALSE(w.lblPassActual->isVisible());
    EXPECT_EQ(w.mNombre->text(), QStringLiteral("Luis Perez"));
    click(&w, QStringLiteral("btActualizar"));
    // Nothing cleared the messages earlier in this test, so a count of one also shows that looking
    // up the unknown code was silent.
    ASSERT_EQ(ui::Messages::shown().size(), 1);
    EXPECT_EQ(ui::Messages::shown()[0].text, QStringLiteral("INGRESE UN PASSWORD VALIDO"));
    EXPECT_EQ(ui::Messages::shown()[0].title, QStringLiteral("ERROR"));
    EXPECT_FALSE(UserName(db, QStringLiteral("marta")).has_value());
    EXPECT_EQ(w.mNombre->text(), QStringLiteral("Luis Perez"));  // nothing of the form is lost

    // Only the password is typed; the name left from the refused save completes the new user. The
    // stored password of luis must not change with it.
    w.mPass->setText(QStringLiteral("propia"));
    click(&w, QStringLiteral("btActualizar"));
    EXPECT_TRUE(VerifyPassword(storedHash(QStringLiteral("marta")), QStringLiteral("propia")));
    EXPECT_TRUE(VerifyPassword(storedHash(QStringLiteral("luis")), QStringLiteral("x")));
}

// Saving a user is all or nothing. The list names one entry twice, so the second insert fails and
// whatever was written before it, be it name, password or grants, has to be undone.
TEST_F(Users, AFailedSaveChangesNothing)
{
    const QString top = menuId(QStringLiteral("MenuMaestros(1)"));
    const QString other = menuId(QStringLiteral("MenuReportes(1)"));
    SaveUser(db, QStringLiteral("luis"), QStringLiteral("Luis Perez"), QStringLiteral("x"), {top});
    // The second grant of the same entry breaks the rewrite half-way.
    EXPECT_THROW(SaveUser(db, QStringLiteral("luis"), QStringLiteral("Otro Nombre"), QStringLiteral("y"),
                          {other, other}),
                 db::DbError);
    EXPECT_EQ(UserName(db, QStringLiteral("luis")).value_or(QString()), QStringLiteral("Luis Perez"));
    EXPECT_EQ(UserGrants(db, QStringLiteral("luis")), QStringList{top});
    EXPECT_TRUE(VerifyPassword(storedHash(QStringLiteral("luis")), QStringLiteral("x")));
}

// Both the button and F1 open the search dialog, which learns what to look for from SearchKind in
// the shared context. The user window stays disabled until the dialog closes.
TEST_F(Users, SearchAsksForKindOneAndDisablesTheWindow)
{
    // Registers a plain form under the dialog's name. The set-up has already shown the window, so
    // it must be hidden and shown again to pick up the new registration.
    RegisterWindow(QStringLiteral("frmBusquedas"), [] { return new ui::Form(QStringLiteral("frmBusquedas")); });
    w.hide();
    w.show();  // a new opening sees the search dialog
    click(&w, QStringLiteral("btBuscar"));
    ui::Form *dialog = RegisteredWindow(QStringLiteral("frmBusquedas"));
    EXPECT_EQ(ctx().SearchKind, 1);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(w.isEnabled());
    dialog->close();
    EXPECT_TRUE(w.isEnabled());
    // Reset so that the 1 checked below can only have been set by F1 and not left over from the
    // button.
    ctx().SearchKind = 0;
    pressKey(w.mCodigo, Qt::Key_F1);
    EXPECT_EQ(ctx().SearchKind, 1);
}

// ---------------------------------------------------------------- password change

namespace {
// Logs in as a saved user, since the window changes the password of the current login and asks for
// no code.
class PasswordChange : public MenuSession {
protected:
    frmCambioClave w;
    void SetUp() override
    {
        MenuSession::SetUp();
        SaveUser(db, QStringLiteral("ana"), QStringLiteral("Ana Lopez"), QStringLiteral("clave1"), {});
        login(QStringLiteral("ana"));
    }
    // Makes one complete try. The window is shown each time because a successful change closes it,
    // and the messages are cleared right before the click so that only this try's are counted.
    void attempt(const QString &current, const QString &new1, const QString &new2)
    {
        w.show();
        w.tActual->setText(current);
        w.tNueva1->setText(new1);
        w.tNueva2->setText(new2);
        ui::Messages::clear();
        click(&w, QStringLiteral("cAceptar"));
    }
    QString hash() { return StoredPasswordHash(db, QStringLiteral("ana")).value_or(QString()); }
};
}  // namespace

// The two new passwords differ only in letter case and still count as equal. The second try gives
// the first one's new password as the current one, so it passes only if the change was really
// stored.
TEST_F(PasswordChange, ChangesThePasswordIgnoringLetterCase)
{
    attempt(QStringLiteral("CLAVE1"), QStringLiteral("NuevaClave"), QStringLiteral("nuevaclave"));
    ASSERT_EQ(ui::Messages::shown().size(), 1);
    EXPECT_EQ(ui::Messages::shown()[0].text, QStringLiteral("SE HA CAMBIADO SU CLAVE DE ACCESO"));
    EXPECT_EQ(ui::Messages::shown()[0].title, QStringLiteral("CLAVES"));
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(VerifyPassword(hash(), QStringLiteral("NUEVACLAVE")));
    EXPECT_FALSE(VerifyPassword(hash(), QStringLiteral("clave1")));
    // An empty new password is allowed.
    attempt(QStringLiteral("nuevaclave"), QString(), QString());
    EXPECT_EQ(ui::Messages::texts(), QStringList{QStringLiteral("SE HA CAMBIADO SU CLAVE DE ACCESO")});
    EXPECT_TRUE(VerifyPassword(hash(), QString()));
}

// Each case breaks one rule: the first two have matching new passwords and a wrong current one,
// the third a right current one and new ones that differ. A refusal keeps the window open and the
// hash as it was, so one copy taken beforehand serves the whole loop.
TEST_F(PasswordChange, RefusesAWrongCurrentPasswordOrDifferentNewOnes)
{
    const QString before = hash();
    struct Case {
        const char *current, *new1, *new2, *message;
    };
    const Case cases[] = {
        {"otra", "x", "x", "ERROR LA CLAVE ACTUAL ES INCORRECTA"},
        {"clave1 ", "x", "x", "ERROR LA CLAVE ACTUAL ES INCORRECTA"},  // the stored one has no blanks
        {"clave1", "uno", "dos", "LAS CLAVES NUEVAS SON DISTINTAS, ESCRIBA LA MISMA CLAVE EN AMBAS"},
    };
    for (const Case &c : cases) {
        attempt(QString::fromLatin1(c.current), QString::fromLatin1(c.new1), QString::fromLatin1(c.new2));
        ASSERT_EQ(ui::Messages::shown().size(), 1) << c.current;
        EXPECT_EQ(ui::Messages::shown()[0].text, QString::fromLatin1(c.message));
        EXPECT_EQ(ui::Messages::shown()[0].title, QStringLiteral("ERROR"));
        EXPECT_EQ(ui::Messages::shown()[0].buttons, ui::Buttons::OkCancel);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(hash(), before);
    }
}

// The fixture saves only ana, so this login has no stored password to compare with. It gets the
// same message as a wrong password, and the window stays open.
TEST_F(PasswordChange, AUserWithoutARowCannotChangeAnything)
{
    login(QStringLiteral("zumbek"));
    attempt(QStringLiteral("tolvenraq"), QStringLiteral("x"), QStringLiteral("x"));
    EXPECT_EQ(ui::Messages::texts(), QStringList{QStringLiteral("ERROR LA CLAVE ACTUAL ES INCORRECTA")});
    EXPECT_TRUE(w.isVisible());
}

// ---------------------------------------------------------------- SQL tool

namespace {
// Drives the SQL window, which has two ways in: tSql runs a query on Return and fills the grid,
// mSql runs a statement from the button. The row saved for ana gives the tests on the users table
// something to protect.
class SqlTool : public MenuSession {
protected:
    frmQuerys w;
    void SetUp() override
    {
        MenuSession::SetUp();
        SaveUser(db, QStringLiteral("ana"), QStringLiteral("Ana Lopez"), QStringLiteral("secreta"), {});
        login(QStringLiteral("zumbek"));
        w.show();
    }
    // Asks the view for its model on each call, so a test still reads the right one if a query
    // gives the view another.
    QAbstractItemModel *grid() { return w.dgDetalle->model(); }
    void query(const QString &sql)
    {
        w.tSql->setText(sql);
        pressKey(w.tSql, Qt::Key_Return);
    }
};
}  // namespace

// The log is written before the text runs. That is why the failing DELETE still leaves a row, and
// why a text whose log row cannot be written must not run at all.
TEST_F(SqlTool, QueriesFillTheGridAndEveryTextIsLoggedBeforeItRuns)
{
    grant(QStringLiteral("ana"), QStringLiteral("001"));
    query(QStringLiteral("SELECT USUARIO, ID FROM PERMISOS ORDER BY USUARIO"));
    EXPECT_TRUE(ui::Messages::texts().isEmpty());
    ASSERT_EQ(grid()->rowCount(), 1);
    ASSERT_EQ(grid()->columnCount(), 2);
    EXPECT_EQ(grid()->index(0, 0).data().toString(), QStringLiteral("ana"));
    // A value that looks like a password hash is shown masked under any name.
    query(QStringLiteral("SELECT '$argon2id$v=19$m=65536,t=2,p=1$abc$def' AS X"));
    EXPECT_EQ(grid()->index(0, 0).data().toString(), QStringLiteral("********"));
    // A text that fails was logged all the same.
    w.mSql->setText(QStringLiteral(" DELETE FROM NO_EXISTE "));
    click(&w, QStringLiteral("cEjecutar"));

    // Reads the log back in the order written. REF2 tells the two ways in apart: CONSULTA for the
    // query box, SENTENCIA for the statement box.
    db::Query q(db,
                QStringLiteral("SELECT REF2, USUARIO, FECHA, ISQL FROM SQL_LOGS WHERE REF1 = 'QUERYS' ORDER BY ID"));
    q.exec();
    QStringList rows;
    while (q.next())
        rows << q.text(QStringLiteral("REF2")) + u'|' + q.text(QStringLiteral("USUARIO")) + u'|'
                    + db::dateTimeText(q.dateTime(QStringLiteral("FECHA"))) + u'|' + q.text(QStringLiteral("ISQL"));
    // The DELETE was typed with a blank at each end and is logged without them. The three rows
    // carry the same time, so whole lines can be compared as text.
    EXPECT_EQ(rows, (QStringList{
                        QStringLiteral(
                            "CONSULTA|zumbek|2026-03-16 10:30:00|SELECT USUARIO, ID FROM PERMISOS ORDER BY USUARIO"),
                        QStringLiteral(
                            "CONSULTA|zumbek|2026-03-16 10:30:00|SELECT '$argon2id$v=19$m=65536,t=2,p=1$abc$def' AS X"),
                        QStringLiteral("SENTENCIA|zumbek|2026-03-16 10:30:00|DELETE FROM NO_EXISTE")}));

    // A text that cannot be logged does not run.
    db.exec(QStringLiteral("DROP TABLE SQL_LOGS"));
    ui::Messages::clear();
    w.mSql->setText(QStringLiteral("DELETE FROM PERMISOS"));
    click(&w, QStringLiteral("cEjecutar"));
    EXPECT_EQ(ui::Messages::texts().size(), 1);
    // The single grant made at the start is still counted, so the DELETE never reached the table;
    // the one message comes from the failed logging.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM PERMISOS")).toInt(), 1);
}

TEST_F(SqlTool, TheUsersTableAndItsHashesAreOutOfReachHoweverTheTextIsWritten)
{
    struct Case {
        const char *name, *sql;
    };
    // These texts name the table or its column openly, even inside a quoted string, and get the
    // message about the users table.
    const Case users[] = {
        {"the column", "SELECT CODIGO, PASSWORD FROM USUARIOS"},
        {"an expression on it", "SELECT SUBSTR(PASSWORD, 2) FROM USUARIOS"},
        {"every column", "select * from usuarios"},
        {"renamed through a common table",
         "WITH x(a, b, c) AS (SELECT * FROM \"Usuarios\") SELECT substr(c, 2) FROM x"},
        {"a copy", "CREATE TABLE copia AS SELECT * FROM main.usuarios"},
        {"a change", "UPDATE USUARIOS SET NOMBRE = 'x'"},
        {"built from text", "SELECT query_to_xml('select * from usuarios', true, false, '')"},
    };
    // These are refused for their kind, as what they would read or run cannot be told from the
    // text. 'usu' || 'arios' never spells the table's name, so it falls here, while the same call
    // with 'select * from usuarios' belongs to the group above.
    const Case indirect[] = {
        {"text put together at run time", "SELECT query_to_xml('select * from usu' || 'arios', true, false, '')"},
        {"a schema dump", "SELECT schema_to_xml('public', true, false, '')"},
        {"a block", "DO $$ BEGIN EXECUTE 'SELECT 1'; END $$"},
        {"column statistics", "SELECT histogram_bounds FROM pg_stats"},
        {"text search over a query", "SELECT * FROM ts_stat('SELECT 1')"},
        {"a unicode-escaped name", "SELECT U&\"\\0070assword\" FROM x"},
        {"a trigger that runs later", "CREATE TRIGGER t AFTER INSERT ON PERMISOS BEGIN SELECT 1; END"},
        {"a function", "CREATE FUNCTION f() RETURNS int AS 'select 1' LANGUAGE sql"},
    };
    // Sends the same text through both boxes and clears the messages before each, so neither way
    // in can be looser than the other without failing here.
    const auto refused = [&](const Case &c, const char *message) {
        SCOPED_TRACE(c.name);
        ui::Messages::clear();
        query(QString::fromUtf8(c.sql));
        EXPECT_EQ(ui::Messages::texts(), QStringList{QString::fromUtf8(message)});
        ui::Messages::clear();
        w.mSql->setText(QString::fromUtf8(c.sql));
        click(&w, QStringLiteral("cEjecutar"));
        EXPECT_EQ(ui::Messages::texts(), QStringList{QString::fromUtf8(message)});
    };
    for (const Case &c : users) refused(c, "LA HERRAMIENTA SQL NO USA LA TABLA USUARIOS NI SUS CLAVES");
    for (const Case &c : indirect)
        refused(c, "LA HERRAMIENTA SQL NO EJECUTA SQL ARMADO EN TEXTOS, ESTADISTICAS NI VOLCADOS, "
                   "NI CREA FUNCIONES, PROCEDIMIENTOS, DISPARADORES, REGLAS O EXTENSIONES");
    EXPECT_EQ(grid()->rowCount(), 0);
    EXPECT_EQ(UserName(db, QStringLiteral("ana")).value_or(QString()), QStringLiteral("Ana Lopez"));
    // No log rows at all: a refused text is turned away before the logging step, unlike one that
    // is run and fails.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM SQL_LOGS WHERE REF1 = 'QUERYS'")).toInt(), 0);
}

// The first query fills the grid and the misspelt one fails. The error must leave the earlier
// result in place, so the grid is checked after the failure.
TEST_F(SqlTool, ErrorsShowNumberAndDescriptionAndKeepTheGrid)
{
    grant(QStringLiteral("ana"), QStringLiteral("001"));
    query(QStringLiteral("SELECT USUARIO FROM PERMISOS"));
    query(QStringLiteral("SELEC * FROM PERMISOS"));
    ASSERT_EQ(ui::Messages::shown().size(), 1);
    const ui::Message msg = ui::Messages::shown()[0];
    EXPECT_EQ(msg.title, QStringLiteral("Error"));
    EXPECT_EQ(msg.buttons, ui::Buttons::Ok);
    // The two blanks separate the error number from its description.
    EXPECT_TRUE(msg.text.contains(QStringLiteral("  ")));
    EXPECT_TRUE(msg.text.contains(QStringLiteral("syntax"), Qt::CaseInsensitive)) << msg.text.toStdString();
    EXPECT_EQ(grid()->rowCount(), 1);
    EXPECT_EQ(grid()->index(0, 0).data().toString(), QStringLiteral("ana"));
}

// A statement that works shows nothing, and neither does an empty box. The failing DELETE at the
// end shows that the silence before it was not just messages going missing.
TEST_F(SqlTool, StatementsRunSilently)
{
    grant(QStringLiteral("ana"), QStringLiteral("001"));
    w.mSql->setText(QStringLiteral("  UPDATE PERMISOS SET ID = '002' WHERE USUARIO = 'ana'  "));
    click(&w, QStringLiteral("cEjecutar"));
    EXPECT_TRUE(ui::Messages::texts().isEmpty());
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT ID FROM PERMISOS WHERE USUARIO = 'ana'")).toString(),
              QStringLiteral("002"));
    w.mSql->clear();
    click(&w, QStringLiteral("cEjecutar"));
    EXPECT_TRUE(ui::Messages::texts().isEmpty());
    w.mSql->setText(QStringLiteral("DELETE FROM NO_EXISTE"));
    click(&w, QStringLiteral("cEjecutar"));
    EXPECT_EQ(ui::Messages::shown().size(), 1);
}

// Both texts touch the users table, yet the answer is the one about access: the login is checked
// before the text is looked at. QStringList(2, ...) holds the message twice, once for each way in.
TEST_F(SqlTool, OnlyTheMakerLoginMayUseIt)
{
    login(QStringLiteral("rezozer"));
    query(QStringLiteral("SELECT CODIGO FROM USUARIOS"));
    w.mSql->setText(QStringLiteral("DELETE FROM USUARIOS"));
    click(&w, QStringLiteral("cEjecutar"));
    EXPECT_EQ(ui::Messages::texts(), QStringList(2, QStringLiteral("NO TIENE ACCESO A ESTA OPCION")));
    EXPECT_EQ(grid()->rowCount(), 0);
    EXPECT_TRUE(UserName(db, QStringLiteral("ana")).has_value());
}
