#pragma once
// The deposit slip procedures: the slip list, one slip's header and lines, and
// the keeping of a slip's lines.
//
// A slip (CXC_DEPOSITOS_ENC, key NUMERO) is one bank deposit. EFEBCO, CHEBCO
// and TOTALBCO are what the clerk copied from the bank's slip; EFETRAN,
// CHETRAN and TOTALTRAN are what the payments attached to it add up to.
//
// A line (CXC_DEPOSITOS_DET, key IDTABLA, NUMERO the slip) is one payment
// attached to a slip: a CXC_ENC row (CXC_TRANSACCION, CXC_NUMERO), not voided
// (ESTADO 'A'), of a type with TIPO 'A' and FORMA 2 whose currency (the
// type's MONEDA) is the slip's. A payment sits on at most one slip: a payment
// is on a slip when a line carries it or when its means in CXC_PAGOS were
// recorded with a slip (NUMERO_DEPOSITO, a slip's NUMERO). EFECTIVO is the sum of TOTAL of the
// payment's 'EF' means in CXC_PAGOS, CHEQUES the same of its 'CH' means,
// TOTAL = EFECTIVO + CHEQUES; FECHA and CLIENTE are the payment's. All three
// amounts are copied when the payment is attached.
//
// The slip's sums always hold: EFETRAN = sum of its lines' EFECTIVO,
// CHETRAN = sum of CHEQUES, TOTALTRAN = sum of TOTAL. Only kavSetDepositosDet
// writes lines, and each of its operations recomputes the three sums in the
// same transaction. Lines are added and removed only while the slip is
// pending (ESTADO 'P'); the state is read inside that transaction, so a slip
// printed meanwhile ('I') is never changed. A payment on no slip is pending
// deposit.
#include "platform/db/database.h"
#include "platform/db/money.h"
#include "platform/reports/rowset.h"

#include <QDate>
#include <QString>

namespace tv::deposits {

// ---- kavGetDepositos

/// Option 'E': the slips dated from `desde` to `hasta` (both days included) in
/// state `estado` and currency `moneda`, by date and number. Columns, in
/// order: NUMERO, BANCO (the bank's name), CUENTA, BOLETA, FECHA, MONEDA,
/// VALOR (TOTALBCO), USUARIO, ESTADO.
reports::RowSet kavGetDepositosE(const db::Database &db, const QDate &desde, const QDate &hasta, const QString &estado,
                                 const QString &moneda);
/// Option '3': the slips whose bank slip number is `boleta` (surrounding
/// blanks ignored on both sides), in any state and currency; columns as 'E'.
reports::RowSet kavGetDepositos3(const db::Database &db, const QString &boleta);
/// Option 'G': slip `numero` (no row when there is none): NUMERO, FECHA,
/// CUENTA, BANCO (code), NOMBAN, BOLETA, MONEDA, CHEBCO, EFEBCO, TOTALBCO,
/// CHETRAN, EFETRAN, TOTALTRAN.
reports::RowSet kavGetDepositosG(const db::Database &db, int numero);
/// Option 'D': the lines of slip `numero` in the order they were attached:
/// IDTABLA, TRANSACCION (the type code), CXC_NUMERO, FECHA, CLIENTE,
/// EFECTIVO, CHEQUES, TOTAL.
reports::RowSet kavGetDepositosD(const db::Database &db, int numero);

// ---- kavGetDepositos: the deposit reports

/// The parameters of the report options of kavGetDepositos.
struct DepositosCall {
    char parametro = 'A';
    QDate fechaInicial;  // the slips (for '2' the payments) dated from this day
    QDate fechaFinal;    // to this one, both days included
    QString moneda;      // as sent (trailing blanks ignored); not read by 'C'
};

/// The report options. Slips are chosen by their date and, but for 'C', their
/// currency; BANCO is the bank's name (its code when it has none).
///  'A' the slips printed definitively ('I'): BANCO, CUENTA, NUMERO, BOLETA,
///      FECHA, TOTALTRAN, USUARIO, REPORTDATE, by bank, account and number.
///  'B' the same slips, one row per document they carry (the columns of 'A'
///      and SERIE (the document's type), CXC_NUMERO, TOTAL, in the order the
///      documents were attached); a slip without documents gives one row with
///      those three empty.
///  'X' as 'B' for the slips still pending ('P': not printed, or pre-printed).
///  'Y' as 'A' for the slips in any state that carry no document.
///  'C' every slip of the range, in any state and currency: NUMERO, BANCO,
///      CUENTA, BOLETA, FECHA, MONEDA, TOTALTRAN, USUARIO, REPORTDATE, by number.
///  '2' the payments pending deposit (those kavGetPagos offers) of the types
///      of the currency whose cash and cheques are not 0: CXC_TRANSACCION,
///      DESCRIPCION (the type's), NUMERO, FECHA, CLIENTE, NOMBRE, VALOR,
///      PENDIENTE (cash plus cheques), REPORTDATE, by type and number.
/// REPORTDATE is the server's time of the run. Any other option: no columns.
reports::RowSet kavGetDepositos(const db::Database &db, const DepositosCall &call);

// ---- kavSetDepositosDet

/// The answer of an attach or a removal.
struct DepositDetAnswer {
    /// 'S' done; 'N' not a payment that may go on this slip (or no such
    /// line); 'O' the payment is already on a slip; 'I' the slip is not
    /// pending (printed, or gone), nothing changed.
    QString RES;
    Money TCHE;  ///< the slip's CHETRAN afterwards
    Money TEFE;  ///< the slip's EFETRAN afterwards
};

/// Option 'A': attaches payment (`cxcTransaccion`, `cxcNumero`) to slip
/// `numero` of currency `moneda` and recomputes the slip's sums.
DepositDetAnswer kavSetDepositosDetA(const db::Database &db, const QString &cxcTransaccion, qlonglong cxcNumero,
                                     int numero, const QString &moneda);
/// Option 'D': removes line `idtabla` from its slip and recomputes the sums.
DepositDetAnswer kavSetDepositosDetD(const db::Database &db, qlonglong idtabla);
/// Option 'X': deletes pending slip `numero` with its lines (its payments are
/// pending deposit again). False, with nothing deleted, when the slip is not
/// pending or not there.
bool kavSetDepositosDetX(const db::Database &db, int numero);

// ---- kavGetPagos

/// The payments of type `cxcTransaccion` (TIPO 'A', FORMA 2, currency
/// `moneda`) dated from `desde` to `hasta` (both included), not voided and on
/// no slip, by date and number: NUMERO, FECHA, CLIENTE, NOMBRE, VALOR.
reports::RowSet kavGetPagos(const db::Database &db, const QString &cxcTransaccion, const QString &moneda,
                            const QDate &desde, const QDate &hasta);

}  // namespace tv::deposits
