#pragma once
// What the search dialog reads and writes, without widgets: the statement of
// every query family, the two procedures it calls, the external chart of
// accounts, and the two kinds that change data.
#include "platform/db/database.h"
#include "search/searchkinds.h"

#include <QList>
#include <QStringList>
#include <QVariant>

namespace tv::search {

/// A static, read-only result: its column names (as the kind names them)
/// and every row, with a known row count.
struct ResultSet {
    QStringList columns;
    QList<QVariantList> rows;

    int rowCount() const { return int(rows.size()); }
    /// Column index by name without regard to letter case; -1 when absent.
    int column(const QString &name) const;
    /// The value of `row` in column `name` (null when either is absent).
    QVariant value(int row, const QString &name) const;
};

/// What a search needs besides the kind.
struct SearchInputs {
    QString criterion;     // exactly as typed
    QString clientCode;    // kinds 14, 62, 63
    QString currency;      // kind 63: ReceivableTxCurrency
    QString tag;           // kind 82: the dialog's tag (a currency)
    QString ledgerFolder;  // kinds 80, 83: the external accounting folder
};

/// Runs the kind's search. Throws db::DbError (database) or dbf::Error
/// (external tables); a kind without a search gives an empty result.
ResultSet RunSearch(const db::Database &db, const SearchKind &kind, const SearchInputs &in);

/// KavGetDeudaClie: the client's charges with an open balance (of one
/// currency when `currency` is not empty), oldest first. Columns:
/// CXC_TRANSACCION, DESCRIPCION, MONEDA, NUMERO, FECHA, VALOR, ABONO, SALDO,
/// PROVISION (the part promised by post-dated cheques).
ResultSet KavGetDeudaClie(const db::Database &db, const QString &client, const QString &currency = {});

/// kavConCheques: the cheques the client paid with, one row per cheque line of
/// the client's payments. Columns: BANCO, CHEQUE, VALOR, DESCRIPCION,
/// CXC_TRANSACCION, FECHA, NUMERO, MONEDA, MOV_ID.
ResultSet kavConCheques(const db::Database &db, const QString &client);

/// The distinct accounts of the external chart (table co01 in `folder`, read
/// only) whose name or code contains the criterion, in the table's order.
/// Throws dbf::Error when the folder has no readable co01.
ResultSet LedgerAccounts(const QString &folder, const QString &criterion);

/// Outcome of adding a child article to a parent.
enum class ParentChildResult { Added, Refused };

/// Kind 11: adds `child` under `parent` (the sale-price row 'VG', then the
/// cost row 'CG') in one transaction, unless the child is the parent itself,
/// already a child of some parent, or a parent.
ParentChildResult AddParentChild(const db::Database &db, const QString &parent, const QString &child);

/// Kind 39: marks the article active again; only ACTIVO changes.
void ReactivateArticle(const db::Database &db, const QString &code);

}  // namespace tv::search
