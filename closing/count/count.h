#pragma once
// Physical count documents (INVENTARIOS) and their adjustment.
//
// A document is the set of count lines of one agency with one number; numbers
// are unique over all agencies. Adjusting a document posts each line's
// difference as a movement line of the agency's adjustment types and marks
// the line, after which the document is only consulted.
#include "platform/db/database.h"
#include "platform/db/money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace tv::closing {

/// One line as the count window lists it.
struct CountLine {
    QString codigo;
    QString descripcion;
    Money cantidad;
    Money saldo;
    Money diferencia;
    QDate fecha;
    qlonglong numero = 0;
    Money costo;
    qlonglong id = 0;
};

/// What opening a number finds of an agency's document.
struct CountDocumentState {
    bool exists = false;
    bool adjusted = false;  // some line has AJUSTADO = 1
    QDate fecha;            // the first line's count date
};

CountDocumentState FindCountDocument(const db::Database &db, const QString &agency, qlonglong number);
/// The highest document number of the whole table plus one (1 when empty).
qlonglong NextCountNumber(const db::Database &db);
/// The document's lines whose article exists, in entry order.
QList<CountLine> CountLines(const db::Database &db, const QString &agency, qlonglong number);

/// An article as the line dialog shows it.
struct CountArticle {
    QString descripcion;
    Money precosto;
};
std::optional<CountArticle> FindCountArticle(const db::Database &db, const QString &code);
/// The live balance of the article in `balanceTable`; nothing without a row.
std::optional<Money> CountBookBalance(const db::Database &db, const QString &balanceTable, const QString &code);

/// A new line of the document. For the first line of a new document
/// (`newDocument`) the number is checked again inside the transaction and,
/// when another document took it meanwhile, the next free one is used.
/// Returns the number stored, or 0 with nothing stored when the document was
/// adjusted meanwhile at another workstation. Throws db::DbError.
qlonglong InsertCountLine(const db::Database &db, const QString &agency, qlonglong number, bool newDocument,
                          const QDate &fecha, const QString &code, Money cantidad, Money saldo, Money costo);
/// Only the counted quantity of a line changes. False, with nothing changed,
/// when its document was adjusted meanwhile (or the line is gone).
bool UpdateCountQuantity(const db::Database &db, qlonglong id, Money cantidad);
/// False, with nothing deleted, when the line's document was adjusted meanwhile.
bool DeleteCountLine(const db::Database &db, qlonglong id);

/// Result of an adjustment.
enum class AdjustResult {
    Adjusted,         // posted and marked (also when nothing had a difference)
    MissingCode,      // a direction with lines has no transaction code: nothing written
    AlreadyAdjusted,  // adjusted meanwhile at another workstation: nothing written
};

/// Posts the document's shortages (agency's sAjuste, "A") then its surpluses
/// (eAjuste, "C"), one number per direction with lines, in one transaction
/// on the main connection; marks the lines carried. Each movement line
/// carries the count's unit cost as PRECIO and the quantity at that cost as
/// COSTO. A difference, value or sum beyond what the movement columns hold
/// throws db::DbError with nothing written. `linesMarked` receives how many
/// count lines were marked. The lines are dated today in the workstation's
/// agency: a month that agency has closed since (as its row holds it) takes
/// none, db::DbError core::MonthClosedMessage.
AdjustResult AdjustCountDocument(const QString &agency, qlonglong number, int *linesMarked = nullptr);

}  // namespace tv::closing
