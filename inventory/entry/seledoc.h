#pragma once
// The transaction types the document entry offers: the visible rows of
// TRANSACCIONES in code order, each with its direction and price kind.
#include "platform/db/database.h"

#include <QList>
#include <QString>

namespace tv::inventory {

struct OfferedType {
    QString codigo;
    QString nombre;
    int tipo = 1;     ///< 0 charge (goods in), any other value goods out
    QVariant precio;  ///< price kind as stored (1 sale price, else cost)
    bool isCharge() const { return tipo == 0; }
};

/// The types with VISIBLE = 1, ordered by code.
QList<OfferedType> VisibleTransTypes(const db::Database &db);

}  // namespace tv::inventory
