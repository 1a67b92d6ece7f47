/*
 * Reads the invoice lines of a date range with one query and adds them up in memory into one row
 * per day, family, product, seller, client or supplier. groupingOf turns the report option into a
 * code and a name column, which shape the result and choose each line's group. Lines that pass the
 * currency test are costed by LineCost and added to their group's Sums. After the commit the
 * groups are sorted where the option asks for it, and profit and margin are worked out from the
 * group totals, not averaged over lines.
 */
#include "reports/inventory/costoventa.h"

#include "platform/db/dialect.h"
#include "platform/db/money.h"

#include <QMap>
#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace tv::inventory_reports {

namespace {

struct Sums {
    QVariant key;  // the group's code (FECHA: the day)
    QString name;
    Money cantidad, bruta, descuento, iva, neta, costo;
};

QVariant money(Money m) { return QVariant::fromValue(m); }

// The group columns of each option: code column, name column.
struct Grouping {
    QString code, name;
};
// An option that matches none of these falls through to the grouping by day, which has no name
// column. PROD and PRODV share their columns and differ only in the final sort of kavVentas.
Grouping groupingOf(const QString &option)
{
    if (option == u"FAM"_s) return {u"DEPARTAMENTO"_s, u"FAMILIA"_s};
    if (option == u"PROD"_s || option == u"PRODV"_s) return {u"CODIGO"_s, u"ARTICULO"_s};
    if (option == u"VEND"_s) return {u"VENDEDOR"_s, u"NOMBRE"_s};
    if (option == u"CLIE"_s) return {u"CLIENTE"_s, u"TCLIENTE"_s};
    if (option == u"PROV"_s) return {u"PROVEEDOR"_s, u"PROVEEDORN"_s};
    return {u"FECHA"_s, {}};
}

}  // namespace

// A stored costo covers the whole line and is returned as it is, while precosto is per unit: 3
// units with a costo of 0 and a precosto of 40 cost 120.
Money LineCost(Money costo, Money cantidad, Money precosto)
{
    // Lines of invoices posted from orders carry no cost of their own.
    return costo.isZero() ? cantidad * precosto : costo;
}

