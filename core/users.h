#pragma once
// Users, their passwords and the menu entries granted to them: the SQL behind
// the main menu's permission pass, the users window and the password change.
// Passwords are kept only as salted hashes (core/passwords.h).
#include "platform/db/database.h"

#include <QList>
#include <QStringList>
#include <optional>

namespace tv::core {

/// A user code as it is stored and compared: lower case, right-trimmed.
QString StoredUserCode(const QString &typed);

/// A menu entry as the permission tables name it: array name and index.
struct MenuRef {
    QString menu;
    int index = 0;
};
/// Entries subject to permissions (`sysMENU`), in `ID` order, names trimmed.
QList<MenuRef> PermissionControlledEntries(const db::Database &db);
/// Entries of `MENU` granted to the user in `PERMISOS`.
QList<MenuRef> GrantedEntries(const db::Database &db, const QString &userCode);

/// One grantable entry of `MENU`.
struct GrantableEntry {
    QString id;  // hierarchical, three characters a level
    QString description;
};
QList<GrantableEntry> GrantableEntries(const db::Database &db);

/// The user's name, or nothing when the code has no `USUARIOS` row.
std::optional<QString> UserName(const db::Database &db, const QString &code);
/// The `MENU.ID`s granted to the user, trimmed.
QStringList UserGrants(const db::Database &db, const QString &code);

enum class UserSave {
    Inserted,
    Updated,
    PasswordNeeded,  // a new user without a password: nothing written
};
/// Inserts the user or updates the name, sets the password (hashed; on an
/// update an empty password keeps the stored one; a new user must have one)
/// and rewrites the user's grants, all in one transaction.
UserSave SaveUser(const db::Database &db, const QString &code, const QString &name, const QString &password,
                  const QStringList &grantIds);

/// The user's stored password hash, or nothing when the code has no row.
std::optional<QString> StoredPasswordHash(const db::Database &db, const QString &code);
/// Replaces the user's password with the hash of `password`; false when no row changed.
bool SetUserPassword(const db::Database &db, const QString &code, const QString &password);

}  // namespace tv::core
