/*
 * Runs the whole start-up, Main, against databases in a temporary program folder and watches what
 * it does from outside. The fixture swaps the start-up hooks for ones that record the updater's
 * path, the logins and the exit codes, so nothing is launched and the test process goes on. A test
 * first writes DATA.INI and prepares a database, then calls Main, then reads the recordings, the
 * shown messages, the context and the files. Main either logs in directly or opens a chooser
 * window, in which case the test must press a key or close the window to go on.
 */
#include "core/runids.h"
#include "core/schema/schema.h"
#include "core/startup.h"
#include "core/workcontext.h"
#include "platform/db/clock.h"
#include "platform/settings/inifile.h"
#include "platform/ui/messages.h"
#include "tests/support/storedhome.h"
#include "tests/support/testdb.h"
#include "tests/support/widgets.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTreeWidget>

using namespace tv;
using namespace tv::core;

namespace {
// Finds the window by its object name, since Main does not hand it back. Hidden windows count as
// well, so callers test isVisible themselves; null means that no such window exists.
fConexiones *chooserWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("fConexiones")) return qobject_cast<fConexiones *>(w);
    return nullptr;
}

// Start-up against an embedded database in a temporary program folder.
class Startup : public ::testing::Test {
protected:
    QTemporaryDir home;
    QStringList updaters;
    int logins = 0;
    // Exit codes in the order they were asked for. An empty list means the program was not told to
    // end, and comparing the whole list also catches a second call.
    QList<int> ends;
    StartupHooks saved;

    void SetUp() override
    {
        // A fixed moment keeps whatever start-up takes from the clock the same on each run.
        Clock::freeze(QDateTime(QDate(2026, 3, 16), QTime(9, 0)));
        ui::Messages::startRecording();
        // The folder is named before the context is reset, so that the new context does not keep
        // paths from an earlier test.
        qputenv("TRALVIO_HOME", home.path().toLocal8Bit());
        resetContext();
        saved = startupHooks();
        // The order is updater, login, end. These functions hold a pointer to the fixture, so they
        // must not outlive it; the earlier hooks are kept in saved and put back in TearDown.
        startupHooks() = {[this](const QString &p) { updaters << p; }, [this] { ++logins; },
                          [this](int c) { ends << c; }};
    }
    void TearDown() override
    {
        startupHooks() = saved;
        resetContext();
        ui::Messages::stopRecording();
        qunsetenv("TRALVIO_HOME");
        Clock::freeze({});
    }
    QString ini() const { return QDir(home.path()).filePath(QStringLiteral("DATA.INI")); }
    // Sorted by name, so that tests can compare the whole list and notice any additional file.
    QStringList filesAtHome() const { return QDir(home.path()).entryList(QDir::Files, QDir::Name); }
    db::Database openDatabase(const QString &name)
    {
        // Tests open databases before Main has run, so the context is pointed at this folder's
        // DATA.INI here.
        ctx().DataIniPath = ini();
        return db::Database::open(ConnectionFor(QString(), name));
    }
    // Takes the newest migration off the database's ledger, as if the program
    // had gained it since the database was last opened.
    void forgetNewestMigration(const QString &name)
    {
        // Only the record is removed; the tables the migration made stay. A later start therefore
        // runs it over a schema that already has its changes, which works because migrations can
        // be repeated.
        openDatabase(name).exec(QStringLiteral("DELETE FROM SCHEMA_MIGRATIONS WHERE VERSION = "
                                               "(SELECT MAX(VERSION) FROM SCHEMA_MIGRATIONS)"));
    }
    // Opens a connection of its own for each call, so the count is what is stored in the database
    // and not something held by the program's connection.
    std::size_t migrationsRecorded(const QString &name)
    {
        return std::size_t(openDatabase(name).scalar(QStringLiteral("SELECT COUNT(*) FROM SCHEMA_MIGRATIONS")).toInt());
    }
    // Creates the embedded database `name` with a SYSDATA row of `version`.
    void makeDatabase(const QString &name, const QString &version, bool row = true)
    {
        // Builds the complete schema with its ledger, then adds the system row unless row is
        // false. The version is compared at start-up, and the date shows up in the title box.
        ctx().DataIniPath = ini();
        db::Database d = db::Database::open(ConnectionFor(QString(), name));
        applySchema(d);
        if (row) {
            // The blanks around USD are there on purpose: start-up has to trim them before it
            // keeps the currency.
            db::Query q(d, QStringLiteral("INSERT INTO SYSDATA (VERSION, FECHA, NOMCORP, MONEDA_COSTO) "
                                          "VALUES (:v, :f, 'DISTRIBUIDORA DEMO', ' USD ')"));
            q.bind(QStringLiteral(":v"), version).bind(QStringLiteral(":f"), QDate(2026, 2, 5)).exec();
        }
    }
};
}  // namespace

