#pragma once
// Documents a workstation has open. A document number is in use from its
// first stored line or header, and also while a workstation's window holds it
// as the document it is entering: such a hold is a row naming the session of
// the connection (db::SessionMark), so another workstation is kept out of it
// while that session lives, and a workstation that is gone (its program
// killed, its power lost) leaves a hold that the next one simply takes over.
#include "platform/db/database.h"

#include <QString>

namespace tv::core {

/// The refusal of a document another live workstation holds.
inline constexpr const char *DocumentHeldMessage = "EL DOCUMENTO ESTA SIENDO INGRESADO EN OTRA ESTACION";

/// The document (`table`, `transaccion`, `numero`) - `table` is the header
/// table it is stored in, one agency's - held by `db`'s session from now on,
/// in the caller's transaction (or one of its own). A hold of this session is
/// kept; a gone session's is taken over. Throws DbError DocumentHeldMessage
/// when another live session holds it, with nothing written.
void HoldDocument(const db::Database &db, const QString &table, const QString &transaccion, qlonglong numero);
/// HoldDocument answering false, with nothing written, where it throws the
/// refusal.
bool TryHoldDocument(const db::Database &db, const QString &table, const QString &transaccion, qlonglong numero);

/// True when a session other than `db`'s, still live, holds the document.
bool HeldElsewhere(const db::Database &db, const QString &table, const QString &transaccion, qlonglong numero);

/// Lets `db`'s session's hold of the document go; another session's hold is
/// left as it is.
void ReleaseDocument(const db::Database &db, const QString &table, const QString &transaccion, qlonglong numero);

}  // namespace tv::core