reports::RowSet kavVentas(const db::Database &db, const QString &movHeaders, const QString &movLines,
                          const CostOfSalesCriteria &c)
{
    const QString h = db::checkedIdentifier(movHeaders), b = db::checkedIdentifier(movLines);
    const QString option = c.reporte.trimmed().toUpper();
    const Grouping g = groupingOf(option);
    const bool byProduct = option == u"PROD"_s || option == u"PRODV"_s;
    QStringList columns{g.code};
    if (!g.name.isEmpty()) columns << g.name;
    if (byProduct) columns << u"CANTIDAD"_s;
    columns << QStringList{u"VENTA_BRUTA"_s, u"DESCUENTO"_s, u"IVA"_s,   u"VENTA_NETA"_s,
                           u"COSTO"_s,       u"UTILIDAD"_s,  u"MARGEN"_s};
    reports::RowSet rows(columns);
    // An invalid date gives a row set with its columns but no rows, and the database is not asked.
    if (!c.fechaInicial.isValid() || !c.fechaFinal.isValid()) return rows;

    QMap<QString, Sums> groups;  // keyed by the group's code
    {
        // The time-out covers this statement alone: SET LOCAL ends with the
        // transaction.
        db::Transaction tx(db);
        db::limitTransactionStatements(db, 120000);
        // The subselect S is an aggregate without GROUP BY, so it gives exactly one row and
        // repeats no line. BETWEEN is not true for null, so a line whose article is missing, or
        // has no department or supplier, drops out in spite of the LEFT JOIN.
        db::Query q = db.prepare(
            u"SELECT H.FECHA, H.VENDEDOR, H.CLIENTE, H.TCLIENTE, B.CODIGO, B.CANTIDAD, B.VALOR, B.DESCUENTO, "
            "B.IVA, B.TOTAL, B.COSTO, A.DESCRIPCION, A.PRECOSTO, A.DEPARTAMENTO, A.PROVEEDOR, "
            "D.NOMBRE AS FAMILIA, V.NOMBRE AS VENDEDORN, P.NOMBRE AS PROVEEDORN, C.NOMBRE AS CLIENTEN, "
            "X.CODIGO AS TIPO_CXC, X.MONEDA AS MONEDA_CXC, S.MONEDA_COSTO "
            "FROM "_s
            + b + u" B JOIN "_s + h
            + u" H ON H.TRANSACCION = B.TRANSACCION AND H.NUMERO = B.NUMERO "
              "JOIN TRANSACCIONES T ON T.CODIGO = H.TRANSACCION "
              "LEFT JOIN ARTICULOS A ON A.CODIGO = B.CODIGO "
              "LEFT JOIN DEPARTAMENTOS D ON D.CODIGO = A.DEPARTAMENTO "
              "LEFT JOIN VENDEDORES V ON V.CODIGO = H.VENDEDOR "
              "LEFT JOIN PROVEEDORES P ON P.CODIGO = A.PROVEEDOR "
              "LEFT JOIN CLIENTES C ON C.CODIGO = H.CLIENTE "
              "LEFT JOIN CXC_TRANSACCIONES X ON X.CODIGO = H.TRANSACCION "
              "LEFT JOIN (SELECT MAX(MONEDA_COSTO) AS MONEDA_COSTO FROM SYSDATA) S ON 1 = 1 "
              "WHERE T.TIPO_A = 'F' AND H.FECHA >= :d1 AND H.FECHA < :d2 "
              "AND H.VENDEDOR BETWEEN :v1 AND :v2 AND H.CLIENTE BETWEEN :c1 AND :c2 "
              "AND A.DEPARTAMENTO BETWEEN :f1 AND :f2 AND B.CODIGO BETWEEN :p1 AND :p2 "
              "AND A.PROVEEDOR BETWEEN :s1 AND :s2"_s);
        // The end is exclusive, at midnight of the following day: a last day of 31 March binds d2
        // to 1 April 00:00, so documents with a time of day on 31 March still count.
        q.bind(u":d1"_s, QDateTime(c.fechaInicial, QTime(0, 0)))
            .bind(u":d2"_s, QDateTime(c.fechaFinal.addDays(1), QTime(0, 0)))
            .bind(u":v1"_s, c.vendedorInicial)
            .bind(u":v2"_s, c.vendedorFinal)
            .bind(u":c1"_s, c.clienteInicial)
            .bind(u":c2"_s, c.clienteFinal)
            .bind(u":f1"_s, c.deptoInicial)
            .bind(u":f2"_s, c.deptoFinal)
            .bind(u":p1"_s, c.codigoInicial)
            .bind(u":p2"_s, c.codigoFinal)
            .bind(u":s1"_s, c.provInicial)
            .bind(u":s2"_s, c.provFinal);
        q.exec();
        const QString currency = c.moneda.trimmed();
        while (q.next()) {
            // TIPO_CXC is null when the join found no row, and only then does the SYSDATA currency
            // apply; a row found with an empty MONEDA is compared as it stands.
            const QString typeCurrency =
                (q.isNull(u"TIPO_CXC"_s) ? q.text(u"MONEDA_COSTO"_s) : q.text(u"MONEDA_CXC"_s)).trimmed();
            if (typeCurrency != currency) continue;
            QString key, name;
            QVariant shown;
            if (g.code == u"FECHA"_s) {
                const QDate day = q.date(u"FECHA"_s);
                // ISO text sorts in date order, so the map keeps the days in sequence; shown
                // carries the real date into the row.
                key = day.toString(Qt::ISODate);
                shown = day;
            } else if (g.code == u"DEPARTAMENTO"_s) {
                key = q.text(u"DEPARTAMENTO"_s), name = q.text(u"FAMILIA"_s);
            } else if (g.code == u"CODIGO"_s) {
                key = q.text(u"CODIGO"_s), name = q.text(u"DESCRIPCION"_s);
            } else if (g.code == u"VENDEDOR"_s) {
                key = q.text(u"VENDEDOR"_s), name = q.text(u"VENDEDORN"_s);
            } else if (g.code == u"CLIENTE"_s) {
                key = q.text(u"CLIENTE"_s), name = q.text(u"TCLIENTE"_s).trimmed();
                if (name.isEmpty()) name = q.text(u"CLIENTEN"_s);
            } else {
                key = q.text(u"PROVEEDOR"_s), name = q.text(u"PROVEEDORN"_s);
            }
            Sums &s = groups[key];
            // An invalid key marks a group just created. Its name comes from whichever line is
            // read first, as the query sets no order.
            if (!s.key.isValid()) s.key = shown.isValid() ? shown : QVariant(key), s.name = name;
            const Money cantidad = q.money(u"CANTIDAD"_s), valor = q.money(u"VALOR"_s),
                        descuento = q.money(u"DESCUENTO"_s);
            const Money costo = LineCost(q.money(u"COSTO"_s), cantidad, q.money(u"PRECOSTO"_s));
            s.cantidad += cantidad;
            // VALOR is already net of the discount, so the discount is added back: 90 and 10 give
            // a gross of 100.
            s.bruta += valor + descuento;
            s.descuento += descuento;
            s.iva += q.money(u"IVA"_s);
            s.neta += q.money(u"TOTAL"_s);
            s.costo += costo;
        }
        tx.commit();
    }

    // The map hands its groups over in key order, which is the final order for options other than
    // PROD and PRODV. Codes compare as text, so "10" comes before "9". The stable sorts leave
    // groups with equal amounts in code order.
    std::vector<Sums> ordered(groups.begin(), groups.end());
    if (option == u"PROD"_s)
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](const Sums &a, const Sums &b) { return a.cantidad > b.cantidad; });
    else if (option == u"PRODV"_s)
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](const Sums &a, const Sums &b) { return a.bruta > b.bruta; });
    for (const Sums &s : ordered) {
        const Money utilidad = s.neta - s.costo;
        // The margin is a fraction of net sales: 200 net at a cost of 150 gives 0.25. Net sales of
        // zero give 0, which avoids dividing by zero.
        const double margen = s.neta.isZero() ? 0.0 : utilidad.toDouble() / s.neta.toDouble();
        QList<QVariant> row{s.key};
        if (!g.name.isEmpty()) row << s.name;
        if (byProduct) row << money(s.cantidad);
        row << money(s.bruta) << money(s.descuento) << money(s.iva) << money(s.neta) << money(s.costo)
            << money(utilidad) << margen;
        rows.addRow(row);
    }
    return rows;
}

}  // namespace tv::inventory_reports