TEST(StartupVersion, ComparesAsText)
{
    struct Case {
        const char *stored;
        bool newer;
    };
    const Case cases[] = {{"3.1.0.1", true},   {"3.10.0.0", true}, {"3.1.0.0 ", true}, {"3.1.0.0", false},
                          {"10.0.0.0", false}, {"2.9.9.9", false}, {"", false}};
    for (const auto &c : cases)
        EXPECT_EQ(VersionIsNewer(QString::fromLatin1(c.stored), QStringLiteral("3.1.0.0")), c.newer) << c.stored;
}

// With no TIPO_USUARIO in DATA.INI, Main goes straight to the default database and on to the
// login. One migration is taken off the ledger first, so the test also covers the upgrade on the
// way.
TEST_F(Startup, DirectPathConnectsToDefaultDatabaseAndSetsDefaults)
{
    makeDatabase(QStringLiteral("Sistema_Kav"), QStringLiteral("3.1.0.0"));
    forgetNewestMigration(QStringLiteral("Sistema_Kav"));
    // An old value is planted so that the check below can tell a key that was cleared from one
    // that was never set.
    WriteIniValue(ini(), QStringLiteral("CC"), QStringLiteral("TAG"), QStringLiteral("17"));
    Main();
    EXPECT_TRUE(ends.isEmpty());
    EXPECT_EQ(logins, 1);
    EXPECT_TRUE(ctx().MainConnection.isOpen());
    EXPECT_EQ(ctx().ConnectionDatabase, QStringLiteral("Sistema_Kav"));
    EXPECT_EQ(ctx().CorporateName, QStringLiteral("DISTRIBUIDORA DEMO"));
    EXPECT_EQ(ctx().CostCurrency, QStringLiteral("USD"));
    EXPECT_TRUE(ctx().MainAgencyChoice);
    EXPECT_EQ(ctx().DateColumnFormat, QStringLiteral("dd-MMM-yyyy"));
    EXPECT_EQ(titleBox().lVersion->text(), QStringLiteral("Version 3.1.0.0 de fecha: 05-Feb-2026"));
    // The fallback "absent" would come back for a missing key, so an empty result proves that the
    // key was written and left blank.
    for (const char *k : {"TAG", "Text", "Num"})
        EXPECT_EQ(ReadIni(ini(), QStringLiteral("CC"), QString::fromLatin1(k), QStringLiteral("absent")), QString())
            << k;
    EXPECT_TRUE(ui::Messages::shown().isEmpty());
    // A database of the system at an older schema is brought up to date.
    EXPECT_EQ(migrationsRecorded(QStringLiteral("Sistema_Kav")), allMigrations().size());
}

