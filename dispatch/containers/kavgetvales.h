#pragma once
// kavGetVales: the work rows of one container statement run.
#include "platform/db/database.h"

#include <QString>

namespace tv::containers {

/// For the clients whose code lies from `firstClient` to `lastClient`, writes
/// under `runId` one WRKPORAPLICARENC row (CODIGO, NOMBRE) per client with a
/// voucher line still out, and one WRKVALES row per such line: the voucher's
/// number, issue and return dates and invoice reference (the trimmed
/// transaction, "-", the number; null without an invoice), the container and
/// its description, CANTIDAD, DEVUELTOS, SALDO = CANTIDAD - DEVUELTOS and
/// SALDOMON = SALDO x PRECIO. Both tables are written in one transaction.
void kavGetVales(const db::Database &db, const QString &firstClient, const QString &lastClient, const QString &runId);

/// Keeps, of the run's rows, only the clients whose seller in the client
/// master is now `seller` (both tables, in one transaction).
void KeepSellerClients(const db::Database &db, const QString &runId, const QString &seller);

/// Deletes the run's rows from both work tables (in one transaction).
void DeleteStatementRows(const db::Database &db, const QString &runId);

}  // namespace tv::containers
