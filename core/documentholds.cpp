#include "core/documentholds.h"

#include "core/openmonth.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/sessions.h"

#include <QHash>
#include <QRandomGenerator>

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

// The session holding the document and its hold's mark; an empty session
// when none holds it.
struct Holder {
    QString session;
    qlonglong toma = 0;
};
Holder holder(const db::Database &db, const QString &table, const QString &transaccion, qlonglong numero)
{
    db::Query q(db, QStringLiteral("SELECT SESION, TOMA FROM DOCUMENTOS_EN_USO") + kKey);
    bindKey(q, table, transaccion, numero).exec();
    Holder h;
    while (q.next()) h = {q.trimmed(QStringLiteral("SESION")), q.value(1).toLongLong()};
    return h;
}

// The lock of the holds of one header table's documents: every hold taken
// there takes it shared, a batch tool's slice alone (LiveHolds).
QString holdsLockName(const QString &table)
{
    return QStringLiteral("DOCUMENTOS_EN_USO ") + db::checkedIdentifier(table);
}
void lockHoldsOf(const db::Database &db, const QString &table, db::LockMode mode)
{
    db::lockNamed(db, holdsLockName(table), mode);
}

// A new hold's own mark: a positive number no other hold of the document has had.
qlonglong newToma() { return qlonglong(QRandomGenerator::system()->generate64() >> 1) | 1; }
}  // namespace

qlonglong TryHoldDocument(const db::Database &db, const QString &table, const QString &transaccion, qlonglong numero,
                          bool *anew)
{
    if (anew) *anew = false;
    const QString mine = db::SessionMark(db);
    db::Transaction t(db);
    // The key decides between two workstations claiming one number at once:
    // the second insert waits for the first and then finds its row.
    // Run by every take and every document opened: kept prepared.
    qlonglong toma = newToma(), kept = 0;
    const QDateTime now = Clock::now();
    const QString values = QStringLiteral("(TABLA, TRANSACCION, NUMERO, SESION, FECHA, TOMA)");
    const QString onKey = QStringLiteral(" ON CONFLICT (TABLA, TRANSACCION, NUMERO) DO NOTHING");
    const auto bindHold = [&](db::Query &q) -> db::Query & {
        return bindKey(q, table, transaccion, numero)
            .bind(QStringLiteral(":s"), mine)
            .bind(QStringLiteral(":f"), now)
            .bind(QStringLiteral(":k"), toma);
    };
    const auto insert = [&] {
        db::Query q = db.prepareCached(QStringLiteral("INSERT INTO DOCUMENTOS_EN_USO ") + values
                                       + QStringLiteral(" VALUES (:a, :t, :n, :s, :f, :k)") + onKey);
        return bindHold(q).exec().rowsAffected() > 0;
    };
    // A batch tool's slice reading the table's holds is waited for. On a
    // server the lock is tried in the insert's own statement, and only a
    // refusal waits for it apart.
    const QString lockName = holdsLockName(table);
    bool locked = false, inserted = false;
    if (const QString tried = db::namedLockTried(db, db::LockMode::Shared); !tried.isEmpty()) {
        db::Query both = db.prepareCached(
            QStringLiteral("WITH l AS (SELECT ") + tried
            + QStringLiteral(" AS got), h AS (INSERT INTO DOCUMENTOS_EN_USO ") + values
            + QStringLiteral(" SELECT CAST(:a AS VARCHAR(30)), CAST(:t AS VARCHAR(10)), CAST(:n AS INTEGER), "
                             "CAST(:s AS VARCHAR(20)), CAST(:f AS TIMESTAMP), CAST(:k AS BIGINT) FROM l WHERE l.got")
            + onKey + QStringLiteral(" RETURNING 1) SELECT l.got, (SELECT COUNT(*) FROM h) FROM l"));
        db::bindNamedLock(bindHold(both), lockName);
        both.exec();
        locked = both.next() && both.value(0).toBool();
        inserted = locked && both.integer(1) > 0;
        both.raw().finish();
    }
    if (!locked) {
        db::lockNamed(db, lockName, db::LockMode::Shared);
        inserted = insert();
    }
    // A hold let go between the insert and the read is claimed again.
    for (; !inserted; inserted = insert()) {
        const Holder other = holder(db, table, transaccion, numero);
        if (other.session.isEmpty()) continue;
        if (other.session == mine && other.toma != 0) {
            toma = kept = other.toma;  // this session's hold, kept as it is
            break;
        }
        if (other.session != mine && db::SessionLive(db, other.session)) return 0;
        // Taken over from the session that is gone, unless another
        // workstation took it over first.
        db::Query take(db, QStringLiteral("UPDATE DOCUMENTOS_EN_USO SET SESION = :s, FECHA = :f, TOMA = :k") + kKey
                               + QStringLiteral(" AND SESION = :o"));
        bindKey(take, table, transaccion, numero)
            .bind(QStringLiteral(":s"), mine)
            .bind(QStringLiteral(":f"), Clock::now())
            .bind(QStringLiteral(":k"), toma)
            .bind(QStringLiteral(":o"), other.session);
        if (take.exec().rowsAffected() == 0) return 0;
        break;
    }
    t.commit();
    if (anew) *anew = toma != kept;
    return toma;
}

