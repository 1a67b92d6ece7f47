#pragma once
// Dollar documents of type "014": the dot-matrix dollar invoice that
// "Facturar" prints before it records the document's receivable charge, and
// the list of a document's lines with their dollar costs (print format 10).
#include "inventory/printing/printedpage.h"

namespace tv::db {
class Database;
}

namespace tv::inventory {

/// The charge an invoiced dollar document leaves in CXC_ENC: receivable type
/// "019", numbered like the document, due after the document's credit days.
struct InvoiceCharge {
    QString movId;  ///< "019-" and the number as typed
    qlonglong numero = 0;
    QString cliente;
    QDate fecha;
    QDate vence;
    Money valor;     ///< the document's total rounded to cents
    QString origen;  ///< the document's transaction code
    QString usuario;
};

/// The charge of document `d` entered by `user`: the days are the days box
/// read as an amount (empty is 0 days).
InvoiceCharge ChargeOf(const PrintedDocument &d, const QString &user);

/// Writes `c` (ABONO 0, SALDO = VALOR, entered at the clock's time).
void InsertInvoiceCharge(const db::Database &db, const InvoiceCharge &c);

/// The dollar invoice on the invoice printer at the type's origin: the lines
/// joined to their articles, "$ " amounts, the total and its words in
/// dollars. Nothing while no document's lines are open.
bool PrintDollarInvoice(const PrintedDocument &d);

/// "Facturar" of the goods-out window: the dollar invoice of the window's
/// document and its receivable charge, printed and stored together. The
/// charge and the header marked invoiced are written in one transaction that
/// commits once the spooler took the invoice: a failed write prints nothing,
/// a refused invoice stores nothing (both throw db::DbError). True with
/// nothing done when no document is open.
bool PrintDollarInvoiceAndCharge(frmAbo &w);

/// Format 10: code, description, sale price and the article's present dollar
/// cost of the lines of the "014" document with the document's number, on
/// the current printer; one row every 0.7 cm from y 2, no page break.
bool PrintDollarCostList(const PrintedDocument &d);

}  // namespace tv::inventory
