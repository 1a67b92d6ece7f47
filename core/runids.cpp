#include "core/runids.h"

#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/sessions.h"

#include <QStringList>
#include <functional>

namespace tv::core {

namespace {
// Every work table whose rows belong to a report run, and the column that
// holds the run's stamp.
struct WorkTable {
    const char *table;
    const char *stamp;
};
constexpr WorkTable kWorkTables[] = {
    {"WRKANTIKENC", "IDREPORTE"}, {"WRKANTIKDET", "IDREPORTE"}, {"WRKPORAPLICARENC", "IDREPORTE"},
    {"WRKEDOCTA", "IDREPORTE"},   {"WRKVALES", "IDREPORTE"},    {"WArt02", "IdTabla"},
    {"WArt03", "idTabla"},        {"WArt04", "idTabla"},        {"WART05", "IDTABLA"},
};

// A run's session once its rows have been seen to: nothing left to remove.
const QString kHandled = QStringLiteral("");
}  // namespace

QString ReserveRunStamp(const db::Database &db, const QDateTime &when, const QString &user, const QString &pattern)
{
    const QString session = db::SessionMark(db);
    // The key of IDREPORTES decides: the insert that finds its stamp taken
    // changes nothing, and the following second is tried.
    db::Query q(db, QStringLiteral("INSERT INTO IDREPORTES (IDREPORTE, USUARIO, FECHA, SESION) VALUES (:id, :u, :f, "
                                   ":s) ON CONFLICT (IDREPORTE) DO NOTHING"));
    QDateTime t = when;
    for (int tries = 0; tries < 100000; ++tries, t = t.addSecs(1)) {
        const QString stamp = t.toString(pattern);
        q.bind(QStringLiteral(":id"), stamp)
            .bindCode(QStringLiteral(":u"), user)
            .bind(QStringLiteral(":f"), Clock::now())
            .bind(QStringLiteral(":s"), session);
        if (q.exec().rowsAffected() == 1) return stamp;
    }
    throw db::DbError(QStringLiteral("No se pudo reservar un identificador de reporte."));
}

qlonglong RemoveRunsLeftOpen(const db::Database &db)
{
    // Everything is read first, each read to its end: a start with nothing
    // to remove writes nothing.
    QStringList sessions;
    {
        db::Query q(db, QStringLiteral("SELECT DISTINCT SESION FROM IDREPORTES WHERE SESION <> :h"));
        q.bind(QStringLiteral(":h"), kHandled).exec();
        while (q.next()) sessions << q.text(0);
    }
    QStringList gone;
    for (const QString &s : sessions)
        if (!db::SessionLive(db, s)) gone << s;
    // Runs from before sessions were recorded: gone once a day old.
    const QDateTime dayAgo = Clock::now().addDays(-1);
    bool oldRuns = false;
    {
        db::Query q(db, QStringLiteral("SELECT 1 FROM IDREPORTES WHERE SESION IS NULL AND FECHA < :d LIMIT 1"));
        q.bind(QStringLiteral(":d"), dayAgo).exec();
        oldRuns = q.next();
    }
    if (gone.isEmpty() && !oldRuns) return 0;

    QStringList tables;
    for (const WorkTable &w : kWorkTables)
        if (db::tableExists(db, QString::fromLatin1(w.table))) tables << QString::fromLatin1(w.table);
    const auto stampColumn = [](const QString &table) {
        for (const WorkTable &w : kWorkTables)
            if (table == QLatin1String(w.table)) return QString::fromLatin1(w.stamp);
        return QString();
    };

    // `runs` picks the runs whose rows go; `bindRuns` binds its values.
    qlonglong removed = 0;
    const auto removeRuns = [&](const QString &runs, const std::function<void(db::Query &)> &bindRuns) {
        // A start never waits on another program's write for this: what
        // cannot be written now is left for a later start.
        qlonglong rows = 0;
        db::RunWithoutWaiting(db, [&] {
            for (const QString &table : tables) {
                db::Query d(db, QStringLiteral("DELETE FROM ") + db::checkedIdentifier(table)
                                    + QStringLiteral(" WHERE ") + db::checkedIdentifier(stampColumn(table))
                                    + QStringLiteral(" IN (SELECT IDREPORTE FROM IDREPORTES WHERE ") + runs + u')');
                bindRuns(d);
                rows += d.exec().rowsAffected();
            }
            db::Query u(db, QStringLiteral("UPDATE IDREPORTES SET SESION = :h WHERE ") + runs);
            u.bind(QStringLiteral(":h"), kHandled);
            bindRuns(u);
            u.exec();
        });
        removed += rows;
    };
    try {
        for (const QString &s : gone)
            removeRuns(QStringLiteral("SESION = :s"), [&](db::Query &q) { q.bind(QStringLiteral(":s"), s); });
        if (oldRuns)
            removeRuns(QStringLiteral("SESION IS NULL AND FECHA < :d"),
                       [&](db::Query &q) { q.bind(QStringLiteral(":d"), dayAgo); });
    } catch (const db::DbError &) {
        // Another program is writing (or the write failed): the rest goes at a later start.
    }
    return removed;
}

}  // namespace tv::core
