#pragma once
// Transfers of stock between warehouses without windows: the transfer record
// (TRASLADOS_ENC and TRASLADOS_DET, states "P" pending and "I" posted), its
// numbering, the reading procedure kavGetTraslados, the lines kept while it is
// pending, the stock check of its source warehouse and the posting into both
// warehouses' movement tables.
//
// A warehouse is an agency: its two-character number names its Agencias row,
// whose table names (checked before use) the check and the posting take.
#include "platform/db/database.h"
#include "platform/db/money.h"
#include "platform/reports/rowset.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace tv::transfers {

inline constexpr const char *Pending = "P";
inline constexpr const char *Posted = "I";
/// The filter value that takes every warehouse of a side.
inline constexpr const char *AllWarehouses = "**";

/// The refusal when a transfer is no longer pending (lines, posting, opening).
QString NotPendingText();

/// The warehouse number a list text carries: its first three characters, trimmed.
QString WarehouseOf(const QString &entryText);

/// The parameters of kavGetTraslados, as its callers name them.
struct TrasladosParams {
    char parametro = 'A';  ///< 'A' list, 'B' one header, 'D' one transfer's lines
    QDate fechaInicial;    ///< 'A': first day, taken whole
    QDate fechaFinal;      ///< 'A': last day, taken whole
    QString estado;        ///< 'A': "P" or "I"
    QString saleDe;        ///< 'A': source warehouse, "**" for every one
    QString entraA;        ///< 'A': target warehouse, "**" for every one
    qint32 numero = 0;     ///< 'B', 'D'
};

/// kavGetTraslados: the transfers and their lines, by option.
/// 'A' the transfers of the filter, by number: NUMERO, FECHA, SALEDENUM,
/// SALEDE, ENTRAANUM, ENTRAA, USUARIO, ESTADO. 'B' one transfer's header:
/// NUMERO, FECHA, SALEDENUM, SALEDE, ENTRAANUM, ENTRAA. 'D' its lines in entry
/// order: IDTABLA, CODIGO, DESCRIPCION, MEDIDA, CANTIDAD.
reports::RowSet kavGetTraslados(const db::Database &db, const TrasladosParams &p);

/// Creates a pending transfer from warehouse `saleDe` to `entraA` by `user`
/// in one transaction: its number from the series "TRA", the date the
/// server's clock. Returns the number.
qint32 CreateTransfer(const db::Database &db, const QString &saleDe, const QString &entraA, const QString &user);

/// An active article as the lines window accepts it.
struct TransferArticle {
    QString codigo;  ///< as stored
    QString descripcion;
    int negativos = 0;  ///< not 0: its stock may go below zero
};
/// The active article of `code` (letter case ignored), or nothing.
std::optional<TransferArticle> FindTransferArticle(const db::Database &db, const QString &code);
/// The article's balance in warehouse `bodega` (0 when it has no row there).
Money WarehouseBalance(const db::Database &db, const QString &bodega, const QString &code);

/// Adds a line while the transfer is pending; false (nothing written) when it
/// is not.
bool AddTransferLine(const db::Database &db, qint32 numero, const QString &codigo, Money cantidad);
/// Deletes line `idtabla` of the transfer while it is pending; false (nothing
/// deleted) when it is not.
bool DeleteTransferLine(const db::Database &db, qint32 numero, qlonglong idtabla);

/// CheckTransferStock: the lines (kavGetTraslados 'D') that lack stock in
/// warehouse `bodega`, as "CODIGO - DESCRIPCION". Each line is compared alone
/// with the whole balance; articles that allow negative stock are skipped.
QStringList CheckTransferStock(const db::Database &db, const reports::RowSet &lines, const QString &bodega);
/// The shortfall message for the lines CheckTransferStock listed.
QString ShortfallText(const QStringList &shortLines);

/// What PostTransfer did.
struct PostingResult {
    enum class Outcome { Posted, NotPending, NoLines, Shortfall };
    Outcome outcome = Outcome::Posted;
    QStringList shortLines;  ///< Shortfall: the lines that lack stock
};

/// PostTransfer: posts a pending transfer in one transaction, both warehouses
/// or neither. The transfer is first marked posted only while still pending;
/// the source warehouse is held while its stock is checked and the goods-out
/// document written there and the goods-in one in the target warehouse, both
/// numbered with the transfer number. Any refusal writes nothing; a warehouse
/// whose open month (as its row holds it) begins after today throws
/// db::DbError core::MonthClosedMessage.
PostingResult PostTransfer(const db::Database &db, qint32 numero);

}  // namespace tv::transfers
