#pragma once
// Document lines without windows: the article a line dialog looks up, its
// balance in the agency, the price proposed by the document's type, the
// line's amounts, and the line's insert, update and deletion.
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

/// How a new document, its header not stored yet, comes by its number.
enum class Numbering {
    /// The type's counter proposed it: the document takes the counter's next
    /// number (it may differ from the one shown) with its first line, or with
    /// its header when it has none.
    Counter,
    /// Typed by the clerk, or an order number taken when it was proposed: the
    /// document keeps it; its header's save raises the type's counter.
    Typed,
    /// Already taken: lines are stored under it (the document's first line
    /// took it, or a document left unsaved with lines was opened again).
    Taken,
};

/// True when a header or a line of the agency is stored under number `numero`
/// of `transaccion`.
bool DocumentNumberStored(const db::Database &db, const QString &transaccion, qlonglong numero);
/// True when number `numero` of `transaccion` is in use in the agency: it is
/// stored (DocumentNumberStored), or another live workstation holds it as the
/// document it is entering (core::HoldDocument). No counter gives such a
/// number.
bool DocumentNumberInUse(const db::Database &db, const QString &transaccion, qlonglong numero);
/// The agency's document (`transaccion`, `numero`) held by this workstation
/// (core::HoldDocument on the agency's header table): DbError
/// core::DocumentHeldMessage when another live workstation holds it.
void HoldAgencyDocument(const db::Database &db, const QString &transaccion, qlonglong numero);
/// HoldAgencyDocument, false instead of the refusal when another live
/// workstation holds the document.
bool TryHoldAgencyDocument(const db::Database &db, const QString &transaccion, qlonglong numero);
/// This workstation's hold of the agency's document let go.
void ReleaseAgencyDocument(const db::Database &db, const QString &transaccion, qlonglong numero);

/// Inside the caller's transaction, for a posting that stores its rows under
/// `numero` now and keeps no hold (an invoice, a count adjustment): true when
/// no other live workstation holds it. It is held and let go again in the
/// same transaction, so that a workstation opening that number meanwhile
/// waits for the posting to end and then finds its rows.
bool ClaimForPosting(const db::Database &db, const QString &transaccion, qlonglong numero);

/// Inside the caller's transaction: the next number of the type's counter
/// that is not in use (DocumentNumberInUse) and that ClaimForPosting claims,
/// the counter raised past it in one atomic statement per number
/// (core::TakeCorrelative); 0 when the type has no counter row.
qlonglong TakeFreeNumber(const db::Database &db, const QString &transaccion);

/// Inside the caller's transaction: the number a document's rows are stored
/// under, held by this workstation (HoldAgencyDocument) in that transaction.
/// Counter numbering takes the type's counter in one atomic statement
/// (core::TakeCorrelative), passing over numbers in use
/// (DocumentNumberInUse), so two workstations never store rows under one
/// number; a type without a counter row keeps `number`. Typed and Taken
/// numbering keep `number`. Throws DbError core::DocumentHeldMessage when
/// another live workstation holds that number.
qlonglong TakeDocumentNumber(const db::Database &db, const QString &transaccion, qlonglong number, Numbering how);

/// Writes a new line; FECHA is the time of entry.
void InsertMovementLine(const db::Database &db, const MovementLine &line);
/// Rewrites the amounts of every line of the document with `code`.
void UpdateMovementLines(const db::Database &db, const QString &transaccion, qlonglong numero, const QString &code,
                         Money q, Money p, Money r, const LineAmounts &a);
/// Deletes every line of the document with `code`.
void DeleteMovementLines(const db::Database &db, const QString &transaccion, qlonglong numero, const QString &code);
/// Runs `change` (an insert, update or deletion of a document's lines) in one
/// transaction, held against the agency's monthly close: a document dated
/// `fecha`, before the agency's open month as its row holds it, has its lines
/// left as they are (db::DbError core::MonthClosedMessage).
void ChangeDocumentLines(const db::Database &db, const QDate &fecha, const std::function<void()> &change);

}  // namespace tv::inventory