qlonglong HoldDocument(const db::Database &db, const QString &table, const QString &transaccion, qlonglong numero)
{
    const qlonglong toma = TryHoldDocument(db, table, transaccion, numero);
    if (toma == 0) throw db::DbError(QString::fromLatin1(DocumentHeldMessage));
    return toma;
}

namespace {
// HoldUnbroken's condition on the hold `d`, and its values bound.
QString unbrokenCondition(const QString &table, bool noHeader)
{
    QString condition = QStringLiteral("d.TABLA = :a AND d.TRANSACCION = :t AND d.NUMERO = :n AND d.SESION = :s AND "
                                       "d.TOMA = :k");
    if (noHeader)
        condition += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM ") + db::checkedIdentifier(table)
                     + QStringLiteral(" WHERE TRANSACCION = :t2 AND NUMERO = :n2)");
    return condition;
}
void bindUnbroken(const db::Database &db, db::Query &q, const QString &table, const QString &transaccion,
                  qlonglong numero, qlonglong toma, bool noHeader)
{
    bindKey(q, table, transaccion, numero)
        .bind(QStringLiteral(":s"), db::SessionMark(db))
        .bind(QStringLiteral(":k"), toma);
    if (noHeader) q.bindCode(QStringLiteral(":t2"), transaccion).bind(QStringLiteral(":n2"), numero);
}
}  // namespace

bool HoldUnbroken(const db::Database &db, const QString &table, const QString &transaccion, qlonglong numero,
                  qlonglong toma, bool noHeader)
{
    // Read under a row hold, not written: the row stays this transaction's
    // until it ends (on SQLite its write lock keeps every other writer out),
    // so no workstation takes the hold over or lets it go between this test
    // and the write, and a line leaves no new version of the row behind.
    // Run for every line a window stores: prepared once on the connection.
    // Another workstation's transaction that holds the row (taking the hold
    // over, letting it go) is waited for, and the clerk told of a long wait.
    db::HeldRead r =
        db::readHoldingRows(db,
                            QStringLiteral("SELECT 1 FROM DOCUMENTOS_EN_USO d WHERE ")
                                + unbrokenCondition(table, noHeader),
                            [&](db::Query &q) { bindUnbroken(db, q, table, transaccion, numero, toma, noHeader); });
    r.query.raw().finish();
    return r.found;
}

bool HoldUnbrokenInOpenMonth(const db::Database &db, const QString &agency, const QDate &fecha, const QString &table,
                             const QString &transaccion, qlonglong numero, qlonglong toma, bool noHeader)
{
    return HoldOpenMonthWith(db, agency, fecha, QStringLiteral("DOCUMENTOS_EN_USO d"),
                             unbrokenCondition(table, noHeader),
                             [&](db::Query &q) { bindUnbroken(db, q, table, transaccion, numero, toma, noHeader); });
}

