#pragma once
// The receipts of a currency in a date range (kavGetRecibos) and their
// summary layout drCXC_RecibosRes.
#include "platform/db/database.h"
#include "platform/reports/layout.h"
#include "platform/reports/rowset.h"

#include <QDate>
#include <QString>

namespace tv::receivables_reports {

/// The receipts among the receivable documents: types with TIPO2 'R' of the
/// currency (trailing blanks ignored), dated from `from` 00:00 to `to` 23:59:00;
/// CXC_TRANSACCION, SERIE (the type's), NUMERO, FECHA, CLIENTE, NOMBRE (the
/// client's), VALOR, ABONO, SALDO, by type and number.
reports::RowSet kavGetRecibos(const db::Database &db, const QDate &from, const QDate &to, const QString &currency);

/// The summary layout "REPORTE DE RECIBOS DE CAJA" (11,535 twips wide).
reports::Layout RecibosResLayout();

}  // namespace tv::receivables_reports
