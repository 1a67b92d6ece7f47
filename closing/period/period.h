#pragma once
// The agency's stock table and its month, without windows: the routines that
// add a movement into an article's stock row, the open period of the agency
// row, the monthly close, the reopening of a closed month and the movement
// update. Later subsystems (counts, maintenance tools, inventory reports)
// build on these.
//
// Tables (named by the agency's Agencias row, through the work context):
//   stock table    AgencyStockTable         one row per article: CODIGO, PEDIDO,
//                  RESERVADO, DISPONIBLE, SALDOANTERIOR(Q), ENTRADAS(Q),
//                  SALIDAS(Q), SALDO(Q). Q is the value at cost in local
//                  currency; after a close SALDO = SALDOANTERIOR + ENTRADAS -
//                  SALIDAS and likewise for the values.
//   closing archive AgencyCloseArchiveTable the stock rows of every closed
//                  month under its key MESCON and the close's PRIORIDAD (1 for
//                  the first close, one more for each later one).
//   movement lines AgencyMovLineTable, headers AgencyMovHeaderTable: read only.
//   dated balances AgencyDatedBalanceTable  CODIGO, FECHA, SALDO (quantities).
// The open period is the agency row's Mes, Ano and MesCon (the month without a
// leading zero followed by the year: "12020", "122020").
//
// The lines of a month: a line belongs to the month of its MESCON; when that
// is blank, to its header's MESCON (same TRANSACCION and NUMERO); when that
// too is blank or there is no header, to the month of its FECHA. Lines of
// transfers between warehouses (SYSDATA.TRASLADOS_SALIDA and
// TRASLADOS_ENTRADA) carry no price or cost: both sides are valued at
// CANTIDAD x the article's PRECOSTO as it stood before the close.
//
// The close, the reopening and the update each run in one transaction: when
// a statement fails they throw db::DbError and nothing has changed.
#include "core/workcontext.h"
#include "platform/db/database.h"
#include "platform/db/money.h"

#include <functional>

