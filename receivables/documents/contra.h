#pragma once
// Payment passwords without windows: the charges of a client that can still
// receive one, and the stamp that gives them the password.
#include "platform/db/database.h"
#include "platform/db/money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace tv::receivables {

/// A charge that can receive a password: TIPO 'C', SALDO above 0, no
/// password yet (CONTRASENA Null or 0).
struct EligibleCharge {
    QString movId;
    QString descripcion;  // its type's description
    qlonglong numero = 0;
    QDate fecha;
    Money valor;
    Money saldo;
};

/// The eligible charges of `client`, in MOV_ID order (as text).
QList<EligibleCharge> EligibleCharges(const db::Database &db, const QString &client);

/// Stamps password `number` with its emission and collection dates on the
/// charges `movIds` of `client`, in one transaction, and only when every one
/// of them is still eligible: false, with nothing stamped, when any is not
/// (another clerk stamped it, or it was paid off, meanwhile).
bool StampPassword(const db::Database &db, const QString &client, const QStringList &movIds, qlonglong number,
                   const QDate &emission, const QDate &collection);

}  // namespace tv::receivables
