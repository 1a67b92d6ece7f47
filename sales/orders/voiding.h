#pragma once
// Voiding an invoice of the agency's movement tables, and putting a printed
// order back into the print queue.
//
// A voided invoice keeps its header row and number: client "**", amounts 0
// and the name "ANULADO"; its lines and its receivable charge are deleted and
// the void is logged in REGISTROS_ANULADOS.
#include "platform/db/database.h"
#include "platform/db/money.h"
#include "platform/reports/rowset.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace tv::orders {

/// An invoice transaction type (`TRANSACCIONES` with `TIPO_A` 'F').
struct InvoiceType {
    QString codigo;
    QString nombre;
};
/// The invoice types, by code.
QList<InvoiceType> InvoiceTypes(const db::Database &db);
/// The list entry of a type: the code padded to five characters, " - ", the name.
QString InvoiceTypeEntry(const InvoiceType &type);

/// What the voiding window shows of a live (not voided) invoice.
struct InvoiceShown {
    QString cliente;
    QString tnit;
    QString tcliente;
};
/// The live invoice `code`-`number` of `headerTable` (checked); nothing when
/// there is none or it is voided.
std::optional<InvoiceShown> FindLiveInvoice(const db::Database &db, const QString &headerTable, const QString &code,
                                            int number);
/// Its lines: CODIGO, ARTICULO, CANTIDAD, PRECIO, DESCUENTO, VALOR.
reports::RowSet InvoiceLines(const db::Database &db, const QString &lineTable, const QString &code, int number);

/// Whether an invoice may be voided.
enum class VoidCheck {
    Voidable,
    NotFound,     ///< no live invoice of that number: nothing happens, silently
    HasPayments,  ///< a credit invoice paid in part, or a charge of it with payments
    ClosedMonth,  ///< dated before the open period
    /// open at another workstation that is entering or changing it
    HeldElsewhere,
    /// open in one of this workstation's own windows
    HeldHere,
};
/// The refusal of a void while another workstation has the document open.
inline constexpr const char *kVoidHeldMessage = "EL DOCUMENTO ESTA ABIERTO EN OTRA ESTACION, NO PUEDE SER ANULADO";
/// The refusal of a void while a window of this workstation has it open.
inline constexpr const char *kVoidHeldHereMessage =
    "EL DOCUMENTO ESTA ABIERTO EN ESTA ESTACION, CIERRELO PARA ANULARLO";

/// Checks invoice `code`-`number`: a credit invoice (CONTCRED 2) with ABONO
/// above 0, or any receivable charge of it (ORIGENTRAN, NUMEROTRAN) with
/// ABONO above 0, has payments; a date before `firstOpenDay` lies in a closed
/// month.
VoidCheck CheckVoid(const db::Database &db, const QString &headerTable, const QString &code, int number,
                    const QDate &firstOpenDay);

/// Where the void is recorded.
struct VoidStamp {
    QString user;    ///< the user's code (stored in lower case)
    QString agency;  ///< the agency's number
};
/// Voids the invoice in one transaction, checking it again first: deletes its
/// receivable charges, blanks the header, deletes its lines and logs the void
/// (server time from the Clock). The closed month is the one before the
/// agency's open month as its row holds it (core::HoldOpenMonth). The
/// document's hold is claimed in that transaction (core::ClaimDocument), so
/// a document a live workstation has open is never voided under it:
/// HeldElsewhere, or HeldHere when it is one of this workstation's windows. Returns the check's result; nothing is
/// written unless it is Voidable.
VoidCheck VoidInvoice(const db::Database &db, const QString &headerTable, const QString &lineTable, const QString &code,
                      int number, const VoidStamp &stamp);

/// The order header table the reprint request and the credit authorisation
/// work on, whatever agency is chosen (agency 01's).
inline const QString kFixedOrderHeaderTable = QStringLiteral("PED01A");
inline const QString kFixedOrderLineTable = QStringLiteral("PED01B");

/// Puts printed order `serie`-`numero` of PED01A back into state 'P'. False
/// when no printed order of that series and number changed.
bool RequestReprint(const db::Database &db, const QString &serie, int numero);

}  // namespace tv::orders
