#include "core/documentholds.h"

#include "platform/db/clock.h"
#include "platform/db/sessions.h"

namespace tv::core {

namespace {
// Every statement names the document by its key: :a, :t and :n.
const QString kKey = QStringLiteral(" WHERE TABLA = :a AND TRANSACCION = :t AND NUMERO = :n");

db::Query &bindKey(db::Query &q, const QString &table, const QString &transaccion, qlonglong numero)
{
    return q.bindCode(QStringLiteral(":a"), table)
        .bindCode(QStringLiteral(":t"), transaccion)
        .bind(QStringLiteral(":n"), numero);
}

// The session holding the document, empty when none does.
QString holder(const db::Database &db, const QString &table, const QString &transaccion, qlonglong numero)
{
    db::Query q(db, QStringLiteral("SELECT SESION FROM DOCUMENTOS_EN_USO") + kKey);
    bindKey(q, table, transaccion, numero).exec();
    QString session;
    while (q.next()) session = q.trimmed(QStringLiteral("SESION"));
    return session;
}
}  // namespace

bool TryHoldDocument(const db::Database &db, const QString &table, const QString &transaccion, qlonglong numero)
{
    const QString mine = db::SessionMark(db);
    db::Transaction t(db);
    // The key decides between two workstations claiming one number at once:
    // the second insert waits for the first and then finds its row.
    db::Query insert(db, QStringLiteral("INSERT INTO DOCUMENTOS_EN_USO (TABLA, TRANSACCION, NUMERO, SESION, FECHA) "
                                        "VALUES (:a, :t, :n, :s, :f) ON CONFLICT (TABLA, TRANSACCION, NUMERO) DO "
                                        "NOTHING"));
    bindKey(insert, table, transaccion, numero)
        .bind(QStringLiteral(":s"), mine)
        .bind(QStringLiteral(":f"), Clock::now());
    // A hold let go between the insert and the read is claimed again.
    while (insert.exec().rowsAffected() == 0) {
        const QString other = holder(db, table, transaccion, numero);
        if (other.isEmpty()) continue;
        if (other == mine) break;
        if (db::SessionLive(db, other)) return false;
        // Taken over from the session that is gone, unless another
        // workstation took it over first.
        db::Query take(db, QStringLiteral("UPDATE DOCUMENTOS_EN_USO SET SESION = :s, FECHA = :f") + kKey
                               + QStringLiteral(" AND SESION = :o"));
        bindKey(take, table, transaccion, numero)
            .bind(QStringLiteral(":s"), mine)
            .bind(QStringLiteral(":f"), Clock::now())
            .bind(QStringLiteral(":o"), other);
        if (take.exec().rowsAffected() == 0) return false;
        break;
    }
    t.commit();
    return true;
}

void HoldDocument(const db::Database &db, const QString &table, const QString &transaccion, qlonglong numero)
{
    if (!TryHoldDocument(db, table, transaccion, numero)) throw db::DbError(QString::fromLatin1(DocumentHeldMessage));
}

bool HeldElsewhere(const db::Database &db, const QString &table, const QString &transaccion, qlonglong numero)
{
    const QString other = holder(db, table, transaccion, numero);
    return !other.isEmpty() && other != db::SessionMark(db) && db::SessionLive(db, other);
}

void ReleaseDocument(const db::Database &db, const QString &table, const QString &transaccion, qlonglong numero)
{
    db::Query q(db, QStringLiteral("DELETE FROM DOCUMENTOS_EN_USO") + kKey + QStringLiteral(" AND SESION = :s"));
    bindKey(q, table, transaccion, numero).bind(QStringLiteral(":s"), db::SessionMark(db)).exec();
}

}  // namespace tv::core
