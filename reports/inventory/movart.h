#pragma once
// The stock card of one article: its movement lines of the agency between two
// days (date, transaction name, document number, quantity in or out), the
// balance before the first day and the balance at the end of the last, and
// the layout drMovProd that prints them.
#include "platform/db/database.h"
#include "platform/db/money.h"
#include "platform/reports/rowset.h"
#include "reports/receivables/frame.h"

#include <QDate>

namespace tv::inventory_reports {

/// The lines of article `codigo` in `movLines` dated from `from` 00:00 to `to`
/// 23:59:00 whose transaction has a TRANSACCIONES row, by date: FECHA, NOMBRE
/// (the transaction's name), NUMERO, ENTRADAS (CANTIDAD of a "C" line, else 0)
/// and SALIDAS (CANTIDAD of an "A" line, else 0).
reports::RowSet ArticleMovementRows(const db::Database &db, const QString &movLines, const QString &codigo,
                                    const QDate &from, const QDate &to);

/// The article's balance over every line of `movLines` (transaction known or
/// not) dated before `before`: entries ("C") less exits ("A"); 0 without lines.
Money ArticleBalanceBefore(const db::Database &db, const QString &movLines, const QString &codigo,
                           const QDateTime &before);
/// The same over the lines dated up to and including `upTo`.
Money ArticleBalanceUpTo(const db::Database &db, const QString &movLines, const QString &codigo, const QDateTime &upTo);

/// The description of article `codigo`; false when ARTICULOS has no such row.
bool ArticleDescription(const db::Database &db, const QString &codigo, QString &descripcion);

reports::Layout MovProdLayout();

/// "Movimientos de Articulos": made, it disables its window; its close
/// enables it again.
class drMovProd : public receivables_reports::ReceivableReport {
    Q_OBJECT
public:
    explicit drMovProd(QWidget *opener);
};

}  // namespace tv::inventory_reports
