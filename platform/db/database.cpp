#include "platform/db/database.h"
#include "platform/db/dialect.h"

#include "platform/db/lease.h"
#include "platform/db/sessions.h"
#include "platform/db/textguard.h"
#include "platform/db/waits.h"

#include <QAtomicInt>
#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QMutex>
#include <QRandomGenerator>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlResult>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <libpq-fe.h>
#include <map>
#include <mutex>
#include <optional>
#include <poll.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tv::db {

DbError::DbError(const QString &message, const QString &detail, const QString &state)
    : std::runtime_error(
        QString(message + (detail.isEmpty() ? QString() : QString(QStringLiteral(": ") + detail))).toStdString()),
      message_(message), detail_(detail), state_(state)
{}

namespace {
// The session marks taken, by connection name, with the SQLite lock file
// or the server lease that holds each. Connections live on one thread each;
// the registry is shared by all of them.
struct Session {
    QString mark;
    std::unique_ptr<QLockFile> lock;
    std::unique_ptr<SessionLease> lease;
};
QMutex g_sessionsMutex;
std::map<QString, Session> &sessions()
{
    static std::map<QString, Session> all;
    return all;
}
QString markOf(const QString &connection)
{
    QMutexLocker hold(&g_sessionsMutex);
    const auto it = sessions().find(connection);
    return it == sessions().end() ? QString() : it->second.mark;
}
// A mark is a positive 63-bit number in decimal: the lease's key on
// PostgreSQL, the lock file's name on SQLite.
qlonglong markKey(const QString &mark)
{
    bool ok = false;
    const qlonglong k = mark.toLongLong(&ok);
    return ok && k > 0 ? k : 0;
}

// The program ends: every lease ends while the application and its drivers
// are still there, before the connections that hold them are let go.
void endLeases()
{
    std::vector<std::unique_ptr<SessionLease>> gone;
    QMutexLocker hold(&g_sessionsMutex);
    for (auto &[connection, session] : sessions())
        if (session.lease) gone.push_back(std::move(session.lease));
    hold.unlock();
}

// A connection that closes lets its mark go (its lock file is removed, its
// lease ended); the lease's thread is waited for outside the registry's lock.
void forgetSession(const QString &connection)
{
    Session gone;
    {
        QMutexLocker hold(&g_sessionsMutex);
        const auto it = sessions().find(connection);
        if (it == sessions().end()) return;
        gone = std::move(it->second);
        sessions().erase(it);
    }
}
}  // namespace

struct Database::State {
    QString name;
    Engine engine = Engine::SQLite;
    ConnectionSettings settings;  // to open another connection like this one
    int txDepth = 0;
    bool plansForValues = false;  // a server that plans each run for its values by the connection's setting
    bool plansKept = false;       // the open transaction runs on kept plans (Plans::Kept)
    TextGuard textGuard;
    // Statements kept prepared on this connection, by text: prepareCached's,
    // and on a server every statement with bound values.
    QHash<QString, std::shared_ptr<Query::Statement>> prepared;
    std::shared_ptr<quint64> runs = std::make_shared<quint64>(0);  // statements run on this connection so far
    // SQLite statements firstUnusedNumber steps itself, by place and text.
    QHash<QString, sqlite3_stmt *> stepped;
    void dropStepped()
    {
        for (sqlite3_stmt *st : std::as_const(stepped)) sqlite3_finalize(st);
        stepped.clear();
    }
    void dropKept()  // the schema changed: plans may no longer fit
    {
        prepared.clear();
        dropStepped();
    }
    static std::shared_ptr<Query::Statement> prepareNew(const Database &db, const QString &sql);
    /// The connection's kept statement of this text, prepared now when it has
    /// none; null when another query holds it and `evenInUse` is false.
    static std::shared_ptr<Query::Statement> kept(const Database &db, const QString &sql, bool evenInUse);
    ~State()
    {
        // The mark is let go first (its lease ended, its lock file removed),
        // so that a run of this connection counts as gone as soon as the
        // close returns.
        forgetSession(name);
        prepared.clear();  // the statements go before their connection
        dropStepped();
        if (!name.isEmpty() && QSqlDatabase::contains(name)) {
            QSqlDatabase::database(name, false).close();
            QSqlDatabase::removeDatabase(name);
        }
    }
};

// A prepared statement and the columns of its last run.
struct Query::Statement {
    QSqlQuery q;
    QSqlRecord record;
    bool haveRecord = false;
    QHash<QString, int> positions;  // names asked for, as asked, and where they are
    QString direct;                 // a server statement without bound values: its text, run as it stands
    std::shared_ptr<quint64> runs;  // the connection's count of statements run
    quint64 ranAs = 0;              // which of them this one's last run was
    int leases = 0;                 // queries holding a kept statement

    Statement(const QSqlDatabase &db, std::shared_ptr<quint64> connectionRuns) : q(db), runs(std::move(connectionRuns))
    {}
    void ran() { ranAs = ++*runs; }
    // The last query holding a kept statement let it go: rows it left unread
    // are read off now, while they are still the connection's latest (as a
    // statement given back would), so the server is not left mid-statement.
    void release()
    {
        if (--leases > 0 || !q.isActive()) return;
        // On SQLite a statement let go mid-read is reset: a read left open
        // would stop the connection's next write outside a transaction.
        if (q.driver() && q.driver()->dbmsType() == QSqlDriver::SQLite) {
            q.finish();
            return;
        }
        if (ranAs != *runs || !q.isSelect()) return;
        while (q.next()) {
        }
    }
    const QSqlRecord &columns()
    {
        if (!haveRecord) {
            record = q.record();
            haveRecord = true;
        }
        return record;
    }
};

