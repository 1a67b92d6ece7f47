/*
 * Computes sellers' commissions and keeps track of which documents have been paid for. The two cut
 * functions work alike: inside one transaction they lock, read the seller's rate, take the next
 * cut number, collect the rows and then stamp that number on the documents, so that a later cut
 * passes them by. The commission window's run marks no documents; it copies its results to WArt02
 * under a stamp that the caller must later pass to the delete function. The rest looks up the
 * seller of a cut, lists its low-margin lines, and reads or changes the commission of a single
 * invoice.
 */
#include "reports/inventory/commissions.h"

#include "catalogs/partners/vendedores.h"
#include "core/runids.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "receivables/documents/accounting.h"
#include "reports/inventory/costoventa.h"
#include "reports/receivables/frame.h"

using namespace Qt::StringLiterals;

namespace tv::inventory_reports {

using reports::RowSet;

namespace {

// Wraps an amount for a row set, so the report receives a Money and not a floating-point number.
QVariant money(Money m) { return QVariant::fromValue(m); }

// The commission percentage of the seller a cut is made for (0 for one
// without a rate), read inside the cut's transaction: a seller deleted since
// the window checked it gets no cut.
Money cutSellerRate(const db::Database &db, const QString &seller)
{
    const std::optional<partners::Seller> s = partners::FindSeller(db, seller);
    if (!s) throw db::DbError(u"CODIGO DE VENDEDOR INVALIDO"_s);
    return s->comision;
}

// 1500 at 3 percent gives 1500 * 3 / 100 = 45. Multiplying first matters because Money has a fixed
// number of decimals: dividing the percentage first could round part of it away.
Money percentOf(Money amount, Money percent) { return amount * percent / Money(100); }

// A document a cut takes.
struct Entered {
    QString transaccion;
    qlonglong numero;
};

}  // namespace

// Cuts the seller's paid invoices up to the end of cutDate. Unpaid ones stay at CORTE_VENTA 0 and
// can enter a later cut until they are too old. The rows returned are exactly the documents
// marked, and both belong to the same transaction.
RowSet kavComix(const db::Database &db, const QString &movHeaders, const QString &seller, const QDate &cutDate)
{
    const QString h = db::checkedIdentifier(movHeaders);
    RowSet rows({u"CORTE"_s, u"NUMERO"_s, u"FECHA"_s, u"CLIENTE"_s, u"BRUTA"_s, u"DESCUENTO"_s, u"IVA"_s, u"NETA"_s,
                 u"COMISION"_s});
    // An invoice issued 120 days before the cut date still enters; one of 121 days no longer does.
    const QDateTime oldest(cutDate.addDays(-120), QTime(0, 0)), end(cutDate.addDays(1), QTime(0, 0));
    const QString invoices = u"TRANSACCION IN ('002', '003') AND VENDEDOR = :v AND COALESCE(CORTE_VENTA, 0) = 0"_s;

    db::Transaction t(db);
    // The lock comes before MAX is read, otherwise two cuts running at once could take the same
    // number.
    db::lockForNumbering(db, h);
    const Money rate = cutSellerRate(db, seller);
    // Invoices past the age limit get -1, paid or not. Since cuts only take CORTE_VENTA 0 or null,
    // these are out for good, also for a later call with an earlier cut date.
    db::Query older(db, u"UPDATE "_s + h + u" SET CORTE_VENTA = -1 WHERE "_s + invoices + u" AND FECHA < :d"_s);
    older.bindCode(u":v"_s, seller).bind(u":d"_s, oldest).exec();

    // Numbers run across all sellers of this header table: with 41 as the highest, this cut is 42.
    // If no document enters, 42 is not stored and the next cut gets it again.
    const int cut = int(db.scalar(u"SELECT COALESCE(MAX(CORTE_VENTA), 0) + 1 FROM "_s + h).toLongLong());

    // Simple payments lower only the receivable charge, so the charge tells
    // whether an invoice is paid; an invoice without one keeps its own balance.
    db::Query q(db, u"SELECT H.TRANSACCION, H.NUMERO, H.FECHA, H.CLIENTE, H.VALOR, H.DESCUENTO, H.IVA, H.TOTAL, "
                    "H.COMISION FROM "_s
                        + h
                        + u" H LEFT JOIN (SELECT ORIGENTRAN, NUMEROTRAN, MAX(SALDO) AS SALDO FROM CXC_ENC "
                          "WHERE TIPO = 'C' GROUP BY ORIGENTRAN, NUMEROTRAN) E "
                          "ON E.ORIGENTRAN = H.TRANSACCION AND E.NUMEROTRAN = H.NUMERO "
                          "WHERE H.TRANSACCION IN ('002', '003') AND H.VENDEDOR = :v "
                          "AND COALESCE(H.CORTE_VENTA, 0) = 0 AND H.FECHA >= :d1 AND H.FECHA < :d2 "
                          "AND COALESCE(H.TCLIENTE, '') <> 'ANULADO' "
                          "AND ((E.ORIGENTRAN IS NULL AND H.SALDO <= 0) OR E.SALDO <= 0) "
                          "ORDER BY H.FECHA, H.TRANSACCION, H.NUMERO"_s);
    q.bindCode(u":v"_s, seller).bind(u":d1"_s, oldest).bind(u":d2"_s, end).exec();
    QList<Entered> entered;
    while (q.next()) {
        const Money valor = q.money(u"VALOR"_s), descuento = q.money(u"DESCUENTO"_s), total = q.money(u"TOTAL"_s);
        const Money own = q.money(u"COMISION"_s);
        rows.addRow({cut, q.integer(u"NUMERO"_s), q.dateTime(u"FECHA"_s), q.trimmed(u"CLIENTE"_s),
                     money(valor + descuento), money(descuento), money(q.money(u"IVA"_s)), money(total),
                     money(percentOf(total, own > Money() ? own : rate))});
        entered.append({q.trimmed(u"TRANSACCION"_s), q.integer(u"NUMERO"_s)});
    }
    // Marked once the rows are read: PostgreSQL drops a result still being read
    // when its connection runs another statement.
    db::Query mark(db, u"UPDATE "_s + h
                           + u" SET CORTE_VENTA = :c, FECHA_CORTE = :f WHERE TRANSACCION = :t AND NUMERO = :n"_s);
    for (const Entered &e : entered)
        mark.bind(u":c"_s, cut)
            .bind(u":f"_s, QDateTime(cutDate, QTime(0, 0)))
            .bindCode(u":t"_s, e.transaccion)
            .bind(u":n"_s, e.numero)
            .exec();
    t.commit();
    return rows;
}

// Cuts the credits (TIPO 'A') posted to the accounts of the seller's clients, in one currency. The
// seller is the client's present one, from CLIENTES, not one stored on the document. Numbering is
// separate from the invoice cuts because it is read from CXC_ENC, and there is no age limit: an
// old credit not yet cut still enters.
RowSet kavGetDescuentosCxC(const db::Database &db, const QString &seller, const QDate &date, const QString &currency,
                           Money taxFactor)
{
    RowSet rows({u"CORTE"_s, u"TITULO"_s, u"CXC_TRANSACCION"_s, u"DESCRIPCION"_s, u"NUMERO"_s, u"FECHA"_s, u"CLIENTE"_s,
                 u"NOMBRE"_s, u"VALOR"_s, u"IVA"_s, u"TOTAL"_s, u"COMIX"_s, u"REF"_s, u"REPORTDATE"_s});
    const QDateTime now = Clock::now();

    db::Transaction t(db);
    db::lockForNumbering(db, u"CXC_ENC"_s);
    const Money rate = cutSellerRate(db, seller);
    const int cut = int(db.scalar(u"SELECT COALESCE(MAX(CORTE_VENTA), 0) + 1 FROM CXC_ENC"_s).toLongLong());
    // REF is the lowest MOV_ID among the detail rows this credit was applied to. As a subquery it
    // adds no rows, where a join would repeat a credit applied to several charges.
    db::Query q(db, u"SELECT E.CXC_TRANSACCION, E.NUMERO, E.FECHA, E.CLIENTE, E.DESCRIPCION, E.VALOR, "
                    "T.DESCRIPCION AS TITULO, T.IVA AS CUENTA_IVA, C.NOMBRE, "
                    "(SELECT MIN(D.MOV_ID) FROM CXC_DET D WHERE D.CXC_TRANSACCION_ABO = E.CXC_TRANSACCION "
                    "AND D.NUMERO_ABO = E.NUMERO) AS REF FROM "_s
                        + receivables_reports::ReceivableDocuments()
                        + u" INNER JOIN CLIENTES C ON C.CODIGO = E.CLIENTE "
                          "WHERE E.TIPO = 'A' AND COALESCE(T.TIPO2, '') <> 'R' AND C.VENDEDOR = :v "
                          "AND COALESCE(E.CORTE_VENTA, 0) = 0 AND E.FECHA < :d AND "_s
                        + receivables_reports::CurrencyIs(u":m"_s) + u" ORDER BY "_s + db::spanish(u"T.DESCRIPCION"_s)
                        + u", E.CXC_TRANSACCION, E.NUMERO"_s);
    q.bindCode(u":v"_s, seller).bind(u":d"_s, QDateTime(date.addDays(1), QTime(0, 0))).bindCode(u":m"_s, currency);
    q.exec();
    QList<Entered> entered;
    while (q.next()) {
        const Money valor = q.money(u"VALOR"_s);
        // A document type with an account in T.IVA carries tax. The factor is checked only when
        // such a row turns up, so a cut without taxed credits works with a factor of zero;
        // otherwise the exception leaves before anything is marked.
        const bool withTax = !q.trimmed(u"CUENTA_IVA"_s).isEmpty();
        if (withTax && taxFactor <= Money()) throw db::DbError(u"El factor de impuesto de la agencia no es valido"_s);
        // The commission is paid on the amount without tax, as on invoices.
        const receivables::VoucherAmounts a = receivables::PostingAmounts(valor, taxFactor, Money(1), withTax);
        rows.addRow({cut, q.trimmed(u"TITULO"_s), q.trimmed(u"CXC_TRANSACCION"_s), q.text(u"DESCRIPCION"_s),
                     q.integer(u"NUMERO"_s), q.dateTime(u"FECHA"_s), q.trimmed(u"CLIENTE"_s), q.text(u"NOMBRE"_s),
                     money(valor), money(a.tax), money(a.base), money(percentOf(a.base, rate)), q.trimmed(u"REF"_s),
                     now});
        entered.append({q.trimmed(u"CXC_TRANSACCION"_s), q.integer(u"NUMERO"_s)});
    }
    // Runs after the result has been read to its end, for the same reason as in kavComix.
    db::Query mark(db, u"UPDATE CXC_ENC SET CORTE_VENTA = :c WHERE CXC_TRANSACCION = :t AND NUMERO = :n"_s);
    for (const Entered &e : entered)
        mark.bind(u":c"_s, cut).bindCode(u":t"_s, e.transaccion).bind(u":n"_s, e.numero).exec();
    t.commit();
    return rows;
}

// When several sellers share the number, the lowest code is returned. That is the case for -1,
// which kavComix gives to the expired invoices of each seller. A cut no header carries gives
// nullopt.
std::optional<CutSeller> SellerOfCut(const db::Database &db, int cut)
{
    // The seller is read from agency 01's headers whichever agency is chosen.
    db::Query q(db, u"SELECT CODIGO, NOMBRE, COMISION FROM VENDEDORES WHERE CODIGO IN "
                    "(SELECT DISTINCT VENDEDOR FROM MOV01A WHERE CORTE_VENTA = :c) ORDER BY CODIGO"_s);
    q.bind(u":c"_s, cut).exec();
    if (!q.next()) return std::nullopt;
    return CutSeller{q.trimmed(u"CODIGO"_s), q.text(u"NOMBRE"_s), q.money(u"COMISION"_s)};
}

// Lists the discounted lines of a cut whose margin is under five percent. BRUTA is the value
// before the discount, and the commission is worked out per line with the rate passed in, not with
// one stored on the invoice.
RowSet LossMarginLines(const db::Database &db, const QString &movHeaders, const QString &movLines, int cut, Money rate)
{
    const QString h = db::checkedIdentifier(movHeaders), b = db::checkedIdentifier(movLines);
    RowSet rows({u"ID_DATA"_s, u"FECHA"_s, u"ARTICULO"_s, u"BRUTA"_s, u"DESCUENTO"_s, u"IVA"_s, u"NETA"_s,
                 u"COMISION"_s, u"FECHA_CORTE"_s});
    // The left join keeps lines whose article is no longer in ARTICULOS. TOTAL > 0 is needed by
    // the margin test below, which multiplies by the total instead of dividing by it.
    db::Query q(db, u"SELECT MB.TRANSACCION, MB.NUMERO, MA.FECHA, MB.ARTICULO, MB.CANTIDAD, MB.VALOR, MB.DESCUENTO, "
                    "MB.IVA, MB.TOTAL, MB.COSTO, A.PRECOSTO, MA.FECHA_CORTE FROM "_s
                        + h + u" MA INNER JOIN "_s + b
                        + u" MB ON MA.TRANSACCION = MB.TRANSACCION AND MA.NUMERO = MB.NUMERO "
                          "LEFT JOIN ARTICULOS A ON A.CODIGO = MB.CODIGO "
                          "WHERE MA.CORTE_VENTA = :c AND MB.TOTAL > 0 AND MB.DESCUENTO > 0 "
                          "ORDER BY MB.TRANSACCION, MB.NUMERO, MB.ID"_s);
    q.bind(u":c"_s, cut).exec();
    // Scale is the raw value of 1, so a twentieth of it is exactly 0.05 without passing through a
    // floating-point number.
    const Money fivePercent = Money::fromRaw(Money::Scale / 20);
    while (q.next()) {
        const Money total = q.money(u"TOTAL"_s), descuento = q.money(u"DESCUENTO"_s);
        const Money cost = LineCost(q.money(u"COSTO"_s), q.money(u"CANTIDAD"_s), q.money(u"PRECOSTO"_s));
        // The margin (TOTAL - cost) / TOTAL below 0.05, compared without dividing.
        if (total - cost >= total * fivePercent) continue;
        rows.addRow({QString(q.trimmed(u"TRANSACCION"_s) + u'-' + QString::number(q.integer(u"NUMERO"_s))),
                     q.dateTime(u"FECHA"_s), q.text(u"ARTICULO"_s), money(q.money(u"VALOR"_s) + descuento),
                     money(descuento), money(q.money(u"IVA"_s)), money(total), money(percentOf(total, rate)),
                     q.dateTime(u"FECHA_CORTE"_s)});
    }
    return rows;
}

// MIN and MAX return one row even for an empty table, with nulls in it, so callers have to test
// each date before using it, as frmComix::onShow does.
std::pair<QDate, QDate> HeaderDateRange(const db::Database &db, const QString &movHeaders)
{
    db::Query q(db, u"SELECT MIN(FECHA) AS DEL, MAX(FECHA) AS AL FROM "_s + db::checkedIdentifier(movHeaders));
    q.exec();
    if (!q.next()) return {};
    return {q.date(u"DEL"_s), q.date(u"AL"_s)};
}

QList<core::PickRow> SellerPickRows(const db::Database &db)
{
    db::Query q(db, u"SELECT CODIGO, NOMBRE FROM VENDEDORES ORDER BY CODIGO"_s);
    q.exec();
    QList<core::PickRow> rows;
    while (q.next()) rows.append({q.trimmed(u"CODIGO"_s), q.text(u"NOMBRE"_s)});
    return rows;
}

// Collects the seller's documents with no balance left, stores them in WArt02 and returns their
// stamp, or an empty string when there are none. Paid is judged by the header's own SALDO here,
// not by the receivable charge as in kavComix. Both days count in full, since the upper bound is
// the midnight after al.
QString FillCommissionRows(const db::Database &db, const QString &movHeaders, const QString &seller, const QDate &del,
                           const QDate &al, Money sellerRate, const QString &user)
{
    const QString h = db::checkedIdentifier(movHeaders);
    struct Document {
        qlonglong factura;
        QDateTime fecha;
        Money total, valor, descuento, iva, comision;
        QString cliente;
    };
    QList<Document> docs;
    db::Transaction t(db);
    {
        // A document without TCLIENTE is not a voided one.
        db::Query q(db, u"SELECT H.NUMERO, H.FECHA, H.TOTAL, H.VALOR, H.DESCUENTO, H.IVA, H.COMISION, "
                        "C.NOMBRE AS NOMBRE_CLIENTE, C.CODIGO AS CODIGO_CLIENTE FROM "_s
                            + h
                            + u" H LEFT JOIN CLIENTES C ON C.CODIGO = H.CLIENTE WHERE H.VENDEDOR = :v "
                              "AND H.FECHA >= :d1 AND H.FECHA < :d2 AND H.SALDO <= 0 "
                              "AND COALESCE(H.TCLIENTE, '') <> 'ANULADO' ORDER BY H.NUMERO, H.FECHA"_s);
        q.bindCode(u":v"_s, seller)
            .bind(u":d1"_s, QDateTime(del, QTime(0, 0)))
            .bind(u":d2"_s, QDateTime(al.addDays(1), QTime(0, 0)))
            .exec();
        while (q.next()) {
            const Money total = q.money(u"TOTAL"_s), own = q.money(u"COMISION"_s);
            // VALOR is stored with the discount added back: 90 with a discount of 10 is written as
            // 100. A missing client is recognised by the joined code, so a client that exists with
            // an empty name is not reported as not found.
            docs.append(
                {q.integer(u"NUMERO"_s), q.dateTime(u"FECHA"_s), total, q.money(u"VALOR"_s) + q.money(u"DESCUENTO"_s),
                 q.money(u"DESCUENTO"_s), q.money(u"IVA"_s), percentOf(total, own > Money() ? own : sellerRate),
                 q.isNull(u"CODIGO_CLIENTE"_s) ? u"ERROR, CLIENTE NO ENCONTRADO"_s : q.text(u"NOMBRE_CLIENTE"_s)});
        }
    }
    // Leaves before a stamp is reserved, so an empty result writes no rows.
    if (docs.isEmpty()) return {};
    const QString stamp = core::ReserveRunStamp(db, Clock::now(), user);
    db::Query add(db, u"INSERT INTO WArt02(IdTabla, Factura, Fecha, Total, Valor, Descuento, Iva, Cliente, Comision) "
                      "VALUES(:s, :f, :d, :t, :v, :ds, :i, :c, :cm)"_s);
    for (const Document &d : docs)
        add.bind(u":s"_s, stamp)
            .bind(u":f"_s, d.factura)
            .bind(u":d"_s, d.fecha)
            .bind(u":t"_s, d.total)
            .bind(u":v"_s, d.valor)
            .bind(u":ds"_s, d.descuento)
            .bind(u":i"_s, d.iva)
            .bind(u":c"_s, d.cliente)
            .bind(u":cm"_s, d.comision)
            .exec();
    t.commit();
    return stamp;
}

void DeleteCommissionRows(const db::Database &db, const QString &stamp)
{
    db::Query(db, u"DELETE FROM WArt02 WHERE IdTabla = :s"_s).bind(u":s"_s, stamp).exec();
}

// Null amounts come back as invalid QVariants and not as zero. SetInvoiceCommission needs that
// difference to compare a commission that was never set. No invoice of that number gives nullopt.
std::optional<InvoiceCommission> FindInvoiceCommission(const db::Database &db, const QString &movHeaders,
                                                       qlonglong numero)
{
    db::Query q(db, u"SELECT VALOR, DESCUENTO, IVA, TOTAL, COMISION FROM "_s + db::checkedIdentifier(movHeaders)
                        + u" WHERE TRANSACCION = '002' AND NUMERO = :n"_s);
    q.bind(u":n"_s, numero).exec();
    if (!q.next()) return std::nullopt;
    const auto amount = [&](const QString &column) {
        return q.isNull(column) ? QVariant() : QVariant::fromValue(q.money(column));
    };
    return InvoiceCommission{amount(u"VALOR"_s), amount(u"DESCUENTO"_s), amount(u"IVA"_s), amount(u"TOTAL"_s),
                             amount(u"COMISION"_s)};
}

// Writes the new percentage only if the stored one is still what the caller read, so that another
// user's change is not overwritten. Test and write are one UPDATE, which leaves no gap between
// them.
CommissionWrite SetInvoiceCommission(const db::Database &db, const QString &movHeaders, qlonglong numero,
                                     const QVariant &read, Money comision)
{
    const QString h = db::checkedIdentifier(movHeaders);
    // The read amount is compared within half its last place: the embedded
    // engine keeps amounts as binary fractions.
    db::Query q(db, u"UPDATE "_s + h + u" SET COMISION = :c WHERE TRANSACCION = '002' AND NUMERO = :n AND "_s
                        + (read.isNull() ? u"COMISION IS NULL"_s : u"ABS(COMISION - :r) < 0.00005"_s));
    q.bind(u":c"_s, comision).bind(u":n"_s, numero);
    if (!read.isNull()) q.bind(u":r"_s, read.value<Money>());
    q.exec();
    if (q.rowsAffected() > 0) return CommissionWrite::Written;
    // No row was updated: if the invoice is still there its commission differs from the one read,
    // otherwise the invoice itself is gone.
    return FindInvoiceCommission(db, movHeaders, numero) ? CommissionWrite::Changed : CommissionWrite::Gone;
}

}  // namespace tv::inventory_reports
