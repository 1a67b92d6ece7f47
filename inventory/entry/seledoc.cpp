#include "inventory/entry/seledoc.h"

namespace tv::inventory {

QList<OfferedType> VisibleTransTypes(const db::Database &db)
{
    db::Query q(db, QStringLiteral("SELECT CODIGO, NOMBRE, TIPO, PRECIO FROM TRANSACCIONES WHERE VISIBLE = 1 "
                                   "ORDER BY CODIGO"));
    q.exec();
    QList<OfferedType> types;
    while (q.next()) {
        OfferedType t;
        t.codigo = q.trimmed(QStringLiteral("CODIGO"));
        t.nombre = q.text(QStringLiteral("NOMBRE"));
        // Only a stored 0 is a charge; a missing value reads as goods out.
        t.tipo = q.isNull(QStringLiteral("TIPO")) ? 1 : int(q.integer(QStringLiteral("TIPO")));
        t.precio = q.value(QStringLiteral("PRECIO"));
        types.append(t);
    }
    return types;
}

}  // namespace tv::inventory