namespace {
QAtomicInt g_connectionSerial;

// SQLite's own UPPER and LOWER change only the letters A to Z; these change
// every letter (ñ, á, ...) as PostgreSQL does, so both engines compare names
// the same way.
template <bool Upper>
void changeCase(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const QString s = QString::fromUtf8(text, sqlite3_value_bytes(argv[0]));
    const QByteArray out = (Upper ? s.toUpper() : s.toLower()).toUtf8();
    sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

// The SQLite connection behind a driver; null on a server.
sqlite3 *sqliteOf(const QSqlDriver *driver)
{
    if (!driver) return nullptr;
    const QVariant v = driver->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3 *const *>(v.data());
}

// The Spanish text order (see dialect.h) on one SQLite connection: letters
// alphabetically, accents and case after the letter, Ñ after N; names the
// collator holds equal keep the order of their characters' codes, as on the
// server.
int compareSpanish(void *collator, int na, const void *a, int nb, const void *b)
{
    const auto *ca = static_cast<const char *>(a), *cb = static_cast<const char *>(b);
    const int c =
        static_cast<const QCollator *>(collator)->compare(QString::fromUtf8(ca, na), QString::fromUtf8(cb, nb));
    if (c != 0) return c;
    const int bytes = std::memcmp(ca, cb, size_t(std::min(na, nb)));
    return bytes != 0 ? bytes : na - nb;
}

// A name's initial as the letter it files under: capital, without its
// accent, Ñ kept as a letter of its own.
QString filedLetter(const char *text, int n)
{
    const QString d = QString::fromUtf8(text, n).toUpper().normalized(QString::NormalizationForm_D);
    QString out;
    for (qsizetype i = 0; i < d.size(); ++i) {
        const bool tilde = d[i] == QChar(0x0303) && i > 0 && d[i - 1] == u'N';
        if (d[i].category() != QChar::Mark_NonSpacing || tilde) out += d[i];
    }
    return out.normalized(QString::NormalizationForm_C);
}

// Initials compared as the letters they file under: Á with A, Ñ its own
// letter after N.
int compareInitials(void *collator, int na, const void *a, int nb, const void *b)
{
    return static_cast<const QCollator *>(collator)->compare(filedLetter(static_cast<const char *>(a), na),
                                                             filedLetter(static_cast<const char *>(b), nb));
}

void destroyCollator(void *collator) { delete static_cast<QCollator *>(collator); }

void addTextFunctions(const QSqlDatabase &h)
{
    sqlite3 *handle = sqliteOf(h.driver());
    if (!handle) return;
    // Deterministic and harmless, so indexes and triggers may use them.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    sqlite3_create_function_v2(handle, "UPPER", 1, flags, nullptr, &changeCase<true>, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(handle, "LOWER", 1, flags, nullptr, &changeCase<false>, nullptr, nullptr, nullptr);
    // One collator per connection: a connection is used by one thread at a time.
    const auto collation = [&](const QString &name, auto compare) {
        auto *collator = new QCollator(QLocale(QLocale::Spanish, QLocale::Spain));
        collator->setCaseSensitivity(Qt::CaseSensitive);
        sqlite3_create_collation_v2(handle, name.toUtf8().constData(), SQLITE_UTF8, collator, compare,
                                    &destroyCollator);
    };
    collation(kSpanishCollation, &compareSpanish);
    collation(kInitialCollation, &compareInitials);
}

QString errorDetail(const QSqlError &e) { return e.text().trimmed(); }

// How long a SQLite statement waits for another program's write lock.
constexpr int kBusyTimeoutMs = 15000;

std::atomic<OpenReadHandler> g_openReadCheck{nullptr};
std::atomic<WaitSign> g_waitSign{nullptr};
// A statement of this thread waited long enough to be told.
thread_local bool t_waitTold = false;

// Tells the wait sign that this thread's statement waits, once.
void tellWait()
{
    if (t_waitTold) return;
    if (const WaitSign sign = g_waitSign.load(std::memory_order_relaxed)) {
        t_waitTold = true;
        sign(true);
    }
}

// The libpq connection under a server driver (null when it has none);
// false for any other driver.
bool serverHandle(const QSqlDriver *driver, const PGconn *&conn)
{
    conn = nullptr;
    if (!driver) return false;
    const QVariant v = driver->handle();
    if (!v.isValid() || (qstrcmp(v.typeName(), "PGconn*") != 0 && qstrcmp(v.typeName(), "pg_conn*") != 0)) return false;
    conn = *static_cast<PGconn *const *>(v.data());
    return true;
}

// SQLite's wait for another program's write lock: up to kBusyTimeoutMs,
// trying again every half millisecond, telling the wait sign once it has
// lasted kWaitToldAfterMs. SQLite's own wait tries less and less often, at
// last ten times a second, and would miss the short pause a long run of short
// transactions leaves between two of them (db::letWritersIn) for whoever
// waits. `count` is how often this wait has been here before.
int waitForLock(void *, int count)
{
    static thread_local QElapsedTimer since;
    if (count == 0) since.start();
    const qint64 waited = since.elapsed();
    if (waited >= kBusyTimeoutMs) return 0;
    if (waited >= kWaitToldAfterMs) tellWait();
    std::this_thread::sleep_for(std::chrono::microseconds(500));
    return 1;
}

void waitForLocks(sqlite3 *handle) { sqlite3_busy_handler(handle, &waitForLock, nullptr); }

// A server statement's wait for its answer. libpq waits for it in poll() on
// the connection's socket, with the thread blocked; while one of our
// statements runs, that wait is watched (see poll() at the foot of this
// file). Past kWaitToldAfterMs, and as often again after it, another
// connection of this thread asks the server whether the statement waits for
// a lock another transaction holds (a row it wrote, a table, a named lock);
// if so the wait is told, as SQLite's busy wait tells it. A statement that is
// only slow, a long report, is not.
struct ServerStatement {
    const PGconn *conn = nullptr;
    int socket = -1;
    QElapsedTimer since;
    qint64 nextAsk = kWaitToldAfterMs;
};
thread_local ServerStatement *t_serverStatement = nullptr;

// This thread's connection for asking the server about its own statements;
// refused once, it is not asked for again.
struct Asker {
    PGconn *conn = nullptr;
    bool refused = false;
    ~Asker()
    {
        if (conn) PQfinish(conn);
    }
};
thread_local Asker t_asker;

// Whether the server process of `s` waits for a lock. Any fault: no.
bool waitsForLock(const ServerStatement &s)
{
    if (t_asker.conn && PQstatus(t_asker.conn) != CONNECTION_OK) {
        PQfinish(t_asker.conn);
        t_asker.conn = nullptr;
    }
    if (!t_asker.conn) {
        if (t_asker.refused) return false;
        // The statement's own server, database, user and password.
        PQconninfoOption *options = PQconninfo(const_cast<PGconn *>(s.conn));
        std::vector<const char *> keys, values;
        for (const PQconninfoOption *o = options; o && o->keyword; ++o)
            if (o->val && *o->val && qstrcmp(o->keyword, "connect_timeout") != 0) {
                keys.push_back(o->keyword);
                values.push_back(o->val);
            }
        keys.push_back("connect_timeout");
        values.push_back("2");
        keys.push_back(nullptr);
        values.push_back(nullptr);
        t_asker.conn = PQconnectdbParams(keys.data(), values.data(), 0);
        PQconninfoFree(options);
        if (PQstatus(t_asker.conn) != CONNECTION_OK) {
            PQfinish(t_asker.conn);
            t_asker.conn = nullptr;
            t_asker.refused = true;
            return false;
        }
    }
    const QByteArray backend = QByteArray::number(PQbackendPID(s.conn));
    const char *params[] = {backend.constData()};
    PGresult *r =
        PQexecParams(t_asker.conn, "SELECT 1 FROM pg_locks WHERE pid = CAST($1 AS INTEGER) AND NOT granted LIMIT 1", 1,
                     nullptr, params, nullptr, nullptr, 0);
    const bool waits = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0;
    PQclear(r);
    return waits;
}

// While it lives, the wait on the answer of the server statement run on
// `driver` is watched, on the program's own thread: the one whose window
// shows the wait. Nothing on an embedded database.
class WatchedStatement {
public:
    WatchedStatement(Engine engine, const QSqlDriver *driver)
    {
        if (engine != Engine::PostgreSQL || !driver || t_serverStatement) return;
        if (const QCoreApplication *app = QCoreApplication::instance();
            !app || app->thread() != QThread::currentThread())
            return;
        if (!serverHandle(driver, s_.conn) || !s_.conn) return;
        s_.socket = PQsocket(s_.conn);
        s_.since.start();
        t_serverStatement = &s_;
    }
    ~WatchedStatement()
    {
        if (t_serverStatement == &s_) t_serverStatement = nullptr;
    }
    WatchedStatement(const WatchedStatement &) = delete;
    WatchedStatement &operator=(const WatchedStatement &) = delete;

private:
    ServerStatement s_;
};

// Ends the wait sign of a statement that waited.
void endWaitSign()
{
    if (!t_waitTold) return;
    t_waitTold = false;
    if (const WaitSign sign = g_waitSign.load(std::memory_order_relaxed)) sign(false);
}

// Ends the wait sign of a statement that waited, when the statement ends.
struct WaitEnds {
    ~WaitEnds() { endWaitSign(); }
};

// The open-read check (see database.h): `self` is about to run on its
// connection; `begins` says it starts a transaction.
void checkOpenReads(OpenReadHandler report, const QSqlQuery &self, bool begins)
{
    sqlite3 *db = sqliteOf(self.driver());
    if (!db || !sqlite3_get_autocommit(db)) return;  // inside a transaction reads may stay open
    const QVariant v = self.result() ? self.result()->handle() : QVariant();
    sqlite3_stmt *stmt = v.isValid() && qstrcmp(v.typeName(), "sqlite3_stmt*") == 0
                             ? *static_cast<sqlite3_stmt *const *>(v.data())
                             : nullptr;
    if (!stmt || (!begins && sqlite3_stmt_readonly(stmt))) return;
    for (sqlite3_stmt *s = sqlite3_next_stmt(db, nullptr); s; s = sqlite3_next_stmt(db, s))
        if (s != stmt && sqlite3_stmt_busy(s))
            report(QStringLiteral("%1 while a read of the same connection is open\n  running: %2\n  open read: %3")
                       .arg(begins ? QStringLiteral("a transaction begins")
                                   : QStringLiteral("a write outside a transaction runs"),
                            QString::fromUtf8(sqlite3_sql(stmt)).simplified(),
                            QString::fromUtf8(sqlite3_sql(s)).simplified()));
}

// The lock file that holds a session mark on SQLite: beside the database file.
QString sessionLockPath(const ConnectionSettings &s, const QString &mark)
{
    // The folder worked out once per database file: the file's absolute path
    // costs more than a test of a lock file in it.
    static QMutex mutex;
    static QHash<QString, QString> folders;
    QMutexLocker hold(&mutex);
    auto at = folders.constFind(s.sqlitePath);
    if (at == folders.constEnd()) {
        const QFileInfo f(s.sqlitePath);
        at = folders.insert(s.sqlitePath, f.absoluteDir().filePath(f.fileName() + QStringLiteral(".sesiones/")));
    }
    return *at + mark + QStringLiteral(".lock");
}

// True when a program holds the lock file at `path` locked at this moment: a
// session's lock file stays locked (flock, as QLockFile keeps the file it
// holds) for as long as the session is open, and the lock goes with the
// program. A few system calls, where reading the file's process and
// program as QLockFile does costs a hundred microseconds. No file, no lock
// held or a file system without such locks prove nothing either way. A file
// found held is kept open, and its next test is a lock tried on it alone: a
// session's file is its own while it lasts (a new session makes a file of
// its own name), so the file kept is the one its program holds.
bool lockFileHeld(const QString &path)
{
    static QMutex mutex;
    static QHash<QString, int> held;
    QMutexLocker hold(&mutex);
    int fd = held.value(path, -1);
    const bool kept = fd >= 0;
    if (!kept) {
        const QByteArray name = QFile::encodeName(path);
        fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
    }
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        if (!kept) {
            if (held.size() >= 64) {  // the sessions of a few workstations: a bound, not a limit
                for (const int f : std::as_const(held)) ::close(f);
                held.clear();
            }
            held.insert(path, fd);
        }
        return true;
    }
    ::close(fd);  // a shared lock taken here goes with it
    if (kept) held.remove(path);
    return false;
}

// True when the server's connection is gone (the server restarted, the
// network dropped): libpq knows it once a statement has met the fault. An
// embedded database never loses its connection.
bool connectionBroken(const QSqlDriver *driver)
{
    const PGconn *c = nullptr;
    if (!serverHandle(driver, c)) return false;
    // Qt's driver closes itself when it sees the fault; none: a reopening that failed.
    return !driver->isOpen() || !c || PQstatus(c) == CONNECTION_BAD;
}

// A server connection keeps at most this many statements prepared for reuse;
// past it the ones no query holds are given back.
constexpr qsizetype kMaxKept = 256;

// True when the text may bind a value: a `?` or a `:name` anywhere (quoted
// text included, so a doubt counts as a placeholder).
bool bindsValues(const QString &sql)
{
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (c == u'?') return true;
        if (c == u':' && i + 1 < sql.size() && (sql[i + 1].isLetter() || sql[i + 1] == u'_')
            && (i == 0 || sql[i - 1] != u':'))
            return true;
    }
    return false;
}

