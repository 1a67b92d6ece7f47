/*
 * Runs one of three read-only queries, chosen by a letter, and hands the rows back as a RowSet.
 * The inquiry window calls 'A' to list documents, then passes the MOVID of a listed one as factura
 * to 'B' and 'C'. The table names come in with the arguments, so the same SQL serves whichever
 * agency's tables the caller names.
 */
#include "dispatch/routes/inquiry.h"

namespace tv::routes {

reports::RowSet kavGetFacturasCliente(const db::Database &db, QChar opcion, const FacturasClienteArgs &args)
{
    // A table name cannot be a bound parameter, so it is joined into the SQL text after passing
    // through checkedIdentifier.
    const QString header = db::checkedIdentifier(args.headerTable);
    if (opcion == u'A') {
        // Both days whole: from the first day's start to before the day after the last.
        db::Query q(db, QStringLiteral("SELECT MOVID, NUMERO, FECHA FROM ") + header
                            + QStringLiteral(" WHERE CLIENTE = :c AND TIPOTRAN = 'A' AND FECHA >= :a AND FECHA < :b "
                                             "ORDER BY FECHA, MOVID"));
        // For 1 to 31 March the bounds are 1 March 00:00 and 1 April 00:00, so a document of 31
        // March 23:59 is listed.
        q.bind(QStringLiteral(":c"), args.cliente.trimmed())
            .bind(QStringLiteral(":a"), QDateTime(args.fechaInicial, QTime(0, 0)))
            .bind(QStringLiteral(":b"), QDateTime(args.fechaFinal.addDays(1), QTime(0, 0)))
            .exec();
        return reports::RowSet::fromQuery(q);
    }
    if (opcion == u'B') {
        // The driver's code is stored padded: compared trimmed.
        db::Query q(db, QStringLiteral("SELECT M.TDIR AS tDir, M.ENTREGA AS Entrega, D.FECHA AS Fecha, "
                                       "D.NUMERO AS Numero, D.DESCRIPCION AS Descripcion, P.NOMBRE AS Nombre FROM ")
                            + header
                            + QStringLiteral(" M LEFT JOIN DESPACHOS_DET DD ON DD.FACTURA = M.MOVID "
                                             "LEFT JOIN DESPACHOS_ENC D ON D.NUMERO = DD.NUMERO "
                                             "LEFT JOIN PILOTOS P ON RTRIM(P.CODIGO) = RTRIM(D.PILOTO) "
                                             "WHERE M.MOVID = :m ORDER BY COALESCE(DD.ID, 0) DESC LIMIT 1"));
        // An invoice with detail rows 12 and 40 shows the route of row 40: the highest ID sorts
        // first and LIMIT 1 drops the rest.
        q.bind(QStringLiteral(":m"), args.factura).exec();
        return reports::RowSet::fromQuery(q);
    }
    if (opcion == u'C') {
        db::Query q(db, QStringLiteral("SELECT CODIGO, ARTICULO, CANTIDAD FROM ")
                            + db::checkedIdentifier(args.lineTable) + QStringLiteral(" WHERE MOVID = :m ORDER BY ID"));
        q.bind(QStringLiteral(":m"), args.factura).exec();
        return reports::RowSet::fromQuery(q);
    }
    return {};
}

}  // namespace tv::routes