namespace tv::closing {

/// The agency's tables a close, a reopening or an update works on, taken from
/// the work context and checked as plain identifiers (DbError when one is
/// missing or not plain).
struct PeriodTables {
    QString stock;
    QString archive;
    QString lines;
    QString headers;
    QString datedBalances;
    static PeriodTables of(const core::WorkContext &c);
};

/// Adds one movement into the article's stock rows: mode "E" adds to ENTRADAS
/// and ENTRADASQ, any other mode to SALIDAS and SALIDASQ. An article without a
/// row gets one with 0 in every other column. SALDO and SALDOQ are left to
/// the caller.
void AddStockMovement(const db::Database &db, const QString &stockTable, const QString &mode, const QString &codigo,
                      Money cantidad, Money valor);
/// The same on quantities alone: "E" adds to ENTRADAS, "S" to SALIDAS, "SA"
/// replaces SALDOANTERIOR; any other mode does nothing.
void AddStockQuantity(const db::Database &db, const QString &stockTable, const QString &mode, const QString &codigo,
                      Money cantidad);

/// The agency row's open period as stored.
struct OpenPeriod {
    int mes = 0;
    int ano = 0;
    QString mesCon;  ///< trimmed
};
/// Reads Mes, Ano and MesCon of agency `numero` (DbError when it has no row).
OpenPeriod ReadOpenPeriod(const db::Database &db, const QString &numero);
/// Reads the agency's open period back into `c` (OpenPeriodKey, Text,
/// FirstDay, LastDay; never OpenPeriodMonth or OpenPeriodYear) and shows its
/// text in the main menu's period label.
void RefreshOpenPeriod(core::WorkContext &c, const db::Database &db);

/// The month rule for a movement line (alias `line`, L by default) that
/// carries no MESCON of its own: it belongs to the month when its header (in
/// `headers`, same TRANSACCION and NUMERO) carries the month's key, or, when
/// it has no header with a key, when its FECHA lies in the month. A line with
/// a key of its own belongs when `L.MESCON = :k1`. Bound by BindMonthRule;
/// every placeholder ends in `suffix`, so that one statement can apply the
/// rule to two lines.
QString UnkeyedMonthLine(const QString &headers, const QString &line = QStringLiteral("L"), const QString &suffix = {});
/// The whole month rule for the line `line`: its own key, or the rule above.
QString MonthLine(const QString &headers, const QString &line = QStringLiteral("L"), const QString &suffix = {});
/// Binds :k1, :k2, :d1 and :d2 of the month rule for `p`, each followed by
/// `suffix`.
void BindMonthRule(db::Query &q, const OpenPeriod &p, const QString &suffix = {});

/// The phases of a close or an update, in the order they run, and the
/// progress within one: `done` of `total` steps (0 at the phase's start).
enum class Phase { Initialising, Entries, Exits, Costs, Finishing, Movements, Balances };
using Progress = std::function<void(Phase phase, int done, int total)>;

/// Rebuilds the open month's columns of the stock table (`key` is its MESCON,
/// `mes`/`ano` the month of the dated lines without one): movement columns
/// and balances to 0, the month's entries (PRECIO x CANTIDAD) and exits
/// (COSTO, 1 when empty), the articles' average costs in ARTICULOS where
/// SALDOANTERIOR + ENTRADAS > 0 (PRECOSTO, and PRECOSDOL = PRECOSTO /
/// `cashRate`), then SALDO and SALDOQ. Exits are posted before the costs are
/// set (the average does not read them), so a transfer line out is valued at
/// the cost the month started with. Runs on the caller's transaction, holding
/// the movement lines (db::lockForNumbering) so that no line is posted while
/// they are summed.
void RebuildMonthBalances(const db::Database &db, const PeriodTables &t, const OpenPeriod &period, Money cashRate,
                          const Progress &progress = {});

/// What a close did.
struct CloseResult {
    QString closedKey;  ///< MESCON of the closed month
    int prioridad = 0;  ///< its number in the archive
    OpenPeriod opened;  ///< the period now open
};
/// The monthly close of the agency in `c`: refused first when the agency's
/// cash rate is 0 ("LA TASA DE CAMBIO DE LA AGENCIA ES CERO"); then, in one
/// transaction holding the agency row, reads the open period from it. When
/// that is no longer the OpenPeriodKey of `c` (another workstation closed or
/// reopened a month meanwhile) nothing is closed: RefreshOpenPeriod, and
/// DbError "EL MES CONTABLE CAMBIO EN OTRA ESTACION". Otherwise
/// RebuildMonthBalances, copies the stock rows into the archive under the
/// month's key and the next PRIORIDAD, carries the balances over as the next
/// month's opening balances and advances the period (12 goes to 1 of the
/// next year). After the commit RefreshOpenPeriod updates `c` and the menu.
CloseResult CloseMonth(const db::Database &db, core::WorkContext &c, const Progress &progress = {});

/// The archive key of a typed month and year: both trimmed, joined ("5",
/// "2020" give "52020").
QString ClosedMonthKey(const QString &mes, const QString &ano);
/// The number of archive rows of the typed month: 0 when it was never closed,
/// or when the typed texts are not a month 1 to 12 without a leading zero and
/// a year (so "05" finds nothing, and "52" with "020" does not pass for 5/2020).
int ClosedMonthRows(const db::Database &db, const PeriodTables &t, const QString &mes, const QString &ano);
/// Reopens the typed month in one transaction: the stock table becomes the
/// month's archived rows (as the close left them before the carry-over), that
/// month's set and every later one (PRIORIDAD at least its own) leave the
/// archive, and the agency row's period becomes that month. Then
/// RefreshOpenPeriod. DbError "No existe mes cerrado" when the month is not
/// (or no longer) archived.
void ReopenMonth(const db::Database &db, core::WorkContext &c, const QString &mes, const QString &ano);

/// The movement update, quantities only, in one transaction holding the
/// agency row and the movement lines as the close does: movement and
/// balance columns to 0; the lines dated after the latest FECHA of the dated
/// balances added as entries (TIPOTRAN "C") or exits (any other); each dated
/// balance's SALDO as its article's SALDOANTERIOR (a missing stock row is
/// created); SALDO = SALDOANTERIOR + ENTRADAS - SALIDAS. Without dated
/// balances no line counts.
void UpdateMovements(const db::Database &db, const core::WorkContext &c, const Progress &progress = {});

}  // namespace tv::closing
