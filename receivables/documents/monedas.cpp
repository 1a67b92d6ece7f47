/*
 * Reads the whole MONEDAS table into memory, one Currency per row with its fields taken by column
 * name; an empty table gives an empty list.
 */
#include "receivables/documents/monedas.h"

namespace tv::receivables {

QList<Currency> ListCurrencies(const db::Database &db)
{
    db::Query q(db, QStringLiteral("SELECT CODIGO, MONEDA, SIGNO FROM MONEDAS"));
    q.exec();
    QList<Currency> out;
    while (q.next())
        out.append(
            {q.text(QStringLiteral("CODIGO")), q.text(QStringLiteral("MONEDA")), q.text(QStringLiteral("SIGNO"))});
    return out;
}

}  // namespace tv::receivables
