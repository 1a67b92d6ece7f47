#pragma once
// The goods-out document without windows: what the window reads of its
// transaction type and of the client, the order numbering of "S" types, and
// the rules that leave an opened document for reading only.
#include "inventory/entry/lines.h"
#include "inventory/entry/movements.h"
#include "platform/db/database.h"

#include <QString>
#include <functional>
#include <optional>

namespace tv::inventory {

/// The transaction type as the goods-out window reads it.
struct EntryType {
    QString codigo;
    QString nombre;
    QString especial;  ///< "S" order numbering, "H" tax mode, "D" dollars; empty when null
    QString prnFacturas;
    QString prnPedidos;
};

/// The type `code`, or nothing.
std::optional<EntryType> FindEntryType(const db::Database &db, const QString &code);

/// The next order number of an "S" type: raises TRANSACCIONES.PEDIDO by one
/// and reads the raised value back in one atomic statement, so two
/// workstations never get the same number. -1 when the type has no row.
qlonglong TakeOrderNumber(const db::Database &db, const QString &code);

/// The party of a document header (client or supplier) as the window shows it.
struct DocumentParty {
    QString nombre;
    QString nit;
    QString telefono;
    QString direccion;
};

/// The client as the goods-out header reads it.
struct DocumentClient : DocumentParty {
    QString exportFlag;  ///< "V" when null; "C" prices a dollar document at cost
    QString vendedor;
    int autoriza = 0;  ///< 1 may buy on credit
    int dias = 0;
};

/// The client `code`, or nothing.
std::optional<DocumentClient> FindDocumentClient(const db::Database &db, const QString &code);

/// Why an opened document may only be looked at, tested in this order: a
/// credit document with payments, then an invoiced one. Empty when neither.
QString HeaderReadOnlyMessage(const MovementHeader &h);

/// The refusal of an invoiced document, on opening it and on "Facturar".
inline constexpr const char *InvoicedMessage = "Documento ya fue facturado, solo puede ser consultado";

/// The receivable type of the charges "Facturar" writes into CXC_ENC.
inline constexpr const char *InvoiceChargeType = "019";

/// True when CXC_ENC holds receivable document (`type`, `numero`).
bool ReceivableExists(const db::Database &db, const QString &type, qlonglong numero);

/// True when CXC_ENC already holds the invoice charge of document `numero`
/// (receivable type InvoiceChargeType, numbered like the document).
bool InvoiceChargeExists(const db::Database &db, qlonglong numero);

/// Fills the header's amounts from its lines' sums: VALOR, DESCUENTO and COSTO
/// as summed, IVA = VALOR - VALOR / `taxFactor`, TOTAL = VALOR - IVA.
void ApplyLineSums(MovementHeader &h, const LineSums &sums, Money taxFactor);

/// The refusal of a new document whose number already has a header.
inline constexpr const char *DocumentExistsMessage = "Ya existe un documento con ese numero, no se grabo el documento";

/// Inserts a new document's header inside the caller's transaction, unless
/// another workstation stored that number first: then DbError
/// DocumentExistsMessage, the transaction to be rolled back. `insert` holds
/// the header's insert statement; "ON CONFLICT" is added here.
void InsertNewHeader(const db::Database &db, const QString &insert, const std::function<void(db::Query &)> &bind);

/// Saves a goods-out header in one transaction and returns the number it is
/// stored under. A new document (`isNew`) comes by its number as `numbering`
/// says (TakeDocumentNumber: a number taken now has its amounts summed from
/// its own lines) and is inserted (SALDO = VALOR on credit, ABONO = VALOR for
/// cash); a typed number raises the type's counter by one, unless the type
/// is "003". A number that already has a header, also one another
/// workstation stores at the same moment, is refused with
/// DocumentExistsMessage and nothing is written. An existing document is
/// updated by type and number: client and typed client data except the
/// address, payment kind, days and the due date (the stored date plus the
/// days), cash or credit, seller, invoiced mark and amounts. Both are
/// refused, with nothing written and no number used, when the date lies
/// before the agency's open month as its row holds it (core::HoldOpenMonth).
qlonglong SaveGoodsOutHeader(const db::Database &db, MovementHeader h, bool isNew,
                             Numbering numbering = Numbering::Typed);
/// SaveGoodsOutHeader of the number a window holds: written only while its
/// hold stands (NumberForWrite, else DocumentTaken with nothing written);
/// `number` then says how the document came by the number it returns.
qlonglong SaveGoodsOutHeader(const db::Database &db, MovementHeader h, bool isNew, OpenDocumentNumber &number);

/// Voids a document in one transaction: deletes its lines and marks its
/// header (amounts 0, client "**", typed data "ANULADO").
void VoidGoodsOutDocument(const db::Database &db, const QString &transaccion, qlonglong numero);

/// The message of a document dated before the open period.
inline constexpr const char *ClosedPeriodMessage =
    "Documento operado en mes cerrado, solo puede ser consultado, no se grabaran cambios";

}  // namespace tv::inventory
