#pragma once
// The work rows of the client statement reports (WRKPORAPLICARENC one row per
// client, WRKEDOCTA one per line) and the shapes their layouts read back:
// the overdue portfolio (kavGetMorosos), the account statements
// (kavEstadoCuenta) and the credits pending application (kavPorAplicarRep);
// and the balances and movement of the receivable movement summary.
#include "platform/db/database.h"
#include "platform/reports/rowset.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace tv::receivables_reports {

/// Writes under `runId` the overdue charges of the clients from `first` to
/// `last` at the cut-off day: the documents of the receivable reports
/// (ReceivableDocuments) of currency `moneda` of TIPO 'C' with SALDO above 0,
/// dated up to the day (23:59:00) and due (VENCE, FECHA when it has none)
/// before it. Each line: REF = the whole days from the due date to the day,
/// CARGO = VALOR, ABONO = VALOR - SALDO (what was applied), SALDO; one
/// WRKPORAPLICARENC row (CODIGO, NOMBRE) per client with a line. One
/// transaction.
void kavGetMorosos(const db::Database &db, const QString &first, const QString &last, const QDate &cutoff,
                   const QString &runId, const QString &moneda);

/// Writes under `runId` the statement of each client from `first` to `last`
/// for the days `from` to `to` in currency `moneda`: an opening line (IDTABLA
/// 0, REF "SALDO ANTERIOR", SALDO_I = SALDO = the charges less the credits
/// dated before `from`), then each document of the days by date (IDTABLA 1, 2,
/// ...: its VALOR as CARGO or ABONO, the running SALDO, REF its description).
/// The client's last line carries SALDO_F (the closing balance), the others 0.
/// A client without an opening balance nor documents of the days gets no
/// line. One transaction.
void kavEstadoCuenta(const db::Database &db, const QDate &from, const QDate &to, const QString &first,
                     const QString &last, const QString &runId, const QString &moneda);

/// Writes under `runId` the credits (TIPO 'A') of currency `moneda` with
/// SALDO above 0 of the clients from `first` to `last`: `kind` 1 those whose
/// type's TIPO2 is 'R' (receipts), 2 the others (credit notes), 3 both. Each
/// line: IDTABLA by date within the client, TRANSACCION, NUMERO, FECHA_E,
/// FECHA_V, SALDO; one WRKPORAPLICARENC row per client with a line (CODIGO,
/// NOMBRE, VENDEDOR, SALDO the sum). One transaction.
void kavPorAplicarRep(const db::Database &db, const QString &first, const QString &last, const QString &runId,
                      const QString &moneda, int kind);

/// The work tables of the three reports, in the order their close empties them.
QStringList StatementWorkTables();

/// The overdue data of a run (command EDOCTA_ENC): clients by name, each
/// with its lines by REF as a number (empty as 0), largest first.
reports::Shape OverdueShape(const QString &runId);
/// The statement data of a run: every client from `first` to `last` by code,
/// each with the run's lines by IDTABLA.
reports::Shape StatementShape(const QString &first, const QString &last, const QString &runId);
/// The pending-credits data of a run: the run's clients by code, each with
/// its lines by IDTABLA.
reports::Shape PendingCreditsShape(const QString &runId);

/// The balance of currency `moneda` (charges less credits) of the documents
/// dated before `moment`, or up to it with `inclusive`.
Money ReceivableBalance(const db::Database &db, const QString &moneda, const QDateTime &moment, bool inclusive);
/// The movement summary (command EDOCTARES_ENC): the two directions "C"
/// then "A", each with one row per transaction type with documents of the
/// days `from` to `to` (CXC_TRANSACCION, DESCRIPCION, TIPO, VALOR the signed
/// sum, CANTIDAD the count), by type code.
reports::Shape MovementSummaryShape(const QDate &from, const QDate &to, const QString &moneda);

}  // namespace tv::receivables_reports
