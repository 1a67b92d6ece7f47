#include "inventory/entry/abo.h"

namespace tv::inventory {

std::optional<EntryType> FindEntryType(const db::Database &db, const QString &code)
{
    db::Query q(db, QStringLiteral("SELECT CODIGO, NOMBRE, ESPECIAL, prnFacturas, prnPedidos FROM TRANSACCIONES "
                                   "WHERE CODIGO = :c"));
    q.bindCode(QStringLiteral(":c"), code).exec();
    if (!q.next()) return std::nullopt;
    EntryType t;
    t.codigo = q.trimmed(QStringLiteral("CODIGO"));
    t.nombre = q.text(QStringLiteral("NOMBRE"));
    t.especial = q.text(QStringLiteral("ESPECIAL"));
    t.prnFacturas = q.text(QStringLiteral("prnFacturas"));
    t.prnPedidos = q.text(QStringLiteral("prnPedidos"));
    return t;
}

qlonglong TakeOrderNumber(const db::Database &db, const QString &code)
{
    QString key = code;
    while (!key.isEmpty() && key.back().isSpace()) key.chop(1);
    const qlonglong before = db::takeCounter(db, QStringLiteral("TRANSACCIONES"), QStringLiteral("CODIGO"), key,
                                             QStringLiteral("PEDIDO"));
    return before < 0 ? -1 : before + 1;
}

std::optional<DocumentClient> FindDocumentClient(const db::Database &db, const QString &code)
{
    db::Query q(db, QStringLiteral("SELECT NOMBRE, NIT, TELEFONO, DIRECCION, Export, VENDEDOR, AUTORIZA, DIAS "
                                   "FROM CLIENTES WHERE CODIGO = :c"));
    q.bindCode(QStringLiteral(":c"), code).exec();
    if (!q.next()) return std::nullopt;
    DocumentClient c;
    c.nombre = q.text(QStringLiteral("NOMBRE"));
    c.nit = q.text(QStringLiteral("NIT"));
    c.telefono = q.text(QStringLiteral("TELEFONO"));
    c.direccion = q.text(QStringLiteral("DIRECCION"));
    c.exportFlag = q.isNull(QStringLiteral("Export")) ? QStringLiteral("V") : q.text(QStringLiteral("Export"));
    c.vendedor = q.text(QStringLiteral("VENDEDOR"));
    c.autoriza = int(q.integer(QStringLiteral("AUTORIZA")));
    c.dias = int(q.integer(QStringLiteral("DIAS")));
    return c;
}

QString HeaderReadOnlyMessage(const MovementHeader &h)
{
    if (h.contcred == 2 && h.abono > Money())
        return QStringLiteral("Documento ya posee abonos, solo puede ser consultado, no se grabaran cambios");
    if (h.envio == 1) return QStringLiteral("Documento ya fue facturado, solo puede ser consultado");
    return {};
}

} // namespace tv::inventory