TEST_F(Startup, DatabaseMigratedByANewerProgramIsLeftAsItIs)
{
    makeDatabase(QStringLiteral("Sistema_Kav"), QStringLiteral("3.1.0.0"));
    forgetNewestMigration(QStringLiteral("Sistema_Kav"));
    openDatabase(QStringLiteral("Sistema_Kav"))
        .exec(
            QStringLiteral("INSERT INTO SCHEMA_MIGRATIONS (VERSION, NOMBRE) VALUES (999999, 'de un programa nuevo')"));
    Main();
    EXPECT_EQ(logins, 1);
    // Had the missing migration been applied, the count would be one above the number of known
    // migrations; had the unknown record been removed, it would differ as well.
    EXPECT_EQ(migrationsRecorded(QStringLiteral("Sistema_Kav")), allMigrations().size());  // one less, one unknown
}

// A home of the previous release with a view of the office's own over a
// table an upgrade step drops: the start is refused naming the step and the
// engine's own error, and the home is left as it was.
TEST_F(Startup, AnUpgradeStepThatFailsRefusesTheStartNamingItself)
{
    ctx().DataIniPath = ini();
    test::LoadStoredHome(ConnectionFor(QString(), QStringLiteral("Sistema_Kav")), QStringLiteral("previous-release"));
    // The view still refers to the table that a later step removes, which is what makes that step
    // fail inside the engine.
    openDatabase(QStringLiteral("Sistema_Kav"))
        .exec(QStringLiteral("CREATE VIEW TRAMOS_ABIERTOS AS SELECT DESDE, HASTA FROM TRAMOS_EN_USO"));
    // Steps numbered before the failing one went through first; from it on nothing is recorded.
    const auto stepsFrom127 = [&] {
        // A new connection each time, so the count shows what was really stored after the failed
        // start.
        return openDatabase(QStringLiteral("Sistema_Kav"))
            .scalar(QStringLiteral("SELECT COUNT(*) FROM SCHEMA_MIGRATIONS WHERE VERSION >= 127"))
            .toInt();
    };
    const int steps = stepsFrom127();
    Main();
    EXPECT_EQ(ends, QList<int>{1});
    EXPECT_EQ(logins, 0);
    ASSERT_EQ(ui::Messages::shown().size(), 1);
    const QString text = ui::Messages::shown()[0].text;
    // The message must give the general failure, the number and name of the step, and the engine's
    // own text, so that a user's report is enough to find the cause.
    for (const char *said : {"NO SE PUDO ACTUALIZAR LA BASE DE DATOS", "PASO 127 (SIN TRAMOS DE NUMEROS EN USO)",
                             "no such table: main.TRAMOS_EN_USO"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(said))) << text.toStdString();
    // Compared with the count before the start and not with zero, so the test does not depend on
    // which steps the stored home already lists.
    EXPECT_EQ(stepsFrom127(), steps);
}

TEST_F(Startup, NewerDatabaseStartsUpdaterOnceAndShowsNoWindow)
{
    makeDatabase(QStringLiteral("Sistema_Kav"), QStringLiteral("3.10.0.0"));
    forgetNewestMigration(QStringLiteral("Sistema_Kav"));
    // A marker text: if the start had gone on to fill in the title box, it would be gone.
    titleBox().lVersion->setText(QStringLiteral("sin cambiar"));
    Main();
    // The version test comes before any migration.
    EXPECT_EQ(migrationsRecorded(QStringLiteral("Sistema_Kav")), allMigrations().size() - 1);
    ASSERT_EQ(updaters.size(), 1);
    // Only the path is checked. No updater file is placed in the folder, and the hook records the
    // call without starting anything.
    EXPECT_EQ(updaters[0], QDir(home.path()).filePath(QStringLiteral("Updater.exe")));
    // Leaving for an update counts as a normal end, hence 0; the failures in the other tests end
    // with 1.
    EXPECT_EQ(ends, QList<int>{0});
    EXPECT_EQ(logins, 0);
    EXPECT_FALSE(ctx().MainConnection.isOpen());
    EXPECT_EQ(titleBox().lVersion->text(), QStringLiteral("sin cambiar"));
    ASSERT_EQ(ui::Messages::shown().size(), 1);
    EXPECT_EQ(ui::Messages::shown()[0].text,
              QStringLiteral("HAY UNA NUEVA VERSION DISPONIBLE EL SISTEMA SE ACTUALIZARA AUTOMATICAMENTE"));
    EXPECT_EQ(ui::Messages::shown()[0].title, QStringLiteral("UPDATE"));
    // The [CC] keys are written only after all database work.
    EXPECT_FALSE(QFile::exists(ini()));
    const QWidgetList visible = QApplication::topLevelWidgets();
    for (QWidget *w : visible) EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
}