bool ClaimDocument(const db::Database &db, const QString &table, const QString &transaccion, qlonglong numero)
{
    return TryClaimDocument(db, table, transaccion, numero) == Claim::Made;
}

Claim TryClaimDocument(const db::Database &db, const QString &table, const QString &transaccion, qlonglong numero)
{
    bool anew = false;
    const qlonglong toma = TryHoldDocument(db, table, transaccion, numero, &anew);
    if (toma == 0) return Claim::HeldElsewhere;
    // A hold kept from before is this session's own window's.
    if (!anew) return Claim::HeldHere;
    ReleaseDocument(db, table, transaccion, numero, toma);
    return Claim::Made;
}

bool HeldElsewhere(const db::Database &db, const QString &table, const QString &transaccion, qlonglong numero)
{
    const QString other = holder(db, table, transaccion, numero).session;
    return !other.isEmpty() && other != db::SessionMark(db) && db::SessionLive(db, other);
}

HoldersRead ReadHolders(const db::Database &db)
{
    // One holding session after another by the index on the type, the
    // session and the number: each is found by one seek past the one
    // before, and kept when its highest number is `from` or more, so the
    // read costs a few seeks per session, however many numbers each holds.
    // On a server a session whose lease runs is passed over in the same
    // statement, so nearly always none is left to test.
    HoldersRead r;
    r.cte = QStringLiteral(
        "holders(SESION) AS (SELECT MIN(SESION) FROM DOCUMENTOS_EN_USO WHERE TABLA = :ha1 AND TRANSACCION = :ht1 "
        "UNION ALL SELECT (SELECT MIN(d.SESION) FROM DOCUMENTOS_EN_USO d WHERE d.TABLA = :ha2 AND d.TRANSACCION = "
        ":ht2 AND d.SESION > h.SESION) FROM holders h WHERE h.SESION IS NOT NULL)");
    r.select = QStringLiteral(
        "SELECT h.SESION FROM holders h WHERE h.SESION IS NOT NULL AND (SELECT MAX(m.NUMERO) FROM "
        "DOCUMENTOS_EN_USO m WHERE m.TABLA = :ha3 AND m.TRANSACCION = :ht3 AND m.SESION = h.SESION) >= :hn");
    const QString maybeGone = db::MaybeGoneCondition(db, QStringLiteral("h.SESION"));
    if (!maybeGone.isEmpty()) r.select += QStringLiteral(" AND ") + maybeGone;
    return r;
}

