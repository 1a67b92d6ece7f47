#include "inventory/entry/busdoc.h"

#include "core/workcontext.h"

namespace tv::inventory {

PickerRequest ParsePickerRequest(const QString &text)
{
    PickerRequest r;
    if (text.startsWith(u'1')) r.caller = PickerCaller::GoodsOut;
    else if (text.startsWith(u'2')) r.caller = PickerCaller::GoodsIn;
    r.code = text.mid(1).trimmed();
    return r;
}

QString PickerRequestText(PickerCaller caller, const QString &code)
{
    const QString mark = caller == PickerCaller::GoodsOut  ? QStringLiteral("1")
                         : caller == PickerCaller::GoodsIn ? QStringLiteral("2")
                                                           : QStringLiteral("0");
    return mark + code.trimmed();
}

QString PickerCallerWindow(PickerCaller caller)
{
    switch (caller) {
    case PickerCaller::GoodsOut: return QStringLiteral("frmAbo");
    case PickerCaller::GoodsIn: return QStringLiteral("frmCar");
    default: return {};
    }
}

QList<PickedDocument> PickerDocuments(const db::Database &db, const PickerRequest &request)
{
    if (request.caller == PickerCaller::None) return {};
    const bool out = request.caller == PickerCaller::GoodsOut;
    const QString nit = out ? QStringLiteral("NitCliente") : QStringLiteral("NitProv");
    const QString name = out ? QStringLiteral("NombreCliente") : QStringLiteral("NombreProv");
    const QString view = db::checkedIdentifier(core::ctx().AgencyMovQueryTable);
    db::Query q(db, QStringLiteral("SELECT Numero, Fecha, CASE WHEN Cliente = '**' THEN tNit ELSE ") + nit
                        + QStringLiteral(" END AS Nit, CASE WHEN Cliente = '**' THEN tCliente ELSE ") + name
                        + QStringLiteral(" END AS Nombre, Vendedor, Valor FROM ") + view
                        + QStringLiteral(" WHERE Transaccion = :t"));
    q.bindCode(QStringLiteral(":t"), request.code).exec();
    QList<PickedDocument> rows;
    while (q.next()) {
        PickedDocument d;
        d.numero = q.integer(QStringLiteral("Numero"));
        d.fecha = q.date(QStringLiteral("Fecha"));
        d.nit = q.text(QStringLiteral("Nit"));
        d.nombre = q.text(QStringLiteral("Nombre"));
        d.vendedor = q.text(QStringLiteral("Vendedor"));
        d.valor = q.money(QStringLiteral("Valor"));
        rows.append(d);
    }
    return rows;
}

}  // namespace tv::inventory
