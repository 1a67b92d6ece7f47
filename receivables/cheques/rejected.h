#pragma once
// Rejected cheques: the procedures the rejection windows call and the rows a
// rejection consists of (a charge of the currency's rejected-cheque type
// against the client and its CXC_RECHAZADOS row).
#include "platform/db/database.h"
#include "platform/db/money.h"
#include "platform/reports/rowset.h"

#include <QDate>
#include <QString>

namespace tv::cheques {

/// What the callers of kavGetRechazados send; each option reads its own.
struct RechazadosArgs {
    QString cliente;                         // 'A'
    qlonglong idc = 0;                       // 'C', 'B': the cheque line of CXC_PAGOS
    QString usuario;                         // 'B'
    QDate frechazo;                          // 'B'
    QString motivo;                          // 'B': the chosen motive, stored with the rejection
    QString moneda;                          // '0'
    QString vendedorInicial, vendedorFinal;  // '0'
    QString tipo;                            // '0': '01' every client, '02' none in legal collection, '03' only those
};

/// kavGetRechazados: 'A' the client's cheque payments, 'C' the deposit that
/// carried one, 'B' records its rejection (one row, ERRDESC), '0' the report rows.
reports::RowSet kavGetRechazados(const db::Database &db, const QString &opcion, const RechazadosArgs &args);

/// kavGetCheques: the deposited cheque of a client by bank and number (and by
/// receipt when `transaccion` is not empty or `numero` not 0): BOLETA, BANCO,
/// CUENTA, MONEDA, VALOR, FECHA, CXC_TRANSACCION, DESCRIPCION, NUMERO, FECHAREC.
reports::RowSet kavGetCheques(const db::Database &db, const QString &cliente, const QString &banco,
                              const QString &cheque, const QString &transaccion, qlonglong numero);

/// True when the cheque of a receipt was already recorded as rejected.
bool AlreadyRejected(const db::Database &db, const QString &reciboTran, qlonglong reciboNumero, const QString &banco,
                     const QString &cheque);
/// The currency's rejected-cheque type; empty when it has none.
QString RejectedChequeType(const db::Database &db, const QString &moneda);

/// One rejection as written.
struct Rejection {
    QString cliente;
    QString banco;
    QString numeroCh;
    Money valor;
    QString moneda;
    QString cargoTran;  // the charge's type and number
    qlonglong cargoNumero = 0;
    QString reciboTran;  // the receipt that carried the cheque
    qlonglong reciboNumero = 0;
    QString usuario;
    QDateTime fecha;  // the charge's date and the rejection's
    QString motivo;   // empty: none
};

/// Writes the charge (ABONO 0, SALDO the amount, CORTE_VENTA 0 when the receipt
/// paid an invoice-type document, else 1) and the CXC_RECHAZADOS row, in one
/// transaction.
void RecordRejection(const db::Database &db, const Rejection &r);

}  // namespace tv::cheques
