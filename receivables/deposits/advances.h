#pragma once
// Client advances without windows: money a client deposited before the
// documents it pays were known (CXC_ANTICIPOS), recorded pending ('P') and
// later applied to a client ('A'), which makes a receipt of the currency's
// advance type (MONEDAS.CH_ANTICIPOS) with the deposit as its means.
#include "platform/db/database.h"
#include "platform/db/money.h"
#include "platform/reports/rowset.h"

#include <QDate>
#include <QString>

namespace tv::deposits {

/// One row of CXC_ANTICIPOS as the new-advance entry records it.
struct ClientAdvance {
    int numero = 0;  // from the 'ANTI' series, taken when it is recorded
    QString banco;   // bank code of the chosen account
    QString cuenta;
    QString moneda;
    QString boleta;  // the bank's slip number, as typed
    QDate fecha;     // the day of the deposit
    Money efectivo;
    Money cheques;
    QString agencia;  // upper case, as typed
    QString usuario;
};

/// The parameters of kavGetAnticipos; each option reads its own.
struct AnticiposCall {
    char parametro = 'C';
    QDate fechaInicial;         // 'C'
    QDate fechaFinal;           // 'C', 'X'
    QString estado;             // 'C': 'P', 'A' or 'T' (all)
    QString moneda;             // 'C', 'X'
    QString agencia;            // 'C': empty for every agency
    int numero = 0;             // 'A', 'B': the advance
    QString cliente;            // 'B'
    QDate fecha;                // 'B': the receipt's date
    qlonglong correlativo = 0;  // 'B': the receipt number, 0 when the type numbers it
    QString usuario;            // 'B'
};

/// The advance procedure.
///  'C' the advances of a day range, state, currency and agency: NUMERO, FECHA,
///      BANCO (the bank's name), AGENCIA, CUENTA, BOLETA, CHEQUES, EFECTIVO,
///      TOTAL, USUARIO, ESTADO.
///  'A' whether an advance can be applied: one row ERROR (1 when not), ERRDESC,
///      CORR ("A" when the receipt type numbers its receipts itself).
///  'B' applies it: in one transaction the receipt, its deposit means and the
///      advance's state; one row ERROR (0 when applied), ERRDESC.
///  'X' the advances pending at the end of a day: BANCO, CUENTA, FECHA, BOLETA,
///      EFECTIVO, CHEQUES, TOTAL, USUARIO, AGENCIA, FECHA_OP, REPORTDATE, ordered
///      by bank and account.
reports::RowSet kavGetAnticipos(const db::Database &db, const AnticiposCall &call);

enum class Recorded { Yes, SlipUsed };

/// Records `a` pending: the test that its slip number (trimmed) is not yet
/// used on the same bank, account and currency, the 'ANTI' series number and
/// the insert run in one transaction. `db` is the main connection (the series
/// is taken on it). Sets a.numero when recorded.
Recorded RecordAdvance(const db::Database &db, ClientAdvance &a);

enum class Deleted { Yes, Applied, Gone };

/// Deletes a pending advance, leaving the audit row of SQL_LOGS ('ANTICIPOS',
/// its account, what was deleted) in the same transaction. An advance applied
/// meanwhile is not touched (Applied); one deleted meanwhile gives Gone.
Deleted DeleteAdvance(const db::Database &db, int numero, const QString &usuario);

}  // namespace tv::deposits
