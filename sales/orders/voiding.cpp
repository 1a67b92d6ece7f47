/*
 * Finds and lists invoices for voiding, decides whether one may be voided, voids it, and puts
 * printed orders back in the print queue. CheckVoid holds the rules on payments and closed months;
 * VoidInvoice runs it again inside its transaction before writing. The name 'ANULADO' in TCLIENTE
 * marks a voided invoice, and the lookups skip such rows, so voiding one twice ends in NotFound.
 * Table names cannot be bound as SQL parameters, so those given by the caller pass through
 * checkedIdentifier before joining a statement.
 */
#include "sales/orders/voiding.h"

#include "core/documentholds.h"
#include "core/helpers.h"
#include "core/openmonth.h"
#include "platform/db/clock.h"

namespace tv::orders {

using namespace Qt::StringLiterals;

namespace {}  // namespace

QList<InvoiceType> InvoiceTypes(const db::Database &db)
{
    db::Query q(db, u"SELECT CODIGO, NOMBRE FROM TRANSACCIONES WHERE TIPO_A = 'F' ORDER BY CODIGO"_s);
    q.exec();
    QList<InvoiceType> out;
    while (q.next()) out.append({q.trimmed(u"CODIGO"_s), q.text(u"NOMBRE"_s)});
    return out;
}

QString InvoiceTypeEntry(const InvoiceType &type)
{
    return core::PadText(type.codigo, 5, true) + u" - "_s + type.nombre;
}

std::optional<InvoiceShown> FindLiveInvoice(const db::Database &db, const QString &headerTable, const QString &code,
                                            int number)
{
    // COALESCE keeps invoices whose TCLIENTE is NULL: NULL <> 'ANULADO' is not true in SQL and
    // would drop them.
    db::Query q(db, u"SELECT CLIENTE, TNIT, TCLIENTE FROM "_s + db::checkedIdentifier(headerTable)
                        + u" WHERE COALESCE(TCLIENTE, '') <> 'ANULADO' AND TRANSACCION = :t AND NUMERO = :n"_s);
    q.bindCode(u":t"_s, code).bind(u":n"_s, number).exec();
    if (!q.next()) return std::nullopt;
    return InvoiceShown{q.text(u"CLIENTE"_s), q.text(u"TNIT"_s), q.text(u"TCLIENTE"_s)};
}

reports::RowSet InvoiceLines(const db::Database &db, const QString &lineTable, const QString &code, int number)
{
    return reports::runQuery(db, reports::SqlText(u"SELECT CODIGO, ARTICULO, CANTIDAD, PRECIO, DESCUENTO, VALOR FROM "_s
                                                  + db::checkedIdentifier(lineTable)
                                                  + u" WHERE TRANSACCION = :t AND NUMERO = :n ORDER BY ID"_s)
                                     .bind(u":t"_s, db::storedCode(code))
                                     .bind(u":n"_s, number));
}

VoidCheck CheckVoid(const db::Database &db, const QString &headerTable, const QString &code, int number,
                    const QDate &firstOpenDay)
{
    db::Query q(db, u"SELECT FECHA, ABONO, CONTCRED FROM "_s + db::checkedIdentifier(headerTable)
                        + u" WHERE COALESCE(TCLIENTE, '') <> 'ANULADO' AND TRANSACCION = :t AND NUMERO = :n"_s);
    q.bindCode(u":t"_s, code).bind(u":n"_s, number).exec();
    if (!q.next()) return VoidCheck::NotFound;
    const QDate fecha = q.date(u"FECHA"_s);
    // The header's ABONO counts only for credit invoices; one with another CONTCRED passes here
    // even when ABONO is above zero.
    if (q.integer(u"CONTCRED"_s) == 2 && q.money(u"ABONO"_s) > Money()) return VoidCheck::HasPayments;
    // Deleting a charge that has payments would leave them applied to nothing.
    db::Query paid(db, u"SELECT 1 FROM CXC_ENC WHERE ORIGENTRAN = :t AND NUMEROTRAN = :n AND ABONO > 0 LIMIT 1"_s);
    paid.bindCode(u":t"_s, code).bind(u":n"_s, number).exec();
    if (paid.next()) return VoidCheck::HasPayments;
    // The first open day itself is allowed: if the period opens on the 1st, an invoice of that day
    // may be voided and one of the day before may not. When either date is missing, this test is
    // skipped.
    if (firstOpenDay.isValid() && fecha.isValid() && fecha < firstOpenDay) return VoidCheck::ClosedMonth;
    return VoidCheck::Voidable;
}

VoidCheck VoidInvoice(const db::Database &db, const QString &headerTable, const QString &lineTable, const QString &code,
                      int number, const VoidStamp &stamp)
{
    const QString head = db::checkedIdentifier(headerTable);
    const QString lines = db::checkedIdentifier(lineTable);
    // The returns before commit() leave without writing the void, so a refusal changes neither the
    // invoice nor its charges.
    db::Transaction t(db);
    // Checked again inside the transaction: a payment, a void or a monthly
    // close at another workstation since the question was asked stops it here.
    const VoidCheck check = CheckVoid(db, head, code, number, core::HoldOpenMonth(db, stamp.agency).firstDay);
    if (check != VoidCheck::Voidable) return check;
    // A clerk who has the document open would otherwise go on writing lines
    // and a header into a voided document and bring it back to life.
    switch (core::TryClaimDocument(db, head, code, number)) {
    case core::Claim::Made: break;
    case core::Claim::HeldHere: return VoidCheck::HeldHere;
    case core::Claim::HeldElsewhere: return VoidCheck::HeldElsewhere;
    }
    const auto run = [&](const QString &sql) {
        db::Query q(db, sql);
        q.bindCode(u":t"_s, code).bind(u":n"_s, number).exec();
    };
    // CheckVoid has just found no charge of this invoice with ABONO above zero, so the rows
    // deleted here carry no payments.
    run(u"DELETE FROM CXC_ENC WHERE ORIGENTRAN = :t AND NUMEROTRAN = :n"_s);
    // The row stays under its number, and the name set here is the mark that FindLiveInvoice and
    // CheckVoid filter on.
    run(u"UPDATE "_s + head
        + u" SET CLIENTE = '**', VALOR = 0, TOTAL = 0, IVA = 0, DESCUENTO = 0, SALDO = 0, ABONO = 0, "
          "TCLIENTE = 'ANULADO' WHERE TRANSACCION = :t AND NUMERO = :n"_s);
    run(u"DELETE FROM "_s + lines + u" WHERE TRANSACCION = :t AND NUMERO = :n"_s);
    db::Query log(db, u"INSERT INTO REGISTROS_ANULADOS (USUARIO, TRANSACCION, NUMERO, FECHA, BODEGA) "
                      "VALUES (:u, :t, :n, :f, :b)"_s);
    // Logged in the same transaction as the changes, so a void and its log row are committed
    // together or not at all.
    log.bindCode(u":u"_s, stamp.user.toLower())
        .bindCode(u":t"_s, code)
        .bind(u":n"_s, number)
        .bind(u":f"_s, Clock::now())
        .bind(u":b"_s, stamp.agency)
        .exec();
    t.commit();
    return VoidCheck::Voidable;
}

bool RequestReprint(const db::Database &db, const QString &serie, int numero)
{
    // The condition on ESTADO lets only an order in state 'I' move to 'P'. A second request finds
    // it already in 'P', changes no row and returns false.
    db::Query q(db, u"UPDATE "_s + kFixedOrderHeaderTable
                        + u" SET ESTADO = 'P' WHERE SERIE = :s AND NUMERO = :n AND ESTADO = 'I'"_s);
    q.bindCode(u":s"_s, serie).bind(u":n"_s, numero).exec();
    return q.rowsAffected() > 0;
}

}  // namespace tv::orders
