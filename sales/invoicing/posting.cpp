#include "sales/invoicing/posting.h"

#include "core/counters.h"
#include "core/openmonth.h"
#include "core/workcontext.h"
#include "inventory/entry/abo.h"
#include "inventory/entry/lines.h"
#include "inventory/entry/movements.h"
#include "platform/db/textguard.h"

#include <QStringList>

namespace tv::invoicing {

using core::ctx;

InvoiceNumber TakeInvoiceNumber(const db::Database &db, const QString &code, const QString &postedAs,
                                const QString &chargeType)
{
    InvoiceNumber n;
    {
        // The print origin is read to its end before the counter is written.
        db::Query q(db, QStringLiteral("SELECT YINICIAL, XINICIAL FROM ")
                            + db::checkedIdentifier(ctx().AgencyCorrelativeTable)
                            + QStringLiteral(" WHERE CODIGO = :c"));
        q.bindCode(QStringLiteral(":c"), code).exec();
        if (!q.next()) return n;
        n.y = q.number(QStringLiteral("YINICIAL"));
        n.x = q.number(QStringLiteral("XINICIAL"));
        while (q.next()) {
        }
    }
    // Read and raised in one statement: two workstations never print the
    // same number. A number in use would refuse the invoice and, given back
    // with the refusal, stop the counter there.
    for (;;) {
        n.numero = core::TakeCorrelative(db, code);
        if (n.numero == 0) return n;
        // Held by a workstation entering it: passed over too. Claimed before
        // it is read: a workstation that stored a line under it and let it
        // go while the claim waited is seen by the read.
        if (!inventory::ClaimForPosting(db, postedAs, n.numero)) continue;
        if (inventory::DocumentNumberStored(db, postedAs, n.numero)) continue;
        if (!chargeType.isEmpty() && inventory::ReceivableExists(db, chargeType, n.numero)) continue;
        return n;
    }
}

void CheckInvoiceDates(const SalesInvoice &inv, const InvoiceLayoutRules &rules)
{
    db::checkedDate(inv.fecha);
    if (!rules.counterSale) db::checkedDate(inv.vencimiento);
}

QString InvoiceId(const SalesInvoice &inv, int numero) { return inventory::DocumentId(inv.transaccion, numero); }

bool InvoiceExists(const db::Database &db, const QString &transaccion, int numero)
{
    return inventory::FindMovementHeader(db, transaccion, numero).has_value();
}

Money InvoiceBalance(const SalesInvoice &inv, const InvoiceLayoutRules &rules)
{
    return inv.creditFlag == 2 || rules.balanceAlways ? inv.valor : Money();
}

void PostInvoiceHeader(const db::Database &db, const SalesInvoice &inv, int numero, const InvoiceLayoutRules &rules)
{
    CheckInvoiceDates(inv, rules);
    // A counter sale writes the first 22 columns: no delivery, balance, due date or days.
    const QString columns = QStringLiteral("MOVID,TRANSACCION,NUMERO,FECHA,CLIENTE,VALOR,IVA,TOTAL,DESCUENTO,VENDEDOR,"
                                           "CONTCRED,TIPOTRAN,MESCON,TCLIENTE,TDIR,TTEL,TNIT,PAGO,EMISOR,NUMPAGO,"
                                           "PEDIDO,MONITOR")
                            + (rules.counterSale ? QString() : QStringLiteral(",ENTREGA,SALDO,FVENCIMIENTO,DIAS"));
    const int count = rules.counterSale ? 22 : 26;
    QStringList places(count, QStringLiteral("?"));
    db::Query q(db, QStringLiteral("INSERT INTO ") + db::checkedIdentifier(ctx().AgencyMovHeaderTable) + u'(' + columns
                        + QStringLiteral(") VALUES(") + places.join(u',') + u')');
    q.add(InvoiceId(inv, numero)).add(db::storedCode(inv.transaccion)).add(numero).add(inv.fecha);
    q.add(db::storedCode(inv.cliente));
    q.add(QVariant::fromValue(inv.valor))
        .add(QVariant::fromValue(inv.iva))
        .add(QVariant::fromValue(inv.valor - inv.iva));
    q.add(QVariant::fromValue(inv.descuento)).add(db::storedCode(inv.vendedor));
    q.add(rules.contCred.value_or(inv.creditFlag)).add(QString::fromLatin1(inventory::GoodsOut));
    q.add(inventory::PeriodKey(inv.fecha)).add(inv.nombre).add(inv.direccion).add(QStringLiteral(".")).add(inv.nit);
    q.add(inv.pago)
        .add(inv.banco)
        .add(QStringLiteral(""))
        .add(QString(inv.serie.trimmed() + u'-' + inv.numeroPedido.trimmed()));
    q.add(QStringLiteral("1"));
    if (!rules.counterSale) {
        q.add(inv.entrega);
        q.add(QVariant::fromValue(InvoiceBalance(inv, rules)));
        q.add(inv.vencimiento).add(inv.dias);
    }
    q.exec();
}

QString OrderLineCostSql(const QString &line, const QString &articleCost)
{
    return QStringLiteral("CASE WHEN %1.COSTO <> 0 THEN %1.COSTO ELSE COALESCE(%1.CANTIDAD * %2, %1.COSTO) END")
        .arg(line, articleCost);
}

int OrderLineCount(const db::Database &db, const QString &serie, const QString &numero)
{
    db::Query q(db, QStringLiteral("SELECT COUNT(*) FROM ") + db::checkedIdentifier(ctx().AgencyOrderLineTable)
                        + QStringLiteral(" WHERE SERIE = :s AND NUMERO = :n"));
    q.bindCode(QStringLiteral(":s"), serie).bind(QStringLiteral(":n"), numero.trimmed().toInt()).exec();
    return q.next() ? int(q.integer(0)) : 0;
}

int CopyOrderLinesToInvoice(const db::Database &db, const SalesInvoice &inv, int numero)
{
    // The values are typed in the select list: a bare parameter there has no
    // column to take its type from. The cost is the order line's value at
    // cost; a line without one is costed at the article's cost of the moment,
    // so the month close and the margin reports never read a sale at cost 0.
    db::Query q(db,
                QStringLiteral("INSERT INTO ") + db::checkedIdentifier(ctx().AgencyMovLineTable)
                    + QStringLiteral("(MOVID,TRANSACCION,NUMERO,FECHA,CLIENTE,CODIGO,ARTICULO,CANTIDAD,PRECIO,"
                                     "DESCUENTO,VALOR,IVA,TOTAL,PORDESC,MESCON,TIPOTRAN,COSTO) SELECT "
                                     "CAST(:movid AS VARCHAR(30)),CAST(:tr AS VARCHAR(5)),CAST(:num AS INTEGER),"
                                     "L.FECHA,CAST(:cli AS VARCHAR(10)),L.CODIGO,L.ARTICULO,L.CANTIDAD,L.PRECIO,"
                                     "L.DESCUENTO,L.VALOR,L.IVA,L.TOTAL,L.PORDESC,CAST(:mes AS VARCHAR(6)),'A',")
                    + OrderLineCostSql(QStringLiteral("L"),
                                       QStringLiteral("(SELECT A.PRECOSTO FROM ARTICULOS A WHERE A.CODIGO = L.CODIGO)"))
                    + QStringLiteral(" FROM ") + db::checkedIdentifier(ctx().AgencyOrderLineTable)
                    + QStringLiteral(" L WHERE L.SERIE = :s AND L.NUMERO = :n"));
    q.bind(QStringLiteral(":movid"), InvoiceId(inv, numero))
        .bindCode(QStringLiteral(":tr"), inv.transaccion)
        .bind(QStringLiteral(":num"), numero)
        .bindCode(QStringLiteral(":cli"), inv.cliente)
        .bind(QStringLiteral(":mes"), inventory::PeriodKey(inv.fecha))
        .bindCode(QStringLiteral(":s"), inv.serie)
        .bind(QStringLiteral(":n"), inv.numeroPedido.trimmed().toInt())
        .exec();
    return q.rowsAffected();
}

void LowerStock(const db::Database &db, const QList<StockOut> &lines)
{
    if (lines.isEmpty()) return;
    db::Query q = db.prepareCached(QStringLiteral("UPDATE ") + db::checkedIdentifier(ctx().AgencyStockTable)
                                   + QStringLiteral(" SET SALIDAS = SALIDAS + :q1, SALIDASQ = SALIDASQ + :c1, "
                                                    "SALDO = SALDO - :q2, SALDOQ = SALDOQ - :c2 WHERE CODIGO = :cod"));
    // One statement per line: an article on two lines is taken out twice.
    for (const StockOut &l : lines)
        q.bind(QStringLiteral(":q1"), l.cantidad)
            .bind(QStringLiteral(":c1"), l.costo)
            .bind(QStringLiteral(":q2"), l.cantidad)
            .bind(QStringLiteral(":c2"), l.costo)
            .bindCode(QStringLiteral(":cod"), l.codigo)
            .exec();
}

QString ChargeTypeOf(const InvoiceLayoutRules &rules, const SalesInvoice &inv)
{
    if (!rules.chargeType || (!rules.chargeAlways && inv.creditFlag != 2)) return {};
    return QString::fromLatin1(rules.chargeType);
}

void PostAutomaticReceivable(const db::Database &db, const QString &type, const QString &transaccion, int numero)
{
    db::Query q(db, QStringLiteral("INSERT INTO CXC_ENC(MOV_ID,CXC_TRANSACCION,NUMERO,CLIENTE,FECHA,VENCE,TIPO,"
                                   "DESCRIPCION,VALOR,ABONO,SALDO,ORIGENTRAN,NUMEROTRAN,USUARIO,FECHA_INGRESO) "
                                   "SELECT CAST(:t1 AS VARCHAR(5)) || '-' || CAST(NUMERO AS VARCHAR(12)),"
                                   "CAST(:t2 AS VARCHAR(5)),NUMERO,CLIENTE,FECHA,FVENCIMIENTO,'C',"
                                   "'GENERACION AUTOMATICA',VALOR,ABONO,SALDO,TRANSACCION,NUMERO,VENDEDOR,FECHA FROM ")
                        + db::checkedIdentifier(ctx().AgencyMovHeaderTable)
                        + QStringLiteral(" WHERE TRANSACCION = :tr AND NUMERO = :n"));
    q.bindCode(QStringLiteral(":t1"), type)
        .bindCode(QStringLiteral(":t2"), type)
        .bindCode(QStringLiteral(":tr"), transaccion)
        .bind(QStringLiteral(":n"), numero)
        .exec();
}

void PostInvoice(const db::Database &db, const SalesInvoice &inv, int numero, int lineCount,
                 const InvoiceLayoutRules &rules, const QList<StockOut> &stock)
{
    CheckInvoiceDates(inv, rules);
    db::Transaction t(db);
    core::HoldOpenMonth(db, ctx().AgencyNumber, inv.fecha);
    PostInvoiceHeader(db, inv, numero, rules);
    // An invoice is never stored without the lines it was read with: lines
    // removed or added meanwhile by another workstation undo the posting.
    const int copied = CopyOrderLinesToInvoice(db, inv, numero);
    if (copied == 0 || copied != lineCount)
        throw db::DbError(QStringLiteral("EL PEDIDO ") + inv.serie.trimmed() + u'-' + inv.numeroPedido.trimmed()
                          + QStringLiteral(" TENIA ") + QString::number(lineCount)
                          + QStringLiteral(" LINEAS Y SE ENCONTRARON ") + QString::number(copied)
                          + QStringLiteral(", NO SE REGISTRO LA FACTURA ") + InvoiceId(inv, numero));
    if (rules.counterSale) LowerStock(db, stock);
    if (const QString type = ChargeTypeOf(rules, inv); !type.isEmpty())
        PostAutomaticReceivable(db, type, inv.transaccion, numero);
    t.commit();
}

}  // namespace tv::invoicing
