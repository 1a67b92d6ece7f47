#pragma once
// The work rows of the aging report and of the documents-with-balance
// checklist (WRKANTIKENC one row per client, WRKANTIKDET one per document),
// and the shapes their layouts read back: kavAntiguedad, kavCCDocumentos.
#include "platform/db/database.h"
#include "platform/reports/rowset.h"

#include <QDate>
#include <QString>

namespace tv::receivables_reports {

/// The criteria of kavAntiguedad, as the aging window sends them.
struct AgingCriteria {
    QDate fecha;                                                      ///< @FECHA: the day the balances are aged at
    QString clienteInicial;                                           ///< @CLIENTE_INICIAL: a code, or a name's initial
    QString clienteFinal;                                             ///< @CLIENTE_FINAL
    QString moneda;                                                   ///< @MONEDA: the currency code
    int reporte = 3;                                                  ///< @REPORTE: 1 charges, 2 credits, 3 both
    bool juridico = false;                                            ///< @JURIDICO: only clients in legal collection
    QString opSelect = QStringLiteral("C");                           ///< @OPSELECT: "C" code range, "N" name initials
    bool d0 = true, d30 = true, d60 = true, d90 = true, d120 = true;  ///< @D0 … @D120
};

/// Writes under `runId` the open documents of the criteria: the documents of
/// the receivable reports (ReceivableDocuments) of the currency dated up to
/// the day (23:59:00) whose SALDO is above 0 - charges when `reporte` has 1,
/// credits (with their balance negative) when it has 2 - of the clients of
/// the code range or whose name begins with a letter of the initials' range
/// (letter case ignored), only clients in legal collection (JURIDICO 'S') with
/// `juridico`. Each document's days: DIAS_EMITIDA = day - FECHA, DIAS_VENCIDA
/// = day - VENCE (FECHA when it has none), in whole days; its balance goes to
/// TCORRIENTE (DIAS_VENCIDA up to 0), T30 (1 to 30), T60 (31 to 60), T90 (61
/// to 90) or T120 (over 90); a document whose bucket is not wanted is left
/// out. POSTFE = POSTFE_VAL (null 0), DIAS = the client's credit days. One
/// WRKANTIKENC row per client with a document. One transaction.
void kavAntiguedad(const db::Database &db, const AgingCriteria &criteria, const QString &runId);
/// The statement kavAntiguedad writes the documents with (its values bound
/// to :r, :f1, :f2, :hasta, :m, :a and :b, the range as AgingRange gives it),
/// for measuring it on its own. A range holding most clients reads the
/// documents in one scan, not client by client through an index.
QString AgingStatement(const db::Database &db, const AgingCriteria &criteria);
/// The first and last value of the criteria's client range as the statement
/// compares them (a name's initial in capitals).
std::pair<QString, QString> AgingRange(const AgingCriteria &criteria);

/// Writes under `runId` every document of the receivable reports of currency
/// `moneda` whose SALDO is above 0, of the clients from `first` to `last`
/// (CLIENTE, TRANSACCION, NUMERO, FECHA, FVENCIMIENTO = VENCE, SALDO), and one
/// WRKANTIKENC row per client with such a document. One transaction.
void kavCCDocumentos(const db::Database &db, const QString &moneda, const QString &first, const QString &last,
                     const QString &runId);

/// The aging data of a run (command Ant01a): clients by name (CLIENTE,
/// NOMBRE, DIAS, LIMITE, JURIDICO "EN JURIDICO" or empty), each with its
/// documents (Ant01b: every work column and the type's DESCRIPCION) by due
/// date. Clients missing from CLIENTES and documents of a type missing from
/// CXC_TRANSACCIONES are not shown.
reports::Shape AgingShape(const QString &runId);

/// The general receivables report's data (command Ant01a): the agency's aging
/// views `headerView` (clients) and `detailView` (documents), of client
/// `client` only when it is not empty.
reports::Shape GeneralAgingShape(const QString &headerView, const QString &detailView, const QString &client);

/// The checklist data of a run (command CC_ENC): clients by name (CLIENTE,
/// NOMBRE), each with its documents (CC_DET: CLIENTE, TRANSACCION = the code,
/// two blanks and the type's description, NUMERO, FECHA, FVENCIMIENTO, SALDO)
/// by that text, then number.
reports::Shape DocumentsShape(const QString &runId);

/// The work tables of both reports, in the order their close empties them.
QStringList AgingWorkTables();

}  // namespace tv::receivables_reports
