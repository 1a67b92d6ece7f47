#pragma once
// Balance, count and document repairs in bulk, without windows: the stock
// table from a count document, the count table of a year, the opening
// balances of agency 01 from the year-end table, the dated balances, the
// receipt lines of paid-off credit documents and the commission marks of
// loss-making sales. Each runs in one transaction: when a statement fails it
// throws db::DbError and nothing has changed.
#include "closing/maintenance/actuclie.h"
#include "platform/db/database.h"

#include <QDate>

namespace tv::closing {

/// The receipt number of the lines that ReceiptLinesForPaidDocuments adds.
inline constexpr int kPaidDocumentReceipt = 998899;

/// Rebuilds the stock table `stockTable` from count `numero` of the count
/// document table `countTable`: one row per count row, its counted CANTIDAD
/// as SALDOANTERIOR and SALDO, CANTIDAD x the article's PRECOSTO (0 when the
/// article is missing) as SALDOANTERIORQ and SALDOQ, every movement column 0.
/// Returns false, having changed nothing, when the count has no rows. The
/// stock table is held (db::lockForNumbering) until the rebuild ends.
bool StockFromCount(const db::Database &db, const QString &countTable, const QString &stockTable, int numero);

/// The years whose count table can be refreshed: 2000 to 2020.
bool CountYearAccepted(qint64 year);
/// Refreshes the count table "Con" + `countPrefix` + `year`: each article's
/// nSaldo becomes the SALDO of its row in `stockTable` (0 when none) and its
/// PRECOSTO the article's (0 when none); then Diferencia = Conteo - nSaldo on
/// every row. The bar runs over the rows to one short of its maximum.
void RefreshCountTable(const db::Database &db, const QString &countPrefix, const QString &stockTable, int year,
                       const ToolDisplay &display = {});

/// Agency 01's stock table EART01 takes the year-end balances of FINDIC as its
/// opening balances (SALDOANTERIOR, SALDOANTERIORQ); codes without a stock
/// row change nothing. DbError when EART01 does not exist.
void OpeningBalancesFromYearEnd(const db::Database &db);

/// Rewrites the dated balances `datedTable` (CODIGO, FECHA, SALDO) as the
/// balance of each article at `date`: the quantities in (TIPOTRAN "C") minus
/// those out of the lines of `movLineTable` dated up to that day, one row per
/// article that has such lines. The label counts the articles. The table is
/// held until the rewrite ends.
void DatedBalances(const db::Database &db, const QString &movLineTable, const QString &datedTable, const QDate &date,
                   const ToolDisplay &display = {});

/// Adds to `receiptLineTable` a line numbered kPaidDocumentReceipt (FACTURA =
/// the document's NUMERO, ABONO = its VALOR) for each goods-out document of
/// `movHeaderTable` that is not cash (CONTCRED other than 1) and owes 1 or
/// less. Each run adds them again. Returns the number of lines added.
int ReceiptLinesForPaidDocuments(const db::Database &db, const QString &movHeaderTable, const QString &receiptLineTable,
                                 const ToolDisplay &display = {});

/// Sets CORTE_SUPERVISOR 9999 on the MOV01A document of every line of Mov01b
/// of transaction 002 or 003 sold under a 5 % margin (TOTAL > 0, COSTO > 0,
/// TOTAL - COSTO < 0.05 x TOTAL). Returns the number of lines found. DbError
/// when either table does not exist.
int MarkLossMakingSales(const db::Database &db, const ToolDisplay &display = {});

}  // namespace tv::closing
