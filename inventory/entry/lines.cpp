/*
 * Reads articles, works out prices and amounts for document lines, and writes those lines to the
 * agency's own tables. A line normally runs from the article lookup through the proposed price to
 * the computed amounts, which the insert or update then stores as given. Table names and the tax
 * factor come from the shared work context, so it must describe the right agency before these
 * calls. The insert, update and delete functions open no transaction themselves; the two wrappers
 * at the end supply one, check the month first and commit last.
 */
#include "inventory/entry/lines.h"
#include "platform/db/dialect.h"

#include "core/openmonth.h"
#include "core/workcontext.h"
#include "inventory/entry/abo.h"
#include "inventory/entry/car.h"
#include "platform/db/clock.h"

#include <algorithm>

namespace tv::inventory {

using core::ctx;

namespace {
// A table name cannot be a bound parameter, so it is checked as an identifier before it is joined
// into the SQL text.
QString lineTable() { return db::checkedIdentifier(ctx().AgencyMovLineTable); }

// A rate or factor of 0 would make a division fail: such a value reads as 1.
Money divisor(Money m) { return m.isZero() ? Money(1) : m; }

// Throws when the code holds nothing but spaces. An empty code is refused too, because all_of is
// true for an empty range, while "**" passes.
void refuseWithoutArticle(const QString &code)
{
    if (std::all_of(code.cbegin(), code.cend(), [](QChar c) { return c.isSpace(); }))
        throw db::DbError(QString::fromLatin1(NoArticleMessage));
}
}  // namespace

std::optional<LineArticle> FindLineArticle(const db::Database &db, const QString &code)
{
    db::Query q(db, QStringLiteral("SELECT CODIGO, DESCRIPCION, PRECOSTO, PREVENDOL FROM ARTICULOS "
                                   "WHERE CODIGO = :c AND COALESCE(ACTIVO, 1) <> 0"));
    q.bindCode(QStringLiteral(":c"), code).exec();
    if (!q.next()) return std::nullopt;
    LineArticle a;
    a.codigo = q.trimmed(QStringLiteral("CODIGO"));
    a.descripcion = q.text(QStringLiteral("DESCRIPCION"));
    a.precosto = q.money(QStringLiteral("PRECOSTO"));
    a.prevendol = q.money(QStringLiteral("PREVENDOL"));
    return a;
}

std::optional<Money> AgencyBalance(const db::Database &db, const QString &code)
{
    db::Query q(db, QStringLiteral("SELECT SALDO FROM ") + db::checkedIdentifier(ctx().AgencyBalanceTable)
                        + QStringLiteral(" WHERE CODIGO = :c"));
    q.bindCode(QStringLiteral(":c"), code).exec();
    // No row is kept apart from a stored balance of 0, so the caller can tell the two cases apart.
    if (!q.next()) return std::nullopt;
    return q.money(QStringLiteral("SALDO"));
}

QList<std::pair<QString, QString>> ArticleDescriptions(const db::Database &db)
{
    // CODIGO breaks ties, so articles with equal descriptions keep a fixed order.
    db::Query q(db, QStringLiteral("SELECT CODIGO, DESCRIPCION FROM ARTICULOS ORDER BY ")
                        + db::spanish(QStringLiteral("DESCRIPCION")) + QStringLiteral(", CODIGO"));
    q.exec();
    QList<std::pair<QString, QString>> rows;
    while (q.next()) rows.append({q.trimmed(QStringLiteral("CODIGO")), q.text(QStringLiteral("DESCRIPCION"))});
    return rows;
}

// The dollar test comes first, so the sale-price and scale settings have no effect on a dollar
// document. For example, with PRECOSTO 40, PREVENDOL 10, cash rate 8 and tax factor 1.25, a dollar
// document proposes 40 / 8 = 5 at cost, or else 10 / 1.25 = 8. A sale-priced local one proposes 10
// * 8 = 80 with tax included, or 80 / 1.25 = 64 without. Any other document gets the cost, 40.
Money ProposePrice(const LineArticle &a, const PriceRules &r)
{
    if (r.dollarDocument) return r.exportAtCost ? a.precosto / divisor(r.cashRate) : a.prevendol / divisor(r.taxFactor);
    if (!r.salePriced) return a.precosto;
    const Money local = a.prevendol * (r.creditScale ? r.creditRate : r.cashRate);
    return r.taxModeIncluded ? local : local / divisor(r.taxFactor);
}

// For example, 2 units at 50 with 10 percent off give a gross of 100, a discount of 10 and a value
// of 90. With tax included at a factor of 1.25, the total is 72 and the tax 18.
LineAmounts ComputeLine(Money q, Money p, Money r, bool taxIncluded, Money taxFactor, bool goodsIn, Money unitCost,
                        bool dollarCost, Money cashRate)
{
    LineAmounts a;
    const Money gross = q * p;
    a.descuento = gross * r / Money(100);
    a.valor = gross - a.descuento;
    if (taxIncluded) {
        a.total = a.valor / divisor(taxFactor);
        // The tax is taken as the remainder rather than computed from a rate, so total and tax add
        // up to the value.
        a.iva = a.valor - a.total;
    } else {
        a.total = a.valor;
    }
    // The cost ignores price and discount. In dollars, 2 units costing 40 at a cash rate of 8 cost
    // 2 * (40 / 8) = 10.
    if (!goodsIn) a.costo = dollarCost ? q * (unitCost / divisor(cashRate)) : q * unitCost;
    return a;
}

void InsertMovementLine(const db::Database &db, const MovementLine &l)
{
    // Checked before the statement is built, so a refused line never reaches the database.
    refuseWithoutArticle(l.codigo);
    db::Query q(db, QStringLiteral("INSERT INTO ") + lineTable()
                        + QStringLiteral(" (CODIGO, ARTICULO, CANTIDAD, PRECIO, DESCUENTO, PORDESC, VALOR, IVA, TOTAL, "
                                         "NUMERO, FECHA, TRANSACCION, CLIENTE, MOVID, TIPOTRAN, COSTO) VALUES (:cod, "
                                         ":art, :can, :pre, :des, :por, :val, :iva, :tot, :num, :fec, :tra, :cli, "
                                         ":mov, :tip, :cos)"));
    q.bindCode(QStringLiteral(":cod"), l.codigo)
        .bind(QStringLiteral(":art"), l.articulo)
        .bind(QStringLiteral(":can"), l.cantidad)
        .bind(QStringLiteral(":pre"), l.precio)
        .bind(QStringLiteral(":des"), l.descuento)
        .bind(QStringLiteral(":por"), l.pordesc)
        .bind(QStringLiteral(":val"), l.valor)
        .bind(QStringLiteral(":iva"), l.iva)
        .bind(QStringLiteral(":tot"), l.total)
        .bind(QStringLiteral(":num"), l.numero)
        .bind(QStringLiteral(":fec"), Clock::now())
        .bindCode(QStringLiteral(":tra"), l.transaccion)
        .bindCode(QStringLiteral(":cli"), l.cliente)
        .bind(QStringLiteral(":mov"), l.movid)
        .bind(QStringLiteral(":tip"), l.tipotran)
        .bind(QStringLiteral(":cos"), l.costo)
        .exec();
}

// The amounts in `a` are stored beside q, p and r without being recomputed, so they must have been
// computed from those same three values.
void UpdateMovementLines(const db::Database &db, const QString &transaccion, qlonglong numero, const QString &code,
                         Money q, Money p, Money r, const LineAmounts &a)
{
    refuseWithoutArticle(code);
    db::Query u(db,
                QStringLiteral("UPDATE ") + lineTable()
                    + QStringLiteral(" SET DESCUENTO = :des, VALOR = :val, IVA = :iva, TOTAL = :tot, PORDESC = :por, "
                                     "COSTO = :cos, CANTIDAD = :can, PRECIO = :pre WHERE TRANSACCION = :t AND "
                                     "NUMERO = :n AND CODIGO = :c"));
    u.bind(QStringLiteral(":des"), a.descuento)
        .bind(QStringLiteral(":val"), a.valor)
        .bind(QStringLiteral(":iva"), a.iva)
        .bind(QStringLiteral(":tot"), a.total)
        .bind(QStringLiteral(":por"), r)
        .bind(QStringLiteral(":cos"), a.costo)
        .bind(QStringLiteral(":can"), q)
        .bind(QStringLiteral(":pre"), p)
        .bindCode(QStringLiteral(":t"), transaccion)
        .bind(QStringLiteral(":n"), numero)
        .bindCode(QStringLiteral(":c"), code)
        .exec();
}

// Checks neither the month nor the document number, so run it as the `change` of one of the
// wrappers below.
void DeleteMovementLines(const db::Database &db, const QString &transaccion, qlonglong numero, const QString &code)
{
    db::Query d(db, QStringLiteral("DELETE FROM ") + lineTable()
                        + QStringLiteral(" WHERE TRANSACCION = :t AND NUMERO = :n AND CODIGO = :c"));
    d.bindCode(QStringLiteral(":t"), transaccion)
        .bind(QStringLiteral(":n"), numero)
        .bindCode(QStringLiteral(":c"), code)
        .exec();
}

void ChangeDocumentLines(const db::Database &db, const QDate &fecha, const std::function<void()> &change)
{
    db::Transaction t(db);
    // Must come before the change and in the same transaction: a closed month throws here, before
    // any line is touched.
    core::HoldOpenMonth(db, ctx().AgencyNumber, fecha);
    change();
    t.commit();
}

void HeaderFollowsLines(const db::Database &db, const QString &transaccion, qlonglong numero, bool goodsIn)
{
    const LineSums sums = SumDocumentLines(db, transaccion, numero);
    const Money taxFactor = ctx().AgencyTaxFactor;
    MovementHeader h;
    // Fills the scratch header for both directions; goods in then replaces just the tax and the
    // total.
    ApplyLineSums(h, sums, taxFactor);
    if (goodsIn) {
        // Goods in taxes the amount before discounts.
        h.iva = GoodsInTax(sums, taxFactor);
        // Needs the tax set just above: a value of 90 with a tax of 20 leaves a total of 70.
        h.total = h.valor - h.iva;
    }
    db::Query u = db.prepareCached(QStringLiteral("UPDATE ") + db::checkedIdentifier(ctx().AgencyMovHeaderTable)
                                   + QStringLiteral(" SET DESCUENTO = :des, VALOR = :val, IVA = :iva, TOTAL = :tot, "
                                                    "COSTO = :cos WHERE TRANSACCION = :t AND NUMERO = :n"));
    u.bind(QStringLiteral(":des"), h.descuento)
        .bind(QStringLiteral(":val"), h.valor)
        .bind(QStringLiteral(":iva"), h.iva)
        .bind(QStringLiteral(":tot"), h.total)
        .bind(QStringLiteral(":cos"), h.costo)
        .bindCode(QStringLiteral(":t"), transaccion)
        .bind(QStringLiteral(":n"), numero)
        .exec();
}

qlonglong WriteDocumentLines(const db::Database &db, const QDate &fecha, const QString &transaccion,
                             OpenDocumentNumber &n, bool goodsIn, const std::function<void(qlonglong numero)> &change)
{
    // Nearly every line is written under the window's hold: the hold and
    // month read and the line's statements find their rows by key, and a
    // first line's take reads its number's uses by key and short runs of
    // their indexes, so they run on the plans made once.
    db::Transaction t(db, db::Plans::Kept);
    // The month held as ChangeDocumentLines holds it, and the number taken
    // (or its hold checked) in the transaction that writes under it.
    const qlonglong numero = NumberForWrite(db, transaccion, n, fecha);
    // The change must write under the number passed to it, since the header update that follows
    // sums the lines stored under that number.
    change(numero);
    // A stored header never disagrees with its lines, whatever becomes of
    // the window before its save.
    if (n.headerStored) HeaderFollowsLines(db, transaccion, numero, goodsIn);
    // Reached only if the number, the lines and any header update all succeeded, so lines and
    // header are committed together.
    t.commit();
    return numero;
}

}  // namespace tv::inventory