// An operation on a Database that holds no connection (never opened, or closed).
DbError noConnection() { return DbError(QStringLiteral("NO HAY CONEXION CON LA BASE DE DATOS")); }

const QString kConnectionLost =
    QStringLiteral("SE PERDIO LA CONEXION CON LA BASE DE DATOS Y LA OPERACION NO SE COMPLETO. INTENTELA DE NUEVO");

// The error of a failed statement: a lost connection says so, and the next
// operation opens it again (Database::handle).
DbError statementError(const QSqlDriver *driver, const QSqlError &e)
{
    // The server's own word that it ends the connection (shut down, crashed,
    // starting up, a connection fault) comes before libpq sees it closed:
    // the connection is closed here so that it is treated as lost.
    const QString state = e.nativeErrorCode();
    if (driver && driver->dbmsType() == QSqlDriver::PostgreSQL
        && (state.startsWith(QLatin1String("08")) || state == QLatin1String("57P01") || state == QLatin1String("57P02")
            || state == QLatin1String("57P03")))
        const_cast<QSqlDriver *>(driver)->close();
    if (connectionBroken(driver)) return DbError(kConnectionLost, errorDetail(e), state);
    return DbError(QStringLiteral("ERROR EN LA BASE DE DATOS"), errorDetail(e), state);
}
}  // namespace

