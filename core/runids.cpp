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
    // The sessions with runs not yet seen to, read to the end before anything is written.
    QStringList sessions;
    {
        db::Query q(db, QStringLiteral("SELECT DISTINCT SESION FROM IDREPORTES WHERE SESION <> :h"));
        q.bind(QStringLiteral(":h"), kHandled).exec();
        while (q.next()) sessions << q.text(0);
    }
    QStringList gone;
    for (const QString &s : sessions)
        if (!db::SessionLive(db, s)) gone << s;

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
        db::Transaction t(db);
        for (const QString &table : tables) {
            db::Query d(db, QStringLiteral("DELETE FROM ") + db::checkedIdentifier(table) + QStringLiteral(" WHERE ")
                                + db::checkedIdentifier(stampColumn(table))
                                + QStringLiteral(" IN (SELECT IDREPORTE FROM IDREPORTES WHERE ") + runs + u')');
            bindRuns(d);
            removed += d.exec().rowsAffected();
        }
        db::Query u(db, QStringLiteral("UPDATE IDREPORTES SET SESION = :h WHERE ") + runs);
        u.bind(QStringLiteral(":h"), kHandled);
        bindRuns(u);
        u.exec();
        t.commit();
    };
    for (const QString &s : gone)
        removeRuns(QStringLiteral("SESION = :s"), [&](db::Query &q) { q.bind(QStringLiteral(":s"), s); });
    // Runs from before sessions were recorded: gone once a day old.
    removeRuns(QStringLiteral("SESION IS NULL AND FECHA < :d"),
               [](db::Query &q) { q.bind(QStringLiteral(":d"), Clock::now().addDays(-1)); });
    return removed;
}

}  // namespace tv::core