TEST_F(Startup, MissingSysdataRowOrDatabaseEndsWithAMessage)
{
    // The schema is complete but has no system row, so there is no version to compare. The start
    // must stop with an error and not assume one.
    makeDatabase(QStringLiteral("Sistema_Kav"), QString(), false);
    Main();
    EXPECT_EQ(ends, QList<int>{1});
    EXPECT_EQ(logins, 0);
    ASSERT_EQ(ui::Messages::shown().size(), 1);
    EXPECT_EQ(ui::Messages::shown()[0].title, QStringLiteral("ERROR"));
    // makeDatabase writes no DATA.INI, so its absence shows that Main stopped before it saved any
    // setting.
    EXPECT_FALSE(QFile::exists(ini()));
}

TEST_F(Startup, ChooserListsConnectionsAndUsesTheRowUnchanged)
{
    // TIPO_USUARIO R asks for the chooser, and CONEXIONES tells how many numbered CONEXION
    // sections to list. The second section has a name but no database, and it is the one chosen
    // below.
    WriteIniValue(ini(), QStringLiteral("GENERAL"), QStringLiteral("TIPO_USUARIO"), QStringLiteral("R"));
    WriteIniValue(ini(), QStringLiteral("GENERAL"), QStringLiteral("CONEXIONES"), QStringLiteral("2"));
    WriteIniValue(ini(), QStringLiteral("CONEXION1"), QStringLiteral("NOMBRE"), QStringLiteral("Central"));
    WriteIniValue(ini(), QStringLiteral("CONEXION1"), QStringLiteral("DATABASE"), QStringLiteral("Central"));
    WriteIniValue(ini(), QStringLiteral("CONEXION2"), QStringLiteral("NOMBRE"), QStringLiteral("Sin catalogo"));
    makeDatabase(QStringLiteral("Central"), QStringLiteral("3.1.0.0"));
    makeDatabase(QStringLiteral("kav"), QStringLiteral("3.1.0.0"));  // the login's default catalogue
    Main();
    fConexiones *f = chooserWindow();
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Conectarse a:"));
    ASSERT_EQ(f->lvConexiones->topLevelItemCount(), 2);
    EXPECT_EQ(f->lvConexiones->headerItem()->text(2), QStringLiteral("BASE DATOS"));
    f->lvConexiones->setCurrentItem(f->lvConexiones->topLevelItem(1));
    test::pressKey(f->lvConexiones, Qt::Key_Return);
    EXPECT_EQ(logins, 1);
    // The empty name of the chosen row must stay empty in the context. The default name belongs to
    // the direct path, and filling it in here would hide which catalogue was really used.
    EXPECT_EQ(ctx().ConnectionDatabase, QString());  // not replaced by Sistema_Kav
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(ends.isEmpty());
}

TEST_F(Startup, EmptyChooserClosedEndsTheProgram)
{
    WriteIniValue(ini(), QStringLiteral("GENERAL"), QStringLiteral("TIPO_USUARIO"), QStringLiteral("R"));
    // No connection is listed in DATA.INI, yet the window still has to open.
    Main();
    fConexiones *f = chooserWindow();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->lvConexiones->topLevelItemCount(), 0);
    // There is no current row, so Return must neither log in nor crash. Closing the window
    // afterwards ends the program with 0.
    test::pressKey(f->lvConexiones, Qt::Key_Return);
    EXPECT_EQ(logins, 0);
    f->close();
    EXPECT_EQ(ends, QList<int>{0});
}