Database Database::open(const ConnectionSettings &s)
{
    Database db;
    db.state_ = std::make_shared<State>();
    db.state_->engine = s.engine;
    db.state_->settings = s;
    db.state_->name = QStringLiteral("tralvio-%1").arg(g_connectionSerial.fetchAndAddRelaxed(1));
    const bool sqlite = s.engine == Engine::SQLite;
    QSqlDatabase h =
        QSqlDatabase::addDatabase(sqlite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL"), db.state_->name);
    if (sqlite) {
        h.setDatabaseName(s.sqlitePath);
        const QString busy = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs);
        h.setConnectOptions(s.readOnly ? busy + QStringLiteral(";QSQLITE_OPEN_READONLY") : busy);
    } else {
        h.setHostName(s.host);
        h.setPort(s.port);
        h.setDatabaseName(s.database);
        h.setUserName(s.user);
        h.setPassword(s.password);
        h.setConnectOptions(QLatin1String(ServerKeepaliveOptions));
    }
    if (!h.open()) {
        const QString detail = errorDetail(h.lastError());
        throw DbError(QStringLiteral("NO SE PUDO CONECTAR CON LA BASE DE DATOS"), detail);
    }
    db.configure();
    return db;
}

void Database::configure() const
{
    const ConnectionSettings &s = state_->settings;
    if (s.engine == Engine::SQLite) {
        addTextFunctions(QSqlDatabase::database(state_->name, false));
        if (sqlite3 *handle = sqliteOf(QSqlDatabase::database(state_->name, false).driver())) waitForLocks(handle);
        // A page cache of up to 64 MiB (2 MiB by default): reports read tens of
        // thousands of rows and their work rows back, and the default cache
        // goes to the file for most pages. Pages are taken only as they are
        // read. Memory-mapped reads stay off: an I/O error on a mapped page
        // ends the program instead of failing the statement.
        exec(s.streamReader ? QStringLiteral("PRAGMA cache_size=-8192") : QStringLiteral("PRAGMA cache_size=-65536"));
        if (s.readOnly) return;
        exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        exec(QStringLiteral("PRAGMA foreign_keys=ON"));
        if (!s.siblingPath.isEmpty()) {
            Query a(*this, QStringLiteral("ATTACH DATABASE :p AS VoduroravOru"));
            a.bind(QStringLiteral(":p"), s.siblingPath).exec();
        }
    } else {
        exec(QStringLiteral("SET client_min_messages TO WARNING"));
        // Statements stay prepared on the connection and are run again and
        // again: each run is still planned for its own values, as a statement
        // prepared for one run was (a search for one pattern must not inherit
        // the plan made for another). A server before version 12 has no such
        // setting and keeps its own choice.
        try {
            exec(QStringLiteral("SET plan_cache_mode TO force_custom_plan"));
            state_->plansForValues = true;
        } catch (const DbError &) {
            state_->plansForValues = false;
        }
    }
}

void Database::reopen() const
{
    // Within a transaction the work done so far went with the connection:
    // the rest of it fails too, and the transaction's end gives the
    // connection back to the next operation. Nothing is replayed.
    if (state_->txDepth > 0) throw DbError(kConnectionLost);
    state_->prepared.clear();  // prepared on the lost connection
    state_->dropStepped();
    state_->textGuard.forget();
    QSqlDatabase h = QSqlDatabase::database(state_->name, false);
    h.close();
    if (!h.open())
        throw DbError(QStringLiteral("NO SE PUDO CONECTAR CON LA BASE DE DATOS"), errorDetail(h.lastError()));
    configure();
}

bool Database::isOpen() const { return state_ && QSqlDatabase::database(state_->name, false).isOpen(); }

void Database::close()
{
    if (!state_) return;
    state_.reset();
}

Engine Database::engine() const { return state_ ? state_->engine : Engine::SQLite; }

QSqlDatabase Database::handle() const
{
    if (!state_) throw noConnection();
    QSqlDatabase h = QSqlDatabase::database(state_->name, false);
    if (connectionBroken(h.driver())) reopen();
    return h;
}

std::shared_ptr<Query::Statement> Database::State::prepareNew(const Database &db, const QString &sql)
{
    auto s = std::make_shared<Query::Statement>(db.handle(), db.state_->runs);
    s->q.setForwardOnly(true);
    if (!s->q.prepare(sql)) throw statementError(s->q.driver(), s->q.lastError());
    return s;
}

std::shared_ptr<Query::Statement> Database::State::kept(const Database &db, const QString &sql, bool evenInUse)
{
    auto &kept = db.state_->prepared;
    auto it = kept.find(sql);
    if (it != kept.end()) {
        // A query still holding it (reading its rows) keeps it to itself.
        if (!evenInUse && (*it)->leases > 0) return nullptr;
        // Values left bound by its last run go, as on a statement prepared anew.
        QSqlQuery &q = (*it)->q;
        const qsizetype bound = q.boundValues().size();
        for (qsizetype i = 0; i < bound; ++i) q.bindValue(int(i), QVariant());
    } else {
        if (kept.size() >= kMaxKept) kept.removeIf([](const auto &e) { return e.value()->leases == 0; });
        it = kept.insert(sql, prepareNew(db, sql));
    }
    // The query gets a lease on the kept statement: the statement stays with
    // the connection, and knows when the last query holding it is gone.
    std::shared_ptr<Query::Statement> owner = *it;
    ++owner->leases;
    return std::shared_ptr<Query::Statement>(owner.get(), [owner](Query::Statement *s) { s->release(); });
}

Query Database::prepare(const QString &sql) const { return Query(*this, sql); }

Query Database::prepareCached(const QString &sql) const
{
    handle();  // a lost connection is opened again, and drops what was prepared on it
    Query q(engine(), State::kept(*this, sql, true), sql);
    q.textTargets_ = state_->textGuard.targetsOf(*this, sql);
    return q;
}

