/*
 * Reads and writes the user, permission and menu tables through queries on a database handle that
 * the caller supplies; no state is kept between calls. User codes are brought to one stored form
 * by StoredUserCode before most lookups, so typed case and trailing blanks do not matter there.
 * Database errors are not caught here and reach the caller.
 */
#include "core/users.h"

#include "core/passwords.h"

#include <limits>

namespace tv::core {

namespace {
// The permission tables keep the index as a 16-bit whole number; a value out
// of that range names no entry.
QList<MenuRef> readRefs(db::Query &q)
{
    QList<MenuRef> refs;
    while (q.next()) {
        const qlonglong index = q.integer(QStringLiteral("Indice"));
        // The test comes before the narrowing to int, so a large value cannot wrap into a valid
        // index: 40000 is above 32767 and is skipped, while -1 is kept.
        if (index < std::numeric_limits<qint16>::min() || index > std::numeric_limits<qint16>::max()) continue;
        refs.append({q.trimmed(QStringLiteral("Menu")), int(index)});
    }
    return refs;
}
}  // namespace

// Trailing white space goes but leading blanks stay: "  Ana  " has 7 characters, end drops to 5
// and the result is "  ana". Blanks alone give an empty code, which the users window refuses.
// Applying it twice changes nothing, so callers may pass a code already converted.
QString StoredUserCode(const QString &typed)
{
    QString code = typed.toLower();
    qsizetype end = code.size();
    while (end > 0 && code.at(end - 1).isSpace()) --end;
    code.truncate(end);
    return code;
}

QList<MenuRef> PermissionControlledEntries(const db::Database &db)
{
    db::Query q(db, QStringLiteral("SELECT ID, Menu, Indice FROM sysMENU ORDER BY ID"));
    q.exec();
    return readRefs(q);
}

QList<MenuRef> GrantedEntries(const db::Database &db, const QString &userCode)
{
    // Both sides are right-trimmed so that padded IDs still match. Because of IN, a MENU row comes
    // back once even if it was granted twice, and a grant with no MENU row gives nothing.
    db::Query q(db, QStringLiteral("SELECT Menu, Indice FROM MENU WHERE RTRIM(ID) IN "
                                   "(SELECT RTRIM(ID) FROM PERMISOS WHERE USUARIO = :u) ORDER BY ID"));
    q.bindCode(QStringLiteral(":u"), userCode).exec();
    return readRefs(q);
}

QList<GrantableEntry> GrantableEntries(const db::Database &db)
{
    db::Query q(db, QStringLiteral("SELECT ID, DESCRIPCION FROM MENU ORDER BY ID"));
    q.exec();
    QList<GrantableEntry> rows;
    while (q.next()) rows.append({q.text(QStringLiteral("ID")), q.text(QStringLiteral("DESCRIPCION"))});
    return rows;
}

// An empty optional means no such user, while a user with a blank name gives an empty string.
// SaveUser relies on that difference to choose between insert and update.
std::optional<QString> UserName(const db::Database &db, const QString &code)
{
    db::Query q(db, QStringLiteral("SELECT NOMBRE FROM USUARIOS WHERE CODIGO = :c"));
    q.bindCode(QStringLiteral(":c"), StoredUserCode(code)).exec();
    if (!q.next()) return std::nullopt;
    return q.text(QStringLiteral("NOMBRE"));
}

QStringList UserGrants(const db::Database &db, const QString &code)
{
    db::Query q(db, QStringLiteral("SELECT ID FROM PERMISOS WHERE USUARIO = :u ORDER BY ID"));
    q.bindCode(QStringLiteral(":u"), StoredUserCode(code)).exec();
    QStringList ids;
    while (q.next()) ids << q.trimmed(QStringLiteral("ID"));
    return ids;
}

UserSave SaveUser(const db::Database &db, const QString &code, const QString &name, const QString &password,
                  const QStringList &grantIds)
{
    const QString user = StoredUserCode(code);
    const bool exists = UserName(db, user).has_value();
    // Decided before hashing and before the transaction, so this result means the tables are
    // untouched.
    if (!exists && password.isEmpty()) return UserSave::PasswordNeeded;
    // Hashing is slow on purpose: done before the transaction opens.
    const QString hash = password.isEmpty() ? QString() : HashPassword(password);

    db::Transaction tx(db);
    if (!exists) {
        db::Query ins(db, QStringLiteral("INSERT INTO USUARIOS (CODIGO, NOMBRE, PASSWORD) VALUES (:c, :n, :p)"));
        ins.bindCode(QStringLiteral(":c"), user)
            .bind(QStringLiteral(":n"), name)
            .bind(QStringLiteral(":p"), hash)
            .exec();
    } else if (hash.isEmpty()) {
        // No new password was given, so the PASSWORD column is left out of the update and the
        // stored hash stays.
        db::Query up(db, QStringLiteral("UPDATE USUARIOS SET NOMBRE = :n WHERE CODIGO = :c"));
        up.bind(QStringLiteral(":n"), name).bindCode(QStringLiteral(":c"), user).exec();
    } else {
        db::Query up(db, QStringLiteral("UPDATE USUARIOS SET NOMBRE = :n, PASSWORD = :p WHERE CODIGO = :c"));
        up.bind(QStringLiteral(":n"), name).bind(QStringLiteral(":p"), hash).bindCode(QStringLiteral(":c"), user).exec();
    }
    // Grants are replaced, not merged: with 001 and 002 stored and only 002 passed, 002 alone
    // remains, and an empty list removes them all. The delete shares the transaction with the
    // inserts, so the user is not left without grants halfway.
    db::Query del(db, QStringLiteral("DELETE FROM PERMISOS WHERE USUARIO = :u"));
    del.bindCode(QStringLiteral(":u"), user).exec();
    db::Query ins(db, QStringLiteral("INSERT INTO PERMISOS (ID, USUARIO) VALUES (:id, :u)"));
    for (const QString &id : grantIds)
        ins.bind(QStringLiteral(":id"), id.trimmed()).bindCode(QStringLiteral(":u"), user).exec();
    tx.commit();
    return exists ? UserSave::Updated : UserSave::Inserted;
}

std::optional<QString> StoredPasswordHash(const db::Database &db, const QString &code)
{
    db::Query q(db, QStringLiteral("SELECT PASSWORD FROM USUARIOS WHERE CODIGO = :c"));
    q.bindCode(QStringLiteral(":c"), StoredUserCode(code)).exec();
    if (!q.next()) return std::nullopt;
    return q.trimmed(QStringLiteral("PASSWORD"));
}

bool SetUserPassword(const db::Database &db, const QString &code, const QString &password)
{
    const QString hash = HashPassword(password);
    db::Query q(db, QStringLiteral("UPDATE USUARIOS SET PASSWORD = :p WHERE CODIGO = :c"));
    q.bind(QStringLiteral(":p"), hash).bindCode(QStringLiteral(":c"), StoredUserCode(code)).exec();
    // An unknown code matches no row and gives false; no user is created here.
    return q.rowsAffected() > 0;
}

}  // namespace tv::core
