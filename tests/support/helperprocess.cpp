/*
 * Starts this same test program again as a second process and hands it connection settings and
 * values through environment variables. StartHelper writes the variables in the parent;
 * HelperSettings and HelperValue read them back in the child, so the names on both sides must stay
 * the same. EndLeasesOfOtherPrograms works in the parent, on the database itself, and makes the
 * sessions of other programs look expired.
 */
#include "tests/support/helperprocess.h"

#include "platform/db/lease.h"
#include "platform/db/sessions.h"

#include <QCoreApplication>
#include <QProcessEnvironment>

namespace tv::test {

namespace {
const QString kPrefix = QStringLiteral("TRALVIO_HELPER_");
}

std::unique_ptr<QProcess> StartHelper(const QString &testName, const db::ConnectionSettings &s,
                                      const QMap<QString, QString> &values)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const bool lite = s.engine == db::Engine::SQLite;
    env.insert(kPrefix + QStringLiteral("ENGINE"), lite ? QStringLiteral("sqlite") : QStringLiteral("postgresql"));
    env.insert(kPrefix + QStringLiteral("PATH"), s.sqlitePath);
    env.insert(kPrefix + QStringLiteral("SIBLING"), s.siblingPath);
    env.insert(kPrefix + QStringLiteral("HOST"), s.host);
    env.insert(kPrefix + QStringLiteral("PORT"), QString::number(s.port));
    env.insert(kPrefix + QStringLiteral("DATABASE"), s.database);
    env.insert(kPrefix + QStringLiteral("USER"), s.user);
    env.insert(kPrefix + QStringLiteral("PASSWORD"), s.password);
    // The extra V_ keeps the test's values apart from the settings: a value called "PORT" travels
    // as TRALVIO_HELPER_V_PORT and leaves TRALVIO_HELPER_PORT alone.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        env.insert(kPrefix + QStringLiteral("V_") + it.key(), it.value());
    env.remove(QStringLiteral("GTEST_OUTPUT"));  // the helper writes no report over the test's
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(env);
    p->setProcessChannelMode(QProcess::SeparateChannels);
    // The filter alone would not run a DISABLED_ case; GoogleTest also needs the flag that lets
    // disabled tests run.
    p->start(QCoreApplication::applicationFilePath(),
             {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=") + testName});
    return p;
}

std::optional<db::ConnectionSettings> HelperSettings()
{
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString engine = env.value(kPrefix + QStringLiteral("ENGINE"));
    // StartHelper always sets the engine to one of two words, so an empty one means that this
    // process was not started as a helper.
    if (engine.isEmpty()) return std::nullopt;
    db::ConnectionSettings s;
    s.engine = engine == QStringLiteral("sqlite") ? db::Engine::SQLite : db::Engine::PostgreSQL;
    s.sqlitePath = env.value(kPrefix + QStringLiteral("PATH"));
    s.siblingPath = env.value(kPrefix + QStringLiteral("SIBLING"));
    s.host = env.value(kPrefix + QStringLiteral("HOST"));
    s.port = env.value(kPrefix + QStringLiteral("PORT")).toInt();
    s.database = env.value(kPrefix + QStringLiteral("DATABASE"));
    s.user = env.value(kPrefix + QStringLiteral("USER"));
    s.password = env.value(kPrefix + QStringLiteral("PASSWORD"));
    return s;
}

QString HelperValue(const QString &name)
{
    return QProcessEnvironment::systemEnvironment().value(kPrefix + QStringLiteral("V_") + name);
}

void EndLeasesOfOtherPrograms(const db::Database &db, const QList<db::Database> &alsoKept)
{
    if (db.isSQLite()) return;
    // Moved back rather than set to a date, so it ends on the lease clock
    // whatever the time zone it was written in.
    QStringList kept{db::SessionMark(db)};
    // The marks travel as one text joined with commas, which string_to_array splits again on the
    // server; a session whose mark is in that list keeps its lease.
    for (const db::Database &other : alsoKept) kept << db::SessionMark(other);
    db::Query q(db, QStringLiteral("UPDATE SESIONES SET VENCE = VENCE - make_interval(secs => :s) WHERE NOT MARCA = "
                                   "ANY(string_to_array(:m, ','))"));
    q.bind(QStringLiteral(":s"), db::SessionLeaseSeconds).bind(QStringLiteral(":m"), kept.join(u',')).exec();
}

}  // namespace tv::test
