/*
 * Reads one inventory document at a time from two tables whose names come from the work context,
 * and writes nothing. Each query is keyed by transaction code and number, and its rows become
 * plain structs through readHeader and readLine, so callers hold no open cursor. The line columns
 * can also be reached by position, for grids and generic writers, through a name list and a value
 * switch that must stay in step. The remaining functions derive ids, period keys and the void
 * state without the database.
 */
#include "inventory/entry/movements.h"

#include "core/workcontext.h"

namespace tv::inventory {

using core::ctx;

namespace {
// A table name cannot be a bound parameter, so it is joined into the SQL text and has to pass
// checkedIdentifier first. Both names are looked up on each call, so a change in the work context
// applies from the next query on.
QString headerTable() { return db::checkedIdentifier(ctx().AgencyMovHeaderTable); }
QString lineTable() { return db::checkedIdentifier(ctx().AgencyMovLineTable); }

MovementHeader readHeader(const db::Query &q)
{
    MovementHeader h;
    h.transaccion = q.trimmed(QStringLiteral("TRANSACCION"));
    h.numero = q.integer(QStringLiteral("NUMERO"));
    h.fecha = q.date(QStringLiteral("FECHA"));
    h.cliente = q.trimmed(QStringLiteral("CLIENTE"));
    h.descuento = q.money(QStringLiteral("DESCUENTO"));
    h.mescon = q.trimmed(QStringLiteral("MESCON"));
    h.tipotran = q.trimmed(QStringLiteral("TIPOTRAN"));
    h.valor = q.money(QStringLiteral("VALOR"));
    h.iva = q.money(QStringLiteral("IVA"));
    h.total = q.money(QStringLiteral("TOTAL"));
    h.costo = q.money(QStringLiteral("COSTO"));
    h.dias = int(q.integer(QStringLiteral("DIAS")));
    h.fvencimiento = q.date(QStringLiteral("FVENCIMIENTO"));
    h.vendedor = q.trimmed(QStringLiteral("VENDEDOR"));
    h.contcred = int(q.integer(QStringLiteral("CONTCRED")));
    h.pedido = q.trimmed(QStringLiteral("PEDIDO"));
    h.saldo = q.money(QStringLiteral("SALDO"));
    h.abono = q.money(QStringLiteral("ABONO"));
    h.tcliente = q.text(QStringLiteral("TCLIENTE"));
    h.ttel = q.text(QStringLiteral("TTEL"));
    h.tdir = q.text(QStringLiteral("TDIR"));
    h.tnit = q.text(QStringLiteral("TNIT"));
    // Null is tested before the read because a row without a payment kind counts as cash, 1, not
    // as 0.
    h.pago = q.isNull(QStringLiteral("PAGO")) ? 1 : int(q.integer(QStringLiteral("PAGO")));
    h.emisor = q.text(QStringLiteral("EMISOR"));
    h.autorizacion = q.text(QStringLiteral("AUTORIZACION"));
    h.numpago = q.text(QStringLiteral("NUMPAGO"));
    h.movid = q.trimmed(QStringLiteral("MOVID"));
    h.envio = int(q.integer(QStringLiteral("ENVIO")));
    // An empty string stands for null here, so a stored 0 stays distinct and becomes "0".
    h.orden = q.isNull(QStringLiteral("ORDEN")) ? QString() : QString::number(q.integer(QStringLiteral("ORDEN")));
    return h;
}

// Of the texts, only MOVID goes through trimmed(); a line's TRANSACCION, CLIENTE, MESCON and
// TIPOTRAN are read with text(), unlike in readHeader, so trim them before comparing them with
// header values. FECHA keeps its time here, since DocumentLines orders by it.
MovementLine readLine(const db::Query &q)
{
    MovementLine l;
    l.movid = q.trimmed(QStringLiteral("MOVID"));
    l.transaccion = q.text(QStringLiteral("TRANSACCION"));
    l.numero = q.integer(QStringLiteral("NUMERO"));
    l.fecha = q.dateTime(QStringLiteral("FECHA"));
    l.cliente = q.text(QStringLiteral("CLIENTE"));
    l.codigo = q.text(QStringLiteral("CODIGO"));
    l.articulo = q.text(QStringLiteral("ARTICULO"));
    l.cantidad = q.money(QStringLiteral("CANTIDAD"));
    l.precio = q.money(QStringLiteral("PRECIO"));
    l.descuento = q.money(QStringLiteral("DESCUENTO"));
    l.valor = q.money(QStringLiteral("VALOR"));
    l.iva = q.money(QStringLiteral("IVA"));
    l.total = q.money(QStringLiteral("TOTAL"));
    l.pordesc = q.money(QStringLiteral("PORDESC"));
    l.mescon = q.text(QStringLiteral("MESCON"));
    l.tipotran = q.text(QStringLiteral("TIPOTRAN"));
    l.costo = q.money(QStringLiteral("COSTO"));
    return l;
}
}  // namespace

const QStringList &MovementLineColumns()
{
    // The position in this list is the column number MovementLineValue switches on. Adding or
    // moving a name means renumbering the cases there as well.
    static const QStringList columns = {QStringLiteral("MOVID"),    QStringLiteral("TRANSACCION"),
                                        QStringLiteral("NUMERO"),   QStringLiteral("FECHA"),
                                        QStringLiteral("CLIENTE"),  QStringLiteral("CODIGO"),
                                        QStringLiteral("ARTICULO"), QStringLiteral("CANTIDAD"),
                                        QStringLiteral("PRECIO"),   QStringLiteral("DESCUENTO"),
                                        QStringLiteral("VALOR"),    QStringLiteral("IVA"),
                                        QStringLiteral("TOTAL"),    QStringLiteral("PORDESC"),
                                        QStringLiteral("MESCON"),   QStringLiteral("TIPOTRAN"),
                                        QStringLiteral("COSTO")};
    return columns;
}

QVariant MovementLineValue(const MovementLine &l, int column)
{
    // Money is not a built-in QVariant type, so it is wrapped with fromValue; the receiver gets a
    // Money back, not a formatted text.
    auto m = [](Money v) { return QVariant::fromValue(v); };
    switch (column) {
    case 0: return l.movid;
    case 1: return l.transaccion;
    case 2: return l.numero;
    case 3: return l.fecha;
    case 4: return l.cliente;
    case 5: return l.codigo;
    case 6: return l.articulo;
    case 7: return m(l.cantidad);
    case 8: return m(l.precio);
    case 9: return m(l.descuento);
    case 10: return m(l.valor);
    case 11: return m(l.iva);
    case 12: return m(l.total);
    case 13: return m(l.pordesc);
    case 14: return l.mescon;
    case 15: return l.tipotran;
    case 16: return m(l.costo);
    // A position outside 0 to 16 gives an invalid QVariant instead of an error.
    default: return {};
    }
}

// The number is not padded, so ids sorted as text put "002-10" before "002-9".
QString DocumentId(const QString &transaccion, qlonglong numero)
{
    return transaccion.trimmed() + QStringLiteral("-") + QString::number(numero);
}

// Use the key for equality only: as text, "12026" (January 2026) sorts before "122025" (December
// 2025). An invalid date gives "00", because QDate reports 0 for both parts.
QString PeriodKey(const QDate &date) { return QString::number(date.month()) + QString::number(date.year()); }

bool IsVoidHeader(const MovementHeader &h)
{
    // Both marks are needed, since "**" alone is also an ordinary occasional client. The client
    // code is compared as it stands because readHeader has trimmed it; the name is read untrimmed
    // and so is trimmed here.
    return h.cliente == QStringLiteral("**") && h.tcliente.trimmed() == QStringLiteral("ANULADO");
}

std::optional<MovementHeader> FindMovementHeader(const db::Database &db, const QString &transaccion, qlonglong numero)
{
    db::Query q(db, QStringLiteral("SELECT * FROM ") + headerTable()
                        + QStringLiteral(" WHERE TRANSACCION = :t AND NUMERO = :n"));
    q.bindCode(QStringLiteral(":t"), transaccion).bind(QStringLiteral(":n"), numero).exec();
    // Only the first row is read, so the lookup relies on transaction and number naming a single
    // header.
    if (!q.next()) return std::nullopt;
    return readHeader(q);
}

QList<MovementLine> DocumentLines(const db::Database &db, const QString &transaccion, qlonglong numero)
{
    // Lines written in the same second keep the order they were entered in.
    db::Query q(db, QStringLiteral("SELECT * FROM ") + lineTable()
                        + QStringLiteral(" WHERE TRANSACCION = :t AND NUMERO = :n ORDER BY FECHA, ID"));
    q.bindCode(QStringLiteral(":t"), transaccion).bind(QStringLiteral(":n"), numero).exec();
    QList<MovementLine> lines;
    while (q.next()) lines.append(readLine(q));
    return lines;
}

LineSums SumDocumentLines(const db::Database &db, const QString &transaccion, qlonglong numero)
{
    // SUM skips null values and gives null when no line matches, which COALESCE turns into 0.
    // Lines with VALOR 10.00, null and 5.50 add up to 15.50.
    db::Query q(db, QStringLiteral("SELECT COALESCE(SUM(VALOR), 0) AS VALOR, COALESCE(SUM(DESCUENTO), 0) AS DESCUENTO, "
                                   "COALESCE(SUM(COSTO), 0) AS COSTO FROM ")
                        + lineTable() + QStringLiteral(" WHERE TRANSACCION = :t AND NUMERO = :n"));
    q.bindCode(QStringLiteral(":t"), transaccion).bind(QStringLiteral(":n"), numero).exec();
    LineSums s;
    if (q.next()) {
        s.valor = q.money(QStringLiteral("VALOR"));
        s.descuento = q.money(QStringLiteral("DESCUENTO"));
        s.costo = q.money(QStringLiteral("COSTO"));
    }
    return s;
}

}  // namespace tv::inventory
