#include "sales/invoicing/posting.h"

#include "core/counters.h"
#include "core/workcontext.h"
#include "inventory/entry/movements.h"

namespace tv::invoicing {

using core::ctx;

InvoiceNumber TakeInvoiceNumber(const QString &code)
{
    InvoiceNumber n;
    db::Query q(core::mainDb(), QStringLiteral("SELECT YINICIAL, XINICIAL FROM ")
                                    + db::checkedIdentifier(ctx().AgencyCorrelativeTable)
                                    + QStringLiteral(" WHERE CODIGO = :c"));
    q.bindCode(QStringLiteral(":c"), code).exec();
    if (!q.next()) return n;
    n.y = q.number(QStringLiteral("YINICIAL"));
    n.x = q.number(QStringLiteral("XINICIAL"));
    // Read and raised in one statement, committed at once: two workstations
    // never print the same number, and a number taken is not given back.
    n.numero = core::TakeCorrelative(code);
    return n;
}

QString InvoiceId(const SalesInvoice &inv, int numero) { return inventory::DocumentId(inv.transaccion, numero); }

bool InvoiceExists(const db::Database &db, const QString &transaccion, int numero)
{
    return inventory::FindMovementHeader(db, transaccion, numero).has_value();
}

void PostInvoiceHeader(const db::Database &db, const SalesInvoice &inv, int numero, const InvoiceLayoutRules &rules)
{
    const bool credit = inv.creditFlag == 2;
    db::Query q(db,
                QStringLiteral("INSERT INTO ") + db::checkedIdentifier(ctx().AgencyMovHeaderTable)
                    + QStringLiteral("(MOVID,TRANSACCION,NUMERO,FECHA,CLIENTE,VALOR,IVA,TOTAL,DESCUENTO,VENDEDOR,"
                                     "CONTCRED,TIPOTRAN,MESCON,TCLIENTE,TDIR,TTEL,TNIT,PAGO,EMISOR,NUMPAGO,PEDIDO,"
                                     "MONITOR,ENTREGA,SALDO,FVENCIMIENTO,DIAS) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,"
                                     "?,?,?,?,?,?,?,?,?,?,?)"));
    q.add(InvoiceId(inv, numero)).add(db::storedCode(inv.transaccion)).add(numero).add(inv.fecha);
    q.add(db::storedCode(inv.cliente));
    q.add(QVariant::fromValue(inv.valor))
        .add(QVariant::fromValue(inv.iva))
        .add(QVariant::fromValue(inv.valor - inv.iva));
    q.add(QVariant::fromValue(inv.descuento)).add(db::storedCode(inv.vendedor));
    q.add(rules.contCred.value_or(inv.creditFlag)).add(QString::fromLatin1(inventory::GoodsOut));
    q.add(inventory::PeriodKey(inv.fecha)).add(inv.nombre).add(inv.direccion).add(QStringLiteral(".")).add(inv.nit);
    q.add(inv.creditFlag)
        .add(inv.banco)
        .add(QStringLiteral(""))
        .add(QString(inv.serie.trimmed() + u'-' + inv.numeroPedido.trimmed()));
    q.add(QStringLiteral("1")).add(inv.entrega);
    q.add(QVariant::fromValue(credit || rules.balanceAlways ? inv.valor : Money()));
    q.add(inv.vencimiento).add(inv.dias);
    q.exec();
}

void CopyOrderLinesToInvoice(const db::Database &db, const SalesInvoice &inv, int numero)
{
    // The values are typed in the select list: a bare parameter there has no
    // column to take its type from.
    db::Query q(db, QStringLiteral("INSERT INTO ") + db::checkedIdentifier(ctx().AgencyMovLineTable)
                        + QStringLiteral("(MOVID,TRANSACCION,NUMERO,FECHA,CLIENTE,CODIGO,ARTICULO,CANTIDAD,PRECIO,"
                                         "DESCUENTO,VALOR,IVA,TOTAL,PORDESC,MESCON,TIPOTRAN) SELECT "
                                         "CAST(:movid AS VARCHAR(30)),CAST(:tr AS VARCHAR(5)),CAST(:num AS INTEGER),"
                                         "FECHA,CAST(:cli AS VARCHAR(10)),CODIGO,ARTICULO,CANTIDAD,PRECIO,DESCUENTO,"
                                         "VALOR,IVA,TOTAL,PORDESC,CAST(:mes AS VARCHAR(6)),'A' FROM ")
                        + db::checkedIdentifier(ctx().AgencyOrderLineTable)
                        + QStringLiteral(" WHERE SERIE = :s AND NUMERO = :n"));
    q.bind(QStringLiteral(":movid"), InvoiceId(inv, numero))
        .bindCode(QStringLiteral(":tr"), inv.transaccion)
        .bind(QStringLiteral(":num"), numero)
        .bindCode(QStringLiteral(":cli"), inv.cliente)
        .bind(QStringLiteral(":mes"), inventory::PeriodKey(inv.fecha))
        .bindCode(QStringLiteral(":s"), inv.serie)
        .bind(QStringLiteral(":n"), inv.numeroPedido.trimmed().toInt())
        .exec();
}

void PostInvoice(const db::Database &db, const SalesInvoice &inv, int numero, const InvoiceLayoutRules &rules)
{
    db::Transaction t(db);
    PostInvoiceHeader(db, inv, numero, rules);
    CopyOrderLinesToInvoice(db, inv, numero);
    t.commit();
}

}  // namespace tv::invoicing
