/*
 * Gives each test a database of its own and the surroundings it runs in. The constructor makes a
 * server database over a short administrative connection, or names two files in a temporary
 * folder, then opens the connection that db() hands out. The fixture builds on that and lets go of
 * its own handle before the database is removed.
 */
#include "tests/support/testdb.h"

#include "core/schema/schema.h"
#include "platform/db/clock.h"
#include "platform/ui/messages.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>

namespace tv::test {

namespace {
QAtomicInt g_serial;

db::ConnectionSettings pgAdmin()
{
    db::ConnectionSettings s;
    s.engine = db::Engine::PostgreSQL;
    const QString server = qEnvironmentVariable("TRALVIO_TEST_PG");
    // Split at the last colon: "dbhost:5433" gives host "dbhost" and port 5433, while a text
    // without a colon is all host, with port 5432.
    const int colon = server.lastIndexOf(u':');
    s.host = colon > 0 ? server.left(colon) : server;
    s.port = colon > 0 ? server.mid(colon + 1).toInt() : 5432;
    s.user = qEnvironmentVariable("TRALVIO_TEST_PG_USER", QStringLiteral("postgres"));
    s.password = qEnvironmentVariable("TRALVIO_TEST_PG_PASSWORD");
    s.database = QStringLiteral("postgres");
    return s;
}
}  // namespace

bool TestDatabase::onPostgres() { return !qEnvironmentVariable("TRALVIO_TEST_PG").isEmpty(); }

TestDatabase::TestDatabase(bool schema)
{
    if (onPostgres()) {
        settings_ = pgAdmin();
        // The process id keeps test programs running side by side apart, the serial the databases
        // of one process: the third of process 4711 is tvt_4711_2.
        pgName_ =
            QStringLiteral("tvt_%1_%2").arg(QCoreApplication::applicationPid()).arg(g_serial.fetchAndAddRelaxed(1));
        {
            db::Database admin = db::Database::open(settings_);
            admin.exec(QStringLiteral("DROP DATABASE IF EXISTS ") + pgName_);
            admin.exec(QStringLiteral("CREATE DATABASE ") + pgName_ + QStringLiteral(" TEMPLATE template0"));
        }
        settings_.database = pgName_;
    } else {
        settings_.engine = db::Engine::SQLite;
        settings_.sqlitePath = QDir(dir_.path()).filePath(QStringLiteral("Sistema_Kav.db"));
        settings_.siblingPath = QDir(dir_.path()).filePath(QStringLiteral("VoduroravOru.db"));
    }
    db_ = db::Database::open(settings_);
    if (schema) core::applySchema(db_);
}

TestDatabase::~TestDatabase()
{
    db_.close();
    if (!pgName_.isEmpty()) {
        try {
            db::Database admin = db::Database::open(pgAdmin());
            // FORCE ends sessions still connected, which would otherwise make the drop fail; an
            // error is swallowed because a destructor must not throw.
            admin.exec(QStringLiteral("DROP DATABASE IF EXISTS ") + pgName_ + QStringLiteral(" WITH (FORCE)"));
        } catch (const db::DbError &) {
        }
    }
}

void DbTest::SetUp()
{
    Clock::freeze(QDateTime(QDate(2026, 3, 16), QTime(10, 30)));
    ui::Messages::startRecording();
    tdb = std::make_unique<TestDatabase>();
    db = tdb->db();
    qputenv("TRALVIO_HOME", tdb->folder().toLocal8Bit());
}

void DbTest::TearDown()
{
    db = db::Database();
    tdb.reset();
    ui::Messages::stopRecording();
    qunsetenv("TRALVIO_HOME");
    Clock::freeze({});
}

}  // namespace tv::test
