#pragma once
// The cost of sales of a date range: gross sales, discount, tax, net sales,
// cost, profit and margin of the agency's invoice lines, per day or per
// family, product, seller, client or supplier.
#include "platform/db/database.h"
#include "platform/db/money.h"
#include "platform/reports/rowset.h"

#include <QDate>
#include <QString>

namespace tv::inventory_reports {

struct CostOfSalesCriteria {
    QDate fechaInicial, fechaFinal;
    QString vendedorInicial, vendedorFinal;
    QString deptoInicial, deptoFinal;
    QString clienteInicial, clienteFinal;
    QString codigoInicial, codigoFinal;
    QString provInicial, provFinal;
    QString usuario;
    QString moneda;   ///< compared without trailing blanks
    QString reporte;  ///< FECHA, FAM, PROD, PRODV, VEND, CLIE or PROV
};

/// The cost of a sale line: its stored COSTO, or, when that is 0 (lines of
/// invoices posted from orders), CANTIDAD x the article's PRECOSTO.
Money LineCost(Money costo, Money cantidad, Money precosto);

/// The rows of one cost of sales report, read from the lines of `movLines`
/// under the headers of `movHeaders` whose transaction type is an invoice
/// (TRANSACCIONES.TIPO_A 'F'). A type's currency is the MONEDA of the
/// CXC_TRANSACCIONES row of the same code, else SYSDATA.MONEDA_COSTO. A line
/// without a stored cost is costed at CANTIDAD x the article's PRECOSTO.
/// Columns: the group's (FECHA; DEPARTAMENTO, FAMILIA; CODIGO, ARTICULO,
/// CANTIDAD; VENDEDOR, NOMBRE; CLIENTE, TCLIENTE; PROVEEDOR, PROVEEDORN), then
/// VENTA_BRUTA, DESCUENTO, IVA, VENTA_NETA, COSTO, UTILIDAD, MARGEN. PROD
/// orders by quantity and PRODV by gross sales, largest first; the others by
/// code. On PostgreSQL the statement runs under a 120-second time-out.
reports::RowSet kavVentas(const db::Database &db, const QString &movHeaders, const QString &movLines,
                          const CostOfSalesCriteria &c);

}  // namespace tv::inventory_reports
