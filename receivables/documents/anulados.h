#pragma once
// Voided numbers of receivable documents: a number of a type's series used up
// without a real document (a spoilt pre-printed form) is kept as a CXC_ENC row
// with no client and no amounts, so every later numbering check sees it.
#include "platform/db/database.h"

#include <QDate>
#include <QString>

class QWidget;

namespace tv::receivables {

/// A voided number as the window collects it.
struct VoidedNumber {
    QString transaccion;  // type code
    qlonglong numero = 0;
    QDate fecha;
    QString motivo;
    QString usuario;
};

/// The whole part of a typed number ("007" gives 7, "" gives 0).
qlonglong WholeNumber(const QString &typed);

/// Writes the voided number (TIPO '', CLIENTE '', amounts 0, ESTADO 'A',
/// DESCRIPCION 'ANULADO'); the existence test and the insert run in one
/// transaction. A number the type already has shows "EL NUMERO DE TRANSACCION
/// QUE DESEA INGRESAR YA EXISTE, POR FAVOR INGRESE OTRO NUMERO" and writes
/// nothing. Returns whether the row was written.
bool SaveVoidedNumber(const db::Database &db, const VoidedNumber &v, QWidget *parent = nullptr);

}  // namespace tv::receivables