void Database::exec(const QString &sql) const
{
    const WaitEnds waitEnds;
    QSqlQuery q(handle());
    ++*state_->runs;
    if (changesSchema(sql)) {
        state_->textGuard.forget();
        state_->dropKept();
    }
    if (const OpenReadHandler report = g_openReadCheck.load(std::memory_order_relaxed);
        report && state_->engine == Engine::SQLite) {
        // Prepared first, as the driver does itself, so that the statement can be checked before it runs.
        if (!q.prepare(sql)) throw statementError(q.driver(), q.lastError());
        checkOpenReads(report, q, sql.trimmed().startsWith(QLatin1String("BEGIN"), Qt::CaseInsensitive));
        if (!q.exec()) throw statementError(q.driver(), q.lastError());
        return;
    }
    const WatchedStatement watched(state_->engine, q.driver());
    if (!q.exec(sql)) throw statementError(q.driver(), q.lastError());
}

OpenReadHandler SetOpenReadCheck(OpenReadHandler handler) { return g_openReadCheck.exchange(handler); }

WaitSign SetWaitSign(WaitSign sign) { return g_waitSign.exchange(sign); }

KnownWait::KnownWait() { tellWait(); }

KnownWait::~KnownWait() { endWaitSign(); }

QVariant Database::scalar(const QString &sql) const
{
    Query q(*this, sql);
    q.exec();
    return q.next() ? q.value(0) : QVariant();
}

bool Database::inTransaction() const { return state_ && state_->txDepth > 0; }
bool Database::keepsPlans() const { return state_ && state_->txDepth > 0 && state_->plansKept; }

int Database::textLength(const QString &table, const QString &column) const
{
    if (!state_) return 0;
    return state_->textGuard.lengthOf(*this, table.trimmed().toUpper(), column.trimmed().toUpper());
}

Database Database::openAnother() const { return open(settings()); }

ConnectionSettings Database::settings() const
{
    if (!state_) throw noConnection();
    return state_->settings;
}

// ---------------------------------------------------------------- Query

Query::Query(const Database &db, const QString &sql) : engine_(db.engine()), sql_(sql)
{
    const QSqlDatabase h = db.handle();
    const bool schema = changesSchema(sql);
    if (schema) {
        db.state_->textGuard.forget();
        db.state_->dropKept();
    } else {
        textTargets_ = db.state_->textGuard.targetsOf(db, sql);
    }
    if (engine_ == Engine::PostgreSQL) {
        // A server statement costs a round trip to prepare it and one to give
        // it back. One that binds nothing is sent as it stands (one round
        // trip); one that binds values is prepared once per connection and
        // run again from there by the next query of the same text.
        if (!bindsValues(sql)) {
            s_ = std::make_shared<Statement>(h, db.state_->runs);
            s_->q.setForwardOnly(true);
            s_->direct = sql;
            return;
        }
        if (!schema && (s_ = Database::State::kept(db, sql, false))) return;
    }
    s_ = Database::State::prepareNew(db, sql);
}

Query::Query(Engine engine, std::shared_ptr<Statement> statement, const QString &sql)
    : engine_(engine), s_(std::move(statement)), sql_(sql)
{}

QSqlQuery &Query::raw() { return s_->q; }

Query &Query::bindValue(const QString &placeholder, const QVariant &value)
{
    const int place = placeholder.isEmpty() ? nextPlace_ : -1;
    if (value.metaType().id() == QMetaType::QString) {
        // Text is checked before it reaches the driver: control characters
        // and texts longer than their column are refused on both engines.
        const TextTarget *target = nullptr;
        if (textTargets_) {
            if (place >= 0) {
                if (place < textTargets_->positional.size()) target = &textTargets_->positional[place];
            } else {
                const auto it = textTargets_->named.constFind(placeholder);
                if (it != textTargets_->named.constEnd()) target = &*it;
            }
        }
        QString text = value.toString();
        checkBoundText(text, target);
        return bindChecked(placeholder, QVariant(text));
    }
    return bindChecked(placeholder, value);
}

Query &Query::bindChecked(const QString &placeholder, const QVariant &value)
{
    if (placeholder.isEmpty()) {
        // By place, not by the driver's own count: a statement kept for reuse
        // may come with that count left over from an unfinished run.
        s_->q.bindValue(nextPlace_, value);
        ++nextPlace_;
    } else {
        s_->q.bindValue(placeholder, value);
    }
    return *this;
}

Query &Query::bind(const QString &placeholder, const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<Money>()) return bind(placeholder, value.value<Money>());
    if (value.metaType().id() == QMetaType::QDate) return bind(placeholder, value.toDate());
    if (value.metaType().id() == QMetaType::QDateTime) return bind(placeholder, value.toDateTime());
    if (value.metaType().id() == QMetaType::Bool) return bindValue(placeholder, QVariant(value.toBool() ? 1 : 0));
    return bindValue(placeholder, value);
}

Query &Query::bind(const QString &placeholder, const QString &value)
{
    // An empty QString must still bind as text, never as null.
    return bindValue(placeholder, QVariant(value.isNull() ? QStringLiteral("") : value));
}

Query &Query::bind(const QString &placeholder, Money value)
{
    // SQLite keeps NUMERIC as REAL; PostgreSQL takes the exact decimal text.
    // Both hand an amount back as a double, which holds 15 to 16 significant
    // digits: an amount its double does not give back whole is refused here,
    // never stored to read back as another amount (or not at all). Up to
    // 2^51 ten-thousandths every amount comes back whole.
    constexpr std::int64_t alwaysWhole = std::int64_t(1) << 51;
    double asRead = value.toDouble();
    if (value.raw() > alwaysWhole || value.raw() < -alwaysWhole) {
        asRead = value.toString(4).toDouble();  // the nearest double, as the drivers read the text
        if (Money::fromDouble(asRead) != value) Money::outOfRange(value.toString(4));
    }
    if (engine_ == Engine::SQLite) return bindValue(placeholder, QVariant(asRead));
    return bindValue(placeholder, QVariant(value.toString(4)));
}

Query &Query::bind(const QString &placeholder, const QDate &value)
{
    // A day is its midnight on both engines: SQLite compares the text, so the
    // day takes the same form as the date-times the columns hold.
    if (!value.isValid()) return bindNull(placeholder);
    return bind(placeholder, QDateTime(value, QTime(0, 0)));
}

Query &Query::bind(const QString &placeholder, const QDateTime &value)
{
    if (!value.isValid()) return bindNull(placeholder);
    if (engine_ == Engine::SQLite) return bindValue(placeholder, QVariant(dateTimeText(value)));
    return bindValue(placeholder, QVariant(value));
}

QString storedCode(const QString &code)
{
    QString c = code;
    while (!c.isEmpty() && c.back().isSpace()) c.chop(1);
    return c;
}

Query &Query::bindCode(const QString &placeholder, const QString &code) { return bind(placeholder, storedCode(code)); }