TEST_F(Startup, LowerCaseRTakesTheDirectPath)
{
    WriteIniValue(ini(), QStringLiteral("GENERAL"), QStringLiteral("TIPO_USUARIO"), QStringLiteral("r"));
    makeDatabase(QStringLiteral("Sistema_Kav"), QStringLiteral("3.1.0.0"));
    Main();
    // A login straight after Main proves the direct path: the chooser would have waited for a key
    // and left the count at 0.
    EXPECT_EQ(logins, 1);
}

// SQLite normally creates a missing file when it is opened, so a mistyped name could quietly give
// an empty database. Both ways of naming a missing one are tried, directly and through the
// chooser.
TEST_F(Startup, MissingEmbeddedDatabaseIsNotCreated)
{
    struct Case {
        const char *why;
        bool chooser;
        const char *database;
        const char *file;
    };
    const Case cases[] = {
        {"a mistyped [CONNECTION] DATABASE", false, "NoExiste", "NoExiste.db"},
        {"a chooser row without a database (the login's default catalogue)", true, "", "kav.db"},
    };
    for (const Case &c : cases) {
        // Both cases run in one fixture, so settings, exit codes and messages of the first are
        // cleared. The login count is not, since it must stay 0 throughout.
        QFile::remove(ini());
        ends.clear();
        ui::Messages::clear();
        if (c.chooser) {
            WriteIniValue(ini(), QStringLiteral("GENERAL"), QStringLiteral("TIPO_USUARIO"), QStringLiteral("R"));
            WriteIniValue(ini(), QStringLiteral("GENERAL"), QStringLiteral("CONEXIONES"), QStringLiteral("1"));
            WriteIniValue(ini(), QStringLiteral("CONEXION1"), QStringLiteral("NOMBRE"), QStringLiteral("Local"));
        } else {
            WriteIniValue(ini(), QStringLiteral("CONNECTION"), QStringLiteral("DATABASE"),
                          QString::fromLatin1(c.database));
        }
        Main();
        if (c.chooser) {
            fConexiones *f = chooserWindow();
            ASSERT_TRUE(f) << c.why;
            test::pressKey(f->lvConexiones, Qt::Key_Return);
        }
        EXPECT_EQ(ends, QList<int>{1}) << c.why;
        EXPECT_EQ(logins, 0) << c.why;
        // DATA.INI alone in the folder proves that no empty database file was left behind.
        EXPECT_EQ(filesAtHome(), QStringList{QStringLiteral("DATA.INI")}) << c.why;
        ASSERT_EQ(ui::Messages::shown().size(), 1) << c.why;
        const QString text = ui::Messages::shown()[0].text;
        // The message must give the full path in the platform's own notation, so the user can see
        // which file was looked for, and it must name the option that creates a demo.
        EXPECT_TRUE(text.contains(QDir::toNativeSeparators(QDir(home.path()).filePath(QString::fromLatin1(c.file)))))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("--crear-demo"))) << text.toStdString();
    }
}

