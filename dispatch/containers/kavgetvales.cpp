/*
 * Fills, narrows and empties the two work tables behind a container statement, one row per client
 * and one per voucher line still out. Each operation touches only the rows of the given run id and
 * covers both tables in a single transaction, so clients and lines stay in step. Narrowing works
 * on rows already written, so it comes after filling.
 */
#include "dispatch/containers/kavgetvales.h"

using namespace Qt::StringLiterals;

namespace tv::containers {

void kavGetVales(const db::Database &db, const QString &firstClient, const QString &lastClient, const QString &runId)
{
    db::Transaction t(db);
    // EXISTS yields one row per client however many lines are out. Its test matches the next
    // insert, so no client is written without lines. BETWEEN includes both ends; a first code
    // above the last selects nothing.
    db.prepare(u"INSERT INTO WRKPORAPLICARENC (IDREPORTE, CODIGO, NOMBRE) "
               "SELECT :r, C.CODIGO, C.NOMBRE FROM CLIENTES C WHERE C.CODIGO BETWEEN :a AND :b "
               "AND EXISTS (SELECT 1 FROM VALES_ENC VE, VALES_DET VD WHERE VE.NUMERO = VD.NUMERO "
               "AND VE.CLIENTE = C.CODIGO AND VD.CANTIDAD - VD.DEVUELTOS > 0)"_s)
        .bind(u":r"_s, runId)
        .bind(u":a"_s, firstClient)
        .bind(u":b"_s, lastClient)
        .exec();
    // With 10 delivered, 4 returned and a price of 2.50, SALDO is 6 and SALDOMON 15.00. The LEFT
    // JOIN keeps a line whose article is not in ARTICULOS, with a null description.
    db.prepare(u"INSERT INTO WRKVALES (IDREPORTE, CLIENTE, NUMERO, FECHA_VALE, FECHA_DEVOLUCION, FACTURA, CODIGO, "
               "DESCRIPCION, CANTIDAD, DEVUELTOS, SALDO, SALDOMON) "
               "SELECT :r, VE.CLIENTE, VE.NUMERO, VE.FECHA_VALE, VE.FECHA_DEVOLUCION, "
               "CASE WHEN VE.FACTURA IS NULL THEN NULL "
               "ELSE RTRIM(VE.TRANSACCION) || '-' || CAST(VE.FACTURA AS VARCHAR(20)) END, "
               "VD.CODIGO, A.DESCRIPCION, VD.CANTIDAD, VD.DEVUELTOS, VD.CANTIDAD - VD.DEVUELTOS, "
               "(VD.CANTIDAD - VD.DEVUELTOS) * VD.PRECIO "
               "FROM VALES_ENC VE INNER JOIN VALES_DET VD ON VE.NUMERO = VD.NUMERO "
               "INNER JOIN CLIENTES C ON C.CODIGO = VE.CLIENTE LEFT JOIN ARTICULOS A ON A.CODIGO = VD.CODIGO "
               "WHERE VE.CLIENTE BETWEEN :a AND :b AND VD.CANTIDAD - VD.DEVUELTOS > 0"_s)
        .bind(u":r"_s, runId)
        .bind(u":a"_s, firstClient)
        .bind(u":b"_s, lastClient)
        .exec();
    t.commit();
}

// A seller without clients empties the run, because every code passes NOT IN against an empty
// list.
void KeepSellerClients(const db::Database &db, const QString &runId, const QString &seller)
{
    db::Transaction t(db);
    for (const QString &sql :
         {u"DELETE FROM WRKPORAPLICARENC WHERE CODIGO NOT IN (SELECT CODIGO FROM CLIENTES WHERE VENDEDOR = :v) "
          "AND IDREPORTE = :r"_s,
          u"DELETE FROM WRKVALES WHERE CLIENTE NOT IN (SELECT CODIGO FROM CLIENTES WHERE VENDEDOR = :v) "
          "AND IDREPORTE = :r"_s})
        db.prepare(sql).bindCode(u":v"_s, seller).bind(u":r"_s, runId).exec();
    t.commit();
}

// A run without rows is no error, so this also serves a run that failed before writing.
void DeleteStatementRows(const db::Database &db, const QString &runId)
{
    db::Transaction t(db);
    for (const QString &sql :
         {u"DELETE FROM WRKPORAPLICARENC WHERE IDREPORTE = :r"_s, u"DELETE FROM WRKVALES WHERE IDREPORTE = :r"_s})
        db.prepare(sql).bind(u":r"_s, runId).exec();
    t.commit();
}

}  // namespace tv::containers
