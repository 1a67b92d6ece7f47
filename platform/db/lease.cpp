#include "platform/db/lease.h"

#include <QAtomicInt>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <chrono>

namespace tv::db {

namespace {
QAtomicInt g_leaseSerial;

// The renewal: the row is made when missing (the first one, after a server
// that lost it, or after it ran out and was removed) and pushed
// SessionLeaseSeconds ahead on the lease clock. The same statement removes
// the leases that ran out, so the table holds no more rows than the programs
// that live; a row another renewal is removing at that moment is left to it.
const QString kRenew =
    QStringLiteral("WITH gone AS (DELETE FROM SESIONES WHERE MARCA IN (SELECT MARCA FROM SESIONES WHERE "
                   "VENCE < %1 AND MARCA <> ? FOR UPDATE SKIP LOCKED)) "
                   "INSERT INTO SESIONES (MARCA, VENCE) VALUES (?, %1 + make_interval(secs => ?)) "
                   "ON CONFLICT (MARCA) DO UPDATE SET VENCE = EXCLUDED.VENCE")
        .arg(QLatin1String(LeaseClock));

// A link that stops answering is given up within seconds, so that a renewal
// never waits for the lease to run out, nor a closing program for long.
const QString kLinkOptions =
    QStringLiteral("connect_timeout=5;keepalives_idle=5;keepalives_interval=2;keepalives_count=2;"
                   "tcp_user_timeout=8000;")
    + QLatin1String(ServerKeepaliveOptions);

// One statement on the lease's own connection, opened first when it is not;
// the error's text when it failed (the connection is closed then).
QString runOnLease(const QString &name, const ConnectionSettings &s, const QString &sql, const QVariantList &values)
{
    QSqlDatabase h = QSqlDatabase::database(name, false);
    if (!h.isOpen()) {
        h.setHostName(s.host);
        h.setPort(s.port);
        h.setDatabaseName(s.database);
        h.setUserName(s.user);
        h.setPassword(s.password);
        h.setConnectOptions(kLinkOptions);
        if (!h.open()) return h.lastError().text();
    }
    QSqlQuery q(h);
    bool ok = q.prepare(sql);
    for (const QVariant &v : values) q.addBindValue(v);
    ok = ok && q.exec();
    if (ok) return {};
    const QString error = q.lastError().text();
    q.finish();
    h.close();
    return error.isEmpty() ? QStringLiteral("sin detalle") : error;
}
}  // namespace

SessionLease::SessionLease(const ConnectionSettings &settings, const QString &mark) : settings_(settings), mark_(mark)
{
    thread_ = std::thread([this] { run(); });
    QString error;
    {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return started_; });
        error = startError_;
    }
    if (error.isEmpty()) return;
    thread_.join();  // a lease that could not start has ended its thread
    throw DbError(QStringLiteral("NO SE PUDO REGISTRAR LA SESION DE ESTA ESTACION"), error);
}

SessionLease::~SessionLease()
{
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void SessionLease::run()
{
    const QString name = QStringLiteral("tralvio-vigencia-%1").arg(g_leaseSerial.fetchAndAddRelaxed(1));
    QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    const auto renew = [&] { return runOnLease(name, settings_, kRenew, {mark_, mark_, SessionLeaseSeconds}); };
    const QString first = renew();
    {
        std::lock_guard lock(mutex_);
        started_ = true;
        startError_ = first;
    }
    wake_.notify_all();
    if (first.isEmpty()) {
        bool ok = true;
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                const auto wait = std::chrono::seconds(ok ? SessionRenewSeconds : SessionRetrySeconds);
                if (wake_.wait_for(lock, wait, [this] { return stop_; })) break;
            }
            ok = renew().isEmpty();
        }
        // A program that closes ends its lease at once; one that cannot
        // reach the server leaves it to run out.
        runOnLease(name, settings_, QStringLiteral("DELETE FROM SESIONES WHERE MARCA = ?"), {mark_});
    }
    {
        QSqlDatabase h = QSqlDatabase::database(name, false);
        h.close();
    }
    QSqlDatabase::removeDatabase(name);
}

bool LeaseRunning(const Database &db, const QString &mark)
{
    Query q(db, QStringLiteral("SELECT 1 FROM SESIONES WHERE MARCA = :m AND VENCE > ") + QLatin1String(LeaseClock));
    q.bind(QStringLiteral(":m"), mark).exec();
    bool running = false;
    while (q.next()) running = true;
    return running;
}

void BringLeasesToOneClock(const Database &db)
{
    if (db.isSQLite()) return;
    const QString ahead = QLatin1String(LeaseClock) + QStringLiteral(" + make_interval(secs => %1)");
    Query q(db, QStringLiteral("UPDATE SESIONES SET VENCE = ") + ahead.arg(QStringLiteral(":s1"))
                    + QStringLiteral(" WHERE VENCE > ") + ahead.arg(QStringLiteral(":s2")));
    q.bind(QStringLiteral(":s1"), SessionLeaseSeconds).bind(QStringLiteral(":s2"), SessionLeaseSeconds).exec();
}

}  // namespace tv::db
