#pragma once
// kavGetFacturasCliente: a client's invoices with their delivery data, for
// the delivery inquiry. Options: 'A' the client's goods-out documents of the
// agency dated within a range of whole days; 'B' an invoice's delivery
// address and notes with the route that carried it and the route's driver;
// 'C' an invoice's lines.
#include "platform/db/database.h"
#include "platform/reports/rowset.h"

#include <QDate>

namespace tv::routes {

struct FacturasClienteArgs {
    QString cliente;      ///< 'A': the client code
    QDate fechaInicial;   ///< 'A': first day, from its start
    QDate fechaFinal;     ///< 'A': last day, to its end
    QString factura;      ///< 'B', 'C': the invoice's document id (MOVID)
    QString headerTable;  ///< the agency's movement header table
    QString lineTable;    ///< the agency's movement line table
};

/// 'A': MOVID, NUMERO, FECHA by date. 'B': tDir, Entrega, Fecha, Numero,
/// Descripcion, Nombre (one row while the invoice exists; the route columns
/// null when it is on no route). 'C': CODIGO, ARTICULO, CANTIDAD in entry
/// order. Any other option gives no columns.
reports::RowSet kavGetFacturasCliente(const db::Database &db, QChar opcion, const FacturasClienteArgs &args);

}  // namespace tv::routes
