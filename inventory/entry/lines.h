#pragma once
// Document lines without windows: the article a line dialog looks up, its
// balance in the agency, the price proposed by the document's type, the
// line's amounts, and the line's insert, update and deletion. The number
// they are stored under: documentnumber.h.
#include "inventory/entry/documentnumber.h"
#include "inventory/entry/movements.h"
#include "platform/db/database.h"
#include "platform/db/money.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

namespace tv::inventory {

/// The article as the line dialog reads it (active articles only).
struct LineArticle {
    QString codigo;
    QString descripcion;
    Money precosto;
    Money prevendol;
};

/// The active article `code` (ACTIVO 0 is inactive, null counts as active).
std::optional<LineArticle> FindLineArticle(const db::Database &db, const QString &code);
/// The article's balance in the agency's balance view; nothing without a row.
std::optional<Money> AgencyBalance(const db::Database &db, const QString &code);

/// Every article's code and description, ordered by description (inactive
/// articles too), for the article picker.
QList<std::pair<QString, QString>> ArticleDescriptions(const db::Database &db);

/// What the price proposal depends on.
struct PriceRules {
    bool dollarDocument = false;   ///< TransTypeSpecial "D"
    bool salePriced = false;       ///< TransTypePriceKind 1
    bool exportAtCost = false;     ///< ClientExportFlag "C"
    bool creditScale = false;      ///< the scale box holds exactly "2"
    bool taxModeIncluded = false;  ///< TaxMode 1 ("IVA INCLUIDO")
    Money cashRate;
    Money creditRate;
    Money taxFactor;
};
/// The unit price proposed for `a` under `rules`.
Money ProposePrice(const LineArticle &a, const PriceRules &rules);

/// The computed amounts of a line.
struct LineAmounts {
    Money descuento;
    Money valor;
    Money iva;
    Money total;
    Money costo;
};
/// Quantity `q`, price `p`, discount percent `r`. A sale-priced line of a
/// document that is not in dollars includes tax (TOTAL = VALOR / factor);
/// otherwise TOTAL = VALOR and IVA 0. The cost is q × unit cost (divided by
/// the cash rate for a dollar document); goods-in lines cost 0.
LineAmounts ComputeLine(Money q, Money p, Money r, bool taxIncluded, Money taxFactor, bool goodsIn, Money unitCost,
                        bool dollarCost, Money cashRate);

/// A line without its article's code is never written.
inline constexpr const char *NoArticleMessage = "Ingrese un codigo valido, no se grabo la linea";
/// Writes a new line; FECHA is the time of entry. A line without a code
/// (a free line has "**") is refused: db::DbError NoArticleMessage, nothing
/// written.
void InsertMovementLine(const db::Database &db, const MovementLine &line);
/// Rewrites the amounts of every line of the document with `code` (none:
/// db::DbError NoArticleMessage).
void UpdateMovementLines(const db::Database &db, const QString &transaccion, qlonglong numero, const QString &code,
                         Money q, Money p, Money r, const LineAmounts &a);
/// Deletes every line of the document with `code`.
void DeleteMovementLines(const db::Database &db, const QString &transaccion, qlonglong numero, const QString &code);
/// Runs `change` (an insert, update or deletion of a document's lines) in one
/// transaction, held against the agency's monthly close: a document dated
/// `fecha`, before the agency's open month as its row holds it, has its lines
/// left as they are (db::DbError core::MonthClosedMessage).
void ChangeDocumentLines(const db::Database &db, const QDate &fecha, const std::function<void()> &change);

/// Inside the caller's transaction: the stored header of document
/// (`transaccion`, `numero`) takes the amounts its save stores for its lines
/// as they stand now (VALOR, DESCUENTO and COSTO summed; IVA and TOTAL by
/// ApplyLineSums for goods out, by GoodsInTax for goods in). Nothing else of
/// the header changes; a document without a header is left alone.
void HeaderFollowsLines(const db::Database &db, const QString &transaccion, qlonglong numero, bool goodsIn);

/// One change to the lines of the document a window has open (a new line, a
/// changed one, a deletion) in one transaction: the month held as
/// ChangeDocumentLines holds it, the number to write under from
/// NumberForWrite on `n` (adopt `n` only once this returned), `change` run
/// with it, and, when the document's header is stored, the header's amounts
/// following its lines (HeaderFollowsLines). Returns the number written
/// under; DocumentTaken, with nothing written, when the window's hold broke.
qlonglong WriteDocumentLines(const db::Database &db, const QDate &fecha, const QString &transaccion,
                             OpenDocumentNumber &n, bool goodsIn, const std::function<void(qlonglong numero)> &change);

}  // namespace tv::inventory
