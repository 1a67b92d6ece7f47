/*
 * Reads and changes routes in their header, invoice and packing tables, and keeps the agency's
 * invoices in step with them. Adding an invoice moves its DESPACHO from 'P' to 'D', and removing
 * it or deleting its route moves it back; each of these runs in one transaction, so the mark and
 * the route's rows change together. Agency table names cannot be bound as values, so they pass
 * through checkedIdentifier before they join the SQL. Adding and removing leave the totals in the
 * route header alone: WriteRouteTotals has to run afterwards to refresh them.
 */
#include "dispatch/routes/routes.h"

#include "platform/db/textguard.h"

namespace tv::routes {

namespace {
const QString kNumero = QStringLiteral(":n");
const QString kMovid = QStringLiteral(":f");
}  // namespace

QString PackagesText(Money bultos)
{
    QString t = bultos.toString(4);
    // Zeros are cut only behind a decimal point, so "100" keeps its zeros while "12.5000" becomes
    // "12.5".
    if (t.contains(u'.')) {
        while (t.endsWith(u'0')) t.chop(1);
        // "3.0000" has become "3." by now and loses its point too.
        if (t.endsWith(u'.')) t.chop(1);
    }
    return t;
}

QList<RouteRow> OpenRoutes(const db::Database &db)
{
    db::Query q(db, QStringLiteral("SELECT NUMERO, FECHA, DESCRIPCION, FACTURAS, BULTOS FROM DESPACHOS_ENC "
                                   "WHERE ESTADO = 'P' ORDER BY NUMERO"));
    q.exec();
    QList<RouteRow> rows;
    // Most columns are read by position, so this order must follow the SELECT above; the date is
    // read by its name.
    while (q.next())
        rows.append({int(q.integer(0)), q.date(QStringLiteral("FECHA")), q.text(2), int(q.integer(3)), q.money(4)});
    return rows;
}

int TakeRouteNumber(const db::Database &db)
{
    // CreateRoute does not test the number it gets, so the caller has to catch the -1 of a missing
    // series first.
    return int(db::takeCounter(db, QStringLiteral("CORRELATIVOS"), QStringLiteral("TIPO"), QStringLiteral("DE"),
                               QStringLiteral("CORRELATIVO")));
}

void CreateRoute(const db::Database &db, int numero, const QDate &fecha, const QString &descripcion)
{
    // The state is fixed to 'P', which is what makes the route appear in OpenRoutes and lets
    // AddInvoice accept it. The totals are not written here.
    db::Query q(db, QStringLiteral("INSERT INTO DESPACHOS_ENC(NUMERO,FECHA,DESCRIPCION,ESTADO) "
                                   "VALUES(:n,:d,:s,'P')"));
    q.bind(kNumero, numero)
        .bind(QStringLiteral(":d"), db::checkedDate(fecha))
        .bind(QStringLiteral(":s"), descripcion)
        .exec();
}

bool DeleteRoute(const db::Database &db, const QString &headerTable, int numero)
{
    const QString header = db::checkedIdentifier(headerTable);
    db::Transaction t(db);
    db::Query open(db, QStringLiteral("SELECT ESTADO FROM DESPACHOS_ENC WHERE NUMERO = :n"));
    open.bind(kNumero, numero).exec();
    // A route that does not exist and one already printed give the same answer. The transaction is
    // left without a commit.
    if (!open.next() || open.text(0) != QStringLiteral("P")) return false;
    // The invoices go back first: the statement reads the route's lines.
    db::Query back(db, QStringLiteral("UPDATE ") + header
                           + QStringLiteral(" SET DESPACHO = 'P' WHERE MOVID IN "
                                            "(SELECT FACTURA FROM DESPACHOS_DET WHERE NUMERO = :n)"));
    back.bind(kNumero, numero).exec();
    for (const char *table : {"DESPACHOS_DET", "DESPACHOS_ENC", "DESPACHOS_PRO"}) {
        db::Query del(db, QStringLiteral("DELETE FROM ") + QString::fromLatin1(table)
                              + QStringLiteral(" WHERE NUMERO = :n"));
        del.bind(kNumero, numero).exec();
    }
    t.commit();
    return true;
}

QList<RouteInvoice> RouteInvoices(const db::Database &db, const QString &headerTable, int numero)
{
    // The packages come from the route's own line, as summed when the invoice was added, while
    // date, client and address come from the agency's table as they are now. The inner join drops
    // lines whose invoice is not in that table.
    db::Query q =
        db.prepareCached(QStringLiteral("SELECT DD.FACTURA, MO.FECHA, MO.TCLIENTE, DD.BULTOS, MO.ENTREGA "
                                        "FROM DESPACHOS_DET DD JOIN ")
                         + db::checkedIdentifier(headerTable)
                         + QStringLiteral(" MO ON DD.FACTURA = MO.MOVID WHERE DD.NUMERO = :n ORDER BY DD.ID"));
    q.bind(kNumero, numero).exec();
    QList<RouteInvoice> rows;
    while (q.next()) rows.append({q.text(0), q.date(QStringLiteral("FECHA")), q.text(2), q.money(3), q.text(4)});
    return rows;
}

QList<RouteInvoice> PendingDeliveries(const db::Database &db, const QString &headerTable)
{
    // The comparison with 'ANULADO' also drops rows whose client is null, since SQL does not count
    // a comparison with null as true. As ids sort as text, one ending in "-10" comes before the
    // same code with "-9".
    db::Query q(db, QStringLiteral("SELECT MOVID, FECHA, TCLIENTE, ENTREGA FROM ") + db::checkedIdentifier(headerTable)
                        + QStringLiteral(" WHERE DESPACHO = 'P' AND TCLIENTE <> 'ANULADO' ORDER BY MOVID"));
    q.exec();
    QList<RouteInvoice> rows;
    while (q.next()) rows.append({q.text(0), q.date(QStringLiteral("FECHA")), q.text(2), Money(), q.text(3)});
    return rows;
}

QList<InvoiceLine> InvoiceLines(const db::Database &db, const QString &lineTable, const QString &movid)
{
    // No order is requested, so callers cannot count on one.
    db::Query q(db, QStringLiteral("SELECT CODIGO, ARTICULO, CANTIDAD FROM ") + db::checkedIdentifier(lineTable)
                        + QStringLiteral(" WHERE MOVID = :f"));
    q.bind(kMovid, movid).exec();
    QList<InvoiceLine> rows;
    while (q.next()) rows.append({q.text(0), q.text(1), q.money(2)});
    return rows;
}

AddResult AddInvoice(const db::Database &db, const QString &headerTable, const QString &lineTable, int numero,
                     const QString &movid, Money *bultos)
{
    const QString header = db::checkedIdentifier(headerTable), lines = db::checkedIdentifier(lineTable);
    db::Transaction t(db);
    // SUM over no lines still returns one row, with a null sum, so the null test below is what
    // finds a document without items. Lines of 2, 3.5 and 1 give 6.5 packages and a count of 3;
    // the count is kept to check the copy further down.
    db::Query sum(db,
                  QStringLiteral("SELECT SUM(CANTIDAD), COUNT(*) FROM ") + lines + QStringLiteral(" WHERE MOVID = :f"));
    sum.bind(kMovid, movid).exec();
    if (!sum.next() || sum.value(0).isNull()) return AddResult::NoItems;
    const Money packages = sum.money(0);
    const qlonglong lineCount = sum.integer(1);
    // Tested inside the same transaction as the writes, and before the first of them, so a closed
    // route returns with nothing changed.
    db::Query route(db, QStringLiteral("SELECT ESTADO FROM DESPACHOS_ENC WHERE NUMERO = :n"));
    route.bind(kNumero, numero).exec();
    if (!route.next() || route.text(0) != QStringLiteral("P")) return AddResult::RouteClosed;
    // Only a pending invoice is taken: of two workstations adding it at once,
    // one finds it taken.
    db::Query mark(db, QStringLiteral("UPDATE ") + header
                           + QStringLiteral(" SET DESPACHO = 'D' WHERE MOVID = :f AND DESPACHO = 'P'"));
    mark.bind(kMovid, movid).exec();
    // No row changed means the invoice was not pending, or its id is not in the header table; both
    // give the same result.
    if (mark.rowsAffected() == 0) return AddResult::TakenElsewhere;
    db::Query line(db, QStringLiteral("INSERT INTO DESPACHOS_DET(NUMERO,FACTURA,BULTOS) VALUES(:n,:f,:b)"));
    line.bind(kNumero, numero).bind(kMovid, movid).bind(QStringLiteral(":b"), packages).exec();
    // The lines are copied, so the packing rows keep these quantities even if the document's lines
    // change later.
    db::Query packing(db, QStringLiteral("INSERT INTO DESPACHOS_PRO(NUMERO,FACTURA,CODIGO,CANTIDAD) "
                                         "SELECT :n, MOVID, CODIGO, CANTIDAD FROM ")
                              + lines + QStringLiteral(" WHERE MOVID = :f"));
    // With 3 lines counted above and a fourth added meanwhile, this copies 4 rows, and the
    // difference raises the error before the commit.
    packing.bind(kNumero, numero).bind(kMovid, movid).exec();
    // The packing list holds every line counted above, or the route takes
    // nothing: lines changed meanwhile by another workstation undo the step.
    if (packing.rowsAffected() != lineCount)
        throw db::DbError(QStringLiteral("LAS LINEAS DE LA FACTURA ") + movid
                          + QStringLiteral(" CAMBIARON MIENTRAS SE AGREGABA, NO SE AGREGO AL DESPACHO"));
    t.commit();
    // Set only after the commit, so with any other result the caller's variable keeps its value.
    if (bultos) *bultos = packages;
    return AddResult::Added;
}

void RemoveInvoice(const db::Database &db, const QString &headerTable, int numero, const QString &movid)
{
    const QString header = db::checkedIdentifier(headerTable);
    db::Transaction t(db);
    // Unlike in DeleteRoute, the route line can go first: the update below finds the invoice by
    // its id and does not read the route's lines.
    db::Query del(db, QStringLiteral("DELETE FROM DESPACHOS_DET WHERE NUMERO = :n AND FACTURA = :f"));
    del.bind(kNumero, numero).bind(kMovid, movid).exec();
    db::Query back(db, QStringLiteral("UPDATE ") + header + QStringLiteral(" SET DESPACHO = 'P' WHERE MOVID = :f"));
    // Back at 'P', the invoice can show up in PendingDeliveries and be added to a route again.
    back.bind(kMovid, movid).exec();
    db::Query pro(db, QStringLiteral("DELETE FROM DESPACHOS_PRO WHERE NUMERO = :n AND FACTURA = :f"));
    pro.bind(kNumero, numero).bind(kMovid, movid).exec();
    t.commit();
}

RouteTotals WriteRouteTotals(const db::Database &db, int numero)
{
    db::Transaction t(db);
    // The figures are counted afresh from the route's lines instead of adjusted by a difference,
    // so running this twice does no harm. A route left without invoices counts 0, and its null sum
    // reads as 0 packages.
    db::Query q(db, QStringLiteral("SELECT COUNT(*), SUM(BULTOS) FROM DESPACHOS_DET WHERE NUMERO = :n"));
    q.bind(kNumero, numero).exec();
    RouteTotals totals;
    if (q.next()) totals = {int(q.integer(0)), q.money(1)};
    db::Query w(db, QStringLiteral("UPDATE DESPACHOS_ENC SET BULTOS = :b, FACTURAS = :c WHERE NUMERO = :n"));
    // For a number without a header row this updates nothing, and the counted totals are still
    // returned.
    w.bind(QStringLiteral(":b"), totals.bultos).bind(QStringLiteral(":c"), totals.facturas).bind(kNumero, numero).exec();
    t.commit();
    return totals;
}

}  // namespace tv::routes
