/*
 * Reads and writes the container vouchers and the returns made against them. A saved voucher line
 * starts with nothing returned; PendingContainerLines later lists what is still out with the
 * line's ID, and SaveContainerReturn uses that ID to raise DEVUELTOS on the same line. Both saving
 * functions open a transaction, take the numbering lock, read the highest number and then insert,
 * and that order must be kept. The remaining functions are plain lookups that answer "not found"
 * with an empty optional or list.
 */
#include "dispatch/containers/vouchers.h"

#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/settings/inifile.h"

using namespace Qt::StringLiterals;

namespace tv::containers {

// Stores quantities, prices and totals as the caller gives them; nothing is recomputed or checked
// against the article here.
int SaveContainerVoucher(const db::Database &db, const QString &cliente, const QList<VoucherLine> &lines,
                         const QString &user)
{
    db::Transaction t(db);
    // The lock must come before the MAX read: otherwise two workstations could both see 41 as the
    // highest number and both take 42. On an empty table COALESCE makes the first number 1.
    db::lockForNumbering(db, u"VALES_ENC"_s);
    const int numero = db.scalar(u"SELECT COALESCE(MAX(NUMERO), 0) + 1 FROM VALES_ENC"_s).toInt();
    // The clock is read once so that the voucher and delivery dates are identical and the return
    // date is exactly 30 days after them.
    const QDateTime now = Clock::now();
    db::Query head(db, u"INSERT INTO VALES_ENC(NUMERO, FECHA_VALE, FECHA_ENTREGA, FECHA_DEVOLUCION, CLIENTE, ESTADO, "
                       "USUARIO) VALUES(:n, :f, :e, :d, :c, 'I', :u)"_s);
    head.bind(u":n"_s, numero)
        .bind(u":f"_s, now)
        .bind(u":e"_s, now)
        .bind(u":d"_s, now.addDays(30))
        .bind(u":c"_s, cliente)
        .bind(u":u"_s, user)
        .exec();
    // DEVUELTOS starts at 0 rather than Null, so CANTIDAD - DEVUELTOS gives the full quantity as
    // pending from the start. The query is built once and bound again for each line.
    db::Query line(db, u"INSERT INTO VALES_DET(NUMERO, CODIGO, CANTIDAD, PRECIO, TOTAL, DEVUELTOS) "
                       "VALUES(:n, :c, :q, :p, :t, 0)"_s);
    for (const VoucherLine &l : lines)
        line.bind(u":n"_s, numero)
            .bind(u":c"_s, l.codigo)
            .bind(u":q"_s, l.cantidad)
            .bind(u":p"_s, l.precio)
            .bind(u":t"_s, l.total)
            .exec();
    t.commit();
    return numero;
}

QStringList InvoiceTransactionItems(const db::Database &db)
{
    db::Query q(db, u"SELECT CODIGO, NOMBRE FROM TRANSACCIONES WHERE TIPO_A = 'F' ORDER BY CODIGO"_s);
    q.exec();
    QStringList out;
    while (q.next()) out << q.text(u"CODIGO"_s) + u" - "_s + q.text(u"NOMBRE"_s);
    return out;
}

// An empty optional means no such client, which differs from a client whose stored name is blank.
std::optional<QString> ClientName(const db::Database &db, const QString &code)
{
    db::Query q(db, u"SELECT NOMBRE FROM CLIENTES WHERE CODIGO = :c"_s);
    q.bind(u":c"_s, code).exec();
    if (!q.next()) return std::nullopt;
    return q.text(u"NOMBRE"_s);
}

std::optional<InvoiceClient> FindInvoiceClient(const db::Database &db, const QString &headerTable,
                                               const QString &transaccion, qlonglong numero)
{
    // A table name cannot be bound as a parameter, so it is joined into the statement, after
    // passing through checkedIdentifier; the type and number are bound.
    db::Query q(db, u"SELECT CLIENTE, TCLIENTE FROM "_s + db::checkedIdentifier(headerTable)
                        + u" WHERE TRANSACCION = :t AND NUMERO = :n"_s);
    q.bind(u":t"_s, transaccion).bind(u":n"_s, numero).exec();
    if (!q.next()) return std::nullopt;
    return InvoiceClient{q.text(u"CLIENTE"_s), q.text(u"TCLIENTE"_s)};
}

std::optional<Container> FindContainer(const db::Database &db, const QString &code, Money cashRate)
{
    db::Query q(db, u"SELECT DESCRIPCION, PREVENDOL FROM ARTICULOS WHERE CODIGO = :c"_s);
    q.bind(u":c"_s, code).exec();
    if (!q.next()) return std::nullopt;
    // A PREVENDOL of 2 at a cash rate of 7.5 gives a price of 15.
    return Container{q.text(u"DESCRIPCION"_s), q.money(u"PREVENDOL"_s) * cashRate};
}

std::optional<VoucherHeader> ReadVoucherHeader(const db::Database &db, int numero)
{
    // The client's and the seller's names are both columns called NOMBRE; the alias TCLIENTE keeps
    // them apart, since the values are fetched by column name.
    db::Query q(db, u"SELECT VE.FECHA_ENTREGA, VE.FECHA_DEVOLUCION, VE.CLIENTE, C.NOMBRE AS TCLIENTE, C.DIRECCION, "
                    "C.VENDEDOR, V.NOMBRE FROM VALES_ENC VE, CLIENTES C, VENDEDORES V WHERE VE.NUMERO = :n "
                    "AND VE.CLIENTE = C.CODIGO AND C.VENDEDOR = V.CODIGO"_s);
    q.bind(u":n"_s, numero).exec();
    if (!q.next()) return std::nullopt;
    return VoucherHeader{q.dateTime(u"FECHA_ENTREGA"_s),
                         q.dateTime(u"FECHA_DEVOLUCION"_s),
                         q.text(u"CLIENTE"_s),
                         q.text(u"TCLIENTE"_s),
                         q.text(u"DIRECCION"_s),
                         q.text(u"VENDEDOR"_s),
                         q.text(u"NOMBRE"_s)};
}

QList<VoucherPrintLine> ReadVoucherLines(const db::Database &db, int numero)
{
    db::Query q(db, u"SELECT A.CODIGO, B.DESCRIPCION, A.PRECIO, A.CANTIDAD, A.TOTAL FROM VALES_DET A, ARTICULOS B "
                    "WHERE A.NUMERO = :n AND A.CODIGO = B.CODIGO ORDER BY A.ID"_s);
    q.bind(u":n"_s, numero).exec();
    QList<VoucherPrintLine> out;
    // The values follow the field order of VoucherPrintLine, price before quantity. Both are
    // Money, so a swap would still compile.
    while (q.next())
        out.append({q.text(u"CODIGO"_s), q.text(u"DESCRIPCION"_s), q.money(u"PRECIO"_s), q.money(u"CANTIDAD"_s),
                    q.money(u"TOTAL"_s)});
    return out;
}

QList<PendingLine> PendingContainerLines(const db::Database &db, const QString &cliente)
{
    // A line of 10 with 4 returned is listed with 6 pending; one returned in full gives 0 and
    // drops out.
    db::Query q(db, u"SELECT VD.ID, VE.NUMERO, VE.FECHA_DEVOLUCION, VE.TRANSACCION, VE.FACTURA, VD.CODIGO, "
                    "A.DESCRIPCION, VD.CANTIDAD - VD.DEVUELTOS AS PENDIENTES FROM VALES_ENC VE, VALES_DET VD, "
                    "ARTICULOS A WHERE VE.NUMERO = VD.NUMERO AND VE.CLIENTE = :c AND VD.CODIGO = A.CODIGO "
                    "AND VD.CANTIDAD - VD.DEVUELTOS > 0 ORDER BY VE.NUMERO, VD.ID"_s);
    q.bind(u":c"_s, cliente).exec();
    QList<PendingLine> out;
    while (q.next()) {
        PendingLine l;
        l.id = q.integer(u"ID"_s);
        l.vale = int(q.integer(u"NUMERO"_s));
        l.devolucion = q.dateTime(u"FECHA_DEVOLUCION"_s);
        // Without an invoice the reference is empty, as a null joined text is.
        if (!q.isNull(u"TRANSACCION"_s) && !q.isNull(u"FACTURA"_s))
            l.factura = q.text(u"TRANSACCION"_s).trimmed() + u'-' + q.text(u"FACTURA"_s);
        l.codigo = q.text(u"CODIGO"_s);
        l.descripcion = q.text(u"DESCRIPCION"_s);
        l.pendiente = q.money(u"PENDIENTES"_s);
        out.append(l);
    }
    return out;
}

SavedReturn SaveContainerReturn(const db::Database &db, const QString &cliente, const QList<ReturnedLine> &lines)
{
    db::Transaction t(db);
    db::lockForNumbering(db, u"VALES_DEV"_s);
    SavedReturn r;
    r.numero = db.scalar(u"SELECT COALESCE(MAX(NUMERO), 0) + 1 FROM VALES_DEV"_s).toInt();
    r.fecha = Clock::now();
    // The rows of one note share its number, and they hold the article but not the voucher or line
    // it came from. That link lives just in the ReturnedLine list, which the printed note also
    // uses.
    db::Query row(db, u"INSERT INTO VALES_DEV(NUMERO, FECHA, CODIGO, CANTIDAD, CLIENTE) VALUES(:n, :f, :c, :q, :cl)"_s);
    // The pending quantity is tested in the same statement that raises it, so a list read earlier
    // cannot cause too much to be returned. With 10 issued and 8 back, returning 3 finds 2 >= 3
    // false, changes no row and ends in the throw below. A line given twice is tested the second
    // time against what the first left.
    db::Query raise(db,
                    u"UPDATE VALES_DET SET DEVUELTOS = DEVUELTOS + :q WHERE ID = :id AND CANTIDAD - DEVUELTOS >= :q2"_s);
    for (const ReturnedLine &l : lines) {
        row.bind(u":n"_s, r.numero)
            .bind(u":f"_s, r.fecha)
            .bind(u":c"_s, l.codigo)
            .bind(u":q"_s, l.cantidad)
            .bind(u":cl"_s, cliente)
            .exec();
        raise.bind(u":q"_s, l.cantidad).bind(u":id"_s, l.id).bind(u":q2"_s, l.cantidad).exec();
        if (raise.rowsAffected() != 1) throw ReturnExceedsPending{};  // the transaction rolls back
    }
    t.commit();
    return r;
}

QString VoucherCompanyLine() { return ReadIni(DataIniPath(), u"ENVASES"_s, u"VALE"_s, u"VELMORCA"_s); }
QString ReturnNoteCompanyLine() { return ReadIni(DataIniPath(), u"ENVASES"_s, u"NOTA"_s, u"VELMORCA, S.A."_s); }

}  // namespace tv::containers
