#include "sales/orders/voiding.h"

#include "core/helpers.h"
#include "platform/db/clock.h"

namespace tv::orders {

namespace {
QString S(const char *s) { return QString::fromUtf8(s); }
}  // namespace

QList<InvoiceType> InvoiceTypes(const db::Database &db)
{
    db::Query q(db, S("SELECT CODIGO, NOMBRE FROM TRANSACCIONES WHERE TIPO_A = 'F' ORDER BY CODIGO"));
    q.exec();
    QList<InvoiceType> out;
    while (q.next()) out.append({q.trimmed(S("CODIGO")), q.text(S("NOMBRE"))});
    return out;
}

QString InvoiceTypeEntry(const InvoiceType &type)
{
    return core::PadText(type.codigo, 5, true) + S(" - ") + type.nombre;
}

std::optional<InvoiceShown> FindLiveInvoice(const db::Database &db, const QString &headerTable, const QString &code,
                                            int number)
{
    db::Query q(db, S("SELECT CLIENTE, TNIT, TCLIENTE FROM ") + db::checkedIdentifier(headerTable)
                        + S(" WHERE COALESCE(TCLIENTE, '') <> 'ANULADO' AND TRANSACCION = :t AND NUMERO = :n"));
    q.bindCode(S(":t"), code).bind(S(":n"), number).exec();
    if (!q.next()) return std::nullopt;
    return InvoiceShown{q.text(S("CLIENTE")), q.text(S("TNIT")), q.text(S("TCLIENTE"))};
}

reports::RowSet InvoiceLines(const db::Database &db, const QString &lineTable, const QString &code, int number)
{
    return reports::runQuery(db, reports::SqlText(S("SELECT CODIGO, ARTICULO, CANTIDAD, PRECIO, DESCUENTO, VALOR FROM ")
                                                  + db::checkedIdentifier(lineTable)
                                                  + S(" WHERE TRANSACCION = :t AND NUMERO = :n ORDER BY ID"))
                                     .bind(S(":t"), db::storedCode(code))
                                     .bind(S(":n"), number));
}

VoidCheck CheckVoid(const db::Database &db, const QString &headerTable, const QString &code, int number,
                    const QDate &firstOpenDay)
{
    db::Query q(db, S("SELECT FECHA, ABONO, CONTCRED FROM ") + db::checkedIdentifier(headerTable)
                        + S(" WHERE COALESCE(TCLIENTE, '') <> 'ANULADO' AND TRANSACCION = :t AND NUMERO = :n"));
    q.bindCode(S(":t"), code).bind(S(":n"), number).exec();
    if (!q.next()) return VoidCheck::NotFound;
    const QDate fecha = q.date(S("FECHA"));
    if (q.integer(S("CONTCRED")) == 2 && q.money(S("ABONO")) > Money()) return VoidCheck::HasPayments;
    // Deleting a charge that has payments would leave them applied to nothing.
    db::Query paid(db, S("SELECT 1 FROM CXC_ENC WHERE ORIGENTRAN = :t AND NUMEROTRAN = :n AND ABONO > 0 LIMIT 1"));
    paid.bindCode(S(":t"), code).bind(S(":n"), number).exec();
    if (paid.next()) return VoidCheck::HasPayments;
    if (firstOpenDay.isValid() && fecha.isValid() && fecha < firstOpenDay) return VoidCheck::ClosedMonth;
    return VoidCheck::Voidable;
}

VoidCheck VoidInvoice(const db::Database &db, const QString &headerTable, const QString &lineTable, const QString &code,
                      int number, const QDate &firstOpenDay, const VoidStamp &stamp)
{
    const QString head = db::checkedIdentifier(headerTable);
    const QString lines = db::checkedIdentifier(lineTable);
    db::Transaction t(db);
    // Checked again inside the transaction: a payment or a void from another
    // workstation since the question was asked stops it here.
    const VoidCheck check = CheckVoid(db, head, code, number, firstOpenDay);
    if (check != VoidCheck::Voidable) return check;
    const auto run = [&](const QString &sql) {
        db::Query q(db, sql);
        q.bindCode(S(":t"), code).bind(S(":n"), number).exec();
    };
    run(S("DELETE FROM CXC_ENC WHERE ORIGENTRAN = :t AND NUMEROTRAN = :n"));
    run(S("UPDATE ") + head
        + S(" SET CLIENTE = '**', VALOR = 0, TOTAL = 0, IVA = 0, DESCUENTO = 0, SALDO = 0, ABONO = 0, "
            "TCLIENTE = 'ANULADO' WHERE TRANSACCION = :t AND NUMERO = :n"));
    run(S("DELETE FROM ") + lines + S(" WHERE TRANSACCION = :t AND NUMERO = :n"));
    db::Query log(db, S("INSERT INTO REGISTROS_ANULADOS (USUARIO, TRANSACCION, NUMERO, FECHA, BODEGA) "
                        "VALUES (:u, :t, :n, :f, :b)"));
    log.bindCode(S(":u"), stamp.user.toLower())
        .bindCode(S(":t"), code)
        .bind(S(":n"), number)
        .bind(S(":f"), Clock::now())
        .bind(S(":b"), stamp.agency)
        .exec();
    t.commit();
    return VoidCheck::Voidable;
}

bool RequestReprint(const db::Database &db, const QString &serie, int numero)
{
    db::Query q(db, S("UPDATE ") + kFixedOrderHeaderTable
                        + S(" SET ESTADO = 'P' WHERE SERIE = :s AND NUMERO = :n AND ESTADO = 'I'"));
    q.bindCode(S(":s"), serie).bind(S(":n"), numero).exec();
    return q.rowsAffected() > 0;
}

}  // namespace tv::orders
