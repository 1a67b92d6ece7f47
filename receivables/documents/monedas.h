#pragma once
// The currencies of MONEDAS, read only: the program keeps no currency.
#include "platform/db/database.h"

#include <QList>
#include <QString>

namespace tv::receivables {

/// One row of MONEDAS as the currency list shows it.
struct Currency {
    QString codigo;
    QString moneda;
    QString signo;
};

/// Every currency, in the order the server returns them.
QList<Currency> ListCurrencies(const db::Database &db);

}  // namespace tv::receivables
