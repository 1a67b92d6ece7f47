/*
 * Answers the inquiry options for one receivable document, each as a row set. Option A goes
 * through header, which reports a missing document as a data row with ERROR 1; B and C send their
 * SQL through run, which binds the document's key. B and C do not test that the document exists,
 * so a caller learns that from A.
 */
#include "receivables/documents/consultas.h"

using namespace Qt::StringLiterals;

namespace tv::receivables {

namespace {
// The document's code and number are bound to every pair of placeholders
// the statement holds (":t"/":n", ":t2"/":n2").
reports::RowSet run(const db::Database &db, const QString &sql, const QString &transaccion, qlonglong numero)
{
    db::Query q(db, sql);
    q.bindCode(u":t"_s, transaccion).bind(u":n"_s, numero);
    // Option C has a single pair, so the second is bound only when the text holds it. Only ":t2"
    // is looked for: a statement that uses it must hold ":n2" as well.
    if (sql.contains(u":t2"_s)) q.bindCode(u":t2"_s, transaccion).bind(u":n2"_s, numero);
    q.exec();
    return reports::RowSet::fromQuery(q);
}

reports::RowSet header(const db::Database &db, const QString &transaccion, qlonglong numero)
{
    // The LEFT JOIN keeps a document whose client has no row in CLIENTES; its name then comes back
    // null.
    db::Query q(db, u"SELECT E.FECHA, E.CLIENTE, C.NOMBRE, E.VALOR, E.ABONO, E.SALDO, E.POSTFE_VAL, E.USUARIO, "
                    "E.FECHA_INGRESO FROM CXC_ENC E LEFT JOIN CLIENTES C ON C.CODIGO = E.CLIENTE "
                    "WHERE E.CXC_TRANSACCION = :t AND E.NUMERO = :n"_s);
    q.bindCode(u":t"_s, transaccion).bind(u":n"_s, numero).exec();
    // Both addRow calls below fill these eleven columns by position, so a new column must go into
    // the same place in all three lists. POSTFE_VAL is the one that appears under another name,
    // PROVISION.
    reports::RowSet out({u"ERROR"_s, u"MENSAJE"_s, u"Fecha"_s, u"Cliente"_s, u"Nombre"_s, u"Valor"_s, u"Abono"_s,
                         u"Saldo"_s, u"PROVISION"_s, u"Usuario"_s, u"FECHA_INGRESO"_s});
    if (!q.next()) {
        out.addRow({1, u"EL DOCUMENTO NO EXISTE"_s, {}, {}, {}, {}, {}, {}, {}, {}, {}});
        return out;
    }
    out.addRow({0, QString(), q.date(u"FECHA"_s), q.value(u"CLIENTE"_s), q.value(u"NOMBRE"_s),
                QVariant::fromValue(q.money(u"VALOR"_s)), QVariant::fromValue(q.money(u"ABONO"_s)),
                QVariant::fromValue(q.money(u"SALDO"_s)), QVariant::fromValue(q.money(u"POSTFE_VAL"_s)),
                q.text(u"USUARIO"_s), q.dateTime(u"FECHA_INGRESO"_s)});
    return out;
}
}  // namespace

reports::RowSet kavConsultasCC(const db::Database &db, const QString &opcion, const QString &transaccion,
                               qlonglong numero)
{
    if (opcion == u"A"_s) return header(db, transaccion, numero);
    // If document X 7 applied 100 to Y 3, one CXC_DET row holds both: asking for X 7 finds Y 3
    // through the first half, asking for Y 3 finds X 7 through the second. ORDER BY 6 sorts the
    // whole union by IDTABLA, so the halves come back interleaved.
    if (opcion == u"B"_s)
        // The other side of each application: what the document paid, then
        // what paid it; dated by the other document (the application's day
        // when it has none).
        return run(db,
                   u"SELECT D.CXC_TRANSACCION_ABO AS TRANSACCION, T.DESCRIPCION, D.NUMERO_ABO AS NUMERO, "
                   "COALESCE(E.FECHA, D.FECHA) AS FECHA, COALESCE(D.VALOR, 0) AS VALOR, D.IDTABLA "
                   "FROM CXC_DET D LEFT JOIN CXC_TRANSACCIONES T ON T.CODIGO = D.CXC_TRANSACCION_ABO "
                   "LEFT JOIN CXC_ENC E ON E.CXC_TRANSACCION = D.CXC_TRANSACCION_ABO AND E.NUMERO = D.NUMERO_ABO "
                   "WHERE D.CXC_TRANSACCION = :t AND D.NUMERO = :n "
                   "UNION ALL "
                   "SELECT D.CXC_TRANSACCION, T.DESCRIPCION, D.NUMERO, COALESCE(E.FECHA, D.FECHA), "
                   "COALESCE(D.VALOR, 0), D.IDTABLA "
                   "FROM CXC_DET D LEFT JOIN CXC_TRANSACCIONES T ON T.CODIGO = D.CXC_TRANSACCION "
                   "LEFT JOIN CXC_ENC E ON E.CXC_TRANSACCION = D.CXC_TRANSACCION AND E.NUMERO = D.NUMERO "
                   "WHERE D.CXC_TRANSACCION_ABO = :t2 AND D.NUMERO_ABO = :n2 ORDER BY 6"_s,
                   transaccion, numero);
    if (opcion == u"C"_s)
        return run(db,
                   u"SELECT TIPO_PAGO AS TIPO, COALESCE(BANCO, '') AS BANCO, COALESCE(NUMERO_EX, '') AS NUMERO_EX, "
                   "COALESCE(VALOR, 0) AS VALOR, COALESCE(NUMERO_DEPOSITO, 0) AS NUMERO_DEPOSITO "
                   "FROM CXC_PAGOS WHERE CXC_TRANSACCION = :t AND NUMERO = :n ORDER BY IDTABLA"_s,
                   transaccion, numero);
    // The options are compared exactly, so a lower-case "a" ends here too.
    return {};
}

}  // namespace tv::receivables