Query &Query::bindNull(const QString &placeholder, QMetaType type) { return bindValue(placeholder, QVariant(type)); }

Query &Query::add(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<Money>()) return bind(QString(), value.value<Money>());
    if (value.metaType().id() == QMetaType::QDate) return bind(QString(), value.toDate());
    if (value.metaType().id() == QMetaType::QDateTime) return bind(QString(), value.toDateTime());
    return bindValue(QString(), value);
}

Query &Query::exec()
{
    nextPlace_ = 0;  // the next run binds its `?` places from the first again
    s_->haveRecord = false;
    s_->positions.clear();
    s_->ran();
    if (const OpenReadHandler report = g_openReadCheck.load(std::memory_order_relaxed);
        report && engine_ == Engine::SQLite)
        checkOpenReads(report, s_->q, false);
    const WaitEnds waitEnds;
    const WatchedStatement watched(engine_, s_->q.driver());
    const bool ok = s_->direct.isEmpty() ? s_->q.exec() : s_->q.exec(s_->direct);
    if (!ok) throw statementError(s_->q.driver(), s_->q.lastError());
    return *this;
}

bool Query::next() { return s_->q.next(); }
bool Query::first() { return s_->q.isActive() && (s_->q.at() == QSql::BeforeFirstRow ? s_->q.next() : s_->q.first()); }

int Query::indexOf(const QString &column) const
{
    // Row loops ask for the same few names on every row: each is found in the
    // result's columns once.
    auto it = s_->positions.constFind(column);
    if (it == s_->positions.constEnd()) it = s_->positions.insert(column, s_->columns().indexOf(column));
    return *it;
}

int Query::columnIndex(const QString &column) const
{
    const int i = indexOf(column);
    if (i < 0)
        throw DbError(QStringLiteral("ERROR EN LA BASE DE DATOS"), QStringLiteral("no existe la columna ") + column);
    return i;
}

QVariant Query::value(const QString &column) const { return s_->q.value(columnIndex(column)); }
QVariant Query::value(int index) const { return s_->q.value(index); }
bool Query::hasColumn(const QString &column) const { return indexOf(column) >= 0; }
bool Query::isNull(const QString &column) const { return s_->q.isNull(columnIndex(column)); }

namespace {
QString textOf(const QVariant &v)
{
    if (v.isNull()) return QString(QLatin1String(""));
    if (v.metaType().id() == QMetaType::QDateTime) return dateTimeText(v.toDateTime());
    if (v.metaType().id() == QMetaType::QDate) return dateText(v.toDate());
    return v.toString();
}

qlonglong integerOf(const QVariant &v)
{
    if (v.isNull()) return 0;
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    return ok ? n : qlonglong(v.toString().trimmed().toDouble());
}
}  // namespace

QString Query::text(const QString &column) const { return textOf(value(column)); }
QString Query::text(int index) const { return textOf(value(index)); }
Money Query::money(const QString &column) const { return Money::fromVariant(value(column)); }
Money Query::money(int index) const { return Money::fromVariant(value(index)); }
qlonglong Query::integer(const QString &column) const { return integerOf(value(column)); }
qlonglong Query::integer(int index) const { return integerOf(value(index)); }
double Query::number(const QString &column) const
{
    const QVariant v = value(column);
    return v.isNull() ? 0.0 : v.toDouble();
}
QDate Query::date(const QString &column) const { return parseDateTime(value(column)).date(); }
QDateTime Query::dateTime(const QString &column) const { return parseDateTime(value(column)); }
int Query::columnCount() const { return s_->columns().count(); }
QString Query::columnName(int index) const { return s_->columns().fieldName(index); }
int Query::rowsAffected() const { return s_->q.numRowsAffected(); }
QVariant Query::lastInsertId() const { return s_->q.lastInsertId(); }

// ---------------------------------------------------------------- numbers in use

qlonglong firstUnusedNumber(const Database &db, const QList<NumbersRead> &reads, qlonglong from,
                            QList<NumbersPassed> *passed)
{
    if (!db.state_) throw noConnection();
    sqlite3 *handle = sqliteOf(db.handle().driver());
    if (!handle) return -1;
    auto &stepped = db.state_->stepped;
    // Each read's statement, positioned on its first number from `from` on.
    struct Cursor {
        const NumbersRead *read = nullptr;
        qsizetype place = 0;
        sqlite3_stmt *st = nullptr;
        qlonglong at = 0;
        bool done = false;
        bool named = false;  // its named form, for namedLeft rows more
        int namedLeft = 0;
        QByteArray lastName;  // the text last kept, as the engine gave it
        NumbersPassed passed;
    };
    std::vector<Cursor> cursors(size_t(reads.size()));
    const auto fail = [&](const char *what) {
        for (Cursor &c : cursors)
            if (c.st) sqlite3_reset(c.st);
        return DbError(QStringLiteral("ERROR EN LA BASE DE DATOS"),
                       QString::fromLatin1(what) + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(handle)));
    };
    // The read's statement in one of its forms, bound to read from `at` on.
    const auto start = [&](Cursor &c, bool named, qlonglong at) {
        const QString &sql = named ? c.read->named : c.read->sql;
        // By its place and form as well: two reads of one text step apart.
        const QString key = QString::number(c.place) + (named ? u'n' : u' ') + sql;
        sqlite3_stmt *&st = stepped[key];
        if (!st) {
            const QByteArray text = sql.toUtf8();
            if (sqlite3_prepare_v3(handle, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &st, nullptr)
                != SQLITE_OK) {
                stepped.remove(key);
                throw fail("lectura de numeros en uso");
            }
        }
        c.st = st;
        c.named = named;
        c.namedLeft = named ? kNamedNumbers : 0;
        int k = 1;
        for (const QVariant &v : c.read->values) {
            if (v.typeId() == QMetaType::QString) {
                const QByteArray t = v.toString().toUtf8();
                sqlite3_bind_text(st, k++, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            } else {
                sqlite3_bind_int64(st, k++, v.toLongLong());
            }
        }
        sqlite3_bind_int64(st, k, at);
    };
    const auto step = [&](Cursor &c) {
        // Past its named rows a read goes on from its next number in its
        // plain form, which reads the index alone.
        if (c.named && c.namedLeft == 0) {
            sqlite3_reset(c.st);
            start(c, false, c.at + 1);
        }
        const int rc = sqlite3_step(c.st);
        if (rc == SQLITE_ROW) {
            c.at = sqlite3_column_int64(c.st, 0);
            if (c.named) --c.namedLeft;
        } else if (rc == SQLITE_DONE) {
            c.done = true;
        } else {
            throw fail("lectura de numeros en uso");
        }
    };
    for (qsizetype i = 0; i < reads.size(); ++i) {
        Cursor &c = cursors[size_t(i)];
        c.read = &reads[i];
        c.place = i;
        c.passed.allNamed = !reads[i].named.isEmpty();
        start(c, c.passed.allNamed, from);
        step(c);
    }
    // The number reached is in use while some read is on it: every read is
    // brought up to it, and a read on it moves the number on.
    qlonglong n = from;
    for (bool inUse = true; inUse;) {
        inUse = false;
        for (Cursor &c : cursors) {
            while (!c.done && c.at < n) step(c);
            if (!c.done && c.at == n) {
                inUse = c.passed.used = true;
                if (!c.named) {
                    c.passed.allNamed = false;
                } else if (const QByteArrayView name(reinterpret_cast<const char *>(sqlite3_column_text(c.st, 1)),
                                                     sqlite3_column_bytes(c.st, 1));
                           c.passed.names.isEmpty() || name != c.lastName) {
                    c.lastName = name.toByteArray();
                    const QString text = QString::fromUtf8(c.lastName);
                    if (!c.passed.names.contains(text)) c.passed.names << text;
                }
                break;
            }
        }
        if (inUse) ++n;
    }
    for (Cursor &c : cursors) sqlite3_reset(c.st);  // no read left open on the connection
    if (passed) {
        passed->clear();
        for (const Cursor &c : cursors) passed->append(c.passed);
    }
    return n;
}