// Another program's database, on the engine the tests run on, keeps its
// tables and gets none of ours.
TEST_F(Startup, DatabaseOfAnotherProgramIsLeftAsItWas)
{
    test::TestDatabase other(false);
    db::Database od = other.db();
    od.exec(QStringLiteral("CREATE TABLE FACTURAS_AJENAS (ID INTEGER PRIMARY KEY, TOTAL NUMERIC(19,4))"));
    // Each engine lists its tables elsewhere. On PostgreSQL the system schemas are left out, so
    // that only tables made by programs are counted.
    const QString countTables = od.isSQLite()
                                    ? QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'")
                                    : QStringLiteral("SELECT COUNT(*) FROM information_schema.tables "
                                                     "WHERE table_schema NOT IN ('pg_catalog', 'information_schema')");
    const int before = od.scalar(countTables).toInt();
    const db::ConnectionSettings s = other.settings();
    QString database;
    if (od.isSQLite()) {
        od.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));  // as most programs keep their files
        // With the journal mode changed and the connection closed, the whole content is in the one
        // file, so copying that file alone gives a complete database.
        od.close();
        database = QStringLiteral("Ajena");
        ASSERT_TRUE(QFile::copy(s.sqlitePath, QDir(home.path()).filePath(QStringLiteral("Ajena.db"))));
    } else {
        database = s.database;
        WriteIniValue(ini(), QStringLiteral("CONNECTION"), QStringLiteral("SERVER"),
                      s.host + u':' + QString::number(s.port));
        WriteIniValue(ini(), QStringLiteral("CONNECTION"), QStringLiteral("USUARIO"), s.user);
        WriteIniValue(ini(), QStringLiteral("CONNECTION"), QStringLiteral("CLAVE"), s.password);
    }
    WriteIniValue(ini(), QStringLiteral("CONNECTION"), QStringLiteral("DATABASE"), database);
    QByteArray fileBefore;
    if (od.isSQLite()) {
        QFile f(QDir(home.path()).filePath(QStringLiteral("Ajena.db")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Read after the last preparation and just before Main, so that any difference found later
        // comes from the start itself.
        fileBefore = f.readAll();
    }
    Main();
    EXPECT_EQ(ends, QList<int>{1});
    EXPECT_EQ(logins, 0);
    ASSERT_EQ(ui::Messages::shown().size(), 1);
    EXPECT_TRUE(ui::Messages::shown()[0].text.contains(QStringLiteral("NO ES DE ESTE SISTEMA")));
    if (od.isSQLite()) {
        // Not a byte changed, and no file beside it.
        QFile f(QDir(home.path()).filePath(QStringLiteral("Ajena.db")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll() == fileBefore);
        // The exact list also rules out a journal or write-ahead file that opening the database
        // could have left.
        EXPECT_EQ(filesAtHome(), (QStringList{QStringLiteral("Ajena.db"), QStringLiteral("DATA.INI")}));
    } else {
        // A server database has no file to compare, so here the number of tables shows that none
        // was added.
        EXPECT_EQ(od.scalar(countTables).toInt(), before);
    }
}

// The work rows a report run leaves when its program ends with the preview
// open go at the next start; the run's stamp stays, seen to.
TEST_F(Startup, TheWorkRowsOfARunWhoseProgramIsGoneGoAtTheStart)
{
    makeDatabase(QStringLiteral("Sistema_Kav"), QStringLiteral("3.1.0.0"));
    QString stamp;
    {
        // This connection plays the earlier run and goes out of scope before Main, as it would
        // when that program has ended.
        db::Database earlier = openDatabase(QStringLiteral("Sistema_Kav"));
        // The stamp identifies the run. The work row carries it in IDREPORTE, which ties the row
        // to a run that is no longer alive.
        stamp = ReserveRunStamp(earlier, Clock::now(), QStringLiteral("ana"));
        db::Query(earlier,
                  QStringLiteral("INSERT INTO WRKANTIKENC (IDREPORTE, CLIENTE, NOMBRE) VALUES (:r, 'C1', 'UNO')"))
            .bind(QStringLiteral(":r"), stamp)
            .exec();
    }
    Main();
    EXPECT_TRUE(ends.isEmpty());
    const db::Database after = openDatabase(QStringLiteral("Sistema_Kav"));
    // Looks only for rows with that stamp, through a new connection, so the count shows what the
    // start left stored.
    db::Query q(after, QStringLiteral("SELECT COUNT(*) FROM WRKANTIKENC WHERE IDREPORTE = :r"));
    q.bind(QStringLiteral(":r"), stamp).exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.integer(0), 0);
}
