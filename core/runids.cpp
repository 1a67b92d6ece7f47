#include "core/runids.h"

#include "platform/db/clock.h"

namespace tv::core {

QString ReserveRunStamp(const db::Database &db, const QDateTime &when, const QString &user, const QString &pattern)
{
    // The key of IDREPORTES decides: the insert that finds its stamp taken
    // changes nothing, and the following second is tried.
    db::Query q(db, QStringLiteral("INSERT INTO IDREPORTES (IDREPORTE, USUARIO, FECHA) VALUES (:id, :u, :f) "
                                   "ON CONFLICT (IDREPORTE) DO NOTHING"));
    QDateTime t = when;
    for (int tries = 0; tries < 100000; ++tries, t = t.addSecs(1)) {
        const QString stamp = t.toString(pattern);
        q.bind(QStringLiteral(":id"), stamp)
            .bindCode(QStringLiteral(":u"), user)
            .bind(QStringLiteral(":f"), Clock::now());
        if (q.exec().rowsAffected() == 1) return stamp;
    }
    throw db::DbError(QStringLiteral("No se pudo reservar un identificador de reporte."));
}

}  // namespace tv::core
