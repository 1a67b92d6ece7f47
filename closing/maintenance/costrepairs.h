#pragma once
// Cost repairs in bulk, without windows: the articles' costs from the costable
// entry lines of every agency, the costs of the open month's goods-out lines
// and of the lines issued at cost, and the list of entry price changes. Each
// throws db::DbError when a statement fails. The article costs and the review
// run in one transaction, which then changes nothing; the two line repairs
// in slices, which leave each document repaired or as it was.
#include "closing/maintenance/actuclie.h"
#include "core/workcontext.h"
#include "platform/db/database.h"
#include "platform/db/money.h"

namespace tv::closing {

/// The label's text while a tool walks its rows: "ACTUALIZANDO REGISTRO 3 DE 10".
QString UpdatingRecordText(int done, int total);

/// Every article's PRECOSTO becomes PRECOSDOL x `cashRate`; then each article
/// with entry lines since 25-12-2004 of the transaction codes in COSTEABLES,
/// in any agency's line table (Agencias.tMov01b), gets as PRECOSTO the mean
/// price of those lines weighted by quantity and PRECOSDOL = PRECOSTO /
/// `cashRate`. An article whose lines sum to an amount of 0, or to a
/// quantity of 0, keeps the first cost. The sums live in WART05 under a
/// reserved stamp (by `user`) and are deleted at the end. A cash rate of 0 is
/// refused before anything is written.
void RecomputeArticleCosts(const db::Database &db, Money cashRate, const QString &user,
                           const ToolDisplay &display = {});

/// The goods-out lines (TIPOTRAN "A") of the agency's open month (by the
/// month rule) whose article exists, and every other line of the open month
/// with the MOVID and CODIGO of one of them whatever its direction, get
/// COSTO = CANTIDAD x the article's PRECOSTO (0 when empty); a line of
/// another month keeps its cost. The documents are written a slice at a
/// time (closing/maintenance/slicedrun.h), each slice a transaction of its
/// own: the lines of a document that a workstation has open are left as they
/// are and the document listed in `left`. `count` is the number of lines
/// written; the bar and the label count the documents done (those with a
/// goods-out line of the month). Throws DbError, after the slices already
/// written.
RepairOutcome CostGoodsOutLines(const db::Database &db, const core::WorkContext &c, const ToolDisplay &display = {});

/// The open month's lines of the goods-out types priced at cost
/// (TRANSACCIONES.TIPO 1, PRECIO 0) whose article exists, and every other
/// line of the open month with the MOVID and CODIGO of one of them, get
/// COSTO, VALOR and TOTAL = CANTIDAD x the article's PRECOSTO, IVA 0 and
/// PRECIO = that cost, as CostGoodsOutLines writes its lines (in slices,
/// passing over the documents open elsewhere, a line of another month left
/// as it is). `count` is the number of lines written.
RepairOutcome RepriceLinesIssuedAtCost(const db::Database &db, const core::WorkContext &c,
                                       const ToolDisplay &display = {});

/// Rewrites CLAVOS: for each article, its entry lines (TIPOTRAN "C") since
/// 26-12-2004 in date order, one row per run of equal prices taken from the
/// run's first line, when the price changed at least once, holding CLAVOS
/// until the end. Returns the number of rows written.
int ReviewCostChanges(const db::Database &db, const QString &movLineTable, const ToolDisplay &display = {});

}  // namespace tv::closing
