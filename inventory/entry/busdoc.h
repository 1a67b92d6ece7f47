#pragma once
// The documents the document picker lists: the rows of the agency's document
// list view for one transaction type, with the partner's NIT and name (those
// typed on the document for an occasional partner "**").
#include "platform/db/database.h"
#include "platform/db/money.h"

#include <QDate>
#include <QList>
#include <QString>

namespace tv::inventory {

/// Who asked: the goods-out window or the goods-in window.
enum class PickerCaller { None, GoodsOut, GoodsIn };

/// The request as a caller writes it into DocumentPickerRequest: one character
/// for the caller ("1" goods out, "2" goods in), then the transaction code.
struct PickerRequest {
    PickerCaller caller = PickerCaller::None;
    QString code;
};
/// Reads a request; the code is the rest of the text, trimmed (codes have up
/// to five characters). Any other first character gives PickerCaller::None.
PickerRequest ParsePickerRequest(const QString &text);
/// The request text for `caller` and `code`.
QString PickerRequestText(PickerCaller caller, const QString &code);
/// The caller's window name ("frmAbo", "frmCar"); empty for None.
QString PickerCallerWindow(PickerCaller caller);

/// One listed document.
struct PickedDocument {
    qlonglong numero = 0;
    QDate fecha;
    QString nit;
    QString nombre;  ///< client's (goods out) or supplier's (goods in) name
    QString vendedor;
    Money valor;
};

/// The documents of the request's type, in the order the server returns them;
/// empty for a request of no known caller.
QList<PickedDocument> PickerDocuments(const db::Database &db, const PickerRequest &request);

}  // namespace tv::inventory
