#pragma once
// The receivable transaction types as their catalogue keeps them: the list,
// one type with its allowed users for the editor, and the saves and deletes,
// each in one transaction.
#include "receivables/documents/documents.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace tv::receivables {

/// One row of the type list: "ABONO" for 'A' types, "CARGO" for any other.
struct TypeListRow {
    QString codigo;
    QString descripcion;
    QString tipo;
};

/// Every type, by code (system types too).
QList<TypeListRow> ListReceivableTypes(const db::Database &db);

/// A type as the editor shows and saves it.
struct TypeRecord : ReceivableTransactionType {
    QString descuenta;  // 'S' or 'N'
    QString cuenta;
    QString iva;
    QStringList usuarios;  // allowed users, by code
};

/// The type of `code` with its allowed users; nothing when there is none.
std::optional<TypeRecord> LoadReceivableType(const db::Database &db, const QString &code);
/// True when a type of that code exists.
bool ReceivableTypeExists(const db::Database &db, const QString &code);
/// The users of USUARIOS not in `allowed`, by code.
QStringList UsersOutside(const db::Database &db, const QStringList &allowed);
/// The highest document number of type `code` (0 when it has none).
qlonglong HighestReceivableNumber(const db::Database &db, const QString &code);
/// The name shown for account `code`: none is looked up (the ledger lives
/// in another system), so it is always empty; a name shows only right after
/// a pick in the account search.
QString AccountNameOf(const QString &code);
/// Rewrites the users allowed to operate type `code`: every row deleted, then
/// one per user, trimmed, in the order given. Runs in the caller's transaction.
void SaveTypeUsers(const db::Database &db, const QString &code, const QStringList &users);
/// The editor's currency entries, by name: the code padded to five, "-", the name.
QStringList TypeCurrencyEntries(const db::Database &db);
/// True when any receivable document carries type `code`.
bool ReceivableTypeInUse(const db::Database &db, const QString &code);

enum class TypeSave { Saved, CodeTaken, Missing };
/// Inserts a new type (CONDICION 'M') or updates an existing one (counter,
/// numbering, form, commissions, currency and accounts only), and rewrites its
/// users, all in one transaction. `Missing`: the type to update is gone.
TypeSave SaveReceivableType(const db::Database &db, const TypeRecord &type, bool isNew);

/// Deletes the type and its users when no document carries it, in one
/// transaction; false (nothing deleted) when one does.
bool DeleteReceivableType(const db::Database &db, const QString &code);

}  // namespace tv::receivables
