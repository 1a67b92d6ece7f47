#pragma once
// kavConsultasCC: one receivable document as the inquiry window shows it.
#include "platform/reports/rowset.h"

namespace tv::receivables {

/// kavConsultasCC for document (`transaccion`, `numero`):
///  'A' always one row: ERROR (1 when there is no such document, MENSAJE
///      then says so), MENSAJE, Fecha, Cliente, Nombre, Valor, Abono, Saldo,
///      PROVISION, Usuario, FECHA_INGRESO;
///  'B' the documents it paid and those that paid it: TRANSACCION,
///      DESCRIPCION, NUMERO, FECHA, VALOR (the amount applied);
///  'C' its payment means: TIPO, BANCO, NUMERO_EX, VALOR, NUMERO_DEPOSITO.
/// Any other option gives no rows.
reports::RowSet kavConsultasCC(const db::Database &db, const QString &opcion, const QString &transaccion,
                               qlonglong numero);

}  // namespace tv::receivables
