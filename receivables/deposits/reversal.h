#pragma once
// Reversal of a deposit slip: kavGetDepositos options 'Z' (the slip as the
// reversal window shows it) and '1' (the reversal itself).
#include "platform/db/database.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace tv::deposits {

/// One slip as option 'Z' returns it.
struct SlipToReverse {
    QString Banco;  // the bank's name (its code when it has none)
    QString Cuenta;
    QString Boleta;
    QDateTime Fecha;
    QDateTime FECHA_OP;
    QString Usuario;
    QString Estado;
};

/// kavGetDepositos 'Z': slip `numero`; nothing when no slip has that number.
std::optional<SlipToReverse> kavGetDepositosZ(const db::Database &db, qlonglong numero);

/// kavGetDepositos '1': reverses slip `numero`, in any state: its lines and
/// the slip itself are deleted, so the payments it carried are pending
/// deposit again; the reversal is logged in SQL_LOGS (area 'DEPOSITOS') under
/// `usuario`. One transaction. False, with nothing written, when no slip has
/// that number.
bool kavGetDepositos1(const db::Database &db, qlonglong numero, const QString &usuario);

}  // namespace tv::deposits