void HoldersRead::bind(db::Query &q, const QString &table, const QString &transaccion, qlonglong from) const
{
    for (const QString &arm : {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")})
        q.bindCode(QStringLiteral(":ha") + arm, table).bindCode(QStringLiteral(":ht") + arm, transaccion);
    q.bind(QStringLiteral(":hn"), from);
}

QStringList GoneAmong(const db::Database &db, const QStringList &sessions)
{
    QStringList gone;
    for (const QString &session : sessions)
        if (!gone.contains(session) && !db::SessionLive(db, session)) gone << session;
    return gone;
}

void ReleaseDocument(const db::Database &db, const QString &table, const QString &transaccion, qlonglong numero,
                     qlonglong toma)
{
    db::Query q(db, QStringLiteral("DELETE FROM DOCUMENTOS_EN_USO") + kKey + QStringLiteral(" AND SESION = :s")
                        + (toma != 0 ? QStringLiteral(" AND TOMA = :k") : QString()));
    bindKey(q, table, transaccion, numero).bind(QStringLiteral(":s"), db::SessionMark(db));
    if (toma != 0) q.bind(QStringLiteral(":k"), toma);
    q.exec();
}

LiveHolds::LiveHolds(const db::Database &db, const QString &table, const QList<DocumentRange> &ranges)
{
    // No hold of the table's documents is taken or taken over from here on
    // until the caller's transaction ends.
    lockHoldsOf(db, table, db::LockMode::Alone);
    QStringList within;
    for (qsizetype i = 0; i < ranges.size(); ++i)
        within << QStringLiteral("(TRANSACCION = :t%1 AND NUMERO >= :f%1 AND NUMERO <= :l%1)").arg(i);
    db::Query q(db, QStringLiteral("SELECT TRANSACCION, NUMERO, SESION FROM DOCUMENTOS_EN_USO WHERE TABLA = :a AND (")
                        + within.join(QStringLiteral(" OR ")) + QStringLiteral(") ORDER BY TRANSACCION, NUMERO"));
    q.bindCode(QStringLiteral(":a"), db::checkedIdentifier(table));
    for (qsizetype i = 0; i < ranges.size(); ++i)
        q.bindCode(QStringLiteral(":t%1").arg(i), ranges[i].transaccion)
            .bind(QStringLiteral(":f%1").arg(i), ranges[i].from)
            .bind(QStringLiteral(":l%1").arg(i), ranges[i].to);
    q.exec();
    struct Row {
        HeldDocument document;
        QString session;
    };
    QList<Row> rows;
    while (q.next())
        rows.append({{q.trimmed(QStringLiteral("TRANSACCION")), q.integer(QStringLiteral("NUMERO"))},
                     q.text(QStringLiteral("SESION"))});
    q.raw().finish();
    // Each holding session is tested once, however many documents it holds.
    QHash<QString, bool> live;
    for (const Row &r : rows) {
        auto at = live.constFind(r.session);
        if (at == live.constEnd()) at = live.insert(r.session, db::SessionLive(db, r.session));
        if (*at) documents_ << r.document;
    }
}

QString LiveHolds::heldCondition(const QString &transaccion, const QString &numero) const
{
    if (documents_.isEmpty()) return QStringLiteral("1 = 0");
    // The documents compared in the statement itself: a workstation holds
    // one document at a time, so they are few, and a row is told by a few
    // comparisons rather than a lookup of the holds for every row written;
    // a read of their rows alone finds them by the index on type and number.
    QStringList pairs;
    for (qsizetype i = 0; i < documents_.size(); ++i) {
        const QString k = QString::number(i);
        pairs << u'(' + transaccion + QStringLiteral(" = :hold_t") + k + QStringLiteral(" AND ") + numero
                     + QStringLiteral(" = :hold_n") + k + u')';
    }
    return u'(' + pairs.join(QStringLiteral(" OR ")) + u')';
}

void LiveHolds::bind(db::Query &q) const
{
    for (qsizetype i = 0; i < documents_.size(); ++i) {
        const QString k = QString::number(i);
        q.bindCode(QStringLiteral(":hold_t") + k, documents_[i].transaccion)
            .bind(QStringLiteral(":hold_n") + k, documents_[i].numero);
    }
}

QString PassedOverText(const QList<HeldDocument> &left)
{
    const bool one = left.size() == 1;
    QString text = QString::number(left.size())
                   + (one ? QStringLiteral(" DOCUMENTO QUEDO SIN ACTUALIZAR POR ESTAR ABIERTO EN OTRA ESTACION")
                          : QStringLiteral(" DOCUMENTOS QUEDARON SIN ACTUALIZAR POR ESTAR ABIERTOS EN OTRA ESTACION"));
    if (left.size() <= 5) {
        QStringList named;
        for (const HeldDocument &d : left) named << d.transaccion + u'-' + QString::number(d.numero);
        text += QStringLiteral(": ") + named.join(QStringLiteral(", "));
    }
    return text + QStringLiteral(". EJECUTE EL PROCESO NUEVAMENTE MAS TARDE PARA ACTUALIZAR")
           + (one ? QStringLiteral("LO") : QStringLiteral("LOS"));
}

}  // namespace tv::core
