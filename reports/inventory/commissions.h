#pragma once
// Seller commissions and sales cuts: the commission cut of a seller's paid
// invoices, the cut of the credit notes of a seller's clients, the lines of a
// cut sold with a discount at a loss margin, the commission earned on a
// seller's paid documents, and the commission recorded on one invoice.
#include "core/workcontext.h"
#include "platform/db/database.h"
#include "platform/db/money.h"
#include "platform/reports/rowset.h"

#include <QDate>
#include <QString>
#include <optional>

namespace tv::inventory_reports {

/// The commission cut of `seller` at `cutDate`, in one transaction. The cut's
/// number is the highest CORTE_VENTA of `movHeaders` plus one. The seller's
/// invoices (types "002" and "003", not voided) not yet cut and dated on or
/// before the cut date enter when they are paid - their receivable charge
/// (CXC_ENC by ORIGENTRAN/NUMEROTRAN) at SALDO 0 or less, or without a charge
/// their own SALDO - and were issued at most 120 days before it; they get the
/// cut's number and date. Uncut invoices issued earlier get CORTE_VENTA -1 and
/// never enter a later cut. Rows: CORTE, NUMERO, FECHA, CLIENTE, BRUTA (VALOR
/// plus DESCUENTO), DESCUENTO, IVA, NETA (TOTAL) and COMISION, the invoice's
/// own percentage of TOTAL when above 0, else the seller's. A seller no longer
/// in VENDEDORES gets no cut (DbError "CODIGO DE VENDEDOR INVALIDO", nothing
/// written); the same holds for kavGetDescuentosCxC.
reports::RowSet kavComix(const db::Database &db, const QString &movHeaders, const QString &seller,
                         const QDate &cutDate);

/// The receivable discount cut of `seller`, in one transaction: the credit
/// notes (TIPO 'A', not receipts) of the seller's clients in `currency`
/// (trailing blanks ignored), not cut yet and dated on or before `date`, get
/// CXC_ENC.CORTE_VENTA = its highest plus one. A note keeps only its whole
/// amount: TOTAL is its VALOR, split into VALOR and IVA by the agency's tax
/// factor `taxFactor` when its type has a tax account. Rows: CORTE, TITULO
/// (the type's name), CXC_TRANSACCION, DESCRIPCION, NUMERO, FECHA, CLIENTE,
/// NOMBRE, VALOR, IVA, TOTAL, COMIX (the seller's percentage of TOTAL), REF
/// (the first document the note was applied to) and REPORTDATE, by type name.
reports::RowSet kavGetDescuentosCxC(const db::Database &db, const QString &seller, const QDate &date,
                                    const QString &currency, Money taxFactor);

/// The seller a sales cut names: code, name and commission percentage (0
/// when the seller has none).
struct CutSeller {
    QString codigo, nombre;
    Money comision;
};
/// The seller of cut `cut`: the first, by code, of the sellers of agency 01's
/// headers (MOV01A) in that cut; nothing when no seller has documents in it.
std::optional<CutSeller> SellerOfCut(const db::Database &db, int cut);

/// The lines of the documents of cut `cut` in `movHeaders`/`movLines` sold
/// with a discount at a margin under 5 %: DESCUENTO above 0, TOTAL above 0
/// and TOTAL minus the line's cost (LineCost) below 5 % of TOTAL. Every line,
/// whatever its document's seller, earns `rate` % of its TOTAL. Rows: ID_DATA
/// (transaction "-" number), FECHA, ARTICULO, BRUTA (VALOR plus DESCUENTO),
/// DESCUENTO, IVA, NETA (TOTAL), COMISION and FECHA_CORTE, by transaction and
/// number.
reports::RowSet LossMarginLines(const db::Database &db, const QString &movHeaders, const QString &movLines, int cut,
                                Money rate);

/// The earliest and the latest FECHA of `movHeaders` (invalid when it has no row).
std::pair<QDate, QDate> HeaderDateRange(const db::Database &db, const QString &movHeaders);
/// The sellers the pick list offers, by code.
QList<core::PickRow> SellerPickRows(const db::Database &db);

/// The seller commission report's rows: the documents of `seller` in
/// `movHeaders` dated from `del` to `al` (both days whole) that are paid
/// (SALDO 0 or less) and not voided, of every transaction type, written into
/// WArt02 under a stamp reserved for the run (one transaction): Factura,
/// Fecha, Total, Valor (VALOR plus DESCUENTO), Descuento, Iva, Cliente (the
/// client's name, or "ERROR, CLIENTE NO ENCONTRADO") and Comision (the
/// document's own percentage of Total when above 0, else `sellerRate`).
/// Returns the stamp; empty when no document qualifies (nothing written).
QString FillCommissionRows(const db::Database &db, const QString &movHeaders, const QString &seller, const QDate &del,
                           const QDate &al, Money sellerRate, const QString &user);
/// Deletes the WArt02 rows of `stamp`.
void DeleteCommissionRows(const db::Database &db, const QString &stamp);

/// The amounts and the commission recorded on an invoice (type "002"); a
/// null column stays null.
struct InvoiceCommission {
    QVariant valor, descuento, iva, total, comision;
};
/// Invoice `numero` of `movHeaders`, or nothing.
std::optional<InvoiceCommission> FindInvoiceCommission(const db::Database &db, const QString &movHeaders,
                                                       qlonglong numero);
/// What writing an invoice's commission did.
enum class CommissionWrite {
    Written,
    Changed,  ///< another workstation changed the commission since it was read: nothing written
    Gone,     ///< there is no such invoice (any more): nothing written
};
/// Writes the commission of invoice `numero` while the invoice still holds the
/// commission `read` when it was looked up (null: still null), so a change
/// made meanwhile at another workstation is never overwritten unseen.
CommissionWrite SetInvoiceCommission(const db::Database &db, const QString &movHeaders, qlonglong numero,
                                     const QVariant &read, Money comision);

}  // namespace tv::inventory_reports
