/*
 * Stores purchases and takes them from pending to costed or annulled. SavePurchase writes a
 * purchase in state 'P'; CostPurchaseLines then works out new unit costs without writing anything;
 * AuthorisePurchase turns the costed rows into a goods-in document and new article costs, while
 * AnnulPurchase closes a purchase that was not posted. Both endings update the row on condition
 * that it is still 'P', so a purchase can leave that state once. Each writing function does its
 * work in one transaction, and a refusal returns before the commit.
 */
#include "purchasing/purchases/purchases.h"

#include "catalogs/articles/articles.h"
#include "catalogs/articles/saldos.h"
#include "core/format.h"
#include "core/helpers.h"
#include "core/openmonth.h"
#include "core/schema/agency.h"
#include "inventory/entry/movements.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/textguard.h"
#include "platform/text/utf8.h"

#include <algorithm>

namespace tv::purchasing {

using namespace Qt::StringLiterals;

namespace {

// A tax factor of 0 would make the division fail: such a factor reads as 1.
Money divisor(Money m) { return m.isZero() ? Money(1) : m; }

// The query must stand on a row. Codes are trimmed so that comparisons with one-letter states and
// types also hold when a column pads its text with blanks.
PurchaseRecord readPurchase(const db::Query &q)
{
    PurchaseRecord p;
    p.numero = int(q.integer(u"NUMERO"_s));
    p.estado = q.trimmed(u"ESTADO"_s);
    p.moneda = q.trimmed(u"MONEDA"_s);
    p.tipo = q.trimmed(u"TIPO"_s);
    p.impuesto = q.trimmed(u"IMPUESTO"_s);
    p.proveedor = q.trimmed(u"PROVEEDOR"_s);
    p.totall = q.money(u"TOTALL"_s);
    p.fechaCosteo = q.dateTime(u"FECHA_COSTEO"_s);
    p.usuarioCosteo = q.trimmed(u"USUARIO_COSTEO"_s);
    p.refTransaccion = q.trimmed(u"REF_TRANSACCION"_s);
    p.refNumero = int(q.integer(u"REF_NUMERO"_s));
    p.bodega = q.trimmed(u"BODEGA"_s);
    p.fechaAnula = q.dateTime(u"FECHA_ANULA"_s);
    p.usuarioAnula = q.trimmed(u"USUARIO_ANULA"_s);
    return p;
}

QString shortDate(const QDateTime &dt) { return core::FormatDate(dt.date(), u"dd-MMM-yyyy"_s); }
}  // namespace

QList<CurrencyEntry> PurchaseCurrencies(const db::Database &db)
{
    db::Query q(db, u"SELECT CODIGO, MONEDA FROM MONEDAS ORDER BY CODIGO"_s);
    q.exec();
    QList<CurrencyEntry> out;
    while (q.next()) out.append({q.trimmed(u"CODIGO"_s), q.text(u"MONEDA"_s)});
    return out;
}

// The code takes up the first five characters, and CurrencyCodeOf cuts those off and trims them:
// "USD" and two blanks come back as "USD". The width must stay the same in both functions.
QString CurrencyEntryText(const CurrencyEntry &c) { return core::PadText(c.codigo, 5, true) + u"-"_s + c.moneda; }

QString CurrencyCodeOf(const QString &entryText) { return entryText.left(5).trimmed(); }

QStringList WarehouseEntries(const db::Database &db)
{
    db::Query q(db, u"SELECT NUMERO, NOMBRE FROM AGENCIAS ORDER BY NUMERO"_s);
    q.exec();
    QStringList out;
    while (q.next()) out << core::PadText(q.text(u"NUMERO"_s), 2, false) + u" - "_s + q.text(u"NOMBRE"_s);
    return out;
}

Money LineTotal(Money cantidad, Money precio) { return cantidad * precio; }

// The rate is the local value of one unit of the purchase currency: 100.00 at 7.50 is 750.00.
Money LocalTotal(Money tasa, Money total) { return tasa * total; }

// With 'I' the amount includes the tax and is divided by the factor, which is one plus the rate:
// 112.00 at 1.12 gives 100.00. Any other mode returns the amount as it is.
Money NetOfTax(Money amount, const QString &impuesto, Money taxFactor)
{
    return impuesto.startsWith(u'I') ? amount / divisor(taxFactor) : amount;
}

// Writes the header and its lines together and returns the new number. The totals are stored as
// the caller gives them, while the net amounts of the lines are computed here.
int SavePurchase(const db::Database &db, const PurchaseHeader &h, const QList<PurchaseLine> &lines, Money taxFactor,
                 const QString &user)
{
    db::checkedDate(h.fechaFactura);
    db::checkedDate(h.fechaOrden);
    db::Transaction t(db);
    // The lock must come before the maximum is read and inside the transaction. Without it two
    // saves at the same moment could read the same maximum and take the same number. In an empty
    // table COALESCE gives 0, so the first purchase is number 1.
    db::lockForNumbering(db, u"COMPRAS_ENC"_s);
    const int numero = db.scalar(u"SELECT COALESCE(MAX(NUMERO), 0) + 1 FROM COMPRAS_ENC"_s).toInt();
    // Taken once, so the header and its lines carry the same moment.
    const QDateTime fecha = Clock::now();
    // The state is fixed as 'P' in the statement: a new purchase starts out pending, which
    // authorising and annulling both require.
    db::Query head(db, u"INSERT INTO COMPRAS_ENC(NUMERO, FECHA, PROVEEDOR, USUARIO, FACTURA, FECHA_FACTURA, ORDEN, "
                       "FECHA_ORDEN, MONEDA, TASA, IMPUESTO, ESTADO, TIPO, TOTALM, TOTALL) VALUES(:n, :f, :p, :u, "
                       ":fa, :ffa, :o, :fo, :m, :t, :i, 'P', :tipo, :tm, :tl)"_s);
    head.bind(u":n"_s, numero)
        .bind(u":f"_s, fecha)
        .bindCode(u":p"_s, h.proveedor)
        .bind(u":u"_s, user)
        .bind(u":fa"_s, h.factura)
        .bind(u":ffa"_s, h.fechaFactura)
        .bind(u":o"_s, h.orden)
        .bind(u":fo"_s, h.fechaOrden)
        .bindCode(u":m"_s, h.moneda)
        .bind(u":t"_s, h.tasa)
        .bind(u":i"_s, h.impuesto)
        .bind(u":tipo"_s, h.tipo)
        .bind(u":tm"_s, h.totalm)
        .bind(u":tl"_s, h.totall)
        .exec();
    db::Query line(db, u"INSERT INTO COMPRAS_DET(NUMERO, FECHA, CODIGO, CANTIDAD, PRECIO, TOTAL, TASA, TOTALL, "
                       "TOTAL_NETOL, TOTAL_NETO) VALUES(:n, :f, :c, :q, :p, :t, :r, :tl, :ntl, :nt)"_s);
    for (const PurchaseLine &l : lines) {
        // Each round binds all the parameters again on the same statement. A total of 112.00 with
        // the tax included and a factor of 1.12 is stored with a net of 100.00. CostPurchaseLines
        // reads these net columns, so the factor in force when saving decides the cost.
        line.bind(u":n"_s, numero)
            .bind(u":f"_s, fecha)
            .bindCode(u":c"_s, l.codigo)
            .bind(u":q"_s, l.cantidad)
            .bind(u":p"_s, l.precio)
            .bind(u":t"_s, l.total)
            .bind(u":r"_s, h.tasa)
            .bind(u":tl"_s, l.totall)
            .bind(u":ntl"_s, NetOfTax(l.totall, h.impuesto, taxFactor))
            .bind(u":nt"_s, NetOfTax(l.total, h.impuesto, taxFactor))
            .exec();
    }
    t.commit();
    return numero;
}

// The left join keeps a purchase whose supplier is missing from the catalogue: it still prints,
// with no name.
reports::RowSet kavImprimeCompraEnc(const db::Database &db, int numero)
{
    reports::SqlText sql(u"SELECT E.FECHA, E.PROVEEDOR, P.NOMBRE, "
                         "CASE WHEN E.TIPO = 'L' THEN 'LOCAL' ELSE 'EXTERIOR' END AS TIPO, E.FACTURA, "
                         "E.FECHA_FACTURA, E.ORDEN, E.FECHA_ORDEN, E.MONEDA, E.TASA "
                         "FROM COMPRAS_ENC E LEFT JOIN PROVEEDORES P ON P.CODIGO = E.PROVEEDOR WHERE E.NUMERO = :n"_s);
    return reports::runQuery(db, sql.bind(u":n"_s, numero));
}

// Feeds both the print and the costing. An inner join would drop a line whose article is missing,
// and AuthorisePurchase would then find fewer costed rows than stored lines. Sorting by IDTABLA
// gives the same order on every read.
reports::RowSet kavImprimeCompraDet(const db::Database &db, int numero)
{
    reports::SqlText sql(u"SELECT D.CODIGO, A.DESCRIPCION, D.CANTIDAD, D.PRECIO, D.TOTAL, D.TASA, D.TOTALL, "
                         "D.TOTAL_NETO, D.TOTAL_NETOL FROM COMPRAS_DET D LEFT JOIN ARTICULOS A ON A.CODIGO = D.CODIGO "
                         "WHERE D.NUMERO = :n ORDER BY D.IDTABLA"_s);
    return reports::runQuery(db, sql.bind(u":n"_s, numero));
}

// Also called inside the transactions that authorise and annul, where it reads the purchase as it
// stands at that point.
std::optional<PurchaseRecord> FindPurchase(const db::Database &db, int numero)
{
    db::Query q = db.prepareCached(u"SELECT * FROM COMPRAS_ENC WHERE NUMERO = :n"_s);
    q.bind(u":n"_s, numero).exec();
    if (!q.next()) return std::nullopt;
    return readPurchase(q);
}

// An empty result means no objection was found. A state other than costed or annulled gives that
// too, so callers whose update matched no row need a message of their own to fall back on.
Refusal PurchaseRefusal(const std::optional<PurchaseRecord> &p)
{
    if (!p) return {u"NUMERO DE ORDEN INVALIDO"_s, u"ERROR"_s};
    if (p->estado == text::utf8(Costed))
        return {QStringList{u"ESTA COMPRA YA FUE INVENTARIADA"_s, u"FECHA: "_s + shortDate(p->fechaCosteo),
                            u"USUARIO: "_s + p->usuarioCosteo, u"TRANSACCION: "_s + p->refTransaccion,
                            u"NUMERO: "_s + QString::number(p->refNumero), u"BODEGA: "_s + p->bodega}
                    .join(u'\n'),
                u"COMPRAS"_s};
    if (p->estado == text::utf8(Annulled))
        return {QStringList{u"ESTA COMPRA FUE ANULADA"_s, u"FECHA: "_s + shortDate(p->fechaAnula),
                            u"USUARIO: "_s + p->usuarioAnula}
                    .join(u'\n'),
                u"COMPRAS"_s};
    return {};
}

// Works out, for each line, the net unit cost and the average cost the article would have after
// the purchase. It returns no lines when the purchase has none, and no lines but a refusal when
// one cannot be costed. The progress callback may be empty; otherwise it gets the line reached and
// the balance tables read for it.
CostingLoad CostPurchaseLines(const db::Database &db, int numero, const CostingProgress &progress)
{
    CostingLoad out;
    const reports::RowSet rows = kavImprimeCompraDet(db, numero);
    if (rows.isEmpty()) return out;
    // The list of balance tables is read once and used for every line.
    const QStringList balances = articles::AgencyTables(db, u"tSal01"_s);
    db::Query costs(db, u"SELECT PRECOSTO, PRECOSDOL FROM ARTICULOS WHERE CODIGO = :c"_s);
    const int n = rows.rowCount();
    for (int i = 0; i < n; ++i) {
        if (progress) progress(i, n, 0, int(balances.size()));
        auto money = [&](const char *column) { return Money::fromVariant(rows.value(i, text::utf8(column))); };
        CostingLine l;
        l.codigo = rows.value(i, u"CODIGO"_s).toString().trimmed();
        l.descripcion = rows.value(i, u"DESCRIPCION"_s).toString();
        l.cantidad = money("CANTIDAD");
        // The quantity is a divisor below, so zero cannot be costed. Lines already worked out are
        // dropped, so the caller does not get part of a purchase.
        if (l.cantidad.isZero()) {
            out.lines.clear();
            out.refusal = u"LA COMPRA TIENE UNA LINEA CON CANTIDAD CERO: "_s + l.codigo;
            return out;
        }
        l.precio = money("PRECIO");
        l.tasa = money("TASA");
        const Money neto = money("TOTAL_NETO"), netoL = money("TOTAL_NETOL");
        // A net of 100.00 for 4 units gives 25.00 each.
        l.netoUnit = neto / l.cantidad;
        l.netoUnitL = netoL / l.cantidad;
        // The company's stock: every agency's balance (its first row) added up.
        for (int k = 0; k < balances.size(); ++k) {
            l.saldo += articles::ArticleBalance(db, balances[k], l.codigo).saldo;
            if (progress) progress(i, n, k + 1, int(balances.size()));
        }
        costs.bindCode(u":c"_s, l.codigo).exec();
        if (costs.next()) {
            // PRECOSTO goes with the figures ending in L and PRECOSDOL with the others;
            // AuthorisePurchase writes them back in the same pairs.
            l.precosto = costs.money(u"PRECOSTO"_s);
            l.precosdol = costs.money(u"PRECOSDOL"_s);
        }
        // Reads the result to its end before the statement runs again for the next line.
        while (costs.next()) {
        }
        // The new cost is the average weighted by quantity: 10 in stock at 5.00 and 10 bought for
        // a net 70.00 give (50.00 + 70.00) / 20 = 6.00. Without stock on hand the old cost has no
        // weight and the purchase's unit cost is taken. This branch also keeps the divisor above
        // zero: a balance of -10 with 10 bought would add up to 0 units.
        if (l.saldo > Money(0)) {
            const Money units = l.saldo + l.cantidad;
            l.nuevo = (l.saldo * l.precosdol + neto) / units;
            l.nuevoL = (l.saldo * l.precosto + netoL) / units;
        } else {
            l.nuevo = l.netoUnit;
            l.nuevoL = l.netoUnitL;
        }
        out.lines.append(l);
    }
    if (progress) progress(n, n, int(balances.size()), int(balances.size()));
    return out;
}

// Posts a costed purchase in one transaction: it marks the purchase, checks its lines, numbers the
// goods-in document, writes that document with its lines and the new costs, and notes the document
// on the purchase. On success the result holds the transaction code and number; otherwise it holds
// a refusal.
PostingResult AuthorisePurchase(const db::Database &db, const Authorisation &a)
{
    // Purchases are authorised one after another: every statement is kept
    // prepared on the connection rather than prepared again for each.
    PostingResult r;
    db::Transaction t(db);
    // One moment serves the purchase, the document, the cost history and the month check, so they
    // agree even if midnight passes during the work.
    const QDateTime now = Clock::now();
    // Marking it first holds the purchase: a second authorisation waits here
    // and then finds it no longer pending, so nothing posts twice.
    db::Query mark =
        db.prepareCached(u"UPDATE COMPRAS_ENC SET ESTADO = 'C', FECHA_COSTEO = :f, USUARIO_COSTEO = :u, BODEGA = :b, "
                         "COSTO = :c WHERE NUMERO = :n AND ESTADO = 'P'"_s);
    mark.bind(u":f"_s, now)
        .bind(u":u"_s, a.user)
        .bind(u":b"_s, a.bodega)
        .bind(u":c"_s, a.costType)
        .bind(u":n"_s, a.numero)
        .exec();
    // No row changed means the number does not exist or the purchase is no longer pending; reading
    // it again tells which.
    if (mark.rowsAffected() != 1) {
        r.refusal = PurchaseRefusal(FindPurchase(db, a.numero));
        // The refusal must not stay empty, since an empty one stands for success.
        if (r.refusal.isEmpty()) r.refusal = {u"NUMERO DE ORDEN INVALIDO"_s, u"ERROR"_s};
        return r;
    }
    // The update has just matched this row within the same transaction, so the result can be
    // dereferenced.
    const PurchaseRecord p = *FindPurchase(db, a.numero);
    // Every line of the purchase is posted, or nothing: lines the grid does
    // not hold (changed meanwhile) would store a document short of them.
    db::Query count = db.prepareCached(u"SELECT COUNT(*) FROM COMPRAS_DET WHERE NUMERO = :n"_s);
    count.bind(u":n"_s, a.numero).exec();
    const qlonglong held = count.next() ? count.integer(0) : 0;
    // Zero is tested separately because no lines and no rows would count as equal. With three
    // lines stored and two in the grid the purchase is refused, and the mark made above is not
    // committed.
    if (held == 0 || held != a.rows.size()) {
        r.refusal = {u"LA COMPRA TIENE "_s + QString::number(held) + u" LINEAS Y SE COSTEARON "_s
                         + QString::number(a.rows.size()) + u", NO SE INGRESO"_s,
                     u"ERROR"_s};
        return r;
    }
    db::Query sys = db.prepareCached(u"SELECT COMPRAS_LOCALES, COMPRAS_EXTERIOR FROM SYSDATA"_s);
    sys.exec();
    // Local and foreign purchases are posted under different transaction codes, and each code has
    // its own numbering.
    if (sys.next())
        r.transaccion = (p.tipo == u"L"_s ? sys.text(u"COMPRAS_LOCALES"_s) : sys.text(u"COMPRAS_EXTERIOR"_s)).trimmed();
    while (sys.next()) {
    }

    // The warehouse's month as its row holds it: the goods-in document is
    // dated today, and a month closed meanwhile takes nothing more.
    core::HoldOpenMonth(db, a.bodega, now.date());
    const core::AgencyTableNames names = core::ReadAgencyTableNames(db, a.bodega);
    // Table names cannot be bound as parameters and are joined into the SQL text, so each one
    // passes checkedIdentifier first.
    const QString head = db::checkedIdentifier(names.tMov01a);
    const QString lines = db::checkedIdentifier(names.tMov01b);
    const QString counter = db::checkedIdentifier(names.tCorre01);

    // As in SavePurchase, the lock comes before the maximum is read; here it is on the warehouse's
    // own document table.
    db::lockForNumbering(db, head);
    db::Query next = db.prepareCached(u"SELECT COALESCE(MAX(NUMERO), 0) + 1 AS NUMERO FROM "_s + head
                                      + u" WHERE TRANSACCION = :t"_s);
    next.bindCode(u":t"_s, r.transaccion).exec();
    r.documento = next.next() ? int(next.integer(u"NUMERO"_s)) : 1;
    while (next.next()) {
    }
    db::Query raise = db.prepareCached(u"UPDATE "_s + counter + u" SET CORRELATIVO = :c WHERE CODIGO = :t"_s);
    // The counter holds the next free number: if the highest document under this code is 41, this
    // one is 42 and the counter becomes 43.
    raise.bind(u":c"_s, r.documento + 1).bindCode(u":t"_s, r.transaccion).exec();

    const QString movid = inventory::DocumentId(r.transaccion, r.documento);
    const QString mescon = inventory::PeriodKey(now.date());
    // VALOR is the amount as purchased, TOTAL and COSTO are net, and the difference is the tax:
    // 112.00 with the tax included at 1.12 splits into 100.00 and 12.00. For a purchase without
    // included tax IVA is 0.
    const Money total = NetOfTax(p.totall, p.impuesto, a.taxFactor);
    db::Query header =
        db.prepareCached(u"INSERT INTO "_s + head
                         + u"(MOVID, TRANSACCION, NUMERO, FECHA, CLIENTE, VALOR, IVA, TOTAL, COSTO, TIPOTRAN, "
                           "MESCON) VALUES(:m, :t, :n, :f, :c, :v, :i, :tot, :cos, 'C', :mes)"_s);
    header.bind(u":m"_s, movid)
        .bindCode(u":t"_s, r.transaccion)
        .bind(u":n"_s, r.documento)
        .bind(u":f"_s, now)
        .bindCode(u":c"_s, p.proveedor)
        .bind(u":v"_s, p.totall)
        .bind(u":i"_s, p.totall - total)
        .bind(u":tot"_s, total)
        .bind(u":cos"_s, total)
        .bind(u":mes"_s, mescon)
        .exec();

    // The movement line carries the record's columns; each statement is prepared once.
    const QStringList &columns = inventory::MovementLineColumns();
    // The placeholders are built from the column list, so position i is the same field here, in
    // the INSERT and in MovementLineValue. A new column has to be added to both inventory
    // functions in the same place.
    QStringList marks;
    for (const QString &c : columns) marks << u":"_s + c;
    db::Query line = db.prepareCached(u"INSERT INTO "_s + lines + u"("_s + columns.join(u',') + u") VALUES("_s
                                      + marks.join(u',') + u")"_s);
    // Keeps on the purchase line the balance it was costed with and the costs before and after.
    db::Query det = db.prepareCached(u"UPDATE COMPRAS_DET SET SALDO = :s, COSTO_ANTERIOR = :p0, COSTO_ANTERIORL = :l0, "
                                     "NUEVO_COSTO = :p1, NUEVO_COSTOL = :l1 WHERE NUMERO = :n AND CODIGO = :c"_s);
    db::Query history =
        db.prepareCached(u"INSERT INTO HISTORIAL_COSTOS(CODIGO, COSTO_ANTERIOR, COSTO_ANTERIORL, COSTO_ACTUAL, "
                         "COSTO_ACTUALL, FECHA, USUARIO) VALUES(:c, :p0, :l0, :p1, :l1, :f, :u)"_s);
    db::Query article = db.prepareCached(u"UPDATE ARTICULOS SET PRECOSTO = :l1, PRECOSDOL = :p1 WHERE CODIGO = :c"_s);
    inventory::MovementLine m;
    // These fields are the same for the whole document; the loop replaces just those that differ
    // by line.
    m.movid = movid;
    m.transaccion = r.transaccion;
    m.numero = r.documento;
    m.fecha = now;
    m.cliente = p.proveedor;
    m.mescon = mescon;
    m.tipotran = text::utf8(inventory::GoodsIn);
    // Each row writes the stock movement, the figures on the purchase line, a history entry and
    // the article's new cost.
    for (const PostingRow &row : a.rows) {
        m.codigo = row.codigo;
        m.articulo = row.descripcion;
        m.cantidad = row.cantidad;
        m.precio = row.costo1L;
        // The movement is valued at the new local unit cost: 10 units at 6.00 give 60.00.
        m.valor = m.total = row.costo1L * row.cantidad;
        for (int i = 0; i < columns.size(); ++i) line.bind(marks[i], inventory::MovementLineValue(m, i));
        line.exec();
        det.bind(u":s"_s, row.saldo)
            .bind(u":p0"_s, row.costo0)
            .bind(u":l0"_s, row.costo0L)
            .bind(u":p1"_s, row.costo1)
            .bind(u":l1"_s, row.costo1L)
            .bind(u":n"_s, a.numero)
            .bindCode(u":c"_s, row.codigo)
            .exec();
        history.bindCode(u":c"_s, row.codigo)
            .bind(u":p0"_s, row.costo0)
            .bind(u":l0"_s, row.costo0L)
            .bind(u":p1"_s, row.costo1)
            .bind(u":l1"_s, row.costo1L)
            .bind(u":f"_s, now)
            .bind(u":u"_s, a.user)
            .exec();
        // This overwrites the article's previous costs; the history entry above keeps a record of
        // them.
        article.bind(u":l1"_s, row.costo1L).bind(u":p1"_s, row.costo1).bindCode(u":c"_s, row.codigo).exec();
    }

    db::Query ref =
        db.prepareCached(u"UPDATE COMPRAS_ENC SET REF_TRANSACCION = :t, REF_NUMERO = :d WHERE NUMERO = :n"_s);
    // The purchase points to its document, and PurchaseRefusal shows this reference when someone
    // calls the purchase up again.
    ref.bind(u":t"_s, r.transaccion).bind(u":d"_s, r.documento).bind(u":n"_s, a.numero).exec();
    t.commit();
    return r;
}

// Uses the same condition on 'P' as AuthorisePurchase, so when both are tried on one purchase the
// first to change the row wins and the other is refused. Stock and costs are not touched, because
// a pending purchase has posted nothing.
Refusal AnnulPurchase(const db::Database &db, int numero, const QString &user)
{
    db::Transaction t(db);
    db::Query q(db, u"UPDATE COMPRAS_ENC SET ESTADO = 'A', FECHA_ANULA = :f, USUARIO_ANULA = :u "
                    "WHERE NUMERO = :n AND ESTADO = 'P'"_s);
    q.bind(u":f"_s, Clock::now()).bind(u":u"_s, user).bind(u":n"_s, numero).exec();
    if (q.rowsAffected() != 1) {
        Refusal r = PurchaseRefusal(FindPurchase(db, numero));
        // Covers a state PurchaseRefusal has no message for, as an empty result would tell the
        // caller that the purchase was annulled.
        if (r.isEmpty()) r = {u"NUMERO DE ORDEN INVALIDO"_s, u"ERROR"_s};
        return r;
    }
    t.commit();
    return {};
}

}  // namespace tv::purchasing