// ---------------------------------------------------------------- Transaction

Transaction::Transaction(const Database &db, Plans plans) : db_(db)
{
    if (!db_.state_) throw noConnection();  // as every other operation refuses an empty one
    auto &st = *db_.state_;
    outer_ = st.txDepth == 0;
    if (outer_) {
        if (db_.isSQLite()) db_.exec(QStringLiteral("BEGIN IMMEDIATE"));
        else if (plans == Plans::Kept && st.plansForValues) {
            db_.exec(QStringLiteral("BEGIN; SET LOCAL plan_cache_mode TO force_generic_plan; SET LOCAL jit TO off; "
                                    "SET LOCAL max_parallel_workers_per_gather TO 0"));
            st.plansKept = true;
        } else db_.exec(QStringLiteral("BEGIN"));
    }
    ++st.txDepth;
}

Transaction::~Transaction()
{
    if (done_) return;
    --db_.state_->txDepth;
    if (outer_) {
        db_.state_->plansKept = false;
        // A lost connection took its transaction with it (and is not opened
        // again here: the next operation does that).
        const QSqlDatabase h = QSqlDatabase::database(db_.state_->name, false);
        if (connectionBroken(h.driver())) return;
        ++*db_.state_->runs;
        QSqlQuery q(h);
        q.exec(QStringLiteral("ROLLBACK"));
    }
}

void Transaction::commit()
{
    if (done_) return;
    // Still inside the scope: a lost connection fails the commit (it is not
    // opened again for it), and a failed commit leaves the scope to the
    // destructor, which rolls back what is left.
    if (outer_) db_.exec(QStringLiteral("COMMIT"));
    done_ = true;
    --db_.state_->txDepth;
    if (outer_) db_.state_->plansKept = false;
}

void RunWithoutWaiting(const Database &db, const std::function<void()> &work)
{
    if (db.inTransaction())
        throw DbError(QStringLiteral("ERROR EN LA BASE DE DATOS"),
                      QStringLiteral("una transaccion sin espera dentro de otra"));
    std::optional<Transaction> t;
    if (sqlite3 *handle = sqliteOf(db.handle().driver())) {
        // Only the begin can wait: once it holds the write lock nothing else
        // of the transaction waits for another writer.
        sqlite3_busy_handler(handle, nullptr, nullptr);
        try {
            t.emplace(db);
        } catch (const DbError &) {
            waitForLocks(handle);
            throw;
        }
        waitForLocks(handle);
    } else {
        t.emplace(db);
        db.exec(QStringLiteral("SET LOCAL lock_timeout = 1"));  // the shortest wait the server knows (0: for ever)
    }
    work();
    t->commit();
}

// ---------------------------------------------------------------- Savepoint

namespace {
QAtomicInt g_savepointSerial;
}

Savepoint::Savepoint(const Database &db) : db_(db)
{
    if (!db_.inTransaction())
        throw DbError(QStringLiteral("ERROR EN LA BASE DE DATOS"),
                      QStringLiteral("un punto de retorno sin transaccion"));
    name_ = QStringLiteral("tv_sp%1").arg(g_savepointSerial.fetchAndAddRelaxed(1));
    db_.exec(QStringLiteral("SAVEPOINT ") + name_);
}

Savepoint::~Savepoint()
{
    if (done_) return;
    // Undone and let go: the transaction goes on from where it stood. A lost
    // connection took the transaction with it; nothing is left to undo.
    try {
        db_.exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + name_);
        db_.exec(QStringLiteral("RELEASE SAVEPOINT ") + name_);
    } catch (const DbError &) {
    }
}

void Savepoint::release()
{
    if (done_) return;
    db_.exec(QStringLiteral("RELEASE SAVEPOINT ") + name_);
    done_ = true;
}

// ---------------------------------------------------------------- sessions

QString SessionMark(const Database &db)
{
    const QString connection = db.handle().connectionName();
    if (QString mark = markOf(connection); !mark.isEmpty()) return mark;
    Session session;
    session.mark = QString::number(qlonglong(QRandomGenerator::system()->generate64() >> 1) | 1);
    if (db.isSQLite()) {
        const QString path = sessionLockPath(db.settings(), session.mark);
        QDir().mkpath(QFileInfo(path).absolutePath());
        session.lock = std::make_unique<QLockFile>(path);
        session.lock->setStaleLockTime(0);  // only a program that is gone leaves a stale one
        if (!session.lock->tryLock(0))
            throw DbError(QStringLiteral("NO SE PUDO REGISTRAR LA SESION DE ESTA ESTACION"),
                          QDir::toNativeSeparators(path));
    } else {
        // The lease stays while this program lives, whatever becomes of its
        // connection.
        session.lease = std::make_unique<SessionLease>(db.settings(), session.mark);
        static std::once_flag atExit;
        if (QCoreApplication::instance()) std::call_once(atExit, [] { qAddPostRoutine(endLeases); });
    }
    const QString mark = session.mark;
    QMutexLocker hold(&g_sessionsMutex);
    sessions()[connection] = std::move(session);
    return mark;
}

