#pragma once
// Renumbering of a document already issued: the transactions offered
// (CORRIGE_CORRELATIVOS) and kavAlteraCorrelativos, which moves one document
// of the current agency to a new number.
#include "platform/db/database.h"

#include <QList>
#include <QPair>
#include <QString>

namespace tv::receivables {

/// The transactions offered for renumbering, by code: (TRANSACCION, DESCRIPCION).
QList<QPair<QString, QString>> RenumberableTransactions(const db::Database &db);

/// kavAlteraCorrelativos: kind 'T' gives document `numeroActual` of inventory
/// transaction `transaccion` (one of CORRIGE_CORRELATIVOS) in the current
/// agency the number `nuevoNumero`: its header and lines (NUMERO, MOVID), the
/// receivable charge made from it and the applications and origins that name
/// them; logs the change in SQL_LOGS under `usuario`. A new number already in
/// use or not below the transaction's counter is refused, and so is either
/// number while a workstation has it open (core::ClaimDocument). All of it runs in
/// one transaction. Returns the one row's MENSAJE, success or refusal.
QString kavAlteraCorrelativos(const db::Database &db, const QString &tipo, qlonglong numeroActual,
                              qlonglong nuevoNumero, const QString &transaccion, const QString &usuario);

}  // namespace tv::receivables
