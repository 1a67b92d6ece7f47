#include "purchasing/purchases/purchases.h"

#include "catalogs/articles/articles.h"
#include "catalogs/articles/saldos.h"
#include "core/format.h"
#include "core/helpers.h"
#include "core/schema/agency.h"
#include "inventory/entry/movements.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"

#include <algorithm>

namespace tv::purchasing {

namespace {
QString S(const char *s) { return QString::fromLatin1(s); }

// A tax factor of 0 would make the division fail: such a factor reads as 1.
Money divisor(Money m) { return m.isZero() ? Money(1) : m; }

PurchaseRecord readPurchase(const db::Query &q)
{
    PurchaseRecord p;
    p.numero = int(q.integer(S("NUMERO")));
    p.estado = q.trimmed(S("ESTADO"));
    p.moneda = q.trimmed(S("MONEDA"));
    p.tipo = q.trimmed(S("TIPO"));
    p.impuesto = q.trimmed(S("IMPUESTO"));
    p.proveedor = q.trimmed(S("PROVEEDOR"));
    p.totall = q.money(S("TOTALL"));
    p.fechaCosteo = q.dateTime(S("FECHA_COSTEO"));
    p.usuarioCosteo = q.trimmed(S("USUARIO_COSTEO"));
    p.refTransaccion = q.trimmed(S("REF_TRANSACCION"));
    p.refNumero = int(q.integer(S("REF_NUMERO")));
    p.bodega = q.trimmed(S("BODEGA"));
    p.fechaAnula = q.dateTime(S("FECHA_ANULA"));
    p.usuarioAnula = q.trimmed(S("USUARIO_ANULA"));
    return p;
}

QString shortDate(const QDateTime &dt) { return core::FormatDate(dt.date(), S("dd-MMM-yyyy")); }
}  // namespace

QList<CurrencyEntry> PurchaseCurrencies(const db::Database &db)
{
    db::Query q(db, S("SELECT CODIGO, MONEDA FROM MONEDAS ORDER BY CODIGO"));
    q.exec();
    QList<CurrencyEntry> out;
    while (q.next()) out.append({q.trimmed(S("CODIGO")), q.text(S("MONEDA"))});
    return out;
}

QString CurrencyEntryText(const CurrencyEntry &c) { return core::PadText(c.codigo, 5, true) + S("-") + c.moneda; }

QString CurrencyCodeOf(const QString &entryText) { return entryText.left(5).trimmed(); }

QStringList WarehouseEntries(const db::Database &db)
{
    db::Query q(db, S("SELECT NUMERO, NOMBRE FROM AGENCIAS ORDER BY NUMERO"));
    q.exec();
    QStringList out;
    while (q.next()) out << core::PadText(q.text(S("NUMERO")), 2, false) + S(" - ") + q.text(S("NOMBRE"));
    return out;
}

Money LineTotal(Money cantidad, Money precio) { return cantidad * precio; }

Money LocalTotal(Money tasa, Money total) { return tasa * total; }

Money NetOfTax(Money amount, const QString &impuesto, Money taxFactor)
{
    return impuesto.startsWith(u'I') ? amount / divisor(taxFactor) : amount;
}

int SavePurchase(const db::Database &db, const PurchaseHeader &h, const QList<PurchaseLine> &lines, Money taxFactor,
                 const QString &user)
{
    db::Transaction t(db);
    db::lockForNumbering(db, S("COMPRAS_ENC"));
    const int numero = db.scalar(S("SELECT COALESCE(MAX(NUMERO), 0) + 1 FROM COMPRAS_ENC")).toInt();
    const QDateTime fecha = Clock::now();
    db::Query head(db, S("INSERT INTO COMPRAS_ENC(NUMERO, FECHA, PROVEEDOR, USUARIO, FACTURA, FECHA_FACTURA, ORDEN, "
                         "FECHA_ORDEN, MONEDA, TASA, IMPUESTO, ESTADO, TIPO, TOTALM, TOTALL) VALUES(:n, :f, :p, :u, "
                         ":fa, :ffa, :o, :fo, :m, :t, :i, 'P', :tipo, :tm, :tl)"));
    head.bind(S(":n"), numero)
        .bind(S(":f"), fecha)
        .bindCode(S(":p"), h.proveedor)
        .bind(S(":u"), user)
        .bind(S(":fa"), h.factura)
        .bind(S(":ffa"), h.fechaFactura)
        .bind(S(":o"), h.orden)
        .bind(S(":fo"), h.fechaOrden)
        .bindCode(S(":m"), h.moneda)
        .bind(S(":t"), h.tasa)
        .bind(S(":i"), h.impuesto)
        .bind(S(":tipo"), h.tipo)
        .bind(S(":tm"), h.totalm)
        .bind(S(":tl"), h.totall)
        .exec();
    db::Query line(db, S("INSERT INTO COMPRAS_DET(NUMERO, FECHA, CODIGO, CANTIDAD, PRECIO, TOTAL, TASA, TOTALL, "
                         "TOTAL_NETOL, TOTAL_NETO) VALUES(:n, :f, :c, :q, :p, :t, :r, :tl, :ntl, :nt)"));
    for (const PurchaseLine &l : lines) {
        line.bind(S(":n"), numero)
            .bind(S(":f"), fecha)
            .bindCode(S(":c"), l.codigo)
            .bind(S(":q"), l.cantidad)
            .bind(S(":p"), l.precio)
            .bind(S(":t"), l.total)
            .bind(S(":r"), h.tasa)
            .bind(S(":tl"), l.totall)
            .bind(S(":ntl"), NetOfTax(l.totall, h.impuesto, taxFactor))
            .bind(S(":nt"), NetOfTax(l.total, h.impuesto, taxFactor))
            .exec();
    }
    t.commit();
    return numero;
}

reports::RowSet kavImprimeCompraEnc(const db::Database &db, int numero)
{
    reports::SqlText sql(S("SELECT E.FECHA, E.PROVEEDOR, P.NOMBRE, "
                           "CASE WHEN E.TIPO = 'L' THEN 'LOCAL' ELSE 'EXTERIOR' END AS TIPO, E.FACTURA, "
                           "E.FECHA_FACTURA, E.ORDEN, E.FECHA_ORDEN, E.MONEDA, E.TASA "
                           "FROM COMPRAS_ENC E LEFT JOIN PROVEEDORES P ON P.CODIGO = E.PROVEEDOR WHERE E.NUMERO = :n"));
    return reports::runQuery(db, sql.bind(S(":n"), numero));
}

reports::RowSet kavImprimeCompraDet(const db::Database &db, int numero)
{
    reports::SqlText sql(
        S("SELECT D.CODIGO, A.DESCRIPCION, D.CANTIDAD, D.PRECIO, D.TOTAL, D.TASA, D.TOTALL, "
          "D.TOTAL_NETO, D.TOTAL_NETOL FROM COMPRAS_DET D LEFT JOIN ARTICULOS A ON A.CODIGO = D.CODIGO "
          "WHERE D.NUMERO = :n ORDER BY D.IDTABLA"));
    return reports::runQuery(db, sql.bind(S(":n"), numero));
}

std::optional<PurchaseRecord> FindPurchase(const db::Database &db, int numero)
{
    db::Query q(db, S("SELECT * FROM COMPRAS_ENC WHERE NUMERO = :n"));
    q.bind(S(":n"), numero).exec();
    if (!q.next()) return std::nullopt;
    return readPurchase(q);
}

Refusal PurchaseRefusal(const std::optional<PurchaseRecord> &p)
{
    if (!p) return {S("NUMERO DE ORDEN INVALIDO"), S("ERROR")};
    if (p->estado == S(Costed))
        return {QStringList{S("ESTA COMPRA YA FUE INVENTARIADA"), S("FECHA: ") + shortDate(p->fechaCosteo),
                            S("USUARIO: ") + p->usuarioCosteo, S("TRANSACCION: ") + p->refTransaccion,
                            S("NUMERO: ") + QString::number(p->refNumero), S("BODEGA: ") + p->bodega}
                    .join(u'\n'),
                S("COMPRAS")};
    if (p->estado == S(Annulled))
        return {QStringList{S("ESTA COMPRA FUE ANULADA"), S("FECHA: ") + shortDate(p->fechaAnula),
                            S("USUARIO: ") + p->usuarioAnula}
                    .join(u'\n'),
                S("COMPRAS")};
    return {};
}

CostingLoad CostPurchaseLines(const db::Database &db, int numero, const CostingProgress &progress)
{
    CostingLoad out;
    const reports::RowSet rows = kavImprimeCompraDet(db, numero);
    if (rows.isEmpty()) return out;
    const QStringList balances = articles::AgencyTables(db, S("tSal01"));
    db::Query costs(db, S("SELECT PRECOSTO, PRECOSDOL FROM ARTICULOS WHERE CODIGO = :c"));
    const int n = rows.rowCount();
    for (int i = 0; i < n; ++i) {
        if (progress) progress(i, n, 0, int(balances.size()));
        auto money = [&](const char *column) { return Money::fromVariant(rows.value(i, S(column))); };
        CostingLine l;
        l.codigo = rows.value(i, S("CODIGO")).toString().trimmed();
        l.descripcion = rows.value(i, S("DESCRIPCION")).toString();
        l.cantidad = money("CANTIDAD");
        if (l.cantidad.isZero()) {
            out.lines.clear();
            out.refusal = S("LA COMPRA TIENE UNA LINEA CON CANTIDAD CERO: ") + l.codigo;
            return out;
        }
        l.precio = money("PRECIO");
        l.tasa = money("TASA");
        const Money neto = money("TOTAL_NETO"), netoL = money("TOTAL_NETOL");
        l.netoUnit = neto / l.cantidad;
        l.netoUnitL = netoL / l.cantidad;
        // The company's stock: every agency's balance (its first row) added up.
        for (int k = 0; k < balances.size(); ++k) {
            l.saldo += articles::ArticleBalance(db, balances[k], l.codigo).saldo;
            if (progress) progress(i, n, k + 1, int(balances.size()));
        }
        costs.bindCode(S(":c"), l.codigo).exec();
        if (costs.next()) {
            l.precosto = costs.money(S("PRECOSTO"));
            l.precosdol = costs.money(S("PRECOSDOL"));
        }
        while (costs.next()) {
        }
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

PostingResult AuthorisePurchase(const db::Database &db, const Authorisation &a)
{
    PostingResult r;
    db::Transaction t(db);
    const QDateTime now = Clock::now();
    // Marking it first holds the purchase: a second authorisation waits here
    // and then finds it no longer pending, so nothing posts twice.
    db::Query mark(db, S("UPDATE COMPRAS_ENC SET ESTADO = 'C', FECHA_COSTEO = :f, USUARIO_COSTEO = :u, BODEGA = :b, "
                         "COSTO = :c WHERE NUMERO = :n AND ESTADO = 'P'"));
    mark.bind(S(":f"), now)
        .bind(S(":u"), a.user)
        .bind(S(":b"), a.bodega)
        .bind(S(":c"), a.costType)
        .bind(S(":n"), a.numero)
        .exec();
    if (mark.rowsAffected() != 1) {
        r.refusal = PurchaseRefusal(FindPurchase(db, a.numero));
        if (r.refusal.isEmpty()) r.refusal = {S("NUMERO DE ORDEN INVALIDO"), S("ERROR")};
        return r;
    }
    const PurchaseRecord p = *FindPurchase(db, a.numero);
    // Every line of the purchase is posted, or nothing: lines the grid does
    // not hold (changed meanwhile) would store a document short of them.
    db::Query count(db, S("SELECT COUNT(*) FROM COMPRAS_DET WHERE NUMERO = :n"));
    count.bind(S(":n"), a.numero).exec();
    const qlonglong held = count.next() ? count.integer(0) : 0;
    if (held == 0 || held != a.rows.size()) {
        r.refusal = {S("LA COMPRA TIENE ") + QString::number(held) + S(" LINEAS Y SE COSTEARON ")
                         + QString::number(a.rows.size()) + S(", NO SE INGRESO"),
                     S("ERROR")};
        return r;
    }
    db::Query sys(db, S("SELECT COMPRAS_LOCALES, COMPRAS_EXTERIOR FROM SYSDATA"));
    sys.exec();
    if (sys.next())
        r.transaccion = (p.tipo == S("L") ? sys.text(S("COMPRAS_LOCALES")) : sys.text(S("COMPRAS_EXTERIOR"))).trimmed();
    while (sys.next()) {
    }

    const core::AgencyTableNames names = core::ReadAgencyTableNames(db, a.bodega);
    const QString head = db::checkedIdentifier(names.tMov01a);
    const QString lines = db::checkedIdentifier(names.tMov01b);
    const QString counter = db::checkedIdentifier(names.tCorre01);

    db::lockForNumbering(db, head);
    db::Query next(db, S("SELECT COALESCE(MAX(NUMERO), 0) + 1 AS NUMERO FROM ") + head + S(" WHERE TRANSACCION = :t"));
    next.bindCode(S(":t"), r.transaccion).exec();
    r.documento = next.next() ? int(next.integer(S("NUMERO"))) : 1;
    while (next.next()) {
    }
    db::Query raise(db, S("UPDATE ") + counter + S(" SET CORRELATIVO = :c WHERE CODIGO = :t"));
    raise.bind(S(":c"), r.documento + 1).bindCode(S(":t"), r.transaccion).exec();

    const QString movid = inventory::DocumentId(r.transaccion, r.documento);
    const QString mescon = inventory::PeriodKey(now.date());
    const Money total = NetOfTax(p.totall, p.impuesto, a.taxFactor);
    db::Query header(db, S("INSERT INTO ") + head
                             + S("(MOVID, TRANSACCION, NUMERO, FECHA, CLIENTE, VALOR, IVA, TOTAL, COSTO, TIPOTRAN, "
                                 "MESCON) VALUES(:m, :t, :n, :f, :c, :v, :i, :tot, :cos, 'C', :mes)"));
    header.bind(S(":m"), movid)
        .bindCode(S(":t"), r.transaccion)
        .bind(S(":n"), r.documento)
        .bind(S(":f"), now)
        .bindCode(S(":c"), p.proveedor)
        .bind(S(":v"), p.totall)
        .bind(S(":i"), p.totall - total)
        .bind(S(":tot"), total)
        .bind(S(":cos"), total)
        .bind(S(":mes"), mescon)
        .exec();

    // The movement line carries the record's columns; each statement is prepared once.
    const QStringList &columns = inventory::MovementLineColumns();
    QStringList marks;
    for (const QString &c : columns) marks << S(":") + c;
    db::Query line(db, S("INSERT INTO ") + lines + S("(") + columns.join(u',') + S(") VALUES(") + marks.join(u',')
                           + S(")"));
    db::Query det(db, S("UPDATE COMPRAS_DET SET SALDO = :s, COSTO_ANTERIOR = :p0, COSTO_ANTERIORL = :l0, "
                        "NUEVO_COSTO = :p1, NUEVO_COSTOL = :l1 WHERE NUMERO = :n AND CODIGO = :c"));
    db::Query history(db, S("INSERT INTO HISTORIAL_COSTOS(CODIGO, COSTO_ANTERIOR, COSTO_ANTERIORL, COSTO_ACTUAL, "
                            "COSTO_ACTUALL, FECHA, USUARIO) VALUES(:c, :p0, :l0, :p1, :l1, :f, :u)"));
    db::Query article(db, S("UPDATE ARTICULOS SET PRECOSTO = :l1, PRECOSDOL = :p1 WHERE CODIGO = :c"));
    inventory::MovementLine m;
    m.movid = movid;
    m.transaccion = r.transaccion;
    m.numero = r.documento;
    m.fecha = now;
    m.cliente = p.proveedor;
    m.mescon = mescon;
    m.tipotran = S(inventory::GoodsIn);
    for (const PostingRow &row : a.rows) {
        m.codigo = row.codigo;
        m.articulo = row.descripcion;
        m.cantidad = row.cantidad;
        m.precio = row.costo1L;
        m.valor = m.total = row.costo1L * row.cantidad;
        for (int i = 0; i < columns.size(); ++i) line.bind(marks[i], inventory::MovementLineValue(m, i));
        line.exec();
        det.bind(S(":s"), row.saldo)
            .bind(S(":p0"), row.costo0)
            .bind(S(":l0"), row.costo0L)
            .bind(S(":p1"), row.costo1)
            .bind(S(":l1"), row.costo1L)
            .bind(S(":n"), a.numero)
            .bindCode(S(":c"), row.codigo)
            .exec();
        history.bindCode(S(":c"), row.codigo)
            .bind(S(":p0"), row.costo0)
            .bind(S(":l0"), row.costo0L)
            .bind(S(":p1"), row.costo1)
            .bind(S(":l1"), row.costo1L)
            .bind(S(":f"), now)
            .bind(S(":u"), a.user)
            .exec();
        article.bind(S(":l1"), row.costo1L).bind(S(":p1"), row.costo1).bindCode(S(":c"), row.codigo).exec();
    }

    db::Query ref(db, S("UPDATE COMPRAS_ENC SET REF_TRANSACCION = :t, REF_NUMERO = :d WHERE NUMERO = :n"));
    ref.bind(S(":t"), r.transaccion).bind(S(":d"), r.documento).bind(S(":n"), a.numero).exec();
    t.commit();
    return r;
}

Refusal AnnulPurchase(const db::Database &db, int numero, const QString &user)
{
    db::Transaction t(db);
    db::Query q(db, S("UPDATE COMPRAS_ENC SET ESTADO = 'A', FECHA_ANULA = :f, USUARIO_ANULA = :u "
                      "WHERE NUMERO = :n AND ESTADO = 'P'"));
    q.bind(S(":f"), Clock::now()).bind(S(":u"), user).bind(S(":n"), numero).exec();
    if (q.rowsAffected() != 1) {
        Refusal r = PurchaseRefusal(FindPurchase(db, numero));
        if (r.isEmpty()) r = {S("NUMERO DE ORDEN INVALIDO"), S("ERROR")};
        return r;
    }
    t.commit();
    return {};
}

}  // namespace tv::purchasing