bool SessionLive(const Database &db, const QString &mark)
{
    if (mark == markOf(db.handle().connectionName())) return true;
    const qlonglong key = markKey(mark);
    if (key == 0) return true;
    if (db.isSQLite()) {
        const QString path = sessionLockPath(db.settings(), QString::number(key));
        if (lockFileHeld(path)) return true;
        // A file whose program is gone is taken over (stale); a missing one
        // is made. Either way that session is over, and the file goes again.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QLockFile probe(path);
        probe.setStaleLockTime(0);
        if (!probe.tryLock(0)) return true;
        probe.unlock();
        return false;
    }
    // A program that lives keeps its lease running, connected or not; once
    // it ran out the session is gone, though the server may keep its
    // connection for a while (a machine off, suspended or cut off).
    return LeaseRunning(db, mark);
}

QString MaybeGoneCondition(const Database &db, const QString &column)
{
    if (db.isSQLite()) return {};
    return QStringLiteral("NOT EXISTS (SELECT 1 FROM SESIONES WHERE MARCA = ") + column
           + QStringLiteral(" AND VENCE > ") + QLatin1String(LeaseClock) + u')';
}

// ---------------------------------------------------------------- helpers

QString checkedIdentifier(const QString &name)
{
    // A plain name: an ASCII letter, then up to 62 ASCII letters, digits or
    // underscores. Tested a character at a time: every statement built on an
    // agency's tables passes here, a take of a number a dozen times.
    const QString t = name.trimmed();
    const auto letter = [](char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); };
    bool plain = !t.isEmpty() && t.size() <= 63 && letter(t.front().unicode());
    for (qsizetype i = 1; plain && i < t.size(); ++i) {
        const char16_t c = t.at(i).unicode();
        plain = letter(c) || (c >= u'0' && c <= u'9') || c == u'_';
    }
    if (!plain) throw DbError(QStringLiteral("NOMBRE DE TABLA INVALIDO: ") + t.left(70));
    return t;
}

namespace {
// The date and time texts are written digit by digit: every date bound on
// SQLite becomes one, and a format read each time costs some microseconds
// a line. Years outside 1 to 9999 are left to Qt's own writing.
void putNumber(QChar *&at, int value, int width, char16_t after)
{
    for (int i = width - 1; i >= 0; --i, value /= 10) at[i] = QChar(char16_t(u'0' + value % 10));
    at += width;
    if (after) *at++ = QChar(after);
}
bool putDate(QChar *&at, const QDate &d)
{
    int year = 0, month = 0, day = 0;
    d.getDate(&year, &month, &day);
    if (year < 1 || year > 9999) return false;
    putNumber(at, year, 4, u'-');
    putNumber(at, month, 2, u'-');
    putNumber(at, day, 2, 0);
    return true;
}
}  // namespace

QString dateText(const QDate &d)
{
    if (!d.isValid()) return {};
    QString text(10, Qt::Uninitialized);
    QChar *at = text.data();
    return putDate(at, d) ? text : d.toString(QStringLiteral("yyyy-MM-dd"));
}

QString dateTimeText(const QDateTime &dt)
{
    if (!dt.isValid()) return {};
    QString text(19, Qt::Uninitialized);
    QChar *at = text.data();
    if (!putDate(at, dt.date())) return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QTime t = dt.time();
    *at++ = u' ';
    putNumber(at, t.hour(), 2, u':');
    putNumber(at, t.minute(), 2, u':');
    putNumber(at, t.second(), 2, 0);
    return text;
}

QDateTime parseDateTime(const QVariant &v)
{
    if (v.isNull() || !v.isValid()) return {};
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime();
    if (v.metaType().id() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
    const QString s = v.toString().trimmed();
    if (s.isEmpty()) return {};
    // The form SQLite keeps, read digit by digit: the general parsers below
    // cost more than the rest of reading a row.
    if (s.size() >= 19 && s[4] == u'-' && s[7] == u'-' && s[10] == u' ' && s[13] == u':' && s[16] == u':') {
        const auto number = [&s](int from, int digits) {
            int n = 0;
            for (int i = from; i < from + digits; ++i) {
                const char16_t c = s[i].unicode();
                if (c < u'0' || c > u'9') return -1;
                n = n * 10 + (c - u'0');
            }
            return n;
        };
        const int parts[] = {number(0, 4), number(5, 2), number(8, 2), number(11, 2), number(14, 2), number(17, 2)};
        const QDate d(parts[0], parts[1], parts[2]);
        const QTime t(parts[3], parts[4], parts[5]);
        if (std::ranges::all_of(parts, [](int p) { return p >= 0; }) && d.isValid() && t.isValid()) {
            const QDateTime dt(d, t);
            if (dt.isValid() && dt.time() == t) return dt;  // else a local time that does not exist
        }
    }
    QDateTime dt = QDateTime::fromString(s.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid()) dt = QDateTime::fromString(s, Qt::ISODateWithMs);
    if (!dt.isValid()) dt = QDateTime::fromString(s, Qt::ISODate);
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
        if (d.isValid()) dt = QDateTime(d, QTime(0, 0));
    }
    return dt;
}

}  // namespace tv::db

// libc's own poll(), under its other name.
extern "C" int __poll(struct pollfd *fds, nfds_t count, int timeout) noexcept;

// libc declares poll()'s array written only; poll reads it first.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
// Every poll() of the program comes here first: one that waits on the socket
// of this thread's watched server statement (libpq waiting for its answer)
// waits in steps, and past kWaitToldAfterMs tells the wait when the server
// says the statement waits for a lock (see ServerStatement). Any other goes
// straight to libc.
extern "C" __attribute__((visibility("default"))) int poll(struct pollfd *fds, nfds_t count, int timeout) noexcept
{
    using namespace tv::db;
    ServerStatement *s = t_serverStatement;
    if (!s || count != 1 || fds[0].fd != s->socket || timeout == 0 || !g_waitSign.load(std::memory_order_relaxed))
        return __poll(fds, count, timeout);
    // The asking connection's own waits, and the sign's, are not watched.
    t_serverStatement = nullptr;
    QElapsedTimer in;
    in.start();
    int result = 0;
    for (;;) {
        qint64 step = t_waitTold ? -1 : std::max<qint64>(0, s->nextAsk - s->since.elapsed());
        if (timeout > 0) {
            const qint64 left = std::max<qint64>(0, timeout - in.elapsed());
            step = step < 0 ? left : std::min(step, left);
        }
        result = __poll(fds, count, int(step));
        if (result != 0 || (timeout > 0 && in.elapsed() >= timeout)) break;
        if (t_waitTold || s->since.elapsed() < s->nextAsk) continue;
        s->nextAsk = s->since.elapsed() + kWaitToldAfterMs;
        if (waitsForLock(*s)) tellWait();
    }
    t_serverStatement = s;
    return result;
}
#pragma GCC diagnostic pop
