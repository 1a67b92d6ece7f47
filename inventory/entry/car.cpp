#include "inventory/entry/car.h"

#include "catalogs/partners/proveedores.h"
#include "core/counters.h"
#include "core/openmonth.h"
#include "core/workcontext.h"
#include "inventory/entry/abo.h"
#include "platform/db/clock.h"

namespace tv::inventory {

std::optional<DocumentParty> FindDocumentSupplier(const db::Database &db, const QString &code)
{
    const auto s = partners::FindSupplier(db, code);
    if (!s) return std::nullopt;
    return DocumentParty{s->nombre, s->nit, s->telefono, s->direccion};
}

Money GoodsInTax(const LineSums &sums, Money taxFactor)
{
    const Money s = sums.valor + sums.descuento;
    return s - s / (taxFactor.isZero() ? Money(1) : taxFactor);
}

qlonglong SaveGoodsInHeader(const db::Database &db, GoodsInHeader h, bool isNew, Numbering numbering)
{
    OpenDocumentNumber number = UnheldNumber(numbering, h.numero, !isNew);
    return SaveGoodsInHeader(db, std::move(h), isNew, number);
}

qlonglong SaveGoodsInHeader(const db::Database &db, GoodsInHeader h, bool isNew, OpenDocumentNumber &number)
{
    const QString table = db::checkedIdentifier(core::ctx().AgencyMovHeaderTable);
    const Numbering numbering = number.numbering;
    db::Transaction t(db);
    core::HoldOpenMonth(db, core::ctx().AgencyNumber, h.fecha);
    if (!isNew && number.held()) NumberForWrite(db, h.transaccion, number);
    if (isNew) {
        // The counter before the hold, the order every take keeps, so that a
        // typed save and a take never wait for each other in a circle.
        if (numbering == Numbering::Typed) core::NextCorrelative(db, 2, h.transaccion);
        if (number.number == 0) number.number = h.numero;
        const qlonglong numero = NumberForWrite(db, h.transaccion, number);
        if (numero != h.numero) {
            h.numero = numero;
            h.sums = SumDocumentLines(db, h.transaccion, numero);
            h.iva = GoodsInTax(h.sums, core::ctx().AgencyTaxFactor);
        }
        const Money total = h.sums.valor - h.iva;
        InsertNewHeader(db,
                        QStringLiteral("INSERT INTO ") + table
                            + QStringLiteral(" (MOVID, TRANSACCION, NUMERO, FECHA, CLIENTE, DESCUENTO, MESCON, "
                                             "TIPOTRAN, VALOR, IVA, TOTAL, COSTO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                             "?, ?, ?)"),
                        [&](db::Query &q) {
                            q.add(DocumentId(h.transaccion, h.numero)).add(h.transaccion.trimmed()).add(h.numero);
                            q.add(Clock::now()).add(h.cliente.trimmed()).add(QVariant::fromValue(h.sums.descuento));
                            q.add(h.mescon).add(QString::fromLatin1(GoodsIn)).add(QVariant::fromValue(h.sums.valor));
                            q.add(QVariant::fromValue(h.iva)).add(QVariant::fromValue(total));
                            q.add(QVariant::fromValue(h.sums.costo));
                        });
    } else {
        db::Query q(db, QStringLiteral("UPDATE ") + table
                            + QStringLiteral(" SET CLIENTE = :cli, DESCUENTO = :des, VALOR = :val, IVA = :iva, "
                                             "TOTAL = :tot, COSTO = :cos WHERE MOVID = :id"));
        q.bindCode(QStringLiteral(":cli"), h.cliente)
            .bind(QStringLiteral(":des"), h.sums.descuento)
            .bind(QStringLiteral(":val"), h.sums.valor)
            .bind(QStringLiteral(":iva"), h.iva)
            .bind(QStringLiteral(":tot"), h.sums.valor - h.iva)
            .bind(QStringLiteral(":cos"), h.sums.costo)
            .bind(QStringLiteral(":id"), DocumentId(h.transaccion, h.numero))
            .exec();
    }
    t.commit();
    number.headerStored = true;
    return h.numero;
}

}  // namespace tv::inventory
